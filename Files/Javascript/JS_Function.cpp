/*
 * Builds function objects, calls them through Function.prototype, and sets up the Function, Error
 * and RegExp constructors. A function is an object told apart by internal members such as
 * [[Call_Script]], [[Call_Cpp]] and [[Construct]], and its slot 0 leads to the prototype of the
 * objects it constructs. Script construction, call and apply all end in JS_Call, after settling
 * the this object and the argument list. Each set-up step makes a prototype, then its constructor,
 * links the two, and publishes the constructor if a global object exists. The Object prototype
 * must be in place before the Error and RegExp steps, which read it.
 */
#include "Files/Javascript/JS_Function.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Object.h"

namespace {

// The built-in signature types every object as CInstance. The cast checks nothing, and null stays
// null, so callers test the pointer or the class themselves.
TZObjectBase* AsObject(CInstance* instance) { return reinterpret_cast<TZObjectBase*>(instance); }

// The local value is not freed, because its object is handed to the caller.
TZObjectBase* NewOrdinary() {
    ScriptValue v;
    Value_MakeUndefined(&v);
    JS_NewPlainObject(&v, nullptr, nullptr, 0, nullptr);
    return v.obj;
}

int HasInstance(TZObjectBase* function, ScriptValue* value) { return JS_DefaultHasInstance(function, value); }

// Either member is enough: script functions and native ones both pass, and a null object does not.
bool HasCallMember(TZObjectBase* object) {
    return object && (JS_FindMember(object, "[[Call_Script]]") || JS_FindMember(object, "[[Call_Cpp]]"));
}

// The this object of call and apply: objects as they are, primitives wrapped, the global object
// for undefined, null and the engine-only kinds.
TZObjectBase* ThisArgument(int argc, ScriptValue* args) {
    if (argc > 0 && Value_Kind(&args[0]) == VALUE_OBJECT && args[0].obj) return args[0].obj;
    if (argc > 0 && JS_IsPrimitive(&args[0])) {
        ScriptValue wrapped;
        Value_MakeUndefined(&wrapped);
        // JS_IsPrimitive also accepts undefined and null, but F_JS_ToObject returns 1 for them, so
        // they fall through to the global object. A number such as 5 comes back as a Number
        // object.
        if (F_JS_ToObject(&wrapped, &args[0]) == 0 && Value_Kind(&wrapped) == VALUE_OBJECT) return wrapped.obj;
    }
    return Code_GlobalObject();
}

}  // namespace

// Makes a new function object on each successful call. Without an argument, a findScript hook or a
// matching script, result is left as it was.
void F_JS_ScriptRef(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const JSScriptHooks& hooks = JS_GetScriptHooks();
    if (argc < 1 || !hooks.findScript) return;
    void* script = nullptr;
    void* code = nullptr;
    int32_t argumentCount = 0;
    // The argument is an index shifted by 100000: 100007 asks the hook for script 7.
    if (!hooks.findScript(Arg_Int32(args, 0) - 100000, &script, &code, &argumentCount)) return;
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
    TZObjectBase* function = result->obj;
    function->prototype = JS_FunctionPrototype();
    function->object_flags |= 1;
    function->class_name = "Function";
    // A script function has no native routine; its body is reached through [[Call_Script]], set
    // below.
    JS_SetPointerMember(function, "[[Call_Cpp]]", nullptr);
    JS_SetPointerMember(function, "[[HasInstance]]", reinterpret_cast<void*>(&HasInstance));
    // The locals are captured when the function object is made, not when it is called, so two
    // evaluations of the same function expression can carry different scopes. Without the hook the
    // scope is null.
    TZObjectBase* scope = hooks.captureLocals ? hooks.captureLocals() : nullptr;
    ScriptValue scopeValue;
    JS_MakeObject(&scopeValue, scope);
    JS_StoreProperty(function, "[[Scope]]", &scopeValue, 0);
    JS_SetPointerMember(function, "[[FormalParameters]]", nullptr);
    JS_SetPointerMember(function, "[[Code]]", code);
    JS_SetPointerMember(function, "[[Call_Script]]", script);
    // Without code the length is 0, whatever count the hook reported.
    JS_SetNumberMember(function, "length", code ? argumentCount : 0);
    JS_SetPointerMember(function, "[[Construct]]", reinterpret_cast<void*>(&JS_ScriptFunction_Construct));
    JS_SetPrototypeCompanion(function);
}

// The function being constructed arrives in the place where other built-ins receive self. The new
// object is made first and then serves as this during the call, so the body can fill it in.
void JS_ScriptFunction_Construct(ScriptValue* result, CInstance* functionInstance, CInstance*, int argc,
                                 ScriptValue* args) {
    TZObjectBase* function = AsObject(functionInstance);
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
    TZObjectBase* object = result->obj;
    ScriptValue* companion = function ? JS_SlotCell(function, 0) : nullptr;
    // Taken from slot 0 at this moment, so replacing the function's prototype object affects later
    // constructions only. If the slot holds no object, the new one has no prototype.
    object->prototype = companion && Value_Kind(companion) == VALUE_OBJECT ? companion->obj : nullptr;
    if (function && JS_FindMember(function, "[[Call_Script]]")) {
        // Receives the body's return value, which is then dropped; result keeps the object made
        // above.
        ScriptValue temporary;
        Value_MakeUndefined(&temporary);
        JS_Call(object, &temporary, function, argc, args);
        Value_Free(&temporary);
    }
}

void F_JS_NewObject(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
    TZObjectBase* object = result->obj;
    // Walks name and value pairs: with 5 arguments k runs from 0 to 2, and the last round finds
    // only a name at index 4.
    for (int k = 0; 2 * k < argc; ++k) {
        const char* name = Value_StringText(&args[2 * k]);
        // A name that yields no text skips its whole pair, so later pairs keep their alignment.
        if (!name) continue;
        ScriptValue undefined;
        Value_MakeUndefined(&undefined);
        // An odd count leaves the last name without a value: it reads undefined.
        const ScriptValue* value = 2 * k + 1 < argc ? &args[2 * k + 1] : &undefined;
        // A name already known as a slot must go into that slot; other names are linked into the
        // variable list.
        const int32_t slot = Code_Variable_Find(object, name);
        if (slot >= 0) {
            ScriptValue* cell = object->GetSlot(slot);
            Value_CopyAssign(cell, value);
            // Set after the copy, so the member gets the attributes of a new variable rather than
            // those of the source value.
            cell->flags = kValueNewVariableFlags;
        } else if (object->variables) {
            // A repeated name adds a second node, found first: the later pair wins.
            VariableNode* node = object->variables->Link(CVariableList::NewNamedNode(name));
            Value_CopyAssign(&node->value, value);
            node->value.flags = kValueNewVariableFlags;
        }
    }
}

// The text is the same for script and native functions. A self of another class throws, and result
// is not written.
void JS_FunctionPrototype_ToString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    if (JS_ClassIs(AsObject(self), "Function")) Value_SetString(result, "function () {}");
    else JS_ThrowTypeError("NoMessage");
}

// Here self is the function to call, and argument 0 is the this object for it.
void JS_FunctionPrototype_CallMethod(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* function = AsObject(self);
    if (!HasCallMember(function)) {
        JS_ThrowTypeError("Using Function.prototype.call on a non-callable object");
        return;
    }
    TZObjectBase* thisArg = ThisArgument(argc, args);
    // The rest moves down by one: 3 arguments pass on 2, starting at args + 1. With 0 or 1 the
    // callee gets a count of 0 and a null list.
    JS_Call(thisArg, result, function, argc > 0 ? argc - 1 : 0, argc > 1 ? args + 1 : nullptr);
}

void JS_FunctionPrototype_Apply(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* function = AsObject(self);
    if (!HasCallMember(function)) {
        JS_ThrowTypeError("Using Function.prototype.apply on a non-callable object");
        return;
    }
    TZObjectBase* thisArg = ThisArgument(argc, args);
    // An absent list is treated like undefined or null: the function is called without arguments.
    const uint32_t kind = argc > 1 ? Value_Kind(&args[1]) : VALUE_UNDEFINED;
    if (kind == VALUE_UNDEFINED || kind == VALUE_NULL) {
        JS_Call(thisArg, result, function, 0, nullptr);
        return;
    }
    if (kind != VALUE_OBJECT || !args[1].obj) {
        JS_ThrowTypeError("Second argument to Function.prototype.apply is not an object");
        return;
    }
    TZObjectBase* list = args[1].obj;
    ScriptValue lengthValue;
    JS_Object_Get(list, &lengthValue, "length");
    ScriptValue length;
    Value_MakeReal(&length, 0.0);
    // A list without "length" keeps the 0 set above and so passes no arguments. The result is
    // unsigned: a length of -1 becomes 4294967295 and is refused below, before the cast to int32_t
    // and the allocation.
    if (Value_Kind(&lengthValue) != VALUE_UNSET) JS_ToUint32(&length, &lengthValue);
    // An argument list cannot hold more values than any call can take.
    if (length.real > 65536.0) {
        JS_ThrowRangeError("Too many arguments in Function.prototype.apply");
        return;
    }
    const int32_t n = int32_t(length.real);
    std::vector<ScriptValue> values(size_t(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; ++i) {
        // With the limit above, the highest index is 65535, so the digits and the terminator fit
        // easily.
        char name[16];
        snprintf(name, sizeof name, "%d", i);
        JS_Object_Get(list, &values[size_t(i)], name);
        // A gap in the list must still take up its position: length 3 with only "0" and "2"
        // present passes undefined as the second argument.
        if (Value_Kind(&values[size_t(i)]) == VALUE_UNSET) Value_MakeUndefined(&values[size_t(i)]);
    }
    // The vector owns the argument cells, so it has to stay alive until the call returns.
    JS_Call(thisArg, result, function, n, values.empty() ? nullptr : values.data());
}

void JS_Function_Call(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    // Functions cannot be built from text here: the result stays what the caller put there.
}

// Lets the Function prototype itself be called, with no effect other than an undefined result.
// Only the kind is written; payload and flags stay.
void JS_FunctionPrototype_Call(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    result->kind = VALUE_UNDEFINED;
}

// Stands behind bind and the RegExp members: a script finds the names, and the error comes only
// when one is called.
void JS_Unimplemented(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    JS_ThrowReferenceError("unimplemented function");
}

void JS_ErrorPrototype_ToString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    TZObjectBase* error = AsObject(self);
    if (!JS_ClassIs(error, "Error")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    std::string parts[2];
    const char* names[2] = {"name", "message"};
    for (int i = 0; i < 2; ++i) {
        ScriptValue v, text;
        JS_Object_Get(error, &v, names[i]);
        if (Value_Kind(&v) == VALUE_UNSET) Value_MakeUndefined(&v);
        Value_MakeUndefined(&text);
        // If the conversion fails or gives no text, the part stays empty and the joining below
        // leaves it out.
        if (JS_ToString(&text, &v) == 0 && Value_StringText(&text)) parts[i] = Value_StringText(&text);
        Value_Free(&text);
    }
    // The separator appears only between two non-empty parts: "TypeError" and "bad" give
    // "TypeError: bad", while an empty message gives "TypeError" alone.
    std::string out = parts[0].empty() ? parts[1] : parts[1].empty() ? parts[0] : parts[0] + ": " + parts[1];
    Value_SetString(result, out.c_str());
}

void JS_ObjectPrototype_ToString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    TZObjectBase* object = AsObject(self);
    // A null object or a missing class name gives "[object ]". Error objects of every kind give
    // "[object Error]", since they share one class name.
    std::string text = std::string("[object ") + (object && object->class_name ? object->class_name : "") + "]";
    Value_SetString(result, text.c_str());
}

void JS_ObjectPrototype_ValueOf(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    Value_Free(result);
    JS_MakeObject(result, AsObject(self));
}

// The walk starts at the argument's prototype, not at the argument, so an object does not count as
// its own prototype. Anything but an object gives false.
void JS_ObjectPrototype_IsPrototypeOf(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    bool found = false;
    if (argc > 0 && args[0].kind == VALUE_OBJECT && args[0].obj) {
        for (TZObjectBase* o = args[0].obj->prototype; o && !found; o = o->prototype) found = o == AsObject(self);
    }
    Value_Free(result);
    Value_MakeBool(result, found);
}

void JS_Boolean_Call(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Converted before result is released; no argument counts as false.
    const bool value = argc > 0 && JS_ToBoolean(&args[0]);
    Value_Free(result);
    Value_MakeBool(result, value);
}

void JS_Math_Random(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_Free(result);
    Value_MakeReal(result, CRandom_Next() / 32767.0);
}

// Slot 0 holds the getter and slot 1 the setter, the layout F_JS_NewProperty also uses. Both
// halves are always filled here, whereas a script's pair may leave one empty.
TZObjectBase* JS_NewNativeAccessor(BuiltinFunctionPtr getter, BuiltinFunctionPtr setter) {
    TZObjectBase* pair = TZObjectBase_New(2, VALUE_UNSET, false);
    pair->object_kind = kObjectKindAccessorPair;
    const BuiltinFunctionPtr halves[2] = {getter, setter};
    for (int half = 0; half < 2; ++half) {
        ScriptValue* cell = pair->GetSlot(half);
        cell->obj = JS_NewNativeFunction(halves[half], 0);
        cell->flags = 0;
        cell->kind = VALUE_ACCESSOR;
    }
    return pair;
}

namespace {

// A constructor function whose prototype object sits in its slot 0 (attributes 6).
void SetPrototypeSlot(TZObjectBase* constructor, TZObjectBase* prototype) {
    ScriptValue v;
    JS_MakeObject(&v, prototype, kValueWritable | kValueConfigurable);
    ScriptValue* slot = constructor->GetSlot(0);
    Value_CopyAssign(slot, &v);
    // Repeats the attributes on the slot itself, so they do not depend on what the copy carries
    // over.
    slot->flags = v.flags;
}

// The same routine serves plain calls and [[Construct]], so it must behave properly for both.
TZObjectBase* NewConstructor(BuiltinFunctionPtr routine, TZObjectBase* prototype) {
    TZObjectBase* constructor = JS_NewNativeFunction(routine, 0);
    JS_SetPointerMember(constructor, "[[Construct]]", reinterpret_cast<void*>(routine));
    SetPrototypeSlot(constructor, prototype);
    return constructor;
}

}  // namespace

void JS_InitFunction() {
    TZObjectBase* prototype = TZObjectBase_New(Code_Variable_InstanceCount(), VALUE_UNSET, false);
    // Registered before any method is added, so that JS_FunctionPrototype already answers while
    // the function objects below are made.
    JS_SetFunctionPrototype(prototype);
    prototype->object_flags |= 1;
    prototype->class_name = "[[Function]]";
    prototype->get_own_property = JS_DefaultGetOwnProperty;
    JS_AddMethod(prototype, "toString", JS_FunctionPrototype_ToString, 0);
    JS_AddMethod(prototype, "apply", JS_FunctionPrototype_Apply, 1);
    JS_AddMethod(prototype, "call", JS_FunctionPrototype_CallMethod, 1);
    JS_AddMethod(prototype, "bind", JS_Unimplemented, 0);
    JS_SetPointerMember(prototype, "[[Call_Cpp]]", reinterpret_cast<void*>(&JS_FunctionPrototype_Call));
    JS_SetNumberMember(prototype, "length", 0);
    TZObjectBase* constructor = NewConstructor(JS_Function_Call, prototype);
    JS_SetObjectMember(prototype, "constructor", constructor, 0);
    // Without a global object the constructor can still be reached through the prototype's
    // "constructor" member.
    if (TZObjectBase* global = Code_GlobalObject()) JS_SetObjectMember(global, "Function", constructor, 0);
}

void JS_InitError() {
    TZObjectBase* constructors[kJSErrorKindCount] = {};
    for (int k = 0; k < kJSErrorKindCount; ++k) {
        const auto kind = JSErrorKind(k);
        TZObjectBase* prototype = NewOrdinary();
        prototype->class_name = "Error";
        // Relies on kJSError being 0: the first round registers the Error prototype at its end,
        // and rounds 1 to 6 then find it here as their parent. Moving kJSError in the enum would
        // leave earlier kinds with a null parent.
        prototype->prototype = kind == kJSError ? JS_ObjectPrototype() : JS_ErrorPrototype(kJSError);
        JS_SetStringMember(prototype, "name", JS_ErrorKindName(kind), 0);
        JS_SetStringMember(prototype, "message", "", 0);
        JS_AddMethod(prototype, "toString", JS_ErrorPrototype_ToString, 0, 0);
        constructors[k] = NewConstructor(JS_ErrorConstructor(kind), prototype);
        JS_SetObjectMember(prototype, "constructor", constructors[k], 0);
        JS_SetErrorPrototype(kind, prototype);
    }
    if (TZObjectBase* global = Code_GlobalObject())
        for (int k = 0; k < kJSErrorKindCount; ++k)
            JS_SetObjectMember(global, JS_ErrorKindName(JSErrorKind(k)), constructors[k], 0);
}

void JS_InitRegExp() {
    TZObjectBase* prototype = NewOrdinary();
    JS_SetStringMember(prototype, "[[Class]]", "RegExp", 0);
    JS_SetObjectMember(prototype, "[[Prototype]]", JS_ObjectPrototype(), 0);
    ScriptValue extensible;
    Value_MakeBool(&extensible, true);
    JS_StoreProperty(prototype, "[[Extensible]]", &extensible, 0);
    for (const char* name : {"toString", "exec", "test"}) JS_AddMethod(prototype, name, JS_Unimplemented, 0);
    JS_SetBuiltinPrototype(kJSProtoRegExp, prototype);
    // Both calling RegExp and constructing one throw the ReferenceError of the stub.
    TZObjectBase* constructor = NewConstructor(JS_Unimplemented, prototype);
    JS_SetObjectMember(prototype, "constructor", constructor, 0);
    if (TZObjectBase* global = Code_GlobalObject()) JS_SetObjectMember(global, "RegExp", constructor, 0);
}
