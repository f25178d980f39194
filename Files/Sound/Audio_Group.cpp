/*
 * Builds the sound assets and audio groups from the game data's chunks and moves groups between
 * unloaded, loading, loaded and unloading. Audio_Load and AudioGroup_Load must run before
 * Audio_WAVs, which hands out the sounds' bytes by group, and Audio_PrepareSounds before
 * AudioGroupLoad, which refuses a group whose sounds were not counted. A load reads the group's
 * file, starts a thread that prepares the sounds and leaves the change to loaded to
 * AudioGroup_Tick. Sounds point into the game data or the group's file image and do not own those
 * bytes.
 */
#include "Files/Sound/Audio_Group.h"


#include <cstdio>
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Support/LoadSave.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Sound_Record.h"
#include "Platform/MemoryManager.h"
#include "Platform/Thread.h"

namespace {

constexpr uint32_t kMaxAssets = 100000;  // ids from 100000 name other kinds of sound

// Indexed by CAudioGroup::state, so the order is fixed. AudioGroupLoad takes a group from 0 to 1,
// AudioGroupUnload from 2 to 3, and AudioGroup_Tick from 1 to 2 and from 3 to 0.
const char* const kStateNames[] = {"Unloaded", "Loading...", "Loaded", "Unloading..."};

struct CAudioGroup {
    int32_t state = 0;
    int32_t index = 0;
    int32_t soundCount = 0;
    // The fill position in sounds while AssignSounds runs.
    int32_t listed = 0;
    // Belongs to the loader thread while that runs; progress is what other threads read.
    int32_t loaded = 0;
    int32_t progress = 0;  // under the loader's mutex
    // Owned by the group. The data of its sounds points into it, so AudioGroup_Tick frees it only
    // when no voice of the group is left.
    uint8_t* fileImage = nullptr;
    std::string name;
    std::unique_ptr<Thread> loader;
    std::vector<CAudioSound*> sounds;
};

std::vector<std::unique_ptr<CAudioGroup>> g_groups;

tagIConsole& Out() { return Console_Main(); }

void SetState(CAudioGroup* group, int32_t state) {
    group->state = state;
    Out().Output("Audio group %d -> %s\n", group->index, kStateNames[state]);
}

CAudioGroup* Group(int32_t index) {
    return index >= 0 && index < int32_t(g_groups.size()) ? g_groups[size_t(index)].get() : nullptr;
}

void FreeImage(CAudioGroup* group) {
    if (group->fileImage) MemoryManager_Free(group->fileImage);
    group->fileImage = nullptr;
}

// The entry at an AUDO index: its bytes when the entry lies inside [start, end) of base.
bool EntryAt(const uint8_t* payload, uint32_t payloadSize, const uint8_t* base, uint64_t start, uint64_t end,
             int32_t audoIndex, const uint8_t** data, uint32_t* length, bool* damaged) {
    *data = nullptr;
    *length = 0;
    // The payload is a 32-bit count and then that many 32-bit offsets from base; an offset leads
    // to a 32-bit length followed by the bytes. A payload under 4 bytes counts as empty.
    const uint32_t count = payloadSize >= 4 ? Read_U32LE(payload) : 0;
    // The sum is taken in 64 bits: an index near the top of int32 from the sound record must not
    // wrap before it is checked against the payload.
    if (audoIndex < 0 || uint32_t(audoIndex) >= count || 4 + (uint64_t(audoIndex) + 1) * 4 > payloadSize) return true;
    // Index 2 reads the word at payload + 12, which the test above allows from a payload size of
    // 16.
    const uint32_t offset = Read_U32LE(payload + 4 + uint32_t(audoIndex) * 4);
    // An index outside the table or a zero offset means a sound without data, not damage, hence
    // true with a null pointer.
    if (offset == 0) return true;
    if (offset < start || uint64_t(offset) + 4 > end) {
        *damaged = true;
        return false;
    }
    // With end at 1000, offset 996 passes the test above but leaves room only for a length of 0.
    const uint32_t entryLength = Read_U32LE(base + offset);
    if (uint64_t(offset) + 4 + entryLength > end) {
        *damaged = true;
        return false;
    }
    *data = base + offset + 4;
    *length = entryLength;
    return true;
}

// Gives every sound of the group the bytes of its entry. False, with the index of the first
// entry that leaves the chunk, when an entry does.
bool AssignEntries(const uint8_t* payload, uint32_t payloadSize, const uint8_t* base, uint64_t start, uint64_t end,
                   int32_t groupIndex, int32_t* badIndex) {
    // Without groups each sound is moved to group 0, whatever its record said, so a call for group
    // 0 then serves them all.
    const bool noGroups = g_groups.empty();
    for (int32_t i = 0; i < Audio_AssetCount(); ++i) {
        CAudioSound* sound = Audio_GetSound(i);
        if (!sound) continue;
        if (noGroups) sound->group = 0;
        if (sound->group != groupIndex) continue;
        bool damaged = false;
        if (!EntryAt(payload, payloadSize, base, start, end, sound->audoIndex, &sound->data, &sound->dataLength,
                     &damaged)) {
            *badIndex = sound->audoIndex;
            return false;
        }
    }
    return true;
}

// Counts first, so that each list is sized once, and then fills the lists in id order. Starting
// the counts from zero lets it run again. A sound whose group index names no group ends up in no
// list.
void AssignSounds() {
    if (g_groups.empty()) return;
    for (auto& group : g_groups) {
        group->soundCount = 0;
        group->listed = 0;
    }
    for (int32_t i = 0; i < Audio_AssetCount(); ++i) {
        const CAudioSound* sound = Audio_GetSound(i);
        if (CAudioGroup* group = sound ? Group(sound->group) : nullptr) ++group->soundCount;
    }
    for (auto& group : g_groups) group->sounds.assign(size_t(group->soundCount), nullptr);
    for (int32_t i = 0; i < Audio_AssetCount(); ++i) {
        CAudioSound* sound = Audio_GetSound(i);
        CAudioGroup* group = sound ? Group(sound->group) : nullptr;
        if (group && group->listed < group->soundCount) group->sounds[size_t(group->listed++)] = sound;
    }
}

// Runs on the group's own thread and leaves the state alone: the group counts as loading until
// AudioGroup_Tick sees that the thread has ended.
int32_t LoaderThread(Thread* thread) {
    CAudioGroup* group = static_cast<CAudioGroup*>(thread->data);
    for (int32_t i = 0; i < Audio_AssetCount(); ++i) {
        CAudioSound* sound = Audio_GetSound(i);
        if (!sound || sound->group != group->index) continue;
        CAudioSound_Prepare(sound, group->index);
        ++group->loaded;
        // AudioGroupLoadProgress reads progress under this same mutex. With 3 sounds the value
        // goes 33, 66, 100.
        MutexGuard lock(thread->termMutex);
        group->progress = group->soundCount > 0 ? group->loaded * 100 / group->soundCount : 100;
    }
    return 0;
}

// Inactive voices are passed over, since a released voice can still carry the id of its last
// sound.
bool GroupHasNoVoices(int32_t index) {
    for (auto& voice : Audio_Voices()) {
        const CAudioSound* sound = voice->active ? Audio_GetSound(voice->soundId) : nullptr;
        if (sound && sound->group == index) return false;
    }
    return true;
}

}  // namespace

// ---- chunk readers -------------------------------------------------------------------------

bool Audio_Load(const GameChunk& chunk) {
    Console_StartUp().Output("Audio_Load()\n");
    uint32_t count = 0;
    if (!chunk.ListCount("sound", kMaxAssets, &count)) return false;
    Audio_SetAssetCount(int32_t(count));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = chunk.ListEntry(i);
        // An empty entry leaves its slot without a sound, so ids keep matching the list and loops
        // over the assets must test for null.
        if (offset == 0) continue;
        SoundRecord record;
        if (!Sound_ReadRecord(chunk, i, offset, false, &record)) return false;
        auto sound = std::make_unique<CAudioSound>();
        const uint32_t flags = record.kind;
        sound->name = record.file ? record.file : "";
        sound->gain = record.volume;
        sound->pitch = 1.0f;
        sound->group = int32_t(record.preloadOrGroup);
        sound->audoIndex = record.audoIndex;
        sound->deviceBuffer = 0;
        // Kind 0 sets neither flag, and 1 to 99 set both streamed and compressed. From 100 on, 100
        // sets both, 102 only compressed and 103 only decompressOnLoad; another value such as 101
        // sets none and takes the WAV path in CAudioSound_Prepare.
        if (flags < 100) {
            sound->streamed = sound->compressed = flags > 0;
        } else {
            sound->streamed = flags == 100;
            sound->compressed = flags == 100 || flags == 102;
            sound->decompressOnLoad = flags == 103;
        }
        Audio_SetAsset(int32_t(i), std::move(sound), record.name);
    }
    return true;
}

bool AudioGroup_Load(const GameChunk& chunk) {
    Console_StartUp().Output("AudioGroup_Load()\n");
    uint32_t count = 0;
    if (!chunk.ListCount("audio group", UINT32_MAX, &count)) return false;
    g_groups.clear();
    for (uint32_t i = 0; i < count; ++i) {
        auto group = std::make_unique<CAudioGroup>();
        group->index = int32_t(i);
        const uint32_t offset = chunk.ListEntry(i);
        // A zero offset still makes a group, with an empty name, so that group indices match the
        // list.
        if (offset != 0) {
            uint32_t reference = 0;
            bool valid = false;
            // valid also stays false when the reference itself cannot be read, so both failures
            // end in the message below.
            const char* name = GameData_U32(offset, &reference) ? GameData_String(reference, &valid) : nullptr;
            if (!valid) {
                GameData_Malformed(chunk.tag, "audio group %u: its name is not a text", i);
                g_groups.clear();
                return false;
            }
            group->name = name ? name : "";
        }
        g_groups.push_back(std::move(group));
    }
    return true;
}

bool Audio_WAVs(const GameChunk& chunk) {
    Console_StartUp().Output("Audio_WAVs()\n");
    uint32_t count = 0;
    if (!chunk.ListCount("audio", UINT32_MAX, &count)) return false;
    int32_t bad = 0;
    // Only group 0 is served from this chunk; the others get their bytes in AudioGroupLoad.
    // Offsets count from the start of the game data, so the limits are the chunk's place within
    // it.
    if (!AssignEntries(chunk.payload, chunk.size, GameData_Base(), chunk.offset, uint64_t(chunk.offset) + chunk.size,
                       0, &bad)) {
        GameData_Malformed(chunk.tag, "audio entry %d runs past the chunk", bad);
        return false;
    }
    return true;
}

// ---- preparing sounds ----------------------------------------------------------------------

void CAudioSound_Prepare(CAudioSound* sound, int32_t groupIndex) {
    // A sound without bytes, or a run without a device, is left as it is. The group test below
    // lets callers walk all assets, as those of other groups drop out there.
    if (!Audio_HasDevice() || !sound->data) return;
    if (g_groups.empty()) {
        sound->group = 0;
    } else if (sound->group != groupIndex) {
        return;
    }
    // Streamed sounds decode nothing here. They must be tested before compressed because
    // Audio_Load marks them as compressed too.
    if (sound->streamed) {
        sound->filePath.clear();
    } else if (sound->decompressOnLoad) {
        sound->compressedData = sound->data;
        sound->compressedLength = sound->dataLength;
        sound->deviceBuffer = DecompressOgg(sound);
    } else if (sound->compressed) {
        // Points at the same bytes as data without a copy, so those must last as long as the sound
        // is played from them.
        sound->compressedData = sound->data;
        sound->compressedLength = sound->dataLength;
    } else {
        const uint32_t buffer = Audio_CreateBufferFromWav(sound->data, sound->dataLength);
        if (buffer != 0) sound->deviceBuffer = buffer;
    }
}

void CAudioSound_DeleteBuffer(CAudioSound* sound) {
    if (sound->HasBuffer() && Audio_Backend().IsBuffer(sound->deviceBuffer)) {
        Audio_Backend().DeleteBuffers(1, &sound->deviceBuffer);
        // The device can give the same number to a later buffer, so the deleted id must not be
        // kept.
        sound->deviceBuffer = 0xFFFFFFFFu;
    }
}

// Prepares the sounds of group 0 only; the others wait for AudioGroupLoad, whose count test relies
// on AssignSounds having run here.
void Audio_PrepareSounds() {
    if (!Audio_Enabled()) return;
    AssignSounds();
    for (int32_t i = 0; i < Audio_AssetCount(); ++i) {
        if (CAudioSound* sound = Audio_GetSound(i)) CAudioSound_Prepare(sound, 0);
    }
}

// ---- groups --------------------------------------------------------------------------------

bool AudioGroupLoad(int32_t index) {
    CAudioGroup* group = index > 0 ? Group(index) : nullptr;
    if (!group || group->soundCount <= 0 || group->state != 0) return false;
    char fileName[64];
    snprintf(fileName, sizeof fileName, "audiogroup%d.dat", index);
    uint32_t size = 0;
    uint8_t* image = LoadSave_ReadBundleFile(fileName, &size);
    if (!image) {
        Out().Output("Failed to load %s\n", fileName);
        return false;
    }
    // A group's file has a 16-byte header with the tag at 8 and the chunk size at 12. A shorter
    // file gets size 0, which also keeps memcmp from running. A file of 1016 bytes allows a chunk
    // size of up to 1000.
    const uint32_t chunkSize = size >= 16 ? Read_U32LE(image + 12) : 0;
    int32_t bad = 0;
    const bool formOk = chunkSize != 0 && memcmp(image + 8, "AUDO", 4) == 0 && uint64_t(chunkSize) + 16 <= size;
    // Offsets in a group's file count from the start of the file, so base is the image and entries
    // may begin at 16.
    if (!formOk || !AssignEntries(image + 16, chunkSize, image, 16, 16 + uint64_t(chunkSize), index, &bad)) {
        Out().Output("Format error loading %s\n", fileName);
        MemoryManager_Free(image);
        return false;
    }
    group->fileImage = image;
    SetState(group, 1);
    // The counters are reset before the thread starts, while nothing else writes them.
    group->loaded = 0;
    group->progress = 0;
    if (!group->loader) {
        group->loader = std::make_unique<Thread>();
    } else {
        // The Thread object is kept between loads, and its last run must be over before it is
        // started again.
        thread_wait(group->loader.get());
    }
    thread_start(group->loader.get(), LoaderThread, group);
    return true;
}

bool AudioGroupUnload(int32_t index) {
    CAudioGroup* group = index > 0 ? Group(index) : nullptr;
    if (!group || group->state != 2) return false;
    // Set before the voices are stopped so that Audio_PlaySound refuses the group's sounds from
    // here on. Buffers and file image are freed later by AudioGroup_Tick, once no active voice
    // uses the group.
    SetState(group, 3);
    Audio_StopGroup(index);
    return true;
}

bool AudioGroupIsLoaded(int32_t index) {
    if (index == 0) return true;
    const CAudioGroup* group = Group(index);
    return group && group->state == 2;
}

// Group 0 reads as 100 even when there are no groups; an unknown, unloaded or unloading group
// reads as 0.
int32_t AudioGroupLoadProgress(int32_t index) {
    if (index == 0) return 100;
    CAudioGroup* group = Group(index);
    if (!group) return 0;
    if (group->state == 2) return 100;
    if (group->state == 1 && group->loader) {
        MutexGuard lock(group->loader->termMutex);
        return group->progress;
    }
    return 0;
}

// The returned text belongs to the group and lasts only as long as the group does.
const char* AudioGroupName(int32_t index) {
    const CAudioGroup* group = Group(index);
    return group ? group->name.c_str() : "<undefined>";
}

int32_t AudioGroup_Count() { return int32_t(g_groups.size()); }

void AudioGroup_Tick() {
    // Starts at 1 because neither AudioGroupLoad nor AudioGroupUnload accepts group 0.
    for (size_t i = 1; i < g_groups.size(); ++i) {
        CAudioGroup* group = g_groups[i].get();
        if (group->state == 3 && GroupHasNoVoices(group->index)) {
            for (CAudioSound* sound : group->sounds) {
                if (sound) CAudioSound_DeleteBuffer(sound);
            }
            FreeImage(group);
            SetState(group, 0);
        } else if (group->state == 1 && group->loader && !group->loader->running) {
            // The thread is waited for before the state says loaded, so its changes to the sounds
            // are complete when they become playable.
            thread_wait(group->loader.get());
            SetState(group, 2);
            // Scripts learn of it through the asynchronous event; the state change makes it once per load.
            const DsMapPair pairs[] = {{"type", 0.0, "audiogroup_load"}, {"group_id", double(group->index), nullptr}};
            Async_PostMapEvent(DsMap_CreateFromPairs(2, pairs), kAsyncSaveLoad);
        }
    }
}

void AudioGroup_DestroyAll() {
    for (auto& group : g_groups) {
        // The loader works on the group, its sounds and the file image, so it must end before the
        // image and the group are freed.
        if (group->loader) thread_wait(group->loader.get());
        FreeImage(group.get());
    }
    g_groups.clear();
}

// Sets the gain on the sounds themselves; the group keeps no gain of its own.
void Audio_SetGroupGain(int32_t group, float gain, int32_t milliseconds) {
    for (int32_t i = 0; i < Audio_AssetCount(); ++i) {
        const CAudioSound* sound = Audio_GetSound(i);
        if (sound && sound->group == group) Audio_SetGain(i, gain, milliseconds);
    }
}

void Audio_StopGroup(int32_t group) {
    for (auto& voice : Audio_Voices()) {
        const CAudioSound* sound = voice->active ? Audio_GetSound(voice->soundId) : nullptr;
        if (sound && sound->group == group) Audio_StopVoice(voice.get(), false);
    }
}
