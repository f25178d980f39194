// The game's sounds as the build writes them: effects as WAV in the sound group's file, music as
// Ogg Vorbis in the music group's file, both played through the audio engine on the loopback
// device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Game/Tables/Table_ResourceIds.h"
#include "Game/Tables/Table_Resources.h"
#include "tests/sound/AudioTestSupport.h"
#include "tests/support/TestProcess.h"

using namespace audiotest;

namespace {

using game::snd_Horn1, game::snd_Track3, game::snd_Intro1;

class GameAudio : public AudioFixture {
protected:
    // The default game's sound records and the two group files, beside a stand-in data file.
    void LoadGame() {
        const std::string text = testsupport::ReadFile(SKARROW_DEFAULT_GAME);
        ASSERT_FALSE(text.empty());
        m_bytes.assign(text.begin(), text.end());
        GameData_Set(m_bytes.data(), uint32_t(m_bytes.size()));
        GameData_ClearFailure();
        bool ok = true;
        for (uint32_t at = 8; at + 8 <= m_bytes.size();) {
            const uint32_t size = Read_U32LE(&m_bytes[at + 4]);
            const GameChunk chunk{Read_U32LE(&m_bytes[at]), &m_bytes[at + 8], size, at + 8};
            if (memcmp(&m_bytes[at], "SOND", 4) == 0) ok = ok && Audio_Load(chunk);
            if (memcmp(&m_bytes[at], "AGRP", 4) == 0) ok = ok && AudioGroup_Load(chunk);
            if (memcmp(&m_bytes[at], "AUDO", 4) == 0) ok = ok && Audio_WAVs(chunk);
            at += 8 + size;
        }
        ASSERT_TRUE(ok);
        ASSERT_FALSE(GameData_HasFailed());
        Audio_PrepareSounds();
        const std::string program = std::string(SKARROW_BINARY).substr(0, std::string(SKARROW_BINARY).rfind('/'));
        for (const char* group : {"audiogroup1.dat", "audiogroup2.dat"}) {
            const std::string bytes = testsupport::ReadFile(program + "/" + group);
            ASSERT_FALSE(bytes.empty()) << group;
            WriteBundleFile(group, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
    }
    void LoadGroup(int32_t group) {
        ASSERT_TRUE(AudioGroupLoad(group));
        for (int i = 0; i < 5000 && !AudioGroupIsLoaded(group); ++i) {
            Audio_Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(AudioGroupIsLoaded(group));
    }
    void TearDown() override {
        AudioFixture::TearDown();
        GameData_Set(nullptr, 0);
    }
    std::vector<uint8_t> m_bytes;
};

// The bytes of the group file's entry: what the data file records of the sound's format.
std::string GroupEntry(const std::string& file, uint32_t index) {
    const std::string bytes = testsupport::ReadFile(file);
    // FORM, then the AUDO chunk: a count and one offset per entry, each entry a length and data.
    if (bytes.size() < 20 || bytes.compare(8, 4, "AUDO") != 0) return "";
    auto u32 = [&](size_t at) { return at + 4 <= bytes.size() ? Read_U32LE(reinterpret_cast<const uint8_t*>(&bytes[at])) : 0u; };
    if (index >= u32(16)) return "";
    const uint32_t offset = u32(20 + 4 * size_t(index));
    return bytes.substr(offset + 4, u32(offset));
}

TEST_F(GameAudio, EffectsAreWavAndMusicIsOggVorbis) {
    const std::string program = std::string(SKARROW_BINARY).substr(0, std::string(SKARROW_BINARY).rfind('/'));
    // Sounds are numbered in their group's file in index order: snd_Horn1 is the first of group
    // 1, snd_Track3 the first of group 2.
    const std::string effect = GroupEntry(program + "/audiogroup1.dat", 0);
    ASSERT_GE(effect.size(), 44u);
    EXPECT_EQ(effect.substr(0, 4), "RIFF");
    EXPECT_EQ(effect.substr(8, 4), "WAVE");
    const auto* fmt = reinterpret_cast<const uint8_t*>(effect.data() + 20);
    EXPECT_EQ(fmt[0] | fmt[1] << 8, 1) << "PCM";
    EXPECT_EQ(fmt[2] | fmt[3] << 8, 1) << "mono";
    EXPECT_EQ(Read_U32LE(fmt + 4), 44100u);
    EXPECT_EQ(fmt[14] | fmt[15] << 8, 16) << "bits";
    const std::string music = GroupEntry(program + "/audiogroup2.dat", 0);
    ASSERT_GE(music.size(), 64u);
    EXPECT_EQ(music.substr(0, 4), "OggS");
    EXPECT_NE(music.find("vorbis"), std::string::npos);
}

TEST_F(GameAudio, MusicAndEffectsPlayOnTheLoopbackDevice) {
    LoadGame();
    EXPECT_STREQ(Audio_GetName(snd_Track3), "snd_Track3");
    LoadGroup(2);
    const int32_t track = Audio_PlaySimpleSound(snd_Track3, 1.0, 0);
    ASSERT_GT(track, 0);
    ASSERT_TRUE(WaitUntilSourcePlays(track));
    const Stereo music = Render(kRate / 2);
    // A chord on 220 Hz on the left, a fifth up on the right: both channels carry it.
    EXPECT_GT(Rms(music.left, kRate / 10, music.Frames()), 0.05);
    EXPECT_GT(Rms(music.right, kRate / 10, music.Frames()), 0.05);
    EXPECT_NEAR(Audio_SoundLength(snd_Track3), 4.0f, 0.05f);
    Audio_StopSound(track);

    LoadGroup(1);
    for (int32_t effect : {snd_Horn1, snd_Intro1}) {
        const int32_t voice = Audio_PlaySimpleSound(effect, 1.0, 0);
        ASSERT_GT(voice, 0) << effect;
        const Stereo out = Render(kRate / 20);
        EXPECT_GT(Rms(out.left, 0, out.Frames()), 0.05) << effect;
        EXPECT_NEAR(Audio_SoundLength(effect), 0.1f, 1e-3) << effect;
        Audio_StopSound(voice);
    }
}

}  // namespace
