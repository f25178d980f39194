#include "Files/Javascript/JS_Helpers.h"

#include <cstring>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Object.h"

namespace {

// The first helpers write only the payload and the kind: the flags word stays the caller's.
void SetObjectKeepingFlags(ScriptValue* result, void* object) {
    result->obj = static_cast<TZObjectBase*>(object);
    result->kind = VALUE_OBJECT;
}

}  // namespace

void F_JS_This(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    SetObjectKeepingFlags(result, self);
}

void F_JS_Other(ScriptValue* result, CInstance*, CInstance* other, int, ScriptValue*) {
    SetObjectKeepingFlags(result, other);
}

void F_JS_Null(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    result->v64 = 0;
    result->kind = VALUE_NULL;
}

void F_JS_GlobalScope(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    SetObjectKeepingFlags(result, Code_GlobalObject());
}

void F_JS_NewProperty(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* pair = TZObjectBase_New(2, VALUE_UNSET, false);
    pair->object_kind = kObjectKindAccessorPair;
    // Argument 1 is the getter, argument 0 the setter; what is no function leaves its half empty.
    const int sources[2] = {1, 0};
    for (int half = 0; half < 2; ++half) {
        const int n = sources[half];
        if (n >= argc || !JS_IsCallable(&args[n])) continue;
        ScriptValue* cell = pair->GetSlot(half);
        cell->obj = args[n].obj;
        cell->flags = 0;
        cell->kind = VALUE_ACCESSOR;
    }
    SetObjectKeepingFlags(result, pair);
}

void F_JS_TypeOf(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* text;
    switch (Value_Kind(&args[0])) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64: text = "number"; break;
        case VALUE_STRING: text = "string"; break;
        case VALUE_UNDEFINED:
        case VALUE_UNSET: text = "undefined"; break;
        case VALUE_OBJECT: text = JS_IsCallable(&args[0]) ? "function" : "object"; break;
        case VALUE_NULL: text = "object"; break;
        case VALUE_BOOL: text = "boolean"; break;
        default: text = "[[unknown]]"; break;
    }
    Value_SetString(result, text);
}

void F_JS_Error(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* text = Arg_String(args, 0);
    Script_Error("%s", text ? text : "");
}

bool JS_StrictEquals(const ScriptValue* a, const ScriptValue* b) {
    const uint32_t kind = Value_Kind(a);
    if (kind != Value_Kind(b)) return false;
    switch (kind) {
        case VALUE_UNDEFINED:
        case VALUE_NULL: return true;
        case VALUE_REAL:
        case VALUE_BOOL: return a->real == b->real;
        case VALUE_STRING: {
            const char* x = Value_StringText(a);
            const char* y = Value_StringText(b);
            return strcmp(x ? x : "", y ? y : "") == 0;
        }
        case VALUE_OBJECT: return a->obj == b->obj;
        default: return false;
    }
}

bool JS_IsPrimitive(const ScriptValue* value) {
    switch (Value_Kind(value)) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_UNDEFINED:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_NULL:
        case VALUE_BOOL: return true;
        default: return false;
    }
}

bool JS_IsNonFinite(const ScriptValue* value) {
    constexpr uint64_t kExponent = 0x7FF0000000000000ull;
    return (uint64_t(value->v64) & kExponent) == kExponent;
}
