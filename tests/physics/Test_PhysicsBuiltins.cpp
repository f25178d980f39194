// The physics group's registration, and the world, fixture and body built-ins as scripts call
// them, with their reports for a missing room, world, template or body.
#include <cmath>
#include <vector>

#include "Files/Function/Function_Physics.h"
#include "Files/Room/Room_Class.h"
#include "tests/physics/PhysicsScript_TestSupport.h"

using phytest::kScale;

namespace {

// What one registration must give. The registration test compares these values, and the argument
// sweep at the end uses argc to build its calls, so a wrong count here affects both.
struct Row {
    const char* name;
    int32_t argc;
    uint8_t flag;
};

// Every physics built-in with its argument count and flag, in registration order.
const Row kRows[] = {
    {"physics_world_create", 1, 1}, {"physics_world_gravity", 2, 1}, {"physics_world_update_speed", 1, 1},
    {"physics_world_update_iterations", 1, 1}, {"physics_pause_enable", 1, 1}, {"physics_world_draw_debug", 1, 1},
    {"physics_draw_debug", 0, 1}, {"physics_fixture_create", 0, 1}, {"physics_fixture_set_kinematic", 1, 1},
    {"physics_fixture_set_awake", 2, 1}, {"physics_fixture_set_density", 2, 1},
    {"physics_fixture_set_restitution", 2, 1}, {"physics_fixture_set_friction", 2, 1},
    {"physics_fixture_set_collision_group", 2, 1}, {"physics_fixture_set_sensor", 2, 1},
    {"physics_fixture_set_linear_damping", 2, 1}, {"physics_fixture_set_angular_damping", 2, 1},
    {"physics_fixture_set_circle_shape", 2, 1}, {"physics_fixture_set_box_shape", 3, 1},
    {"physics_fixture_set_edge_shape", 5, 1}, {"physics_fixture_set_polygon_shape", 1, 1},
    {"physics_fixture_set_chain_shape", 2, 1}, {"physics_fixture_add_point", 3, 1}, {"physics_fixture_delete", 1, 1},
    {"physics_fixture_bind", 2, 1}, {"physics_fixture_bind_ext", 4, 1}, {"physics_apply_force", 4, 1},
    {"physics_apply_impulse", 4, 1}, {"physics_apply_angular_impulse", 1, 1}, {"physics_apply_local_force", 4, 1},
    {"physics_apply_local_impulse", 4, 1}, {"physics_apply_torque", 1, 1}, {"physics_mass_properties", 4, 1},
    {"physics_test_overlap", 4, 1}, {"physics_remove_fixture", 2, 1}, {"physics_get_friction", 1, 1},
    {"physics_get_density", 1, 1}, {"physics_get_restitution", 1, 1}, {"physics_set_friction", 2, 1},
    {"physics_set_density", 2, 1}, {"physics_set_restitution", 2, 1}, {"physics_joint_distance_create", 7, 1},
    {"physics_joint_rope_create", 8, 1}, {"physics_joint_revolute_create", 11, 1},
    {"physics_joint_prismatic_create", 13, 1}, {"physics_joint_pulley_create", 12, 1},
    {"physics_joint_wheel_create", 12, 1}, {"physics_joint_gear_create", 5, 1}, {"physics_joint_weld_create", 8, 1},
    {"physics_joint_friction_create", 7, 0}, {"physics_joint_enable_motor", 2, 1}, {"physics_joint_get_value", 2, 1},
    {"physics_joint_set_value", 3, 1}, {"physics_joint_delete", 1, 1}, {"physics_particle_create", 8, 1},
    {"physics_particle_delete", 1, 1}, {"physics_particle_delete_region_circle", 3, 0},
    {"physics_particle_delete_region_box", 4, 0}, {"physics_particle_delete_region_poly", 1, 0},
    {"physics_particle_set_flags", 2, 0}, {"physics_particle_set_category_flags", 2, 0},
    {"physics_particle_draw", 4, 1}, {"physics_particle_draw_ext", 9, 1}, {"physics_particle_count", 0, 1},
    {"physics_particle_get_data", 2, 1}, {"physics_particle_get_data_particle", 2, 1},
    {"physics_particle_group_begin", 12, 1}, {"physics_particle_group_circle", 2, 1},
    {"physics_particle_group_box", 3, 1}, {"physics_particle_group_polygon", 1, 1},
    {"physics_particle_group_add_point", 3, 1}, {"physics_particle_group_end", 0, 1},
    {"physics_particle_group_join", 2, 1}, {"physics_particle_group_delete", 1, 1},
    {"physics_particle_group_count", 1, 1}, {"physics_particle_group_get_data", 3, 1},
    {"physics_particle_group_get_mass", 1, 0}, {"physics_particle_group_get_inertia", 1, 0},
    {"physics_particle_group_get_centre_x", 1, 0}, {"physics_particle_group_get_centre_y", 1, 0},
    {"physics_particle_group_get_vel_x", 1, 0}, {"physics_particle_group_get_vel_y", 1, 0},
    {"physics_particle_group_get_ang_vel", 1, 0}, {"physics_particle_group_get_x", 1, 0},
    {"physics_particle_group_get_y", 1, 0}, {"physics_particle_group_get_angle", 1, 0},
    {"physics_particle_set_group_flags", 2, 0}, {"physics_particle_get_group_flags", 1, 0},
    {"physics_particle_get_max_count", 0, 0}, {"physics_particle_get_radius", 0, 0},
    {"physics_particle_get_density", 0, 0}, {"physics_particle_get_damping", 0, 0},
    {"physics_particle_get_gravity_scale", 0, 0}, {"physics_particle_set_max_count", 1, 0},
    {"physics_particle_set_radius", 1, 0}, {"physics_particle_set_density", 1, 0},
    {"physics_particle_set_damping", 1, 0}, {"physics_particle_set_gravity_scale", 1, 0},
};

TEST(PhysicsRegistration, NamesCountsAndFlagsInOrder) {
    // Starts from an empty table, so that the indices of the physics group begin at 0 and can be
    // compared with the rows directly.
    Code_Function_Clear();
    Physics_RegisterFunctions();
    // Both counts are asserted before the loop, which indexes the rows and the function table up
    // to 98. When a built-in is added, the rows and these numbers have to change together.
    ASSERT_EQ(sizeof kRows / sizeof kRows[0], 98u);
    ASSERT_EQ(Code_Function_Count(), 98);
    for (int32_t i = 0; i < 98; ++i) {
        const char* name = nullptr;
        BuiltinFunctionPtr function = nullptr;
        // Neither -99 nor 9 occurs in the rows, so an output that was not filled in shows up as a
        // mismatch.
        int32_t argc = -99;
        uint8_t flag = 9;
        Code_Function_Get(i, &name, &function, &argc, &flag);
        EXPECT_STREQ(name, kRows[i].name) << "index " << i;
        EXPECT_EQ(argc, kRows[i].argc) << kRows[i].name;
        EXPECT_EQ(flag, kRows[i].flag) << kRows[i].name;
        EXPECT_NE(function, nullptr) << kRows[i].name;
        int32_t found = -1;
        // Looking the name up must lead back to the same index. If a name were registered twice,
        // the lookup could match just one of its two rows.
        EXPECT_TRUE(Code_Function_Find(kRows[i].name, &found));
        EXPECT_EQ(found, i) << kRows[i].name << " is registered once";
    }
    // Leaves the shared function table empty. The fixtures below fill it again in SetUp through
    // UseBuiltinTable.
    Code_Function_Clear();
}

class PhysicsBuiltins : public phytest::PhysicsScript {};

TEST_F(PhysicsBuiltins, WorldSettingsAndTheirReports) {
    // The room is made without physics, so the first half of the test meets a missing world and a
    // missing body.
    Begin(10, {{100, 100}}, false);
    // Take gives the last report and clears it. This drops what loading the room may have left.
    errors.Take();
    // The number of args picks the call below, so a case can have at most two of them.
    struct Case {
        const char* name;
        std::vector<double> args;
        const char* report;
    };
    const Case missing[] = {
        {"physics_world_gravity", {0, 1}, "The current room does not have a physics world representation"},
        {"physics_world_update_speed", {30}, "The current room does not have a physics world representation"},
        {"physics_world_update_iterations", {5}, "The current room does not have a physics world representation"},
        {"physics_pause_enable", {1}, "physics_pause_enable() The current room does not have a physics world representation"},
        {"physics_world_draw_debug", {1}, "The current room does not have a physics world representation"},
        {"physics_draw_debug", {}, "The current room does not have a physics world representation"},
        {"physics_apply_torque", {1}, "The instance does not have an associated physics representation"},
        {"physics_get_friction", {0}, "The instance does not have an associated physics representation"},
        {"physics_fixture_set_density", {77, 1}, "The physics fixture does not exist"},
    };
    for (const Case& c : missing) {
        // Do takes its arguments as a template pack, whose length is fixed at compile time, so a
        // vector has to be spread by hand for each count.
        switch (c.args.size()) {
        case 0: Do(Inst(100001), c.name); break;
        case 1: Do(Inst(100001), c.name, c.args[0]); break;
        default: Do(Inst(100001), c.name, c.args[0], c.args[1]); break;
        }
        EXPECT_EQ(errors.Take(), c.report) << c.name;
    }
    // The -1 tells a missing body apart from an unknown fixture on an existing body, which reads 0
    // in a later test.
    EXPECT_EQ(Do(Inst(100001), "physics_get_density", 0), -1.0) << "no body reads -1";
    errors.Take();
    EXPECT_EQ(Do(Inst(100001), "physics_set_density", 0, 1), 0.0) << "a setter gives 0 in any case";
    EXPECT_EQ(errors.Take(), "The instance does not have an associated physics representation");
    // A template can be created without a world. Giving it a shape or binding it is what reports
    // the missing one.
    const double t = Do("physics_fixture_create");
    Do("physics_fixture_set_circle_shape", t, 5);
    EXPECT_EQ(errors.Take(), "The current room does not have a physics world representation");
    EXPECT_EQ(Do(Inst(100001), "physics_fixture_bind", t, -1), -1.0);
    EXPECT_EQ(errors.Take(), "Cannot bind a fixture if no physics world exists for the current room");

    // A world made by a script: gravity (0, 10), the game speed, then changed by the setters.
    Do("physics_world_create", 0.05);
    // The checks below go through this pointer, so the test ends here if the world was not made.
    ASSERT_NE(World(), nullptr);
    EXPECT_EQ(World()->scale, 0.05f);
    // Taken from the room's speed of 60, which Begin sets.
    EXPECT_EQ(World()->updateSpeed, 60);
    EXPECT_EQ(World()->world.GetGravity().y, 10.0f);
    Do("physics_world_gravity", 1.5, 9.8);
    EXPECT_EQ(World()->world.GetGravity().x, 1.5f);
    EXPECT_EQ(World()->world.GetGravity().y, 9.8f) << "unchanged, unlike a room record's";
    // The fraction is cut off and not rounded: 90.7 gives 90.
    Do("physics_world_update_speed", 90.7);
    EXPECT_EQ(World()->updateSpeed, 90);
    Do("physics_world_update_iterations", 4);
    EXPECT_EQ(World()->iterations, 4);
    Do("physics_pause_enable", 1);
    EXPECT_TRUE(World()->paused);
    Do("physics_pause_enable", 0);
    EXPECT_FALSE(World()->paused);
    Do("physics_world_create", 0.1);
    EXPECT_EQ(World()->scale, 0.1f) << "a second create rescales the same world";
    // Refused without a report, as the empty report below shows; the scale of 0.1 from the
    // previous call stays.
    Do("physics_world_create", 0);
    EXPECT_EQ(World()->scale, 0.1f) << "no scale at all is refused";
    // Take was last called before the world was made, so this covers the whole run of setters
    // above.
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(PhysicsBuiltins, NoRoomReportsForTheWorldBuiltins) {
    // Begin is not called in this test, so the built-ins meet a missing room and not just a room
    // without physics.
    Room_SetCurrent(nullptr);
    errors.Take();
    Do("physics_world_create", 0.1);
    EXPECT_EQ(errors.Take(), "No room is available to create a physics world for");
    Do("physics_world_gravity", 0, 0);
    EXPECT_EQ(errors.Take(), "No room is available to create a physics world for");
    // The pause built-in reports a missing world, with its own name in front, even when it is the
    // room that is missing.
    Do("physics_pause_enable", 1);
    EXPECT_EQ(errors.Take(), "physics_pause_enable() The current room does not have a physics world representation");
}

TEST_F(PhysicsBuiltins, ShapesTakeTheirPointsAndABindCoversEveryInstanceOfATarget) {
    Begin(0, {{100, 100}, {200, 100}, {300, 100}});
    constexpr char kRefused[] =
        "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points";
    const double t = Do("physics_fixture_create");
    // The reports below are compared after each point, so anything left from the setup has to go
    // first.
    errors.Take();
    // A shape, the point to add to it and the report expected from adding it; an empty report
    // means that the point is taken.
    struct Point {
        const char* shape;
        double x, y;
        const char* report;
    };
    // Circle, box and edge take no points; a polygon takes clockwise points up to 8.
    const Point points[] = {
        {"circle", 0, 0, kRefused},
        {"box", 0, 0, kRefused},
        {"edge", 0, 0, kRefused},
        {"polygon", 0, 0, ""},
        {"polygon", 10, 0, ""},
        {"polygon", 10, 10, ""},
        {"polygon", 0, 10, ""},
    };
    for (const Point& p : points) {
        // Made a string so that the comparisons below look at the text and not at the pointers.
        const std::string shape = p.shape;
        if (shape == "circle") Do("physics_fixture_set_circle_shape", t, 4);
        if (shape == "box") Do("physics_fixture_set_box_shape", t, 4, 4);
        if (shape == "edge") Do("physics_fixture_set_edge_shape", t, 0, 0, 10, 0);
        // The polygon is started at its first corner, (0, 0), and not for the later ones, so that
        // the four points gather in one shape. With y growing downwards, the corners run right,
        // down, left, which is clockwise.
        if (shape == "polygon" && p.x == 0 && p.y == 0) Do("physics_fixture_set_polygon_shape", t);
        Do("physics_fixture_add_point", t, p.x, p.y);
        EXPECT_EQ(errors.Take(), p.report) << p.shape << " " << p.x << "," << p.y;
    }
    // Just the polygon's four points are there; the three refused ones left nothing behind.
    EXPECT_EQ(PhysicsFixture_Find(int32_t(t))->points.size(), 4u);
    // Object 0 stands for all three instances: each gets a body, the result is the last id.
    EXPECT_EQ(Do(Inst(100001), "physics_fixture_bind", t, 0), 0.0);
    // One template gives a body to several instances, so a bind must not use the template up.
    for (int32_t id : {100001, 100002, 100003}) EXPECT_NE(Physics_ObjectOf(Inst(id)), nullptr) << id;
    EXPECT_EQ(Do(Inst(100001), "physics_fixture_bind", t, 199999), -1.0) << "no instance matched";
    Do("physics_fixture_delete", t);
    // A second delete of the same number is harmless, but the setter below shows that the number
    // no longer names a template.
    Do("physics_fixture_delete", t);
    EXPECT_EQ(errors.Take(), "") << "deleting twice reports nothing";
    Do("physics_fixture_set_sensor", t, 1);
    EXPECT_EQ(errors.Take(), "The physics fixture does not exist");
}

TEST_F(PhysicsBuiltins, FixturesBindIntoBodiesWhoseSettingsReadBack) {
    Begin(0, {{100, 100}, {200, 100}, {300, 100}});
    const double t = Do("physics_fixture_create");
    Do("physics_fixture_set_box_shape", t, 10, 5);
    Do("physics_fixture_set_density", t, 2);
    Do("physics_fixture_set_friction", t, 0.5);
    Do("physics_fixture_set_restitution", t, 0.25);
    Do("physics_fixture_set_linear_damping", t, 0.5);
    Do("physics_fixture_set_collision_group", t, -3);
    // The result is the fixture's id on its body. The first one is 0, and the second bind below
    // adds fixture 1 to the same body, offset by 20 pixels.
    EXPECT_EQ(Do(Inst(100001), "physics_fixture_bind", t, 100001), 0.0);
    EXPECT_EQ(Do(Inst(100001), "physics_fixture_bind_ext", t, -2, 20, 0), 1.0) << "-2 binds to self";
    CPhysicsObject* body = Physics_ObjectOf(Inst(100001));
    ASSERT_NE(body, nullptr);
    // The density of 2 makes the body dynamic; a density of 0 would make it static, as the Body
    // helper relies on.
    EXPECT_EQ(body->body->GetType(), b2_dynamicBody);
    // Damping belongs to the body in Box2D and not to the fixture, so the template's value has to
    // be carried over at the bind.
    EXPECT_EQ(body->body->GetLinearDamping(), 0.5f);
    EXPECT_FLOAT_EQ(float(Do(Inst(100001), "physics_get_friction", 1)), 0.5f);
    EXPECT_FLOAT_EQ(float(Do(Inst(100001), "physics_get_restitution", 0)), 0.25f);
    EXPECT_EQ(Do(Inst(100001), "physics_get_density", 0), 2.0);
    EXPECT_EQ(Do(Inst(100001), "physics_get_density", 9), 0.0) << "an unknown fixture id";
    // Read before the density changes, for the comparison below. Box2D does not update a body's
    // mass when a fixture's density is set, so the built-in has to ask for that itself; without it
    // the two values would be equal.
    const float mass = body->body->GetMass();
    EXPECT_EQ(Do(Inst(100001), "physics_set_density", 1, 4), 0.0);
    EXPECT_GT(body->body->GetMass(), mass) << "the mass follows the density";
    // The 0.5 from the template must survive this call.
    Do(Inst(100001), "physics_set_friction", 0, -1);
    EXPECT_FLOAT_EQ(float(Do(Inst(100001), "physics_get_friction", 0)), 0.5f) << "a negative friction is refused";
    // The result is 1 when the fixture was removed and 0 when the body no longer has it, while an
    // instance without a body gives -1.
    EXPECT_EQ(Do(Inst(100001), "physics_remove_fixture", 100001, 1), 1.0);
    EXPECT_EQ(Do(Inst(100001), "physics_remove_fixture", 100001, 1), 0.0);
    // The removed id now reads like any unknown one, 0, and fixture 0 keeps its own id.
    EXPECT_EQ(Do(Inst(100001), "physics_get_density", 1), 0.0);
    EXPECT_EQ(Do(Inst(100001), "physics_remove_fixture", 100002, 0), -1.0) << "no instance with a body";

    // Mass properties and a local impulse along the body's own axis.
    Do(Inst(100001), "physics_mass_properties", 2, 0, 0, 3);
    EXPECT_EQ(body->body->GetMass(), 2.0f);
    // The impulse acts at the body's centre of mass, so it causes no spin and the angular check
    // below starts from 0. The body has not turned, so its own x axis is also the world's.
    Do(Inst(100001), "physics_apply_local_impulse", 0, 0, 4, 0);
    EXPECT_FLOAT_EQ(body->body->GetLinearVelocity().x, 2.0f) << "impulse 4 on mass 2";
    Do(Inst(100001), "physics_apply_angular_impulse", 3);
    // The impulse is divided by the inertia: 3 / 3 = 1.
    EXPECT_FLOAT_EQ(body->body->GetAngularVelocity(), 1.0f) << "3 on an inertia of 3";

    // The overlap test places self's fixtures where asked.
    const double other = Do("physics_fixture_create");
    Do("physics_fixture_set_circle_shape", other, 4);
    // Instance 100002 had no body until here; the removal check above depends on that.
    Do(Inst(100002), "physics_fixture_bind", other, 100002);
    // At (200, 100) the box reaches from 190 to 210 and covers the circle around 200. At 150 it
    // ends at 160, well short of the circle's edge at 196.
    EXPECT_EQ(Do(Inst(100001), "physics_test_overlap", 200, 100, 0, 100002), 1.0);
    EXPECT_EQ(Do(Inst(100001), "physics_test_overlap", 150, 100, 0, 100002), 0.0);
    // The value is too large for a float, so it must be turned down before it reaches Box2D as an
    // infinite coordinate.
    EXPECT_EQ(Do(Inst(100001), "physics_test_overlap", 1e300, 100, 0, 100002), 0.0) << "refused, not stopped";
    // Steps the world after the calls above, to show that the overlap tests and the removed
    // fixture left it in a state that can go on.
    Frames(3);
}

}  // namespace

namespace {

// Every physics built-in but the drawing ones (they need a device) and the world's creation (a
// rescaled world would refuse everything after it) with each of these values in every argument:
// none may stop the program, and the world steps on afterwards.
TEST_F(PhysicsBuiltins, EveryBuiltinTakesNaNHugeAndNegativeArgumentsWithoutStopping) {
    Begin(10, {{100, 100}, {150, 100}, {200, 200}});
    // Density 0 makes this box static, an anchor for the joints. The next two are a circle of
    // radius 5, since its half height is 0, and a box, both dynamic.
    Body(100001, 5, 5, 0);
    Body(100002, 5, 0, 1);
    Body(100003, 8, 3, 1);
    // One joint of every kind, whose values are then set to each bad value.
    std::vector<double> joints = {
        Do("physics_joint_revolute_create", 100001, 100002, 100, 100, -10, 10, true, 1, 1, true, false),
        Do("physics_joint_revolute_create", 100001, 100003, 200, 200, 0, 0, false, 0, 0, false, false),
        Do("physics_joint_distance_create", 100002, 100003, 150, 100, 200, 200, false),
        Do("physics_joint_rope_create", 100002, 100003, 150, 100, 200, 200, 150, false),
        Do("physics_joint_prismatic_create", 100001, 100003, 200, 200, 0, 1, -5, 5, true, 10, 1, true, false),
        Do("physics_joint_pulley_create", 100002, 100003, 150, 50, 200, 50, 0, 0, 0, 0, 1, false),
        Do("physics_joint_wheel_create", 100001, 100002, 150, 100, 0, 1, true, 5, 1, 4, 0.5, false),
        Do("physics_joint_weld_create", 100002, 100003, 170, 150, 0, 3, 0.2, false),
        Do("physics_joint_friction_create", 100001, 100003, 200, 200, 1, 1, false),
    };
    // A gear joins two existing joints, so it is made after the list. Box2D takes just revolute
    // and prismatic joints for it; the first two entries are revolute and both hang on the static
    // body.
    joints.push_back(Do("physics_joint_gear_create", 100002, 100003, joints[0], joints[1], 1));
    // A joint that could not be made would leave its kind untested, so the test stops here instead
    // of going on without it.
    for (double j : joints) ASSERT_GT(j, 0.0);
    // Puts a circle of particles into the world, so that the particle built-ins have something to
    // act on and the final check has positions to look at.
    Do("physics_particle_group_begin", 0, 0, 300, 100, 0, 0, 0, 0, 0, 1, 1, 0);
    Do("physics_particle_group_circle", 30, 0);
    Do("physics_particle_group_end");
    // NaN fails every ordered comparison, so a range check must be written to catch it. 1e300 does
    // not fit a float, and 1e10 fits a float but not a 32-bit integer. -1 and 0 try negative
    // indices and division by zero.
    const double values[] = {std::nan(""), 1e300, -1e300, 1e10, -1e10, -1, 0};
    for (const Row& row : kRows) {
        const std::string name = row.name;
        // The search by name also leaves out physics_world_draw_debug and the particle drawing
        // calls.
        if (name.find("draw") != std::string::npos || name == "physics_world_create") continue;
        for (double v : values) {
            ScriptValue result;
            Value_MakeReal(&result, 0);
            // Sized once and not grown afterwards, so the pointers collected below stay valid. A
            // built-in without arguments gets two empty lists.
            std::vector<ScriptValue> args(size_t(row.argc));
            std::vector<ScriptValue*> pointers;
            for (ScriptValue& a : args) {
                Value_MakeReal(&a, v);
                pointers.push_back(&a);
            }
            // Both dynamic bodies take a turn as the caller, one with a circle and one with a box,
            // because many of these built-ins act on the body of self.
            for (CInstance* self : {Inst(100002), Inst(100003)})
                Builtin_CallByIndex(self, self, &result, row.argc, fntest::IndexOf(row.name), pointers.data());
            Value_Free(&result);
            // A report is a fine answer to a bad value; what matters is that the call returns.
            errors.Take();
        }
    }
    // The sweep above passes one value in every argument, so it does not combine a real joint id
    // with a bad value. This part does, over a range of value codes that starts below 0.
    for (double j : joints)
        for (int code = -1; code <= 25; ++code)
            for (double v : values) {
                Do("physics_joint_set_value", j, code, v);
                // Reading follows each write, so a value that was accepted also has to be
                // readable.
                Do("physics_joint_get_value", j, code);
                errors.Take();
            }
    // The sweep also went through these three setters, so the world may be paused or have a rate
    // and iteration count that let nothing move. Without the reset the frames below might pass
    // without testing a step.
    Do("physics_pause_enable", 0);
    Do("physics_world_update_speed", 60);
    Do("physics_world_update_iterations", 10);
    // Confirms that leaving out the world's creation was enough to keep the scale as the room set
    // it.
    EXPECT_EQ(World()->scale, kScale);
    Frames(10);
    for (int32_t id : {100002, 100003}) {
        // The sweep includes calls that remove fixtures, so an instance may have lost its body by
        // now; that is allowed, and there is then no position to check.
        if (!Physics_ObjectOf(Inst(id))) continue;
        EXPECT_TRUE(std::isfinite(Read(id, "phy_position_x"))) << id;
        EXPECT_TRUE(std::isfinite(Read(id, "phy_position_y"))) << id;
    }
    // A NaN that slipped into the simulation would spread to positions during the ten frames,
    // which makes this a check on the stored state and not just on the calls. It stops at the
    // first bad particle.
    for (const PhysicsParticle& p : World()->particles->particles)
        ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y));
}

}  // namespace
