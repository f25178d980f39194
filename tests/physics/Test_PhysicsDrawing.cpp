// The physics world drawn for debugging and its particles drawn with a sprite, off screen and
// read back pixel by pixel. The room is 0.1 metres per pixel; the window 64 by 48.
#include <vector>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"

using fntest::Call;
using fntest::CallAs;

namespace {

constexpr float kScale = 0.1f;
constexpr uint32_t kBlack = 0xFF000000u;

class PhysicsDrawing : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        test::UseBuiltinTable();
        Draw_SetAlpha(1.0f);
        Draw_SetColour(0xFFFFFF);
        world = new CPhysicsWorld(kScale, 60);
        world->SetGravity(0, 0);
        instances.room->physicsWorld = world;
    }
    void TearDown() override {
        if (sprite >= 0) Sprite_Delete(sprite);
        FrameFixture::TearDown();
    }

    // A body without an instance: a box of the half extents (pixels) at (x, y).
    b2Body* Box(b2BodyType type, float x, float y, float hw, float hh) {
        b2BodyDef bd;
        bd.type = type;
        bd.position = b2Vec2(x * kScale, y * kScale);
        b2Body* body = world->world.CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(hw * kScale, hh * kScale);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(new PhysicsFilter);  // the world frees it
        body->CreateFixture(&fd);
        return body;
    }

    // The pixel's red, green and blue within one step of the expected ARGB word's.
    void ExpectRgb(int32_t x, int32_t y, uint32_t expected) { ExpectNear(Pixel(x, y) | 0xFF000000u, expected, 1, "pixel"); }
    bool Lit(int32_t x, int32_t y) { return (Pixel(x, y) & 0xFFFFFFu) != 0; }

    // A white 4 x 4 sprite with its origin in the middle.
    void WhiteSprite() {
        sprite = Sprite_New();
        const std::vector<uint32_t> pixels(16, 0xFFFFFFFFu);
        ASSERT_TRUE(sprite_get(sprite)->LoadFromPixels(pixels.data(), 4, 4, 1, false, false, false, 2, 2, true));
    }

    test::InstanceWorld instances;
    CPhysicsWorld* world = nullptr;
    int32_t sprite = -1;
};

TEST_F(PhysicsDrawing, WorldDrawShowsWhatItsFlagsAskFor) {
    Box(b2_staticBody, 20, 20, 6, 6);
    Call("physics_world_draw_debug", 16);  // oriented boxes: nothing in this engine
    Call("physics_world_draw_debug", 32);
    EXPECT_EQ(Pixel(20, 20), kBlack);
    EXPECT_EQ(Pixel(26, 20), kBlack);

    Call("physics_world_draw_debug", 1);
    // Static bodies in the engine's green (0.5, 0.9, 0.5): each part times 256, low 8 bits.
    ExpectRgb(20, 20, 0xFF80E680u);
    ExpectRgb(17, 23, 0xFF80E680u);
    EXPECT_EQ(world->debugRender->GetFlags(), 0u) << "the engine does not draw by itself afterwards";
    EXPECT_EQ(Pixel(40, 20), kBlack);
}

TEST_F(PhysicsDrawing, CentresAreDrawnAsRedAndBlueAxes) {
    Box(b2_dynamicBody, 40, 20, 2, 2);
    Call("physics_world_draw_debug", 4);
    // 0.4 metres along the body's x axis in red, along its y axis in blue.
    bool red = false, blue = false;
    for (int32_t d = -1; d <= 1; ++d) {
        red = red || Pixel(42, 20 + d) == 0xFFFF0000u;
        blue = blue || Pixel(40 + d, 22) == 0xFF0000FFu;
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    EXPECT_EQ(Pixel(36, 20), kBlack) << "the box itself is not drawn";

    Call("physics_world_draw_debug", 1 + 4);
    ExpectRgb(39, 19, 0xFFE6B3B3u);  // an awake dynamic body in (0.9, 0.7, 0.7)
}

TEST_F(PhysicsDrawing, JointsAreDrawnBetweenTheirAnchors) {
    b2Body* a = Box(b2_staticBody, 10, 30, 2, 2);
    b2Body* b = Box(b2_staticBody, 50, 30, 2, 2);
    EXPECT_GT(world->CreateDistanceJoint(a, b, a->GetPosition(), b->GetPosition(), false), 0);
    Call("physics_world_draw_debug", 2);
    EXPECT_TRUE(Lit(30, 30) || Lit(30, 29) || Lit(30, 31)) << "a line halfway between the bodies";
    EXPECT_EQ(Pixel(10, 40), kBlack);
}

TEST_F(PhysicsDrawing, AnInstanceDrawsItsTurnedPolygonAndItsJointMarks) {
    const int32_t object = instances.AddObject("obj_plank");
    CInstance plank(30, 24, 100001, object, false);
    plank.image_angle = -90;  // a body turned a quarter clockwise on screen
    CPhysicsFixture t(0);
    ASSERT_TRUE(t.SetBoxShape(10 * kScale, 2 * kScale));
    t.density = 1;
    ASSERT_EQ(world->BindFixture(&t, &plank, 0, 0), 0);
    b2Body* pin = Box(b2_staticBody, 50, 10, 1, 1);
    ASSERT_GT(world->CreateRevoluteJoint(pin, Physics_ObjectOf(&plank)->body, b2Vec2(5.0f, 1.0f), 0, 0, false, 0, 0,
                                         false, false),
              0);

    Draw_SetColour(0xFFFFFF);
    CallAs(&plank, nullptr, "physics_draw_debug");
    // Upright: its long sides run down x = 28 and x = 32.
    EXPECT_TRUE(Lit(28, 24) || Lit(27, 24));
    EXPECT_TRUE(Lit(32, 24) || Lit(31, 24));
    EXPECT_EQ(Pixel(22, 22), kBlack) << "not drawn lying flat";
    EXPECT_EQ(Pixel(30, 24), kBlack) << "outlined, not filled";
    // The revolute joint's cross around its anchor (50, 10).
    EXPECT_TRUE(Lit(50, 10));
    EXPECT_TRUE(Lit(49, 9) || Lit(51, 11));
    // A body's own circle is drawn around the body's position.
    CPhysicsFixture ring(0);
    ASSERT_TRUE(ring.SetCircleShape(6 * kScale));
    CInstance ball(12, 36, 100002, object, false);
    ASSERT_EQ(world->BindFixture(&ring, &ball, 0, 0), 0);
    CallAs(&ball, nullptr, "physics_draw_debug");
    EXPECT_TRUE(Lit(18, 36) || Lit(17, 36) || Lit(19, 36));
    EXPECT_EQ(Pixel(12, 36), kBlack);

    CInstance none(5, 5, 100003, object, false);
    CallAs(&none, nullptr, "physics_draw_debug");  // no body: draws nothing, reports nothing
}

TEST_F(PhysicsDrawing, ParticlesAreDrawnWithASpriteByFlagsAndCategory) {
    WhiteSprite();
    Call("physics_particle_create", 0, 10, 10, 0, 0, 0x0000FF, 1, 1);  // red
    Call("physics_particle_create", 4, 40, 30, 0, 0, 0x00FF00, 1, 2);  // green, flag 4

    Call("physics_particle_draw", 8, 2, sprite, 0);
    EXPECT_EQ(Pixel(40, 30), kBlack) << "its flags do not meet 8";
    Call("physics_particle_draw", 4, 2, sprite, 0);
    EXPECT_EQ(Pixel(10, 10), kBlack) << "category 2 only";
    ExpectRgb(40, 30, 0xFF00FF00u);
    Call("physics_particle_draw", 8, 0, sprite, 0);
    ExpectRgb(10, 10, 0xFFFF0000u);  // flags 0 are always drawn
    Call("physics_particle_draw", 0, 0, sprite + 1, 0);  // no such sprite: nothing, no report

    // Scaled twice as wide, in one colour: the quad now reaches 4 pixels out.
    EXPECT_EQ(Pixel(13, 10), kBlack);
    Call("physics_particle_draw_ext", 0, 1, sprite, 5, 2, 1, 0, 0xFF0000, 1);
    ExpectRgb(13, 10, 0xFF0000FFu);
    EXPECT_EQ(Pixel(10, 13), kBlack) << "not taller";
    Call("physics_particle_draw_ext", 0, 1, sprite, 0, 2, 1, 90, 0xFF0000, 1);
    ExpectRgb(10, 13, 0xFF0000FFu);  // turned a quarter: now tall
}

TEST_F(PhysicsDrawing, TheDrawerShowsParticlesAsRingsInTheirColours) {
    const b2Vec2 centre(30 * kScale, 24 * kScale);
    const uint8_t colours[1][4] = {{0, 255, 0, 255}};
    world->debugRender->DrawParticles(&centre, 8 * kScale, colours, 1);
    bool ring = false;
    for (int32_t d = -1; d <= 1; ++d) ring = ring || Pixel(38 + d, 24) == 0xFF00FF00u;
    EXPECT_TRUE(ring);
    EXPECT_EQ(Pixel(30, 24), kBlack);
}

}  // namespace
