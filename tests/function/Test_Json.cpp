/*
 * Sends JSON text through json_decode and maps through json_encode, and checks the containers and
 * texts that come out. Decoding answers with the number of a map, or -1 on failure; a nested map
 * or list is stored as its own number with a mark bit in the value's kind. The tests therefore
 * follow a document step by step: fetch a member, check its mark, then use its real as the next
 * container's number. Encoded text is compared letter by letter where the layout matters, and as
 * parsed documents where only the content does.
 */
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "tests/function/Function_TestSupport.h"

using namespace fntest;

namespace {

class JsonBuiltins : public LibraryTest {
protected:
    // The value under a key of a map, with its marks.
    static ScriptValue Member(int32_t map, const char* key) {
        // Stays undefined when there is no such map or no such key.
        ScriptValue found;
        Value_MakeUndefined(&found);
        if (const CDS_Map* m = DsMap_Get(map))
            m->ForEach([&](const CDS_Map::Element& e) {
                // Keys can be numbers too, so the kind is checked before the key is read as text.
                // The walk does not stop at a match; if a key occurred twice, the one visited last
                // would be returned.
                if (Value_Kind(&e.key) == VALUE_STRING && std::string(Value_StringText(&e.key)) == key) found = e.value;
            });
        return found;
    }
    static int32_t Decode(const std::string& text) { return int32_t(Call("json_decode", text).real()); }
    // Equal documents, numbers by value (a map holds true as 1 and writes every number as a
    // real).
    static bool Same(json_object* x, json_object* y) {
        auto number = [](json_object* o) {
            const json_type t = json_object_get_type(o);
            return t == json_type_int || t == json_type_double || t == json_type_boolean;
        };
        // Must come before the type comparison: 1 and 1.000000 parse as different types, as do
        // true and 1, and would be called unequal there.
        if (number(x) && number(y)) return json_object_get_double(x) == json_object_get_double(y);
        if (json_object_get_type(x) != json_object_get_type(y)) return false;
        switch (json_object_get_type(x)) {
            case json_type_object: {
                // With equal member counts, finding each key of x in y is enough, because a key
                // occurs once in an object. The order of members plays no part.
                if (json_object_object_length(x) != json_object_object_length(y)) return false;
                json_object_object_foreach(x, key, value) {
                    // The lookup only lends the member, so it is not released here; it goes with
                    // its root.
                    json_object* other = nullptr;
                    if (!json_object_object_get_ex(y, key, &other) || !Same(value, other)) return false;
                }
                return true;
            }
            case json_type_array: {
                const size_t n = json_object_array_length(x);
                if (n != json_object_array_length(y)) return false;
                for (size_t i = 0; i < n; ++i)
                    if (!Same(json_object_array_get_idx(x, i), json_object_array_get_idx(y, i))) return false;
                return true;
            }
            case json_type_string:
                return std::string(json_object_get_string(x)) == json_object_get_string(y);
            default:
                // Only null on both sides arrives here, as numbers and booleans were settled
                // above.
                return true;
        }
    }
    static bool SameJson(const std::string& a, const std::string& b) {
        json_object* x = json_tokener_parse(a.c_str());
        json_object* y = json_tokener_parse(b.c_str());
        // A text that fails to parse gives a null pointer and so equals nothing, not even itself.
        // The parser also gives a null pointer for a bare null document.
        const bool same = x && y && Same(x, y);
        json_object_put(x);
        json_object_put(y);
        return same;
    }
};

TEST_F(JsonBuiltins, NestedObjectsAndArraysBecomeMarkedMapsAndLists) {
    const int32_t map = Decode(R"({"a":{"b":[1,2.5,{"c":true}]},"n":null,"f":false,"s":"\u00e9\u4e2d\"q\"","i":-7})");
    ASSERT_GE(map, 0);
    EXPECT_EQ(Call("ds_map_size", map).real(), 4) << "the member holding null is left out";
    const ScriptValue a = Member(map, "a");
    // The mark is what tells a nested map from a plain number, so it is checked before the real is
    // used as a map's number.
    ASSERT_TRUE(a.kind & kDsMapMark);
    const ScriptValue b = Member(int32_t(a.real), "b");
    ASSERT_TRUE(b.kind & kDsListMark);
    const int32_t list = int32_t(b.real);
    EXPECT_EQ(Call("ds_list_size", list).real(), 3);
    EXPECT_EQ(Call("ds_list_find_value", list, 1).real(), 2.5);
    // The item is read from the list itself, because its mark bits are needed to know it as a map.
    CDS_List* l = DsList_Table().Get(list);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->Item(2)->kind & kDsMapMark);
    EXPECT_EQ(Call("ds_map_find_value", int32_t(l->Item(2)->real), "c").real(), 1) << "true is 1";
    EXPECT_EQ(Call("ds_map_find_value", map, "f").real(), 0);
    EXPECT_EQ(Call("ds_map_find_value", map, "i").real(), -7);
    EXPECT_EQ(Call("ds_map_find_value", map, "s").text(), "é中\"q\"");

    // Back to JSON, the same document (null members were never kept).
    const std::string again = Call("json_encode", map).text();
    EXPECT_TRUE(SameJson(again, R"({"a":{"b":[1,2.5,{"c":true}]},"f":0,"s":"\u00e9\u4e2d\"q\"","i":-7})")) << again;
}

TEST_F(JsonBuiltins, TextsThatAreNoObjectAreWrappedUnderDefault) {
    const int32_t array = Decode(" [1,null,2] ");
    const ScriptValue list = Member(array, "default");
    ASSERT_TRUE(list.kind & kDsListMark);
    // Unlike a null member, a null element cannot be dropped, or the 2 behind it would move from
    // index 2 to index 1.
    EXPECT_EQ(Call("ds_list_size", int32_t(list.real)).real(), 3);
    EXPECT_EQ(Call("ds_list_find_value", int32_t(list.real), 1).real(), 0) << "a null element holds its place as 0";

    struct Case {
        Val input;
        const char* text;
    };
    // None of these is an object or a complete array, so each is kept as a text. The number 5 is
    // turned into text first and arrives as "5.00". An array cut short is kept in the same way,
    // while the next test shows that an object cut short gives -1.
    Case cases[] = {{Val("abc"), "abc"}, {Val(""), ""}, {Val(5), "5.00"}, {Val("[1,2"), "[1,2"}};
    for (Case& c : cases) {
        const int32_t map = int32_t(Call("json_decode", std::move(c.input)).real());
        ASSERT_GE(map, 0) << c.text;
        EXPECT_EQ(Call("ds_map_find_value", map, "default").text(), c.text);
    }
}

TEST_F(JsonBuiltins, MalformedTextNeverCrashes) {
    // Texts that fail even when wrapped give -1; deep nesting stops at the parser's depth.
    const std::string deepArrays = std::string(100000, '[') + std::string(100000, ']');
    std::string deepObjects;
    for (int i = 0; i < 100000; ++i) deepObjects += "{\"a\":";
    // The braces balance, so this text can fail only for its depth.
    deepObjects += "1" + std::string(100000, '}');
    EXPECT_EQ(Decode(R"({"a":1)"), -1) << "cut short";
    EXPECT_EQ(Decode(R"({"a":"x)"), -1);
    EXPECT_EQ(Decode(R"({"a" 1})"), -1);
    EXPECT_EQ(Decode(deepObjects), -1);
    EXPECT_EQ(Decode(deepArrays), -1);
    // Within the parser's depth, nesting decodes.
    const int32_t shallow = Decode(std::string(20, '[') + std::string(20, ']'));
    ASSERT_GE(shallow, 0);
    EXPECT_TRUE(Member(shallow, "default").kind & kDsListMark);
    // The parser takes trailing commas.
    const int32_t trailing = Decode(R"({"a":[1,2,],})");
    ASSERT_GE(trailing, 0);
    // The comma after the 2 adds no element, so the size is 2 and not 3.
    EXPECT_EQ(Call("ds_list_size", int32_t(Member(trailing, "a").real)).real(), 2);
}

TEST_F(JsonBuiltins, EncodeWritesTheLibrarysTextForm) {
    const int32_t map = int32_t(Call("ds_map_create").real());
    // The key 3.7 is written as "3": the fraction is cut off, as rounding would give "4".
    Call("ds_map_add", map, 3.7, 1);
    EXPECT_EQ(Call("json_encode", map).text(), "{ \"3\": 1.000000 }");

    const int32_t rows = int32_t(Call("ds_map_create").real());
    ScriptValue grid = test::Undefined();
    grid.arr = ValueArray_Create(&grid);
    grid.kind = VALUE_ARRAY;
    const double items[] = {1, 2, 3};
    // The third index lies one row width on, at the start of the second row. The encoded text
    // joins the rows into one flat array, with no gap between 2 and 3.
    const int32_t index[] = {0, 1, kArrayRowWidth};
    for (int k = 0; k < 3; ++k) {
        ScriptValue n = test::Real(items[k]);
        Array_SetElement(&grid, &n, index[k]);
    }
    Call("ds_map_add", rows, "v", Val::Ref(grid));
    // The map still encodes all three elements after this release, so it keeps its own hold on the
    // array.
    Value_Free(&grid);
    EXPECT_EQ(Call("json_encode", rows).text(), "{ \"v\": [ 1.000000, 2.000000, 3.000000 ] }");

    const int32_t nested = int32_t(Call("ds_map_create").real());
    const int32_t list = int32_t(Call("ds_list_create").real());
    Call("ds_list_add", list, "x");
    // Added as a list and not as a plain number, so the encoder writes the list's contents and not
    // its number.
    Call("ds_map_add_list", nested, "l", list);
    EXPECT_EQ(Call("json_encode", nested).text(), "{ \"l\": [ \"x\" ] }");

    EXPECT_EQ(Call("json_encode", int32_t(Call("ds_map_create").real())).text(), "{ }");
    EXPECT_EQ(Call("json_encode", 999).text(), "") << "no such map";
    EXPECT_EQ(Call("json_encode", -1).text(), "");

    // A chain of 5,000 nested maps is written down to a depth of 1,000, then null.
    int32_t inner = int32_t(Call("ds_map_create").real());
    // Built from the inside out: each round wraps the map made so far, and inner ends up as the
    // outermost of 5,001 maps.
    for (int i = 0; i < 5000; ++i) {
        const int32_t outer = int32_t(Call("ds_map_create").real());
        Call("ds_map_add_map", outer, "m", inner);
        inner = outer;
    }
    const std::string deep = Call("json_encode", inner).text();
    // Each map that is written opens one brace and no key contains any, so the count of braces is
    // the depth reached.
    EXPECT_EQ(std::count(deep.begin(), deep.end(), '{'), 1000);
    EXPECT_NE(deep.find("\"m\": null"), std::string::npos);
}

}  // namespace
