// The drawing and particle actions drawn off screen and read back: shapes at their points with
// and without the relative flag, the gradients' colour sides, the health bar's named colours,
// and particles of a type and an emitter made by the particle actions.
#include <memory>

#include "Files/Code/Code_RunState.h"
#include "Files/Function/Function_Action.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics_API/Image_Builtin.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Particle/Particle_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/support/TestIsolation.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
// Script colours (0xBBGGRR).
constexpr int32_t kScriptRed = 0x0000FF, kScriptBlue = 0xFF0000;

class ActionDrawing : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        test::UseBuiltinTable();
        EmbeddedImage_SetTable(EmbeddedImage_BuiltinTable());
        Particle_InitShapeTextures();
        world = std::make_unique<test::InstanceWorld>();
        self = new CInstance(10, 10, 100001, -1, false);
        ASSERT_TRUE(Graphics_BeginFrame());
        Clear();
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        Particle_Free();
        delete self;
        world.reset();
        GraphicsFixture::TearDown();
    }
    void Clear() { Graphics_Clear(kBlack, 1.0f, 0, 1); }

    template <typename... A>
    void Act(const char* name, A&&... a) {
        fntest::CallAs(self, self, name, std::forward<A>(a)...);
    }

    test::ScriptErrorCapture errors;
    std::unique_ptr<test::InstanceWorld> world;
    CInstance* self = nullptr;
};

}  // namespace

TEST_F(ActionDrawing, ARectangleLandsAtItsPointOrOffsetByTheInstance) {
    struct Case {
        bool relative;
        int32_t insideX, outsideX;
    };
    for (const Case c : {Case{false, 5, 15}, Case{true, 15, 5}}) {
        Clear();
        Act("action_set_relative", c.relative ? 1 : 0);
        Act("action_colour", kScriptRed);
        Act("action_draw_rectangle", 0, 0, 9, 9, 0);
        EXPECT_EQ(Pixel(c.insideX, c.insideX), kRed) << (c.relative ? "relative" : "absolute");
        EXPECT_EQ(Pixel(c.outsideX, c.outsideX), kBlack) << (c.relative ? "relative" : "absolute");
    }
}

TEST_F(ActionDrawing, GradientsPutTheFirstColourLeftOrOnTop) {
    Act("action_draw_gradient_hor", 0, 0, 40, 40, kScriptRed, kScriptBlue);
    ExpectNear(Pixel(1, 20), kRed, 16, "the left edge");
    ExpectNear(Pixel(39, 20), kBlue, 16, "the right edge");
    Clear();
    Act("action_draw_gradient_vert", 0, 0, 40, 40, kScriptRed, kScriptBlue);
    ExpectNear(Pixel(20, 1), kRed, 16, "the top edge");
    ExpectNear(Pixel(20, 39), kBlue, 16, "the bottom edge");
}

TEST_F(ActionDrawing, TheHealthBarUsesItsNamedColours) {
    // Bar 12 is red throughout, back 14 blue; half the health fills the left half.
    Run_SetHealth(50);
    Act("action_draw_health", 0, 0, 60, 10, 14, 12);
    EXPECT_EQ(Pixel(10, 5), kRed);
    EXPECT_EQ(Pixel(50, 5), kBlue);
    // Back 0: no back is drawn.
    Clear();
    Act("action_draw_health", 0, 20, 60, 30, 0, 12);
    EXPECT_EQ(Pixel(50, 25), kBlack);
    EXPECT_EQ(Pixel(10, 25), kRed);
}

TEST_F(ActionDrawing, ParticlesOfActionMadeTypesAndEmittersDraw) {
    Act("action_partsyst_create", 0);
    // A square (shape 2) a quarter of its 64 pixels wide, red, from an emitter at one point.
    Act("action_parttype_create", 0, 2, -1, 0.25, 0.25, 0);
    Act("action_parttype_color", 0, 0, kScriptRed, kScriptRed, 1, 1);
    Act("action_parttype_life", 0, 50, 50);
    Act("action_partemit_create", 3, 0, 30, 30, 30, 30);
    Act("action_partemit_burst", 3, 0, 1);
    EXPECT_EQ(errors.Take(), "");
    ParticleSystem_Draw(Action_GetParticleSystem());
    EXPECT_EQ(Pixel(30, 30), kRed);
    EXPECT_EQ(Pixel(26, 26), kRed);
    EXPECT_EQ(Pixel(45, 45), kBlack);
    EXPECT_EQ(Pixel(10, 10), kBlack);
}
