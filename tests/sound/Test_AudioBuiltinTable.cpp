// The sound group's built-ins family by family: arguments converted, results returned as the
// engine gives them, texts printed exactly.
#include "tests/sound/AudioBuiltinSupport.h"

#include "Files/DS/DS_Main.h"

using namespace audiotest;
using fntest::Call;

namespace {

// Calls a built-in with numbers; the result is the test's.
fntest::Val CallNumbers(const char* name, const std::vector<double>& numbers) {
    // An undefined or untouched result shows up as its kind in the returned value, so callers that
    // expect a number read real() and those that expect text check the kind first.
    fntest::Val result;
    // Sized in full before the loop because the pointers below refer to its elements; growing it
    // one by one could move them and leave earlier pointers dangling.
    std::vector<ScriptValue> args(numbers.size());
    std::vector<ScriptValue*> pointers;
    for (size_t i = 0; i < numbers.size(); ++i) {
        Value_MakeReal(&args[i], numbers[i]);
        pointers.push_back(&args[i]);
    }
    // The count passed is that of the numbers given, not the registered one, and the call goes
    // through the built-in call path, unlike CallBodyOnPresetResult, which runs the body alone.
    Builtin_CallByIndex(nullptr, nullptr, &result.v, int(args.size()), fntest::IndexOf(name), pointers.data());
    return result;
}

// Text of one entry of a map the script would get by id. A missing map and a missing key give
// different markers, so a failed comparison tells which lookup went wrong. Numbers go through
// "%g", so 10.0 reads "10" and keeps at most six significant digits.
std::string MapText(int32_t map, const char* key) {
    CDS_Map* m = DsMap_Get(map);
    if (!m) return "<no map>";
    ScriptValue k;
    Value_MakeString(&k, key);
    const CDS_Map::Element* e = m->Find(&k);
    Value_Free(&k);
    if (!e) return "<no key>";
    if (e->value.kind == VALUE_STRING) return Value_StringText(&e->value);
    char text[64];
    snprintf(text, sizeof text, "%g", e->value.real);
    return text;
}

// Loading is left to the tests instead of SetUp, since the debug, CD and engine-off tests run
// without game data.
class AudioBuiltinTable : public AudioBuiltinFixture {
protected:
    // Puts one two-second WAV tone at sound index 0 in group 0. The tests rely on that: index 0
    // exists, its length is 2, and indices such as 5, 42 and 99 are unknown.
    void LoadTone() {
        Writer::CGameDataWriter file;
        AddSound(file, "snd_tone", 101, Writer::Audio_MakeWav(Tone(440.0, 2.0, 0.5), kRate, 1));
        ASSERT_TRUE(Load(file));
    }
};

}  // namespace

// The rows run in order on one engine, so a row can depend on an earlier one: audio_emitter_create
// must come first and return 0 for the rows that ask about emitter 0 to find it.
TEST_F(AudioBuiltinTable, EachFamilyConvertsAndReturns) {
    LoadTone();
    struct Case {
        const char* name;
        std::vector<double> args;
        const char* result;  // "%g" of a number, or the text
        // The exact standard output of the call; an empty string means the call must print
        // nothing.
        const char* printed;
    };
    const Case cases[] = {
        {"audio_system", {}, "1", ""},
        {"audio_get_type", {0}, "0", ""},
        {"audio_get_type", {5}, "-1", ""},
        {"audio_get_name", {0}, "snd_tone", ""},
        {"audio_get_name", {99}, "<undefined>", ""},
        {"audio_sound_length", {0.7}, "2", ""},  // ids are taken as whole numbers
        {"audio_exists", {0}, "1", ""},
        {"audio_exists", {400000}, "0", ""},
        {"audio_sound_get_pitch", {0}, "1", ""},
        {"audio_get_master_gain", {0}, "1", ""},
        {"audio_emitter_create", {}, "0", ""},
        {"audio_emitter_exists", {0}, "1", ""},
        {"audio_emitter_get_x", {5}, "0", ""},
        {"audio_emitter_get_gain", {0}, "1", ""},
        {"audio_get_listener_count", {}, "1", ""},
        {"audio_get_listener_mask", {}, "1", ""},
        {"audio_emitter_get_listener_mask", {9}, "1", ""},
        {"audio_sound_get_listener_mask", {0}, "1", ""},
        {"audio_listener_get_data", {1}, "-1", ""},
        {"audio_get_listener_info", {1}, "-1", ""},
        {"audio_group_name", {7}, "<undefined>", ""},
        {"audio_group_is_loaded", {0}, "1", ""},
        {"audio_group_load_progress", {0}, "100", ""},
        {"audio_sync_group_get_track_pos", {9}, "-1", ""},
        {"audio_sync_group_is_playing", {9}, "0", ""},
        {"audio_music_is_playing", {}, "0", "audio_music_is_playing :: deprecated function\n"},
        {"audio_play_music", {0, 1}, "0", "audio_play_music :: deprecated function\n"},
        {"audio_stop_music", {}, "0", "audio_stop_music :: deprecated function\n"},
        {"audio_pause_music", {}, "0", "audio_pause_music :: deprecated function\n"},
        {"audio_resume_music", {}, "0", "audio_resume_music :: deprecated function\n"},
        {"audio_music_gain", {0, 1}, "0", "audio_music_gain :: deprecated function\n"},
        {"audio_play_sound", {42, 1, 0}, "0", "Error: no sound exists for soundid 42\n"},
        {"audio_falloff_set_model", {7}, "0", "Attempting to set audio falloff to unknown model\n"},
        {"cd_present", {}, "0", ""},
        {"cd_number", {}, "0", ""},
        {"cd_playing", {}, "0", ""},
        {"cd_paused", {}, "0", ""},
        {"cd_track", {}, "0", ""},
        {"cd_length", {}, "0", ""},
        {"cd_track_length", {1}, "0", ""},
        {"cd_position", {}, "0", ""},
        {"cd_track_position", {}, "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capture wraps just the call, so text from loading or from an earlier row can't get into
        // the comparison.
        testing::internal::CaptureStdout();
        const fntest::Val r = CallNumbers(c.name, c.args);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        if (r.kind() == VALUE_STRING) {
            EXPECT_EQ(r.text(), c.result);
        } else {
            char text[64];
            // A result that is neither text nor a real number is shown as 0, so a "0" row accepts
            // both a returned zero and a call that returns nothing.
            snprintf(text, sizeof text, "%g", r.kind() == VALUE_REAL ? r.real() : 0.0);
            EXPECT_STREQ(text, c.result);
        }
    }
}

// Values are set and read back through the built-ins themselves, so a wrong argument order or
// conversion on either side shows. 0.25 and 0.5 are exact as floats.
TEST_F(AudioBuiltinTable, SettersReachTheEngine) {
    LoadTone();
    CallNumbers("audio_sound_gain", {0, 0.25, 0});
    EXPECT_FLOAT_EQ(float(CallNumbers("audio_sound_get_gain", {0}).real()), 0.25f);
    // A pitch of 1000 reads back as 256, the upper limit it is held to.
    CallNumbers("audio_sound_pitch", {0, 1000});
    EXPECT_FLOAT_EQ(float(CallNumbers("audio_sound_get_pitch", {0}).real()), 256.0f);
    CallNumbers("audio_set_master_gain", {0, 0.5});
    EXPECT_FLOAT_EQ(float(CallNumbers("audio_get_master_gain", {0}).real()), 0.5f);
    // This is 2^32 - 1, all 32 bits set. A mask passed through a signed 32-bit integer on its way
    // back would read as -1.
    CallNumbers("audio_set_listener_mask", {4294967295.0});
    EXPECT_EQ(CallNumbers("audio_get_listener_mask", {}).real(), 4294967295.0);  // unsigned
    const double emitter = CallNumbers("audio_emitter_create", {}).real();
    CallNumbers("audio_emitter_position", {emitter, 1, 2, 3});
    CallNumbers("audio_emitter_velocity", {emitter, 4, 5, 6});
    const char* getters[] = {"audio_emitter_get_x",  "audio_emitter_get_y",  "audio_emitter_get_z",
                             "audio_emitter_get_vx", "audio_emitter_get_vy", "audio_emitter_get_vz"};
    // Six different values make a swapped axis, or a position mixed with a velocity, visible:
    // getter 4 is vy and must give the 5 set as the second velocity number.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CallNumbers(getters[i], {emitter}).real(), i + 1) << getters[i];
    testing::internal::CaptureStdout();
    // Asking for 3 channels gives 6 sources, and the printed line and the engine's own count must
    // agree on it.
    CallNumbers("audio_channel_num", {3});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Audio setting channel count to 6\n");
    EXPECT_EQ(Audio_SourceCount(), 6);
    CallNumbers("audio_emitter_free", {emitter});
    EXPECT_EQ(CallNumbers("audio_emitter_exists", {emitter}).real(), 0);
}

TEST_F(AudioBuiltinTable, ListenerMapsHoldTheirKeys) {
    LoadTone();
    CallNumbers("audio_listener_set_position", {0, 10, 20, 30});
    // Sent before the data is read, so if it reached listener 0 by mistake, x would be 99 instead
    // of 10.
    CallNumbers("audio_listener_set_position", {1, 99, 99, 99});  // only listener 0 exists
    // The built-in returns a map id, which MapText looks up. No orientation is set here, so
    // lookat_z and up_y show the initial one: facing along z with y up.
    const int32_t data = int32_t(CallNumbers("audio_listener_get_data", {0}).real());
    EXPECT_EQ(MapText(data, "x"), "10");
    EXPECT_EQ(MapText(data, "z"), "30");
    EXPECT_EQ(MapText(data, "lookat_z"), "1");
    EXPECT_EQ(MapText(data, "up_y"), "1");
    // The first map is still alive, so its id can't be reused and the second call has to return
    // another. The fixture's Ds_ResetAll drops these maps in TearDown.
    EXPECT_NE(CallNumbers("audio_listener_get_data", {0}).real(), data);  // a new map each call
    const int32_t info = int32_t(CallNumbers("audio_get_listener_info", {0}).real());
    EXPECT_EQ(MapText(info, "name"), "default");
    EXPECT_EQ(MapText(info, "mask"), "1");
    EXPECT_EQ(MapText(info, "index"), "0");
}

// The audio display is 16 and the sync group display is 32. Switching one on replaces the other,
// so the word goes from 16 to 32 and not to 48; group -1 clears it.
TEST_F(AudioBuiltinTable, DebugDisplaysShareOneFlagWord) {
    CallNumbers("audio_debug", {1});
    EXPECT_EQ(Sound_DebugOverlayFlags(), 16u);
    CallNumbers("audio_sync_group_debug", {3});
    EXPECT_EQ(Sound_DebugOverlayFlags(), 32u);  // the audio display goes off
    EXPECT_EQ(Sound_DebugSyncGroup(), 3);
    CallNumbers("audio_sync_group_debug", {-1});
    EXPECT_EQ(Sound_DebugOverlayFlags(), 0u);
    // Switched on first, so that the 0 in the next call has something to switch off.
    CallNumbers("audio_debug", {1});
    CallNumbers("audio_debug", {0});
    EXPECT_EQ(Sound_DebugOverlayFlags(), 0u);
}

// With the new engine on, the legacy calls are silent except the three 3D settings that look the
// sound up whichever engine runs.
TEST_F(AudioBuiltinTable, LegacyCallsWithTheNewEngineOn) {
    LoadTone();
    struct Case {
        const char* name;
        std::vector<double> args;
        // Whether the call must raise "Sound does not exist." Sound 0 is loaded in the new engine,
        // yet the legacy lookup doesn't find it.
        bool reports;
    };
    const Case cases[] = {
        {"sound_play", {0}, false},
        {"sound_stop", {0}, false},
        {"sound_volume", {0, 0.5}, false},
        {"sound_effect_echo", {0, 0, 0, 0, 0, 0}, false},
        {"sound_3d_set_sound_position", {0, 0, 0, 0}, false},
        {"sound_3d_set_sound_velocity", {0, 0, 0, 0}, true},
        {"sound_3d_set_sound_distance", {0, 0, 0}, true},
        {"sound_3d_set_sound_cone", {0, 0, 0, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallNumbers(c.name, c.args);
        // Taking the errors also empties the capture, so one row's error isn't counted again for
        // the next. The comparison works both ways: an unexpected report fails as a missing one
        // does.
        const std::string error = errors.Take();
        EXPECT_EQ(error.find("Sound does not exist.") != std::string::npos, c.reports) << error;
    }
    // Neither sound_play nor a later row may have started sound 0 in the new engine.
    EXPECT_FALSE(Audio_IsPlaying(0));
}

TEST_F(AudioBuiltinTable, NewEngineOffPlaysNothing) {
    // SetUp has already started the engine switched on, so it is reset before being started again
    // switched off.
    Audio_Reset();
    Audio_Init(false);
    EXPECT_EQ(CallNumbers("audio_system", {}).real(), 0);
    EXPECT_EQ(CallNumbers("audio_play_sound", {0, 1, 0}).real(), -1);
    EXPECT_EQ(CallNumbers("audio_create_buffer_sound", {0, 4, 16000, 0, 0, 0}).real(), -1);
    EXPECT_EQ(CallNumbers("audio_create_play_queue", {4, 16000, 0}).real(), -1);
    EXPECT_EQ(CallNumbers("audio_get_recorder_count", {}).real(), 0);
    // The legacy engine serves the game now: a missing legacy sound is reported.
    CallNumbers("sound_play", {0});
    // Taking the error here leaves the capture empty, so the check after sound_isplaying sees that
    // call's errors alone: asking about a missing sound gives 0 without a report.
    EXPECT_NE(errors.Take().find("Sound does not exist."), std::string::npos);
    EXPECT_EQ(CallNumbers("sound_isplaying", {0}).real(), 0);
    EXPECT_EQ(errors.Take(), "");
}

// With no responder set, the presence check fails and the calls stop there: cd_number never asks
// for the number of tracks, and cd_play sends no play command.
TEST_F(AudioBuiltinTable, CdCommandsOnAMachineWithoutADrive) {
    std::vector<std::string> log;
    Mci_SetCommandLog(&log);
    struct Case {
        const char* name;
        std::vector<double> args;
        // The full list in order, repeats included: cd_number opens the device once itself and
        // once more within its presence check.
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"cd_init", {}, {"close cdaudio", "open cdaudio"}},
        {"cd_present", {}, {"open cdaudio", "status cdaudio media present"}},
        {"cd_number", {}, {"open cdaudio", "open cdaudio", "status cdaudio media present"}},
        {"cd_track", {}, {"open cdaudio", "set cdaudio time format tmsf wait", "open cdaudio",
                          "status cdaudio media present"}},
        {"cd_play", {3, 2}, {"open cdaudio", "status cdaudio media present"}},
        {"cd_stop", {}, {"open cdaudio", "status cdaudio media present"}},
        {"cd_open_door", {}, {"open cdaudio", "set cdaudio door open"}},
        {"cd_close_door", {}, {"open cdaudio", "set cdaudio door closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        CallNumbers(c.name, c.args);
        EXPECT_EQ(log, c.sent);
    }
    // The log is a local vector, so it is detached before it goes out of scope.
    Mci_SetCommandLog(nullptr);
    // Any command passes through; there is no drive to answer.
    EXPECT_EQ(Call("MCI_command", "status cdaudio mode").text(), "");
    EXPECT_EQ(Call("MCI_command", "nonsense").text(), "");
}

namespace {

// A drive holding a 12-track disc, at track 3, 2 minutes 15 seconds, in the mode given.
const char* g_cdMode = "playing";
// Commands without an answer here, such as open, set and play, succeed with an empty reply. The
// reply is cut to the caller's length and left alone when there is no buffer.
int32_t FakeDrive(const char* command, char* reply, int32_t length) {
    const std::string c = command;
    const char* answer = "";
    if (c == "status cdaudio media present") answer = "true";
    if (c == "status cdaudio number of tracks") answer = "12";
    if (c == "status cdaudio mode") answer = g_cdMode;
    if (c == "status cdaudio position") answer = "03:02:15:40";
    if (reply && length > 0) snprintf(reply, size_t(length), "%s", answer);
    return kMciOk;
}

}  // namespace

// Same calls as on the machine without a drive, but the presence check now succeeds, so they go on
// to the queries and play commands that follow it.
TEST_F(AudioBuiltinTable, CdCallsOnADriveWithADisc) {
    std::vector<std::string> log;
    Mci_SetCommandLog(&log);
    Mci_SetCdResponder(FakeDrive);
    EXPECT_EQ(CallNumbers("cd_present", {}).real(), 1);
    EXPECT_EQ(CallNumbers("cd_number", {}).real(), 12);
    EXPECT_EQ(CallNumbers("cd_track", {}).real(), 3);
    // The drive reports 03:02:15:40: 2 minutes 15 seconds is 135 seconds, or 135000 milliseconds.
    // The last field adds nothing to the result.
    EXPECT_EQ(CallNumbers("cd_track_position", {}).real(), 135000);
    EXPECT_EQ(CallNumbers("cd_playing", {}).real(), 1);
    g_cdMode = "stopped";
    EXPECT_EQ(CallNumbers("cd_paused", {}).real(), 1);  // a stopped disc counts as paused
    EXPECT_EQ(CallNumbers("cd_playing", {}).real(), 0);
    // The mode is shared by the whole file, so it is put back for whatever uses the drive next.
    g_cdMode = "playing";
    struct Case {
        std::vector<double> args;
        std::vector<std::string> tail;  // what is sent after the presence check
    };
    // Tracks 3 to 2 run backwards, so nothing is played. In 0 to 99 the start is raised to 1, and
    // an end past the 12 tracks drops the "to" part. Tracks 2 to 5 are sent as "to 6", the start
    // of the track after the last, so that track 5 is heard whole.
    const Case cases[] = {
        {{3, 2}, {"set cdaudio time format tmsf wait"}},
        {{0, 99}, {"set cdaudio time format tmsf wait", "open cdaudio", "open cdaudio",
                   "status cdaudio media present", "status cdaudio number of tracks", "play cdaudio from 1"}},
        {{2, 5}, {"set cdaudio time format tmsf wait", "open cdaudio", "open cdaudio",
                  "status cdaudio media present", "status cdaudio number of tracks", "play cdaudio from 2 to 6"}},
    };
    for (const Case& c : cases) {
        log.clear();
        CallNumbers("cd_play", c.args);
        // Guards the begin() + 2 below, which skips the open and media present commands that start
        // the log.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(log.begin() + 2, log.end()), c.tail) << c.args[0] << " " << c.args[1];
    }
    log.clear();
    CallNumbers("cd_set_track_position", {75000});
    ASSERT_FALSE(log.empty());
    // 75000 milliseconds is 1 minute 15 seconds, placed in track 3 because that is where the drive
    // says it is. Play comes second to last, as the time format is set once more after it.
    EXPECT_EQ(log[log.size() - 2], "play cdaudio from 3:1:15");
    EXPECT_EQ(log.back(), "set cdaudio time format tmsf");
    Mci_SetCdResponder(nullptr);
    Mci_SetCommandLog(nullptr);
}
