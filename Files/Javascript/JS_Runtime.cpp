/*
 * Builds the global script object and the engine object behind it, then runs the setup of the
 * built-in types in a fixed order. JS_InitRuntime drives this: InitGlobalObject fills both objects
 * and keeps the engine object in g_engineFunctions, so that both can get their prototype once
 * JS_InitObject has run. The handlers for instanceof and new fetch a native routine from an
 * internal member of the constructor and call it. JS_SetResourceKinds has to come before
 * JS_MakeResourceObject, which walks the installed list.
 */
#include "Files/Javascript/JS_Runtime.h"
#include "Platform/ModuleState.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_DateObject.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Function.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Iterator.h"
#include "Files/Javascript/JS_Json.h"
#include "Files/Javascript/JS_Numeric.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_ObjectConstructor.h"
#include "Files/Javascript/JS_StringPrototype.h"

namespace {

TZObjectBase* g_engineFunctions = nullptr;
std::vector<JSResourceKind> g_resourceKinds;

// Not enumerable, so the global functions stay out of for-in, while script may still replace or
// delete them.
constexpr uint32_t kMethodAttributes = kValueWritable | kValueConfigurable;

// Gives an object the default internal methods. The prototype is left alone, because both calls
// happen before JS_InitObject.
void MakeOrdinary(TZObjectBase* object) {
    object->object_flags |= 1;
    object->class_name = "Object";
    object->get_own_property = JS_DefaultGetOwnProperty;
    JS_SetPointerMember(object, "[[Delete]]", reinterpret_cast<void*>(&JS_DefaultDelete));
    JS_SetPointerMember(object, "[[DefineOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultDefineOwnProperty));
}

void InitGlobalObject() {
    TZObjectBase* global = Code_GlobalObject();
    if (!global) return;
    ScriptValue undefined;
    Value_MakeUndefined(&undefined);
    // Attributes of 0 make undefined, NaN and Infinity read-only, not enumerable and impossible to
    // delete.
    JS_StoreProperty(global, "undefined", &undefined, 0);
    JS_SetNumberMember(global, "NaN", JS_NaN(), 0);
    JS_SetNumberMember(global, "Infinity", INFINITY, 0);
    const struct {
        const char* name;
        BuiltinFunctionPtr routine;
    } functions[] = {
        {"isNaN", JS_IsNaN},          {"isFinite", JS_IsFinite},          {"parseInt", JS_ParseInt},
        {"parseFloat", JS_ParseFloat}, {"decodeURI", JS_Unimplemented},   {"decodeURIComponent", JS_Unimplemented},
        {"encodeURI", JS_Unimplemented}, {"encodeURIComponent", JS_Unimplemented},
    };
    for (const auto& f : functions) JS_AddMethod(global, f.name, f.routine, 0, kMethodAttributes);
    MakeOrdinary(global);

    // The engine object collects the registered functions, the constants and the global built-in
    // variables. Functions and constants are enumerable but neither writable nor configurable.
    TZObjectBase* engine = TZObjectBase_New(Code_Variable_InstanceCount(), VALUE_UNSET, false);
    MakeOrdinary(engine);
    g_engineFunctions = engine;
    for (int32_t i = 0; i < Code_Function_Count(); ++i) {
        const char* name = nullptr;
        BuiltinFunctionPtr routine = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Code_Function_Get(i, &name, &routine, &argc, &flag);
        if (!name) continue;
        JS_SetObjectMember(engine, name, JS_NewNativeFunction(routine, argc), kValueEnumerable);
    }
    for (int32_t i = 0; i < Constant_Count(); ++i) {
        const char* name = Constant_Name(i);
        const ScriptValue* value = name ? Constant_Lookup(name) : nullptr;
        // The constant named "global" is left out; the global object is published under that name
        // below.
        if (!value || strcmp(name, "global") == 0) continue;
        ScriptValue copy = *value;
        JS_StoreProperty(engine, name, &copy, kValueEnumerable);
    }
    for (int32_t i = 0; i < Variable_BuiltinCount(); ++i) {
        const BuiltinVariable* variable = Variable_GetBuiltin(i);
        // Variables become getter and setter pairs instead of copied values, so a read reflects
        // the state at that moment.
        if (!variable || !variable->name || !JS_IsGlobalBuiltinVariable(variable->name)) continue;
        JS_SetObjectMember(engine, variable->name, JS_NewBuiltinAccessor(variable->getter, variable->setter),
                           kValueEnumerable);
    }
    JS_SetObjectMember(global, "qv", engine, kValueEnumerable);
    JS_SetObjectMember(global, "global", global, kValueEnumerable);
    // The scope chain runs from the global object to the engine object and ends there, so engine
    // names are reachable without the "qv" prefix.
    global->outer_scope = engine;
    engine->outer_scope = nullptr;
}

}  // namespace

// The order carries dependencies: InitGlobalObject creates function objects, so JS_InitFunction
// goes first, and JS_InitString reads JS_ObjectPrototype, so JS_InitObject has to precede it.
void JS_InitRuntime() {
    JS_InitFunction();
    InitGlobalObject();
    JS_InitObject();
    // Both objects were filled before JS_InitObject ran. Without a global object InitGlobalObject
    // returns early, hence the checks.
    if (TZObjectBase* global = Code_GlobalObject()) global->prototype = JS_ObjectPrototype();
    if (g_engineFunctions) g_engineFunctions->prototype = JS_ObjectPrototype();
    JS_InitArray();
    JS_InitString();
    JS_InitMath();
    JS_InitBoolean();
    JS_InitError();
    JS_InitNumber();
    JS_InitDate();
    JS_InitRegExp();
    JS_InitJSON();
}

// The right operand comes first: for x instanceof F, args[0] is F and args[1] is x. A missing
// operand raises a ReferenceError before result is touched. From then on result holds false until
// the [[HasInstance]] routine has answered.
void F_JS_InstanceOf(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const uint32_t rhs = argc > 0 ? Value_Kind(&args[0]) : VALUE_UNSET;
    const uint32_t lhs = argc > 1 ? Value_Kind(&args[1]) : VALUE_UNSET;
    if (lhs == VALUE_UNSET) return JS_ThrowReferenceError("lhs of instanceof does not exist");
    if (rhs == VALUE_UNSET) return JS_ThrowReferenceError("rhs of instanceof does not exist");
    Value_Free(result);
    Value_MakeBool(result, false);
    if (rhs != VALUE_OBJECT) return JS_ThrowTypeError("Trying to look for instances of something which isn't an object");
    TZObjectBase* constructor = args[0].obj;
    if (!constructor) return;
    ScriptValue member;
    JS_Object_GetProperty(constructor, &member, "[[HasInstance]]");
    if (Value_Kind(&member) != VALUE_PTR)
        return JS_ThrowTypeError("Trying to find instances of something which isn't a function (2)");
    if (!member.ptr) return JS_ThrowTypeError("Trying to find instances of something which isn't a function (1)");
    const int answer = reinterpret_cast<JSHasInstanceFn>(member.ptr)(constructor, &args[1]);
    // The routine answers 1 for an instance and 2 when the left operand is no object; other
    // answers count as false.
    if (answer == 2) return JS_ThrowTypeError("Left-hand side of instanceof is not an object");
    Value_MakeBool(result, answer == 1);
}

// args[0] is the constructor and the rest are its arguments. For new String("ab") argc is 2, and
// the [[Construct]] routine gets argc 1 with "ab" as its args[0]. The constructor object travels
// in the self parameter, hence the cast.
void F_JS_New(ScriptValue* result, CInstance*, CInstance* other, int argc, ScriptValue* args) {
    if (argc > 0 && Value_Kind(&args[0]) != VALUE_OBJECT) {
        if (Value_Kind(&args[0]) == VALUE_UNSET) return JS_ThrowReferenceError("Trying to find a constructor which does not exist");
        return JS_ThrowTypeError("Trying to construct something which isn't an object");
    }
    TZObjectBase* constructor = argc > 0 ? args[0].obj : nullptr;
    bool found = false;
    void* routine = constructor ? JS_MemberPointer(constructor, "[[Construct]]", &found) : nullptr;
    if (!routine) return JS_ThrowTypeError("Trying to construct something that isn't a function");
    reinterpret_cast<BuiltinFunctionPtr>(routine)(result, reinterpret_cast<CInstance*>(constructor), other, argc - 1,
                                                  args + 1);
}

// Looping over undefined or null is no error: result is freed and no iterator is made. Other
// values are converted to an object first, and result is released only after that has succeeded.
void F_JS_ForInIterator(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const uint32_t kind = argc > 0 ? Value_Kind(&args[0]) : VALUE_UNDEFINED;
    if (kind == VALUE_UNDEFINED || kind == VALUE_NULL) {
        Value_Free(result);
        return;
    }
    ScriptValue object;
    Value_MakeUndefined(&object);
    if (F_JS_ToObject(&object, &args[0]) != 0) {
        JS_ThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    Value_Free(result);
    result->ptr = JS_NewForInIterator(object.obj);
    result->flags = 0;
    result->kind = VALUE_ITERATOR;
}

// Names wrapped in @@ cannot be spelled as script identifiers, so a script's own functions do not
// collide with them.
void JS_RegisterHelperBuiltins() {
    static const BuiltinRow kRows[] = {
        {"$ERROR", F_JS_Error, 1},
        {"ERROR", F_JS_Error, 1},
        {"testFailed", F_JS_Error, 1},
        {"@@typeof@@", F_JS_TypeOf, 1},
        {"@@new@@", F_JS_New, 1},
        {"@@delete@@", F_JS_Delete, 1},
        {"@@try_hook@@", F_JS_TryHook, 2},
        {"@@try_unhook@@", F_JS_TryUnhook, 0},
        {"@@throw@@", F_JS_Throw, 1},
        {"@@finish_catch@@", F_JS_FinishCatch, 0},
        {"@@finish_finally@@", F_JS_FinishFinally, 0},
        {"@@script_ref@@", F_JS_ScriptRef, 0},
        {"@@instanceof@@", F_JS_InstanceOf, 2},
        {"@@This@@", F_JS_This, 0},
        {"@@Null@@", F_JS_Null, 0},
        {"@@Other@@", F_JS_Other, 0},
        {"@@GlobalScope@@", F_JS_GlobalScope, 0},
        {"@@NewQVLArray@@", F_JS_NewQVLArray, 0},
        {"@@NewArray@@", F_JS_NewArray, 0},
        {"@@NewObject@@", F_JS_NewObject, 0},
        {"@@NewProperty@@", F_JS_NewProperty, 0},
        {"@@ForInIterator@@", F_JS_ForInIterator, 0},
        {"@@ForInIteratorGetNext@@", F_JS_ForInIteratorGetNext, 0},
        {"@@ForInIteratorDelete@@", F_JS_ForInIteratorDelete, 0},
    };
    Code_Function_RegisterRows(kRows, 1);
}

// Replaces the earlier list with a copy, so the caller's array need not outlive the call. A count
// of zero or less gives an empty list.
void JS_SetResourceKinds(const JSResourceKind* kinds, int32_t count) {
    g_resourceKinds.assign(kinds, kinds + (count > 0 ? count : 0));
}

namespace {
const bool kJSSetResourceKindsListed = Module_RegisterHook("JS_SetResourceKinds",
    [] { return !g_resourceKinds.empty(); });
}  // namespace

// Indices restart at 0 for each kind, so the first named entry of two kinds can map to the same
// number, and the number does not tell the kind. Nameless indices are skipped but still counted,
// which keeps later ones correct.
void JS_MakeResourceObject() {
    ScriptValue v;
    Value_MakeUndefined(&v);
    JS_NewPlainObject(&v, nullptr, nullptr, 0, nullptr);
    TZObjectBase* resources = v.obj;
    for (const JSResourceKind& kind : g_resourceKinds) {
        const int32_t count = kind.count ? kind.count() : 0;
        for (int32_t i = 0; i < count; ++i) {
            const char* name = kind.name ? kind.name(i) : nullptr;
            if (name) JS_SetNumberMember(resources, name, i, kValueEnumerable);
        }
    }
    if (TZObjectBase* global = Code_GlobalObject()) JS_SetObjectMember(global, "resource", resources, kValueEnumerable);
}

// Forgets the engine object without freeing it. The resource kinds have to be installed again
// afterwards.
void JS_Runtime_Reset() {
    g_engineFunctions = nullptr;
    g_resourceKinds.clear();
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelJavascript, JS_Runtime_Reset);
}  // namespace
