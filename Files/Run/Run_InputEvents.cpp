// The keyboard and mouse phases of the frame step: the live input set becomes keyboard (5),
// key-press (9), key-release (10) and mouse (6) events. Each event walks the objects that have it
// and their instances, under a fresh pass stamp so that an instance created while the walk runs
// is not visited by it.
#include "Files/Base/Common.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Base/Timer.h"
#include "Files/IO/IO_Gesture.h"
#include "Files/IO/IO_Joystick.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_State.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_EventCensus.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Object/Object_Pass.h"
#include "Files/Run/Run_InputEvents.h"
#include "Files/Run/Run_Listed.h"

namespace {

// Mouse event subtypes.
enum : int32_t {
    kMouseNoButton = 3,
    kMouseEnter = 10,
    kMouseLeave = 11,
    kMouseGlobalPressedAny = 12,
    kMouseGlobalReleasedAny = 13,
    kMouseWheelUp = 60,
    kMouseWheelDown = 61,
};

// Keys 0..7 never raise events of their own: 0 and 1 are the no-key and any-key subtypes.
constexpr int32_t kFirstEventKey = 8;

float g_mouseRoomX = 0.0f;
float g_mouseRoomY = 0.0f;

bool UnderMouse(CInstance* instance) { return IO_InstanceContainsPoint(instance, g_mouseRoomX, g_mouseRoomY); }

// Runs (type, subtype) on every instance of every object of the event's list that the walk may
// visit (and that passes the filter).
void WalkEvent(int32_t type, int32_t subtype, bool (*filter)(CInstance*)) {
    Run_ForEachListed(type, subtype, Run_NextPass(), [&](CInstance* instance) {
        if (!filter || filter(instance)) PerformEvent_ForInstance(instance, instance, type, subtype);
    });
}

// Observes every instance of the objects with the event once under the stamp: its mouse-over
// word gets the new state in bits 0-1 and the bits that changed in bits 2-3.
void ObserveMouseOver(int32_t subtype, uint64_t stamp) {
    const ObjectEventObjects* list = ObjectLists_Get(kEventMouse, subtype);
    if (!list) return;
    for (int32_t i = 0; i < list->count; ++i) {
        CObject* object = Object_Find(list->objects[i]);
        if (!object) continue;
        for (ObjectInstanceNode* node = object->instances.head; node; node = node->next) {
            CInstance* instance = node->instance;
            if (!instance || instance->marked || instance->deactivated || instance->creation_stamp >= stamp) continue;
            // The stamp marks the instance as observed in this pass.
            instance->creation_stamp = stamp;
            const uint32_t state = UnderMouse(instance) ? 1u : 2u;
            instance->mouse_state = state | ((state ^ (instance->mouse_state & 3u)) << 2);
        }
    }
}

// Whether some object has a keyboard, key-press or key-release event: without one the keys raise
// nothing, and the pass over every key is not made. The answer is kept while the objects stay.
bool AnyKeyEvent() {
    static uint32_t generation = 0;
    static bool known = false, any = false;
    if (!known || generation != Object_EventsGeneration()) {
        any = Object_AnyOwnsEventType(kEventKeyboard) || Object_AnyOwnsEventType(kEventKeyPress) ||
              Object_AnyOwnsEventType(kEventKeyRelease);
        generation = Object_EventsGeneration();
        known = true;
    }
    return any;
}

bool JustEntered(CInstance* instance) { return (instance->mouse_state & 0x5u) == 0x5u; }
bool JustLeft(CInstance* instance) { return (instance->mouse_state & 0xAu) == 0xAu; }

void HeldPass() {
    bool any = false;
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_MouseButtonDown(b, 0) && !IO_MouseButtonPressed(b, 0)) continue;
        any = true;
        Run_MouseEventUnderMouse(b - 1);
        Run_MouseEventGlobal(49 + b);
    }
    if (!any) Run_MouseEventUnderMouse(kMouseNoButton);
}

}  // namespace

void Run_KeyboardEvent(int32_t k) { WalkEvent(kEventKeyboard, k, nullptr); }
void Run_KeyPressEvent(int32_t k) { WalkEvent(kEventKeyPress, k, nullptr); }
void Run_KeyReleaseEvent(int32_t k) { WalkEvent(kEventKeyRelease, k, nullptr); }
void Run_MouseEventGlobal(int32_t subtype) { WalkEvent(kEventMouse, subtype, nullptr); }
void Run_MouseEventUnderMouse(int32_t subtype) { WalkEvent(kEventMouse, subtype, UnderMouse); }

void Run_KeyboardEvents() {
    if (!AnyKeyEvent()) return;
    bool held = false, pressed = false, released = false;
    for (int32_t k = kFirstEventKey; k < kKeyCount; ++k) {
        if (IO_KeyDown(k) || IO_KeyPressed(k)) {
            Run_KeyboardEvent(k);
            held = true;
            if (IO_KeyPressed(k)) {
                Run_KeyPressEvent(k);
                pressed = true;
            }
        }
        if (IO_KeyReleased(k)) {
            Run_KeyReleaseEvent(k);
            released = true;
        }
    }
    Run_KeyboardEvent(held ? 1 : 0);
    Run_KeyPressEvent(pressed ? 1 : 0);
    Run_KeyReleaseEvent(released ? 1 : 0);
}

namespace {

// Joystick subtypes of the mouse event: directions first + 0..3 (left, right, up, down), buttons
// first + 5..12 (buttons 1..8).
constexpr int32_t kJoystickFirst[2] = {16, 31};
// The system's thresholds of a pushed stick.
constexpr uint32_t kJoystickLow = 20000;
constexpr uint32_t kJoystickHigh = 44000;

// Whether any object has a joystick event: without one the joysticks are never read.
bool AnyJoystickEvent() {
    for (int32_t first : kJoystickFirst) {
        for (int32_t subtype = first; subtype <= first + 12; ++subtype) {
            if (subtype == first + 4) continue;
            const ObjectEventObjects* list = ObjectLists_Get(kEventMouse, subtype);
            if (list && list->count > 0) return true;
        }
    }
    return false;
}

void JoystickEvents(int32_t joystick) {
    JoystickPosition p;
    if (!Joystick_GetPosition(joystick, &p)) return;
    const int32_t first = kJoystickFirst[joystick];
    if (p.x < kJoystickLow) Run_MouseEventGlobal(first);
    if (p.x > kJoystickHigh) Run_MouseEventGlobal(first + 1);
    if (p.y < kJoystickLow) Run_MouseEventGlobal(first + 2);
    if (p.y > kJoystickHigh) Run_MouseEventGlobal(first + 3);
    for (int32_t n = 1; n <= 8; ++n)
        if (p.buttons >> (n - 1) & 1u) Run_MouseEventGlobal(first + 4 + n);
}

}  // namespace

void Run_JoystickEvents() {
    if (!IO_DirectInputEnabled()) return;
    if (!Joystick_PollingDecided()) Joystick_DecidePolling(AnyJoystickEvent());
    if (!Joystick_PollingEnabled()) return;
    if (Joystick_Presence() & kJoystickRecheck) {
        Joystick_SetPresence(Joystick_Presence() & ~kJoystickRecheck);
        Joystick_CheckPresent();
    }
    const uint32_t presence = Joystick_Presence();
    if (presence & kJoystickPresence1) JoystickEvents(0);
    if (presence & kJoystickPresence2) JoystickEvents(1);
}

void Run_MouseEvents() {
    ProfileScope section(kProfileEngine, kProfHandleMouse);
    const bool newFormat = Game_IsNewFormat();
    if (newFormat) Gesture_Update(Timer_GetMicroseconds());
    g_mouseRoomX = float(Input_GetDeviceMouseX(0));
    g_mouseRoomY = float(Input_GetDeviceMouseY(0));
    if (!newFormat) HeldPass();
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_MouseButtonPressed(b, 0)) continue;
        Run_MouseEventUnderMouse(b + 3);
        Run_MouseEventGlobal(kMouseGlobalPressedAny);
        Run_MouseEventGlobal(52 + b);
    }
    if (newFormat) HeldPass();
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_MouseButtonReleased(b, 0)) continue;
        Run_MouseEventUnderMouse(b + 6);
        Run_MouseEventGlobal(kMouseGlobalReleasedAny);
        Run_MouseEventGlobal(55 + b);
    }
    Run_MouseEnterLeave();
    if (IO_MouseWheelUp(0)) Run_MouseEventGlobal(kMouseWheelUp);
    if (IO_MouseWheelDown(0)) Run_MouseEventGlobal(kMouseWheelDown);
}

void Run_MouseEnterLeave() {
    const uint64_t stamp = Run_NextPass();
    ObserveMouseOver(kMouseEnter, stamp);
    ObserveMouseOver(kMouseLeave, stamp);
    WalkEvent(kEventMouse, kMouseEnter, JustEntered);
    WalkEvent(kEventMouse, kMouseLeave, JustLeft);
}

float IO_GetMouseRoomX() { return g_mouseRoomX; }
float IO_GetMouseRoomY() { return g_mouseRoomY; }
