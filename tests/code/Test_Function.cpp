/*
 * Tests the table of native built-in functions: adding, finding, replacing and calling records,
 * and the readers that turn script arguments into C++ values. Most calls go through one shared
 * function, TestBuiltin, whose behaviour a test swaps by assigning g_body before calling by index;
 * complaints about arguments are then collected from errors. The table, its resolvers and g_body
 * outlive a single test, so tests that need an empty table clear it first, and lambdas that
 * capture locals must be removed from g_body before those locals go away. The last two tests form
 * a parent and child process joined by a log file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Platform/Thread.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

namespace {

class BuiltinCalls : public ScriptErrorTest {};

// What the test built-ins saw.
std::function<void(ScriptValue* result, int argc, ScriptValue* args)> g_body;
// Holds the name pointer taken inside the latest TestBuiltin call, so a test can still look at it
// after the call has returned and no built-in is current.
const char* g_currentInside = nullptr;

// The name is recorded before g_body runs, so a nested call made by the body overwrites it with
// the inner name. An empty g_body is allowed and leaves the result as the caller of the built-in
// prepared it.
void TestBuiltin(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    g_currentInside = Code_Function_CurrentName();
    if (g_body) g_body(result, argc, args);
}

// Looks the id up by name instead of assuming a position, because earlier tests may have left
// records in the table. Find returns the first record of a name, so a name used twice would give
// the older id.
int32_t RegisterTest(const char* name) {
    Code_Function_Register(name, TestBuiltin, -1, 1);
    int32_t id = -1;
    EXPECT_TRUE(Code_Function_Find(name, &id));
    return id;
}

// The argument pointers live in the by-value vector, which lasts until the call returns; a
// built-in must not keep the array.
ScriptValue* Call(int32_t index, ScriptValue* result, std::vector<ScriptValue*> args) {
    return Builtin_CallByIndex(nullptr, nullptr, result, int(args.size()), index, args.data());
}

// readlink does not write a terminating zero, so the length comes from its return value. A failure
// (-1) yields an empty string.
std::string SelfPath() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, n > 0 ? size_t(n) : 0);
}

// The caller owns the returned array and must release it with Value_Free.
ScriptValue Array12() {
    ScriptValue v = Undefined();
    MakeRow(&v, {1, 2});
    return v;
}

}  // namespace

TEST_F(BuiltinCalls, WrongKindNamesBuiltinArgumentAndKind) {
    int32_t index = RegisterTest("test_reader");
    ScriptValue arr = Array12();
    ScriptValue result = Undefined();
    g_body = [](ScriptValue* r, int, ScriptValue* args) { Value_MakeReal(r, Arg_Real(args, 0)); };
    Call(index, &result, {&arr});
    EXPECT_EQ(errors.Take(), "test_reader argument 1 incorrect type (array) expecting a Number (TZGR)");
    // The error does not end the built-in: Arg_Real returns 0 after reporting, and the body goes
    // on to store that in the result.
    EXPECT_EQ(result.real, 0.0);

    // One reader with the ending of its message. The fallback value is checked inside the lambda,
    // and differs by type: zero or false for numbers, -1 for Arg_Ptr and null for Arg_String.
    struct ReaderCase {
        std::function<void(ScriptValue*)> read;
        const char* tail;
    };
    const ReaderCase readers[] = {
        {[](ScriptValue* a) { EXPECT_FALSE(Arg_Bool(a, 1)); }, "expecting a Number (TZGB)"},
        {[](ScriptValue* a) { EXPECT_EQ(Arg_Int32(a, 1), 0); }, "expecting a Number (TZGI32)"},
        {[](ScriptValue* a) { EXPECT_EQ(Arg_UInt32(a, 1), 0u); }, "expecting a Number (TZGU32)"},
        {[](ScriptValue* a) { EXPECT_EQ(Arg_Int64(a, 1), 0); }, "expecting a Number"},
        {[](ScriptValue* a) { EXPECT_EQ(Arg_Real(a, 1), 0.0); }, "expecting a Number (TZGR)"},
        {[](ScriptValue* a) { EXPECT_EQ(Arg_Float(a, 1), 0.0f); }, "expecting a Number (TZGF)"},
        {[](ScriptValue* a) { EXPECT_EQ(Arg_Ptr(a, 1), -1); }, "expecting a Number or Pointer"},
        {[](ScriptValue* a) { EXPECT_EQ(Arg_String(a, 1), nullptr); }, "expecting a String (TZGS)"},
    };
    // A valid first argument moves the bad one to index 1, which the message must count from one
    // as "argument 2".
    ScriptValue first = Real(0);
    ScriptValue undefined = Undefined();
    for (const ReaderCase& c : readers) {
        // The lambda refers to c, so it is replaced on each pass and cleared after the loop.
        g_body = [&](ScriptValue*, int, ScriptValue* args) { c.read(args); };
        Call(index, &result, {&first, &undefined});
        EXPECT_EQ(errors.Take(), std::string("test_reader argument 2 incorrect type (undefined) ") + c.tail);
    }
    g_body = nullptr;
    Value_Free(&arr);
}

TEST_F(BuiltinCalls, ReaderConversions) {
    // The readers are called directly on this array, outside any built-in; the trailing numbers
    // are the indices used below.
    ScriptValue args[] = {
        Real(3.99),                  // 0
        Real(-3.99),                 // 1
        Real(std::nan("")),          // 2
        Real(INFINITY),              // 3
        Int64(4294967301ll),         // 4: 2^32 + 5
        Real(0.5),                   // 5
        Real(0.51),                  // 6
        Bool(0.25),                  // 7
        Bool(std::nan("")),          // 8
        Int32(-7),                   // 9
        Real(-1),                    // 10
        Real(1e10),                  // 11
        OfKind(VALUE_OBJECT),        // 12
        Real(2.5),                   // 13
        Ptr(reinterpret_cast<void*>(uintptr_t(0xABCD))),  // 14
    };
    ScriptValue text12 = String(" 12 ");
    ScriptValue textHex = String("0x1A");
    ScriptValue textBad = String("12px");
    // These are copies of the three named strings. The end of the test frees the named values and
    // leaves the copies alone.
    ScriptValue strings[] = {text12, textHex, textBad};

    // Reals are cut toward zero, so 3.99 gives 3 and -3.99 gives -3. NaN and infinity give 0
    // without an error.
    EXPECT_EQ(Arg_Int32(args, 0), 3);
    EXPECT_EQ(Arg_Int32(args, 1), -3);
    EXPECT_EQ(Arg_Int32(args, 2), 0);
    EXPECT_EQ(Arg_Int32(args, 3), 0);
    // A 64-bit integer keeps its low 32 bits: 4294967301 - 4294967296 = 5. A real that is too
    // large takes the other path and becomes INT32_MIN.
    EXPECT_EQ(Arg_Int32(args, 4), 5);
    EXPECT_EQ(Arg_Int32(args, 11), INT32_MIN);  // out of range follows the x86 rule
    // A number is true when it is above one half: exactly 0.5 is false, 0.51 is true and -7 is
    // false. A value of the bool kind follows another rule, as 0.25 and NaN are both true there.
    EXPECT_FALSE(Arg_Bool(args, 5));
    EXPECT_TRUE(Arg_Bool(args, 6));
    EXPECT_TRUE(Arg_Bool(args, 7));
    EXPECT_TRUE(Arg_Bool(args, 8));
    EXPECT_FALSE(Arg_Bool(args, 9));
    EXPECT_EQ(Arg_UInt32(args, 10), 0xFFFFFFFFu);
    // Unlike Arg_Int32, the unsigned reader wraps: 10000000000 - 2 * 4294967296 = 1410065408.
    EXPECT_EQ(Arg_UInt32(args, 11), uint32_t(10000000000ull));
    EXPECT_EQ(Arg_UInt32(args, 9), uint32_t(-7));
    EXPECT_EQ(Arg_Int64(args, 9), -7);
    EXPECT_EQ(Arg_Int64(args, 3), 0);
    EXPECT_EQ(Arg_Real(args, 4), 4294967301.0);
    EXPECT_EQ(Arg_Real(args, 2), 0.0);
    EXPECT_EQ(Arg_Float(args, 13), 2.5f);
    EXPECT_EQ(Arg_Ptr(args, 14), 0xABCD);
    EXPECT_EQ(Arg_Ptr(args, 1), -3);
    // An object gives a null string with no report, whereas undefined did raise an error in the
    // previous test; the empty errors text below depends on this.
    EXPECT_EQ(Arg_String(args, 12), nullptr);

    EXPECT_EQ(Arg_Real(strings, 0), 12.0);
    EXPECT_EQ(Arg_Int32(strings, 1), 26);
    // Text that is not wholly a number reads as NaN, so the integer reader then gives 0 instead of
    // the leading 12.
    EXPECT_TRUE(std::isnan(Arg_Real(strings, 2)));
    EXPECT_EQ(Arg_Int32(strings, 2), 0);
    EXPECT_STREQ(Arg_String(strings, 0), " 12 ");
    EXPECT_EQ(errors.Take(), "");
    Value_Free(&text12);
    Value_Free(&textHex);
    Value_Free(&textBad);
}

TEST_F(BuiltinCalls, ArgumentsStayOwnedByCaller) {
    int32_t index = RegisterTest("test_args");
    LeakCheck leaks;
    ScriptValue s = String("keep");
    ScriptValue arr = Undefined();
    // The row is built in place, not through Array12, because the test later compares the array's
    // owner with the address of this variable.
    MakeRow(&arr, {1, 2});
    // Starts as a string so that the body can tell whether the old result was released before the
    // call.
    ScriptValue result = String("old result");
    g_body = [](ScriptValue* r, int argc, ScriptValue* args) {
        EXPECT_EQ(argc, 2);
        EXPECT_EQ(Value_Kind(r), uint32_t(VALUE_UNDEFINED));  // freed before the call
        EXPECT_STREQ(Arg_String(args, 0), "keep");
        Value_SetString(r, "done");
    };
    Call(index, &result, {&s, &arr});
    EXPECT_EQ(g_currentInside, std::string("test_args"));
    EXPECT_EQ(Code_Function_Current(), nullptr);
    // Counts still at 1 show that passing and reading arguments takes no extra reference, so one
    // Value_Free for each is right.
    EXPECT_EQ(s.str->refCount, 1);
    EXPECT_EQ(arr.arr->refCount, 1);
    EXPECT_EQ(arr.arr->owner, &arr);
    EXPECT_STREQ(Value_StringText(&result), "done");
    g_body = nullptr;
    Value_Free(&s);
    Value_Free(&arr);
    Value_Free(&result);
}

TEST_F(BuiltinCalls, NestedCallRestoresOuterBuiltin) {
    int32_t outer = RegisterTest("test_outer");
    int32_t inner = RegisterTest("test_inner");
    std::vector<std::string> seen;
    g_body = [&](ScriptValue*, int argc, ScriptValue* args) {
        seen.push_back(Code_Function_CurrentName());
        // Both built-ins run this same body, and argc tells them apart: the outer call has one
        // argument, the inner none. Without the test the inner call would recurse.
        if (argc == 1) {
            ScriptValue r = Undefined();
            Call(inner, &r, {});
            seen.push_back(Code_Function_CurrentName());
            // This faulty read comes after the nested call on purpose: its message can name
            // test_outer only if the outer built-in has been made current again.
            Arg_Real(args, 0);
        }
    };
    ScriptValue arr = Array12();
    ScriptValue result = Undefined();
    Call(outer, &result, {&arr});
    EXPECT_EQ(seen, (std::vector<std::string>{"test_outer", "test_inner", "test_outer"}));
    EXPECT_EQ(errors.Take(), "test_outer argument 1 incorrect type (array) expecting a Number (TZGR)");
    g_body = nullptr;
    Value_Free(&arr);
}

TEST(BuiltinTable, GrowsByFiveHundredRecords) {
    Code_Function_Clear();
    EXPECT_EQ(Code_Function_Capacity(), 0);
    char name[64];
    // The first record allocates room for 500, record 499 fills it, and record 500 forces the step
    // to 1000.
    for (int i = 0; i < 501; ++i) {
        // The buffer is reused for each name, so the table must hold its own copy of the text for
        // the later lookups to match.
        snprintf(name, sizeof name, "f%03d", i);
        Code_Function_Register(name, TestBuiltin, i % 4, uint8_t(i & 1));
        if (i == 0 || i == 499) {
            EXPECT_EQ(Code_Function_Capacity(), 500);
        }
    }
    EXPECT_EQ(Code_Function_Capacity(), 1000);
    EXPECT_EQ(Code_Function_Count(), 501);
    for (int i : {0, 250, 499, 500}) {
        const char* got = nullptr;
        BuiltinFunctionPtr fn = nullptr;
        int32_t argc = 0;
        // Records hold 0 or 1 here, so 9 would reveal an output that was not written.
        uint8_t flag = 9;
        Code_Function_Get(i, &got, &fn, &argc, &flag);
        snprintf(name, sizeof name, "f%03d", i);
        EXPECT_STREQ(got, name);
        EXPECT_EQ(fn, &TestBuiltin);
        EXPECT_EQ(argc, i % 4);
        EXPECT_EQ(flag, uint8_t(i & 1));
    }
    const char* untouched = "none";
    // With 501 records the last index is 500. An index outside the range must leave the caller's
    // variables as they were.
    Code_Function_Get(501, &untouched, nullptr, nullptr, nullptr);
    Code_Function_Get(-1, &untouched, nullptr, nullptr, nullptr);
    EXPECT_STREQ(untouched, "none");
    Code_Function_Clear();
    EXPECT_EQ(Code_Function_Count(), 0);
    EXPECT_EQ(Code_Function_Capacity(), 0);
}

namespace {
void Other(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}
int32_t FindScript(const char* name) { return std::string(name) == "scr_move" ? 7 : -1; }
int32_t FindExtension(const char* name) { return std::string(name) == "ext_call" ? 2 : -1; }
bool Interpreted() { return false; }
}  // namespace

TEST(BuiltinTable, FindOrderAndReplace) {
    Code_Function_Clear();
    Code_Function_Register("scr_move", TestBuiltin, 0, 0);
    Code_Function_Register("dup", TestBuiltin, 0, 0);
    Code_Function_Register("dup", Other, 0, 0);
    Code_Function_Register("script_execute", TestBuiltin, -1, 0);
    // Starts at 0, a valid id, so the -1 below proves that a failed Find writes to it.
    int32_t id = 0;
    EXPECT_FALSE(Code_Function_Find("", &id));
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(Code_Function_Find(nullptr, &id));
    EXPECT_FALSE(Code_Function_Find("Dup", &id));  // case-sensitive
    EXPECT_EQ(id, -1);
    // Both "dup" records exist, at 1 and 2; the earlier one is found.
    EXPECT_TRUE(Code_Function_Find("dup", &id));
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(Code_Function_Find("scr_move", &id));
    EXPECT_EQ(id, 0);

    // Resolvers are asked before the table: scr_move is record 0, yet now resolves to 100000 + 7.
    // Extension results are offset by 500000, so 2 becomes 500002.
    Code_Function_SetResolvers({FindScript, FindExtension, nullptr});
    EXPECT_TRUE(Code_Function_Find("scr_move", &id));
    EXPECT_EQ(id, 100007);
    EXPECT_TRUE(Code_Function_Find("ext_call", &id));
    EXPECT_EQ(id, 500002);
    EXPECT_TRUE(Code_Function_Find("script_execute", &id));
    EXPECT_EQ(id, 3);
    // Merely supplying the third resolver moves script_execute from its table index 3 to 499999,
    // even though Interpreted returns false.
    Code_Function_SetResolvers({FindScript, FindExtension, Interpreted});
    EXPECT_TRUE(Code_Function_Find("script_execute", &id));
    EXPECT_EQ(id, 499999);

    Code_Function_Replace("dup", Other);
    BuiltinFunctionPtr fn = nullptr;
    Code_Function_Get(1, nullptr, &fn, nullptr, nullptr);
    EXPECT_EQ(fn, &Other);
    Code_Function_Get(2, nullptr, &fn, nullptr, nullptr);
    EXPECT_EQ(fn, &Other);
    // An unknown name must be ignored; the test just needs this to return.
    Code_Function_Replace("missing", Other);
    // Resolvers persist beyond this test, so they are removed here to keep later lookups on the
    // table.
    Code_Function_SetResolvers({});
}

// The allocation log names allocations made inside a built-in after the built-in. The log is
// chosen on the process's command line, so a helper run of this binary writes it.
namespace {
void AllocatingBuiltin(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetString(result, "allocated inside");
}
}  // namespace

// The DISABLED_ prefix keeps this out of ordinary runs. The parent test starts it alone in a fresh
// process, which is why the record it registers can be called as index 0.
TEST(BuiltinTable, DISABLED_MemlogHelper) {
    Thread_MarkMain();
    Code_Function_Register("test_memlog_builtin", AllocatingBuiltin, 0, 0);
    ScriptValue result = Undefined();
    Builtin_CallByIndex(nullptr, nullptr, &result, 0, 0, nullptr);
    Value_Free(&result);
    MemoryManager_FlushLog();
}

TEST(BuiltinTable, AllocationLogNamesCurrentBuiltin) {
    char log[128];
    // The process id keeps runs that happen at the same time from sharing a log.
    snprintf(log, sizeof log, "/tmp/skarrow_memlog_%d.bin", int(getpid()));
    // The quotes keep a path with spaces as one shell word, and the extra flag is needed because a
    // filter alone does not run a disabled test.
    std::string command = std::string("'") + SelfPath() +
                          "' --gtest_also_run_disabled_tests --gtest_filter=BuiltinTable.DISABLED_MemlogHelper -memlog " +
                          log + " > /dev/null 2>&1";
    ASSERT_EQ(system(command.c_str()), 0);
    std::ifstream in(log, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = "test_memlog_builtin";
    // Expected bytes are the tag, a four-byte length with its low byte first, then the text. For
    // this 19-character name the length is 19, 0, 0, 0; a name over 255 characters would not fit
    // this way of building it.
    std::string record = "NAME";
    record.push_back(char(name.size()));
    record.append(3, '\0');
    record += name;
    EXPECT_NE(bytes.find(record), std::string::npos);
    remove(log);
}
