// The layer and tilemap built-ins: their registration in order, layers and elements through
// scripts, the target room, and the tilemap cell built-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Header.h"
#include "Files/Function/Function_Layers_Support.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"

using namespace fntest;

namespace {

// argc is the count given at registration, not a strict rule for calls: layer_create is listed
// with 2 and layer_tile_exists with 2, yet both are called with one argument further down.
struct Expected {
    const char* name;
    int32_t argc;
};

// Every built-in of the module with its argument count, in registration order.
const Expected kLayerBuiltins[] = {
    {"layer_get_id", 1}, {"layer_get_id_at_depth", 1}, {"layer_get_depth", 1}, {"layer_create", 2},
    {"layer_destroy", 1}, {"layer_destroy_instances", 1}, {"layer_add_instance", 2}, {"layer_has_instance", 2},
    {"layer_set_visible", 2}, {"layer_get_visible", 1}, {"layer_exists", 1}, {"layer_x", 2}, {"layer_y", 2},
    {"layer_get_x", 1}, {"layer_get_y", 1}, {"layer_hspeed", 2}, {"layer_vspeed", 2}, {"layer_get_hspeed", 1},
    {"layer_get_vspeed", 1}, {"layer_script_begin", 2}, {"layer_script_end", 2}, {"layer_shader", 2},
    {"layer_get_script_begin", 1}, {"layer_get_script_end", 1}, {"layer_get_shader", 1},
    {"layer_set_target_room", 1}, {"layer_get_target_room", 0}, {"layer_reset_target_room", 0},
    {"layer_get_all", 0}, {"layer_get_all_elements", 1}, {"layer_get_name", 1}, {"layer_depth", 2},
    {"layer_get_element_layer", 1}, {"layer_get_element_type", 1}, {"layer_element_move", 2},
    {"layer_force_draw_depth", 2}, {"layer_is_draw_depth_forced", 0}, {"layer_get_forced_depth", 0},
    {"layer_background_get_id", 1}, {"layer_background_exists", 2}, {"layer_background_create", 2},
    {"layer_background_destroy", 1}, {"layer_background_visible", 2}, {"layer_background_htiled", 2},
    {"layer_background_vtiled", 2}, {"layer_background_xscale", 2}, {"layer_background_yscale", 2},
    {"layer_background_stretch", 2}, {"layer_background_blend", 2}, {"layer_background_alpha", 2},
    {"layer_background_index", 2}, {"layer_background_speed", 2}, {"layer_background_sprite", 2},
    {"layer_background_change", 2}, {"layer_background_get_visible", 1}, {"layer_background_get_sprite", 1},
    {"layer_background_get_htiled", 1}, {"layer_background_get_vtiled", 1}, {"layer_background_get_xscale", 1},
    {"layer_background_get_yscale", 1}, {"layer_background_get_stretch", 1}, {"layer_background_get_blend", 1},
    {"layer_background_get_alpha", 1}, {"layer_background_get_index", 1}, {"layer_background_get_speed", 1},
    {"layer_sprite_get_id", 2}, {"layer_sprite_exists", 2}, {"layer_sprite_create", 4},
    {"layer_sprite_destroy", 1}, {"layer_sprite_change", 2}, {"layer_sprite_index", 2},
    {"layer_sprite_speed", 2}, {"layer_sprite_xscale", 2}, {"layer_sprite_yscale", 2},
    {"layer_sprite_angle", 2}, {"layer_sprite_blend", 2}, {"layer_sprite_alpha", 2}, {"layer_sprite_x", 2},
    {"layer_sprite_y", 2}, {"layer_sprite_get_sprite", 1}, {"layer_sprite_get_index", 1},
    {"layer_sprite_get_speed", 1}, {"layer_sprite_get_xscale", 1}, {"layer_sprite_get_yscale", 1},
    {"layer_sprite_get_angle", 1}, {"layer_sprite_get_blend", 1}, {"layer_sprite_get_alpha", 1},
    {"layer_sprite_get_x", 1}, {"layer_sprite_get_y", 1}, {"instance_activate_layer", 1},
    {"instance_deactivate_layer", 1}, {"layer_tilemap_get_id", 1}, {"layer_tilemap_exists", 2},
    {"layer_tilemap_create", 6}, {"layer_tilemap_destroy", 1}, {"tilemap_tileset", 2}, {"tilemap_x", 2},
    {"tilemap_y", 2}, {"tilemap_set", 4}, {"tilemap_set_at_pixel", 4}, {"tilemap_get_tileset", 1},
    {"tilemap_get_tile_width", 1}, {"tilemap_get_tile_height", 1}, {"tilemap_get_width", 1},
    {"tilemap_get_height", 1}, {"tilemap_get_x", 1}, {"tilemap_get_y", 1}, {"tilemap_get", 3},
    {"tilemap_get_at_pixel", 3}, {"tilemap_get_cell_x_at_pixel", 3}, {"tilemap_get_cell_y_at_pixel", 3},
    {"tilemap_clear", 2}, {"draw_tilemap", 3}, {"draw_tile", 5}, {"tilemap_set_global_mask", 1},
    {"tilemap_get_global_mask", 0}, {"tilemap_set_mask", 2}, {"tilemap_get_mask", 1}, {"tilemap_get_frame", 1},
    {"tile_set_empty", 1}, {"tile_set_index", 2}, {"tile_set_flip", 2}, {"tile_set_mirror", 2},
    {"tile_set_rotate", 2}, {"tile_get_empty", 1}, {"tile_get_index", 1}, {"tile_get_flip", 1},
    {"tile_get_mirror", 1}, {"tile_get_rotate", 1}, {"layer_tile_exists", 2}, {"layer_tile_create", 8},
    {"layer_tile_destroy", 1}, {"layer_tile_change", 2}, {"layer_tile_xscale", 2}, {"layer_tile_yscale", 2},
    {"layer_tile_blend", 2}, {"layer_tile_alpha", 2}, {"layer_tile_x", 2}, {"layer_tile_y", 2},
    {"layer_tile_region", 5}, {"layer_tile_visible", 2}, {"layer_tile_get_sprite", 1},
    {"layer_tile_get_xscale", 1}, {"layer_tile_get_yscale", 1}, {"layer_tile_get_blend", 1},
    {"layer_tile_get_alpha", 1}, {"layer_tile_get_x", 1}, {"layer_tile_get_y", 1}, {"layer_tile_get_region", 1},
    {"layer_tile_get_visible", 1}, {"layer_instance_get_instance", 1},
};

TEST(LayerBuiltinRegistration, NamesAndArgumentCountsInOrder) {
    ScopedBuiltins scope({});
    // Emptying the table first makes the module's first function land at index 0, so the loop can
    // compare index by index with kLayerBuiltins.
    Code_Function_Clear();
    RoomLayers_RegisterFunctions();
    // Checks the expected list itself before the loop indexes it up to 150; a row added or dropped
    // there stops the test instead of reading past the array.
    ASSERT_EQ(sizeof kLayerBuiltins / sizeof kLayerBuiltins[0], 151u);
    ASSERT_EQ(Code_Function_Count(), 151);
    for (int32_t i = 0; i < 151; ++i) {
        const char* name = nullptr;
        BuiltinFunctionPtr function = nullptr;
        // -99 appears nowhere in the expected list, so an argument count that was never filled in
        // cannot pass as a match.
        int32_t argc = -99;
        uint8_t flag = 0;
        Code_Function_Get(i, &name, &function, &argc, &flag);
        EXPECT_STREQ(name, kLayerBuiltins[i].name) << "index " << i;
        EXPECT_EQ(argc, kLayerBuiltins[i].argc) << kLayerBuiltins[i].name;
        EXPECT_EQ(flag, 1) << kLayerBuiltins[i].name;
        EXPECT_NE(function, nullptr) << kLayerBuiltins[i].name;
    }
    Code_Function_Clear();
}

// Supplies a current room for the scripts and captures console text. The member order matters:
// world has to be constructed before room, whose initialiser reads world.room.
class LayerBuiltins : public LibraryTest {
protected:
    void SetUp() override {
        Header_SetMajorVersion(2);
        // The pools are set up before a test creates its first layer or element through a script
        // call.
        Layer_InitPools();
    }
    // Also runs for TilemapBuiltins, which does not override it, so the tile set added there does
    // not leak into the next test.
    void TearDown() override { Background_Init(); }
    test::InstanceWorld world;
    CRoom* room = world.room;
    test::ConsoleCapture console;
};

}  // namespace

TEST_F(LayerBuiltins, LayersAreMadeFoundChangedAndDestroyed) {
    const double back = Call("layer_create", 100, "Back").real();
    const double front = Call("layer_create", -5).real();
    // Layer ids are handed out consecutively, so a layer made straight after another has the next
    // number.
    EXPECT_EQ(front, back + 1);
    // The lookup by name ignores case: "back" finds the layer created as "Back".
    EXPECT_EQ(Call("layer_get_id", "back").real(), back);
    EXPECT_EQ(Call("layer_get_depth", "Back").real(), 100);
    EXPECT_EQ(Call("layer_exists", front).real(), 1);
    // This layer was created without a name, and the getter answers an empty string for it, not an
    // error.
    EXPECT_EQ(Call("layer_get_name", front).text(), "");
    EXPECT_EQ(Call("layer_get_name", back).text(), "Back");
    Call("layer_x", back, 12.5);
    Call("layer_vspeed", back, -2);
    Call("layer_set_visible", back, 0);
    Call("layer_script_begin", back, 7);
    EXPECT_EQ(Call("layer_get_x", back).real(), 12.5);
    EXPECT_EQ(Call("layer_get_vspeed", back).real(), -2);
    EXPECT_EQ(Call("layer_get_visible", back).real(), 0);
    EXPECT_EQ(Call("layer_get_script_begin", back).real(), 7);
    EXPECT_EQ(Call("layer_get_shader", back).real(), -1);

    // Automatic layers are left out of layer_get_all but found by depth.
    CInstance* i = room->CreateInstanceAtDepth(0, 0, 100, world.AddObject("obj", -1, -1, 0));
    // The list runs from the lowest depth to the highest, not in creation order: front at -5 comes
    // before back at 100.
    EXPECT_EQ(Numbers(Call("layer_get_all")), (std::vector<double>{front, back}));
    // Two layers share depth 100 here, because creating the instance at that depth made a layer of
    // its own and did not reuse "Back".
    EXPECT_EQ(Numbers(Call("layer_get_id_at_depth", 100)), (std::vector<double>{back, double(i->layer)}));
    // No match gives an array holding the single value -1, not an empty array, so a script cannot
    // test for failure by length.
    EXPECT_EQ(Numbers(Call("layer_get_id_at_depth", 12345)), (std::vector<double>{-1}));

    // Moving back from 100 to -10 puts it below front's -5, so the list checked next has its order
    // reversed.
    Call("layer_depth", back, -10);
    EXPECT_EQ(Numbers(Call("layer_get_all")), (std::vector<double>{back, front}));
    Call("layer_destroy", "Back");
    EXPECT_EQ(Call("layer_exists", back).real(), 0);
    // -1 is also a possible depth, so the return value alone does not tell a missing layer from a
    // real one; the console message does.
    EXPECT_EQ(Call("layer_get_depth", back).real(), -1);
    EXPECT_NE(console.Text().find("layer_get_depth() - layer not found in current room\n"), std::string::npos);
}

TEST_F(LayerBuiltins, InstancesOnLayersThroughScripts) {
    const int32_t parent = world.AddObject("obj_parent", -1, -1, 0);
    const int32_t child = world.AddObject("obj_child", parent, -1, 0);
    const double layer = Call("layer_create", 0, "L").real();
    CInstance* i = room->CreateInstanceAtDepth(0, 0, 40, child);
    // The instance starts on a layer made for depth 40, so the new layer does not hold it yet.
    EXPECT_EQ(Call("layer_has_instance", layer, i->id).real(), -1) << "-1, not 0, when it is not there";
    Call("layer_add_instance", layer, i->id);
    EXPECT_EQ(Call("layer_has_instance", layer, i->id).real(), 1);
    // The object passed is the parent, while the instance was created from the child, so the match
    // has to follow the inheritance chain.
    EXPECT_EQ(Call("layer_has_instance", layer, parent).real(), 1) << "below 100000: an object and its children";
    // 99999 is the largest number still taken as an object index. No such object exists, so the
    // answer is -1.
    EXPECT_EQ(Call("layer_has_instance", layer, 99999).real(), -1);

    const std::vector<double> elements = Numbers(Call("layer_get_all_elements", layer));
    // Stops the test here if the list is empty, since elements[0] is read next.
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(Call("layer_get_element_type", elements[0]).real(), kLayerElementInstance);
    // An element has its own id, separate from that of the instance it carries; this call maps the
    // first to the second.
    EXPECT_EQ(Call("layer_instance_get_instance", elements[0]).real(), i->id);
    EXPECT_EQ(Call("layer_get_element_layer", elements[0]).real(), layer);

    Call("instance_deactivate_layer", layer);
    EXPECT_TRUE(i->deactivated);
    // Activation goes through the layer again, so a deactivated instance must still be reachable
    // from its layer for this to work.
    Call("instance_activate_layer", layer);
    EXPECT_FALSE(i->deactivated);

    Call("layer_destroy_instances", layer);
    // The instance is marked, not deleted at once, which is why i can still be read here. Its
    // element, though, has already left the layer.
    EXPECT_TRUE(i->marked);
    EXPECT_EQ(Numbers(Call("layer_get_all_elements", layer)), (std::vector<double>{}));
    EXPECT_EQ(Call("layer_exists", layer).real(), 1) << "the layer itself stays";
}

TEST_F(LayerBuiltins, ElementsOfEachKind) {
    const double layer = Call("layer_create", 0, "Assets").real();
    const double sprite = Call("layer_sprite_create", layer, 10, 20, 3).real();
    // The layer is given by name here and by id in the neighbouring calls; both forms are
    // accepted, and the name again matches without regard to case.
    const double background = Call("layer_background_create", "assets", 4).real();
    const double tile = Call("layer_tile_create", layer, 1, 2, 5, 0, 0, 16, 8).real();
    EXPECT_EQ(Call("layer_sprite_get_x", sprite).real(), 10);
    // 4294967295 is 0xFFFFFFFF read as unsigned, and the -1 expected from the background is the
    // same 32 bits read as signed. Scripts see a different number for the untouched blend of the
    // two kinds.
    EXPECT_EQ(Call("layer_sprite_get_blend", sprite).real(), 4294967295.0);
    EXPECT_EQ(Call("layer_background_get_blend", background).real(), -1);
    EXPECT_EQ(Call("layer_background_get_sprite", background).real(), 4);
    EXPECT_EQ(Call("layer_background_get_visible", background).real(), 1);
    Call("layer_sprite_angle", sprite, 45);
    Call("layer_background_htiled", background, 1);
    Call("layer_tile_region", tile, 1, 2, 3, 4);
    // This value is above the signed 32-bit maximum of 2147483647, so the setter has to keep all
    // 32 bits for the getter to return the same number.
    Call("layer_tile_blend", tile, 4294967295.0);
    EXPECT_EQ(Call("layer_sprite_get_angle", sprite).real(), 45);
    EXPECT_EQ(Call("layer_background_get_htiled", background).real(), 1);
    EXPECT_EQ(Numbers(Call("layer_tile_get_region", tile)), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(Call("layer_tile_get_blend", tile).real(), 4294967295.0);
    EXPECT_EQ(Call("layer_instance_get_instance", sprite).real(), -4) << "a sprite is no instance element";
    // The sprite has x = 10, so the 0 shows that the element's kind is checked before a field is
    // read.
    EXPECT_EQ(Call("layer_sprite_get_x", background).real(), 0) << "a getter of another kind: its first result";
    EXPECT_EQ(Call("layer_sprite_exists", layer, sprite).real(), 1);
    EXPECT_EQ(Call("layer_sprite_exists", layer, background).real(), 0);
    EXPECT_EQ(Call("layer_tile_exists", background).real(), 1) << "one argument: any kind";
    // With a layer given as well, the kind counts: the background is on this layer but is not a
    // tile, so the answer is 0.
    EXPECT_EQ(Call("layer_tile_exists", layer, background).real(), 0);

    // layer_sprite_destroy removes whatever element it is given.
    const double map = Call("layer_tilemap_create", layer, 0, 0, 0, 2, 2).real();
    Call("layer_sprite_destroy", map);
    EXPECT_EQ(Call("layer_tile_exists", map).real(), 0);

    // A string target layer is read as a number: no layer 0 named "Assets" by id.
    const double other = Call("layer_create", 5).real();
    Call("layer_element_move", sprite, "Assets");
    EXPECT_NE(console.Text().find("layer_element_move() - can't find target layer\n"), std::string::npos);
    // The failed move before this left the sprite usable. Given as a number, the target is found
    // and the element changes layer.
    Call("layer_element_move", sprite, other);
    EXPECT_EQ(Call("layer_get_element_layer", sprite).real(), other);
}

TEST_F(LayerBuiltins, TheTargetRoomTakesNewLayersAndTheForcedDepthStays) {
    Room_Init();
    // Adds room 0 beside the fixture's current room, so the test can tell which of the two a layer
    // went into.
    Room_Add();
    Call("layer_set_target_room", 0);
    EXPECT_EQ(Call("layer_get_target_room").real(), 0);
    const double layer = Call("layer_create", 10, "Elsewhere").real();
    // Looks in room 0 directly and not through a script call, so the check does not depend on the
    // target setting under test.
    ASSERT_NE(Layer_FindById(Room_Get(0), int32_t(layer)), nullptr);
    const double sprite = Call("layer_sprite_create", layer, 0, 0, 1).real();
    EXPECT_EQ(Layer_GetElement(Room_Get(0), int32_t(sprite), nullptr)->built, 0) << "built when the room starts";
    Call("layer_reset_target_room");
    // With the target reset, the lookup goes to the current room, which never had this layer, and
    // gives -1.
    EXPECT_EQ(Call("layer_get_id", "Elsewhere").real(), -1);
    // Follows the target reset, so the target setting no longer names room 0 when the rooms are
    // freed.
    Room_Free();

    Call("layer_force_draw_depth", 1, 33);
    EXPECT_EQ(Call("layer_is_draw_depth_forced").real(), 1);
    EXPECT_EQ(Call("layer_get_forced_depth").real(), 33);
}

TEST_F(LayerBuiltins, WrongArgumentCountsAreReportedWithTheirTexts) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The texts are compared exactly, and their wording is not uniform: "arguments" or
    // "parameters", one with a quoted name, one ending in a newline, and tile_get_index reporting
    // itself as tilemap_tile_get_index. Scripts' error output would change if these were tidied.
    const Case cases[] = {
        {"layer_get_id", "layer_get_id() - wrong number of arguments"},
        {"layer_depth", "layer_depth() - wrong number of parameters"},
        {"layer_get_element_type", "layer_get_element_type() - takes a single parameter"},
        {"layer_background_get_visible", "layer_background_get_visible() - wrong number of arguments"},
        {"layer_sprite_create", "layer_sprite_create() - wrong number of arguments"},
        {"layer_tile_get_visible", "\"layer_tile_get_visible\"() - wrong number of arguments"},
        {"layer_tile_exists", "layer_tile_exists() - takes one or two parameters"},
        {"tilemap_set", "tilemap_set() - wrong number of arguments\n"},
        {"tile_get_index", "tilemap_tile_get_index() - wrong number of arguments"},
    };
    for (const Case& c : cases) {
        // Nine arguments exceed the largest registered count, which is layer_tile_create's 8, so
        // one call shape provokes the error in each case.
        Val r = Call(c.name, 1, 2, 3, 4, 5, 6, 7, 8, 9);
        EXPECT_EQ(errors.Take(), c.text) << c.name;
    }
    // The opposite case, too few arguments: the call still returns -1 besides raising the error.
    EXPECT_EQ(Call("layer_create").real(), -1);
    EXPECT_EQ(errors.Take(), "layer_create() - must have at least 1 argument");
}

// ---- tilemaps ---------------------------------------------------------------------------

namespace {

// Adds a tile set and a map of 4 x 3 cells to the layer fixture. With tiles of 16 x 8 the map
// covers 64 x 24 units, and the bounds used in the tests below follow from these numbers.
class TilemapBuiltins : public LayerBuiltins {
protected:
    void SetUp() override {
        // The base set-up goes first because the layer and tilemap created below need its pools
        // and version setting.
        LayerBuiltins::SetUp();
        Background_Init();
        const int32_t index = Background_AddNew();
        CBackground* set = Background_Get(index);
        set->tileWidth = 16;
        set->tileHeight = 8;
        // Valid tile indices are therefore 0 to 9, and 10 is the first one to be refused.
        set->tileCount = 10;
        set->columns = 5;
        set->framesPerTile = 1;
        layer = Call("layer_create", 0, "Map").real();
        map = Call("layer_tilemap_create", layer, 0, 0, index, 4, 3).real();
    }
    double layer = -1, map = -1;
};

}  // namespace

TEST_F(TilemapBuiltins, CellValuesPackIndexAndBits) {
    const double data = Call("tile_set_index", Call("tile_set_flip", 0, 1).real(), 5).real();
    // 536870917 is 536870912 + 5: flip is bit 29 (1 << 29) and the index sits in the low bits.
    // Setting the index must leave the flip bit alone.
    EXPECT_EQ(data, 536870917);
    EXPECT_EQ(Call("tile_get_flip", data).real(), 1);
    EXPECT_EQ(Call("tile_get_index", data).real(), 5);
    EXPECT_EQ(Call("tile_get_mirror", data).real(), 0);
    const double mirrored = Call("tile_set_mirror", 7, 1).real();
    EXPECT_EQ(Call("tile_set_empty", mirrored).real(), double(1 << 28)) << "the mirror bit stays";
    // The mirror bit is still set in this value, so emptiness is judged by the index part and not
    // by the whole number being 0.
    EXPECT_EQ(Call("tile_get_empty", Call("tile_set_empty", mirrored).real()).real(), 1);
    // Setting rotation and clearing it again must give back the plain index 3, with no stray bit
    // left over.
    EXPECT_EQ(Call("tile_set_rotate", Call("tile_set_rotate", 3, 1).real(), 0).real(), 3);
}

TEST_F(TilemapBuiltins, CellsAreSetAndReadInsideTheMapOnly) {
    const double flagged = Call("tile_set_rotate", Call("tile_set_mirror", 3, 1).real(), 1).real();
    // Column 3, row 2 is the last cell of the 4 x 3 map, the furthest position that must still be
    // accepted.
    EXPECT_EQ(Call("tilemap_set", map, flagged, 3, 2).real(), 1);
    // Cell data comes back as an unsigned 32-bit number, so high flag bits do not turn it
    // negative.
    EXPECT_EQ(Call("tilemap_get", map, 3, 2).real(), double(uint32_t(flagged)));
    struct Case {
        int32_t column, row;
    };
    // One step outside each of the four sides. A refused write answers 0 and a refused read -1, so
    // the two built-ins signal failure differently.
    for (const Case c : {Case{4, 0}, Case{0, 3}, Case{-1, 0}, Case{0, -1}}) {
        EXPECT_EQ(Call("tilemap_set", map, 1, c.column, c.row).real(), 0) << c.column << "," << c.row;
        EXPECT_EQ(Call("tilemap_get", map, c.column, c.row).real(), -1) << c.column << "," << c.row;
    }
    // The index is checked through the masks: beyond the tile count fails, unless masked away.
    EXPECT_EQ(Call("tilemap_set", map, 10, 0, 0).real(), 0);
    EXPECT_NE(console.Text().find("tilemap_set() - tile index outside tile set size\n"), std::string::npos);
    // Gives this map its own mask, which is applied when the index is checked: binary 1010 & 0111
    // leaves 0010.
    Call("tilemap_set_mask", map, 0x7);
    EXPECT_EQ(Call("tilemap_set", map, 10, 0, 0).real(), 1) << "10 & 7 = 2 is a tile of the set";
    EXPECT_EQ(Call("tilemap_get", map, 0, 0).real(), 10) << "the whole value is stored";
    EXPECT_EQ(Call("tilemap_get_mask", map).real(), 7);
    Call("tilemap_clear", map, 4);
    // Cell (3, 2) held the mirrored and rotated tile from the start of the test, so the clear
    // replaces flags as well as index, up to the last cell.
    EXPECT_EQ(Call("tilemap_get", map, 3, 2).real(), 4);
    EXPECT_EQ(Call("tilemap_get_width", map).real(), 4);
    EXPECT_EQ(Call("tilemap_get_tile_height", map).real(), 8);
}

TEST_F(TilemapBuiltins, PixelsMapToCellsThroughTheLayerOffset) {
    // Moves the layer and not the map, so the map now spans x 100 up to but not including 164, and
    // y 0 up to 24.
    Call("layer_x", layer, 100);
    struct Case {
        double x, y, column;
    };
    // x = 99 lies one unit left of the map. Truncating division would turn -1 / 16 into column 0,
    // so the side has to be tested before or by flooring. On the right, 63 / 16 gives column 3,
    // while 64 / 16 gives 4, which equals the width and is refused.
    const Case cases[] = {{100, 4, 0}, {99, 4, -1}, {100 + 15.9, 4, 0}, {100 + 16, 4, 1}, {100 + 63, 20, 3},
                          {100 + 64, 4, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Call("tilemap_get_cell_x_at_pixel", map, c.x, c.y).real(), c.column) << c.x;
    EXPECT_EQ(Call("tilemap_get_cell_y_at_pixel", map, 100, 23).real(), 2);
    // (163, 23) is 63 / 16 = column 3 and 23 / 8 = row 2. The fractional position read next falls
    // in the same cell.
    EXPECT_EQ(Call("tilemap_set_at_pixel", map, 6, 100 + 63, 23).real(), 1);
    EXPECT_EQ(Call("tilemap_get_at_pixel", map, 100 + 63.5, 23.5).real(), 6) << "the last cell, one unit inside";
    EXPECT_EQ(Call("tilemap_get_at_pixel", map, 100 + 64, 23).real(), -1) << "the right edge is outside";
    // The position is valid, so it is the index that fails: 12 is not below the tile count of 10.
    // The message ends in "count" here, where tilemap_set says "size".
    EXPECT_EQ(Call("tilemap_set_at_pixel", map, 12, 100, 0).real(), 0);
    EXPECT_NE(console.Text().find("tilemap_set_at_pixel() - tile index outside tile set count\n"),
              std::string::npos);
}

TEST_F(TilemapBuiltins, AnEmptyMapIsCorruptAndAMissingMapIsReported) {
    const double empty = Call("layer_tilemap_create", layer, 0, 0, 0, 0, 0).real();
    EXPECT_EQ(Call("tilemap_get", empty, 0, 0).real(), -1);
    // Reading from a 0 by 0 map raises a script error, while writing to it returns 0 and leaves a
    // console line.
    EXPECT_EQ(errors.Take(), "tilemap_get() - tilemap element corrupted");
    EXPECT_EQ(Call("tilemap_set", empty, 1, 0, 0).real(), 0);
    EXPECT_NE(console.Text().find("tilemap_set() - tilemap is 0 by 0, not setting anything\n"), std::string::npos);
    // No element has the id 4242. Unlike the empty map, a missing one is reported on the console
    // for reads too.
    EXPECT_EQ(Call("tilemap_get", 4242, 0, 0).real(), -1);
    EXPECT_NE(console.Text().find("tilemap_get() - couldn't find specified tilemap\n"), std::string::npos);
    Call("tilemap_tileset", map, 77);
    // The setter accepts tile set 77 although it does not exist; the problem surfaces when a value
    // of the set is looked up.
    EXPECT_EQ(Call("tilemap_get_tile_width", map).real(), -1);
    EXPECT_EQ(errors.Take(), "tilemap_get_tile_width() - could not find tileset for this map");
    Call("tilemap_set_global_mask", 3);
    EXPECT_EQ(Call("tilemap_get_global_mask").real(), 3);
}
