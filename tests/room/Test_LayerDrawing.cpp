// A writer-made room of the layer form drawn off screen and read back: a tiled background layer
// at the back, a tilemap, an instance layer and an asset layer (a tile and a sprite) in front;
// then changes made at run time showing at the next frame, and layers scrolling.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Files/Base/Common.h"
#include "Files/Base/TimeSource.h"
#include "Files/Code/Code_Header.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Layers.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tests/support/TestIsolation.h"

namespace {

using test::ConsoleCapture;

// Colours as read back from the target: alpha in the top byte, then red, green and blue.
// PagePixels stores bytes in the order red, green, blue, alpha instead.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMirror = 1u << 28;

// One page of four 8 x 8 squares: blue, red, green, white.
std::vector<uint8_t> PagePixels() {
    std::vector<uint8_t> rgba(32 * 8 * 4);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            uint8_t* p = &rgba[size_t(y * 32 + x) * 4];
            // Column 10 gives 10 / 8 = 1, the red square. White is square 3, which is why it
            // appears in all three channel conditions.
            const int32_t square = x / 8;
            p[0] = (square == 1 || square == 3) ? 255 : 0;
            p[1] = (square == 2 || square == 3) ? 255 : 0;
            p[2] = (square == 0 || square == 3) ? 255 : 0;
            p[3] = 255;
        }
    return rgba;
}

// Builds a small game file in memory, loads it and starts a copy of its one room, leaving a frame
// open for the test to draw in. Each test changes the running copy, calls Draw and compares single
// pixels.
class LayerDrawing : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        Game_SetNewFormat(true);
        Header_SetMajorVersion(2);
        Writer::CGameDataWriter file;
        file.Header().major = 2;
        file.AddTexturePng(32, 8, PagePixels());
        // Entries 0 to 3 are the single squares used by the sprites; entry 4, added next, is the
        // whole 32 x 8 page and serves both tile sets.
        for (int16_t k = 0; k < 4; ++k) file.AddEntry(0, int16_t(k * 8), 0, 8, 8);
        file.AddEntry(0, 0, 0, 32, 8);
        const char* names[] = {"spr_blue", "spr_red", "spr_green", "spr_white"};
        for (int32_t k = 0; k < 4; ++k) spritetest::AddSprite(file, names[k], 8, 8, 0, 0).frames = {k};
        Writer::Background& set = file.Backgrounds().Add("ts");
        set.entry = 4;
        set.tileWidth = set.tileHeight = 8;
        set.tilesPerRow = 4;
        set.tileCount = 4;
        // Two frames: tiles 1 and 2 swap colours on the second; one frame per game frame.
        set.framesPerTile = 2;
        // Two entries per tile, one for each frame: tile 1 owns positions 2 and 3, so it shows 1
        // and then 2, while tile 2 shows 2 and then 1.
        set.animation = {0, 0, 1, 2, 2, 1, 3, 3};
        // The length of one game step in whole microseconds; at 60 steps a second it would be
        // 16666.
        set.frameTime = uint64_t(1000000.0 / game_speed_fps(&TimeSource_Game()));
        // A set of wide tiles for the drawing built-ins: tile 1 is green on the left, white on
        // the right, so that a mirrored tile shows.
        Writer::Background& wide = file.Backgrounds().Add("ts_wide");
        wide.entry = 4;
        wide.tileWidth = 16;
        wide.tileHeight = 8;
        wide.tilesPerRow = 2;
        wide.tileCount = 2;
        wide.animation = {0, 1};

        Writer::Room& room = file.Rooms().Add("rm");
        room.width = kWidth;
        room.height = kHeight;
        // Each layer is filled in before the next one is appended, because a reference from
        // emplace_back may not survive growth of the container, as with a std::vector.
        Writer::RoomLayer& back = room.layers.emplace_back();
        back.name = "Back";
        back.id = 1;
        back.type = Writer::RoomLayer::kBackground;
        back.depth = 300;
        back.background.sprite = 0;
        // Repeating in both directions lets one 8 x 8 blue sprite cover the whole room, so blue
        // marks a place where nothing else was drawn.
        back.background.tileX = back.background.tileY = 1;
        Writer::RoomLayer& map = room.layers.emplace_back();
        map.name = "Map";
        map.id = 2;
        map.type = Writer::RoomLayer::kTilemap;
        map.depth = 250;
        map.x = 32;
        map.y = 32;
        map.tileSet = 0;
        map.mapWidth = 2;
        map.mapHeight = 1;
        // At offset (32, 32) the first cell covers x 32 to 39 and the second x 40 to 47, both on y
        // 32 to 39.
        map.cells = {1, 2 | kMirror};
        Writer::RoomLayer& instances = room.layers.emplace_back();
        instances.name = "Instances";
        instances.id = 3;
        instances.type = Writer::RoomLayer::kInstances;
        instances.depth = 200;
        Writer::RoomLayer& assets = room.layers.emplace_back();
        assets.name = "Assets";
        assets.id = 4;
        assets.type = Writer::RoomLayer::kAssets;
        assets.depth = 100;
        Writer::RoomTile& tile = assets.tiles.emplace_back();
        tile.background = 1;  // the red sprite
        // Covers 4 to 11 on both axes. The white instance placed at (8, 8) covers 8 to 15, so the
        // two overlap from 8 to 11 and the depth order can be read there.
        tile.x = tile.y = 4;
        tile.width = tile.height = 8;
        Writer::LayerSprite& sprite = assets.sprites.emplace_back();
        sprite.name = "green";
        sprite.sprite = 2;
        sprite.x = 50;
        sprite.y = 2;
        // Kept in a member because the chunk passed to Room_Load points into this buffer.
        bytes = file.Build();

        resources = std::make_unique<spritetest::Resources>(true);
        world = std::make_unique<test::InstanceWorld>();
        Room_Init();
        testing::internal::CaptureStdout();
        ASSERT_TRUE(spritetest::LoadResources(bytes, true));
        // Skips the 8-byte outer header, then walks the chunks: a 4-byte name, a 4-byte size and
        // the data. A chunk at 8 with size 100 is followed by one at 8 + 8 + 100 = 116. Rooms are
        // loaded after the resources they refer to.
        for (uint32_t at = 8; at + 8 <= bytes.size();) {
            const uint32_t size = Read_U32LE(&bytes[at + 4]);
            GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
            if (std::string(reinterpret_cast<const char*>(&bytes[at]), 4) == "ROOM") {
                ASSERT_TRUE(Room_Load(chunk));
            }
            at += 8 + size;
        }
        testing::internal::GetCapturedStdout();
        running = new CRoom();
        running->CopyFrom(Room_Get(0), true);
        // The copy is made current and its layers are started before the instance is put on one of
        // them.
        Room_SetCurrent(running);
        Layer_RoomStart(running);
        const int32_t object = world->AddObject("obj_white", -1, 3, 0);
        CInstance* i = running->CreateInstanceOnLayer(8, 8, Layer_FindByName(running, "Instances"), object);
        i->visible = 1;
        ASSERT_TRUE(Graphics_BeginFrame());
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        // The current-room pointer is cleared before the room is deleted, so it does not dangle.
        // The loaded rooms, the world and the resources go afterwards, and the graphics last.
        Room_SetCurrent(nullptr);
        delete running;
        Room_Free();
        world.reset();
        resources.reset();
        GraphicsFixture::TearDown();
    }
    void Draw() {
        // Clearing to black first means an uncovered pixel reads as black and not as a leftover of
        // the previous Draw.
        Graphics_Clear(kBlack, 1.0f, 0, 1);
        Graphics_DrawRoom(DrawRect{0, 0, kWidth, kHeight});
    }
    struct Case {
        int32_t x, y;
        uint32_t colour;
        const char* what;
    };
    void Expect(std::initializer_list<Case> cases) {
        for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.what;
    }

    std::vector<uint8_t> bytes;
    std::unique_ptr<spritetest::Resources> resources;
    std::unique_ptr<test::InstanceWorld> world;
    CRoom* running = nullptr;
};

}  // namespace

TEST_F(LayerDrawing, LayersDrawDeepestFirstWithTheirElements) {
    // Turns off the room's own colour fill, so the black from Draw stays visible wherever no layer
    // covers it.
    running->showColour = 0;
    Draw();
    Expect({
        {2, 2, kBlue, "the background layer, tiled"},
        {60, 44, kBlue, "the background layer at the far corner"},
        {5, 5, kRed, "the asset layer's tile"},
        {10, 10, kRed, "the tile in front of the instance"},
        {14, 14, kWhite, "the instance beside the tile"},
        {52, 4, kGreen, "the asset layer's sprite"},
        {34, 34, kRed, "tilemap cell 1 at the layer's offset"},
        {44, 34, kGreen, "tilemap cell 2, mirrored"},
        {34, 42, kBlue, "below the one-row tilemap"},
    });
}

TEST_F(LayerDrawing, RunTimeChangesShowAtTheNextFrame) {
    running->showColour = 0;
    CLayer* assets = Layer_FindByName(running, "Assets");
    CLayer* back = Layer_FindByName(running, "Back");
    // The asset layer goes behind the instances, the background layer is hidden, a new layer in
    // front gets a white sprite.
    Layer_SetDepth(running, assets, 220, false);
    // With the blue layer hidden, (2, 2) has nothing left to cover it and must read black.
    back->visible = 0;
    CLayer* front = Layer_Create(running, -10, "Front");
    // The element is taken, its sprite and position are set, and then it is added to the layer.
    CLayerElement* e = Layer_TakeElement(kLayerElementSprite);
    e->sprite = 3;
    e->x = 40;
    e->y = 0;
    Layer_AddElement(running, front, e, true);
    Draw();
    Expect({
        {2, 2, kBlack, "the hidden background"},
        {10, 10, kWhite, "the instance now in front of the tile"},
        {5, 5, kRed, "the tile where the instance does not reach"},
        {42, 2, kWhite, "the new layer's sprite"},
    });

    // Destroying the instance layer takes its instance out of the picture.
    Layer_Destroy(running, Layer_FindByName(running, "Instances")->id, false);
    // Removes the instances marked for deletion before the next Draw. The pixel read afterwards,
    // (14, 14), lies outside the asset tile, which ends at 11, so black means the white instance
    // is gone.
    running->DeleteMarkedInstances();
    Draw();
    EXPECT_EQ(Pixel(14, 14), kBlack);
}

TEST_F(LayerDrawing, LayersScrollBySpeedAndTilemapsAnimateFrameByFrame) {
    running->showColour = 0;
    CLayer* assets = Layer_FindByName(running, "Assets");
    assets->hspeed = 2;
    assets->vspeed = 1;
    Room_UpdateLayerScroll(running);
    Room_UpdateLayerScroll(running);
    // Two updates at speed 2 and 1 give an offset of (4, 2). The tile then starts at (8, 6), so
    // (9, 7) is inside it and (5, 5) shows the background again.
    EXPECT_EQ(assets->x, 4.0f);
    EXPECT_EQ(assets->y, 2.0f);
    Draw();
    EXPECT_EQ(Pixel(9, 7), kRed) << "the tile moved with its layer";
    EXPECT_EQ(Pixel(5, 5), kBlue) << "where the tile was";

    // Two steps brought the tilemap round to its first frame again; one more shows the second.
    const CLayerElement* map = Layer_FindByName(running, "Map")->first;
    // The frame advances by one per update and wraps at two: 0, 1, then 0. It is a float built up
    // in steps, hence the tolerance.
    EXPECT_NEAR(map->frame, 0.0f, 1e-3f);
    Room_UpdateLayerScroll(running);
    EXPECT_NEAR(map->frame, 1.0f, 1e-3f);
    Draw();
    EXPECT_EQ(Pixel(34, 34), kGreen) << "cell 1 on the second frame";
    EXPECT_EQ(Pixel(44, 34), kRed) << "cell 2 on the second frame";
}

TEST_F(LayerDrawing, DrawTileAndDrawTilemapDrawAtOnceWhereTheyAreAsked) {
    test::UseBuiltinTable();
    test::ScriptErrorCapture errors;
    Draw();  // leaves the visible rectangle of the whole room
    // Wipes the room's picture but keeps the visible rectangle set by Draw, so the coloured pixels
    // below come from the built-ins alone.
    Graphics_Clear(kBlack, 1.0f, 0, 1);
    // The arguments are tile set, cell data, frame, x and y. Set 1 is the wide one, whose tile 1
    // spans the green and white squares.
    fntest::Call("draw_tile", 1, 1, 0, 0, 0);
    fntest::Call("draw_tile", 1, double(1 | kMirror), 0, 0, 8);
    const double map = Layer_FindByName(running, "Map")->first->id;
    // The map is named by its element id, not its layer's. Drawn at (16, 20), its cells start at x
    // = 16 and x = 24, and the layer's own offset of 32 is not added.
    fntest::Call("draw_tilemap", map, 16, 20);
    Expect({
        {2, 2, kGreen, "draw_tile: the tile's left half"},
        {10, 2, kWhite, "draw_tile: the tile's right half"},
        {2, 10, kWhite, "mirrored: the right half on the left"},
        {10, 10, kGreen, "mirrored: the left half on the right"},
        {18, 22, kRed, "draw_tilemap: the first cell at the point asked"},
        {26, 22, kGreen, "draw_tilemap: the second cell"},
        {34, 34, kBlack, "not at the layer's own place"},
    });
    ConsoleCapture console;
    // Index 5 is beyond the wide set's two tiles. The next call names a tile set that does not
    // exist, yet its message speaks of a tilemap.
    fntest::Call("draw_tile", 1, 5, 0, 0, 0);
    fntest::Call("draw_tile", 9, 1, 0, 0, 0);
    fntest::Call("draw_tilemap", 4242, 0, 0);
    const std::string text = console.Text();
    EXPECT_NE(text.find("draw_tile() - tile index outside tile set count\n"), std::string::npos);
    EXPECT_NE(text.find("draw_tile() - couldn't find specified tilemap\n"), std::string::npos);
    EXPECT_NE(text.find("draw_tilemap() - couldn't find specified tilemap\n"), std::string::npos);
}
