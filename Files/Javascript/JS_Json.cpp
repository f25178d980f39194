/*
 * Converts script values to json-c trees and back, and publishes the two directions as
 * JSON.stringify and JSON.parse. Going out, JS_ValueToJson and JS_ObjectToJson call each other and
 * report trouble through a shared failed flag; the built-in throws once the recursion has unwound
 * and the tree is released. Coming in, the tokener builds a tree first, and the JS_FromJson
 * functions then copy it into script objects. Whoever holds a tree's root frees the whole tree
 * with one json_object_put.
 */
#include "Files/Javascript/JS_Json.h"

#include <json-c/json.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Iterator.h"
#include "Files/Javascript/JS_Object.h"

namespace {

// Objects on the way down from the value being converted: a cycle or a nesting deeper than this
// fails the conversion instead of recursing without end.
constexpr size_t kMostDepth = 512;
// Holds just the objects on the current path, as JS_ObjectToJson pops what it pushed. An object
// that appears twice side by side, as in {a: x, b: x}, is therefore no cycle, while x reached from
// inside x is.
std::vector<TZObjectBase*> g_converting;

// json-c nests its parse no deeper than this.
constexpr int kParseDepth = 512;

}  // namespace

json_object* JS_ValueToJson(const ScriptValue* value, bool* failed) {
    switch (Value_Kind(value)) {
        case VALUE_REAL: return json_object_new_double(value->real);
        case VALUE_STRING: {
            const char* text = Value_StringText(value);
            return json_object_new_string(text ? text : "");
        }
        case VALUE_ARRAY: {
            json_object* array = json_object_new_array();
            const ValueArray* values = value->arr;
            // The rows are joined into one flat JSON array: rows of 2 and 3 items give 5 elements.
            for (int32_t row = 0; values && row < values->rowCount; ++row)
                for (int32_t k = 0; k < values->rows[row].length; ++k)
                    json_object_array_add(array, JS_ValueToJson(&values->rows[row].items[k], failed));
            return array;
        }
        case VALUE_PTR: {
            char text[32];
            snprintf(text, sizeof text, "%p", value->ptr);
            return json_object_new_string(text);
        }
        case VALUE_OBJECT: return JS_ObjectToJson(value, failed);
        case VALUE_INT32: return json_object_new_int(value->v32);
        // Keeps the low 32 bits: 4294967297, which is 2^32 + 1, is written as 1.
        case VALUE_INT64: return json_object_new_int(int32_t(uint32_t(uint64_t(value->v64))));
        case VALUE_BOOL: return json_object_new_boolean(value->real != 0.0);
        default: return nullptr;  // undefined and the rest: JSON null
    }
}

// On failure this still returns the part built so far, and the caller still has to release it. A
// null object pointer gives an empty JSON object.
json_object* JS_ObjectToJson(const ScriptValue* objectValue, bool* failed) {
    json_object* json = json_object_new_object();
    TZObjectBase* object = objectValue->obj;
    if (!object) return json;
    for (TZObjectBase* o : g_converting)
        if (o == object) *failed = true;
    // The flag is tested along with the depth, so a failure found anywhere earlier in the
    // conversion also stops this object before it is pushed.
    if (*failed || g_converting.size() >= kMostDepth) {
        *failed = true;
        return json;
    }
    g_converting.push_back(object);
    JS_PropertyIterator it;
    // followPrototypes keeps its default of false, which limits the walk to own properties.
    JS_PropertyIterator_Init(&it, object, kValueEnumerable);
    ScriptValue key;
    Value_MakeUndefined(&key);
    while (!*failed && JS_PropertyIterator_Next(&it, &key)) {
        const char* name = Value_StringText(&key);
        ScriptValue property;
        // The iterator hands out names without values, so the value is looked up by name.
        JS_Object_GetProperty(object, &property, name ? name : "");
        // The parent takes over the child's reference, which is why there is no put for the child
        // here.
        json_object_object_add(json, name ? name : "", JS_ValueToJson(&property, failed));
        Value_Free(&key);
    }
    Value_Free(&key);
    JS_PropertyIterator_Finish(&it);
    g_converting.pop_back();
    return json;
}

// The target must already hold a valid value, since most branches free it before writing. json-c
// represents JSON null as a null node, so a null pointer is ordinary input here. Booleans arrive
// as the numbers 1 and 0.
void JS_FromJsonValue(json_object* node, ScriptValue* target) {
    switch (node ? json_object_get_type(node) : json_type_null) {
        case json_type_object: JS_FromJsonObject(node, target); return;
        case json_type_array: JS_FromJsonArray(node, target); return;
        case json_type_null: Value_Free(target); return;
        case json_type_boolean:
            Value_Free(target);
            Value_MakeReal(target, json_object_get_boolean(node) ? 1 : 0);
            return;
        case json_type_double:
            Value_Free(target);
            Value_MakeReal(target, json_object_get_double(node));
            return;
        case json_type_int:
            Value_Free(target);
            Value_MakeReal(target, json_object_get_int(node));
            return;
        case json_type_string: Value_SetString(target, json_object_get_string(node)); return;
        default: return;
    }
}

void JS_FromJsonObject(json_object* node, ScriptValue* result) {
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
    TZObjectBase* object = result->obj;
    // json-c keeps one entry per key and the later one wins, so {"a":1,"a":2} reaches this loop as
    // a single a with value 2.
    json_object_object_foreach(node, key, child) {
        ScriptValue converted;
        Value_MakeUndefined(&converted);
        JS_FromJsonValue(child, &converted);
        object->SetMemberValue(key, &converted, kValueNewVariableFlags);
        Value_Free(&converted);
    }
}

void JS_FromJsonArray(json_object* node, ScriptValue* target) {
    const size_t n = json_object_array_length(node);
    // The Array gets its full length up front, so the loop below can write straight into the
    // element slots.
    if (!NewArrayObject(target, int32_t(n))) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    TZObjectBase* store = JS_ElementStore(target->obj);
    for (size_t i = 0; i < n; ++i) {
        ScriptValue* element = store->GetSlot(int32_t(i));
        // Gives the slot a defined value first, because the conversion frees its target before
        // storing.
        Value_MakeUndefined(element);
        JS_FromJsonValue(json_object_array_get_idx(node, i), element);
        // Set after the conversion, so the element ends with these attributes whatever the
        // conversion stored in it.
        element->flags = kValueWritable | kValueConfigurable;
    }
}

void JS_Json_Stringify(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue undefined;
    Value_MakeUndefined(&undefined);
    bool failed = false;
    // Without an argument undefined is converted, which gives a null tree; json-c prints that as
    // null and its put accepts it.
    json_object* json = JS_ValueToJson(argc > 0 ? &args[0] : &undefined, &failed);
    if (failed) {
        json_object_put(json);
        JS_ThrowTypeError("NoMessage");
        return;
    }
    // The text belongs to the tree, so the tree may be released only after the text has been
    // stored in the result.
    Value_SetString(result, json_object_to_json_string(json));
    json_object_put(json);
}

void JS_Json_Parse(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue undefined, text;
    Value_MakeUndefined(&undefined);
    Value_MakeUndefined(&text);
    const int status = JS_ToString(&text, argc > 0 ? &args[0] : &undefined);
    if (status == 2) return;
    if (status == 1) {
        JS_ThrowTypeError("Could not convert JSON.parse argument to string before parsing");
        return;
    }
    const char* source = Value_StringText(&text);
    if (!source) source = "";
    const int length = int(strlen(source));
    json_tokener* tokener = json_tokener_new_ex(kParseDepth);
    // The terminator goes to the tokener too: without it a text that is a bare number, true or
    // null at its very end is taken as unfinished.
    json_object* tree = json_tokener_parse_ex(tokener, source, length + 1);
    const json_tokener_error error = json_tokener_get_error(tokener);
    const size_t offset = json_tokener_get_parse_end(tokener);
    json_tokener_free(tokener);
    // Tested before the error code so that a bad character inside the text is reported with its
    // position: {} x stops at 3 of 4. A lone { stops at 1 of 1 and gets the general message
    // further down.
    if (offset < size_t(length)) {
        json_object_put(tree);
        char message[1024];
        snprintf(message, sizeof message, "JSON.parse - unexpected non-whitespace character at pos %d of input",
                 int(offset));
        Value_Free(&text);
        JS_ThrowSyntaxError(message);
        return;
    }
    Value_Free(&text);
    if (error != json_tokener_success) {
        json_object_put(tree);
        JS_ThrowSyntaxError("JSON.parse - error parsing input data");
        return;
    }
    // For the text null the tree is a null pointer with no error set, and the conversion takes it
    // as JSON null.
    JS_FromJsonValue(tree, result);
    json_object_put(tree);
}

void JS_InitJSON() {
    ScriptValue v;
    Value_MakeUndefined(&v);
    JS_NewPlainObject(&v, nullptr, nullptr, 0, nullptr);
    JS_AddMethod(v.obj, "parse", JS_Json_Parse, 0);
    JS_AddMethod(v.obj, "stringify", JS_Json_Stringify, 0);
    if (TZObjectBase* global = Code_GlobalObject()) JS_SetObjectMember(global, "JSON", v.obj, 0);
}
