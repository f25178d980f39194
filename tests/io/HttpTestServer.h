// A small HTTP/1.1 server on 127.0.0.1 for the HTTP tests: one thread accepts, one thread per
// connection reads the request and hands it to the route of its path. It records every request
// it saw, and can hold answers back until the test releases them.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestIsolation.h"

namespace httptest {

// Runs a loopback HTTP server whose behaviour a test sets through routes. The accept thread polls
// the listening socket and starts a thread per connection; that thread parses one request, records
// it, runs the matching route and closes the socket. One mutex guards the routes, the recorded
// requests, the open descriptors and the hold state, and routes run without it so that they can
// block in Hold. Register a route before the request that needs it, since an unmatched path is
// answered with 404.
struct Request {
    std::string method, path, body;
    std::map<std::string, std::string> headers;  // names in lower case
};

class Server;
// One open connection; a route writes its answer through it.
struct Connection {
    int fd;
    Server* server;
    // Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
    // peer into an error return instead of a SIGPIPE that would end the test process.
    bool Send(const std::string& bytes) const {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }
    // A whole answer with its Content-Length.
    void Answer(int status, const std::string& body, const std::string& headers = "") const {
        // The extra headers go in unchanged before the blank line, so each of them must end with
        // its own CR LF.
        Send("HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\nConnection: close\r\n" + headers + "\r\n" + body);
    }
};

using Route = std::function<void(const Request&, const Connection&)>;

class Server {
public:
    Server() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 32);
        // The port was left at 0, so the system picked a free one at bind; getsockname tells
        // which.
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        m_accepter = std::thread([this] { AcceptLoop(); });
    }
    ~Server() {
        m_stop = true;
        Release();
        // Once the accepter is joined, nothing can be added to m_open or m_connections any more.
        m_accepter.join();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Wakes threads blocked in recv or send. The mutex is let go before the joins because
            // Serve takes it on its way out.
            for (int fd : m_open) ::shutdown(fd, SHUT_RDWR);
        }
        for (std::thread& t : m_connections) t.join();
        ::close(m_listen);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    void On(const std::string& path, Route route) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes[path] = std::move(route);
    }
    std::vector<Request> Seen() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    // Held answers wait in Hold() until this.
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stays set, so a Hold that comes after the first Release returns at once.
        m_released = true;
        m_wake.notify_all();
    }
    // Blocks a route until Release (or the server stops); counts the routes waiting.
    void Hold() {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++holding;
        m_wake.wait(lock, [this] { return m_released || m_stop.load(); });
        --holding;
    }
    // Lets a test wait until a route is really blocked before it goes on.
    int Holding() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return holding;
    }
    bool Stopping() const { return m_stop.load(); }

    uint16_t port = 0;

private:
    // Requests to this server never go through a proxy the environment may name.
    test::ScopedEnv m_noProxy{"no_proxy", "127.0.0.1,localhost"};
    test::ScopedEnv m_noProxyUpper{"NO_PROXY", "127.0.0.1,localhost"};

    void AcceptLoop() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            // The 20 ms limit lets the loop notice m_stop when no connection comes in.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open.push_back(fd);
            m_connections.emplace_back([this, fd] { Serve(fd); });
        }
    }

    static bool ReadRequest(int fd, Request* out) {
        std::string bytes;
        char chunk[4096];
        size_t headerEnd;
        while ((headerEnd = bytes.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            bytes.append(chunk, size_t(n));
        }
        const std::string head = bytes.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const size_t space1 = first.find(' '), space2 = first.rfind(' ');
        out->method = first.substr(0, space1);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives the two characters "/a". A
        // query string stays in the path.
        out->path = first.substr(space1 + 1, space2 - space1 - 1);
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            // lineEnd has already moved on, so skipping a line without a colon cannot repeat it.
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            size_t value = colon + 1;
            while (value < line.size() && line[value] == ' ') ++value;
            out->headers[name] = line.substr(value);
        }
        out->body = bytes.substr(headerEnd + 4);
        const auto length = out->headers.find("content-length");
        // The body already holds what arrived behind the headers, and the loop reads only the
        // rest: with a length of 10 and 4 bytes here, 6 are still to come. Without the header
        // nothing more is read.
        const size_t want = length == out->headers.end() ? 0 : size_t(std::stoul(length->second));
        while (out->body.size() < want) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            out->body.append(chunk, size_t(n));
        }
        return true;
    }

    void Serve(int fd) {
        Request request;
        if (ReadRequest(fd, &request)) {
            Route route;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Recorded before the route runs, so Seen also shows requests whose answer is
                // still held.
                m_seen.push_back(request);
                const std::string path = request.path.substr(0, request.path.find('?'));
                const auto found = m_routes.find(path);
                // The route is copied so that it can run after the lock is released; Hold takes
                // the same mutex and would deadlock otherwise.
                if (found != m_routes.end()) route = found->second;
            }
            const Connection connection{fd, this};
            if (route)
                route(request, connection);
            else
                connection.Answer(404, "no route");
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // Forgotten before the close and under the lock, so the destructor cannot shut down a
        // descriptor number the system has given to something else.
        m_open.erase(std::remove(m_open.begin(), m_open.end(), fd), m_open.end());
        ::close(fd);
    }

    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_accepter;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    int holding = 0;
    std::vector<int> m_open;
    std::vector<std::thread> m_connections;
    std::map<std::string, Route> m_routes;
    std::vector<Request> m_seen;
};

}  // namespace httptest
