// Damaged sound data: every case gives its message and silence, never a crash, and leaves no
// voice stuck playing.
#include "tests/sound/AudioTestSupport.h"

using namespace audiotest;

namespace {

// Feeds damaged sound data to the loader and the player and expects a refusal or silence. Broken
// sample data goes through Load, which still succeeds, and then PlayAndRender, which should
// measure no level. Broken chunk tables are made by patching the bytes of m_loaded before
// Audio_Load or Audio_WAVs reads them, and there the loader itself must return false. Standard
// output is captured around the steps whose messages are checked.
class AudioDamagedInput : public AudioFixture {
protected:
    // Plays sound 0 and renders a quarter second; the rendered left channel's level.
    double PlayAndRender(int32_t* id) {
        *id = Audio_PlaySimpleSound(0, 1.0, 0);
        // Sounds decoded while playing need these passes before the render; without them, silence
        // could just mean that nothing had been decoded yet.
        WaitForPasses(3);
        const Stereo out = Render(kRate / 4);
        return Rms(out.left, 0, out.Frames());
    }
};

// A linear congruential generator with a fixed seed gives the same bytes on each run, so the
// expected decoder error is stable.
std::vector<uint8_t> RandomBytes(size_t n) {
    std::vector<uint8_t> out(n);
    uint32_t x = 12345;
    for (uint8_t& b : out) {
        x = x * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so bits 16 to 23 are used.
        // The first step gives x = 3554416254, hence a first byte of 0xDC.
        b = uint8_t(x >> 16);
    }
    return out;
}

TEST_F(AudioDamagedInput, BrokenOggDataIsSilentAndReported) {
    const std::vector<uint8_t> ogg = EncodeOgg(Tone(440.0, 1.0, 0.5), 1);
    struct Case {
        const char* what;
        uint32_t flags;
        std::vector<uint8_t> bytes;
        const char* message;  // part of the log
    };
    // The -132 in the messages is vorbisfile's OV_ENOTVORBIS. The cases without a number accept
    // any error code.
    const Case cases[] = {
        {"random bytes decoded while playing", 102, RandomBytes(4000), "ov_open_callbacks error -132\n"},
        {"cut inside the headers, decoded while playing", 102, std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60),
         "ov_open_callbacks error"},
        // The decoder's open reads the last page to learn the length; a cut file has none whole.
        {"cut in the middle, decoded while playing", 102,
         std::vector<uint8_t>(ogg.begin(), ogg.begin() + long(ogg.size() / 2)), "ov_open_callbacks error -132\n"},
        {"random bytes decoded at load", 103, RandomBytes(4000), "Error -132 opening ogg stream for snd_bad.wav\n"},
        {"empty entry decoded at load", 103, {}, "opening ogg stream for snd_bad.wav\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is restarted by hand so that each case has a fresh engine with its sound at
        // index 0. The order keeps calls paired: the framework's own TearDown matches the last
        // SetUp here.
        TearDown();
        SetUp();
        Writer::CGameDataWriter file;
        AddSound(file, "snd_bad", c.flags, c.bytes);
        // Capturing starts before Load because flag 103 reports its error while loading and flag
        // 102 only while playing; one log covers both.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(Load(file));
        int32_t id = 0;
        const double level = PlayAndRender(&id);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_LT(level, 1e-6);
        EXPECT_FALSE(Audio_IsPlaying(0));
        // Having no voices at all also passes; if there are some, the first must have been
        // released.
        EXPECT_FALSE(Audio_Voices().empty() ? false : Audio_Voices()[0]->active);
    }
}

TEST_F(AudioDamagedInput, BrokenWavImagesGiveNoBuffer) {
    const std::vector<uint8_t> wav = Writer::Audio_MakeWav(Tone(440.0, 0.5, 0.5), kRate, 1);
    // Overwrites bytes of a copy without changing its size, so each case differs from a playable
    // file in one field only.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> out = wav;
        std::copy(bytes.begin(), bytes.end(), out.begin() + long(at));
        return out;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The offsets are those of the plain 44-byte WAV header: format tag at 20, channels at 22,
    // bits per sample at 34, the data chunk's name at 36 and its length at 40. Numbers are
    // little-endian, so the oversized length reads as 0x7FFFFFFF.
    const Case cases[] = {
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'})},
        {"not WAVE", patched(8, {'A', 'V', 'I', ' '})},
        {"float samples", patched(20, {3, 0})},
        {"six channels", patched(22, {6, 0})},
        {"24-bit samples", patched(34, {24, 0})},
        {"data longer than the image", patched(40, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"no data chunk", patched(36, {'j', 'u', 'n', 'k'})},
        {"cut in the header", std::vector<uint8_t>(wav.begin(), wav.begin() + 30)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Writer::CGameDataWriter file;
        AddSound(file, "snd_bad", 101, c.bytes);
        // One unusable sound must not fail the whole load; it only ends up without a buffer.
        ASSERT_TRUE(Load(file));
        EXPECT_FALSE(Audio_GetSound(0)->HasBuffer());
        int32_t id = 0;
        EXPECT_LT(PlayAndRender(&id), 1e-6);
        EXPECT_EQ(id, 400001);  // the id is handed out, but it names no live instance
        EXPECT_FALSE(Audio_IsPlaying(id));
        EXPECT_FLOAT_EQ(Audio_SoundLength(0), -1.0f);
    }
}

TEST_F(AudioDamagedInput, AudioEntriesOutsideTheirChunkFailTheLoad) {
    Writer::CGameDataWriter file;
    AddSound(file, "snd_a", 101, Writer::Audio_MakeWav(Tone(440.0, 0.1, 0.5), kRate, 1));
    m_loaded = std::make_unique<testsupport::LoadedGameFile>(file);
    std::vector<uint8_t>& bytes = m_loaded->Bytes();
    // The chunk's name and size take 8 bytes and the entry count 4, so the first entry's offset is
    // at 12. It counts from the start of the file, and the entry begins with its length.
    const uint32_t entry = Read_U32LE(bytes.data() + file.ChunkOffset("AUDO") + 12);
    Write_U32LE(bytes.data() + entry, 0x7FFFFFF0u);  // its length runs past the chunk
    // Runs before the capture starts, so the exact comparison below sees only what Audio_WAVs
    // prints.
    ASSERT_TRUE(Audio_Load(m_loaded->Chunk("SOND")));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Audio_WAVs(m_loaded->Chunk("AUDO")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Corrupt game data in AUDO: audio entry 0 runs past the chunk\n");
    EXPECT_TRUE(GameData_HasFailed());
}

TEST_F(AudioDamagedInput, AnAudioIndexPastTheEntriesGivesNoData) {
    Writer::CGameDataWriter file;
    // The file has one entry, so index 5 matches none. Unlike a damaged table this does not fail
    // the load; the sound just has no data.
    AddSound(file, "snd_a", 101, Writer::Audio_MakeWav(Tone(440.0, 0.1, 0.5), kRate, 1)).audioIndex = 5;
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(Audio_GetSound(0)->data, nullptr);
    int32_t id = 0;
    EXPECT_LT(PlayAndRender(&id), 1e-6);
}

TEST_F(AudioDamagedInput, ASoundRecordOutsideTheFileFailsTheLoad) {
    Writer::CGameDataWriter file;
    AddSound(file, "snd_a", 101, Writer::Audio_MakeWav(Tone(440.0, 0.1, 0.5), kRate, 1));
    m_loaded = std::make_unique<testsupport::LoadedGameFile>(file);
    std::vector<uint8_t>& bytes = m_loaded->Bytes();
    // The record now starts 8 bytes before the end of the file: its start is in range, but the
    // record does not fit.
    Write_U32LE(bytes.data() + file.ChunkOffset("SOND") + 12, uint32_t(bytes.size() - 8));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Audio_Load(m_loaded->Chunk("SOND")));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Corrupt game data in SOND: sound 0: the record at"),
              std::string::npos);
}

}  // namespace

namespace {

// The stream has valid headers and no samples, so going back to the start for the loop yields
// nothing again. The voice has to be released within 60 frames, and the bound keeps a failure from
// hanging the test.
TEST_F(AudioDamagedInput, ALoopingSoundWithoutSamplesEndsInsteadOfSpinning) {
    Writer::CGameDataWriter file;
    AddSound(file, "snd_empty", 102, EncodeOgg({}, 1));
    ASSERT_TRUE(Load(file));
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 1);
    bool released = false;
    for (int frame = 0; frame < 60 && !released; ++frame) {
        WaitForPasses(1);
        Audio_Tick();
        released = !Audio_Voices()[0]->active;
    }
    EXPECT_TRUE(released);
    EXPECT_FALSE(Audio_IsPlaying(id));
}

}  // namespace
