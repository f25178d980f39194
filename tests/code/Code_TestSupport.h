// Helpers of the execution-core tests: value makers, a leak check on the memory manager's live
// blocks, and a capture of script errors that lets a test read the message and go on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Text.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Code/Code_Pending.h"
#include "Platform/MemoryManager.h"

namespace test {

inline ScriptValue OfKind(uint32_t kind) {
    ScriptValue v{};
    v.kind = kind;
    return v;
}
inline ScriptValue Undefined() { return OfKind(VALUE_UNDEFINED); }
inline ScriptValue Real(double d) {
    ScriptValue v = OfKind(VALUE_REAL);
    v.real = d;
    return v;
}
inline ScriptValue Bool(double d) {
    ScriptValue v = OfKind(VALUE_BOOL);
    v.real = d;
    return v;
}
inline ScriptValue Int32(int32_t i) {
    ScriptValue v = OfKind(VALUE_INT32);
    v.v32 = i;
    return v;
}
inline ScriptValue Int64(int64_t i) {
    ScriptValue v = OfKind(VALUE_INT64);
    v.v64 = i;
    return v;
}
inline ScriptValue Ptr(void* p) {
    ScriptValue v = OfKind(VALUE_PTR);
    v.ptr = p;
    return v;
}
// A string value that holds its own reference; free it with Value_Free.
inline ScriptValue String(const char* text) {
    ScriptValue v = Undefined();
    Value_MakeString(&v, text);
    return v;
}
// Fills holder (in place: the array remembers its owner's address) with a one-row array of numbers.
inline void MakeRow(ScriptValue* holder, std::initializer_list<double> items) {
    int32_t i = 0;
    for (double d : items) {
        ScriptValue n = Real(d);
        Array_SetElement(holder, &n, i++);
    }
}
// Fills owner with a one-row array of numbers (as MakeRow) and makes sharer a second holder of it.
inline void MakeSharedRow(ScriptValue* owner, ScriptValue* sharer, std::initializer_list<double> items) {
    *owner = Undefined();
    MakeRow(owner, items);
    *sharer = Undefined();
    Value_CopyAssign(sharer, owner);
}

inline std::string Text(const ScriptValue& v) {
    const char* t = Value_StringText(&v);
    return t ? t : "";
}

// A value as the text conversion writes it.
inline std::string ToText(ScriptValue* v) {
    TextBuffer buffer{};
    TextBuffer_AppendValue(&buffer, v);
    std::string text = buffer.text ? buffer.text : "";
    TextBuffer_Free(&buffer);
    return text;
}

// Script errors end the game instead of the process (as in a child game), show no dialog and
// print nothing; each message can be taken and the next error is reported again.
class ScriptErrorCapture {
public:
    ScriptErrorCapture() {
        Console_SetHeadless(true);
        Error_SetUnitTestMode(true);
        Script_SetChildGame(true);
        Event_SetCurrent(EventContext{3, 0, 0});
        // The last-error record lives on; make it exist before any leak baseline is taken.
        Script_Error("prime");
        Take();
    }

    // The message of the error reported since the last call, or "" when there was none.
    std::string Take() {
        if (!Error_Occurred()) return "";
        std::string report = Error_GetLast() ? Error_GetLast() : "";
        Error_ClearOccurred();
        Error_ClearFatalShown();
        Run_SetPendingRoom(kPendingRoomNone);
        Run_ClearQuitRequest();
        size_t start = report.find("\n\n\n");
        if (start == std::string::npos) return report;
        start += 3;
        size_t end = report.find("\n####", start);
        return report.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
};

// A fixture whose tests read the script errors they raise (errors.Take()).
class ScriptErrorTest : public ::testing::Test {
protected:
    ScriptErrorCapture errors;
};

// Fails the test when the memory manager holds a different number of blocks at the end of a scope.
class LeakCheck {
public:
    LeakCheck() : m_start(MemoryManager_LiveBlocks()) {}
    ~LeakCheck() { EXPECT_EQ(MemoryManager_LiveBlocks(), m_start) << "live blocks changed"; }

private:
    int64_t m_start;
};

}  // namespace test
