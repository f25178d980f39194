// Helpers of the data-structure tests: a fixture that registers the group's built-ins on empty
// tables, calls by name, and texts of results.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Files/Base/Common.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_File.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/support/TestProcess.h"

namespace dstest {

using fntest::Call;
using fntest::Val;

// The number a call answers (-999 for a result that is not a number).
template <typename... A>
double Num(const char* name, A&&... a) {
    Val r = Call(name, std::forward<A>(a)...);
    return r.kind() == VALUE_REAL || r.kind() == VALUE_BOOL ? r.real() : -999;
}

// The text a call answers; "<undefined>" and "<kind k>" for values that are not strings, and
// numbers as "n:value".
template <typename... A>
std::string Str(const char* name, A&&... a) {
    Val r = Call(name, std::forward<A>(a)...);
    if (r.kind() == VALUE_STRING) return r.text();
    if (r.kind() == VALUE_UNDEFINED) return "<undefined>";
    if (r.kind() == VALUE_REAL) return "n:" + test::ToText(&r.v);
    return "<kind " + std::to_string(r.kind()) + ">";
}

class DsTest : public ::testing::Test {
protected:
    DsTest() {
        Code_Function_Clear();
        DataStructures_RegisterFunctions();
        FileFunctions_Register();
        Ds_ResetAll();
    }
    ~DsTest() override {
        Ds_ResetAll();
        DsGrid_SelectAccessors(true);
        Code_Function_Clear();
    }
    test::ScriptErrorCapture errors;
};

// Files go to a save area of the test's own.
class DsFileTest : public DsTest {
protected:
    DsFileTest() {
        if (const char* old = getenv("XDG_DATA_HOME")) m_oldHome = old;
        setenv("XDG_DATA_HOME", m_dir.Path().c_str(), 1);
        Header_SetProjectName("dstest");
    }
    ~DsFileTest() override {
        if (m_oldHome)
            setenv("XDG_DATA_HOME", m_oldHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    testsupport::TempDir m_dir;
    std::optional<std::string> m_oldHome;
};

}  // namespace dstest
