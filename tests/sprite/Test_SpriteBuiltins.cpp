// The sprite and texture built-ins without a device: refusals by sprite kind, texture values,
// the global texture scale, the resource getters and the changes that move instances' boxes.
#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Sprite/Sprite_Functions.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tests/sprite/Vector_TestWriter.h"
#include "tests/support/TestIsolation.h"

namespace {

// Copies elements from index 0 until Array_GetElement reports there are no more. A value that is
// not an array gives an empty list, so a comparison with expected numbers fails cleanly instead of
// reading a wrong kind of value.
std::vector<double> Numbers(fntest::Val& array) {
    std::vector<double> out;
    if (Value_Kind(&array.v) != VALUE_ARRAY) return out;
    ScriptValue v{};
    for (int32_t k = 0; Array_GetElement(&v, &array.v, k); ++k) out.push_back(v.real);
    return out;
}

// Vector data of one empty 8 x 8 frame: no JPEG tables, no items, one frame without layers.
std::vector<uint8_t> MinimalVectorData() {
    vectortest::Words w;
    vectortest::Header(w, 4);
    w.I(0);
    w.U(0).I(1).F(0).F(160).F(0).F(160).I(0).I(0).I(0);
    w.I(0).F(0).F(0).F(0).F(0);
    return w.bytes;
}

// 0 a bitmap sprite of 8 x 8 with a precise mask; 1 a vector sprite; 2 a skeleton sprite.
class SpriteBuiltins : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the error capture is already in place
    // while the sprites load. The built file goes into the member bytes, not a local, because
    // loaded sprites can point straight into that buffer.
    SpriteBuiltins() {
        test::UseBuiltinTable();
        Writer::CGameDataWriter file;
        Writer::Sprite& bitmap = spritetest::AddSprite(file, "spr_bitmap", 8, 8, 2, 3);
        // Each -1 is a frame without a texture-page entry: it counts towards sprite_get_number,
        // yet there is nothing to draw.
        bitmap.frames = {-1, -1};
        bitmap.masks = {bitmap.FullMask()};
        Writer::Sprite& vector = spritetest::AddSprite(file, "spr_vector", 8, 8, 0, 0);
        vector.versioned = true;
        vector.kind = 1;
        vector.vectorVersion = 3;
        vector.payload = MinimalVectorData();
        Writer::Sprite& skeleton = spritetest::AddSprite(file, "spr_skeleton", 8, 8, 0, 0);
        skeleton.versioned = true;
        skeleton.kind = 2;
        skeleton.payload.assign(24, 0);
        bytes = file.Build();
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(spritetest::LoadResources(bytes, false));
    }
    // The scale is global state and one test leaves it at 1024, so it is put back for the tests
    // that follow.
    ~SpriteBuiltins() override { Texture_SetGlobalScale(1); }

    test::InstanceWorld world;
    spritetest::Resources resources;
    test::ScriptErrorCapture errors;
    std::vector<uint8_t> bytes;
};

}  // namespace

TEST_F(SpriteBuiltins, VectorAndSkeletonSpritesAreRefusedWithTheirOwnTexts) {
    struct Case {
        const char* name;
        int32_t sprite;
        const char* report;
    };
    const Case cases[] = {
        {"draw_sprite_part", 1, "draw_sprite_part: not supported for vector sprites"},
        {"draw_sprite_part", 2, "draw_sprite_part: not supported for skeleton based sprites"},
        {"draw_sprite_part_ext", 1, "draw_sprite_part_ext: not supported for vector sprites"},
        {"draw_sprite_general", 2, "draw_sprite_general: not supported for skeleton based sprites"},
        {"draw_sprite_pos", 1, "draw_sprite_pos: not supported for vector sprites"},
        {"draw_sprite_pos", 2, "draw_sprite_pos: not supported for skeleton based sprites"},
        {"sprite_get_uvs", 2, "sprite_get_uvs: not supported for vector sprites"},
        {"draw_sprite", 9, "Trying to draw non-existing sprite."},
        {"draw_sprite_part", -1, "Trying to draw non-existing sprite."},
        {"sprite_get_uvs", 9, "Trying to get texture from non-existing sprite."},
    };
    // The table holds sprites 0 to 2, so 9 lies past its end and -1 before its start.
    for (const Case& c : cases) {
        // One argument list serves every case. The built-ins that need fewer get surplus values,
        // and the exact comparison below shows that these add no report of their own.
        fntest::Val r = fntest::Call(c.name, c.sprite, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                     0xFFFFFF, 1);
        // Take also empties the capture, so a report cannot leak into the next case.
        EXPECT_EQ(errors.Take(), c.report) << c.name << " " << c.sprite;
    }
    fntest::Val texture = fntest::Call("sprite_get_texture", 1, 0);
    EXPECT_EQ(errors.Take(), "sprite_get_texture: not supported for vector sprites");
    EXPECT_EQ(texture.real(), -1);
}

TEST_F(SpriteBuiltins, TextureValuesTellPagesFromEntries) {
    fntest::Val whole = fntest::Call("texture_get_uvs", -1);
    EXPECT_EQ(Numbers(whole), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    // The fixture writes no texture page, so page 0 gives the same full range as -1.
    fntest::Val page = fntest::Call("texture_get_uvs", 0);
    EXPECT_EQ(Numbers(page), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(fntest::Call("texture_exists", -1).real(), 0);
    EXPECT_EQ(fntest::Call("texture_get_width", 77).real(), 1) << "no such page";
    // A frame without an entry has no texture (a negative sub-image is the caller's image_index).
    fntest::Val none = fntest::Call("sprite_get_texture", 0, -1);
    // The kind is checked first: a missing entry is a null pointer value, unlike the real -1 a
    // vector sprite gives.
    EXPECT_EQ(Value_Kind(&none.v), VALUE_PTR);
    EXPECT_EQ(none.v.ptr, nullptr);
}

TEST_F(SpriteBuiltins, TheGlobalTextureScaleMustBeAPowerOfTwo) {
    // The order matters: 1024 comes last and is the value the refused calls below must leave in
    // place.
    for (int32_t scale : {1, 2, 4, 1024}) {
        fntest::Call("texture_global_scale", scale);
        EXPECT_EQ(errors.Take(), "") << scale;
        EXPECT_EQ(Texture_GetGlobalScale(), scale);
    }
    // Zero needs its own check, since the usual bit test lets it through: 0 & -1 is 0, while 6 & 5
    // is 4.
    for (int32_t scale : {3, 0, -2, 6}) {
        fntest::Call("texture_global_scale", scale);
        EXPECT_NE(errors.Take().find("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, "
                                     "8....)"),
                  std::string::npos)
            << scale;
        EXPECT_EQ(Texture_GetGlobalScale(), 1024);
    }
}

TEST_F(SpriteBuiltins, GettersGiveMinusOneForAMissingSprite) {
    struct Case {
        const char* name;
        double value;
    };
    // The values are those of sprite 0 in the fixture. The right edge is inclusive, so a width of
    // 8 ends at 7.
    const Case cases[] = {
        {"sprite_get_width", 8},      {"sprite_get_number", 2},      {"sprite_get_xoffset", 2},
        {"sprite_get_yoffset", 3},    {"sprite_get_precise", 1},     {"sprite_get_bbox_right", 7},
        {"sprite_get_bbox_mode", 1},  {"sprite_exists", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fntest::Call(c.name, 0).real(), c.value) << c.name;
        // sprite_exists answers a yes or no question, so a missing sprite gives 0 there and not
        // -1.
        EXPECT_EQ(fntest::Call(c.name, -1).real(), std::string(c.name) == "sprite_exists" ? 0 : -1) << c.name;
    }
    EXPECT_EQ(fntest::Call("sprite_get_name", 1).text(), "spr_vector");
    EXPECT_EQ(fntest::Call("sprite_get_name", 7).text(), "<undefined>");
}

TEST_F(SpriteBuiltins, ChangingASpriteMovesTheBoxesOfItsInstances) {
    const int32_t object = world.AddObject("obj", -1, 0);
    CInstance* i = world.room->CreateInstance(100, 100, object);
    i->UpdateBoundingBox();
    // Position minus origin plus the sprite's left edge: 100 - 2 + 0.
    EXPECT_EQ(i->bbox_left, 98);
    fntest::Call("sprite_set_offset", 0, 4, 4);
    // The new offset only marks the box as stale; the next UpdateBoundingBox works out the
    // numbers.
    EXPECT_TRUE(i->bbox_dirty);
    i->UpdateBoundingBox();
    // The origin is now (4, 4), so both edges are 100 - 4 + 0.
    EXPECT_EQ(i->bbox_left, 96);
    EXPECT_EQ(i->bbox_top, 96);
    // Mode 2 is the box set by hand, whose edges the next call gives.
    fntest::Call("sprite_set_bbox_mode", 0, 2);
    fntest::Call("sprite_set_bbox", 0, 2, 2, 5, 5);
    i->UpdateBoundingBox();
    // Left is 100 - 4 + 2 = 98 and right is 100 - 4 + 5 = 101, both inclusive.
    EXPECT_EQ(i->bbox_left, 98);
    EXPECT_EQ(i->bbox_right, 101);
    EXPECT_EQ(fntest::Call("sprite_get_bbox_left", 0).real(), 2);
}

TEST_F(SpriteBuiltins, AFrameThatCannotBeDrawnIsReportedByTheSpritesName) {
    // The visible area must contain (10, 10), otherwise culling could skip the draws before they
    // reach the missing entry. Marking the culling state dirty makes the new bounds count.
    View_SetVisibleBounds(0, 0, 64, 64);
    View_MarkCullDirty();
    test::ConsoleCapture console;
    fntest::Call("draw_sprite", 0, 1, 10, 10);  // the frame has no texture-page entry
    fntest::Call("draw_sprite_ext", 0, 0, 10, 10, 2, 2, 45, 0xFFFFFF, 1);
    // Both frames lack an entry, so the plain and the transformed draw each print one line. This
    // goes to the console; the script error capture stays empty.
    EXPECT_EQ(console.Text(), "Error attempting to draw sprite spr_bitmap\nError attempting to draw sprite spr_bitmap\n");
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(SpriteBuiltins, InlineFormsReportAMissingSprite) {
    // Sprite 5 is not in the table. Creating the object and its instance still works, and the
    // report comes only when the instance is drawn.
    const int32_t object = world.AddObject("obj", -1, 5);
    CInstance* i = world.room->CreateInstance(0, 0, object);
    Draw_Self(i);
    EXPECT_EQ(errors.Take(), "Trying to draw non-existing sprite.");
    // The refused draw must not leave its instance behind as the current one.
    EXPECT_EQ(Draw_GetCurrentInstance(), nullptr);
    Draw_Sprite(i, 5, -1, 0, 0);
    EXPECT_EQ(errors.Take(), "Trying to draw non-existing sprite.");
    Draw_SpriteExt(i, -1, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(errors.Take(), "Trying to draw non-existing sprite.");
    // The inline form refuses a vector sprite with the same text as the built-in called by name.
    Draw_SpritePart(i, 1, 0, 0, 0, 4, 4, 0, 0);
    EXPECT_EQ(errors.Take(), "draw_sprite_part: not supported for vector sprites");
}
