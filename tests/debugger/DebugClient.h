// A small debugger of the tests' own: it connects to the runner's debugger server, passes the
// network layer's handshake and speaks the packet format (requests {magic, 44, length, command,
// payload}, replies {magic, length, command, payload}). Requests are built with Request and
// replies read with Reply; the runner side is served by calling Debug_Update while waiting.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace debugtest {

constexpr uint32_t kMagic = 0xBE11C0DEu;

// A request under construction.
class Request {
public:
    explicit Request(uint32_t command) {
        U32(kMagic);
        U32(44);
        U32(0);
        U32(command);
    }
    Request& U32(uint32_t v) { return Put(&v, 4); }
    Request& S32(int32_t v) { return Put(&v, 4); }
    Request& U64(uint64_t v) { return Put(&v, 8); }
    Request& F64(double v) { return Put(&v, 8); }
    Request& Bytes(const void* p, size_t n) { return Put(p, n); }
    // u32 n with the zero counted, the bytes and the zero.
    Request& String(const std::string& text) {
        U32(uint32_t(text.size() + 1));
        Put(text.c_str(), text.size() + 1);
        return *this;
    }
    // The packet with its length filled in (or a length of the caller's choosing).
    std::vector<uint8_t> Packet() const {
        std::vector<uint8_t> out = bytes_;
        const uint32_t length = uint32_t(out.size());
        memcpy(out.data() + 8, &length, 4);
        return out;
    }

private:
    Request& Put(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

// A reply being read field by field.
class Reply {
public:
    Reply() = default;
    explicit Reply(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool Empty() const { return bytes_.empty(); }
    size_t Size() const { return bytes_.size(); }
    size_t Position() const { return at_; }
    size_t Remaining() const { return bytes_.size() - at_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint8_t Byte() { return Get<uint8_t>(); }
    uint16_t U16() { return Get<uint16_t>(); }
    uint32_t U32() { return Get<uint32_t>(); }
    int32_t S32() { return Get<int32_t>(); }
    float F32() { return Get<float>(); }
    double F64() { return Get<double>(); }
    uint64_t U64() { return Get<uint64_t>(); }
    // A counted string: the text without its zero.
    std::string String() {
        const uint32_t n = U32();
        if (n == 0 || at_ + n > bytes_.size()) return "<bad>";
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), n - 1);
        at_ += n;
        return text;
    }
    void Skip(size_t n) { at_ += n; }

private:
    template <typename T>
    T Get() {
        T v{};
        if (at_ + sizeof(T) <= bytes_.size()) memcpy(&v, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return v;
    }
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

class Client {
public:
    // serve runs the runner's side (Debug_Update in process, nothing for a child process).
    explicit Client(std::function<void()> serve) : serve_(std::move(serve)) {}
    ~Client() { Close(); }

    bool Connect(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        // Small requests go out at once rather than waiting for the runner's acknowledgements.
        const int on = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }

    // Greeting, answer, acknowledgement.
    bool Handshake() {
        std::vector<uint8_t> greeting;
        if (!ReadExactly(18, &greeting)) return false;
        if (memcmp(greeting.data(), "QV:Tomsel-Connect", 18) != 0) return false;
        const uint32_t answer[4] = {0x51564C31u, 0x7A2B9C04u, 16, 0};
        Send(answer, sizeof answer);
        std::vector<uint8_t> ack;
        if (!ReadExactly(12, &ack)) return false;
        uint32_t first = 0;
        memcpy(&first, ack.data(), 4);
        return first == 0x51565331u;
    }

    void Send(const void* bytes, size_t n) {
        const auto* p = static_cast<const uint8_t*>(bytes);
        size_t sent = 0;
        while (sent < n) {
            const ssize_t k = send(fd_, p + sent, n - sent, MSG_NOSIGNAL);
            if (k <= 0) return;
            sent += size_t(k);
        }
    }
    void Send(const Request& request) {
        const std::vector<uint8_t> packet = request.Packet();
        Send(packet.data(), packet.size());
    }

    // The next reply, serving the runner meanwhile; empty after `ms` without one.
    Reply Read(int ms = 3000) {
        std::vector<uint8_t> head;
        if (!ReadExactly(12, &head, ms)) return Reply();
        uint32_t magic = 0, length = 0;
        memcpy(&magic, head.data(), 4);
        memcpy(&length, head.data() + 4, 4);
        if (magic != kMagic || length < 12) return Reply();
        std::vector<uint8_t> rest;
        if (!ReadExactly(length - 12, &rest, ms)) return Reply();
        head.insert(head.end(), rest.begin(), rest.end());
        Reply reply(head);
        reply.Skip(12);
        return reply;
    }

    Reply Ask(const Request& request, int ms = 3000) {
        Send(request);
        return Read(ms);
    }

    // Serves the runner a few times without expecting anything.
    void Serve(int times = 10) {
        for (int i = 0; i < times; ++i) {
            if (serve_) serve_();
            usleep(2000);
        }
    }

    // True once the runner has closed the connection.
    bool ClosedByPeer(int ms = 3000) {
        for (int waited = 0; waited < ms; waited += 5) {
            if (serve_) serve_();
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 5) > 0) {
                uint8_t byte;
                const ssize_t n = recv(fd_, &byte, 1, MSG_DONTWAIT);
                if (n == 0) return true;
                if (n < 0 && errno != EAGAIN) return true;
            }
        }
        return false;
    }

    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    int Fd() const { return fd_; }

private:
    bool ReadExactly(size_t n, std::vector<uint8_t>* out, int ms = 3000) {
        out->clear();
        int waited = 0;
        while (out->size() < n) {
            if (serve_) serve_();
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 5) > 0) {
                uint8_t chunk[65536];
                const ssize_t k = recv(fd_, chunk, std::min(sizeof chunk, n - out->size()), MSG_DONTWAIT);
                if (k == 0) return false;
                if (k > 0) out->insert(out->end(), chunk, chunk + k);
                continue;
            }
            waited += 5;
            if (waited > ms) return false;
        }
        return true;
    }

    int fd_ = -1;
    std::function<void()> serve_;
};

}  // namespace debugtest
