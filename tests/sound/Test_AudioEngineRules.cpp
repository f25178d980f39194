// The engine's bookkeeping rules: fade lengths by frame rate, start offsets, stealing order,
// positioned plays and voices freed by their emitter.
#include "tests/sound/AudioTestSupport.h"

using namespace audiotest;

namespace {

// Checks fades, start offsets, voice stealing, positioned plays and emitter cleanup with a single
// one-second tone. Calls that take a sound or an instance get either index 0 for the tone or the
// id returned by a play. Time moves only as the tests call Render or Audio_Tick, so positions and
// frame counts can be predicted.
int32_t g_rate = 30;
// The engine asks this function for the rate, so a case changes the speed by setting g_rate
// without registering again.
int32_t FadeRate() { return g_rate; }

class AudioEngineRules : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Writer::CGameDataWriter file;
        AddSound(file, "snd_tone", 101, Writer::Audio_MakeWav(Tone(440.0, 1.0, 0.5), kRate, 1));
        ASSERT_TRUE(Load(file));
    }
};

TEST_F(AudioEngineRules, FadesLastTheirLengthInFramesOfTheGameSpeed) {
    struct Case {
        int32_t rate, milliseconds, frames;
    };
    // frames = milliseconds / (1000 / rate), integer steps, at least one.
    const Case cases[] = {{30, 1000, 30}, {60, 1000, 62}, {30, 10, 1}, {0, 5, 5}, {30, 0, 0}};
    // At 60 a frame is 1000 / 60 = 16 ms and 1000 / 16 gives 62 frames, not 60. At 30 a frame is
    // 33 ms, so 10 ms would give 0 and is raised to 1. A length of 0 applies the gain at once.
    Audio_SetFadeRateLookup(FadeRate);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.milliseconds);
        g_rate = c.rate;
        // Puts the gain back to 0 without a fade, so that each case really has a way to go.
        Audio_SetGain(0, 0.0f, 0);
        Audio_SetGain(0, 1.0f, c.milliseconds);
        int32_t frames = 0;
        while (Audio_GetSound(0)->fadeFrames > 0 && frames < 1000) {
            Audio_Tick();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_NEAR(Audio_GetGain(0), 1.0f, 1e-5);
    }
}

TEST_F(AudioEngineRules, AStartOffsetAppliesToLaterPlaysAndIsIgnoredPastTheEnd) {
    Audio_SetTrackPosition(0, 0.5f);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(0), 0.5f);
    Audio_SetTrackPosition(0, 3.0f);  // past the end: ignored
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(0), 0.5f);
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 0);
    EXPECT_NEAR(Audio_GetTrackPos(id), 0.5f, 0.01f);
    Render(kRate / 4);
    EXPECT_NEAR(Audio_GetTrackPos(id), 0.75f, 0.01f);
    Audio_SetTrackPosition(id, 0.1f);
    EXPECT_NEAR(Audio_GetTrackPos(id), 0.1f, 0.01f);
}

TEST_F(AudioEngineRules, ASoftStoppedVoiceIsStolenFirst) {
    // Four channels and four looping sounds leave no free voice, so the next play must steal one
    // or be refused.
    Audio_SetChannelCount(4);
    std::vector<int32_t> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(Audio_PlaySimpleSound(0, 5.0, 1));
    Audio_StopSound(ids[2]);
    const int32_t next = Audio_PlaySimpleSound(0, 1.0, 1);  // below every playing priority
    EXPECT_GT(next, 0);
    EXPECT_EQ(Audio_Voices()[2]->instanceId, next);
    for (int i : {0, 1, 3}) EXPECT_TRUE(Audio_IsPlaying(ids[size_t(i)]));
}

TEST_F(AudioEngineRules, PlaysAtAPositionUseTheListenerSpace) {
    const int32_t id = Audio_PlaySoundAt(0, 100.0, 0.0, 0.0, 100.0, 1000.0, 1.0, 1, 1.0);
    EXPECT_GT(id, 0);
    // This frame is thrown away, so the measured one holds the settled panning.
    Render(kFrameTicks);
    const Stereo out = Render(kFrameTicks);
    // +x is to the left of a listener facing +z with +y up.
    EXPECT_GT(Rms(out.left, 0, out.Frames()), 4.0 * Rms(out.right, 0, out.Frames()));
}

TEST_F(AudioEngineRules, AnEmitterFreesItsVoicesOnceTheyEnd) {
    const int32_t e = Audio_CreateEmitter();
    const int32_t id = Audio_PlaySound(e, 0, 0, 1.0);
    CAudioVoice* voice = Audio_Voices()[0].get();
    EXPECT_EQ(voice->instanceId, id);
    // One second covers the whole tone and the extra frame passes its end; the tick after it
    // releases the voice and detaches it from the emitter.
    Render(kRate + kFrameTicks);  // past the sound's end
    Audio_Tick();
    EXPECT_FALSE(voice->active);
    EXPECT_EQ(voice->emitter, nullptr);
    Audio_FreeEmitter(e);
    EXPECT_EQ(Audio_PlaySound(e, 0, 0, 1.0), -1);
}

}  // namespace
