/*
 * Checks the script array functions by calling them by name and comparing results, stored elements
 * and reported errors. Most tests build an array in a Holder, pass it by reference to a built-in,
 * and read it back through Row0 or through another built-in. Arrays are rows of up to 32000
 * elements, and a flat index i means row i / 32000, column i % 32000, which ties the one- and
 * two-dimensional forms together. Reported errors collect until errors.Take() is read, so each
 * misuse is followed by its own check, and an empty text shows that the calls before it were
 * silent.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "tests/function/Function_TestSupport.h"

using namespace fntest;

namespace {

// The leak check is a fixture member, so it is destroyed only after the Holders and Vals local to
// a test body have released their values.
class ArrayBuiltins : public LibraryTest {
protected:
    test::LeakCheck leaks;
};

// A test-held array of numbers or texts in row 0.
class Holder {
public:
    // The other constructors delegate here first, so v has a valid kind before the first element
    // is stored in it.
    Holder() { v = test::Undefined(); }
    explicit Holder(std::initializer_list<double> items) : Holder() { test::MakeRow(&v, items); }
    explicit Holder(std::initializer_list<const char*> items) : Holder() {
        int32_t i = 0;
        for (const char* t : items) {
            ScriptValue s = test::String(t);
            Array_SetElement(&v, &s, i++);
            // The local reference is dropped once the text is stored. The array keeps its own,
            // which leaves the text with a single owner.
            Value_Free(&s);
        }
    }
    ~Holder() { Value_Free(&v); }
    // A copy would hold the same array and free it a second time in its destructor.
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    // Built-ins get the array held here, so what they store shows up in Row0 afterwards.
    Val Ref() const { return Val::Ref(v); }

    // Row 0 as texts (numbers printed as integers).
    std::vector<std::string> Row0() const {
        std::vector<std::string> out;
        // Anything that is not an array, or is an array without rows, reads as an empty list, so
        // callers need no check of their own.
        if (Value_Kind(&v) != VALUE_ARRAY || !v.arr || v.arr->rowCount == 0) return out;
        const ArrayRow& row = v.arr->rows[0];
        for (int32_t c = 0; c < row.length; ++c) {
            const ScriptValue& e = row.items[c];
            // Every kind but a string is read through its real field and loses its fraction: 2.5
            // would read as "2". The tests therefore store whole numbers where they compare texts.
            out.push_back(Value_Kind(&e) == VALUE_STRING ? test::Text(e) : std::to_string(int64_t(e.real)));
        }
        return out;
    }

    ScriptValue v;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(ArrayBuiltins, TypeTestsCompareTheWholeKindWord) {
    struct Kind {
        ScriptValue value;
        const char* test;
        const char* typeName;
    };
    Holder array({1.0});
    std::vector<Kind> kinds = {
        {test::Real(1), "is_real", "number"},         {test::Int32(1), "is_int32", "int32"},
        {test::Int64(1), "is_int64", "int64"},        {test::Bool(1), "is_bool", "bool"},
        {test::Undefined(), "is_undefined", "undefined"}, {test::Ptr(nullptr), "is_ptr", "ptr"},
        {test::OfKind(VALUE_VEC3), "is_vec3", "vec3"}, {test::OfKind(VALUE_VEC4), "is_vec4", "vec4"},
        {test::OfKind(VALUE_VEC44), "is_matrix", "vec44"}, {array.v, "is_array", "array"},
    };
    const char* tests[] = {"is_real", "is_int32", "is_int64", "is_bool",   "is_undefined", "is_ptr",
                           "is_vec3", "is_vec4",  "is_matrix", "is_array", "is_string"};
    // Each value goes through all eleven tests and may pass only the one named beside it. Strings
    // are not in the table and are checked after the loop.
    for (const Kind& k : kinds) {
        for (const char* t : tests) {
            EXPECT_EQ(Call(t, Val::Ref(k.value)).real(), std::string(t) == k.test ? 1 : 0) << t << " of " << k.typeName;
        }
        Val name = Call("typeof", Val::Ref(k.value));
        EXPECT_EQ(name.kind(), uint32_t(VALUE_STRING));
        EXPECT_EQ(name.text(), k.typeName);
    }
    EXPECT_EQ(Call("is_string", "x").real(), 1);
    EXPECT_EQ(Call("typeof", "x").text(), "string");
    // A flag bit above the kind makes the word differ; typeof looks at the kind alone.
    ScriptValue flagged = test::OfKind(0x1000000 | VALUE_REAL);
    EXPECT_EQ(Call("is_real", Val::Ref(flagged)).real(), 0);
    EXPECT_EQ(Call("typeof", Val::Ref(flagged)).text(), "number");
    const std::pair<uint32_t, const char*> names[] = {{VALUE_OBJECT, "object"},     {VALUE_ACCESSOR, "accessor"},
                                                      {VALUE_NULL, "null"},         {VALUE_ITERATOR, "iterator"},
                                                      {20, "unknown"}};
    // These kinds have no is_ test in the list above and are checked by name only; 20 has no name
    // and has to give "unknown".
    for (const auto& n : names) EXPECT_EQ(Call("typeof", Val::Own(test::OfKind(n.first))).text(), n.second);
}

TEST_F(ArrayBuiltins, CreateAndMeasure) {
    // A value that is not an array measures 0 without an error.
    EXPECT_EQ(Call("array_length_1d", 5).real(), 0);
    // Size 0 still gives a real array, only one with no rows, so both its length and its height
    // are 0. A negative size behaves the same.
    Val empty = Call("array_create", 0);
    EXPECT_EQ(empty.kind(), uint32_t(VALUE_ARRAY));
    EXPECT_EQ(Call("array_length_1d", Val::Ref(empty.v)).real(), 0);
    EXPECT_EQ(Call("array_height_2d", Val::Ref(empty.v)).real(), 0);
    EXPECT_EQ(Call("array_length_1d", Val::Ref(Call("array_create", -5).v)).real(), 0);

    Val three = Call("array_create", 3);
    // These stop the test on failure, because the lines after them index into the row.
    ASSERT_EQ(three.v.arr->rowCount, 1);
    ASSERT_EQ(three.v.arr->rows[0].length, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three.v.arr->rows[0].items[i].kind, uint32_t(VALUE_REAL));
        EXPECT_EQ(three.v.arr->rows[0].items[i].real, 0.0);
    }

    Val xs = Call("array_create", 2, "x");
    ASSERT_EQ(xs.v.arr->rows[0].length, 2);
    EXPECT_EQ(test::Text(xs.v.arr->rows[0].items[0]), "x");
    EXPECT_EQ(test::Text(xs.v.arr->rows[0].items[1]), "x");

    // 40000 elements do not fit one row: 32000 go to row 0 and the other 8000 to row 1.
    Val big = Call("array_create", 40000);
    EXPECT_EQ(Call("array_height_2d", Val::Ref(big.v)).real(), 2);
    // The one-dimensional length covers row 0 only, so it stays at 32000 however many rows follow.
    EXPECT_EQ(Call("array_length_1d", Val::Ref(big.v)).real(), 32000);
    EXPECT_EQ(Call("array_length_2d", Val::Ref(big.v), 0).real(), 32000);
    EXPECT_EQ(Call("array_length_2d", Val::Ref(big.v), 1).real(), 8000);
    EXPECT_EQ(Call("array_length_2d", Val::Ref(big.v), 2).real(), 0);
    EXPECT_EQ(Call("array_length_2d", Val::Ref(big.v), -1).real(), 0);
    EXPECT_EQ(Call("array_length_2d", 3, 0).real(), 0);
    // array_height_2d wants exactly one argument.
    EXPECT_EQ(Call("array_height_2d", Val::Ref(big.v), 1).real(), 0);

    // One element past the row limit: index 32000 is row 1, column 0, and it has to carry the fill
    // value like the elements in row 0.
    Val filled = Call("array_create", 32001, 7);
    EXPECT_EQ(Call("array_length_2d", Val::Ref(filled.v), 1).real(), 1);
    EXPECT_EQ(Call("array_get", Val::Ref(filled.v), 32000).real(), 7);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(ArrayBuiltins, GetReportsAnIndexOutsideTheArray) {
    Holder a({10, 20, 30});
    EXPECT_EQ(Call("array_get", a.Ref(), 1).real(), 20);
    // The message gives row and column, then the number of rows and the length of that row.
    Call("array_get", a.Ref(), 5);
    EXPECT_EQ(errors.Take(), "array_get :: Index [0,5] out of range [1,3]");
    // 32000 splits into row 1, column 0. That row does not exist, so its length is shown as -1.
    Call("array_get", a.Ref(), 32000);
    EXPECT_EQ(errors.Take(), "array_get :: Index [1,0] out of range [1,-1]");
    // Division truncates towards zero, so -1 becomes row 0, column -1 and not a place in an
    // earlier row.
    Call("array_get", a.Ref(), -1);
    EXPECT_EQ(errors.Take(), "array_get :: Index [0,-1] out of range [1,3]");
    // Reading from something that is not an array gives undefined and, unlike a bad index, reports
    // nothing.
    EXPECT_EQ(Call("array_get", 4, 0).kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(errors.Take(), "");
    // The elements come out as copies.
    Holder s({"p", "q"});
    Val q = Call("array_get", s.Ref(), 1);
    EXPECT_EQ(q.text(), "q");
    // The text itself is shared, not duplicated: one reference belongs to the array and one to q.
    EXPECT_EQ(s.v.arr->rows[0].items[1].str->refCount, 2);
}

TEST_F(ArrayBuiltins, SetFormsStoreIntoTheSharedArray) {
    Holder a({1, 2, 3});
    // Storing at 5 in a row of three makes it six long and fills the gap at 3 and 4 with 0.
    EXPECT_EQ(Call("array_set", a.Ref(), 5, 9).kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(a.Row0(), (Texts{"1", "2", "3", "0", "0", "9"}));
    // The pre form returns the new value, 7; the post form returns what was there before, 2. Both
    // store the new one.
    EXPECT_EQ(Call("array_set_pre", a.Ref(), 0, 7).real(), 7);
    EXPECT_EQ(Call("array_set_post", a.Ref(), 1, 8).real(), 2);
    EXPECT_EQ(a.Row0(), (Texts{"7", "8", "3", "0", "0", "9"}));
    // Outside the array the old value reads as 0, without an error.
    EXPECT_EQ(Call("array_set_post", a.Ref(), 7, 4).real(), 0);
    EXPECT_EQ(a.Row0(), (Texts{"7", "8", "3", "0", "0", "9", "0", "4"}));
    EXPECT_EQ(errors.Take(), "");

    Call("array_set", a.Ref(), 1);
    EXPECT_EQ(errors.Take(), "array_set :: takes 3 arguments");
    // The number of arguments is right here, so the message can only come from the kind of the
    // first one.
    Call("array_set", 5, 1, 2);
    EXPECT_EQ(errors.Take(), "array_set :: argument 0 is not an array");
    Call("array_set_pre", 5, 1, 2);
    EXPECT_EQ(errors.Take(), "array_set :: argument 0 is not an array");
    Call("array_set_pre", a.Ref(), 1, 2, 3);
    EXPECT_EQ(errors.Take(), "array_set :: takes 3 arguments");
    // With no arguments at all the complaint is about argument 0 and not about the count, so the
    // array test comes before the count test.
    Call("array_set");
    EXPECT_EQ(errors.Take(), "array_set :: argument 0 is not an array");
    // The post form has its own wording for this mistake, while the pre form shares that of
    // array_set.
    Call("array_set_post", 5, 1, 2);
    EXPECT_EQ(errors.Take(), "trying to index a variable which is not an array");
    // Without a value there is nothing to store.
    Call("array_set_post", a.Ref(), 0);
    EXPECT_EQ(a.Row0()[0], "7");
    EXPECT_EQ(a.Row0().size(), 8u);
}

TEST_F(ArrayBuiltins, TwoDimensionalForms) {
    Holder a({1, 2});
    // Row 1 does not exist yet. The store creates it with three columns, and row 0 keeps its two.
    Call("array_set_2D", a.Ref(), 1, 2, 5);
    EXPECT_EQ(Call("array_height_2d", a.Ref()).real(), 2);
    EXPECT_EQ(Call("array_length_2d", a.Ref(), 1).real(), 3);
    EXPECT_EQ(Call("array_get_2D", a.Ref(), 1, 2).real(), 5);
    // The same element by flat index: 1 * 32000 + 2 = 32002.
    EXPECT_EQ(Call("array_get", a.Ref(), 32002).real(), 5);
    EXPECT_EQ(Call("array_get_2D", a.Ref(), 0, 1).real(), 2);
    EXPECT_EQ(Call("array_get_2D", a.Ref(), 3, 3).real(), 0);  // outside: 0, no error
    EXPECT_EQ(Call("array_get_2D", a.Ref(), 0).kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("array_get_2D", 1, 0, 0).kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("array_set_2D_pre", a.Ref(), 0, 0, 6).real(), 6);
    EXPECT_EQ(Call("array_set_2D_post", a.Ref(), 0, 0, 7).real(), 6);
    // Storing into row 4 raises the height to 5, and the old value of a place that did not exist
    // reads as 0.
    EXPECT_EQ(Call("array_set_2D_post", a.Ref(), 4, 0, 1).real(), 0);
    EXPECT_EQ(Call("array_get_2D", a.Ref(), 0, 0).real(), 7);
    EXPECT_EQ(Call("array_height_2d", a.Ref()).real(), 5);
    EXPECT_EQ(errors.Take(), "");

    const char* forms[] = {"array_set_2D", "array_set_2D_pre", "array_set_2D_post"};
    for (const char* f : forms) {
        // Each form lacks its value here. All three report under the same lower-case name,
        // whichever form was called.
        Call(f, a.Ref(), 0, 0);
        EXPECT_EQ(errors.Take(), "array_set_2d :: takes 4 arguments") << f;
        Call(f, "s", 0, 0, 1);
        EXPECT_EQ(errors.Take(), "array_set_2d :: argument 0 is not an array") << f;
    }
    // Row and column indices that overflow 32 bits wrap instead of trapping.
    EXPECT_EQ(Call("array_get_2D", a.Ref(), INT32_MAX, INT32_MAX).real(), 0);
}

TEST_F(ArrayBuiltins, EqualsComparesRowsAndElements) {
    Holder a({1, 2, 3});
    Holder b({1, 2, 3});
    Holder c({1, 2, 4});
    Val eq = Call("array_equals", a.Ref(), b.Ref());
    EXPECT_EQ(eq.kind(), uint32_t(VALUE_BOOL));
    EXPECT_EQ(eq.real(), 1);
    EXPECT_EQ(Call("array_equals", a.Ref(), a.Ref()).real(), 1);
    EXPECT_EQ(Call("array_equals", a.Ref(), c.Ref()).real(), 0);

    // The same numbers in different rows differ.
    Val split = Call("array_create", 2, 1);
    // This leaves the rows {1, 1} and {3}. Read one after the other they match flat's single row
    // {1, 1, 3}, so only the division into rows tells them apart.
    Call("array_set_2D", Val::Ref(split.v), 1, 0, 3);
    Holder flat({1, 1, 3});
    EXPECT_EQ(Call("array_equals", Val::Ref(split.v), flat.Ref()).real(), 0);

    // Numbers within the epsilon are equal.
    Holder near({1.0 + 1e-11});
    Holder one({1.0});
    EXPECT_EQ(Call("array_equals", near.Ref(), one.Ref()).real(), 1);
    Call("math_set_epsilon", 1e-12);
    EXPECT_EQ(Call("array_equals", near.Ref(), one.Ref()).real(), 0);
    EXPECT_EQ(errors.Take(), "");

    // Neither argument is an array, and the first one is the one reported.
    Call("array_equals", 1, 2);
    EXPECT_EQ(errors.Take(), "array_equals :: argument 0 is not an array");
    Call("array_equals", a.Ref(), 2);
    EXPECT_EQ(errors.Take(), "array_equals :: argument 1 is not an array");
    Call("array_equals", a.Ref());
    EXPECT_EQ(errors.Take(), "array_equals :: takes 2 arguments");
}

TEST_F(ArrayBuiltins, CopyRunsFromTheLastElementToTheFirst) {
    {
        Holder a({"A", "B", "C", "D"});
        // The arguments are destination, its index, source, its index and count. Going backwards,
        // element 2 takes D from 3, then 1 takes the new D from 2, and 0 takes it from 1, so D
        // spreads over everything.
        Call("array_copy", a.Ref(), 0, a.Ref(), 1, 3);
        EXPECT_EQ(a.Row0(), (Texts{"D", "D", "D", "D"}));
    }
    {
        Holder a({"A", "B", "C", "D"});
        // Shifting to the right is the direction in which going backwards keeps the data: 3 takes
        // C, 2 takes B and 1 takes A, each before its source is overwritten.
        Call("array_copy", a.Ref(), 1, a.Ref(), 0, 3);
        EXPECT_EQ(a.Row0(), (Texts{"A", "A", "B", "C"}));
    }
    {
        Val created = Call("array_create", 0);
        Holder src({1, 2, 3});
        // The destination is empty and the copy starts at 2, so it grows to 2 + 3 = 5 elements,
        // with 0 in the first two.
        Call("array_copy", Val::Ref(created.v), 2, src.Ref(), 0, 3);
        EXPECT_EQ(Call("array_length_1d", Val::Ref(created.v)).real(), 5);
        EXPECT_EQ(Call("array_get", Val::Ref(created.v), 4).real(), 3);
        EXPECT_EQ(Call("array_get", Val::Ref(created.v), 0).real(), 0);
    }
    {
        // Missing source elements leave the destination as it is.
        Holder dest({9, 9, 9});
        Holder src({1});
        Call("array_copy", dest.Ref(), 0, src.Ref(), 0, 3);
        EXPECT_EQ(dest.Row0(), (Texts{"1", "9", "9"}));
        // The source indices are -2, -1 and 0. Only 0 exists, and it is the third of the run, so
        // it lands in element 2 of the destination.
        Call("array_copy", dest.Ref(), 0, src.Ref(), -2, 3);
        EXPECT_EQ(dest.Row0(), (Texts{"1", "9", "1"}));
        // A huge count runs only over what the source holds.
        Call("array_copy", dest.Ref(), 1, src.Ref(), 0, INT32_MAX);
        EXPECT_EQ(dest.Row0(), (Texts{"1", "1", "1"}));
        // The run starts at INT32_MIN and ends at -2, still short of index 0, so nothing is
        // copied.
        Call("array_copy", dest.Ref(), 0, src.Ref(), INT32_MIN, INT32_MAX);
        EXPECT_EQ(dest.Row0(), (Texts{"1", "1", "1"}));
    }
    EXPECT_EQ(errors.Take(), "");

    Holder a({1});
    Call("array_copy", a.Ref(), 0, a.Ref(), 0);
    EXPECT_EQ(errors.Take(), "array_copy :: takes 5 arguments");
    Call("array_copy", 5, 0, a.Ref(), 0, 1);
    EXPECT_EQ(errors.Take(), "array_copy :: argument 0 is not an array");
    Call("array_copy", a.Ref(), 0, 5, 0, 1);
    EXPECT_EQ(errors.Take(), "array_copy :: argument 2 is not an array");
}
