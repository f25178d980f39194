// Emitters and the listener: where a voice sounds from, how loud at a distance under each falloff
// model, and which side it reaches, read back from the rendered stereo mix.
#include "tests/sound/AudioTestSupport.h"

using namespace audiotest;

namespace {

class AudioEmitters : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Writer::CGameDataWriter file;
        AddSound(file, "snd_hum", 101, Writer::Audio_MakeWav(Tone(440.0, 2.0, 0.5), kRate, 1));
        ASSERT_TRUE(Load(file));
    }

    // The left and right levels of one frame's mix after the emitter's next tick.
    std::pair<double, double> Levels() {
        Render(kFrameTicks);  // the tick that moves the voice, and OpenAL's ramp to it
        const Stereo out = Render(kFrameTicks);
        return {Rms(out.left, 0, out.Frames()), Rms(out.right, 0, out.Frames())};
    }
};

TEST_F(AudioEmitters, PositionAndListenerOrientationChooseTheSide) {
    const int32_t e = Audio_CreateEmitter();
    Audio_SetEmitterPosition(e, 100.0f, 0.0f, 0.0f);
    ASSERT_GT(Audio_PlaySound(e, 0, 1, 1.0), 0);
    // Facing +z with +y up (the listener at start), +x lies to the left.
    auto [left, right] = Levels();
    EXPECT_GT(left, 4.0 * right);
    Audio_SetListenerOrientation(0, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f);
    std::tie(left, right) = Levels();
    EXPECT_GT(right, 4.0 * left);
    Audio_SetEmitterPosition(e, -100.0f, 0.0f, 0.0f);
    std::tie(left, right) = Levels();
    EXPECT_GT(left, 4.0 * right);
    // Straight ahead both sides get the same.
    Audio_SetEmitterPosition(e, 0.0f, 0.0f, -100.0f);
    std::tie(left, right) = Levels();
    EXPECT_NEAR(left, right, 0.01 * left);
}

TEST_F(AudioEmitters, FalloffModelsSetTheLevelAtADistance) {
    struct Case {
        int32_t model;
        float reference, maximum, factor, distance;
        double gain;  // expected share of the level at the reference distance
    };
    const Case cases[] = {
        {1, 100, 1000, 1, 400, 0.25},  // inverse: ref / (ref + factor (d - ref))
        {2, 100, 200, 1, 400, 0.5},    // inverse clamped at the maximum distance
        {3, 100, 500, 1, 300, 0.5},    // linear: 1 - factor (d - ref) / (max - ref)
        {4, 100, 500, 1, 900, 0.0},    // linear clamped
        {5, 100, 1000, 2, 200, 0.25},  // exponent: (d / ref) ^ -factor
        {0, 100, 1000, 1, 800, 1.0},   // none
    };
    const int32_t e = Audio_CreateEmitter();
    Audio_PlaySound(e, 0, 1, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Audio_SetFalloffModel(c.model);
        Audio_SetEmitterFalloff(e, c.reference, c.maximum, c.factor);
        Audio_SetEmitterPosition(e, 0.0f, 0.0f, c.reference);
        const double atReference = Levels().first;
        Audio_SetEmitterPosition(e, 0.0f, 0.0f, c.distance);
        EXPECT_NEAR(Levels().first, atReference * c.gain, 0.02 * atReference);
    }
}

TEST_F(AudioEmitters, MovesReachTheVoiceAtTheNextFrameAndGainMultiplies) {
    const int32_t e = Audio_CreateEmitter();
    Audio_SetEmitterPosition(e, 100.0f, 0.0f, 0.0f);
    const int32_t id = Audio_PlaySound(e, 0, 1, 1.0);
    const uint32_t source = Audio_Source(Audio_Voices()[0]->sourceIndex);
    Audio_SetEmitterPosition(e, 5.0f, 6.0f, 7.0f);
    ALfloat p[3];
    alGetSourcefv(source, AL_POSITION, p);
    EXPECT_EQ(p[0], 100.0f);
    Audio_Tick();
    alGetSourcefv(source, AL_POSITION, p);
    EXPECT_EQ(p[0], 5.0f);
    EXPECT_EQ(p[2], 7.0f);

    Audio_SetEmitterPosition(e, 0.0f, 0.0f, 100.0f);
    const double full = Levels().first;
    Audio_SetEmitterGain(e, 0.5f);
    Audio_SetEmitterGain(e, -1.0f);  // ignored
    EXPECT_NEAR(Levels().first, 0.5 * full, 0.02 * full);
    EXPECT_FLOAT_EQ(Audio_GetEmitterGain(e), 0.5f);
    Audio_SetEmitterPitch(e, 2.0f);
    Audio_SetEmitterPitch(e, -0.5f);  // ignored
    const Stereo out = Render(kRate / 10);
    EXPECT_NEAR(ZeroCrossingFrequency(out.left, 0, out.Frames()), 880.0, 880.0 * 0.01);
    EXPECT_TRUE(Audio_IsPlaying(id));
}

TEST_F(AudioEmitters, FreedEmittersAreReusedWithTheirValuesAndTheListGrowsByEight) {
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Audio_CreateEmitter(), i);
    EXPECT_EQ(Audio_EmitterListLength(), 8);
    Audio_SetEmitterPosition(0, 3.0f, 4.0f, 5.0f);
    Audio_SetEmitterFalloff(0, 10.0f, 20.0f, 3.0f);
    Audio_FreeEmitter(0);
    EXPECT_FALSE(Audio_EmitterExists(0));
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlaySound(0, 0, 0, 1.0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Audio_PlaySound Attempting to play sound on inactive emitter 0\n");
    EXPECT_EQ(Audio_CreateEmitter(), 0);
    float p[3];
    Audio_GetEmitterPosition(0, p);
    EXPECT_EQ(p[0], 3.0f);
    EXPECT_EQ(Audio_CreateEmitter(), 8);
    EXPECT_EQ(Audio_EmitterListLength(), 16);
    EXPECT_EQ(Audio_PlaySound(99, 0, 0, 1.0), -1);
}

TEST_F(AudioEmitters, ListenerValuesAndMasterGain) {
    Audio_SetListenerPosition(0, 1, 2, 3);
    Audio_SetListenerVelocity(0, 4, 5, 6);
    Audio_SetListenerPosition(1, 9, 9, 9);  // only listener 0 exists
    float values[12];
    ASSERT_TRUE(Audio_GetListenerValues(0, values));
    const float expected[12] = {1, 2, 3, 4, 5, 6, 0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(values[i], expected[i]) << i;
    EXPECT_FALSE(Audio_GetListenerValues(1, values));
    Audio_SetMasterGain(0, -2.0f);
    EXPECT_FLOAT_EQ(Audio_GetMasterGain(0), 0.0f);
    EXPECT_FLOAT_EQ(Audio_GetMasterGain(1), 0.0f);
    Audio_Tick();
    ALfloat position[3];
    alGetListenerfv(AL_POSITION, position);
    EXPECT_EQ(position[2], 3.0f);
}

}  // namespace
