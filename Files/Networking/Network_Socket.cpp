// The socket layer over POSIX sockets and the socket object: framing, reassembly and the client
// half of the connection handshake.
#include "Files/Networking/Network_Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Networking/Network_Table.h"

namespace {

// While this is null, Net_Now reads the steady clock. The time-outs here compare differences of
// Net_Now, so a replacement clock must also count microseconds and must not run backwards.
NetClock g_clock = nullptr;
// Holds the code from getaddrinfo, which is a different number space from errno. SocketConnect
// returns it when a host cannot be resolved.
int g_lastError = 0;

// The steady clock never jumps when the system time is changed, so a running time-out is neither
// cut short nor stretched.
uint64_t SteadyMicroseconds() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// Assembled byte by byte, so p needs no alignment and the host's byte order does not matter: the
// bytes DE C0 AD DE give 0xDEADC0DE.
uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void PutWord(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// The size test comes first because Word reads eight bytes of p without any check of its own.
bool IsFrameHeader(const uint8_t* p, size_t n) { return n >= 12 && Word(p) == kFrameMagic && Word(p + 4) == 12; }

// The first bytes of a frame header: the rest is still on its way.
bool IsFrameHeaderStart(const uint8_t* p, size_t n) {
    // Only the magic and the header size are known beforehand; the payload length may be anything.
    // With 9 to 11 bytes at hand the comparison therefore stops after the first eight.
    uint8_t head[8];
    PutWord(head, kFrameMagic);
    PutWord(head + 4, kFrameHeaderSize);
    return n > 0 && n < 12 && memcmp(p, head, std::min<size_t>(n, 8)) == 0;
}

// Reads the current flags first and changes one bit, so the descriptor's other status flags
// survive.
bool SetNonBlocking(int fd, bool on) {
    const int current = fcntl(fd, F_GETFL, 0);
    if (current < 0) return false;
    return fcntl(fd, F_SETFL, on ? current | O_NONBLOCK : current & ~O_NONBLOCK) == 0;
}

int SetOption(int fd, int level, int name, const void* value, socklen_t size) {
    return setsockopt(fd, level, name, value, size);
}

sockaddr_in AnyAddress(int32_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(uint16_t(port));
    return address;
}

// Without MSG_NOSIGNAL, a send on a connection the peer has closed would raise SIGPIPE, which by
// default ends the process. With it the send fails with EPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Process-wide

NetworkSettings& Network_Settings() {
    // Built on the first call, so static initialisers in other files can use the settings whatever
    // the order of initialisation.
    static NetworkSettings settings;
    return settings;
}

// POSIX sockets need no start-up.
int InitWinsock() { return 0; }

// Reads errno itself, so it must run directly after the failed call, or after the caller has put a
// code into errno. A code outside the table prints nothing.
void Net_LogWinsockError() {
    struct Name {
        int code;
        const char* line;
    };
    static const Name kNames[] = {
        {EINTR, "Error (WSAEINTR): interrupted system call\n"},
        {EBADF, "Error (WSAEBADF): bad file number\n"},
        {EACCES, "Error (WSAEACCES): permission denied\n"},
        {EFAULT, "Error (WSAEFAULT): bad address\n"},
        {EINVAL, "Error (WSAEINVAL): invalid argument\n"},
        {EMFILE, "Error (WSAEMFILE): too many open files\n"},
        {EWOULDBLOCK, "Error (WSAEWOULDBLOCK): operation would block\n"},
        {EINPROGRESS, "Error (WSAEINPROGRESS): operation now in progress\n"},
        {EALREADY, "Error (WSAEALREADY): operation already in progress\n"},
        {ENOTSOCK, "Error (WSAENOTSOCK): socket operation on non-socket\n"},
        {EDESTADDRREQ, "Error (WSAEDESTADDRREQ): destination address required\n"},
        {EMSGSIZE, "Error (WSAEMSGSIZE): message too long\n"},
        {EPROTOTYPE, "Error (WSAEPROTOTYPE): protocol wrong type for socket\n"},
        {ENOPROTOOPT, "Error (WSAENOPROTOOPT): bad protocol option\n"},
        {EPROTONOSUPPORT, "Error (WSAEPROTONOSUPPORT): protocol not suppported\n"},
        {EOPNOTSUPP, "Error (WSAEOPNOTSUPP): operation not supported on socket\n"},
        {ETIMEDOUT, "Error (WSAETIMEDOUT): Connection timed out.\n"},
        {ECONNREFUSED, "Error (WSAECONNREFUSED): Connection refused.\n"},
    };
    const int code = errno;
    for (const Name& name : kNames)
        if (name.code == code) {
            Console_Main().Output("%s", name.line);
            return;
        }
}

uint64_t Net_Now() { return g_clock ? g_clock() : SteadyMicroseconds(); }
void Net_SetClock(NetClock clock) { g_clock = clock; }

// Tries the cheap ways first: the fixed name, then a dotted address, then a lookup, which can
// block the calling thread. On success the port is still 0 and the caller fills it in.
bool Net_ResolveAddress(const char* host, sockaddr_in* out) {
    *out = sockaddr_in{};
    out->sin_family = AF_INET;
    if (!host) return false;
    if (strcmp(host, "localhost") == 0) host = "127.0.0.1";
    // inet_pton returns 1 only for a well-formed dotted address, so other text falls through to
    // the lookup.
    if (inet_pton(AF_INET, host, &out->sin_addr) == 1) return true;
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast of ai_addr to sockaddr_in valid below.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host, nullptr, &hints, &found);
    if (error != 0 || !found) {
        g_lastError = error;
        return false;
    }
    // Only the first result is used, and it is copied out before freeaddrinfo releases the list.
    out->sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

void Net_AddressText(const sockaddr_in& address, char out[16]) {
    const auto* b = reinterpret_cast<const uint8_t*>(&address.sin_addr.s_addr);
    snprintf(out, 16, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}

bool Net_ResolveText(const char* host, char out[16]) {
    sockaddr_in address;
    if (!Net_ResolveAddress(host, &address)) return false;
    Net_AddressText(address, out);
    return true;
}

void Net_HexDump(const uint8_t* bytes, size_t n) {
    tagIConsole& console = Console_Main();
    for (size_t line = 0; line < n; line += 16) {
        // A full line needs 12 characters of offset, 48 of hex, a tab and 32 of text, 93 with the
        // zero still to come, so the 112 bytes suffice.
        char text[16 * 3 + 16 * 2 + 32];
        int at = snprintf(text, sizeof text, "%08x :: ", unsigned(line));
        const size_t end = std::min(n, line + 16);
        for (size_t k = line; k < end; ++k) at += snprintf(text + at, sizeof text - size_t(at), " %02x", bytes[k]);
        at += snprintf(text + at, sizeof text - size_t(at), "\t");
        for (size_t k = line; k < end; ++k)
            at += snprintf(text + at, sizeof text - size_t(at), " %c", isalnum(bytes[k]) ? bytes[k] : '.');
        console.Output("%s\n", text);
    }
}

// ---------------------------------------------------------------------------------------------
// The socket layer

void tzSocket::Init(int32_t socketType) {
    *this = tzSocket{};
    // The reset above sets both handles to -1 without closing them, so an open socket must be
    // closed before Init is called on it.
    type = socketType;
}

void tzSocket::InitAccepted(int acceptedHandle, int32_t socketType, bool withReceiveBlock) {
    Init(socketType);
    handle = acceptedHandle;
    // ReadHeader writes up to 12 bytes into receive without checking its size, so a socket that
    // will be read with SocketReadStream needs a block beforehand.
    if (withReceiveBlock) SocketAllocReceive(4096);
}

// Type 1 makes a datagram socket, any other value a stream. A handle already held is closed first,
// and a failure leaves handle at -1. SOCK_CLOEXEC keeps the descriptor from programs this process
// starts.
int tzSocket::SocketCreate() {
    if (handle >= 0) close(handle);
    handle = ::socket(AF_INET, (type == 1 ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
    return handle;
}

// Keeps an existing handle and creates one only if there is none. A failure to create the socket
// or to set TCP_NODELAY ends the set-up; linger and non-blocking failures are only logged.
int tzSocket::SocketSetup() {
    if (type != 0 && type != 1) return -1;
    if (handle < 0 && SocketCreate() < 0) {
        Console_Main().Output("Error: Can't create socket\n");
        return -1;
    }
    if (type == 0) {
        const int on = 1;
        // Switches off Nagle's algorithm, so small packets leave at once instead of waiting for
        // earlier data to be acknowledged.
        if (SetOption(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
            Console_Main().Output("Error (0x%8x): Could not set socket option\n", errno);
            return -1;
        }
        // With linger off, close returns immediately and the system still tries to send what is
        // queued.
        const linger off{0, 0};
        if (SetOption(handle, SOL_SOCKET, SO_LINGER, &off, sizeof off) != 0)
            Console_Main().Output("Error (0x%08x): Could not set socket option\n", errno);
    }
    if (!SetNonBlocking(handle, true)) Console_Main().Output("Error: Can't put socket into ASYNC mode\n");
    return SocketSetTimeouts(receiveTimeout, sendTimeout);
}

// Stores the values even without a handle; SocketSetup passes them on once the socket exists. A
// value of 0 means no time-out to the system.
int tzSocket::SocketSetTimeouts(int32_t receiveMs, int32_t sendMs) {
    receiveTimeout = receiveMs;
    sendTimeout = sendMs;
    if (handle < 0) return 0;
    // Milliseconds are split into seconds and microseconds: 1500 becomes {1, 500000} and the
    // default 120 becomes {0, 120000}.
    const timeval r{receiveMs / 1000, (receiveMs % 1000) * 1000};
    const timeval s{sendMs / 1000, (sendMs % 1000) * 1000};
    const int first = SetOption(handle, SOL_SOCKET, SO_RCVTIMEO, &r, sizeof r);
    const int second = SetOption(handle, SOL_SOCKET, SO_SNDTIMEO, &s, sizeof s);
    // Both options are attempted whatever the first gives; if both fail, the result of the first
    // is returned.
    return first != 0 ? first : second;
}

// Linger on with zero seconds asks for an abortive close: unsent data is dropped and the
// connection reset. Call it after SocketSetup, which switches linger off again. Without a handle
// it does nothing and returns 0.
int tzSocket::SocketSetLingerAbort() {
    const linger abort{1, 0};
    if (handle >= 0 && SetOption(handle, SOL_SOCKET, SO_LINGER, &abort, sizeof abort) != 0) {
        Console_Main().Output("Error (0x%08x): Could not set socket option\n", errno);
        return -1;
    }
    return 0;
}

int tzSocket::SocketBind(uint16_t bindPort, bool loopbackOnly) {
    sockaddr_in address = AnyAddress(bindPort);
    if (loopbackOnly) address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The first attempt goes without SO_REUSEADDR, so a conflict shows in the console. The second
    // can succeed where only old connections in TIME_WAIT hold the port; a socket still listening
    // there keeps it refused.
    int result = bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (result != 0) {
        Console_Main().Output("Error (0x%8x): Can't bind port\n", errno);
        Console_Main().Output("Setting SO_REUSEADDR and retrying...");
        const int on = 1;
        SetOption(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        result = bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (result != 0) Console_Main().Output("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", errno);
    }
    return result;
}

int tzSocket::SocketListen(int backlog) {
    const int result = listen(handle, backlog);
    if (result != 0) Console_Main().Output("Error: Can't listen to socket\n");
    return result;
}

// Returns the new connection's handle and leaves the listening handle as it was. The peer's
// address goes into this listening object and is overwritten by the next accept, so a caller that
// needs it must take it before then.
int tzSocket::SocketAccept() {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const int accepted = accept4(handle, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
    if (accepted < 0) {
        Net_LogWinsockError();
        return -1;
    }
    peer = address;
    peerLength = sizeof address;
    return accepted;
}

// MSG_DONTWAIT keeps reads from stalling even on a handle that SocketConnect has put back into
// blocking mode. The result is 0 once the peer has finished sending, and -1 for an error, for
// nothing waiting or for no handle.
long tzSocket::SocketRecv(void* block, size_t size, int recvFlags) {
    if (handle < 0) return -1;
    return recv(handle, block, size, recvFlags | flags | MSG_DONTWAIT);
}

// addressText must have room for 16 characters. It and senderPort are written only when a datagram
// was read, which includes an empty one with result 0.
long tzSocket::SocketRecvFrom(void* block, size_t size, int recvFlags, char* addressText, int32_t* senderPort) {
    if (handle < 0) return -1;
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const long n = recvfrom(handle, block, size, recvFlags | flags | MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
    if (n >= 0) {
        Net_AddressText(from, addressText);
        *senderPort = ntohs(from.sin_port);
    }
    return n;
}

// A result of 0 covers nothing waiting, a finished peer, a failed query and no handle alike, so it
// cannot by itself tell an idle connection from a closed one.
int32_t tzSocket::SocketAvailable() const {
    int pending = 0;
    if (handle < 0 || ioctl(handle, FIONREAD, &pending) != 0) return 0;
    return pending;
}

// The system may take fewer bytes than length; the return value says how many, and nothing here
// sends the rest.
long tzSocket::SocketSendRaw(const void* bytes, size_t length) {
    if (handle < 0) return -1;
    return send(handle, bytes, length, flags | kSendFlags);
}

// Setting handle to -1 makes a second call harmless and is also how the read loops notice that a
// handler closed the socket in mid-read. Buffers and reassembly counters stay as they are.
void tzSocket::SocketClose() {
    if (handle < 0) return;
    shutdown(handle, SHUT_RDWR);
    close(handle);
    handle = -1;
}

void tzSocket::SocketCloseAll() {
    SocketFreeBuffers();
    SocketClose();
    if (broadcastHandle >= 0) {
        shutdown(broadcastHandle, SHUT_RDWR);
        close(broadcastHandle);
        broadcastHandle = -1;
    }
}

// Returns 0 on success, otherwise a lookup code or -1. In non-blocking mode 0 means only that the
// attempt has begun: SocketPollConnect must then be called until it posts the outcome.
int tzSocket::SocketConnect(const char* host, int32_t peerPort) {
    sockaddr_in address;
    if (!Net_ResolveAddress(host, &address)) return g_lastError != 0 ? g_lastError : -1;
    // The local variable hides the member of the same name, hence this->address, which receives
    // the resolved numeric text rather than the host name.
    Net_AddressText(address, this->address);
    port = peerPort;
    address.sin_port = htons(uint16_t(peerPort));
    if (handle < 0) handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0) return -1;
    const int on = 1;
    SetOption(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (!SetNonBlocking(handle, true)) Console_Main().Output("ioctlsocket failed with error: %ld\n", long(errno));
    // On a non-blocking socket EINPROGRESS is the normal answer and means that the connection is
    // still being made.
    if (connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        Console_Main().Output("Error (0x%8x): Could not connect\n", errno);
        SocketClose();
        return -1;
    }
    NetworkSettings& settings = Network_Settings();
    if (settings.nonBlockingConnect) {
        connecting = true;
        connectStart = Net_Now();
        return 0;
    }
    // The socket becomes writable when the attempt ends, whether it worked or not, so a positive
    // poll is not yet success and SO_ERROR has to be read. The default limit of 50000 ms can hold
    // the caller for 50 seconds.
    pollfd p{handle, POLLOUT, 0};
    if (poll(&p, 1, settings.connectTimeoutMs) > 0) {
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
            SetNonBlocking(handle, false);
            // A blocking send waits no longer than the send time-out.
            SocketSetTimeouts(receiveTimeout, sendTimeout);
            return 0;
        }
        // SO_ERROR hands the failure over as a value, while Net_LogWinsockError looks only at
        // errno.
        errno = error;
        Net_LogWinsockError();
    } else {
        Console_Main().Output("Socket timeout connecting\n");
    }
    SocketClose();
    return -1;
}

// Returns 0 when everything was sent, -1 if the host cannot be resolved, -2 if the send fails and
// -3 if it was cut short. The host is resolved anew on each call, so a name costs a lookup every
// time.
int tzSocket::SocketSendToHost(const char* host, int32_t toPort, const void* bytes, size_t length) {
    sockaddr_in address;
    if (!Net_ResolveAddress(host, &address)) return -1;
    address.sin_port = htons(uint16_t(toPort));
    const long sent = sendto(handle, bytes, length, kSendFlags, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent < 0) return -2;
    if (size_t(sent) < length) return -3;
    return 0;
}

int tzSocket::SocketBroadcast(int32_t toPort, const void* bytes, size_t length) {
    // Broadcasts use a datagram socket of their own, so a stream socket can broadcast too. It is
    // made on first use and kept until SocketCloseAll.
    if (broadcastHandle < 0) {
        broadcastHandle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (broadcastHandle < 0) return -1;
        const int on = 1;
        // The system refuses to send to the broadcast address unless this option is set.
        SetOption(broadcastHandle, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    address.sin_port = htons(uint16_t(toPort));
    const long sent = sendto(broadcastHandle, bytes, length, kSendFlags, reinterpret_cast<const sockaddr*>(&address),
                             sizeof address);
    if (sent < 0) return -2;
    if (size_t(sent) < length) return -3;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The socket object

void tzSocket::SocketAllocReceive(size_t size) { receive.assign(size, 0); }

void tzSocket::SocketFreeBuffers() {
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
    std::vector<uint8_t>().swap(receive);
    std::vector<uint8_t>().swap(copyBlock);
}

// Joins header and payload in one block so that a single send carries both. The result counts the
// header: a payload of 5 bytes sent whole gives 17.
long tzSocket::SocketWritePacket(const void* bytes, size_t n) {
    if (Network_Settings().packetLogging) {
        Console_Main().Output("WRI : ");
        Net_HexDump(static_cast<const uint8_t*>(bytes), n);
    }
    // The block only grows, so later packets of the same size or less need no allocation.
    if (sendBlock.size() < n + 12) sendBlock.resize(n + 12);
    PutWord(sendBlock.data(), kFrameMagic);
    PutWord(sendBlock.data() + 4, kFrameHeaderSize);
    PutWord(sendBlock.data() + 8, uint32_t(n));
    // bytes may be null when n is 0, and memcpy must not be given a null pointer even for no
    // bytes. The header alone still goes out.
    if (n) memcpy(sendBlock.data() + 12, bytes, n);
    return SocketSendRaw(sendBlock.data(), n + 12);
}

// Header and payload must share one datagram, because the receiver decodes each datagram by
// itself. Success returns the size with the header, so 100 framed bytes give 112; failures are
// negative.
int tzSocket::SocketSendTo(const char* host, int32_t toPort, const void* bytes, size_t n, bool framed) {
    const size_t header = framed ? 12 : 0;
    if (sendBlock.size() < n + header) sendBlock.resize(n + header);
    if (framed) {
        PutWord(sendBlock.data(), kFrameMagic);
        PutWord(sendBlock.data() + 4, kFrameHeaderSize);
        PutWord(sendBlock.data() + 8, uint32_t(n));
    }
    if (n) memcpy(sendBlock.data() + header, bytes, n);
    if (handle < 0) return -2;
    const int result = SocketSendToHost(host, toPort, sendBlock.data(), n + header);
    return result < 0 ? result : int(n + header);
}

// Turns one complete packet, framed or raw, into one data event. A null bytes means the start of
// receive.
void tzSocket::SocketReceive(size_t n, const uint8_t* bytes) {
    if (!bytes) bytes = receive.data();
    if (Network_Settings().packetLogging) {
        Console_Main().Output("RCV : ");
        Net_HexDump(bytes, n);
    }
    // The packet is handled from this copy. bytes must not point into copyBlock itself, since
    // assign would overwrite its own source.
    copyBlock.assign(bytes, bytes + n);
    const uint8_t* payload = copyBlock.data();
    size_t size = n;
    // With n = 20, a header announcing 5 gives 5 bytes of payload and one announcing 100 gives the
    // 8 that are there.
    if (IsFrameHeader(payload, n)) {
        // Never past the bytes that came, whatever the header announces.
        size = std::min<size_t>(Word(payload + 8), n - 12);
        payload += 12;
    }
    // A buffer cannot be empty: a packet without payload raises no event.
    if (size == 0) return;
    const int32_t buffer = Buffer_Create(int32_t(size), 0, 1);
    IBuffer* b = Buffer_Get(buffer);
    if (!b) return;
    memcpy(b->data, payload, size);
    b->NoteUsed(int64_t(size));
    Network_PostDataEvent(socketId, buffer, int32_t(size));
    // The buffer lives only for the duration of the event call above; its id must not be used
    // after this.
    Buffer_Delete(buffer);
}

// 0: nothing pending or the read failed; 1: read; 2: a frame header has only partly arrived.
static int ReadHeader(tzSocket* s) {
    // Expects no packet in progress, as it writes at the start of the block. On result 1 it has
    // set either expected, to the frame's full size or to -1 for raw bytes, or broken.
    const int32_t pending = s->SocketAvailable();
    if (pending <= 0) return 0;
    uint8_t* block = s->receive.data();
    if (pending < 12) {
        // The rest of a header is still on its way, unless the peer has finished sending.
        const long peeked = s->SocketRecv(block, size_t(pending), MSG_PEEK);
        // Asks without waiting whether the peer has stopped sending. If so, the start of a header
        // will never be completed, and its bytes are read as raw data instead of being held back
        // for good.
        pollfd p{s->handle, POLLRDHUP, 0};
        const bool finished = poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
        // The bytes were only peeked at, so they stay in the system's queue and the next call sees
        // them together with the rest. Five waiting bytes DE C0 AD DE 0C end here with 2.
        if (peeked > 0 && IsFrameHeaderStart(block, size_t(peeked)) && !finished) return 2;
    }
    const long n = s->SocketRecv(block, 12, 0);
    if (n <= 0) return 0;
    s->received = n;
    // Fewer than 12 bytes that cannot be the start of a header are taken as raw data.
    if (n < 12) {
        s->expected = -1;
        return 1;
    }
    // 64 bits wide, so adding 12 to an announced length near the 32-bit limit cannot wrap. A
    // frame's length word leaves out its header, while the debugger packet's word is taken as the
    // whole size.
    uint64_t length = 0;
    if (IsFrameHeader(block, 12))
        length = 12 + uint64_t(Word(block + 8));
    else if (Word(block) == kDebuggerMagic && Word(block + 4) == 44)
        length = Word(block + 8);
    if (length == 0) {
        s->expected = -1;
        return 1;
    }
    // A size below 12 would be less than what has already been read. The upper bound is 67108864 +
    // 12 = 67108876 bytes.
    if (length < 12 || length > uint64_t(kMaxFramePayload) + 12) {
        s->broken = true;
        return 1;
    }
    // The block grows as the frame's bytes arrive, not to the length the header claims: a peer
    // that announces a large frame and sends nothing more costs nothing.
    s->expected = int64_t(length);
    return 1;
}

// Reads until nothing is pending, handing over each packet as it completes. expected drives the
// loop: 0 looks for a header, a positive value collects that many bytes, -1 collects raw ones. An
// unfinished frame stays in receive for the next call. The result is true if bytes were read or
// part of a header is waiting.
bool tzSocket::SocketReadStream(tzServer* server) {
    bool any = false;
    while (handle >= 0 && !broken) {
        if (expected == 0) {
            const int header = ReadHeader(this);
            if (header == 0) break;
            any = true;
            if (header == 2 || broken) break;
        }
        // A frame without payload is complete with its header, 12 of 12 bytes, and must not wait
        // for more data.
        const bool complete = expected > 0 && received >= expected;
        if (!complete) {
            const int64_t want = expected > 0 ? expected - received : int64_t(receive.size()) - received;
            const int32_t pending = SocketAvailable();
            if (pending <= 0) break;
            // Never takes more than the current frame needs, so the next frame's header stays in
            // the queue for ReadHeader.
            const int64_t take = std::min<int64_t>(want, pending);
            // Only frames get here, since raw reads are limited to the room left. Growth doubles
            // but stops at the frame's size: with a 4096 block, 5000 bytes needed and 100012
            // expected, the block becomes 8192.
            if (received + take > int64_t(receive.size()))
                receive.resize(size_t(std::min(expected, std::max(received + take, int64_t(receive.size()) * 2))));
            const long n = SocketRecv(receive.data() + received, size_t(take), 0);
            if (n <= 0) break;
            received += n;
            any = true;
        }
        if (expected > 0 && received >= expected) {
            const size_t n = size_t(expected);
            // Cleared before the hand-over, so that code run by it finds no packet in progress. n
            // keeps the size.
            expected = received = 0;
            if (server)
                server->ServerHandlePacket(this, receive.data(), n);
            else
                SocketReceive(n, receive.data());
            // Goes back to the loop's condition, because the handler may have closed the socket.
            continue;
        }
        // Starting from 4096, the block doubles up to 64 MiB; the next doubling would pass the
        // limit, so the bytes are delivered instead.
        if (expected <= 0 && received >= int64_t(receive.size())) {
            // Raw bytes beyond the largest frame go out as they stand rather than growing on.
            if (receive.size() * 2 > size_t(kMaxFramePayload) + 12)
                SocketDeliverPending(server);
            else
                receive.resize(receive.size() * 2);
        }
    }
    // Raw bytes carry no length, so whatever has arrived by the time the queue is empty counts as
    // one packet. Its boundaries depend on timing, not on how the peer sent it.
    if (expected < 0 && received > 0 && handle >= 0 && !broken) SocketDeliverPending(server);
    return any;
}

void tzSocket::SocketDeliverPending(tzServer* server) {
    const size_t n = size_t(received);
    expected = received = 0;
    if (server)
        server->ServerHandlePacket(this, receive.data(), n);
    else
        SocketReceive(n, receive.data());
}

void tzSocket::SocketReadDatagrams() {
    // The largest UDP payload over IPv4 is 65507 bytes, so no datagram is cut off.
    if (receive.size() < 65536) receive.resize(65536);
    char from[16];
    int32_t fromPort = 0;
    // Every datagram waiting, an empty one included (it raises nothing).
    for (;;) {
        const long n = SocketRecvFrom(receive.data(), receive.size(), 0, from, &fromPort);
        if (n < 0 || handle < 0) break;
        // Set before delivery, so during the data event address and port name the sender of this
        // very datagram.
        memcpy(address, from, sizeof address);
        port = fromPort;
        if (reliable) {
            // The result is the offset at which the payload starts; a negative one means there is
            // nothing to deliver.
            const int32_t start = Rely_Receive(socketId, receive.data(), size_t(n), from, fromPort);
            if (start >= 0 && n > start) SocketReceive(size_t(n - start), receive.data() + start);
        } else if (n > 0) {
            SocketReceive(size_t(n), receive.data());
        }
    }
}

// Fills receive from its start, overwriting what was there, and returns the number of bytes. max
// limits each single read, and a read of exactly max ends the loop, leaving later bytes queued.
int32_t tzSocket::SocketReadAvailable(int32_t max) {
    int32_t total = 0;
    for (;;) {
        const int32_t pending = SocketAvailable();
        if (pending <= 0) break;
        // Grows to what is needed plus 16384 spare: with a 4096 block and 5000 bytes pending it
        // becomes 21384.
        if (size_t(pending) > receive.size() - size_t(total)) receive.resize(size_t(total) + size_t(pending) + 16384);
        const size_t room = receive.size() - size_t(total);
        const long n = SocketRecv(receive.data() + total, std::min<size_t>(size_t(max), room), 0);
        if (n <= 0) break;
        total += int32_t(n);
        if (n == max) break;
    }
    return total;
}

// Returns as soon as some bytes have arrived, without waiting for max. The first read comes before
// the time check, so even ms = 0 reads once. 0 means the time ran out or the socket is closed.
int32_t tzSocket::SocketWaitRead(int32_t ms, int32_t max) {
    const uint64_t end = Net_Now() + uint64_t(ms) * 1000;
    for (;;) {
        const int32_t n = SocketReadAvailable(max);
        if (n > 0 || handle < 0 || Net_Now() >= end) return n;
        // A server of this same program answers meanwhile.
        Network_ProcessServers();
        pollfd p{handle, POLLIN, 0};
        // Waits at most a millisecond at a time, so the servers above are served often during a
        // long wait.
        poll(&p, 1, 1);
    }
}

namespace {
void LoginAnswer(uint8_t out[16]) {
    PutWord(out, kClientProof0);
    PutWord(out + 4, kClientProof1);
    // The third word is the answer's own size, just as the acknowledgement checked below carries
    // 12.
    PutWord(out + 8, 16);
    PutWord(out + 12, 0);
}
bool IsAcknowledgement(const uint8_t* p) { return Word(p) == kServerProof0 && Word(p + 4) == kServerProof1 && Word(p + 8) == 12; }
}  // namespace

// One step of the non-blocking handshake, called repeatedly: 0 failed and closed, 1 still waiting,
// 2 connected. State 0 starts the clock, 1 waits for the greeting, 3 for the acknowledgement.
int tzSocket::SocketHandshake() {
    tagIConsole& console = Console_Main();
    const uint64_t now = Net_Now();
    const bool timedOut = now - handshakeStart > uint64_t(Network_Settings().connectTimeoutMs) * 1000;
    if (handshakeState == 0) {
        handshakeStart = now;
        console.Output("handshake start %lld\n", static_cast<long long>(handshakeStart));
        handshakeState = 1;
        return 1;
    }
    const int32_t pending = SocketAvailable();
    if (handshakeState == 1) {
        console.Output("handshake wait1 peek %d\n", pending);
        if (timedOut && pending == 0) {
            console.Output("handshake wait1 time_expired %lld %lld\n", static_cast<long long>(handshakeStart),
                           static_cast<long long>(now));
            SocketClose();
            return 0;
        }
        // Part of the greeting stays unread until all 18 bytes are there. After the time-out a
        // partial one falls through to the close below.
        if (!timedOut && pending < 18) {
            console.Output("handshake wait1 %d < %d\n", pending, 18);
            return 1;
        }
        if (pending == 18) {
            uint8_t greeting[18];
            const long n = SocketRecv(greeting, 18, 0);
            console.Output("handshake wait1 read %d\n", int(n));
            if (n == 18 && memcmp(greeting, kGreeting, 18) == 0) {
                uint8_t answer[16];
                LoginAnswer(answer);
                SocketSendRaw(answer, 16);
                // The clock restarts, so the wait for the acknowledgement gets a full time-out of
                // its own.
                handshakeStart = Net_Now();
                handshakeState = 3;
                return 1;
            }
        }
        SocketClose();
        return 0;
    }
    if (handshakeState == 3) {
        console.Output("handshake wait2 peek %d\n", pending);
        if (timedOut && pending == 0) {
            SocketClose();
            return 0;
        }
        if (pending != 12) return 1;
        uint8_t ack[12];
        if (SocketRecv(ack, 12, 0) == 12 && IsAcknowledgement(ack)) {
            console.Output("Socket Connected.\n");
            return 2;
        }
        SocketClose();
        return 0;
    }
    SocketClose();
    return 0;
}

int tzSocket::SocketConnectHandshake(const char* host, int32_t peerPort) {
    const int result = SocketConnect(host, peerPort);
    if (result != 0) return result;
    if (Network_Settings().nonBlockingConnect) {
        // The connection is not up yet, so this only leaves a note for SocketPollConnect, which
        // starts the handshake once it is.
        handshakeWanted = true;
        return 0;
    }
    if (receive.size() < 18) receive.resize(4096);
    // The count is tested first, so the greeting is compared only when 18 bytes were read. Each of
    // the two waits may take up to 5 seconds on top of the connect.
    if (SocketWaitRead(5000, 18) != 18 || memcmp(receive.data(), kGreeting, 18) != 0) {
        SocketClose();
        return -1;
    }
    uint8_t answer[16];
    LoginAnswer(answer);
    SocketSendRaw(answer, 16);
    if (SocketWaitRead(5000, 12) >= 12 && IsAcknowledgement(receive.data())) {
        Console_Main().Output("Socket Connected.\n");
        return 0;
    }
    SocketClose();
    return -1;
}

// Call it regularly after a non-blocking connect. It carries the attempt through connecting and,
// if wanted, handshaking, and posts one result at the end of the attempt.
void tzSocket::SocketPollConnect() {
    if (connecting) {
        pollfd p{handle, POLLOUT, 0};
        if (handle >= 0 && poll(&p, 1, 0) > 0) {
            int error = 0;
            socklen_t size = sizeof error;
            getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size);
            // Cleared before any result is posted, so the next call cannot report the same attempt
            // again.
            connecting = false;
            if (error == 0) {
                if (handshakeWanted) {
                    // No result yet: the handshake begins on the next call, as this branch returns
                    // first, and its outcome is the one posted.
                    handshakeState = 0;
                    handshaking = true;
                } else {
                    Network_PostConnectResult(socketId, true);
                }
            } else {
                // Refused: no need to wait for the time-out.
                SocketClose();
                Network_PostConnectResult(socketId, false);
            }
        } else if (Net_Now() - connectStart > uint64_t(Network_Settings().connectTimeoutMs) * 1000) {
            connecting = false;
            SocketClose();
            Network_PostConnectResult(socketId, false);
        }
        return;
    }
    if (handshaking) {
        const int state = SocketHandshake();
        if (state == 0) {
            SocketClose();
            handshaking = false;
            Network_PostConnectResult(socketId, false);
        } else if (state == 2) {
            handshaking = false;
            Network_PostConnectResult(socketId, true);
        }
    }
}

void tzSocket::SocketRefuseStream() {
    SocketClose();
    // Drops a half-collected packet along with the connection, so nothing from the old stream
    // counts towards a new one.
    expected = received = 0;
}
