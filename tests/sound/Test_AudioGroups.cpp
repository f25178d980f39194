// Audio groups: sounds whose data lives in "audiogroup%d.dat" beside the data file, loaded on a
// loader thread, raised as loaded once by the frame's audio step, stopped and faded by group.
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "tests/sound/AudioTestSupport.h"

using namespace audiotest;

namespace {

// The asynchronous events the queue delivers: "<subtype> <type> <group_id>" each.
std::vector<std::string> g_loaded;
void RecordLoaded(int32_t subtype) {
    std::string type = "?", group = "?";
    if (const CDS_Map* map = DsMap_Get(Async_LoadMap())) {
        map->ForEach([&](const CDS_Map::Element& e) {
            const std::string key = Value_StringText(&e.key);
            if (key == "type") type = Value_StringText(&e.value);
            if (key == "group_id") group = std::to_string(int(e.value.real));
        });
    }
    g_loaded.push_back(std::to_string(subtype) + " " + type + " " + group);
}
std::vector<std::string> DrainEvents() {
    g_loaded.clear();
    Async_Drain(RecordLoaded);
    return g_loaded;
}

class AudioGroups : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Async_ResetAll();
    }
    void TearDown() override {
        Async_ResetAll();
        AudioFixture::TearDown();
    }

    // Group 0 holds snd_a (data file); group 1 snd_b and snd_c (audiogroup1.dat); group 2 snd_d,
    // whose file is missing.
    void LoadGroups() {
        const std::vector<uint8_t> wav = Writer::Audio_MakeWav(Tone(440.0, 2.0, 0.5), kRate, 1);
        Writer::CGameDataWriter file;
        file.AudioGroups().Add("audiogroup_default");
        file.AudioGroups().Add("ag_sounds");
        file.AudioGroups().Add("ag_music");
        AddSound(file, "snd_a", 101, wav);
        Writer::Sound& b = file.Sounds().Add("snd_b");
        b.group = 1;
        b.audioIndex = 0;
        Writer::Sound& c = file.Sounds().Add("snd_c");
        c.group = 1;
        c.audioIndex = 1;
        c.flags = 103;
        Writer::Sound& d = file.Sounds().Add("snd_d");
        d.group = 2;
        ASSERT_TRUE(Load(file, true));

        Writer::CGameDataWriter group;
        group.Audio().Add().bytes = Writer::Audio_MakeWav(Tone(880.0, 2.0, 0.5), kRate, 1);
        group.Audio().Add().bytes = EncodeOgg(Tone(660.0, 0.5, 0.5), 1);
        WriteBundleFile("audiogroup1.dat", group.Build());
    }

    // Ticks until group 1 is loaded; the progress read before each tick is collected.
    std::vector<int32_t> TickUntilLoaded() {
        std::vector<int32_t> progress;
        // The loader thread gets up to ten seconds, however busy the machine.
        for (int i = 0; i < 5000 && !AudioGroupIsLoaded(1); ++i) {
            progress.push_back(AudioGroupLoadProgress(1));
            Audio_Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return progress;
    }
};

TEST_F(AudioGroups, GroupZeroIsAlwaysLoaded) {
    LoadGroups();
    EXPECT_FALSE(AudioGroupLoad(0));
    EXPECT_TRUE(AudioGroupIsLoaded(0));
    EXPECT_EQ(AudioGroupLoadProgress(0), 100);
    EXPECT_STREQ(AudioGroupName(1), "ag_sounds");
    EXPECT_STREQ(AudioGroupName(7), "<undefined>");
    EXPECT_GT(Audio_PlaySimpleSound(0, 1.0, 0), 0);
}

TEST_F(AudioGroups, LoadingRunsOnTheLoaderThreadAndIsRaisedOnce) {
    LoadGroups();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlaySimpleSound(1, 1.0, 0), -1);
    EXPECT_EQ(Audio_PlaySoundAt(1, 0, 0, 0, 100, 1000, 1, 0, 1.0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "snd_b: Audio Group 1 is not loaded\nsnd_b: Audio Group 1 is not loaded\n");

    testing::internal::CaptureStdout();
    ASSERT_TRUE(AudioGroupLoad(1));
    EXPECT_FALSE(AudioGroupLoad(1));    // already loading
    EXPECT_FALSE(AudioGroupUnload(1));  // not loaded yet
    const std::vector<int32_t> progress = TickUntilLoaded();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Audio group 1 -> Loading...\n"), std::string::npos);
    EXPECT_NE(log.find("Audio group 1 -> Loaded\n"), std::string::npos);
    ASSERT_TRUE(AudioGroupIsLoaded(1));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(AudioGroupLoadProgress(1), 100);
    EXPECT_EQ(DrainEvents(), std::vector<std::string>{"72 audiogroup_load 1"});
    for (int i = 0; i < 3; ++i) Audio_Tick();
    EXPECT_EQ(DrainEvents(), std::vector<std::string>{});  // once per load
    EXPECT_FALSE(AudioGroupLoad(1));

    // Both kinds of entry were prepared on the loader thread.
    const int32_t b = Audio_PlaySimpleSound(1, 1.0, 0);
    const Stereo out = Render(kRate / 4);
    EXPECT_NEAR(ZeroCrossingFrequency(out.left, 0, out.Frames()), 880.0, 880.0 * 0.01);
    Audio_StopSound(b);
    EXPECT_NEAR(Audio_SoundLength(2), 0.5f, 1e-3);
}

TEST_F(AudioGroups, StopAndGainApplyToTheGroupOnly) {
    LoadGroups();
    ASSERT_TRUE(AudioGroupLoad(1));
    TickUntilLoaded();
    const int32_t a = Audio_PlaySimpleSound(0, 1.0, 1);
    const int32_t b = Audio_PlaySimpleSound(1, 1.0, 1);
    const double full = Rms(Render(kRate / 10).left, 0, kRate / 10);

    Audio_SetGroupGain(1, 0.0f, 0);
    EXPECT_FLOAT_EQ(Audio_GetGain(1), 0.0f);
    EXPECT_FLOAT_EQ(Audio_GetGain(0), 1.0f);
    Render(kFrameTicks);  // OpenAL ramps to the new gain over one block
    const Stereo onlyA = Render(kRate / 10);
    EXPECT_NEAR(ZeroCrossingFrequency(onlyA.left, 0, onlyA.Frames()), 440.0, 440.0 * 0.01);
    EXPECT_LT(Rms(onlyA.left, 0, onlyA.Frames()), full);

    Audio_SetGroupGain(1, 1.0f, 0);
    Audio_StopGroup(1);
    Audio_Tick();
    Audio_Tick();
    EXPECT_TRUE(Audio_IsPlaying(a));
    EXPECT_FALSE(Audio_IsPlaying(b));
    EXPECT_FALSE(Audio_IsPlaying(1));
}

TEST_F(AudioGroups, UnloadingFreesTheBuffersOnceTheGroupIsSilent) {
    LoadGroups();
    ASSERT_TRUE(AudioGroupLoad(1));
    TickUntilLoaded();
    Audio_PlaySimpleSound(1, 1.0, 1);
    ASSERT_TRUE(AudioGroupUnload(1));
    EXPECT_FALSE(AudioGroupIsLoaded(1));
    Audio_Tick();
    Audio_Tick();
    EXPECT_TRUE(Audio_GetSound(1)->HasBuffer());  // the group check comes first in the next tick
    Audio_Tick();
    EXPECT_FALSE(Audio_GetSound(1)->HasBuffer());
    EXPECT_EQ(Audio_PlaySimpleSound(1, 1.0, 0), -1);
    ASSERT_TRUE(AudioGroupLoad(1));  // and it loads again
    TickUntilLoaded();
    EXPECT_GT(Audio_PlaySimpleSound(1, 1.0, 0), 0);
}

TEST_F(AudioGroups, AMissingOrMalformedGroupFileIsRefused) {
    LoadGroups();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(AudioGroupLoad(2));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load audiogroup2.dat\n");
    EXPECT_EQ(AudioGroupLoadProgress(2), 0);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    Writer::CGameDataWriter past;
    past.Audio().Add().bytes = {1, 2, 3, 4};
    std::vector<uint8_t> entryPast = past.Build();
    Write_U32LE(entryPast.data() + 24, 1000);  // the entry's length runs past the file
    const Case cases[] = {
        {"empty file", {}},
        {"other chunk first", {'F', 'O', 'R', 'M', 8, 0, 0, 0, 'S', 'O', 'N', 'D', 4, 0, 0, 0, 0, 0, 0, 0}},
        {"chunk size 0", {'F', 'O', 'R', 'M', 8, 0, 0, 0, 'A', 'U', 'D', 'O', 0, 0, 0, 0}},
        {"entry past the chunk", entryPast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBundleFile("audiogroup2.dat", c.bytes);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(AudioGroupLoad(2));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Format error loading audiogroup2.dat\n");
        EXPECT_FALSE(AudioGroupIsLoaded(2));
    }
}

// The sound record's index is checked against the group file's entry count and payload; an index
// at the top of the int32 range next to a count that claims every index has no entry.
TEST_F(AudioGroups, AnIndexAtTheTopOfItsRangeHasNoEntry) {
    Writer::CGameDataWriter file;
    AddTwoGroups(file, 0.1, INT32_MAX);
    ASSERT_TRUE(Load(file, true));

    Writer::CGameDataWriter group;
    group.Audio().Add().bytes = Writer::Audio_MakeWav(Tone(880.0, 0.1, 0.5), kRate, 1);
    std::vector<uint8_t> bytes = group.Build();
    Write_U32LE(bytes.data() + 16, UINT32_MAX);  // the AUDO entry count
    WriteBundleFile("audiogroup1.dat", bytes);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(AudioGroupLoad(1));
    TickUntilLoaded();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(AudioGroupIsLoaded(1));
    EXPECT_EQ(Audio_GetSound(1)->data, nullptr);
}

}  // namespace
