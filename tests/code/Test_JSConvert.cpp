/*
 * Checks how text and other values become numbers, how primitives pass through F_JS_ToPrimitive,
 * and which code points count as white space. The text table covers the grammar in detail, and
 * JS_ToNumber is then tried kind by kind with one reused result. White space matters to both the
 * text table, where it is stripped around a number, and the last test, which asks about single
 * code points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Text.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

TEST(ScriptNumber, StringGrammar) {
    const double inf = INFINITY;
    const double nan = NAN;
    struct Case {
        const char* text;
        double number;
    };
    // Empty or blank text is 0, but leftover characters make it NaN. Hex takes no sign and is kept
    // in 32 signed bits: 0xFFFFFFFF reads as -1 and 0x100000000 as 0. Some literals are split
    // because a hex escape swallows every hex digit after it, so "\xA0" directly followed by 7
    // would be one escape.
    const Case cases[] = {
        {"", 0},         {"   ", 0},        {"\t\n", 0},         {" 12 ", 12},          {"12px", nan},
        {"0x1A", 26},    {"0X1a", 26},      {"0x", nan},         {"0xG", nan},          {"1X5", nan},
        {"-0x10", nan},  {"+Infinity", inf}, {"Infinity", inf},  {"-Infinity ", -inf},  {"Infinityx", nan},
        {"infinity", nan}, {".5", 0.5},     {"5.", 5},           {".", nan},            {"-", nan},
        {"1e3", 1000},   {"1e", nan},       {"1e400", inf},      {"+-1", nan},          {"0xFFFFFFFF", -1},
        {"0x100000000", 0}, {"0x7fffffff", 2147483647}, {"-2.5e-1", -0.25}, {"nan", nan}, {"inf", nan},
        {"\xC2\xA0" "7\xE2\x80\xA8", 7},  // no-break space and line separator around the number
        {"\xE3\x80\x80" "8", 8},          // ideographic space
        {"\xC2\x85" "9", nan},            // next line is no white space here
        {"1\xEF\xBB\xBF", 1},             // byte order mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double got = JS_StringToNumber(c.text);
        // NaN is not equal to itself, so it needs its own check.
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(got)) << got;
        } else {
            EXPECT_EQ(got, c.number);
        }
    }
    // A null pointer reads like empty text.
    EXPECT_EQ(JS_StringToNumber(nullptr), 0.0);
}

TEST(ScriptNumber, ToNumberByKind) {
    LeakCheck leaks;
    // Starts at -1, a value no conversion here produces, so a call that wrote nothing would show.
    // Undefined has to give NaN, while null gives 0.
    ScriptValue result = Real(-1);
    ScriptValue undefined = Undefined();
    EXPECT_EQ(JS_ToNumber(&result, &undefined), kJSStatusOk);
    EXPECT_TRUE(std::isnan(result.real));
    ScriptValue null = OfKind(VALUE_NULL);
    JS_ToNumber(&result, &null);
    EXPECT_EQ(result.real, 0.0);
    ScriptValue t = Bool(1);
    JS_ToNumber(&result, &t);
    EXPECT_EQ(result.real, 1.0);
    ScriptValue i = Int32(7);
    JS_ToNumber(&result, &i);
    EXPECT_EQ(result.real, 7.0);
    EXPECT_EQ(result.kind, uint32_t(VALUE_REAL));
    ScriptValue s = String("0x10");
    JS_ToNumber(&result, &s);
    EXPECT_EQ(result.real, 16.0);
    Value_Free(&s);

    // Engine-only kinds leave the result as it was.
    Value_MakeReal(&result, 42);
    ScriptValue arr = OfKind(VALUE_ARRAY);
    // The status is still OK, so a caller cannot tell from it that nothing was written.
    EXPECT_EQ(JS_ToNumber(&result, &arr), kJSStatusOk);
    EXPECT_EQ(result.real, 42.0);
}

TEST(ScriptNumber, ToPrimitiveCopiesPrimitives) {
    LeakCheck leaks;
    ScriptValue s = String("p");
    ScriptValue result = Undefined();
    EXPECT_EQ(F_JS_ToPrimitive(&result, &s, 0), kJSStatusOk);
    EXPECT_EQ(result.str, s.str);
    // The copy shares the string and adds a reference instead of duplicating the text, so both
    // values must be freed.
    EXPECT_EQ(s.str->refCount, 2);
    Value_Free(&result);
    Value_Free(&s);
}

TEST(ScriptNumber, ToPrimitiveOfEngineKindIsAnError) {
    ScriptErrorCapture errors;
    ScriptValue result = Undefined();
    ScriptValue p = Ptr(nullptr);
    EXPECT_EQ(F_JS_ToPrimitive(&result, &p, 0), kJSStatusFailed);
    EXPECT_EQ(errors.Take(), "unhandled type for F_JS_ToPrimitive");
}

TEST(ScriptNumber, WhiteSpaceTest) {
    for (int cp : {0x20, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0xA0, 0x2028, 0x2029, 0xFEFF, 0x3000, 0x1680, 0x00AD, 0xE000,
                   0xD800, 0x0903})
        EXPECT_TRUE(JS_IsWhiteSpace(cp)) << std::hex << cp;
    // 0x1F and 0x9F lie just below the white space 0x20 and 0xA0, so a range that begins one too
    // low is noticed.
    for (int cp : {0x41, 0x30, 0x85, 0x00, 0x1F, 0x7F, 0x9F, 0x300, 0x4E00, 0xFFFD})
        EXPECT_FALSE(JS_IsWhiteSpace(cp)) << std::hex << cp;
}
