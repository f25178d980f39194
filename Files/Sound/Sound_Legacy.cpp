/*
 * Keeps the legacy sound list and plays it, either as waves on the audio device or as music
 * through the MP3 functions. Sound_LegacyInit builds the list, Sound_LegacyWaves then points the
 * sounds at their bytes in the game data, and Sound_PrepareAll can only after that load the
 * preloaded ones into slots. A CSound holds just a slot number; the slot owns the buffer and
 * sources, and the SoundHW functions work on that number or on a music file name. Volume changes
 * are stored as steps and carried out by SoundHardware_Tick, one step a call. All of this state
 * sits in g_legacy.
 */
#include "Files/Sound/Sound_Legacy.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_FileSafety.h"
#include "Files/Sound/Audio_Backend.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_CdAudio.h"
#include "Files/Sound/Sound_Mci.h"
#include "Files/Sound/Sound_Record.h"

namespace {

// Sources for each loaded sound, so one sound can overlap itself four times.
constexpr int kSources = 4;

CAudioBackend& Device() { return Audio_Backend(); }

// One loaded wave: a single buffer shared by its sources. The destructor frees both, so an object
// of this type must have one owner and not be copied.
struct CHardwareSound {
    uint32_t buffer = 0;
    uint32_t sources[kSources] = {};
    int32_t nextSource = 0;
    float volume = 1.0f;
    // Added to the volume at each tick while fadeFrames is above 0.
    float volumeStep = 0.0f;
    int32_t fadeFrames = 0;

    ~CHardwareSound() {
        // The order matters: sources are stopped and deleted before the buffer, because AL does
        // not delete a buffer that a source still holds.
        for (uint32_t source : sources) Device().Stop(source);
        Device().DeleteSources(kSources, sources);
        Device().DeleteBuffers(1, &buffer);
    }
};

// A slot of kind 1 stands for music and holds no hardware. Other kinds have none either when their
// image could not be loaded, so hardware must be tested before use.
struct CSoundSlot {
    bool inUse = false;
    int32_t kind = 0;
    std::unique_ptr<CHardwareSound> hardware;
};

// sounds and names run in parallel by sound index and must grow and shrink together. A null sound
// is an empty place that keeps later indexes unchanged.
struct LegacyState {
    std::vector<std::unique_ptr<CSound>> sounds;
    std::vector<std::string> names;
    std::vector<CSoundSlot> slots;
    float masterVolume = 1.0f;
    std::string currentMusic;   // the back-end's music
    std::string platformMusic;  // the name the platform layer started
    float musicVolume = 1.0f;
    float musicStep = 0.0f;
    int32_t musicFadeFrames = 0;
    int32_t (*frameRate)() = nullptr;
};
LegacyState g_legacy;

tagIConsole& Out() { return Console_Main(); }

void CheckErrors() {
    const int32_t error = Device().TakeError();
    if (error != 0) Out().Output("AL Error : %08x(%d)\n", unsigned(error), int(error));
}

// Gives null for a negative number, one past the end or a slot not in use, so callers can pass a
// sound's -1 straight in. The pointer holds only until the slot list grows.
CSoundSlot* Slot(int32_t slot) {
    return slot >= 0 && slot < int32_t(g_legacy.slots.size()) && g_legacy.slots[size_t(slot)].inUse
               ? &g_legacy.slots[size_t(slot)]
               : nullptr;
}

// Upper and lower case differ here: "a.MP3" does not end with ".mp3". The length test keeps the
// subtraction from wrapping on short texts.
bool EndsWith(const std::string& text, const char* ending) {
    const size_t n = strlen(ending);
    return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

// A hardware sound over the WAV image, or none when the image cannot be read.
std::unique_ptr<CHardwareSound> Load(const uint8_t* bytes, uint32_t length) {
    const uint32_t buffer = bytes ? Audio_CreateBufferFromWav(bytes, length) : 0;
    if (buffer == 0) {
        Out().Output("ALUT error on load %08x(%d) : %s\n", 1u, 1, "the image is not a PCM WAV file");
        return nullptr;
    }
    const int32_t error = Device().TakeError();
    if (error != 0) {
        Out().Output("AL error on load %08x(%d)\n", unsigned(error), int(error));
        // No CHardwareSound owns the buffer yet, so it has to be deleted by hand on this path.
        Device().DeleteBuffers(1, &buffer);
        return nullptr;
    }
    auto sound = std::make_unique<CHardwareSound>();
    // From here on the sound's destructor releases the buffer.
    sound->buffer = buffer;
    Device().GenSources(kSources, sound->sources);
    CheckErrors();
    for (uint32_t source : sound->sources) {
        // Each source is tied to the buffer once, so playing later needs only gain, looping and
        // start.
        Device().SetInt(source, EAudioInt::Buffer, int32_t(buffer));
        CheckErrors();
    }
    return sound;
}

int32_t LoadIntoSlot(const uint8_t* bytes, uint32_t length, int32_t kind, bool load) {
    const int32_t slot = SoundHW_NewSlot(kind);
    // Tests the slot's kind, not the argument, because SoundHW_NewSlot turns 3 into 1. When the
    // load fails the slot number is still returned, and playing that slot does nothing.
    if (load && g_legacy.slots[size_t(slot)].kind != 1) g_legacy.slots[size_t(slot)].hardware = Load(bytes, length);
    return slot;
}

// Turns a time into a number of ticks, at least 1. At 30 frames a second a frame is 1000 / 30 = 33
// ms, so 500 ms gives 15 and 0 ms gives 1. Above 1000 frames a second, or at a rate of 0 or less,
// the milliseconds themselves are the count.
int32_t FadeFrames(int32_t milliseconds) {
    const int32_t fps = g_legacy.frameRate ? g_legacy.frameRate() : 30;
    const int32_t perFrame = fps > 0 ? 1000 / fps : 0;
    const int32_t frames = perFrame > 0 ? milliseconds / perFrame : milliseconds;
    return frames < 1 ? 1 : frames;
}

void StopMusic() {
    g_legacy.currentMusic.clear();
    MP3_Stop();
}

void PlayMusic(const std::string& name, bool loop) {
    // One piece of music plays at a time, so the old alias is closed before MP3_Play takes a new
    // one. The name must not refer to currentMusic itself, which StopMusic clears before the copy
    // is made.
    if (!g_legacy.currentMusic.empty()) StopMusic();
    g_legacy.currentMusic = name;
    MP3_Play(name.c_str(), loop);
}

}  // namespace

// ---- the sound list ------------------------------------------------------------------------

bool Sound_LegacyInit(const GameChunk& chunk) {
    Console_StartUp().Output("Sound_Init()\n");
    uint32_t count = 0;
    if (!chunk.ListCount("sound", 100000, &count)) return false;
    g_legacy.sounds.clear();
    g_legacy.sounds.resize(count);
    g_legacy.names.assign(count, std::string());
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = chunk.ListEntry(i);
        // An offset of 0 marks an unused index; its place stays null, so that the other sounds
        // keep their numbers.
        if (offset == 0) continue;
        SoundRecord record;
        if (!Sound_ReadRecord(chunk, i, offset, true, &record)) return false;
        auto sound = std::make_unique<CSound>();
        sound->kind = int32_t(record.kind);
        sound->fileType = record.type ? record.type : "";
        sound->fileName = record.file ? record.file : "";
        sound->effects = int32_t(record.effects);
        sound->volume = record.volume;
        sound->pan = record.pan;
        sound->preload = record.preloadOrGroup != 0;
        sound->audoIndex = record.audoIndex;
        g_legacy.sounds[i] = std::move(sound);
        // The name lives outside the CSound, under the same index.
        g_legacy.names[i] = record.name ? record.name : "";
    }
    return true;
}

bool Sound_LegacyWaves(const GameChunk& chunk) {
    Console_StartUp().Output("Wave_Init()\n");
    uint32_t count = 0;
    if (!chunk.ListCount("audio entry", UINT32_MAX, &count)) return false;
    for (size_t i = 0; i < g_legacy.sounds.size(); ++i) {
        CSound* sound = g_legacy.sounds[i].get();
        if (!sound) continue;
        // Cleared first, so a sound without a usable index has no entry and Prepare turns to its
        // stream.
        sound->entry = nullptr;
        sound->entryLength = 0;
        if (sound->audoIndex < 0 || uint32_t(sound->audoIndex) >= count) continue;
        const uint32_t offset = chunk.ListEntry(uint32_t(sound->audoIndex));
        if (offset == 0) continue;
        // An entry is a 4-byte length followed by the image. The length field is checked before it
        // is read, and only then the range it gives.
        if (!GameData_Range(offset, 4) || !GameData_Range(offset + 4, Read_U32LE(GameData_Base() + offset))) {
            GameData_Malformed(chunk.tag, "audio entry %d runs past the file", sound->audoIndex);
            return false;
        }
        // Points into the game data without a copy, so that data must stay loaded as long as the
        // sound may be prepared.
        sound->entry = GameData_Base() + offset + 4;
        sound->entryLength = Read_U32LE(GameData_Base() + offset);
    }
    return true;
}

void Sound_PrepareAll() {
    for (auto& sound : g_legacy.sounds)
        if (sound) sound->PrepareIfPreload();
}

CSound* Sound_Get(int32_t index) {
    // Null covers both an index out of range and an empty place.
    return index >= 0 && index < int32_t(g_legacy.sounds.size()) ? g_legacy.sounds[size_t(index)].get() : nullptr;
}

bool Sound_Exists(int32_t index) { return Sound_Get(index) != nullptr; }

const char* Sound_GetName(int32_t index) {
    // The pointer belongs to the name list and lasts only until that name or the list changes.
    return Sound_Get(index) ? g_legacy.names[size_t(index)].c_str() : "<undefined>";
}

int32_t Sound_GetCount() { return int32_t(g_legacy.sounds.size()); }

int32_t Sound_FindByName(const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < g_legacy.names.size(); ++i)
        if (g_legacy.sounds[i] && g_legacy.names[i] == name) return int32_t(i);
    return -1;
}

int32_t Sound_Add(const char* file, int32_t kind, bool preload) {
    g_legacy.sounds.push_back(std::make_unique<CSound>());
    g_legacy.names.emplace_back(file ? file : "");
    const int32_t index = int32_t(g_legacy.sounds.size()) - 1;
    return g_legacy.sounds.back()->LoadFromFile(file, kind, preload) ? index : -1;
}

bool Sound_Replace(int32_t index, const char* file, int32_t kind, bool preload) {
    if (index < 0 || index >= int32_t(g_legacy.sounds.size())) return false;
    // The old sound is gone before the new file is read, so a failed load does not bring it back.
    // The name in the list stays as it was.
    g_legacy.sounds[size_t(index)] = std::make_unique<CSound>();
    return g_legacy.sounds[size_t(index)]->LoadFromFile(file, kind, preload);
}

void Sound_Delete(int32_t index) {
    if (index < 0 || index >= int32_t(g_legacy.sounds.size())) return;
    // Empties the place instead of removing it, because removal would shift the index of each
    // later sound.
    g_legacy.sounds[size_t(index)].reset();
    g_legacy.names[size_t(index)].clear();
}

void Sound_Clear() {
    g_legacy.sounds.clear();
    g_legacy.names.clear();
}

// Loads on first use: a sound without a slot is prepared now. The result can still be -1, for
// example for a sound whose file was not found.
int32_t SoundGetIndex(CSound* sound) { return sound->slot >= 0 ? sound->slot : sound->Prepare(); }

// ---- CSound --------------------------------------------------------------------------------

bool CSound::LoadFromFile(const char* name, int32_t newKind, bool newPreload) {
    // Runs before the file is looked for, so a failed load leaves the sound with kind -1 and no
    // slot.
    Free();
    // Read as every file built-in reads: the save area, then the program's folder, nothing else.
    const std::string path = File_SafeReadPath(name);
    if (path.empty() || !File_Exists(path.c_str())) return false;
    fileType = File_ExtractExt(path.c_str());
    fileName = File_ExtractName(path.c_str());
    std::ifstream in(path, std::ios::binary);
    stream.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Kept apart from the stream's size, so that an empty file still counts as loaded.
    hasStream = true;
    kind = newKind;
    preload = newPreload;
    if (preload) Prepare();
    return true;
}

int32_t CSound::Prepare() {
    // Only the first four characters are compared, and an .mp3 of kind 0 goes on to the wave
    // branch. The slot taken here holds no wave and gets no volume.
    if (kind != 0 && fileType.compare(0, 4, ".mp3") == 0) {
        // Played by name as music.
        slot = LoadIntoSlot(nullptr, 0, kind, false);
        return slot;
    }
    if (kind >= 0 && kind <= 2) {
        // With no bytes from either place there is nothing to load, and the slot number stays as
        // it was.
        if (!hasStream && !entry) return slot;
        // Bytes from the game data win over a stream read from a file.
        slot = entry ? LoadIntoSlot(entry, entryLength, kind, true)
                     : LoadIntoSlot(stream.data(), uint32_t(stream.size()), kind, true);
    } else if (kind == 3) {
        slot = SoundHW_NewSlot(3);
    }
    // A time of 0 still means a fade of one frame, so the volume arrives with the next tick.
    if (slot >= 0) SoundHW_SetVolume(slot, volume, 0);
    return slot;
}

void CSound::PrepareIfPreload() {
    if (preload) Prepare();
}

// Forgets only the number, which makes the next SoundGetIndex prepare the sound again.
void CSound::Unprepare() { slot = -1; }

void CSound::Free() {
    // No branch of Prepare accepts kind -1, so a freed sound stays at slot -1 until it is loaded
    // again.
    kind = -1;
    fileType.clear();
    fileName.clear();
    stream.clear();
    hasStream = false;
    preload = true;
    effects = 0;
    volume = 1.0;
    pan = 0.0;
    slot = -1;
}

// ---- the platform layer --------------------------------------------------------------------

int32_t SoundHW_NewSlot(int32_t kind) {
    // Takes the lowest unused slot. Growing the list can move the slots, but a CHardwareSound
    // stays where it is because the slot only points to it.
    size_t slot = 0;
    while (slot < g_legacy.slots.size() && g_legacy.slots[slot].inUse) ++slot;
    if (slot == g_legacy.slots.size()) g_legacy.slots.emplace_back();
    CSoundSlot& s = g_legacy.slots[slot];
    s.inUse = true;
    // Kind 3 is stored as 1, so music has a single value to test for.
    s.kind = kind == 3 ? 1 : kind;
    s.hardware.reset();
    return int32_t(slot);
}

void SoundHW_Play(const char* fileName, int32_t slot, bool loop) {
    const std::string name = fileName ? fileName : "";
    // The name decides first: with a music ending the slot number is ignored.
    if (EndsWith(name, ".mp3")) {
        g_legacy.platformMusic = name;
        PlayMusic(name, loop);
    } else if (EndsWith(name, ".mid") || EndsWith(name, ".midi")) {
        // MIDI is played as the MP3 of the same stem: the last three characters become "mp3".
        g_legacy.platformMusic = name;
        // platformMusic keeps the name as given, so SoundHW_Stop and SoundHW_IsPlaying still
        // recognise the .mid name.
        PlayMusic(name.substr(0, name.size() - 3) + "mp3", loop);
    } else if (CSoundSlot* s = Slot(slot); s && s->hardware) {
        CHardwareSound& sound = *s->hardware;
        const uint32_t source = sound.sources[sound.nextSource];
        // Sources are used in turn, 0, 1, 2, 3 and 0 again, so a fifth play takes the first source
        // even if it is still sounding.
        sound.nextSource = (sound.nextSource + 1) % kSources;
        // The gain is set at each start because the tick leaves silent sources alone. A volume of
        // 0.5 under a master of 0.5 gives 0.25.
        Device().SetFloat(source, EAudioFloat::Gain, sound.volume * g_legacy.masterVolume);
        CheckErrors();
        Device().SetInt(source, EAudioInt::Looping, loop ? 1 : 0);
        CheckErrors();
        Device().Play(source);
        CheckErrors();
    }
}

void SoundHW_Stop(const char* fileName, int32_t slot) {
    // Matches the name that started the music; any other name falls through to the slot.
    if (fileName && !g_legacy.platformMusic.empty() && g_legacy.platformMusic == fileName) {
        StopMusic();
        g_legacy.platformMusic.clear();
    } else if (CSoundSlot* s = Slot(slot); s && s->hardware) {
        for (uint32_t source : s->hardware->sources) Device().Stop(source);
    }
}

bool SoundHW_IsPlaying(const char* fileName, int32_t slot) {
    if (fileName && !g_legacy.platformMusic.empty() && g_legacy.platformMusic == fileName) return MP3_IsPlaying();
    return SoundHW_SlotSourcesPlaying(slot) > 0;
}

void SoundHW_StopAll() {
    for (CSoundSlot& s : g_legacy.slots)
        if (s.hardware)
            for (uint32_t source : s.hardware->sources) Device().Stop(source);
    StopMusic();
}

// Starts a fade and changes no volume yet. From 1.0 to 0.4 in 500 ms at 30 frames a second takes
// 15 frames of -0.04. A new call replaces a running fade, starting from the volume reached so far.
void SoundHW_SetVolume(int32_t slot, double volume, int32_t milliseconds) {
    CSoundSlot* s = Slot(slot);
    if (!s) return;
    const int32_t frames = FadeFrames(milliseconds);
    if (s->kind == 1) {
        // Music slots share one volume, so a fade on any of them changes whichever music is
        // playing.
        g_legacy.musicStep = (float(volume) - g_legacy.musicVolume) / float(frames);
        g_legacy.musicFadeFrames = frames;
    } else if (s->hardware) {
        s->hardware->volumeStep = (float(volume) - s->hardware->volume) / float(frames);
        s->hardware->fadeFrames = frames;
    }
}

// Sounds already playing keep their gain until a fade step or a new start works it out again.
void SoundHW_SetMasterVolume(double volume) { g_legacy.masterVolume = float(volume); }
void SoundHW_SetPan(int32_t, double) {}

// Fades are counted in calls, so this has to run once a frame for them to last the time asked for.
void SoundHardware_Tick() {
    Audio_CheckError("SoundHardware::Tick");
    for (CSoundSlot& s : g_legacy.slots) {
        if (!s.inUse || !s.hardware || s.hardware->fadeFrames <= 0) continue;
        CHardwareSound& sound = *s.hardware;
        sound.volume += sound.volumeStep;
        // Keeps rounding in the added steps, or a target outside the range, from leaving 0 to 1.
        sound.volume = sound.volume < 0.0f ? 0.0f : (sound.volume > 1.0f ? 1.0f : sound.volume);
        --sound.fadeFrames;
        for (uint32_t source : sound.sources) {
            // Sources not playing are skipped, since SoundHW_Play sets their gain when they start.
            if (Device().GetState(source) == EAudioState::Playing)
                Device().SetFloat(source, EAudioFloat::Gain, sound.volume * g_legacy.masterVolume);
        }
    }
    if (g_legacy.musicFadeFrames > 0) {
        --g_legacy.musicFadeFrames;
        g_legacy.musicVolume += g_legacy.musicStep;
        MP3_SetVolume(g_legacy.musicVolume);
    }
    Mci_Tick();
}

// Null is allowed and means 30 frames a second in FadeFrames.
void SoundHardware_SetFrameRateLookup(int32_t (*rate)()) { g_legacy.frameRate = rate; }

float SoundHW_SlotVolume(int32_t slot) {
    CSoundSlot* s = Slot(slot);
    // This is the sound's own volume as far as the fade has come, without the master volume.
    return s && s->hardware ? s->hardware->volume : 0.0f;
}

// Counts from 0 to 4, as one sound may be playing on several sources at once.
int32_t SoundHW_SlotSourcesPlaying(int32_t slot) {
    CSoundSlot* s = Slot(slot);
    if (!s || !s->hardware) return 0;
    int32_t playing = 0;
    for (uint32_t source : s->hardware->sources) playing += Device().GetState(source) == EAudioState::Playing ? 1 : 0;
    return playing;
}

void Sound_LegacyReset() {
    MP3_Reset();
    // Replacing the state destroys the slots, whose destructors call the device, so the device
    // must still work here. The frame rate lookup is dropped too and has to be set again.
    g_legacy = LegacyState{};
}
