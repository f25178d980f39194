/*
 * Exercises the string built-ins through the same by-name calls a script makes, and a few of the
 * underlying text helpers directly. Tests gather their calls into lists of result and expected
 * value, which two small helpers compare row by row. Positions count from 1 and in characters,
 * except in the byte functions, and many rows probe the edges: empty text, positions outside it,
 * extreme integers and broken UTF-8. Built-ins report failures into a shared collection of errors,
 * which a test takes and compares after the calls concerned. The fixture also watches for leaks,
 * so script values made by hand must be freed before a test ends.
 */
#include <gtest/gtest.h>

#include <optional>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Function/Function_String.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/support/TestIsolation.h"

using namespace fntest;

namespace {

class StringBuiltins : public LibraryTest {
protected:
    test::LeakCheck leaks;  // every case below releases what it makes
};

struct TextCase {
    std::string got;
    std::string expected;
};

// The whole list is evaluated, in written order, before the first comparison runs. An error raised
// by one row therefore waits until the next errors.Take(), and a mismatch does not stop the later
// rows. Failures name the row counting from 0.
void ExpectTexts(std::initializer_list<TextCase> cases) {
    int row = 0;
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.got, c.expected) << "row " << row;
        ++row;
    }
}

struct NumberCase {
    double got;
    double expected;
};

// Compares doubles exactly, so expected values should be ones a double holds precisely, such as
// 12.5 or -350.
void ExpectNumbers(std::initializer_list<NumberCase> cases) {
    int row = 0;
    for (const NumberCase& c : cases) {
        EXPECT_EQ(c.got, c.expected) << "row " << row;
        ++row;
    }
}

}  // namespace

TEST_F(StringBuiltins, LengthsCountCharactersOrBytes) {
    // é takes two bytes in UTF-8, so "café" has 4 characters but 5 bytes. The text "a\xE2\x82"
    // counts 3: the letter, the lead byte whose sequence is incomplete, and the leftover byte.
    ExpectNumbers({
        {Call("string_length", "café").real(), 4},
        {Call("string_byte_length", "café").real(), 5},
        {Call("string_length", "").real(), 0},
        {Call("string_length", "\xE2\x82\xAC!").real(), 2},
        // A four-byte sequence reads as a three-byte character and a stray byte.
        {Call("string_length", "\xF0\x9F\x98\x80").real(), 2},
        // A sequence cut by the end of the text is its lead byte alone.
        {Call("string_length", "a\xE2\x82").real(), 3},
        {Call("string_length", Val::Own(test::OfKind(VALUE_OBJECT))).real(), 0},  // no text
    });
    // A number is not converted to text here but reported, and the message counts arguments from
    // 1.
    Call("string_length", 5);
    EXPECT_EQ(errors.Take(), "string_length argument 1 incorrect type (number) expecting a String (TZGS)");
}

TEST_F(StringBuiltins, PositionsAndCopies) {
    // Position 0 means not found, and an empty pattern is not found either. Out-of-range positions
    // differ by function: string_ord_at answers -1 past the end, while string_byte_at falls back
    // to the last byte, so 99 in "tomato" gives 111, the letter o. Bytes are signed: é is C3 A9,
    // and 195 - 256 = -61, 169 - 256 = -87.
    ExpectNumbers({
        {Call("string_pos", "", "abc").real(), 0},
        {Call("string_pos", "a", "").real(), 0},
        {Call("string_pos", "c", "abc").real(), 3},
        {Call("string_pos", "é", "café").real(), 4},
        {Call("string_pos", "bc", "abcbc").real(), 2},
        {Call("string_pos", "xyz", "abc").real(), 0},
        {Call("string_pos", "abcd", "abc").real(), 0},
        {Call("string_ord_at", "tomato", 7).real(), -1},
        {Call("string_ord_at", "café", 4).real(), 233},
        {Call("string_ord_at", "tomato", -3).real(), 't'},
        {Call("string_byte_at", "tomato", 99).real(), 111},
        {Call("string_byte_at", "é", 1).real(), -61},
        {Call("string_byte_at", "é", 2).real(), -87},
        {Call("string_byte_at", "tomato", INT32_MIN).real(), 't'},
        {Call("string_byte_at", "", 1).real(), 0},
        {Call("ord", "é").real(), 233},
        {Call("ord", "").real(), 0},
        {Call("ord", "Ab").real(), 65},
    });
    // A start below 1 counts as 1, so copying 2 from position 0 gives "to", and a count that runs
    // past the end is cut. The row with INT32_MIN and INT32_MAX makes sure that adding start and
    // count cannot overflow.
    ExpectTexts({
        {Call("string_copy", "tomato", 0, 2).text(), "to"},
        {Call("string_copy", "tomato", 4, 10).text(), "ato"},
        {Call("string_copy", "tomato", 9, 2).text(), ""},
        {Call("string_copy", "tomato", 2, -1).text(), ""},
        {Call("string_copy", "café!", 4, 1).text(), "é"},
        {Call("string_copy", "tomato", INT32_MIN, INT32_MAX).text(), "tomato"},
        {Call("string_char_at", "tomato", 0).text(), "t"},
        {Call("string_char_at", "tomato", 7).text(), ""},
        {Call("string_char_at", "café", 4).text(), "é"},
        {Call("string_char_at", "tomato", INT32_MIN).text(), "t"},
    });
}

TEST_F(StringBuiltins, SetByteAtCopiesAndReportsOutsideTheText) {
    // Only the low eight bits of the value are stored: 0x141 becomes 0x41, the letter A.
    ExpectTexts({
        {Call("string_set_byte_at", "abc", 2, 0x5A).text(), "aZc"},
        {Call("string_set_byte_at", "abc", 3, 0x141).text(), "abA"},
        {Call("string_set_byte_at", "abc", 2, 0).text(), "a"},  // a 0 byte ends the text
    });
    EXPECT_EQ(errors.Take(), "");
    // Unlike string_byte_at, which moves to the nearest byte, the setter refuses an index outside
    // the text, on either side. It reports the error and returns the text unchanged.
    Val outside = Call("string_set_byte_at", "abc", 4, 65);
    EXPECT_EQ(errors.Take(), "string_set_byte_at : index beyond end of string");
    EXPECT_EQ(outside.text(), "abc");
    Val before = Call("string_set_byte_at", "abc", INT32_MIN, 65);
    EXPECT_EQ(errors.Take(), "string_set_byte_at : index beyond end of string");
    EXPECT_EQ(before.text(), "abc");
    // A fatal error would ask the runner for another room; none may be pending here.
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomNone);  // not fatal
}

TEST_F(StringBuiltins, Editing) {
    // Delete and insert treat bad positions differently. Deleting at 0 or past the end leaves the
    // text alone, whereas inserting at 0 goes to the front and at 99 to the end. The letter and
    // digit filters keep ASCII alone, so é is dropped along with the underscore.
    ExpectTexts({
        {Call("string_delete", "abcdef", 3, 2).text(), "abef"},
        {Call("string_delete", "abcdef", 3, 0).text(), "abcdef"},
        {Call("string_delete", "abcdef", 7, 1).text(), "abcdef"},
        {Call("string_delete", "abcdef", 0, 1).text(), "abcdef"},
        {Call("string_delete", "abcdef", 5, 10).text(), "abcd"},
        {Call("string_delete", "caféx", 4, 1).text(), "cafx"},
        {Call("string_delete", "abc", INT32_MIN, 1).text(), "abc"},
        {Call("string_insert", "XY", "abc", 0).text(), "XYabc"},
        {Call("string_insert", "XY", "abc", 99).text(), "abcXY"},
        {Call("string_insert", "XY", "abc", 2).text(), "aXYbc"},
        {Call("string_insert", "-", "éé", 2).text(), "é-é"},
        {Call("string_repeat", "ab", 3).text(), "ababab"},
        {Call("string_repeat", "ab", 0).text(), ""},
        {Call("string_repeat", "ab", -1).text(), ""},
        {Call("string_repeat", "", 1000000).text(), ""},
        {Call("string_letters", "a1-B2é_z").text(), "aBz"},
        {Call("string_digits", "a1-B2é_z9").text(), "129"},
        {Call("string_lettersdigits", "a1-B2é_z").text(), "a1B2z"},
        // A broken lead byte swallows the ASCII byte after it.
        {Call("string_letters", "\xC3" "Ab").text(), "b"},
    });
}

TEST_F(StringBuiltins, ReplaceAndCount) {
    // Replacement goes on after the inserted text and does not search it again: "aaa" with a
    // replaced by aa gives six letters and ends. An empty pattern changes nothing.
    ExpectTexts({
        {Call("string_replace", "a-b-c", "-", "+").text(), "a+b-c"},
        {Call("string_replace_all", "a-b-c", "-", "+").text(), "a+b+c"},
        {Call("string_replace_all", "aaa", "a", "aa").text(), "aaaaaa"},
        {Call("string_replace_all", "café café", "é", "e").text(), "cafe cafe"},
        {Call("string_replace_all", "abab", "ab", "").text(), ""},
        {Call("string_replace", "", "a", "b").text(), ""},
        {Call("string_replace", "abc", "", "x").text(), "abc"},
        {Call("string_replace_all", "abc", "x", "y").text(), "abc"},
    });
    // Matches may overlap: "aa" is found in "aaaa" at positions 1, 2 and 3.
    ExpectNumbers({
        {Call("string_count", "aa", "aaaa").real(), 3},
        {Call("string_count", "x", "abc").real(), 0},
        {Call("string_count", "b", "abcb").real(), 2},
        {Call("string_count", "é", "éé").real(), 2},
        {Call("string_count", "", "abc").real(), 3},
        {Call("string_count", "", "éa").real(), 3},  // an empty pattern matches at every byte
        {Call("string_count", "a", "").real(), 0},
    });
}

TEST_F(StringBuiltins, HashToNewline) {
    // A # becomes a carriage return and line feed unless a backslash stands before it; the
    // backslash then stays in the text. In \## the first # is escaped and the second is converted.
    // Numbers are turned into text first, so 0.5 gives 0.50.
    ExpectTexts({
        {Call("string_hash_to_newline", "a#b\\#c").text(), "a\r\nb\\#c"},
        {Call("string_hash_to_newline", "\\##").text(), "\\#\r\n"},
        {Call("string_hash_to_newline", "#").text(), "\r\n"},
        {Call("string_hash_to_newline", "é#").text(), "é\r\n"},
        {Call("string_hash_to_newline", 5).text(), "5"},
        {Call("string_hash_to_newline", 0.5).text(), "0.50"},
    });
}

TEST_F(StringBuiltins, Conversions) {
    // Whole numbers print without decimals and others with two, so -2.999 rounds to -3.00. In
    // string_format the field is as wide as the two numbers added: 3 and 2 give 5 characters, a
    // space and 3.14, and -8 and 2 give -6, which is six characters padded on the right. With no
    // decimals 2.5 becomes 2, because the tie goes to the even digit.
    ExpectTexts({
        {Call("string", 1).text(), "1"},
        {Call("string", 0.5).text(), "0.50"},
        {Call("string", -2.999).text(), "-3.00"},
        {Call("string", "x").text(), "x"},
        {Call("string", Val()).text(), "undefined"},
        {Call("string", Val::Own(test::Int64(-7))).text(), "-7"},
        {Call("string_format", 3.14159, 3, 2).text(), " 3.14"},
        {Call("string_format", "x", 3, 2).text(), "x"},
        {Call("string_format", -1.5, 5, 1).text(), "  -1.5"},
        {Call("string_format", 2.5, 0, 0).text(), "2"},
        {Call("string_format", 1.25, -8, 2).text(), "1.25  "},  // a negative width pads right
        {Call("string_format", 1.5, 2, -1).text(), "1.500000"},  // a negative precision is the default
    });
    // Huge fields are cut to 255 characters, and their sum does not overflow.
    EXPECT_EQ(Call("string_format", 1, 100000, 2).text(), std::string(255, ' '));
    EXPECT_EQ(Call("string_format", 1, INT32_MAX, INT32_MAX).text().size(), 255u);
    // Written in full, 1e300 has 301 digits, so the limit cuts the number itself and not just
    // padding.
    EXPECT_EQ(Call("string_format", 1e300, 0, 0).text().size(), 255u);

    // Reading stops at the first character that does not fit: "  -3.5e2x" gives -350, and "1e"
    // gives 1 because the exponent has no digits. Text without a number gives 0 and no error.
    ExpectNumbers({
        {Call("real", "12.5").real(), 12.5},
        {Call("real", "abc").real(), 0},
        {Call("real", "  -3.5e2x").real(), -350},
        {Call("real", "").real(), 0},
        {Call("real", "1e").real(), 1},
        {Call("real", ".").real(), 0},
        {Call("real", Val::Own(test::Int32(7))).real(), 7},
        {Call("real", Val()).real(), 0},
        {Call("real", Val::Own(test::Bool(1))).real(), 1},
    });
    Val i = Call("int64", "42");
    EXPECT_EQ(i.kind(), uint32_t(VALUE_INT64));
    EXPECT_EQ(i.v.v64, 42);
    // The fraction is cut off, not rounded.
    EXPECT_EQ(Call("int64", 3.9).v.v64, 3);
    Val p = Call("ptr", 16);
    EXPECT_EQ(p.kind(), uint32_t(VALUE_PTR));
    EXPECT_EQ(p.v.ptr, reinterpret_cast<void*>(16));
    // Text is read as hexadecimal, so "ff" is 255, while a number such as 16 is taken as it is.
    EXPECT_EQ(Call("ptr", "ff").v.ptr, reinterpret_cast<void*>(0xff));
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(StringBuiltins, ConversionsOfAnArrayLeaveItAsItIs) {
    ScriptValue a = test::Undefined();
    test::MakeRow(&a, {4, 5});
    ScriptValue empty = test::Undefined();
    {
        // The inner scope ends the life of created, so that afterwards empty alone stands for the
        // array in this test.
        Val created = Call("array_create", 0);
        Value_CopyAssign(&empty, &created.v);
    }
    // An array converts through its element 0, here 4; an empty array gives 0.
    EXPECT_EQ(Call("real", Val::Ref(a)).real(), 4);
    EXPECT_EQ(Call("int64", Val::Ref(a)).v.v64, 4);
    EXPECT_EQ(Call("real", Val::Ref(empty)).real(), 0);
    // The empty array got no element 0 from the conversion.
    EXPECT_EQ(Call("array_length_1d", Val::Ref(empty)).real(), 0);
    // The conversions must not keep a hold on the array, or it would outlive the Value_Free below
    // and count as a leak.
    EXPECT_EQ(a.arr->refCount, 1);
    Value_Free(&a);
    Value_Free(&empty);
}

TEST_F(StringBuiltins, Characters) {
    // 65536 + 65 is 0x10041, whose low 16 bits are 0x0041; it is still written in the three-byte
    // form, E0 81 81. The negative rows match keeping the low seven bits: -1 gives 0x7F and -128
    // gives 0, which is empty text. ansi_char writes one raw byte instead: 321 - 256 = 65 is A,
    // and 233 stays the single byte E9.
    ExpectTexts({
        {Call("chr", 233).text(), "\xC3\xA9"},
        {Call("chr", 65).text(), "A"},
        {Call("chr", 0).text(), ""},
        {Call("chr", 0x20AC).text(), "\xE2\x82\xAC"},
        {Call("chr", 65536 + 65).text(), "\xE0\x81\x81"},  // three bytes of the low 16 bits
        {Call("chr", -1).text(), "\x7F"},
        {Call("chr", -128).text(), ""},
        {Call("ansi_char", 321).text(), "A"},
        {Call("ansi_char", 0).text(), ""},
        {Call("ansi_char", 233).text(), "\xE9"},
    });
}

TEST_F(StringBuiltins, CaseFollowsTheUserLocaleWithoutTouchingTheProcessLocale) {
    // Copied into a string at once, because the pointer setlocale returns may be overwritten by a
    // later call.
    std::string before = setlocale(LC_ALL, nullptr);
    // An optional lets each override of LC_ALL end at a chosen point, so the first is gone before
    // the second begins.
    std::optional<test::ScopedEnv> locale(std::in_place, "LC_ALL", "C.UTF-8");
    ExpectTexts({
        {Call("string_lower", "ÀB").text(), "àb"},
        {Call("string_upper", "àb").text(), "ÀB"},
        {Call("string_upper", "x1é").text(), "X1É"},
        {Call("string_lower", "").text(), ""},
    });
    locale.reset();
    locale.emplace("LC_ALL", "C");
    ExpectTexts({
        {Call("string_lower", "ABC").text(), "abc"},
        {Call("string_upper", "abc").text(), "ABC"},
    });
    locale.reset();
    // The case functions may read the user's locale but must not leave the process set to it,
    // since number formatting and other C library calls depend on that setting.
    EXPECT_EQ(setlocale(LC_ALL, nullptr), before);
}

TEST_F(StringBuiltins, FindLastOfEitherAndTextBlocks) {
    const char* path = "a/b\\c";
    // In a/b\c the slash is at offset 1 and the backslash at 3; the later of the two wins,
    // whichever argument it was.
    EXPECT_EQ(Utf8_FindLastOfEither(path, '/', '\\'), path + 3);
    EXPECT_EQ(Utf8_FindLastOfEither(path, '/', 'x'), path + 1);
    EXPECT_EQ(Utf8_FindLastOfEither("abc", '/', '\\'), nullptr);
    const char* abc = "abc";
    EXPECT_EQ(Utf8_FindLastOfEither(abc, 0, 'a'), abc + 3);  // the terminator is compared too
    // Characters are compared as code points while the result is a byte pointer. The offsets are a
    // at 0, é at 1, / at 3, é at 4 and the dot at 6, so searching for 0xE9 gives the start of the
    // second é.
    const char* mixed = "aé/é.b";
    EXPECT_EQ(Utf8_FindLastOfEither(mixed, 0xE9, 'z'), mixed + 4);
    EXPECT_EQ(Utf8_FindLastOfEither(mixed, '/', '.'), mixed + 6);
    EXPECT_EQ(Utf8_FindLastOfEither("", 'a', 'b'), nullptr);
    EXPECT_EQ(Utf8_FindLastOfEither(nullptr, 'a', 'b'), nullptr);

    ScriptValue half = test::Real(0.5);
    // The caller owns the returned block and has to release it with Mem_Free.
    char* block = Value_ToTextBlock(&half);
    EXPECT_STREQ(block, "0.50");
    Mem_Free(block);
}
