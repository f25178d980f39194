// Addresses beginning "https://" go over TLS with the server's certificate checked: a server on
// 127.0.0.1 with a certificate of its own making is refused. The server is python3's, over a
// key and certificate that openssl makes for the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "Files/IO/Http_Request.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/io/Http_TestSupport.h"
#include "tests/networking/Network_TestSupport.h"

extern char** environ;

using fntest::Call;
using namespace httptest;

namespace {

// Run with "python3 -c", so sys.argv[1] is the port, [2] the certificate and [3] the key, in the
// order SetUp passes them. The answer "ok" is what a client would receive if it accepted the
// certificate.
constexpr const char* kServer = R"(
import http.server, ssl, sys
class Answer(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), Answer)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[2], sys.argv[3])
server.socket = context.wrap_socket(server.socket, server_side=True)
server.serve_forever()
)";

// Starts a program without waiting for it and returns its pid, or -1 if it could not be started;
// the caller has to reap it. The words are taken by value because argv needs writable pointers
// that stay valid until the spawn call is done.
pid_t Spawn(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // Their chatter (key generation dots, the server's handshake failures) stays out of the log.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // Returns an error number instead of setting errno, and looks the program up in PATH.
    const int spawned = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    return spawned == 0 ? pid : -1;
}

class HttpTls : public HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        test::UseBuiltinTable();
        const std::string key = dir.File("key.pem"), cert = dir.File("cert.pem");
        const pid_t made = Spawn({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                                  cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        ASSERT_GT(made, 0) << "openssl";
        int status = 0;
        // The server loads both files as it starts, so openssl must have finished first.
        waitpid(made, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "openssl could not make the certificate";
        port = nettest::FreePort();
        server = Spawn({"python3", "-c", kServer, std::to_string(port), cert, key});
        ASSERT_GT(server, 0) << "python3";
        // Until it listens.
        for (int i = 0; i < 1500; ++i) {
            // A fresh connection per try, with 10 ms between tries: 1500 of them give the server
            // about 15 seconds.
            nettest::Peer probe(port);
            if (probe.connected) return;
            usleep(10000);
        }
        FAIL() << "the TLS server did not start";
    }
    void TearDown() override {
        HttpTest::TearDown();
        // Runs even when SetUp stopped early. The check matters because kill with pid -1 would
        // signal every process this user may signal.
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    testsupport::TempDir dir;
    uint16_t port = 0;
    pid_t server = -1;
};

TEST_F(HttpTls, AServerWhoseCertificateIsNotTrustedIsRefused) {
    test::ConsoleCapture console;
    const int32_t id = int32_t(Call("http_get", "https://127.0.0.1:" + std::to_string(port) + "/").real());
    ASSERT_TRUE(Pump([&] { return FinalFor(id) != nullptr; }, 10000));
    EXPECT_EQ(FinalFor(id)->keys.at("status"), "-1");
    EXPECT_EQ(FinalFor(id)->keys.at("result"), "");
    // Only the start of the message is matched; the detail after it may differ between library
    // versions.
    EXPECT_NE(console.Text().find("HttpError:HttpSendRequest: SSL certificate problem"), std::string::npos)
        << console.Text();
}

}  // namespace
