// Joints made by the joint built-ins: each kind constrains its bodies as it should, its values
// read back in script units, ids count up for the whole run and die with their bodies, and bad
// arguments are refused with the error texts scripts see.
#include <cmath>

#include "Files/Physics/PhysicsJoint.h"
#include "Files/Room/Room_Class.h"
#include "tests/physics/PhysicsScript_TestSupport.h"

using phytest::kScale;

namespace {

// Joints are created, read, set and deleted through the script built-ins, with simulated frames in
// between, and the results are compared with where the bodies end up. A test first lays out its
// instances with Begin, then gives them bodies with Body, because a joint between instances
// without bodies is refused. The id returned by a create call is the handle for the later value,
// motor and delete calls. Engine messages collect in errors, so Take is called to drop old ones
// before a call whose report is checked.
constexpr double kPiD = 3.14159265358979;

class PhysicsJoints : public phytest::PhysicsScript {
protected:
    // A static anchor block 100001 at (100, 100) and a dynamic ball 100002 at (bx, by).
    void GroundAndBall(float gravity, int32_t bx, int32_t by) {
        // Ids follow the order of this list, from 100001 up. The third instance gets no body here,
        // which lets a test use 100003 as an instance without physics.
        Begin(gravity, {{100, 100}, {bx, by}, {300, 300}});
        // A last argument of 0 makes the body static, so the block holds still while the ball
        // hangs from it or is pushed against it.
        Body(100001, 5, 5, 0);
        // With 0 as the second size the shape is a ball of radius 5 rather than a box.
        Body(100002, 5, 0, 1);
    }
    // Measured between body positions in pixels, so it equals a joint's length when both anchors
    // were put at the bodies' positions.
    static double Distance(int32_t a, int32_t b) {
        return std::hypot(Read(a, "phy_position_x") - Read(b, "phy_position_x"),
                          Read(a, "phy_position_y") - Read(b, "phy_position_y"));
    }
    // The code picks the value: 0 to 3 are the x and y of the two anchors, 7 the motor speed, 8
    // the angle in radians, 15 a length, 17 the damping, 18 the frequency, 19 and 20 the angle
    // limits.
    static double Value(double joint, int code) { return Do("physics_joint_get_value", joint, code); }
};

TEST_F(PhysicsJoints, RevoluteSwingsAroundItsAnchorAtAFixedDistance) {
    GroundAndBall(10, 150, 100);
    // The anchor lies on the block, 50 pixels left of the ball, so the ball swings on a radius of
    // 50. The limits of 45 degrees are passed but switched off.
    const double j = Do("physics_joint_revolute_create", 100001, 100002, 100, 100, -45, 45, false, 0, 0, false, false);
    // Other tests also expect their first id to be 1, so the count has to start afresh for each of
    // them.
    ASSERT_EQ(j, 1.0) << "the first joint of the run";
    Frames(50);
    // A drop of 25 on a radius of 50 is a swing of 30 degrees, since sin 30 is 0.5.
    EXPECT_GT(Read(100002, "phy_position_y"), 125.0) << "the ball swung down";
    EXPECT_NEAR(std::hypot(Read(100002, "phy_position_x") - 100, Read(100002, "phy_position_y") - 100), 50.0, 0.5);
    EXPECT_NEAR(Value(j, 0), 100.0, 0.01);
    EXPECT_NEAR(Value(j, 1), 100.0, 0.01);
    // The solver pulls this anchor back onto the first one while the ball moves, hence a tolerance
    // of 0.5 here against 0.01 for the anchor on the static block.
    EXPECT_NEAR(Value(j, 2), 100.0, 0.5) << "the ball's anchor stays on the ground's";
    EXPECT_NEAR(Value(j, 3), 100.0, 0.5);
    // The joint angle is the second body's rotation minus the first's. phy_rotation is in degrees,
    // so it is converted before the comparison.
    const double turned = (Read(100002, "phy_rotation") - Read(100001, "phy_rotation")) * kPiD / 180.0;
    // Makes sure the ball has really turned, by more than about 29 degrees, so that the next check
    // does not just compare two zeros.
    EXPECT_GT(turned, 0.5);
    EXPECT_NEAR(Value(j, 8), turned, 1e-4) << "the joint angle is in radians";
    EXPECT_NEAR(Value(j, 19), -45.0, 1e-4) << "limits read in degrees";
    EXPECT_NEAR(Value(j, 20), 45.0, 1e-4);
    EXPECT_EQ(Value(j, 21), 0.0);
    EXPECT_EQ(Value(j, 15), 0.0) << "a code of another kind reads 0";
}

TEST_F(PhysicsJoints, RevoluteLimitStopsTheSwingAndTheMotorTurnsAtItsSpeed) {
    GroundAndBall(10, 150, 100);
    const double limited =
        Do("physics_joint_revolute_create", 100001, 100002, 100, 100, -45, 45, true, 0, 0, false, false);
    EXPECT_EQ(Value(limited, 21), 1.0);
    // Free, the ball would swing on to 90 degrees; the engine's limit lets it pass by a little
    // and pushes it back.
    double widest = 0.0;
    // The widest angle is sampled after each single frame, because the ball may swing back from
    // the limit before a longer run ends.
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        widest = std::max(widest, Value(limited, 8));
    }
    // 45 degrees is 0.785 radians, so the peak must fall between 0.765 and 0.905: the ball reaches
    // the limit and passes it only slightly.
    EXPECT_LT(widest, kPiD / 4 + 0.12);
    EXPECT_GT(widest, kPiD / 4 - 0.02);

    // A motor on its own centre: no gravity, one radian per second.
    Do("physics_world_gravity", 0, 0);
    Do("physics_joint_delete", limited);
    // The old joint is gone and the new anchor is the ball's present centre, so the motor can only
    // spin the ball in place. Torque 1000 and speed 1 are stored with the motor still switched
    // off.
    const double motor = Do("physics_joint_revolute_create", 100001, 100002, Read(100002, "phy_position_x"),
                            Read(100002, "phy_position_y"), 0, 0, false, 1000, 1, false, false);
    ASSERT_GT(motor, limited);
    // Speed left over from the swing would keep turning the ball and spoil the check that nothing
    // moves while the motor is off.
    Physics_ObjectOf(Inst(100002))->SetLinearVelocity(0, 0);
    Physics_ObjectOf(Inst(100002))->SetAngularVelocity(0);
    // Later readings are compared with this one, so the test does not depend on which angle a
    // joint starts with when its ball has already turned.
    const double before = Value(motor, 8);
    Frames(30);
    EXPECT_NEAR(Value(motor, 8), before, 1e-3) << "the motor is off";
    Do("physics_joint_enable_motor", motor, true);
    Frames(60);
    EXPECT_NEAR(Value(motor, 8) - before, 1.0, 0.05) << "one second at one radian per second";
    EXPECT_EQ(Value(motor, 7), 1.0);
    EXPECT_EQ(Value(motor, 10), 1000.0);
    Do("physics_joint_set_value", motor, 7, -2.0);
    EXPECT_EQ(Value(motor, 7), -2.0);
}

TEST_F(PhysicsJoints, DistanceKeepsItsLengthAndTakesANewOne) {
    GroundAndBall(10, 200, 100);
    const double j = Do("physics_joint_distance_create", 100001, 100002, 100, 100, 200, 100, false);
    // The length comes from the two anchors, (100, 100) and (200, 100), and is read back in
    // pixels.
    EXPECT_NEAR(Value(j, 15), 100.0, 1e-3);
    Frames(60);
    EXPECT_GT(Read(100002, "phy_position_y"), 115.0);
    EXPECT_NEAR(Distance(100001, 100002), 100.0, 0.5);
    // Shortening the joint does not move the ball at once. The solver draws it in over the
    // following frames, which is why the distance is checked after 120 of them.
    Do("physics_joint_set_value", j, 15, 50);
    EXPECT_NEAR(Value(j, 15), 50.0, 1e-3);
    Frames(120);
    EXPECT_NEAR(Distance(100001, 100002), 50.0, 1.0);
    EXPECT_EQ(Value(j, 18), 0.0) << "rigid: no frequency";
    Do("physics_joint_set_value", j, 18, 0.5);
    Do("physics_joint_set_value", j, 17, 1);
    EXPECT_EQ(Value(j, 18), 0.5);
    EXPECT_EQ(Value(j, 17), 1.0);
    Frames(120);
    // Half a hertz under gravity 10 sags by about g / (2 pi f)^2, one metre.
    EXPECT_GT(Distance(100001, 100002), 55.0) << "as a spring it sags under the ball's weight";
    // At 0.1 metres per pixel a sag of one metre is 10 pixels, so the ball hangs near 60. The
    // bounds leave room for it still moving.
    EXPECT_LT(Distance(100001, 100002), 80.0);
    // Frequency 0 turns the spring back into a rigid rod. The length of 50 set earlier is still in
    // force.
    Do("physics_joint_set_value", j, 18, 0);
    Frames(120);
    EXPECT_NEAR(Distance(100001, 100002), 50.0, 1.0) << "rigid again";
}

TEST_F(PhysicsJoints, RopeOnlyLimitsTheLongestDistance) {
    GroundAndBall(10, 100, 150);
    // The ball starts 50 pixels below its anchor on a rope of 100, so it falls freely for another
    // 50 before the rope acts. At 0.1 metres per pixel and gravity 10 that takes about one second,
    // and 90 frames leave half a second more.
    const double j = Do("physics_joint_rope_create", 100001, 100002, 100, 100, 100, 150, 100, false);
    EXPECT_NEAR(Value(j, 22), 100.0, 1e-3);
    EXPECT_EQ(Value(j, 15), 0.0) << "a rope has no length of a distance joint";
    Frames(90);
    EXPECT_NEAR(Distance(100001, 100002), 100.0, 1.0) << "fell until the rope was taut";
    Do("physics_joint_set_value", j, 22, 120);
    EXPECT_NEAR(Value(j, 22), 120.0, 1e-3);
}

TEST_F(PhysicsJoints, PrismaticStaysOnItsAxisUpToItsLimit) {
    GroundAndBall(10, 150, 100);
    // The axis points along x with limits 0 to 20, and the motor pushes towards the upper one with
    // force 1000 at speed 5.
    const double j = Do("physics_joint_prismatic_create", 100001, 100002, 150, 100, 1, 0, 0, 20, true, 1000, 5, true,
                        false);
    Frames(60);
    EXPECT_NEAR(Read(100002, "phy_position_y"), 100.0, 0.1) << "gravity does not pull it off the axis";
    // The travel is read in pixels from where the joint was made, so 20 matches the ball's move
    // from x 150 to 170. The speed of 5 cannot be pixels per second, as one second would then
    // cover just 5.
    EXPECT_NEAR(Value(j, 11), 20.0, 0.2) << "the motor drove it to the upper limit";
    EXPECT_NEAR(Read(100002, "phy_position_x"), 170.0, 0.2);
    EXPECT_EQ(Value(j, 14), 1000.0);
    EXPECT_EQ(Value(j, 7), 5.0);
    Do("physics_joint_set_value", j, 14, 10);
    EXPECT_EQ(Value(j, 14), 10.0);
}

TEST_F(PhysicsJoints, ValuesOfTheOtherKindsReadBack) {
    // Without gravity the balls stay where they were placed, so the expected values follow from
    // these coordinates.
    Begin(0, {{100, 150}, {200, 150}, {150, 300}});
    Body(100001, 5, 0, 1);
    Body(100002, 5, 0, 1);
    const double pulley = Do("physics_joint_pulley_create", 100001, 100002, 100, 50, 200, 80, 0, 0, 0, 0, 1, false);
    // Each length runs from a ground anchor down to its ball: 150 - 50 = 100 on the first side and
    // 150 - 80 = 70 on the second.
    EXPECT_NEAR(Value(pulley, 15), 100.0, 1e-3);
    EXPECT_NEAR(Value(pulley, 16), 70.0, 1e-3);

    const double weld = Do("physics_joint_weld_create", 100001, 100002, 150, 150, 90, 4, 0.5, false);
    // The angle changes sign on its way into the engine: 90 from the script reads back as minus
    // half pi. The comparison is made in float.
    EXPECT_FLOAT_EQ(float(Value(weld, 8)), -3.1415927410125732f / 2.0f) << "-90 degrees in radians";
    EXPECT_EQ(Value(weld, 18), 4.0);
    EXPECT_EQ(Value(weld, 17), 0.5);

    const double wheel = Do("physics_joint_wheel_create", 100001, 100002, 200, 150, 0, 1, true, 50, 3, 3, 0.2, false);
    EXPECT_EQ(Value(wheel, 10), 50.0);
    EXPECT_EQ(Value(wheel, 7), 3.0);
    EXPECT_EQ(Value(wheel, 18), 3.0);
    EXPECT_FLOAT_EQ(float(Value(wheel, 17)), 0.2f);

    const double friction = Do("physics_joint_friction_create", 100001, 100002, 150, 150, 3, 4, false);
    // The create call takes the force first and the torque second, while their codes run the other
    // way: 24 is the force and 23 the torque.
    EXPECT_EQ(Value(friction, 24), 3.0);
    EXPECT_EQ(Value(friction, 23), 4.0);
    errors.Take();
    Do("physics_joint_set_value", friction, 24, -1);
    EXPECT_EQ(errors.Take(), "b2IsValid(force) && force >= 0.0f ") << "refused as the engine words it";
    EXPECT_EQ(Value(friction, 24), 3.0);
    // Four joints now tie the same two balls together, and the world has to step with all of them
    // in place.
    Frames(5);
}

TEST_F(PhysicsJoints, GearsCoupleRevoluteOrPrismaticJointsOnly) {
    Begin(0, {{100, 100}, {150, 100}, {250, 100}});
    Body(100001, 5, 5, 0);
    Body(100002, 5, 0, 1);
    Body(100003, 5, 0, 1);
    // Each revolute joint sits at its ball's own centre, so the balls turn in place and the gear
    // has pure rotation to pass on.
    const double r1 = Do("physics_joint_revolute_create", 100001, 100002, 150, 100, 0, 0, false, 0, 0, false, false);
    const double r2 = Do("physics_joint_revolute_create", 100001, 100003, 250, 100, 0, 0, false, 0, 0, false, false);
    const double d = Do("physics_joint_distance_create", 100002, 100003, 150, 100, 250, 100, false);
    EXPECT_EQ(Do("physics_joint_gear_create", 100002, 100003, r1, d, 1), -1.0);
    const double gear = Do("physics_joint_gear_create", 100002, 100003, r1, r2, 2);
    // Ids are handed out after the checks, so a refused create leaves no gap in the count.
    EXPECT_EQ(gear, d + 1) << "the refused gear took no id";
    EXPECT_EQ(World()->world.GetJointCount(), 4);
    // Turning one wheel turns the other at the ratio.
    Physics_ObjectOf(Inst(100002))->SetAngularVelocity(90);
    Frames(10);
    // A gear keeps the first angle plus the ratio times the second constant, so the second ball
    // has to turn the opposite way. Only the direction and a minimum speed are checked.
    EXPECT_LT(Read(100003, "phy_angular_velocity"), -1.0);

    // The coupled joint goes, and the gear goes before it.
    Do("physics_joint_delete", r1);
    // Of the four joints, r2 and the distance joint remain. The gear refers to r1 and must not
    // outlive it, or the next step would use a joint that is gone.
    EXPECT_EQ(World()->world.GetJointCount(), 2);
    errors.Take();
    EXPECT_EQ(Value(gear, 0), 0.0);
    EXPECT_EQ(errors.Take(), "A joint does not exist");
    Frames(5);
}

TEST_F(PhysicsJoints, IdsAreNeverReusedAndJointsDieWithTheirBodies) {
    GroundAndBall(0, 150, 100);
    const double first = Do("physics_joint_distance_create", 100001, 100002, 100, 100, 150, 100, false);
    const double second = Do("physics_joint_distance_create", 100001, 100002, 100, 100, 150, 100, false);
    EXPECT_EQ(first, 1.0);
    EXPECT_EQ(second, 2.0);
    Do("physics_joint_delete", first);
    Do("physics_joint_delete", first);  // a second delete does nothing
    errors.Take();
    EXPECT_EQ(Do("physics_joint_distance_create", 100002, 100001, 150, 100, 100, 100, false), 3.0);

    Do(Inst(100002), "instance_destroy");
    Frames(1);
    EXPECT_EQ(World()->world.GetJointCount(), 0) << "the body's joints went first";
    // The destroyed ball was the second body of joint 2 and the first body of joint 3, so both
    // sides of a joint are covered.
    for (double id : {second, 3.0}) {
        EXPECT_EQ(Value(id, 15), 0.0);
        EXPECT_EQ(errors.Take(), "A joint does not exist");
        Do("physics_joint_set_value", id, 15, 10);
        EXPECT_EQ(errors.Take(), "A joint does not exist");
        Do("physics_joint_enable_motor", id, 1);
        EXPECT_EQ(errors.Take(), "A joint does not exist");
    }
    Frames(3);
}

TEST_F(PhysicsJoints, JointsAndParticleGroupsGoWithTheirWorld) {
    GroundAndBall(10, 150, 100);
    const double j = Do("physics_joint_revolute_create", 100001, 100002, 100, 100, 0, 0, false, 0, 0, false, false);
    // Puts a particle group in the world beside the joint, so that the deletion below has both to
    // take down.
    Do("physics_particle_group_begin", 0, 0, 200, 200, 0, 0, 0, 0, 0, 1, 1, 0);
    Do("physics_particle_group_circle", 20, 0);
    EXPECT_EQ(Do("physics_particle_group_end"), 0.0);
    CRoom* room = Room_GetCurrent();
    delete static_cast<CPhysicsWorld*>(room->physicsWorld);
    // The room's pointer is cleared by hand after the delete, so the room counts as having no
    // world until a new one is made.
    room->physicsWorld = nullptr;
    EXPECT_EQ(Inst(100002)->physics_body, nullptr) << "the instances lost their bodies";
    EXPECT_EQ(FindPhysicsJoint(int32_t(j)), nullptr) << "no record outlives its joint";
    errors.Take();
    Do("physics_joint_enable_motor", j, 1);
    // The joint is looked up by id here, so the report names the missing joint although the room
    // has no world either.
    EXPECT_EQ(errors.Take(), "A joint does not exist");
    Do("physics_world_create", 0.1);
    // The new world does not give the instances their bodies back, so this is refused and takes no
    // id. The next joint is therefore j + 1.
    EXPECT_EQ(Do("physics_joint_distance_create", 100001, 100002, 0, 0, 1, 1, false), -1.0);
    Body(100001, 5, 5, 0);
    Body(100002, 5, 0, 1);
    EXPECT_EQ(Do("physics_joint_distance_create", 100001, 100002, 0, 0, 1, 1, false), j + 1) << "ids go on counting";
    Frames(3);
}

TEST_F(PhysicsJoints, BadArgumentsAreRefusedWithTheirReports) {
    GroundAndBall(10, 150, 100);  // 100003 has no body
    const double nan = std::nan("");
    // The lambdas capture nothing, so they convert to plain function pointers. The double they
    // take is a dummy.
    struct Case {
        const char* what;
        double (*make)(double unused);
        const char* report;
    };
    // An empty report means the call is refused with -1 alone. The values 1e39 and 1e300 fit a
    // double but not a float, whose largest value is about 3.4e38.
    const Case cases[] = {
        {"object without instances",
         [](double) { return Do(Inst(100001), "physics_joint_distance_create", -1, 0 + 7, 0, 0, 1, 1, false); },
         "Unable to find instance: 7"},
        {"unknown first instance",
         [](double) { return Do("physics_joint_revolute_create", 199999, 100002, 0, 0, 0, 0, 0, 0, 0, 0, 0); },
         "Unable to find instance: 199999"},
        {"other without an instance",
         [](double) {
             // There is no other instance in this call, so -2 finds nothing, while -1 is the
             // calling instance.
             return fntest::CallAs(Inst(100001), nullptr, "physics_joint_weld_create", -1, -2, 0, 0, 0, 0, 0, 0).real();
         },
         "Unable to find instance: -2"},
        {"distance without a body",
         [](double) { return Do("physics_joint_distance_create", 100001, 100003, 0, 0, 1, 1, false); },
         "physics_joint_distance_create: An instance does not have an associated physics representation"},
        {"rope without a body",
         [](double) { return Do("physics_joint_rope_create", 100003, 100001, 0, 0, 1, 1, 5, false); },
         "physics_rope_distance_create: An instance does not have an associated physics representation"},
        {"gear without a body",
         [](double) { return Do("physics_joint_gear_create", 100003, 100001, 1, 2, 1); },
         "physics_joint_gear_create: An instance does not have an associated physics representation"},
        {"gear of unknown joints", [](double) { return Do("physics_joint_gear_create", 100001, 100002, 41, 42, 1); },
         "A joint does not exist"},
        {"one body twice",
         [](double) { return Do("physics_joint_distance_create", 100002, 100002, 0, 0, 10, 10, false); },
         "def->bodyA != def->bodyB "},
        {"pulley of ratio 0",
         [](double) { return Do("physics_joint_pulley_create", 100001, 100002, 0, 0, 10, 0, 0, 0, 0, 0, 0, false); },
         "ratio > b2_epsilon "},
        {"infinite anchor",
         [](double) { return Do("physics_joint_friction_create", 100001, 100002, 1e300, 0, 1, 1, false); }, ""},
        {"huge limit",
         [](double) { return Do("physics_joint_revolute_create", 100001, 100002, 0, 0, 1e39, 0, 1, 0, 0, 0, 0); }, ""},
        {"zero prismatic axis",
         [](double) { return Do("physics_joint_prismatic_create", 100001, 100002, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0); },
         ""},
        {"huge wheel frequency",
         [](double) { return Do("physics_joint_wheel_create", 100001, 100002, 0, 0, 0, 1, 0, 0, 0, 1e300, 0, 0); },
         ""},
    };
    errors.Take();
    for (const Case& c : cases) {
        EXPECT_EQ(c.make(0), -1.0) << c.what;
        EXPECT_EQ(errors.Take(), c.report) << c.what;
    }
    // None of the refused calls left a joint behind in the engine.
    EXPECT_EQ(World()->world.GetJointCount(), 0);

    // A NaN reads as 0, as every number argument does.
    const double atZero = Do("physics_joint_distance_create", 100001, 100002, nan, nan, 10, 10, false);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_NEAR(Value(atZero, 0), 0.0, 1e-6);
    Do("physics_joint_delete", atZero);

    // Values the engine would stop on are refused and the joint keeps what it had.
    const double r = Do("physics_joint_revolute_create", 100001, 100002, 100, 100, -10, 10, true, 0, 0, false, false);
    // A lower limit of 30 would lie above the upper one of 10, so the engine's own check words the
    // refusal and -10 stays.
    Do("physics_joint_set_value", r, 19, 30);
    EXPECT_EQ(errors.Take(), "lower <= upper ");
    EXPECT_NEAR(Value(r, 19), -10.0, 1e-4);
    // Too large for a float, so it is dropped without a report, unlike the crossed limits above.
    Do("physics_joint_set_value", r, 20, 1e300);
    EXPECT_NEAR(Value(r, 20), 10.0, 1e-4);
    EXPECT_EQ(errors.Take(), "");
    Frames(10);
    EXPECT_TRUE(std::isfinite(Read(100002, "phy_position_x"))) << "the world steps on";
}

TEST_F(PhysicsJoints, WithoutAWorldEveryJointBuiltinReports) {
    // The last argument leaves the room without a physics world.
    Begin(10, {{100, 100}, {150, 100}}, false);
    errors.Take();
    EXPECT_EQ(Do("physics_joint_distance_create", 100001, 100002, 0, 0, 1, 1, false), -1.0);
    EXPECT_EQ(errors.Take(), "The current room does not have a physics world representation");
    Do("physics_joint_delete", 1);
    EXPECT_EQ(errors.Take(), "The current room does not have a physics world representation");
}

}  // namespace
