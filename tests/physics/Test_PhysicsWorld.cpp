// Physics rooms in headless frames: bodies from the objects' physics blocks, stepping at the room's
// speed with positions written back, the phy_ variables, contacts and collision events, the
// 32-bit collision categories and the refusal of values the engine cannot take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Function/Variable_Register.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Option/Option_Main.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Step.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

// The pixel numbers of the tests turn into metres through this: a radius of 8 pixels is 0.2 m, and
// a speed of 1 m/s is 40 pixels a second.
constexpr float kScale = 0.025f;

// A test fills the file first, calls Begin() to load and start it, and only then looks up
// instances and bodies. Positions and velocities set on a body directly are in metres; those that
// go through the phy_ variables are in pixels.
class PhysicsWorld : public TracedGameTest {
protected:
    void SetUp() override {
        Variable_BuiltIn_Init();
        // Sprite 0 exists: bodies are only made for instances with a sprite.
        Sprite_SetFrameCountLookup([](int32_t index) { return index == 0 ? 1 : -1; });
    }
    // The lookup is global, so it is set back to null lest it outlast the test that needed it.
    void TearDown() override { Sprite_SetFrameCountLookup(nullptr); }

    // A physics room of the game's settings: gravity (0, 0), 0.025 metres per pixel, speed 60.
    Writer::Room& PhysicsRoom() {
        // The room comes back by reference so that a test can change its settings and add
        // instances before Begin() loads the file.
        Writer::Room& room = file.Rooms().Add("rm_physics");
        room.physics = 1;
        room.gravityX = 0.0f;
        room.gravityY = 0.0f;
        room.metresPerPixel = kScale;
        room.speed = 60;
        return room;
    }

    // A circle of the radius around (centre, centre) from the instance origin.
    static Writer::Object& Circle(Writer::Object& o, float centre, float radius, float density = 0.5f) {
        // For shape 0 the first point is the centre and the x of the second is the radius.
        // Circle(o, 8, 8) on an instance at (100, 200) puts the body at pixel (108, 208). A
        // density of 0 makes the body static.
        o.sprite = 0;
        o.usesPhysics = 1;
        o.shape = 0;
        o.density = density;
        o.restitution = 0.0f;
        o.linearDamping = 0.0f;
        o.angularDamping = 0.0f;
        o.shapePoints = {{centre, centre}, {radius, 0.0f}};
        return o;
    }

    void Begin() {
        game.LoadAndPrepare(file);
        Run_GameStart();
        ASSERT_NE(World(), nullptr);
    }

    static CPhysicsWorld* World() { return Physics_CurrentWorld(); }

    // The value starts as -12345, so a variable that cannot be read also shows up in the
    // comparison that follows. The check is an EXPECT because gtest's fatal assertions need a
    // function that returns void.
    static double Read(CInstance* self, const char* name, int32_t element = kArrayNoIndex) {
        ScriptValue v;
        Value_MakeReal(&v, -12345);
        EXPECT_TRUE(Variable_GetByIndex(self, Variable_FindBuiltin(name), element, &v)) << name;
        return v.real;
    }
    // Hands back the setter's answer instead of checking it, since some tests expect a write to be
    // refused, such as a NaN position or the read-only mass.
    static bool Write(CInstance* self, const char* name, double value) {
        ScriptValue v;
        Value_MakeReal(&v, value);
        return Variable_SetByIndex(self, Variable_FindBuiltin(name), kArrayNoIndex, &v);
    }
};

// 9.8 tells cutting from rounding: cut it is 9, rounded it would be 10.
TEST_F(PhysicsWorld, RoomRecordMakesTheWorldWithTruncatedGravity) {
    Writer::Room& room = PhysicsRoom();
    room.gravityY = 9.8f;
    Begin();
    EXPECT_EQ(World()->scale, kScale);
    EXPECT_EQ(World()->updateSpeed, 60);
    EXPECT_EQ(World()->world.GetGravity().y, 9.0f) << "the room keeps whole numbers";
}

// The object has both a sprite and physics settings, so the room's missing physics flag is the
// only reason for the null body. Begin() cannot be used here because it insists on a world.
TEST_F(PhysicsWorld, ARoomWithoutPhysicsHasNoWorldAndItsInstancesNoBodies) {
    Circle(file.Objects().Add("obj_ball"), 8, 8);
    file.Rooms().Add("rm").AddInstance(0, 10, 10).id = 100001;
    game.LoadAndPrepare(file);
    Run_GameStart();
    EXPECT_EQ(World(), nullptr);
    EXPECT_EQ(Instance_FindById(100001)->physics_body, nullptr);
}

TEST_F(PhysicsWorld, ForcedCircleMovesAsTheEngineComputesIt) {
    Circle(file.Objects().Add("obj_ball"), 8, 8);
    PhysicsRoom().AddInstance(0, 100, 200).id = 100001;
    Begin();
    CInstance* ball = Instance_FindById(100001);
    CPhysicsObject* body = Physics_ObjectOf(ball);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->body->GetType(), b2_dynamicBody);
    // The position is held as a single-precision product and divided in double precision; the
    // expectation does the same, so the two can be compared exactly.
    EXPECT_EQ(Read(ball, "phy_position_x"), double(108 * kScale) / kScale) << "the body sits on the circle's centre";

    // The same body in a world of our own, stepped by hand: one step of 1/60 s a frame.
    b2World reference(b2Vec2(0, 0));
    // The circle stays centred on the body's origin, so the position has to be the circle's
    // centre, (108, 208) pixels, and not the instance's (100, 200). The damping needs no line,
    // since Box2D's default is the same 0 that Circle() sets.
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = b2Vec2(108 * kScale, 208 * kScale);
    b2Body* expected = reference.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 8 * kScale;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 0.5f;
    fd.friction = 0.2f;
    expected->CreateFixture(&fd);

    // The force has to be applied again before every step, as a step uses it up. It acts at the
    // centre of mass, so the body does not turn and its offset from the instance stays (8, 8).
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_TRUE(body->ApplyForce(body->body->GetWorldCenter().x, body->body->GetWorldCenter().y, 0.3f, -0.1f));
        expected->ApplyForce(b2Vec2(0.3f, -0.1f), expected->GetWorldCenter(), true);
        Run_Step();
        reference.Step(1.0f / 60.0f, 10, 10);
        reference.ClearForces();
    }
    const b2Vec2 p = expected->GetPosition();
    EXPECT_EQ(body->body->GetPosition().x, p.x);
    EXPECT_EQ(body->body->GetPosition().y, p.y);
    // The mass is 0.5 * pi * 0.2 * 0.2, about 0.063 kg, so 0.3 N gives about 4.8 m/s², and half a
    // second of it moves the body about 0.6 m. The bound of 0.1 m only rules out a comparison of
    // two bodies at rest.
    EXPECT_GT(p.x, 108 * kScale + 0.1f) << "the force moved it";
    // The comparison is exact, so it must use the same single-precision arithmetic: a product with
    // the reciprocal of the scale, where the phy_ variables below divide in double precision.
    EXPECT_EQ(ball->x, p.x * (1.0f / kScale) - 8.0f) << "the instance follows at its offset";
    EXPECT_EQ(ball->y, p.y * (1.0f / kScale) - 8.0f);
    EXPECT_DOUBLE_EQ(Read(ball, "phy_position_x"), double(p.x) / double(kScale));
    const b2Vec2 v = expected->GetLinearVelocity();
    EXPECT_DOUBLE_EQ(Read(ball, "phy_linear_velocity_x"), double(v.x) / double(kScale));
    // phy_speed counts pixels per frame, not per second: 1.5 m/s is 60 pixels a second and so 1
    // pixel a frame at speed 60.
    EXPECT_NEAR(Read(ball, "phy_speed"), std::hypot(double(v.x) / double(kScale) / 60.0, double(v.y) / double(kScale) / 60.0), 1e-6);
    EXPECT_EQ(Read(ball, "phy_dynamic"), 1.0);
    EXPECT_EQ(Read(ball, "phy_kinematic"), 0.0);
}

TEST_F(PhysicsWorld, EachFrameSimulatesOneFrameOfTimeInStepsOfTheUpdateSpeed) {
    Circle(file.Objects().Add("obj_ball"), 0, 8);
    PhysicsRoom().AddInstance(0, 100, 100).id = 100001;
    Begin();
    CPhysicsObject* body = Physics_ObjectOf(Instance_FindById(100001));
    struct Case {
        int32_t updateSpeed;
        float metresMoved;  // at 1 m/s over one frame at speed 60
    };
    // At 1 m/s a frame of 1/60 s covers 1/60 m, however it is split: 180 takes three steps of
    // 1/180 s, and 0.5 / 30 is the same distance again. With an update speed of 0 the body stays
    // where it is.
    const Case cases[] = {{60, 1.0f / 60}, {90, 1.0f / 60}, {180, 1.0f / 60}, {30, 0.5f / 30}, {0, 0.0f}};
    for (const Case& c : cases) {
        World()->updateSpeed = c.updateSpeed;
        // Set again for each row, so that no row depends on what the one before left behind.
        ASSERT_TRUE(body->SetLinearVelocity(1.0f, 0.0f));
        const float before = body->body->GetPosition().x;
        Run_Step();
        EXPECT_NEAR(body->body->GetPosition().x - before, c.metresMoved, 1e-6) << "update speed " << c.updateSpeed;
    }
}

TEST_F(PhysicsWorld, AForceActsInTheFrameItWasAppliedOnly) {
    Circle(file.Objects().Add("obj_ball"), 8, 8);
    PhysicsRoom().AddInstance(0, 100, 200).id = 100001;
    Begin();
    CPhysicsObject* body = Physics_ObjectOf(Instance_FindById(100001));
    ASSERT_TRUE(World()->world.GetAutoClearForces()) << "every step clears the forces it used";
    struct Case {
        int32_t updateSpeed;  // of the frame the force is applied in
        bool moves;           // in that frame
    };
    // The row with 0 is the hard one: no step runs that could clear the force, and still it must
    // not act in the next frame. The others check that a force is neither kept nor lost over one
    // or three steps.
    for (const Case c : {Case{60, true}, Case{180, true}, Case{0, false}}) {
        ASSERT_TRUE(body->SetLinearVelocity(0.0f, 0.0f));
        ASSERT_TRUE(body->ApplyForce(body->body->GetWorldCenter().x, body->body->GetWorldCenter().y, 0.3f, 0.0f));
        World()->updateSpeed = c.updateSpeed;
        Run_Step();
        const float speed = body->body->GetLinearVelocity().x;
        EXPECT_EQ(speed > 0.0f, c.moves) << "update speed " << c.updateSpeed;
        World()->updateSpeed = 60;
        Run_Step();
        // Nothing damps the body and the room has no gravity, so without a leftover force its
        // speed must stay the same to the last bit.
        EXPECT_EQ(body->body->GetLinearVelocity().x, speed) << "no force is left for the next frame, update speed "
                                                           << c.updateSpeed;
    }
}

TEST_F(PhysicsWorld, ChangingObjectRenewsTheBody) {
    Circle(file.Objects().Add("obj_ball"), 0, 8);
    Circle(file.Objects().Add("obj_big"), 0, 16);
    // This object has a sprite like the others, so only its lack of physics can explain that there
    // is no body later on.
    file.Objects().Add("obj_plain").sprite = 0;
    PhysicsRoom().AddInstance(0, 100, 100).id = 100001;
    Begin();
    CInstance* ball = Instance_FindById(100001);
    const int32_t bodies = World()->BodyCount();
    // The old body goes and a new one takes its place, which is why the count stays the same.
    // Physics_ObjectOf() is asked again after each change, as a pointer from before would belong
    // to the old body.
    Command_ChangeInstance(ball, 1, false);
    ASSERT_NE(Physics_ObjectOf(ball), nullptr);
    EXPECT_FLOAT_EQ(Physics_ObjectOf(ball)->body->GetFixtureList()->GetShape()->m_radius, 16 * kScale);
    EXPECT_EQ(World()->BodyCount(), bodies);
    Command_ChangeInstance(ball, 2, false);
    EXPECT_EQ(Physics_ObjectOf(ball), nullptr) << "an object without physics has no body";
    EXPECT_EQ(World()->BodyCount(), bodies - 1);
}

TEST_F(PhysicsWorld, WritingRotationAndPositionMovesTheBody) {
    Circle(file.Objects().Add("obj_ball"), 0, 8);
    PhysicsRoom().AddInstance(0, 100, 100).id = 100001;
    Begin();
    CInstance* ball = Instance_FindById(100001);
    ASSERT_TRUE(Write(ball, "phy_rotation", 90));
    ASSERT_TRUE(Write(ball, "phy_position_x", 300));
    EXPECT_NEAR(Read(ball, "phy_rotation"), 90.0, 1e-4);
    EXPECT_NEAR(Read(ball, "phy_position_x"), 300.0, 1e-3);
    EXPECT_NEAR(Read(ball, "phy_position_y"), 100.0, 1e-3);
    // The phy_ variables follow a write at once, while x and image_angle are checked after a step
    // has written them back. The previous position is 300 and not 100, because the write came
    // before the step began.
    Run_Step();
    EXPECT_NEAR(ball->image_angle, -90.0f, 1e-3) << "screen angle turns the other way";
    EXPECT_NEAR(ball->x, 300.0f, 1e-3);
    EXPECT_NEAR(Read(ball, "phy_position_xprevious"), 300.0, 1e-3);
}

// The previous position is where the body stood when the last step began, whatever kind it is and
// however it got there: a static body put somewhere between steps, one put there twice, a static
// body set moving (it turns kinematic), a moving one, and bodies that go before the next step.
TEST_F(PhysicsWorld, PreviousPositionIsWhereEachBodyStoodAsTheLastStepBegan) {
    Circle(file.Objects().Add("obj_ball"), 0, 8);
    Circle(file.Objects().Add("obj_post"), 0, 8, 0.0f);
    Writer::Room& room = PhysicsRoom();
    // Instances 100001 to 100003 are static posts at x 100, 200 and 300; 100004 to 100006 are
    // balls at 400, 500 and 600. All stand at y 100, which expectPrevious() relies on.
    for (int32_t k = 0; k < 6; ++k) room.AddInstance(k < 3 ? 1 : 0, float(100 + 100 * k), 100).id = 100001 + k;
    Begin();
    CInstance* fixed = Instance_FindById(100001);
    CInstance* twice = Instance_FindById(100002);
    CInstance* pushed = Instance_FindById(100003);
    CInstance* ball = Instance_FindById(100004);
    ASSERT_FALSE(Physics_ObjectOf(fixed)->IsDynamic());
    ASSERT_FALSE(Physics_ObjectOf(fixed)->IsKinematic());
    ASSERT_TRUE(Physics_ObjectOf(ball)->IsDynamic());
    ASSERT_TRUE(Write(ball, "phy_speed_x", 3));
    // One step goes first, so that there is a last step for the previous positions to speak of.
    Run_Step();

    auto expectPrevious = [&](const char* when, const std::vector<std::pair<CInstance*, double>>& expected) {
        for (const auto& [i, x] : expected) {
            EXPECT_NEAR(Read(i, "phy_position_xprevious"), x, 1e-3) << when << ", instance " << i->id;
            EXPECT_NEAR(Read(i, "phy_position_yprevious"), 100.0, 1e-3) << when << ", instance " << i->id;
        }
    };
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(Write(fixed, "phy_position_x", 150 + frame));
        // The first of the two writes must leave no trace: 900 may never turn up as a previous
        // position.
        ASSERT_TRUE(Write(twice, "phy_position_x", 900));
        ASSERT_TRUE(Write(twice, "phy_position_x", 250 + frame));
        // A write alone does not change the previous position. In frame 1 the post is put at 151,
        // but until the step runs it still reads 150, where it stood when frame 0's step began.
        expectPrevious("before the step", {{fixed, frame == 0 ? 100 : 149 + frame},
                                           {twice, frame == 0 ? 200 : 249 + frame}});
        const double ballBefore = Read(ball, "phy_position_x");
        Run_Step();
        EXPECT_GT(Read(ball, "phy_position_x"), ballBefore + 2.9);
        expectPrevious("after the step", {{fixed, 150 + frame}, {twice, 250 + frame}, {ball, ballBefore}});
    }
    // With no new write the posts keep still, so their previous and present positions are the
    // same. The third post has not been touched at all and still reads 300.
    Run_Step();
    expectPrevious("a step after the last move", {{fixed, 152}, {twice, 252}, {pushed, 300}});

    ASSERT_TRUE(Write(pushed, "phy_speed_x", 2));
    ASSERT_TRUE(Physics_ObjectOf(pushed)->IsKinematic()) << "a static body set moving";
    for (int frame = 0; frame < 3; ++frame) {
        const double before = Read(pushed, "phy_position_x");
        Run_Step();
        EXPECT_NEAR(Read(pushed, "phy_position_x"), before + 2.0, 1e-3);
        expectPrevious("set moving", {{pushed, before}});
    }

    // A static body put somewhere and a moving one go before the next step; the others step on.
    ASSERT_TRUE(Write(fixed, "phy_position_x", 175));
    Command_DestroyInstance(fixed);
    Command_DestroyInstance(ball);
    const double before = Read(pushed, "phy_position_x");
    for (int frame = 0; frame < 2; ++frame) Run_Step();
    EXPECT_EQ(World()->BodyCount(), 4);
    // After two steps of 2 pixels the last one began at before + 2. The four bodies left are two
    // posts and two balls of the six.
    expectPrevious("after two went", {{twice, 252}, {pushed, before + 2.0}});
}

// Scripts turn bodies by steps of whole degrees and compare the result (a door turns by 5 up to
// 90): the angle reads back in single precision, so every step reads back exactly as written.
TEST_F(PhysicsWorld, WholeDegreeTurnsReadBackExactly) {
    Circle(file.Objects().Add("obj_ball"), 0, 8);
    PhysicsRoom().AddInstance(0, 100, 100).id = 100001;
    Begin();
    CInstance* ball = Instance_FindById(100001);
    // Each start is turned by 18 steps of 5, which is 90 degrees. 180 has to stay last, because
    // the check after the loop expects the body at 270.
    for (const double start : {0.0, -90.0, 90.0, 180.0}) {
        ASSERT_TRUE(Write(ball, "phy_rotation", start));
        for (int step = 1; step <= 18; ++step) {
            ASSERT_TRUE(Write(ball, "phy_rotation", Read(ball, "phy_rotation") + 5));
            ASSERT_EQ(Read(ball, "phy_rotation"), start + 5.0 * step) << "from " << start;
        }
    }
    Run_Step();
    EXPECT_EQ(Read(ball, "phy_rotation"), 270.0) << "a world step that leaves the angle alone";
    ASSERT_TRUE(Write(ball, "phy_angular_velocity", 90));
    Run_Step();
    EXPECT_GT(Read(ball, "phy_rotation"), 270.5) << "turned by the world";
}

TEST_F(PhysicsWorld, SpeedAndVelocityVariablesConvertThroughScaleAndGameSpeed) {
    Circle(file.Objects().Add("obj_ball"), 0, 8, 0.0f);  // static
    PhysicsRoom().AddInstance(0, 100, 100).id = 100001;
    Begin();
    CInstance* ball = Instance_FindById(100001);
    EXPECT_EQ(Read(ball, "phy_kinematic"), 0.0);
    // The zero write has to come first: once phy_speed_x has made the body kinematic, it could no
    // longer show that a zero velocity leaves a static body alone.
    ASSERT_TRUE(Write(ball, "phy_linear_velocity_x", 0));
    EXPECT_EQ(Physics_ObjectOf(ball)->body->GetType(), b2_staticBody) << "a zero velocity leaves it static";
    ASSERT_TRUE(Write(ball, "phy_speed_x", 2));
    EXPECT_EQ(Read(ball, "phy_kinematic"), 1.0) << "moving a static body makes it kinematic";
    // 2 pixels a frame are 2 * 0.025 m * 60 frames, which is 3 m/s.
    EXPECT_FLOAT_EQ(Physics_ObjectOf(ball)->body->GetLinearVelocity().x, 2 * kScale * 60);
    EXPECT_NEAR(Read(ball, "phy_speed_x"), 2.0, 1e-6);
}

TEST_F(PhysicsWorld, FlagsAndDampingVariablesReadBackAndNegativeDampingDampsNothing) {
    Circle(file.Objects().Add("obj_ball"), 0, 8);
    PhysicsRoom().AddInstance(0, 100, 100).id = 100001;
    Begin();
    CInstance* ball = Instance_FindById(100001);
    struct Case {
        const char* name;
        double written, read;
    };
    // The rows run in order on one body. 0.5 follows 1 for phy_bullet, so reading 0 proves that it
    // switched the flag off. In the same way -3 follows a damping of 0.5 and must read 0, not the
    // old value. The angular velocity reads back even though the rotation was fixed by an earlier
    // row.
    const Case cases[] = {
        {"phy_bullet", 1, 1},           {"phy_bullet", 0.5, 0},          {"phy_fixed_rotation", 1, 1},
        {"phy_active", 0, 0},           {"phy_active", 1, 1},            {"phy_linear_damping", 0.5, 0.5},
        {"phy_angular_damping", 2, 2},  {"phy_linear_damping", -3, 0},   {"phy_angular_velocity", 90, 90},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Write(ball, c.name, c.written)) << c.name;
        EXPECT_NEAR(Read(ball, c.name), c.read, 1e-4) << c.name << " = " << c.written;
    }
    EXPECT_GT(Read(ball, "phy_mass"), 0.0);
    EXPECT_FALSE(Write(ball, "phy_mass", 3)) << "read only";
}

// Two objects: obj_a has a collision event with obj_b. obj_c has none and no group: it passes.
class PhysicsContacts : public PhysicsWorld {
protected:
    // The surfaces of a and b are 24 pixels apart. At 2 m/s a covers 1.33 pixels a frame and
    // touches b after about 18 frames, well within the 40 the tests run. obj_c starts 40 pixels
    // behind a, moves 4 pixels a frame and draws level after about 15.
    void Build(int32_t sensorB = 0) {
        Writer::Object& a = Circle(file.Objects().Add("obj_a"), 0, 8);
        // The event names the other object by its index, here obj_b, and runs code 1, which is the
        // handler registered below.
        a.AddEvent(kEventCollision, 1, 1);
        Circle(file.Objects().Add("obj_b"), 0, 8).sensor = sensorB;
        Circle(file.Objects().Add("obj_c"), 0, 8);
        Writer::Room& room = PhysicsRoom();
        room.AddInstance(0, 100, 100).id = 100001;
        room.AddInstance(1, 140, 100).id = 100002;
        room.AddInstance(2, 60, 100).id = 100003;
        // An entry reads like 100001>100002:1p: self, other, the number of contact points, then p
        // if the first point could be read or - if not. The points are asked for here because they
        // exist only while the event runs.
        LoadedGame::On(1, [this](CInstance* self, CInstance* other, ScriptValue*, int32_t, ScriptValue**) {
            float x = 0, y = 0;
            const bool point = World()->GetCollisionPoint(self, 0, &x, &y);
            trace.Add(std::to_string(self->id) + ">" + std::to_string(other->id) + ":" +
                      std::to_string(World()->GetCollisionPointCount(self)) + (point ? "p" : "-"));
            if (destroyOnHit) Command_DestroyInstance(self);
        });
        Begin();
        a_ = Instance_FindById(100001);
        Physics_ObjectOf(a_)->SetLinearVelocity(2.0f, 0.0f);
        Physics_ObjectOf(Instance_FindById(100003))->SetLinearVelocity(6.0f, 0.0f);
    }
    // Looked at each time the event runs, so it only has to be set before the first contact.
    bool destroyOnHit = false;
    CInstance* a_ = nullptr;
};

TEST_F(PhysicsContacts, SolidContactsRaiseTheEventInEveryFrameWithTheOtherInstance) {
    Build();
    std::vector<int32_t> framesWithEvents;
    for (int frame = 0; frame < 40; ++frame) {
        // Cleared each frame, so that the entries left after the step are those of this frame
        // alone.
        trace.Clear();
        Run_Step();
        if (!trace.Entries().empty()) {
            framesWithEvents.push_back(frame);
            EXPECT_EQ(trace.Entries().size(), 1u) << "one event per instance per frame";
            EXPECT_EQ(trace.Entries()[0].substr(0, 13), "100001>100002") << trace.Joined();
            EXPECT_EQ(trace.Entries()[0].back(), 'p') << "the contact point is readable in the event";
        }
    }
    ASSERT_GE(framesWithEvents.size(), 2u) << "the event fires in every frame the bodies touch";
    // Both restitutions are 0, so the bodies do not bounce apart and the next frame must still
    // find them touching.
    EXPECT_EQ(framesWithEvents[1], framesWithEvents[0] + 1);
    // obj_c had no collision event with anything and no group: it went through a.
    EXPECT_GT(Instance_FindById(100003)->x, a_->x);
    float x, y;
    EXPECT_FALSE(World()->GetCollisionPoint(a_, 0, &x, &y)) << "no contact outside the events";
    EXPECT_EQ(World()->GetCollisionPointCount(a_), 0);
}

TEST_F(PhysicsContacts, EverySubStepAddsAManifoldToTheFramesOneEvent) {
    Build();
    // Overlapping bodies stay in contact through all three sub-steps of the next frame.
    World()->updateSpeed = 180;
    // SetPosition() takes metres. At x 130 the centre of a is 10 pixels from that of b, less than
    // the two radii of 16 together, so they overlap by 6.
    Physics_ObjectOf(a_)->SetPosition(130 * kScale, 100 * kScale);
    Run_Step();
    ASSERT_EQ(trace.Entries().size(), 1u) << trace.Joined();
    EXPECT_EQ(trace.Entries()[0], "100001>100002:3p") << "three one-point manifolds, one event";
}

// A sensor does not stop a, which needs about 24 frames to cross it. The overlap thus lasts for
// many frames but gives one event, where a solid contact gives one in each frame.
TEST_F(PhysicsContacts, SensorReportsOnceWhenTheOverlapBegins) {
    Build(1);
    int32_t events = 0;
    for (int frame = 0; frame < 40; ++frame) {
        trace.Clear();
        Run_Step();
        events += int32_t(trace.Entries().size());
    }
    EXPECT_EQ(events, 1) << trace.Joined();
}

// The instance goes while its own contact is being reported. Afterwards no second event may come,
// its id must find nothing, and exactly one body must be missing.
TEST_F(PhysicsContacts, InstanceDestroyedInItsEventLosesItsBodyWithTheFrame) {
    destroyOnHit = true;
    Build();
    const int32_t bodies = World()->BodyCount();
    int32_t events = 0;
    for (int frame = 0; frame < 40; ++frame) {
        trace.Clear();
        Run_Step();
        events += int32_t(trace.Entries().size());
    }
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Instance_FindById(100001), nullptr);
    EXPECT_EQ(World()->BodyCount(), bodies - 1);
}

TEST(PhysicsFilter, CategoriesMasksAndGroupsDecidePairs) {
    struct Case {
        PhysicsFilter a, b;
        bool collide;
    };
    // Each filter is category, mask, group. Two filters with the same group other than 0 follow
    // its sign; otherwise each mask must hold the other's category. In the second row a takes bit
    // 25 of b, but b takes only bit 21 while a is bit 20, so the pair is refused.
    const Case cases[] = {
        {{1u << 20, 1u << 25, 0}, {1u << 25, 1u << 20, 0}, true},   // bits above 16 link
        {{1u << 20, 1u << 25, 0}, {1u << 25, 1u << 21, 0}, false},  // one side does not take the other
        {{1u << 31, 1u << 31, 0}, {1u << 31, 1u << 31, 0}, true},
        {{0, 0, 1}, {0, 0, 1}, true},                               // shared positive group
        {{0, 0, -1}, {0, 0, -1}, false},                            // shared negative group
        {{1, 1, -1}, {1, 1, -1}, false},                            // the group wins over the masks
        {{1, 1, 1}, {1, 1, 2}, true},                               // different groups: masks decide
        {{0, 0, 0}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PhysicsFilter_ShouldCollide(c.a, c.b), c.collide) << c.a.category << " " << c.b.category;
        // The answer must not depend on which of the two filters is asked first.
        EXPECT_EQ(PhysicsFilter_ShouldCollide(c.b, c.a), c.collide);
    }
}

TEST_F(PhysicsWorld, TwentyObjectsGetCategoriesLinkedAsTheirEventsSay) {
    // Object k has a collision event with object k + 1: neighbours collide, nobody else does.
    constexpr int32_t kCount = 20;
    for (int32_t k = 0; k < kCount; ++k) {
        Writer::Object& o = Circle(file.Objects().Add("obj_" + std::to_string(k)), 0, 4);
        // Only the lower object of a pair has the event, yet the two must accept each other, so
        // one event has to link both masks. The last object has no event and is linked by its
        // neighbour's.
        if (k + 1 < kCount) o.AddEvent(kEventCollision, k + 1, 1);
    }
    Writer::Room& room = PhysicsRoom();
    for (int32_t k = 0; k < kCount; ++k) room.AddInstance(k, 20 * k, 0).id = 100001 + k;
    Begin();
    auto filterOf = [](int32_t k) {
        // The fixture's user data holds the address of its PhysicsFilter, and the cast has to
        // match that. A copy is returned, so the checks cannot change the world's own filter.
        b2Fixture* f = Physics_ObjectOf(Instance_FindById(100001 + k))->body->GetFixtureList();
        return *reinterpret_cast<PhysicsFilter*>(f->GetUserData().pointer);
    };
    for (int32_t i = 0; i < kCount; ++i) {
        for (int32_t j = 0; j < kCount; ++j) {
            if (i == j) continue;
            EXPECT_EQ(PhysicsFilter_ShouldCollide(filterOf(i), filterOf(j)), std::abs(i - j) == 1) << i << " " << j;
        }
    }
    EXPECT_EQ(filterOf(19).category, 1u << 19) << "categories beyond 16 bits are kept";
}

TEST_F(PhysicsWorld, ValuesTheEngineCannotTakeAreRefusedAndTheWorldStepsOn) {
    Circle(file.Objects().Add("obj_ball"), 0, 8);
    PhysicsRoom().AddInstance(0, 100, 100).id = 100001;
    Begin();
    CInstance* ball = Instance_FindById(100001);
    CPhysicsObject* body = Physics_ObjectOf(ball);
    const float nan = std::nanf(""), inf = INFINITY;

    // Shapes: sizes and outlines.
    struct ShapeCase {
        // The rows hold plain function pointers, so their lambdas can capture nothing and make
        // their own NaN rather than use the local one.
        const char* what;
        bool (*make)(CPhysicsFixture& t);
    };
    const ShapeCase shapes[] = {
        {"zero radius", [](CPhysicsFixture& t) { return t.SetCircleShape(0); }},
        {"negative radius", [](CPhysicsFixture& t) { return t.SetCircleShape(-1); }},
        {"NaN radius", [](CPhysicsFixture& t) { return t.SetCircleShape(std::nanf("")); }},
        {"infinite radius", [](CPhysicsFixture& t) { return t.SetCircleShape(INFINITY); }},
        {"flat box", [](CPhysicsFixture& t) { return t.SetBoxShape(1, 0); }},
        {"huge box", [](CPhysicsFixture& t) { return t.SetBoxShape(1e30f, 1); }},
        {"point edge", [](CPhysicsFixture& t) { return t.SetEdgeShape(1, 1, 1, 1); }},
    };
    for (const ShapeCase& c : shapes) {
        // A new fixture for each row: a refused size must leave the shape null, which a shape from
        // an earlier row would hide.
        CPhysicsFixture t(0);
        EXPECT_FALSE(c.make(t)) << c.what;
        EXPECT_EQ(t.Shape(), nullptr) << c.what;
    }

    struct PolygonCase {
        const char* what;
        std::vector<b2Vec2> points;
        std::string report;
    };
    const PolygonCase polygons[] = {
        {"two points", {{0, 0}, {1, 0}}, "Too few vertices in polygon shape fixture for obj_ball"},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, "No fixture shape data present for obj_ball\n"},
        {"repeated point", {{0, 0}, {0, 0}, {0, 0}}, "No fixture shape data present for obj_ball\n"},
        {"NaN point", {{0, 0}, {1, 0}, {nan, 1}}, "No fixture shape data present for obj_ball\n"},
    };
    for (const PolygonCase& c : polygons) {
        CPhysicsFixture t(0);
        t.SetPolygonShape();
        for (const b2Vec2& p : c.points) t.AddPoint(p.x, p.y);
        // Empties the log of anything AddPoint() reported, so that the next Take() returns the
        // report of BindFixture() alone.
        errors.Take();
        EXPECT_EQ(World()->BindFixture(&t, ball, 0, 0), -1) << c.what;
        EXPECT_EQ(errors.Take(), c.report) << c.what;
    }

    // The 7 is there to be found again in the message. Three points are the fewest that show a
    // turn, so the wrong order comes out at the third, and the fixture cannot be bound after that.
    CPhysicsFixture concave(7);
    concave.SetPolygonShape();
    EXPECT_TRUE(concave.AddPoint(0, 0));
    EXPECT_TRUE(concave.AddPoint(0, 1));
    EXPECT_FALSE(concave.AddPoint(1, 0)) << "anti-clockwise on screen";
    EXPECT_EQ(errors.Take(), "ERROR: The polygon shape for fixture 7 is concave or ordered anti-clockwise");
    EXPECT_EQ(World()->BindFixture(&concave, ball, 0, 0), -1);
    errors.Take();

    // Eight is Box2D's usual limit for polygon corners. The ninth point must be refused without
    // spoiling the eight already there, so the same fixture is bound afterwards.
    CPhysicsFixture nine(0);
    nine.SetPolygonShape();
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 2.0f * float(M_PI) / 8.0f;  // clockwise on screen (y down)
        EXPECT_TRUE(nine.AddPoint(std::cos(a), std::sin(a))) << k;
    }
    EXPECT_FALSE(nine.AddPoint(0, 0)) << "no ninth point";
    EXPECT_EQ(nine.points.size(), 8u);
    EXPECT_GE(World()->BindFixture(&nine, ball, 0, 0), 0) << "eight clockwise points make a polygon";

    // Body settings.
    EXPECT_FALSE(body->SetPosition(nan, 0));
    EXPECT_FALSE(body->SetPosition(0, inf));
    EXPECT_FALSE(body->SetPosition(1e30f, 0));
    EXPECT_FALSE(body->SetRotation(nan));
    EXPECT_FALSE(body->SetLinearVelocity(inf, 0));
    EXPECT_FALSE(body->SetAngularVelocity(nan));
    EXPECT_FALSE(body->ApplyForce(0, 0, nan, 0));
    EXPECT_FALSE(body->ApplyImpulse(nan, 0, 1, 0));
    EXPECT_FALSE(body->ApplyTorque(inf));
    EXPECT_FALSE(Write(ball, "phy_position_x", double(nan)));
    // 1e300 is finite as a double but far beyond what a single-precision angle can hold.
    EXPECT_FALSE(Write(ball, "phy_rotation", 1e300));
    ball->x = nan;  // a body made at a position the engine cannot hold is refused
    CInstance other(nan, 0, 100099, 0, false);
    CPhysicsFixture circle(0);
    ASSERT_TRUE(circle.SetCircleShape(1));
    EXPECT_EQ(World()->BindFixture(&circle, &other, 0, 0), -1);
    EXPECT_EQ(other.physics_body, nullptr);
    ball->x = 100;

    // If one refused value had got into the body, its position would no longer read 100 after
    // these steps.
    for (int frame = 0; frame < 3; ++frame) Run_Step();
    EXPECT_NEAR(Read(ball, "phy_position_x"), 100.0, 1e-3) << "the world went on stepping";
}

// The passes over the bodies visit them in the engine's order of bodies, however many come and go:
// the positions written back after a step mark the instances for the collision tree in that
// order, so the candidates, the latest marked first, are the engine's body list backwards.
TEST_F(PhysicsWorld, BodiesAreVisitedInTheEnginesOrderThroughManyComingsAndGoings) {
    Circle(file.Objects().Add("obj_ball"), 0, 4).AddEvent(kEventCollision, 0, 1);
    Writer::Room& room = PhysicsRoom();
    // A grid of 40 by 5, 20 pixels apart, with circles of radius 4: nothing touches, so no contact
    // disturbs the test. The later ones go to y 300, clear of the grid's last row at 90.
    for (int32_t k = 0; k < 200; ++k) room.AddInstance(0, float(10 + 20 * (k % 40)), float(10 + 20 * (k / 40)));
    Begin();
    Option_SetFlags(Option_GetFlags() | kOptionCollisionTree);
    auto checkOrder = [&](const char* when) {
        // The step comes first, since writing the positions back is what marks the instances in
        // the order to be checked.
        Run_Step();
        std::vector<CInstance*> expected;
        // Box2D puts a new body at the head of its list. Inserting each one at the front turns the
        // list round, so the oldest body comes first.
        for (b2Body* b = World()->world.GetBodyList(); b; b = b->GetNext())
            expected.insert(expected.begin(), reinterpret_cast<CInstance*>(b->GetUserData().pointer));
        // The first call, with no buffer, only gives the number of candidates; the second fills
        // the list. More may be listed than there are bodies, so just the leading part is
        // compared.
        std::vector<CInstance*> listed(size_t(Collision_GetCandidates(nullptr, 0)));
        Collision_GetCandidates(listed.data(), int32_t(listed.size()));
        ASSERT_GE(listed.size(), expected.size()) << when;
        listed.resize(expected.size());
        EXPECT_EQ(listed, expected) << when;
    };
    checkOrder("as the room made them");
    // Three in four go, in a scattered order, then new ones come, then half of those left go.
    auto destroyEvery = [](size_t step, size_t keep) {
        // The instances are gathered before any is destroyed, so the walk does not depend on a
        // list that changes under it.
        std::vector<CInstance*> all;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) all.push_back(i);
        // Steps of 7 reach each instance once as long as their number is not a multiple of 7,
        // which holds for the 200 and the 80 here.
        for (size_t k = 0; k < all.size(); ++k)
            if (k % step != keep) Command_DestroyInstance(all[(k * 7) % all.size()]);
    };
    destroyEvery(4, 1);
    checkOrder("after most went");
    for (int32_t k = 0; k < 30; ++k) Command_CreateInstance(0, float(15 + 25 * k), 300.0f);
    checkOrder("with new ones");
    destroyEvery(2, 0);
    checkOrder("after more went");
    // Of 200 instances 50 stay, 30 new ones make 80, and half of those leave 40.
    EXPECT_EQ(World()->BodyCount(), (200 / 4 + 30) / 2);
}

TEST_F(PhysicsWorld, SameRoomTwiceGivesTheSameBodiesBitForBit) {
    Circle(file.Objects().Add("obj_ball"), 0, 6).AddEvent(kEventCollision, 0, 1);
    // Circle() is used here just for the common settings, and its density of 0 keeps the wall
    // static. The shape and points are then replaced by a box of 400 by 20 pixels.
    Writer::Object& wall = Circle(file.Objects().Add("obj_wall"), 0, 0, 0.0f);
    wall.shape = 1;
    wall.shapePoints = {{-200, -10}, {200, -10}, {200, 10}, {-200, 10}};
    wall.AddEvent(kEventCollision, 0, 1);
    Writer::Room& room = PhysicsRoom();
    room.AddInstance(1, 200, 0);
    room.AddInstance(1, 200, 400);
    // A fixed seed and unsigned arithmetic, which wraps the same way everywhere, scatter the balls
    // alike in every run: x from 20 to 379, y from 30 to 369.
    uint32_t seed = 12345;
    for (int k = 0; k < 30; ++k) {
        seed = seed * 1103515245u + 12345u;
        room.AddInstance(0, 20 + int32_t(seed >> 16) % 360, 30 + int32_t(seed >> 8) % 340);
    }
    Begin();
    auto run = [&] {
        // The seed starts over in each call, and instances are taken in list order, so both runs
        // hand the same velocities to the same balls. Walls draw a number too but do not use it.
        uint32_t s = 99;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) {
            s = s * 1103515245u + 12345u;
            if (i->object_index == 0) Physics_ObjectOf(i)->SetLinearVelocity(float(s % 7) - 3.0f, float(s % 5) - 2.0f);
        }
        for (int frame = 0; frame < 600; ++frame) Run_Step();
        std::vector<uint32_t> bits;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) {
            const b2Vec2 p = Physics_ObjectOf(i)->body->GetPosition();
            // The bits are compared instead of the floats, because 0 and -0 are equal as floats
            // and would hide a difference.
            uint32_t x, y;
            memcpy(&x, &p.x, 4);
            memcpy(&y, &p.y, 4);
            bits.push_back(x);
            bits.push_back(y);
        }
        return bits;
    };
    const std::vector<uint32_t> first = run();
    // Ending and starting the game makes the room anew. No instance pointer is kept across this;
    // run() walks the new list by itself.
    Run_GameEnd();
    Run_GameStart();
    const std::vector<uint32_t> second = run();
    // 2 walls and 30 balls with two coordinates each make 64, so the comparison cannot pass on
    // empty lists.
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(first, second);
}

}  // namespace
