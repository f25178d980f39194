/*
 * Builds, copies, updates and tears down rooms. LoadFromData turns a record of the game data into
 * a template, mostly by pointing at records in the file's memory. CopyFrom turns a template into a
 * running room with live instances and tiles, whose lists are then changed by the create
 * functions, DeleteMarkedInstances and ApplyActivation. An instance is reachable from several
 * places at once (a room list, the id map, a layer, the collision tree), so creation and removal
 * follow set sequences. The current room and the physics hooks are module-wide state shared
 * between rooms.
 */
#include "Files/Room/Room_Class.h"
#include "Platform/ModuleState.h"

#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Code/Code_Bound.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_Value.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_BackgroundLookup.h"
#include "Files/Room/Room_Collision.h"
#include "Platform/Double.h"
#include "Platform/MemoryManager.h"

namespace {

// More destructions than this between two frees drop the collision tree and build it again.
constexpr int32_t kCollisionRebuildThreshold = 250;

// Not owned: Room_SetCurrent just stores the pointer, and the room's destructor clears it.
CRoom* g_currentRoom = nullptr;
// Empty until hooks are installed, so each call through it tests the pointer first.
RoomPhysicsHooks g_physicsHooks;

bool Holds(const CInstanceList& list, const CInstance* instance) {
    for (CInstance* i = list.first; i; i = i->next)
        if (i == instance) return true;
    return false;
}

// Takes an instance out of the room's layer, out of its list (when it is in one) and out of the
// id map, then frees it.
void FreeInstance(CRoom* room, CInstanceList* list, CInstance* instance) {
    // Layer, list and id map let go of the instance while it is still alive; after the delete they
    // would hold a dangling pointer.
    Layer_RemoveInstance(room, instance);
    if (list) list->Unlink(instance);
    // The map may hold a different instance under this id, since CopyFrom gives copies the ids of
    // their source; that entry must stay.
    if (Instance_FindById(instance->id) == instance) Instance_RemoveFromIdMap(instance->id);
    delete instance;
}

uint32_t U32At(const uint8_t* p) { return Read_U32LE(p); }
int32_t I32At(const uint8_t* p) { return int32_t(Read_U32LE(p)); }
float F32At(const uint8_t* p) {
    const uint32_t bits = Read_U32LE(p);
    float f;
    // Copying the bits avoids the alignment and aliasing trouble of a pointer cast. The word
    // 0x3F800000 becomes 1.0f.
    memcpy(&f, &bits, sizeof f);
    return f;
}
void PutF32(uint8_t* p, float f) {
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    Write_U32LE(p, bits);
}

// A block of the room's own (a record it made or copied); records of the data file are never
// freed by a room.
void FreeOwnBlock(void* block) {
    // Rooms share file records by pointer, so the address alone decides whether a block may be
    // freed.
    if (block && !GameFile_Contains(block)) MemoryManager_Free(block);
}

uint8_t* CopyBlock(const uint8_t* source, uint32_t size) {
    auto* block = static_cast<uint8_t*>(MemoryManager_Alloc(size, __FILE__, __LINE__, true));
    // A null source skips the copy, which is how InitEmptyRecord and CopyFrom get a blank record.
    if (source) memcpy(block, source, size);
    return block;
}

// Ownership is decided per record, so one list may mix file records and copies. Resetting the list
// keeps a later call from freeing the same records again.
void FreeRecordList(RoomRecordList& list) {
    for (int32_t i = 0; i < list.count; ++i) FreeOwnBlock(list.records[i]);
    MemoryManager_Free(list.records);
    list = RoomRecordList{};
}

// Copies a list: records of the data file are shared, any other record is copied; copyAll copies
// every record.
void CopyRecordList(RoomRecordList& target, const RoomRecordList& source, uint32_t recordSize, bool copyAll) {
    // The old list goes even when the source is empty, so an empty source gives an empty target.
    FreeRecordList(target);
    if (source.count <= 0) return;
    target.records = static_cast<uint8_t**>(
        MemoryManager_Alloc(uint32_t(source.count) * sizeof(uint8_t*), __FILE__, __LINE__, true));
    target.count = source.count;
    for (int32_t i = 0; i < source.count; ++i) {
        uint8_t* r = source.records[i];
        // With copyAll the target can change its records without touching the file's memory.
        // Otherwise only records outside the file are duplicated, because the source frees those
        // itself.
        target.records[i] = (copyAll || !GameFile_Contains(r)) ? CopyBlock(r, recordSize) : r;
    }
}

// LoadFromData relies on these values: slots without a record keep them, and so do the scales of a
// background that is not stretched.
RoomBackground DefaultBackground() {
    RoomBackground b{};
    b.index = -1;
    b.tileHorizontal = b.tileVertical = 1;
    b.xscale = b.yscale = 1.0f;
    b.blend = 0xFFFFFF;
    b.alpha = 1.0f;
    return b;
}

// LoadFromData overwrites everything here except surfaceId and cameraId, so a loaded view keeps -1
// in both.
RoomView DefaultView() {
    RoomView v{};
    v.wview = 640.0f;
    v.hview = 480.0f;
    v.wport = 640;
    v.hport = 480;
    v.hborder = v.vborder = 32;
    v.hspeed = v.vspeed = -1;
    v.object = -1;
    v.surfaceId = -1;
    v.cameraId = -1;
    return v;
}

// A list word of a room record: count, then count offsets of records of the given size. Gives
// false (the data reported) when the list or a record lies outside the file.
bool CheckList(const GameChunk& chunk, uint32_t listOffset, uint32_t recordSize, uint32_t* count,
               const char* what) {
    *count = 0;
    // Offset 0 stands for an absent list and is valid, with no entries.
    if (listOffset == 0) return true;
    // The cap is tested before the multiplication, so *count * 4 is at most 67,108,864 and cannot
    // wrap in 32 bits; a wrapped product could pass the range check.
    if (!GameData_U32(listOffset, count) || *count > (1u << 24) || !GameData_Range(listOffset + 4, *count * 4)) {
        GameData_Malformed(chunk.tag, "the %s list at %u does not fit in the file", what, listOffset);
        return false;
    }
    // Once this loop has passed, ListRecord can follow the offsets without checks of its own.
    for (uint32_t i = 0; i < *count; ++i) {
        uint32_t at = 0;
        GameData_U32(listOffset + 4 + i * 4, &at);
        if (at == 0 || !GameData_Range(at, recordSize)) {
            GameData_Malformed(chunk.tag, "%s record %u of the list at %u lies outside the file", what, i,
                               listOffset);
            return false;
        }
    }
    return true;
}

// Needs a list that CheckList has accepted and an i below its count. The entries follow the count
// word: for a list at 1000, entry 2 is read at 1000 + 4 + 8 = 1012.
uint8_t* ListRecord(uint32_t listOffset, uint32_t i) {
    uint32_t at = 0;
    GameData_U32(listOffset + 4 + i * 4, &at);
    return GameData_Base() + at;
}

}  // namespace

// Reading by explicit offset makes struct padding and alignment irrelevant. The ten 4-byte words
// add up to kRoomInstanceRecordSize.
RoomInstanceFields RoomInstance_Read(const uint8_t* r) {
    RoomInstanceFields f;
    f.x = I32At(r + 0);
    f.y = I32At(r + 4);
    f.object = I32At(r + 8);
    f.id = I32At(r + 12);
    f.creationCode = I32At(r + 16);
    f.xscale = F32At(r + 20);
    f.yscale = F32At(r + 24);
    f.colour = U32At(r + 28);
    f.rotation = F32At(r + 32);
    f.preCreationCode = I32At(r + 36);
    return f;
}

// The offsets must stay the same as in RoomInstance_Read, so that a written record reads back
// unchanged.
void RoomInstance_Write(uint8_t* r, const RoomInstanceFields& f) {
    Write_U32LE(r + 0, uint32_t(f.x));
    Write_U32LE(r + 4, uint32_t(f.y));
    Write_U32LE(r + 8, uint32_t(f.object));
    Write_U32LE(r + 12, uint32_t(f.id));
    Write_U32LE(r + 16, uint32_t(f.creationCode));
    PutF32(r + 20, f.xscale);
    PutF32(r + 24, f.yscale);
    Write_U32LE(r + 28, f.colour);
    PutF32(r + 32, f.rotation);
    Write_U32LE(r + 36, uint32_t(f.preCreationCode));
}

// ---------------------------------------------------------------------------------------------

void* CRoom::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
// The block came from MemoryManager in operator new, so it has to go back there.
void CRoom::operator delete(void* block) { MemoryManager_Free(block); }

CRoom::CRoom() : self(this) {
    for (auto& b : backgrounds)
        b = static_cast<RoomBackground*>(MemoryManager_Alloc(sizeof(RoomBackground), __FILE__, __LINE__, true));
    for (auto& v : views) v = static_cast<RoomView*>(MemoryManager_Alloc(sizeof(RoomView), __FILE__, __LINE__, true));
    // Clear writes defaults through the slot pointers, so the blocks above must exist by now.
    Clear();
}

CRoom::~CRoom() {
    CRoom* previous = g_currentRoom;
    // Clean-up events can run game code that asks for the current room, so it is this one while
    // they run.
    g_currentRoom = this;
    // The events run while instances, layers and world still exist; Clear frees them further down.
    if (Header_MajorVersion() > 1) {
        for (CInstance* i = active.first; i;) {
            CInstance* next = i->next;
            // Marked, deactivated and persistent instances get no event here; CleanUpPersistent is
            // the separate pass for active persistent ones.
            if (!i->marked && !i->deactivated && !i->persistent)
                PerformEvent_ForInstance(i, i, kEventCleanUp, 0);
            i = next;
        }
    }
    FreeStoredLists();
    Mem_Free(caption);
    caption = nullptr;
    Mem_Free(creationCodeText);
    creationCodeText = nullptr;
    Clear();
    if (ownsCreationCode) delete creationCode;
    creationCode = nullptr;
    // Clear still writes to these blocks, so they are freed after it.
    for (auto& b : backgrounds) MemoryManager_Free(b);
    for (auto& v : views) MemoryManager_Free(v);
    FreeOwnBlock(record);
    record = nullptr;
    Mem_Free(name);
    // Deleting the current room leaves none current instead of a dangling pointer; otherwise the
    // earlier room comes back.
    g_currentRoom = previous == this ? nullptr : previous;
}

void CRoom::ResetBackgroundsAndViews() {
    for (auto* b : backgrounds) *b = DefaultBackground();
    for (auto* v : views) *v = DefaultView();
}

// Clear leaves the stored lists alone, so code that replaces them or deletes the room calls this
// as well.
void CRoom::FreeStoredLists() {
    FreeRecordList(storedInstances);
    FreeRecordList(storedTiles);
}

void CRoom::Clear() {
    // The bodies go before their instances, the world before the room forgets it.
    if (physicsWorld && g_physicsHooks.destroyWorld) g_physicsHooks.destroyWorld(this);
    speed = 30;
    width = 640;
    height = 480;
    persistent = 0;
    colour = 0xC0C0C0;
    showColour = 1;
    // A creation code shared by CopyFrom has the flag at 0 and must survive, because the template
    // still uses it.
    if (ownsCreationCode) delete creationCode;
    creationCode = nullptr;
    ownsCreationCode = 0;
    physicsEnabled = 0;
    gravityX = gravityY = 0;
    metresPerPixel = 0.0f;
    viewsEnabled = clearWindow = clearDisplay = 0;
    ResetBackgroundsAndViews();
    // Instances go before the layers, because FreeInstance takes each one out of its layer.
    DeleteAllInstances();
    DeleteAllInactive();
    Layer_FreeAll(this);
    MemoryManager_Free(createdIds);
    createdIds = nullptr;
    createdCount = 0;
    MemoryManager_Free(tiles);
    tiles = nullptr;
    tileCount = tileCapacity = 0;
    findTileCache = -1;
}

void CRoom::SetName(const char* text) {
    // The old name is freed first, so text must not point into it. A null text is stored as an
    // empty string.
    Mem_Free(name);
    name = String_Copy(text ? text : "");
}

// Reads the record in stages, checking each against the file before using it, so a false return
// can leave the room partly filled.
bool CRoom::LoadFromData(const GameChunk& chunk, uint32_t recordOffset) {
    Clear();
    FreeStoredLists();
    const int32_t version = Header_DataVersion();
    uint8_t* base = GameData_Base();
    if (!GameData_Range(recordOffset, kRoomRecordSize)) {
        GameData_Malformed(chunk.tag, "the room record at %u runs past the file", recordOffset);
        return false;
    }
    uint8_t* r = base + recordOffset;
    // A signed 16-bit number: bytes 02 00 give 2, while FF FF give -1 and count as below 2.
    const int16_t layerFormat = int16_t(uint16_t(r[38] | (r[39] << 8)));
    // From format 2 on, a further word at offset 88 is handed to Layer_LoadRoomLayers; it lies
    // just past the 88 bytes checked above.
    if (layerFormat >= 2 && !GameData_Range(recordOffset, kRoomRecordSize + 4)) {
        GameData_Malformed(chunk.tag, "the room record at %u runs past the file", recordOffset);
        return false;
    }
    bool validName = false, validCaption = false;
    const char* recordName = GameData_String(U32At(r + 0), &validName);
    const char* recordCaption = GameData_String(U32At(r + 4), &validCaption);
    if (!validName || !validCaption) {
        GameData_Malformed(chunk.tag, "the room record at %u has a name or caption that is not a text", recordOffset);
        return false;
    }
    // The old record goes only after the new one has passed the checks above. The new one points
    // into the file's memory, so FreeOwnBlock will leave it alone.
    FreeOwnBlock(record);
    record = r;
    SetName(recordName);
    Mem_Free(caption);
    caption = String_Copy(recordCaption ? recordCaption : "");

    width = I32At(r + 8);
    height = I32At(r + 12);
    speed = I32At(r + 16);
    persistent = U32At(r + 20) != 0;
    colour = U32At(r + 24);
    showColour = U32At(r + 28) != 0;
    if (Code_GameHasCode()) {
        const int32_t code = I32At(r + 32);
        if (!Code_IndexIsValid(code, true)) {
            GameData_Malformed(chunk.tag, "room %s names the code %d of %d", name, code, Code_IndexCount());
            return false;
        }
        Mem_Free(creationCodeText);
        creationCodeText = String_Copy("");
        // Index -1 means no creation code: the pointer is null and there is nothing to own.
        creationCode = code == -1 ? nullptr : new CCode(code, 0);
        ownsCreationCode = creationCode != nullptr;
    }
    const uint16_t flags = uint16_t(r[36] | (r[37] << 8));
    viewsEnabled = (flags & 1) != 0;
    clearWindow = (flags & 2) != 0;
    // This bit is inverted: flags of 3 switch on views, clearWindow and clearDisplay, while 7
    // leaves clearDisplay off.
    clearDisplay = (flags & 4) == 0;

    // For lower versions the physics fields keep what Clear set: disabled, with zero gravity.
    if (version >= 6) {
        physicsEnabled = U32At(r + 56) != 0;
        // Whole numbers, truncated toward zero.
        gravityX = Double_ToInt32(F32At(r + 76));
        gravityY = Double_ToInt32(F32At(r + 80));
        metresPerPixel = F32At(r + 84);
        // The physics subsystem makes the world of a room that has one when it starts.
    }

    uint32_t count = 0;
    const uint32_t backgroundList = U32At(r + 40);
    if (!CheckList(chunk, backgroundList, kRoomBackgroundRecordSize, &count, "background")) return false;
    // Entries beyond the eight slots are ignored, and slots without an entry keep their defaults.
    for (uint32_t i = 0; i < count && i < uint32_t(kRoomBackgroundCount); ++i) {
        const uint8_t* b = ListRecord(backgroundList, i);
        RoomBackground& slot = *backgrounds[i];
        slot.visible = U32At(b + 0) != 0;
        slot.foreground = U32At(b + 4) != 0;
        slot.index = I32At(b + 8);
        slot.x = float(I32At(b + 12));
        slot.y = float(I32At(b + 16));
        slot.tileHorizontal = U32At(b + 20) != 0;
        slot.tileVertical = U32At(b + 24) != 0;
        slot.hspeed = float(I32At(b + 28));
        slot.vspeed = float(I32At(b + 32));
        slot.blend = 0xFFFFFF;
        slot.alpha = 1.0f;
        int32_t w = 0, h = 0;
        // The word at 36 asks for the image to be stretched over the room: an image 320 wide in a
        // room 640 wide gets xscale 2. When the size is unknown or zero the scale stays 1, which
        // also avoids a division by zero.
        if (U32At(b + 36) != 0 && Background_GetSize(slot.index, &w, &h)) {
            if (w > 0) slot.xscale = float(width) / float(w);
            if (h > 0) slot.yscale = float(height) / float(h);
        }
    }

    const uint32_t viewList = U32At(r + 44);
    if (!CheckList(chunk, viewList, kRoomViewRecordSize, &count, "view")) return false;
    for (uint32_t i = 0; i < count && i < uint32_t(kRoomViewCount); ++i) {
        const uint8_t* v = ListRecord(viewList, i);
        RoomView& slot = *views[i];
        slot.visible = U32At(v + 0) != 0;
        slot.xview = float(I32At(v + 4));
        slot.yview = float(I32At(v + 8));
        slot.wview = float(I32At(v + 12));
        slot.hview = float(I32At(v + 16));
        slot.xport = I32At(v + 20);
        slot.yport = I32At(v + 24);
        slot.wport = I32At(v + 28);
        slot.hport = I32At(v + 32);
        // The 14 words of a view record hold no angle, so it starts at zero.
        slot.angle = 0.0f;
        slot.hborder = I32At(v + 36);
        slot.vborder = I32At(v + 40);
        slot.hspeed = I32At(v + 44);
        slot.vspeed = I32At(v + 48);
        slot.object = I32At(v + 52);
    }

    const uint32_t instanceList = U32At(r + 48);
    if (!CheckList(chunk, instanceList, kRoomInstanceRecordSize, &count, "instance")) return false;
    if (count == 0) {
        // Changes the file's memory, so that an empty list reads like an absent one from now on.
        Write_U32LE(r + 48, 0);
    } else {
        const bool hasCode = Code_GameHasCode();
        const int32_t objects = Object_Count();
        // This pass only checks. The next one rewrites code fields in the file's memory, so a bad
        // entry must be found before any of them changes.
        for (uint32_t i = 0; i < count; ++i) {
            const RoomInstanceFields f = RoomInstance_Read(ListRecord(instanceList, i));
            // Negative object numbers pass this test; CopyFrom skips such records when it makes
            // instances.
            if (f.object >= objects || (hasCode && (!Code_IndexIsValid(f.creationCode, true) ||
                                                    !Code_IndexIsValid(f.preCreationCode, true)))) {
                GameData_Malformed(chunk.tag, "room %s: instance %d names the object %d (of %d) or its code", name,
                                   f.id, f.object, objects);
                return false;
            }
        }
        storedInstances.records = static_cast<uint8_t**>(
            MemoryManager_Alloc(count * uint32_t(sizeof(uint8_t*)), __FILE__, __LINE__, true));
        storedInstances.count = int32_t(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t* record = ListRecord(instanceList, i);
            storedInstances.records[i] = record;
            // The code fields now name entries of the code array.
            Write_U32LE(record + 16, uint32_t(Code_Add(I32At(record + 16), 0)));
            // CopyFrom later resolves both rewritten fields with Code_GetByIndex, so they must
            // hold the results of Code_Add and not the file's own numbers.
            Write_U32LE(record + 36, uint32_t(Code_Add(I32At(record + 36), 0)));
        }
    }

    const uint32_t tileList = U32At(r + 52);
    if (!CheckList(chunk, tileList, kRoomTileRecordSize, &count, "tile")) return false;
    if (count > 0) {
        storedTiles.records = static_cast<uint8_t**>(
            MemoryManager_Alloc(count * uint32_t(sizeof(uint8_t*)), __FILE__, __LINE__, true));
        storedTiles.count = int32_t(count);
        // The records stay in the file's memory; FreeRecordList later frees just the pointer
        // array.
        for (uint32_t i = 0; i < count; ++i) storedTiles.records[i] = ListRecord(tileList, i);
    }
    if (layerFormat >= 2 && !Layer_LoadRoomLayers(this, U32At(r + 88))) return false;
    return true;
}

void CRoom::InitEmptyRecord() {
    FreeOwnBlock(record);
    FreeStoredLists();
    record = CopyBlock(nullptr, kRoomRecordSize);
    // Offset 16 is the word LoadFromData reads as the speed.
    Write_U32LE(record + 16, 30);
    // From now on CopyFrom into this room copies every stored record instead of sharing those of
    // the file.
    ownsRecord = 1;
}

void CRoom::CopyFrom(CRoom* source, bool createInstances) {
    // The room is wiped before source is read, so source must be a different room.
    Clear();
    if (!source) return;
    Mem_Free(caption);
    caption = String_Copy(source->caption ? source->caption : "");
    Mem_Free(creationCodeText);
    creationCodeText = source->creationCodeText ? String_Copy(source->creationCodeText) : nullptr;
    width = source->width;
    height = source->height;
    speed = source->speed;
    persistent = source->persistent;
    colour = source->colour;
    showColour = source->showColour;
    // The code object still belongs to the source, and the flag at 0 keeps this room from deleting
    // it. The source must therefore outlive this room's use of it.
    creationCode = source->creationCode;
    ownsCreationCode = 0;
    physicsEnabled = source->physicsEnabled;
    gravityX = source->gravityX;
    gravityY = source->gravityY;
    metresPerPixel = source->metresPerPixel;
    // Copied by value into this room's own blocks, so scrolling one room does not move the other.
    for (int32_t i = 0; i < kRoomBackgroundCount; ++i) *backgrounds[i] = *source->backgrounds[i];
    viewsEnabled = source->viewsEnabled;
    clearWindow = source->clearWindow;
    clearDisplay = source->clearDisplay;
    for (int32_t i = 0; i < kRoomViewCount; ++i) *views[i] = *source->views[i];

    FreeOwnBlock(record);
    record = nullptr;
    // A room with ownsRecord set keeps a private record even when the source uses the file's. Only
    // the speed word is filled, from the source's record or, without one, from its speed field.
    if (ownsRecord) {
        record = CopyBlock(nullptr, kRoomRecordSize);
        Write_U32LE(record + 16, uint32_t(source->record ? I32At(source->record + 16) : source->speed));
    } else if (source->record) {
        record = GameFile_Contains(source->record) ? source->record : CopyBlock(source->record, kRoomRecordSize);
    }
    CopyRecordList(storedInstances, source->storedInstances, kRoomInstanceRecordSize, ownsRecord != 0);
    CopyRecordList(storedTiles, source->storedTiles, kRoomTileRecordSize, ownsRecord != 0);

    // The world must exist before bodies are made for the instances below, and its gravity and
    // scale fields have been copied by now.
    if (createInstances && g_physicsHooks.createWorld) g_physicsHooks.createWorld(this, source);
    // Layers come before instances, because the loop below looks up each instance's element in
    // layerStore.instanceMap.
    Layer_CopyRoomLayers(this, source);
    if (createInstances && source->record) {
        const int32_t n = source->storedInstances.count;
        if (n > 0)
            createdIds = static_cast<int32_t*>(
                MemoryManager_Alloc(uint32_t(n) * sizeof(int32_t), __FILE__, __LINE__, true));
        createdCount = 0;
        for (int32_t i = 0; i < n; ++i) {
            const RoomInstanceFields f = RoomInstance_Read(source->storedInstances.records[i]);
            // A record without an object makes no instance, so createdCount can end below n.
            if (f.object < 0) continue;
            auto* instance = new CInstance(float(f.x), float(f.y), f.id, f.object, true);
            instance->creation_code = Code_GetByIndex(f.creationCode);
            instance->precreation_code = Code_GetByIndex(f.preCreationCode);
            instance->image_xscale = f.xscale;
            instance->image_yscale = f.yscale;
            instance->image_blend = f.colour & 0xFFFFFF;
            // Alpha sits in the top byte and the blend in the lower three: 0x80FFFFFF gives blend
            // 0xFFFFFF and alpha 128 / 255, about 0.5.
            instance->image_alpha = float(f.colour >> 24) / 255.0f;
            instance->image_angle = f.rotation;
            // Scale and angle have just changed, so a box worked out earlier no longer fits; this
            // comes before the body and the collision entry are made.
            instance->MarkBoxDirty();
            if (g_physicsHooks.createBody) g_physicsHooks.createBody(this, instance);
            EventContext context = Event_GetCurrent();
            context.object = f.object;
            Event_SetCurrent(context);
            active.InsertByDepth(instance);
            Instance_AddToIdMap(instance);
            // An instance element of the room's layers carries this id: the instance stands there.
            if (auto* element = static_cast<CLayerElement*>(layerStore.instanceMap.Find(f.id)))
                Layer_AddInstance(this, element->layer, instance);
            Collision_AddInstance(instance);
            // Ids are kept in record order, which can differ from the depth order of the active
            // list.
            createdIds[createdCount++] = f.id;
        }
        const int32_t t = source->storedTiles.count;
        if (t > 0) {
            tiles = static_cast<RunningTile*>(
                MemoryManager_Alloc(uint32_t(t) * sizeof(RunningTile), __FILE__, __LINE__, true));
            tileCapacity = t;
        }
        for (int32_t i = 0; i < t; ++i) {
            const uint8_t* r = source->storedTiles.records[i];
            // Clear left tileCount at 0 and the array holds t entries, so this index stays in
            // range.
            RunningTile& tile = tiles[tileCount++];
            tile.x = float(I32At(r + 0));
            tile.y = float(I32At(r + 4));
            tile.background = I32At(r + 8);
            tile.left = I32At(r + 12);
            tile.top = I32At(r + 16);
            tile.width = I32At(r + 20);
            tile.height = I32At(r + 24);
            tile.depth = float(I32At(r + 28));
            tile.id = I32At(r + 32);
            tile.xscale = F32At(r + 36);
            tile.yscale = F32At(r + 40);
            const uint32_t blend = U32At(r + 44);
            tile.blend = int32_t(blend & 0xFFFFFF);
            tile.alpha = float(blend >> 24) / 255.0f;
            tile.visible = 1;
        }
    } else if (!ownsRecord && source->tileCount > 0) {
        tiles = static_cast<RunningTile*>(
            MemoryManager_Alloc(uint32_t(source->tileCount) * sizeof(RunningTile), __FILE__, __LINE__, false));
        // RunningTile holds only plain values, so a byte copy is enough, and the new block is
        // fully overwritten.
        memcpy(tiles, source->tiles, size_t(source->tileCount) * sizeof(RunningTile));
        tileCount = tileCapacity = source->tileCount;
    }

    // Active copies join their objects' lists; deactivated ones stay out of them.
    auto copyList = [](const CInstanceList& from, CInstanceList& to, bool addToObjectLists) {
        for (CInstance* i = from.first; i; i = i->next) {
            auto* copy = new CInstance(i->x, i->y, i->id, i->object_index, false);
            copy->CopyFrom(i, addToObjectLists);
            // Appending keeps the source list's order, so no search by depth is needed.
            to.Append(copy);
            Instance_AddToIdMap(copy);
        }
    };
    copyList(source->active, active, true);
    copyList(source->deactivated, deactivated, false);
}

// ---------------------------------------------------------------------------------------------

CInstance* CRoom::CreateInstance(float x, float y, int32_t objectIndex) {
    auto* instance = new CInstance(x, y, Instance_NextId(), objectIndex, true);
    active.InsertByDepth(instance);
    Instance_AddToIdMap(instance);
    Layer_PlaceInstance(this, instance);
    Collision_AddInstance(instance);
    if (g_physicsHooks.createBody) g_physicsHooks.createBody(this, instance);
    return instance;
}

CInstance* CRoom::CreateInstanceAtDepth(float x, float y, int32_t depth, int32_t objectIndex) {
    auto* instance = new CInstance(x, y, Instance_NextId(), objectIndex, true);
    // Set before InsertByDepth, which would otherwise sort by the depth the constructor left.
    instance->depth = float(depth);
    active.InsertByDepth(instance);
    Instance_AddToIdMap(instance);
    Layer_PlaceInstance(this, instance);
    Collision_AddInstance(instance);
    if (g_physicsHooks.createBody) g_physicsHooks.createBody(this, instance);
    return instance;
}

CInstance* CRoom::CreateInstanceOnLayer(float x, float y, CLayer* layer, int32_t objectIndex) {
    // Tested before Instance_NextId, so a null layer uses up no id.
    if (!layer) return nullptr;
    auto* instance = new CInstance(x, y, Instance_NextId(), objectIndex, true);
    // The layer's depth must be in place before the sorted insert, so that the position in the
    // active list matches the layer.
    instance->depth = float(layer->depth);
    active.InsertByDepth(instance);
    Instance_AddToIdMap(instance);
    Layer_AddInstance(this, layer, instance);
    Collision_AddInstance(instance);
    if (g_physicsHooks.createBody) g_physicsHooks.createBody(this, instance);
    return instance;
}

void CRoom::RemoveInstance(CInstance* instance) {
    // An instance in neither list is still freed; FreeInstance then skips the unlinking.
    CInstanceList* list = Holds(active, instance) ? &active : Holds(deactivated, instance) ? &deactivated : nullptr;
    FreeInstance(this, list, instance);
}

// FreeInstance unlinks the head, so each pass finds a new first entry until the list is empty.
void CRoom::DeleteAllInstances() {
    while (CInstance* i = active.first) FreeInstance(this, &active, i);
}

void CRoom::DeleteAllInactive() {
    while (CInstance* i = deactivated.first) FreeInstance(this, &deactivated, i);
}

void CRoom::DeleteMarkedInstances() {
    if (Instance_MarkedCount() == 0) return;
    // Many removals at once cost more than building the tree again.
    const bool rebuild = Option_Is(kOptionCollisionTree) && Instance_DestroyedCount() > kCollisionRebuildThreshold;
    // Dropping the tree first spares the loop an update per freed instance. With the option on,
    // 250 destroyed instances keep the tree and 251 rebuild it.
    if (rebuild) Collision_DeleteTree();
    for (CInstance* i = active.first; i;) {
        // Read now, because FreeInstance may delete i.
        CInstance* next = i->next;
        if (i->marked) {
            // A queued depth change would otherwise keep a pointer to the freed instance.
            Instance_PendingDepthChanges().RemoveInstance(i);
            FreeInstance(this, &active, i);
        }
        i = next;
    }
    if (rebuild) Collision_RebuildTree();
    // Without a fresh count, small removals would add up past the threshold and force a rebuild.
    Instance_ResetDestroyed();
}

void CRoom::ApplyActivation() {
    // Waking instances move first. An instance moves at most once per call, because one that has
    // just woken has its flag clear and the second loop passes it over.
    for (CInstance* i = deactivated.first; i;) {
        CInstance* next = i->next;
        if (!i->deactivated) {
            deactivated.Unlink(i);
            active.InsertByDepth(i);
            if (i->object) i->object->AddInstance(i);
            // Its tree entry was left alone while it slept.
            Collision_MarkDirty(i);
        }
        i = next;
    }
    for (CInstance* i = active.first; i;) {
        CInstance* next = i->next;
        if (i->deactivated) {
            active.Unlink(i);
            // The sleeping list need not be sorted, since InsertByDepth restores the order on
            // waking.
            deactivated.Append(i);
            if (i->object) i->object->RemoveInstance(i);
        }
        i = next;
    }
}

void CRoom::CleanUpPersistent() {
    for (CInstance* i = active.first; i;) {
        CInstance* next = i->next;
        if (i->persistent) PerformEvent_ForInstance(i, i, kEventCleanUp, 0);
        i = next;
    }
}

void CRoom::Scroll() {
    for (RoomBackground* b : backgrounds) {
        // Positions are not wrapped here: after 100 calls with hspeed 3, x has grown by 300.
        b->x += b->hspeed;
        b->y += b->vspeed;
    }
}

// ---------------------------------------------------------------------------------------------

CRoom* Room_GetCurrent() { return g_currentRoom; }
// The struct is copied whole, so a later call replaces all three hooks, and an empty one switches
// them off.
void Room_SetPhysicsHooks(const RoomPhysicsHooks& hooks) { g_physicsHooks = hooks; }

namespace {
// A partly filled set of hooks does not count as installed.
const bool kRoomSetPhysicsHooksListed = Module_RegisterHook("Room_SetPhysicsHooks",
    [] { return g_physicsHooks.createWorld && g_physicsHooks.createBody && g_physicsHooks.destroyWorld; });
}  // namespace
// Only the pointer changes: no events run and the former room is not freed.
void Room_SetCurrent(CRoom* room) { g_currentRoom = room; }

