// The remote-debugger link in process: a test client connects to the server on the loopback
// address, passes the handshake and drives pause, resume, step and status; hostile input from
// the client closes its connection and the game runs on.
#include <gtest/gtest.h>

#include <chrono>

#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_EventTags.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Debugger/Debugger_Internal.h"
#include "Files/Debugger/Debugger_Link.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/VM/VM_Debug.h"
#include "tests/debugger/DebugClient.h"

namespace {

using debugtest::Client;
using debugtest::Reply;
using debugtest::Request;

// Runs the link's server and a real socket client on one thread. SetUp starts the server,
// connects, passes the handshake and empties the log. Each test then sends numbered requests and
// serves the link so that the runner's side acts on them. The results are read back from reply
// packets and from state the whole process shares: the pause flag, the profiler, the frame limit
// and the record behind DebugLink(). Replies are read field by field, so reads must follow the
// wire order exactly.
class DebugLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system pick a free port, and the return value is the port really bound.
        // The false means the runner does not wait for a debugger.
        port = Debug_StartServer(0, false);
        ASSERT_GT(port, 0);
        ASSERT_TRUE(client.Connect(port));
        ASSERT_TRUE(client.Handshake());
        client.Serve();
        ASSERT_TRUE(Debug_IsConnected());
        // Writing the log empties it, so tests that compare the whole log text start from nothing.
        DebugWriter spent;
        Debug_WriteLog(spent);  // the connection's own lines
    }

    // The echo comes back as the reply's second word, which ties an answer to its question. Each
    // call also applies the control bits, so asking with 0 turns profiling off and the frame limit
    // back on.
    Reply Status(uint32_t echo, int32_t control) { return client.Ask(Request(1).U32(echo).S32(control)); }

    // The log at the end of an old-format status reply.
    static std::string StatusLog(Reply& r) {
        // Each read moves the reply's cursor, so none may be dropped or reordered. Afterwards the
        // reply stands on the count of profiled frames.
        r.U32();  // paused
        r.U32();  // echo
        r.S32();  // frame rate
        r.U32();  // memory
        r.U64();
        return r.String();
    }

    int32_t port = -1;
    Client client{[] { Debug_Update(); }};
};

TEST_F(DebugLinkTest, ListensOnTheLoopbackAddressOnly) {
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    // Asks the system what the socket is bound to. The address and port come back in network byte
    // order and are converted before comparing.
    ASSERT_EQ(getsockname(DebugLink().server->mainSocket->handle, reinterpret_cast<sockaddr*>(&bound), &length), 0);
    EXPECT_EQ(ntohl(bound.sin_addr.s_addr), uint32_t(INADDR_LOOPBACK));
    EXPECT_EQ(ntohs(bound.sin_port), port);
}

TEST_F(DebugLinkTest, PauseResumeAndStep) {
    client.Send(Request(3));
    client.Serve();
    EXPECT_TRUE(Run_IsPaused());
    EXPECT_TRUE(Profiler::Suspended());
    client.Send(Request(4));
    client.Serve();
    EXPECT_FALSE(Run_IsPaused());
    EXPECT_FALSE(Profiler::Suspended());
    // Both requests are queued before one serve. The step must lift the pause just made, or the
    // program could not move on to the next stop.
    client.Send(Request(3));
    client.Send(Request(6).U32(1));
    client.Serve();
    EXPECT_FALSE(Run_IsPaused());
    EXPECT_EQ(DebugLink().step.mode, 1);
    EXPECT_EQ(DebugLink().step.line, -1) << "outside a paused program there is no line";
}

TEST_F(DebugLinkTest, StatusReplyLayoutAndBatch) {
    // The final check for no remaining bytes proves that the reply ends with the frame count.
    Reply r = Status(0xABCD, 0);
    EXPECT_EQ(r.U32(), 0u) << "paused";
    EXPECT_EQ(r.U32(), 0xABCDu) << "echo";
    r.S32();
    r.U32();
    EXPECT_EQ(r.U64(), 0u);
    r.String();
    EXPECT_EQ(r.S32(), 0) << "no profiled frame yet";
    EXPECT_EQ(r.Remaining(), 0u);

    // A batch of two statuses: the second finds the frame-rate sum and the log emptied.
    DebugLink().fpsSum = 120.0f;
    // A sum of 120 over 2 samples must read as 60 in the first status. The second status, built
    // right after it, finds no samples and reports 0.
    DebugLink().fpsCount = 2;
    Debug_AppendLog("line\n");
    // A batch carries its count, then each sub-command with its own arguments: here 1, 7, 0 and 1,
    // 8, 0. The reply repeats the count and puts the sub-command before each status body.
    Reply b = client.Ask(Request(19).S32(2).S32(1).U32(7).S32(0).S32(1).U32(8).S32(0));
    EXPECT_EQ(b.U32(), 2u);
    EXPECT_EQ(b.U32(), 1u);
    b.U32();
    EXPECT_EQ(b.U32(), 7u);
    EXPECT_EQ(b.S32(), 60);
    b.U32();
    b.U64();
    EXPECT_EQ(b.String(), "line\n");
    b.S32();
    EXPECT_EQ(b.U32(), 1u);
    b.U32();
    EXPECT_EQ(b.U32(), 8u);
    EXPECT_EQ(b.S32(), 0);
    b.U32();
    b.U64();
    EXPECT_EQ(b.String(), "");
    b.S32();
    EXPECT_EQ(b.Remaining(), 0u);
}

TEST_F(DebugLinkTest, StatusControlBitsSwitchProfilingAndTheFrameLimit) {
    Status(0, 3);
    EXPECT_TRUE(Profiler::Active());
    EXPECT_FALSE(Debug_FrameLimit());
    Status(0, 0);
    EXPECT_FALSE(Profiler::Active());
    EXPECT_TRUE(Debug_FrameLimit());
}

TEST_F(DebugLinkTest, UnknownCommandsAreLoggedAndAnsweredWithNothing) {
    // None of these gets a reply, so the next one read belongs to the batch. The last value is
    // logged as a signed number, hence the -1 in the expected text.
    for (uint32_t command : {5u, 77u, 0xFFFFFFFFu}) client.Send(Request(command));
    Reply batch = client.Ask(Request(19).S32(1).S32(42));
    // 20 bytes are the 12-byte reply head, the count and the sub-command number.
    EXPECT_EQ(batch.Size(), 20u) << "the batch's count and the unknown sub-command, nothing more";
    Reply r = Status(0, 0);
    ASSERT_FALSE(r.Empty()) << "the link is still up and the next reply is the status";
    EXPECT_EQ(StatusLog(r),
              "ProcessDebugPacket called with unknown command 5\n"
              "ProcessDebugPacket called with unknown command 77\n"
              "ProcessDebugPacket called with unknown command -1\n"
              "Debug_ReadCommand: unknown command 42\n");
}

TEST_F(DebugLinkTest, MouseInstanceIsNoneUntilAPressLandsOnOne) {
    Reply r = client.Ask(Request(15));
    // The 12-byte head and a single word, which has all bits set when there is no instance.
    EXPECT_EQ(r.Size(), 16u);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);
}

// Hostile heads: each closes the connection, and the link serves the next debugger.
TEST_F(DebugLinkTest, BrokenFramingClosesTheConnection) {
    // The length is what the head claims; sent is how many bytes really go out. Keeping them apart
    // lets a case claim more or less than it delivers.
    struct Case {
        const char* what;
        uint32_t length;
        size_t sent;
    };
    const Case cases[] = {
        {"a length of 4 GB", 0xFFFFFFFFu, 16},
        {"a head without its command", 13, 13},
        {"a length shorter than the head", 8, 16},
        {"a cut-short command", 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case ends with the link closed, so each one after the first needs a new connection
        // and handshake on the same port.
        if (!Debug_IsConnected()) {
            client.Close();
            ASSERT_TRUE(client.Connect(port));
            ASSERT_TRUE(client.Handshake());
            client.Serve();
        }
        // The cut-short command announces instances but brings only their count.
        std::vector<uint8_t> packet = Request(7).U32(5).Packet();
        packet.resize(std::max<size_t>(packet.size(), 16));
        // The length field sits at byte 8 of the head, just before the command at byte 12.
        memcpy(packet.data() + 8, &c.length, 4);
        client.Send(packet.data(), c.sent);
        EXPECT_TRUE(client.ClosedByPeer());
        client.Serve();
        EXPECT_FALSE(Debug_IsConnected());
        EXPECT_TRUE(Debug_ServerRunning());
    }
}

TEST_F(DebugLinkTest, AFloodOfRequestsDoesNotHoldTheGame) {
    // Thousands of status requests whose replies are never read.
    std::vector<uint8_t> flood;
    for (int i = 0; i < 20000; ++i) {
        // Each request has a distinct echo and the whole flood goes out as one block.
        const std::vector<uint8_t> one = Request(1).U32(uint32_t(i)).S32(0).Packet();
        flood.insert(flood.end(), one.begin(), one.end());
    }
    client.Send(flood.data(), flood.size());
    const auto start = std::chrono::steady_clock::now();
    // Fifty updates together must stay under five seconds. An update that blocked on writing
    // replies nobody reads would fail here.
    for (int i = 0; i < 50; ++i) Debug_Update();
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(spent).count(), 5);
    EXPECT_TRUE(Debug_ServerRunning());
}

TEST_F(DebugLinkTest, DisconnectingRestoresTheGame) {
    // Puts every setting the disconnect must undo into its unusual state first: paused, profiling
    // on, frame limit off and a breakpoint set.
    client.Send(Request(3));
    Status(0, 3);
    uint8_t code[8] = {};
    // The breakpoint is looked up later by this same buffer address.
    VM_BreakpointSet(code, 0, nullptr);
    ASSERT_TRUE(Run_IsPaused());
    client.Close();
    // The server notices the closed socket only while it is being served.
    client.Serve(5);
    EXPECT_FALSE(Debug_IsConnected());
    EXPECT_FALSE(Run_IsPaused());
    EXPECT_TRUE(Debug_FrameLimit());
    EXPECT_FALSE(Profiler::Active());
    EXPECT_EQ(VM_BreakpointFind(code), nullptr);
}

TEST_F(DebugLinkTest, ARuntimeErrorWaitsForTheDebuggerWhichReadsItsText) {
    // Queued for the pause loop the error report enters: the paused state, then resume.
    client.Send(Request(11).S32(0));
    // The resume must already be waiting in the socket, because the error call holds this thread
    // until it is resumed.
    client.Send(Request(4));
    EXPECT_FALSE(Error_Dialog("boom\nat line 3", true)) << "the debugger showed it; nothing aborts";
    EXPECT_FALSE(Run_IsPaused());
    // Reads the answer to the earlier request 11; nothing new is asked.
    Reply r = client.Read();
    ASSERT_FALSE(r.Empty());
    EXPECT_EQ(r.U32(), 1u) << "paused while the error is shown";
    // The error text, as the dialog would have shown it, is the reply's last field.
    const std::vector<uint8_t>& bytes = r.Bytes();
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("boom\r\n"), std::string::npos);
    // The phrase has 9 characters and a closing zero follows it, so it starts 10 bytes before the
    // end.
    EXPECT_EQ(text.rfind("at line 3"), text.size() - 10) << "ends the reply, before its zero";
}

TEST_F(DebugLinkTest, ModalDialogsLeaveTheLinkToThePollThread) {
    Client polled(nullptr);  // nothing on this thread serves the runner meanwhile
    Debug_StartPollThread();
    EXPECT_TRUE(Debug_PollThreadRunning());
    EXPECT_TRUE(Profiler::Suspended());
    Reply r = client.Ask(Request(1).U32(9).S32(0));
    // Stopped before the first ASSERT on the reply, since a failing ASSERT leaves the test at once
    // and would leave the thread running.
    Debug_StopPollThread();
    EXPECT_FALSE(Debug_PollThreadRunning());
    EXPECT_FALSE(Profiler::Suspended());
    ASSERT_FALSE(r.Empty()) << "answered by the poll thread";
    r.U32();
    EXPECT_EQ(r.U32(), 9u);
}

// Does no work: the profiler test needs only that calls to it are counted.
ScriptValue* CountedCode(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) { return result; }

TEST_F(DebugLinkTest, ProfiledFramesReachTheDebugger) {
    static const CodeEntry entry{"qvl_probe", CountedCode};
    // The index 12 comes back in the profile as 100012.
    CCode* code = new CCode(12, 0);
    code->kind = kCodeKindCode;
    code->entry = &entry;
    Profiler::Init(nullptr, 0);
    Status(0, 1);  // profiling on
    // Two frames with one step and two code calls each, so the totals expected below are 2 and 4.
    for (int frame = 0; frame < 2; ++frame) {
        Profiler::BeginFrame();
        Profiler::BeginStep();
        Code_Execute(nullptr, nullptr, code, nullptr, nullptr);
        Code_Execute(nullptr, nullptr, code, nullptr, nullptr);
        Profiler::EndStep();
        Profiler::EndFrame();
    }
    delete code;
    // Bit 1 stays set, as a control of 0 would switch profiling off.
    Reply r = Status(0, 1);
    StatusLog(r);
    EXPECT_EQ(r.S32(), 2) << "frames";
    r.F32();
    r.F32();
    r.F32();
    EXPECT_EQ(r.S32(), 3) << "root, the step and the code";
    // A record is five words: an id, a call count and three more. This passes over the root's
    // record.
    r.Skip(5 * 4);
    EXPECT_EQ(r.U32(), 600021u);
    EXPECT_EQ(r.U32(), 2u) << "one step a frame";
    r.Skip(3 * 4);
    EXPECT_EQ(r.U32(), 100012u) << "the code by its index";
    EXPECT_EQ(r.U32(), 4u) << "two calls a frame";
}

TEST(DebugLinkWait, TheFirstRoomWaitsForTheDebuggersResume) {
    // Started with true, the server makes the runner wait. The fixture is not used because it
    // starts the server without waiting.
    const int32_t port = Debug_StartServer(0, true);
    ASSERT_GT(port, 0);
    EXPECT_TRUE(Debug_WaitingForDebugger());
    Run_SetPaused(true);
    Debug_Update();
    EXPECT_TRUE(Debug_WaitingForDebugger()) << "paused: nothing starts";
    Client client([] { Debug_Update(); });
    ASSERT_TRUE(client.Connect(port));
    ASSERT_TRUE(client.Handshake());
    // One resume request ends both the wait and the pause.
    client.Send(Request(4));
    client.Serve();
    EXPECT_FALSE(Debug_WaitingForDebugger());
    EXPECT_FALSE(Run_IsPaused());
}

}  // namespace
