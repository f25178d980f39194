// Checks a group of built-ins registered one after the other, name by name, with their argument
// counts and flags.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tests/function/Function_TestSupport.h"

namespace fntest {

struct RegisteredRow {
    const char* name;
    int32_t argc;
    uint8_t flag = 0;
};

// The registration index of the first row; the rows must follow it in order.
inline int32_t ExpectRegisteredInOrder(const std::vector<RegisteredRow>& rows) {
    const int32_t first = IndexOf(rows.front().name);
    for (size_t k = 0; k < rows.size(); ++k) {
        const char* name = nullptr;
        BuiltinFunctionPtr fn = nullptr;
        int32_t argc = -2;
        uint8_t flag = 9;
        Code_Function_Get(first + int32_t(k), &name, &fn, &argc, &flag);
        EXPECT_STREQ(name, rows[k].name) << "at " << k;
        EXPECT_EQ(argc, rows[k].argc) << rows[k].name;
        EXPECT_EQ(flag, rows[k].flag) << rows[k].name;
    }
    return first;
}

// The name registered at an index.
inline std::string NameAt(int32_t index) {
    const char* name = nullptr;
    BuiltinFunctionPtr fn = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Code_Function_Get(index, &name, &fn, &argc, &flag);
    return name ? name : "";
}

}  // namespace fntest
