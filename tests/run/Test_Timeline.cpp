// Timelines: the moment searches, run-time changes of moments, the TMLN reader with its checks,
// the table, and the frame step's timeline phase.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Files/Debug/Debug_TimelineName.h"
#include "Files/Run/Run_Step.h"
#include "Files/Timeline/Timeline_Main.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

// Checks a single timeline in memory first, then timelines written to a game file, read back and
// run. In the fixture, AddTimeline puts moments into the file and registers a handler for each;
// Load creates the timeline table and reads the chunk into it; after Run_GameStart a call to
// Run_TimelineEvents moves an instance along its timeline, and the handlers note in ran what they
// saw. The table and the pending room are shared by the process, so the tests have to put both
// back.
std::vector<int32_t> Times(const CTimeLine& t) {
    std::vector<int32_t> times;
    for (int32_t i = 0; i < t.GetCount(); ++i) times.push_back(t.GetTime(i));
    return times;
}

TEST(TimeLine, SearchesFindTheMomentsAPositionPasses) {
    CTimeLine t;
    for (int32_t time : {1, 90, 234}) t.InsertMoment(time, 0);
    ASSERT_EQ(Times(t), (std::vector<int32_t>{1, 90, 234}));
    struct Case {
        double position;
        int32_t first, last;
    };
    // Without a match the first search gives the count and the second -1, so a range from first to
    // last comes out empty. For 89.5 the moment at 90, index 1, is the first from there on, and
    // the one at 1, index 0, is the last before it.
    const Case cases[] = {{90, 1, 1}, {91, 2, 1}, {235, 3, 2}, {89.5, 1, 0}, {0.5, 0, -1}, {1, 0, 0}, {-7, 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.FirstMomentFrom(c.position), c.first) << c.position;
        EXPECT_EQ(t.LastMomentUpTo(c.position), c.last) << c.position;
    }
    EXPECT_EQ(t.FindMoment(90), 1);
    EXPECT_EQ(t.FindMoment(91), -1);
    EXPECT_EQ(t.GetTime(3), 0) << "outside the moments";
    EXPECT_EQ(t.GetEvent(-1), 0u);

    CTimeLine empty;
    EXPECT_EQ(empty.FirstMomentFrom(5), 0);
    EXPECT_EQ(empty.LastMomentUpTo(5), -1);
    EXPECT_EQ(empty.GetTime(empty.GetCount() - 1), 0) << "timeline_max_moment of an empty timeline";
}

TEST(TimeLine, MomentsAddedAndClearedKeepTheTimeOrder) {
    CTimeLine t;
    t.InsertMoment(1, 4);
    t.InsertMoment(90, 5);
    t.SetMomentScript(50, 6);
    EXPECT_EQ(Times(t), (std::vector<int32_t>{1, 50, 90}));
    // InsertMoment and SetMomentScript store a script the same way: script 6 becomes 13, and
    // script 5 of the moment at 90 becomes 11.
    EXPECT_EQ(t.GetEvent(1), uintptr_t(6 * 2 + 1)) << "a script moment is the tagged script index";
    t.SetMomentScript(50, 7);
    EXPECT_EQ(t.GetEvent(1), uintptr_t(6 * 2 + 1)) << "a moment at that time stays as it is";
    t.ClearMoment(60);
    EXPECT_EQ(Times(t), (std::vector<int32_t>{1, 50, 90})) << "no moment at 60: nothing changes";
    t.ClearMoment(50);
    EXPECT_EQ(Times(t), (std::vector<int32_t>{1, 90}));
    // With 50 gone, the moment at 90 moves from index 2 to 1 and takes its script along.
    EXPECT_EQ(t.GetEvent(1), uintptr_t(5 * 2 + 1));
    t.ClearMoment(1000);
    EXPECT_EQ(t.GetCount(), 2);
    t.Clear();
    EXPECT_EQ(t.GetCount(), 0);
}

// Runs the TMLN reader on the loaded game's TMLN chunk; false when it refused the chunk.
bool LoadTimelineChunks(LoadedGame& game) {
    std::vector<uint8_t>& bytes = game.bytes;
    // The first 8 bytes are the outer header. Each chunk is a four-byte tag, a four-byte size and
    // the data, so one at 8 with 20 bytes of data is followed by the next at 36. The bound makes
    // sure that tag and size can be read.
    for (uint32_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t size = Read_U32LE(&bytes[at + 4]);
        if (std::string(reinterpret_cast<const char*>(&bytes[at]), 4) == "TMLN") {
            GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
            if (!TimeLine_Load(chunk)) return false;
        }
        at += 8 + size;
    }
    return true;
}

// A TMLN chunk of one timeline record, which starts right after the record table: body writes
// the record's own words.
std::function<void(Writer::CGameDataWriter&)> OneRecord(std::function<void(Writer::CChunkWriter&)> body) {
    // body is captured by value because the returned function is called after OneRecord has ended.
    return [body](Writer::CGameDataWriter& w) {
        w.AddCustomChunk("TMLN", [body](Writer::CChunkWriter& c) {
            c.U32(1);
            auto record = c.NewLabel();
            // The label is referred to before it is bound; binding it next puts the record
            // directly behind its one-entry table.
            c.Ref(record);
            c.Bind(record);
            body(c);
        });
    };
}

class Timelines : public ::testing::Test {
protected:
    ScriptErrorCapture errors;
    LoadedGame game;
    Writer::CGameDataWriter file;
    std::vector<std::string> ran;

    // Runs before the members are destroyed and also after a failed ASSERT, so no table is left to
    // the next test. Where a test has released the table itself, this is a second release.
    void TearDown() override { Timeline_Release(); }

    // Loads the game and then its TMLN chunk; false when a reader refused its chunk.
    bool Load() {
        Timeline_Init();
        return game.Load(file) && LoadTimelineChunks(game) && !GameData_HasFailed();
    }

    // A timeline with a moment at every time in times; the k-th moment runs code 10 + k, which
    // records the time, the timeline and the event type as the moment sees them.
    void AddTimeline(const char* name, const std::vector<int32_t>& times) {
        Writer::Timeline& t = file.Timelines().Add(name);
        for (size_t k = 0; k < times.size(); ++k) {
            // Codes count from 10 for each timeline, so two timelines with moments in one test
            // would share them; the tests here give moments to one timeline at most.
            const int32_t code = 10 + int32_t(k);
            t.moments.push_back(Writer::Moment{times[k], {code}});
            LoadedGame::On(code, [this](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
                const EventContext e = Event_GetCurrent();
                ran.push_back(std::to_string(e.number) + "@" + std::to_string(e.object) + " by " +
                              std::to_string(self->id) + " type " + std::to_string(e.type));
            });
        }
    }
};

TEST_F(Timelines, TheReaderKeepsNamesTimesAndEmptySlots) {
    AddTimeline("tl_intro", {1, 90, 234});
    file.Timelines().AddEmpty();
    AddTimeline("tl_outro", {});
    ASSERT_TRUE(Load());
    ASSERT_EQ(Timeline_Count(), 3);
    ASSERT_TRUE(Timeline_Exists(0));
    EXPECT_FALSE(Timeline_Exists(1));
    EXPECT_EQ(Times(*timeline_get(0)), (std::vector<int32_t>{1, 90, 234}));
    EXPECT_EQ(timeline_get(2)->GetCount(), 0);
    EXPECT_STREQ(timeline_get_name_or_undefined(2), "tl_outro");
    EXPECT_STREQ(timeline_get_name_or_undefined(1), "<undefined>");
    EXPECT_STREQ(Timeline_GetName(0), "tl_intro") << "reports find the names too";
    EXPECT_EQ(Timeline_FindByName("tl_outro"), 2);
    EXPECT_EQ(Timeline_FindByName("TL_OUTRO"), -1);
    EXPECT_TRUE(Timeline_Prepare());

    // A new timeline goes behind the last slot, not into the empty slot 1, and its default name
    // carries its index.
    EXPECT_EQ(TimeLine_Add(), 3);
    EXPECT_STREQ(timeline_get_name_or_undefined(3), "__newtimeline3");
    EXPECT_TRUE(Timeline_Delete(3));
    EXPECT_FALSE(Timeline_Delete(3));
    EXPECT_FALSE(Timeline_Delete(1));
    EXPECT_FALSE(Timeline_Delete(99));
    EXPECT_EQ(Timeline_Count(), 4) << "a deleted timeline leaves its slot, so indices keep their meaning";
}

TEST_F(Timelines, MalformedRecordsFailTheLoad) {
    struct Case {
        const char* what;
        std::function<void(Writer::CGameDataWriter&)> spoil;
    };
    // The faults go from the outside in: table, record, name, moments, event data. The first chunk
    // claims 65535 records in 8 bytes; the second places its one record at 0x7FFFFFF0.
    const Case cases[] = {
        {"count past the chunk",
         [](Writer::CGameDataWriter& w) { w.AddRawChunk("TMLN", {0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0}); }},
        {"record outside the file",
         [](Writer::CGameDataWriter& w) { w.AddRawChunk("TMLN", {1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F}); }},
        // Name reference 12 (inside the header), no moments.
        {"name that is not a text", OneRecord([](Writer::CChunkWriter& c) {
             c.U32(0x7FFFFF00);
             c.U32(0);
         })},
        {"moments past the file", OneRecord([](Writer::CChunkWriter& c) {
             c.String(std::string("tl_bad"));
             c.U32(0x10000);
         })},
        {"moment without event data", OneRecord([](Writer::CChunkWriter& c) {
             c.String(std::string("tl_bad"));
             c.U32(1);
             c.I32(5);
             c.U32(0);
         })},
        {"moment event data outside the file", OneRecord([](Writer::CChunkWriter& c) {
             c.String(std::string("tl_bad"));
             c.U32(1);
             c.I32(5);
             c.U32(0x7FFFFFF0);
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer::CGameDataWriter w;
        c.spoil(w);
        LoadedGame g;
        Timeline_Init();
        // The game itself must load, which leaves the timeline reader as the one that refuses the
        // chunk.
        ASSERT_TRUE(g.Load(w));
        EXPECT_FALSE(LoadTimelineChunks(g));
        EXPECT_TRUE(GameData_HasFailed());
        Timeline_Release();
    }
}

TEST_F(Timelines, SpeedTwoAtPositionThreeRunsTheMomentsAtThreeAndFour) {
    AddTimeline("tl_walk", {1, 2, 3, 4, 5, 6});
    file.Objects().Add("obj_a");
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    ASSERT_TRUE(Load());
    ASSERT_TRUE(Script_Prepare());
    ASSERT_TRUE(Object_Prepare());
    ASSERT_TRUE(Timeline_Prepare());
    Run_GameStart();
    CInstance* a = Instance_FindById(100001);
    a->timeline_index = 0;
    a->timeline_position = 3;
    a->timeline_speed = 2;
    a->timeline_running = 1;
    // The step covers positions from 3 up to but not including 5. The moment at 5 is left for the
    // next step, which starts there, so it does not run twice.
    Run_TimelineEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"3@0 by 100001 type 100000", "4@0 by 100001 type 100000"}));
    EXPECT_EQ(a->timeline_position, 5.0f);

    // Looping: past the last moment the position starts again at 0.
    ran.clear();
    // 6 + 1 = 7 lies past the last moment, at 6, so the position becomes 0 and not 7.
    a->timeline_loop = 1;
    a->timeline_position = 6;
    a->timeline_speed = 1;
    Run_TimelineEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"6@0 by 100001 type 100000"}));
    EXPECT_EQ(a->timeline_position, 0.0f);

    // A stopped timeline runs nothing.
    ran.clear();
    a->timeline_running = 0;
    Run_TimelineEvents();
    EXPECT_TRUE(ran.empty());
}

// Going back runs each moment it passes once, latest first, the mirror of going forward: from 5
// back to 3 the moments at 5 and 4, then from 3 back to 1 those at 3 and 2, then 1 and then
// nothing more.
TEST_F(Timelines, NegativeSpeedRunsEveryMomentItPassesOnce) {
    AddTimeline("tl_back", {1, 2, 3, 4, 5});
    file.Objects().Add("obj_a");
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    ASSERT_TRUE(Load());
    ASSERT_TRUE(Object_Prepare());
    Run_GameStart();
    CInstance* a = Instance_FindById(100001);
    a->timeline_index = 0;
    a->timeline_position = 5;
    a->timeline_speed = -2;
    a->timeline_running = 1;
    // The four steps of -2 start at 5, 3, 1 and -1. The last one finds no moment, and the position
    // still runs on to -3.
    for (int k = 0; k < 4; ++k) Run_TimelineEvents();
    std::vector<int32_t> times;
    // stoi stops at the @, which leaves the time of the moment.
    for (const std::string& r : ran) times.push_back(std::stoi(r));
    EXPECT_EQ(times, (std::vector<int32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(a->timeline_position, -3.0f);
}

TEST_F(Timelines, AMomentDoesNothingWhileARoomChangeIsPending) {
    AddTimeline("tl_walk", {1});
    file.Objects().Add("obj_a");
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    ASSERT_TRUE(Load());
    Run_GameStart();
    CInstance* a = Instance_FindById(100001);
    Run_SetPendingRoom(0);
    Timeline_RunMoment(a, a, 0, 0);
    // Clearing the pending room lets the same call run the moment now, and keeps the room change
    // from reaching later tests.
    Run_SetPendingRoom(kPendingRoomNone);
    EXPECT_TRUE(ran.empty());
    Timeline_RunMoment(a, a, 0, 0);
    Timeline_RunMoment(a, a, 0, 1);  // no such moment
    Timeline_RunMoment(a, a, 5, 0);  // no such timeline
    // Of the four calls only the second is recorded; an index outside the moments or the table is
    // passed over.
    EXPECT_EQ(ran, (std::vector<std::string>{"1@0 by 100001 type 100000"}));
}

}  // namespace
