// A room of the older form drawn off screen and read back: a tiled background behind, tiles and
// an instance merged by depth, a foreground background in front; the tile built-ins changing
// what the next frame shows; and the background drawing built-ins.
#include <gtest/gtest.h>

#include "Files/Background/Background_Class.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Object/Instance_Class.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tests/support/TestIsolation.h"

namespace {

// Pixels read back as alpha, red, green, blue from the high byte down. Blend colours handed to the
// built-ins have red in the low byte instead, so 0x0000FF there is red.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// The page: a blue square (background 0), a square red on the left and green on the right
// (background 1, cut into tiles) and a white square (the sprite), 8 x 8 each.
std::vector<uint8_t> PagePixels() {
    std::vector<uint8_t> rgba(24 * 8 * 4);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            uint8_t* p = &rgba[size_t(y * 24 + x) * 4];
            // The bands meet at x = 8, 12 and 16. Pixel (13, 0) is green, so bytes 52 to 55 become
            // 0, 255, 0, 255.
            const bool blue = x < 8, red = x >= 8 && x < 12, green = x >= 12 && x < 16, white = x >= 16;
            p[0] = (red || white) ? 255 : 0;
            p[1] = (green || white) ? 255 : 0;
            p[2] = (blue || white) ? 255 : 0;
            p[3] = 255;
        }
    return rgba;
}

// Cuts a 4 x 8 piece out of background 1: left 0 is its red half, left 4 its green half. A scale
// of 2 makes the piece cover 8 x 16 pixels in the room.
RunningTile Tile(int32_t left, float x, float y, float depth, float scale) {
    RunningTile t{};
    t.x = x;
    t.y = y;
    t.background = 1;
    t.left = left;
    t.top = 0;
    t.width = 4;
    t.height = 8;
    t.depth = depth;
    t.xscale = t.yscale = scale;
    t.blend = 0xFFFFFF;
    t.alpha = 1.0f;
    t.visible = 1;
    return t;
}

// Fixture that sets up the room and opens a frame, leaving each test to draw by DrawRoom or by
// built-ins and then read pixels back.
class RoomDrawing : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        // A failed assertion inside the base SetUp returns from that function alone, so its
        // outcome is checked again here.
        ASSERT_TRUE(m_started);
        test::UseBuiltinTable();
        Writer::CGameDataWriter file;
        file.AddTexturePng(24, 8, PagePixels());
        // Entries 0, 1 and 2 start at x = 0, 8 and 16 of the page. The two backgrounds and the
        // sprite frame below refer to them by these indices.
        for (int16_t k = 0; k < 3; ++k) file.AddEntry(0, int16_t(k * 8), 0, 8, 8);
        file.Backgrounds().Add("bg_blue").entry = 0;
        file.Backgrounds().Add("bg_parts").entry = 1;
        spritetest::AddSprite(file, "spr_white", 8, 8, 0, 0).frames = {2};
        bytes = file.Build();
        resources = std::make_unique<spritetest::Resources>(true);
        // Holds the load's console output back from the test log.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(spritetest::LoadResources(bytes, true));
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(kBlack, 1.0f, 0, 1);

        world = std::make_unique<test::InstanceWorld>();
        CRoom* room = world->room;
        room->width = kWidth;
        room->height = kHeight;
        // Of the two room backgrounds below, the first repeats the blue square over the room from
        // behind. The second is drawn in front, once, at (40, 30), and so covers x 40 to 47 and y
        // 30 to 37.
        room->showColour = 0;
        *room->backgrounds[0] = RoomBackground{1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFF, 1};
        *room->backgrounds[1] = RoomBackground{1, 1, 1, 40, 30, 0, 0, 0, 0, 1, 1, 0xFFFFFF, 1};
        // A larger depth is drawn earlier. This tile covers x 8 to 15 and y 8 to 23 at depth 10.
        room->AddRunningTile(Tile(0, 8, 8, 10, 2));  // red, under the instance
        room->AddRunningTile(Tile(4, 16, 16, 0, 1));  // green, over it
        // Depth 5 lies between the two tiles. The 8 x 8 sprite at (12, 12) overlaps both, so each
        // ordering shows in some pixel.
        const int32_t object = world->AddObject("obj_white", -1, 0, 5);
        CInstance* i = room->CreateInstance(12, 12, object);
        i->visible = 1;
    }
    // The frame is ended first, then the world and the loaded resources are released while the
    // graphics of the base fixture are still up.
    void TearDown() override {
        Graphics_EndFrame(false);
        world.reset();
        resources.reset();
        GraphicsFixture::TearDown();
    }
    // Sorts the tiles before each draw, so that tiles a test has added since the last frame take
    // their place by depth.
    void DrawRoom() {
        Graphics_Clear(kBlack, 1.0f, 0, 1);
        Room_GetCurrent()->SortTiles();
        Graphics_DrawRoom(DrawRect{0, 0, kWidth, kHeight});
    }

    test::ScriptErrorCapture errors;
    std::vector<uint8_t> bytes;
    std::unique_ptr<spritetest::Resources> resources;
    std::unique_ptr<test::InstanceWorld> world;
};

}  // namespace

TEST_F(RoomDrawing, BackgroundsTilesAndInstancesDrawInDepthOrder) {
    DrawRoom();
    struct Case {
        int32_t x, y;
        uint32_t colour;
        const char* what;
    };
    // Each point lies where one ordering decides the colour. At (17, 17) the instance and the
    // shallow tile overlap and green must win; at (17, 13) the tile hasn't started yet, so the
    // instance's white shows.
    const Case cases[] = {
        {2, 2, kBlue, "the background, tiled"},
        {61, 45, kBlue, "the background, tiled to the far corner"},
        {9, 10, kRed, "the deep tile, doubled"},
        {9, 22, kRed, "the deep tile's lower end"},
        {13, 13, kWhite, "the instance over the deep tile"},
        {17, 13, kWhite, "the instance where the shallow tile does not reach"},
        {17, 17, kGreen, "the shallow tile over the instance"},
        {18, 22, kGreen, "the shallow tile below the instance"},
        {42, 32, kRed, "the foreground background, left half"},
        {46, 37, kGreen, "the foreground background, right half"},
        {49, 32, kBlue, "beside the foreground background"},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.what;
}

TEST_F(RoomDrawing, TileBuiltInsChangeWhatTheNextFrameShows) {
    // Hides the green tile at depth 0, which uncovers the instance at (17, 17).
    fntest::Call("tile_layer_hide", 0);
    const double added = fntest::Call("tile_add", 1, 4, 0, 4, 8, 30, 4, -5).real();
    EXPECT_GT(added, 0);
    EXPECT_EQ(fntest::Call("tile_get_depth", added).real(), -5);
    // The hidden tile still counts: two from SetUp and the one just added.
    EXPECT_EQ(fntest::Call("tile_get_count").real(), 3);
    EXPECT_EQ(fntest::Call("tile_add", 9, 0, 0, 4, 4, 0, 0, 0).real(), -1);
    EXPECT_EQ(errors.Take(), "Background does not exist.");
    const double deep = fntest::Call("tile_get_id", 0).real();
    // The deep tile now covers x 50 to 57 and y 0 to 15, leaving the blue background to show at
    // its old place.
    fntest::Call("tile_set_position", deep, 50, 0);
    fntest::Call("tile_set_blend", deep, 0x0000FF);
    DrawRoom();
    EXPECT_EQ(Pixel(17, 17), kWhite) << "the hidden layer is not drawn";
    EXPECT_EQ(Pixel(31, 6), kGreen) << "the added tile";
    EXPECT_EQ(Pixel(9, 10), kBlue) << "the moved tile left";
    EXPECT_EQ(Pixel(52, 4), kRed) << "tinted red, the red half stays red";

    fntest::Val ids = fntest::Call("tile_get_ids_at_depth", 1000);
    ASSERT_EQ(Value_Kind(&ids.v), VALUE_ARRAY);
    ScriptValue first{};
    ASSERT_TRUE(Array_GetElement(&first, &ids.v, 0));
    EXPECT_EQ(first.real, 0) << "no tile at that depth still gives one element, 0";
    fntest::Call("tile_get_x", 424242);
    EXPECT_EQ(errors.Take(), "Tile does not exist.");
    // Valid positions end at the count minus one, so the count itself gives -1.
    EXPECT_EQ(fntest::Call("tile_get_id", fntest::Call("tile_get_count").real()).real(), -1);
    fntest::Call("tile_delete", added);
    EXPECT_EQ(fntest::Call("tile_exists", added).real(), 0);
}

// The room isn't drawn here, so whatever the built-ins leave untouched stays black.
TEST_F(RoomDrawing, BackgroundBuiltInsDrawTheirBackground) {
    Graphics_Clear(kBlack, 1.0f, 0, 1);
    fntest::Call("draw_background_ext", 1, 50, 0, 1, 1, 0, 0xFFFFFF, 1);
    // Fills x 0 to 15 and y 20 to 23, which makes (16, 23) the first pixel past its right edge.
    fntest::Call("draw_background_stretched", 0, 0, 20, 16, 4);
    fntest::Call("draw_background_stretched", 0, 0, 30, 0, 4);  // no width: nothing
    fntest::Call("draw_background_part", 1, 4, 0, 4, 8, 30, 40);
    // Empties the capture, showing that the zero-width call above reported nothing either.
    EXPECT_EQ(errors.Take(), "");
    fntest::Call("draw_background", 5, 0, 0);
    EXPECT_EQ(errors.Take(), "Trying to draw non-existing background.");
    EXPECT_EQ(Pixel(51, 3), kRed);
    EXPECT_EQ(Pixel(56, 3), kGreen);
    EXPECT_EQ(Pixel(8, 22), kBlue);  // inside: stretched texels filter at the edges
    EXPECT_EQ(Pixel(16, 23), kBlack);
    EXPECT_EQ(Pixel(2, 31), kBlack);
    EXPECT_EQ(Pixel(31, 41), kGreen);
    EXPECT_EQ(Pixel(34, 41), kBlack);

    fntest::Val uvs = fntest::Call("background_get_uvs", 1, 0);
    ASSERT_EQ(Value_Kind(&uvs.v), VALUE_ARRAY);
    double values[8];
    for (int32_t k = 0; k < 8; ++k) {
        ScriptValue v{};
        ASSERT_TRUE(Array_GetElement(&v, &uvs.v, k));
        values[k] = v.real;
    }
    EXPECT_GT(values[0], 0.0);
    // Left and right are 8 and 16 divided by the page width, so the ratio is 2 whatever that width
    // is.
    EXPECT_DOUBLE_EQ(values[2], 2 * values[0]) << "the entry spans x 8..16 of its page";
    EXPECT_EQ(values[4], 0);
    EXPECT_EQ(values[6], 1);
    EXPECT_EQ(values[7], 1);
    // A number a script made up is no entry: it is never read.
    fntest::Val made = fntest::Call("texture_get_uvs", 123456789.0);
    EXPECT_NE(Value_Kind(&made.v), VALUE_ARRAY);
}

// Unlike Background_Assign, which shares the source's entry, a duplicate gets pixels and an entry
// of its own.
TEST_F(RoomDrawing, ADuplicateTakesThePixelsOfItsPageArea) {
    const int32_t copy = Background_Duplicate(1);
    ASSERT_EQ(copy, 2);
    CBackground* b = Background_Get(copy);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->bitmap, nullptr);
    EXPECT_EQ(b->GetWidth(), 8);
    EXPECT_TRUE(b->entryOwned);
    EXPECT_NE(b->GetTextureEntry(), Background_Get(1)->GetTextureEntry());
    Graphics_Clear(kBlack, 1.0f, 0, 1);
    // Red at x = 1, green at x = 6 and black at x = 8 show that just the 8 x 8 area of background
    // 1 was copied, not its blue or white neighbours on the page.
    fntest::Call("draw_background", copy, 0, 40);
    EXPECT_EQ(Pixel(1, 41), kRed);
    EXPECT_EQ(Pixel(6, 47), kGreen);
    EXPECT_EQ(Pixel(8, 41), kBlack);
    // A background that holds its own pixels takes none again.
    EXPECT_FALSE(b->TakePixels());
}
