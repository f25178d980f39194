#include "tests/support/TestIsolation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Runner/Runner_FunctionGroups.h"
#include "Files/Runner/Runner_Lookups.h"
#include "Platform/ModuleState.h"

namespace test {

namespace {

const char* RowName(int32_t index) {
    const char* name = nullptr;
    BuiltinFunctionPtr function = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Code_Function_Get(index, &name, &function, &argc, &flag);
    return name;
}

}  // namespace

void UseBuiltinTable() {
    // The whole table as registered once in this process: its rows' names, whose texts live as
    // long as the process. A table that other tests built group by group may have as many rows in
    // another order, so every row is compared.
    static std::vector<const char*> wholeTable;
    bool whole = !wholeTable.empty() && Code_Function_Count() == int32_t(wholeTable.size());
    for (int32_t i = 0; whole && i < int32_t(wholeTable.size()); ++i) whole = RowName(i) == wholeTable[size_t(i)];
    if (whole) return;
    Code_Function_Clear();
    for (int group = 0; group <= int(FunctionGroup::Tazu); ++group) FunctionGroup_Register(FunctionGroup(group));
    wholeTable.clear();
    for (int32_t i = 0; i < Code_Function_Count(); ++i) wholeTable.push_back(RowName(i));
}

void ResetGlobalState() {
    // Every module registers its own reset beside its state; hooks that a reset cleared are
    // wired again as start-up wires them.
    Module_ResetAll();
    Runner_InstallHooks();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = getenv(name)) m_saved = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (m_saved)
        setenv(m_name.c_str(), m_saved->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& folder) {
    char* current = getcwd(nullptr, 0);
    if (current) m_saved = current;
    free(current);
    m_changed = !m_saved.empty() && chdir(folder.c_str()) == 0;
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
    if (m_changed) (void)!chdir(m_saved.c_str());
}

namespace {

// Before each test, whatever an earlier test in the process left behind is undone.
class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetGlobalState(); }
};

const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return true;
}();

}  // namespace

}  // namespace test
