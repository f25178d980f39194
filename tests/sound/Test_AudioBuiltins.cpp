// The sound group's built-ins: their registration order, and the calls a game makes most,
// heard through the loopback device.
#include "tests/sound/AudioBuiltinSupport.h"

#include "Files/Code/Code_Function.h"

using namespace audiotest;
using fntest::Call;

namespace {

// Compares a table of expected built-ins with the function registry, then drives a few of them
// through Call and measures what the mix contains. The registration test finds the index of the
// first row and expects each later row at the next index, so an insertion inside the group shifts
// everything behind it. The playback tests run LoadGame first and then alternate calls with
// Render, whose samples Rms and ZeroCrossingFrequency turn into a level and a pitch. Group 1 needs
// an explicit load and ticks before it can be played.
struct Row {
    const char* name;
    int32_t argc;
    uint8_t flag;
};

// Every built-in of the group in registration order, with its argument count and flag.
const Row kRows[] = {
    {"sound_play", 1, 0}, {"sound_loop", 1, 0}, {"sound_stop", 1, 0}, {"sound_stop_all", 0, 0},
    {"sound_isplaying", 1, 0}, {"sound_volume", 2, 0}, {"sound_fade", 3, 0}, {"sound_pan", 2, 0},
    {"sound_background_tempo", 1, 0}, {"sound_global_volume", 1, 0}, {"sound_set_search_directory", 1, 0},
    {"sound_effect_set", 2, 1}, {"sound_effect_chorus", 8, 1}, {"sound_effect_compressor", 7, 1},
    {"sound_effect_echo", 6, 1}, {"sound_effect_flanger", 8, 1}, {"sound_effect_gargle", 3, 1},
    {"sound_effect_equalizer", 4, 1}, {"sound_effect_reverb", 5, 1}, {"sound_3d_set_sound_position", 4, 1},
    {"sound_3d_set_sound_velocity", 4, 1}, {"sound_3d_set_sound_distance", 3, 1},
    {"sound_3d_set_sound_cone", 7, 1}, {"cd_init", 0, 1}, {"cd_present", 0, 1}, {"cd_number", 0, 1},
    {"cd_playing", 0, 1}, {"cd_paused", 0, 1}, {"cd_track", 0, 1}, {"cd_length", 0, 1},
    {"cd_track_length", 1, 1}, {"cd_position", 0, 1}, {"cd_track_position", 0, 1}, {"cd_play", 2, 1},
    {"cd_stop", 0, 1}, {"cd_pause", 0, 1}, {"cd_resume", 0, 1}, {"cd_set_position", 1, 1},
    {"cd_set_track_position", 1, 1}, {"cd_open_door", 0, 1}, {"cd_close_door", 0, 1}, {"MCI_command", 1, 1},
    {"audio_listener_position", 3, 1}, {"audio_listener_velocity", 3, 1}, {"audio_listener_orientation", 6, 1},
    {"audio_emitter_position", 4, 1}, {"audio_emitter_velocity", 4, 1}, {"audio_system", 0, 1},
    {"audio_emitter_create", 0, 1}, {"audio_emitter_free", 1, 1}, {"audio_play_sound", 3, 1},
    {"audio_play_sound_on", 4, 1}, {"audio_play_sound_at", 9, 1}, {"audio_falloff_set_model", 1, 1},
    {"audio_stop_sound", 1, 1}, {"audio_pause_sound", 1, 1}, {"audio_resume_sound", 1, 1},
    {"audio_pause_all", 0, 1}, {"audio_resume_all", 0, 1}, {"audio_is_playing", 1, 1}, {"audio_is_paused", 1, 1},
    {"audio_exists", 1, 1}, {"audio_master_gain", 1, 1}, {"audio_emitter_exists", 1, 1}, {"audio_get_type", 1, 1},
    {"audio_emitter_gain", 2, 1}, {"audio_emitter_pitch", 2, 1}, {"audio_emitter_falloff", 4, 1},
    {"audio_channel_num", 1, 1}, {"audio_play_music", 2, 0}, {"audio_stop_music", 0, 1},
    {"audio_pause_music", 0, 1}, {"audio_resume_music", 0, 1}, {"audio_music_is_playing", 0, 1},
    {"audio_music_gain", 2, 1}, {"audio_sound_gain", 3, 1}, {"audio_sound_pitch", 2, 1}, {"audio_stop_all", 0, 1},
    {"audio_sound_length", 1, 1}, {"audio_emitter_get_gain", 1, 1}, {"audio_emitter_get_pitch", 1, 1},
    {"audio_emitter_get_x", 1, 1}, {"audio_emitter_get_y", 1, 1}, {"audio_emitter_get_z", 1, 1},
    {"audio_emitter_get_vx", 1, 1}, {"audio_emitter_get_vy", 1, 1}, {"audio_emitter_get_vz", 1, 1},
    {"audio_listener_set_position", 4, 1}, {"audio_listener_set_velocity", 4, 1},
    {"audio_listener_set_orientation", 7, 1}, {"audio_listener_get_data", 1, 1}, {"audio_set_master_gain", 2, 1},
    {"audio_get_master_gain", 1, 1}, {"audio_sound_get_gain", 1, 1}, {"audio_sound_get_pitch", 1, 1},
    {"audio_get_name", 1, 1}, {"audio_sound_set_track_position", 2, 1}, {"audio_sound_get_track_position", 1, 1},
    {"audio_group_load", 1, 0}, {"audio_group_unload", 1, 0}, {"audio_group_is_loaded", 1, 0},
    {"audio_group_load_progress", 1, 0}, {"audio_group_name", 1, 0}, {"audio_group_stop_all", 1, 0},
    {"audio_group_set_gain", 3, 0}, {"audio_create_buffer_sound", 6, 0}, {"audio_free_buffer_sound", 1, 0},
    {"audio_create_play_queue", 3, 0}, {"audio_free_play_queue", 1, 0}, {"audio_queue_sound", 4, 0},
    {"audio_start_recording", 1, 0}, {"audio_stop_recording", 1, 0}, {"audio_get_recorder_count", 0, 0},
    {"audio_get_recorder_info", 1, 0}, {"audio_sound_get_listener_mask", 1, 1},
    {"audio_sound_set_listener_mask", 2, 1}, {"audio_emitter_get_listener_mask", 1, 1},
    {"audio_emitter_set_listener_mask", 2, 1}, {"audio_get_listener_mask", 0, 1},
    {"audio_set_listener_mask", 1, 1}, {"audio_get_listener_info", 1, 1}, {"audio_get_listener_count", 0, 1},
    {"audio_create_sync_group", 1, 0}, {"audio_destroy_sync_group", 1, 0}, {"audio_play_in_sync_group", 4, 0},
    {"audio_start_sync_group", 1, 0}, {"audio_pause_sync_group", 1, 0}, {"audio_resume_sync_group", 1, 0},
    {"audio_stop_sync_group", 1, 0}, {"audio_sync_group_get_track_pos", 1, 0}, {"audio_sync_group_debug", 1, 0},
    {"audio_sync_group_is_playing", 1, 0}, {"audio_create_stream", 1, 0}, {"audio_destroy_stream", 1, 0},
    {"audio_debug", 1, 0},
};

// LoadGame is called by the tests that need sounds and not from a SetUp, so the registration test
// runs without any game data.
class AudioBuiltins : public AudioBuiltinFixture {
protected:
    // snd_tone (440 Hz) in group 0; snd_far (880 Hz) in group 1, whose file is written beside the
    // data file.
    void LoadGame() {
        // The last argument is the entry index for group 1's sound. It is 0 because the group file
        // built below holds a single entry.
        Writer::CGameDataWriter file;
        AddTwoGroups(file, 2.0, 0).flags = 101;
        // ASSERT macros return from the function without a value, so this helper has to be void.
        ASSERT_TRUE(Load(file, true));
        Writer::CGameDataWriter group;
        group.Audio().Add().bytes = Writer::Audio_MakeWav(Tone(880.0, 2.0, 0.5), kRate, 1);
        // The group file is read when the group is loaded, not by Load above, so writing it here
        // is early enough. It must exist before audio_group_load(1) runs.
        WriteBundleFile("audiogroup1.dat", group.Build());
    }
};

}  // namespace

TEST_F(AudioBuiltins, TheGroupIsRegisteredNameByNameInOrder) {
    const int32_t first = fntest::IndexOf("sound_play");
    ASSERT_GE(first, 0);
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const char* name = nullptr;
        BuiltinFunctionPtr function = nullptr;
        // No row has an argument count of -2 or a flag of 9, so a lookup that leaves its outputs
        // untouched fails the comparisons below.
        int32_t argc = -2;
        uint8_t flag = 9;
        Code_Function_Get(first + int32_t(i), &name, &function, &argc, &flag);
        ASSERT_NE(name, nullptr) << i;
        EXPECT_STREQ(name, kRows[i].name) << i;
        EXPECT_EQ(argc, kRows[i].argc) << kRows[i].name;
        EXPECT_EQ(flag, kRows[i].flag) << kRows[i].name;
        EXPECT_NE(function, nullptr) << kRows[i].name;
    }
    // The loop only walks the rows that are present, so a row dropped from the end of the table
    // would go unnoticed without this fixed count.
    EXPECT_EQ(std::size(kRows), 135u);
}

TEST_F(AudioBuiltins, PlaySoundIsHeardAndIsPlayingFollowsIt) {
    LoadGame();
    const fntest::Val id = Call("audio_play_sound", 0, 10, 0);
    EXPECT_EQ(id.real(), 400001);
    EXPECT_EQ(Call("audio_is_playing", id.real()).real(), 1);
    // A small number names the sound and not an instance: 0 asks whether snd_tone is playing
    // anywhere.
    EXPECT_EQ(Call("audio_is_playing", 0).real(), 1);
    const Stereo out = Render(kRate / 4);
    // One percent allows 435.6 to 444.4 Hz. A quarter second holds about 110 periods of the tone,
    // enough for counting crossings to be that exact.
    EXPECT_NEAR(ZeroCrossingFrequency(out.left, 0, out.Frames()), 440.0, 440.0 * 0.01);
    EXPECT_GT(Rms(out.left, 0, out.Frames()), 0.1);

    Call("audio_stop_sound", id.real());
    EXPECT_EQ(Call("audio_is_playing", id.real()).real(), 0);
    // The instance id reports 0 straight after the stop, but the query by sound index is checked
    // only after three more frames, once the stop has worked through.
    Render(kFrameTicks * 3);
    EXPECT_EQ(Call("audio_is_playing", 0).real(), 0);
    EXPECT_EQ(Call("audio_is_playing", 999999).real(), 0);
}

TEST_F(AudioBuiltins, GroupLoadThenPlayAndGroupGainScalesTheLevel) {
    LoadGame();
    // The refused play and the group load both print messages. They are captured here and dropped,
    // as this test checks return values only.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Call("audio_play_sound", 1, 10, 0).real(), -1);  // its group is not loaded yet
    EXPECT_EQ(Call("audio_group_load", 1).real(), 1);
    EXPECT_EQ(Call("audio_group_load", 0).real(), 0);  // the data file's own group is always loaded
    // Loading finishes on another thread, but the group counts as loaded only once Audio_Tick has
    // picked that up, so the loop must tick as well as wait. 5000 rounds of 2 ms give it at least
    // ten seconds.
    for (int i = 0; i < 5000 && Call("audio_group_is_loaded", 1).real() == 0; ++i) {
        Audio_Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(Call("audio_group_is_loaded", 1).real(), 1);
    EXPECT_EQ(Call("audio_group_name", 1).text(), "ag_sounds");

    const double id = Call("audio_play_sound", 1, 10, 1).real();
    ASSERT_GE(id, 400001);
    // The reference level has to be taken before the gain changes; both later levels are compared
    // with it.
    const double full = Rms(Render(kRate / 4).left, 0, kRate / 4);
    EXPECT_NEAR(ZeroCrossingFrequency(Render(kRate / 8).left, 0, kRate / 8), 880.0, 880.0 * 0.01);
    Call("audio_group_set_gain", 1, 0.5, 0);
    // OpenAL ramps to a new gain over a block. Without this discarded frame the louder start would
    // raise the measured level above half.
    Render(kFrameTicks);
    const double half = Rms(Render(kRate / 4).left, 0, kRate / 4);
    EXPECT_NEAR(half, full * 0.5, full * 0.02);
    // Group 0's sound keeps its level.
    Call("audio_stop_all");
    // Lets the stopped group 1 sound die away first, since anything left of it would add to the
    // level of the next sound.
    Render(kFrameTicks * 3);
    Call("audio_play_sound", 0, 10, 0);
    EXPECT_NEAR(Rms(Render(kRate / 4).left, 0, kRate / 4), full, full * 0.02);
}

TEST_F(AudioBuiltins, NoAudioLeavesResultsUntouchedAndPlaysNothing) {
    LoadGame();
    Audio_SetNoAudio(true);
    // Each body gets the same three arguments whatever count it is registered with; audio_system,
    // for one, is registered with none. A result still at the preset 12345 shows that the body
    // wrote nothing.
    for (const char* name : {"audio_play_sound", "audio_is_playing", "audio_group_load", "audio_system"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CallBodyOnPresetResult(name, {0, 10, 0}), 12345.0);
    }
    // Audio is switched back on before the last check, so that its false means no sound was
    // started and not merely that queries are disabled. It also keeps the setting from reaching
    // later tests.
    Audio_SetNoAudio(false);
    EXPECT_FALSE(Audio_IsPlaying(0));
}
