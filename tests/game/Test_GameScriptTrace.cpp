// The shared scripts run under their own trace names, and the line search makes the number of
// line tests its halving promises.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Files/Code/Code_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;
namespace obj = game::obj;
namespace rm = game::rm;

constexpr int32_t kSprController = 444;
constexpr int32_t kThing = obj::obj_Tree1;

// Stands in for one built-in while it lives: records, for every call, the trace name of the
// compiled function that made it, then runs the built-in.
class BuiltinSpy {
public:
    explicit BuiltinSpy(const char* name) : m_name(name) {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
        Code_Function_Get(id, nullptr, &s_original, nullptr, nullptr);
        s_callers.clear();
        Code_Function_Replace(name, &BuiltinSpy::Run);
    }
    ~BuiltinSpy() { Code_Function_Replace(m_name, s_original); }
    BuiltinSpy(const BuiltinSpy&) = delete;
    BuiltinSpy& operator=(const BuiltinSpy&) = delete;

    static const std::vector<std::string>& Callers() { return s_callers; }

private:
    static void Run(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
        std::string caller = "<none>";
        for (TraceFrame* f = TraceFrame_Head(); f; f = f->previous) {
            if (f->name && std::string(f->name).rfind("qvl_", 0) == 0) {
                caller = f->name;
                break;
            }
        }
        s_callers.push_back(caller);
        s_original(result, self, other, argc, args);
    }
    const char* m_name;
    static inline BuiltinFunctionPtr s_original = nullptr;
    static inline std::vector<std::string> s_callers;
};

class GameScriptTrace : public GameTest {
protected:
    void StartRoom() {
        file.Objects()[kThing].sprite = kSprController;
        // The borrowed props have events and bodies of their own now; here they only stand.
        for (int32_t borrowed : {kThing, int32_t(obj::obj_Dumpster)}) {
            Passive(borrowed);
            file.Objects()[size_t(borrowed)].usesPhysics = 0;
        }
        Place(kThing, 100, 100);
        Place(obj::obj_Dumpster, 500, 0);
        Passive(obj::obj_Sun);  // only the sun point is read
        Place(obj::obj_Sun, 0, 0);
        file.Objects()[obj::obj_Dumpster].sprite = kSprController;
        beforeStart = [] {
            SetGlobal("ShadowQuality", 3);
            SetGlobal("Mission", 0);
            SetGlobal("Intro", 0);
            SetGlobal("Hint", 0);
            SetGlobal("PrevHint", 0);
            // The cut-scene started below loads its pages in the language of the game.
            SetGlobal("Language", "ENG");
            const char* keys[] = {"KeyW", "KeyA", "KeyS", "KeyD", "KeyShift"};
            for (const char* key : keys) SetGlobal(key, 87);
        };
        Start();
        Frames(1);
        thing = First(kThing);
    }
    CInstance* thing = nullptr;
};

// ⌊log2 D⌋ + 2 line tests for a segment whose longer axis spans D pixels, one when nothing is met
// or when D is below 1.
TEST_F(GameScriptTrace, LineSearchCountsItsLineTests) {
    StartRoom();
    const struct {
        double x1, y1, x2, y2;
        size_t calls;
    } table[] = {
        {0, 32, 1000, 32, 11},   // through the block at x 500
        {0, 32, 1000, 40, 11},
        {0, 32, 600, 32, 11},    // D 600: 9 + 2
        {0, 32, 520, 32, 11},    // D 520: 9 + 2
        {0, 32, 64, 32, 1},      // misses: one test
        {510, 32, 510.5, 32.5, 1},  // under a pixel: the one test, unrefined
    };
    for (const auto& row : table) {
        BuiltinSpy spy("collision_line");
        CallAs(thing, game::qvl_Script_collision_line_first, row.x1, row.y1, row.x2, row.y2, obj::obj_Dumpster, false,
               true);
        EXPECT_EQ(spy.Callers().size(), row.calls) << row.x1 << " to " << row.x2;
        for (const std::string& c : spy.Callers()) EXPECT_EQ(c, "qvl_Script_collision_line_first");
    }
}

// Each script as it reaches the engine: the built-in it calls sees its trace name.
TEST_F(GameScriptTrace, ScriptsRunUnderTheirTraceNames) {
    StartRoom();
    struct Case {
        const char* builtin;
        const char* trace;
        std::function<void()> run;
    };
    const std::vector<Case> table = {
        {"ds_priority_create", "qvl_Script_instance_nth_nearest",
         [&] { CallAs(thing, game::qvl_Script_instance_nth_nearest, obj::obj_Dumpster, 0, 0, 1, 0, -4); }},
        {"position_meeting", "qvl_Script_col_check", [&] { CallAs(thing, game::qvl_Script_col_check, kThing); }},
        {"draw_sprite_ext", "qvl_Script_draw_offset_shadow",
         [&] { CallAs(thing, game::qvl_Script_draw_offset_shadow); }},
        {"draw_text_transformed", "qvl_Script_draw_text_shadow",
         [&] { CallAs(thing, game::qvl_Script_draw_text_shadow, 0, 0, 0, 0, 1, "a", 0); }},
        {"draw_triangle_colour", "qvl_Script_scr_ring",
         [&] { CallAs(thing, game::qvl_Script_scr_ring, 0, 0, 10, 5, 10, 1, 0, 360, 1, 0); }},
        {"draw_primitive_end", "qvl_Script_draw_sprite_warp",
         [&] { CallAs(thing, game::qvl_Script_draw_sprite_warp, -1, 0, 0, 1, 0, 0, 1, 1, 1, 1); }},
        {"instance_exists", "qvl_Script_room_fade", [&] { CallAs(thing, game::qvl_Script_room_fade, 1); }},
        {"instance_exists", "qvl_Script_show_cutscene",
         [&] { CallAs(thing, game::qvl_Script_show_cutscene, "1-1", "1-2", 1, 0); }},
        {"instance_create", "qvl_Script_say_show",
         [&] { CallAs(thing, game::qvl_Script_say_show, 150, 0, -100, "a"); }},
        {"keyboard_check", "qvl_Script_scr_Hints", [&] { CallAs(thing, game::qvl_Script_scr_Hints); }},
        {"instance_exists", "qvl_Object_obj_Say_Step_0", [&] { Frames(1); }},
        {"draw_set_font", "qvl_Object_obj_Say_Draw_0", [&] { Frames(1); }},
        {"point_distance", "qvl_Script_draw_shadow",
         [&] {
             SetVar(First(obj::obj_Sun), "rx", 88000);
             SetVar(First(obj::obj_Sun), "ry", 0);
             SetVar(thing, "vx", 0);
             SetVar(thing, "vy", 0);
             SetVar(thing, "Height", 0);
             SetVar(thing, "Shadow", 2);
             SetVar(thing, "ShadowSprite", game::spr_ShadowMan);
             CallAs(thing, game::qvl_Script_draw_shadow);
         }},
    };
    for (const Case& c : table) {
        BuiltinSpy spy(c.builtin);
        c.run();
        ASSERT_FALSE(spy.Callers().empty()) << c.trace;
        bool seen = false;
        for (const std::string& caller : spy.Callers()) seen = seen || caller == c.trace;
        EXPECT_TRUE(seen) << c.trace << " called " << c.builtin << " as " << spy.Callers()[0];
        EXPECT_EQ(errors.Take(), "") << c.trace;
    }
}

}  // namespace
