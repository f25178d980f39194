/*
 * Checks how script arrays grow, how they are shared between values and how bad indexes are
 * reported. A single index carries both row and column, 32000 columns to a row. Several values may
 * hold one record, which counts its holders and remembers the address of its owner; a write by the
 * owner changes the record in place, while a write by another holder of a shared record copies it
 * first. Nearly every test keeps a LeakCheck as its first local, so each value must be freed
 * before the scope ends.
 */
#include <gtest/gtest.h>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

namespace {

// Reads through a copy of the element, which is freed again. The kind is not checked, so the
// element has to be a real number.
double ReadReal(ScriptValue* holder, int32_t index) {
    ScriptValue out = Undefined();
    Array_GetElement(&out, holder, index);
    double d = out.real;
    Value_Free(&out);
    return d;
}

}  // namespace

TEST(ValueArray, WriteToElementFiveOfUndefined) {
    LeakCheck leaks;
    ScriptValue v = Undefined();
    ScriptValue one = Real(1);
    // Writing to an undefined value turns it into an array owned by that very variable. Index 5
    // makes the row 6 long, and the gap 0 to 4 is filled with real zeros.
    Array_SetElement(&v, &one, 5);
    ASSERT_EQ(v.kind, uint32_t(VALUE_ARRAY));
    EXPECT_EQ(v.arr->owner, &v);
    EXPECT_EQ(v.arr->rowCount, 1);
    EXPECT_EQ(v.arr->rows[0].length, 6);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v.arr->rows[0].items[i].kind, uint32_t(VALUE_REAL));
        EXPECT_EQ(v.arr->rows[0].items[i].real, 0.0);
    }
    EXPECT_EQ(ReadReal(&v, 5), 1.0);
    Value_Free(&v);
}

TEST(ValueArray, IndexPastFirstRowGrowsSecondRow) {
    LeakCheck leaks;
    ScriptValue v = Undefined();
    // 32001 splits into row 1 (32001 / 32000) and column 1 (the remainder). Row 0 comes into being
    // but stays empty, without an item block.
    ScriptValue* e = Array_ElementForWrite(&v, 32001);
    ASSERT_NE(e, nullptr);
    *e = Real(4);
    EXPECT_EQ(v.arr->rowCount, 2);
    EXPECT_EQ(v.arr->rows[0].length, 0);
    EXPECT_EQ(v.arr->rows[0].items, nullptr);
    EXPECT_EQ(v.arr->rows[1].length, 2);
    EXPECT_EQ(ReadReal(&v, 32001), 4.0);
    EXPECT_EQ(ReadReal(&v, 32000), 0.0);
    Value_Free(&v);
}

TEST(ValueArray, WriteThroughSharerCopies) {
    LeakCheck leaks;
    ScriptValue a, b;
    MakeSharedRow(&a, &b, {1, 2});
    ScriptValue nine = Real(9);
    // Here b holds the record but is not its owner, so b gets a copy of its own and the count of
    // the old record falls back to 1.
    Array_SetElement(&b, &nine, 0);
    EXPECT_NE(a.arr, b.arr);
    EXPECT_EQ(b.arr->owner, &b);
    EXPECT_EQ(a.arr->refCount, 1);
    EXPECT_EQ(ReadReal(&a, 0), 1.0);
    EXPECT_EQ(ReadReal(&b, 0), 9.0);
    EXPECT_EQ(ReadReal(&b, 1), 2.0);
    Value_Free(&a);
    Value_Free(&b);
}

TEST(ValueArray, WriteThroughOwnerIsSeenBySharers) {
    LeakCheck leaks;
    ScriptValue a, b;
    MakeSharedRow(&a, &b, {1});
    ScriptValue nine = Real(9);
    // The owner writes in place even while others hold the record, so b sees the 9.
    Array_SetElement(&a, &nine, 0);
    EXPECT_EQ(a.arr, b.arr);
    EXPECT_EQ(ReadReal(&b, 0), 9.0);
    Value_Free(&a);
    Value_Free(&b);
}

TEST(ValueArray, AfterOwnerFreedSoleHolderWritesInPlaceAndOwns) {
    LeakCheck leaks;
    ScriptValue a, b;
    MakeSharedRow(&a, &b, {1});
    // Freeing the owner leaves b as the only holder. With nobody left to protect, the next write
    // needs no copy and makes b the owner.
    Value_Free(&a);
    ValueArray* record = b.arr;
    ScriptValue five = Real(5);
    Array_SetElement(&b, &five, 0);
    EXPECT_EQ(b.arr, record);
    EXPECT_EQ(b.arr->owner, &b);
    Value_Free(&b);
}

TEST(ValueArray, ElementForWriteCopiesWhenSharedAndNotOwner) {
    LeakCheck leaks;
    ScriptValue a, b;
    MakeSharedRow(&a, &b, {1});
    // Asking for a writable element already separates b from a, before anything is stored through
    // the pointer.
    ScriptValue* e = Array_ElementForWrite(&b, 0);
    e->real = 3;
    EXPECT_EQ(ReadReal(&a, 0), 1.0);
    EXPECT_EQ(ReadReal(&b, 0), 3.0);
    EXPECT_EQ(Array_ElementForWrite(&b, -1), nullptr);
    Value_Free(&a);
    Value_Free(&b);
}

TEST(ValueArray, NestedArrayCopiesShareInnerAndGiveOwnership) {
    LeakCheck leaks;
    ScriptValue inner = Undefined();
    MakeRow(&inner, {1});
    ScriptValue outer = Undefined();
    Array_SetElement(&outer, &inner, 0);
    Value_Free(&inner);  // the element is the inner array's only holder now
    ScriptValue sharer = Undefined();
    Value_CopyAssign(&sharer, &outer);
    ScriptValue* e = Array_ElementForWrite(&sharer, 1);  // copies the outer record
    ASSERT_NE(e, nullptr);
    ValueArray* innerRecord = outer.arr->rows[0].items[0].arr;
    EXPECT_EQ(sharer.arr->rows[0].items[0].arr, innerRecord);
    // Copying the outer record copies its elements as references, so the inner record now has two
    // holders, one in each outer array.
    EXPECT_EQ(innerRecord->refCount, 2);
    Value_Free(&outer);
    Value_Free(&sharer);
}

TEST(ValueArray, GetElementFailuresRecordTheIndex) {
    LeakCheck leaks;
    ScriptValue v = Undefined();
    MakeRow(&v, {1, 2, 3});
    ScriptValue out = String("old");
    Array_ClearFailedIndex();
    // A failed read still writes to out: the old string is released and replaced by real 0. Index
    // -1 is recorded as row 0, column -1.
    EXPECT_FALSE(Array_GetElement(&out, &v, -1));
    EXPECT_EQ(out.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(out.real, 0.0);
    const ArrayFailedIndex& f = Array_FailedIndex();
    EXPECT_EQ(f.failed, 1);
    EXPECT_EQ(f.row, 0);
    EXPECT_EQ(f.column, -1);
    EXPECT_EQ(f.rowCount, 1);
    EXPECT_EQ(f.rowLength, 3);

    // 64000 / 32000 is row 2, which does not exist, hence the row length of -1.
    EXPECT_FALSE(Array_GetElement(&out, &v, 64000));
    EXPECT_EQ(Array_FailedIndex().row, 2);
    EXPECT_EQ(Array_FailedIndex().rowLength, -1);

    ScriptValue whole = Undefined();
    // kArrayNoIndex asks for the array itself, so the result is another holder of the same record
    // and has to be freed.
    EXPECT_TRUE(Array_GetElement(&whole, &v, kArrayNoIndex));
    EXPECT_EQ(whole.arr, v.arr);
    Value_Free(&whole);
    Value_Free(&out);
    Value_Free(&v);
}

TEST(ValueArray, StoreWithNegativeRowStoresNothing) {
    LeakCheck leaks;
    ScriptValue v = Undefined();
    MakeRow(&v, {1});
    ScriptValue two = Real(2);
    Array_ClearFailedIndex();
    // -32000 splits into row -1, column 0. The store is dropped with the failure recorded, and the
    // array keeps its size.
    Array_StoreElement(&v, &two, -32000);
    EXPECT_EQ(Array_FailedIndex().failed, 1);
    EXPECT_EQ(Array_FailedIndex().row, -1);
    EXPECT_EQ(Array_FailedIndex().column, 0);
    EXPECT_EQ(v.arr->rowCount, 1);
    EXPECT_EQ(v.arr->rows[0].length, 1);
    Value_Free(&v);
}

TEST(ValueArray, StoreOwnElementIntoGrowingRow) {
    LeakCheck leaks;
    ScriptValue v = Undefined();
    ScriptValue s = String("x");
    Array_SetElement(&v, &s, 0);
    Value_Free(&s);
    // The source element moves when the row grows.
    Array_StoreElement(&v, &v.arr->rows[0].items[0], 200);
    // The string must survive the move of its row. Both elements now hold the same text, which
    // gives a count of 2.
    EXPECT_STREQ(Value_StringText(&v.arr->rows[0].items[200]), "x");
    EXPECT_EQ(v.arr->rows[0].items[0].str->refCount, 2);
    Value_Free(&v);
}

TEST(ValueArray, ElementPtrHasNoSideEffects) {
    LeakCheck leaks;
    ScriptValue v = Undefined();
    MakeRow(&v, {1, 2});
    EXPECT_EQ(Array_ElementPtr(&v, 1)->real, 2.0);
    // One past the end gives null and does not grow the row, as the length check below confirms.
    EXPECT_EQ(Array_ElementPtr(&v, 2), nullptr);
    EXPECT_EQ(Array_ElementPtr(&v, -1), nullptr);
    ScriptValue n = Real(1);
    EXPECT_EQ(Array_ElementPtr(&n, 0), nullptr);
    EXPECT_EQ(v.arr->rows[0].length, 2);
    Value_Free(&v);
}

class ValueArrayErrors : public ScriptErrorTest {};

TEST_F(ValueArrayErrors, ReadErrors) {
    LeakCheck leaks;
    ScriptValue v = Undefined();
    MakeRow(&v, {1, 2, 3});
    // Index 3 is row 0, column 3, so the second index is at fault; 32000 is row 1, column 0, so
    // the first one is.
    EXPECT_EQ(Array_ElementForRead(&v, 3), nullptr);
    EXPECT_EQ(errors.Take(), "second index out of bounds request 0,3 maximum size is 1");
    EXPECT_EQ(Array_ElementForRead(&v, 32000), nullptr);
    EXPECT_EQ(errors.Take(), "first index out of bounds request 1 maximum size is 1");
    EXPECT_EQ(Array_ElementForRead(&v, 2)->real, 3.0);
    EXPECT_EQ(errors.Take(), "");

    ScriptValue n = Real(8);
    // A value that is not an array is handed back itself, along with the error.
    EXPECT_EQ(Array_ElementForRead(&n, 0), &n);
    EXPECT_EQ(errors.Take(), "trying to index variable that is not an array");

    ScriptValue out = Undefined();
    // The index is ignored for a plain number: the call succeeds and copies the 8, yet still
    // reports an error.
    EXPECT_TRUE(Array_GetElement(&out, &n, 4));
    EXPECT_EQ(errors.Take(), "trying to index a variable which is not an array");
    EXPECT_EQ(out.real, 8.0);

    ScriptValue unset = OfKind(VALUE_UNSET);
    // An unset value raises an error here, whereas a plain number just gives null.
    EXPECT_EQ(Array_ElementPtr(&unset, 0), nullptr);
    EXPECT_EQ(errors.Take(), "ARRAY argument is unset");
    Value_Free(&v);
}
