// Sync groups: sets of decoded sounds that one thread decodes and mixes into one device source, so
// that they stay sample-locked (music stems faded in and out by their gains).
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Base/Timer.h"
#include "Files/Support/LoadSave.h"
#include "Files/Sound/Audio_DebugPanel.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_OggShared.h"
#include "Platform/Thread.h"

using namespace ogg;

namespace {

// Calls on a group leave its decoders alone: they set request flags and pending sounds under the
// group's mutex, and the group's own thread takes these over at the start of its next pass. That
// thread opens the streams, keeps two device buffers queued and mixes each refill at the position
// given by one shared frame counter, which is what holds the sounds together. Sounds are opened
// when playback starts, so they have to be added before the group is started. A group whose start
// fails marks itself ended, and the per-frame tick then joins its thread and frees it.
constexpr int32_t kPassMilliseconds = 16;
constexpr float kSilentGain = 0.01f;
constexpr int32_t kBlockValues = kOggBlockBytes / 2;  // 16-bit values in one mix block

struct SSyncChannel {
    OggVorbis_File vf{};
    OggMemory memory;
    bool open = false;
    bool active = false;      // under the group's mutex
    bool playRequest = false;  // under the group's mutex
    // The caller's side writes pending; the thread copies it to sound at the start of a pass.
    // Neither owns the sound, and the thread reads its gain for every block, so the sound must
    // outlive its use in the group.
    CAudioSound* pending = nullptr;
    CAudioSound* sound = nullptr;
    // The gain at which the last mixed block ended, where the next block's ramp begins.
    float previousGain = 1.0f;
    // Counted in frames (one value per output channel), the same unit as samplesDecoded, so the
    // two can be combined in a modulo.
    int64_t lengthSamples = 0;
    std::vector<int16_t> decoded = std::vector<int16_t>(kBlockValues);
    // What the overlay's display shows of the stream, written under the group's mutex when it
    // opens.
    struct Shown {
        bool open = false;
        int64_t bytes = 0;
        int32_t channels = 0, rate = 0;
        int64_t lengthSamples = 0;
    } shown;
};

struct COggSyncGroup {
    OggLog log;
    // Set by the thread when a start fails, whereas quit is set from outside by FreeGroup. Either
    // one makes the thread leave its loop, but the record stays until FreeGroup has joined the
    // thread.
    bool ended = false;
    bool quit = false;
    // Sized once at creation and not resized afterwards: an open decoder of an in-memory sound
    // keeps the address of its channel's memory record, which a reallocation would move.
    std::vector<SSyncChannel> channels;
    int32_t channelsUsed = 0;
    int32_t index = 0;
    // Written by the group's thread; the track position reads samplesQueued and the shape.
    std::atomic<int64_t> samplesQueued{0};
    // The frame at which the next block starts, counted from the start of playback and not wrapped
    // when the sounds loop.
    int64_t samplesDecoded = 0;
    std::atomic<int32_t> underruns{0};
    Mutex* mutex = nullptr;
    Thread thread;
    // One-shot requests: the thread swaps each with false under the mutex, so a request is served
    // once, and several of one kind made between two passes count as one.
    bool stopRequest = false, playRequest = false, pauseRequest = false, resumeRequest = false;
    bool loop = false;
    // What the callers last asked for, not the state of the device source.
    bool playing = false;
    std::vector<int16_t> mix[2] = {std::vector<int16_t>(kBlockValues), std::vector<int16_t>(kBlockValues)};
    uint32_t buffers[2] = {0, 0};
    uint32_t source = 0;
    int32_t currentMix = 0;
    // Set by the thread when it starts playing: the output shape, channel 0's.
    std::atomic<int32_t> outChannels{1};
    int32_t outRate = 44100;
    std::atomic<uint32_t> passes{0};  // passes completed, read by other threads

    // Frames in one block at two bytes a value: 16384 / (2 * 2) = 4096 for stereo, 16384 / (1 * 2)
    // = 8192 for mono.
    int32_t BlockFrames() const { return kOggBlockBytes / (outChannels * 2); }
};

// The list has no lock, and the group threads do not touch it. They hold plain pointers to their
// records, which stay valid when the vector grows because the records are allocated separately.
std::vector<std::unique_ptr<COggSyncGroup>> g_groups;

// Gives null both for an id out of range and for a slot whose group has been freed.
COggSyncGroup* Group(int32_t id) {
    return id >= 0 && id < int32_t(g_groups.size()) ? g_groups[size_t(id)].get() : nullptr;
}

void CloseChannel(COggSyncGroup* group, SSyncChannel& channel) {
    if (channel.open) ov_clear(&channel.vf);
    channel.open = false;
    // The decoder and the open flag are used by the group's thread alone; the lock is there for
    // active, which callers set.
    MutexGuard lock(group->mutex);
    channel.active = false;
}

// Decodes up to one block of the channel (looping at its end when the group loops).
int32_t DecodeBlock(COggSyncGroup* group, SSyncChannel& channel) {
    char* out = reinterpret_cast<char*>(channel.decoded.data());
    int32_t filled = 0;
    // Guards against an endless loop: a stream that gives no data straight after being rewound
    // ends the block. Any data read clears the flag, so a sound shorter than a block can wrap
    // several times within it.
    bool restarted = false;
    while (filled < kOggBlockBytes) {
        int bitstream = 0;
        // One ov_read usually returns far less than was asked for, hence the loop. With 10000
        // bytes left in a looping sound, the block gets those, then 6384 bytes from its beginning.
        const long result = ov_read(&channel.vf, out + filled, kOggBlockBytes - filled, &bitstream);
        if (result < 0) {
            group->log.Log("ov_read error: %d\n", int(result));
            break;
        }
        if (result == 0) {
            if (!group->loop || restarted || ov_raw_seek(&channel.vf, 0) != 0) break;
            restarted = true;
            continue;
        }
        restarted = false;
        filled += int32_t(result);
    }
    // The result counts 16-bit values, not bytes or frames: a full block gives 8192. After an
    // error it covers what was decoded before the error.
    return filled / 2;
}

// Adds the samples into the current mix buffer with a gain ramp from g0 to g1.
void Mix(COggSyncGroup* group, SSyncChannel& channel, int32_t count, float g0, float g1) {
    int16_t* mix = group->mix[group->currentMix].data();
    for (int32_t i = 0; i < count; ++i) {
        // The ramp keeps a gain change from being heard as a click. From 0 to 1 over 8192 values,
        // value 4096 is scaled by 0.5; g1 itself is reached where the next block begins.
        const float gain = g0 + (g1 - g0) * float(i) / float(count);
        const float value = float(mix[i]) + float(channel.decoded[size_t(i)]) * gain;
        // Clamped after each channel is added, because a sum beyond 16 bits would wrap into loud
        // noise: 30000 + 10000 becomes 32767.
        mix[i] = int16_t(std::clamp(value, -32767.0f, 32767.0f));
    }
    // Carried into the next block as its starting gain, so that consecutive ramps join without a
    // step.
    channel.previousGain = g1;
}

void MixAll(COggSyncGroup* group, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        SSyncChannel& channel = group->channels[size_t(i)];
        if (!channel.open || !channel.sound) continue;
        const float gain = channel.sound->gain;
        // Skips decoding only when both ends of the ramp are below 0.01. Going from 0.5 to 0 is
        // still mixed, so the fade-out is heard, and going from 0 to 0.5 is mixed as a fade-in.
        if (channel.previousGain < kSilentGain && gain < kSilentGain) continue;
        const int64_t position = channel.lengthSamples > 0 ? group->samplesDecoded % channel.lengthSamples : 0;
        // A channel that was skipped while silent has fallen behind, and this seek brings it back
        // in step with the others. With a length of 100000 frames and samplesDecoded at 102400, it
        // continues from frame 2400. A channel that kept up is already there and needs no seek.
        if (ov_pcm_tell(&channel.vf) != position) ov_pcm_seek(&channel.vf, position);
        const int32_t count = DecodeBlock(group, channel);
        // Nothing could be decoded, so the channel is closed and later blocks pass it over while
        // the others go on.
        if (count == 0) {
            CloseChannel(group, channel);
            continue;
        }
        Mix(group, channel, count, channel.previousGain, gain);
    }
}

void LoadMix(COggSyncGroup* group, uint32_t buffer) {
    // The whole block is uploaded however much was decoded; where no channel wrote, the cleared
    // mix plays as silence. This keeps each buffer exactly BlockFrames long, which the position
    // arithmetic relies on.
    Audio_Backend().BufferData(buffer, FormatOf(group->outChannels), group->mix[group->currentMix].data(),
                               kOggBlockBytes, group->outRate);
}

void ClearMix(COggSyncGroup* group) {
    std::fill(group->mix[group->currentMix].begin(), group->mix[group->currentMix].end(), int16_t(0));
}

// Opens channels 0 .. n - 1 and starts the group's source; false when a channel cannot be opened.
bool StartPlaying(COggSyncGroup* group, int32_t n) {
    // Mix adds to what is already in the buffer, so both have to start from silence.
    for (auto& buffer : group->mix) std::fill(buffer.begin(), buffer.end(), int16_t(0));
    group->samplesDecoded = 0;
    group->samplesQueued = 0;
    for (int32_t i = 0; i < n; ++i) {
        SSyncChannel& channel = group->channels[size_t(i)];
        if (!channel.sound) continue;
        // A group started again still has its streams from the last run open; they are released
        // before being opened anew from the beginning.
        if (channel.open) ov_clear(&channel.vf);
        channel.open = false;
        // Starting the ramp at the sound's current gain makes the first block play at that level
        // instead of fading in.
        channel.previousGain = channel.sound->gain;
        auto log = [group](const char* format, auto... args) { group->log.Log(format, args...); };
        // Channels opened before the failing one stay open here; the thread closes them when it
        // leaves its loop.
        if (!OpenSound(channel.sound, &channel.vf, &channel.memory, log)) return false;
        channel.open = true;
        channel.lengthSamples = ov_pcm_total(&channel.vf, -1);
        const vorbis_info* info = ov_info(&channel.vf, -1);
        if (i == 0) {
            group->outChannels = info->channels;
            group->outRate = int32_t(info->rate);
        }
        {
            MutexGuard lock(group->mutex);
            channel.shown = SSyncChannel::Shown{true, int64_t(ov_raw_total(&channel.vf, -1)), info->channels,
                                                int32_t(info->rate), channel.lengthSamples};
        }
    }
    group->currentMix = 0;
    MixAll(group, n);
    LoadMix(group, group->buffers[0]);
    // Has to move on before the second MixAll, which takes its stream positions from it. In stereo
    // the first block starts at frame 0 and the second at 4096, and the counter ends at 8192.
    group->samplesDecoded += group->BlockFrames();
    group->samplesQueued = group->samplesDecoded;
    group->currentMix = 1;
    MixAll(group, n);
    LoadMix(group, group->buffers[1]);
    group->samplesDecoded += group->BlockFrames();
    group->samplesQueued = group->samplesDecoded;
    group->currentMix = 0;
    CAudioBackend& device = Audio_Backend();
    // Both buffers are filled before either is queued, so playback begins with two full blocks in
    // hand.
    device.Queue(group->source, 2, group->buffers);
    device.Play(group->source);
    device.SetFloat(group->source, EAudioFloat::Gain, 1.0f);
    return true;
}

void Refill(COggSyncGroup* group, int32_t n) {
    CAudioBackend& device = Audio_Backend();
    const int32_t processed = device.GetInt(group->source, EAudioInt::Processed);
    for (int32_t i = 0; i < processed; ++i) {
        // The buffer just played through is the one filled and queued again, so the group needs no
        // more than its two buffers.
        const uint32_t buffer = device.Unqueue(group->source);
        group->samplesQueued = group->samplesDecoded + group->BlockFrames();
        ClearMix(group);
        MixAll(group, n);
        LoadMix(group, buffer);
        group->currentMix ^= 1;
        // Advanced only after MixAll, which needs the start of this block, not its end. With 8192
        // frames decoded in stereo, the block is mixed from 8192 and the counter then becomes
        // 12288.
        group->samplesDecoded = group->samplesQueued;
        device.Queue(group->source, 1, &buffer);
    }
}

int32_t SyncThreadRun(Thread* record) {
    COggSyncGroup* group = static_cast<COggSyncGroup*>(record->data);
    CAudioBackend& device = Audio_Backend();
    int32_t n = 0;
    for (;;) {
        const int64_t passStart = Timer_GetMicroseconds();
        bool stop = false, play = false, pause = false, resume = false, ended = false, quit = false;
        {
            // Requests are copied out and the lock is released before any decoding or device call,
            // so callers do not wait for a block to be mixed.
            MutexGuard lock(group->mutex);
            std::swap(stop, group->stopRequest);
            std::swap(play, group->playRequest);
            std::swap(pause, group->pauseRequest);
            std::swap(resume, group->resumeRequest);
            ended = group->ended;
            quit = group->quit;
            for (SSyncChannel& channel : group->channels) {
                if (!channel.playRequest) continue;
                channel.playRequest = false;
                channel.sound = channel.pending;
            }
        }
        if (ended || quit) break;
        EAudioState state = device.GetState(group->source);
        if (play) {
            if (state == EAudioState::Playing) {
                group->log.Log("OggSyncThread already playing, ignoring new play request\n");
                continue;
            }
            // One past the highest channel that has a sound, which is how many channels MixAll
            // goes through. It stays 0 while the group is not playing.
            n = 0;
            for (int32_t i = 0; i < int32_t(group->channels.size()); ++i) {
                if (group->channels[size_t(i)].sound) n = i + 1;
            }
            if (!StartPlaying(group, n)) {
                group->log.Log("failed to open stream file!");
                MutexGuard lock(group->mutex);
                // The next pass sees this flag and leaves the loop. The thread cannot free the
                // group itself, as someone else has to join it first.
                group->ended = true;
                continue;
            }
            state = device.GetState(group->source);
        }
        bool underrun = false;
        if (stop) {
            StopAndUnqueue(group->source);
            // Without this the stopped source would be taken for an underrun on the next pass and
            // started again.
            n = 0;
        } else if (n > 0 && state == EAudioState::Stopped) {
            // The source stopped without being asked to: it ran through both buffers before they
            // were refilled. Refill queues them again, and the source has to be restarted by hand
            // because queueing does not do it. A paused source reports Paused and does not come
            // here.
            underrun = true;
            ++group->underruns;
        }
        if (n > 0 && (state == EAudioState::Playing || underrun)) {
            Refill(group, n);
            if (underrun) device.Play(group->source);
        }
        if (pause && state == EAudioState::Playing) device.Pause(group->source);
        if (resume && state == EAudioState::Paused) device.Play(group->source);
        // The release order pairs with the acquire in Audio_FewestSyncGroupPasses: whoever reads
        // the new count also sees what this pass did.
        group->passes.fetch_add(1, std::memory_order_release);
        const int32_t elapsed = int32_t((Timer_GetMicroseconds() - passStart) / 1000);
        // Sleeps for what is left of 16 ms: 11 after a pass of 5, none after one of 20. A stereo
        // block at 44100 Hz lasts about 93 ms, so there are several passes for each block played.
        if (kPassMilliseconds - elapsed > 0) thread_sleep(kPassMilliseconds - elapsed);
    }
    StopAndUnqueue(group->source);
    for (SSyncChannel& channel : group->channels) {
        if (channel.open) ov_clear(&channel.vf);
        channel.open = false;
    }
    return 0;
}

void FreeGroup(int32_t id) {
    COggSyncGroup* group = Group(id);
    if (!group) return;
    {
        MutexGuard lock(group->mutex);
        group->quit = true;
    }
    // The thread uses the source, the buffers and the mutex until it returns, so all of them must
    // outlast this wait. The log shares the group's mutex and is therefore flushed before that is
    // destroyed.
    thread_wait(&group->thread);
    group->log.Flush(group->index);
    Audio_Backend().DeleteSources(1, &group->source);
    Audio_Backend().DeleteBuffers(2, group->buffers);
    mutex_destroy(group->mutex);
    g_groups[size_t(id)].reset();
}

// A request flag of a group set under its mutex.
void Request(int32_t id, bool COggSyncGroup::*flag) {
    if (COggSyncGroup* group = Audio_Enabled() ? Group(id) : nullptr) {
        MutexGuard lock(group->mutex);
        group->*flag = true;
    }
}

}  // namespace

namespace {
int32_t g_debugGroup = -1;
}  // namespace

void Audio_SetDebugSyncGroup(int32_t id) { g_debugGroup = id; }
int32_t Audio_DebugSyncGroup() { return g_debugGroup; }

void COggAudio_DrawSyncGroupDebug(const AudioPanelDrawer& d) {
    if (!d.printOutlined || !d.fillRect) return;
    constexpr uint32_t kOutline = 0xFF000000u, kWhite = 0xFFFFFFFFu, kGrey = 0xFF808080u, kRed = 0xFF0000FFu;
    constexpr uint32_t kBar = 0xFFFFFFFFu, kMarker = 0xFFFF0000u;
    char line[512];
    float y = 100.0f;
    const int32_t count = int32_t(g_groups.size());
    COggSyncGroup* group = g_debugGroup >= 0 ? Group(g_debugGroup) : nullptr;
    if (!group) {
        snprintf(line, sizeof line, "Audio Sync Count %d", count);
        d.printOutlined(10.0f, y, line, kOutline, kWhite);
        return;
    }
    CAudioBackend& device = Audio_Backend();
    const EAudioState state = device.GetState(group->source);
    const int32_t queued = device.GetInt(group->source, EAudioInt::Queued);
    const int32_t offset = device.GetInt(group->source, EAudioInt::SampleOffset);
    snprintf(line, sizeof line, "Audio Sync Count %d Debug %d, %d channels, %d fails", count, g_debugGroup,
             group->channelsUsed, group->underruns.load());
    d.printOutlined(10.0f, y, line, kOutline, kWhite);
    y += d.lineHeight;
    // One bar per queued buffer; the first carries the play position within it.
    const float frames = float(group->BlockFrames());
    for (int32_t j = 0; j < queued; ++j) {
        const float x = 10.0f + 105.0f * float(j);
        d.fillRect(x, y, 100.0f, d.lineHeight, kBar);
        // The offset counts from the start of the queue and can run into the second buffer before
        // the first is taken off; the modulo folds it back onto one bar. Offset 1024 of 4096
        // frames puts the marker 25 units into the bar.
        if (j == 0 && frames > 0.0f) d.fillRect(x + 100.0f * float(offset % int32_t(frames)) / frames, y, 1.0f,
                                                d.lineHeight, kMarker);
    }
    y += d.lineHeight;
    snprintf(line, sizeof line, "%d buffers queued", int32_t(queued));
    d.printOutlined(10.0f, y, line, kOutline, kWhite);
    y += d.lineHeight;
    // From here on fields are read that the thread writes under this mutex. The stream's shape
    // comes from the copy in shown, as the decoder itself belongs to the thread.
    MutexGuard lock(group->mutex);
    const int64_t decoded = group->samplesQueued.load();
    for (size_t c = 0; c < group->channels.size(); ++c) {
        const SSyncChannel& channel = group->channels[c];
        const CAudioSound* sound = channel.sound ? channel.sound : channel.pending;
        const SSyncChannel::Shown& shown = channel.shown;
        const long long position = shown.lengthSamples > 0 ? (long long)(decoded % shown.lengthSamples) : 0;
        snprintf(line, sizeof line, "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)", int32_t(c),
                 sound ? sound->name.c_str() : "NULL", (long long)shown.bytes, shown.channels, shown.rate,
                 (long long)shown.lengthSamples, position);
        // Red while the source is not playing, white for a sound loud enough to be mixed, grey for
        // a silent or empty channel.
        const uint32_t colour =
            state != EAudioState::Playing ? kRed : (sound && sound->gain > kSilentGain ? kWhite : kGrey);
        d.printOutlined(10.0f, y, line, kOutline, colour);
        y += d.lineHeight;
    }
}

uint32_t Audio_FewestSyncGroupPasses() {
    uint32_t fewest = UINT32_MAX;
    for (const auto& group : g_groups) {
        if (group) fewest = std::min(fewest, group->passes.load(std::memory_order_acquire));
    }
    return fewest;
}

int32_t Audio_CreateSyncGroup(bool loop) {
    if (!Audio_Enabled()) return -1;
    auto group = std::make_unique<COggSyncGroup>();
    group->loop = loop;
    size_t slot = 0;
    while (slot < g_groups.size() && g_groups[slot]) ++slot;
    // Grows eight slots at a time, so the size of the list is the number of slots and not of live
    // groups.
    if (slot == g_groups.size()) g_groups.resize(g_groups.size() + 8);
    group->index = int32_t(slot);
    // A quarter of the served sources, but at least one: 32 sources give 8 channels.
    group->channels = std::vector<SSyncChannel>(size_t(std::max(1, COggAudio_SourcesServed() / 4)));
    CAudioBackend& device = Audio_Backend();
    device.GenSources(1, &group->source);
    // Silent until StartPlaying raises the gain to 1; the sounds' own gains are applied in the
    // mix.
    device.SetFloat(group->source, EAudioFloat::Gain, 0.0f);
    // Being relative to the listener keeps the music in place when the listener moves.
    device.SetInt(group->source, EAudioInt::Relative, 1);
    device.GenBuffers(2, group->buffers);
    group->mutex = mutex_create("OggMutex");
    group->log.mutex = group->mutex;
    COggSyncGroup* record = group.get();
    g_groups[slot] = std::move(group);
    // The thread starts last, when the record is complete and in its slot. If it cannot start,
    // everything is undone here rather than by FreeGroup, which would wait for a thread that does
    // not exist.
    if (!thread_start(&record->thread, SyncThreadRun, record)) {
        Console_Main().Output("Error %d creating ogg thread\n", int(record->thread.error));
        device.DeleteSources(1, &record->source);
        device.DeleteBuffers(2, record->buffers);
        mutex_destroy(record->mutex);
        g_groups[slot].reset();
        return -1;
    }
    Audio_CheckError("Audio_CreateSyncGroup");
    return int32_t(slot);
}

void Audio_DestroySyncGroup(int32_t id) {
    if (Audio_Enabled()) FreeGroup(id);
}

int32_t Audio_PlayInSyncGroup(int32_t id, int32_t soundId) {
    if (!Audio_Enabled()) return -1;
    CAudioSound* sound = Audio_GetSound(soundId);
    if (!sound) {
        Console_Main().Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!sound->Decoded()) {
        Console_Main().Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!AudioGroupIsLoaded(sound->group)) {
        Console_Main().Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId), sound->group);
        return -1;
    }
    if (sound->streamed && sound->filePath.empty() && LoadSave_BundleFileExists(sound->name.c_str())) {
        // The path is settled before the sound is handed over, since OpenSound on the group's
        // thread opens filePath as it stands.
        sound->filePath = bundle_path_resolve(sound->name.c_str());
    }
    if (sound->streamed && sound->filePath.empty()) {
        Console_Main().Output("COggAudio::PlaySound- could not find audio file for sound %s\n", sound->name.c_str());
        return -1;
    }
    COggSyncGroup* group = Group(id);
    if (!group) return 0;
    if (group->channelsUsed >= int32_t(group->channels.size())) {
        Console_Main().Output("Too many sounds added to sync group, not adding this one.\n");
        return -1;
    }
    // Channels are handed out upwards from 0 and not given back, so a group keeps its sounds until
    // it is destroyed. A sound added during playback has no open stream and stays unheard until
    // the group is next started.
    const int32_t channel = group->channelsUsed++;
    MutexGuard lock(group->mutex);
    SSyncChannel& record = group->channels[size_t(channel)];
    record.pending = sound;
    record.playRequest = true;
    record.active = true;
    return channel;
}

void Audio_StartSyncGroup(int32_t id) {
    COggSyncGroup* group = Audio_Enabled() ? Group(id) : nullptr;
    if (!group || group->channelsUsed <= 0) return;
    MutexGuard lock(group->mutex);
    group->playRequest = true;
    group->playing = true;
}

void Audio_StopSyncGroup(int32_t id) {
    COggSyncGroup* group = Audio_Enabled() ? Group(id) : nullptr;
    if (!group) return;
    MutexGuard lock(group->mutex);
    group->stopRequest = true;
    group->playing = false;
}

void Audio_PauseSyncGroup(int32_t id) { Request(id, &COggSyncGroup::pauseRequest); }
void Audio_ResumeSyncGroup(int32_t id) { Request(id, &COggSyncGroup::resumeRequest); }

// Reports the last start or stop that was asked for, so it is true before the thread has acted on
// a start and stays true while the group is paused.
bool Audio_SyncGroupIsPlaying(int32_t id) {
    COggSyncGroup* group = Audio_Enabled() ? Group(id) : nullptr;
    if (!group) return false;
    MutexGuard lock(group->mutex);
    return group->playing;
}

float Audio_SyncGroupGetTrackPos(int32_t id) {
    COggSyncGroup* group = Audio_Enabled() ? Group(id) : nullptr;
    if (!group) return -1.0f;
    // Uses pending because it is set as soon as the sound is added, before the thread has taken it
    // over.
    CAudioSound* sound = group->channels.empty() ? nullptr : group->channels[0].pending;
    int32_t rate = 44100;
    if (sound) {
        if (sound->sampleRate <= 0) COggAudio_ReadInfo(sound);
        if (sound->sampleRate > 0) rate = sound->sampleRate;
    }
    const int32_t offset = Audio_Backend().GetInt(group->source, EAudioInt::SampleOffset);
    const int32_t queued = Audio_Backend().GetInt(group->source, EAudioInt::Queued);
    // The offset counts from the first buffer still queued: the samples before it are those queued
    // so far less the blocks still waiting in the queue.
    const int64_t samplesQueued = group->samplesQueued;
    const int64_t blockFrames = group->BlockFrames();
    // With 12288 frames queued so far, two stereo blocks of 4096 still in the queue and an offset
    // of 1000, 4096 + 1000 = 5096 frames have played, or about 0.116 s at 44100 Hz. The result
    // keeps rising when the group loops.
    const int64_t played = std::max<int64_t>(0, samplesQueued - int64_t(queued) * blockFrames) + offset;
    return float(double(played) / rate);
}

void SyncGroups_Tick() {
    for (size_t i = 0; i < g_groups.size(); ++i) {
        COggSyncGroup* group = g_groups[i].get();
        if (!group) continue;
        group->log.Flush(group->index);
        bool ended = false;
        {
            MutexGuard lock(group->mutex);
            ended = group->ended;
        }
        // Called after the lock is released, because FreeGroup takes the same mutex and then
        // destroys it.
        if (ended) FreeGroup(int32_t(i));
    }
}

void SyncGroups_ShutdownAll() {
    for (size_t i = 0; i < g_groups.size(); ++i) FreeGroup(int32_t(i));
    g_groups.clear();
}
