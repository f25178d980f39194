// String objects: a string value wrapped with its UTF-16 copy, answering index names with its
// characters; the String constructor and String.fromCharCode.
#pragma once

#include "Files/Code/Code_Value.h"

class TZObjectBase;
class C_UTF16String;

void JS_String_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_String_GetOwnProperty(TZObjectBase* object, ScriptValue* out, const char* name);
void JS_String_FromCharCode(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// ToUint16 of a value.
double JS_ToUint16(const ScriptValue* value);
// The UTF-16 copy a String object keeps, null for other objects.
C_UTF16String* JS_StringObjectUnits(TZObjectBase* object);

void JS_String_Reset();
