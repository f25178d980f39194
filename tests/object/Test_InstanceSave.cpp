/*
 * Checks how an instance is written to a buffer, read back and copied onto another one. Filled
 * builds an instance with recognisable values, Serialise or CopyFrom carries them over, and
 * ExpectSameSavedFields compares the two sides. Further checks cover the byte layout of the
 * record, the object lists the target ends up in, and the fields a copy must leave alone. The
 * buffer has one position for writing and reading, so a test seeks to 0 before Deserialise.
 */
#include <gtest/gtest.h>

#include <string>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Serialise.h"
#include "tests/object/Instance_TestSupport.h"

using namespace test;

namespace {

// The member order matters: members are destroyed in reverse, so world is gone before leaks, and
// its whole life lies within that of the leak check. The buffer is released earlier still, in the
// destructor's body.
class InstanceSave : public ::testing::Test {
protected:
    InstanceSave() {
        buffer = new Buffer_Standard();
        // Starts at 64 bytes and grows, as one record takes about 3000. Alignment 1 packs the
        // values without gaps, which the fixed offsets in the tests depend on.
        buffer->InitAllocated(64, eBuffer_Grow, 1);
        obj = world.AddObject("obj_saved", -1, 3, 10, kObjectDefaultFlags);
        other = world.AddObject("obj_other", -1, 8, 99, kObjectFlagSolid);
    }
    ~InstanceSave() override { delete buffer; }

    // An instance with every saved field set to something of its own.
    CInstance* Filled() {
        // The caller owns the result and must delete it. Fields are assigned directly, not through
        // setters, so speed 5 at direction 90 can stand beside hspeed 6 and vspeed 7; a reader
        // that derived one pair from the other would be noticed.
        auto* i = new CInstance(11, 12, 100777, obj, true);
        i->deactivated = 0;
        i->sprite_index = 21;
        i->image_index = 1.5f;
        i->image_speed = 0.25f;
        i->image_xscale = -2;
        i->image_yscale = 3;
        i->image_angle = 45;
        i->image_alpha = 0.5f;
        i->image_blend = 0xFF00FF;
        i->mask_index = 4;
        i->depth = -100;
        i->precise = 1;
        i->xstart = 1;
        i->ystart = 2;
        i->xprevious = 3;
        i->yprevious = 4;
        i->direction = 90;
        i->speed = 5;
        i->friction = 0.1f;
        i->gravity_direction = 180;
        i->gravity = 0.2f;
        i->hspeed = 6;
        i->vspeed = 7;
        i->bbox_left = 101;
        i->bbox_top = 102;
        i->bbox_right = 103;
        i->bbox_bottom = 104;
        i->visible = 0;
        i->solid = 1;
        i->persistent = 1;
        for (int n = 0; n < kInstanceAlarmCount; ++n) i->alarm[n] = n * 10;
        i->path_index = 2;
        i->path_position = 0.5f;
        i->path_positionprevious = 0.4f;
        i->path_speed = 3;
        i->path_scale = 2;
        i->path_orientation = 30;
        i->path_endaction = 1;
        i->path_xstart = 50;
        i->path_ystart = 60;
        i->timeline_index = 5;
        i->timeline_prevposition = 7;
        i->timeline_position = 8;
        i->timeline_speed = 2;
        i->timeline_running = 1;
        i->timeline_loop = 1;
        i->outside_room = 1;
        i->layer = 12;
        return i;
    }

    ScriptErrorCapture errors;
    LongLivedBlocks longLived;
    LeakCheck leaks;
    InstanceWorld world;
    IBuffer* buffer;
    int32_t obj = -1;
    int32_t other = -1;
};

// Shared by the record and the copy tests. path_xstart and path_ystart are not compared, because
// CopyFrom leaves them alone.
void ExpectSameSavedFields(const CInstance* a, const CInstance* b) {
    EXPECT_EQ(a->id, b->id);
    EXPECT_EQ(a->deactivated, b->deactivated);
    EXPECT_EQ(a->object_index, b->object_index);
    EXPECT_EQ(a->object, b->object);
    EXPECT_EQ(a->sprite_index, b->sprite_index);
    EXPECT_EQ(a->image_index, b->image_index);
    EXPECT_EQ(a->image_speed, b->image_speed);
    EXPECT_EQ(a->image_xscale, b->image_xscale);
    EXPECT_EQ(a->image_yscale, b->image_yscale);
    EXPECT_EQ(a->image_angle, b->image_angle);
    EXPECT_EQ(a->image_alpha, b->image_alpha);
    EXPECT_EQ(a->image_blend, b->image_blend);
    EXPECT_EQ(a->mask_index, b->mask_index);
    EXPECT_EQ(a->depth, b->depth);
    EXPECT_EQ(a->precise, b->precise);
    // Pointers to members let one loop compare the float fields that would otherwise need a line
    // each.
    const float CInstance::*floats[] = {&CInstance::x,         &CInstance::y,        &CInstance::xstart,
                                        &CInstance::ystart,    &CInstance::xprevious, &CInstance::yprevious,
                                        &CInstance::direction, &CInstance::speed,    &CInstance::friction,
                                        &CInstance::gravity_direction, &CInstance::gravity, &CInstance::hspeed,
                                        &CInstance::vspeed,    &CInstance::path_position,
                                        &CInstance::path_positionprevious, &CInstance::path_speed,
                                        &CInstance::path_scale, &CInstance::path_orientation,
                                        &CInstance::timeline_prevposition, &CInstance::timeline_position,
                                        &CInstance::timeline_speed};
    for (auto f : floats) EXPECT_EQ(a->*f, b->*f);
    EXPECT_EQ(a->bbox_left, b->bbox_left);
    EXPECT_EQ(a->bbox_top, b->bbox_top);
    EXPECT_EQ(a->bbox_right, b->bbox_right);
    EXPECT_EQ(a->bbox_bottom, b->bbox_bottom);
    EXPECT_EQ(a->visible, b->visible);
    EXPECT_EQ(a->solid, b->solid);
    EXPECT_EQ(a->persistent, b->persistent);
    for (int n = 0; n < kInstanceAlarmCount; ++n) EXPECT_EQ(a->alarm[n], b->alarm[n]) << n;
    EXPECT_EQ(a->marked, b->marked);
    EXPECT_EQ(a->path_index, b->path_index);
    EXPECT_EQ(a->path_endaction, b->path_endaction);
    EXPECT_EQ(a->timeline_index, b->timeline_index);
    EXPECT_EQ(a->timeline_running, b->timeline_running);
    EXPECT_EQ(a->timeline_loop, b->timeline_loop);
    EXPECT_EQ(a->outside_room, b->outside_room);
    EXPECT_EQ(a->layer, b->layer);
}

}  // namespace

TEST_F(InstanceSave, RecordOfSixHundredEightyNineSlotsRoundTrips) {
    CInstance* a = Filled();
    ScriptValue s = String("name");
    // Three slots are filled: a string, a number and an array, one of them the last slot, 688. The
    // other 686 stay unset.
    Value_CopyAssign(a->GetSlot(95), &s);
    Value_MakeReal(a->GetSlot(688), 4.5);
    MakeRow(a->GetSlot(300), {1, 2});
    a->Serialise(buffer);
    // 64 words of fixed fields, the count, then one value per slot: unset slots are 4 bytes each.
    const int32_t strings = 4 + 5, numbers = 4 + 8, array = 4 + 4 + 4 + 2 * 12;
    // The fixed part is 64 * 4 = 256 bytes, the count 4 and the unset slots 686 * 4 = 2744. With 9
    // for the string, 12 for the number and 36 for the array, the record ends at 3061.
    EXPECT_EQ(buffer->position, 256 + 4 + 686 * 4 + strings + numbers + array);
    ScriptValue n = Undefined();
    // The slot count sits right behind the fixed part. Peek reads it without moving the position,
    // which is still needed as the end of the record.
    buffer->Peek(256, eBuffer_S32, &n);
    EXPECT_EQ(n.real, 689.0);
    // Every slot has a cell now.
    EXPECT_EQ(a->members->count, 689);
    const int32_t end = buffer->position;

    // Starts out under the other object, so that reading the record has to move it between the
    // object lists.
    auto* b = new CInstance(0, 0, 0, other, true);
    buffer->Seek(0, 0);
    b->Deserialise(buffer, true);
    // Reading must stop exactly where writing did, or whatever follows the record in a save would
    // be read from the wrong place.
    EXPECT_EQ(buffer->position, end);
    ExpectSameSavedFields(a, b);
    EXPECT_EQ(Text(*b->GetSlot(95)), "name");
    EXPECT_EQ(b->GetSlot(688)->real, 4.5);
    ASSERT_EQ(b->GetSlot(300)->kind, uint32_t(VALUE_ARRAY));
    EXPECT_EQ(b->GetSlot(300)->arr->rows[0].items[1].real, 2.0);
    EXPECT_EQ(b->GetSlot(10)->kind, uint32_t(VALUE_UNSET));
    // Joined the lists of the object it was saved with, and left the old one's.
    EXPECT_TRUE(Object_Find(obj)->instances.Contains(b));
    EXPECT_FALSE(Object_Find(other)->instances.Contains(b));
    EXPECT_EQ(errors.Take(), "");
    Value_Free(&s);
    delete a;
    delete b;
}

TEST_F(InstanceSave, BoxIsWrittenLeftRightTopBottom) {
    CInstance* a = Filled();
    a->Serialise(buffer);
    // The fields hold left 101, top 102, right 103 and bottom 104, so the expected sequence shows
    // right stored ahead of top. The box begins at byte 108, which is word 27.
    const double expected[] = {101, 103, 102, 104};
    for (int k = 0; k < 4; ++k) {
        ScriptValue v = Undefined();
        buffer->Peek(108 + 4 * k, eBuffer_S32, &v);
        EXPECT_EQ(v.real, expected[k]) << k;
    }
    ScriptValue blend = Undefined();
    buffer->Peek(40, eBuffer_U32, &blend);
    EXPECT_EQ(blend.real, double(0xFF00FF));
    delete a;
}

TEST_F(InstanceSave, DeactivatedInstanceIsRestoredOutsideTheObjectLists) {
    CInstance* a = Filled();
    a->deactivated = 1;
    a->Serialise(buffer);
    auto* b = new CInstance(0, 0, 0, other, false);
    buffer->Seek(0, 0);
    b->Deserialise(buffer, true);
    EXPECT_EQ(b->deactivated, 1);
    // The object index is restored even so; only the membership in the object's lists is withheld
    // while the instance is deactivated.
    EXPECT_EQ(b->object_index, obj);
    EXPECT_FALSE(Object_Find(obj)->instances.Contains(b));
    EXPECT_FALSE(Object_Find(obj)->descendants.Contains(b));
    delete a;
    delete b;
}

TEST_F(InstanceSave, SlotCountMismatchWarnsAndKeepsTheBufferInStep) {
    // The raised count applies only while a is built. It is put back before b is made, so the
    // record holds 691 slots and b expects 689.
    Code_Variable_SetInstanceSlotCount(691);
    auto* a = new CInstance(0, 0, 100001, obj, false);
    Code_Variable_SetInstanceSlotCount(InstanceWorld::kSlots);
    Value_MakeReal(a->GetSlot(690), 6.5);
    a->Serialise(buffer);
    // A marker directly behind the record. It is read back correctly only if Deserialise consumed
    // the 691 slots that were written; stopping at b's own 689 would leave it two values short.
    IBuffer_WriteInt32(buffer, 0x5EED);

    ConsoleCapture console;
    auto* b = new CInstance(0, 0, 0, obj, false);
    EXPECT_EQ(b->slot_count, 689);
    buffer->Seek(0, 0);
    b->Deserialise(buffer, false);
    EXPECT_NE(console.Text().find("WARNING! game_load variable mismatch - unpredictable results!\n"),
              std::string::npos);
    EXPECT_EQ(IBuffer_ReadInt32(buffer), 0x5EED);
    // The surplus value is kept, not skipped: slot 690 can be read although b's slot_count is 689.
    EXPECT_EQ(b->GetSlot(690)->real, 6.5);
    delete a;
    delete b;
}

TEST_F(InstanceSave, CopyTakesExactlyTheCopiedFields) {
    CInstance* a = Filled();
    a->marked = 1;
    a->bbox_dirty = 0;
    ScriptValue s = String("member");
    Value_CopyAssign(a->GetSlot(120), &s);
    // From here on the source gets values that must not travel. Each differs from what a new
    // instance holds, so a field copied by mistake shows up in the checks below.
    a->created = 1;
    a->destroy_started = 1;
    a->mouse_state = 7;
    a->collision_pass = 44;
    a->list_depth = 13;
    int body;
    // Any non-null address will do, as the test only compares the pointer.
    a->physics_body = &body;

    auto* b = new CInstance(-5, -6, 100999, other, true);
    Value_MakeReal(b->GetSlot(121), 1);  // dropped: the copy takes the source's member map
    b->carried_over = 1;
    const uint64_t stamp = b->creation_stamp = 77;
    b->bbox_dirty = 1;
    b->CopyFrom(a, true);

    ExpectSameSavedFields(a, b);
    EXPECT_EQ(b->carried_over, 0);
    EXPECT_EQ(b->bbox_dirty, 0);
    EXPECT_EQ(Text(*b->GetSlot(120)), "member");
    // The two instances have separate cells for slot 120 but share the string, whose three holders
    // are s, a and b.
    EXPECT_NE(b->GetSlot(120), a->GetSlot(120));
    EXPECT_EQ(s.str->refCount, 3);
    EXPECT_EQ(b->GetSlot(121)->kind, uint32_t(VALUE_UNSET));
    // Not copied.
    EXPECT_EQ(b->creation_stamp, stamp);
    EXPECT_EQ(b->path_xstart, 0.0f);
    EXPECT_EQ(b->path_ystart, 0.0f);
    // These are the values b had from its construction, untouched by the copy.
    EXPECT_EQ(b->mouse_state, 2u);
    EXPECT_EQ(b->collision_pass, -1);
    EXPECT_EQ(b->list_depth, 0.0f);
    EXPECT_EQ(b->physics_body, nullptr);
    EXPECT_EQ(b->created, 0);
    EXPECT_EQ(b->destroy_started, 0);
    // The copy now sits in the source object's lists only.
    EXPECT_TRUE(Object_Find(obj)->instances.Contains(b));
    EXPECT_FALSE(Object_Find(other)->instances.Contains(b));

    // instance_copy keeps its own id by saving it around the copy.
    auto* c = new CInstance(0, 0, 101000, obj, true);
    // CopyFrom overwrites the id with that of the source, 100777, so a caller that wants a
    // separate instance has to put its own id back afterwards.
    const int32_t ownId = c->id;
    c->CopyFrom(a, true);
    c->id = ownId;
    EXPECT_EQ(c->alarm[5], 50);
    EXPECT_EQ(c->path_position, 0.5f);
    EXPECT_EQ(c->id, 101000);
    Value_Free(&s);
    // The pointer refers to a local int, not a physics body, so it is cleared before the
    // destructor of a can see it.
    a->physics_body = nullptr;
    delete a;
    delete b;
    delete c;
}
