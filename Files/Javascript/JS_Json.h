// JSON and script objects: objects to json-c trees for JSON.stringify, parsed trees back to
// objects and Arrays for JSON.parse, and the JSON object itself.
#pragma once

#include "Files/Code/Code_Value.h"

struct json_object;

// A new json-c value of a script value (null for JSON null or kinds without a JSON form); a
// cyclic or too deeply nested object sets *failed.
json_object* JS_ValueToJson(const ScriptValue* value, bool* failed);
// The enumerable own properties of an object value as a json-c object.
json_object* JS_ObjectToJson(const ScriptValue* objectValue, bool* failed);

void JS_FromJsonValue(json_object* node, ScriptValue* target);
void JS_FromJsonObject(json_object* node, ScriptValue* result);
void JS_FromJsonArray(json_object* node, ScriptValue* target);

void JS_Json_Stringify(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Json_Parse(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_InitJSON();
