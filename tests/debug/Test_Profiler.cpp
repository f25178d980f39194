// The profiler: sections form a call tree per frame, timed on the microsecond clock without the
// profiler's own bookkeeping; the tree reaches the debugger's status reply and the dump file.
#include <gtest/gtest.h>

#include <string>

#include "Files/Base/Timer.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/Debug/Debug_Profiler.h"
#include "tests/support/TestProcess.h"

namespace {

// Drives the profiler by a clock that moves only when a test adds to g_now, so every expected
// total is an exact number. Each test initialises the profiler, makes it active through SetActive
// or a dump path, and opens frames with nested sections. Results are then read back as the node
// tree, the history words, the debugger's report or the dump text. The profiler's state is global,
// which is why each test begins with Profiler::Init.
int64_t g_now = 0;
int64_t Clock() { return g_now; }
void NoSleep(int64_t) {}

class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting at 1000 instead of 0 makes a clock reading mistaken for a duration show up as a
        // wrong total.
        g_now = 1000;
        Timer_SetClock(Clock, NoSleep);
        Timer_Init();
    }
    // A section of `us` microseconds.
    static void Section(uint32_t category, uint32_t id, int64_t us) {
        Profiler::Begin(category, id);
        g_now += us;
        Profiler::End();
    }
};

TEST_F(ProfilerTest, SameKeysUnderDifferentParentsAreTwoNodes) {
    Profiler::Init(nullptr, 0);
    Profiler::SetActive(true);
    Profiler::BeginFrame();
    Profiler::Begin(kProfileEngine, kProfHandleStep);
    // A parent's total includes its children: 40 here and the 10 added below give the step node
    // 50.
    Section(kProfileBuiltin, 10, 40);
    g_now += 10;
    Profiler::End();
    Profiler::Begin(kProfileEngine, kProfDrawRoom);
    Section(kProfileBuiltin, 10, 5);
    // A repeated key under the same parent reuses its node, so node 4 ends with 2 calls and 5 + 5
    // = 10.
    Section(kProfileBuiltin, 10, 5);
    Profiler::End();
    Profiler::EndFrame();

    const std::vector<ProfileNode>& n = Profiler::Nodes();
    // Nodes are numbered in the order they are first entered: root, step, its builtin, draw, its
    // builtin.
    ASSERT_EQ(n.size(), 5u);
    EXPECT_EQ(n[0].firstChild, 1);
    // The category sits above bit 28 and the id below it.
    EXPECT_EQ(n[1].key, kProfileEngine << 28 | kProfHandleStep);
    EXPECT_EQ(n[1].firstChild, 2);
    EXPECT_EQ(n[1].nextSibling, 3);
    EXPECT_EQ(n[2].key, 10u);
    EXPECT_EQ(n[3].firstChild, 4);
    EXPECT_EQ(n[4].key, 10u);
    EXPECT_EQ(n[1].calls, 1u);
    EXPECT_EQ(n[1].total, 50u);
    EXPECT_EQ(n[2].total, 40u);
    EXPECT_EQ(n[4].calls, 2u);
    EXPECT_EQ(n[4].total, 10u);
    EXPECT_EQ(Profiler::FrameCount(), 1);
}

TEST_F(ProfilerTest, AFrameWithOnlyTheRootAddsThreeHistoryWords) {
    Profiler::Init(nullptr, 0);
    Profiler::SetActive(true);
    Profiler::BeginFrame();
    g_now += 700;
    Profiler::EndFrame();
    const std::vector<uint32_t>& h = Profiler::History();
    // Frame time, step time and node count; the root alone gets no per-node words.
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0], 700u);
    EXPECT_EQ(h[1], 0u);
    EXPECT_EQ(h[2], 1u);
}

TEST_F(ProfilerTest, NothingIsMeasuredWhileInactiveOrSuspended) {
    Profiler::Init(nullptr, 0);
    Profiler::BeginFrame();
    EXPECT_FALSE(Profiler_Profiling());
    Profiler::EndFrame();
    Profiler::SetActive(true);
    // Suspension wins over SetActive, and the frames passed meanwhile are not counted either.
    Profiler::Suspend(true);
    Profiler::BeginFrame();
    EXPECT_FALSE(Profiler_Profiling());
    Profiler::EndFrame();
    EXPECT_EQ(Profiler::FrameCount(), 0);
}

TEST_F(ProfilerTest, StatusReportLayoutAndReset) {
    Profiler::Init(nullptr, 0);
    Profiler::SetActive(true);

    DebugWriter before;
    Profiler::WriteToBuffer(before);
    EXPECT_EQ(before.Size(), 4u) << "before the first counted frame: s32 0 only";

    Profiler::BeginFrame();
    Profiler::BeginStep();
    Section(kProfileCode, 3, 250);
    Profiler::EndStep();
    // Time outside the step separates the two totals: 250 + 750 = 1000 for the frame, 250 for the
    // step.
    g_now += 750;
    DebugWriter during;
    // This early report must leave the open frame intact, since the frame is still counted after
    // EndFrame.
    Profiler::WriteToBuffer(during);
    EXPECT_EQ(during.Size(), 4u) << "inside a frame: s32 0 only";
    Profiler::EndFrame();
    ASSERT_EQ(Profiler::FrameCount(), 1);

    DebugWriter w;
    Profiler::WriteToBuffer(w);
    DebugReader r(w.Data(), w.Size());
    EXPECT_EQ(r.S32(), 1);
    float ms = 0;
    memcpy(&ms, r.Take(4), 4);
    EXPECT_FLOAT_EQ(ms, 1.0f) << "frame total";
    memcpy(&ms, r.Take(4), 4);
    EXPECT_FLOAT_EQ(ms, 0.25f) << "step total";
    r.Take(4);
    EXPECT_EQ(r.S32(), 3) << "root, the step and the code under it";
    // Each row is key, calls, total in microseconds, first child and next sibling, with all ones
    // for no link. Reported keys are decimal, so code section 3 becomes 100003 and not the shifted
    // form held in Nodes.
    const uint32_t expected[3][5] = {
        {0, 0, 0, 1, 0xFFFFFFFFu},
        {600021, 1, 250, 2, 0xFFFFFFFFu},
        {100003, 1, 250, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const auto& node : expected)
        for (uint32_t word : node) EXPECT_EQ(r.U32(), word);
    EXPECT_EQ(r.U32(), 1u) << "frame history follows";
    // frame time, step time, node count, then per node: key, frame time, links.
    const uint32_t history[] = {1000, 250, 3, 0, 0, 0xFFFF0001u, 600021, 250, 0xFFFF0002u, 100003, 250, 0xFFFFFFFFu};
    // The links word holds the first child in its low half and the sibling in its high half:
    // 0xFFFF0001 means child 1 and no sibling.
    for (uint32_t word : history) EXPECT_EQ(r.U32(), word);
    EXPECT_EQ(r.Remaining(), 0u);

    // A full report consumes what it sent: frames and history are gone and only the root node
    // remains.
    EXPECT_EQ(Profiler::FrameCount(), 0);
    EXPECT_EQ(Profiler::Nodes().size(), 1u);
    EXPECT_TRUE(Profiler::History().empty());
}

TEST_F(ProfilerTest, TheDumpFoldsEqualKeysAndIsWrittenAtShutDownWithIntervalZero) {
    testsupport::TempDir dir;
    const std::string file = dir.File("profile.txt");
    Profiler::Init(file.c_str(), 0);
    EXPECT_TRUE(Profiler::Active()) << "dump mode measures from the start";
    // Each frame takes 100 + 300 = 400 microseconds, hence the 0.4 ms average.
    for (int frame = 0; frame < 2; ++frame) {
        Profiler::BeginFrame();
        Profiler::Begin(kProfileEngine, kProfHandleStep);
        Section(kProfileEngine, kProfSpriteDraw, 100);
        Profiler::End();
        Profiler::Begin(kProfileEngine, kProfDrawRoom);
        Section(kProfileEngine, kProfSpriteDraw, 300);
        Profiler::End();
        Profiler::EndFrame();
    }
    EXPECT_EQ(testsupport::ReadFile(file), "") << "interval 0: nothing until shut-down";
    Profiler_WriteDump();
    const std::string dump = testsupport::ReadFile(file);
    char line[200];
    snprintf(line, sizeof line, "%-30s %d\n", "Frame Count:", 2);
    EXPECT_NE(dump.find(line), std::string::npos) << dump;
    snprintf(line, sizeof line, "%-30s %.2f\n", "Average frame time(ms):", 0.4);
    EXPECT_NE(dump.find(line), std::string::npos) << dump;
    // The first newline must come directly after " (Linux)" and be followed by an empty line.
    EXPECT_EQ(dump.find(" (Linux)\n\n"), dump.find('\n') - std::string(" (Linux)").size()) << "the first line";
    // The two SpriteDraw nodes fold into one line: 800 microseconds in 4 calls over 2 frames make
    // 0.4 ms per frame, 0.2 ms per call and 2 calls per frame.
    snprintf(line, sizeof line, "%-50s %-12.3f %-12.3f %.3f\n", "[SpriteDraw]", 0.4, 0.2, 2.0);
    EXPECT_NE(dump.find(line), std::string::npos) << dump;
    snprintf(line, sizeof line, "%-50s %-12s %-12s %s\n", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    EXPECT_NE(dump.find(line), std::string::npos);
    // SpriteDraw has 800 microseconds in all, DrawRoom only 600 even with its children counted.
    EXPECT_LT(dump.find("[SpriteDraw]"), dump.find("[DrawRoom]")) << "largest total first";
}

}  // namespace
