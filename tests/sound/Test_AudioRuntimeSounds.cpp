// Sounds made while the game runs: buffer sounds from byte buffers, play queues and their
// finished-buffer reports, streams named at run time, and recording without a capture device.
#include "tests/sound/AudioBuiltinSupport.h"

#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Main.h"
#include "tests/support/GameFolders.h"

using namespace audiotest;
using fntest::Call;

namespace {

// One finished-buffer report as the tests see it: the event subtype and three numbers copied out
// of the event's map. A number reads -999 when the map lacks its key, so a missing key differs
// from a reported 0.
struct Posted {
    int32_t subtype;
    double queueId, bufferId, shutdown;
};
// Global because the hook is a plain function with no fixture to write to. It outlives a test, so
// SetUp empties it.
std::vector<Posted> g_posted;

// Returns -999 both for an unknown map id and for an absent key. The value is read as a real
// without a type check, so ask only for keys that hold numbers. The temporary key string is freed
// before the element is read, since the element belongs to the map.
double MapNumber(int32_t map, const char* key) {
    CDS_Map* m = DsMap_Get(map);
    if (!m) return -999;
    ScriptValue k;
    Value_MakeString(&k, key);
    const CDS_Map::Element* e = m->Find(&k);
    Value_Free(&k);
    return e ? e->value.real : -999;
}

// Stands in for the engine's event delivery and takes over the map. The numbers must be copied
// before the map is destroyed, and the destroy must stay, as nothing else here frees it.
void RecordMap(int32_t subtype, int32_t map) {
    g_posted.push_back({subtype, MapNumber(map, "queue_id"), MapNumber(map, "buffer_id"),
                        MapNumber(map, "queue_shutdown")});
    DsMap_Destroy(map);
}

class AudioRuntimeSounds : public AudioBuiltinFixture {
protected:
    void SetUp() override {
        AudioBuiltinFixture::SetUp();
        g_posted.clear();
        Audio_SetEventHooks({RecordMap, nullptr});
    }
    // The base fixture ends first with the hook still in place, so a report raised during that
    // teardown still reaches RecordMap and its map is freed. What it records is dropped by the
    // next SetUp.
    void TearDown() override {
        AudioBuiltinFixture::TearDown();
        Audio_SetEventHooks({});
    }

    // A byte buffer of 16-bit mono sine samples at the rate.
    int32_t SineBuffer(double frequency, int32_t rate, double seconds, double amplitude = 0.5) {
        // The fraction is cut off. At 16000 Hz, 0.1 s gives 1600 samples, and two bytes each make
        // a 3200-byte buffer.
        const int32_t samples = int32_t(rate * seconds);
        const int32_t id = int32_t(Call("buffer_create", samples * 2, int(eBuffer_Fixed), 1).real());
        IBuffer* buffer = Buffer_Get(id);
        for (int32_t i = 0; i < samples; ++i) {
            // The default amplitude peaks at about 16384, half of full scale. The product with i
            // is already a double, so dividing by the integer rate loses nothing: 500 Hz at 16000
            // Hz repeats every 32 samples.
            const int16_t s = int16_t(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / rate)));
            memcpy(buffer->data + i * 2, &s, 2);
        }
        return id;
    }

    // Ticks and renders until the condition holds or a few seconds of sound have gone.
    template <typename Fn>
    void RenderUntil(Fn done) {
        // The condition is tested before each frame, so nothing is rendered if it already holds.
        // Running out of the 150 frames is silent: callers must check the condition again
        // afterwards.
        for (int i = 0; i < 150 && !done(); ++i) Render(kFrameTicks);
    }
};

}  // namespace

TEST_F(AudioRuntimeSounds, BufferSoundPlaysTheSineOfItsBuffer) {
    // The length of 32000 below is in bytes: 16000 samples of two bytes, which at 16000 Hz last
    // exactly one second.
    const int32_t buffer = SineBuffer(500.0, 16000, 1.0);
    const double sound = Call("audio_create_buffer_sound", buffer, 4, 16000, 0, 32000, 0).real();
    EXPECT_EQ(sound, 100000);
    EXPECT_FLOAT_EQ(float(Call("audio_sound_length", sound).real()), 1.0f);
    const double id = Call("audio_play_sound", sound, 10, 0).real();
    EXPECT_GE(id, 400001);
    const Stereo out = Render(kRate / 2);
    EXPECT_NEAR(ZeroCrossingFrequency(out.left, 0, out.Frames()), 500.0, 5.0);
    // Amplitude over the square root of 2, times the share a centred mono source gives each
    // channel: 0.35355 x 0.5956 is about 0.211.
    EXPECT_NEAR(Rms(out.left, 0, out.Frames()), 0.5 * 0.70710678 * 0.5956, 0.02);
}

TEST_F(AudioRuntimeSounds, BufferSoundChecksItsArguments) {
    const int32_t buffer = SineBuffer(500.0, 16000, 0.25);  // 8000 bytes
    const int32_t empty = int32_t(Call("buffer_create", 4, int(eBuffer_Grow), 1).real());
    // The buffer has four bytes of room but none in use. The emptiness check goes by the used
    // size, not by the capacity. The expected message names it as buffer 1, so it must be the
    // second buffer created.
    Buffer_Get(empty)->usedSize = 0;
    struct Case {
        int32_t buffer, format, rate, offset, length, kind;
        double result;
        const char* printed;
    };
    // Offset and length are bytes: 4000 + 6000 = 10000 runs past the 8000 there are. A length of 0
    // takes the whole buffer. The accepted row comes last and still gets 100000, the first id,
    // which shows that the six refusals before it left no id taken.
    const Case cases[] = {
        // The two argument errors are shown (not fatal); the others only printed.
        {buffer, 2, 16000, 0, 0, 0, -1,
         "ERROR!!! :: audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)\n"},
        {99, 4, 16000, 0, 0, 0, -1, "audio_create_buffer_sound: Invalid buffer id: 99\n"},
        {empty, 4, 16000, 0, 0, 0, -1, "audio_create_buffer_sound: not queueing data, buffer 1 is empty\n"},
        {buffer, 4, 16000, 0, 0, 3, -1,
         "ERROR!!! :: audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d\n"},
        {buffer, 4, 16000, 4000, 6000, 0, -1,
         "audio_create_buffer_sound: not enough data in buffer to create sound with offset 4000 length 6000"},
        {buffer, 4, 16000, 0, -2, 0, -1,
         "audio_create_buffer_sound: not enough data in buffer to create sound with offset 0 length -2"},
        {buffer, 4, 16000, -5, 0, 0, 100000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        testing::internal::CaptureStdout();
        EXPECT_EQ(Call("audio_create_buffer_sound", c.buffer, c.format, c.rate, c.offset, c.length, c.kind).real(),
                  c.result);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    }
    // The whole buffer from offset 0 (a negative offset counts as 0): 8000 bytes of 16-bit mono.
    EXPECT_FLOAT_EQ(float(Audio_SoundLength(100000)), 0.25f);
}

TEST_F(AudioRuntimeSounds, RateIsClampedAndLengthFollowsFormatAndChannels) {
    const int32_t buffer = SineBuffer(500.0, 16000, 0.5);  // 16000 bytes
    struct Case {
        int32_t format, rate, kind;
        float seconds;
    };
    // The buffer holds 8000 16-bit samples. A rate of 500 is raised to 1000, giving 8 s, and 96000
    // is lowered to 48000, giving about 0.167 s. The length thus follows the clamped rate, not the
    // one asked for.
    const Case cases[] = {
        {4, 500, 0, 8.0f},     // rate 1000: 8000 samples
        {4, 96000, 0, 8000.0f / 48000.0f},
        {4, 16000, 1, 0.25f},  // stereo: 4000 frames
        {1, 16000, 0, 1.0f},   // 8-bit: 16000 samples
        {4, 16000, 2, 0.5f},   // 3D plays as mono
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const double sound = Call("audio_create_buffer_sound", buffer, c.format, c.rate, 0, 0, c.kind).real();
        ASSERT_GE(sound, 100000);
        EXPECT_FLOAT_EQ(float(Call("audio_sound_length", sound).real()), c.seconds);
        EXPECT_EQ(Call("audio_free_buffer_sound", sound).real(), 1);
    }
}

TEST_F(AudioRuntimeSounds, IdsAreReusedAndTheBufferIsHeldWhileASoundUsesIt) {
    const int32_t buffer = SineBuffer(500.0, 16000, 0.1);
    EXPECT_EQ(Call("audio_create_buffer_sound", buffer, 4, 16000, 0, 0, 0).real(), 100000);
    // A second sound from the same buffer is allowed and takes the next id.
    EXPECT_EQ(Call("audio_create_buffer_sound", buffer, 4, 16000, 0, 0, 0).real(), 100001);
    // The buffer cannot go while sounds are made from it.
    Call("buffer_delete", buffer);
    EXPECT_EQ(errors.Take().find("Cannot delete buffer, it's in use") != std::string::npos, true);
    ASSERT_NE(Buffer_Get(buffer), nullptr);
    EXPECT_EQ(Call("audio_free_buffer_sound", 100000).real(), 1);
    EXPECT_EQ(Call("audio_free_buffer_sound", 100000).real(), 0);  // freed ids name nothing
    // 100001 is still live here, so the new sound fills the gap left at 100000 instead of going on
    // to 100002.
    EXPECT_EQ(Call("audio_create_buffer_sound", buffer, 4, 16000, 0, 0, 0).real(), 100000);
    Call("audio_free_buffer_sound", 100000);
    Call("audio_free_buffer_sound", 100001);
    // The same call that was refused above now succeeds, because no sound made from the buffer is
    // left.
    Call("buffer_delete", buffer);
    EXPECT_EQ(Buffer_Get(buffer), nullptr);
}

// Ids start at 100000 for buffer sounds, 200000 for play queues and 300000 for streams, and each
// builtin checks that the id is of its own kind. The two free calls answer a wrong id with a
// silent 0, while queueing and destroying answer -1.
TEST_F(AudioRuntimeSounds, EachIdRangeRejectsTheIdsOfTheOthers) {
    const int32_t buffer = SineBuffer(500.0, 16000, 0.1);
    testing::internal::CaptureStdout();
    const double sound = Call("audio_create_buffer_sound", buffer, 4, 16000, 0, 0, 0).real();
    const double queue = Call("audio_create_play_queue", 4, 16000, 0).real();
    EXPECT_EQ(queue, 200000);
    EXPECT_EQ(Call("audio_free_buffer_sound", queue).real(), 0);
    EXPECT_EQ(Call("audio_free_play_queue", sound).real(), 0);
    EXPECT_EQ(Call("audio_queue_sound", sound, buffer, 0, 0).real(), -1);
    EXPECT_EQ(Call("audio_destroy_stream", sound).real(), -1);
    // Only an id outside the stream range is printed. This one returns -1 without a line, so the
    // expected output has a single destroy message.
    EXPECT_EQ(Call("audio_destroy_stream", 300000).real(), -1);  // in range, but no stream
    EXPECT_EQ(Call("audio_free_play_queue", queue).real(), 1);
    EXPECT_EQ(Call("audio_free_play_queue", queue).real(), 0);
    // A freed queue's id is treated like one that never existed, down to the message.
    EXPECT_EQ(Call("audio_queue_sound", queue, buffer, 0, 0).real(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "create queue 200000\n"
              "audio_queue_buffer_sound : Invalid queue id: 100000\n"
              "audio_destroy_stream : Invalid stream id: 100000\n"
              "audio_queue_buffer_sound : Invalid queue id: 200000\n");
    // Buffer sounds, queues and streams are not assets.
    EXPECT_EQ(Call("audio_exists", sound).real(), 0);
}

TEST_F(AudioRuntimeSounds, PlayQueueReportsEachFinishedBufferOnce) {
    const int32_t first = SineBuffer(500.0, 16000, 0.1);
    const int32_t second = SineBuffer(750.0, 16000, 0.1);
    const int32_t third = SineBuffer(500.0, 16000, 0.5);
    testing::internal::CaptureStdout();
    const double queue = Call("audio_create_play_queue", 4, 16000, 0).real();
    const double voice = Call("audio_queue_sound", queue, first, 0, 0).real();
    EXPECT_GE(voice, 400001);
    // The first buffer queued gives the queue its voice, and later ones join it and return the
    // same id.
    EXPECT_EQ(Call("audio_queue_sound", queue, second, 0, 0).real(), voice);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "create queue 200000\n");
    EXPECT_TRUE(g_posted.empty());
    const double played = Call("audio_play_sound", queue, 10, 0).real();
    EXPECT_GE(played, 400001);
    EXPECT_EQ(Call("audio_play_sound", queue, 10, 0).real(), -1);  // the queue already plays

    // A tenth of a second is the length of the first buffer, so only its 500 Hz is measured,
    // before the 750 Hz one begins. That is just 50 cycles, hence the wider 2 % tolerance.
    const Stereo out = Render(kRate / 10);
    EXPECT_NEAR(ZeroCrossingFrequency(out.left, 0, out.Frames()), 500.0, 10.0);
    // Reports come as the engine ticks and finds a buffer used up, so rendering goes on until both
    // have arrived. They come in the order of queueing.
    RenderUntil([] { return g_posted.size() >= 2; });
    ASSERT_EQ(g_posted.size(), 2u);
    EXPECT_EQ(g_posted[0].subtype, 74);
    EXPECT_EQ(g_posted[0].queueId, queue);
    EXPECT_EQ(g_posted[0].bufferId, first);
    EXPECT_EQ(g_posted[0].shutdown, 0);
    EXPECT_EQ(g_posted[1].bufferId, second);
    EXPECT_EQ(g_posted[1].shutdown, 0);

    // Freeing the queue flushes what it still holds, reported as shut down.
    Call("audio_queue_sound", queue, third, 0, 0);
    // Nothing has been rendered since the half-second buffer was queued, so it cannot have
    // finished by itself. Its report is posted inside this call, before any tick.
    EXPECT_EQ(Call("audio_free_play_queue", queue).real(), 1);
    ASSERT_EQ(g_posted.size(), 3u);
    EXPECT_EQ(g_posted[2].bufferId, third);
    EXPECT_EQ(g_posted[2].shutdown, 1);
    // A few more frames show that the flushed buffer is not reported a second time.
    Render(kFrameTicks * 3);
    EXPECT_EQ(g_posted.size(), 3u);
    // The buffer sounds went with their reports: the byte buffers can be deleted.
    for (int32_t b : {first, second, third}) {
        Call("buffer_delete", b);
        EXPECT_EQ(Buffer_Get(b), nullptr);
    }
}

TEST_F(AudioRuntimeSounds, WithoutHooksTheReportsBecomeAsynchronousEvents) {
    // Takes away the recording hook set by SetUp, so the report goes the engine's own way.
    Audio_SetEventHooks({});
    const int32_t buffer = SineBuffer(500.0, 16000, 0.5);
    testing::internal::CaptureStdout();
    const double queue = Call("audio_create_play_queue", 4, 16000, 0).real();
    testing::internal::GetCapturedStdout();
    Call("audio_queue_sound", queue, buffer, 0, 0);
    // Read before the queue is freed: the report should take exactly this id, which the lookup at
    // the end then finds.
    const int32_t first = Async_PeekNextId();
    EXPECT_EQ(Call("audio_free_play_queue", queue).real(), 1);
    EXPECT_EQ(Async_PeekNextId(), first + 1) << "the flushed buffer's report waits in the queue";
    DsLock lock;
    EXPECT_NE(Async_FindRequest(first), nullptr);
}

TEST_F(AudioRuntimeSounds, PlayQueueChecksItsArguments) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Call("audio_create_play_queue", 4, 16000, 5).real(), -1);
    EXPECT_EQ(Call("audio_create_play_queue", 3, 16000, 0).real(), -1);
    // The two refusals above used up no id, so this queue is 200000. Its rate of 100 is raised to
    // 1000, the same lower limit as for buffer sounds.
    const double queue = Call("audio_create_play_queue", 4, 100, 0).real();
    EXPECT_EQ(Audio_GetSound(int32_t(queue))->sampleRate, 1000);
    // Queueing first makes a buffer sound from the byte buffer. An unknown buffer therefore prints
    // two lines: the failed creation, then the queue's refusal of the resulting id -1.
    EXPECT_EQ(Call("audio_queue_sound", queue, 42, 0, 0).real(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR!!! :: audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d\n"
              "ERROR!!! :: audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)\n"
              "create queue 200000\n"
              "audio_create_buffer_sound: Invalid buffer id: 42\n"
              "audio_queue_buffer_sound : Invalid buffer sound id: -1\n");
    EXPECT_FLOAT_EQ(float(Call("audio_sound_length", queue).real()), 0.0f);
}

TEST_F(AudioRuntimeSounds, StreamPlaysAnOggFileNamedAtRunTime) {
    WriteBundleFile("music.ogg", EncodeOgg(Tone(330.0, 1.0, 0.5), 1));
    testing::internal::CaptureStdout();
    const double stream = Call("audio_create_stream", "music.ogg").real();
    EXPECT_EQ(Call("audio_create_stream", "nothing.ogg").real(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "create stream 300000\naudio_create_stream : could not file file 'nothing.ogg'\n");
    EXPECT_EQ(stream, 300000);
    // A stream reports no length, although the file holds one second of sound.
    EXPECT_FLOAT_EQ(float(Call("audio_sound_length", stream).real()), 0.0f);
    EXPECT_EQ(Call("audio_get_type", stream).real(), 1);
    const double id = Call("audio_play_sound", stream, 10, 0).real();
    // The source may start later than the play call. Rendering before it plays would put silence
    // at the front and spoil the frequency count.
    ASSERT_TRUE(WaitUntilSourcePlays(int32_t(id)));
    const Stereo out = Render(kRate / 4);
    EXPECT_NEAR(ZeroCrossingFrequency(out.left, 0, out.Frames()), 330.0, 330.0 * 0.01);

    EXPECT_EQ(Call("audio_destroy_stream", stream).real(), 1);
    EXPECT_EQ(Call("audio_get_type", stream).real(), -1);  // gone at once for scripts
    EXPECT_EQ(Call("audio_destroy_stream", stream).real(), -1);
    // Destroying hides the stream from scripts at once, but its voice may need some frames to end.
    // The loop waits for that, within a limit, before the slot's reuse is checked.
    for (int i = 0; i < 50 && Audio_IsPlaying(int32_t(id)); ++i) Render(kFrameTicks);
    Render(kFrameTicks * 2);
    // The freed slot is taken by the next stream.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Call("audio_create_stream", "music.ogg").real(), 300000);
    testing::internal::GetCapturedStdout();
}

TEST_F(AudioRuntimeSounds, DamagedStreamFailsWithItsMessage) {
    std::vector<uint8_t> damaged = EncodeOgg(Tone(330.0, 0.5, 0.5), 1);
    // Every byte is changed, the container's signature included: its first letter, 0x4F, becomes
    // 0x15. No page of the file can be recognised.
    for (size_t i = 0; i < damaged.size(); ++i) damaged[i] ^= 0x5A;
    WriteBundleFile("bad.ogg", damaged);
    testing::internal::CaptureStdout();
    const double stream = Call("audio_create_stream", "bad.ogg").real();
    // Creating a stream succeeds as the file exists: its contents are not judged until it is
    // played.
    ASSERT_EQ(stream, 300000);
    Call("audio_play_sound", stream, 10, 0);
    WaitForPasses(2);
    Render(kFrameTicks * 2);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("create stream 300000\n"), std::string::npos);
    // Exactly zero, not merely quiet: no decoded sample may reach the output.
    EXPECT_EQ(Rms(Render(kRate / 10).left, 0, kRate / 10), 0.0);
}

TEST_F(AudioRuntimeSounds, RecordingWithoutACaptureDeviceFails) {
    const double count = Call("audio_get_recorder_count").real();
    testing::internal::CaptureStdout();
    // The number of recorders depends on the machine, so the bad index is derived from it. The
    // count itself would not do: with no recorder, index 0 passes the range check of the start
    // call and fails later with another message, as the branch below shows.
    const int32_t beyond = int32_t(count) + 1;
    EXPECT_EQ(Call("audio_get_recorder_info", -1).real(), -1);
    EXPECT_EQ(Call("audio_get_recorder_info", beyond).real(), -1);
    EXPECT_EQ(Call("audio_start_recording", beyond).real(), -1);
    EXPECT_EQ(Call("audio_start_recording", -1).real(), -1);
    EXPECT_EQ(Call("audio_stop_recording", 0).real(), -1);
    const std::string b = std::to_string(beyond);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "audio_get_recorder_info: device -1 not available\n"
              "audio_get_recorder_info: device " + b + " not available\n"
              "audio_start_recording: device " + b + " out of range\n"
              "audio_start_recording: device -1 out of range\n"
              "audio_stop_recording : recorder 0 is not currently recording\n");
    if (count == 0) {
        // The null backend has no capture device: the first index names none.
        testing::internal::CaptureStdout();
        EXPECT_EQ(Call("audio_start_recording", 0).real(), -1);
        EXPECT_EQ(Call("audio_get_recorder_info", 0).real(), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "audio_start_recording: device 0 not available\n"
                  "audio_get_recorder_info: device 0 no longer attached\n");
    } else {
        const double map = Call("audio_get_recorder_info", 0).real();
        EXPECT_EQ(MapNumber(int32_t(map), "sample_rate"), 16000);
        EXPECT_EQ(MapNumber(int32_t(map), "data_format"), 4);
    }
}

TEST_F(AudioRuntimeSounds, StreamPrefersTheSaveAreaOverTheBundle) {
    testsupport::GameFolders folders;
    ASSERT_TRUE(Directory_CreatePath(folders.save.c_str()));
    const std::vector<uint8_t> saved = EncodeOgg(Tone(330.0, 0.5, 0.5), 1);
    // An octave apart, so the frequency heard tells which of the two files of the same name was
    // opened.
    const std::vector<uint8_t> bundled = EncodeOgg(Tone(660.0, 0.5, 0.5), 1);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // sound stream is created. The save folder's path already ends in a separator, unlike the game
    // folder's.
    std::ofstream(folders.save + "song.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size()));
    std::ofstream(folders.game + "/song.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(bundled.data()), std::streamsize(bundled.size()));
    testing::internal::CaptureStdout();
    const double stream = Call("audio_create_stream", "song.ogg").real();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(stream, 300000);
    // The path is settled when the stream is created, before anything plays. The tone measured
    // below confirms that this file is the one decoded.
    EXPECT_EQ(Audio_GetSound(300000)->filePath, folders.save + "song.ogg");
    const double id = Call("audio_play_sound", stream, 10, 0).real();
    ASSERT_TRUE(WaitUntilSourcePlays(int32_t(id)));
    const Stereo out = Render(kRate / 4);
    EXPECT_NEAR(ZeroCrossingFrequency(out.left, 0, out.Frames()), 330.0, 330.0 * 0.01);
}
