// Animations applied to a skeleton, the animation state with its tracks and cross-fades, and
// the bounding polygons of the bounding-box attachments.
#include <algorithm>
#include <cmath>

#include "Files/Sprite/Skeleton/Skeleton_Runtime.h"

namespace skel {

namespace {

// The first key after `time`, or the key count.
size_t KeyAfter(const std::vector<float>& times, float time) {
    // Needs ascending times. A key exactly at `time` counts as passed: for keys 0, 1, 2 and time 1
    // the result is 2.
    return size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
}

// How far between key k and k + 1 the time lies, eased by key k's curve.
float Progress(const Timeline& t, size_t k, float time) {
    // Key k + 1 must exist; Value calls this only between two keys.
    const float t0 = t.times[k], t1 = t.times[k + 1];
    // Two keys at the same time would divide by zero; the result is then the later key.
    float p = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
    p = std::clamp(p, 0.0f, 1.0f);
    const uint8_t kind = k < t.curveKinds.size() ? t.curveKinds[k] : 0;
    // A stepped key: its value holds until the next key is reached.
    if (kind == 1) return 0.0f;
    if (kind == 2 && k * 4 + 3 < t.curves.size()) {
        // A cubic Bezier from (0, 0) to (1, 1): find the parameter whose x is p by halving.
        const float cx1 = t.curves[k * 4], cy1 = t.curves[k * 4 + 1], cx2 = t.curves[k * 4 + 2],
                    cy2 = t.curves[k * 4 + 3];
        auto bez = [](float a, float b, float s) {
            const float u = 1 - s;
            return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
        };
        float lo = 0, hi = 1, s = p;
        // Each round halves the interval, so 24 of them pin s down to about 0.00000006. This
        // relies on x rising with s, which holds while cx1 and cx2 lie between 0 and 1.
        for (int i = 0; i < 24; ++i) {
            s = (lo + hi) / 2;
            if (bez(cx1, cx2, s) < p) lo = s;
            else hi = s;
        }
        // Not clamped: a curve whose cy1 or cy2 lies outside 0 to 1 may overshoot the key's value.
        return bez(cy1, cy2, s);
    }
    return p;
}

// The value `v` (of `width` values per key) at the time.
float Value(const Timeline& t, float time, size_t width, size_t v) {
    const size_t after = KeyAfter(t.times, time);
    // Before the first key its value is used, and from the last key on the last value, so no time
    // reads outside the list.
    if (after == 0) return t.values[v];
    if (after >= t.times.size()) return t.values[(t.times.size() - 1) * width + v];
    // A key's values lie together: with width 2, value 1 of key 3 is at index 7. For linear keys
    // of 10 at time 0 and 20 at time 1, time 0.25 gives k = 0 and 10 + 10 * 0.25 = 12.5.
    const size_t k = after - 1;
    const float a = t.values[k * width + v], b = t.values[after * width + v];
    return a + (b - a) * Progress(t, k, time);
}

// Brings an angle difference to the shorter way round: 350 becomes -10 and -270 becomes 90. fmod
// leaves less than a full turn, so one correction is enough.
float Wrap180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Moves the skeleton's present values towards the timeline's by alpha: 1 replaces them, 0 leaves
// them. What earlier timelines or tracks have set is therefore the starting point of the blend.
void ApplyTimeline(const Timeline& t, Skeleton* s, float lastTime, float time, bool loop, float duration,
                   std::vector<const Event*>* events, float alpha) {
    if (t.times.empty()) return;
    if (t.type == kTimelineEvent) {
        // An animation that is fading out is applied without a list, so it fires no events.
        if (!events) return;
        // Keys after lastTime up to time; a loop that wrapped fires the rest of the last pass
        // and the start of the new one.
        auto fire = [&](float from, float to) {
            // The start is excluded and the end included, so a key exactly at `time` fires now and
            // not again in the next call, which starts from there.
            for (const Event& e : t.events)
                if (e.time > from && e.time <= to) events->push_back(&e);
        };
        // With duration 2, a step from 1.8 to 0.1 fires the keys in 1.8 to 2 and then those up to
        // 0.1. Starting from -1 lets a key at time 0 take part.
        if (loop && duration > 0 && lastTime > time) {
            fire(lastTime, duration);
            fire(-1.0f, time);
        } else if (lastTime < time) {
            fire(lastTime, time);
        }
        return;
    }
    // Before its first key a timeline leaves its target as it was. The attachment case below also
    // needs this, since it subtracts 1 from the key index.
    if (time < t.times[0]) return;
    switch (t.type) {
        case kTimelineRotate: {
            Bone& b = s->bones[size_t(t.target)];
            // Rotation keys are offsets from the bone's setup rotation, not absolute angles.
            const float target = b.data->rotation + Value(t, time, 1, 0);
            // Turning the short way: from 170 to -170 the difference -340 wraps to 20, so the bone
            // passes 180 instead of swinging back through 0.
            b.rotation += Wrap180(target - b.rotation) * alpha;
            break;
        }
        case kTimelineTranslate: {
            Bone& b = s->bones[size_t(t.target)];
            b.x += (b.data->x + Value(t, time, 2, 0) - b.x) * alpha;
            b.y += (b.data->y + Value(t, time, 2, 1) - b.y) * alpha;
            break;
        }
        case kTimelineScale: {
            Bone& b = s->bones[size_t(t.target)];
            // Scale keys multiply the setup scale, where the other bone timelines add to the setup
            // value.
            b.scaleX += (b.data->scaleX * Value(t, time, 2, 0) - b.scaleX) * alpha;
            b.scaleY += (b.data->scaleY * Value(t, time, 2, 1) - b.scaleY) * alpha;
            break;
        }
        case kTimelineShear: {
            Bone& b = s->bones[size_t(t.target)];
            b.shearX += (b.data->shearX + Value(t, time, 2, 0) - b.shearX) * alpha;
            b.shearY += (b.data->shearY + Value(t, time, 2, 1) - b.shearY) * alpha;
            break;
        }
        case kTimelineColour: {
            Slot& slot = s->slots[size_t(t.target)];
            float* channels[4] = {&slot.r, &slot.g, &slot.b, &slot.a};
            // Colour keys are absolute values; the slot's setup colour plays no part.
            for (size_t c = 0; c < 4; ++c) *channels[c] += (Value(t, time, 4, c) - *channels[c]) * alpha;
            break;
        }
        case kTimelineAttachment: {
            const size_t k = KeyAfter(t.times, time) - 1;
            const std::string& name = t.names[k];
            Slot& slot = s->slots[size_t(t.target)];
            // An attachment cannot be blended, so it switches whatever alpha is. An empty name
            // clears the slot.
            slot.attachment = name.empty() ? nullptr : Skeleton_GetAttachment(s, t.target, name.c_str());
            break;
        }
        default: break;
    }
}

// Frees the entry and everything it was fading from; the link is read before the entry that holds
// it goes.
void DisposeEntry(TrackEntry* entry) {
    while (entry) {
        TrackEntry* from = entry->mixingFrom;
        delete entry;
        entry = from;
    }
}

}  // namespace

// ---- animations ---------------------------------------------------------------------------------

void Animation_Apply(const Animation* animation, Skeleton* skeleton, float lastTime, float time, bool loop,
                     std::vector<const Event*>* events, float alpha) {
    if (!animation || !skeleton) return;
    const float duration = animation->duration;
    if (loop && duration > 0) {
        // With duration 2, a step from 1.9 to 2.1 becomes 1.9 to 0.1, and lastTime being the
        // larger tells the event timeline that the loop wrapped. Without looping the time runs on
        // past the end and the last keys hold.
        time = std::fmod(time, duration);
        if (time < 0) time += duration;
        // A negative lastTime is kept as it is, so that an event at time 0 can still fire.
        if (lastTime > 0) lastTime = std::fmod(lastTime, duration);
    }
    for (const Timeline& t : animation->timelines)
        ApplyTimeline(t, skeleton, lastTime, time, loop, duration, events, alpha);
}

AnimationStateData* AnimationStateData_Create(SkeletonData* data) {
    auto* d = new AnimationStateData();
    // Kept as a pointer and searched by AnimationStateData_SetMixByName, so the skeleton data must
    // outlive those calls.
    d->data = data;
    return d;
}

bool AnimationStateData_SetMixByName(AnimationStateData* d, const char* from, const char* to, float duration) {
    const Animation* a = SkeletonData_FindAnimation(d->data, from);
    const Animation* b = SkeletonData_FindAnimation(d->data, to);
    // An unknown name leaves the list of mixes unchanged.
    if (!a || !b) return false;
    // A known pair is overwritten, which keeps one entry per pair; the lookup stops at the first
    // match.
    for (auto& m : d->mixes)
        if (m.from == a && m.to == b) {
            m.duration = duration;
            return true;
        }
    d->mixes.push_back(AnimationStateData::Mix{a, b, duration});
    return true;
}

// The order matters: a mix set from one animation to another says nothing about the way back,
// which gets the default.
float AnimationStateData_GetMix(const AnimationStateData* d, const Animation* from, const Animation* to) {
    for (const auto& m : d->mixes)
        if (m.from == from && m.to == to) return m.duration;
    return d->defaultMix;
}

void AnimationStateData_Dispose(AnimationStateData* data) { delete data; }

// ---- animation state ----------------------------------------------------------------------------

AnimationState* AnimationState_Create(AnimationStateData* data) {
    auto* s = new AnimationState();
    s->data = data;
    return s;
}

// The state owns the entry it returns. The pointer dies when the track is cleared, when a new
// animation replaces it without a mix, or when its own fade-out ends.
TrackEntry* AnimationState_SetAnimation(AnimationState* s, int32_t track, Animation* animation, bool loop) {
    if (track < 0 || !animation) return nullptr;
    // Tracks between the old end and the new one stay null, and the loops over the tracks skip
    // them.
    if (size_t(track) >= s->tracks.size()) s->tracks.resize(size_t(track) + 1, nullptr);
    auto* entry = new TrackEntry();
    entry->trackIndex = track;
    entry->animation = animation;
    entry->loop = loop;
    if (TrackEntry* current = s->tracks[size_t(track)]) {
        const float mix = AnimationStateData_GetMix(s->data, current->animation, animation);
        if (mix > 0) {
            // The old entry fades out under the new one; what it was fading from goes now.
            DisposeEntry(current->mixingFrom);
            // Keeps the chain to one fading entry, the depth that Update and Apply handle, and
            // drops a pointer that would otherwise be freed a second time along with `current`.
            current->mixingFrom = nullptr;
            entry->mixingFrom = current;
            entry->mixDuration = mix;
        } else {
            DisposeEntry(current);
        }
    }
    s->tracks[size_t(track)] = entry;
    // Called once the entry is in its track, so a listener asking for the current entry gets the
    // new one.
    if (s->listener) s->listener(s, kEventStart, entry, nullptr);
    return entry;
}

TrackEntry* AnimationState_GetCurrent(const AnimationState* s, int32_t track) {
    if (track < 0 || size_t(track) >= s->tracks.size()) return nullptr;
    return s->tracks[size_t(track)];
}

void AnimationState_Update(AnimationState* s, float delta) {
    for (TrackEntry* entry : s->tracks) {
        if (!entry) continue;
        // Keeps growing even for a loop; Animation_Apply does the wrapping.
        entry->trackTime += delta;
        if (TrackEntry* from = entry->mixingFrom) {
            from->trackTime += delta;
            entry->mixTime += delta;
            // The old entry is freed as soon as the fade is complete, so the next Apply uses the
            // new animation at full weight.
            if (entry->mixTime >= entry->mixDuration) {
                DisposeEntry(from);
                entry->mixingFrom = nullptr;
            }
        }
    }
}

void AnimationState_Apply(AnimationState* s, Skeleton* skeleton) {
    // Blending starts from the present pose, so without this reset the last frame's result would
    // leak into this one. Tracks are then applied in ascending order, and a higher one overrides a
    // lower one where both move the same bone.
    Skeleton_SetBonesToSetupPose(skeleton);
    std::vector<const Event*> events;
    for (TrackEntry* entry : s->tracks) {
        if (!entry) continue;
        float alpha = 1;
        if (TrackEntry* from = entry->mixingFrom) {
            // The old animation is laid down at full weight and the new one blended over it;
            // weighting both would let the setup pose show through.
            Animation_Apply(from->animation, skeleton, from->lastTime, from->trackTime, from->loop, nullptr, 1);
            from->lastTime = from->trackTime;
            // With a mix of 0.4 seconds, 0.1 seconds in gives 0.25, a quarter of the way to the
            // new animation.
            alpha = entry->mixDuration > 0 ? std::clamp(entry->mixTime / entry->mixDuration, 0.0f, 1.0f) : 1.0f;
        }
        // The list is shared by the tracks; without this a track would report the events of the
        // one before it again.
        events.clear();
        Animation_Apply(entry->animation, skeleton, entry->lastTime, entry->trackTime, entry->loop, &events, alpha);
        // Moved up before the listener runs, so these events are not gathered again by the next
        // Apply.
        entry->lastTime = entry->trackTime;
        if (s->listener)
            for (const Event* e : events) s->listener(s, kEventEvent, entry, e);
    }
}

void AnimationState_ClearTrack(AnimationState* s, int32_t track) {
    if (track < 0 || size_t(track) >= s->tracks.size()) return;
    DisposeEntry(s->tracks[size_t(track)]);
    // The place stays as null so that the other tracks keep their numbers.
    s->tracks[size_t(track)] = nullptr;
}

void AnimationState_Dispose(AnimationState* s) {
    if (!s) return;
    for (TrackEntry* entry : s->tracks) DisposeEntry(entry);
    delete s;
}

// ---- bounding polygons ---------------------------------------------------------------------------

SkeletonBounds* SkeletonBounds_Create() { return new SkeletonBounds(); }

// Takes a snapshot of the polygons for the skeleton as it stands; after a pose change the two
// queries below answer for the old one until this runs again.
void SkeletonBounds_Update(SkeletonBounds* bounds, const Skeleton* skeleton, bool updateBox) {
    bounds->boxes.clear();
    bounds->polygons.clear();
    // Starts beyond any expected coordinate, so the first vertex replaces all four.
    float minX = 3.4e38f, minY = 3.4e38f, maxX = -3.4e38f, maxY = -3.4e38f;
    for (const Slot& slot : skeleton->slots) {
        const Attachment* a = slot.attachment;
        if (!a || a->type != kAttachmentBoundingBox) continue;
        bounds->boxes.push_back(a);
        // The length counts floats, two per vertex. Both lists grow together, so polygons[p]
        // belongs to boxes[p], which the queries rely on to return the attachment.
        std::vector<float>& polygon = bounds->polygons.emplace_back(size_t(a->worldVerticesLength));
        VertexAttachment_ComputeWorldVertices(a, &slot, skeleton, polygon.data());
        for (size_t i = 0; i + 1 < polygon.size(); i += 2) {
            minX = std::min(minX, polygon[i]);
            maxX = std::max(maxX, polygon[i]);
            minY = std::min(minY, polygon[i + 1]);
            maxY = std::max(maxY, polygon[i + 1]);
        }
    }
    // The polygons are already new here, while the box keeps its earlier values.
    if (!updateBox) return;
    // With no polygon the starting values would stand as an inside-out box.
    if (bounds->polygons.empty()) minX = minY = maxX = maxY = 0;
    bounds->minX = minX;
    bounds->minY = minY;
    bounds->maxX = maxX;
    bounds->maxY = maxY;
}

// Counts the polygon edges to the left of the point at its height; an odd number means inside. In
// a square from 0 to 10, (5, 5) has one edge to its left and (15, 5) has two.
const Attachment* SkeletonBounds_ContainsPoint(const SkeletonBounds* bounds, float x, float y) {
    for (size_t p = 0; p < bounds->polygons.size(); ++p) {
        const std::vector<float>& v = bounds->polygons[p];
        const size_t n = v.size() / 2;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = v[i * 2], yi = v[i * 2 + 1], xj = v[j * 2], yj = v[j * 2 + 1];
            // One end must lie below y and the other at or above it, so a corner shared by two
            // edges counts once, and a level edge is skipped before it could divide by zero.
            if (((yi < y && yj >= y) || (yj < y && yi >= y)) && (xi + (y - yi) / (yj - yi) * (xj - xi) < x))
                inside = !inside;
        }
        if (inside) return bounds->boxes[p];
    }
    return nullptr;
}

// Tests the segment against each polygon edge, so one lying wholly inside a polygon gives null.
const Attachment* SkeletonBounds_IntersectsSegment(const SkeletonBounds* bounds, float x1, float y1, float x2,
                                                   float y2) {
    const float w12 = x1 - x2, h12 = y1 - y2, det1 = x1 * y2 - y1 * x2;
    for (size_t p = 0; p < bounds->polygons.size(); ++p) {
        const std::vector<float>& v = bounds->polygons[p];
        const size_t n = v.size() / 2;
        if (n == 0) continue;
        // Starting from the last vertex makes the closing edge the first one tested.
        float x3 = v[(n - 1) * 2], y3 = v[(n - 1) * 2 + 1];
        for (size_t i = 0; i < n; ++i) {
            const float x4 = v[i * 2], y4 = v[i * 2 + 1];
            const float det2 = x3 * y4 - y3 * x4, w34 = x3 - x4, h34 = y3 - y4;
            const float det3 = w12 * h34 - h12 * w34;
            // Zero means parallel lines, which count as no hit even when they overlap.
            if (det3 != 0) {
                // The crossing of the two endless lines. For (0, 5) to (10, 5) and an edge (4, 0)
                // to (4, 10), det1 is -50, det2 is 40 and det3 is 100, giving x = 4 and y = 5.
                const float x = (det1 * w34 - w12 * det2) / det3;
                const float y = (det1 * h34 - h12 * det2) / det3;
                const bool onA = ((x >= x1 && x <= x2) || (x >= x2 && x <= x1)) && ((y >= y1 && y <= y2) || (y >= y2 && y <= y1));
                const bool onB = ((x >= x3 && x <= x4) || (x >= x4 && x <= x3)) && ((y >= y3 && y <= y4) || (y >= y4 && y <= y3));
                // The crossing must lie within both pieces. The first polygon hit in slot order is
                // returned, not the one nearest to (x1, y1).
                if (onA && onB) return bounds->boxes[p];
            }
            x3 = x4;
            y3 = y4;
        }
    }
    return nullptr;
}

void SkeletonBounds_Dispose(SkeletonBounds* bounds) { delete bounds; }

}  // namespace skel
