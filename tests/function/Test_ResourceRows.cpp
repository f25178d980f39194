// The resource rows over every kind of resource: existence, names, lookup by name, and getters on
// a valid index, a freed one and one out of range; then the changes of objects, rooms and
// timelines, and asset_get_type.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Runner/Runner_Lookups.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Timeline/Timeline_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"

using fntest::Call;
using fntest::Val;

namespace {

// Gives each test a game whose data file the test fills in first: resources are added to the file,
// LoadAndPrepare turns them into live ones, and the built-ins then work on those. Indices follow
// the order of adding within a kind, so the first object and the first room are both 0.
class ResourceRows : public test::TracedGameTest {
protected:
    // The built-ins have to be in the table before a test can reach them by name through Call.
    ResourceRows() {
        test::UseBuiltinTable();
        Runner_InstallHooks();
    }
    // Timelines, paths, backgrounds and sprites made by a test live in stores shared by the whole
    // process, not in the fixture, so they are released here. Otherwise the next test would start
    // with them.
    ~ResourceRows() override {
        Timeline_Release();
        Path_Free();
        Background_Free();
        Sprite_FreeAll();
    }
};

}  // namespace

TEST_F(ResourceRows, ValidFreedAndOutOfRangeIndicesGiveTheirAnswers) {
    // One script, object and room come from the data file. The script row below depends on this,
    // because its make function creates nothing and simply answers index 0.
    file.Scripts().Add("scr_walk");
    file.Objects().Add("obj_car");
    file.Rooms().Add("rm_street");
    game.LoadAndPrepare(file);
    struct Kind {
        const char* prefix;
        std::function<int32_t()> make;     // a new resource's index
        const char* deleter;               // null: it cannot be freed
        const char* getter;                // a getter of one argument
        double valid;                      // its answer for the new resource
        double missing;                    // and for a missing one
    };
    // The getter's answers are chosen per kind. A background is made 8 wide, so its width reads 8,
    // while a new sprite, path or timeline is empty and reads 0. A new object has no sprite and
    // answers -1, the same as a missing one, so for objects the exists check is what tells the two
    // apart. Rooms and scripts use their exists function as the getter, which is why missing is 0
    // there.
    const Kind kinds[] = {
        {"sprite", [] { return Sprite_New(); }, "sprite_delete", "sprite_get_number", 0, -1},
        {"background", [] { return int32_t(Call("background_create_color", 8, 4, 255).real()); }, "background_delete",
         "background_get_width", 8, -1},
        {"path", [] { return int32_t(Call("path_add").real()); }, "path_delete", "path_get_number", 0, -1},
        {"timeline", [] { return int32_t(Call("timeline_add").real()); }, "timeline_delete", "timeline_size", 0, -1},
        {"object", [] { return int32_t(Call("object_add").real()); }, "object_delete", "object_get_sprite", -1, -1},
        {"room", [] { return int32_t(Call("room_add").real()); }, nullptr, "room_exists", 1, 0},
        {"script", [] { return 0; }, nullptr, "script_exists", 1, 0},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.prefix);
        const std::string prefix = k.prefix;
        const int32_t index = k.make();
        ASSERT_GE(index, 0);
        // The name is read back and not assumed, since new resources get generated names. The
        // short form, such as path_name, must agree with path_get_name.
        const std::string name = Call((prefix + "_get_name").c_str(), index).text();
        EXPECT_EQ(Call((prefix + "_name").c_str(), index).text(), name);
        // Sprites are left out of the lookup by name; for the other six kinds the name has to lead
        // back to the same index.
        if (prefix != "sprite") EXPECT_EQ(Call("asset_get_index", name).real(), index) << name;
        EXPECT_EQ(Call((prefix + "_exists").c_str(), index).real(), 1);
        EXPECT_EQ(Call(k.getter, index).real(), k.valid);
        for (int32_t outside : {-1, 99999}) {
            EXPECT_EQ(Call((prefix + "_exists").c_str(), outside).real(), 0);
            EXPECT_EQ(Call((prefix + "_get_name").c_str(), outside).text(), "<undefined>");
            EXPECT_EQ(Call(k.getter, outside).real(), k.missing);
        }
        // Rooms and scripts have no deleter here, so their checks end with the out-of-range
        // indices.
        if (!k.deleter) continue;
        Call(k.deleter, index);
        EXPECT_EQ(Call((prefix + "_exists").c_str(), index).real(), 0) << "freed";
        // A freed index must answer exactly like one that was never in use, not with the old
        // resource's value.
        EXPECT_EQ(Call(k.getter, index).real(), k.missing) << "freed";
    }
    // Asking about missing resources is silent, whereas deleting one reports an error and answers
    // 0. Each Take expects one message alone, so it has to be called after each failing delete.
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(Call("path_delete", 99).real(), 0);
    EXPECT_EQ(errors.Take(), "Trying to delete non-existing path.");
    EXPECT_EQ(Call("timeline_delete", 99).real(), 0);
    EXPECT_EQ(errors.Take(), "Trying to delete non-existing timeline.");
    EXPECT_EQ(Call("object_delete", 99).real(), 0);
    EXPECT_EQ(errors.Take(), "Trying to delete non-existing object.");
}

TEST_F(ResourceRows, MissingSoundsAndFontsAnswerTheirDefaults) {
    // No sound or font is added, so index 0 is as missing as -1 and 500. The calls in this loop
    // must not report errors either, because the Take after the loop expects the message of
    // sound_delete alone.
    for (int32_t index : {-1, 0, 500}) {
        EXPECT_EQ(Call("sound_exists", index).real(), 0);
        EXPECT_EQ(Call("sound_get_name", index).text(), "<undefined>");
        EXPECT_EQ(Call("sound_get_kind", index).real(), -1);
        EXPECT_EQ(Call("sound_get_preload", index).real(), 0);
        EXPECT_EQ(Call("sound_replace", index, "x.wav", 0, true).real(), 0);
        EXPECT_EQ(Call("font_exists", index).real(), 0);
        EXPECT_EQ(Call("font_get_size", index).real(), 0);
        EXPECT_EQ(Call("font_get_first", index).real(), -1);
        EXPECT_EQ(Call("font_get_fontname", index).text(), "");
    }
    EXPECT_EQ(Call("sound_delete", 3).real(), 0);
    EXPECT_EQ(errors.Take(), "Trying to delete non-existing sound.");
    // Four calls follow but the console receives two messages, run together because no line break
    // is printed after them. These go to the console and not to the collected errors.
    test::ConsoleCapture console;
    EXPECT_EQ(Call("sprite_add_sprite", 0).real(), -1);
    EXPECT_EQ(Call("background_replace_background", 0, 1).real(), -1);
    EXPECT_EQ(Call("sprite_set_cache_size", 0, 10).real(), 0);
    EXPECT_EQ(Call("sprite_replace", 42, "x.png", 1, false, false, 0, 0).real(), -1);
    EXPECT_EQ(console.Text(), "unsupported functionunsupported function");
}

TEST_F(ResourceRows, ObjectRecordsChangeAndRefuseACycleOfParents) {
    // Builds the chain 2 -> 1 -> 0: obj_top has parent 1 and obj_mid has parent 0. Object 0 is
    // therefore an ancestor of 2 through two steps.
    file.Objects().Add("obj_base");
    file.Objects().Add("obj_mid").parent = 0;
    file.Objects().Add("obj_top").parent = 1;
    game.LoadAndPrepare(file);
    EXPECT_EQ(Call("object_is_ancestor", 2, 0).real(), 1);
    EXPECT_EQ(Call("object_is_ancestor", 0, 0).real(), 0) << "not its own ancestor";
    EXPECT_EQ(Call("object_is_ancestor", 0, 2).real(), 0);
    // Object 2 already descends from 0, so this would close the loop 0 -> 2 -> 1 -> 0 and a walk
    // up the parents would not end. The call is refused and the old parent stays.
    Call("object_set_parent", 0, 2);
    EXPECT_EQ(errors.Take(), "Creating a cycle in the parent relation.");
    EXPECT_EQ(Call("object_get_parent", 0).real(), kObjectNoParent) << "unchanged, as the data file has it";
    Call("object_set_parent", 0, 77);
    EXPECT_EQ(errors.Take(), "Setting a non-existing parent.");
    // A negative parent removes the link instead of being reported as non-existing: -5 reads back
    // as -1, and object 2 then no longer reaches 0.
    Call("object_set_parent", 2, -5);
    EXPECT_EQ(Call("object_get_parent", 2).real(), -1);
    EXPECT_EQ(Call("object_is_ancestor", 2, 0).real(), 0);

    struct Flag {
        const char* setter;
        const char* getter;
    };
    // Each flag is switched on and then off, so a getter stuck at one value cannot pass. Object 50
    // does not exist: the setter leaves no error and the getter answers 0.
    for (const Flag& f : {Flag{"object_set_solid", "object_get_solid"}, Flag{"object_set_visible", "object_get_visible"},
                          Flag{"object_set_persistent", "object_get_persistent"}}) {
        Call(f.setter, 1, true);
        EXPECT_EQ(Call(f.getter, 1).real(), 1) << f.getter;
        Call(f.setter, 1, false);
        EXPECT_EQ(Call(f.getter, 1).real(), 0) << f.getter;
        Call(f.setter, 50, true);  // nothing to change
        EXPECT_EQ(Call(f.getter, 50).real(), 0) << f.getter;
    }
    // This test makes no sprite 7 or 8, yet both numbers read back, so the setters store an index
    // without checking that the sprite exists.
    Call("object_set_sprite", 1, 7);
    Call("object_set_mask", 1, 8);
    Call("object_set_depth", 1, -20);
    EXPECT_EQ(Call("object_get_sprite", 1).real(), 7);
    EXPECT_EQ(Call("object_get_mask", 1).real(), 8);
    EXPECT_EQ(Call("object_get_depth", 1).real(), -20);
    EXPECT_EQ(Call("object_get_physics", 1).real(), 0);
    // Covers everything since the non-existing parent was reported, including the calls on object
    // 50.
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(ResourceRows, RoomSettersChangeTheStoredRoomOnly) {
    file.Rooms().Add("rm_a");
    game.LoadAndPrepare(file);
    Call("room_set_width", 0, 1234);
    Call("room_set_caption", 0, "Harbour");
    Call("room_set_background_colour", 0, 0x00FF00, false);
    // Slot 2 gets picture index 5. Of its four flags, visible, foreground and horizontal tiling
    // are true and vertical tiling is false, so their sum checked below is 3.
    Call("room_set_background", 0, 2, true, true, 5, 10, 20, true, false, 1.5, -2, 0.5);
    Call("room_set_view", 0, 1, true, 1, 2, 300, 200, 3, 4, 600, 400, 32, 16, -1, 5, 7);
    Call("room_set_view_enabled", 0, true);
    // These slots are to be ignored. Each number passed is 9, so a write that landed in a real
    // slot would be found by the loop at the end, which looks for index 9.
    for (int32_t slot : {-1, 8}) Call("room_set_background", 0, slot, true, true, 9, 9, 9, true, true, 9, 9, 9);
    Call("room_set_width", 7, 99);  // no such room
    // The results are read from the stored room's fields directly, so a setter and a getter that
    // were wrong in the same way could not hide each other.
    const CRoom* room = Room_Get(0);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->width, 1234);
    EXPECT_STREQ(room->caption, "Harbour");
    EXPECT_EQ(room->colour, 0x00FF00u);
    EXPECT_EQ(room->showColour, 0);
    const RoomBackground& b = *room->backgrounds[2];
    EXPECT_EQ(b.visible + b.foreground + b.tileHorizontal + b.tileVertical, 3);
    EXPECT_EQ(b.index, 5);
    EXPECT_FLOAT_EQ(b.hspeed, 1.5f);
    EXPECT_FLOAT_EQ(b.alpha, 0.5f);
    // The scale is not among the arguments of room_set_background, so it has to keep its 1.0.
    EXPECT_FLOAT_EQ(b.xscale, 1.0f);
    const RoomView& v = *room->views[1];
    EXPECT_EQ(v.wport, 600);
    EXPECT_FLOAT_EQ(v.wview, 300.0f);
    EXPECT_EQ(v.object, 7);
    EXPECT_EQ(room->viewsEnabled, 1);
    for (int32_t n = 0; n < kRoomBackgroundCount; ++n) EXPECT_NE(room->backgrounds[n]->index, 9) << n;
}

TEST_F(ResourceRows, TimelineMomentsBySteps) {
    game.LoadAndPrepare(file);
    const double t = Call("timeline_add").real();
    EXPECT_EQ(Call("timeline_max_moment", t).real(), 0) << "an empty timeline";
    // The later step is added first. The maximum must then be 20, the highest step, and not 5, the
    // step added last; clearing step 20 brings it down to 5.
    Call("timeline_moment_add_script", t, 20, 1);
    Call("timeline_moment_add_script", t, 5, 2);
    EXPECT_EQ(Call("timeline_size", t).real(), 2);
    EXPECT_EQ(Call("timeline_max_moment", t).real(), 20);
    Call("timeline_moment_clear", t, 20);
    EXPECT_EQ(Call("timeline_max_moment", t).real(), 5);
    Call("timeline_clear", t);
    EXPECT_EQ(Call("timeline_size", t).real(), 0);
    // A missing timeline answers -1, which keeps it apart from an empty one with 0.
    EXPECT_EQ(Call("timeline_max_moment", 99).real(), -1);
}

TEST_F(ResourceRows, AssetTypesInTheirOrderAndConstantsByName) {
    file.Objects().Add("thing");
    file.Rooms().Add("thing_room");
    file.Scripts().Add("scr_thing");
    game.LoadAndPrepare(file);
    // A constant is not an asset but shares the lookup by name: asset_get_index gives its value
    // 42, while asset_get_type answers -1 as for an unknown name.
    Constant_AddReal("c_answer", 42);
    const int32_t path = int32_t(Call("path_add").real());
    const std::string pathName = Call("path_get_name", path).text();
    struct Case {
        std::string name;
        double type;
    };
    for (const Case& c : {Case{"thing", 0}, Case{"thing_room", 3}, Case{"scr_thing", 6}, Case{pathName, 5},
                          Case{"c_answer", -1}, Case{"nothing", -1}})
        EXPECT_EQ(Call("asset_get_type", c.name).real(), c.type) << c.name;
    EXPECT_EQ(Call("asset_get_index", "c_answer").real(), 42);
    // Indices count within a kind, so this room is 0 just as the object "thing" is.
    EXPECT_EQ(Call("asset_get_index", "thing_room").real(), 0);
    EXPECT_EQ(Call("asset_get_index", "nothing").real(), -1);
}
