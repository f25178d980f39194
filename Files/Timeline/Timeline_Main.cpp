/*
 * Keeps the table of timelines, loads it from the game data, compiles the moments' events and
 * carries out the changes scripts ask for. A timeline holds two parallel arrays: step times,
 * expected in ascending order, and entries that are either an owned CEvent or a tagged script
 * index. TimeLine_Load fills the table, Timeline_Prepare then compiles it, and the moment runner
 * reads it through the three Source functions. Deleting a timeline empties its slot without moving
 * the others, so the remaining indices stay valid.
 */
#include "Files/Timeline/Timeline_Main.h"

#include <cstdio>
#include <cstring>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Object/Object_Event.h"
#include "Files/Debug/Debug_TimelineName.h"
#include "Platform/MemoryManager.h"

namespace {

// A moment entry with its lowest bit set is a script index, not an event.
constexpr uintptr_t kScriptTag = 1;
// Moments of one timeline; the game's have about ten, nothing needs millions.
constexpr uint32_t kMomentLimit = 1u << 20;
constexpr uint32_t kTimelineLimit = 1u << 20;
// A record is a u32 step time followed by a u32 reference to the event data.
constexpr uint32_t kMomentRecordSize = 8;

// The three arrays are indexed by timeline and must keep equal lengths, so they are resized
// together through SizeTable.
struct TimelineTable {
    cARRAY_CLASS<CTimeLine> timelines;
    cARRAY_STRUCTURE<const char*> names;  // in the data file, or an own memory-manager copy
    cARRAY_STRUCTURE<uint8_t> ownsName;   // the table made the name (it outlives no data file)
};
TimelineTable g_table;

// Names inside the data file must not be freed. Clearing both fields lets EmptyTable pass over a
// deleted slot again without a second free.
void ReleaseName(int32_t index) {
    if (g_table.ownsName[index]) Mem_Free(const_cast<char*>(g_table.names[index]));
    g_table.names[index] = nullptr;
    g_table.ownsName[index] = 0;
}

void SizeTable(int32_t length) {
    g_table.timelines.SetLength(length);
    g_table.names.SetLength(length);
    g_table.ownsName.SetLength(length);
}

// Only an untagged entry is a pointer to delete; a script entry is just a number and owns nothing.
void ReleaseEntry(uintptr_t entry) {
    if (entry != 0 && (entry & kScriptTag) == 0) delete reinterpret_cast<CEvent*>(entry);
}

// What the moment runner asks of the table.
bool SourceExists(int32_t timeline) { return Timeline_Exists(timeline); }

// A script entry is passed on with its tag bit still set, so the receiver has to tell the two
// kinds apart.
uintptr_t SourceHandler(int32_t timeline, int32_t moment) {
    const CTimeLine* t = timeline_get(timeline);
    const uintptr_t entry = t ? t->GetEvent(moment) : 0;
    // A moment read with no code has nothing to run.
    if (entry != 0 && (entry & kScriptTag) == 0 && !reinterpret_cast<const CEvent*>(entry)->IsPresent()) return 0;
    return entry;
}

int32_t SourceTime(int32_t timeline, int32_t moment) {
    const CTimeLine* t = timeline_get(timeline);
    return t ? t->GetTime(moment) : 0;
}

const char* NameLookup(int32_t index) { return Timeline_Exists(index) ? g_table.names[index] : nullptr; }

void EmptyTable() {
    // The names go first, while the array length still covers them; shrinking first would lose the
    // owned copies.
    for (int32_t i = 0; i < g_table.names.length; ++i) ReleaseName(i);
    SizeTable(0);
}

}  // namespace

void* CTimeLine::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void CTimeLine::operator delete(void* block) { MemoryManager_Free(block); }

CTimeLine::CTimeLine() : self(this) {}

CTimeLine::~CTimeLine() { Clear(); }

void CTimeLine::Clear() {
    // The array holds plain integers, so shrinking it would not delete the events.
    for (int32_t i = 0; i < moments.length; ++i) ReleaseEntry(moments[i]);
    moments.SetLength(0);
    times.SetLength(0);
}

// The word at +4 is the moment count and the records start at +8. For a timeline at 100, the count
// is at 104, and moment 2 has its time at 124 and its data reference at 128.
bool CTimeLine::LoadFromData(const GameChunk& chunk, uint32_t recordOffset) {
    Clear();
    uint32_t count = 0;
    // The limit is tested before the multiplication, which keeps the byte count at 8 MiB or less
    // and free of overflow.
    if (!GameData_U32(recordOffset + 4, &count) || count > kMomentLimit ||
        !GameData_Range(recordOffset + 8, count * kMomentRecordSize)) {
        GameData_Malformed(chunk.tag, "the timeline at %u: %u moments do not fit in the file", recordOffset, count);
        return false;
    }
    moments.SetLength(int32_t(count));
    times.SetLength(int32_t(count));
    for (uint32_t m = 0; m < count; ++m) {
        uint32_t time = 0, data = 0;
        // The range check above already covers these reads, so their results are not tested.
        GameData_U32(recordOffset + 8 + m * kMomentRecordSize, &time);
        GameData_U32(recordOffset + 12 + m * kMomentRecordSize, &data);
        if (data == 0) {
            GameData_Malformed(chunk.tag, "the timeline at %u: moment %u has no event data", recordOffset, m);
            return false;
        }
        auto* event = new CEvent();
        // Stored before loading, so that a failed load leaves the event owned by the timeline,
        // where Clear deletes it.
        moments[int32_t(m)] = reinterpret_cast<uintptr_t>(event);
        times[int32_t(m)] = int32_t(time);
        if (!event->LoadFromChunk(chunk, data)) return false;
    }
    return true;
}

// Puts the event type and the step into the current event context before each compile. The context
// is left changed, and Timeline_Prepare restores it. Script entries need no compiling.
bool CTimeLine::Prepare() {
    for (int32_t i = 0; i < moments.length; ++i) {
        EventContext context = Event_GetCurrent();
        context.type = kTimelineEventType;
        context.number = times[i];
        Event_SetCurrent(context);
        const uintptr_t entry = moments[i];
        if (entry != 0 && (entry & kScriptTag) == 0 && !reinterpret_cast<CEvent*>(entry)->Compile()) return false;
    }
    return true;
}

// An index out of range gives 0, which is also a valid step, so callers who care must check the
// index themselves.
int32_t CTimeLine::GetTime(int32_t i) const { return (i >= 0 && i < times.length) ? times[i] : 0; }

uintptr_t CTimeLine::GetEvent(int32_t i) const { return (i >= 0 && i < moments.length) ? moments[i] : 0; }

int32_t CTimeLine::FindMoment(int32_t time) const {
    for (int32_t i = 0; i < times.length; ++i)
        if (times[i] == time) return i;
    return -1;
}

// Gives the count when all moments lie before the position. With times 10, 20, 30, position 15
// gives 1, 20 gives 1 and 31 gives 3.
int32_t CTimeLine::FirstMomentFrom(double position) const {
    const int32_t count = times.length;
    if (count == 0 || double(times[count - 1]) < position) return count;
    for (int32_t i = 0; i < count; ++i)
        if (double(times[i]) >= position) return i;
    return count;
}

// The counterpart from the other end: with times 10, 20, 30, position 15 gives 0, 30 gives 2 and 5
// gives -1.
int32_t CTimeLine::LastMomentUpTo(double position) const {
    const int32_t count = times.length;
    if (count == 0 || double(times[0]) > position) return -1;
    for (int32_t i = count - 1; i >= 0; --i)
        if (double(times[i]) <= position) return i;
    return -1;
}

// Keeps the times ascending and free of a second entry for the same step. Adding 20 to 10, 30
// finds before = 0, so 30 moves to index 2 and 20 goes to index 1.
void CTimeLine::InsertMoment(int32_t time, int32_t script) {
    const int32_t before = LastMomentUpTo(double(time));
    if (before >= 0 && times[before] == time) return;
    const int32_t at = before + 1;
    const int32_t count = times.length;
    moments.SetLength(count + 1);
    times.SetLength(count + 1);
    // Runs from the end so that each entry is copied before its slot is overwritten.
    for (int32_t i = count; i > at; --i) {
        moments[i] = moments[i - 1];
        times[i] = times[i - 1];
    }
    // Script 5 is stored as 11. Script 0 becomes 1, which keeps it distinct from an empty entry of
    // 0.
    moments[at] = (uintptr_t(uint32_t(script)) << 1) | kScriptTag;
    times[at] = time;
}

void CTimeLine::SetMomentScript(int32_t time, int32_t script) {
    if (FindMoment(time) < 0) InsertMoment(time, script);
}

// The index must be valid. The entry is released first, because the shift overwrites its slot.
void CTimeLine::RemoveAt(int32_t index) {
    ReleaseEntry(moments[index]);
    const int32_t count = times.length;
    for (int32_t i = index; i + 1 < count; ++i) {
        moments[i] = moments[i + 1];
        times[i] = times[i + 1];
    }
    moments.SetLength(count - 1);
    times.SetLength(count - 1);
}

void CTimeLine::ClearMoment(int32_t time) {
    const int32_t count = times.length;
    if (count == 0) return;
    int32_t index = FirstMomentFrom(double(time));
    // A step after the last moment is clamped to the last index, where the comparison then rejects
    // it: clearing 25 in 10, 20 compares 20 with 25 and removes nothing.
    if (index >= count) index = count - 1;
    if (times[index] == time) RemoveAt(index);
}

// ---------------------------------------------------------------------------------------------

void Timeline_Init() { EmptyTable(); }

const char* Timeline_NameOf(int32_t index) { return NameLookup(index); }

TimelineMomentSource Timeline_MomentSource() { return TimelineMomentSource{SourceExists, SourceHandler, SourceTime}; }

bool TimeLine_Load(const GameChunk& chunk) {
    EmptyTable();
    uint32_t count = 0;
    if (!chunk.ListCount("timeline", kTimelineLimit, &count)) return false;
    SizeTable(int32_t(count));
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t index = int32_t(i);
        g_table.timelines[index] = nullptr;
        g_table.names[index] = nullptr;
        g_table.ownsName[index] = 0;
        const uint32_t reference = chunk.ListEntry(i);
        // A reference of 0 leaves an empty slot, so later timelines keep their numbers.
        if (reference == 0) continue;
        uint32_t nameReference = 0;
        bool valid = false;
        const char* name = GameData_U32(reference, &nameReference) ? GameData_String(nameReference, &valid) : nullptr;
        // valid starts false, so an unreadable name reference is rejected here as well.
        if (!valid) {
            GameData_Malformed(chunk.tag, "timeline %u: its name reference %u is not a text", i, nameReference);
            return false;
        }
        auto* timeline = new CTimeLine();
        g_table.timelines[index] = timeline;
        // The name stays in the data file and ownsName stays 0, so ReleaseName will not free it.
        g_table.names[index] = name;
        if (!timeline->LoadFromData(chunk, reference)) return false;
    }
    return true;
}

// Each timeline's index goes into the context as the object. A failure ends the loop through ok
// instead of returning, so the saved context is restored in either case.
bool Timeline_Prepare() {
    const EventContext saved = Event_GetCurrent();
    bool ok = true;
    for (int32_t i = 0; i < g_table.timelines.length && ok; ++i) {
        CTimeLine* timeline = g_table.timelines[i];
        if (!timeline) continue;
        EventContext context = Event_GetCurrent();
        context.object = i;
        Event_SetCurrent(context);
        ok = timeline->Prepare();
    }
    Event_SetCurrent(saved);
    return ok;
}

void Timeline_Release() { EmptyTable(); }

int32_t Timeline_Count() { return g_table.timelines.length; }

CTimeLine* timeline_get(int32_t index) { return g_table.timelines.Get(index); }

bool Timeline_Exists(int32_t index) { return timeline_get(index) != nullptr; }

const char* timeline_get_name_or_undefined(int32_t index) {
    const char* name = Timeline_Exists(index) ? g_table.names[index] : nullptr;
    return name ? name : "<undefined>";
}

// Empty slots are skipped, and of several equal names the lowest index wins. Case matters.
int32_t Timeline_FindByName(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < g_table.timelines.length; ++i) {
        const char* own = g_table.names[i];
        if (g_table.timelines[i] && own && strcmp(own, name) == 0) return i;
    }
    return -1;
}

// Appends at the end and does not reuse deleted slots: a table of length 5 gives index 5, named
// "__newtimeline5". The name is built in a local buffer, so the table needs its own copy, marked
// as owned.
int32_t TimeLine_Add() {
    const int32_t index = g_table.timelines.length;
    char name[32];
    snprintf(name, sizeof name, "__newtimeline%d", index);
    SizeTable(index + 1);
    g_table.timelines[index] = new CTimeLine();
    g_table.names[index] = String_Copy(name);
    g_table.ownsName[index] = 1;
    return index;
}

bool Timeline_Delete(int32_t index) {
    if (!Timeline_Exists(index)) return false;
    delete g_table.timelines[index];
    // Clearing the pointer makes Timeline_Exists false for this index, while the table keeps its
    // length.
    g_table.timelines[index] = nullptr;
    ReleaseName(index);
    return true;
}
