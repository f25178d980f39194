// The shared drawing scripts, read back from an off-screen window: the warped sprite strip, the
// offset shadow, the shadowed text, the progress ring and the shadow projection.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;
namespace obj = game::obj;
namespace rm = game::rm;

constexpr int32_t kSprController = 444;  // 64 x 64, origin at its top-left corner, drawn white
constexpr int32_t kThing = obj::obj_Tree1;

class GameDrawing : public GameTest {
protected:
    // A 320 x 240 room drawn 1:1 in a 320 x 240 window, in the colour given, with the things placed.
    void StartDrawn(uint32_t colour, const std::vector<std::pair<int32_t, int32_t>>& things = {},
                    int32_t room = rm::rm_Init) {
        UseDevice(320, 240);
        Writer::Room& r = file.Rooms()[room];
        r.width = 320;
        r.height = 240;
        r.flags = 0;
        r.views[0].visible = 0;
        r.colour = colour;
        file.Objects()[kThing].sprite = kSprController;
        // The borrowed prop has events of its own now; here it only stands.
        Passive(kThing);
        for (const auto& [x, y] : things) Place(kThing, x, y, room);
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
        Frames(1);
    }
    // fnt_Hint as blocks: every glyph a 16 x 32 cell filled but for its last column and its top
    // and bottom rows, so that the passes of a text's shadow overlap on whole blocks.
    void BlockHintFont() {
        constexpr int32_t kWidth = 16, kHeight = 32;
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4, 0);
        for (int32_t y = 1; y < kHeight - 1; ++y)
            for (int32_t x = 0; x < kWidth - 1; ++x)
                for (int32_t c = 0; c < 4; ++c) rgba[(size_t(y) * kWidth + size_t(x)) * 4 + size_t(c)] = 255;
        Writer::Font& font = file.Fonts()[game::fnt_Hint];
        font.entry = file.AddEntry(int16_t(file.AddTexturePng(kWidth, kHeight, rgba)), 0, 0, kWidth, kHeight);
        for (Writer::FontGlyph& g : font.glyphs) {
            g.x = g.y = 0;
            g.width = g.advance = kWidth;
            g.height = kHeight;
            g.xOffset = 0;
        }
    }
    // The script drawn over a cleared window.
    template <class... A>
    void Draw(uint32_t clear, CInstance* self, CodeFunction script, const A&... a) {
        fntest::Call("draw_set_alpha", 1.0);
        fntest::Call("draw_set_colour", double(clear));
        fntest::Call("draw_rectangle", 0.0, 0.0, 320.0, 240.0, false);
        CallAs(self ? self : Code_GlobalSelf(), script, a...);
    }
    int Grey(int32_t x, int32_t y) { return int(Pixel(x, y) & 0xFF); }
    bool Lit(int32_t x, int32_t y) { return (Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }
    static Value Texture(double sprite) {
        qvl::Scope s(Code_GlobalSelf(), Code_GlobalSelf());
        return qvl::fn::sprite_get_texture(s, sprite, 0);
    }
};

// A sprite the test file gives no art is solid white over its whole box, drawn plainly or
// stretched, and nothing beside it.
TEST_F(GameDrawing, SpriteWithoutArtIsWhiteOverItsWholeBox) {
    StartDrawn(0);
    const struct {
        double xscale;
        int32_t x, y;
        bool lit;
    } table[] = {
        {1, 100, 100, true},  {1, 163, 163, true},  {1, 131, 120, true}, {1, 99, 100, false},
        {1, 164, 163, false}, {1, 100, 164, false}, {2, 227, 100, true}, {2, 228, 100, false},
    };
    for (const auto& row : table) {
        fntest::Call("draw_set_alpha", 1.0);
        fntest::Call("draw_set_colour", 0.0);
        fntest::Call("draw_rectangle", 0.0, 0.0, 320.0, 240.0, false);
        fntest::Call("draw_sprite_ext", double(kSprController), 0.0, 100.0, 100.0, row.xscale, 1.0, 0.0, 16777215.0, 1.0);
        EXPECT_EQ(Lit(row.x, row.y), row.lit) << row.x << ", " << row.y << " at scale " << row.xscale;
    }
    EXPECT_EQ(errors.Take(), "");
}

// The quadrilateral (40, 40) (200, 40) (40, 120) (200, 120) cut into n slices, drawn from the
// right edge; the primitive keeps at most 1,001 vertices.
TEST_F(GameDrawing, WarpedStripCoversItsSlices) {
    StartDrawn(0);
    const struct {
        double n;
        bool left, middle, right;  // x = 50, 100 and 190 on the middle row
    } table[] = {
        {1, true, true, true},    {8, true, true, true},     {499, true, true, true},
        {0, false, false, false}, {-3, false, false, false}, {-0.5, false, false, false},
        {2.5, false, true, true},    // stops at u = 0.2, x = 72
        {600, false, true, true},    // 1,202 vertices asked; the first 1,001 reach x = 66.7
    };
    for (const auto& row : table) {
        fntest::Call("draw_set_colour", 255.0);
        Draw(0, nullptr, game::qvl_Script_draw_sprite_warp, Texture(kSprController), 40, 40, 200, 40, 40, 120, 200, 120,
             row.n);
        EXPECT_EQ(Lit(50, 80), row.left) << "n " << row.n;
        EXPECT_EQ(Lit(100, 80), row.middle) << "n " << row.n;
        EXPECT_EQ(Lit(190, 80), row.right) << "n " << row.n;
        EXPECT_FALSE(Lit(100, 30)) << "n " << row.n;
        EXPECT_EQ(fntest::Call("draw_get_colour").real(), 16777215) << "left white";
    }
    // A free quadrilateral: the corners go where they are given.
    Draw(0, nullptr, game::qvl_Script_draw_sprite_warp, Texture(kSprController), 100, 20, 140, 20, 20, 200, 300, 200, 8);
    EXPECT_TRUE(Lit(120, 25));
    EXPECT_FALSE(Lit(90, 25));
    EXPECT_TRUE(Lit(30, 195));
    EXPECT_TRUE(Lit(290, 195));
    EXPECT_EQ(errors.Take(), "");
}

// ShadowQuality 3: black copies at alpha 0.2 six pixels up and left and at 0.26 three pixels up
// and left; 0 to 2 one at 0.4 three pixels up and left; below 0 none. Always at scale 1.
TEST_F(GameDrawing, OffsetShadowByQuality) {
    StartDrawn(16777215, {{100, 100}});
    CInstance* thing = First(kThing);
    SetVar(thing, "image_xscale", 2);
    const struct {
        double quality;
        int sixUp, threeUp;  // grey at (95, 95) and at (98, 98)
    } table[] = {{3, 204, 151}, {2, 255, 153}, {1, 255, 153}, {0, 255, 153}, {-1, 255, 255}, {-2, 255, 255}};
    for (const auto& row : table) {
        SetGlobal("ShadowQuality", row.quality);
        Draw(16777215, thing, game::qvl_Script_draw_offset_shadow);
        EXPECT_NEAR(Grey(95, 95), row.sixUp, 3) << "quality " << row.quality;
        EXPECT_NEAR(Grey(98, 98), row.threeUp, 3) << "quality " << row.quality;
        EXPECT_EQ(Grey(162, 120), 255) << "unscaled, quality " << row.quality;
    }
    EXPECT_EQ(errors.Take(), "");
}

// One glyph of fnt_Hint made a block, 15 x 30 from (100, 100): at (115, 130) the passes at +5, +4,
// +2 and +1 meet, black at 0.5 and 0.75, then the three-quarter and the half mixes at 0.75.
TEST_F(GameDrawing, TextShadowBlendsTowardsItsShadow) {
    BlockHintFont();
    StartDrawn(16777215);
    fntest::Call("draw_set_font", game::fnt_Hint);
    fntest::Call("draw_set_halign", 0.0);
    Draw(16777215, nullptr, game::qvl_Script_draw_text_shadow, 100, 100, 16777215, 0, 1, "A", 0);
    const uint32_t band = Pixel(115, 130);
    EXPECT_NEAR(int(band & 0xFF), 110, 4);
    EXPECT_EQ(band & 0xFF, (band >> 16) & 0xFF) << "grey";
    EXPECT_NEAR(Grey(119, 133), 128, 3) << "the deepest pass alone";
    EXPECT_EQ(fntest::Call("draw_get_alpha").real(), 1);
    EXPECT_EQ(fntest::Call("draw_get_colour").real(), 16777215) << "the text colour stays";
    EXPECT_EQ(errors.Take(), "");
}

// A ring of 100 segments around (160, 120) between radii 40 and 60, clockwise from the right.
TEST_F(GameDrawing, RingFillsItsSegmentsClockwise) {
    StartDrawn(0, {{0, 0}});
    CInstance* thing = First(kThing);
    Draw(0, thing, game::qvl_Script_scr_ring, 160, 120, 40, 20, 100, 25, 0, 360, -1, 16777215);
    EXPECT_TRUE(Lit(195, 155)) << "a quarter clockwise: down and right";
    EXPECT_FALSE(Lit(195, 85));
    EXPECT_FALSE(Lit(160, 120)) << "the hole";
    EXPECT_NEAR(Var(thing, "i").Real(), -M_PI / 2, 1e-9);
    EXPECT_NEAR(Var(thing, "ax").Real(), 160, 1e-4);
    EXPECT_NEAR(Var(thing, "by").Real(), 180, 1e-4);
    // Count 0 draws nothing but sets the start.
    Draw(0, thing, game::qvl_Script_scr_ring, 160, 120, 40, 20, 100, 0, 90, 360, 1, 16777215);
    EXPECT_FALSE(Lit(195, 155));
    EXPECT_NEAR(Var(thing, "anglechange").Real(), 3.6 * 0.0174532925199433, 1e-12);
    EXPECT_NEAR(Var(thing, "ax").Real(), 160, 1e-4);
    EXPECT_NEAR(Var(thing, "ay").Real(), 80, 1e-4);
    EXPECT_NEAR(Var(thing, "bx").Real(), 160, 1e-4);
    // The full count closes the ring.
    Draw(0, thing, game::qvl_Script_scr_ring, 160, 120, 40, 20, 100, 100, 0, 360, 1, 16777215);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{210, 120}, {110, 120}, {160, 70}, {160, 170}})
        EXPECT_TRUE(Lit(x, y)) << x << "," << y;
    EXPECT_EQ(errors.Take(), "");
}

// ---- shadow projection ----------------------------------------------------------------------

// A 64 x 64 caster whose sprite origin stands at its physics position (400, 400), the centre of its
// body, 32 pixels right of and below the instance's own position (368, 368); painted at a quarter
// scale onto a map whose corner is the room's origin: the box is (100, 100) to (115.75, 115.75) on
// the window. The sun lies far to the right, so a Height of 40 throws the box 80 room pixels, 20
// map pixels, to the left.
class GameShadow : public GameDrawing {
protected:
    void StartShadow() {
        Writer::Object& o = file.Objects()[kThing];
        o.usesPhysics = 1;
        o.shape = 0;
        o.shapePoints = {{32.0f, 32.0f}, {20.0f, 0.0f}};
        // The map and the sun only hold the corner and the sun point here.
        Passive(obj::obj_ShadowMap);
        Passive(obj::obj_Sun);
        Place(obj::obj_ShadowMap, 0, 0, rm::rm_Mission3);
        Place(obj::obj_Sun, 0, 0, rm::rm_Mission3);
        StartDrawn(16777215, {{368, 368}}, rm::rm_Mission3);
        caster = First(kThing);
        map = First(obj::obj_ShadowMap);
        SetVar(map, "vx", 0);
        SetVar(map, "vy", 0);
        SetSun(10400, 400);  // level with the box's top
        SetVar(caster, "Height", 40);
        SetVar(caster, "ShadowOffset", 0);
        SetVar(caster, "ShadowSprite", game::spr_ShadowMan);
    }
    static void SetSun(double x, double y) {
        SetVar(First(obj::obj_Sun), "rx", x);
        SetVar(First(obj::obj_Sun), "ry", y);
    }
    // Paints the caster's shadow in black, as the shadow map prepares it, on a white window.
    void Paint(double kind, double quality) {
        SetVar(caster, "Shadow", kind);
        SetGlobal("ShadowQuality", quality);
        fntest::Call("draw_set_alpha", 1.0);
        fntest::Call("draw_set_colour", 16777215.0);
        fntest::Call("draw_rectangle", 0.0, 0.0, 320.0, 240.0, false);
        fntest::Call("draw_set_colour", 0.0);
        qvl::CallScript(game::qvl_Script_draw_shadow, qvl::Scope(caster, map));
    }
    bool Dark(int32_t x, int32_t y) { return (Pixel(x, y) & 0xFFFFFF) == 0; }
    CInstance* caster = nullptr;
    CInstance* map = nullptr;
};

TEST_F(GameShadow, EachKindPaintsItsShape) {
    StartShadow();
    const struct {
        Value kind;
        double quality;
        bool footprint, band, margin, soft;  // at (108, 108), (85, 108), (78, 99), (90, 108)
    } table[] = {
        {1, 1, true, true, false, true},      // footprint and band
        {1, 2, true, true, true, true},       // and the soft quad with its margin
        {1, 3, true, true, true, true},
        {3, 1, false, false, false, false},   // the soft quad only, and only from quality 2
        {3, 2, false, true, true, true},      // (85, 108) lies under the soft quad too
        {0, 3, false, false, false, false},
        {4, 3, false, false, false, false},
        {"box", 3, false, false, false, false},
    };
    for (const auto& row : table) {
        Paint(0, 0);
        SetVar(caster, "Shadow", row.kind);
        SetGlobal("ShadowQuality", row.quality);
        qvl::CallScript(game::qvl_Script_draw_shadow, qvl::Scope(caster, map));
        const std::string what = "kind " + std::string(row.kind.IsString() ? row.kind.Text() : std::to_string(row.kind.Real())) +
                                 " quality " + std::to_string(row.quality);
        EXPECT_EQ(Dark(108, 108), row.footprint) << what;
        EXPECT_EQ(Dark(85, 108), row.band) << what;
        EXPECT_EQ(Dark(78, 99), row.margin) << what;
        EXPECT_EQ(Dark(90, 108), row.soft) << what;
        EXPECT_FALSE(Dark(70, 108)) << what;
        EXPECT_FALSE(Dark(108, 92)) << what;
    }
    // The working values left on the caster.
    EXPECT_TRUE(Var(caster, "Height2") == 80);
    EXPECT_TRUE(Var(caster, "vx") == 0);
    EXPECT_NEAR(Var(caster, "ldx1").Real(), 80, 1e-3);
    EXPECT_NEAR(Var(caster, "ldy1").Real(), 0, 1e-2);
    EXPECT_NEAR(Var(caster, "tmpdir3").Real(), 0.3635, 0.001) << "corner 3 looks slightly up to the sun";
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameShadow, HeightSunAndVisibilityShapeTheShadow) {
    StartShadow();
    // An invisible caster paints all the same; Height 0 leaves the footprint alone.
    SetVar(caster, "visible", 0);
    SetVar(caster, "Height", 0);
    Paint(1, 1);
    EXPECT_TRUE(Dark(108, 108));
    EXPECT_FALSE(Dark(85, 108));
    // The sun below: the box is thrown upwards.
    SetVar(caster, "Height", 40);
    SetSun(431.5, 10400);
    Paint(1, 1);
    EXPECT_TRUE(Dark(108, 85));
    EXPECT_FALSE(Dark(85, 108));
    // An offset of -15 grows the box by 15 room pixels on each side before it is thrown.
    SetVar(caster, "ShadowOffset", -15);
    Paint(1, 1);
    EXPECT_TRUE(Dark(97, 118));
    EXPECT_EQ(errors.Take(), "");
}

// Kind 2: the shadow sprite (100 x 100 about its centre) at a quarter scale at the instance's own
// position (368, 368), map (92, 92), stretched along the line to the sun only when the caster is
// nearer than 999 pixels to it.
TEST_F(GameShadow, SpriteShadowStretchesNearTheSun) {
    StartShadow();
    SetSun(10368, 368);
    Paint(2, 1);
    EXPECT_TRUE(Dark(92, 100));
    EXPECT_FALSE(Dark(75, 100));
    EXPECT_FALSE(Dark(92, 108));
    EXPECT_TRUE(Var(caster, "tmpa") == 1);
    SetSun(568, 368);  // 200 pixels away: stretched 2.6 times along x
    Paint(2, 1);
    EXPECT_TRUE(Dark(64, 92));
    EXPECT_TRUE(Dark(120, 92));
    EXPECT_FALSE(Dark(92, 108));
    // No sprite of that name: nothing.
    SetVar(caster, "ShadowSprite", 9999);
    Paint(2, 3);
    EXPECT_FALSE(Dark(92, 92));
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
