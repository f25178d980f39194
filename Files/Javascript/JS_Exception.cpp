/*
 * Carries one thrown value for the whole runtime from the throw to the end of its handling.
 * JS_Throw stores the value, marks it pending and at once runs the handler search, which reaches
 * the interpreter only through the installed hooks. The pending flag outlives that search until a
 * catch finishes, which is how a finally block knows that it must resume the throw. Native throws
 * and script constructors build their Error objects through the same routine, using prototypes
 * that have to be registered beforehand.
 */
#include "Files/Javascript/JS_Exception.h"
#include "Platform/ModuleState.h"

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Main.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Object.h"

namespace {

// The two flags are independent: pending lasts from the throw until a catch finishes, while
// unwinding records whether the last search found a handler, unless it was set from outside.
struct ExceptionState {
    ScriptValue value{};
    bool pending = false;
    bool unwinding = false;
};

ExceptionState g_exception = {{{0}, 0, VALUE_UNDEFINED}, false, false};
TZObjectBase* g_errorPrototypes[kJSErrorKindCount] = {};
JSHandlerHooks g_handlerHooks{};

// Indexed directly by JSErrorKind, so the order must match the enum: kJSTypeError is 5 and picks
// "TypeError".
constexpr const char* kErrorKindNames[kJSErrorKindCount] = {
    "Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError",
};

void SetStringMember(TZObjectBase* object, const char* name, const char* text, uint32_t attributes) {
    ScriptValue v;
    Value_MakeUndefined(&v);
    Value_SetString(&v, text);
    v.flags = attributes;
    JS_DefaultDefineOwnProperty(object, name, &v, false);
    Value_Free(&v);
}

// Passes the message as argument 0, just as a script constructor call would. The locals are freed
// only after JS_Throw has copied the error into the shared state.
void ThrowKind(JSErrorKind kind, const char* message) {
    ScriptValue text;
    Value_MakeUndefined(&text);
    Value_SetString(&text, message);
    ScriptValue error;
    Value_MakeUndefined(&error);
    JS_NewErrorObject(kErrorKindNames[kind], g_errorPrototypes[kind], &error, nullptr, nullptr, 1, &text);
    JS_Throw(&error);
    Value_Free(&error);
    Value_Free(&text);
}

}  // namespace

const char* JS_ErrorKindName(JSErrorKind kind) { return kErrorKindNames[kind]; }
TZObjectBase* JS_ErrorPrototype(JSErrorKind kind) { return g_errorPrototypes[kind]; }
void JS_SetErrorPrototype(JSErrorKind kind, TZObjectBase* prototype) { g_errorPrototypes[kind] = prototype; }

void JS_NewErrorObject(const char* kindName, TZObjectBase* prototype, ScriptValue* result, CInstance* self,
                       CInstance* other, int argc, ScriptValue* args) {
    const char* message = "";
    // An object given as the message is not converted; the message then stays empty, as it does
    // with no argument.
    if (argc >= 1 && Value_Kind(&args[0]) != VALUE_OBJECT) message = Arg_String(args, 0);
    JS_NewPlainObject(result, self, other, 0, nullptr);
    TZObjectBase* error = result->obj;
    error->prototype = prototype;
    // Shared by all kinds, because JS_ErrorPrototype_ToString checks for this class; the kind
    // shows only in the prototype and the "name" member.
    error->class_name = "Error";
    error->object_flags |= 1;
    SetStringMember(error, "message", message ? message : "", 0);
    SetStringMember(error, "name", kindName, 0);
    // The companion in slot 0 leads back to the error object, as a function's does.
    ScriptValue companion;
    Value_MakeUndefined(&companion);
    JS_NewPlainObject(&companion, nullptr, nullptr, 0, nullptr);
    // A separate copy, so that changing the flags for "constructor" leaves those of result alone.
    ScriptValue self_value = *result;
    self_value.flags = kValueConfigurable | kValueWritable;
    JS_DefaultDefineOwnProperty(companion.obj, "constructor", &self_value, false);
    companion.flags = kValueConfigurable | kValueWritable;
    ScriptValue* slot = error->GetSlot(0);
    Value_CopyAssign(slot, &companion);
}

// A throw during the handling of another replaces the earlier value. Value and flag are set before
// the search, since the failure report reads the value.
void JS_Throw(const ScriptValue* value) {
    Value_CopyAssign(&g_exception.value, value);
    g_exception.pending = true;
    JS_FindExceptionHandler();
}

namespace {
const bool kJSSetHandlerHooksListed = Module_RegisterHook("JS_SetHandlerHooks", [] {
    return g_handlerHooks.tryHook && g_handlerHooks.tryUnhook && g_handlerHooks.findHandler &&
           g_handlerHooks.clearHandler;
});
}  // namespace
void JS_SetHandlerHooks(const JSHandlerHooks& hooks) { g_handlerHooks = hooks; }

void JS_FindExceptionHandler() {
    // A missing hook counts as no handler, so a throw before the interpreter has installed its
    // hooks ends in the error report.
    if (g_handlerHooks.findHandler && g_handlerHooks.findHandler()) {
        g_exception.unwinding = true;
        return;
    }
    g_exception.unwinding = false;
    ScriptValue text;
    Value_MakeUndefined(&text);
    JS_ToString(&text, &g_exception.value);
    const char* message = Value_StringText(&text);
    Script_Error("Unable to find a handler for exception %s", message ? message : "");
    Value_Free(&text);
}

void F_JS_TryHook(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!g_handlerHooks.tryHook) return;
    // A position that is not given becomes -1: a single argument 40 is passed on as 40 and -1.
    g_handlerHooks.tryHook(argc > 0 ? Arg_Int32(args, 0) : -1, argc > 1 ? Arg_Int32(args, 1) : -1);
}

void F_JS_TryUnhook(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    if (g_handlerHooks.tryUnhook) g_handlerHooks.tryUnhook();
}

void F_JS_Throw(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue undefined;
    Value_MakeUndefined(&undefined);
    JS_Throw(argc > 0 ? &args[0] : &undefined);
}

// Clears neither the stored value nor the unwinding flag, so the value can still be read
// afterwards.
void F_JS_FinishCatch(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    g_exception.pending = false;
    if (g_handlerHooks.clearHandler) g_handlerHooks.clearHandler();
}

// With nothing pending, the finally block was entered normally and result stays untouched.
// Otherwise the search starts again with the same stored value.
void F_JS_FinishFinally(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    if (!g_exception.pending) return;
    JS_FindExceptionHandler();
    Value_CopyAssign(result, &g_exception.value);
}

namespace {

// A built-in's signature has no room for the kind, so each kind gets its own instance. The
// prototype is looked up at call time, which lets the table below exist before any prototype does.
template <JSErrorKind kind>
void ConstructKind(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    JS_NewErrorObject(kErrorKindNames[kind], g_errorPrototypes[kind], result, self, other, argc, args);
}

constexpr BuiltinFunctionPtr kConstructors[kJSErrorKindCount] = {
    ConstructKind<kJSError>,       ConstructKind<kJSEvalError>,  ConstructKind<kJSRangeError>,
    ConstructKind<kJSReferenceError>, ConstructKind<kJSSyntaxError>, ConstructKind<kJSTypeError>,
    ConstructKind<kJSURIError>,
};

}  // namespace

BuiltinFunctionPtr JS_ErrorConstructor(JSErrorKind kind) { return kConstructors[kind]; }

void JS_ThrowTypeError(const char* message) { ThrowKind(kJSTypeError, message); }
void JS_ThrowSyntaxError(const char* message) { ThrowKind(kJSSyntaxError, message); }
void JS_ThrowRangeError(const char* message) { ThrowKind(kJSRangeError, message); }
void JS_ThrowReferenceError(const char* message) { ThrowKind(kJSReferenceError, message); }

// Points into the shared state, so the next throw changes what the caller sees.
const ScriptValue* JS_ExceptionValue() { return &g_exception.value; }
bool JS_ExceptionPending() { return g_exception.pending; }
bool JS_ExceptionUnwinding() { return g_exception.unwinding; }
void JS_SetExceptionUnwinding(bool unwinding) { g_exception.unwinding = unwinding; }

void JS_FinishCatch() { F_JS_FinishCatch(nullptr, nullptr, nullptr, 0, nullptr); }

// Prototypes are only forgotten here, not freed. The hooks go too and must be installed again
// before a handler can be found.
void JS_Exception_Reset() {
    Value_Free(&g_exception.value);
    g_exception.pending = false;
    g_exception.unwinding = false;
    for (TZObjectBase*& prototype : g_errorPrototypes) prototype = nullptr;
    g_handlerHooks = JSHandlerHooks{};
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelJavascript, JS_Exception_Reset);
}  // namespace
