// Sounds from a writer-made data file played through the loopback device: tone, level, gain,
// pitch, master gain, instance ids and the life of a voice.
#include "tests/sound/AudioTestSupport.h"

using namespace audiotest;

namespace {

// A mono source played without position reaches each output channel at this share of its level:
// measured on OpenAL Soft 1.19's stereo output (HRTF off), 0.5956 of the source level.
constexpr double kCentreShare = 0.5956;
// The tone's RMS before panning: amplitude / sqrt(2).
constexpr double kToneRms = 0.5 * 0.70710678;

class AudioPlayback : public AudioFixture {
protected:
    void LoadTone(uint32_t flags = 101, double seconds = 1.0) {
        Writer::CGameDataWriter file;
        const std::vector<int16_t> tone = Tone(440.0, seconds, 0.5);
        AddSound(file, "snd_tone", flags, flags == 101 ? Writer::Audio_MakeWav(tone, kRate, 1) : EncodeOgg(tone, 1));
        ASSERT_TRUE(Load(file));
    }
};

TEST_F(AudioPlayback, WavToneComesOutAtItsFrequencyAndLevel) {
    LoadTone();
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 0);
    EXPECT_EQ(id, 400001);
    const Stereo out = Render(kRate / 2);
    EXPECT_NEAR(ZeroCrossingFrequency(out.left, 0, out.Frames()), 440.0, 440.0 * 0.01);
    EXPECT_NEAR(Rms(out.left, 0, out.Frames()), kToneRms * kCentreShare, 0.02 * kToneRms);
    EXPECT_NEAR(Rms(out.right, 0, out.Frames()), kToneRms * kCentreShare, 0.02 * kToneRms);
}

TEST_F(AudioPlayback, OggToneComesOutAtItsFrequencyAndLevel) {
    // 102: decoded from memory while playing; 103: decoded whole when prepared.
    for (uint32_t flags : {102u, 103u}) {
        SCOPED_TRACE(flags);
        TearDown();
        SetUp();
        LoadTone(flags);
        const int32_t id = Audio_PlaySimpleSound(0, 1.0, 0);
        ASSERT_GE(id, 400001);
        ASSERT_TRUE(WaitUntilSourcePlays(id));
        const Stereo out = Render(kRate / 2);
        EXPECT_NEAR(ZeroCrossingFrequency(out.left, 0, out.Frames()), 440.0, 440.0 * 0.01);
        // Vorbis is lossy: the level is held to 5 %.
        EXPECT_NEAR(Rms(out.left, 0, out.Frames()), kToneRms * kCentreShare, 0.05 * kToneRms);
    }
}

// Gains multiply (sound gain x instance gain x master gain); pitch scales the frequency.
TEST_F(AudioPlayback, GainPitchAndMasterGainChangeLevelAndRate) {
    struct Case {
        float soundGain, instanceGain, masterGain, pitch;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.25f, 1.0f, 1.0f},
        {1.0f, 1.0f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f, 2.0f},
        {1.0f, 1.0f, 1.0f, 0.5f},
    };
    LoadTone(101, 2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.soundGain << " " << c.instanceGain << " " << c.masterGain << " "
                                        << c.pitch);
        Audio_StopAll(true);
        Audio_SetGain(0, c.soundGain, 0);
        Audio_SetMasterGain(0, c.masterGain);
        const int32_t id = Audio_PlaySimpleSound(0, 1.0, 0);
        Audio_SetGain(id, c.instanceGain, 0);
        Audio_SetPitch(id, c.pitch);
        const Stereo out = Render(kRate / 4);
        const double level = double(c.soundGain) * c.instanceGain * c.masterGain;
        EXPECT_NEAR(Rms(out.left, 0, out.Frames()), kToneRms * kCentreShare * level, 0.02 * kToneRms);
        EXPECT_NEAR(ZeroCrossingFrequency(out.left, 0, out.Frames()), 440.0 * c.pitch, 440.0 * c.pitch * 0.01);
    }
}

TEST_F(AudioPlayback, InstanceIdsRiseFromTheBaseAndPlayingFollowsTheVoice) {
    LoadTone(101, 0.2);
    const int32_t first = Audio_PlaySimpleSound(0, 1.0, 0);
    EXPECT_EQ(first, 400001);
    EXPECT_TRUE(Audio_IsPlaying(first));
    EXPECT_TRUE(Audio_IsPlaying(0));
    Render(size_t(kRate * 0.3));  // past the end of the sound
    EXPECT_FALSE(Audio_IsPlaying(first));
    EXPECT_FALSE(Audio_IsPlaying(0));

    const int32_t second = Audio_PlaySimpleSound(0, 1.0, 1);
    EXPECT_EQ(second, 400002);
    Render(kFrameTicks);
    Audio_StopSound(second);
    // The instance is gone at once; the sound keeps playing (silent) until the second tick.
    EXPECT_FALSE(Audio_IsPlaying(second));
    EXPECT_TRUE(Audio_IsPlaying(0));
    const Stereo silenced = Render(kFrameTicks);
    // OpenAL ramps a gain change over the block it mixes next: the level falls to nothing
    // across the frame.
    const size_t end = silenced.Frames();
    EXPECT_LT(Rms(silenced.left, end - 64, end), 0.1 * Rms(silenced.left, 0, 64));
    EXPECT_TRUE(Audio_IsPlaying(0));
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(0));

    const int32_t a = Audio_PlaySimpleSound(0, 1.0, 1);
    const int32_t b = Audio_PlaySimpleSound(0, 1.0, 1);
    EXPECT_EQ(a, 400003);
    EXPECT_EQ(b, 400004);
    Audio_StopAll(false);
    EXPECT_FALSE(Audio_IsPlaying(a));
    EXPECT_FALSE(Audio_IsPlaying(b));
    Audio_Tick();
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(0));
}

TEST_F(AudioPlayback, FadeEndsClampedAndImmediateGainIsKept) {
    LoadTone();
    Audio_SetGain(0, 1.5f, 1000);  // 30 frames at the default rate
    for (int i = 0; i < 40; ++i) Audio_Tick();
    EXPECT_FLOAT_EQ(Audio_GetGain(0), 1.0f);
    Audio_SetGain(0, 1.5f, 0);
    EXPECT_FLOAT_EQ(Audio_GetGain(0), 1.5f);
}

TEST_F(AudioPlayback, PitchIsClampedToItsRange) {
    LoadTone();
    Audio_SetPitch(0, 1000.0f);
    EXPECT_FLOAT_EQ(Audio_GetPitch(0), 256.0f);
    Audio_SetPitch(0, 0.0f);
    EXPECT_FLOAT_EQ(Audio_GetPitch(0), 0.0038999998942017555f);
}

TEST_F(AudioPlayback, ChannelCountRoundsUpAndVoicesAreStolenByPriority) {
    LoadTone();
    const int32_t counts[][2] = {{3, 6}, {1, 4}, {5, 6}, {8, 8}};
    for (const auto& c : counts) {
        Audio_SetChannelCount(c[0]);
        EXPECT_EQ(Audio_SourceCount(), c[1]) << c[0];
    }
    for (int i = 0; i < 8; ++i) ASSERT_GT(Audio_PlaySimpleSound(0, 5.0, 1), 0);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 5.0, 1), -1);
    const int32_t stolen = Audio_PlaySimpleSound(0, 6.0, 1);
    EXPECT_GT(stolen, 0);
    EXPECT_EQ(Audio_Voices()[0]->instanceId, stolen);
}

TEST_F(AudioPlayback, MissingSoundAndNoAudioGiveTheirResults) {
    LoadTone();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlaySimpleSound(7, 1.0, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: no sound exists for soundid 7\n");
    EXPECT_EQ(Audio_FindByName("snd_tone"), 0);
    EXPECT_STREQ(Audio_GetName(0), "snd_tone");

    Audio_SetNoAudio(true);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0, 0), -1);
    EXPECT_FALSE(Audio_SoundExists(0));
    EXPECT_FLOAT_EQ(Audio_GetPitch(0), 1.0f);
    EXPECT_FLOAT_EQ(Audio_GetGain(0), 0.0f);
    EXPECT_EQ(Audio_CreateEmitter(), -1);
}

TEST_F(AudioPlayback, LengthComesFromTheBufferOrTheOggHeader) {
    Writer::CGameDataWriter file;
    AddSound(file, "snd_wav", 101, Writer::Audio_MakeWav(Tone(440.0, 0.5, 0.5), kRate, 1));
    AddSound(file, "snd_ogg", 102, EncodeOgg(Tone(440.0, 0.75, 0.5), 1));
    ASSERT_TRUE(Load(file));
    EXPECT_NEAR(Audio_SoundLength(0), 0.5f, 1e-4);
    EXPECT_NEAR(Audio_SoundLength(1), 0.75f, 1e-3);
    EXPECT_EQ(Audio_GetType(1), 0);
    EXPECT_EQ(Audio_GetType(2), -1);
}

}  // namespace
