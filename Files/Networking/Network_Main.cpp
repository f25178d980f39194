// The socket table, the networking events, the network built-ins and the per-frame step.
#include "Files/Networking/Network_Main.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"

namespace {

// One slot of the table; its index is the socket id scripts hold. A slot carries either a socket
// or a server. serverClient marks a socket accepted by a server: that server's pass reads it, so
// the per-frame loop leaves it alone.
struct Entry {
    bool inUse = false;
    bool serverClient = false;
    tzSocket* socket = nullptr;
    tzServer* server = nullptr;
};

Entry g_table[kSocketTableSize];
// One past the highest entry ever taken: the per-frame passes need not look further.
int32_t g_tableEnd = 0;
// Id of the ds_map reused from event to event, or -1 while there is none.
int32_t g_eventMap = -1;
NetworkEventRunner g_runner = nullptr;
// Nesting depth of NetworkBusyScope. While it is above zero, objects to be deleted wait in the two
// lists below, because a loop further up the stack may still hold pointers to them.
int g_busy = 0;
std::vector<tzSocket*> g_deadSockets;
std::vector<tzServer*> g_deadServers;

// The range test comes first because the id comes straight from script and is used as an index.
bool ValidId(int32_t id) { return id >= 0 && id < kSocketTableSize && g_table[id].inUse; }

void StartOnce() {
    NetworkSettings& settings = Network_Settings();
    if (settings.started) return;
    InitWinsock();
    settings.started = true;
}

// Clears the old map at the start of an event, not at the end, so the last event's values stay in
// it until the next one is posted.
void ResetEventMap() {
    if (g_eventMap >= 0 && DsMap_Get(g_eventMap))
        DsMap_Clear(g_eventMap);
    else
        g_eventMap = DsMap_Create();
}

// The map is filled before this is called, and async_load points at it only while the runner
// works. Without a runner the event is built and dropped.
void RunEvent() {
    Async_SetLoadMap(g_eventMap);
    if (g_runner) g_runner();
    Async_SetLoadMap(-1);
    // A script that destroyed the map in the event gets a new one made for the next event.
    if (!DsMap_Get(g_eventMap)) g_eventMap = -1;
}

// The connection closes at once in both cases; only freeing the object waits while a pass is
// running, so a loop still holding the pointer can look at its closed state.
void DeleteSocket(tzSocket* socket) {
    if (!socket) return;
    socket->SocketCloseAll();
    if (g_busy > 0)
        g_deadSockets.push_back(socket);
    else
        delete socket;
}

void DeleteServer(tzServer* server) {
    if (!server) return;
    if (g_busy > 0) {
        // Its pass may still be running: it stops at the closed main socket.
        if (server->mainSocket) server->mainSocket->SocketClose();
        // Deleting now would run ServerShutdown, which frees the receive bytes and empties the
        // client list that the running pass is still using.
        g_deadServers.push_back(server);
    } else {
        delete server;
    }
}

// Takes an id out of the table and tears down what it held. An invalid or already freed id is
// ignored, which lets Socket_CloseAll call this for every index.
void Network_Destroy(int32_t id) {
    if (!ValidId(id)) return;
    // The slot is emptied before the teardown starts, so the id is already invalid for anything
    // that looks it up meanwhile.
    const Entry entry = g_table[id];
    g_table[id] = Entry{};
    if (entry.server) {
        // Clients outlive their server. Each one found in its list loses the serverClient mark,
        // keeps its id, and is from then on read directly by Network_ResendTick.
        for (Entry& e : g_table)
            if (e.inUse && e.serverClient && e.socket && entry.server->ClientList_Remove(e.socket)) e.serverClient = false;
        DeleteServer(entry.server);
    } else if (entry.socket) {
        // A destroyed client no longer counts against its server's maximum.
        for (Entry& e : g_table)
            if (e.inUse && e.server) e.server->ServerRemoveClient(entry.socket);
        entry.socket->SocketClose();
        // The same state a server gives a client it drops. The stream branches of
        // ServerHandlePacket act on states 1 and 2 only, so a socket in state 3 is neither logged
        // in nor given data.
        entry.socket->loginState = 3;
        DeleteSocket(entry.socket);
    }
}

// ---- argument helpers of the send built-ins
IBuffer* SendBuffer(ScriptValue* args, int n, int32_t* size, int sizeArg) {
    // Callers must test the pointer, as a bad buffer id leaves size untouched. With a 100-byte
    // buffer, a requested size of 500 becomes 100 and -5 becomes 0.
    IBuffer* buffer = Buffer_Get(Arg_Int32(args, n));
    if (!buffer) return nullptr;
    *size = Arg_Int32(args, sizeArg);
    // Never past the buffer's end.
    *size = std::clamp(*size, 0, buffer->size);
    return buffer;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The table

NetworkBusyScope::NetworkBusyScope() { ++g_busy; }
// Inner scopes only count down; the outermost one frees what was parked. Each list is swapped into
// a local first, so the shared list is already empty while destructors run.
NetworkBusyScope::~NetworkBusyScope() {
    if (--g_busy > 0) return;
    std::vector<tzSocket*> sockets;
    sockets.swap(g_deadSockets);
    for (tzSocket* s : sockets) delete s;
    std::vector<tzServer*> servers;
    servers.swap(g_deadServers);
    for (tzServer* s : servers) delete s;
}
void Network_Discard(tzSocket* socket) { DeleteSocket(socket); }
// The two Network_Discard overloads delete objects that the caller has already unlinked; they do
// not touch the table.
void Network_Discard(tzServer* server) { DeleteServer(server); }

// Takes the lowest free slot, so a freed id is soon handed out again. The slot comes back marked
// in use but empty: the caller has to put a socket or server in it, or clear it if that fails.
int32_t Network_AllocSocketSlot() {
    for (int32_t i = 0; i < kSocketTableSize; ++i)
        if (!g_table[i].inUse) {
            g_table[i] = Entry{true, false, nullptr, nullptr};
            g_tableEnd = std::max(g_tableEnd, i + 1);
            return i;
        }
    return -1;
}

// Expects an id from Network_AllocSocketSlot, as it fills the slot but does not mark it in use.
void Network_SetClientSlot(int32_t id, tzSocket* socket) {
    if (id < 0 || id >= kSocketTableSize) return;
    g_table[id].socket = socket;
    g_table[id].serverClient = true;
}

// Finds the slot by pointer and returns its id, which the server needs for the disconnect event.
// The server must have taken the socket off its own list before. The pointer must not be null,
// since a server's slot has a null socket and would match.
int32_t Network_FreeSocketSlot(tzSocket* socket) {
    for (int32_t i = 0; i < kSocketTableSize; ++i) {
        if (!g_table[i].inUse || g_table[i].socket != socket) continue;
        const Entry entry = g_table[i];
        g_table[i] = Entry{};
        DeleteSocket(entry.socket);
        DeleteServer(entry.server);
        return i;
    }
    return -1;
}

// For a server this is its main socket, so sending and time-outs work on a server id just as on a
// socket id.
tzSocket* Network_EntrySocket(int32_t id) {
    if (!ValidId(id)) return nullptr;
    if (g_table[id].server) return g_table[id].server->mainSocket;
    return g_table[id].socket;
}

bool Network_EntryInUse(int32_t id) { return ValidId(id); }

// Runs the servers alone, without reading plain sockets or resending datagrams. The scope keeps a
// server destroyed by its own event alive until the loop is done.
void Network_ProcessServers() {
    NetworkBusyScope busy;
    for (int32_t i = 0; i < g_tableEnd; ++i)
        if (g_table[i].inUse && g_table[i].server) g_table[i].server->ServerUpdate();
}

// ---------------------------------------------------------------------------------------------
// Events

void Network_SetEventRunner(NetworkEventRunner runner) { g_runner = runner; }

namespace {
// Registers a check that tells whether an event runner has been installed.
const bool kNetworkSetEventRunnerListed = Module_RegisterHook("Network_SetEventRunner",
    [] { return g_runner != nullptr; });
}  // namespace

// Type 1 is a connect and 2 a disconnect; the functions below use 3 for data and 4 for a connect
// result. Here "id" is the server and "socket" the client.
void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, const char* address, bool connected) {
    ResetEventMap();
    DsMap_AddRealLocked(g_eventMap, "type", connected ? 1.0 : 2.0);
    DsMap_AddRealLocked(g_eventMap, "id", double(serverId));
    DsMap_AddRealLocked(g_eventMap, "socket", double(clientId));
    DsMap_AddRealLocked(g_eventMap, "port", double(port));
    DsMap_AddStringLocked(g_eventMap, "ip", address ? address : "");
    RunEvent();
}

// The id is put under both "socket" and "id", as no server is involved. If the entry is already
// gone, the event still runs with an empty address and port 0.
void Network_PostConnectResult(int32_t id, bool succeeded) {
    const tzSocket* socket = Network_EntrySocket(id);
    ResetEventMap();
    DsMap_AddRealLocked(g_eventMap, "type", 4.0);
    DsMap_AddRealLocked(g_eventMap, "socket", double(id));
    DsMap_AddRealLocked(g_eventMap, "id", double(id));
    DsMap_AddRealLocked(g_eventMap, "succeeded", succeeded ? 1.0 : 0.0);
    DsMap_AddStringLocked(g_eventMap, "ip", socket ? socket->address : "");
    DsMap_AddRealLocked(g_eventMap, "port", socket ? double(socket->port) : 0.0);
    RunEvent();
}

// Address and port come from the entry's socket. On a datagram server they are the sender's,
// because ServerProcessDatagrams stores them in the main socket before it handles each packet.
void Network_PostDataEvent(int32_t id, int32_t buffer, int32_t size) {
    const tzSocket* socket = Network_EntrySocket(id);
    ResetEventMap();
    DsMap_AddRealLocked(g_eventMap, "type", 3.0);
    DsMap_AddRealLocked(g_eventMap, "id", double(id));
    DsMap_AddRealLocked(g_eventMap, "buffer", double(buffer));
    DsMap_AddRealLocked(g_eventMap, "size", double(size));
    DsMap_AddStringLocked(g_eventMap, "ip", socket ? socket->address : "");
    DsMap_AddRealLocked(g_eventMap, "port", socket ? double(socket->port) : 0.0);
    RunEvent();
}

// Reports a plain stream socket whose connection has ended. The entry stays until the script
// destroys it, so broken is cleared before the event to keep a later pass from reporting the same
// flag again. The socket is named as both "id" and "socket".
void Network_PostClosedEvent(tzSocket* socket) {
    socket->SocketRefuseStream();
    socket->broken = false;
    Console_Main().Output("Socket(%d) closed: %s\n", socket->socketId, socket->address);
    Network_PostConnectEvent(socket->socketId, socket->socketId, socket->port, socket->address, false);
}

int Network_SendUdpRaw(int32_t id, const char* host, int32_t port, const void* bytes, size_t length) {
    tzSocket* socket = Network_EntrySocket(id);
    if (!socket) return -1;
    // Sent unframed, because the reliable layer has already built the whole datagram, header
    // included.
    return socket->SocketSendTo(host, port, bytes, length, false);
}

// ---------------------------------------------------------------------------------------------
// The per-frame step

void Network_ResendTick() {
    NetworkBusyScope busy;
    for (int32_t i = 0; i < g_tableEnd; ++i) {
        if (!g_table[i].inUse) continue;
        if (tzSocket* socket = g_table[i].socket) socket->SocketPollConnect();
        const Entry& e = g_table[i];
        // e refers to the slot itself, so this sees whether the entry was emptied during the
        // connect poll.
        if (!e.inUse) continue;
        if (e.server) {
            e.server->ServerUpdate();
            continue;
        }
        tzSocket* s = e.socket;
        // A server's clients are read by ServerProcess, and reading them here too would bypass
        // their server. Sockets still connecting or shaking hands, and those without receive
        // storage, wait.
        if (!s || e.serverClient || s->connecting || s->handshaking || s->receive.empty()) continue;
        // Types 0 and 3 are streams, 1 and 4 datagrams.
        if (s->type == 0 || s->type == 3) {
            s->SocketReadStream(nullptr);
            // The slot is compared with s because an event during the read may have destroyed it,
            // or even given the id to another socket. The busy scope keeps s itself readable.
            if (s->broken && g_table[i].socket == s) Network_PostClosedEvent(s);
        } else if (s->type == 1 || s->type == 4) {
            s->SocketReadDatagrams();
        }
    }
    // Comes after the reads, so acknowledgements taken in this frame remove their datagrams from
    // the queue before the resend check.
    Rely_Tick();
}

void Socket_CloseAll() {
    for (int32_t i = 0; i < kSocketTableSize; ++i) Network_Destroy(i);
}

void Network_DestroyId(int32_t id) { Network_Destroy(id); }

void Network_SetPacketLogging(bool on) { Network_Settings().packetLogging = on; }

// Sockets are closed before the settings and the reliable queue are put back. The map id is only
// forgotten, so the next event creates a new map; the event runner stays installed.
void Network_Reset() {
    Socket_CloseAll();
    Network_Settings() = NetworkSettings{};
    Rely_Reset();
    Net_SetClock(nullptr);
    g_eventMap = -1;
}

namespace {
// Hooks Network_Reset into the module resets at the networking level.
const bool kResetRegistered = Module_RegisterReset(kLevelNetworking, Network_Reset);
}  // namespace

// ---------------------------------------------------------------------------------------------
// Built-ins

namespace {

#define NETWORK_BUILTIN(name) void name(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args)

// A new socket entry of the type; -1 when the table is full.
int32_t CreateSocket(int32_t type) {
    StartOnce();
    if (type == 2) Error_ShowAction("Error: Bluetooth not yet implemented", false);
    const int32_t id = Network_AllocSocketSlot();
    if (id < 0) {
        Error_ShowAction("Cannot allocate any more sockets", false);
        return -1;
    }
    // The table owns this socket through a plain pointer; Network_Destroy or
    // Network_FreeSocketSlot releases it.
    auto* socket = new tzSocket;
    socket->Init(type);
    socket->socketId = id;
    // 65536 bytes hold the largest possible UDP datagram. The storage must not be empty, or
    // Network_ResendTick skips the socket.
    socket->SocketAllocReceive(65536);
    g_table[id].socket = socket;
    return id;
}

NETWORK_BUILTIN(F_NetworkCreateSocket) {
    (void)argc;
    const int32_t id = CreateSocket(Arg_Int32(args, 0));
    // Only the datagram types open their handle at this point.
    if (id >= 0 && (g_table[id].socket->type == 1 || g_table[id].socket->type == 4)) g_table[id].socket->SocketCreate();
    Value_MakeReal(result, double(id));
}

NETWORK_BUILTIN(F_NetworkCreateSocketExt) {
    (void)argc;
    // Preset, so each early return below reports failure.
    Value_MakeReal(result, -1.0);
    const int32_t id = CreateSocket(Arg_Int32(args, 0));
    if (id < 0) return;
    tzSocket* socket = g_table[id].socket;
    socket->SocketCreate();
    // A socket that cannot be opened or bound to the port is destroyed together with its entry, so
    // a failed call uses up no id.
    if (socket->handle < 0 || socket->SocketBind(uint16_t(Arg_Int32(args, 1))) != 0) {
        Network_Destroy(id);
        return;
    }
    Value_MakeReal(result, double(id));
}

void CreateServer(ScriptValue* result, ScriptValue* args, bool raw) {
    Value_MakeReal(result, -1.0);
    StartOnce();
    const int32_t type = Arg_Int32(args, 0);
    const int32_t port = Arg_Int32(args, 1);
    const int32_t maxClients = Arg_Int32(args, 2);
    // The limit keeps the client list within its 1024 places: 1014 clients and the main socket
    // take 1015.
    if (maxClients >= 1015) {
        char text[128];
        snprintf(text, sizeof text, "Maximum number of clients for server must be less than %d on this platform", 1014);
        Error_ShowAction(text, false);
        return;
    }
    if (maxClients < 1) {
        Error_ShowAction("Maximum number of clients for server cannot be less than 1", false);
        return;
    }
    // Only reported here. ServerStart then turns type 2 down, so the result stays -1 and the slot
    // is released.
    if (type == 2) Error_ShowAction("Error: Bluetooth not yet implemented", false);
    const int32_t id = Network_AllocSocketSlot();
    if (id < 0) {
        Error_ShowAction("Cannot allocate anymore sockets", false);
        return;
    }
    auto* server = new tzServer(raw);
    // On failure the server's destructor closes whatever ServerStart left open, and the slot is
    // cleared by hand because it holds no server yet.
    if (server->ServerStart(type, port, maxClients) != 0) {
        delete server;
        g_table[id] = Entry{};
        return;
    }
    g_table[id].server = server;
    // Has to follow ServerStart, which creates the main socket that also receives the id.
    server->ServerSetId(id);
    Value_MakeReal(result, double(id));
}

NETWORK_BUILTIN(F_NetworkCreateServer) {
    (void)argc;
    CreateServer(result, args, false);
}

NETWORK_BUILTIN(F_NetworkCreateServerRaw) {
    (void)argc;
    CreateServer(result, args, true);
}

// The socket of a plain socket entry; reports and gives null for any other id.
tzSocket* ConnectableSocket(int32_t id) {
    // The range test guards the indexing after it. Servers and accepted clients are refused, as
    // neither is a socket a script may connect.
    if (id < 0 || id >= kSocketTableSize || !g_table[id].inUse || !g_table[id].socket || g_table[id].server ||
        g_table[id].serverClient) {
        Error_ShowAction("Illegal socket index", false);
        return nullptr;
    }
    return g_table[id].socket;
}

NETWORK_BUILTIN(F_NetworkConnect) {
    Value_MakeReal(result, 0.0);
    if (argc != 3) {
        Error_ShowAction("Illegal argument count", false);
        return;
    }
    // The address must be a string, while the socket and the port must not be.
    if (Value_Kind(&args[1]) != VALUE_STRING || Value_Kind(&args[0]) == VALUE_STRING ||
        Value_Kind(&args[2]) == VALUE_STRING) {
        Error_ShowAction("Illegal argument type", false);
        return;
    }
    tzSocket* socket = ConnectableSocket(Arg_Int32(args, 0));
    if (!socket) return;
    StartOnce();
    // If the socket is destroyed while the handshake runs, its object survives until this call has
    // returned.
    NetworkBusyScope busy;
    Value_MakeReal(result, double(socket->SocketConnectHandshake(Arg_String(args, 1), Arg_Int32(args, 2))));
}

NETWORK_BUILTIN(F_NetworkConnectRaw) {
    (void)argc;
    Value_MakeReal(result, 0.0);
    StartOnce();
    tzSocket* socket = ConnectableSocket(Arg_Int32(args, 0));
    if (!socket) return;
    Value_MakeReal(result, double(socket->SocketConnect(Arg_String(args, 1), Arg_Int32(args, 2))));
}

// Sends from the start of the buffer, whatever its seek position. The result is -1 for a bad
// socket or buffer id, otherwise whatever the socket call returned.
void SendStream(ScriptValue* result, ScriptValue* args, bool framed) {
    Value_MakeReal(result, -1.0);
    tzSocket* socket = Network_EntrySocket(Arg_Int32(args, 0));
    int32_t size = 0;
    IBuffer* buffer = SendBuffer(args, 1, &size, 2);
    if (!socket || !buffer) return;
    const long sent = framed ? socket->SocketWritePacket(buffer->data, size_t(size))
                             : socket->SocketSendRaw(buffer->data, size_t(size));
    Value_MakeReal(result, double(sent));
}

NETWORK_BUILTIN(F_NetworkSendPacket) {
    (void)argc;
    SendStream(result, args, true);
}

NETWORK_BUILTIN(F_NetworkSendRaw) {
    (void)argc;
    SendStream(result, args, false);
}

NETWORK_BUILTIN(F_NetworkSendBroadcast) {
    (void)argc;
    Value_MakeReal(result, -1.0);
    StartOnce();
    int32_t size = 0;
    IBuffer* buffer = SendBuffer(args, 2, &size, 3);
    if (!buffer) {
        Error_ShowAction("Illegal Buffer ID", false);
        return;
    }
    tzSocket* socket = Network_EntrySocket(Arg_Int32(args, 0));
    if (!socket) return;
    const int sent = socket->SocketBroadcast(Arg_Int32(args, 1), buffer->data, size_t(size));
    // Success gives the clamped payload size, not the count the socket reported; a negative result
    // is passed on.
    Value_MakeReal(result, sent < 0 ? double(sent) : double(size));
}

void SendDatagram(ScriptValue* result, ScriptValue* args, bool framed) {
    Value_MakeReal(result, -1.0);
    const int32_t id = Arg_Int32(args, 0);
    tzSocket* socket = Network_EntrySocket(id);
    int32_t size = 0;
    IBuffer* buffer = SendBuffer(args, 3, &size, 4);
    if (!socket || !buffer) return;
    const char* host = Arg_String(args, 1);
    const int32_t port = Arg_Int32(args, 2);
    // Only framed sends can be reliable. The buffer id is passed instead of its data, and the
    // reliable layer copies the bytes into a datagram of its own, so the script may change its
    // buffer afterwards.
    if (framed && socket->reliable) {
        Value_MakeReal(result, double(Rely_SendReliable(id, host, port, Arg_Int32(args, 3), size)));
        return;
    }
    Value_MakeReal(result, double(socket->SocketSendTo(host, port, buffer->data, size_t(size), framed)));
}

NETWORK_BUILTIN(F_NetworkSendUdp) {
    (void)argc;
    SendDatagram(result, args, true);
}

NETWORK_BUILTIN(F_NetworkSendUdpRaw) {
    (void)argc;
    SendDatagram(result, args, false);
}

NETWORK_BUILTIN(F_NetworkResolve) {
    (void)argc;
    StartOnce();
    // Fits the longest dotted IPv4 address, 15 characters, and its terminator.
    char text[16];
    Value_MakeString(result, Net_ResolveText(Arg_String(args, 0), text) ? text : "");
}

NETWORK_BUILTIN(F_NetworkDestroy) {
    (void)argc;
    (void)result;
    Network_Destroy(Arg_Int32(args, 0));
}

NETWORK_BUILTIN(F_NetworkSetTimeout) {
    (void)argc;
    Value_MakeReal(result, 0.0);
    tzSocket* socket = Network_EntrySocket(Arg_Int32(args, 0));
    if (socket) Value_MakeReal(result, double(socket->SocketSetTimeouts(Arg_Int32(args, 1), Arg_Int32(args, 2))));
}

NETWORK_BUILTIN(F_NetworkSetConfig) {
    (void)argc;
    Value_MakeReal(result, 0.0);
    const int32_t option = Arg_Int32(args, 0);
    NetworkSettings& settings = Network_Settings();
    // Only options 2 to 4 take a socket id as the second argument; 0 and 1 take a value for the
    // shared settings. A server entry gives null here, as its socket field is empty.
    auto entrySocket = [&]() -> tzSocket* {
        const int32_t id = Arg_Int32(args, 1);
        return ValidId(id) ? g_table[id].socket : nullptr;
    };
    switch (option) {
        case 0:
            settings.connectTimeoutMs = Arg_Int32(args, 1);
            break;
        case 1:
            settings.nonBlockingConnect = Arg_Bool(args, 1);
            break;
        case 2:
        case 3:
            // Option 2 turns reliable datagrams on, option 3 turns them off.
            if (tzSocket* socket = entrySocket()) socket->reliable = option == 2;
            break;
        case 4:
            if (tzSocket* socket = entrySocket()) Value_MakeReal(result, double(socket->SocketSetLingerAbort()));
            break;
        default:
            Error_ShowAction("network_set_config : unknown parameter", false);
            Value_MakeReal(result, -1.0);
            break;
    }
}

#undef NETWORK_BUILTIN

// The number is the argument count. Most built-ins ignore argc and index args directly, so it must
// cover the highest index they read: network_send_udp reads args 0 to 4 and has 5.
constexpr BuiltinRow kNetworkRows[] = {
    {"network_create_socket", F_NetworkCreateSocket, 1},
    {"network_create_socket_ext", F_NetworkCreateSocketExt, 2},
    {"network_create_server", F_NetworkCreateServer, 3},
    {"network_create_server_raw", F_NetworkCreateServerRaw, 3},
    {"network_connect", F_NetworkConnect, 3},
    {"network_connect_raw", F_NetworkConnectRaw, 3},
    {"network_send_packet", F_NetworkSendPacket, 3},
    {"network_send_raw", F_NetworkSendRaw, 3},
    {"network_send_broadcast", F_NetworkSendBroadcast, 4},
    {"network_send_udp", F_NetworkSendUdp, 5},
    {"network_send_udp_raw", F_NetworkSendUdpRaw, 5},
    {"network_resolve", F_NetworkResolve, 1},
    {"network_destroy", F_NetworkDestroy, 1},
    {"network_set_timeout", F_NetworkSetTimeout, 3},
    {"network_set_config", F_NetworkSetConfig, 2},
};

}  // namespace

void Network_Init() {
    Socket_CloseAll();
    Code_Function_RegisterRows(kNetworkRows, 0);
}
