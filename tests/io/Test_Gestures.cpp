// Touch gestures: synthetic finger and mouse sequences, as a touch screen sends them, become tap,
// double tap, drag, flick, pinch and rotate events with the recogniser's thresholds and timings;
// the event maps describe them; the settings built-ins keep their units; and a game that is not
// of the new format never sees a gesture.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Code/Code_Function.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/IO/IO_Gesture.h"
#include "Files/Run/Run_Async.h"
#include "tests/io/Input_TestSupport.h"
#include "tests/motion/Motion_TestSupport.h"

using namespace iotest;

namespace {

// Indexed by the event kind number, so the order has to follow the kGesture constants: a name out
// of place would make every expected string for that kind wrong. ListenGlobally loops over the
// same 13 kinds.
const char* const kKindNames[] = {"tap",        "double tap", "drag start", "dragging",     "drag end",
                                  "flick",      "pinch start", "pinch in",  "pinch out",    "pinch end",
                                  "rotate start", "rotating",  "rotate end"};

// 100 pixels to the inch: 0.1 inch is 10 pixels.
float Dpi100() { return 100.0f; }

// One finger action: down, move or up of finger 0 (the first, which is also the mouse) or 1.
struct Act {
    // 'd' is down and 'm' is move; Push treats anything else as up.
    char op;
    int32_t finger;
    // Window pixels. Push divides them by 320 and 240 to get the 0 to 1 range in which SDL reports
    // fingers.
    int32_t x, y;
};
// The actions that arrive before the update at that time.
struct Step {
    // Milliseconds, while the recogniser counts in microseconds; Play converts. Frames are mostly
    // 16 ms apart, so a threshold shows up in the first frame after it has passed.
    int64_t ms;
    std::vector<Act> acts;
};

// Drives the recogniser with a clock of its own: Play feeds the actions and sets the time, the
// handlers from ListenGlobally write down what was raised, and each test compares the record. No
// real time passes in Play, so the timings are exact.
class Gestures : public InputGame {
protected:
    // The DPI source is global state, so TearDown puts it back to null. With both axes at 100, the
    // 0.1 inch distances come to 10 pixels whatever screen the test runs on.
    void SetUp() override {
        InputGame::SetUp();
        Gesture_SetDpiSource(Dpi100, Dpi100);
    }
    void TearDown() override {
        Gesture_SetDpiSource(nullptr, nullptr);
        InputGame::TearDown();
    }

    // An object whose global gesture events record "t<ms> <kind>" with the tap count or flick
    // flag, and the event map of each event by kind.
    void ListenGlobally() {
        // The object has to be added before Start() loads the game, and a test then needs an
        // instance of it for the events to have a receiver. That is why the tests call this first,
        // then Start()->CreateInstance(0, 0, 0).
        Writer::Object& object = file.Objects().Add("obj_gestures");
        for (int32_t kind = 0; kind < 13; ++kind) {
            const int32_t code = m_nextCode++;
            object.AddEvent(13, Gesture_EventSubtype(kind, true), code);
            // kind is captured by value, since the loop variable is gone by the time an event
            // runs. Codes are handed out from 0, so a test that registers its own code 0 must not
            // call this as well.
            test::LoadedGame::On(code, [this, kind](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
                Record(kind);
            });
        }
    }

    // Runs inside the event, the only time eventData names a live map, so the values are copied
    // out for the test to read later. They are all read as reals. A key that is absent reads as 0,
    // so a tap without a count would be recorded as "tap(0)" and fail the comparison.
    void Record(int32_t kind) {
        std::map<std::string, double> values;
        if (const CDS_Map* map = DsMap_Get(Async_MapIds().eventData)) {
            map->ForEach([&](const CDS_Map::Element& e) {
                values[Value_StringText(&e.key)] = e.value.real;
            });
        }
        std::string line = "t" + std::to_string(m_now / 1000) + " " + kKindNames[kind];
        if (kind == kGestureTap) line += "(" + std::to_string(int(values["tapcount"])) + ")";
        if (kind == kGestureDragEnd) line += "(" + std::to_string(int(values["isflick"])) + ")";
        events.push_back(line);
        // Overwrites the map of an earlier event of the same kind. When two fingers drag in one
        // frame, the later event's map is what remains.
        maps[kind] = values;
    }

    void Push(const Act& a) {
        SDL_Event e{};
        e.type = a.op == 'd' ? SDL_FINGERDOWN : (a.op == 'm' ? SDL_FINGERMOTION : SDL_FINGERUP);
        // The offset keeps the platform's finger id different from the device number, so the two
        // can't be mixed up unnoticed.
        e.tfinger.fingerId = 100 + a.finger;
        e.tfinger.x = float(a.x) / 320.0f;
        e.tfinger.y = float(a.y) / 240.0f;
        SDL_PushEvent(&e);
        // The first finger also moves the mouse, as the platform's touch-to-mouse events do.
        if (a.finger != 0) return;
        // The motion goes before the button, so that the press or release happens at the new
        // position and not where the mouse was last.
        PushMotion(a.x, a.y);
        if (a.op != 'm') PushButton(1, a.op == 'd', a.x, a.y);
    }

    // Feeds the steps frame by frame; the events of every frame.
    std::vector<std::string> Play(const std::vector<Step>& steps) {
        // Only the event list starts afresh; maps keeps its entries from earlier calls, so a kind
        // that isn't raised this time still shows its old map.
        events.clear();
        for (const Step& step : steps) {
            for (const Act& a : step.acts) Push(a);
            // The order follows a frame: queued SDL events are pumped, the pointer records are
            // copied, and IO_Start makes them the input state that the recogniser reads. m_now is
            // set before Gesture_Update because Record, called from within it, stamps each line
            // with it.
            Host_PumpEvents();
            CopyPointerRecords();
            IO_Start();
            m_now = step.ms * 1000;
            Gesture_Update(m_now);
        }
        return events;
    }

    // The frames from..to (ms) every 16 ms with no action.
    static void Hold(std::vector<Step>& steps, int64_t from, int64_t to) {
        // The end is included when it falls on the 16 ms grid: from 16 to 176 gives eleven frames,
        // the last at 176.
        for (int64_t t = from; t <= to; t += 16) steps.push_back(Step{t, {}});
    }

    std::vector<std::string> events;
    std::map<int32_t, std::map<std::string, double>> maps;

private:
    int32_t m_nextCode = 0;
    int64_t m_now = 0;
};

using Events = std::vector<std::string>;

TEST_F(Gestures, SequencesRaiseTheirEvents) {
    ListenGlobally();
    Start()->CreateInstance(0, 0, 0);
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Events expected;
        // Set by default, so a row names it only to switch tap counting off.
        bool tapCount = true;
    };
    // At 160 ms the touch is exactly 0.16 s old, which isn't yet enough; the frame at 176 is the
    // first past the limit and starts the drag.
    std::vector<Step> held{{0, {{'d', 0, 50, 60}}}};
    Hold(held, 16, 176);
    held.push_back(Step{192, {{'u', 0, 50, 60}}});
    // Both fingers rest up to 160 ms, just short of becoming drags, so the sequences built on this
    // one have their two drag starts at 176, in the frame of the turn.
    std::vector<Step> twoStill{{0, {{'d', 0, 100, 100}, {'d', 1, 200, 100}}}};
    Hold(twoStill, 16, 160);
    std::vector<Step> rotate = twoStill;
    // Moving the second finger down 10 pixels over a span of 100 turns the line by atan(10/100),
    // about 5.7 degrees, just over the limit of 5.
    rotate.push_back(Step{176, {{'m', 1, 200, 110}}});
    rotate.push_back(Step{192, {}});
    rotate.push_back(Step{208, {{'m', 1, 200, 120}}});
    rotate.push_back(Step{224, {{'u', 1, 200, 120}}});
    std::vector<Step> turnTooLittle = twoStill;
    // 8 pixels over 100 is about 4.6 degrees, just under the limit.
    turnTooLittle.push_back(Step{176, {{'m', 1, 200, 108}}});
    turnTooLittle.push_back(Step{192, {}});
    // The numbers sit close around the thresholds. A touch at 48 ms follows the release at 16 by
    // 32 ms and doubles; one at 128 follows by 112 ms and is too late. 5 pixels are 0.05 inch and
    // near enough, 20 are 0.2 inch and too far. Without tap counting, the frame at 112 is 96 ms
    // after the release, so the tap has to wait for 128. The order of events within one frame is
    // compared too: a drag ends before its flick, and the flick comes before the pinch end.
    const Case cases[] = {
        {"a short touch is a tap in the frame of its release",
         {{0, {{'d', 0, 100, 100}}}, {16, {{'u', 0, 100, 100}}}, {32, {}}, {128, {}}},
         {"t16 tap(1)"}},
        {"a second touch within 0.1 s and 0.1 inch counts and doubles",
         {{0, {{'d', 0, 100, 100}}}, {16, {{'u', 0, 100, 100}}}, {48, {{'d', 0, 105, 100}}},
          {64, {{'u', 0, 105, 100}}}, {80, {}}, {200, {}}},
         {"t16 tap(1)", "t64 tap(2)", "t64 double tap"}},
        {"a second touch too late is a new tap",
         {{0, {{'d', 0, 100, 100}}}, {16, {{'u', 0, 100, 100}}}, {128, {{'d', 0, 100, 100}}},
          {144, {{'u', 0, 100, 100}}}},
         {"t16 tap(1)", "t144 tap(1)"}},
        {"a second touch too far away is a new tap",
         {{0, {{'d', 0, 100, 100}}}, {16, {{'u', 0, 100, 100}}}, {48, {{'d', 0, 120, 100}}},
          {64, {{'u', 0, 120, 100}}}},
         {"t16 tap(1)", "t64 tap(1)"}},
        {"a touch held still past 0.16 s becomes a drag at its point", held,
         {"t176 drag start", "t192 drag end(0)"}},
        {"a fast drag ends with a flick",
         {{0, {{'d', 0, 100, 100}}}, {16, {{'m', 0, 115, 100}}}, {32, {{'m', 0, 130, 100}}},
          {48, {{'u', 0, 130, 100}}}},
         {"t16 drag start", "t32 dragging", "t48 drag end(1)", "t48 flick"}},
        {"a drag that stops before its release is no flick",
         {{0, {{'d', 0, 100, 100}}}, {16, {{'m', 0, 115, 100}}}, {32, {}}, {48, {{'u', 0, 115, 100}}}},
         {"t16 drag start", "t48 drag end(0)"}},
        {"fingers moving apart pinch out",
         {{0, {{'d', 0, 100, 100}, {'d', 1, 200, 100}}},
          {16, {{'m', 0, 80, 100}, {'m', 1, 220, 100}}},
          {32, {{'m', 0, 60, 100}, {'m', 1, 240, 100}}},
          {48, {{'m', 0, 40, 100}, {'m', 1, 260, 100}}},
          {64, {{'u', 1, 260, 100}}}},
         {"t16 drag start", "t16 drag start", "t32 dragging", "t32 dragging", "t32 pinch start", "t48 dragging",
          "t48 dragging", "t48 pinch out", "t64 drag end(1)", "t64 flick", "t64 pinch end"}},
        {"one finger moving towards a still one pinches in",
         {{0, {{'d', 0, 100, 100}, {'d', 1, 200, 100}}},
          {16, {{'m', 1, 180, 100}}},
          {32, {{'m', 1, 170, 100}}},
          {48, {{'m', 1, 160, 100}}},
          {64, {{'u', 0, 100, 100}}}},
         {"t16 drag start", "t32 dragging", "t32 pinch start", "t48 dragging", "t48 pinch in", "t64 pinch end",
          "t64 tap(1)"}},
        {"a turn of more than 5 degrees within 0.16 s rotates", rotate,
         {"t176 drag start", "t176 drag start", "t192 rotate start", "t208 dragging", "t208 rotating",
          "t224 drag end(1)", "t224 flick", "t224 rotate end"}},
        {"a smaller turn does not", turnTooLittle, {"t176 drag start", "t176 drag start"}},
        {"without tap counting a tap waits out the double-tap time",
         {{0, {{'d', 0, 100, 100}}}, {16, {{'u', 0, 100, 100}}}, {112, {}}, {128, {}}},
         {"t128 tap(1)"},
         false},
        {"without tap counting a double tap raises no taps",
         {{0, {{'d', 0, 100, 100}}}, {16, {{'u', 0, 100, 100}}}, {48, {{'d', 0, 100, 100}}},
          {64, {{'u', 0, 100, 100}}}, {200, {}}},
         {"t64 double tap"},
         false},
    };
    for (const Case& c : cases) {
        // Each case starts again at 0 ms after the last one ran to 10500, so the recogniser must
        // forget its old times first. tapCount is set after the reset so that the reset can't undo
        // it.
        Gesture_Reset();
        Gesture_Settings().tapCount = c.tapCount;
        EXPECT_EQ(Play(c.steps), c.expected) << c.name;
        // Lift every finger before the next case.
        Play({{10000, {{'u', 0, 0, 0}, {'u', 1, 0, 0}}}, {10016, {}}, {10500, {}}});
    }
}

TEST_F(Gestures, EventMapsDescribeTheGesture) {
    ListenGlobally();
    Start()->CreateInstance(0, 0, 0);
    Play({{0, {{'d', 0, 100, 100}}}, {16, {{'m', 0, 115, 104}}}, {32, {{'m', 0, 130, 110}}},
          {48, {{'u', 0, 130, 110}}}});
    // A copy, not a const reference, since operator[] needs a map it may insert into. The last
    // step from (115, 104) to (130, 110) gives the differences 15 and 6.
    std::map<std::string, double> dragging = maps[kGestureDragging];
    EXPECT_EQ(dragging["touch"], 0.0);
    EXPECT_EQ(dragging["rawposX"], 130.0);
    EXPECT_EQ(dragging["rawposY"], 110.0);
    EXPECT_EQ(dragging["rawdiffX"], 15.0);
    EXPECT_EQ(dragging["rawdiffY"], 6.0);
    int32_t roomX = 0, roomY = 0;
    View_WindowToRoom(130, 110, &roomX, &roomY);
    EXPECT_EQ(dragging["posX"], roomX) << "the window point in the room";
    EXPECT_EQ(dragging["posY"], roomY);
    EXPECT_EQ(maps[kGestureDragStart]["rawposX"], 100.0) << "the drag starts where the touch began";
    EXPECT_EQ(maps[kGestureDragStart]["diffX"], 0.0);
    EXPECT_EQ(maps[kGestureDragEnd]["isflick"], 1.0);
    EXPECT_EQ(maps[kGestureFlick]["gesture"], maps[kGestureDragStart]["gesture"]) << "one gesture id throughout";

    // Starts at 1000 ms because there is no reset between the two sequences: time has to go
    // forward, and the gap keeps the new touch from counting as a second tap.
    Play({{1000, {{'d', 0, 100, 100}, {'d', 1, 200, 100}}},
          {1016, {{'m', 0, 80, 100}, {'m', 1, 220, 100}}},
          {1032, {{'m', 0, 60, 100}, {'m', 1, 240, 100}}},
          {1048, {{'m', 0, 40, 100}, {'m', 1, 260, 100}}}});
    // The pinch starts at 1032 with the fingers at 60 and 240, 180 apart with the midpoint at 150.
    // At 1048 they are at 40 and 260, 220 apart. With a single pinch event after the start, the
    // relative and the absolute scale are the same.
    std::map<std::string, double> out = maps[kGesturePinchOut];
    EXPECT_EQ(out["touch1"], 0.0);
    EXPECT_EQ(out["touch2"], 1.0);
    EXPECT_EQ(out["rawposX1"], 40.0);
    EXPECT_EQ(out["rawposX2"], 260.0);
    EXPECT_EQ(out["rawmidpointX"], 150.0) << "the midpoint of the pinch's start";
    EXPECT_NEAR(out["relativescale"], 220.0 / 180.0, 1e-6);
    EXPECT_NEAR(out["absolutescale"], 220.0 / 180.0, 1e-6);
    EXPECT_EQ(maps[kGesturePinchStart]["relativescale"], 1.0);
}

TEST_F(Gestures, RotationAnglesAreInDegrees) {
    ListenGlobally();
    Start()->CreateInstance(0, 0, 0);
    std::vector<Step> steps{{0, {{'d', 0, 100, 100}, {'d', 1, 200, 100}}}};
    Hold(steps, 16, 160);
    steps.push_back(Step{176, {{'m', 1, 200, 110}}});
    steps.push_back(Step{192, {}});
    steps.push_back(Step{208, {{'m', 1, 200, 120}}});
    steps.push_back(Step{224, {{'u', 1, 200, 120}}});
    Play(steps);
    // The line from the first touch to the second, measured from the y axis.
    const double at192 = std::acos(10.0 / std::hypot(100.0, 10.0));
    const double at208 = std::acos(20.0 / std::hypot(100.0, 20.0));
    // Degrees per radian, a hair below 180/pi; the tolerance of 1e-3 covers the difference.
    const double change = (at208 - at192) * 57.2957763671875;
    EXPECT_NEAR(maps[kGestureRotating]["relativeangle"], change, 1e-3);
    EXPECT_NEAR(maps[kGestureRotating]["absoluteangle"], change, 1e-3);
    EXPECT_EQ(maps[kGestureRotateStart]["absoluteangle"], 0.0);
    EXPECT_NEAR(maps[kGestureRotateEnd]["absoluteangle"], change, 1e-3);
    // The end adds no turn of its own, so the relative angle is 0 while the absolute one keeps the
    // total since the start.
    EXPECT_EQ(maps[kGestureRotateEnd]["relativeangle"], 0.0);
    EXPECT_EQ(maps[kGestureRotating]["rawpivotX"], 150.0);
    // The pivot stays at the midpoint of the rotation's start, between (100, 100) and (200, 110).
    // The fingers' midpoint at 208 would have y 110.
    EXPECT_EQ(maps[kGestureRotating]["rawpivotY"], 105.0);
}

TEST_F(Gestures, InstanceEventsReachOnlyTheInstancesUnderTheGesture) {
    mtest::FakeSprites sprites;
    sprites.Add(0, 51, 51);
    Writer::Object& object = file.Objects().Add("obj_button");
    // The plain kind is the subtype of the instance event; ListenGlobally uses the global subtype
    // instead, which needs no hit on the instance.
    object.AddEvent(13, kGestureTap, 0);
    std::vector<int32_t> tapped;
    test::LoadedGame::On(0, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        tapped.push_back(self->id);
    });
    CRoom* room = Start();
    // One instance around the touch's room point, one beside it.
    int32_t roomX = 0, roomY = 0;
    View_WindowToRoom(120, 120, &roomX, &roomY);
    const float x = float(roomX), y = float(roomY);
    // The mask is 51 wide and high, so starting 20 before the point it covers it, while the other
    // instance starts 40 to its right.
    CInstance* under = room->CreateInstance(x - 20, y - 20, 0);
    CInstance* beside = room->CreateInstance(x + 40, y - 20, 0);
    under->SetMaskIndex(0);
    beside->SetMaskIndex(0);
    Play({{0, {{'d', 0, 120, 120}}}, {16, {{'u', 0, 120, 120}}}});
    EXPECT_EQ(tapped, std::vector<int32_t>{under->id});
    tapped.clear();
    Play({{1000, {{'d', 0, 10, 10}}}, {1016, {{'u', 0, 10, 10}}}});
    EXPECT_EQ(tapped, std::vector<int32_t>{}) << "a tap beside both";
}

TEST_F(Gestures, FingersAfterTheFirstAreTouchDevicesOneToNine) {
    Start();
    // Held, pressed, released and the window position of a device after a frame.
    auto device = [](int32_t d) {
        // Reads like "110 10,20": held and pressed but not released, at (10, 20). A press and a
        // release each last one frame, so a finger that is still down turns to "100" in the next.
        return std::to_string(IO_MouseButtonDown(1, d)) + std::to_string(IO_MouseButtonPressed(1, d)) +
               std::to_string(IO_MouseButtonReleased(1, d)) + " " + std::to_string(IO_GetDeviceMouseX(d)) + "," +
               std::to_string(IO_GetDeviceMouseY(d));
    };
    Play({{0, {{'d', 0, 10, 20}, {'d', 1, 30, 40}, {'d', 2, 50, 60}}}});
    EXPECT_EQ(device(0), "110 10,20") << "the first finger is the mouse";
    EXPECT_EQ(device(1), "110 30,40");
    EXPECT_EQ(device(2), "110 50,60");
    // Finger 1 lifts at a new place, and its device reports that place in the frame of the
    // release.
    Play({{16, {{'m', 2, 55, 66}, {'u', 1, 31, 41}}}});
    EXPECT_EQ(device(1), "001 31,41");
    EXPECT_EQ(device(2), "100 55,66");
    Play({{32, {{'d', 3, 70, 80}}}});
    EXPECT_EQ(device(1), "110 70,80") << "a new finger takes the lowest free device";
    Play({{48, {{'u', 2, 55, 66}, {'u', 3, 70, 80}, {'u', 0, 10, 20}}}});
    for (int32_t d = 0; d < 3; ++d) EXPECT_FALSE(IO_MouseButtonDown(1, d)) << d;
    // Ten fingers at once: the eleventh has no device and changes nothing.
    std::vector<Act> ten;
    // Finger numbers from 10 up keep Push from moving the mouse, so the devices are filled purely
    // in order of arrival. Device 9 gets the tenth finger, at x 90; had the eleventh replaced it,
    // x would be 100.
    for (int32_t f = 0; f < 11; ++f) ten.push_back(Act{'d', 10 + f, 10 * f, 5});
    Play({{64, ten}});
    EXPECT_EQ(device(9), "110 90,5");
}

TEST_F(Gestures, EventDataHoldsTheMapOnlyDuringTheEvent) {
    ListenGlobally();
    Start()->CreateInstance(0, 0, 0);
    // -1 stands for no map, both before the first event and again after it.
    EXPECT_EQ(Async_MapIds().eventData, -1);
    Play({{0, {{'d', 0, 100, 100}}}, {16, {{'u', 0, 100, 100}}}});
    ASSERT_EQ(events, Events{"t16 tap(1)"});
    EXPECT_EQ(Async_MapIds().eventData, -1);
    EXPECT_EQ(maps[kGestureTap]["tapcount"], 1.0);
    EXPECT_EQ(maps[kGestureTap]["rawposX"], 100.0);
}

TEST_F(Gestures, OnlyNewFormatGamesRecogniseGestures) {
    ListenGlobally();
    Start()->CreateInstance(0, 0, 0);
    for (bool newFormat : {false, true}) {
        Game_SetNewFormat(newFormat);
        events.clear();
        // Uses Push and PumpAndFrame because Play calls Gesture_Update itself and would go around
        // the format check made in the frame. m_now isn't set on this path, so only the number of
        // events is compared.
        Push({'d', 0, 100, 100});
        PumpAndFrame();
        Push({'u', 0, 100, 100});
        PumpAndFrame();
        EXPECT_EQ(events.size(), newFormat ? 1u : 0u) << "new format " << newFormat;
    }
    // The format is a global flag, put back so that later tests don't inherit it.
    Game_SetNewFormat(false);
}

class GestureSettingsBuiltins : public fntest::LibraryTest {};

TEST_F(GestureSettingsBuiltins, RegisteredAtTheEndOfTheInteractionGroupOfNewFormatGames) {
    // The format has to be set before registering, since it decides which functions go into the
    // table.
    Game_SetNewFormat(true);
    Code_Function_Clear();
    InteractionFunctions_Register();
    const char* const expected[] = {
        "gesture_drag_time",           "gesture_get_drag_time",           "gesture_drag_distance",
        "gesture_get_drag_distance",   "gesture_flick_speed",             "gesture_get_flick_speed",
        "gesture_double_tap_time",     "gesture_get_double_tap_time",     "gesture_double_tap_distance",
        "gesture_get_double_tap_distance", "gesture_pinch_distance",      "gesture_get_pinch_distance",
        "gesture_pinch_angle_towards", "gesture_get_pinch_angle_towards", "gesture_pinch_angle_away",
        "gesture_get_pinch_angle_away", "gesture_rotate_time",            "gesture_get_rotate_time",
        "gesture_rotate_angle",        "gesture_get_rotate_angle",        "gesture_tap_count",
        "gesture_get_tap_count",
    };
    int32_t id = -1;
    EXPECT_FALSE(Code_Function_Find("joystick_exists", &id)) << "no joysticks in a new-format game";
    ASSERT_TRUE(Code_Function_Find("F_GPIO_Set_Function", &id));
    // Exactly 22 functions follow this one, so the gesture settings close the table. The order
    // counts as much as the names, because each is looked up by its index.
    ASSERT_EQ(Code_Function_Count(), id + 1 + 22);
    for (int32_t i = 0; i < 22; ++i) {
        const char* name = nullptr;
        // A value no function has, so an argument count that was never written fails the check.
        int32_t argc = -99;
        Code_Function_Get(id + 1 + i, &name, nullptr, &argc, nullptr);
        EXPECT_STREQ(name, expected[i]) << "index " << id + 1 + i;
        // Setters and getters alternate: even places take one argument, odd places none.
        EXPECT_EQ(argc, i % 2 == 0 ? 1 : 0) << expected[i];
    }
    Code_Function_Clear();
    Game_SetNewFormat(false);
}

TEST_F(GestureSettingsBuiltins, TimesAreSecondsKeptInMicroseconds) {
    Game_SetNewFormat(true);
    Code_Function_Clear();
    InteractionFunctions_Register();
    // The before column holds the defaults, and other tests change the same global settings,
    // tapCount among them.
    Gesture_Reset();
    struct Case {
        const char* setter;
        const char* getter;
        // What the getter returns at first, what the setter is given, and what the getter returns
        // then. The comparisons are exact, so distances are expected as floats: 0.3 comes back as
        // 0.3f, which is a different double. 0.0000017 s is 1.7 microseconds and is cut down to 1,
        // not rounded to 2.
        double before, value, after;
    };
    const Case cases[] = {
        {"gesture_drag_time", "gesture_get_drag_time", 0.16, 0.25, 0.25},
        {"gesture_double_tap_time", "gesture_get_double_tap_time", 0.1, 0.5, 0.5},
        {"gesture_rotate_time", "gesture_get_rotate_time", 0.16, 0.0000017, 0.000001},  // whole microseconds
        {"gesture_drag_distance", "gesture_get_drag_distance", 0.1f, 0.3, 0.3f},
        {"gesture_flick_speed", "gesture_get_flick_speed", 2.0, 4.5, 4.5},
        {"gesture_double_tap_distance", "gesture_get_double_tap_distance", 0.1f, 0.2, 0.2f},
        {"gesture_pinch_distance", "gesture_get_pinch_distance", 0.1f, 0.05, 0.05f},
        {"gesture_pinch_angle_towards", "gesture_get_pinch_angle_towards", 45.0, 30.0, 30.0},
        {"gesture_pinch_angle_away", "gesture_get_pinch_angle_away", 45.0, 60.0, 60.0},
        {"gesture_rotate_angle", "gesture_get_rotate_angle", 5.0, 10.0, 10.0},
        {"gesture_tap_count", "gesture_get_tap_count", 1.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fntest::Call(c.getter).real(), c.before) << c.getter;
        fntest::Call(c.setter, c.value);
        EXPECT_EQ(fntest::Call(c.getter).real(), c.after) << c.getter;
    }
    // Checks the stored unit directly, which the getter hides by converting back: the 0.5 s set in
    // the loop is kept as 500000.
    EXPECT_EQ(Gesture_Settings().doubleTapTime, 500000);
    Code_Function_Clear();
    Game_SetNewFormat(false);
}

}  // namespace
