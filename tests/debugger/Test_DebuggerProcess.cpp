// The runner as a program of its own, started with "-remotedebug": it waits before its first
// room until a debugger connects and resumes it, and answers the game-structure request with the
// sections of the tiny game it runs. Headless, it ends once its first room is built.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/debugger/DebugClient.h"
#include "tests/support/TestProcess.h"
#include "tools/writer/DataWriter.h"

namespace {

using debugtest::Client;
using debugtest::Reply;
using debugtest::Request;

// A port nobody listens on now.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays zero, which asks the system to choose one.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    // Only the socket knows which port was chosen. Closing it afterwards frees the port for the
    // runner to bind.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// The runner on the game, started in the background; killed when the test is done with it.
class RunnerProcess {
public:
    RunnerProcess(const testsupport::TempDir& dir, const std::string& data, int port) {
        const std::vector<std::string> tokens = {SKARROW_BARE_BINARY, "-headless", "-debugoutput", dir.File("debug.log"),
                                                 "-output", dir.File("output.log"), "-remotedebug", std::to_string(port),
                                                 "-game", data};
        pid_ = fork();
        if (pid_ == 0) {
            // The child leaves with _exit so that it does not run the test program's own exit
            // handlers. Code 90 marks a failed directory change and 127 a failed start.
            if (chdir(dir.Path().c_str()) != 0) _exit(90);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            // execv needs a list of pointers ending in null. The pointers borrow from tokens,
            // which lives until the program is replaced.
            std::vector<char*> argv;
            for (const std::string& token : tokens) argv.push_back(const_cast<char*>(token.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~RunnerProcess() {
        if (pid_ > 0 && Running()) kill(pid_, SIGKILL);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    // waitpid answers 0 while the child runs. The first call after its end stores the status and
    // releases the process, so the status has to be kept in the member.
    bool Running() { return pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == 0; }
    // The exit code once the runner has ended within ms, else -1.
    int ExitWithin(int ms) {
        // Polls every 20 ms, so 20000 ms allows up to 1000 looks.
        for (int waited = 0; waited < ms; waited += 20) {
            if (!Running()) {
                // The process has been released and its id may be used again by the system, so the
                // destructor must neither signal it nor wait for it.
                pid_ = -1;
                // A runner ended by a signal gives -1, the same as one that did not end in time.
                return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
};

bool ConnectWithin(Client& client, int port, int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (client.Connect(port)) return true;
        // A failed attempt is closed so that the next one starts from a fresh socket. The runner
        // needs time to start listening, so early refusals are expected.
        client.Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

uint32_t Tag(const char* letters) {
    // The first letter takes the highest byte: "VER_" becomes 0x5645525F, which is sent low byte
    // first as 5F 52 45 56. The casts keep a negative char from spreading into the other bytes.
    return uint32_t(uint8_t(letters[0])) << 24 | uint32_t(uint8_t(letters[1])) << 16 |
           uint32_t(uint8_t(letters[2])) << 8 | uint32_t(uint8_t(letters[3]));
}

TEST(DebuggerProcess, TheGameWaitsForItsDebuggerAndDescribesItself) {
    testsupport::TempDir dir;
    Writer::CGameDataWriter file;
    // The only object and the only room; both names are looked for in the reply.
    file.Objects().Add("obj_probe").solid = 1;
    file.Rooms().Add("rm_probe");
    const std::string data = dir.File("data.win");
    ASSERT_TRUE(file.WriteFile(data));
    const int port = FreePort();
    RunnerProcess runner(dir, data, port);
    // No callback is needed, since the runner serves the link from its own process.
    Client client(nullptr);
    ASSERT_TRUE(ConnectWithin(client, port, 20000));
    ASSERT_TRUE(client.Handshake());

    Reply status = client.Ask(Request(1).U32(5).S32(0), 10000);
    ASSERT_FALSE(status.Empty());
    EXPECT_EQ(status.U32(), 1u) << "waiting for the debugger is a pause";

    Reply s = client.Ask(Request(2), 10000);
    ASSERT_FALSE(s.Empty());
    // The first tag's letters travel in reverse order.
    EXPECT_EQ(std::vector<uint8_t>(s.Bytes().begin() + 12, s.Bytes().begin() + 16),
              (std::vector<uint8_t>{0x5F, 0x52, 0x45, 0x56}));
    EXPECT_EQ(s.U32(), Tag("VER_"));
    EXPECT_EQ(s.U32(), 4u) << "format version";
    EXPECT_EQ(s.U32(), 6u) << "the operating system this runner reports";
    EXPECT_EQ(s.U32(), Tag("CODE"));
    EXPECT_EQ(s.U32(), 0u) << "no code records";
    EXPECT_EQ(s.U32(), Tag("OBJ_"));
    EXPECT_EQ(s.U32(), 1u);
    EXPECT_EQ(s.U32(), 0u) << "object index";
    EXPECT_EQ(s.U32(), 3u) << "solid and visible";
    EXPECT_EQ(s.U32(), 0xFFFFFFFFu) << "no sprite";
    EXPECT_EQ(s.U32(), 0xFFFFFFFFu) << "no mask";
    EXPECT_EQ(s.U32(), 0u) << "depth";
    const uint32_t parent = s.U32();
    // Either value is accepted as meaning no parent.
    EXPECT_TRUE(parent == 0xFFFFFFFFu || parent == uint32_t(-100)) << parent;
    EXPECT_EQ(s.String(), "obj_probe");
    for (int type = 0; type < 15; ++type) EXPECT_EQ(s.U32(), 0u) << "no events of type " << type;
    EXPECT_EQ(s.U32(), Tag("SCRT"));
    EXPECT_EQ(s.U32(), 0u);
    EXPECT_EQ(s.U32(), Tag("FUNC"));
    // How many functions, variables and names there are depends on the runner, so these lists are
    // walked to keep the cursor right and their texts are not checked.
    const uint32_t functions = s.U32();
    for (uint32_t i = 0; i < functions; ++i) s.String();
    const uint32_t variables = s.U32();
    for (uint32_t i = 0; i < variables; ++i) s.String();
    const uint32_t globals = s.U32();
    for (uint32_t j = 0; j < globals; ++j) {
        EXPECT_EQ(s.S32(), int32_t(j));
        s.String();
    }
    const uint32_t instanceNames = s.U32();
    for (uint32_t j = 0; j < instanceNames; ++j) {
        // Instance names are numbered from 100000 and globals from 0, so the two ranges start
        // apart.
        EXPECT_EQ(s.S32(), int32_t(100000 + j));
        s.String();
    }
    EXPECT_EQ(s.U32(), 0u) << "no code has locals";
    s.U64();
    const uint32_t strings = s.U32();
    for (uint32_t i = 0; i < strings; ++i) s.String();
    EXPECT_EQ(s.U32(), Tag("CCOD"));
    EXPECT_EQ(s.U32(), 1u);
    EXPECT_EQ(s.String(), "rm_probe");
    EXPECT_EQ(s.U32(), 0xFFFFFFFFu) << "no creation code";
    EXPECT_EQ(s.U32(), 0u) << "no instance creation codes";
    EXPECT_EQ(s.U32(), Tag("TMLN"));
    EXPECT_EQ(s.U32(), 0u);
    // Nothing left over proves that each section was read with its true layout.
    EXPECT_EQ(s.Remaining(), 0u);

    // Answering requests must not end the wait. A runner that had gone on by itself would have
    // time to build its room and exit here.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(runner.Running()) << "still waiting";
    // Resumed, the game builds its first room, after which a headless runner ends.
    client.Send(Request(4));
    EXPECT_EQ(runner.ExitWithin(20000), 0);

    // Read only after the runner has exited, when its log is complete.
    const std::string debug = testsupport::ReadFile(dir.File("output.log"));
    EXPECT_NE(debug.find("...Waiting for debugger to connect...\n"), std::string::npos) << debug;
    EXPECT_NE(debug.find("Debugger connected\n"), std::string::npos);
    // The logged size counts the whole packet, head included.
    EXPECT_NE(debug.find("Debug_SendGameStructure: packet size " + std::to_string(s.Size()) + "\n"), std::string::npos);
}

}  // namespace
