// The update of a system: particles made with their random draws in a fixed order, then aged,
// moved (speed, direction, gravity, wiggles) and recoloured step by step, compared with values
// worked out here from the same seed; deaths and spawns; frozen systems; colour and alpha over
// the life.
#include <cmath>
#include <vector>

#include "Files/Graphics/Graphics_Colour.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/particle/Particle_TestSupport.h"

using particletest::At;

namespace {

// Compares the update of a system with results worked out independently in the test. Where random
// numbers matter, the seed is set twice: once for the test's own draws and once for the code under
// test, so both sides see the same numbers in the same order. The other tests use fixed lives and
// speeds, which makes ages, counts and positions predictable, and follow the array through deaths
// and spawns. Types must be set up before particles are created, since life, speed and size are
// fixed or drawn at birth.
class ParticleUpdate : public particletest::ParticleFixture {
protected:
    int32_t system = ParticleSystem_Create(-1, true);
};

constexpr double kRad = 3.1415927 / 180.0;

// A triangle wave for p from 0 to 4: it rises from -1 at 0 through 0 at 1 to 1 at 2, then falls
// back through 0 at 3 towards -1 at 4.
double Tri(double p) { return (p > 2 ? 4 - p : p) - 1; }

// One particle of the type below as this test works it out.
struct Expected {
    double x, y, speed, direction, orientation, size;
    int32_t life, age = 0, seed;
};

// Mixes one colour channel from a to b and rounds to the nearest whole number, with ties going to
// the even one in the default rounding mode: 255 to 0 at f = 0.5 is 127.5 and gives 128.
uint32_t Channel(double a, double b, double f) { return uint32_t(std::nearbyint(a * (1 - f) + b * f)); }

}  // namespace

TEST_F(ParticleUpdate, AfterFourStepsParticlesAreWhereTheDrawsAndTheRulesPutThem) {
    const int32_t t = ParticleType_Create();
    ParticleType_SetShape(t, 1);
    ParticleType_SetSize(t, 0.5f, 1.0f, 0.1f, 0.2f);
    ParticleType_SetSpeed(t, 2, 4, 0.5f, 1);
    ParticleType_SetDirection(t, 0, 90, 2, 10);
    ParticleType_SetGravity(t, 0.3f, 270);
    ParticleType_SetOrientation(t, 10, 20, 5, 3, true);
    ParticleType_SetColour2(t, 0x0000FF, 0xFF0000);  // red to blue
    ParticleType_SetAlpha3(t, 1, 0.5f, 0);
    ParticleType_SetLife(t, 10, 20);
    ParticleType_SetBlend(t, true);

    // The draws of each new particle: speed, direction, orientation, life, size, then the seed.
    Random_SetSeed(4242);
    std::vector<Expected> expected;
    for (int k = 0; k < 2; ++k) {
        Expected e{};
        e.x = 100;
        e.y = 50;
        // Each ranged value is the minimum plus a draw times the width, so speeds from 2 to 4
        // become 2 + r * 2. The statements must stay in this order, because each one takes the
        // next number of the sequence.
        e.speed = 2 + Random_Real(1) * 2;
        e.direction = Random_Real(1) * 90;
        e.orientation = 10 + Random_Real(1) * 10;
        // The life is cut down to a whole number, not rounded: a draw of 0.37 gives 13.7 and so a
        // life of 13.
        e.life = int32_t(10 + Random_Real(1) * 10);
        e.size = 0.5 + Random_Real(1) * 0.5;
        e.seed = int32_t(Random_Int(100000));
        expected.push_back(e);
    }
    // The number that follows all the draws of both particles. Seeing it again at the end of the
    // test proves that the updates took none.
    const uint32_t afterSpawns = Random_Next();

    Random_SetSeed(4242);
    ParticleSystem_CreateParticles(system, 100, 50, t, 2);
    for (int32_t k = 0; k < 2; ++k) {
        EXPECT_EQ(At(system, k).colour, 0x0000FFu) << "the first colour at age 0";
        EXPECT_EQ(At(system, k).alpha, 1);
        EXPECT_EQ(At(system, k).life, expected[size_t(k)].life);
        EXPECT_EQ(At(system, k).seed, expected[size_t(k)].seed);
    }
    for (int step = 1; step <= 4; ++step) {
        ParticleSystem_Update(system);
        for (Expected& e : expected) {
            // The fixed increments come first, so gravity and the wiggles already work on the new
            // speed and direction.
            e.age += 1;
            e.speed += 0.5;
            e.direction += 2;
            e.orientation += 5;
            // Gravity 0.3 straight down joins the particle's own motion.
            const double h = 0.3 * std::cos(270 * kRad) + e.speed * std::cos(e.direction * kRad);
            // The y axis points down while angles turn counterclockwise, hence the minus signs. A
            // particle heading up (90) at speed 2 has v = -2, and gravity turns that into -1.7,
            // which reads back as direction 90 and speed 1.7.
            const double v = -0.3 * std::sin(270 * kRad) - e.speed * std::sin(e.direction * kRad);
            e.direction = -std::atan2(v, h) / kRad;
            // Brings the angle into the range from 0 up to 360: -30 has the floor -1 and becomes
            // 330.
            e.direction -= 360 * std::floor(e.direction / 360);
            e.speed = std::hypot(h, v);
            // The wiggle affects only this step's movement and is not stored, so it does not add
            // up in e.speed or e.direction. It repeats every 20 updates for the speed and every 24
            // for the direction, shifted by the particle's seed. At age 1 with seed 0 the speed
            // wiggle is Tri(0.2) = -0.8.
            const double s = e.speed + 1 * Tri(((e.age + 4 * e.seed) % 20) / 5.0);
            const double d = e.direction + 10 * Tri(((e.age + 3 * e.seed) % 24) / 6.0);
            e.x += s * std::cos(d * kRad);
            e.y -= s * std::sin(d * kRad);
            // Only the fixed increment shows in the stored size. The 0.2 given to SetSize, like
            // the 3 given to SetOrientation, leaves no trace in the fields compared below.
            e.size += 0.1;
        }
        for (int32_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", particle " << k);
            const Expected& e = expected[size_t(k)];
            const Particle& p = At(system, k);
            EXPECT_EQ(p.age, e.age);
            EXPECT_NEAR(p.x, e.x, 1e-3);
            EXPECT_NEAR(p.y, e.y, 1e-3);
            EXPECT_NEAR(p.speed, e.speed, 1e-4);
            EXPECT_NEAR(p.direction, e.direction, 1e-3);
            EXPECT_NEAR(p.orientation, e.orientation, 1e-4);
            EXPECT_NEAR(p.size, e.size, 1e-5);
            // The division is done in float on purpose here, because the colours are compared
            // exactly and a tiny difference could tip a channel to the next number. At age 4 of a
            // life of 10, f = 0.4 gives red 153 and blue 102, with red in the lowest byte.
            const double f = double(float(e.age) / float(e.life));
            EXPECT_EQ(p.colour, Channel(255, 0, f) | Channel(0, 255, f) << 16);
            // The shortest life is 10, so after four steps c is at most 0.8 and only the first
            // half of the alpha curve, from 1 to 0.5, is reached.
            const double c = 2.0 * e.age / e.life;  // below 1 for these lives
            EXPECT_NEAR(p.alpha, (1 - c) * 1 + c * 0.5, 1e-6);
        }
    }
    EXPECT_EQ(ParticleSystem_CountParticles(system), 2);
    EXPECT_EQ(Random_Next(), afterSpawns) << "moving and recolouring draw nothing";
}

TEST_F(ParticleUpdate, DeathAndStepTypesSpawnAtTheParticleAndAgeInTheSameUpdate) {
    const int32_t child = ParticleType_Create();
    ParticleType_SetLife(child, 50, 50);
    struct Case {
        const char* what;
        int32_t life, deathNumber, stepNumber;
        int32_t countAfterOne;
    };
    // Two parents start each case. With a life of 1 both die at once, so only their children
    // count: 2 * 3 = 6, or 2 * 1 = 2. With a life of 10 they remain beside the children: 2 + 2 * 2
    // = 6, or 2 + 2 * 1 = 4.
    const Case cases[] = {
        {"three at each death", 1, 3, 0, 6},
        {"one at each death with chance 1 in 1", 1, -1, 0, 2},
        {"two each step", 10, 0, 2, 6},
        {"one each step with chance 1 in 1, and the parents live on", 10, 0, -1, 4},
        {"no spawns", 10, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem_ClearParticles(system);
        const int32_t parent = ParticleType_Create();
        ParticleType_SetLife(parent, c.life, c.life);
        ParticleType_SetDeath(parent, c.deathNumber, child);
        ParticleType_SetStep(parent, c.stepNumber, child);
        ParticleSystem_CreateParticles(system, 30, 40, parent, 2);
        ParticleSystem_Update(system);
        ASSERT_EQ(ParticleSystem_CountParticles(system), c.countAfterOne);
        for (int32_t k = 0; k < c.countAfterOne; ++k) {
            const Particle& p = At(system, k);
            EXPECT_EQ(p.age, 1) << "spawned particles age in the update that made them";
            if (p.type == child) {
                EXPECT_EQ(p.xPrevious, 30);
                EXPECT_EQ(p.yPrevious, 40);
            }
        }
        // The next case may get this slot for its own parent type. It clears the particles before
        // that, so no old one takes on the new type.
        ParticleType_Destroy(parent);
    }
}

TEST_F(ParticleUpdate, AParticleWithLifeOneDiesInItsFirstUpdateWithoutMoving) {
    const int32_t t = ParticleType_Create();
    ParticleType_SetLife(t, 1, 1);
    ParticleType_SetSpeed(t, 5, 5, 0, 0);
    const int32_t mover = ParticleType_Create();
    ParticleType_SetSpeed(mover, 5, 5, 0, 0);
    ParticleSystem_CreateParticles(system, 0, 0, t, 3);
    // The live particle stands between three dead ones and two more, so removal has to work on
    // both sides of it and must not skip its movement. It moves exactly once, from 0 to 5.
    ParticleSystem_CreateParticles(system, 0, 0, mover, 1);
    ParticleSystem_CreateParticles(system, 0, 0, t, 2);
    ParticleSystem_Update(system);
    ASSERT_EQ(ParticleSystem_CountParticles(system), 1) << "the live particle moves down over the dead";
    EXPECT_EQ(At(system, 0).type, mover);
    EXPECT_NEAR(At(system, 0).x, 5, 1e-5);
}

TEST_F(ParticleUpdate, ATypeThatStepsItselfReportsOncePerParticleAndStepAndSpawnsNothing) {
    test::ScriptErrorCapture errors;
    const int32_t t = ParticleType_Create();
    // The setter accepts the type's own index; the refusal comes with each update. A death spawn
    // of the same type is allowed, as a later test shows.
    ParticleType_SetStep(t, 1, t);
    ParticleSystem_CreateParticles(system, 0, 0, t, 1);
    for (int step = 0; step < 2; ++step) {
        ParticleSystem_Update(system);
        EXPECT_EQ(errors.Take(), "Error: a particle cannot spawn another of the same type");
    }
    EXPECT_EQ(ParticleSystem_CountParticles(system), 1);
}

TEST_F(ParticleUpdate, ASystemWithoutAutomaticUpdateWaitsForAnExplicitOne) {
    const int32_t t = ParticleType_Create();
    ParticleType_SetSpeed(t, 2, 2, 0, 0);
    ParticleSystem_CreateParticles(system, 0, 0, t, 1);
    // This second system keeps its automatic update and shows that both calls really ran: it ages
    // to 2 while the frozen one stays at 0.
    const int32_t other = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticles(other, 0, 0, t, 1);
    ParticleSystem_SetAutomaticUpdate(system, false);
    ParticleSystem_UpdateAll();
    ParticleSystem_UpdateAll();
    EXPECT_EQ(At(system, 0).age, 0);
    EXPECT_EQ(At(system, 0).x, 0);
    EXPECT_EQ(At(other, 0).age, 2);
    ParticleSystem_Update(system);
    EXPECT_EQ(At(system, 0).age, 1);
    EXPECT_NEAR(At(system, 0).x, 2, 1e-6);
}

TEST_F(ParticleUpdate, ColourAndAlphaFollowTheLife) {
    const int32_t two = ParticleType_Create();
    ParticleType_SetLife(two, 100, 100);
    ParticleType_SetColour2(two, 0x000000, 0xC864FF);
    ParticleType_SetAlpha3(two, 1, 0.5f, 0);
    const int32_t three = ParticleType_Create();
    ParticleType_SetLife(three, 100, 100);
    ParticleType_SetColour3(three, 0x0000FF, 0x00FF00, 0xFF0000);
    ParticleSystem_CreateParticles(system, 0, 0, two, 1);
    ParticleSystem_CreateParticles(system, 0, 0, three, 1);
    struct Case {
        int32_t age;
        uint32_t two, three;
        float alpha;
    };
    // Two colours mix over the whole life, three colours and the alphas over each half. At age 75
    // the second half is at 2 * 0.75 - 1 = 0.5, and at 99 it is at 0.98, where the alpha is 0.5 *
    // 0.02 = 0.01. The ages must rise, because the same particles are carried on from case to
    // case.
    const Case cases[] = {
        {25, Colour_Merge(0, 0xC864FF, 0.25f), Colour_Merge(0x0000FF, 0x00FF00, 0.5f), 0.75f},
        {50, 0x643280, 0x00FF00, 0.5f},  // the even mix; the middle colour
        {75, Colour_Merge(0, 0xC864FF, 0.75f), Colour_Merge(0x00FF00, 0xFF0000, 0.5f), 0.25f},
        {99, Colour_Merge(0, 0xC864FF, 0.99f), Colour_Merge(0x00FF00, 0xFF0000, 0.98f), 0.01f},
    };
    int32_t age = 0;
    for (const Case& c : cases) {
        while (age < c.age) {
            ParticleSystem_Update(system);
            ++age;
        }
        SCOPED_TRACE(c.age);
        EXPECT_EQ(At(system, 0).colour, c.two);
        EXPECT_EQ(At(system, 1).colour, c.three);
        EXPECT_NEAR(At(system, 0).alpha, c.alpha, 1e-6);
    }
    // At age 100 the particles are gone; a hundred-step life ends on the second colour.
    Particle p = At(system, 0);
    // This is a copy, as the particle itself is removed by the update that brings it to age 100.
    // The colour function is called on it directly to see the value at the very end of the life.
    p.age = 100;
    Particle_UpdateColour(&p);
    EXPECT_EQ(p.colour, 0xC864FFu);
    ParticleSystem_Update(system);
    EXPECT_EQ(ParticleSystem_CountParticles(system), 0);
}

TEST_F(ParticleUpdate, ColourRangesAndMixesAreDrawnOnceAtBirth) {
    struct Case {
        void (*set)(int32_t);
        uint32_t (*expect)();  // from the same draws
    };
    // A range without width takes no draw, so green in the first case and saturation in the second
    // use no number. Each function therefore draws twice, while the mix draws one factor for all
    // channels.
    const Case cases[] = {
        {[](int32_t k) { ParticleType_SetColourRGB(k, 10, 20, 100, 100, 0, 255); },
         [] {
             const auto r = uint32_t(10 + Random_Real(1) * 10);
             const auto b = uint32_t(Random_Real(1) * 255);
             return r + 256 * 100 + 65536 * b;
         }},
        {[](int32_t k) { ParticleType_SetColourHSV(k, 0, 255, 200, 200, 100, 250); },
         [] {
             const auto h = uint8_t(Random_Real(1) * 255);
             const auto v = uint8_t(100 + Random_Real(1) * 150);
             return Colour_FromHSV(h, 200, v);
         }},
        {[](int32_t k) { ParticleType_SetColourMix(k, 0x0000FF, 0xFF0000); },
         [] { return Colour_Merge(0x0000FF, 0xFF0000, float(Random_Real(1))); }},
    };
    for (const Case& c : cases) {
        const int32_t t = ParticleType_Create();
        c.set(t);
        ParticleSystem_ClearParticles(system);
        // The seed is set right before the particle is made, and again before the expected colour
        // is worked out, so both start from the same number.
        Random_SetSeed(99);
        ParticleSystem_CreateParticles(system, 0, 0, t, 1);
        const uint32_t colour = At(system, 0).colour;
        Random_SetSeed(99);
        // Speed, direction, orientation, life and size have no width: the colour comes first.
        EXPECT_EQ(colour, c.expect());
        ParticleSystem_Update(system);
        EXPECT_EQ(At(system, 0).colour, colour) << "kept while the particle lives";
    }
}

TEST_F(ParticleUpdate, DirectionAndSpeedOfAVelocity) {
    struct Case {
        float h, v, direction, speed;
    };
    // A negative v points up, so (0, -2) is direction 90 and (0, 5) is 270. The angles are given
    // from 0 up to 360, which makes (1, 1) 315 and not -45.
    const Case cases[] = {
        {3, 0, 0, 3}, {0, -2, 90, 2}, {-1, 0, 180, 1}, {0, 5, 270, 5}, {1, -1, 45, std::sqrt(2.0f)},
        {1, 1, 315, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        float d = 0, s = 0;
        Particle_DirectionSpeedFromVector(c.h, c.v, &d, &s);
        EXPECT_NEAR(d, c.direction, 1e-4) << c.h << ", " << c.v;
        EXPECT_NEAR(s, c.speed, 1e-6);
    }
    // Without a velocity there is no angle to compute, so the function leaves the direction as the
    // caller set it and writes only the speed.
    float d = 123, s = 9;
    Particle_DirectionSpeedFromVector(0, 0, &d, &s);
    EXPECT_EQ(d, 123) << "no velocity keeps the heading";
    EXPECT_EQ(s, 0);
}

TEST_F(ParticleUpdate, ShortLivedTypesThatSpawnEachOtherAtDeathEndTheUpdate) {
    // Each particle dies in its first update; its spawn ages in the same update and dies too.
    // Their own spawns wait for the next update, so the update ends.
    const int32_t self = ParticleType_Create();
    ParticleType_SetLife(self, 1, 1);
    ParticleType_SetDeath(self, 1, self);
    ParticleSystem_CreateParticles(system, 0, 0, self, 1);
    for (int step = 0; step < 3; ++step) {
        ParticleSystem_Update(system);
        ASSERT_EQ(ParticleSystem_CountParticles(system), 1);
        // Age 0 marks the third generation of this update: the first died, its spawn aged and died
        // as well, and the spawn of that one has not been aged yet.
        EXPECT_EQ(At(system, 0).age, 0);
    }

    ParticleSystem_ClearParticles(system);
    const int32_t a = ParticleType_Create(), b = ParticleType_Create();
    ParticleType_SetLife(a, 1, 1);
    ParticleType_SetLife(b, 1, 1);
    ParticleType_SetDeath(a, 2, b);
    ParticleType_SetDeath(b, 2, a);
    ParticleSystem_CreateParticles(system, 0, 0, a, 1);
    // One a dies and leaves two b, both b die in the same update and leave two a each, so 2 * 2 =
    // 4 particles wait for the next update.
    ParticleSystem_Update(system);
    ASSERT_EQ(ParticleSystem_CountParticles(system), 4) << "two b died at once, leaving two a each";
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(At(system, k).type, a);
}

TEST_F(ParticleUpdate, ParticlesOfADestroyedTypeAgeAndDieButNeitherMoveNorChange) {
    const int32_t t = ParticleType_Create();
    ParticleType_SetLife(t, 3, 3);
    ParticleType_SetSpeed(t, 2, 2, 0, 0);
    ParticleType_SetSize(t, 1, 1, 0.5f, 0);
    ParticleType_SetDeath(t, 5, t);
    ParticleSystem_CreateParticles(system, 10, 10, t, 2);
    // The particles were made with a life of 3 that they keep themselves, so they still age and
    // die on time. Movement, growth and the five spawns at death need the type's record and stop
    // with it.
    ParticleType_Destroy(t);
    for (int step = 1; step <= 2; ++step) {
        ParticleSystem_Update(system);
        ASSERT_EQ(ParticleSystem_CountParticles(system), 2);
        EXPECT_EQ(At(system, 0).age, step);
        EXPECT_EQ(At(system, 0).x, 10);
        EXPECT_EQ(At(system, 0).size, 1);
    }
    ParticleSystem_Draw(system);  // a missing type is skipped
    ParticleSystem_Update(system);
    EXPECT_EQ(ParticleSystem_CountParticles(system), 0) << "dead at the end of their life, spawning nothing";
}
