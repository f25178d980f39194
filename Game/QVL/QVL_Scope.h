// The frame of one compiled game function: its self and other, its trace frame under the
// function's trace name, calls of built-ins through their bound slots, and `with`.
#pragma once

#include <cstdint>
#include <utility>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Main.h"
#include "Files/Room/Room_With.h"
#include "Game/QVL/QVL_Value.h"
#include "Game/QVL/QVL_Variable.h"

namespace qvl {

class Scope {
public:
    // A function's frame, on the trace chain under its trace name.
    Scope(CInstance* selfInstance, CInstance* otherInstance, const char* traceName)
        : self(selfInstance), other(otherInstance), m_traced(true) {
        TraceFrame_Push(&m_frame, traceName, 0);
    }
    // The frame of a `with` block inside a function: the function's trace frame stays the head.
    Scope(CInstance* selfInstance, CInstance* otherInstance) : self(selfInstance), other(otherInstance) {}
    ~Scope() {
        if (m_traced) TraceFrame_Pop(&m_frame);
    }
    // The line the trace frame reports for the statements that follow (error reports show it).
    void Line(int32_t line) { m_frame.line = line; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    Instance self;
    Instance other;

private:
    TraceFrame m_frame{};
    bool m_traced = false;
};

// A call of a built-in by its bound slot: the arguments are the caller's values.
template <class... A>
Value Call(const FunctionSlot& slot, const Scope& s, const A&... a) {
    Value result;
    if constexpr (sizeof...(A) == 0) {
        Builtin_CallByIndex(s.self.Get(), s.other.Get(), result.Raw(), 0, slot.id, nullptr);
    } else {
        Value args[] = {Value(a)...};
        ScriptValue* argv[sizeof...(A)];
        for (size_t i = 0; i < sizeof...(A); ++i) argv[i] = args[i].Raw();
        Builtin_CallByIndex(s.self.Get(), s.other.Get(), result.Raw(), int(sizeof...(A)), slot.id, argv);
    }
    return result;
}

// Calls a game script directly, with the scope's self and other.
template <class... A>
Value CallScript(CodeFunction script, const Scope& s, const A&... a) {
    Value result(0.0);
    if constexpr (sizeof...(A) == 0) {
        script(s.self.Get(), s.other.Get(), result.Raw(), 0, nullptr);
    } else {
        Value args[] = {Value(a)...};
        ScriptValue* argv[sizeof...(A)];
        for (size_t i = 0; i < sizeof...(A); ++i) argv[i] = args[i].Raw();
        script(s.self.Get(), s.other.Get(), result.Raw(), int32_t(sizeof...(A)), argv);
    }
    return result;
}

// `with (target) body`: body runs once for every instance the target denotes, that instance
// being self and the caller's self being other (the core's iterator decides which instances).
template <class Body>
void With(const Scope& s, const Value& target, Body&& body) {
    WithIterator it;
    CInstance* self = s.self.Get();
    CInstance* other = s.other.Get();
    if (With_Begin(&it, &self, &other, int32_t(target.Real())) > 0) {
        do {
            Scope inner(self, other);
            body(inner);
        } while (With_Next(&it, &self));
    }
    With_End(&it, &self, &other);
}

// A script's argument n.
inline Value Argument(int32_t argc, ScriptValue** args, int32_t n) {
    return n < argc && args && args[n] ? Value::Copy(*args[n]) : Value();
}

}  // namespace qvl

// The signature of every compiled function.
#define QVL_FUNCTION(name)                                                                              \
    ScriptValue* name(CInstance* qvl_self, CInstance* qvl_other, ScriptValue* result, int32_t argc, \
                      ScriptValue** args)
// The frame of a compiled function, on the trace chain under its trace name: the function is named
// as its entry of the code list (Game/Tables/Table_CodeList.h), so its own name is the trace name.
#define QVL_SCOPE(s) qvl::Scope s(qvl_self, qvl_other, __func__)
