// The ready-made effects: every kind at every size makes its particles with its settings in the
// system below or above, the speed factor of fast rooms, the shared type pool, positions drawn
// in their order, clearing, and systems made again when they are gone.
#include <cmath>
#include <memory>

#include "Files/Particle/Particle_Effects.h"
#include "Files/Room/Room_Class.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/particle/Particle_TestSupport.h"

using fntest::Call;
using particletest::At;

namespace {

// Calls the effect built-ins and inspects the particles and types they leave behind; nothing is
// drawn here. Every test starts with a 640 x 480 room at 30 steps a second, a known random seed
// and a measured frame rate that it can set through this variable. A test makes an effect, finds
// the system it went to, and reads a particle and that particle's type. Where positions are
// random, the test sets the seed again and repeats the same draws in the same order.
int32_t g_fps = 30;
// Handed to the effects as a plain function, which can carry no state of its own, so the rate has
// to come from a global.
int32_t MeasuredFps() { return g_fps; }

class ParticleEffects : public fntest::LibraryTest {
protected:
    // The room has to be current before an effect is made, because rain and snow take their lives
    // and positions from its size.
    ParticleEffects() {
        room = std::make_unique<CRoom>();
        room->width = 640;
        room->height = 480;
        room->speed = 30;
        Room_SetCurrent(room.get());
        // The global outlives a test, so a rate left by an earlier one is overwritten here.
        g_fps = 30;
        Effect_SetFpsSource(MeasuredFps);
        // The replaying tests seed with this same number again; changing it in one place only
        // breaks them.
        Random_SetSeed(5150);
    }
    ~ParticleEffects() override {
        // Runs before the room member is destroyed, so the current room never points to a deleted
        // one.
        Room_SetCurrent(nullptr);
        // Empties the systems and types, so the next test finds none and its effects make their
        // own.
        Particle_Init();
    }
    // Reads the type as it is now. Types are shared between effects, so a later effect can change
    // what an older particle's type says.
    const ParticleType& TypeOf(int32_t system, int32_t k) { return *ParticleType_Get(At(system, k).type); }

    std::unique_ptr<CRoom> room;
};

}  // namespace

TEST_F(ParticleEffects, EveryKindAndSizeMakesItsParticles) {
    // The expected count is the particles in the system; the other values belong to the type of
    // its first particle.
    struct Case {
        int32_t kind, size;
        int32_t count, shape, lifeMin, lifeMax;
        float sizeMin, sizeMax, sizeIncrease;
    };
    // The explosion's 21 are its burst plus one core particle, which has a type of its own. The
    // lives of rain and snow come from the room: 480 / 5 = 96 and 480 / 2 = 240.
    const Case cases[] = {
        {kEffectExplosion, 0, 21, 10, 10, 15, 0.1f, 0.1f, 0.05f},
        {kEffectExplosion, 1, 21, 10, 12, 17, 0.3f, 0.3f, 0.1f},
        {kEffectExplosion, 2, 21, 10, 15, 20, 0.4f, 0.4f, 0.2f},
        {kEffectRing, 0, 1, 6, 10, 12, 0, 0, 0.15f},
        {kEffectRing, 1, 1, 6, 13, 15, 0, 0, 0.25f},
        {kEffectRing, 2, 1, 6, 18, 20, 0, 0, 0.4f},
        {kEffectEllipse, 0, 1, 6, 10, 12, 0, 0, 0.2f},
        {kEffectEllipse, 1, 1, 6, 13, 15, 0, 0, 0.35f},
        {kEffectEllipse, 2, 1, 6, 18, 20, 0, 0, 0.6f},
        {kEffectFirework, 0, 75, 8, 15, 25, 0.1f, 0.2f, 0},
        {kEffectFirework, 1, 150, 8, 20, 30, 0.1f, 0.2f, 0},
        {kEffectFirework, 2, 250, 8, 30, 40, 0.1f, 0.2f, 0},
        {kEffectSmoke, 0, 6, 10, 25, 25, 0.2f, 0.4f, -0.01f},
        {kEffectSmoke, 1, 11, 10, 30, 30, 0.4f, 0.7f, -0.01f},
        {kEffectSmoke, 2, 16, 10, 50, 50, 0.4f, 1.0f, -0.01f},
        {kEffectSmokeUp, 0, 6, 10, 25, 25, 0.2f, 0.4f, -0.01f},
        {kEffectSmokeUp, 1, 11, 10, 30, 30, 0.4f, 0.7f, -0.01f},
        {kEffectSmokeUp, 2, 16, 10, 50, 50, 0.4f, 1.0f, -0.01f},
        {kEffectStar, 0, 1, 4, 20, 20, 0.4f, 0.3f, -0.02f},
        {kEffectStar, 1, 1, 4, 25, 25, 0.75f, 0.75f, -0.03f},
        {kEffectStar, 2, 1, 4, 30, 30, 1.2f, 1.2f, -0.04f},
        {kEffectSpark, 0, 1, 9, 20, 20, 0.4f, 0.4f, -0.02f},
        {kEffectSpark, 1, 1, 9, 25, 25, 0.75f, 0.75f, -0.03f},
        {kEffectSpark, 2, 1, 9, 30, 30, 1.2f, 1.2f, -0.04f},
        {kEffectFlare, 0, 1, 8, 20, 20, 0.4f, 0.4f, -0.02f},
        {kEffectFlare, 1, 1, 8, 25, 25, 0.75f, 0.75f, -0.03f},
        {kEffectFlare, 2, 1, 8, 30, 30, 1.2f, 1.2f, -0.04f},
        {kEffectCloud, 0, 1, 10, 100, 100, 2, 2, 0},
        {kEffectCloud, 1, 1, 10, 100, 100, 4, 4, 0},
        {kEffectCloud, 2, 1, 10, 100, 100, 8, 8, 0},
        {kEffectRain, 0, 2, 3, 96, 96, 0.2f, 0.3f, 0},  // life: a fifth of the room's height
        {kEffectRain, 1, 5, 3, 96, 96, 0.2f, 0.3f, 0},
        {kEffectRain, 2, 9, 3, 96, 96, 0.2f, 0.3f, 0},
        {kEffectSnow, 0, 1, 13, 240, 240, 0.1f, 0.25f, 0},  // half the room's height
        {kEffectSnow, 1, 3, 13, 240, 240, 0.1f, 0.25f, 0},
        {kEffectSnow, 2, 7, 13, 240, 240, 0.1f, 0.25f, 0},
    };
    for (const Case& c : cases) {
        for (const bool below : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", size " << c.size << (below ? " below" : " above"));
            // Without this the counts would add up from one case to the next.
            Call("effect_clear");
            Call(below ? "effect_create_below" : "effect_create_above", c.kind, 100, 200, c.size, 0x00FF00);
            // Looked up after the call, since the first effect is what makes the two systems.
            const int32_t system = below ? Effect_BelowSystem() : Effect_AboveSystem();
            const int32_t other = below ? Effect_AboveSystem() : Effect_BelowSystem();
            // Stops the test on a wrong count, because reading particle 0 of an empty system would
            // have nothing to refer to.
            ASSERT_EQ(ParticleSystem_CountParticles(system), c.count);
            EXPECT_EQ(ParticleSystem_CountParticles(other), 0);
            const ParticleType& t = TypeOf(system, 0);
            EXPECT_EQ(t.shape, c.shape);
            EXPECT_EQ(t.lifeMin, c.lifeMin);
            EXPECT_EQ(t.lifeMax, c.lifeMax);
            EXPECT_FLOAT_EQ(t.sizeMin, c.sizeMin);
            EXPECT_FLOAT_EQ(t.sizeMax, c.sizeMax);
            EXPECT_FLOAT_EQ(t.sizeIncrease, c.sizeIncrease);
            EXPECT_EQ(At(system, 0).colour, 0x00FF00u);
        }
    }
    // Larger depths are drawn first, so these extremes put one system behind and the other in
    // front of anything at ordinary depths.
    EXPECT_EQ(ParticleSystem_Get(Effect_BelowSystem())->depth, 100000);
    EXPECT_EQ(ParticleSystem_Get(Effect_AboveSystem())->depth, -100000);
    // The 36 cases run twice, 72 effects in all, and the number of types does not grow with them.
    EXPECT_EQ(ParticleType_Count(), 35) << "the pool is made once";
}

TEST_F(ParticleEffects, EachKindSetsTheRestOfItsType) {
    struct Case {
        int32_t kind, size;
        // A plain function pointer, so the lambdas in the table may not capture anything.
        bool (*holds)(const ParticleType&);
        const char* what;
    };
    // The exact float comparisons work because a room at 30 steps has a speed factor of 1 and the
    // settings stay unscaled. Direction 90 is up and 270 is down, hence the firework's gravity and
    // the rising smoke.
    const Case cases[] = {
        {kEffectExplosion, 2,
         [](const ParticleType& t) {
             return t.speedMin == 7 && t.speedIncrease == -0.2f && t.directionMax == 360 && t.orientationMax == 360 &&
                    t.alphaStart == 0.6f && t.alphaEnd == 0;
         },
         "the large explosion's burst"},
        {kEffectEllipse, 0, [](const ParticleType& t) { return t.xScale == 1 && t.yScale == 0.5f && t.alphaStart == 1; },
         "the ellipse is flattened"},
        {kEffectRing, 0, [](const ParticleType& t) { return t.xScale == 1 && t.yScale == 1; }, "the ring is round"},
        {kEffectFirework, 1,
         [](const ParticleType& t) {
             return t.speedMin == 0.5f && t.speedMax == 6 && t.gravityAmount == 0.15f && t.gravityDirection == 270 &&
                    t.alphaStart == 1 && t.alphaEnd == 0.4f;
         },
         "the medium firework"},
        {kEffectSmokeUp, 2,
         [](const ParticleType& t) {
             return t.speedMin == 6 && t.speedMax == 7 && t.directionMin == 90 && t.alphaStart == 0.4f;
         },
         "smoke rising"},
        {kEffectSmoke, 2, [](const ParticleType& t) { return t.speedMax == 0; }, "smoke staying"},
        {kEffectCloud, 1,
         [](const ParticleType& t) {
             return t.yScale == 0.5f && t.alphaStart == 0 && t.alphaMiddle == 0.3f && t.alphaEnd == 0;
         },
         "the cloud"},
        {kEffectRain, 1,
         [](const ParticleType& t) {
             return t.speedMin == 7 && t.directionMin == 260 && t.orientationRelative && t.alphaMiddle == 0.4f;
         },
         "rain"},
        {kEffectSnow, 1,
         [](const ParticleType& t) {
             return t.speedMin == 2.5f && t.speedMax == 3 && t.directionMin == 240 && t.directionMax == 300 &&
                    t.directionWiggle == 20 && t.alphaEnd == 0.6f;
         },
         "snow"},
    };
    for (const Case& c : cases) {
        Call("effect_clear");
        Call("effect_create_above", c.kind, 0, 0, c.size, 0xFFFFFF);
        EXPECT_TRUE(c.holds(TypeOf(Effect_AboveSystem(), 0))) << c.what;
    }
    // The explosion's last particle is its black core.
    Call("effect_clear");
    Call("effect_create_above", kEffectExplosion, 0, 0, 1, 0xFFFFFF);
    // Index 20 is the last of 21 particles. Its type differs from the burst's at the same medium
    // size: it grows by 0.2 a step where the burst grows by 0.1, and it lives at least 17 steps
    // where the burst has 12.
    const Particle& core = At(Effect_AboveSystem(), 20);
    EXPECT_EQ(core.colour, 0u);
    EXPECT_FLOAT_EQ(ParticleType_Get(core.type)->sizeIncrease, 0.2f);
    EXPECT_EQ(ParticleType_Get(core.type)->lifeMin, 17);
}

TEST_F(ParticleEffects, FastRoomsSlowTheEffectsDown) {
    struct Case {
        int32_t speed, fps;
        float factor;
    };
    // The factor is 30 divided by the rate and is capped at 1, so 20 measured does not give 1.5. A
    // measured 45 in a room of 60 gives 30 / 45, but 55 counts as keeping up and gives 30 / 60 =
    // 0.5, not 30 / 55.
    const Case cases[] = {
        {30, 30, 1}, {60, 60, 0.5f}, {60, 45, 30.0f / 45}, {60, 55, 0.5f}, {60, 30, 1}, {30, 60, 1}, {120, 20, 1},
    };
    for (const Case& c : cases) {
        room->speed = c.speed;
        g_fps = c.fps;
        EXPECT_FLOAT_EQ(Effect_SpeedFactor(), c.factor) << c.speed << " steps, " << c.fps << " measured";
    }
    room->speed = 60;
    g_fps = 60;
    Call("effect_create_below", kEffectRing, 0, 0, 1, 0);
    const ParticleType& t = TypeOf(Effect_BelowSystem(), 0);
    // A medium ring lives 13 to 15 steps and grows by 0.25. At a factor of 0.5 the lives double
    // and the growth halves, so the ring ends at the same size: 13 x 0.25 = 26 x 0.125 = 3.25.
    EXPECT_EQ(t.lifeMin, 26);
    EXPECT_EQ(t.lifeMax, 30);
    EXPECT_FLOAT_EQ(t.sizeIncrease, 0.125f);
}

TEST_F(ParticleEffects, FireworksShareOneTypeThatTheLastEffectSetsUp) {
    Call("effect_create_above", kEffectFirework, 0, 0, 2, 0xFF);
    Call("effect_create_above", kEffectFirework, 0, 0, 2, 0xFF);
    Call("effect_create_above", kEffectFirework, 0, 0, 0, 0xFF);
    const int32_t system = Effect_AboveSystem();
    // Two large fireworks and a small one: 250 + 250 + 75.
    ASSERT_EQ(ParticleSystem_CountParticles(system), 575);
    const int32_t type = At(system, 0).type;
    // ASSERT ends the loop at the first mismatch, which spares hundreds of repeated failures.
    for (int32_t k = 0; k < 575; ++k) ASSERT_EQ(At(system, k).type, type);
    // The small firework's longest life, although 500 of the particles came from large ones whose
    // setting was 40. Reusing the type changes it for particles already in flight.
    EXPECT_EQ(ParticleType_Get(type)->lifeMax, 25);
    EXPECT_FLOAT_EQ(ParticleType_Get(type)->gravityAmount, 0.1f);
}

TEST_F(ParticleEffects, SmokeIsScatteredWithTheRowDrawnBeforeTheColumn) {
    Call("effect_create_below", kEffectSmoke, 100, 200, 0, 0);
    const int32_t system = Effect_BelowSystem();
    // Puts the generator back to where it stood when the effect began. This works only while the
    // effect draws no random number before its first particle.
    Random_SetSeed(5150);
    for (int32_t k = 0; k < 6; ++k) {
        // The two initialisers run from left to right, so the row's number is drawn first.
        // Exchanging them would exchange x and y of every expected position.
        const auto r2 = float(Random_Int(10)), r1 = float(Random_Int(10));
        // This result and the next are thrown away, but the draws must be made: each particle uses
        // four numbers, and skipping one would shift every later position.
        Random_Real(1);          // the particle's size
        Random_Int(100000);      // its wiggle phase
        EXPECT_EQ(At(system, k).x, 100 - 5 + r1) << k;
        EXPECT_EQ(At(system, k).y, 200 - 5 + r2) << k;
    }
}

TEST_F(ParticleEffects, RainAndSnowFallFromAboveTheRoomWhereverTheyAreAsked) {
    // The position asked for is far outside the room on purpose, so a particle placed by it would
    // be noticed.
    Call("effect_create_below", kEffectRain, 5000, 5000, 2, 0);
    const int32_t system = Effect_BelowSystem();
    Random_SetSeed(5150);
    for (int32_t k = 0; k < 9; ++k) {
        // The height is drawn before the column and lies from -30 up to, but not including, -10,
        // so the drops start out of sight above the room.
        const double y = Random_Real(20) - 30;
        // Columns spread over 1.2 times the room's width, 0 to 768 here, which goes past the right
        // edge.
        const double x = Random_Real(1) * 1.2 * 640;
        Random_Real(1);      // the particle's size
        Random_Int(100000);  // its wiggle phase
        EXPECT_FLOAT_EQ(At(system, k).y, float(y)) << k;
        EXPECT_FLOAT_EQ(At(system, k).x, float(x)) << k;
        EXPECT_GE(At(system, k).y, -30);
        EXPECT_LT(At(system, k).y, -10);
    }
    Call("effect_clear");
    Call("effect_create_below", kEffectSnow, 5000, 5000, 2, 0);
    // Snow is checked by range and not by repeating its draws. Its columns span the same 768
    // pixels but start 60 further left, from -60 to 708.
    for (int32_t k = 0; k < 7; ++k) {
        EXPECT_GE(At(system, k).x, -60);
        EXPECT_LT(At(system, k).x, 1.2 * 640 - 60);
        EXPECT_LT(At(system, k).y, -10);
    }
}

TEST_F(ParticleEffects, OtherKindsAndSizesAndClearing) {
    // Neither number is a known kind. Both calls get as far as making the systems and the type
    // pool, then add no particles.
    Call("effect_create_below", 12, 0, 0, 1, 0);
    Call("effect_create_below", -1, 0, 0, 1, 0);
    ASSERT_TRUE(ParticleSystem_Exists(Effect_BelowSystem())) << "the systems are made anyway";
    EXPECT_TRUE(ParticleSystem_Exists(Effect_AboveSystem()));
    EXPECT_EQ(ParticleType_Count(), 35);
    EXPECT_EQ(ParticleSystem_CountParticles(Effect_BelowSystem()), 0);

    Call("effect_create_below", kEffectRing, 0, 0, 7, 0);
    EXPECT_EQ(TypeOf(Effect_BelowSystem(), 0).lifeMin, 13) << "an unknown size is medium";
    Call("effect_create_above", kEffectStar, 0, 0, -1, 0);
    // A negative size falls back like one that is too large: 25 is the medium star's life, where
    // the small one has 20.
    EXPECT_EQ(TypeOf(Effect_AboveSystem(), 0).lifeMin, 25);

    Effect_ClearParticles();  // as every room start does
    // Clearing takes the particles away and keeps the systems, which the next step relies on when
    // it destroys one.
    EXPECT_EQ(ParticleSystem_CountParticles(Effect_BelowSystem()), 0);
    EXPECT_EQ(ParticleSystem_CountParticles(Effect_AboveSystem()), 0);

    // A destroyed system is made again by the next effect, at its depth.
    Call("part_system_destroy", Effect_AboveSystem());
    Call("effect_create_above", kEffectStar, 0, 0, 1, 0);
    EXPECT_EQ(ParticleSystem_CountParticles(Effect_AboveSystem()), 1);
    // A system made afresh starts at depth 0, so this shows that the depth is set again too.
    EXPECT_EQ(ParticleSystem_Get(Effect_AboveSystem())->depth, -100000);
}

TEST_F(ParticleEffects, AfterTheTablesAreEmptiedEffectsNeverTakeAGameSystem) {
    Call("effect_create_below", kEffectRing, 0, 0, 1, 0);
    // The effects' system is the first one made in empty tables and gets number 0, the number the
    // game's own system will have next.
    EXPECT_EQ(Effect_BelowSystem(), 0);
    // The tables are emptied while the effects may still remember number 0. Trusting that number
    // would put the next ring into the game's system.
    Particle_Init();  // a new launch
    const double game = Call("part_system_create").real();
    EXPECT_EQ(game, 0);
    Call("effect_create_below", kEffectRing, 0, 0, 1, 0);
    EXPECT_NE(Effect_BelowSystem(), 0);
    EXPECT_EQ(ParticleSystem_CountParticles(0), 0) << "the game's system is left alone";
    // Adopting the game's system would also have moved it to 100000.
    EXPECT_EQ(ParticleSystem_Get(0)->depth, 0);
    EXPECT_EQ(ParticleType_Count(), 35) << "the pool is made again";
}
