/*
 * Turns held mouse devices into gestures and delivers them as events whose data is a ds_map.
 * Gesture_Update is the one entry per frame: it destroys the maps of the update before, samples
 * every held device into tracks, lets each running gesture advance and post events, runs those
 * events, and last looks for new gestures. A press starts as an undecided gesture that hands over
 * to a tap or a drag, while pinch and rotation are detected from the histories of two tracks and
 * can run beside it. All of them share the single state behind S(), apart from the two DPI
 * sources. Times are in microseconds, and movement is compared in inches so that thresholds do not
 * depend on the screen.
 */
#include "Files/IO/IO_Gesture.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Files/Graphics/Graphics_Gui.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_State.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Object/Object_Pass.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Slightly below 180 / pi (57.2957795). Event angles are multiplied by it and the angle settings,
// given in degrees, are divided by it.
constexpr double kDegreesPerRadian = 57.2957763671875;
// History per touch, one sample per update: at 60 updates a second 64 samples reach back just over
// one second. DetectRotate can look no further back than this.
constexpr int32_t kRingSize = 64;

float DefaultDpi() { return 96.0f; }
// Not part of GestureState, so Gesture_Reset leaves them. They are not null: Gesture_SetDpiSource
// puts DefaultDpi in place of a null pointer.
float (*g_dpiX)() = DefaultDpi;
float (*g_dpiY)() = DefaultDpi;

float DpiX() {
    const float d = g_dpiX();
    // Every conversion to inches divides by this, so a source that answers zero or less falls back
    // to 96.
    return d > 0.0f ? d : 96.0f;
}
float DpiY() {
    const float d = g_dpiY();
    return d > 0.0f ? d : 96.0f;
}

// Each axis is scaled by its own DPI before the root is taken: at 96 DPI, 96 pixels across and 96
// down are 1.414 inches. Given pixels per second it yields inches per second, which is how the
// drag uses it for flicks.
double DistanceInches(double dx, double dy) { return std::sqrt(std::pow(dx / DpiX(), 2) + std::pow(dy / DpiY(), 2)); }

bool Held(int32_t device) { return IO_MouseButtonDown(1, device); }
int32_t RawX(int32_t device) { return IO_GetDeviceMouseX(device); }
int32_t RawY(int32_t device) { return IO_GetDeviceMouseY(device); }

// The angle of the line from (0, 0) to (dx, dy) measured from the y axis, 0 .. 2 pi.
double LineAngle(double dx, double dy) {
    const double length = std::sqrt(dx * dx + dy * dy);
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. A zero
    // length would still give NaN, so callers leave out coinciding points.
    double angle = std::acos(std::clamp(dy / length, -1.0, 1.0));
    // acos covers just 0 to pi, so a line to the left is mirrored into the other half: (0, 1)
    // gives 0, (1, 0) gives pi / 2 and (-1, 0) gives 3 pi / 2.
    if (dx < 0.0) angle = 2.0 * kPi - angle;
    return angle;
}

// A change of angle, wrapped the way the recogniser wraps it.
double AngleChange(double angle, double previous) {
    double change = angle - previous;
    // Going from 10 to 350 degrees is a difference of 340, which becomes a turn of -20.
    if (change > kPi) change -= 2.0 * kPi;
    return change;
}

// ---- tracks ----------------------------------------------------------------------------------

struct TouchSample {
    int64_t time = 0;
    int32_t x = 0, y = 0;
    float ix = 0.0f, iy = 0.0f;  // inches
    float vx = 0.0f, vy = 0.0f;  // inches per second against the sample before
};

// The history of one press of one device. A new press gets a new track with a new id, so gestures
// hold ids and look the track up again through FindTrack.
struct TouchTrack {
    int32_t device = 0;
    int32_t id = 0;
    // Kept apart from the ring because the ring drops its oldest samples, while DetectPinch
    // measures movement from where the finger came down.
    TouchSample first;
    TouchSample ring[kRingSize];
    int32_t head = 0;   // next write
    int32_t count = 0;  // samples held, oldest dropped when full
    bool released = false;
    int64_t releaseTime = 0;

    // k = 0 the newest sample, 1 the one before it...; null past the oldest.
    const TouchSample* Back(int32_t k) const {
        if (k < 0 || k >= count) return nullptr;
        // Adding two ring lengths keeps the left side of % positive even for k = 63. With head at
        // 0 the newest sample is (0 - 1 + 128) % 64 = 63.
        return &ring[(head - 1 - k + 2 * kRingSize) % kRingSize];
    }
    const TouchSample* Latest() const { return Back(0); }
    const TouchSample* Previous() const { return Back(1); }

    void Add(int64_t time, int32_t x, int32_t y) {
        TouchSample s;
        s.time = time;
        s.x = x;
        s.y = y;
        s.ix = float(x) / DpiX();
        s.iy = float(y) / DpiY();
        // Two samples with the same time would divide by zero, so the velocity stays 0 then, as it
        // does for the first sample of a track.
        if (const TouchSample* before = Latest(); before && time != before->time) {
            const float seconds = float(time - before->time) / 1000000.0f;
            s.vx = (s.ix - before->ix) / seconds;
            s.vy = (s.iy - before->iy) / seconds;
        }
        ring[head] = s;
        head = (head + 1) % kRingSize;
        count = std::min(count + 1, kRingSize);
    }
};

// ---- queued events ---------------------------------------------------------------------------

struct GestureEvent {
    int32_t kind;
    // Owned by the queue: DestroyEvents frees it at the start of the next update.
    int32_t map;
    // A copy made when the event is posted, so a gesture may collect again afterwards without
    // changing events already queued.
    std::vector<int32_t> targets;
};

struct Point {
    float x = 0.0f, y = 0.0f;
};

class CGesture;

struct GestureState {
    GestureSettings settings;
    std::vector<std::unique_ptr<TouchTrack>> tracks;
    // Held by pointer so that a gesture stays at its address when another one started during its
    // Process makes the vector grow.
    std::vector<std::unique_ptr<CGesture>> gestures;
    std::vector<GestureEvent> events;
    int32_t nextTrackId = 0;
    int32_t nextGestureId = 0;
    // The map of the event being run, -1 outside RunEvents.
    int32_t eventData = -1;
};

GestureState& S() {
    static GestureState s;
    return s;
}

TouchTrack* FindTrack(int32_t id) {
    for (auto& t : S().tracks)
        if (t->id == id) return t.get();
    return nullptr;
}

// Appends the instances of objects with event (13, kind) whose mask holds the window point; the
// list is emptied first unless duplicates are to be left out.
void Gesture_CollectInstances(int32_t kind, int32_t windowX, int32_t windowY, std::vector<int32_t>& list,
                              bool noDuplicates) {
    // Done before the early return below, so without objects for this event the list ends up empty
    // rather than keeping its old targets.
    if (!noDuplicates) list.clear();
    int32_t roomX = 0, roomY = 0;
    View_WindowToRoom(windowX, windowY, &roomX, &roomY);
    const ObjectEventObjects* objects = ObjectLists_Get(kEventGesture, kind);
    if (!objects) return;
    const uint64_t pass = Run_GetPassCounter();
    for (int32_t i = 0; i < objects->count; ++i) {
        CObject* object = Object_Find(objects->objects[i]);
        if (!object) continue;
        for (ObjectInstanceNode* node = object->instances.head; node; node = node->next) {
            CInstance* instance = node->instance;
            // Instances stamped later than the current pass are left out.
            if (!instance || !instance->IsActive() || instance->creation_stamp > pass) continue;
            if (!IO_InstanceContainsPoint(instance, float(roomX), float(roomY))) continue;
            if (noDuplicates && std::find(list.begin(), list.end(), instance->id) != list.end()) continue;
            list.push_back(instance->id);
        }
    }
}

// One window point in the three spaces of an event map, with a key prefix and suffix.
void AddPoint(std::vector<std::string>& keys, std::vector<double>& values, const char* name, const char* suffix,
              float windowX, float windowY, int32_t view) {
    int32_t rx = 0, ry = 0;
    // Room coordinates come from the gesture's own view when it has one. Without a view, or when
    // that conversion fails, the general window conversion is used.
    if (view < 0 || !View_WindowToViewRoom(view, int32_t(windowX), int32_t(windowY), &rx, &ry))
        View_WindowToRoom(int32_t(windowX), int32_t(windowY), &rx, &ry);
    float gx = 0.0f, gy = 0.0f;
    GUI_WindowToGui(windowX, windowY, &gx, &gy);
    const std::string n = name;
    const std::string s = suffix;
    // For the name "pos" and suffix "1" the keys are posX1, posY1, rawposX1, rawposY1, guiposX1
    // and guiposY1. MakeEventMap relies on this order and on there being six.
    const std::pair<std::string, double> pairs[] = {
        {n + "X" + s, rx}, {n + "Y" + s, ry}, {"raw" + n + "X" + s, windowX}, {"raw" + n + "Y" + s, windowY},
        {"gui" + n + "X" + s, gx}, {"gui" + n + "Y" + s, gy},
    };
    for (const auto& [key, value] : pairs) {
        keys.push_back(key);
        values.push_back(value);
    }
}

int32_t MakeMap(const std::vector<std::string>& keys, const std::vector<double>& values) {
    std::vector<DsMapPair> pairs;
    // The pairs point into the strings of keys, which must therefore outlive the call below.
    for (size_t i = 0; i < keys.size(); ++i) pairs.push_back(DsMapPair{keys[i].c_str(), values[i], nullptr});
    return DsMap_CreateFromPairs(int32_t(pairs.size()), pairs.data());
}

void Post(int32_t kind, int32_t map, const std::vector<int32_t>& targets) {
    S().events.push_back(GestureEvent{kind, map, targets});
}

// ---- gestures --------------------------------------------------------------------------------

class CGesture {
public:
    CGesture(int32_t kind, int64_t now) : id(S().nextGestureId++), kind(kind), startTime(now), lastUpdate(now) {}
    virtual ~CGesture() = default;
    virtual void Process(int64_t now) = 0;
    virtual bool UsesDevice(int32_t device) const = 0;
    virtual bool UsesTrack(int32_t track) const = 0;
    virtual int32_t FingerCount() const = 0;

    int32_t id;
    // 0 undecided, 1 tap, 2 double tap, 3 drag, 4 pinch, 5 rotation. This numbering is the
    // gestures' own and is separate from the event kinds given to Post.
    int32_t kind;
    std::vector<int32_t> targets;
    // 0 means the first Process is still to come and -1 means finished, upon which Gesture_Update
    // erases the gesture. Positive values are steps of the particular gesture.
    int32_t state = -2;
    int64_t startTime;
    // Set by Gesture_Update after Process, so inside Process it is still the time of the update
    // before. For a gesture started in the same pass it equals now, which is why divisions by the
    // difference are guarded.
    int64_t lastUpdate;
};

void Start(std::unique_ptr<CGesture> gesture) { S().gestures.push_back(std::move(gesture)); }

class CSingleFingerGesture : public CGesture {
public:
    CSingleFingerGesture(int32_t kind, int64_t now, int32_t device) : CGesture(kind, now), device(device) {}
    bool UsesDevice(int32_t d) const override { return d == device; }
    // Single-finger gestures know devices, not tracks. Answering false here keeps them from
    // blocking a pinch or rotation in PairFree.
    bool UsesTrack(int32_t) const override { return false; }
    int32_t FingerCount() const override { return 1; }

    void UpdatePosition(int64_t now) {
        // After the release everything stays as it was at the last held update, so the closing
        // events report the last real position and step.
        if (!Held(device)) return;
        previous = current;
        current = Point{float(RawX(device)), float(RawY(device))};
        delta = Point{current.x - previous.x, current.y - previous.y};
        if (now != lastUpdate) speed = float(DistanceInches(delta.x, delta.y) / (double(now - lastUpdate) / 1000000.0));
        // Looked up until a view is found and then kept, so one gesture reports its room
        // coordinates through the same view even when the finger crosses into another.
        if (view == -1) view = View_FindAtWindowPoint(int32_t(current.x), int32_t(current.y));
    }

    // The map of a single-finger event at (x, y) with the position before it at (px, py).
    int32_t MakeEventMap(Point at, Point before, const char* extraKey = nullptr, double extra = 0.0) {
        std::vector<std::string> keys = {"gesture", "touch"};
        std::vector<double> values = {double(id), double(device)};
        AddPoint(keys, values, "pos", "", at.x, at.y, view);
        std::vector<std::string> beforeKeys;
        std::vector<double> beforeValues;
        AddPoint(beforeKeys, beforeValues, "pos", "", before.x, before.y, view);
        const char* diffs[] = {"diffX", "diffY", "rawdiffX", "rawdiffY", "guidiffX", "guidiffY"};
        for (size_t i = 0; i < 6; ++i) {
            keys.push_back(diffs[i]);
            // The first two values are the ids, so the six position values start at index 2. A
            // room X of 110 after 100 gives diffX 10.
            values.push_back(values[2 + i] - beforeValues[i]);
        }
        if (extraKey) {
            keys.push_back(extraKey);
            values.push_back(extra);
        }
        return MakeMap(keys, values);
    }

    bool StillWithinDrag(int64_t now) const {
        const GestureSettings& s = S().settings;
        // The distance tested is the step since the previous update, not the way from the start. A
        // slowly moving finger therefore stays within until dragTime has passed.
        return now - startTime <= s.dragTime && DistanceInches(delta.x, delta.y) <= s.dragDistance;
    }

    int32_t device;
    int32_t view = -1;
    Point current, previous, delta, start;
    float speed = 0.0f;
};

// Reports a drag from the point where the finger came down, then its steps, its end and possibly a
// flick. The first Process posts the start and returns, so a drag whose finger has already lifted
// still sends both start and end.
class CGestureDrag : public CSingleFingerGesture {
public:
    CGestureDrag(int64_t now, int32_t device, Point from) : CSingleFingerGesture(3, now, device) {
        state = 0;
        start = current = previous = from;
    }
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (state == 0) {
            for (int32_t k : {kGestureDragStart, kGestureDragging, kGestureDragEnd, kGestureFlick})
                Gesture_CollectInstances(k, int32_t(start.x), int32_t(start.y), targets, k != kGestureDragStart);
            Post(kGestureDragStart, MakeEventMap(start, start), targets);
            state = 1;
            return;
        }
        if (Held(device)) {
            // A finger at rest posts nothing.
            if (delta.x != 0.0f || delta.y != 0.0f) Post(kGestureDragging, MakeEventMap(current, previous), targets);
            return;
        }
        // The finger is up, so current and previous are the last two held positions, and their
        // difference is divided by the time since the last update. At 96 DPI a step of 48 pixels
        // over 16 ms is 3000 pixels or 31.25 inches per second.
        double vx = 0.0, vy = 0.0;
        if (now != lastUpdate) {
            const double seconds = double(now - lastUpdate) / 1000000.0;
            vx = (current.x - previous.x) / seconds;
            vy = (current.y - previous.y) / seconds;
        }
        const bool flick = DistanceInches(vx, vy) > S().settings.flickSpeed;
        Post(kGestureDragEnd, MakeEventMap(current, previous, "isflick", flick ? 1.0 : 0.0), targets);
        if (flick) {
            // Adds the instances under the release point to those under the start. The drag end
            // queued above holds its own copy of the list and is not affected.
            Gesture_CollectInstances(kGestureFlick, int32_t(current.x), int32_t(current.y), targets, true);
            Post(kGestureFlick, MakeEventMap(current, previous, "isflick", 1.0), targets);
        }
        state = -1;
    }
};

// A tap event at the point with its count.
void PostTap(CSingleFingerGesture& g, Point at, int32_t count) {
    // Targets are collected afresh for each tap, so every tap of a series goes to what lies under
    // it at that moment.
    Gesture_CollectInstances(kGestureTap, int32_t(at.x), int32_t(at.y), g.targets, false);
    Post(kGestureTap, g.MakeEventMap(at, at, "tapcount", count), g.targets);
}

// Takes over once a press has been released. With the tapCount setting each tap is reported at
// once with its number. Without it a tap is held back until it is certain that no double tap
// follows.
class CGestureTap : public CSingleFingerGesture {
public:
    CGestureTap(int32_t kind, int64_t now, int32_t device) : CSingleFingerGesture(kind, now, device) {}
    CGestureTap(int64_t now, int32_t device, Point at, Point from) : CSingleFingerGesture(1, now, device) {
        state = 0;
        current = previous = at;
        // The point where the first press came down. NearStart measures later presses against it.
        start = from;
    }
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (S().settings.tapCount)
            ProcessCounting(now);
        else
            ProcessSingle(now);
    }

    int32_t tapCount = 0;

private:
    bool NearStart() const {
        return DistanceInches(current.x - start.x, current.y - start.y) < S().settings.doubleTapDistance;
    }

    void ProcessCounting(int64_t now);

    void ProcessSingle(int64_t now) {
        if (state == 0) {
            startTime = now;
            state = 1;
        }
        const bool inTime = now - startTime <= S().settings.doubleTapTime;
        // Keep waiting for a second press. This is why a lone tap is reported only after
        // doubleTapTime has run out.
        if (inTime && !Held(device)) return;
        // Held again in time and close enough: the double tap takes over, and this tap posts
        // nothing itself.
        if (inTime && NearStart()) {
            StartDoubleTap(now);
        } else {
            PostTap(*this, current, 1);
        }
        state = -1;
    }

    void StartDoubleTap(int64_t now);
};

// Begins with the second press and waits for its release. It is appended while the first tap is
// being processed, so its own first Process follows in the same pass.
class CGestureDoubleTap : public CGestureTap {
public:
    CGestureDoubleTap(int64_t now, int32_t device, Point at) : CGestureTap(2, now, device) {
        state = 0;
        start = current = previous = at;
    }
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (Held(device)) {
            if (StillWithinDrag(now)) return;
            // The second press became a drag, so the first tap, held back until now, is reported
            // alone before the drag's events. When taps are counted, that tap is already out and
            // ProcessCounting starts the drag, so doing it here too would give two.
            if (!S().settings.tapCount) {
                Start(std::make_unique<CGestureDrag>(now, device, start));
                PostTap(*this, start, 1);
            }
            state = -1;
            return;
        }
        Gesture_CollectInstances(kGestureDoubleTap, int32_t(current.x), int32_t(current.y), targets, false);
        Post(kGestureDoubleTap, MakeEventMap(current, current), targets);
        state = -1;
    }
};

void CGestureTap::StartDoubleTap(int64_t now) { Start(std::make_unique<CGestureDoubleTap>(now, device, current)); }

// State 1 waits for the next press and state 2 for its release. Three quick taps at one place post
// tap counts 1, 2 and 3, with one double tap right after the second.
void CGestureTap::ProcessCounting(int64_t now) {
    const GestureSettings& s = S().settings;
    switch (state) {
        case 0:
            tapCount = 1;
            PostTap(*this, current, tapCount);
            // The time allowed for the next press runs from this release, not from the first
            // press.
            startTime = now;
            state = 1;
            break;
        case 1:
            if (now - startTime > s.doubleTapTime) {
                state = -1;
            } else if (Held(device)) {
                if (NearStart()) {
                    // From here startTime measures how long the press is held, as StillWithinDrag
                    // expects.
                    startTime = now;
                    state = 2;
                    // Just for the second press, so that a third or fourth tap does not bring
                    // another double tap.
                    if (tapCount == 1) StartDoubleTap(now);
                } else {
                    state = -1;
                }
            }
            break;
        case 2:
            if (Held(device)) {
                if (StillWithinDrag(now)) break;
                Start(std::make_unique<CGestureDrag>(now, device, start));
                state = -1;
            } else {
                ++tapCount;
                PostTap(*this, current, tapCount);
                startTime = now;
                state = 1;
            }
            break;
        default: break;
    }
}

// The state of a fresh press: a release within the drag limits makes it a tap, exceeding them
// makes it a drag. It posts nothing itself, and its successor is processed in the same pass.
class CGestureUnknown : public CSingleFingerGesture {
public:
    CGestureUnknown(int64_t now, int32_t device) : CSingleFingerGesture(0, now, device) {
        state = 0;
        start = current = previous = Point{float(RawX(device)), float(RawY(device))};
    }
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (Held(device)) {
            if (StillWithinDrag(now)) return;
            Start(std::make_unique<CGestureDrag>(now, device, start));
        } else {
            Start(std::make_unique<CGestureTap>(now, device, current, start));
        }
        state = -1;
    }
};

// ---- two fingers -----------------------------------------------------------------------------

class CTwoFingerGesture : public CGesture {
public:
    CTwoFingerGesture(int32_t kind, int64_t now, int32_t a, int32_t b) : CGesture(kind, now), track1(a), track2(b) {
        state = 0;
        Remember();
    }
    bool UsesDevice(int32_t d) const override {
        // Through the tracks, so StartSingleFinger leaves both devices alone while the gesture
        // runs.
        const TouchTrack* a = FindTrack(track1);
        const TouchTrack* b = FindTrack(track2);
        return (a && a->device == d) || (b && b->device == d);
    }
    bool UsesTrack(int32_t t) const override { return t == track1 || t == track2; }
    int32_t FingerCount() const override { return 2; }

protected:
    // Whether both tracks are still held; the last positions are kept for the closing event.
    bool Remember() {
        const TouchTrack* a = FindTrack(track1);
        const TouchTrack* b = FindTrack(track2);
        // UpdateTouches marks a release before the gestures are processed and keeps that track for
        // one more update. Either way, marked or already gone, the pair counts as no longer held
        // and p1 and p2 keep their last positions.
        if (!a || !b || a->released || b->released) return false;
        p1 = Point{float(a->Latest()->x), float(a->Latest()->y)};
        p2 = Point{float(b->Latest()->x), float(b->Latest()->y)};
        device1 = a->device;
        device2 = b->device;
        return true;
    }
    bool Moved() const {
        // One moving finger is enough. Held tracks gain a sample each update, so Previous is the
        // position of the update before.
        for (int32_t t : {track1, track2}) {
            const TouchTrack* track = FindTrack(t);
            const TouchSample* before = track ? track->Previous() : nullptr;
            if (before && (before->x != track->Latest()->x || before->y != track->Latest()->y)) return true;
        }
        return false;
    }
    // The targets: the instances at the centre with the first kind's event, then without
    // duplicates those with the others.
    void CollectAround(Point centre, std::initializer_list<int32_t> kinds) {
        bool first = true;
        for (int32_t k : kinds) {
            Gesture_CollectInstances(k, int32_t(centre.x), int32_t(centre.y), targets, !first);
            first = false;
        }
    }
    // Both touches, the centre the gesture keeps (the pinch's midpoint or the rotation's pivot)
    // and its two measures.
    void PostAt(int32_t kind, const char* centreName, Point centre, const char* relativeKey, double relative,
                const char* absoluteKey, double absolute) {
        std::vector<std::string> keys = {"gesture", "touch1", "touch2"};
        std::vector<double> values = {double(id), double(device1), double(device2)};
        AddPoint(keys, values, "pos", "1", p1.x, p1.y, view);
        AddPoint(keys, values, "pos", "2", p2.x, p2.y, view);
        AddPoint(keys, values, centreName, "", centre.x, centre.y, view);
        keys.insert(keys.end(), {relativeKey, absoluteKey});
        values.insert(values.end(), {relative, absolute});
        Post(kind, MakeMap(keys, values), targets);
    }

    int32_t track1, track2;
    int32_t device1 = 0, device2 = 0;
    Point p1, p2;
    int32_t view = -1;
};

// The midpoint and the targets are fixed on the first Process and do not follow the fingers. Start
// and end are posted with both scales at 1.
class CGesturePinch : public CTwoFingerGesture {
public:
    CGesturePinch(int64_t now, int32_t a, int32_t b) : CTwoFingerGesture(4, now, a, b) {}
    void Process(int64_t now) override {
        (void)now;
        const bool held = Remember();
        if (state == 0) {
            midpoint = Point{(p1.x + p2.x) / 2.0f, (p1.y + p2.y) / 2.0f};
            CollectAround(midpoint, {kGesturePinchIn, kGesturePinchOut, kGesturePinchStart, kGesturePinchEnd});
            startDistance = previousDistance = DistanceInches(p2.x - p1.x, p2.y - p1.y);
            view = View_FindAtWindowPoint(int32_t(midpoint.x), int32_t(midpoint.y));
            PostPinch(kGesturePinchStart, 1.0, 1.0);
            state = 1;
            return;
        }
        if (!held) {
            PostPinch(kGesturePinchEnd, 1.0, 1.0);
            state = -1;
            return;
        }
        if (!Moved()) return;
        const double d = DistanceInches(p2.x - p1.x, p2.y - p1.y);
        // Absolute compares with the distance at the start, relative with the last one posted or
        // passed: from 2.0 inches to 2.5 and then 3.0, the last step is 1.2 relative and 1.5
        // absolute.
        const double absolute = startDistance == 0.0 ? 1.0 : d / startDistance;
        if (previousDistance == 0.0) return;
        const double relative = d / previousDistance;
        previousDistance = d;
        // An unchanged distance, as when both fingers slide side by side, gives exactly 1 and
        // posts neither event.
        if (relative > 1.0) PostPinch(kGesturePinchOut, relative, absolute);
        if (relative < 1.0) PostPinch(kGesturePinchIn, relative, absolute);
    }

private:
    void PostPinch(int32_t kind, double relative, double absolute) {
        PostAt(kind, "midpoint", midpoint, "relativescale", relative, "absolutescale", absolute);
    }

    Point midpoint;
    double startDistance = 0.0, previousDistance = 0.0;
};

// Like the pinch it keeps its first midpoint, here as the pivot, and its targets. The absolute
// angle is the sum of all steps, so it can pass 360 degrees when the fingers keep turning.
class CGestureRotate : public CTwoFingerGesture {
public:
    CGestureRotate(int64_t now, int32_t a, int32_t b) : CTwoFingerGesture(5, now, a, b) {}
    void Process(int64_t now) override {
        (void)now;
        const bool held = Remember();
        if (state == 0) {
            pivot = Point{(p1.x + p2.x) / 2.0f, (p1.y + p2.y) / 2.0f};
            CollectAround(pivot, {kGestureRotating, kGestureRotateStart, kGestureRotateEnd});
            double angle = 0.0;
            if (Angle(&angle)) startAngle = previousAngle = angle;
            view = View_FindAtWindowPoint(int32_t(pivot.x), int32_t(pivot.y));
            PostRotate(kGestureRotateStart, 0.0, 0.0);
            state = 1;
            return;
        }
        if (!held) {
            // The end repeats the total turn with a relative angle of 0.
            PostRotate(kGestureRotateEnd, 0.0, total * kDegreesPerRadian);
            state = -1;
            return;
        }
        double angle = 0.0;
        if (!Angle(&angle) || angle == previousAngle) return;
        const double change = AngleChange(angle, previousAngle);
        total += change;
        previousAngle = angle;
        PostRotate(kGestureRotating, change * kDegreesPerRadian, total * kDegreesPerRadian);
    }

private:
    // The angle of the line between the touches, in inches; false when they coincide.
    bool Angle(double* angle) const {
        // Converted to inches first, since with different DPI across and down the angle in pixels
        // would be distorted.
        const double dx = (p2.x - p1.x) / DpiX(), dy = (p2.y - p1.y) / DpiY();
        if (dx == 0.0 && dy == 0.0) return false;
        *angle = LineAngle(dx, dy);
        return true;
    }
    void PostRotate(int32_t kind, double relative, double absolute) {
        PostAt(kind, "pivot", pivot, "relativeangle", relative, "absoluteangle", absolute);
    }

    Point pivot;
    double startAngle = 0.0, previousAngle = 0.0, total = 0.0;
};

// ---- the update ------------------------------------------------------------------------------

void UpdateTouches(int64_t now) {
    GestureState& s = S();
    std::vector<std::unique_ptr<TouchTrack>> kept;
    for (auto& track : s.tracks) {
        if (track->released) continue;  // a track outlives its release by one update
        if (Held(track->device)) {
            track->Add(now, RawX(track->device), RawY(track->device));
        } else {
            track->released = true;
            track->releaseTime = now;
        }
        kept.push_back(std::move(track));
    }
    s.tracks = std::move(kept);
    for (int32_t d = 0; d < kMouseDevices; ++d) {
        if (!Held(d)) continue;
        bool tracked = false;
        for (const auto& track : s.tracks) tracked = tracked || track->device == d;
        if (tracked) continue;
        auto track = std::make_unique<TouchTrack>();
        track->device = d;
        track->id = s.nextTrackId++;
        track->Add(now, RawX(d), RawY(d));
        // Safe to dereference because Add has just stored a sample; code that calls Latest on a
        // track relies on there being at least one.
        track->first = *track->Latest();
        s.tracks.push_back(std::move(track));
    }
}

void StartSingleFinger(int64_t now) {
    GestureState& s = S();
    for (int32_t d = 0; d < kMouseDevices; ++d) {
        if (!Held(d)) continue;
        bool used = false;
        // A tap waiting for its second press still claims its device, so that press goes to the
        // tap instead of starting a new gesture.
        for (const auto& g : s.gestures) used = used || g->UsesDevice(d);
        if (!used) Start(std::make_unique<CGestureUnknown>(now, d));
    }
}

// Whether the pair may start a two-finger gesture of that kind.
bool PairFree(int32_t kind, int32_t a, int32_t b) {
    for (const auto& g : S().gestures) {
        const bool usesA = g->UsesTrack(a), usesB = g->UsesTrack(b);
        // A pair can run one gesture of each kind at once, so a pinch and a rotation may share
        // both fingers.
        if (g->kind == kind && usesA && usesB) return false;
        // A finger already paired with another one is taken. With a pinch on tracks 1 and 2, the
        // pair 2 and 3 is refused.
        if (g->FingerCount() == 2 && usesA != usesB) return false;
    }
    return true;
}

// Each pair is visited once, with the older track first. The visitor may start gestures but must
// not change the track list being walked.
template <typename Visit>
void ForEachHeldPair(Visit visit) {
    auto& tracks = S().tracks;
    for (size_t i = 0; i < tracks.size(); ++i)
        for (size_t j = i + 1; j < tracks.size(); ++j)
            if (!tracks[i]->released && !tracks[j]->released) visit(*tracks[i], *tracks[j]);
}

void DetectPinch(int64_t now) {
    const GestureSettings& s = S().settings;
    ForEachHeldPair([&](const TouchTrack& a, const TouchTrack& b) {
        if (!PairFree(4, a.id, b.id)) return;
        const double mAx = a.Latest()->ix - a.first.ix, mAy = a.Latest()->iy - a.first.iy;
        const double mBx = b.Latest()->ix - b.first.ix, mBy = b.Latest()->iy - b.first.iy;
        const double lA = std::hypot(mAx, mAy), lB = std::hypot(mBx, mBy);
        // At least one finger must have moved further than pinchDistance from where it came down.
        if (lA <= s.pinchDistance && lB <= s.pinchDistance) return;
        double dx = b.Latest()->ix - a.Latest()->ix, dy = b.Latest()->iy - a.Latest()->iy;
        const double lD = std::hypot(dx, dy);
        // A unit vector from a to b. Coinciding fingers give (0, 0) instead of a division by zero.
        dx = lD > 0.0 ? dx / lD : 0.0;
        dy = lD > 0.0 ? dy / lD : 0.0;
        const double uAx = lA > 0.0 ? mAx / lA : 0.0, uAy = lA > 0.0 ? mAy / lA : 0.0;
        const double uBx = lB > 0.0 ? mBx / lB : 0.0, uBy = lB > 0.0 ? mBy / lB : 0.0;
        const double ct = std::cos(s.pinchAngleTowards / kDegreesPerRadian);
        const double ca = std::cos(s.pinchAngleAway / kDegreesPerRadian);
        const double co = std::cos(s.pinchAngleOpposite / kDegreesPerRadian);
        // The cosine between a finger's movement and the direction to the other one; nB is negated
        // so that for both 1 means straight towards the other finger and -1 straight away.
        const double nA = uAx * dx + uAy * dy;
        const double nB = -(uBx * dx + uBy * dy);
        // With an angle of 45 degrees, for instance, towards needs more than 0.707 and away less
        // than -0.707.
        auto along = [&](double n) { return n > ct || n < -ca; };
        bool pinch;
        // A finger that moved less than a thousandth of an inch has no usable direction, so the
        // other one decides alone. When both moved, their directions must be nearly opposite and
        // at least one must lie along the line between them. Fingers at the left and right moving
        // together give 1, 1 and a product of -1.
        if (lA < 0.001 && lB >= 0.001)
            pinch = along(nB);
        else if (lB < 0.001)
            pinch = along(nA);
        else
            pinch = uAx * uBx + uAy * uBy < -co && (along(nA) || along(nB));
        if (pinch) Start(std::make_unique<CGesturePinch>(now, a.id, b.id));
    });
}

// Walks both histories back from the newest samples, adding up how the line between the fingers
// turned, until rotateTime is covered or the turn changes direction.
void DetectRotate(int64_t now) {
    const GestureSettings& s = S().settings;
    const int64_t limit = now - s.rotateTime;
    ForEachHeldPair([&](const TouchTrack& a, const TouchTrack& b) {
        if (!PairFree(5, a.id, b.id)) return;
        int32_t ka = 0, kb = 0;
        double sum = 0.0, previous = 0.0;
        bool first = true, reached = false;
        for (;;) {
            const TouchSample* sa = a.Back(ka);
            const TouchSample* sb = b.Back(kb);
            if (!sa || !sb) break;
            // Set when a sample at least rotateTime old is met, so a shorter common touch cannot
            // start a rotation. It also means rotateTime has to fit into the samples a track
            // holds.
            if (std::min(sa->time, sb->time) <= limit) reached = true;
            const double dx = sb->ix - sa->ix, dy = sb->iy - sa->iy;
            if (dx != 0.0 || dy != 0.0) {
                const double angle = LineAngle(dx, dy);
                const double change = first ? 0.0 : AngleChange(angle, previous);
                // Stops when the sum would change its sign. A sum of 10 degrees survives a step of
                // -4 and becomes 6, but a step of -12 ends the walk and leaves it at 10.
                if (sum != 0.0 && (sum + change) * sum < 0.0) break;
                sum += change;
                previous = angle;
                first = false;
            }
            if (sa->time < limit && sb->time < limit) break;
            // The track with the newer sample steps back, and both do when the times are equal,
            // which keeps the compared positions close in time.
            if (sa->time >= sb->time) ++ka;
            if (sb->time >= sa->time) ++kb;
        }
        // The walk goes back in time, so the sum has the opposite sign of the real turn. Only its
        // size matters here.
        if (reached && std::fabs(sum) > s.rotateAngle / kDegreesPerRadian)
            Start(std::make_unique<CGestureRotate>(now, a.id, b.id));
    });
}

void DestroyEvents() {
    GestureState& s = S();
    DsLock lock;
    for (const GestureEvent& e : s.events)
        if (DsMap_Get(e.map)) DsMap_Destroy(e.map);
    s.events.clear();
}

void RunEvents() {
    GestureState& s = S();
    for (size_t i = 0; i < s.events.size(); ++i) {
        // Copied so that the targets stay valid if the queue changes while event code runs.
        const GestureEvent event = s.events[i];
        s.eventData = event.map;
        const uint64_t pass = Run_GetPassCounter();
        for (int32_t id : event.targets) {
            // Targets are kept as ids and looked up again, since an earlier event may have removed
            // or deactivated an instance since it was collected.
            CInstance* instance = Instance_FindById(id);
            if (!instance || !instance->IsActive() || instance->creation_stamp > pass || !instance->object) continue;
            // A gesture collects its targets for several kinds together, so an instance may lack
            // the event for this one.
            if (instance->object->HasEvent(kEventGesture, event.kind))
                PerformEvent_ForInstance(instance, instance, kEventGesture, event.kind);
        }
        // After the instances under the touch come those with the global event, wherever they are.
        const int32_t global = Gesture_EventSubtype(event.kind, true);
        const uint64_t walk = Run_NextPass();
        if (const ObjectEventObjects* objects = ObjectLists_Get(kEventGesture, global)) {
            for (int32_t k = 0; k < objects->count; ++k) {
                CObject* object = Object_Find(objects->objects[k]);
                if (!object) continue;
                for (ObjectInstanceNode* node = object->instances.head; node;) {
                    // Read before the event runs, because its code may change the list at this
                    // node.
                    ObjectInstanceNode* next = node->next;
                    CInstance* instance = node->instance;
                    if (instance && instance->IsActive() && instance->creation_stamp <= walk)
                        PerformEvent_ForInstance(instance, instance, kEventGesture, global);
                    node = next;
                }
            }
        }
        s.eventData = -1;
    }
}

}  // namespace

GestureSettings& Gesture_Settings() { return S().settings; }

// The global counterpart of a kind lies 64 above it: kind 3 becomes 67.
int32_t Gesture_EventSubtype(int32_t kind, bool global) { return global ? 64 + kind : kind; }

void Gesture_Update(int64_t now) {
    GestureState& s = S();
    // The maps of the last update live until here, so scripts can still read them after their
    // event has ended.
    DestroyEvents();
    UpdateTouches(now);
    std::vector<CGesture*> finished;
    // Gestures that a Process starts are appended and processed later in the same pass.
    for (size_t i = 0; i < s.gestures.size(); ++i) {
        CGesture* g = s.gestures[i].get();
        g->Process(now);
        // Must follow Process, which measures its elapsed time against the old value.
        g->lastUpdate = now;
        if (g->state == -1) finished.push_back(g);
    }
    RunEvents();
    // Finished gestures go before the searches below, so that their devices and tracks are free
    // again in this same update.
    s.gestures.erase(std::remove_if(s.gestures.begin(), s.gestures.end(),
                                    [&](const std::unique_ptr<CGesture>& g) {
                                        return std::find(finished.begin(), finished.end(), g.get()) != finished.end();
                                    }),
                     s.gestures.end());
    // Gestures started from here on have their first Process in the next update.
    StartSingleFinger(now);
    DetectPinch(now);
    DetectRotate(now);
}

int32_t Gesture_EventData() { return S().eventData; }

void Gesture_SetDpiSource(float (*dpiX)(), float (*dpiY)()) {
    g_dpiX = dpiX ? dpiX : DefaultDpi;
    g_dpiY = dpiY ? dpiY : DefaultDpi;
}

namespace {
const bool kGestureSetDpiSourceListed = Module_RegisterHook("Gesture_SetDpiSource",
    [] { return g_dpiX != DefaultDpi && g_dpiY != DefaultDpi; });
}  // namespace

void Gesture_Reset() {
    // Has to come first: the assignment below would drop the map ids and leave the maps themselves
    // allocated.
    DestroyEvents();
    S() = GestureState{};
}
