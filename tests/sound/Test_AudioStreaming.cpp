// Ogg Vorbis decoded while playing, from memory and from a file: the rendered mix must be the
// decoded file sample for sample (no gap, no repeat), loops must join seamlessly, and stopping or
// shutting down mid-play must end the decoding threads cleanly.
#include <unistd.h>

#include "tests/sound/AudioTestSupport.h"

using namespace audiotest;

namespace {

constexpr double kCentreShare = 0.5956;  // measured level of a centred mono source (see playback tests)

// A rising sweep: every stretch of it differs from every other, so a skipped or repeated block
// shows up as a mismatch.
std::vector<int16_t> Sweep(double seconds) {
    const size_t frames = size_t(seconds * kRate);
    std::vector<int16_t> out(frames);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double f = 200.0 + 1800.0 * double(i) / double(frames);
        phase += 2.0 * M_PI * f / kRate;
        out[i] = int16_t(std::lround(0.5 * 32767.0 * std::sin(phase)));
    }
    return out;
}

// The largest difference between the rendered left channel and the reference (scaled to the
// centred level), comparing rendered frame i with reference frame (i + shift) mod the length.
double MaxDifference(const Stereo& out, const std::vector<int16_t>& reference, size_t shift, bool wrap) {
    double worst = 0.0;
    for (size_t i = 0; i < out.Frames(); ++i) {
        size_t k = i + shift;
        if (wrap) k %= reference.size();
        const double expected = k < reference.size() ? reference[k] / 32768.0 * kCentreShare : 0.0;
        worst = std::max(worst, std::fabs(double(out.left[i]) - expected));
    }
    return worst;
}

// Set in a child that ends with exit(): the process then lingers after the static destructors (a
// function of the executable's own clean-up list runs after them), giving any thread still
// running the time to read what they freed.
bool g_lingerAfterExit = false;
__attribute__((destructor)) void LingerAfterStaticDestructors() {
    if (g_lingerAfterExit) usleep(200 * 1000);
}

class AudioStreaming : public AudioFixture {
protected:
    // One sound of the given flags over Ogg bytes (100: from the file "snd_music.ogg" in the game's
    // folder; 102: from memory).
    void LoadOgg(uint32_t flags, const std::vector<uint8_t>& ogg) {
        Writer::CGameDataWriter file;
        Writer::Sound& sound = AddSound(file, "snd_music", flags, ogg);
        sound.fileName = "snd_music.ogg";
        if (flags == 100) WriteBundleFile("snd_music.ogg", ogg);
        ASSERT_TRUE(Load(file));
    }
};

TEST_F(AudioStreaming, LongSoundsPlayThroughWithoutGapOrRepeat) {
    const std::vector<uint8_t> ogg = EncodeOgg(Sweep(2.0), 1);
    const std::vector<int16_t> reference = DecodeOgg(ogg);
    ASSERT_EQ(reference.size(), size_t(2 * kRate));
    for (uint32_t flags : {100u, 102u}) {
        SCOPED_TRACE(flags);
        TearDown();
        SetUp();
        LoadOgg(flags, ogg);
        const int32_t id = Audio_PlaySimpleSound(0, 1.0, 0);
        ASSERT_TRUE(WaitUntilSourcePlays(id));
        // 2.0 s is eleven stream buffers of 8192 frames; render past the end as well.
        const Stereo out = Render(reference.size() + kRate / 4);
        EXPECT_LT(MaxDifference(out, reference, 0, false), 0.002);
        EXPECT_FALSE(Audio_IsPlaying(id));
        EXPECT_EQ(Audio_GetType(0), flags == 100 ? 1 : 0);
    }
}

TEST_F(AudioStreaming, LoopingStreamsJoinSeamlessly) {
    const std::vector<uint8_t> ogg = EncodeOgg(Sweep(0.5), 1);
    const std::vector<int16_t> reference = DecodeOgg(ogg);
    LoadOgg(100, ogg);
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 1);
    ASSERT_TRUE(WaitUntilSourcePlays(id));
    const Stereo out = Render(reference.size() * 5 / 2);
    EXPECT_LT(MaxDifference(out, reference, 0, true), 0.002);
    EXPECT_TRUE(Audio_IsPlaying(id));
}

TEST_F(AudioStreaming, StoppingMidPlayEndsTheChannelAndFreesTheVoice) {
    LoadOgg(102, EncodeOgg(Sweep(2.0), 1));
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 0);
    ASSERT_TRUE(WaitUntilSourcePlays(id));
    Render(kRate / 4);
    Audio_StopSound(id);
    EXPECT_FALSE(Audio_IsPlaying(id));
    // Two ticks for the soft stop, then the stream thread closes the channel and a later tick
    // releases the voice.
    bool released = false;
    for (int frame = 0; frame < 60 && !released; ++frame) {
        Render(kFrameTicks);
        WaitForPasses(1);
        released = !Audio_Voices()[0]->active;
    }
    EXPECT_TRUE(released);
    EXPECT_FALSE(Audio_IsPlaying(0));
    const Stereo after = Render(kRate / 10);
    EXPECT_LT(Rms(after.left, 0, after.Frames()), 1e-6);
}

TEST_F(AudioStreaming, ShutdownMidPlayEndsEveryDecodingThread) {
    LoadOgg(102, EncodeOgg(Sweep(2.0), 1));
    for (int i = 0; i < 6; ++i) ASSERT_GT(Audio_PlaySimpleSound(0, 1.0, 1), 0);
    ASSERT_TRUE(WaitUntilSourcePlays(400006));
    Render(kRate / 10);
    Audio_Shutdown();  // joins the four stream threads; the test ends under the sanitizers
    EXPECT_FALSE(Audio_IsPlaying(0));
}

// A script error ends the process with exit() in the middle of a frame, streams still playing:
// the decoding threads stop before the channels they read are freed, so the process ends with the
// code it was given and not with a sanitizer's report of memory used after it was freed.
TEST_F(AudioStreaming, ExitMidPlayStopsTheDecodingThreadsFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LoadOgg(102, EncodeOgg(Sweep(2.0), 1));
            for (int i = 0; i < 6; ++i) Audio_PlaySimpleSound(0, 1.0, 1);
            WaitUntilSourcePlays(400006);
            Render(kRate / 10);
            g_lingerAfterExit = true;
            exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(AudioStreaming, TrackPositionOfADecodedVoiceCountsPlayedBuffers) {
    LoadOgg(102, EncodeOgg(Sweep(2.0), 1));
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 0);
    ASSERT_TRUE(WaitUntilSourcePlays(id));
    Render(kRate / 2);
    EXPECT_NEAR(Audio_GetTrackPos(id), 0.5f, 0.01f);
    EXPECT_NEAR(Audio_SoundLength(id), 2.0f, 1e-3);
}

}  // namespace

namespace {

class AudioStreamingControl : public AudioStreaming {};

TEST_F(AudioStreamingControl, PauseResumeAndSeekKeepTheirPlace) {
    const std::vector<uint8_t> ogg = EncodeOgg(Sweep(2.0), 1);
    const std::vector<int16_t> reference = DecodeOgg(ogg);
    LoadOgg(102, ogg);
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 0);
    ASSERT_TRUE(WaitUntilSourcePlays(id));
    Render(kRate / 4);
    Audio_PauseSound(id);
    EXPECT_TRUE(Audio_IsPaused(id));
    EXPECT_LT(Rms(Render(kRate / 10).left, 0, kRate / 10), 1e-6);

    // Seeking a paused voice keeps it paused at the new place.
    Audio_SetTrackPosition(id, 1.0f);
    WaitForPasses(3);
    Audio_Tick();
    EXPECT_TRUE(Audio_IsPaused(id));
    Audio_ResumeSound(id);
    EXPECT_FALSE(Audio_IsPaused(id));
    const Stereo out = Render(kRate / 4);
    // The seek lands on a page boundary at or before one second.
    const std::vector<int16_t> from(reference.begin() + kRate / 2, reference.end());
    size_t best = 0;
    double bestDifference = 1.0;
    for (size_t shift = 0; shift <= size_t(kRate / 2); shift += 1) {
        Stereo head;
        head.left.assign(out.left.begin(), out.left.begin() + 2048);
        const double d = MaxDifference(head, from, shift, false);
        if (d < bestDifference) {
            bestDifference = d;
            best = shift;
        }
    }
    EXPECT_LT(bestDifference, 0.002);
    EXPECT_LE(best, size_t(kRate / 2));
    EXPECT_GT(best, size_t(kRate / 4));  // well past where the pause was
}

TEST_F(AudioStreamingControl, AStreamedSoundWithoutItsFileIsNotPlayed) {
    Writer::CGameDataWriter file;
    AddSound(file, "snd_gone", 100, EncodeOgg(Sweep(0.2), 1)).fileName = "snd_gone.ogg";
    ASSERT_TRUE(Load(file));
    testing::internal::CaptureStdout();
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "COggAudio::PlaySound- could not find audio file for sound snd_gone.ogg\n");
    EXPECT_EQ(id, 400001);
    EXPECT_FALSE(Audio_IsPlaying(id));
    EXPECT_EQ(Audio_GetType(0), 1);
}

}  // namespace
