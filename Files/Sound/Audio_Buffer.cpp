/*
 * Keeps the sounds made while the game runs: buffer sounds cut from byte buffers, play queues fed
 * with them, streams read from files, and the recorders. One table per kind lives in the shared
 * g_rt, and a sound's id is its kind's base number plus its slot. Queueing makes a buffer sound
 * and hangs its device buffer on the queue's voice; the tick takes played buffers off again, frees
 * them and posts an event for each. Recording runs the other way: the tick moves captured samples
 * into new byte buffers and posts those. Shutdown empties all the tables but keeps the event
 * hooks.
 */
#include "Files/Sound/Audio_Buffer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Support/LoadSave.h"
#include "Files/Sound/Audio_Backend.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"

namespace {

// The two byte-buffer element types accepted as PCM: unsigned 8-bit and signed 16-bit. Recordings
// are announced with the second one's number.
constexpr int32_t kFormatU8 = 1;
constexpr int32_t kFormatS16 = 4;
constexpr int32_t kRecordRate = 16000;
// The subtypes under which the tick's recording events and the play queue events are posted.
constexpr int32_t kAsyncRecording = 73;
constexpr int32_t kAsyncPlayQueue = 74;

// One open capture device. The record is made when recording starts and dropped when it stops; its
// slot is the recorder number the game gets.
struct CAudioRecorder {
    uint32_t sampleRate = kRecordRate;
    std::string deviceName;
    bool recording = false;
    // The destructor does not close it, so CaptureClose has to run before the record is dropped.
    void* device = nullptr;  // the backend's capture device
};

// Slots are emptied and reused, never erased, because an id holds the slot number: erasing one
// would shift the ids of all the sounds after it.
struct RuntimeTables {
    std::vector<std::unique_ptr<CAudioSound>> bufferSounds, queues, streams;
    std::vector<std::unique_ptr<CAudioRecorder>> recorders;
    // The device list as Audio_GetRecorderCount last read it. Device numbers index this copy, so
    // until that call has been made no device number is accepted.
    std::vector<std::string> captureNames;
    AudioEventHooks hooks{};
};
RuntimeTables g_rt;

tagIConsole& Out() { return Console_Main(); }
// Asked anew at each call, because the backend in use changes when the device opens or closes.
CAudioBackend& Device() { return Audio_Backend(); }

// The first empty slot; a full table grows by the given step and the first new slot is taken.
size_t TakeSlot(std::vector<std::unique_ptr<CAudioSound>>& table, size_t grow) {
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i]) return i;
    // With a step of 16 an empty table gets slots 0 to 15 and 0 is returned. The slot stays empty
    // until the caller fills it, so two calls in a row without filling would give the same slot.
    // Growing moves the owning pointers but not the records: a CAudioSound* stays good, a
    // reference to a slot does not.
    const size_t slot = table.size();
    table.resize(table.size() + grow);
    return slot;
}

// Null for a negative index, one past the end, or an empty slot, so callers can pass an id minus
// its base without checking it first.
CAudioSound* InTable(std::vector<std::unique_ptr<CAudioSound>>& table, int32_t index) {
    return index >= 0 && index < int32_t(table.size()) ? table[size_t(index)].get() : nullptr;
}

// Takes the slot itself, not a copy of the pointer, so the slot is empty and free for reuse
// afterwards. An empty slot is left as it is.
void FreeRecord(std::unique_ptr<CAudioSound>& record) {
    if (!record) return;
    if (record->HasBuffer()) {
        Device().DeleteBuffers(1, &record->deviceBuffer);
    }
    record.reset();
}

// Kind 1 is stereo; 0 and 2 both give one channel of data.
bool ValidKind(int32_t kind) { return kind >= 0 && kind <= 2; }

// A hook, when set, replaces the normal event rather than adding to it. Note that the two take the
// subtype and the map in opposite orders.
void PostMap(int32_t subtype, int32_t map) {
    if (g_rt.hooks.postMap) {
        g_rt.hooks.postMap(subtype, map);
    } else {
        Async_PostMapEvent(map, subtype);
    }
}

// A pair with a null string carries its number. buffer_id is the game's byte buffer, not the
// device's, so the game knows which of its buffers has been played.
void PostQueueEvent(int32_t queueId, int32_t bufferId, bool shutdown) {
    const DsMapPair pairs[3] = {{"queue_id", double(queueId), nullptr},
                                {"buffer_id", double(bufferId), nullptr},
                                {"queue_shutdown", shutdown ? 1.0 : 0.0, nullptr}};
    PostMap(kAsyncPlayQueue, DsMap_CreateFromPairs(3, pairs));
}

// Unqueues one played buffer, frees the buffer sound it belonged to and gives its byte buffer id
// (-1 when no buffer sound held it).
int32_t UnqueueOne(uint32_t source) {
    // The device only knows its own buffer number, so the buffer sound is found by searching for
    // it. Unqueueing comes first because OpenAL refuses to delete a buffer that is still in a
    // source's queue.
    const uint32_t buffer = Device().Unqueue(source);
    for (size_t i = 0; i < g_rt.bufferSounds.size(); ++i) {
        const CAudioSound* sound = g_rt.bufferSounds[i].get();
        if (sound && sound->deviceBuffer == buffer) {
            // Read before the free, which destroys the record.
            const int32_t bufferId = sound->bufferId;
            Audio_FreeBufferSound(kAudioBufferSoundBase + int32_t(i));
            return bufferId;
        }
    }
    return -1;
}

void HardStopVoicesOf(int32_t soundId) {
    for (auto& voice : Audio_Voices()) {
        if (voice->soundId == soundId && voice->active) Audio_StopVoice(voice.get(), true);
    }
}

}  // namespace

void Audio_SetEventHooks(const AudioEventHooks& hooks) { g_rt.hooks = hooks; }

// The id ranges lie end to end: buffer sounds, queues, streams, then voice instances. A destroyed
// stream answers null here even while its record still waits to be freed.
CAudioSound* AudioRuntime_GetSound(int32_t id) {
    if (id >= kAudioBufferSoundBase && id < kAudioQueueBase) return InTable(g_rt.bufferSounds, id - kAudioBufferSoundBase);
    if (id >= kAudioQueueBase && id < kAudioStreamBase) return InTable(g_rt.queues, id - kAudioQueueBase);
    if (id >= kAudioStreamBase && id < kAudioInstanceBase) {
        CAudioSound* stream = InTable(g_rt.streams, id - kAudioStreamBase);
        return stream && !stream->destroyed ? stream : nullptr;
    }
    return nullptr;
}

bool Audio_IsQueueId(int32_t id) {
    return id >= kAudioQueueBase && id < kAudioStreamBase && InTable(g_rt.queues, id - kAudioQueueBase);
}

// A voice that is already stopping does not count, so sound queued during that time goes to a new
// voice.
CAudioVoice* Audio_FindQueueVoice(int32_t queueId) {
    for (auto& voice : Audio_Voices()) {
        if (voice->soundId == queueId && !voice->Stopping()) return voice.get();
    }
    return nullptr;
}

// ---- buffer sounds -------------------------------------------------------------------------

int32_t Audio_CreateBufferSound(int32_t bufferId, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t kind) {
    if (!Audio_Enabled()) return -1;
    if (format != kFormatU8 && format != kFormatS16) {
        Error_Show("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    IBuffer* buffer = Buffer_Get(bufferId);
    if (!buffer) {
        Out().Output("audio_create_buffer_sound: Invalid buffer id: %d\n", bufferId);
        return -1;
    }
    if (buffer->usedSize == 0) {
        Out().Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", bufferId);
        return -1;
    }
    // The data is not resampled, so a clamped rate changes the speed: samples meant for 96000 play
    // at 48000, half as fast.
    rate = std::clamp(rate, 1000, 48000);
    if (!ValidKind(kind)) {
        Error_Show("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    // The end of the range is added up in 64 bits below, since a large offset plus a large length
    // could overflow 32.
    if (offset < 0) offset = 0;
    // A negative length would read before the data: it is refused like one that runs past it.
    if (int64_t(buffer->usedSize) < int64_t(offset) + int64_t(length) || length < 0) {
        Out().Output("audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d",
                     offset, length);
        return -1;
    }
    // Zero means the rest of the data: with 1000 bytes used and offset 200 it becomes 800. It has
    // to follow the range check, which sees the length as given.
    if (length == 0) length = buffer->usedSize - offset;

    const size_t slot = TakeSlot(g_rt.bufferSounds, 16);
    auto record = std::make_unique<CAudioSound>();
    uint32_t deviceBuffer = 0;
    Device().GenBuffers(1, &deviceBuffer);
    Audio_CheckError("Audio_CreateBufferSound(1)");
    const bool stereo = kind == 1;
    const EAudioFormat pcmFormat = format == kFormatU8 ? (stereo ? EAudioFormat::Stereo8 : EAudioFormat::Mono8)
                                                       : (stereo ? EAudioFormat::Stereo16 : EAudioFormat::Mono16);
    Device().BufferData(deviceBuffer, pcmFormat, buffer->data + offset, length, rate);
    Audio_CheckError("Audio_CreateBufferSound(2)");
    record->deviceBuffer = deviceBuffer;
    record->channels = stereo ? 2 : 1;
    // Seconds of sound in the bytes taken: whole sample frames at the rate.
    const int32_t frameBytes = (format == kFormatU8 ? 1 : 2) * record->channels;
    // For example 88200 bytes of 16-bit stereo at 44100: 4 bytes a frame, 22050 frames, 0.5
    // seconds. The integer division drops an incomplete last frame.
    record->length = float(length / frameBytes) / float(rate);
    record->sampleRate = rate;
    record->bufferId = bufferId;
    // Marks the byte buffer as in use by this sound. Audio_FreeBufferSound and
    // AudioRuntime_FreeAll each take the count back, so any new way of freeing a buffer sound must
    // do the same.
    ++buffer->useCount;
    g_rt.bufferSounds[slot] = std::move(record);
    return kAudioBufferSoundBase + int32_t(slot);
}

int32_t Audio_FreeBufferSound(int32_t soundId) {
    if (!Audio_Enabled()) return 0;
    const int32_t index = soundId - kAudioBufferSoundBase;
    if (!InTable(g_rt.bufferSounds, index)) return 0;
    // Voices go before the device buffer is deleted, as OpenAL will not delete a buffer that is
    // attached to a source.
    HardStopVoicesOf(soundId);
    std::unique_ptr<CAudioSound>& record = g_rt.bufferSounds[size_t(index)];
    // The byte buffer is looked up again by id, not kept as a pointer, because it may no longer
    // exist.
    if (IBuffer* buffer = Buffer_Get(record->bufferId); buffer && buffer->useCount > 0) --buffer->useCount;
    FreeRecord(record);
    return 1;
}

// ---- play queues ---------------------------------------------------------------------------

int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t kind) {
    if (!Audio_Enabled()) return -1;
    if (!ValidKind(kind)) {
        Error_Show("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    if (rate < 1000) rate = 1000;
    if (format != kFormatU8 && format != kFormatS16) {
        Error_Show("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    const size_t slot = TakeSlot(g_rt.queues, 1);
    auto record = std::make_unique<CAudioSound>();
    // No device buffer is generated for a queue: its sound is in the buffer sounds that
    // Audio_QueueSound makes and hangs on the voice's source.
    record->deviceBuffer = 0xFFFFFFFFu;
    record->channels = 1;
    record->length = 0.0f;
    // The lower limit was applied above, so the stored rate lies between 1000 and 48000.
    record->sampleRate = std::min(rate, 48000);
    // Format and kind are kept for later: each piece queued is turned into a buffer sound with
    // them, so all pieces of one queue share format, rate and channels.
    record->queueFormat = format;
    record->queueChannels = kind;
    record->isQueue = true;
    g_rt.queues[slot] = std::move(record);
    const int32_t id = kAudioQueueBase + int32_t(slot);
    Out().Output("create queue %d\n", id);
    return id;
}

int32_t Audio_QueueSound(int32_t queueId, int32_t bufferId, int32_t offset, int32_t length) {
    if (!Audio_Enabled()) return -1;
    CAudioSound* queue = Audio_IsQueueId(queueId) ? Audio_GetSound(queueId) : nullptr;
    if (!queue) {
        Out().Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    // Each call makes its own buffer sound, even for the same byte buffer; UnqueueOne frees it
    // once played. A refusal gives -1, which then finds no sound below.
    const int32_t soundId =
        Audio_CreateBufferSound(bufferId, queue->queueFormat, queue->sampleRate, offset, length, queue->queueChannels);
    CAudioSound* sound = Audio_GetSound(soundId);
    if (!sound) {
        Out().Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    CAudioVoice* voice = Audio_FindQueueVoice(queueId);
    // The first piece takes a voice and sets it up; later pieces join the same voice and return
    // the same instance id.
    if (!voice) {
        voice = Audio_AllocVoice(queueId, 10.0f);
        if (!voice) return -1;
        voice->instanceId = Audio_TakeInstanceId();
        voice->soundId = queueId;
        voice->gain = 1.0f;
        voice->gainStep = 0.0f;
        voice->fadeFrames = 0;
        voice->listenerMask = Audio_DefaultListenerMask();
        voice->loop = false;
        voice->priority = 10.0f;
        const uint32_t source = Audio_Source(voice->sourceIndex);
        Device().SetFloat(source, EAudioFloat::MaxDistance, 100000.0f);
        Device().SetFloat(source, EAudioFloat::Gain, queue->gain);
        Device().SetFloat(source, EAudioFloat::Pitch, queue->pitch);
        // A relative source at position zero sits on the listener, so a queue plays without
        // panning or distance loss wherever the listener is.
        Device().SetInt(source, EAudioInt::Relative, 1);
        Device().SetVector(source, EAudioVector::Position, 0.0f, 0.0f, 0.0f);
        Device().SetVector(source, EAudioVector::Velocity, 0.0f, 0.0f, 0.0f);
    }
    const uint32_t source = Audio_Source(voice->sourceIndex);
    if (sound->HasBuffer()) {
        Device().Queue(source, 1, &sound->deviceBuffer);
        if (Device().TakeError() != 0) Out().Output("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
        // OpenAL never counts the buffers of a looping source as processed, so with looping on
        // none would come back to be unqueued and freed.
        Device().SetInt(source, EAudioInt::Looping, 0);
    }
    if (Device().TakeError() != 0) Out().Output("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    return voice->instanceId;
}

// A null voice is allowed: the tick passes one for each queue that has nothing playing. Buffers
// are unqueued and freed for any sound id, but events are posted only when the id is a live queue.
void Audio_UnqueueProcessed(CAudioVoice* voice, int32_t soundId, bool shutdown) {
    if (!voice || voice->sourceIndex < 0) return;
    const uint32_t source = Audio_Source(voice->sourceIndex);
    const int32_t processed = Device().GetInt(source, EAudioInt::Processed);
    const bool queue = Audio_IsQueueId(soundId);
    for (int32_t i = 0; i < processed; ++i) {
        const int32_t bufferId = UnqueueOne(source);
        if (queue) PostQueueEvent(soundId, bufferId, shutdown);
    }
}

int32_t Audio_FreePlayQueue(int32_t queueId) {
    if (!Audio_Enabled() || !Audio_IsQueueId(queueId)) return 0;
    if (CAudioVoice* voice = Audio_FindQueueVoice(queueId)) {
        // Playing and stopping at once marks every queued buffer as played.
        const uint32_t source = Audio_Source(voice->sourceIndex);
        Device().Play(source);
        Device().Stop(source);
        const int32_t processed = Device().GetInt(source, EAudioInt::Processed);
        // Each remaining buffer gets an event with queue_shutdown set, so the game learns that all
        // its byte buffers have been let go.
        for (int32_t i = 0; i < processed; ++i) PostQueueEvent(queueId, UnqueueOne(source), true);
        Audio_StopVoice(voice, true);
    }
    // From here on the id is no longer a queue, and the next queue created may take the same slot
    // and id.
    FreeRecord(g_rt.queues[size_t(queueId - kAudioQueueBase)]);
    return 1;
}

// ---- streams -------------------------------------------------------------------------------

int32_t Audio_CreateStream(const char* fileName) {
    if (!Audio_Enabled()) return -1;
    std::string path;
    // The save area is tried first, so a saved file hides a bundled one of the same name.
    if (fileName && LoadSave_SaveFileExists(fileName)) {
        path = save_path_resolve(fileName);
    } else if (fileName && LoadSave_BundleFileExists(fileName)) {
        path = bundle_path_resolve(fileName);
    } else {
        Out().Output("audio_create_stream : could not file file '%s'\n", fileName ? fileName : "");
        return -1;
    }
    const size_t slot = TakeSlot(g_rt.streams, 1);
    auto record = std::make_unique<CAudioSound>();
    // Only the path is settled here; no sound data is loaded and no device buffer made.
    record->deviceBuffer = 0;
    record->channels = 1;
    record->length = 0.0f;
    record->streamed = true;
    record->compressed = true;
    record->name = path;
    record->filePath = path;
    g_rt.streams[slot] = std::move(record);
    const int32_t id = kAudioStreamBase + int32_t(slot);
    Out().Output("create stream %d\n", id);
    return id;
}

int32_t Audio_DestroyStream(int32_t streamId) {
    if (!Audio_Enabled()) return -1;
    if (streamId < kAudioStreamBase || streamId >= kAudioInstanceBase) {
        Out().Output("audio_destroy_stream : Invalid stream id: %d\n", streamId);
        return -1;
    }
    CAudioSound* stream = Audio_GetSound(streamId);
    if (!stream) return -1;
    HardStopVoicesOf(streamId);
    // The record is only marked, since a voice may still refer to it. It keeps its slot until
    // AudioRuntime_FreeDestroyedStreams finds no active voice on it, so the id cannot pass to a
    // new stream before then.
    stream->destroyed = true;
    return 1;
}

void AudioRuntime_FreeDestroyedStreams() {
    for (size_t i = 0; i < g_rt.streams.size(); ++i) {
        if (!g_rt.streams[i] || !g_rt.streams[i]->destroyed) continue;
        const int32_t id = kAudioStreamBase + int32_t(i);
        const bool playing = std::any_of(Audio_Voices().begin(), Audio_Voices().end(),
                                         [id](const auto& voice) { return voice->active && voice->soundId == id; });
        if (!playing) g_rt.streams[i].reset();
    }
}

// ---- recording -----------------------------------------------------------------------------

int32_t Audio_GetRecorderCount() {
    if (!Audio_Enabled()) return 0;
    // Replaces the list, so a device number taken from an earlier count may now name another
    // device.
    g_rt.captureNames = Device().CaptureDeviceNames();
    return int32_t(g_rt.captureNames.size());
}

int32_t Audio_GetRecorderInfo(int32_t device) {
    if (!Audio_Enabled()) return -1;
    const int32_t count = int32_t(g_rt.captureNames.size());
    // With two devices listed, 0 and 1 go through, 2 is reported as no longer attached, and 3 or
    // more, or a negative number, as not available.
    if (device < 0 || device > count) {
        Out().Output("audio_get_recorder_info: device %d not available\n", device);
        return -1;
    }
    if (device == count) {
        Out().Output("audio_get_recorder_info: device %d no longer attached\n", device);
        return -1;
    }
    // data_format 4 is the 16-bit signed type and channels 0 the mono kind, so both can be passed
    // on to Audio_CreateBufferSound as they are.
    const DsMapPair pairs[5] = {{"name", 0.0, g_rt.captureNames[size_t(device)].c_str()},
                                {"index", double(device), nullptr},
                                {"data_format", 4.0, nullptr},
                                {"sample_rate", double(kRecordRate), nullptr},
                                {"channels", 0.0, nullptr}};
    return DsMap_CreateFromPairs(5, pairs);
}

int32_t Audio_StartRecording(int32_t device) {
    if (!Audio_Enabled()) return -1;
    const int32_t count = int32_t(g_rt.captureNames.size());
    if (device < 0 || device > count) {
        Out().Output("audio_start_recording: device %d out of range\n", device);
        return -1;
    }
    if (device == count) {
        Out().Output("audio_start_recording: device %d not available\n", device);
        return -1;
    }
    // Recorders are matched by name, because device numbers can change when the list is read
    // again.
    const std::string& name = g_rt.captureNames[size_t(device)];
    auto found = std::find_if(g_rt.recorders.begin(), g_rt.recorders.end(),
                              [&](const auto& r) { return r && r->deviceName == name; });
    if (found == g_rt.recorders.end()) {
        found = std::find(g_rt.recorders.begin(), g_rt.recorders.end(), nullptr);
        if (found == g_rt.recorders.end()) {
            g_rt.recorders.emplace_back();
            // Adding an element invalidates the iterator, so it is taken afresh.
            found = g_rt.recorders.end() - 1;
        }
        // Room for 32000 samples, two seconds at 16000 a second; the tick must come round within
        // that time to keep up. If opening fails, the slot stays empty and the next start can use
        // it.
        void* capture = Device().CaptureOpen(name.c_str(), kRecordRate, 32000);
        Audio_CheckError("alcCaptureOpenDevice");
        if (!capture) {
            Out().Output("audio_start_recording : Unable to open recording device '%s'\n", name.c_str());
            return -1;
        }
        auto recorder = std::make_unique<CAudioRecorder>();
        recorder->deviceName = name;
        recorder->device = capture;
        *found = std::move(recorder);
    } else if ((*found)->recording) {
        Out().Output("audio_start_recording: device %d already recording\n", device);
        return -1;
    }
    Device().CaptureStart((*found)->device);
    Audio_CheckError("alcCaptureStart");
    (*found)->recording = true;
    // The slot is the recorder number: Audio_StopRecording takes it, and recording events carry it
    // as channel_index.
    return int32_t(found - g_rt.recorders.begin());
}

int32_t Audio_StopRecording(int32_t recorder) {
    if (recorder >= 0 && recorder < int32_t(g_rt.recorders.size()) && g_rt.recorders[size_t(recorder)] &&
        g_rt.recorders[size_t(recorder)]->recording) {
        CAudioRecorder& r = *g_rt.recorders[size_t(recorder)];
        // Samples still waiting in the device are not read or posted. Success is 0 here, unlike
        // the 1 the freeing functions return.
        Device().CaptureClose(r.device);
        g_rt.recorders[size_t(recorder)].reset();
        return 0;
    }
    Out().Output("audio_stop_recording : recorder %d is not currently recording\n", recorder);
    return -1;
}

// ---- per frame and shutdown ----------------------------------------------------------------

void AudioRuntime_FadeSounds(void (*fade)(CAudioSound* sound)) {
    // Empty slots are passed too, so the callback must accept null. Streams are not included.
    for (auto& sound : g_rt.bufferSounds) fade(sound.get());
    for (auto& sound : g_rt.queues) fade(sound.get());
}

void AudioRuntime_Tick() {
    for (size_t i = 0; i < g_rt.recorders.size(); ++i) {
        CAudioRecorder* r = g_rt.recorders[i].get();
        if (!r || !r->recording) continue;
        const int32_t samples = Device().CaptureAvailable(r->device);
        // Waits until more than a tenth of a second is ready: at 16000 a second, 1600 samples wait
        // and 1601 are taken. This keeps the events from coming in tiny pieces.
        if (double(samples) / double(r->sampleRate) <= 0.1) continue;
        // Two bytes a sample, as capture is 16-bit mono: 1601 samples need 3202 bytes.
        const int32_t bufferId = Buffer_Create(samples * 2, eBuffer_Fast, 0);
        IBuffer* buffer = Buffer_Get(bufferId);
        // Nothing has been read from the device yet, so the samples stay there for a later tick.
        if (!buffer) continue;
        Device().CaptureRead(r->device, buffer->data, samples);
        // The samples were written straight into the memory, past the buffer's own bookkeeping.
        // Without this the buffer would count as empty and Audio_CreateBufferSound would refuse
        // it.
        buffer->usedSize = std::min(samples * 2, buffer->size);
        const DsMapPair pairs[3] = {{"buffer_id", double(bufferId), nullptr},
                                    {"channel_index", double(i), nullptr},
                                    {"data_len", double(samples * 2), nullptr}};
        const int32_t map = DsMap_CreateFromPairs(3, pairs);
        if (g_rt.hooks.postMapBuffer) {
            g_rt.hooks.postMapBuffer(kAsyncRecording, map, bufferId);
        } else {
            Async_PostMapBufferEvent(map, bufferId, kAsyncRecording);
        }
    }
    for (size_t i = 0; i < g_rt.queues.size(); ++i) {
        if (!g_rt.queues[i]) continue;
        const int32_t id = kAudioQueueBase + int32_t(i);
        // Ordinary playback: each buffer finished since the last tick is freed and its event
        // posted with queue_shutdown 0.
        Audio_UnqueueProcessed(Audio_FindQueueVoice(id), id, false);
    }
}

void AudioRuntime_FreeAll() {
    for (auto& record : g_rt.bufferSounds) {
        // The byte buffers outlive the engine: each gets its count back so it can be deleted.
        if (!record) continue;
        if (IBuffer* buffer = Buffer_Get(record->bufferId); buffer && buffer->useCount > 0) --buffer->useCount;
        FreeRecord(record);
    }
    for (auto& record : g_rt.queues) FreeRecord(record);
    // All streams go at once, whether marked destroyed or not, and without looking for voices that
    // play them.
    for (auto& record : g_rt.streams) FreeRecord(record);
    for (auto& recorder : g_rt.recorders) {
        if (recorder && recorder->recording) {
            // Closed by hand, since replacing the tables below would drop the records without
            // closing their devices.
            Device().CaptureClose(recorder->device);
        }
    }
    // Replacing the tables would clear the hooks too; they are put back so that they still hold if
    // the sound engine starts again.
    const AudioEventHooks hooks = g_rt.hooks;
    g_rt = RuntimeTables{};
    g_rt.hooks = hooks;
}
