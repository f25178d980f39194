// The skeleton description in JSON: "bones", "slots", "skins" (an object of skins, or an array
// of {"name", "attachments"}), "events" and "animations". Every name that refers to another
// part (a parent bone, a slot's bone, a skin's slot, an attachment's region, an animated bone or
// slot, a keyed event) must exist, or the description is refused with the name it missed.
#include <json-c/json.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Files/Sprite/Skeleton/Skeleton_Runtime.h"

namespace skel {

namespace {

// How deep the parser follows nested values: a description is never deeper than a handful.
constexpr int kJsonDepth = 24;

// json-c gives a JSON null as a null pointer, so a null value reads like a missing key. The value
// returned is borrowed from the tree and must not be released by the caller.
json_object* Get(json_object* o, const char* key) {
    json_object* v = nullptr;
    return o && json_object_is_type(o, json_type_object) && json_object_object_get_ex(o, key, &v) ? v : nullptr;
}

float Num(json_object* o, const char* key, float fallback) {
    json_object* v = Get(o, key);
    // A number written as a string is not converted; it yields the fallback, as a missing key
    // does.
    if (!v || !(json_object_is_type(v, json_type_double) || json_object_is_type(v, json_type_int))) return fallback;
    const double d = json_object_get_double(v);
    return std::isfinite(d) ? float(d) : fallback;
}

int32_t Int(json_object* o, const char* key, int32_t fallback) {
    json_object* v = Get(o, key);
    if (!v || !(json_object_is_type(v, json_type_double) || json_object_is_type(v, json_type_int))) return fallback;
    // Values beyond 32 bits stop at the limits: 3000000000 becomes 2147483647.
    return int32_t(std::clamp<int64_t>(json_object_get_int64(v), INT32_MIN, INT32_MAX));
}

// A count or index stored as a number: its whole part when that lies in 0 to most, else -1 (a
// number far outside, infinite or not a number has no whole part to take).
int32_t WholeIn(float value, int32_t most) {
    return value > -1.0f && value < float(most) + 1.0f ? int32_t(value) : -1;
}

// The text belongs to the JSON tree and lasts no longer than it, so whatever is kept must be
// copied.
const char* Str(json_object* o, const char* key, const char* fallback) {
    json_object* v = Get(o, key);
    return v && json_object_is_type(v, json_type_string) ? json_object_get_string(v) : fallback;
}

bool IsArray(json_object* o) { return o && json_object_is_type(o, json_type_array); }
bool IsObject(json_object* o) { return o && json_object_is_type(o, json_type_object); }

// "RRGGBBAA" into four channels 0..1.
void Colour(const char* text, float* r, float* g, float* b, float* a) {
    // A missing or short colour leaves the four channels untouched, so whatever the caller set
    // beforehand serves as the default. "FF800040" gives about 1, 0.5, 0 and 0.25.
    if (!text || strlen(text) < 8) return;
    auto channel = [&](int i) {
        char part[3] = {text[i * 2], text[i * 2 + 1], 0};
        return float(strtol(part, nullptr, 16)) / 255.0f;
    };
    *r = channel(0);
    *g = channel(1);
    *b = channel(2);
    *a = channel(3);
}

std::vector<float> Floats(json_object* array, float scale) {
    std::vector<float> out;
    if (!IsArray(array)) return out;
    const size_t n = json_object_array_length(array);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const double d = json_object_get_double(json_object_array_get_idx(array, i));
        // A value that is not finite becomes 0 instead of being dropped, so the other values keep
        // their positions and the length still matches the array's.
        out.push_back(std::isfinite(d) ? float(d) * scale : 0.0f);
    }
    return out;
}

class Reader {
public:
    // Both pointers are borrowed. The reader takes scale and loader from the first, writes errors
    // to it, and fills the second.
    Reader(SkeletonJson* json, SkeletonData* data) : m_json(json), m_data(data) {}

    bool Fail(const std::string& why) {
        // The first reason is kept, so a precise message from an inner step survives the broader
        // one its caller adds. The result is false so that callers can write "return Fail(...)".
        if (m_json->error.empty()) m_json->error = why;
        return false;
    }

    // Bones have to be read before the other parts, which look them up by name or index. A parent
    // is searched among the bones already read, so parents precede their children in the list;
    // Skeleton_UpdateWorldTransform relies on that order.
    bool Bones(json_object* bones) {
        if (!IsArray(bones) || json_object_array_length(bones) == 0) return Fail("Skeleton has no bones");
        for (size_t i = 0; i < json_object_array_length(bones); ++i) {
            json_object* o = json_object_array_get_idx(bones, i);
            const char* name = Str(o, "name", nullptr);
            if (!name) return Fail("Bone without a name");
            BoneData* parent = nullptr;
            if (const char* p = Str(o, "parent", nullptr)) {
                parent = SkeletonData_FindBone(m_data, p);
                if (!parent) return Fail(std::string("Parent bone not found: ") + p);
            } else if (!m_data->bones.empty()) {
                return Fail(std::string("Bone without a parent after the root: ") + name);
            }
            auto b = std::make_unique<BoneData>();
            // The index equals the position in the list. Skeleton_Create uses it to find the posed
            // bone that belongs to this data.
            b->index = int32_t(m_data->bones.size());
            b->name = name;
            b->parent = parent;
            // Lengths and positions take the reader's scale; angles and scale factors have no unit
            // of length and stay as written.
            b->length = Num(o, "length", 0) * m_json->scale;
            b->x = Num(o, "x", 0) * m_json->scale;
            b->y = Num(o, "y", 0) * m_json->scale;
            b->rotation = Num(o, "rotation", 0);
            b->scaleX = Num(o, "scaleX", 1);
            b->scaleY = Num(o, "scaleY", 1);
            b->shearX = Num(o, "shearX", 0);
            b->shearY = Num(o, "shearY", 0);
            m_data->bones.push_back(std::move(b));
        }
        return true;
    }

    bool Slots(json_object* slots) {
        // A skeleton without slots is accepted, but then a skin or animation that names one is
        // refused.
        if (!slots) return true;
        if (!IsArray(slots)) return Fail("Slots are not a list");
        for (size_t i = 0; i < json_object_array_length(slots); ++i) {
            json_object* o = json_object_array_get_idx(slots, i);
            const char* name = Str(o, "name", nullptr);
            const char* bone = Str(o, "bone", "");
            if (!name) return Fail("Slot without a name");
            BoneData* b = SkeletonData_FindBone(m_data, bone);
            if (!b) return Fail(std::string("Slot bone not found: ") + bone);
            auto s = std::make_unique<SlotData>();
            // As with bones, the index is the position in the list, and skin entries and timelines
            // refer to the slot by it.
            s->index = int32_t(m_data->slots.size());
            s->name = name;
            s->boneData = b;
            s->attachmentName = Str(o, "attachment", "");
            // With no colour given, the channels keep the values a new SlotData starts with.
            Colour(Str(o, "color", nullptr), &s->r, &s->g, &s->b, &s->a);
            m_data->slots.push_back(std::move(s));
        }
        return true;
    }

    bool Vertices(json_object* o, int32_t vertexCount, Attachment* a) {
        const std::vector<float> values = Floats(Get(o, "vertices"), 1);
        a->worldVerticesLength = vertexCount * 2;
        // The number of values alone tells the two layouts apart: 4 vertices with 8 values are
        // plain x, y pairs, and another length is read as weighted. In the plain case a->bones
        // stays empty, which is how VertexAttachment_ComputeWorldVertices recognises it.
        if (size_t(vertexCount) * 2 == values.size()) {
            a->vertices = values;
            for (float& v : a->vertices) v *= m_json->scale;
            return true;
        }
        // Weighted: per vertex a bone count, then index, x, y, weight for each bone.
        size_t i = 0;
        // One vertex with the values 2, 0, 10, 0, 0.5, 1, 4, 0, 0.5 is held by bones 0 and 1. It
        // leaves 2, 0, 1 in a->bones and 10, 0, 0.5, 4, 0, 0.5 in a->vertices.
        for (int32_t v = 0; v < vertexCount; ++v) {
            if (i >= values.size()) return Fail("Vertices end early: " + a->name);
            const int32_t n = WholeIn(values[i++], 64);
            // The whole group is checked before it is read, so the inner loop can take four values
            // per bone without further tests.
            if (n < 0 || i + size_t(n) * 4 > values.size()) return Fail("Vertices end early: " + a->name);
            a->bones.push_back(n);
            for (int32_t k = 0; k < n; ++k) {
                // The posing code indexes the skeleton's bones with this number directly, so it
                // has to lie within the bones read earlier.
                const int32_t bone = WholeIn(values[i], int32_t(m_data->bones.size()) - 1);
                if (bone < 0) return Fail("Vertex bone not found: " + a->name);
                a->bones.push_back(bone);
                a->vertices.push_back(values[i + 1] * m_json->scale);
                a->vertices.push_back(values[i + 2] * m_json->scale);
                // The weight is a share, not a length, so it is not scaled.
                a->vertices.push_back(values[i + 3]);
                i += 4;
            }
        }
        return true;
    }

    // A null result has two meanings: with an error set the reading failed, and without one the
    // kind was left out. SkinBody tells them apart by looking at m_json->error.
    Attachment* ReadAttachment(json_object* o, Skin* skin, int32_t slot, const char* key) {
        const char* name = Str(o, "name", key);
        // The path falls back to the name, and the name to the key in the skin, so the key alone
        // is enough to find a region in the atlas.
        const char* path = Str(o, "path", name);
        const char* typeName = Str(o, "type", "region");
        AttachmentType type;
        if (strcmp(typeName, "region") == 0) type = kAttachmentRegion;
        else if (strcmp(typeName, "boundingbox") == 0) type = kAttachmentBoundingBox;
        else if (strcmp(typeName, "mesh") == 0) type = kAttachmentMesh;
        else return nullptr;  // kinds this runtime does not draw are left out
        Attachment* a = AttachmentLoader_CreateAttachment(m_json->loader, skin, type, name, path);
        if (!a) {
            Fail(m_json->loader->error);
            return nullptr;
        }
        // From here on the attachment carries the key it is looked up by in the skin. The name
        // given in the JSON has done its work in finding the region.
        a->name = key;
        Colour(Str(o, "color", nullptr), &a->r, &a->g, &a->b, &a->a);
        const float scale = m_json->scale;
        bool ok = true;
        if (type == kAttachmentRegion) {
            a->x = Num(o, "x", 0) * scale;
            a->y = Num(o, "y", 0) * scale;
            a->scaleX = Num(o, "scaleX", 1);
            a->scaleY = Num(o, "scaleY", 1);
            a->rotation = Num(o, "rotation", 0);
            a->width = Num(o, "width", 32) * scale;
            a->height = Num(o, "height", 32) * scale;
            // The corners are worked out from the fields above, so this has to follow them; a
            // later change to size, scale, rotation or position needs another call.
            RegionAttachment_UpdateOffset(a);
        } else if (type == kAttachmentBoundingBox) {
            const int32_t count = Int(o, "vertexCount", 0);
            // The count is tested first, so Vertices never runs with a negative or huge one.
            ok = count > 0 && count < 65536 && Vertices(o, count, a);
            // If Vertices has already given a reason, that one stays and this is ignored.
            if (!ok) Fail(std::string("Bounding box without vertices: ") + key);
        } else {
            a->regionUVs = Floats(Get(o, "uvs"), 1);
            // A mesh has no count of its own in the JSON; each pair of texture coordinates stands
            // for one vertex.
            const int32_t count = int32_t(a->regionUVs.size() / 2);
            // The limit of 65535 vertices also makes every valid index fit the 16 bits a triangle
            // corner is stored in.
            ok = count > 0 && count < 65536 && Vertices(o, count, a);
            const std::vector<float> triangles = Floats(Get(o, "triangles"), 1);
            for (float t : triangles) {
                // With 4 vertices, indices from 0 up to but not including 4 pass. Written as a
                // negation, the test would also refuse a value that is not a number.
                if (!(t >= 0 && t < float(count))) {
                    ok = false;
                    break;
                }
                a->triangles.push_back(uint16_t(t));
            }
            // Corners come in threes, so a remainder means an incomplete triangle.
            if (!ok || a->triangles.size() % 3 != 0) {
                ok = false;
                Fail(std::string("Mesh with damaged vertices or triangles: ") + key);
            }
            // The mapping to the page needs regionUVs, which is why it happens here and not when
            // the loader creates the attachment.
            MeshAttachment_UpdateUVs(a);
        }
        if (!ok) {
            // The attachment is not in the skin yet, so nothing else would free it. Once
            // Skin_AddAttachment has taken it, SkeletonData_Dispose does.
            Attachment_Dispose(a);
            return nullptr;
        }
        (void)slot;
        return a;
    }

    bool SkinBody(const char* skinName, json_object* slots) {
        auto skin = std::make_unique<Skin>();
        skin->name = skinName;
        Skin* s = skin.get();
        // The skin joins the data before it is filled, so if a later attachment fails,
        // SkeletonData_Dispose still finds and frees those already added. The plain pointer s
        // stays valid because the skin itself does not move.
        m_data->skins.push_back(std::move(skin));
        // Skeleton_GetAttachment falls back to this skin when the current one lacks an attachment.
        if (strcmp(skinName, "default") == 0) m_data->defaultSkin = s;
        if (!slots) return true;
        if (!IsObject(slots)) return Fail(std::string("Skin is not an object: ") + skinName);
        json_object_object_foreach(slots, slotName, attachments) {
            const int32_t slot = SkeletonData_FindSlotIndex(m_data, slotName);
            if (slot < 0) return Fail(std::string("Skin slot not found: ") + slotName);
            if (!IsObject(attachments)) return Fail(std::string("Skin slot is not an object: ") + slotName);
            json_object_object_foreach(attachments, key, body) {
                if (!IsObject(body)) return Fail(std::string("Attachment is not an object: ") + key);
                Attachment* a = ReadAttachment(body, s, slot, key);
                // This looks at the error and not at the pointer, because a kind that was left out
                // also comes back null and is no reason to stop.
                if (!m_json->error.empty()) return false;
                if (a) Skin_AddAttachment(s, slot, key, a);
            }
        }
        return true;
    }

    bool Skins(json_object* skins) {
        if (!skins) return true;
        if (IsArray(skins)) {
            for (size_t i = 0; i < json_object_array_length(skins); ++i) {
                json_object* o = json_object_array_get_idx(skins, i);
                // A listed skin without "attachments" is kept as an empty skin.
                if (!SkinBody(Str(o, "name", ""), Get(o, "attachments"))) return false;
            }
            return true;
        }
        if (!IsObject(skins)) return Fail("Skins are neither an object nor a list");
        json_object_object_foreach(skins, name, body) {
            if (!SkinBody(name, body)) return false;
        }
        return true;
    }

    // Events come before animations, whose keys look them up by name and take over their values
    // where they give none.
    bool Events(json_object* events) {
        if (!events) return true;
        if (!IsObject(events)) return Fail("Events are not an object");
        json_object_object_foreach(events, name, body) {
            auto e = std::make_unique<EventData>();
            e->name = name;
            // The lookups accept a body that is not an object and then yield the fallbacks, so
            // such an event still exists with default values.
            e->intValue = Int(body, "int", 0);
            e->floatValue = Num(body, "float", 0);
            e->stringValue = Str(body, "string", "");
            m_data->events.push_back(std::move(e));
        }
        return true;
    }

    // The keys of a timeline: time, the values named, and the curve.
    bool Keys(json_object* keys, Timeline* t, std::initializer_list<const char*> names, float scale, float fallback,
              float* duration) {
        // The arrays run in step: for every key there is one time, one curve kind, four curve
        // numbers, and one value per name, or four for a colour. Two keys of a translate timeline
        // give 2 times, 4 values and 8 curve numbers. The caller sets t->type first, as it picks
        // the branch below.
        if (!IsArray(keys)) return Fail("Timeline keys are not a list");
        for (size_t i = 0; i < json_object_array_length(keys); ++i) {
            json_object* k = json_object_array_get_idx(keys, i);
            const float time = Num(k, "time", 0);
            // Times may repeat but not go back, so the list stays sorted.
            if (!t->times.empty() && time < t->times.back()) return Fail("Timeline keys out of order");
            t->times.push_back(time);
            *duration = std::max(*duration, time);
            if (t->type == kTimelineColour) {
                // A key without a readable colour counts as opaque white.
                float c[4] = {1, 1, 1, 1};
                Colour(Str(k, "color", nullptr), &c[0], &c[1], &c[2], &c[3]);
                t->values.insert(t->values.end(), c, c + 4);
            } else {
                // The fallback is scaled as well, which makes no difference to the calls below:
                // they pass 0, or 1 with a scale of 1.
                for (const char* n : names) t->values.push_back(Num(k, n, fallback) * scale);
            }
            json_object* curve = Get(k, "curve");
            // Kind 0 means that no curve was recognised, 1 is stepped and 2 has its own four
            // numbers.
            uint8_t kind = 0;
            float c[4] = {0, 0, 1, 1};
            if (curve && json_object_is_type(curve, json_type_string) &&
                strcmp(json_object_get_string(curve), "stepped") == 0) {
                kind = 1;
            } else if (IsArray(curve) && json_object_array_length(curve) == 4) {
                kind = 2;
                const std::vector<float> v = Floats(curve, 1);
                // The length was checked to be exactly 4 above, so the copy fits c.
                std::copy(v.begin(), v.end(), c);
            } else if (curve && (json_object_is_type(curve, json_type_double) || json_object_is_type(curve, json_type_int))) {
                kind = 2;
                // In the other notation "curve" holds the first number and c2 to c4 the rest, each
                // with its own default: a curve of 0.25 with c3 at 0.75 gives 0.25, 0, 0.75, 1.
                c[0] = float(json_object_get_double(curve));
                c[1] = Num(k, "c2", 0);
                c[2] = Num(k, "c3", 1);
                c[3] = Num(k, "c4", 1);
            }
            t->curveKinds.push_back(kind);
            // Four numbers are stored even for a key that has no use for them, so the curve of key
            // i starts at i * 4.
            t->curves.insert(t->curves.end(), c, c + 4);
        }
        return true;
    }

    bool AnimationBody(const char* name, json_object* body) {
        // The animation is built apart and joins the data at the end, so a failure on the way
        // drops it whole.
        auto anim = std::make_unique<Animation>();
        anim->name = name;
        // Every timeline raises this to its latest key, so the animation lasts as long as its
        // longest timeline.
        float duration = 0;
        if (json_object* bones = Get(body, "bones")) {
            if (!IsObject(bones)) return Fail("Animation bones are not an object");
            json_object_object_foreach(bones, boneName, timelines) {
                BoneData* bone = SkeletonData_FindBone(m_data, boneName);
                if (!bone) return Fail(std::string("Animation bone not found: ") + boneName);
                if (!IsObject(timelines)) return Fail("Bone timelines are not an object");
                json_object_object_foreach(timelines, kind, keys) {
                    Timeline t;
                    t.target = bone->index;
                    bool ok;
                    if (strcmp(kind, "rotate") == 0) {
                        t.type = kTimelineRotate;
                        ok = Keys(keys, &t, {"angle"}, 1, 0, &duration);
                    } else if (strcmp(kind, "translate") == 0) {
                        t.type = kTimelineTranslate;
                        // Offsets are lengths and take the reader's scale, as the bone positions
                        // did; angles, scale factors and shears are passed with 1.
                        ok = Keys(keys, &t, {"x", "y"}, m_json->scale, 0, &duration);
                    } else if (strcmp(kind, "scale") == 0) {
                        t.type = kTimelineScale;
                        // The fallback is 1 here, because a missing scale factor has to leave the
                        // size alone, where a missing angle or offset is 0.
                        ok = Keys(keys, &t, {"x", "y"}, 1, 1, &duration);
                    } else if (strcmp(kind, "shear") == 0) {
                        t.type = kTimelineShear;
                        ok = Keys(keys, &t, {"x", "y"}, 1, 0, &duration);
                    } else {
                        return Fail(std::string("Unknown bone timeline: ") + kind);
                    }
                    if (!ok) return false;
                    anim->timelines.push_back(std::move(t));
                }
            }
        }
        if (json_object* slots = Get(body, "slots")) {
            if (!IsObject(slots)) return Fail("Animation slots are not an object");
            json_object_object_foreach(slots, slotName, timelines) {
                const int32_t slot = SkeletonData_FindSlotIndex(m_data, slotName);
                if (slot < 0) return Fail(std::string("Animation slot not found: ") + slotName);
                if (!IsObject(timelines)) return Fail("Slot timelines are not an object");
                json_object_object_foreach(timelines, kind, keys) {
                    Timeline t;
                    t.target = slot;
                    if (strcmp(kind, "attachment") == 0) {
                        t.type = kTimelineAttachment;
                        // With no names given, Keys stores times and curves but no values. It also
                        // makes sure that keys is an array, which the loop below depends on.
                        if (!Keys(keys, &t, {}, 1, 0, &duration)) return false;
                        // One name per key, at the same index as its time. A key without a name
                        // adds an empty one, so the lists stay equally long.
                        for (size_t i = 0; i < json_object_array_length(keys); ++i)
                            t.names.push_back(Str(json_object_array_get_idx(keys, i), "name", ""));
                    } else if (strcmp(kind, "color") == 0) {
                        // Keys reads "color" itself once it sees this type, so the list of names
                        // is empty.
                        t.type = kTimelineColour;
                        if (!Keys(keys, &t, {}, 1, 0, &duration)) return false;
                    } else {
                        return Fail(std::string("Unknown slot timeline: ") + kind);
                    }
                    anim->timelines.push_back(std::move(t));
                }
            }
        }
        if (json_object* events = Get(body, "events")) {
            if (!IsArray(events)) return Fail("Animation events are not a list");
            Timeline t;
            t.type = kTimelineEvent;
            for (size_t i = 0; i < json_object_array_length(events); ++i) {
                json_object* k = json_object_array_get_idx(events, i);
                const char* eventName = Str(k, "name", "");
                const EventData* data = nullptr;
                for (const auto& e : m_data->events)
                    if (e->name == eventName) data = e.get();
                if (!data) return Fail(std::string("Event not found: ") + eventName);
                Event e;
                e.data = data;
                e.time = Num(k, "time", 0);
                // A key gives just what differs from the event's definition: if the definition has
                // int 5 and the key has none, the key gets 5.
                e.intValue = Int(k, "int", data->intValue);
                e.floatValue = Num(k, "float", data->floatValue);
                e.stringValue = Str(k, "string", data->stringValue.c_str());
                duration = std::max(duration, e.time);
                // Times and events are added together, so an index means the same key in both.
                t.times.push_back(e.time);
                t.events.push_back(std::move(e));
            }
            anim->timelines.push_back(std::move(t));
        }
        // Draw order and constraint timelines are not read: the bones and slots keep their order.
        anim->duration = duration;
        m_data->animations.push_back(std::move(anim));
        return true;
    }

    bool Animations(json_object* animations) {
        if (!animations) return true;
        if (!IsObject(animations)) return Fail("Animations are not an object");
        json_object_object_foreach(animations, name, body) {
            if (!IsObject(body)) return Fail(std::string("Animation is not an object: ") + name);
            if (!AnimationBody(name, body)) return false;
        }
        return true;
    }

private:
    SkeletonJson* m_json;
    SkeletonData* m_data;
};

}  // namespace

SkeletonJson* SkeletonJson_Create(Atlas* atlas) {
    auto* json = new SkeletonJson();
    // The atlas is borrowed. Attachments point straight at its regions, so it has to outlive the
    // skeleton data read through this loader and not just the reader.
    json->loader = AtlasAttachmentLoader_Create(atlas);
    json->ownsLoader = true;
    return json;
}

SkeletonData* SkeletonJson_ReadSkeletonData(SkeletonJson* json, const char* text, size_t length) {
    // An old message has to go first: Fail keeps the first one it finds, and SkinBody takes any
    // error as a reason to stop.
    json->error.clear();
    json_tokener* tokener = json_tokener_new_ex(kJsonDepth);
    if (!tokener) {
        json->error = "Out of memory";
        return nullptr;
    }
    // The parser takes its length as an int, so the size is capped before the conversion.
    json_object* root = json_tokener_parse_ex(tokener, text, int(std::min<size_t>(length, INT32_MAX)));
    // The status lives in the tokener, so it is fetched before the tokener is freed. Text that
    // ends in mid-value yields no root and is refused below.
    const json_tokener_error status = json_tokener_get_error(tokener);
    json_tokener_free(tokener);
    if (!root || status != json_tokener_success) {
        json->error = std::string("Invalid skeleton JSON: ") + json_tokener_error_desc(status);
        if (root) json_object_put(root);
        return nullptr;
    }
    auto* data = new SkeletonData();
    Reader reader(json, data);
    // This part is optional: if it is missing, width and height are 0.
    json_object* skeleton = Get(root, "skeleton");
    data->width = Num(skeleton, "width", 0);
    data->height = Num(skeleton, "height", 0);
    // The order matters, as each step looks up names from those before it: slots need bones, skins
    // need slots and bones, and animations need bones, slots and events. The first failure skips
    // the rest.
    const bool ok = IsObject(root) && reader.Bones(Get(root, "bones")) && reader.Slots(Get(root, "slots")) &&
                    reader.Skins(Get(root, "skins")) && reader.Events(Get(root, "events")) &&
                    reader.Animations(Get(root, "animations"));
    // The tree is released whether the reading worked or not; messages have been copied out of it
    // by now.
    json_object_put(root);
    if (!ok) {
        // Every failing step leaves a message, so an empty one means that the root itself was not
        // an object.
        if (json->error.empty()) json->error = "Skeleton JSON is not an object";
        // This also frees the attachments of skins that were read before the failure.
        SkeletonData_Dispose(data);
        return nullptr;
    }
    return data;
}

void SkeletonJson_Dispose(SkeletonJson* json) {
    if (!json) return;
    // Only a loader the reader owns goes with it. Skeleton data already read belongs to the caller
    // and is freed through SkeletonData_Dispose.
    if (json->ownsLoader) AttachmentLoader_Dispose(json->loader);
    delete json;
}

}  // namespace skel
