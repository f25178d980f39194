// The Boolean and Number objects that wrap a primitive value.
#include <cmath>

#include "Files/Code/Code_Object.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Object.h"

// Makes a plain object into a Boolean by giving it the prototype, the class name and a
// "[[PrimitiveValue]]" property that holds the value. Without an argument the value is false.
void JS_Boolean_Construct(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const bool value = argc > 0 && JS_ToBoolean(&args[0]);
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
    TZObjectBase* object = result->obj;
    object->prototype = JS_BuiltinPrototype(kJSProtoBoolean);
    object->object_flags |= 1;
    object->class_name = "Boolean";
    ScriptValue primitive;
    Value_MakeBool(&primitive, value);
    JS_StoreProperty(object, "[[PrimitiveValue]]", &primitive, 0);
    JS_SetPrototypeCompanion(object);
}

// Follows the scheme of JS_Boolean_Construct and keeps its number under the same property name.
void JS_Number_Construct(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
    TZObjectBase* object = result->obj;
    object->class_name = "Number";
    object->prototype = JS_BuiltinPrototype(kJSProtoNumber);
    ScriptValue primitive;
    // Set before the conversion so that a call without arguments stores 0.
    Value_MakeReal(&primitive, 0.0);
    // A failed conversion leaves its exception pending; the object is made all the same.
    if (argc > 0) JS_ToNumber(&primitive, &args[0]);
    JS_StoreProperty(object, "[[PrimitiveValue]]", &primitive, 0);
}
