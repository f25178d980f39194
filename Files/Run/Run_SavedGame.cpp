/*
 * Writes a running game to a buffer as five sections (header, globals, cameras, rooms, virtual
 * buttons) and brings it back in the same order. Loading has two stages: Game_Load and
 * Game_LoadFromBuffer only note a buffer in g_queue, and Game_ProcessQueuedLoad restores it later.
 * The restore first reads the whole buffer through the check functions, which keep nothing, then
 * rewinds and applies it, so a buffer that fails the check leaves the running game as it was. The
 * sections carry no lengths, so a change to one must be made in its writer, its check and its
 * reader together.
 */
#include "Files/Debug/Debug_EventTags.h"
#include "Platform/ModuleState.h"
#include "Files/Run/Run_SavedGame.h"

#include <string>

#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Code/Code_Serialise.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_VirtualButtons.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_State.h"
#include "Files/Run/Run_Room.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_FileSafety.h"
#include "Files/Variable/Variable_Access.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kSaveMark = 851;
constexpr int32_t kSaveBufferSize = 0x20000;
// Comes to 4 + 384 + 36 + 24 = 448 bytes, not counting the number in front that tells whether a
// record follows.
constexpr int32_t kCameraRecordBytes = 4 + 6 * 64 + 9 * 4 + 6 * 4;
// Two 16-bit and ten 32-bit numbers, 44 bytes, read in that order by CheckInput.
constexpr int32_t kVirtualButtonRecordBytes = 2 * 2 + 10 * 4;

// Both ids are -1 when nothing is queued. A buffer passed straight to Game_LoadFromBuffer sets
// only the first, stays with its caller and is not deleted here.
struct Queue {
    int32_t buffer = -1;     // the buffer to restore at the next frame, -1 none
    int32_t fileBuffer = -1;  // the buffer game_load made, deleted after the restore
};
Queue g_queue;

// A caption that holds no string is saved as empty text. The pointer belongs to the value and must
// be used before the value changes.
const char* CaptionText(ScriptValue* caption) {
    const char* text = Value_Kind(caption) == VALUE_STRING ? Value_StringText(caption) : nullptr;
    return text ? text : "";
}

void SetCaption(ScriptValue* caption, const char* text) {
    Value_Free(caption);
    Value_MakeString(caption, text ? text : "");
}

// ---- the sections, written --------------------------------------------------------------

void SaveHeader(SaveOut& out) {
    // ReadHeader takes these fields back one by one, so their order and types must match there.
    out.S32(kSaveMark);
    out.S32(Run_GetGameId());
    out.S32(Run_CurrentRoom());
    out.S32(Run_GetPendingRoom());
    out.S32(Run_GetTransitionKind());
    // Score and lives are cut to whole 32-bit numbers, so a score of 10.75 would come back as 10;
    // health keeps its fraction.
    out.S32(int32_t(Run_GetScore()));
    out.Flag(Run_GetShowScore());
    out.Flag(Run_GetScoreCaptionSet());
    out.Text(CaptionText(Run_CaptionScore()));
    out.S32(int32_t(Run_GetLives()));
    out.Flag(Run_GetShowLives());
    out.Text(CaptionText(Run_CaptionLives()));
    out.F64(Run_GetHealth());
    out.Flag(Run_GetShowHealth());
    out.Text(CaptionText(Run_CaptionHealth()));
    out.S32(Run_GetCursorSprite());
    out.S32(int32_t(Run_GetStepCounter()));
    out.Flag(Run_GetDrawEnabled());
}

void SaveRooms(IBuffer* buffer) {
    SaveOut out{buffer};
    const int32_t slots = Run_StoredRoomCount();
    out.S32(slots);
    out.S32(Room_GetLastInstanceId());
    out.S32(Room_GetLastTileId());
    for (int32_t i = 0; i < slots; ++i) {
        CRoom* room = Run_StoredRoom(i);
        // The flag stands in front of every slot, so an empty slot still holds its place and the
        // index of each room survives.
        out.Flag(room != nullptr);
        if (room) room->SaveState(buffer);
    }
}

// ---- the sections, checked --------------------------------------------------------------

struct SavedHeader {
    int32_t gameId = 0, room = -1, pending = -1, transition = 0, score = 0, lives = 0, cursor = -1, frame = 0;
    bool showScore = false, captionSet = false, showLives = false, showHealth = false, drawEvents = true;
    double health = 0.0;
    std::string scoreCaption, livesCaption, healthCaption;
};

// Takes a copy so that the text handed out by the reader can be freed here. Missing text becomes
// an empty string.
std::string TakeText(SaveIn& in) {
    char* text = in.Text();
    std::string s = text ? text : "";
    Mem_Free(text);
    return s;
}

bool ReadHeader(SaveIn& in, SavedHeader* h) {
    // Checked before anything else, so a buffer of another kind is refused at its first number.
    if (in.S32() != kSaveMark || !in.ok) return false;
    h->gameId = in.S32();
    h->room = in.S32();
    h->pending = in.S32();
    h->transition = in.S32();
    h->score = in.S32();
    h->showScore = in.Flag();
    h->captionSet = in.Flag();
    h->scoreCaption = TakeText(in);
    h->lives = in.S32();
    h->showLives = in.Flag();
    h->livesCaption = TakeText(in);
    h->health = in.F64();
    h->showHealth = in.Flag();
    h->healthCaption = TakeText(in);
    h->cursor = in.S32();
    h->frame = in.S32();
    h->drawEvents = in.Flag();
    // The fields are filled without a test after each one; they may be used only when this returns
    // true.
    return in.ok;
}

bool CheckGlobals(SaveIn& in) {
    const int32_t count = in.S32();
    if (!in.ok) return false;
    // The saved globals fit only a program with the same number of them, so a save from a build
    // with one global more is refused.
    if (count != Code_Variable_GlobalCount()) {
        Script_Error("Save game format has changed");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        // The value is read only to move past it and to see that it can be read, then freed
        // whether or not that worked.
        ScriptValue scratch{};
        const bool read = Value_Deserialise(&scratch, in.buffer);
        Value_Free(&scratch);
        if (!read) return false;
    }
    const int32_t flags = in.S32();
    if (!in.Count(flags, 4)) return false;
    for (int32_t i = 0; i < flags && in.ok; ++i) in.S32();
    return in.ok;
}

bool CheckCameras(SaveIn& in) {
    const int32_t count = in.S32();
    // The least an entry takes is 4 bytes, since an empty camera slot is just a zero with no
    // record behind it.
    if (!in.Count(count, 4)) return false;
    uint8_t record[kCameraRecordBytes];
    for (int32_t i = 0; i < count && in.ok; ++i) {
        if (in.S32() == 0) continue;
        if (in.buffer->Read(record, 1, kCameraRecordBytes) != kCameraRecordBytes) in.ok = false;
    }
    return in.ok;
}

// Every stored room is read into a room of its own that nothing else sees, then dropped.
bool CheckRooms(SaveIn& in, int32_t currentRoom) {
    const int32_t slots = in.S32();
    // Skips the last instance id and the last tile id, which only the restore needs.
    in.S32();
    in.S32();
    if (!in.Count(slots, 4)) return false;
    // The saved current room must name a slot, and the loop below must find a room in it. A game
    // saved while no room was current (-1) therefore does not pass.
    if (currentRoom < 0 || currentRoom >= slots) return false;
    bool currentPresent = false;
    for (int32_t i = 0; i < slots; ++i) {
        if (!in.Flag()) {
            if (!in.ok) return false;
            continue;
        }
        if (i == currentRoom) currentPresent = true;
        auto* scratch = new CRoom();
        const bool read = scratch->LoadState(in.buffer, false);
        // Its instances go without events: they never ran.
        scratch->DeleteAllInstances();
        scratch->DeleteAllInactive();
        delete scratch;
        // Tested only after the scratch room is gone, so a failed read leaves nothing behind.
        if (!read) return false;
    }
    return currentPresent;
}

bool CheckInput(SaveIn& in) {
    // The tag shows that the sections before this one were read to exactly their end.
    if (in.S32() != kVirtualButtonSaveTag || !in.ok) return false;
    const int32_t count = in.S32();
    if (!in.Count(count, kVirtualButtonRecordBytes)) return false;
    for (int32_t i = 0; i < count && in.ok; ++i) {
        IBuffer_ReadNumber(in.buffer, eBuffer_S16, &in.ok);
        if (in.ok) IBuffer_ReadNumber(in.buffer, eBuffer_S16, &in.ok);
        for (int32_t f = 0; f < 10 && in.ok; ++f) in.S32();
    }
    return in.ok;
}

// ---- the sections, restored -------------------------------------------------------------

void RestoreHeader(const SavedHeader& h) {
    Run_SetGameId(h.gameId);
    // A room change that was waiting when the game was saved is waiting again. The current room's
    // index is not set here but in RestoreRooms, once the rooms exist.
    Run_SetPendingRoom(h.pending);
    Run_SetTransitionKind(h.transition);
    Run_SetScore(h.score);
    Run_SetShowScore(h.showScore);
    Run_SetScoreCaptionSet(h.captionSet);
    SetCaption(Run_CaptionScore(), h.scoreCaption.c_str());
    Run_SetLives(h.lives);
    Run_SetShowLives(h.showLives);
    SetCaption(Run_CaptionLives(), h.livesCaption.c_str());
    Run_SetHealth(h.health);
    Run_SetShowHealth(h.showHealth);
    SetCaption(Run_CaptionHealth(), h.healthCaption.c_str());
    Run_SetCursorSprite(h.cursor);
    Run_SetStepCounter(h.frame);
    Run_SetDrawEnabled(h.drawEvents);
}

bool RestoreRooms(SaveIn& in, int32_t savedRoom) {
    if (CRoom* current = Room_GetCurrent()) {
        current->DeleteAllInstances();
        current->DeleteAllInactive();
    }
    // The object lists refer to instances of the rooms that are about to go, so they are emptied
    // first.
    Object_ClearInstanceLists();
    const int32_t slots = in.S32();
    // Numbering goes on from the saved values, so that new instances do not take ids already used
    // by the restored ones.
    Room_SetLastInstanceId(in.S32());
    Room_SetLastTileId(in.S32());
    // Rooms in slots beyond the saved count would be lost with the slots: they go first.
    for (int32_t i = slots; i < Run_StoredRoomCount(); ++i) Run_DestroyStoredRoom(i);
    Run_ResizeStoredRooms(slots);
    // The old current room is usually in one of the slots destroyed below and must not stay
    // current after that.
    Room_SetCurrent(nullptr);
    for (int32_t i = 0; i < slots; ++i) {
        Run_DestroyStoredRoom(i);
        if (!in.Flag()) continue;
        auto* room = new CRoom();
        // Stored before it is read, so the slot owns the room even if reading its state fails.
        Run_SetStoredRoom(i, room);
        if (i == savedRoom) Room_SetCurrent(room);
        if (!room->LoadState(in.buffer, i == savedRoom)) return false;
    }
    Run_SetCurrentRoomIndex(savedRoom);
    CRoom* room = Room_GetCurrent();
    Window_SizeToRoom();
    if (room)
        for (CInstance* i = room->active.first; i; i = i->next)
            if (!Instance_FindById(i->id)) {
                Instance_AddToIdMap(i);
                Layer_PlaceInstance(room, i);
            }
    return in.ok;
}

}  // namespace

// ---- writing ----------------------------------------------------------------------------

void Game_WriteSaved(IBuffer* buffer) {
    // Writes from the buffer's current position, whereas Game_RestoreSaved reads from the start.
    SaveOut out{buffer};
    SaveHeader(out);
    Variable_SaveGlobals(buffer);
    CameraManager_WriteToBuffer(buffer);
    SaveRooms(buffer);
    IO_SaveVirtualButtons(buffer);
}

bool Game_SaveToBuffer(int32_t bufferId) {
    IBuffer* buffer = Buffer_Get(bufferId);
    if (!buffer) return false;
    Game_WriteSaved(buffer);
    if (Debug_TagsWanted()) Debug_AddEventTag(kDebugTagFlow, "Save game");
    return true;
}

bool Game_Save(const char* name) {
    // The name comes from the game: it may only name a file inside the save area.
    if (!name || !FileName_IsSafe(name)) return false;
    const int32_t id = Buffer_Create(kSaveBufferSize, eBuffer_Grow, 1);
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) return false;
    Game_WriteSaved(buffer);
    // The buffer is new and was written from its start, so its position is the number of bytes to
    // store.
    const bool written = LoadSave_WriteFile(name, buffer->data, uint32_t(buffer->position));
    Buffer_Delete(id);
    return written;
}

// ---- loading ----------------------------------------------------------------------------

bool Game_Load(const char* name) {
    if (!name) {
        Console_Main().Output("WARNING: Game load failed, null filename passed\n");
        return false;
    }
    const std::string path = File_SafeReadPath(name);
    uint32_t size = 0;
    // A name that yields no path is handled like a file that does not exist.
    uint8_t* bytes = path.empty() ? nullptr : LoadSave_ReadFile(path.c_str(), &size);
    if (!bytes) {
        Console_Main().Output("WARNING: Game load failed, %s not found\n", path.c_str());
        return false;
    }
    const int32_t id = Buffer_Create(int32_t(size), eBuffer_Grow, 1);
    IBuffer* buffer = Buffer_Get(id);
    if (buffer) buffer->Write(bytes, 1, int32_t(size));
    // The buffer has its own copy by now, so the file's bytes are freed whether or not the buffer
    // could be made.
    MemoryManager_Free(bytes);
    if (!buffer) return false;
    buffer->Seek(0, 0);
    if (!Game_LoadFromBuffer(id)) {
        Buffer_Delete(id);
        return false;
    }
    // Set only after queuing: Game_LoadFromBuffer refuses while this id is set, so setting it
    // earlier would make the load refuse itself.
    g_queue.fileBuffer = id;
    return true;
}

bool Game_LoadFromBuffer(int32_t bufferId) {
    // Only a queued file load blocks another one. A second load from a plain buffer replaces the
    // first, and the last one is restored.
    if (g_queue.fileBuffer >= 0) {
        Console_Main().Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    if (!Buffer_Get(bufferId)) {
        Console_Main().Output("WARNING: No buffer available for %d\n", bufferId);
        return false;
    }
    g_queue.buffer = bufferId;
    if (Debug_TagsWanted()) Debug_AddEventTag(kDebugTagFlow, "Load game");
    return true;
}

bool Game_CheckSaved(IBuffer* buffer) {
    SaveIn in{buffer};
    SavedHeader header;
    // Each check starts where the one before it stopped, so the order is fixed and the first
    // failure ends the reading.
    return ReadHeader(in, &header) && CheckGlobals(in) && CheckCameras(in) && CheckRooms(in, header.room) &&
           CheckInput(in);
}

bool Game_RestoreSaved(IBuffer* buffer) {
    // A saved game is read from the start of its buffer, wherever the buffer's position stands.
    buffer->Seek(0, 0);
    if (!Game_CheckSaved(buffer)) return false;
    buffer->Seek(0, 0);
    SaveIn in{buffer};
    SavedHeader header;
    // The result needs no test, because the same bytes have just passed the check.
    ReadHeader(in, &header);
    RestoreHeader(header);
    Variable_LoadGlobals(buffer);
    CameraManager_ReadFromBuffer(buffer);
    if (!RestoreRooms(in, header.room)) return false;
    // Keys held when the game was saved are not held now.
    IO_Clear();
    return IO_LoadVirtualButtons(buffer);
}

bool Game_ProcessQueuedLoad() {
    if (g_queue.buffer < 0) return false;
    const int32_t id = g_queue.buffer;
    // Cleared before the restore, so a damaged save is tried once and not again on every later
    // call.
    g_queue.buffer = -1;
    // Looked up again, since the buffer may have been deleted after it was queued; then nothing is
    // restored.
    IBuffer* buffer = Buffer_Get(id);
    const bool restored = buffer && Game_RestoreSaved(buffer);
    if (buffer && !restored) Console_Main().Output("WARNING: Game load failed, the saved game is damaged\n");
    // Deleted after success and failure alike, which also lets the next load be queued.
    if (g_queue.fileBuffer >= 0) {
        Buffer_Delete(g_queue.fileBuffer);
        g_queue.fileBuffer = -1;
    }
    return restored;
}

void Game_ResetSavedGames() { g_queue = Queue{}; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelRun, Game_ResetSavedGames);
}  // namespace
