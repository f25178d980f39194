/*
 * Runs function objects, whether they are scripts or C++ builtins. JS_Call checks the depth and
 * then looks for a hidden member: a script function goes through JS_RunScriptFunction, which
 * builds an arguments object, picks the locals and hands both to the runScript hook, while a
 * builtin is called through its stored pointer. The hooks and the call depth are shared by all
 * calls. JS_SetScriptHooks has to supply the hooks before a script function can run, and
 * JS_Call_Reset clears both. The arguments object keeps its elements in a separate store and
 * answers index names from it.
 */
#include "Files/Javascript/JS_Call.h"
#include "Platform/ModuleState.h"

#include <cmath>
#include <cstring>

#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Object.h"

namespace {

JSScriptHooks g_hooks{};
int32_t g_callDepth = 0;

// A name made only of decimal digits (the empty name too) is an element index; false otherwise
// or when it lies beyond every possible element.
bool ElementIndex(const char* name, int64_t* index) {
    int64_t value = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
        // Tested after each digit, so value cannot overflow however long the name is. Leading
        // zeros are accepted: "007" gives 7.
        if (value > INT32_MAX) return false;
    }
    *index = value;
    return true;
}

}  // namespace

// Each true answer must be matched by one JS_LeaveCall. A refused call is not counted, so false
// must not be followed by a leave.
bool JS_EnterCall() {
    if (g_callDepth >= kJSMostCallDepth) {
        JS_ThrowRangeError("Maximum call stack size exceeded");
        return false;
    }
    ++g_callDepth;
    return true;
}

void JS_LeaveCall() {
    if (g_callDepth > 0) --g_callDepth;
}

namespace {
const bool kJSSetScriptHooksListed = Module_RegisterHook("JS_SetScriptHooks", [] {
    return g_hooks.findScript && g_hooks.runScript && g_hooks.captureLocals && g_hooks.localCount;
});
}  // namespace
void JS_SetScriptHooks(const JSScriptHooks& hooks) { g_hooks = hooks; }
const JSScriptHooks& JS_GetScriptHooks() { return g_hooks; }

TZObjectBase* JS_NewLocals(TZObjectBase* scope) {
    const int32_t count = g_hooks.localCount ? g_hooks.localCount() : 0;
    TZObjectBase* locals = TZObjectBase_New(count, VALUE_UNSET, true);
    locals->outer_scope = scope;
    return locals;
}

void JS_RunScriptFunction(TZObjectBase* function, TZObjectBase* self, ScriptValue* out, int argc, ScriptValue* args,
                          bool freshLocals) {
    bool found = false;
    void* script = JS_MemberPointer(function, "[[Call_Script]]", &found);
    // Without a script or a runScript hook the call does nothing, and out keeps what the caller
    // put there.
    if (!found || !g_hooks.runScript) return;
    ScriptValue* scopeValue = JS_FindMember(function, "[[Scope]]");
    TZObjectBase* scope =
        scopeValue && Value_Kind(scopeValue) == VALUE_OBJECT ? scopeValue->obj : nullptr;
    // A getter runs in the scope object itself; calls and setters get fresh locals inside it.
    TZObjectBase* locals = freshLocals || !scope ? JS_NewLocals(scope) : scope;
    ScriptValue arguments;
    Value_MakeUndefined(&arguments);
    JS_CreateArgumentsObject(&arguments, function, argc, args, false);
    g_hooks.runScript(script, self, out, locals, argc, args, &arguments);
}

// Returns 2 when an exception is unwinding and 0 otherwise. A 0 does not prove that anything ran:
// a null function, or one with neither call member, can also give 0 with out untouched, so callers
// set out to a valid value first.
int JS_Call(TZObjectBase* self, ScriptValue* out, TZObjectBase* function, int argc, ScriptValue* args) {
    if (!function) return JS_ExceptionUnwinding() ? 2 : 0;
    if (!JS_EnterCall()) return 2;
    bool found = false;
    JS_MemberPointer(function, "[[Call_Script]]", &found);
    if (found) {
        JS_RunScriptFunction(function, self, out, argc, args, true);
    } else {
        void* routine = JS_MemberPointer(function, "[[Call_Cpp]]", &found);
        if (found && routine) {
            CInstance* instance = reinterpret_cast<CInstance*>(self);
            reinterpret_cast<BuiltinFunctionPtr>(routine)(out, instance, instance, argc, args);
        }
    }
    JS_LeaveCall();
    return JS_ExceptionUnwinding() ? 2 : 0;
}

int JS_CallValue(TZObjectBase* self, ScriptValue* out, ScriptValue* functionValue, int argc, ScriptValue* args) {
    // 1 tells a value that is not an object apart from JS_Call's own 0 and 2; nothing was called.
    if (!functionValue || Value_Kind(functionValue) != VALUE_OBJECT) return 1;
    return JS_Call(self, out, functionValue->obj, argc, args);
}

void JS_CreateArgumentsObject(ScriptValue* out, TZObjectBase* function, int argc, ScriptValue* args, bool strict) {
    JS_NewPlainObject(out, nullptr, nullptr, 0, nullptr);
    TZObjectBase* object = out->obj;
    object->object_flags |= 1;
    object->get_own_property = JS_Arguments_GetOwnProperty;
    object->class_name = "Arguments";
    JS_SetNumberMember(object, "length", argc, kValueWritable | kValueConfigurable);

    int32_t count = argc > 0 ? argc : 0;
    if (function) {
        ScriptValue length;
        JS_Object_GetProperty(function, &length, "length");
        // The store is padded with undefined up to the function's "length": a function of length 3
        // called with 1 argument gets 3 slots, while the "length" of the arguments object stays 1.
        // A function length of 65536 or more is ignored.
        if (Value_Kind(&length) == VALUE_REAL && length.real > count && length.real < 65536.0)
            count = int32_t(length.real);
    }
    TZObjectBase* store = TZObjectBase_New(count, VALUE_UNDEFINED, false);
    ScriptValue storeValue;
    JS_MakeObject(&storeValue, store);
    Value_CopyAssign(object->GetSlot(1), &storeValue);
    for (int i = argc - 1; i >= 0; --i) {
        ScriptValue* element = store->GetSlot(i);
        Value_CopyAssign(element, &args[i]);
        element->flags = kValueNewVariableFlags;
    }
    if (!strict && function) {
        ScriptValue callee;
        JS_MakeObject(&callee, function, kValueWritable | kValueConfigurable);
        JS_Object_DefineOwnProperty(object, "callee", &callee, false);
    }
}

void JS_Arguments_GetOwnProperty(TZObjectBase* object, ScriptValue* out, const char* name) {
    int64_t index = 0;
    TZObjectBase* store = JS_ElementStore(object);
    // Names that are not an index inside the store, such as "length", fall through to the default
    // lookup.
    if (store && ElementIndex(name, &index) && index < store->slot_count) {
        // Like every own-property answer, a copy that takes no reference.
        *out = *store->GetSlot(int32_t(index));
        return;
    }
    JS_DefaultGetOwnProperty(object, out, name);
}

void JS_Arguments_PutElement(TZObjectBase* object, ScriptValue* value, const char* name) {
    int64_t index = 0;
    if (ElementIndex(name, &index)) {
        // The store does not grow: an index beyond it is dropped, as reads of it never reach it.
        TZObjectBase* store = JS_ElementStore(object);
        if (store && index < store->slot_count) {
            ScriptValue* element = store->GetSlot(int32_t(index));
            Value_CopyAssign(element, value);
            element->flags = value->flags;
        }
        return;
    }
    JS_Object_DefineOwnProperty(object, name, value, false);
}

void JS_Call_Reset() {
    // After a reset, script functions do nothing until the hooks are set again.
    g_hooks = JSScriptHooks{};
    g_callDepth = 0;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelJavascript, JS_Call_Reset);
}  // namespace
