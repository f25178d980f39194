// The built-in variables as compiled code reaches them: by index in the table, through
// Variable_GetByIndex and Variable_SetByIndex, on instances of a running room.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Support/LoadSave.h"
#include "Files/Run/Run_Step.h"
#include "Files/Function/Variable_Register.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"

using namespace test;

namespace {

using Assigned = std::variant<double, std::string>;

// Fixture for the built-in variables. A test describes a game in file, has game load it and then
// goes through Write and the Read helpers, which turn a name into its table index and use the same
// by-index calls as compiled code.
class BuiltinVariables : public ::testing::Test {
protected:
    // Take hands over what was reported since the previous Take, so a test can check errors one
    // step at a time.
    ScriptErrorCapture errors;
    LoadedGame game;
    Writer::CGameDataWriter file;
    Trace trace;

    // The table has to be filled before a name can be looked up, and Index depends on that.
    void SetUp() override { Variable_BuiltIn_Init(); }

    // One object with an instance in each of four rooms' first; events come from the test.
    CInstance* Start(int32_t instances = 1) {
        file.Objects().Add("obj_a");
        Writer::Room& room = file.Rooms().Add("rm_a");
        for (int32_t k = 0; k < instances; ++k) room.AddInstance(0, 10 * k, 0).id = 100001 + k;
        // These three empty rooms make room indices 0 to 3 valid, which the test that writes 3 to
        // room relies on.
        for (int k = 0; k < 3; ++k) file.Rooms().Add();
        game.LoadAndPrepare(file);
        // The game must have started before the instance can be looked up by its id.
        Run_GameStart();
        return Instance_FindById(100001);
    }

    static int32_t Index(const char* name) {
        // A missing name fails the test but -1 is still returned, because a fatal check can't be
        // used in a function that returns a value.
        const int32_t index = Variable_FindBuiltin(name);
        EXPECT_GE(index, 0) << name;
        return index;
    }

    // Returns whether the write was accepted, so refusals can be tested. The temporary value
    // belongs to this helper and is freed after the call, whether or not the write was taken.
    // Without an element the default kArrayNoIndex is passed.
    static bool Write(CInstance* self, const char* name, const Assigned& value, int32_t element = kArrayNoIndex) {
        ScriptValue v;
        if (const double* d = std::get_if<double>(&value))
            Value_MakeReal(&v, *d);
        else
            Value_MakeString(&v, std::get<std::string>(value).c_str());
        const bool ok = Variable_SetByIndex(self, Index(name), element, &v);
        Value_Free(&v);
        return ok;
    }

    static ScriptValue ReadValue(CInstance* self, const char* name, int32_t element = kArrayNoIndex) {
        ScriptValue v;
        // The getter needs a valid value to replace, so the result starts as undefined. The caller
        // takes over what comes back and has to free it if it holds text.
        Value_MakeUndefined(&v);
        EXPECT_TRUE(Variable_GetByIndex(self, Index(name), element, &v)) << name;
        return v;
    }

    static double Read(CInstance* self, const char* name, int32_t element = kArrayNoIndex) {
        ScriptValue v = ReadValue(self, name, element);
        // A wrong kind is reported but doesn't stop the test, so the number returned after such a
        // failure means nothing.
        EXPECT_EQ(Value_Kind(&v), uint32_t(VALUE_REAL)) << name;
        return v.real;
    }

    static std::string ReadText(CInstance* self, const char* name) {
        ScriptValue v = ReadValue(self, name);
        // The placeholder keeps a null pointer out of std::string and shows in the failure message
        // that the value was not a text.
        std::string text = Value_StringText(&v) ? Value_StringText(&v) : "<none>";
        Value_Free(&v);
        return text;
    }
};

TEST_F(BuiltinVariables, AreRegisteredInTheirFixedOrder) {
    // Indices 0 to 85 belong to the variables before the game-level ones, which start at 86, so
    // there are 204 - 86 = 118 of those. An entry inserted in the middle would shift the indices
    // after it; the sampled pairs include both sides of the border, 85 and 86, and the last entry,
    // 203.
    EXPECT_EQ(Variable_BuiltinCount(), 204);
    EXPECT_EQ(Variable_FirstGameBuiltin(), 86);
    const std::vector<std::pair<const char*, int32_t>> indices = {
        {"x", 0},          {"alarm", 15},         {"depth", 19},         {"timeline_loop", 50},
        {"iap_data", 53},  {"phy_rotation", 54},  {"phy_col_normal_y", 81}, {"layer", 85},
        {"argument_relative", 86}, {"argument", 87}, {"argument15", 103}, {"room", 109},
        {"room_persistent", 131},  {"background_colour", 133}, {"view_camera", 169},
        {"font_texture_page_size", 203},
    };
    for (const auto& [name, index] : indices) EXPECT_EQ(Variable_FindBuiltin(name), index) << name;
    EXPECT_STREQ(Variable_BuiltinName(86), "argument_relative");
}

TEST_F(BuiltinVariables, ReadOnlyVariablesRefuseWritesAndChangeNothing) {
    CInstance* a = Start();
    // The names mix instance-level and game-level variables, since both groups must refuse writes.
    for (const char* name : {"object_index", "id", "bbox_left", "sprite_width", "image_number", "path_index",
                             "room_first", "fps", "instance_count", "event_type", "delta_time", "phy_mass"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Write(a, name, 5.0));
    }
    // A refused write of 5 must not have reached the fields either, so they still hold the values
    // from the room.
    EXPECT_EQ(a->id, 100001);
    EXPECT_EQ(a->object_index, 0);
}

// What one write does: the variable (and element) written, the value, then the variable (and
// element) read back and what it reads.
struct InstanceCase {
    const char* write;
    int32_t writeIndex;
    Assigned value;
    // The variable read back may differ from the one written, which is how coupled variables such
    // as image_single and image_speed are checked.
    const char* read;
    int32_t readIndex;
    double expected;
};

TEST_F(BuiltinVariables, InstanceVariablesConvertAndCoupleAsTheTableSays) {
    const int32_t none = kArrayNoIndex;
    // The rows run in order on one instance and build on each other: the first leaves 4 in alarm
    // 0, and the second reads that 4 through alarm 12 while writing alarm 3. Writing 3 to
    // image_single sets image_index to 3 and stops the animation; -1 sets image_speed back to 1.
    // Directions wrap into one turn, so -90 becomes 270 and 720 becomes 0. A blend of -1 reads
    // back as the unsigned 32-bit value 4294967295.
    const InstanceCase cases[] = {
        {"alarm", 15, 4.0, "alarm", 0, 4},  // an alarm number outside 0..11 is alarm 0
        {"alarm", 3, 2.5, "alarm", 12, 4},  // 2.5 rounds to 2 in alarm 3; alarm 12 reads alarm 0
        {"alarm", 3, 2.5, "alarm", 3, 2},
        {"visible", none, -1.0, "visible", none, 1},  // flag: any non-zero value
        {"visible", none, 0.4, "visible", none, 0},
        {"timeline_running", none, 1.5, "timeline_running", none, 1},  // positive flag
        {"timeline_running", none, -1.0, "timeline_running", none, 0},
        {"timeline_running", none, 0.5, "timeline_running", none, 0},  // 0.5 rounds to 0
        {"image_index", none, 57.0, "image_index", none, 57},  // no wrap, no frame check
        {"image_single", none, 3.0, "image_index", none, 3},
        {"image_single", none, 3.0, "image_speed", none, 0},
        {"image_single", none, 3.0, "image_single", none, 3},
        {"image_single", none, -1.0, "image_speed", none, 1},
        {"image_single", none, -1.0, "image_single", none, -1},
        {"x", none, std::string("12"), "x", none, 12},  // text converted as Value_ToReal does
        {"direction", none, -90.0, "direction", none, 270},
        {"direction", none, 720.0, "direction", none, 0},
        {"path_position", none, 2.0, "path_position", none, 1},  // clamped to 0..1
        {"layer", none, 7.0, "layer", none, -1},  // no such layer: on none
        {"image_blend", none, -1.0, "image_blend", none, 4294967295.0},
        {"timeline_index", none, 9.0, "timeline_index", none, 9},  // no existence check
    };
    CInstance* a = Start();
    for (const InstanceCase& c : cases) {
        SCOPED_TRACE(std::string(c.write) + " -> " + c.read);
        // Fatal, because a read after a refused write would only show the state left by an earlier
        // row.
        ASSERT_TRUE(Write(a, c.write, c.value, c.writeIndex));
        EXPECT_EQ(Read(a, c.read, c.readIndex), c.expected);
    }
}

// x and y written as numbers move the instance as their setters do: the field rounded to single
// precision, the box marked and the collision tree's entry with it; the same position marks
// nothing.
TEST_F(BuiltinVariables, PositionWritesMoveTheInstanceAsTheirSettersDo) {
    // x and y are the whole position expected after the row, so the coordinate that was not
    // written is checked as well. 0.1 has no exact single-precision form, hence the comparison
    // with 0.1f widened to double.
    const struct {
        const char* name;
        double value;
        float x, y;
        bool moves;
    } cases[] = {
        {"x", 0.1, 0.1f, 0.0f, true},
        {"y", -7.25, 0.1f, -7.25f, true},
        {"y", -7.25, 0.1f, -7.25f, false},
        {"x", 3.0, 3.0f, -7.25f, true},
    };
    CInstance* a = Start();
    // The option flags are global, so they are saved here and put back at the end. The collision
    // tree is switched on because its dirty mark is part of what is tested.
    const uint32_t options = Option_GetFlags();
    Option_SetFlags(options | kOptionCollisionTree);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.value));
        // The box and the tree are brought up to date before the write. Otherwise a mark left by
        // the previous row would make the third row, which writes the same -7.25 again, look like
        // a move.
        a->UpdateBoundingBox();
        Collision_UpdateDirty();
        ASSERT_FALSE(a->bbox_dirty);
        ASSERT_FALSE(Collision_IsDirty(a));
        ASSERT_TRUE(Write(a, c.name, c.value));
        EXPECT_EQ(a->x, c.x);
        EXPECT_EQ(a->y, c.y);
        EXPECT_EQ(Read(a, "x"), double(c.x));
        EXPECT_EQ(Read(a, "y"), double(c.y));
        EXPECT_EQ(bool(a->bbox_dirty), c.moves);
        EXPECT_EQ(Collision_IsDirty(a), c.moves);
    }
    Option_SetFlags(options);
}

TEST_F(BuiltinVariables, SpeedAndDirectionStayInStep) {
    CInstance* a = Start();
    Write(a, "hspeed", 3.0);
    Write(a, "vspeed", -4.0);
    // y grows downwards, so a vspeed of -4 points up: with hspeed 3 the angle is atan(4/3) = 53.13
    // degrees and the speed is the 3-4-5 hypotenuse. Turning vspeed to 4 mirrors the angle to 360
    // - 53.13 = 306.87.
    EXPECT_NEAR(Read(a, "direction"), 53.13, 0.01);
    EXPECT_EQ(Read(a, "speed"), 5.0);
    Write(a, "vspeed", 4.0);
    EXPECT_NEAR(Read(a, "direction"), 306.87, 0.01);
    Write(a, "speed", 2.0);
    Write(a, "direction", 90.0);
    // Exactly 0 is expected, not the tiny remainder a floating-point cosine of 90 degrees would
    // leave.
    EXPECT_EQ(Read(a, "hspeed"), 0.0);
    EXPECT_EQ(Read(a, "vspeed"), -2.0);
}

TEST_F(BuiltinVariables, DepthWrittenTwiceInAStepReSortsOnceAtTheFlush) {
    // The game is built by hand instead of with Start, because the object needs a step event that
    // runs code 1.
    file.Objects().Add("obj_a").AddEvent(kEventStep, 0, 1);
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(0, 0, 0).id = 100002;
    game.LoadAndPrepare(file);
    std::vector<int32_t> orderDuringStep;
    int32_t listedDuringStep = -1;
    LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        // Both instances run this event, but only the second one changes its depth.
        if (self->id != 100002) return;
        Write(self, "depth", 10.0);
        Write(self, "depth", -5.0);
        // The list is walked inside the event, right after the writes, to catch a sort that
        // happens too early and would disturb the walk that runs the events.
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) orderDuringStep.push_back(i->id);
        listedDuringStep = Instance_PendingDepthChanges().count;
    });
    Run_GameStart();
    Run_StepEvents(0);
    EXPECT_EQ(orderDuringStep, (std::vector<int32_t>{100001, 100002})) << "the order holds while the phase runs";
    EXPECT_EQ(listedDuringStep, 1) << "listed once however often it changes";
    // The flush carries out the listed change: the instance now at depth -5 moves ahead of the
    // other one, and the list is emptied.
    Run_FlushDeferred();
    std::vector<int32_t> after;
    for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) after.push_back(i->id);
    EXPECT_EQ(after, (std::vector<int32_t>{100002, 100001}));
    EXPECT_EQ(Instance_PendingDepthChanges().count, 0);
    EXPECT_EQ(Read(Instance_FindById(100002), "depth"), -5.0);
}

// A game-level write and what a read gives afterwards (and the error it reports, if any).
struct GameCase {
    const char* write;
    int32_t writeIndex;
    Assigned value;
    // Whether the write is accepted. On a refused write the expected value is the one from before.
    bool accepted;
    const char* read;
    int32_t readIndex;
    double expected;
    const char* error;
};

TEST_F(BuiltinVariables, GameAndRoomVariablesConvertAndRefuseAsTheTableSays) {
    const int32_t none = kArrayNoIndex;
    // The rows share one running game, so the refused speeds still read 30, the value before them.
    // Room speed is rounded before it is checked: 0.4 becomes 0 and is refused, 0.6 becomes 1 and
    // passes. Ports are rounded with halves to even, so 7.5 gives 8, while a view's position keeps
    // its 320.5. Slot numbers past the end, such as 9 for backgrounds and 8 for views, land in
    // slot 0. A write to transition_steps is accepted but reads back 0.
    const GameCase cases[] = {
        {"room_speed", none, 0.4, false, "room_speed", none, 30, "Trying to set the room speed to a value <= 0."},
        {"room_speed", none, -3.0, false, "room_speed", none, 30, "Trying to set the room speed to a value <= 0."},
        {"room_speed", none, 0.6, true, "room_speed", none, 1, ""},
        {"room_speed", none, 2.5, true, "room_speed", none, 2, ""},  // halves to even
        {"room_speed", none, std::string("45"), true, "room_speed", none, 45, ""},
        {"score", none, 12.5, true, "score", none, 12, ""},
        {"health", none, 12.75, true, "health", none, 12.75, ""},  // health keeps fractions
        {"show_score", none, -1.0, true, "show_score", none, 0, ""},
        {"show_lives", none, 1.0, true, "show_lives", none, 1, ""},
        {"background_visible", 9, 1.0, true, "background_visible", 0, 1, ""},  // 9 is slot 0
        {"background_x", 3, 2.5, true, "background_x", 3, 2.5, ""},
        {"background_colour", none, 255.0, true, "background_color", none, 255, ""},
        {"view_enabled", none, 1.0, true, "view_enabled", none, 1, ""},
        {"view_wview", 8, 320.5, true, "view_wview", 0, 320.5, ""},
        {"view_xport", 2, 7.5, true, "view_xport", 2, 8, ""},
        {"room_width", none, 800.0, true, "room_width", none, 800, ""},
        {"room_persistent", none, 0.5, true, "room_persistent", none, 0, ""},
        {"transition_steps", none, 9.0, true, "transition_steps", none, 0, ""},
        {"cursor_sprite", none, 4.0, true, "cursor_sprite", none, 4, ""},
        {"font_texture_page_size", none, 2048.0, true, "font_texture_page_size", none, 2048, ""},
    };
    CInstance* a = Start();
    for (const GameCase& c : cases) {
        SCOPED_TRACE(c.write);
        EXPECT_EQ(Write(a, c.write, c.value, c.writeIndex), c.accepted);
        // Taken on each row, accepted ones included, so a stray error report fails the row that
        // caused it.
        EXPECT_EQ(errors.Take(), c.error);
        EXPECT_EQ(Read(a, c.read, c.readIndex), c.expected);
    }
    // The last speed written was the text "45", and it must have arrived in the room itself, not
    // just in what the variable reads.
    EXPECT_EQ(Room_GetCurrent()->speed, 45);
}

TEST_F(BuiltinVariables, TransitionKindLogsTheBugAndReadsZero) {
    CInstance* a = Start();
    // The capture must be in place before the write, as the message is printed while the value is
    // being set.
    ConsoleCapture console;
    Write(a, "transition_kind", 5.0);
    EXPECT_EQ(Read(a, "transition_kind"), 0.0);
    EXPECT_NE(console.Text().find("BUG: Room transitions don't function well - setting to 0 - look at "
                                  "Variable_BuiltIn SV_TransitionKind() .\n"),
              std::string::npos);
}

TEST_F(BuiltinVariables, RoomWritesAskForASwitchAtTheEndOfTheFrame) {
    CInstance* a = Start();
    // 3 is the last of the four rooms that Start makes, and it is given as text to show that the
    // value is converted first.
    Write(a, "room", std::string("3"));
    EXPECT_EQ(Run_GetPendingRoom(), 3);
    EXPECT_EQ(Read(a, "room"), 0.0) << "room reads the old index until the switch";
    // The request is global and would outlive this test, so it is withdrawn.
    Run_SetPendingRoom(kPendingRoomNone);
}

TEST_F(BuiltinVariables, LivesAndHealthFireTheirEventsOnceWhenTheyCrossZero) {
    Writer::Object& o = file.Objects().Add("obj_a");
    // Event 6 runs code 1 and event 9 runs code 2, so the two counters below tell the lives event
    // from the health event.
    o.AddEvent(kEventOther, 6, 1);
    o.AddEvent(kEventOther, 9, 2);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    game.LoadAndPrepare(file);
    int lives = 0, health = 0;
    LoadedGame::On(1, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) { ++lives; });
    LoadedGame::On(2, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) { ++health; });
    Run_GameStart();
    CInstance* a = Instance_FindById(100001);

    // livesFired and healthFired are running totals, so a step that fires nothing repeats the
    // numbers of the step before.
    struct Step {
        const char* name;
        double value;
        int livesFired, healthFired;
    };
    // An event fires when the value goes from above zero to zero or less. Lives going 1, 0, -1
    // therefore fires once. Lives are rounded, so 0.6 counts as 1 and arms the event again, while
    // health keeps its fraction and is already positive at 0.5.
    const Step steps[] = {
        {"lives", 1, 0, 0},   {"lives", 0, 1, 0},   {"lives", -1, 1, 0},  // once, not again
        {"lives", 0.6, 1, 0}, {"lives", 0, 2, 0},                        // 0.6 is 1: positive again
        {"health", 0.5, 2, 0}, {"health", 0, 2, 1}, {"health", -3, 2, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.name) + " " + std::to_string(s.value));
        Write(a, s.name, s.value);
        EXPECT_EQ(lives, s.livesFired);
        EXPECT_EQ(health, s.healthFired);
    }
}

TEST_F(BuiltinVariables, InstanceIdAndCountWalkTheActiveList) {
    CInstance* a = Start(3);
    EXPECT_EQ(Read(a, "instance_count"), 3.0);
    EXPECT_EQ(Read(a, "instance_id", 0), 100001.0);
    EXPECT_EQ(Read(a, "instance_id", 2), 100003.0);
    // One past the last instance and a negative element both read -4. The read itself succeeds,
    // which ReadValue checks.
    EXPECT_EQ(Read(a, "instance_id", 3), -4.0);
    EXPECT_EQ(Read(a, "instance_id", -1), -4.0);
}

TEST_F(BuiltinVariables, TextsReadAndWriteAsStrings) {
    CInstance* a = Start();
    Write(a, "room_caption", std::string("Harbour"));
    EXPECT_EQ(ReadText(a, "room_caption"), "Harbour");
    // A number clears the caption instead of being turned into the text "4".
    Write(a, "room_caption", 4.0);  // not a text: no caption
    EXPECT_EQ(ReadText(a, "room_caption"), "");
    Write(a, "caption_lives", std::string("Lives: "));
    EXPECT_EQ(ReadText(a, "caption_lives"), "Lives: ");
    Write(a, "error_last", std::string("it broke"));
    EXPECT_EQ(ReadText(a, "error_last"), "it broke");
    // This flag is on from 0.5 upwards, unlike timeline_running, where 0.5 rounds to 0.
    Write(a, "error_occurred", 0.5);
    EXPECT_EQ(Read(a, "error_occurred"), 1.0);
    Write(a, "error_occurred", 0.4);
    EXPECT_EQ(Read(a, "error_occurred"), 0.0);
    EXPECT_EQ(ReadText(a, "game_guid"), "");
}

TEST_F(BuiltinVariables, ArgumentsReadTheRunningScriptsCall) {
    file.Scripts().Add("scr_probe").code = 1;
    CInstance* a = Start();
    std::string seen;
    // The reads have to happen inside the script's code, because the arguments exist only while
    // the call runs. The results are gathered in one string and compared after the call.
    LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        seen += "count " + std::to_string(int(Read(self, "argument_count")));
        seen += " a1 " + std::to_string(int(Read(self, "argument1")));
        seen += " [0] " + std::to_string(int(Read(self, "argument", 0)));
        ScriptValue third = ReadValue(self, "argument3");
        seen += Value_Kind(&third) == VALUE_UNDEFINED ? " a3 undefined" : " a3 defined";
        ScriptValue v;
        Value_MakeUndefined(&v);
        // Two arguments were passed, so element 2 is refused with an error, while argument3, read
        // by its own name above, is just undefined and adds no message.
        EXPECT_FALSE(Variable_GetByIndex(self, Index("argument"), 2, &v));
    });
    ScriptValue args[2];
    Value_MakeReal(&args[0], 7);
    Value_MakeReal(&args[1], 8);
    ScriptValue result;
    Value_MakeUndefined(&result);
    ASSERT_TRUE(Script_Run(0, a, a, 2, &result, args));
    EXPECT_EQ(seen, "count 2 a1 8 [0] 7 a3 undefined");
    EXPECT_EQ(errors.Take(), "illegal access of argument, argument is not provided to script");
    // Once the script has returned, the count is back to 0 even for the same instance.
    EXPECT_EQ(Read(a, "argument_count"), 0.0) << "outside a script call";
}

TEST_F(BuiltinVariables, PhysicsVariablesFailWithoutABody) {
    CInstance* a = Start();
    ScriptValue v;
    // Starting from 42 shows whether a failing getter writes to its out value.
    Value_MakeReal(&v, 42);
    EXPECT_FALSE(Variable_GetByIndex(a, Index("phy_rotation"), kArrayNoIndex, &v));
    EXPECT_EQ(v.real, 42.0) << "the out value is left untouched";
    EXPECT_FALSE(Write(a, "phy_rotation", 90.0));
}

TEST_F(BuiltinVariables, TempDirectoryIsTheRunnersOwnFolder) {
    CInstance* a = Start();
    const std::string temp = ReadText(a, "temp_directory");
    // The variable must give the same folder as the runner's own call, and that folder must exist
    // on disk without being the shared system one.
    EXPECT_EQ(temp, TempDirectory_Get());
    EXPECT_TRUE(Directory_Exists(temp.c_str()));
    EXPECT_NE(temp, "/tmp");
    // The folder was created on disk, so the test removes it again.
    TempDirectory_Delete();
}

}  // namespace
