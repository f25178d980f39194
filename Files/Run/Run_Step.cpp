#include "Files/Run/Run_Step.h"

#include <vector>

#include "Files/Base/Common.h"
#include "Files/Base/TimeSource.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Layers.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_Main.h"
#include "Files/Networking/Network_Main.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Object/Object_Pass.h"
#include "Files/Option/Option_Main.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Physics/Physics_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Collector.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_Async.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Listed.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Run/Run_SavedGame.h"
#include "Files/Steam/Steam_Main.h"
#include "Files/Timeline/Timeline_Main.h"

namespace {

constexpr int32_t kStepBegin = 1;
constexpr int32_t kStepNormal = 0;
constexpr int32_t kStepEnd = 2;
constexpr int32_t kOtherAnimationEnd = 7;
constexpr int32_t kOtherEndOfPath = 8;

bool RoomChangePending() { return Run_GetPendingRoom() != kPendingRoomNone; }

// The active list's order, kept from pass to pass while no instance list changes.
CInstanceListCopy g_activeOrder;

constexpr size_t kFetchAhead = 24;

// The instances whose depth changed that go back into the active list, kept for its storage.
std::vector<CInstance*> g_depthMoved;

// Visits the room's active list in order, taking the next instance before the visit, exactly as
// the walk of the linked list does. When a visit changes an instance list the walk goes on along
// the next pointers from the instance taken before that visit.
template <typename Visit>
void ForEachActive(CRoom* room, Visit visit) {
    if (!room) return;
    const std::vector<CInstance*>& items = g_activeOrder.Of(room->active);
    const uint64_t changes = CInstanceList::changes;
    const size_t n = items.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + kFetchAhead < n) items[k + kFetchAhead]->FetchHotFields();
        CInstance* next = k + 1 < n ? items[k + 1] : nullptr;
        visit(items[k]);
        if (CInstanceList::changes == changes) continue;
        while (next) {
            CInstance* after = next->next;
            visit(next);
            next = after;
        }
        return;
    }
}

// What the update pass found out about the room's instances.
struct UpdateFindings {
    bool anyTimeline = false;
    bool anyPath = false;
};

UpdateFindings UpdateInstances(CRoom* room) {
    UpdateFindings found;
    if (!room) return found;
    EventLookup animationEnd{kEventOther, kOtherAnimationEnd};
    ForEachActive(room, [&](CInstance* instance) {
        instance->xprevious = instance->x;
        instance->yprevious = instance->y;
        instance->path_positionprevious = instance->path_position;
        // Without a sprite there are no frames to wrap round, and the end of the animation is
        // reached every frame: once the object is known to have no such event, only the index
        // moves on.
        if (instance->sprite_index < 0 && animationEnd.valid && !animationEnd.event &&
            animationEnd.objectIndex == instance->object_index)
            instance->image_index += instance->image_speed;
        else
            instance->AdvanceImage(&animationEnd);
        if (instance->timeline_running) found.anyTimeline = true;
        if (instance->path_index >= 0) found.anyPath = true;
    });
    return found;
}

// The moments of one instance's timeline that its position passes in this frame.
void RunTimeline(CInstance* instance) {
    const int32_t index = instance->timeline_index;
    const CTimeLine* timeline = timeline_get(index);
    if (!timeline || timeline->GetCount() == 0) return;
    const float position = instance->timeline_position;
    const float speed = instance->timeline_speed;
    const double next = double(float(position + speed));
    if (speed > 0.0f) {
        const int32_t end = timeline->FirstMomentFrom(next);
        for (int32_t m = timeline->FirstMomentFrom(position); m < end; ++m)
            Timeline_RunMoment(instance, instance, index, m);
        if (instance->timeline_position == position) instance->timeline_position = float(next);
    } else if (speed < 0.0f) {
        // Going back runs the moments in (position + speed, position], latest first: the mirror of
        // going forward, so that every moment passed runs once.
        const int32_t end = timeline->LastMomentUpTo(next);
        for (int32_t m = timeline->LastMomentUpTo(position); m > end; --m)
            Timeline_RunMoment(instance, instance, index, m);
        if (instance->timeline_position == position) instance->timeline_position = float(next);
    } else {
        // Standing still runs what a script's move of the position passed since the last step.
        const int32_t end = timeline->FirstMomentFrom(position);
        for (int32_t m = timeline->FirstMomentFrom(instance->timeline_prevposition); m < end; ++m)
            Timeline_RunMoment(instance, instance, index, m);
    }
    instance->timeline_prevposition = position;
    if (instance->timeline_loop) {
        const float last = float(timeline->GetTime(timeline->GetCount() - 1));
        if (speed >= 0.0f) {
            if (instance->timeline_position > last) instance->timeline_position = 0.0f;
        } else if (instance->timeline_position < 0.0f) {
            instance->timeline_position = last;
        }
    }
}

// The phases from begin step to end step, each followed by the flush; false as soon as a room
// change is pending after one of them (the rest of the frame does not run).
bool RunPhases(const UpdateFindings& found) {
    auto phase = [](auto&& run) {
        run();
        Run_FlushDeferred();
        return !RoomChangePending();
    };
    bool worldStepped = false;
    return phase([] { Run_StepEvents(kStepBegin); }) &&
           phase([] {
               Network_ResendTick();
               Steam_Update();
           }) &&
           phase([&] {
               if (found.anyTimeline) Run_TimelineEvents();
           }) &&
           phase(Run_AlarmEvents) && phase(Run_KeyboardEvents) && phase(Run_JoystickEvents) &&
           phase(Run_MouseEvents) && phase([] { Run_StepEvents(kStepNormal); }) &&
           phase([&] { worldStepped = Run_Motion(found.anyPath); }) && phase(Run_BoundaryEvents) &&
           phase(ProcessAsyncEvents) &&
           phase([&] {
               // A physics world that stepped has reported its own contacts.
               if (!worldStepped) Run_CollisionEvents();
           }) &&
           phase([] { Run_StepEvents(kStepEnd); });
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void Run_FlushDeferred() {
    ProfileScope section(kProfileEngine, kProfUpdateActiveLists);
    InstanceArray& activations = Instance_PendingActivations();
    if (activations.count > 0) {
        if (CRoom* room = Room_GetCurrent()) room->ApplyActivation();
        activations.Clear();
    }
    if (Instance_PendingObjectChanges().count > 0) Run_ApplyObjectChanges();
    if (Instance_PendingDepthChanges().count > 0) Run_ApplyDepthChanges();
}

void Run_ApplyDepthChanges() {
    InstanceArray& list = Instance_PendingDepthChanges();
    CRoom* room = Room_GetCurrent();
    if (room) {
        for (int32_t k = 0; k < list.count; ++k)
            if (!list.items[k]->deactivated) room->active.Unlink(list.items[k]);
        std::vector<CInstance*>& moved = g_depthMoved;
        moved.clear();
        for (int32_t k = 0; k < list.count; ++k)
            if (!list.items[k]->deactivated) moved.push_back(list.items[k]);
        room->active.InsertEachByDepth(moved.data(), int32_t(moved.size()));
    }
    list.Clear();
}

void Run_ClearDeferred() {
    Instance_PendingObjectChanges().Clear();
    Instance_PendingDepthChanges().Clear();
}

void Run_StepEvents(int32_t subtype) {
    ProfileScope section(kProfileEngine, kProfHandleStep);
    const uint64_t pass = Run_NextPass();
    CEventPhase phase(kEventStep, subtype);
    Run_ForEachListed(kEventStep, subtype, pass, [&phase](CInstance* i) { phase.Run(i); });
}

void Run_AlarmEvents() {
    ProfileScope section(kProfileEngine, kProfHandleAlarm);
    const uint64_t pass = Run_NextPass();
    for (int32_t n = 0; n < kInstanceAlarmCount; ++n) {
        Run_ForEachListed(kEventAlarm, n, pass, [n](CInstance* i) {
            if (i->alarm[n] < 0) return;
            --i->alarm[n];
            if (i->alarm[n] == 0) PerformEvent_ForInstance(i, i, kEventAlarm, n);
        });
    }
}

void Run_TimelineEvents() {
    const uint64_t pass = Run_NextPass();
    CRoom* room = Room_GetCurrent();
    for (CInstance* instance = room ? room->active.first : nullptr; instance;) {
        CInstance* next = instance->next;
        if (Run_TakesPart(instance, pass) && instance->timeline_running && instance->timeline_index >= 0)
            RunTimeline(instance);
        instance = next;
    }
}

bool Run_Motion(bool anyInstanceOnPath) {
    CRoom* room = Room_GetCurrent();
    if (room && room->physicsWorld) {
        ProfileScope section(kProfileEngine, kProfPhysicsWorldUpdate);
        const int32_t speed = Game_IsNewFormat() ? int32_t(game_speed_fps(&TimeSource_Game())) : room->speed;
        PhysicsWorld_Step(room->physicsWorld, speed, anyInstanceOnPath);
        return true;
    }
    ProfileScope section(kProfileEngine, kProfHandleInstanceMovement);
    const uint64_t pass = Run_NextPass();
    bool tree = Collision_TreeEnabled();
    ForEachActive(room, [pass, &tree](CInstance* instance) {
        // Most instances have neither friction, gravity nor a path: no call for them.
        if (instance->friction != 0.0f || instance->gravity != 0.0f) instance->ApplyFrictionGravity();
        if (instance->path_index >= 0 && instance->FollowPath() && instance->creation_stamp <= pass) {
            PerformEvent_ForInstance(instance, instance, kEventOther, kOtherEndOfPath);
            tree = Collision_TreeEnabled();  // the event's code may have changed the options
        }
        instance->SetPositionInPass(instance->x + instance->hspeed, instance->y + instance->vspeed, tree);
    });
    return false;
}

void Run_AsyncEvent(int32_t subtype) {
    const bool accepted = (subtype >= 60 && subtype <= 64) || subtype == 67 || (subtype >= 69 && subtype <= 75);
    if (!accepted) return;
    const uint64_t pass = Run_NextPass();
    // Asynchronous results are delivered whatever the room is doing.
    Run_ForEachListed(kEventOther, subtype, pass, [subtype](CInstance* i) {
        PerformEvent(i, i, i->object_index, kEventOther, subtype);
    });
}

// ---------------------------------------------------------------------------------------------

void Run_Step() {
    Run_MarkStepStart();

    DebugOverlay_TimingBegin(0xFF808080, "Garbage Collector");
    if (Code_UsesScriptObjects()) GC_Collect(nullptr);
    gpu_state_mark_all_dirty();
    Game_ProcessQueuedLoad();
    DebugOverlay_TimingEnd();

    DebugOverlay_TimingBegin(0xFF00FF00, "IO&Tazu");
    IO_Start();
    Platform_ProcessCallbacks();
    DebugOverlay_TimingEnd();

    if (Option_Is(kOptionFreezeWhenInactive) && !Window_HasFocus()) return;

    DebugOverlay_TimingBegin(0xFF0000FF, "Update");
    CRoom* room = Room_GetCurrent();
    const UpdateFindings found = UpdateInstances(room);
    if (Layer_Mode()) Room_UpdateLayerScroll(room);

    if (!RunPhases(found)) {
        DebugOverlay_TimingEnd();
        return;
    }
    {
        ProfileScope section(kProfileEngine, kProfParticleUpdateAll);
        ParticleSystem_UpdateAll();
    }
    DebugOverlay_TimingEnd();

    DebugOverlay_TimingBegin(0xFF00FFFF, "Draw");
    // Instances destroyed during the frame are freed here, before anything draws them.
    room = Room_GetCurrent();
    if (room) room->DeleteMarkedInstances();
    if (Run_GetDrawEnabled()) {
        ProfileScope section(kProfileEngine, kProfDrawRoom);
        Graphics_DrawFrame();
        Run_FlushDeferred();
    }
    DebugOverlay_TimingEnd();

    DebugOverlay_TimingBegin(0xFF008080, "Scroll");
    room = Room_GetCurrent();
    if (room) room->Scroll();
    Run_FlushDeferred();
    Run_SetStepCounter(Run_GetStepCounter() + 1);
    DebugOverlay_TimingEnd();
}
