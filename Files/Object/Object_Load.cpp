// The OBJT reader: one record per object, read from the loaded data file with every count and
// reference checked before use.
#include <cstdlib>
#include <cstring>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Value.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"

namespace {

// Subtypes of every event but collisions stay below this (key codes run up to 255).
constexpr int32_t kSubtypeLimit = 256;
// Shape points of one physics shape; a polygon needs a handful, nothing needs thousands.
constexpr int32_t kShapePointLimit = 1 << 16;
// The friction of records written before the field existed.
constexpr uint32_t kDefaultFrictionBits = 0x3E4CCCCD;

// Offsets passed here count from the start of the record. LoadFromChunk checks the record's whole
// fixed part against the file first, which is why it drops the results of these reads.
struct RecordReader {
    uint32_t tag;
    uint32_t record;  // offset of the record in the file

    bool U32(uint32_t at, uint32_t* out) const { return GameData_U32(record + at, out); }
    bool I32(uint32_t at, int32_t* out) const {
        uint32_t v = 0;
        bool ok = U32(at, &v);
        *out = int32_t(v);
        return ok;
    }
    // The stored word is the float's bit pattern, so it is copied and not converted; a cast from
    // the integer would give a different number.
    bool F32(uint32_t at, float* out) const {
        uint32_t v = 0;
        bool ok = U32(at, &v);
        memcpy(out, &v, sizeof v);
        return ok;
    }
};

// Turns a bit pattern into the float it encodes: 0x3E4CCCCD becomes about 0.2.
float FloatOfBits(uint32_t bits) {
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

// Fills the object in file order: fixed fields, physics, shape points, then events. It stops with
// false at the first bad value and leaves the object partly filled, so the caller has to discard
// it.
bool CObject::LoadFromChunk(const GameChunk& chunk, uint32_t recordOffset) {
    Clear();
    const RecordReader r{chunk.tag, recordOffset};
    const int32_t version = Header_DataVersion();
    // The fixed part is 8, 17 or 20 words by data version. The 4 bytes added in the check cover
    // the word that follows it, which is the event type count when there are no shape points.
    const uint32_t fixedSize = version >= 9 ? 80 : (version >= 6 ? 68 : 32);
    if (!GameData_Range(recordOffset, fixedSize + 4)) {
        GameData_Malformed(chunk.tag, "object %d: the record at %u runs past the file", index, recordOffset);
        return false;
    }

    uint32_t nameReference = 0, sprite = 0, word = 0;
    r.U32(0, &nameReference);
    bool valid = false;
    const char* text = GameData_String(nameReference, &valid);
    if (!valid) {
        GameData_Malformed(chunk.tag, "object %d: its name reference %u is not a text", index, nameReference);
        return false;
    }
    SetName(text);

    r.U32(4, &sprite);
    // The top bit is a marker only while bits 28 to 30 are clear: 0x80000005 records the marker
    // and becomes sprite 5, while 0xFFFFFFFF passes unchanged and stays -1.
    if ((sprite & 0x70000000u) == 0 && (sprite & 0x80000000u)) {
        Object_AddSpriteMarker(sprite & 0x80000000u);
        sprite &= 0x7FFFFFFFu;
    }
    spriteIndex = int32_t(sprite);
    auto setFlag = [this](uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    r.U32(8, &word);
    setFlag(kObjectFlagVisible, word != 0);
    r.U32(12, &word);
    setFlag(kObjectFlagSolid, word != 0);
    r.I32(16, &depth);
    r.U32(20, &word);
    setFlag(kObjectFlagPersistent, word != 0);
    r.I32(24, &parentIndex);
    r.I32(28, &maskIndex);

    // From here on, at is the offset within the record of the next part to read. Records before
    // version 6 have no physics part and go straight to the event table at 32.
    uint32_t at = 32;
    if (version >= 6) {
        r.U32(32, &word);
        physics.usesPhysics = word != 0;
        r.U32(36, &word);
        physics.sensor = word != 0;
        r.I32(40, &physics.shape);
        r.F32(44, &physics.density);
        r.F32(48, &physics.restitution);
        r.I32(52, &physics.collisionGroup);
        r.F32(56, &physics.linearDamping);
        r.F32(60, &physics.angularDamping);
        int32_t points = 0;
        r.I32(64, &points);
        if (version >= 9) {
            r.F32(68, &physics.friction);
            r.U32(72, &word);
            physics.awake = word != 0;
            r.U32(76, &word);
            physics.kinematic = word != 0;
            at = 80;
        } else {
            physics.friction = FloatOfBits(kDefaultFrictionBits);
            physics.awake = 1;
            physics.kinematic = 0;
            at = 68;
        }
        // The limit is tested first, so the product cannot wrap. A point takes 8 bytes and the
        // last 4 are the event type count: 4 points need 36 bytes.
        if (points < 0 || points > kShapePointLimit || !GameData_Range(recordOffset + at, uint32_t(points) * 8 + 4)) {
            GameData_Malformed(chunk.tag, "object %d: %d shape points do not fit in the file", index, points);
            return false;
        }
        physics.shapePointCount = points;
        if (points > 0) {
            physics.shapePoints = static_cast<float*>(malloc(size_t(points) * 2 * sizeof(float)));
            for (int32_t p = 0; p < points * 2; ++p) r.F32(at + uint32_t(p) * 4, &physics.shapePoints[p]);
        }
        at += uint32_t(points) * 8;
    }

    uint32_t typeCount = 0;
    r.U32(at, &typeCount);
    // A record may list fewer types than the engine knows; the types past its count get no events
    // from it.
    if (typeCount > uint32_t(kEventTypeCount) || !GameData_Range(recordOffset + at + 4, typeCount * 4)) {
        GameData_Malformed(chunk.tag, "object %d: %u event types (at most %d)", index, typeCount, kEventTypeCount);
        return false;
    }
    // Object_Load sets the table's size before it reads the first record, so this is already the
    // full count, including objects not yet loaded.
    const int32_t objectCount = Object_Count();
    for (uint32_t type = 0; type < typeCount; ++type) {
        uint32_t listOffset = 0, count = 0;
        r.U32(at + 4 + type * 4, &listOffset);
        // List offsets count from the start of the file, not of the record. A list is its count
        // followed by that many event offsets, and offset 0 is refused.
        if (!GameData_U32(listOffset, &count) || listOffset == 0 || !GameData_Range(listOffset + 4, count * 4) ||
            count > uint32_t(kObjectIndexLimit)) {
            GameData_Malformed(chunk.tag, "object %d: the event list of type %u does not fit in the file", index, type);
            return false;
        }
        for (uint32_t e = 0; e < count; ++e) {
            uint32_t eventOffset = 0;
            int32_t subtype = 0;
            GameData_U32(listOffset + 4 + e * 4, &eventOffset);
            uint32_t subtypeWord = 0;
            if (eventOffset == 0 || !GameData_U32(eventOffset, &subtypeWord)) {
                GameData_Malformed(chunk.tag, "object %d: event %u of type %u lies outside the file", index, e, type);
                return false;
            }
            subtype = int32_t(subtypeWord);
            // The subtype of a collision event is the index of the other object, so its bound is
            // the number of objects: with 40 objects, 39 is the highest accepted.
            const int32_t limit = int32_t(type) == kEventCollision ? objectCount : kSubtypeLimit;
            if (subtype < 0 || subtype >= limit) {
                GameData_Malformed(chunk.tag, "object %d: event type %u has the subtype %d", index, type, subtype);
                return false;
            }
            CEvent* event = EnsureEvent(int32_t(type), subtype);
            // The subtype word comes first in an event, so its body starts 4 bytes on.
            if (!event->LoadFromChunk(chunk, eventOffset + 4)) return false;
        }
    }
    return true;
}

// Replaces the whole object table. On failure the objects inserted so far stay in the table and
// only the one being read is deleted.
bool Object_Load(const GameChunk& chunk) {
    Object_FreeAll();
    uint32_t count = 0;
    if (!chunk.ListCount("object", uint32_t(kObjectIndexLimit), &count)) return false;
    Object_SetCount(int32_t(count));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t reference = chunk.ListEntry(i);
        // An empty entry leaves a gap; later objects keep their own index, which parents and
        // collision subtypes refer to.
        if (reference == 0) continue;
        auto* object = new CObject(int32_t(i));
        if (!object->LoadFromChunk(chunk, reference)) {
            // The object is not in the table yet, so nothing else would free it.
            delete object;
            return false;
        }
        Object_Insert(object);
    }
    // Parents are linked only after the loop, because a parent may have a higher index than its
    // child.
    Object_LinkParents();
    return true;
}
