// libFuzzer target: bytes from a network peer. The first byte chooses the path: even bytes feed
// the rest into a stream socket (in pieces whose size the second byte sets) and read it with the
// packet framing; odd bytes hand the rest to the reliable-datagram check as one datagram.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"

namespace {

void Stream(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const size_t piece = size_t(data[0]) * 16 + 1;
    ++data;
    --size;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    tzSocket socket;
    socket.Init(0);
    socket.handle = ends[1];
    socket.socketId = 0;
    socket.SocketAllocReceive(4096);
    for (size_t at = 0; at < size && socket.handle >= 0 && !socket.broken; at += piece) {
        const size_t n = std::min(piece, size - at);
        if (send(ends[0], data + at, n, MSG_NOSIGNAL) != ssize_t(n)) break;
        socket.SocketReadStream(nullptr);
    }
    // The peer finishes: what is left is read as it stands.
    shutdown(ends[0], SHUT_WR);
    for (int pass = 0; pass < 4 && socket.handle >= 0 && !socket.broken; ++pass) socket.SocketReadStream(nullptr);
    socket.SocketCloseAll();
    close(ends[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        Stream(data + 1, size - 1);
    } else {
        Rely_Receive(0, data + 1, size - 1, "127.0.0.1", 9);
        Rely_Tick();
        Rely_Reset();
    }
    return 0;
}
