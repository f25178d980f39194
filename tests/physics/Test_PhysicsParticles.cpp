// Particles of a room's world made, shaped, read and destroyed through the particle built-ins:
// a group falls and stays inside its walls, groups take and give back table slots, and the data
// reaches buffers in the layout scripts read.
#include <cmath>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Serialise.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "tests/physics/PhysicsScript_TestSupport.h"

using phytest::kScale;

namespace {

// Particles are made one by one or as groups through the script built-ins, and the outcome is
// checked by return values, by bytes written to a buffer and by looking into the world's own
// particle list. A group takes three steps in order: begin sets its properties, a shape call
// describes its outline, and end creates it and returns the slot used as its handle. Particle
// indices are positions in that list, so they shift when earlier particles go. Begin must come
// first, as it sets up the room and its world.
constexpr int kU32 = 5, kS32 = 6, kF32 = 8;

class PhysicsParticles : public phytest::PhysicsScript {
protected:
    // Positions and the tests create buffers without deleting them, so they are all removed here.
    void TearDown() override { Buffer_DeleteAll(); }

    // A pending group of the colour and category at (x, y), then a box of the half extents.
    static double BoxGroup(double x, double y, double halfWidth, double halfHeight, double category = 0,
                           double flags = 0) {
        // The pending group's settings, shape and creation are separate calls. The end call
        // returns the new group's slot, or -1 when it is refused.
        Do("physics_particle_group_begin", flags, 0, x, y, 0, 0, 0, 0, 0x00FF80, 1, 1, category);
        Do("physics_particle_group_box", halfWidth, halfHeight, 0);
        return Do("physics_particle_group_end");
    }

    // Every particle's x and y (pixels) as the data built-in writes them.
    static std::vector<std::pair<double, double>> Positions() {
        const int32_t count = int32_t(Do("physics_particle_count"));
        // A particle needs 8 bytes, two floats of 4. The extra 8 keep the size above 0 when there
        // are no particles.
        const int32_t id = Buffer_Create(8 * (count + 1), 1, 1);
        Do("physics_particle_get_data", id, 2);
        IBuffer* b = Buffer_Get(id);
        std::vector<std::pair<double, double>> out;
        // No seek is needed before reading, because the data built-in leaves the buffer's position
        // where it was, here at the start.
        for (int32_t k = 0; k < count; ++k) {
            const double x = IBuffer_ReadNumber(b, kF32);
            // The x is read in a statement of its own, since the order in which call arguments are
            // evaluated is not fixed and x and y could otherwise swap.
            out.emplace_back(x, IBuffer_ReadNumber(b, kF32));
        }
        return out;
    }
};

TEST_F(PhysicsParticles, AGroupFallsUnderGravityAndStaysInsideItsWalls) {
    // A floor from x 50 to 350 with its top at y 290, and walls whose inner faces are at x 60 and
    // x 340.
    Begin(10, {{200, 300}, {50, 200}, {350, 200}});
    Body(100001, 150, 10, 0);
    Body(100002, 10, 110, 0);
    Body(100003, 10, 110, 0);
    // The radius has to be set before the group is made, because it decides the spacing at which
    // the box is filled.
    Do("physics_particle_set_radius", 2);
    EXPECT_NEAR(Do("physics_particle_get_radius"), 2.0, 1e-5);
    const double group = BoxGroup(200, 150, 60, 20);
    EXPECT_EQ(group, 0.0);
    const int32_t count = int32_t(Do("physics_particle_group_count", group));
    // Radius 2 gives a diameter of 4 and a spacing of 3, so the box of 120 by 40 holds roughly 40
    // by 13 particles, well above 100.
    EXPECT_GT(count, 100) << "the box is filled on a grid of three quarters of a diameter";
    EXPECT_EQ(Do("physics_particle_count"), double(count));
    const double startY = Do("physics_particle_group_get_centre_y", group);
    EXPECT_NEAR(startY, 150.0, 2.0);

    Frames(20);
    // At 60 frames a second, 20 frames under gravity 10 are a fall of about 0.56 metres, or 5.6
    // pixels at 0.1 metres per pixel, so 4 is a careful lower bound.
    EXPECT_GT(Do("physics_particle_group_get_centre_y", group), startY + 4) << "falling";
    EXPECT_GT(Do("physics_particle_group_get_vel_y", group), 0.0);
    Frames(160);
    // Positions are particle centres, and half a pixel of slack is allowed at each wall. The first
    // particle outside stops the test.
    for (const auto& [x, y] : Positions()) {
        ASSERT_GT(x, 60.0 - 0.5) << y;
        ASSERT_LT(x, 340.0 + 0.5);
        ASSERT_LT(y, 290.0 + 0.5) << "on the floor, not through it";
    }
    EXPECT_GT(Do("physics_particle_group_get_centre_y", group), 250.0) << "settled at the bottom";
    EXPECT_EQ(Do("physics_particle_count"), double(count)) << "none lost";
}

TEST_F(PhysicsParticles, GroupSlotsAreReusedAndTheTableGrowsByHalf) {
    Begin(0, {});
    Do("physics_particle_set_radius", 2);
    std::vector<size_t> capacities;
    for (int k = 0; k < 7; ++k) {
        // The boxes are 6 wide and 20 apart, so the groups do not touch. Slots are handed out from
        // 0 up while none has been freed.
        EXPECT_EQ(BoxGroup(20 * k, 0, 3, 3), double(k));
        capacities.push_back(World()->particleGroups.size());
    }
    // The sizes fit one and a half times the slots needed, rounded down: 1 gives 1, 2 gives 3, 4
    // gives 6 and 7 gives 10.
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 3, 3, 6, 6, 6, 10}));

    const double inGroup1 = Do("physics_particle_group_count", 1);
    const double inGroup2 = Do("physics_particle_group_count", 2);
    // Group 1 takes over the particles of group 2 and keeps its own slot.
    Do("physics_particle_group_join", 1, 2);
    EXPECT_EQ(Do("physics_particle_group_count", 1), inGroup1 + inGroup2);
    EXPECT_EQ(Do("physics_particle_group_count", 2), 0.0) << "the joined slot is free";
    Do("physics_particle_group_delete", 0);
    EXPECT_EQ(Do("physics_particle_group_count", 0), 0.0);
    EXPECT_EQ(BoxGroup(0, 0, 3, 3), 0.0) << "the first free slot";
    EXPECT_EQ(BoxGroup(0, 0, 3, 3), 2.0);
    // Slots 0 and 2 are filled again and 1 and 3 to 6 are in use, so the next free one is 7,
    // within the ten already there.
    EXPECT_EQ(BoxGroup(0, 0, 3, 3), 7.0);
    // The table holds ten slots, so 10 is the first index past its end.
    for (double slot : {-1.0, 10.0, 1e9})
        EXPECT_EQ(Do("physics_particle_group_count", slot), 0.0) << "slot " << slot << " names no group";

    // A group whose last particle goes leaves its slot free.
    Do("physics_particle_delete_region_box", 20 * 3, 0, 5, 5);
    // The region, 5 to each side, covers the whole of group 3 at x 60. A frame is run before the
    // slot is looked at.
    Frames(1);
    EXPECT_EQ(World()->particleGroups[3], nullptr);
}

TEST_F(PhysicsParticles, DataReachesTheBufferInItsLayoutAndTheBufferStaysWhereItWas) {
    Begin(0, {});
    EXPECT_EQ(Do("physics_particle_create", 3, 10, 20, 30, -40, 0x123456, 0.5, 5), 0.0);
    EXPECT_EQ(Do("physics_particle_create", 0, -7.5, 8, 0, 0, 0xFFFFFF, 1, -2), 1.0);
    const int32_t id = Buffer_Create(256, 1, 1);
    IBuffer* b = Buffer_Get(id);
    // Starting at byte 4 shows that the data is written at the buffer's current position rather
    // than at its beginning.
    b->Seek(0, 4);
    // The number adds up the wanted parts: 2 for the position and 16 for the category. They are
    // written particle by particle, as x, y, category. The -1 is no sign of failure here, since
    // the data does arrive.
    EXPECT_EQ(Do("physics_particle_get_data", id, 2 + 16), -1.0);
    EXPECT_EQ(b->position, 4) << "read from where it stood";
    EXPECT_FLOAT_EQ(float(IBuffer_ReadNumber(b, kF32)), 10.0f);
    EXPECT_FLOAT_EQ(float(IBuffer_ReadNumber(b, kF32)), 20.0f);
    EXPECT_EQ(IBuffer_ReadNumber(b, kS32), 5.0);
    EXPECT_FLOAT_EQ(float(IBuffer_ReadNumber(b, kF32)), -7.5f);
    EXPECT_FLOAT_EQ(float(IBuffer_ReadNumber(b, kF32)), 8.0f);
    EXPECT_EQ(IBuffer_ReadNumber(b, kS32), -2.0);

    b->Seek(0, 0);
    // The parts 1, 4 and 8 are flags, velocity and colour, written in that order for particle 0
    // alone.
    fntest::CallAs(nullptr, nullptr, "physics_particle_get_data_particle", 0, id, 1 + 4 + 8);
    EXPECT_EQ(IBuffer_ReadNumber(b, kU32), 3.0) << "flags";
    EXPECT_NEAR(IBuffer_ReadNumber(b, kF32), 30.0, 1e-4) << "velocity";
    EXPECT_NEAR(IBuffer_ReadNumber(b, kF32), -40.0, 1e-4);
    // A script colour has red in its lowest byte, so 0x123456 is red 0x56, green 0x34 and blue
    // 0x12. Alpha 0.5 of 255 is 127.5, cut to 0x7F.
    EXPECT_EQ(IBuffer_ReadNumber(b, kU32), double(0x7F563412u)) << "alpha, red, green, blue";

    // Indices out of range write nothing.
    b->Seek(0, 0);
    // There are two particles, 0 and 1, so 2 is the first index out of range.
    fntest::CallAs(nullptr, nullptr, "physics_particle_get_data_particle", 2, id, 1);
    fntest::CallAs(nullptr, nullptr, "physics_particle_get_data_particle", -1, id, 1);
    EXPECT_EQ(IBuffer_ReadNumber(b, kU32), 3.0) << "still the first write";
    errors.Take();
    Do("physics_particle_get_data", 99, 2);
    EXPECT_EQ(errors.Take(), "Illegal Buffer Index");
}

TEST_F(PhysicsParticles, FlagsGroupPropertiesAndShapesReadBack) {
    Begin(0, {});
    Do("physics_particle_set_radius", 2);
    // In order: particle flags 1, group flags 6, position (100, 50), angle 30, velocity (12, -6),
    // no spin, the colour, two factors of 1 and category 9.
    Do("physics_particle_group_begin", 1, 6, 100, 50, 30, 12, -6, 0, 0x0000FF, 1, 1, 9);
    // A negative radius still gives a filled circle, as the particle count below shows.
    Do("physics_particle_group_circle", -8, 0);
    const double g = Do("physics_particle_group_end");
    ASSERT_EQ(g, 0.0);
    EXPECT_EQ(Do("physics_particle_get_group_flags", g), 6.0);
    Do("physics_particle_set_group_flags", g, 40);
    // The new flags replace the old ones. Merged with the earlier 6 they would read 46.
    EXPECT_EQ(Do("physics_particle_get_group_flags", g), 40.0);
    EXPECT_NEAR(Do("physics_particle_group_get_x", g), 100.0, 1e-4);
    EXPECT_NEAR(Do("physics_particle_group_get_y", g), 50.0, 1e-4);
    EXPECT_NEAR(Do("physics_particle_group_get_angle", g), -30.0, 1e-4) << "turned as instances turn";
    EXPECT_NEAR(Do("physics_particle_group_get_vel_x", g), 12.0, 1e-3);
    EXPECT_NEAR(Do("physics_particle_group_get_vel_y", g), -6.0, 1e-3);
    EXPECT_NEAR(Do("physics_particle_group_get_centre_x", g), 100.0, 0.5);
    EXPECT_NEAR(Do("physics_particle_group_get_ang_vel", g), 0.0, 1e-3);
    const double count = Do("physics_particle_group_count", g);
    EXPECT_GT(count, 10.0);
    EXPECT_NEAR(Do("physics_particle_group_get_mass", g), count * World()->particles->ParticleMass(), 1e-4);
    EXPECT_GT(Do("physics_particle_group_get_inertia", g), 0.0);

    // Flags of one particle, of a category, of all.
    Do("physics_particle_create", 2, 0, 0, 0, 0, 0, 1, 4);
    // A single particle is added at the end of the list, so its index is the count minus one.
    const int32_t last = int32_t(Do("physics_particle_count")) - 1;
    Do("physics_particle_set_category_flags", 9, 16);
    Do("physics_particle_set_flags", last, 32);
    // Held by reference, so the checks after later built-in calls see the changed flags without
    // fetching the list again.
    const auto& ps = World()->particles->particles;
    EXPECT_EQ(ps[0].flags, 16u);
    EXPECT_EQ(ps[size_t(last)].flags, 32u);
    EXPECT_EQ(ps[size_t(last)].category, 4);
    // Category 0 stands for all particles here: both the group's category 9 and the single
    // particle's 4 get the flag.
    Do("physics_particle_set_category_flags", 0, 64);
    EXPECT_EQ(ps[0].flags, 64u);
    EXPECT_EQ(ps[size_t(last)].flags, 64u);

    // Pending shapes: a 0 extent counts as one pixel; a polygon takes 8 points.
    Do("physics_particle_group_box", 0, 10, 0);
    // The pending shape is kept in metres, hence the scale on the expected extents.
    EXPECT_FLOAT_EQ(World()->pendingShape.halfWidth, 1 * kScale);
    EXPECT_FLOAT_EQ(World()->pendingShape.halfHeight, 10 * kScale);
    Do("physics_particle_group_polygon", 0);
    for (int k = 0; k < 9; ++k) {
        const double a = k * 2 * 3.14159265 / 9;
        Do("physics_particle_group_add_point", 10 * std::cos(a), 10 * std::sin(a), 0);
    }
    EXPECT_EQ(World()->pendingShape.points.size(), 8u) << "the ninth is ignored";
    // Slot 0 is still held by the first group, so this one lands at 1 or later. No new begin came
    // before it, so one is not needed for every end.
    EXPECT_GE(Do("physics_particle_group_end"), 1.0);
    errors.Take();
    Do("physics_particle_group_polygon", 0);
    Do("physics_particle_group_add_point", 0, 0, 0);
    Do("physics_particle_group_add_point", 10, 0, 0);
    // Two points are too few for a polygon, and the engine's own check words the report.
    EXPECT_EQ(Do("physics_particle_group_end"), -1.0);
    EXPECT_EQ(errors.Take(), "3 <= count && count <= b2_maxPolygonVertices ");
    // The refused end kept the two pending points, so this adds a third to them: (0, 0), (10, 0)
    // and (20, 0), which enclose no area.
    Do("physics_particle_group_add_point", 20, 0, 0);
    EXPECT_EQ(Do("physics_particle_group_end"), -1.0) << "three points in a line make no group";
}

TEST_F(PhysicsParticles, DestructionByIndexRegionAndGroup) {
    Begin(0, {});
    // Five particles at x 0, 10, 20, 30 and 40, in categories 1 to 5, so that a category tells
    // which ones are left.
    for (int k = 0; k < 5; ++k) Do("physics_particle_create", 0, 10 * k, 0, 0, 0, 0, 1, k + 1);
    Do("physics_particle_delete", 1);
    EXPECT_EQ(Do("physics_particle_count"), 4.0);
    EXPECT_EQ(World()->particles->particles[1].category, 3) << "later indices move down";
    // The circle takes the particle at x 40 and the box below the one at 0, which leaves those at
    // 20 and 30.
    Do("physics_particle_delete_region_circle", 40, 0, 5);
    EXPECT_EQ(Do("physics_particle_count"), 3.0);
    Do("physics_particle_delete_region_box", 0, 0, 5, 5);
    EXPECT_EQ(Do("physics_particle_count"), 2.0);

    const int32_t list = DsList_Table().Alloc(new CDS_List);
    // Numbers are read in pairs as x and y: a rectangle from (15, -5) to (35, 5) that holds both
    // remaining particles. The 99 has no partner.
    for (double v : {15.0, -5.0, 35.0, -5.0, 35.0, 5.0, 15.0, 5.0, 99.0}) {
        ScriptValue n;
        Value_MakeReal(&n, v);
        DsList_Table().Get(list)->Add(&n);
    }
    Do("physics_particle_delete_region_poly", list);
    EXPECT_EQ(Do("physics_particle_count"), 0.0) << "the odd last number is left out";
    errors.Take();
    Do("physics_particle_delete_region_poly", list + 1);
    EXPECT_EQ(errors.Take(), "Data structure with index does not exist.");
    DsList_Destroy(list);

    Do("physics_particle_set_radius", 2);
    const double a = BoxGroup(0, 0, 4, 4);
    Do("physics_particle_create", 0, 100, 100, 0, 0, 0, 1, 0);
    const double b = BoxGroup(50, 0, 4, 4);
    const double inB = Do("physics_particle_group_count", b);
    Do("physics_particle_group_delete", a);
    EXPECT_EQ(Do("physics_particle_count"), inB + 1);
    EXPECT_EQ(World()->particles->particles[0].category, 0) << "the single particle moved to the front";
    // A group is a range of neighbouring indices. Once group a is gone the single particle has
    // index 0, so the range of b must start at 1, or the group would name the wrong particles.
    EXPECT_EQ(World()->ParticleGroup(b)->first, 1);
}

TEST_F(PhysicsParticles, SettingsReadBackAndBadValuesAreRefused) {
    Begin(0, {});
    EXPECT_EQ(Do("physics_particle_get_max_count"), 0.0);
    // The radius starts at one metre, which is 1 / kScale in the pixels scripts use.
    EXPECT_NEAR(Do("physics_particle_get_radius"), 1.0 / kScale, 1e-3);
    Do("physics_particle_set_density", 2);
    Do("physics_particle_set_damping", 0.5);
    Do("physics_particle_set_gravity_scale", -1);
    Do("physics_particle_set_max_count", 2);
    EXPECT_EQ(Do("physics_particle_get_density"), 2.0);
    EXPECT_EQ(Do("physics_particle_get_damping"), 0.5);
    EXPECT_EQ(Do("physics_particle_get_gravity_scale"), -1.0);
    EXPECT_EQ(Do("physics_particle_get_max_count"), 2.0);
    EXPECT_EQ(Do("physics_particle_create", 0, 0, 0, 0, 0, 0, 1, 0), 0.0);
    EXPECT_EQ(Do("physics_particle_create", 0, 0, 0, 0, 0, 0, 1, 0), 1.0);
    EXPECT_EQ(Do("physics_particle_create", 0, 0, 0, 0, 0, 0, 1, 0), -1.0) << "the maximum is reached";
    errors.Take();
    // Two particles exist, so a maximum of 1 is refused and the earlier 2 stays.
    Do("physics_particle_set_max_count", 1);
    EXPECT_EQ(errors.Take(), "m_count <= count ");
    EXPECT_EQ(Do("physics_particle_get_max_count"), 2.0);

    // Zero, a negative number and one too large for a float are each refused, so the starting
    // radius still reads back.
    for (double r : {0.0, -3.0, 1e300}) {
        Do("physics_particle_set_radius", r);
        EXPECT_NEAR(Do("physics_particle_get_radius"), 1.0 / kScale, 1e-3) << r;
    }
    // A shape far wider than the particles is left empty rather than filled for ever.
    Do("physics_particle_set_max_count", 0);
    Do("physics_particle_set_radius", 0.001);
    // The maximum was lifted first, so it is the size of the shape that leaves the group empty.
    // Filled at this radius, the box would need over a billion particles along each side.
    const double huge = BoxGroup(0, 0, 1e6, 1e6);
    // The group still gets a slot, only with no particles in it.
    EXPECT_GE(huge, 0.0);
    EXPECT_EQ(Do("physics_particle_group_count", huge), 0.0);
    Do("physics_particle_group_begin", 0, 0, 1e300, 0, 0, 0, 0, 0, 0, 1, 1, 0);
    EXPECT_EQ(World()->pendingGroup.position.x, 0.0f) << "a position the engine cannot hold is refused";
    Frames(3);
}

TEST_F(PhysicsParticles, WithoutAWorldEachBuiltinReportsUnderItsName) {
    Begin(0, {}, false);
    struct Case {
        const char* name;
        int args;
        const char* report;
    };
    // The report is not always headed by the name the script called: the getters drop their get_,
    // and both draw calls share one heading.
    const Case cases[] = {
        {"physics_particle_create", 8, "physics_particle_create() "},
        {"physics_particle_count", 0, "physics_particle_count() "},
        {"physics_particle_get_data", 2, "physics_particle_data() "},
        {"physics_particle_get_max_count", 0, "physics_particle_max_count() "},
        {"physics_particle_get_radius", 0, "physics_particle_radius() "},
        {"physics_particle_get_density", 0, "physics_particle_density() "},
        {"physics_particle_get_damping", 0, "physics_particle_damping() "},
        {"physics_particle_get_gravity_scale", 0, "physics_particle_gravity_scale() "},
        {"physics_particle_draw", 4, "physics_particles_draw() "},
        {"physics_particle_draw_ext", 9, "physics_particles_draw() "},
        {"physics_particle_group_end", 0, "physics_particle_group_end() "},
        {"physics_particle_group_get_mass", 1, "physics_particle_group_get_mass() "},
    };
    errors.Take();
    for (const Case& c : cases) {
        const std::vector<double> zeros(size_t(c.args), 0.0);
        ScriptValue result;
        Value_MakeReal(&result, 0);
        // The arguments get their full number before pointers to them are collected. Growing the
        // vector afterwards could move them and leave the pointers dangling.
        std::vector<ScriptValue> args(zeros.size());
        std::vector<ScriptValue*> pointers;
        for (size_t k = 0; k < args.size(); ++k) {
            Value_MakeReal(&args[k], 0);
            pointers.push_back(&args[k]);
        }
        // Called by index with a result that was set to 0, so a -1 found in it must come from the
        // built-in itself.
        Builtin_CallByIndex(nullptr, nullptr, &result, c.args, fntest::IndexOf(c.name), pointers.data());
        EXPECT_EQ(errors.Take(), std::string(c.report) + "The current room does not have a physics world representation")
            << c.name;
        // The two draw calls are checked for their report alone, not for a result of -1.
        if (c.name != std::string("physics_particle_draw") && c.name != std::string("physics_particle_draw_ext"))
            EXPECT_EQ(result.real, -1.0) << c.name;
    }
}

}  // namespace
