// The legacy sound engine (the data file's new-audio option off) heard through the loopback
// device: plays over four sources per sound, volume fades by frame, and MP3 music through the
// media command layer, with MIDI names played as the MP3 of the same stem.
#include <lame/lame.h>
#include <unistd.h>

#include "tests/sound/AudioBuiltinSupport.h"
#include "tests/support/GameFolders.h"

using namespace audiotest;
using fntest::Call;

namespace {

constexpr double kCentreShare = 0.5956;  // see Test_AudioPlayback.cpp
constexpr double kToneRms = 0.5 * 0.70710678;

// MP3 bytes of mono 16-bit samples at kRate. With the encoder's tag its first frame tells the
// decoder how many samples of delay and padding to drop, so it gives back exactly the samples.
std::vector<uint8_t> EncodeMp3(const std::vector<int16_t>& samples, bool tag = false) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 128);
    lame_init_params(lame);
    std::vector<uint8_t> out(samples.size() * 2 + 7200 + 16384);
    std::vector<int16_t> input = samples;
    int n = lame_encode_buffer(lame, input.data(), input.data(), int(input.size()), out.data(), int(out.size()));
    int m = n >= 0 ? lame_encode_flush(lame, out.data() + n, int(out.size()) - n) : -1;
    // The encoder keeps the first frame's room for the tag and writes the tag itself on request.
    if (tag && n >= 0 && m >= 0) lame_get_lametag_frame(lame, out.data(), out.size());
    lame_close(lame);
    out.resize(n >= 0 && m >= 0 ? size_t(n + m) : 0);
    return out;
}

class SoundLegacy : public AudioBuiltinFixture {
protected:
    void SetUp() override {
        AudioBuiltinFixture::SetUp();
        Audio_Reset();
        Audio_Init(false);  // the data file's option selects the legacy engine
        Sound_LegacyReset();
    }

    // Sound 0: a 440 Hz tone; sound 1: kind 1 music named "music.mid"; sound 2: kind 1 "theme.mp3".
    void LoadGame() {
        Writer::CGameDataWriter file;
        Writer::Sound& tone = file.Sounds().Add("snd_tone");
        tone.flags = 0;
        tone.group = 1;  // preload
        tone.audioIndex = 0;
        file.Audio().Add().bytes = Writer::Audio_MakeWav(Tone(440.0, 2.0, 0.5), kRate, 1);
        Writer::Sound& midi = file.Sounds().Add("snd_midi");
        midi.flags = 1;
        midi.fileType = ".mid";
        midi.fileName = "music.mid";
        midi.audioIndex = -1;
        Writer::Sound& mp3 = file.Sounds().Add("snd_theme");
        mp3.flags = 1;
        mp3.fileType = ".mp3";
        mp3.fileName = "theme.mp3";
        mp3.audioIndex = -1;
        m_loaded = std::make_unique<testsupport::LoadedGameFile>(file);
        ASSERT_TRUE(Sound_LegacyInit(m_loaded->Chunk("SOND")));
        ASSERT_TRUE(Sound_LegacyWaves(m_loaded->Chunk("AUDO")));
        Sound_PrepareAll();
    }

    // Renders with the legacy engine's frame step between game frames.
    Stereo RenderLegacy(size_t frames) {
        Stereo out;
        std::vector<float> chunk(size_t(kFrameTicks) * 2);
        while (out.Frames() < frames) {
            SoundHardware_Tick();
            const size_t n = std::min(size_t(kFrameTicks), frames - out.Frames());
            AudioDevice_Render(chunk.data(), int32_t(n));
            for (size_t i = 0; i < n; ++i) {
                out.left.push_back(chunk[2 * i]);
                out.right.push_back(chunk[2 * i + 1]);
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(SoundLegacy, PlayIsHeardAndIsPlayingFollowsIt) {
    LoadGame();
    ASSERT_TRUE(Sound_Exists(0));
    Call("sound_play", 0);
    EXPECT_EQ(Call("sound_isplaying", 0).real(), 1);
    const Stereo out = RenderLegacy(kRate / 4);
    EXPECT_NEAR(ZeroCrossingFrequency(out.left, kFrameTicks, out.Frames()), 440.0, 440.0 * 0.01);
    EXPECT_NEAR(Rms(out.left, kFrameTicks, out.Frames()), kToneRms * kCentreShare, 0.02 * kToneRms);
    Call("sound_stop", 0);
    EXPECT_EQ(Call("sound_isplaying", 0).real(), 0);
    EXPECT_EQ(Rms(RenderLegacy(kFrameTicks).left, 0, kFrameTicks), 0.0);
    // Missing sounds: reported by the calls that act, silently 0 from the query.
    EXPECT_EQ(Call("sound_isplaying", 9).real(), 0);
    EXPECT_EQ(errors.Take(), "");
    Call("sound_play", 9);
    EXPECT_NE(errors.Take().find("Sound does not exist."), std::string::npos);
}

TEST_F(SoundLegacy, FourSourcesPerSoundAndTheFifthPlayRestartsTheFirst) {
    LoadGame();
    const int32_t slot = Sound_Get(0)->slot;
    ASSERT_GE(slot, 0);
    for (int i = 1; i <= 4; ++i) {
        Call("sound_loop", 0);
        EXPECT_EQ(SoundHW_SlotSourcesPlaying(slot), i);
    }
    Call("sound_play", 0);
    EXPECT_EQ(SoundHW_SlotSourcesPlaying(slot), 4);
    Call("sound_stop_all");
    EXPECT_EQ(SoundHW_SlotSourcesPlaying(slot), 0);
}

TEST_F(SoundLegacy, VolumeChangesAreFadesCountedInFrames) {
    LoadGame();
    const int32_t slot = Sound_Get(0)->slot;
    Call("sound_loop", 0);
    SoundHardware_Tick();
    Call("sound_volume", 0, 0.5);
    EXPECT_FLOAT_EQ(SoundHW_SlotVolume(slot), 1.0f);  // not before the next frame
    SoundHardware_Tick();
    EXPECT_FLOAT_EQ(SoundHW_SlotVolume(slot), 0.5f);
    EXPECT_NEAR(Rms(RenderLegacy(kRate / 8).left, 0, kRate / 8), 0.5 * kToneRms * kCentreShare, 0.02 * kToneRms);

    // A fade of 1000 ms at 30 frames a second takes 30 frames.
    Call("sound_fade", 0, 0, 1000);
    for (int i = 0; i < 15; ++i) SoundHardware_Tick();
    EXPECT_NEAR(SoundHW_SlotVolume(slot), 0.25f, 1e-4);
    for (int i = 0; i < 15; ++i) SoundHardware_Tick();
    EXPECT_NEAR(SoundHW_SlotVolume(slot), 0.0f, 1e-6);
    // The mixer ramps a gain change over its first block: the level is read after it.
    EXPECT_LT(Rms(RenderLegacy(kRate / 8).left, kFrameTicks, kRate / 8), 0.001);

    // The master volume scales every play.
    Call("sound_stop", 0);
    Call("sound_volume", 0, 1.0);
    Call("sound_global_volume", 0.5);
    Call("sound_play", 0);
    const Stereo out = RenderLegacy(kRate / 4);
    EXPECT_NEAR(Rms(out.left, kFrameTicks, out.Frames()), 0.5 * kToneRms * kCentreShare, 0.02 * kToneRms);
}

TEST_F(SoundLegacy, MidiNamePlaysTheMp3OfTheSameStem) {
    LoadGame();
    BundleFolder();
    WriteBundleFile("music.mp3", EncodeMp3(Tone(440.0, 1.0, 0.5)));
    testing::internal::CaptureStdout();
    Call("sound_play", 1);
    EXPECT_EQ(MP3_AliasNumber(), 1);
    EXPECT_EQ(Call("sound_isplaying", 1).real(), 1);
    const Stereo out = RenderLegacy(kRate / 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The encoder's delay comes first: the tone is measured after it.
    EXPECT_NEAR(ZeroCrossingFrequency(out.left, kRate / 8, out.Frames()), 440.0, 440.0 * 0.01);
    EXPECT_NEAR(Rms(out.left, kRate / 8, out.Frames()), kToneRms * kCentreShare, 0.05 * kToneRms);
    Call("sound_stop", 1);
    EXPECT_EQ(MP3_AliasNumber(), 0);
    EXPECT_EQ(Call("sound_isplaying", 1).real(), 0);
    EXPECT_EQ(Rms(RenderLegacy(kFrameTicks).left, 0, kFrameTicks), 0.0);
}

TEST_F(SoundLegacy, Mp3AliasesCountFromOneAndMusicThatEndedKeepsItsAlias) {
    LoadGame();
    BundleFolder();
    WriteBundleFile("theme.mp3", EncodeMp3(Tone(440.0, 0.2, 0.5)));
    testing::internal::CaptureStdout();
    Call("sound_play", 2);
    EXPECT_EQ(MP3_AliasNumber(), 1);
    Call("sound_stop", 2);
    EXPECT_EQ(MP3_AliasNumber(), 0);
    Call("sound_play", 2);
    EXPECT_EQ(MP3_AliasNumber(), 1);
    // Once the music has ended by itself, stopping leaves the alias open.
    for (int i = 0; i < 100 && MP3_IsPlaying(); ++i) RenderLegacy(kFrameTicks);
    ASSERT_FALSE(MP3_IsPlaying());
    MP3_Stop();
    EXPECT_EQ(MP3_AliasNumber(), 1);
    Call("sound_play", 2);
    EXPECT_EQ(MP3_AliasNumber(), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(SoundLegacy, DamagedOrMissingMp3FailsWithItsMessages) {
    LoadGame();
    const std::string folder = BundleFolder();
    std::vector<uint8_t> damaged(4000);
    for (size_t i = 0; i < damaged.size(); ++i) damaged[i] = uint8_t(i * 7 + 3);
    WriteBundleFile("theme.mp3", damaged);
    testing::internal::CaptureStdout();
    Call("sound_play", 2);
    const std::string path = folder + "/theme.mp3";
    const char* text = "The file cannot be played: it is missing or is not MPEG audio.";
    const char* notOpen = "The device is not open or is not present.";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "error opening mp3 file " + path + " - " + text + "\n" +
              "error opening set file time format for " + path + " - " + notOpen + "\n" +
              "error opening set file seek exactly for " + path + " - " + notOpen + "\n" +
              "error playing file for " + path + " - " + notOpen + "\n" +
              "error setting mp3 volume to 1(1000) - " + notOpen + "\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Call("sound_isplaying", 2).real(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("error getting mp3 status - ") + notOpen + "\n");
}

namespace {

// sound_add and sound_replace read as every file built-in reads: the save folder, then the
// program's folder, and nothing outside them.
TEST_F(SoundLegacy, AddedSoundsAreReadFromTheSaveFolderOrTheProgramsFolderOnly) {
    fntest::ScopedBuiltins resources{{"sound_add", SoundResource_RegisterFunctions}};
    testsupport::GameFolders folders;
    const std::string outside = folders.dir.File("outside");
    const std::string save = folders.save;  // with its "/"
    ASSERT_TRUE(Directory_CreatePath(outside.c_str()));
    ASSERT_TRUE(Directory_CreatePath(save.c_str()));
    const std::vector<uint8_t> wav = Writer::Audio_MakeWav(Tone(440.0, 0.1, 0.5), kRate, 1);
    const std::string bytes(wav.begin(), wav.end());
    testsupport::WriteFile(outside + "/outside.wav", bytes);
    testsupport::WriteFile(folders.game + "/shipped.wav", bytes);
    testsupport::WriteFile(save + "saved.wav", bytes);
    ASSERT_EQ(symlink((outside + "/outside.wav").c_str(), (save + "link.wav").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/outside.wav").c_str(), (folders.game + "/shortcut.wav").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (save + "out").c_str()), 0);
    struct Case {
        std::string name;
        bool loads;
    };
    const Case cases[] = {
        {"saved.wav", true},
        {"shipped.wav", true},
        {folders.game + "/shipped.wav", true},
        {save + "saved.wav", true},
        {"/etc/passwd", false},
        {outside + "/outside.wav", false},
        {"../outside/outside.wav", false},
        {"link.wav", false},
        {"shortcut.wav", false},
        {"out/outside.wav", false},
        {"missing.wav", false},
        {"", false},
    };
    const double replaced = Call("sound_add", "shipped.wav", 0, 0).real();
    ASSERT_GE(replaced, 0);
    for (const Case& c : cases) {
        const double index = Call("sound_add", c.name, 0, 0).real();
        EXPECT_EQ(index >= 0, c.loads) << c.name;
        EXPECT_EQ(Call("sound_replace", replaced, c.name, 0, 0).real(), c.loads ? 1 : 0) << c.name;
    }
}

}  // namespace
// An MP3 whose tag drops every sample (an Info frame and one frame of padding) decodes to
// nothing: looping it plays nothing and ends instead of seeking back to its start for ever.
TEST_F(SoundLegacy, ALoopingMp3WithNoSamplesEnds) {
    LoadGame();
    BundleFolder();
    const std::vector<uint8_t> empty = EncodeMp3({}, true);
    ASSERT_EQ(empty.size(), 834u) << "two frames of 417 bytes";
    WriteBundleFile("theme.mp3", empty);
    testing::internal::CaptureStdout();
    Call("sound_loop", 2);
    EXPECT_EQ(MP3_AliasNumber(), 1);
    RenderLegacy(kFrameTicks);
    EXPECT_FALSE(MP3_IsPlaying());
    EXPECT_EQ(Call("sound_isplaying", 2).real(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Music with samples still loops.
    WriteBundleFile("theme.mp3", EncodeMp3(Tone(440.0, 0.1, 0.5), true));
    Call("sound_stop", 2);
    Call("sound_loop", 2);
    const Stereo out = RenderLegacy(kRate / 2);
    EXPECT_TRUE(MP3_IsPlaying());
    EXPECT_NEAR(Rms(out.left, kRate / 4, kRate / 2), kToneRms * kCentreShare, 0.1 * kToneRms) << "heard again";
    Call("sound_stop", 2);
}
