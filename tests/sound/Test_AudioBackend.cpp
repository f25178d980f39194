// The sound backends: the null one answers as a device whose sounds are silent and over at once,
// and whichever backend serves decides the game's "no device" results, which are those of a game
// run with "-noaudio".
#include "Files/Sound/Audio_Backend.h"
#include "tests/sound/AudioBuiltinSupport.h"

using namespace audiotest;

namespace {

// The null backend that stands for no device and the silent one that serves until a device
// opens answer alike, but for whether they are a device.
TEST(AudioNullBackend, PlaysEverySourceToItsEndAtOnce) {
    for (CAudioBackend* backend : {&AudioBackend_Null(), &AudioBackend_Silent()}) {
        CAudioBackend& device = *backend;
        SCOPED_TRACE(device.HasDevice() ? "silent" : "null");
        EXPECT_EQ(device.HasDevice(), backend == &AudioBackend_Silent());
        uint32_t sources[2] = {0, 0}, buffers[3] = {0, 0, 0};
        device.GenSources(2, sources);
        device.GenBuffers(3, buffers);
        EXPECT_NE(sources[0], 0u);
        EXPECT_NE(sources[0], sources[1]);
        for (uint32_t buffer : buffers) EXPECT_TRUE(device.IsBuffer(buffer));

        // A whole sound, looping or not, is over as soon as it plays; a pause finds nothing playing.
        for (int32_t looping : {0, 1}) {
            SCOPED_TRACE(looping);
            const uint32_t s = sources[0];
            device.SetInt(s, EAudioInt::Buffer, int32_t(buffers[0]));
            device.SetInt(s, EAudioInt::Looping, looping);
            EXPECT_EQ(device.GetState(s), looping ? EAudioState::Stopped : EAudioState::Initial);
            device.Play(s);
            device.Pause(s);
            EXPECT_EQ(device.GetState(s), EAudioState::Stopped);
            EXPECT_EQ(device.GetInt(s, EAudioInt::Looping), looping);
            EXPECT_EQ(device.GetInt(s, EAudioInt::Buffer), int32_t(buffers[0]));
            EXPECT_EQ(device.GetInt(s, EAudioInt::SampleOffset), 0);
        }

        // A stream's queue: nothing has played until the source plays, then all of it has, and the
        // played buffers come off in the order they went on; detaching empties the queue.
        const uint32_t s = sources[1];
        device.Queue(s, 2, buffers);
        EXPECT_EQ(device.GetInt(s, EAudioInt::Queued), 2);
        EXPECT_EQ(device.GetInt(s, EAudioInt::Processed), 0);
        EXPECT_EQ(device.Unqueue(s), 0u);
        device.Play(s);
        EXPECT_EQ(device.GetInt(s, EAudioInt::Processed), 2);
        EXPECT_EQ(device.Unqueue(s), buffers[0]);
        device.Queue(s, 1, &buffers[2]);
        EXPECT_EQ(device.GetInt(s, EAudioInt::Processed), 1);
        EXPECT_EQ(device.Unqueue(s), buffers[1]);
        EXPECT_EQ(device.Unqueue(s), 0u);
        device.Stop(s);
        EXPECT_EQ(device.Unqueue(s), buffers[2]);
        device.Queue(s, 2, buffers);
        device.SetInt(s, EAudioInt::Buffer, 0);
        EXPECT_EQ(device.GetInt(s, EAudioInt::Queued), 0);

        // Gains, pitch and distances read back as set; the offset stays at the start.
        const struct {
            EAudioFloat what;
            float set, read;
        } numbers[] = {{EAudioFloat::Gain, 0.25f, 0.25f},
                       {EAudioFloat::Pitch, 1.5f, 1.5f},
                       {EAudioFloat::MaxDistance, 300.0f, 300.0f},
                       {EAudioFloat::ReferenceDistance, 20.0f, 20.0f},
                       {EAudioFloat::Rolloff, 2.0f, 2.0f},
                       {EAudioFloat::SecOffset, 1.0f, 0.0f}};
        for (const auto& n : numbers) {
            device.SetFloat(s, n.what, n.set);
            EXPECT_FLOAT_EQ(device.GetFloat(s, n.what), n.read) << int32_t(n.what);
        }

        // A buffer tells the shape of the PCM it was given.
        const uint8_t pcm[400] = {};
        device.BufferData(buffers[2], EAudioFormat::Stereo8, pcm, sizeof pcm, 8000);
        EXPECT_EQ(device.GetBufferInfo(buffers[2], EAudioBufferInfo::Size), 400);
        EXPECT_EQ(device.GetBufferInfo(buffers[2], EAudioBufferInfo::Bits), 8);
        EXPECT_EQ(device.GetBufferInfo(buffers[2], EAudioBufferInfo::Channels), 2);
        EXPECT_EQ(device.GetBufferInfo(buffers[2], EAudioBufferInfo::Frequency), 8000);

        EXPECT_EQ(device.TakeError(), 0);
        EXPECT_TRUE(device.CaptureDeviceNames().empty());
        EXPECT_EQ(device.CaptureOpen("any", 16000, 32000), nullptr);
        device.DeleteSources(2, sources);
        device.DeleteBuffers(3, buffers);
        EXPECT_FALSE(device.IsBuffer(buffers[0]));
        EXPECT_EQ(device.GetState(sources[0]), EAudioState::Initial);
    }
}

class AudioBackendChoice : public AudioBuiltinFixture {
protected:
    void LoadGame() {
        Writer::CGameDataWriter file;
        Writer::Sound& sound = file.Sounds().Add("snd_tone");
        sound.flags = 101;
        file.Audio().Add().bytes = Writer::Audio_MakeWav(Tone(440.0, 1.0, 0.5), kRate, 1);
        ASSERT_TRUE(Load(file));
    }
};

// With "-noaudio", as when start-up finds no device, the null backend serves, and every call a
// script makes leaves its result as the caller set it and plays nothing; the switch off, the
// device plays again. The device closed with no choice made, the silent backend serves.
TEST_F(AudioBackendChoice, WithoutADeviceScriptCallsGiveTheNoDeviceResults) {
    LoadGame();
    const int32_t before = Audio_PlaySimpleSound(0, 1.0, 1);
    ASSERT_GT(before, 0);
    const struct {
        const char* name;
        std::initializer_list<double> args;
    } calls[] = {
        {"audio_play_sound", {0, 10, 0}},
        {"audio_play_sound_at", {0, 10, 20, 0, 100, 300, 1, 0, 10}},
        {"audio_stop_sound", {double(before)}},
        {"audio_is_playing", {double(before)}},
        {"audio_is_paused", {0}},
        {"audio_exists", {0}},
        {"audio_sound_gain", {0, 0.5, 0}},
        {"audio_sound_get_gain", {0}},
        {"audio_sound_pitch", {0, 2}},
        {"audio_sound_get_pitch", {0}},
        {"audio_sound_length", {0}},
        {"audio_create_stream", {0}},
        {"audio_create_play_queue", {4, 16000, 0}},
        {"audio_create_sync_group", {0}},
        {"audio_emitter_create", {}},
        {"audio_emitter_exists", {0}},
        {"audio_emitter_gain", {0, 0.5}},
        {"audio_play_sound_on", {0, 0, 0, 10}},
        {"audio_get_recorder_count", {}},
        {"audio_system", {}},
    };
    Audio_SetNoAudio(true);
    EXPECT_EQ(&Audio_Backend(), &AudioBackend_Null());
    for (const auto& call : calls) EXPECT_EQ(CallBodyOnPresetResult(call.name, call.args), 12345.0) << call.name;
    EXPECT_FALSE(Audio_IsPlaying(before));
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0, 0), -1);
    EXPECT_EQ(Audio_CreateEmitter(), -1);
    EXPECT_EQ(Mci_SendString("open \"x.mp3\" type mpegvideo alias m", nullptr, 0), kMciErrorNoDevice);

    Audio_SetNoAudio(false);
    EXPECT_EQ(&Audio_Backend(), &AudioBackend_OpenAL());
    EXPECT_TRUE(Audio_IsPlaying(before));

    AudioDevice_Close();
    EXPECT_EQ(&Audio_Backend(), &AudioBackend_Silent());
    EXPECT_NE(CallBodyOnPresetResult("audio_system", {}), 12345.0);
}

}  // namespace
