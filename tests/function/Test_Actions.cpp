// The drag-and-drop action built-ins: their registration row by row, what each family changes on
// a real instance of a loaded game with and without the relative flag, the action particle
// tables, and the answers to missing resources and numbers without a table entry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Function/Function_Action.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Particle/Particle_Records.h"
#include "Files/Path/Path_Main.h"
#include "Files/Run/Run_Step.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/function/Registration_TestSupport.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;
using fntest::CallAs;
using fntest::RegisteredRow;
using fntest::Val;

namespace {

// Start() gives this id to the placed instance and then looks it up, and the trace lines end with
// it, as in "nolives 100001".
constexpr int32_t kId = 100001;

// Each test calls Start() before Act(), since self is null until then. Whatever a test adds to the
// game file, such as a path, must be added before Start() as well, because Start() loads the file
// once.
class Actions : public TracedGameTest {
protected:
    Actions() { test::UseBuiltinTable(); }

    // One instance (kId) of obj_a at (10, 20) in a 640 x 480 room; obj_a traces the other
    // events "no more lives" and "no more health".
    CInstance* Start() {
        // As the first object added, obj_a has index 0, which is the object number the tests pass
        // to the create and count calls.
        Writer::Object& a = file.Objects().Add("obj_a");
        // The last argument is a code number. TraceCode below gives the same number its label, so
        // running the event adds that label and the instance's id to the trace.
        a.AddEvent(kEventOther, 6, 1);
        a.AddEvent(kEventOther, 9, 2);
        file.Rooms().Add("rm").AddInstance(0, 10, 20).id = kId;
        TraceCode(1, "nolives");
        TraceCode(2, "nohealth");
        game.LoadAndPrepare(file);
        if (withPaths) {
            // The offset points at the chunk's header: four bytes of tag, four bytes of length,
            // then the data. For a chunk at 1000 the length is read at 1004 and the data starts at
            // 1008.
            const uint32_t at = file.ChunkOffset("PATH");
            GameChunk chunk{Read_U32LE(&game.bytes[at]), &game.bytes[at + 8], Read_U32LE(&game.bytes[at + 4]),
                            at + 8};
            EXPECT_TRUE(Path_Load(chunk));
        }
        // The instance is looked up only after the start, which creates it from the room. A failed
        // lookup leaves self null, so the tests assert on the returned pointer before they use any
        // field.
        Run_GameStart();
        self = Instance_FindById(kId);
        return self;
    }

    // The instance is passed as both self and other. The number of arguments given here is the
    // count the built-in receives, which lets a test call with too few.
    template <typename... A>
    Val Act(const char* name, A&&... a) {
        return CallAs(self, self, name, std::forward<A>(a)...);
    }

    CInstance* self = nullptr;
    // Must be set before Start(), which reads it once while loading.
    bool withPaths = false;  // the game's paths are loaded too
};

}  // namespace

// A plain test without the fixture, so it fills the built-in table itself and needs no loaded
// game.
TEST(ActionRegistration, AllRowsInOrderWithTheirArgumentCounts) {
    test::UseBuiltinTable();
    // The order is part of the check, so a new row belongs at the position where it is registered.
    // No row names a flag, so each is expected to have flag 0. Both spellings of a colour action
    // take an entry of their own.
    const std::vector<RegisteredRow> rows = {
        {"action_set_relative", 1}, {"action_move", 2}, {"action_set_motion", 2}, {"action_set_hspeed", 1},
        {"action_set_vspeed", 1}, {"action_set_gravity", 2}, {"action_set_friction", 1},
        {"action_move_point", 3}, {"action_move_to", 2}, {"action_move_start", 0}, {"action_move_random", 2},
        {"action_snap", 2}, {"action_wrap", 1}, {"action_reverse_xdir", 0}, {"action_reverse_ydir", 0},
        {"action_move_contact", 3}, {"action_bounce", 2}, {"action_path", 4}, {"action_path_end", 0},
        {"action_path_position", 1}, {"action_path_speed", 1}, {"action_linear_step", 4},
        {"action_potential_step", 4}, {"action_create_object", 3}, {"action_create_object_motion", 5},
        {"action_create_object_random", 6}, {"action_change_object", 2}, {"action_kill_object", 0},
        {"action_kill_position", 2}, {"action_set_sprite", 2}, {"action_sprite_set", 3},
        {"action_sprite_transform", 4}, {"action_sprite_color", 2}, {"action_sprite_colour", 2},
        {"action_sound", 2}, {"action_end_sound", 1}, {"action_if_sound", 1}, {"action_another_room", 1},
        {"action_current_room", 0}, {"action_previous_room", 0}, {"action_next_room", 0},
        {"action_if_previous_room", 0}, {"action_if_next_room", 0}, {"action_set_alarm", 2},
        {"action_sleep", 2}, {"action_set_timeline", 2}, {"action_set_timeline_position", 1},
        {"action_set_timeline_speed", 1}, {"action_timeline_set", 4}, {"action_timeline_start", 0},
        {"action_timeline_pause", 0}, {"action_timeline_stop", 0}, {"action_message", 1},
        {"action_show_info", 0}, {"action_show_video", 3}, {"action_end_game", 0}, {"action_restart_game", 0},
        {"action_save_game", 1}, {"action_load_game", 1}, {"action_replace_sprite", 3},
        {"action_replace_sound", 2}, {"action_replace_background", 2}, {"action_webpage", 1},
        {"action_set_cursor", 2}, {"action_fullscreen", 1}, {"action_snapshot", 1}, {"action_cd_play", 2},
        {"action_cd_stop", 0}, {"action_cd_pause", 0}, {"action_cd_resume", 0}, {"action_cd_present", 0},
        {"action_cd_playing", 0}, {"action_if_empty", 3}, {"action_if_collision", 3}, {"action_if_object", 3},
        {"action_if_number", 3}, {"action_if_question", 1}, {"action_if_dice", 1}, {"action_if_mouse", 1},
        {"action_if_aligned", 2}, {"action_if_variable", 3}, {"action_if", 1}, {"action_execute_script", 6},
        {"action_inherited", 0}, {"action_set_score", 1}, {"action_if_score", 2}, {"action_draw_score", 3},
        {"action_set_life", 1}, {"action_if_life", 2}, {"action_draw_life", 3}, {"action_draw_life_images", 3},
        {"action_set_health", 1}, {"action_if_health", 2}, {"action_draw_health", 6},
        {"action_set_caption", 6}, {"action_highscore_show", 11}, {"action_highscore_clear", 0},
        {"action_draw_variable", 3}, {"action_draw_text", 3}, {"action_draw_text_transformed", 6},
        {"action_draw_sprite", 4}, {"action_draw_background", 4}, {"action_draw_rectangle", 5},
        {"action_draw_gradient_hor", 6}, {"action_draw_gradient_vert", 6}, {"action_draw_ellipse", 5},
        {"action_draw_ellipse_gradient", 6}, {"action_draw_line", 4}, {"action_draw_arrow", 5},
        {"action_color", 1}, {"action_colour", 1}, {"action_font", 2}, {"action_effect", 6},
        {"action_partsyst_create", 1}, {"action_partsyst_destroy", 0}, {"action_partsyst_clear", 0},
        {"action_parttype_create", 6}, {"action_parttype_create_old", 6}, {"action_parttype_color", 6},
        {"action_parttype_colour", 6}, {"action_parttype_life", 3}, {"action_parttype_speed", 6},
        {"action_parttype_gravity", 3}, {"action_parttype_secondary", 5}, {"action_partemit_create", 6},
        {"action_partemit_destroy", 1}, {"action_partemit_burst", 3}, {"action_partemit_stream", 3},
        {"action_path_old", 3}, {"action_draw_font", 1}, {"action_draw_font_old", 6}, {"action_fill_color", 1},
        {"action_fill_colour", 1}, {"action_line_color", 1}, {"action_line_colour", 1}, {"action_highscore", 0},
    };
    // Guards the list itself. The same 136 is used below to step past the group, so both numbers
    // must change together when a row is added.
    ASSERT_EQ(rows.size(), 136u);
    // The first row's index anchors the check, so the group may start anywhere in the table but
    // must have no gaps. With 136 rows the last one sits at first + 135, and the name at first +
    // 136 must not begin with the prefix.
    const int32_t first = fntest::ExpectRegisteredInOrder(rows);
    // The group ends with its last row: the next name belongs to another group.
    EXPECT_EQ(fntest::NameAt(first + 136).rfind("action_", 0), std::string::npos);
}

// Runs every case twice from one start state, first replacing and then adding, and reads back a
// single value after each call.
TEST_F(Actions, ValueActionsReplaceOrAddByTheRelativeFlag) {
    ASSERT_NE(Start(), nullptr);
    using Read = std::function<double()>;
    struct Case {
        const char* name;
        // One or two numbers. The calls below handle just these counts, so a case with any other
        // count would make no call and read the start state.
        std::vector<double> args;
        Read read;
        double absolute, relative;  // the value after the call from the start state
    };
    // The readers capture this copy of the pointer, not the values behind it, so they see what the
    // action changed. It must be taken after Start() has set self.
    CInstance* s = self;
    // The relative column is the start state plus the argument: x 10 + 10 = 20, vertical speed 1 -
    // 4 = -3, score 100 + 10 = 110, alarm 4 + 5 = 9. Gravity adds strength and direction
    // separately, not as vectors: 1 + 2 = 3 and 270 + 90 = 360, which is not wrapped to 0.
    const Case cases[] = {
        {"action_move_to", {10, 0}, [s] { return s->x; }, 10, 20},
        {"action_move_to", {10, 5}, [s] { return s->y; }, 5, 25},
        {"action_set_hspeed", {3}, [s] { return s->hspeed; }, 3, 5},
        {"action_set_vspeed", {-4}, [s] { return s->vspeed; }, -4, -3},
        {"action_set_friction", {0.5}, [s] { return s->friction; }, 0.5, 0.75},
        {"action_set_gravity", {90, 2}, [s] { return s->gravity_direction; }, 90, 360},
        {"action_set_gravity", {90, 2}, [s] { return s->gravity; }, 2, 3},
        {"action_set_timeline_position", {7}, [s] { return s->timeline_position; }, 7, 9},
        {"action_set_timeline_speed", {2}, [s] { return s->timeline_speed; }, 2, 3},
        {"action_path_speed", {4}, [s] { return s->path_speed; }, 4, 5},
        {"action_set_score", {10}, [] { return Run_GetScore(); }, 10, 110},
        {"action_set_life", {2}, [] { return Run_GetLives(); }, 2, 5},
        {"action_set_health", {30}, [] { return Run_GetHealth(); }, 30, 80},
        {"action_set_alarm", {5, 0}, [s] { return s->GetAlarm(0); }, 5, 9},
        // A relative alarm that is off (-1) is set, not added to.
        {"action_set_alarm", {5, 1}, [s] { return s->GetAlarm(1); }, 5, 5},
    };
    for (bool relative : {false, true}) {
        for (const Case& c : cases) {
            // The start state every case counts from.
            self->SetPosition(10, 20);
            // All start values are set again for each case, because the case before has changed
            // some of them and a relative result depends on what it adds to.
            self->SetHSpeed(2);
            self->SetVSpeed(1);
            self->friction = 0.25f, self->gravity = 1, self->gravity_direction = 270;
            self->timeline_position = 2, self->timeline_speed = 1, self->path_speed = 1;
            // Alarm 0 is running and alarm 1 is off, which gives the two alarm cases their
            // different relative results.
            self->SetAlarm(0, 4);
            self->SetAlarm(1, -1);
            // Score, lives and health belong to the run and not to the instance, so they need
            // their own reset.
            Run_SetScore(100), Run_SetLives(3), Run_SetHealth(50);
            Act("action_set_relative", relative ? 1 : 0);
            // The argument count of Act is fixed at compile time, so the list is unpacked by its
            // size.
            if (c.args.size() == 1) Act(c.name, c.args[0]);
            if (c.args.size() == 2) Act(c.name, c.args[0], c.args[1]);
            EXPECT_NEAR(c.read(), relative ? c.relative : c.absolute, 1e-4)
                << c.name << (relative ? " relative" : " absolute") << " " << c.args[0];
            // The flag outlives the action that reads it. It holds until the next
            // action_set_relative, so a test that turns it on must turn it off before it expects
            // replacing again.
            EXPECT_EQ(Action_GetRelative(), relative) << "the flag stays as set";
        }
    }
    EXPECT_EQ(errors.Take(), "");
}

// The steps build on each other: each expected motion starts from what the call before left, so
// reordering them changes the numbers.
TEST_F(Actions, MotionAndSpriteActionsSetTheirFields) {
    ASSERT_NE(Start(), nullptr);
    Act("action_set_motion", 90, 4);
    EXPECT_NEAR(self->direction, 90, 1e-4);
    // Direction 90 points up while y grows downwards, so speed 4 becomes a vertical speed of -4.
    EXPECT_NEAR(self->vspeed, -4, 1e-4);
    Act("action_set_relative", 1);
    Act("action_set_motion", 0, 3);  // added as a vector
    EXPECT_NEAR(self->hspeed, 3, 1e-4);
    EXPECT_NEAR(self->vspeed, -4, 1e-4);
    // The motion (0, -4) plus (3, 0) is (3, -4), whose length is 5. Adding the speeds as plain
    // numbers would give 7.
    EXPECT_NEAR(self->speed, 5, 1e-4);
    Act("action_set_relative", 0);
    Act("action_reverse_xdir");
    Act("action_reverse_ydir");
    EXPECT_NEAR(self->hspeed, -3, 1e-4);
    EXPECT_NEAR(self->vspeed, 4, 1e-4);
    // Only the middle cell: the instance stops.
    Act("action_move", "000010000", 6);
    // The text has one character for each cell of a three by three grid, row by row, so index 4 is
    // the middle and index 5 the cell to its right. The middle cell overrides the speed argument:
    // 6 is passed and the speed is still 0.
    EXPECT_EQ(self->speed, 0.0f);
    // Only the right cell: direction 0 at the speed.
    Act("action_move", "000001000", 6);
    EXPECT_NEAR(self->direction, 0, 1e-4);
    EXPECT_NEAR(self->speed, 6, 1e-4);
    // No "1": nothing happens.
    Act("action_move", "000000000", 2);
    // Still the 6 of the previous call, not the 2 passed here.
    EXPECT_NEAR(self->speed, 6, 1e-4);
    EXPECT_EQ(errors.Take(), "");
    // Eight characters instead of nine: the text is refused with a message and the motion stays as
    // it was. The nine zeros before were accepted without one.
    Act("action_move", "00001000", 2);
    EXPECT_NE(errors.Take().find("Wrong argument to action_move()."), std::string::npos);
    EXPECT_NEAR(self->speed, 6, 1e-4);

    // The last argument 3 mirrors both axes, so the scales 2 and 3 are stored as -2 and -3. The
    // angle is not affected.
    Act("action_sprite_transform", 2, 3, 45, 3);
    EXPECT_EQ(self->image_xscale, -2.0f);
    EXPECT_EQ(self->image_yscale, -3.0f);
    EXPECT_EQ(self->image_angle, 45.0f);
    Act("action_sprite_colour", 0x00FF00, 0.5);
    EXPECT_EQ(self->image_blend, 0x00FF00u);
    EXPECT_EQ(self->image_alpha, 0.5f);
    // The third argument 0 leaves the timeline running after the call, and the fourth turns
    // looping on.
    Act("action_timeline_set", 0, 4, 0, 1);
    EXPECT_EQ(self->timeline_index, 0);
    EXPECT_EQ(self->timeline_position, 4.0f);
    EXPECT_EQ(self->timeline_running, 1);
    EXPECT_EQ(self->timeline_loop, 1);
    Act("action_timeline_stop");
    EXPECT_EQ(self->timeline_running, 0);
    // Stopping also rewinds, from position 4 back to 0.
    EXPECT_EQ(self->timeline_position, 0.0f);
}

// The trace grows over the whole test, so each check lists every event raised so far. An unchanged
// text means that the last call raised nothing.
TEST_F(Actions, LivesAndHealthRaiseTheirEventOnlyWhenTheyRunOut) {
    ASSERT_NE(Start(), nullptr);
    // The event needs a step from above zero to zero, so the lives must start positive.
    Run_SetLives(3);
    Act("action_set_life", 0);
    EXPECT_EQ(trace.Joined(), "nolives 100001");
    Act("action_set_life", 0);
    EXPECT_EQ(trace.Joined(), "nolives 100001") << "already out: nothing again";
    Run_SetHealth(10);
    Act("action_set_relative", 1);
    // 10 - 5 leaves 5, so there is no event yet. The second call reaches 0 and raises it.
    Act("action_set_health", -5);
    EXPECT_EQ(trace.Joined(), "nolives 100001");
    Act("action_set_health", -5);
    EXPECT_EQ(trace.Joined(), "nolives 100001 nohealth 100001");
}

TEST_F(Actions, TestsAnswerOneOrZero) {
    ASSERT_NE(Start(), nullptr);
    // The score, life and health cases compare against these values, with the current value on the
    // left.
    Run_SetScore(50), Run_SetLives(2), Run_SetHealth(75);
    struct Case {
        const char* name;
        std::vector<double> args;
        double expected;
    };
    // The last argument picks the comparison: 0 equal, 1 less, 2 greater. With score 50, {60, 1}
    // asks 50 < 60 and gives 1, while {60, 2} gives 0. The numbers 7 and 9 are accepted too and
    // give 1 for equal values. For alignment the instance is at (10, 20): steps 5 and 10 fit, step
    // 4 does not divide 10, and a step of 0 leaves that axis untested. The game has one room, so
    // there is no previous or next one.
    const Case cases[] = {
        {"action_if_score", {60, 1}, 1}, {"action_if_score", {60, 2}, 0}, {"action_if_score", {50, 0}, 1},
        {"action_if_life", {2, 7}, 1},   {"action_if_life", {1, 2}, 1},   {"action_if_health", {75, 1}, 0},
        {"action_if_number", {0, 1, 0}, 1}, {"action_if_number", {0, 1, 2}, 0},
        {"action_if_number", {0, 2, 1}, 1},
        {"action_if_dice", {1}, 1},      {"action_if_dice", {0.5}, 1},
        {"action_if_aligned", {5, 10}, 1}, {"action_if_aligned", {4, 0}, 0}, {"action_if_aligned", {0, 0}, 1},
        {"action_if_variable", {1, 2, 1}, 1}, {"action_if_variable", {1, 2, 2}, 0},
        {"action_if_variable", {2, 2, 3}, 1}, {"action_if_variable", {2, 2, 9}, 1},
        {"action_if_previous_room", {}, 0}, {"action_if_next_room", {}, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a case whose argument count matches none of the calls below fails
        // instead of passing by chance.
        double got = -1;
        if (c.args.empty()) got = Act(c.name).real();
        if (c.args.size() == 1) got = Act(c.name, c.args[0]).real();
        if (c.args.size() == 2) got = Act(c.name, c.args[0], c.args[1]).real();
        if (c.args.size() == 3) got = Act(c.name, c.args[0], c.args[1], c.args[2]).real();
        EXPECT_EQ(got, c.expected) << c.name << " " << (c.args.empty() ? 0 : c.args[0]);
    }
    // This action hands its argument back unchanged, even a text, and does not reduce it to one or
    // zero.
    EXPECT_EQ(Act("action_if", "text").text(), "text");
}

TEST_F(Actions, CreatingAndDestroyingInstances) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(CallAs(self, self, "instance_number", 0).real(), 1);
    Act("action_set_relative", 1);
    // With the flag on, the point (5, 5) counts from the caller at (10, 20), so the new instance
    // stands at (15, 25). Speed 3 in direction 90 gives a vertical speed of -3.
    Act("action_create_object_motion", 0, 5, 5, 3, 90);
    Act("action_set_relative", 0);
    EXPECT_EQ(CallAs(self, self, "instance_number", 0).real(), 2);
    // Positions count from 0, so 1 asks for the second instance of object 0. The answer is an id
    // held as a real number, which is converted before the lookup.
    CInstance* made = Instance_FindById(int32_t(CallAs(self, self, "instance_find", 0, 1).real()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->x, 15.0f);
    EXPECT_EQ(made->y, 25.0f);
    EXPECT_NEAR(made->vspeed, -3, 1e-4);
    EXPECT_EQ(made->created, 1);
    EXPECT_EQ(errors.Take(), "");
    Act("action_create_object", 7, 0, 0);
    EXPECT_NE(errors.Take().find("Creating instance for non-existing object: 7"), std::string::npos);
    Act("action_create_object_random", 7, 8, -1, 9, 0, 0);  // none exists: silently nothing
    EXPECT_EQ(errors.Take(), "");
    // Neither of the two failed creations has added an instance.
    EXPECT_EQ(CallAs(self, self, "instance_number", 0).real(), 2);
    Act("action_kill_object");
    // Killing only marks the instance during the call. The object is still there, so its field can
    // be read here.
    EXPECT_EQ(self->marked, 1);
}

TEST_F(Actions, MissingResourcesAreReportedWithoutACrash) {
    ASSERT_NE(Start(), nullptr);
    // The calls differ in the number and type of their arguments, so each case keeps a whole call
    // instead of a list of numbers.
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[this] { Act("action_draw_sprite", 40, 0, 0, 0); }, "Trying to draw a non-existing sprite."},
        {[this] { Act("action_draw_background", 40, 0, 0, 1); }, "Trying to draw a non-existing background."},
        {[this] { Act("action_replace_sprite", 40, "a.png", 1); }, "Trying to replace non-existing resource."},
        {[this] { Act("action_replace_sound", 40, "a.wav"); }, "Trying to replace non-existing resource."},
        {[this] { Act("action_replace_background", 40, "a.png"); }, "Trying to replace non-existing resource."},
        {[this] { Act("action_webpage", ""); }, "Failed to open the webpage."},
    };
    for (const Case& c : cases) {
        c.call();
        // Take() also empties the captured text, so each case is judged by its own message. The
        // message is searched for because the report may hold more text around it.
        EXPECT_NE(errors.Take().find(c.message), std::string::npos) << c.message;
    }
    // Silent answers: a missing life-image sprite draws nothing; a missing legacy sound is not playing.
    Act("action_draw_life_images", 0, 0, 40);
    EXPECT_EQ(Act("action_if_sound", 40).real(), 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Actions, ParticleTablesStartAtZeroAndTheSystemFillsThemWithMinusOne) {
    ASSERT_NE(Start(), nullptr);
    // These checks must come before the system is created, since creating it overwrites all 16
    // entries of both tables.
    EXPECT_EQ(Action_GetParticleSystem(), -1);
    for (int32_t k = 0; k < 16; ++k) {
        EXPECT_EQ(Action_GetParticleType(k), 0);
        EXPECT_EQ(Action_GetParticleEmitter(k), 0);
    }
    Act("action_partsyst_create", 5);
    // The id is kept because the getter answers -1 once the system is destroyed, and the last
    // checks still ask about this system.
    const int32_t system = Action_GetParticleSystem();
    ASSERT_GE(system, 0);
    EXPECT_TRUE(ParticleSystem_Exists(system));
    for (int32_t k = 0; k < 16; ++k) {
        EXPECT_EQ(Action_GetParticleType(k), -1);
        EXPECT_EQ(Action_GetParticleEmitter(k), -1);
    }
    // An emitter used before it is made.
    Act("action_partemit_burst", 3, 0, 10);
    // Entry 3 is inside the table but still -1, the mark of an emitter not yet made, so this is
    // reported, unlike the numbers outside 0 to 15 below.
    EXPECT_NE(errors.Take().find("The particle emitter must first be created."), std::string::npos);
    // Numbers beyond 15 have no entry: nothing happens and nothing is reported.
    Act("action_parttype_life", 16, 5, 10);
    Act("action_partemit_create", 16, 0, 0, 10, 0, 10);
    Act("action_partemit_burst", 16, 0, 10);
    Act("action_partemit_destroy", -1);
    EXPECT_EQ(errors.Take(), "");
    // None of the calls above has produced a particle, so the count of 7 further down comes from
    // the last burst alone.
    EXPECT_EQ(ParticleSystem_CountParticles(system), 0);

    // A type and an emitter made by their actions, then a burst.
    Act("action_parttype_create", 2, 0, -1, 1, 1, 0);
    Act("action_parttype_life", 2, 100, 100);
    Act("action_partemit_create", 1, 0, 100, 110, 100, 110);
    EXPECT_GE(Action_GetParticleType(2), 0);
    EXPECT_GE(Action_GetParticleEmitter(1), 0);
    // The 1 and 2 are entry numbers in the action tables, not the ids that the particle functions
    // use. A positive count creates exactly that many particles at once.
    Act("action_partemit_burst", 1, 2, 7);
    EXPECT_EQ(ParticleSystem_CountParticles(system), 7);
    Act("action_partsyst_clear");
    EXPECT_EQ(ParticleSystem_CountParticles(system), 0);
    Act("action_partsyst_destroy");
    EXPECT_EQ(Action_GetParticleSystem(), -1);
    EXPECT_FALSE(ParticleSystem_Exists(system));
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Actions, CaptionsAreSetAndMarkedChanged) {
    ASSERT_NE(Start(), nullptr);
    // Cleared first, so that the last check proves the action itself sets the mark.
    Run_SetScoreCaptionSet(false);
    // The arguments are three pairs of a show switch and a caption, for score, lives and health.
    // The lives caption is stored although its switch is 0.
    Act("action_set_caption", 1, "Points: ", 0, "Ships: ", 1, "Shield: ");
    EXPECT_TRUE(Run_GetShowScore());
    EXPECT_FALSE(Run_GetShowLives());
    EXPECT_TRUE(Run_GetShowHealth());
    EXPECT_EQ(test::Text(*Run_CaptionScore()), "Points: ");
    EXPECT_EQ(test::Text(*Run_CaptionLives()), "Ships: ");
    EXPECT_EQ(test::Text(*Run_CaptionHealth()), "Shield: ");
    EXPECT_TRUE(Run_GetScoreCaptionSet());
}

TEST_F(Actions, APathStartsAtItsOwnPointUnlessRelative) {
    // Added before Start() writes and loads the file. As the first path it has index 0, the number
    // passed to the action below.
    Writer::Path& path = file.Paths().Add("pth_line");
    path.closed = 0;
    // Each point is x, y and speed, so the path is a level line from (100, 200) to (300, 200).
    path.points = {{100, 200, 100}, {300, 200, 100}};
    withPaths = true;
    ASSERT_NE(Start(), nullptr);
    struct Case {
        int32_t relative;
        float x, y;
    };
    // Relative is the action's own fourth argument here, not the flag of action_set_relative. With
    // 0 the instance jumps to the path's first point, and with 1 it stays at (10, 20).
    for (const Case c : {Case{0, 100, 200}, Case{1, 10, 20}}) {
        // The first case has moved the instance to the path, so the second needs its place back.
        self->SetPosition(10, 20);
        Act("action_path", 0, 4, 0, c.relative);
        EXPECT_EQ(self->path_index, 0);
        EXPECT_EQ(self->path_speed, 4.0f);
        EXPECT_EQ(self->x, c.x) << "relative " << c.relative;
        EXPECT_EQ(self->y, c.y) << "relative " << c.relative;
    }
    Act("action_path_end");
    EXPECT_EQ(self->path_index, -1);
}

TEST_F(Actions, CallsWithoutACallerOrWithTooFewArgumentsDoNothing) {
    ASSERT_NE(Start(), nullptr);
    // The start values differ from what the calls would set, 7 against 3 and hidden against shown,
    // so a call that took effect would be seen.
    Run_SetScore(7);
    Run_SetShowScore(false);
    // The score is not part of an instance, yet the action still does nothing without a caller.
    CallAs(nullptr, nullptr, "action_set_score", 3);
    CallAs(nullptr, nullptr, "action_move_to", 1, 2);
    CallAs(nullptr, nullptr, "action_kill_object");
    EXPECT_EQ(Run_GetScore(), 7);
    // These calls have a caller but fewer arguments than registered, for example two of the six
    // for the caption. None is carried out in part: the show switch stays off although its own
    // argument was given.
    Act("action_set_score");
    Act("action_move_to", 1);
    Act("action_execute_script", 0);
    Act("action_set_caption", 1, "x");
    EXPECT_EQ(Run_GetScore(), 7);
    EXPECT_EQ(self->x, 10.0f);
    EXPECT_FALSE(Run_GetShowScore());
    // Shows that the kill without a caller did not fall back on the existing instance.
    EXPECT_EQ(self->marked, 0);
    EXPECT_EQ(errors.Take(), "");
}
