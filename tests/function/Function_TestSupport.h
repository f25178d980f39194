// Helpers of the built-in library tests: owned argument and result values, and calls by name
// through the built-in table as compiled code makes them (by index).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_Misc.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/support/TestIsolation.h"

namespace fntest {

// One script value, released when it goes unless it only borrows a value the test holds.
class Val {
public:
    Val() { Value_MakeUndefined(&v); }
    Val(double d) { Value_MakeReal(&v, d); }  // NOLINT: numbers read naturally in calls
    Val(int i) { Value_MakeReal(&v, double(i)); }
    Val(const char* text) { Value_MakeString(&v, text); }
    Val(const std::string& text) { Value_MakeString(&v, text.c_str()); }
    // Takes over a value and its references.
    static Val Own(ScriptValue raw) {
        Val x;
        x.v = raw;
        return x;
    }
    // A bitwise view of a value the test keeps (an array keeps its owner).
    static Val Ref(const ScriptValue& held) {
        Val x;
        x.v = held;
        x.m_owned = false;
        return x;
    }
    Val(Val&& other) noexcept : v(other.v), m_owned(other.m_owned) { other.m_owned = false; }
    Val& operator=(Val&&) = delete;
    Val(const Val&) = delete;
    ~Val() {
        if (m_owned) Value_Free(&v);
    }

    uint32_t kind() const { return v.kind; }
    double real() const { return v.real; }
    std::string text() const { return test::Text(v); }

    ScriptValue v;

private:
    bool m_owned = true;
};

// A one-row array of numbers that the test holds (empty: an array without rows); Arg() hands
// it to a call without giving it away.
struct Row {
    explicit Row(const std::vector<double>& items) {
        v = test::Undefined();
        v.arr = ValueArray_Create(&v);
        v.kind = VALUE_ARRAY;
        for (size_t i = 0; i < items.size(); ++i) {
            ScriptValue n = test::Real(items[i]);
            Array_SetElement(&v, &n, int32_t(i));
        }
    }
    ~Row() { Value_Free(&v); }
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    Val Arg() { return Val::Ref(v); }
    ScriptValue v;
};

// The numbers of a one-row array result; empty for anything that is not an array.
inline std::vector<double> Numbers(const Val& array) {
    std::vector<double> out;
    if (Value_Kind(&array.v) != VALUE_ARRAY) return out;
    // The element read is copied over what the value held, so it starts as a number.
    ScriptValue v{};
    Value_MakeReal(&v, 0);
    for (int32_t k = 0; Array_GetElement(&v, const_cast<ScriptValue*>(&array.v), k); ++k) out.push_back(v.real);
    Value_Free(&v);
    return out;
}

// Registers each group whose probe name is missing. A table this object found empty is emptied
// again when it goes, so that suites which fill an empty table with their own groups still can.
class ScopedBuiltins {
public:
    ScopedBuiltins(std::initializer_list<std::pair<const char*, void (*)()>> groups)
        : m_owned(Code_Function_Count() == 0) {
        for (const auto& [probe, add] : groups) {
            int32_t id = -1;
            if (!Code_Function_Find(probe, &id)) add();
        }
    }
    ~ScopedBuiltins() {
        if (m_owned) Code_Function_Clear();
    }
    ScopedBuiltins(const ScopedBuiltins&) = delete;
    ScopedBuiltins& operator=(const ScopedBuiltins&) = delete;

private:
    bool m_owned;
};

// One row of a registration table as the tests expect it.
struct ExpectedRow {
    const char* name;
    int32_t argc;
};

// The table holds exactly these rows, index by index, each with a routine and found at its own
// index (no name registered twice).
inline void ExpectRowsInOrder(const ExpectedRow* rows, size_t count) {
    ASSERT_EQ(Code_Function_Count(), int32_t(count));
    for (int32_t i = 0; i < int32_t(count); ++i) {
        const char* name = nullptr;
        BuiltinFunctionPtr function = nullptr;
        int32_t argc = -99;
        Code_Function_Get(i, &name, &function, &argc, nullptr);
        EXPECT_STREQ(name, rows[i].name) << "index " << i;
        EXPECT_EQ(argc, rows[i].argc) << rows[i].name;
        EXPECT_NE(function, nullptr) << rows[i].name;
        int32_t found = -1;
        EXPECT_TRUE(Code_Function_Find(rows[i].name, &found));
        EXPECT_EQ(found, i) << rows[i].name << " is registered twice";
    }
}

inline int32_t IndexOf(const char* name) {
    int32_t id = -1;
    EXPECT_TRUE(Code_Function_Find(name, &id)) << name << " is not registered";
    return id;
}

// Compiled code binds built-ins by index: the rows stand in this order from index first, each
// with its argument count and a routine of its own.
inline void ExpectRowsFrom(int32_t first, const std::vector<ExpectedRow>& rows) {
    std::vector<BuiltinFunctionPtr> routines;
    for (size_t k = 0; k < rows.size(); ++k) {
        const char* name = nullptr;
        int32_t argc = -99;
        BuiltinFunctionPtr routine = nullptr;
        Code_Function_Get(first + int32_t(k), &name, &routine, &argc, nullptr);
        EXPECT_STREQ(name, rows[k].name) << "index " << first + int32_t(k);
        EXPECT_EQ(argc, rows[k].argc) << rows[k].name;
        for (BuiltinFunctionPtr seen : routines) EXPECT_NE(seen, routine) << rows[k].name << " shares a routine";
        routines.push_back(routine);
    }
}

// Calls the built-in of that name by index with self, other and the arguments, as compiled code
// calls it; the result is the test's.
template <typename... A>
Val CallAs(CInstance* self, CInstance* other, const char* name, A&&... a) {
    Val result;
    int32_t id = IndexOf(name);
    if (id < 0) return result;
    if constexpr (sizeof...(A) == 0) {
        Builtin_CallByIndex(self, other, &result.v, 0, id, nullptr);
    } else {
        Val args[] = {Val(std::forward<A>(a))...};
        ScriptValue* pointers[sizeof...(A)];
        for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = &args[i].v;
        Builtin_CallByIndex(self, other, &result.v, int(sizeof...(A)), id, pointers);
    }
    return result;
}

// The same without an instance.
template <typename... A>
Val Call(const char* name, A&&... a) {
    return CallAs(nullptr, nullptr, name, std::forward<A>(a)...);
}

// Registers the groups once, with script errors captured (read them with errors.Take()).
// Registration happens before any member of a derived fixture (a leak check) takes its baseline.
class LibraryTest : public ::testing::Test {
protected:
    LibraryTest() {
        test::UseBuiltinTable();
    }
    test::ScriptErrorCapture errors;
};

}  // namespace fntest
