// The socket objects behind every network id: tzSocket (one socket with the reassembly of what
// it receives, packet framing and the client half of the connection handshake) and tzServer (a
// listening stream socket or a bound datagram socket with its clients). Everything runs on the
// main thread over non-blocking POSIX sockets (IPv4), polled once a frame.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <vector>

// Wire constants: the frame header {magic, 12, payload length}, little-endian words.
constexpr uint32_t kFrameMagic = 0xDEADC0DEu;
constexpr uint32_t kFrameHeaderSize = 12;
constexpr uint32_t kDebuggerMagic = 0xBE11C0DEu;
// A frame may carry at most this much: a longer announced length closes the connection rather
// than reserving memory on a peer's word.
constexpr uint32_t kMaxFramePayload = 64u << 20;
constexpr char kGreeting[] = "QV:Tomsel-Connect";  // 17 characters and the zero: 18 bytes
constexpr char kFarewell[] = "QV:BYE";             // 6 bytes, no terminator
constexpr uint32_t kClientProof0 = 0x51564C31u, kClientProof1 = 0x7A2B9C04u;
constexpr uint32_t kServerProof0 = 0x51565331u, kServerProof1 = 0x4E8D1F67u;

struct tzServer;

struct tzSocket {
    void Init(int32_t socketType);
    void InitAccepted(int acceptedHandle, int32_t socketType, bool withReceiveBlock);

    // ---- the socket layer over POSIX
    int SocketCreate();
    int SocketSetup();
    int SocketSetTimeouts(int32_t receiveMs, int32_t sendMs);
    int SocketSetLingerAbort();
    // loopbackOnly: the socket is reachable from this machine only (the debugger's server).
    int SocketBind(uint16_t port, bool loopbackOnly = false);
    int SocketListen(int backlog);
    int SocketAccept();
    long SocketRecv(void* block, size_t size, int recvFlags);
    long SocketRecvFrom(void* block, size_t size, int recvFlags, char* addressText, int32_t* senderPort);
    int32_t SocketAvailable() const;
    long SocketSendRaw(const void* bytes, size_t length);
    void SocketClose();
    void SocketCloseAll();
    int SocketConnect(const char* host, int32_t port);
    int SocketSendToHost(const char* host, int32_t port, const void* bytes, size_t length);
    int SocketBroadcast(int32_t port, const void* bytes, size_t length);

    // ---- the socket object
    void SocketAllocReceive(size_t size);
    void SocketFreeBuffers();
    long SocketWritePacket(const void* bytes, size_t n);
    int SocketSendTo(const char* host, int32_t port, const void* bytes, size_t n, bool framed);
    void SocketReceive(size_t n, const uint8_t* bytes);
    bool SocketReadStream(tzServer* server);
    void SocketDeliverPending(tzServer* server);
    void SocketReadDatagrams();
    int32_t SocketReadAvailable(int32_t max);
    int32_t SocketWaitRead(int32_t ms, int32_t max);
    int SocketHandshake();
    int SocketConnectHandshake(const char* host, int32_t port);
    void SocketPollConnect();
    // Ends a connection that broke the framing: the handle is closed, a server's client is
    // read as gone at its server's next pass.
    void SocketRefuseStream();

    int handle = -1;
    int broadcastHandle = -1;
    int32_t type = 0;
    int32_t flags = 0;
    socklen_t peerLength = 0;
    sockaddr_in peer{};
    int32_t loginState = 0;  // 0 none, 1 greeted, 2 logged in, 3 closed
    bool connecting = false;
    bool handshakeWanted = false;
    bool handshaking = false;
    bool reliable = false;
    bool broken = false;  // the peer broke the framing: read as a closed stream
    bool debug = false;   // a client of the remote debugger's server
    int32_t handshakeState = 0;
    uint64_t handshakeStart = 0;
    uint64_t connectStart = 0;
    std::vector<uint8_t> receive;  // received bytes are assembled here
    std::vector<uint8_t> sendBlock;
    std::vector<uint8_t> copyBlock;
    int32_t socketId = -1;
    char address[16] = {};
    int32_t port = 0;
    int32_t receiveTimeout = 120;
    int32_t sendTimeout = 120;
    int64_t expected = 0;  // 0 none, -1 raw, else bytes with the header
    int64_t received = 0;
};

// The remote debugger's server: its clients' debugger packets, logins and departures go here
// rather than to the game's networking events.
struct DebugServerHooks {
    void (*packet)(tzSocket* client, const uint8_t* bytes, size_t n);
    void (*connected)(tzSocket* client);
    void (*disconnected)(tzSocket* client);
};
bool Net_IsDebuggerPacket(const uint8_t* bytes, size_t n);

struct tzServer {
    explicit tzServer(bool rawServer);
    ~tzServer();
    tzServer(const tzServer&) = delete;
    tzServer& operator=(const tzServer&) = delete;

    int ServerStart(int32_t serverType, int32_t serverPort, int32_t maxClients);
    void ServerSetId(int32_t id);
    void ServerUpdate();
    bool ServerRemoveClient(tzSocket* socket);
    void ServerHandlePacket(tzSocket* socket, const uint8_t* bytes, size_t n);
    void ServerShutdown();
    void ClientList_Add(tzSocket* socket);
    bool ClientList_Remove(tzSocket* socket);
    bool HasClient(const tzSocket* socket) const;

    tzSocket* mainSocket = nullptr;
    std::vector<tzSocket*> clients;  // the main socket first, then the clients, up to 1024
    std::vector<uint8_t> receive;
    int32_t socketId = -1;
    bool raw = false;
    int32_t type = 0;
    int32_t maxClients = 1014;
    int32_t connected = 0;
    // Set before ServerStart: a debugger's server, listening on the loopback address only.
    const DebugServerHooks* debugHooks = nullptr;

private:
    void ServerProcess();
    void ServerProcessDatagrams();
    void Accept();
    void Refuse(tzSocket* client);
};

// ---- process-wide settings and helpers
struct NetworkSettings {
    int32_t connectTimeoutMs = 50000;
    bool nonBlockingConnect = false;
    bool started = false;
    bool packetLogging = false;  // "-networkdebug"
};
NetworkSettings& Network_Settings();
int InitWinsock();
void Net_LogWinsockError();
// The microsecond clock of time-outs and resends; tests may put their own in its place.
uint64_t Net_Now();
using NetClock = uint64_t (*)();
void Net_SetClock(NetClock clock);
bool Net_ResolveAddress(const char* host, sockaddr_in* out);
bool Net_ResolveText(const char* host, char out[16]);
void Net_HexDump(const uint8_t* bytes, size_t n);
void Net_AddressText(const sockaddr_in& address, char out[16]);
