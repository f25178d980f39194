/*
 * Plays Ogg Vorbis sounds by decoding them block by block on background threads, and can also
 * decode a whole sound into one device buffer. The game's side posts a command into a channel
 * under its thread's mutex; the stream thread copies the commands in its next pass and then opens,
 * seeks, refills or closes without holding the lock. When a stream ends, the thread clears the
 * channel's active flag, and the tick sees that and releases the voice. The init call must come
 * before any play, stream threads start on first use, and the shut-down joins them before it frees
 * what they use.
 */
#include "Files/Sound/Audio_Ogg.h"


#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Base/Timer.h"
#include "Files/Support/LoadSave.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_OggShared.h"
#include "Platform/Thread.h"

using namespace ogg;

namespace {

// Bits that combine: a looped play from an offset is 1 + 2 + 16 = 19. A play or stop replaces
// whatever is waiting, while a seek is added to it.
constexpr uint8_t kCommandPlay = 1;
constexpr uint8_t kCommandLoop = 2;
constexpr uint8_t kCommandStop = 8;
constexpr uint8_t kCommandSeek = 16;
// Target length of a pass: one that took 5 ms sleeps 11, and one that took 16 or more does not
// sleep.
constexpr int32_t kPassMilliseconds = 16;
constexpr size_t kMessageRoom = 2047;
// A whole sound decoded at load time never takes more than this; a header that claims more is
// treated as a failed allocation rather than trusted.
constexpr int64_t kMaxDecodedBytes = 256LL * 1024 * 1024;

tagIConsole& Out() { return Console_Main(); }
CAudioBackend& Device() { return Audio_Backend(); }

// ---- stream threads ------------------------------------------------------------------------

struct COggStreamThread;

// One device source and the stream feeding it. The command, pending, startPosition and active
// fields pass between threads under the owner's mutex; the decoder, state and decode memory belong
// to the stream thread while it runs.
struct SOggChannel {
    OggVorbis_File vf{};
    const vorbis_info* info = nullptr;
    // Two blocks side by side; currentPcm, 0 or 1, picks the half that the next fill writes.
    std::vector<char> decodeMemory = std::vector<char>(size_t(kOggBlockBytes) * 2);
    int32_t currentPcm = 0;
    uint32_t buffers[2] = {0, 0};
    uint32_t source = 0;
    int32_t sourceIndex = -1;
    CAudioSound* sound = nullptr;
    OggMemory memory;
    int32_t state = 0;  // 0 closed, 1 open, 2 open and looping, 3 ended
    // Set when a play is posted, before the thread has seen it, and cleared by the thread once the
    // stream is over.
    bool active = false;
    uint8_t command = 0;
    // The sound of a posted play; it becomes the channel's sound only when the thread takes the
    // command, so the running stream keeps its own until then.
    CAudioSound* pending = nullptr;
    uint32_t listenerMask = 1;
    // Written by the decoding thread, read by the main thread for the track position.
    std::atomic<int32_t> buffersConsumed{0};
    // The thread's own copy of startPosition, taken under the lock so that it can be used after
    // the lock is released.
    int32_t seekMilliseconds = 0;
    float startPosition = 0.0f;
    COggStreamThread* owner = nullptr;

    // Also true in state 3: the decoder has finished, but queued blocks may still be sounding and
    // need their refill passes.
    bool Open() const { return state != 0; }
    void Close();
    void Start(bool loop, int32_t milliseconds);
    int32_t FillBuffer(uint32_t buffer, bool looping);
    void Refill(bool looping);
    void Seek(int32_t milliseconds);
    void FillAndQueue(bool looping);
    void EndActive();
};

struct COggStreamThread {
    OggLog log;
    bool quit = false;
    bool started = false;
    std::vector<SOggChannel> channels;
    int32_t index = -1;
    // Each channel's command as copied at the start of the pass; sized before the thread starts.
    std::vector<uint8_t> commands;
    Mutex* mutex = nullptr;
    Thread thread;
    std::atomic<uint32_t> passes{0};  // passes completed, read by other threads

    void Log(const char* format, auto... args) { log.Log(format, args...); }
};

// Sources are dealt out in turn: source s belongs to thread s % threadCount, at channel s /
// threadCount. With 4 threads, source 10 is channel 2 of thread 2.
struct COggAudio {
    std::vector<std::unique_ptr<COggStreamThread>> threads;
    int32_t threadCount = 4;
    int32_t sourcesServed = 0;
    int32_t sourceCount = 0;

    // A script error ends the process with exit() from inside a frame, with the stream threads
    // still running: they stop here, before the channels they read are freed.
    ~COggAudio() {
        for (auto& self : threads) {
            if (!self->started) continue;
            {
                MutexGuard lock(self->mutex);
                self->quit = true;
            }
            // The lock must be released by now, since the thread needs it to read quit and again
            // to end its channels.
            thread_wait(&self->thread);
        }
    }
};
COggAudio g_ogg;

// Takes the owner's mutex itself, so it is called outside the locked part of a pass.
void SOggChannel::EndActive() {
    MutexGuard lock(owner->mutex);
    active = false;
}

// Leaves the active flag alone, because a new play closes the old stream first and its voice must
// stay active. The decoder is cleared only when one was opened.
void SOggChannel::Close() {
    StopAndUnqueue(source);
    if (state != 0) ov_clear(&vf);
    state = 0;
    buffersConsumed = 0;
}

// Decodes up to one block into the buffer and returns the bytes stored; 0 tells the caller that
// the stream is over. One ov_read may give far less than a block, hence the loop. The last block
// of a sound that does not loop may be short.
int32_t SOggChannel::FillBuffer(uint32_t buffer, bool looping) {
    char* pcm = decodeMemory.data() + size_t(currentPcm) * kOggBlockBytes;
    int32_t filled = 0;
    bool restarted = false;  // a looping stream that yields nothing after a restart ends the fill
    while (filled < kOggBlockBytes) {
        int bitstream = 0;
        const long result = ov_read(&vf, pcm + filled, kOggBlockBytes - filled, &bitstream);
        if (result < 0) {
            owner->Log("ov_read error: %d\n", int(result));
            currentPcm ^= 1;
            // Whatever this call had already decoded is dropped with the block.
            return 0;
        }
        if (result == 0) {
            if (!looping || restarted) break;
            const int seek = ov_raw_seek(&vf, 0);
            if (seek != 0) {
                owner->Log("ov_raw_seek error %d\n", seek);
                break;
            }
            restarted = true;
            continue;
        }
        // Data came after the rewind, so another one is allowed: a loop shorter than a block can
        // wrap several times within one fill.
        restarted = false;
        filled += int32_t(result);
    }
    if (filled > 0) Device().BufferData(buffer, FormatOf(info->channels), pcm, filled, int32_t(info->rate));
    currentPcm ^= 1;
    return filled;
}

// Primes both buffers and starts the source. A sound that fits in one block queues only the first
// buffer; one that yields nothing closes the channel and ends its voice.
void SOggChannel::FillAndQueue(bool looping) {
    currentPcm = 0;
    if (FillBuffer(buffers[0], looping) == 0) {
        Close();
        EndActive();
        return;
    }
    const int32_t count = FillBuffer(buffers[1], looping) > 0 ? 2 : 1;
    Device().Queue(source, count, buffers);
    Device().Play(source);
}

void SOggChannel::Start(bool loop, int32_t milliseconds) {
    auto log = [this](const char* format, auto... args) { owner->Log(format, args...); };
    if (!OpenSound(sound, &vf, &memory, log)) {
        // The voice would otherwise stay busy and silent until stopped: end it now so the next
        // tick releases it.
        EndActive();
        return;
    }
    state = loop ? 2 : 1;
    info = ov_info(&vf, -1);
    buffersConsumed = 0;
    // A source that still holds a single attached buffer refuses queued ones, so it is emptied
    // first.
    Device().SetInt(source, EAudioInt::Buffer, 0);
    int32_t error = Device().TakeError();
    if (error != 0) owner->Log("AL Error %x detaching buffer", error);
    // Looping is done by rewinding the decoder. A source that looped by itself would repeat its
    // queue and never report buffers as processed.
    Device().SetInt(source, EAudioInt::Looping, 0);
    error = Device().TakeError();
    if (error != 0) owner->Log("AL Error %x set looping to false", error);
    if (milliseconds > 0) ov_time_seek_page(&vf, milliseconds);
    FillAndQueue(state == 2);
}

// Swaps each played buffer for a freshly decoded one. When the decoder runs out, state 3 stops
// further reads, but the channel closes only after the source has played its remaining queue and
// stopped.
void SOggChannel::Refill(bool looping) {
    const int32_t processed = Device().GetInt(source, EAudioInt::Processed);
    for (int32_t i = 0; i < processed; ++i) {
        const uint32_t buffer = Device().Unqueue(source);
        ++buffersConsumed;
        if (state == 3 || FillBuffer(buffer, looping) == 0) {
            state = 3;
        } else {
            Device().Queue(source, 1, &buffer);
        }
    }
    if (Device().GetState(source) == EAudioState::Stopped) {
        if (state == 3) {
            Close();
            EndActive();
        } else {
            // The source ran dry before this pass refilled it, and queueing alone does not restart
            // a stopped source.
            Device().Play(source);
        }
    }
}

// Drops the queued blocks so that the old position is not heard further, and counts consumed
// blocks from zero again because the track position now starts at the new offset.
void SOggChannel::Seek(int32_t milliseconds) {
    if (!Open()) return;
    const EAudioState sourceState = Device().GetState(source);
    StopAndUnqueue(source);
    buffersConsumed = 0;
    ov_time_seek_page(&vf, milliseconds);
    FillAndQueue(state == 2);
    // The refill closes the channel when there is nothing to decode at the new position.
    if (!Open()) return;
    Device().SetInt(source, EAudioInt::SampleOffset, 0);
    // The refill always starts the source, so one that was paused has to be paused again.
    if (sourceState == EAudioState::Paused) Device().Pause(source);
}

int32_t StreamThreadRun(Thread* record) {
    COggStreamThread* self = static_cast<COggStreamThread*>(record->data);
    for (;;) {
        const int64_t passStart = Timer_GetMicroseconds();
        bool quit = false;
        {
            // Held only while commands are copied and cleared; decoding under it would make the
            // game's calls wait for a whole pass.
            MutexGuard lock(self->mutex);
            for (size_t i = 0; i < self->channels.size(); ++i) {
                SOggChannel& channel = self->channels[i];
                self->commands[i] = channel.command;
                channel.command = 0;
                if (self->commands[i] & (kCommandPlay | kCommandSeek)) {
                    if (self->commands[i] & kCommandPlay) channel.sound = channel.pending;
                    channel.seekMilliseconds = int32_t(channel.startPosition * 1000.0f);
                }
            }
            quit = self->quit;
        }
        if (quit) break;
        for (size_t i = 0; i < self->channels.size(); ++i) {
            SOggChannel& channel = self->channels[i];
            const uint8_t command = self->commands[i];
            // An idle channel costs nothing more; a closed one goes on only when it has a command.
            if (command == 0 && !channel.Open()) continue;
            if ((command & kCommandPlay) || command == kCommandStop) {
                if (channel.Open()) channel.Close();
                if (command == kCommandStop) {
                    channel.EndActive();
                    continue;
                }
            }
            // A play with an offset opens the sound and seeks before its first block is decoded; a
            // seek alone moves the stream already open.
            if (command & kCommandPlay) {
                channel.Start((command & kCommandLoop) != 0,
                              (command & kCommandSeek) ? channel.seekMilliseconds : 0);
            } else if (command & kCommandSeek) {
                channel.Seek(channel.seekMilliseconds);
            }
            if (channel.Open()) channel.Refill(channel.state == 2);
        }
        // Pairs with the acquire load in COggAudio_FewestStreamPasses: whoever sees the new count
        // also sees what this pass wrote.
        self->passes.fetch_add(1, std::memory_order_release);
        const int32_t elapsed = int32_t((Timer_GetMicroseconds() - passStart) / 1000);
        if (kPassMilliseconds - elapsed > 0) thread_sleep(kPassMilliseconds - elapsed);
    }
    // The decoders are closed here, on the thread that used them, so after the join only the
    // device buffers are left to delete.
    for (SOggChannel& channel : self->channels) {
        if (channel.Open()) channel.Close();
        channel.EndActive();
    }
    return 0;
}

// The stream thread serving a source, started on first use; null when it cannot run.
COggStreamThread* ThreadFor(int32_t sourceIndex) {
    if (sourceIndex < 0 || sourceIndex >= g_ogg.sourcesServed || g_ogg.threads.empty()) return nullptr;
    const int32_t t = sourceIndex % g_ogg.threadCount;
    COggStreamThread* self = g_ogg.threads[size_t(t)].get();
    if (self->started) return self;
    const int32_t count = g_ogg.sourcesServed / g_ogg.threadCount;
    // The thread's last source must exist: with 8 sources and 4 threads, thread 3 serves 3 and 3 +
    // 4 * 1 = 7.
    if (count <= 0 || t + g_ogg.threadCount * (count - 1) >= g_ogg.sourceCount) return nullptr;
    // Built at full size in one go: a channel holds an atomic and cannot be moved, and the thread
    // works on the elements in place.
    self->channels = std::vector<SOggChannel>(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        SOggChannel& channel = self->channels[size_t(i)];
        channel.sourceIndex = t + g_ogg.threadCount * i;
        channel.source = Audio_Source(channel.sourceIndex);
        channel.owner = self;
        // Reports an error left by earlier calls, so that the next check speaks only for the
        // buffers made here.
        Audio_CheckError("SOggChannel before alGenBuffers");
        Device().GenBuffers(2, channel.buffers);
        Audio_CheckError("SOggChannel alGenBuffers");
    }
    self->index = t;
    self->commands.assign(size_t(count), 0);
    self->mutex = mutex_create("OggMutex");
    // The log shares the channels' mutex, so nothing may be logged while that mutex is held.
    self->log.mutex = self->mutex;
    self->quit = false;
    if (!thread_start(&self->thread, StreamThreadRun, self)) {
        Out().Output("Error %d creating ogg thread\n", int(self->thread.error));
        // Undoes the set-up; started stays false, so a later call can try again.
        for (SOggChannel& channel : self->channels) Device().DeleteBuffers(2, channel.buffers);
        self->channels.clear();
        mutex_destroy(self->mutex);
        self->mutex = nullptr;
        return nullptr;
    }
    self->started = true;
    return self;
}

// Goes through ThreadFor, so asking for a channel can start its thread. The owner is set only when
// a channel is returned.
SOggChannel* ChannelFor(int32_t sourceIndex, COggStreamThread** owner) {
    COggStreamThread* self = ThreadFor(sourceIndex);
    if (!self) return nullptr;
    *owner = self;
    return &self->channels[size_t(sourceIndex / g_ogg.threadCount)];
}

void FlushMessages(COggStreamThread* self) { self->log.Flush(self->index); }

}  // namespace

// Keeps the text until the next flush. A message is cut at 255 characters, and one that would take
// the waiting text past 2047 is dropped whole.
void ogg::OggLog::Log(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    MutexGuard lock(mutex);
    if (messages.size() + strlen(text) <= kMessageRoom) messages += text;
}

void ogg::OggLog::Flush(int32_t index) {
    MutexGuard lock(mutex);
    if (messages.empty()) return;
    Console_Main().Output("(%d): %s", index, messages.c_str());
    messages.clear();
}

// The thread count must not be zero. Sources that do not divide evenly are left unserved: 30
// sources on 4 threads give 4 * 7 = 28, so 28 and 29 cannot stream. Running threads must be shut
// down first, as their records are freed here.
void COggAudio_Init(int32_t threads, int32_t sources) {
    g_ogg.threadCount = threads;
    g_ogg.sourceCount = sources;
    g_ogg.sourcesServed = threads * (sources / threads);
    g_ogg.threads.clear();
    for (int32_t t = 0; t < threads; ++t) g_ogg.threads.push_back(std::make_unique<COggStreamThread>());
}

// Posts the play and returns the channel's index within its thread, or -1 when the sound has no
// file or the source no thread. A second play before the next pass replaces the first.
int32_t COggAudio_PlaySound(int32_t sourceIndex, CAudioSound* sound, bool loop, float startSeconds, uint32_t mask) {
    if (sound->streamed && sound->filePath.empty()) {
        Out().Output("COggAudio::PlaySound- could not find audio file for sound %s\n", sound->name.c_str());
        return -1;
    }
    COggStreamThread* owner = nullptr;
    SOggChannel* channel = ChannelFor(sourceIndex, &owner);
    if (!channel) return -1;
    MutexGuard lock(owner->mutex);
    channel->command = kCommandPlay | (loop ? kCommandLoop : 0);
    if (startSeconds > 0.0f) {
        channel->command |= kCommandSeek;
        channel->startPosition = startSeconds;
    } else {
        channel->startPosition = 0.0f;
    }
    channel->pending = sound;
    channel->listenerMask = mask;
    // Set here and not by the thread, or a tick that came before the next pass would take the
    // voice for finished and release it.
    channel->active = true;
    channel->buffersConsumed = 0;
    return sourceIndex / g_ogg.threadCount;
}

void COggAudio_StopChannel(int32_t sourceIndex) {
    COggStreamThread* owner = nullptr;
    if (SOggChannel* channel = ChannelFor(sourceIndex, &owner)) {
        MutexGuard lock(owner->mutex);
        // Replaces a play not yet taken, which then never starts. The channel stays active until
        // the thread has closed it.
        channel->command = kCommandStop;
    }
}

void COggAudio_SeekChannel(int32_t sourceIndex, float seconds) {
    COggStreamThread* owner = nullptr;
    if (SOggChannel* channel = ChannelFor(sourceIndex, &owner)) {
        MutexGuard lock(owner->mutex);
        // Added to the waiting command, so a play posted just before still happens and begins at
        // this position.
        channel->command |= kCommandSeek;
        channel->startPosition = seconds;
    }
}

// Acts on the source directly, without a command. A paused source is not stopped, so the refill
// does not start it again.
void COggAudio_PauseChannel(int32_t sourceIndex) {
    const uint32_t source = Audio_Source(sourceIndex);
    if (Device().GetState(source) == EAudioState::Playing) Device().Pause(source);
}

void COggAudio_ResumeChannel(int32_t sourceIndex) {
    const uint32_t source = Audio_Source(sourceIndex);
    // Only a paused source is played, since playing one that already sounds would start it over.
    if (Device().GetState(source) == EAudioState::Paused) Device().Play(source);
}

bool COggAudio_ChannelPosition(int32_t sourceIndex, int32_t* buffersConsumed, float* startSeconds) {
    if (sourceIndex < 0 || sourceIndex >= g_ogg.sourcesServed || g_ogg.threads.empty()) return false;
    COggStreamThread* self = g_ogg.threads[size_t(sourceIndex % g_ogg.threadCount)].get();
    // Unlike ChannelFor, asking for a position never starts a thread.
    if (!self->started) return false;
    SOggChannel& channel = self->channels[size_t(sourceIndex / g_ogg.threadCount)];
    MutexGuard lock(self->mutex);
    *buffersConsumed = channel.buffersConsumed;
    *startSeconds = channel.startPosition;
    return true;
}

void COggAudio_Tick(std::vector<std::unique_ptr<CAudioVoice>>& voices) {
    for (auto& entry : g_ogg.threads) {
        COggStreamThread* self = entry.get();
        if (!self->started) continue;
        FlushMessages(self);
        for (SOggChannel& channel : self->channels) {
            // Source indices rise along the channels, so the rest are past the end too.
            if (channel.sourceIndex >= int32_t(voices.size())) break;
            CAudioVoice* voice = voices[size_t(channel.sourceIndex)].get();
            // Voices that are not decoded by a stream are left alone; the channel's flag says
            // nothing about them.
            if (!voice->active || !voice->decoded) continue;
            bool playing = false;
            {
                MutexGuard lock(self->mutex);
                playing = channel.active;
            }
            if (!playing) Audio_ReleaseVoice(voice);
        }
    }
    SyncGroups_Tick();
}

uint32_t COggAudio_FewestStreamPasses() {
    // Stays at the largest value when no thread runs, so a caller waiting for passes has nothing
    // to wait for.
    uint32_t fewest = UINT32_MAX;
    for (const auto& self : g_ogg.threads) {
        if (self->started) fewest = std::min(fewest, self->passes.load(std::memory_order_acquire));
    }
    return fewest;
}

int32_t COggAudio_SourcesServed() { return g_ogg.sourcesServed; }

// The order matters: join the thread, which closes its streams and frees the buffers from their
// sources; print its last messages while the mutex exists; then delete the buffers, channels and
// mutex.
void COggAudio_Shutdown() {
    for (auto& entry : g_ogg.threads) {
        COggStreamThread* self = entry.get();
        if (!self->started) continue;
        {
            MutexGuard lock(self->mutex);
            self->quit = true;
        }
        thread_wait(&self->thread);
        FlushMessages(self);
        for (SOggChannel& channel : self->channels) Device().DeleteBuffers(2, channel.buffers);
        self->channels.clear();
        mutex_destroy(self->mutex);
        self->mutex = nullptr;
        self->started = false;
    }
    g_ogg.threads.clear();
    // With no sources served, later plays, stops and seeks find no channel and do nothing.
    g_ogg.sourcesServed = 0;
    SyncGroups_ShutdownAll();
}

// Fills in the format and length by opening the sound briefly. For a streamed sound it also finds
// the file path, without which the sound cannot be played; if the file is missing, the path stays
// empty.
void COggAudio_ReadInfo(CAudioSound* sound) {
    if (sound->streamed && sound->filePath.empty()) {
        const std::string path = bundle_path_resolve(sound->name.c_str());
        if (!LoadSave_BundleFileExists(sound->name.c_str())) {
            Out().Output("can't find file for %s at %s\n", sound->name.c_str(), path.c_str());
            return;
        }
        sound->filePath = path;
    }
    OggVorbis_File vf{};
    OggMemory memory;
    auto log = [](const char* format, auto... args) { Out().Output(format, args...); };
    if (!OpenSound(sound, &vf, &memory, log)) return;
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    sound->sampleRate = int32_t(info->rate);
    sound->channels = info->channels;
    sound->totalSamples = total;
    // The total counts samples per channel, so 88200 at a rate of 44100 is 2 seconds, mono or
    // stereo. A stream that cannot tell its total gets length 0.
    sound->length = total == OV_EINVAL ? 0.0f : float(double(total) / double(info->rate));
    ov_clear(&vf);
}

// Decodes the whole sound held in memory into a new device buffer and returns its name, or 0 when
// the sound cannot be opened or its size is refused.
uint32_t DecompressOgg(CAudioSound* sound) {
    Out().Output("Decoding ogg %s ...\n", sound->name.c_str());
    OggVorbis_File vf{};
    OggMemory memory{sound->compressedData, sound->compressedData ? sound->compressedLength : 0, 0};
    const int opened = ov_open_callbacks(&memory, &vf, nullptr, 0, kMemoryCallbacks);
    if (opened < 0) {
        Out().Output("Error %d opening ogg stream for %s\n", opened, sound->name.c_str());
        return 0;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const int channels = info ? info->channels : 0;
    // Bytes per 16-bit frame, 2 for mono and 4 for stereo: 441000 stereo frames need 1764000
    // bytes.
    const int64_t frameBytes = channels == 1 ? 2 : 4;
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    const int64_t size = total > 0 ? total * frameBytes : 0;
    // Checked before the memory is taken; the limit also keeps the sizes below within an int.
    if (!info || channels < 1 || channels > 2 || info->rate <= 0 || size <= 0 || size > kMaxDecodedBytes) {
        Out().Output("ERROR: failed to allocate buffer of %d bytes for sound %s\n", int32_t(size), sound->name.c_str());
        ov_clear(&vf);
        return 0;
    }
    std::vector<char> pcm(static_cast<size_t>(size));
    int64_t decoded = 0;
    while (decoded < size) {
        int bitstream = 0;
        const long result = ov_read(&vf, pcm.data() + decoded, int(size - decoded), &bitstream);
        if (result < 0) {
            Out().Output("ov_read error: %d\n", int(result));
            break;
        }
        if (result == 0) break;
        decoded += result;
    }
    // A sound that ends early is reported, but what was decoded is still used.
    if (decoded != size) {
        Out().Output("Ogg unexpected decompressed size: %d (expected: %d)\n", int32_t(decoded), int32_t(size));
    }
    uint32_t buffer = 0;
    Device().GenBuffers(1, &buffer);
    // Rounded down to whole frames, as the device expects: 1003 bytes of stereo become 1000.
    Device().BufferData(buffer, FormatOf(channels), pcm.data(), int32_t(decoded - decoded % frameBytes),
                        int32_t(info->rate));
    Audio_CheckError("DecompressOgg: alBufferData");
    ov_clear(&vf);
    return buffer;
}
