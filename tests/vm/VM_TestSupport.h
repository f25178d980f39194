// Runs assembled bytecode in a small world of objects and instances.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Files/Code/Code_Main.h"
#include "Files/VM/VM_Exec.h"
#include "tests/object/Instance_TestSupport.h"
#include "tools/writer/DataWriter_Bytecode.h"

class VMWorld : public test::InstanceWorld {
public:
    VMWorld() { Script_SetCatchErrors(true); }
    ~VMWorld() { Script_SetCatchErrors(false); }

    // Runs the program; the value it leaves on top is the result (undefined when none).
    ScriptValue Run(const std::string& text, CInstance* self = nullptr, CInstance* other = nullptr,
                    uint16_t locals = 8) {
        Writer::Bytecode code = Writer::Assemble(text);
        std::unique_ptr<VMBuffer> buffer(VMBuffer_Make(code.code.data(), int32_t(code.code.size()), locals, 0));
        ScriptValue result;
        Value_MakeUndefined(&result);
        VM_ExecuteBuffer(buffer.get(), "test_code", self, other, &result, 0, nullptr);
        return result;
    }
    double RunReal(const std::string& text, CInstance* self = nullptr) {
        ScriptValue v = Run(text, self);
        EXPECT_EQ(Value_Kind(&v), uint32_t(VALUE_REAL)) << text;
        return v.real;
    }
    std::string RunError(const std::string& text, CInstance* self = nullptr) {
        ScriptValue v = Run(text, self);
        Value_Free(&v);
        return VM_LastError();
    }
};
