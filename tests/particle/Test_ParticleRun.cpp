// Particles in a running game: the frame step updates every automatic system after the end-step
// events, and a new room clears the effects' particles but leaves the game's own systems.
#include <gtest/gtest.h>

#include "Files/Particle/Particle_Effects.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/particle/Particle_TestSupport.h"

using namespace test;
using particletest::At;

namespace {

// Runs a small game of one object and two rooms to check when particles age within a frame and
// what a room change does to them. The object's end step makes one particle a frame in a system
// owned by the game, so in these short runs the particle count equals the number of frames run.
// Both tests start right after the game start.
class ParticleRun : public TracedGameTest {
protected:
    void SetUp() override {
        Writer::Object& o = file.Objects().Add("obj_a");
        o.AddEvent(kEventStep, 2, 1);  // end step
        file.Rooms().Add("rm0").AddInstance(0, 0, 0).id = 100001;
        file.Rooms().Add("rm1");
        system = ParticleSystem_Create(-1, true);
        type = ParticleType_Create();
        ParticleType_SetSpeed(type, 1, 1, 0, 0);
        LoadedGame::On(1, [this](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            ParticleSystem_CreateParticles(system, 10, 10, type, 1);
        });
        game.LoadAndPrepare(file);
        Run_GameStart();
    }
    void TearDown() override { Particle_Init(); }
    int32_t system = -1, type = -1;
};

}  // namespace

TEST_F(ParticleRun, TheFrameStepUpdatesParticlesAfterTheEndStep) {
    Run_Step();
    ASSERT_EQ(ParticleSystem_CountParticles(system), 1);
    EXPECT_EQ(At(system, 0).age, 1) << "made in the end step, aged in the same frame";
    EXPECT_EQ(At(system, 0).x, 11);
    // Switching off the automatic update stops the ageing but not the end step, which still adds a
    // second particle. The ages are then 1 and 0 instead of 2 and 1.
    ParticleSystem_SetAutomaticUpdate(system, false);
    Run_Step();
    ASSERT_EQ(ParticleSystem_CountParticles(system), 2);
    EXPECT_EQ(At(system, 0).age, 1);
    EXPECT_EQ(At(system, 1).age, 0);
}

TEST_F(ParticleRun, ANewRoomClearsTheEffectsButNotTheGamesSystems) {
    Run_Step();
    Effect_Create(true, kEffectRing, 5, 5, 1, 0);
    Effect_Create(false, kEffectSpark, 5, 5, 1, 0);
    ASSERT_EQ(ParticleSystem_CountParticles(Effect_BelowSystem()), 1);
    // The game's system holds one particle from the single frame above, and must still hold
    // exactly that one after the switch.
    SwitchRoom(1);
    EXPECT_EQ(ParticleSystem_CountParticles(Effect_BelowSystem()), 0);
    EXPECT_EQ(ParticleSystem_CountParticles(Effect_AboveSystem()), 0);
    EXPECT_TRUE(ParticleSystem_Exists(system));
    EXPECT_EQ(ParticleSystem_CountParticles(system), 1);
}
