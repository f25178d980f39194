// The gesture recogniser: the held state of the ten mouse and touch devices (button 1 of each)
// becomes tap, double tap, drag, flick, pinch and rotate events, object events of type 13 whose
// event_data map describes the gesture. It runs first in the mouse phase of new-format games.
//
// Times are microseconds; distances are inches, window pixels divided by the display's DPI.
#pragma once

#include <cstdint>

struct GestureSettings {
    int64_t dragTime = 160000;
    float dragDistance = 0.1f;
    float flickSpeed = 2.0f;  // inches per second
    int64_t doubleTapTime = 100000;
    float doubleTapDistance = 0.1f;
    float pinchDistance = 0.1f;
    float pinchAngleTowards = 45.0f;  // degrees
    float pinchAngleAway = 45.0f;
    float pinchAngleOpposite = 45.0f;  // fixed
    int64_t rotateTime = 160000;
    float rotateAngle = 5.0f;  // degrees
    bool tapCount = true;
};
GestureSettings& Gesture_Settings();

// Gesture event kinds; the instance event is (13, kind), the global one (13, 64 + kind).
enum GestureKind : int32_t {
    kGestureTap,
    kGestureDoubleTap,
    kGestureDragStart,
    kGestureDragging,
    kGestureDragEnd,
    kGestureFlick,
    kGesturePinchStart,
    kGesturePinchIn,
    kGesturePinchOut,
    kGesturePinchEnd,
    kGestureRotateStart,
    kGestureRotating,
    kGestureRotateEnd,
};
int32_t Gesture_EventSubtype(int32_t kind, bool global);

// One update at the time now (the clock's microseconds): the tracks take their samples, the
// gestures advance, the events they post run, new gestures start.
void Gesture_Update(int64_t now);
// The map of the gesture event running now (event_data), -1 outside one.
int32_t Gesture_EventData();

// The display's pixels per inch; 96 each until a source is installed.
void Gesture_SetDpiSource(float (*dpiX)(), float (*dpiY)());

// Back to the start: no track, gesture or event, default settings, ids from the start.
void Gesture_Reset();
