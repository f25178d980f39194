// Servers: a listening stream socket that greets, logs in and reads its clients, or a bound
// datagram socket; polled once a frame.
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"

namespace {

// Counts the main socket too, which has its own place in the list.
constexpr size_t kClientListSize = 1024;

uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The answer must arrive as exactly 16 bytes: two proof words, then its own length. The last four
// bytes are not looked at.
bool IsLoginAnswer(const uint8_t* p, size_t n) {
    return n == 16 && Word(p) == kClientProof0 && Word(p + 4) == kClientProof1 && Word(p + 8) == 16;
}

// Writes the words low byte first, as Word reads them, with the length of 12 at the end.
void Acknowledge(tzSocket* client) {
    uint8_t ack[12];
    const uint32_t words[] = {kServerProof0, kServerProof1, 12};
    for (int k = 0; k < 3; ++k)
        for (int b = 0; b < 4; ++b) ack[k * 4 + b] = uint8_t(words[k] >> (8 * b));
    client->SocketSendRaw(ack, sizeof ack);
}

}  // namespace

bool Net_IsDebuggerPacket(const uint8_t* bytes, size_t n) {
    return n >= 12 && Word(bytes) == kDebuggerMagic && Word(bytes + 4) == 44;
}

tzServer::tzServer(bool rawServer) : receive(65536), raw(rawServer) {}

tzServer::~tzServer() { ServerShutdown(); }

// Returns 0 on success. The server has no id yet, so ServerSetId must follow.
int tzServer::ServerStart(int32_t serverType, int32_t serverPort, int32_t maxClientCount) {
    if (serverType != 0 && serverType != 1 && serverType != 3 && serverType != 4) return -1;
    type = serverType;
    maxClients = maxClientCount;
    mainSocket = new tzSocket;
    mainSocket->Init(serverType);
    mainSocket->SocketSetup();
    if (mainSocket->handle < 0) {
        Console_Main().Output("Error: Can't open main server socket\n");
        delete mainSocket;
        mainSocket = nullptr;
        return -1;
    }
    const int bound = mainSocket->SocketBind(uint16_t(serverPort), debugHooks != nullptr);
    if (bound != 0) {
        Console_Main().Output("cannot bind port ");
        mainSocket->SocketCloseAll();
        delete mainSocket;
        mainSocket = nullptr;
        return bound;
    }
    if (serverType == 0 || serverType == 3) {
        const int listening = mainSocket->SocketListen(5);
        // The main socket is kept here and closed by the destructor, unlike the failures above,
        // which delete it themselves.
        if (listening != 0) {
            Console_Main().Output("cannot listen on selected port");
            return listening;
        }
    }
    mainSocket->port = serverPort;
    clients.clear();
    // The listener sits in the client list so that one poll covers it and the clients. It is not
    // counted in connected.
    clients.push_back(mainSocket);
    return 0;
}

void tzServer::ServerSetId(int32_t id) {
    socketId = id;
    if (mainSocket) mainSocket->socketId = id;
}

void tzServer::ServerUpdate() {
    // A closed main socket is how DeleteServer marks a server whose deletion is waiting.
    if (!mainSocket || mainSocket->handle < 0) return;
    if (type == 0 || type == 3)
        ServerProcess();
    else
        ServerProcessDatagrams();
}

bool tzServer::HasClient(const tzSocket* socket) const {
    return std::find(clients.begin(), clients.end(), socket) != clients.end();
}

void tzServer::ClientList_Add(tzSocket* socket) {
    if (!HasClient(socket) && clients.size() < kClientListSize) clients.push_back(socket);
}

// Refuses the main socket, which ServerShutdown alone releases.
bool tzServer::ClientList_Remove(tzSocket* socket) {
    const auto found = std::find(clients.begin(), clients.end(), socket);
    if (found == clients.end() || socket == mainSocket) return false;
    clients.erase(found);
    return true;
}

// The count drops only if the socket was really listed, so calling this for every server or twice
// for one client is harmless.
bool tzServer::ServerRemoveClient(tzSocket* socket) {
    if (!ClientList_Remove(socket)) return false;
    --connected;
    return true;
}

// The client has no id and no list place yet, so it can be deleted directly.
void tzServer::Refuse(tzSocket* client) {
    Net_AddressText(client->peer, client->address);
    Console_Main().Output("Client Refused: %s\n", client->address);
    if (client->SocketSendRaw(kFarewell, 6) < 6) Console_Main().Output("send error");
    client->SocketCloseAll();
    delete client;
}

void tzServer::Accept() {
    auto* client = new tzSocket;
    client->Init(type);
    const int accepted = mainSocket->SocketAccept();
    if (accepted < 0) {
        delete client;
        return;
    }
    client->InitAccepted(accepted, type, true);
    // The accept call leaves the caller's address in the main socket.
    client->peer = mainSocket->peer;
    // Tested after accepting, because the farewell can only be sent over an open connection.
    if (connected >= maxClients) {
        Refuse(client);
        return;
    }
    // A debugger's client takes no socket id: scripts cannot reach or destroy it.
    const int32_t id = debugHooks ? -1 : Network_AllocSocketSlot();
    if (id < 0 && !debugHooks) {
        Refuse(client);
        return;
    }
    // A client that never reads cannot hold the game up for longer than the send time-out.
    client->SocketSetTimeouts(client->receiveTimeout, client->sendTimeout);
    client->socketId = id;
    if (id >= 0) Network_SetClientSlot(id, client);
    // Counted before the greeting, as the failure path below takes the count back through
    // ServerRemoveClient.
    ++connected;
    ClientList_Add(client);
    Net_AddressText(client->peer, client->address);
    Console_Main().Output("Client(%d) Connected: %s\n", id, client->address);
    client->port = mainSocket->port;
    client->debug = debugHooks != nullptr;
    if (!raw) {
        // Waits for the login answer; ServerHandlePacket posts the connect event once it is right.
        // A raw server has no login and posts it at once.
        client->loginState = 1;
        if (client->SocketSendRaw(kGreeting, 18) < 18) {
            ServerRemoveClient(client);
            Console_Main().Output("send error");
        }
        return;
    }
    client->loginState = 2;
    Network_PostConnectEvent(socketId, id, client->port, client->address, true);
}

void tzServer::ServerProcess() {
    // Works on a copy of the list, since accepting clients and running events change clients
    // during the loop.
    std::vector<pollfd> polled;
    std::vector<tzSocket*> sockets;
    for (tzSocket* s : clients) {
        if (s->handle < 0) continue;
        polled.push_back(pollfd{s->handle, POLLIN, 0});
        sockets.push_back(s);
    }
    const int ready = poll(polled.data(), nfds_t(polled.size()), 0);
    if (ready < 0) Net_LogWinsockError();
    if (ready <= 0) return;
    for (size_t k = 0; k < polled.size(); ++k) {
        // Hang-ups and errors count as readable too, so that the read can discover the ended
        // connection.
        if (!(polled[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        // An event of an earlier client may have destroyed this server or that client.
        if (!mainSocket || mainSocket->handle < 0) return;
        tzSocket* s = sockets[k];
        // Compares pointers without following them, so a client dropped earlier in this pass is
        // skipped.
        if (!HasClient(s)) continue;
        if (s == mainSocket) {
            Accept();
            continue;
        }
        const bool alive = s->SocketReadStream(this) && !s->broken && s->handle >= 0;
        if (alive || !HasClient(s)) continue;
        const bool loggedIn = s->loginState == 2;
        // Copied because the event is posted after the socket has been released.
        char address[16];
        memcpy(address, s->address, sizeof address);
        const int32_t clientPort = s->port;
        // Nothing is printed for a broken client that never logged in.
        if (!s->broken || loggedIn) Console_Main().Output("Client(%d) Disconnected: %s\n", s->socketId, address);
        ServerRemoveClient(s);
        s->SocketClose();
        s->loginState = 3;
        if (s->debug && debugHooks) {
            if (loggedIn) debugHooks->disconnected(s);
            // A debugger's client has no table slot, so it is deleted without one.
            Network_Discard(s);
            continue;
        }
        const int32_t freed = Network_FreeSocketSlot(s);
        // Only a logged-in client had a connect event, so only such a client gets the matching
        // disconnect. By now it is off the list and its id is free.
        if (loggedIn) Network_PostConnectEvent(socketId, freed, clientPort, address, false);
    }
}

void tzServer::ServerProcessDatagrams() {
    pollfd p{mainSocket->handle, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    char from[16];
    int32_t fromPort = 0;
    // Every datagram waiting, an empty one included.
    while (mainSocket && mainSocket->handle >= 0) {
        const long n = mainSocket->SocketRecvFrom(receive.data(), receive.size(), 0, from, &fromPort);
        if (n < 0) break;
        // Stored before handling, so that the data event shows this sender's address and port.
        memcpy(mainSocket->address, from, sizeof from);
        mainSocket->port = fromPort;
        if (n > 0) ServerHandlePacket(mainSocket, receive.data(), size_t(n));
    }
}

void tzServer::ServerHandlePacket(tzSocket* socket, const uint8_t* bytes, size_t n) {
    // Datagram sockets have no login here, so any state but 1 will do; a stream must have reached
    // state 2.
    const bool pastLogin = (type == 1 || type == 4) ? socket->loginState != 1 : socket->loginState == 2;
    if (socket->debug && debugHooks && pastLogin && Net_IsDebuggerPacket(bytes, n)) {
        debugHooks->packet(socket, bytes, n);
        return;
    }
    if (type == 1 || type == 4 || socket->loginState == 2) {
        socket->SocketReceive(n, bytes);
        return;
    }
    if (socket->loginState != 1) return;
    if (IsLoginAnswer(bytes, n)) {
        // The acknowledgement goes out before the event, so it precedes anything the script sends
        // from there.
        Acknowledge(socket);
        socket->loginState = 2;
        if (socket->debug && debugHooks) {
            debugHooks->connected(socket);
            return;
        }
        Network_PostConnectEvent(socketId, socket->socketId, socket->port, socket->address, true);
        return;
    }
    Console_Main().Output("ERROR: login failed\n");
    // The reading pass ends the client once it has returned.
    socket->broken = true;
}

void tzServer::ServerShutdown() {
    if (mainSocket) {
        mainSocket->SocketCloseAll();
        delete mainSocket;
        mainSocket = nullptr;
    }
    // Client sockets are not deleted: table entries own them, and this list merely points to them.
    clients.clear();
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<uint8_t>().swap(receive);
}
