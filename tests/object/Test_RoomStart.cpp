/*
 * Follows rooms from their records to a running game: which events fire at start, change and end
 * and in what order, what persistent rooms and instances keep, and how record fields arrive in the
 * live room. Tests write objects and rooms, load them and start the game, then compare a trace of
 * events with the expected text or inspect the current room. Instance ids are usually fixed in the
 * records, so an instance can be named in the trace and looked up again after a room change. The
 * remaining tests check room order, adding rooms at run time, bad records and the sorted tile
 * array.
 */
#include <gtest/gtest.h>

#include <string>

#include "Files/Room/Room_BackgroundLookup.h"
#include "Files/Run/Run_Command.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

class RoomStart : public TracedGameTest {
protected:
    // Every engine event an object can get at a room's start, each traced under its own name.
    void AddStartEvents(Writer::Object& o) {
        // Objects given these events share the same code indices, and the id in the trace tells
        // their instances apart. Codes 5 to 9 are left free for the instance and room codes that
        // tests add.
        o.AddEvent(kEventPreCreate, 0, 1);
        o.AddEvent(kEventCreate, 0, 2);
        o.AddEvent(kEventOther, kOtherGameStart, 3);
        o.AddEvent(kEventOther, kOtherRoomStart, 4);
        o.AddEvent(kEventOther, kOtherRoomEnd, 10);
        o.AddEvent(kEventOther, kOtherGameEnd, 11);
        o.AddEvent(kEventCleanUp, 0, 12);
        TraceCode(1, "precreate");
        TraceCode(2, "create");
        TraceCode(3, "gamestart");
        TraceCode(4, "roomstart");
        TraceCode(10, "roomend");
        TraceCode(11, "gameend");
        TraceCode(12, "cleanup");
    }
};

// Gives the order in which the room links its active instances, so a test can check sequence and
// membership together.
std::vector<int32_t> ActiveIds(const CRoom* room) {
    std::vector<int32_t> ids;
    for (CInstance* i = room->active.first; i; i = i->next) ids.push_back(i->id);
    return ids;
}

// The first record uses object 1 and the second object 0, so the trace shows that records set the
// order, not object indices. An instance finishes all four of its steps before the next one
// begins, while game start and room start each go through all instances in turn.
TEST_F(RoomStart, InstancesGetTheirEventsAndCodesInRecordOrderThenGameStartRoomCodeAndRoomStart) {
    AddStartEvents(file.Objects().Add("obj_a"));
    AddStartEvents(file.Objects().Add("obj_b"));
    Writer::Room& room = file.Rooms().Add("rm_first");
    Writer::RoomInstance& a = room.AddInstance(1, 10, 20);
    a.id = 100001;
    a.preCreationCode = 5;
    a.creationCode = 6;
    Writer::RoomInstance& b = room.AddInstance(0, 30, 40);
    b.id = 100002;
    b.preCreationCode = 7;
    b.creationCode = 8;
    room.creationCode = 9;
    TraceCode(5, "precode");
    TraceCode(6, "code");
    TraceCode(7, "precode");
    TraceCode(8, "code");
    TraceCode(9, "roomcode");
    game.LoadAndPrepare(file);

    Run_GameStart();
    EXPECT_EQ(trace.Joined(),
              "precreate 100001 precode 100001 create 100001 code 100001 "
              "precreate 100002 precode 100002 create 100002 code 100002 "
              "gamestart 100001 gamestart 100002 roomcode 0 roomstart 100001 roomstart 100002");
    ASSERT_NE(Room_GetCurrent(), nullptr);
    EXPECT_EQ(Run_CurrentRoom(), 0);
    EXPECT_STREQ(Room_GetCurrent()->name, "rm_first");
    CInstance* first = Instance_FindById(100001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object_index, 1);
    EXPECT_EQ(first->x, 10.0f);
    EXPECT_TRUE(first->created);
    EXPECT_EQ(Room_GetCurrent()->createdIds, nullptr) << "the creation list is freed after use";

    // Game end: room end for all, clean-up only for persistent instances (none), then game end.
    trace.Clear();
    Run_GameEnd();
    EXPECT_EQ(trace.Joined(), "roomend 100001 roomend 100002 gameend 100001 gameend 100002");
    EXPECT_EQ(Room_GetCurrent(), nullptr);
    EXPECT_EQ(Instance_IdMapCount(), 0);
}

// Creation order is 100005, 100003, 100004, 100001. The instance at depth -10 moves to the front,
// and the three at depth 0 keep their order, which is deliberately not the order of their ids.
TEST_F(RoomStart, EqualDepthsKeepCreationOrderAndLowerDepthsComeFirst) {
    file.Objects().Add("obj_floor");
    file.Objects().Add("obj_top").depth = -10;
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100005;
    room.AddInstance(0, 0, 0).id = 100003;
    room.AddInstance(1, 0, 0).id = 100004;
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(-1, 0, 0).id = 100002;  // no object: stays a record, makes no instance
    game.LoadAndPrepare(file);
    Run_GameStart();
    EXPECT_EQ(ActiveIds(Room_GetCurrent()), (std::vector<int32_t>{100004, 100005, 100003, 100001}));
    // Five records are kept although only four instances were made.
    EXPECT_EQ(Room_Get(0)->storedInstances.count, 5);
}

// The order 2, 0, 1 differs from the index order, so a reader that looked in the wrong place and
// fell back to 0, 1, 2 would fail. Neighbours are looked up in this order: after 2 comes 0, and
// past either end the answer is -1.
TEST_F(RoomStart, RoomOrderIsReadWhereTheDataVersionPutsIt) {
    for (uint8_t version : {5, 7, 8, 9, 10, 11, 12, 13, 14, 16}) {
        SCOPED_TRACE(int(version));
        Writer::CGameDataWriter w;
        w.Header().version = version;
        w.Header().roomOrder = std::vector<int32_t>{2, 0, 1};
        for (int i = 0; i < 3; ++i) w.Rooms().Add();
        LoadedGame g;
        ASSERT_TRUE(g.Load(w));
        ASSERT_EQ(Room_OrderCount(), 3);
        EXPECT_EQ(Room_First(), 2);
        EXPECT_EQ(Room_Last(), 1);
        EXPECT_EQ(Room_Next(2), 0);
        EXPECT_EQ(Room_Previous(1), 0);
        EXPECT_EQ(Room_Previous(2), -1);
        EXPECT_EQ(Room_Next(1), -1);
    }
}

// Loaded names may repeat, and the search then gives the lowest index. Added and duplicated rooms
// go at the end and are named by their index, so the copy of room 0 is "__newroom4".
TEST_F(RoomStart, RoomsAddedAtRunTimeAreNamedByTheirIndex) {
    file.Rooms().Add("rm_a");
    file.Rooms().Add("rm_a");
    game.LoadAndPrepare(file);
    EXPECT_EQ(Room_FindByName("rm_a"), 0);
    EXPECT_EQ(Room_Add(), 2);
    EXPECT_EQ(Room_Add(), 3);
    EXPECT_STREQ(Room_GetName(2), "__newroom2");
    EXPECT_STREQ(Room_GetName(3), "__newroom3");
    EXPECT_EQ(Room_Get(3)->speed, 30);
    EXPECT_TRUE(Room_Get(3)->ownsRecord);
    EXPECT_EQ(Room_Duplicate(0), 4);
    EXPECT_STREQ(Room_GetName(4), "__newroom4");
    EXPECT_EQ(Room_Duplicate(9), -1);
    // Two loaded, two added and one duplicate; the refused duplicate of room 9 added nothing.
    EXPECT_EQ(Room_Count(), 5);
    EXPECT_STREQ(Room_GetName(-1), "<undefined>");
    EXPECT_STREQ(Room_GetName(5), "<undefined>");
}

TEST_F(RoomStart, InstancesAddedToAStoredRoomAppearWhenItStarts) {
    file.Objects().Add("obj_a");
    file.Rooms().Add("rm_a");
    game.LoadAndPrepare(file);
    Room_SetLastInstanceId(100010);
    const int32_t added = Room_Add();
    // The record takes the next id after the last one used. Positions lose their fraction towards
    // zero, so 12.9 becomes 12 and -3.7 becomes -3, where rounding down would give -4.
    EXPECT_EQ(Room_Get(added)->AddInstanceRecord(12.9f, -3.7f, 0), 100011);
    EXPECT_EQ(Room_GetLastInstanceId(), 100011);
    // Puts the added room first, since the game starts in the first room of the order and not in
    // room 0.
    Room_SetOrder(std::vector<int32_t>{added, 0}.data(), 2);
    Run_GameStart();
    CInstance* made = Instance_FindById(100011);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->x, 12.0f);
    EXPECT_EQ(made->y, -3.0f);
    EXPECT_EQ(made->image_alpha, 1.0f);
}

// The instance is changed after its creation, so the checks can tell a carried instance from one
// built afresh: a new one from the record would be at x 5 rather than 50 and would trace its
// create events.
TEST_F(RoomStart, PersistentInstanceTravelsWithoutItsCreateEventsAgain) {
    Writer::Object& keeper = file.Objects().Add("obj_keeper");
    keeper.persistent = 1;
    AddStartEvents(keeper);
    file.Rooms().Add("rm_a").AddInstance(0, 5, 6).id = 100001;
    file.Rooms().Add("rm_b");
    game.LoadAndPrepare(file);
    Run_GameStart();
    CInstance* before = Instance_FindById(100001);
    ASSERT_NE(before, nullptr);
    ScriptValue seven = Real(7);
    Value_CopyAssign(before->GetSlot(100), &seven);
    before->x = 50;
    trace.Clear();

    // The command leaves the target as the pending room, and the switch is then made with that
    // value.
    ASSERT_TRUE(Command_RoomGoto(1));
    SwitchRoom(Run_GetPendingRoom());
    EXPECT_EQ(trace.Joined(), "roomend 100001 roomstart 100001");
    EXPECT_EQ(Run_CurrentRoom(), 1);
    CInstance* after = Instance_FindById(100001);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->x, 50.0f);
    EXPECT_EQ(after->GetSlot(100)->real, 7.0);
    EXPECT_TRUE(after->carried_over) << "set on an instance that came from the previous room";
    EXPECT_EQ(ActiveIds(Room_GetCurrent()), std::vector<int32_t>{100001});
    // The object's list must hold the instance once, not a second time after the move, and nothing
    // may be left waiting among the carried instances.
    EXPECT_EQ(Object_Find(0)->instances.count, 1);
    EXPECT_EQ(Run_CarriedCount(), 0);

    // Ending the game: clean-up for the persistent instance between room end and game end.
    trace.Clear();
    Run_GameEnd();
    EXPECT_EQ(trace.Joined(), "roomend 100001 cleanup 100001 gameend 100001");
}

// Leaving the room parks its instances: they drop out of the id map and the object's list but are
// not destroyed. On return they are entered again with their state, so x is still 77 and not the 1
// in the record.
TEST_F(RoomStart, PersistentRoomKeepsItsInstancesForTheNextVisit) {
    AddStartEvents(file.Objects().Add("obj_a"));
    Writer::Room& kept = file.Rooms().Add("rm_kept");
    kept.persistent = 1;
    kept.creationCode = 9;
    kept.AddInstance(0, 1, 1).id = 100001;
    file.Rooms().Add("rm_other");
    TraceCode(9, "roomcode");
    game.LoadAndPrepare(file);
    Run_GameStart();
    Instance_FindById(100001)->x = 77;
    SwitchRoom(1);
    EXPECT_EQ(Instance_FindById(100001), nullptr) << "parked instances are out of the id map";
    EXPECT_EQ(Object_Find(0)->instances.count, 0);
    trace.Clear();

    SwitchRoom(0);
    EXPECT_EQ(trace.Joined(), "roomstart 100001") << "no create events, no room code";
    CInstance* back = Instance_FindById(100001);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x, 77.0f);
    EXPECT_EQ(Object_Find(0)->instances.count, 1);
}

// Run_GameStart has to carry out the change requested while it was still creating instances, so it
// returns with room 1 current and nothing pending.
TEST_F(RoomStart, RoomGotoInAFirstRoomCreateEventSwitchesBeforeTheFirstFrame) {
    file.Objects().Add("obj_go").AddEvent(kEventCreate, 0, 2);
    file.Rooms().Add("rm_a").AddInstance(0, 0, 0);
    file.Rooms().Add("rm_b");
    LoadedGame::On(2, [](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) { Command_RoomGoto(1); });
    game.LoadAndPrepare(file);
    Run_GameStart();
    EXPECT_EQ(Run_CurrentRoom(), 1);
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomNone);
}

TEST_F(RoomStart, RoomRecordFieldsReachTheRunningRoom) {
    // Stands in for real background images. Index 3 reports a width of 100 and a height of 0,
    // which gives the stretch one side that can be scaled and one that would divide by zero.
    Background_SetSizeLookup([](int32_t index, int32_t* w, int32_t* h) {
        if (index == 3) *w = 100, *h = 0;
        return index == 3;
    });
    Writer::Room& r = file.Rooms().Add("rm_fields");
    r.width = 800;
    r.height = 600;
    r.speed = 45;
    r.persistent = 1;
    r.colour = 0x123456;
    r.showColour = 0;
    r.flags = 0x5;  // views, keep the display
    r.physics = 1;
    r.gravityX = 0.9f;
    r.gravityY = 9.8f;
    r.metresPerPixel = 0.025f;
    r.backgrounds[1].visible = 1;
    r.backgrounds[1].background = 3;
    r.backgrounds[1].stretch = 1;
    r.backgrounds[1].x = 7;
    r.backgrounds[1].speedX = -2;
    r.views[0].visible = 1;
    r.views[0].viewWidth = 1920;
    r.views[0].portWidth = 960;
    r.views[0].object = 4;
    Writer::RoomTile& t = r.tiles.emplace_back();
    t.id = 10000005;
    t.depth = 50;
    t.blend = 0x80FF0000;
    game.LoadAndPrepare(file);
    Run_GameStart();
    CRoom* room = Room_GetCurrent();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->width, 800);
    EXPECT_EQ(room->speed, 45);
    EXPECT_TRUE(room->persistent);
    EXPECT_EQ(room->colour, 0x123456u);
    EXPECT_FALSE(room->showColour);
    EXPECT_TRUE(room->viewsEnabled);
    EXPECT_FALSE(room->clearWindow);
    EXPECT_FALSE(room->clearDisplay);
    EXPECT_TRUE(room->physicsEnabled);
    // Gravity arrives as whole numbers with the fraction cut off: 0.9 becomes 0 and 9.8 becomes 9.
    EXPECT_EQ(room->gravityX, 0);
    EXPECT_EQ(room->gravityY, 9);
    EXPECT_EQ(room->metresPerPixel, 0.025f);
    EXPECT_EQ(room->backgrounds[1]->x, 7.0f);
    EXPECT_EQ(room->backgrounds[1]->hspeed, -2.0f);
    // Stretching fits the image to the room: a room width of 800 over an image width of 100 gives
    // 8.
    EXPECT_EQ(room->backgrounds[1]->xscale, 8.0f);
    EXPECT_EQ(room->backgrounds[1]->yscale, 1.0f) << "a height of 0 keeps the scale";
    EXPECT_EQ(room->views[0]->wview, 1920.0f);
    EXPECT_EQ(room->views[0]->wport, 960);
    EXPECT_EQ(room->views[0]->object, 4);
    ASSERT_EQ(room->tileCount, 1);
    EXPECT_EQ(room->tiles[0].id, 10000005);
    EXPECT_EQ(room->tiles[0].depth, 50.0f);
    // The record packs two values in one word: the low 24 bits are the colour, 0xFF0000, and the
    // top byte, 0x80, is the alpha, 128 of 255 or about 0.5.
    EXPECT_EQ(room->tiles[0].blend, 0xFF0000);
    EXPECT_NEAR(room->tiles[0].alpha, 128.0f / 255.0f, 1e-6);
    room->Scroll();
    // One scroll adds the speed to the position: 7 and -2 give 5.
    EXPECT_EQ(room->backgrounds[1]->x, 5.0f);
    // The lookup is set through a free function and not held by the fixture, so it is removed
    // here.
    Background_SetSizeLookup(nullptr);
}

// The one valid object lets the instance-code case fail for its code alone. The object case uses
// index 3 in a table of one, and the code cases try an index that is too high and one below zero.
TEST_F(RoomStart, MalformedRoomRecordsFailTheLoad) {
    struct Case {
        const char* what;
        std::function<void(Writer::CGameDataWriter&)> spoil;
    };
    const Case cases[] = {
        {"instance of an object beyond the table", [](Writer::CGameDataWriter& w) {
             w.Rooms().Add("rm").AddInstance(3, 0, 0);
         }},
        {"instance code outside the table", [](Writer::CGameDataWriter& w) {
             w.Rooms().Add("rm").AddInstance(0, 0, 0).creationCode = 1000;
         }},
        {"room code outside the table", [](Writer::CGameDataWriter& w) { w.Rooms().Add("rm").creationCode = -5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer::CGameDataWriter w;
        w.Objects().Add("obj");
        c.spoil(w);
        LoadedGame g;
        EXPECT_FALSE(g.Load(w));
    }
}

// A room on its own is enough here; no game is loaded. The tiles are 10 by 10 with x equal to
// their depth, so the one at depth 50 covers x from 50 up to 60.
TEST_F(RoomStart, RunningTilesAreFoundHiddenMovedAndSorted) {
    CRoom room;
    RunningTile t{};
    t.width = t.height = 10;
    t.xscale = t.yscale = 1.0f;
    // Added out of order, with depth 100 twice, so that the sort has work to do and a tie to keep.
    for (float depth : {0.0f, 100.0f, 50.0f, 100.0f}) {
        t.depth = depth;
        t.x = depth;
        room.AddRunningTile(t);
    }
    EXPECT_EQ(room.tileCapacity, 10);
    room.SortTiles();
    EXPECT_EQ(room.tiles[0].depth, 100.0f);
    EXPECT_EQ(room.tiles[1].depth, 100.0f);
    EXPECT_LT(room.tiles[0].id, room.tiles[1].id) << "equal depths keep their order";
    EXPECT_EQ(room.tiles[3].depth, 0.0f);
    // After the sort the order is 100, 100, 50, 0. Finding by id and finding by depth and point
    // both give the position in that array, so a position holds only until the array changes.
    EXPECT_EQ(room.FindTile(room.tiles[2].id), 2);
    EXPECT_EQ(room.FindTileLayer(50.0f, 55.0f, 5.0f), 2);
    room.DeleteTileLayerAt(50.0f, 60.0f, 5.0f);  // the right edge is outside
    EXPECT_EQ(room.tileCount, 4);
    room.DeleteTileLayerAt(50.0f, 50.0f, 5.0f);  // the left edge is inside
    EXPECT_EQ(room.tileCount, 3);
    room.HideTileLayer(100.0f);
    EXPECT_FALSE(room.tiles[0].visible);
    // Moves both tiles of the layer by 1 and 2, so the second one goes from y 0 to 2.
    room.ShiftTileLayer(100.0f, 1, 2);
    EXPECT_EQ(room.tiles[1].y, 2.0f);
    room.DeleteTileLayer(100.0f);
    EXPECT_EQ(room.tileCount, 1);
    room.DeleteTile(0);
    // Removing the last tile gives up the array itself, and a search must still cope with the null
    // pointer and answer -1.
    EXPECT_EQ(room.tiles, nullptr);
    EXPECT_EQ(room.FindTile(12345), -1);
}

}  // namespace
