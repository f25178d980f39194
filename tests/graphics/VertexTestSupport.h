// Helpers of the vertex format and vertex buffer tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Files/Code/Code_Function.h"
#include "tests/function/Function_TestSupport.h"

namespace vertextest {

// The rows stand in this order from the first row's index, each with its argument count (rows
// of two names for one built-in share a routine).
template <size_t N>
void ExpectRowsInOrder(const fntest::ExpectedRow (&rows)[N]) {
    const int32_t first = fntest::IndexOf(rows[0].name);
    for (size_t k = 0; k < N; ++k) {
        const char* name = nullptr;
        int32_t argc = -99;
        BuiltinFunctionPtr routine = nullptr;
        Code_Function_Get(first + int32_t(k), &name, &routine, &argc, nullptr);
        EXPECT_STREQ(name, rows[k].name) << k;
        EXPECT_EQ(argc, rows[k].argc) << rows[k].name;
        EXPECT_NE(routine, nullptr) << rows[k].name;
    }
}

// Begins a format, runs the adders by name and ends it; the new id.
inline int32_t MakeFormat(const std::vector<const char*>& adders) {
    fntest::Call("vertex_format_begin");
    for (const char* a : adders) fntest::Call(a);
    return int32_t(fntest::Call("vertex_format_end").real());
}

}  // namespace vertextest
