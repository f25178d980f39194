// Sync groups: decoded sounds mixed by one thread into one source, each faded by its gain.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Sound/Audio_DebugPanel.h"
#include "Files/Sound/Audio_Ogg.h"
#include "tests/sound/AudioTestSupport.h"

using namespace audiotest;

namespace {

// Plays several decoded sounds through one sync group and checks what reaches the rendered output,
// the refusals with their printed messages, and the debug overlay's text. The fixture loads three
// sounds, and a test creates a group, adds sounds as channels, starts it and then renders. A
// decoding thread fills the group's source while the test renders, so the tests wait for thread
// passes between a change and the check that depends on it.
class AudioSyncGroups : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Writer::CGameDataWriter file;
        // Sound ids follow the order of adding: 0 is the 440 Hz tone, 1 the 660 Hz tone, and 2 the
        // uncompressed sound that a group refuses.
        AddSound(file, "snd_low", 102, EncodeOgg(Tone(440.0, 1.0, 0.4), 1));
        AddSound(file, "snd_high", 102, EncodeOgg(Tone(660.0, 1.0, 0.4), 1));
        AddSound(file, "snd_wav", 101, Writer::Audio_MakeWav(Tone(440.0, 0.1, 0.4), kRate, 1));
        ASSERT_TRUE(Load(file));
    }

    // Renders a frame at a time, each after the group's thread has had a whole pass to refill
    // its source.
    static Stereo RenderGroup(size_t frames) {
        Stereo out;
        while (out.Frames() < frames) {
            // Two passes, because the one under way when the wait begins may already be past its
            // refill; the second is whole.
            WaitForPasses(2);
            // The last part is cut short, so the result has exactly the requested number of
            // frames.
            const Stereo part = Render(std::min(size_t(kFrameTicks), frames - out.Frames()));
            out.left.insert(out.left.end(), part.left.begin(), part.left.end());
            out.right.insert(out.right.end(), part.right.begin(), part.right.end());
        }
        return out;
    }
};

TEST_F(AudioSyncGroups, ChannelsAreMixedAndFadedByTheirSoundsGains) {
    const int32_t group = Audio_CreateSyncGroup(true);
    ASSERT_EQ(group, 0);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 0), 0);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 1), 1);
    // Set before the start, so that no block is mixed with the high tone audible and the first
    // measurement finds 440 Hz alone.
    Audio_SetGain(1, 0.0f, 0);  // the high stem starts silent
    Audio_StartSyncGroup(group);
    EXPECT_TRUE(Audio_SyncGroupIsPlaying(group));
    WaitForPasses(3);
    const Stereo low = RenderGroup(kRate / 4);
    EXPECT_NEAR(ZeroCrossingFrequency(low.left, 0, low.Frames()), 440.0, 440.0 * 0.01);

    Audio_SetGain(0, 0.0f, 0);
    Audio_SetGain(1, 1.0f, 0);
    RenderGroup(kRate);  // the two blocks queued before the change play out first
    const Stereo high = RenderGroup(kRate / 4);
    EXPECT_NEAR(ZeroCrossingFrequency(high.left, 0, high.Frames()), 660.0, 660.0 * 0.01);
    // The position counts all the time played and does not wrap at the sounds' length: 0.25 + 1.0
    // + 0.25 s rendered gives 1.5, though each tone lasts 1 s.
    EXPECT_NEAR(Audio_SyncGroupGetTrackPos(group), 1.5f, 0.05f);

    Audio_StopSyncGroup(group);
    EXPECT_FALSE(Audio_SyncGroupIsPlaying(group));
    WaitForPasses(3);
    const Stereo after = RenderGroup(kFrameTicks);
    EXPECT_LT(Rms(after.left, 0, after.Frames()), 1e-6);
    Audio_DestroySyncGroup(group);
    EXPECT_EQ(Audio_SyncGroupGetTrackPos(group), -1.0f);
    EXPECT_EQ(Audio_CreateSyncGroup(false), 0);  // the slot is free again
}

TEST_F(AudioSyncGroups, RefusalsAndMessages) {
    const int32_t group = Audio_CreateSyncGroup(false);
    testing::internal::CaptureStdout();
    // Sound 2 exists but is uncompressed, and id 9 was never loaded; each gives -1 and its own
    // message.
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 2), -1);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 9), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: cannot play uncompressed sounds in a sync group\nError: no sound exists for soundid 9\n");
    // Numbering from 0 shows that the two refusals used up no channel. The same sound may fill all
    // 32 channels, and the next one is refused.
    for (int32_t i = 0; i < 32; ++i) ASSERT_EQ(Audio_PlayInSyncGroup(group, 0), i);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Too many sounds added to sync group, not adding this one.\n");

    Audio_StartSyncGroup(group);
    WaitForPasses(3);
    Audio_StartSyncGroup(group);
    WaitForPasses(3);
    // Capture begins after the passes, so the text must come out during the tick and not straight
    // from the group's thread.
    testing::internal::CaptureStdout();
    Audio_Tick();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(0): OggSyncThread already playing, ignoring new play request\n");
    EXPECT_FALSE(Audio_SyncGroupIsPlaying(5));
    Audio_Shutdown();  // ends the group's thread
}

}  // namespace

TEST_F(AudioSyncGroups, TheOverlayDisplayShowsTheDebugGroupAndItsChannels) {
    // Static, so that the lambdas can reach it without capturing anything; it is therefore cleared
    // before each drawing.
    static std::vector<std::string> lines;
    AudioPanelDrawer drawer;
    drawer.printOutlined = [](float, float, const char* text, uint32_t, uint32_t) { lines.push_back(text); };
    drawer.fillRect = [](float, float, float, float, uint32_t) { lines.push_back("[bar]"); };
    drawer.textWidth = [](const char* text, int32_t) { return 12.0f * float(strlen(text)); };
    drawer.lineHeight = 15.0f;

    lines.clear();
    COggAudio_DrawSyncGroupDebug(drawer);
    EXPECT_EQ(lines, std::vector<std::string>{"Audio Sync Count 0"});

    const int32_t group = Audio_CreateSyncGroup(true);
    Audio_PlayInSyncGroup(group, 0);
    Audio_PlayInSyncGroup(group, 1);
    Audio_StartSyncGroup(group);
    WaitForPasses(3);
    lines.clear();
    COggAudio_DrawSyncGroupDebug(drawer);
    ASSERT_EQ(lines.size(), 1u) << "no debug group chosen";
    // Kept from the drawing without a debug group, so the later check does not depend on how many
    // slots the table has.
    const std::string count = lines[0];  // the count of the group table's slots
    EXPECT_EQ(count.rfind("Audio Sync Count ", 0), 0u);

    Audio_SetDebugSyncGroup(group);
    lines.clear();
    COggAudio_DrawSyncGroupDebug(drawer);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], count + " Debug 0, 2 channels, 0 fails");
    EXPECT_EQ(lines[1], "[bar]");
    EXPECT_EQ(lines[2], "[bar]");
    EXPECT_EQ(lines[3], "[bar]") << "two buffers and the play-position mark";
    EXPECT_EQ(lines[4], "2 buffers queued");
    // The sync length is in sample frames: a tone of 1 s at kRate has kRate of them.
    const std::string shape = " 1 channels " + std::to_string(kRate) + " hz synclen " + std::to_string(kRate) + " (";
    EXPECT_EQ(lines[5].rfind("Channel 0 : snd_low", 0), 0u) << lines[5];
    EXPECT_NE(lines[5].find(shape), std::string::npos) << lines[5];
    EXPECT_EQ(lines[6].rfind("Channel 1 : snd_high", 0), 0u) << lines[6];
    for (size_t k = 7; k < lines.size(); ++k)
        EXPECT_EQ(lines[k], "Channel " + std::to_string(k - 5) + " : NULL : 0 bytes 0 channels 0 hz synclen 0 (0)");
    // Undone before the group is destroyed, since its slot can be given to a later group.
    Audio_SetDebugSyncGroup(-1);
    Audio_StopSyncGroup(group);
    Audio_DestroySyncGroup(group);
}
