/*
 * Builds the script Object constructor and Object.prototype, and holds the routines behind their
 * methods. Methods on the constructor take their target from argument 0, while those on the
 * prototype work on self. Names are first copied out of an object by OwnNames, then each property
 * is read or redefined through the property operations of the runtime. A failed routine raises a
 * type error and returns normally, so control comes back to its caller with the exception pending.
 * JS_InitObject ties the pieces together and reads Function.prototype as it starts, so that object
 * has to be set beforehand for the constructor to inherit from it.
 */
#include "Files/Javascript/JS_ObjectConstructor.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Function.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Iterator.h"
#include "Files/Javascript/JS_Object.h"

namespace {

ScriptValue g_constructorValue = {{0}, 0, VALUE_UNDEFINED};

TZObjectBase* AsObject(CInstance* instance) { return reinterpret_cast<TZObjectBase*>(instance); }

int HasInstance(TZObjectBase* function, ScriptValue* value) { return JS_DefaultHasInstance(function, value); }

// Argument 0 as an object, or null after throwing "NoMessage".
TZObjectBase* ObjectArgument(int argc, ScriptValue* args) {
    // The count is tested before args[0] is read. An object value with a null pointer is refused
    // as well, so a non-null return can be dereferenced at once.
    if (argc < 1 || Value_Kind(&args[0]) != VALUE_OBJECT || !args[0].obj) {
        // Raising the error does not leave the function, hence the null return; callers must stop
        // on it and leave result alone.
        JS_ThrowTypeError("NoMessage");
        return nullptr;
    }
    return args[0].obj;
}

void SetBool(ScriptValue* result, bool value) {
    // Whatever result held is released before the boolean overwrites it.
    Value_Free(result);
    Value_MakeBool(result, value);
}

// Every own name of an object that the iterator yields with the mask, in its order.
std::vector<std::string> OwnNames(TZObjectBase* object, uint32_t mask) {
    // The names are copied into strings, so callers can redefine properties or run getters while
    // they walk the list without disturbing an open iterator. Mask 0 asks for every own name,
    // kValueEnumerable for the enumerable ones.
    std::vector<std::string> names;
    JS_PropertyIterator it;
    JS_PropertyIterator_Init(&it, object, mask);
    ScriptValue key;
    Value_MakeUndefined(&key);
    while (JS_PropertyIterator_Next(&it, &key)) {
        const char* name = Value_StringText(&key);
        names.emplace_back(name ? name : "");
        // The text belongs to the key, so the key is released only after the name has been copied,
        // once per round.
        Value_Free(&key);
    }
    JS_PropertyIterator_Finish(&it);
    return names;
}

// The own property through the first hook on the object's chain, called for the object.
void OwnProperty(TZObjectBase* object, ScriptValue* out, const char* name) { JS_Object_GetOwnProperty(object, out, name); }

// The own value as stored, an accessor pair kept as a pair (the hook would run its getter).
ScriptValue StoredProperty(TZObjectBase* object, const char* name) {
    ScriptValue out;
    JS_MakeUnset(&out);
    // A stored cell is taken as it is, flags included, and no getter runs. The hook answers only
    // for a name that has no cell.
    if (ScriptValue* cell = JS_FindOwnCell(object, name)) out = *cell;
    else OwnProperty(object, &out, name);
    return out;
}

void ListNames(ScriptValue* result, TZObjectBase* object, uint32_t mask) {
    const std::vector<std::string> names = OwnNames(object, mask);
    // The array gets its full length first and the element store is then filled by index: names
    // "a" and "b" give length 2 with slots 0 and 1 written. Without a store the loop is skipped.
    NewArrayObject(result, int32_t(names.size()));
    TZObjectBase* store = JS_ElementStore(result->obj);
    for (size_t i = 0; store && i < names.size(); ++i) {
        ScriptValue* element = store->GetSlot(int32_t(i));
        Value_SetString(element, names[i].c_str());
        // The flags are those JS_Object_Put gives a new property, so the names behave as ordinary
        // array elements.
        element->flags = kValueNewVariableFlags;
    }
}

void DefineProperties(TZObjectBase* object, ScriptValue* properties) {
    ScriptValue props;
    Value_MakeUndefined(&props);
    if (F_JS_ToObject(&props, properties) != 0) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    // Works in two passes. Every descriptor is converted before the first property is defined, so
    // with a valid "a" and a malformed "b" the call throws and defines neither. A refusal in the
    // second pass is different: properties defined before it stay defined.
    std::vector<std::pair<std::string, ScriptValue>> descriptors;
    for (const std::string& name : OwnNames(props.obj, kValueEnumerable)) {
        ScriptValue v;
        JS_Object_Get(props.obj, &v, name.c_str());
        // Reading a property can run a getter, and the name list was taken earlier, so a name that
        // no longer yields a value is passed over.
        if (Value_Kind(&v) == VALUE_UNSET) continue;
        ScriptValue descriptor;
        if (JS_ToPropertyDescriptor(&descriptor, &v) != 0) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
        descriptors.emplace_back(name, descriptor);
    }
    for (auto& [name, descriptor] : descriptors) {
        if (JS_Object_DefineOwnProperty(object, name.c_str(), &descriptor, true) == kDefineRefusedThrow) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
    }
}

void GetPrototypeOf(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    Value_Free(result);
    // The end of a prototype chain is reported as null, not undefined, with the payload cleared
    // too.
    if (o->prototype) {
        JS_MakeObject(result, o->prototype);
    } else {
        result->v64 = 0;
        result->kind = VALUE_NULL;
    }
}

void GetOwnPropertyDescriptor(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    ScriptValue undefined, name;
    Value_MakeUndefined(&undefined);
    Value_MakeUndefined(&name);
    // A missing second argument is converted like undefined, so it asks for the property called
    // "undefined". Status 1 is raised as a type error below, while status 2 ends the call without
    // raising another.
    const int status = JS_ToString(&name, argc > 1 ? &args[1] : &undefined);
    if (status == 2) return;
    if (status == 1) {
        JS_ThrowTypeError("Could not convert property name to a string");
        return;
    }
    ScriptValue property;
    Value_MakeUndefined(&property);
    OwnProperty(o, &property, Value_StringText(&name));
    JS_FromPropertyDescriptor(result, &property);
    Value_Free(&name);
}

void GetOwnPropertyNames(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (TZObjectBase* o = ObjectArgument(argc, args)) ListNames(result, o, 0);
}

void Keys(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (TZObjectBase* o = ObjectArgument(argc, args)) ListNames(result, o, kValueEnumerable);
}

void Create(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // A missing argument counts as unset and is therefore refused; only an object or an explicit
    // null can be the prototype.
    const uint32_t kind = argc > 0 ? Value_Kind(&args[0]) : VALUE_UNSET;
    if (kind != VALUE_OBJECT && kind != VALUE_NULL) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
    // Replaces the prototype that the new plain object came with. After Object.create(null) the
    // object has no chain, so it does not inherit toString or hasOwnProperty. The link is made
    // before the properties are defined.
    result->obj->prototype = kind == VALUE_OBJECT ? args[0].obj : nullptr;
    if (argc > 1) DefineProperties(result->obj, &args[1]);
}

void DefineProperty(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    ScriptValue undefined, name;
    Value_MakeUndefined(&undefined);
    Value_MakeUndefined(&name);
    const int status = JS_ToString(&name, argc > 1 ? &args[1] : &undefined);
    if (status == 2) return;
    ScriptValue descriptor;
    // A failed name conversion short-circuits the test, so the descriptor argument is not examined
    // in that case.
    if (status == 1 || JS_ToPropertyDescriptor(&descriptor, argc > 2 ? &args[2] : &undefined) != 0) {
        Value_Free(&name);
        JS_ThrowTypeError("NoMessage");
        return;
    }
    const int defined = JS_Object_DefineOwnProperty(o, Value_StringText(&name), &descriptor, true);
    // The define call uses the text held by name, so name can be released only after it; the
    // outcome is kept in a local for the test that follows.
    Value_Free(&name);
    if (defined == kDefineRefusedThrow) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    Value_Free(result);
    JS_MakeObject(result, o);
}

void DefinePropertiesMethod(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    ScriptValue undefined;
    Value_MakeUndefined(&undefined);
    DefineProperties(o, argc > 1 ? &args[1] : &undefined);
    // DefineProperties returns nothing, so the pending exception is the one sign of failure.
    // Without this test a failed call would still overwrite result with the object.
    if (JS_ExceptionPending()) return;
    Value_Free(result);
    JS_MakeObject(result, o);
}

// seal and freeze: every own property redefined without the cleared bits, then no new members.
void Restrict(ScriptValue* result, int argc, ScriptValue* args, uint32_t cleared) {
    TZObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    for (const std::string& name : OwnNames(o, 0)) {
        ScriptValue property;
        JS_MakeUnset(&property);
        OwnProperty(o, &property, name.c_str());
        // Only the given bits are removed. A writable, enumerable and configurable data property
        // stays writable and enumerable after seal, and just enumerable after freeze.
        property.flags &= ~cleared;
        if (JS_DefaultDefineOwnProperty(o, name.c_str(), &property, true) == kDefineRefusedThrow) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
    }
    // Bit 0 of object_flags is the extensible mark. It is cleared last, so a refusal part way
    // leaves the object extensible, though the properties already handled keep their reduced
    // attributes.
    o->object_flags &= ~1u;
    Value_Free(result);
    JS_MakeObject(result, o);
}

void Seal(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Restrict(result, argc, args, kValueConfigurable);
}

void Freeze(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Restrict(result, argc, args, kValueConfigurable | kValueWritable);
}

void PreventExtensions(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    o->object_flags &= ~1u;
    Value_Free(result);
    JS_MakeObject(result, o);
}

// isSealed and isFrozen look at the enumerable own properties only.
bool AllRestricted(TZObjectBase* o, bool frozen) {
    for (const std::string& name : OwnNames(o, kValueEnumerable)) {
        // The stored form is needed here: the hook would run a getter and hide that the property
        // is an accessor pair.
        const ScriptValue property = StoredProperty(o, name.c_str());
        if (property.flags & kValueConfigurable) return false;
        // An accessor has no meaningful writable attribute, so isFrozen asks only that it is not
        // configurable.
        const bool data = Value_Kind(&property) != VALUE_UNSET && !JS_IsAccessorPair(&property);
        if (frozen && data && (property.flags & kValueWritable)) return false;
    }
    // With no enumerable properties the loop decides nothing and this alone gives the answer: an
    // empty object is not frozen until preventExtensions is called on it, and is frozen
    // afterwards.
    return !o->IsExtensible();
}

void IsSealed(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (TZObjectBase* o = ObjectArgument(argc, args)) SetBool(result, AllRestricted(o, false));
}

void IsFrozen(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (TZObjectBase* o = ObjectArgument(argc, args)) SetBool(result, AllRestricted(o, true));
}

void IsExtensible(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (TZObjectBase* o = ObjectArgument(argc, args)) SetBool(result, o->IsExtensible());
}

void ToLocaleString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    TZObjectBase* object = AsObject(self);
    ScriptValue f;
    // The lookup follows the prototype chain, so a toString defined by the object or a nearer
    // prototype is used in place of the one on Object.prototype. It is called on the same object
    // without arguments.
    JS_Object_GetProperty(object, &f, "toString");
    if (Value_Kind(&f) != VALUE_OBJECT || !JS_IsCallable(&f)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    JS_Call(object, result, f.obj, 0, nullptr);
}

// The own property named by ToString of argument 0, through the first hook on self's chain.
ScriptValue OwnPropertyOfArgument(CInstance* self, int argc, ScriptValue* args) {
    ScriptValue undefined, name, property;
    Value_MakeUndefined(&undefined);
    Value_MakeUndefined(&name);
    JS_ToString(&name, argc > 0 ? &args[0] : &undefined);
    // Unset is the mark for "no such property", and both callers test for it.
    JS_MakeUnset(&property);
    const char* text = Value_StringText(&name);
    OwnProperty(AsObject(self), &property, text ? text : "");
    Value_Free(&name);
    return property;
}

void HasOwnProperty(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    const ScriptValue property = OwnPropertyOfArgument(self, argc, args);
    SetBool(result, Value_Kind(&property) != VALUE_UNSET);
}

void PropertyIsEnumerable(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    const ScriptValue property = OwnPropertyOfArgument(self, argc, args);
    const uint32_t kind = Value_Kind(&property);
    SetBool(result, kind != VALUE_UNSET && kind != VALUE_UNDEFINED && (property.flags & kValueEnumerable));
}

}  // namespace

void JS_Object_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    // Object(x) called without new: a missing, undefined or null argument gives a fresh empty
    // object, and anything else is converted, with a type error when the conversion reports
    // failure.
    if (argc > 0 && args[0].kind != VALUE_UNDEFINED && args[0].kind != VALUE_NULL) {
        if (JS_ToObjectBuiltin(result, self, other, argc, args) != 0) JS_ThrowTypeError("NoMessage");
        return;
    }
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
}

void JS_Object_Construct(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const uint32_t kind = argc > 0 ? Value_Kind(&args[0]) : VALUE_UNSET;
    switch (kind) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL:
            if (F_JS_ToObject(result, &args[0]) != 0) JS_ThrowTypeError("Could not convert argument to new Object");
            return;
        case VALUE_OBJECT:
            Value_Free(result);
            *result = args[0];
            return;
        // Takes the kinds not listed above, among them undefined, null and a missing argument,
        // which was counted as unset.
        default: JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr); return;
    }
}

void JS_Object_Put(TZObjectBase* object, const ScriptValue* value, const char* name, bool throwOnRefusal) {
    // An accessor reads through the ordinary hook as its getter's result, which would hide the
    // pair from the steps below: the stored value is looked for along the chain first, so a write
    // to an own or inherited accessor runs its setter.
    for (TZObjectBase* o = object; o; o = o->prototype) {
        ScriptValue* cell = JS_FindOwnCell(o, name);
        // An unset cell counts as absent, so the search goes on to the next prototype.
        if (!cell || Value_Kind(cell) == VALUE_UNSET) continue;
        // The nearest stored property decides. A data property hides an accessor further up the
        // chain, so the search ends and the ordinary write below takes over.
        if (!JS_IsAccessorPair(cell)) break;
        // Slot 0 of a pair holds the getter and slot 1 the setter. A pair without a setter drops
        // the write, or raises a type error when throwOnRefusal is set.
        ScriptValue* setter = JS_SlotCell(cell->obj, 1);
        if (!setter || Value_Kind(setter) != VALUE_ACCESSOR) {
            if (throwOnRefusal) JS_ThrowTypeError("NoMessage");
            return;
        }
        // The setter runs script that may redefine this very property, so the call works on copies
        // of the pair and the value and not on the live cell.
        ScriptValue pair = *cell;
        ScriptValue argument = *value;
        // The setter runs for the object written to, even when the pair was found on one of its
        // prototypes.
        JS_CallSetter(object, &argument, &pair);
        return;
    }
    if (!JS_Object_CanPut(object, name)) {
        if (throwOnRefusal) JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue own;
    JS_MakeUnset(&own);
    OwnProperty(object, &own, name);
    ScriptValue stored = *value;
    if (Value_Kind(&own) != VALUE_UNSET && !JS_IsAccessorPair(&own)) {
        // Overwriting keeps the attributes the property already has, so a non-enumerable property
        // stays non-enumerable; the flags that came with the value are discarded.
        stored.flags = own.flags;
        if (JS_ClassIs(object, "Array")) JS_Array_PutByName(object, &stored, name);
        else if (JS_ClassIs(object, "Arguments")) JS_Arguments_PutElement(object, &stored, name);
        else JS_Object_DefineOwnProperty(object, name, &stored, throwOnRefusal);
        return;
    }
    // The object has no own property of this name, even if a prototype has a data property. The
    // write creates one on the object itself with default attributes and leaves the prototype
    // unchanged.
    stored.flags = kValueNewVariableFlags;
    if (JS_ClassIs(object, "Array")) JS_Array_PutByName(object, &stored, name);
    else JS_Object_DefineOwnProperty(object, name, &stored, throwOnRefusal);
}

void JS_FromPropertyDescriptor(ScriptValue* result, const ScriptValue* property) {
    const uint32_t kind = Value_Kind(property);
    if (kind == VALUE_UNDEFINED || kind == VALUE_UNSET) {
        result->kind = VALUE_UNDEFINED;
        return;
    }
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
    TZObjectBase* descriptor = result->obj;
    // The value is taken by copy, so giving the field its own flags does not touch the attributes
    // of the property being described, which are still read further down.
    auto define = [descriptor](const char* name, ScriptValue v) {
        v.flags = kValueNewVariableFlags;
        JS_Object_DefineOwnProperty(descriptor, name, &v, false);
    };
    auto boolean = [](bool b) {
        ScriptValue v;
        Value_MakeBool(&v, b);
        return v;
    };
    if (JS_IsAccessorPair(property)) {
        for (int half = 0; half < 2; ++half) {
            ScriptValue* cell = JS_SlotCell(property->obj, half);
            ScriptValue function;
            // Halves are stored with the accessor kind, so the function is wrapped again as an
            // ordinary object value for script to use. A missing half becomes undefined: a getter
            // without a setter yields a function under "get" and undefined under "set".
            if (cell && Value_Kind(cell) == VALUE_ACCESSOR && cell->obj) JS_MakeObject(&function, cell->obj);
            else Value_MakeUndefined(&function);
            define(half == 0 ? "get" : "set", function);
        }
    } else {
        define("value", *property);
        // Only data properties get "value" and "writable"; accessors have "get" and "set" in their
        // place. The two fields after this branch are common to both.
        define("writable", boolean(property->flags & kValueWritable));
    }
    define("enumerable", boolean(property->flags & kValueEnumerable));
    define("configurable", boolean(property->flags & kValueConfigurable));
}

void JS_InitObject() {
    // Both objects are created up front because they refer to each other: the prototype through
    // its "constructor" member, the constructor through value slot 0.
    TZObjectBase* prototype = TZObjectBase_New(Code_Variable_InstanceCount(), VALUE_UNSET, false);
    TZObjectBase* constructor = TZObjectBase_New(Code_Variable_InstanceCount(), VALUE_UNSET, false);
    constructor->prototype = JS_FunctionPrototype();
    constructor->object_flags |= 1;
    constructor->class_name = "Function";
    // Calling Object(x) and using new Object(x) reach different routines, this one and the
    // "[[Construct]]" member set below. The pointers are stored untyped, so their signatures must
    // match what the calling code casts them to.
    JS_SetPointerMember(constructor, "[[Call_Cpp]]", reinterpret_cast<void*>(&JS_Object_Call));
    JS_SetPointerMember(constructor, "[[HasInstance]]", reinterpret_cast<void*>(&HasInstance));
    JS_SetNumberMember(constructor, "length", 0);
    JS_MakeObject(&g_constructorValue, constructor);

    prototype->object_flags |= 1;
    prototype->prototype = nullptr;
    prototype->class_name = "Object";
    JS_SetObjectMember(prototype, "constructor", constructor, kValueConfigurable | kValueWritable);
    JS_AddMethod(prototype, "toString", JS_ObjectPrototype_ToString, 0);
    JS_AddMethod(prototype, "toLocaleString", ToLocaleString, 0);
    JS_AddMethod(prototype, "valueOf", JS_ObjectPrototype_ValueOf, 0);
    JS_AddMethod(prototype, "hasOwnProperty", HasOwnProperty, 0);
    JS_AddMethod(prototype, "isPrototypeOf", JS_ObjectPrototype_IsPrototypeOf, 0);
    JS_AddMethod(prototype, "propertyIsEnumerable", PropertyIsEnumerable, 0);
    // Own-property lookups use the first hook found along the chain. Placing the default
    // operations on the prototype makes them reachable from objects that inherit from it, unless
    // something nearer supplies its own.
    prototype->get_own_property = JS_DefaultGetOwnProperty;
    JS_SetPointerMember(prototype, "[[DefineOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultDefineOwnProperty));
    JS_SetPointerMember(prototype, "[[Delete]]", reinterpret_cast<void*>(&JS_DefaultDelete));

    JS_SetObjectPrototype(prototype);
    // Function.prototype was made before this object existed, so its link is filled in now.
    // Through it functions also inherit hasOwnProperty, toString and the rest.
    if (TZObjectBase* functionPrototype = JS_FunctionPrototype()) functionPrototype->prototype = prototype;

    // Replaces the 0 stored earlier, so the constructor finally reports a length of 1.
    JS_SetNumberMember(constructor, "length", 1);
    const struct {
        const char* name;
        BuiltinFunctionPtr routine;
        int32_t length;
    } methods[] = {
        {"getPrototypeOf", GetPrototypeOf, 1},   {"getOwnPropertyDescriptor", GetOwnPropertyDescriptor, 2},
        {"getOwnPropertyNames", GetOwnPropertyNames, 1}, {"create", Create, 2},
        {"defineProperty", DefineProperty, 3},   {"defineProperties", DefinePropertiesMethod, 2},
        {"seal", Seal, 1},                       {"freeze", Freeze, 1},
        {"preventExtensions", PreventExtensions, 1}, {"isSealed", IsSealed, 1},
        {"isFrozen", IsFrozen, 1},               {"isExtensible", IsExtensible, 1},
        {"keys", Keys, 1},
    };
    for (const auto& m : methods) JS_AddMethod(constructor, m.name, m.routine, m.length);
    JS_SetPointerMember(constructor, "[[Construct]]", reinterpret_cast<void*>(&JS_Object_Construct));
    // Value slot 0 of a constructor holds its prototype object, the same place
    // JS_SetPrototypeCompanion uses for other functions.
    ScriptValue slot;
    JS_MakeObject(&slot, prototype, kValueConfigurable | kValueWritable);
    Value_CopyAssign(constructor->GetSlot(0), &slot);

    // Attributes 0 make the global "Object" neither writable, enumerable nor configurable. Without
    // a global object the constructor is built but not published under that name.
    if (TZObjectBase* global = Code_GlobalObject()) JS_SetObjectMember(global, "Object", constructor, 0);
}
