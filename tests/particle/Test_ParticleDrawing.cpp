// Particles drawn off screen and read back: the runner's shapes in the particle's colour and
// alpha, old-to-new and new-to-old order, additive blending switched on and off between
// particles, the system's offset, sprite particles, a system drawn by depth among a room's
// instances and one drawn on request.
#include <memory>

#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_ResourceDraw.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Image_Builtin.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Runner/Runner_Lookups.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/graphics/ImageFixtures.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/particle/Particle_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tests/support/TestIsolation.h"

namespace {

// Renders particles into the fixture's off-screen target and checks single pixels against expected
// colours. Set-up installs the shape images, loads a small data file with two sprites, opens a
// frame and clears it to black, so a test only has to make types, add particles to the shared
// system, draw and probe. Squares are placed so that every edge falls on a whole pixel, which lets
// a probe sit just inside or just outside it. Drawing goes through the script built-in in some
// places and through the direct call in others. The room tests at the end add an instance, so
// systems and instances are sorted together.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Pixels read back are 0xAARRGGBB, while script colours keep red in the low byte. A particle given
// 0x0000FF therefore has to come back as 0xFFFF0000; a swapped channel order would show up as
// blue.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;
// Script colours (0xBBGGRR).
constexpr int32_t kScriptRed = 0x0000FF, kScriptGreen = 0x00FF00, kScriptBlue = 0xFF0000;

// Numbers passed to ParticleType_SetShape; the table of shapes is larger than these two, and one
// test uses a number beyond its end.
constexpr int32_t kShapeDisk = 1, kShapeSquare = 2;

// An 8 x 8 white sprite with its origin at the top left.
std::vector<uint8_t> WhitePixels() { return std::vector<uint8_t>(8 * 8 * 4, 255); }

// Three 8 x 8 frames side by side: red, green, blue.
std::vector<uint8_t> RgbPixels() {
    // Zero-filled, so the two colour channels that a frame does not set stay dark.
    std::vector<uint8_t> rgba(24 * 8 * 4, 0);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            uint8_t* p = &rgba[size_t(y * 24 + x) * 4];
            // x / 8 is both the frame and the channel to light: x = 3 gives channel 0 (red), x =
            // 10 gives 1 (green), x = 23 gives 2 (blue).
            p[x / 8] = 255;
            p[3] = 255;
        }
    return rgba;
}

class ParticleDrawing : public GraphicsFixture {
protected:
    // The image table goes in before the shape textures are prepared, and the sprites are loaded
    // before the frame is opened. Each test then starts inside an open frame and can draw at once.
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        test::UseBuiltinTable();
        EmbeddedImage_SetTable(EmbeddedImage_BuiltinTable());
        Particle_InitShapeTextures();
        Writer::CGameDataWriter file;
        file.AddTexturePng(8, 8, WhitePixels());
        // Entries are numbered in the order they are added: 0 is the white image on texture 0, and
        // 1 to 3 are the colour frames on texture 1. The frame lists of the sprites refer to these
        // numbers, so an entry added in between would shift them.
        file.AddEntry(0, 0, 0, 8, 8);
        spritetest::AddSprite(file, "spr_white", 8, 8, 0, 0).frames = {0};
        file.AddTexturePng(24, 8, RgbPixels());
        for (int16_t k = 0; k < 3; ++k) file.AddEntry(1, int16_t(k * 8), 0, 8, 8);
        // Becomes sprite 1, after spr_white as sprite 0; the tests refer to both by number. Its
        // origin is (4, 4), the centre of a frame.
        spritetest::AddSprite(file, "spr_rgb", 8, 8, 4, 4).frames = {1, 2, 3};
        bytes = file.Build();
        resources = std::make_unique<spritetest::Resources>(true);
        // Whatever loading prints is collected and dropped, which keeps it out of the test log.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(spritetest::LoadResources(bytes, true));
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(kBlack, 1.0f, 0, 1);
        system = ParticleSystem_Create(-1, true);
    }
    // Undoes the set-up backwards: the frame is closed before the particles and sprite resources
    // it drew with are released, and the graphics base goes last.
    void TearDown() override {
        Graphics_EndFrame(false);
        Particle_Free();
        resources.reset();
        GraphicsFixture::TearDown();
    }
    // A type of a shape at a size (the shapes are 64 pixels across at size 1).
    int32_t Shape(int32_t shape, float size, bool additive = false) {
        const int32_t t = ParticleType_Create();
        ParticleType_SetShape(t, shape);
        // Equal smallest and largest sizes with no growth or wiggle give an exact extent: 0.25 x
        // 64 = 16 pixels, 0.125 x 64 = 8.
        ParticleType_SetSize(t, size, size, 0, 0);
        ParticleType_SetBlend(t, additive);
        return t;
    }
    // The same clear as in SetUp, for tests that draw more than once and must not see the earlier
    // picture.
    void Clear() { Graphics_Clear(kBlack, 1.0f, 0, 1); }

    test::ScriptErrorCapture errors;
    // A member and not a local of SetUp, so the file's bytes last as long as the test that uses
    // what was loaded from them.
    std::vector<uint8_t> bytes;
    std::unique_ptr<spritetest::Resources> resources;
    int32_t system = -1;
};

// One pixel to read back, the colour it must have and the text shown when it has not.
struct Probe {
    int32_t x, y;
    uint32_t colour;
    const char* what;
};

}  // namespace

TEST_F(ParticleDrawing, ShapesDrawInTheParticlesColourAroundTheirPosition) {
    // The square spans 12 to 28 on both axes with the end left out, so 27 is its last red pixel
    // and 28 is already black. The disk's image is 32 pixels across, from (28, 8) to (60, 40).
    const int32_t square = Shape(kShapeSquare, 0.25f), disk = Shape(kShapeDisk, 0.5f);
    ParticleSystem_CreateParticlesColour(system, 20, 20, square, kScriptRed, 1);
    ParticleSystem_CreateParticlesColour(system, 44, 24, disk, kScriptGreen, 1);
    fntest::Call("part_system_drawit", system);
    // The disk's corners are told from its rim by distance: (44, 11) is 13 pixels from the centre
    // and inside radius 15, while (30, 10) is 14 away on both axes, nearly 20 in all, and stays
    // black.
    const Probe probes[] = {
        {12, 12, kRed, "the square's top left corner (16 pixels across)"},
        {27, 27, kRed, "its bottom right corner"},
        {28, 20, kBlack, "right of the square"},
        {11, 20, kBlack, "left of the square"},
        {44, 24, kGreen, "the disk's centre"},
        {44, 11, kGreen, "inside the disk's rim (radius 15)"},
        {30, 10, kBlack, "the disk's corner stays clear"},
        {57, 37, kBlack, "the disk's other corner"},
    };
    for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.what;
}

TEST_F(ParticleDrawing, DrawOrderPutsTheNewestOnTopOrUnderneath) {
    const int32_t square = Shape(kShapeSquare, 0.25f);
    ParticleSystem_CreateParticlesColour(system, 20, 20, square, kScriptRed, 1);
    // Red covers x 12 to 28 and blue 20 to 36, so x = 24 lies in both, 14 only in red and 34 only
    // in blue.
    ParticleSystem_CreateParticlesColour(system, 28, 20, square, kScriptBlue, 1);
    struct Case {
        bool oldestFirst;
        uint32_t overlap;
    };
    // Both cases draw the same two particles again; drawing neither ages nor removes them, so only
    // the order setting differs.
    for (const Case c : {Case{true, kBlue}, Case{false, kRed}}) {
        Clear();
        fntest::Call("part_system_draw_order", system, c.oldestFirst ? 1 : 0);
        fntest::Call("part_system_drawit", system);
        EXPECT_EQ(Pixel(24, 20), c.overlap) << (c.oldestFirst ? "old to new" : "new to old");
        EXPECT_EQ(Pixel(14, 20), kRed);
        EXPECT_EQ(Pixel(34, 20), kBlue);
    }
}

TEST_F(ParticleDrawing, AdditiveParticlesAddUpAndNormalOnesCoverThem) {
    const int32_t glow = Shape(kShapeSquare, 0.25f, true), plain = Shape(kShapeSquare, 0.25f);
    // Squares 16 pixels across: red 6..22, green 18..34, blue 30..46, red again 42..58.
    ParticleSystem_CreateParticlesColour(system, 14, 20, glow, kScriptRed, 1);
    ParticleSystem_CreateParticlesColour(system, 26, 20, glow, kScriptGreen, 1);
    ParticleSystem_CreateParticlesColour(system, 38, 20, plain, kScriptBlue, 1);
    // The order glow, glow, plain, glow makes the blend mode change twice within one draw. A mode
    // set only once for the system would fail at either x = 32 or x = 44.
    ParticleSystem_CreateParticlesColour(system, 50, 20, glow, kScriptRed, 1);
    fntest::Call("part_system_drawit", system);
    const Probe probes[] = {
        {10, 20, kRed, "red alone"},
        {20, 20, kYellow, "red and green added"},
        {26, 20, kGreen, "green alone"},
        {32, 20, kBlue, "the normal particle covers the green one"},
        {44, 20, 0xFFFF00FFu, "red added onto the normal blue one"},
        {55, 20, kRed, "red alone again"},
    };
    for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.what;
    // Drawing ends with the blend back to normal: a plain particle drawn now covers.
    const int32_t other = ParticleSystem_Create(-1, true);
    // This pixel was left yellow by the first system. Additive blending still switched on would
    // turn it white when blue is added, so plain blue proves the reset.
    ParticleSystem_CreateParticlesColour(other, 20, 20, plain, kScriptBlue, 1);
    ParticleSystem_Draw(other);
    EXPECT_EQ(Pixel(20, 20), kBlue);
}

TEST_F(ParticleDrawing, AlphaScaleAndTheSystemsOffsetApply) {
    const int32_t t = Shape(kShapeSquare, 0.25f);
    ParticleType_SetAlpha1(t, 0.5f);
    // The scale multiplies the size per axis: 16 x 2 = 32 wide and 16 x 0.5 = 8 high.
    ParticleType_SetScale(t, 2, 0.5f);
    ParticleSystem_CreateParticles(system, 10, 10, t, 1);
    // The offset is added when drawing, to a particle that already exists: (10, 10) + (20, 12) =
    // (30, 22).
    fntest::Call("part_system_position", system, 20, 12);
    fntest::Call("part_system_drawit", system);
    // 32 x 8 around (30, 22), half-transparent white over black (the alpha channel blends too).
    ExpectNear(Pixel(15, 19), 0xBF7F7F7Fu, 1, "the left end");
    // Colour is 255 x 0.5, about 0x7F. Alpha is 0.5 x 0.5 + 1 x 0.5 = 0.75, about 0xBF. The
    // tolerance of 1 allows for rounding.
    ExpectNear(Pixel(45, 25), 0xBF7F7F7Fu, 1, "the right end");
    // The rectangle runs from (14, 18) to (46, 26), so these two pixels lie just above its top
    // edge and just left of its left edge.
    EXPECT_EQ(Pixel(30, 17), kBlack);
    EXPECT_EQ(Pixel(13, 22), kBlack);
}

TEST_F(ParticleDrawing, SpriteParticlesAndShapesOutsideTheTable) {
    const int32_t sprite = ParticleType_Create();
    // Sprite 0 has its origin at the top left, so the particle covers 30 to 38 from its position
    // onwards and is not centred on it as a shape is.
    ParticleType_SetSprite(sprite, 0, false, false, false);
    ParticleSystem_CreateParticlesColour(system, 30, 30, sprite, kScriptRed, 1);
    fntest::Call("part_system_drawit", system);
    EXPECT_EQ(Pixel(31, 31), kRed);
    EXPECT_EQ(Pixel(37, 37), kRed);
    EXPECT_EQ(Pixel(38, 38), kBlack);
    EXPECT_EQ(Pixel(29, 29), kBlack);

    // A shape number outside the table stops the system's drawing for the frame.
    Clear();
    const int32_t bad = Shape(20, 1);
    // Removes the sprite particle of the first half, so that the count of 3 below covers just the
    // particles added next.
    ParticleSystem_ClearParticles(system);
    ParticleSystem_CreateParticlesColour(system, 10, 10, Shape(kShapeSquare, 0.25f), kScriptGreen, 1);
    ParticleSystem_CreateParticles(system, 30, 30, bad, 1);
    // Added after the bad one and so drawn after it. The green square before the bad particle
    // appears, this one at (50, 10) does not, and no script error is raised.
    ParticleSystem_CreateParticlesColour(system, 50, 10, sprite, kScriptBlue, 1);
    ParticleSystem_Draw(system);
    EXPECT_EQ(Pixel(10, 10), kGreen);
    EXPECT_EQ(Pixel(52, 12), kBlack);
    EXPECT_EQ(ParticleSystem_CountParticles(system), 3) << "the particles stay";
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(ParticleDrawing, AnimatedSpriteParticlesStepOrStretchTheirFramesOverTheLife) {
    struct Case {
        bool animate, stretch;
        int32_t updates;
        uint32_t colour;
        const char* what;
    };
    // Stepping takes the age modulo the three frames, so 4 gives 1. Stretching takes frames x age
    // / life rounded down, which reaches the last frame only near the end of the life.
    const Case cases[] = {
        {false, false, 4, kRed, "not animated: always the first frame"},
        {true, false, 1, kGreen, "one frame a step"},
        {true, false, 4, kGreen, "frame 4 wraps to 1"},
        {true, true, 1, kRed, "stretched over six steps: 3 x 1 / 6 = 0"},
        {true, true, 2, kGreen, "3 x 2 / 6 = 1"},
        {true, true, 5, kBlue, "3 x 5 / 6 = 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t t = ParticleType_Create();
        ParticleType_SetSprite(t, 1, c.animate, c.stretch, false);
        // A fixed life of six steps keeps the particle alive through the largest case of five
        // updates and gives the stretched cases their divisor.
        ParticleType_SetLife(t, 6, 6);
        ParticleSystem_ClearParticles(system);
        ParticleSystem_CreateParticles(system, 32, 24, t, 1);
        for (int32_t k = 0; k < c.updates; ++k) ParticleSystem_Update(system);
        Clear();
        ParticleSystem_Draw(system);
        EXPECT_EQ(Pixel(31, 23), c.colour);
        // With the origin at (4, 4) the sprite spans x 28 to 36. Were it placed by its top left
        // corner, it would span 32 to 40 and this pixel would be lit.
        EXPECT_EQ(Pixel(36, 23), kBlack) << "the sprite's origin is its centre";
    }
}

TEST_F(ParticleDrawing, TheDataFilesOwnShapeImageReplacesTheRunners) {
    // A 64 x 64 image named after the square shape: its left half green, its right half clear.
    std::vector<uint8_t> rgba(64 * 64 * 4, 0);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            rgba[size_t(y * 64 + x) * 4 + 1] = 255;
            rgba[size_t(y * 64 + x) * 4 + 3] = 255;
        }
    Writer::CGameDataWriter file;
    file.EmbeddedImages().Add() = Writer::EmbeddedImage{"pt_shape_square", test::PngRgba(64, 64, rgba)};
    std::vector<uint8_t> data = file.Build();
    GameData_Set(data.data(), uint32_t(data.size()));  // the names are strings of the file
    // Walks the chunks by hand: the first 8 bytes are the file's own tag and size, then each chunk
    // has a 4-byte tag, a 4-byte size and its data. The condition makes sure a whole chunk header
    // is left before it is read.
    for (uint32_t at = 8; at + 8 <= data.size();) {
        const uint32_t size = Read_U32LE(&data[at + 4]);
        // The chunk is handed over as its tag, a pointer to its data, the size and the data's
        // offset in the file, which lies 8 bytes past the tag.
        if (std::string(reinterpret_cast<const char*>(&data[at]), 4) == "EMBI")
            ASSERT_TRUE(RunnerGraphics_LoadEmbeddedImages(GameChunk{Read_U32LE(&data[at]), &data[at + 8], size, at + 8}));
        at += 8 + size;
    }
    // The shapes are made again once the file's images are loaded; SetUp had prepared them from
    // the built-in table alone.
    Particle_CreateShapes();
    const int32_t square = Shape(kShapeSquare, 0.25f), disk = Shape(kShapeDisk, 0.25f);
    ParticleSystem_CreateParticles(system, 20, 20, square, 1);
    ParticleSystem_CreateParticles(system, 44, 20, disk, 1);
    ParticleSystem_Draw(system);
    // The square spans 12 to 28, so its green half ends at 20. The particles keep their default
    // white, which leaves the image's own colours unchanged.
    EXPECT_EQ(Pixel(14, 20), kGreen) << "the file's square, left half";
    EXPECT_EQ(Pixel(25, 20), kBlack) << "the file's square, right half";
    EXPECT_EQ(Pixel(44, 20), kWhite) << "shapes the file does not name keep the runner's image";
    // The file's buffer is a local, so everything that may point into it is let go before it is
    // destroyed. TearDown frees the particles once more, so a second call has to be harmless.
    Particle_Free();
    TexturePages_ForgetData();
    GameData_Set(nullptr, 0);
}

// A room with one instance drawn by its white sprite at depth 5, covering (12, 12) to (20, 20).
class ParticleRoomDrawing : public ParticleDrawing {
protected:
    // The instance uses sprite 0, so the base set-up with its sprites runs first.
    void SetUp() override {
        ParticleDrawing::SetUp();
        world = std::make_unique<test::InstanceWorld>();
        CRoom* room = world->room;
        room->width = kWidth;
        room->height = kHeight;
        // No background colour is drawn, so the pixels nothing covers keep the black of the clear.
        room->showColour = 0;
        const int32_t object = world->AddObject("obj_white", -1, 0, 5);
        CInstance* i = room->CreateInstance(12, 12, object);
        i->visible = 1;
        Runner_InstallDrawHooks();
    }
    // The room and its instance go before the sprites they draw with.
    void TearDown() override {
        world.reset();
        ParticleDrawing::TearDown();
    }
    std::unique_ptr<test::InstanceWorld> world;
};

TEST_F(ParticleRoomDrawing, SystemsDrawAtTheirDepthAmongTheInstances) {
    const int32_t square16 = Shape(kShapeSquare, 0.25f), square8 = Shape(kShapeSquare, 0.125f);
    const int32_t deep = ParticleSystem_Create(-1, true), shallow = ParticleSystem_Create(-1, true);
    // A larger depth is drawn earlier: 10, then the instance at 5, then 0 on top.
    ParticleSystem_SetDepth(deep, 10);
    ParticleSystem_SetDepth(shallow, 0);
    ParticleSystem_CreateParticlesColour(deep, 16, 16, square16, kScriptRed, 1);    // 8..24
    ParticleSystem_CreateParticlesColour(shallow, 20, 20, square8, kScriptBlue, 1);  // 16..24
    const int32_t manual = ParticleSystem_Create(-1, true);
    ParticleSystem_SetAutomaticDraw(manual, false);
    ParticleSystem_CreateParticlesColour(manual, 44, 36, square8, kScriptGreen, 1);
    EXPECT_EQ(ParticleSystem_MaxDepth(), 10);
    // The search is for the largest depth strictly below the given one, so repeated calls step
    // down through the depths in use: 10, then 0, then -1e9 when none is left.
    EXPECT_EQ(ParticleSystem_MaxDepthBelow(10), 0);
    EXPECT_EQ(ParticleSystem_MaxDepthBelow(0), -1e9f);

    Graphics_DrawRoom(DrawRect{0, 0, kWidth, kHeight});
    // The pixel (18, 18) lies in all three squares and (22, 22) in the two systems alone, so
    // together they fix the whole order.
    const Probe probes[] = {
        {9, 9, kRed, "the deep system beside the instance"},
        {13, 13, kWhite, "the instance over the deep system"},
        {18, 18, kBlue, "the shallow system over the instance"},
        {22, 22, kBlue, "the shallow system over the deep one"},
        {22, 10, kRed, "the deep system where nothing covers it"},
        {44, 36, kBlack, "a system without automatic drawing is left out"},
    };
    for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.what;

    // Turning automatic drawing off affects the room's pass only; an explicit request still draws
    // the system.
    fntest::Call("part_system_drawit", manual);
    EXPECT_EQ(Pixel(44, 36), kGreen) << "drawn on request";
    EXPECT_EQ(errors.Take(), "");
}
