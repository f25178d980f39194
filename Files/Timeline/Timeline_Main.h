// Timelines: lists of moments, each a step number with the code to run when an instance's
// timeline position passes it. The timeline table (TMLN chunk and timelines added at run time)
// and CTimeLine, which keeps its moments in increasing time order and answers the searches of the
// frame step's timeline phase.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/cARRAY_CLASS.h"

class CEvent;
struct GameChunk;

// The event type under which moments run.
constexpr int32_t kTimelineEventType = 100000;

class CTimeLine {
public:
    CTimeLine();
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Fills the timeline from its TMLN record (offset from the start of the file). False, with the
    // data reported as malformed, when the record does not hold together.
    bool LoadFromData(const GameChunk& chunk, uint32_t recordOffset);
    // Sets the event type and number of each moment in turn and compiles it; false at the first
    // failure.
    bool Prepare();

    int32_t GetCount() const { return times.length; }
    // The time (entry) of moment i; 0 outside 0 to count-1. An entry is a CEvent, or a script index
    // tagged as index * 2 + 1.
    int32_t GetTime(int32_t i) const;
    uintptr_t GetEvent(int32_t i) const;
    // The moment with exactly that time, -1 when none.
    int32_t FindMoment(int32_t time) const;
    // The first moment whose time is at least the position; the count when none is.
    int32_t FirstMomentFrom(double position) const;
    // The last moment whose time is at most the position; -1 when none is.
    int32_t LastMomentUpTo(double position) const;
    // A script moment at time, in time order; nothing when a moment has that time already.
    void InsertMoment(int32_t time, int32_t script);
    // timeline_moment_add_script: a new script moment unless one has that time (then nothing).
    void SetMomentScript(int32_t time, int32_t script);
    // Removes the moment with exactly that time, if any.
    void ClearMoment(int32_t time);
    // Drops every moment.
    void Clear();

    CTimeLine* self;
    cARRAY_STRUCTURE<uintptr_t> moments;
    cARRAY_STRUCTURE<int32_t> times;

private:
    void RemoveAt(int32_t index);
};

// Before loading: an empty table (the old timelines are destroyed).
void Timeline_Init();
// How the reports and the moment runner find timelines: a timeline's name (null when there is
// none) and the table's moments.
const char* Timeline_NameOf(int32_t index);
struct TimelineMomentSource;
TimelineMomentSource Timeline_MomentSource();
// The TMLN reader.
bool TimeLine_Load(const GameChunk& chunk);
bool Timeline_Prepare();
// Shutdown: every timeline destroyed and the table freed.
void Timeline_Release();

int32_t Timeline_Count();
// Null outside the table and for an empty slot.
CTimeLine* timeline_get(int32_t index);
bool Timeline_Exists(int32_t index);
// "<undefined>" when there is no such timeline.
const char* timeline_get_name_or_undefined(int32_t index);
// The first non-empty slot whose name is exactly name, -1 when none.
int32_t Timeline_FindByName(const char* name);
// timeline_add: an empty timeline named "__newtimeline<n>" (n = the table length before); its index.
int32_t TimeLine_Add();
// timeline_delete: false for an index out of range or an empty slot. The slot stays (empty), so
// the indices instances hold keep naming the same timelines.
bool Timeline_Delete(int32_t index);

// The timeline built-ins of the resource group.
void Timeline_RegisterFunctions();
