// What lets every test share one process: the built-in table registered once, environment
// variables restored at the end of a scope, and every module's global state returned to its start
// before each test (a listener installed by TestIsolation.cpp calls ResetGlobalState).
#pragma once

#include <optional>
#include <string>

namespace test {

// Registers the runner's whole built-in table, group by group in the order that fixes the
// indices, unless the table is already that table. Tests that clear the table for their own
// rows leave it to the next fixture that asks for it here.
void UseBuiltinTable();

// A fixture member that makes the whole built-in table present; declared before members that
// count live memory blocks, so that the table is not counted.
struct BuiltinTableInUse {
    BuiltinTableInUse() { UseBuiltinTable(); }
};

// Returns every module with global state that tests change to its start.
void ResetGlobalState();

// Sets an environment variable (unsets it for null) and restores the value it had at the end of
// the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_saved;
};

// Changes the working folder and changes back at the end of the scope.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::string& folder);
    ~ScopedWorkingFolder();
    bool Changed() const { return m_changed; }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::string m_saved;
    bool m_changed = false;
};

}  // namespace test
