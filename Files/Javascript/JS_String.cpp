/*
 * Builds String objects and turns code units into text. JS_String_Construct stores the text twice,
 * as a string value and as an owned UTF-16 copy, and adds an undefined placeholder for each index.
 * JS_String_GetOwnProperty later meets such a placeholder, takes the unit from the UTF-16 copy and
 * answers with a shared string out of g_characters, which CharacterString fills on demand through
 * JS_String_FromCharCode.
 */
#include "Files/Javascript/JS_String.h"
#include "Platform/ModuleState.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_UTF16.h"

namespace {

// The one-character strings that String objects answer index names with. Own-property answers
// take no reference, so each text is kept here for the rest of the run, one per code unit.
SharedString* g_characters[0x10000] = {};

SharedString* CharacterString(uint16_t unit) {
    if (!g_characters[unit]) {
        ScriptValue code, character;
        Value_MakeReal(&code, unit);
        Value_MakeUndefined(&character);
        JS_String_FromCharCode(&character, nullptr, nullptr, 1, &code);
        g_characters[unit] = character.str;  // the reference is the table's
    }
    return g_characters[unit];
}

}  // namespace

// Drops the table's reference to each cached text and clears the entry, so the next lookup builds
// it anew.
void JS_String_Reset() {
    for (SharedString*& text : g_characters) {
        if (text) String_Release(text);
        text = nullptr;
    }
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelJavascript, JS_String_Reset);
}  // namespace

C_UTF16String* JS_StringObjectUnits(TZObjectBase* object) {
    ScriptValue* member = object ? JS_FindMember(object, "[[PrimitiveValue_UTF16]]") : nullptr;
    if (!member || Value_Kind(member) != VALUE_PTR) return nullptr;
    // The cast goes through COwnedObject because JS_String_Construct stored the pointer as that
    // type; casting straight from void could give a wrong address.
    return static_cast<C_UTF16String*>(static_cast<COwnedObject*>(member->ptr));
}

void JS_String_Construct(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
    TZObjectBase* object = result->obj;
    object->class_name = "String";
    object->prototype = JS_BuiltinPrototype(kJSProtoString);
    object->get_own_property = JS_String_GetOwnProperty;
    ScriptValue text;
    Value_MakeUndefined(&text);
    if (argc > 0) {
        // Status 1 becomes a TypeError here, while 2 returns without throwing from here.
        const int status = JS_ToString(&text, &args[0]);
        if (status == 2) return;
        if (status == 1) {
            JS_ThrowTypeError("Could not convert argument to a string in new String");
            return;
        }
    } else {
        Value_SetString(&text, "");
    }
    // utf8 points into text, which is why text is freed last.
    const char* utf8 = Value_StringText(&text);
    JS_StoreProperty(object, "[[PrimitiveValue]]", &text, 0);
    auto* units = new C_UTF16String(utf8 ? utf8 : "");
    JS_SetPointerMember(object, "[[PrimitiveValue_UTF16]]", static_cast<COwnedObject*>(units), kValueOwnsPointer);
    ScriptValue undefined;
    Value_MakeUndefined(&undefined);
    // Each code unit gets an undefined member named by its index. For "ab" these are "0" and "1";
    // reading "1" finds the undefined member, falls through in JS_String_GetOwnProperty and yields
    // units[1], the "b".
    for (int32_t i = 0; i < units->count; ++i) {
        char name[16];
        snprintf(name, sizeof name, "%d", i);
        JS_StoreProperty(object, name, &undefined, kValueNewVariableFlags);
    }
    JS_SetNumberMember(object, "length", units->count);
    Value_Free(&text);
}

void JS_String_Call(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc == 0 || Value_Kind(&args[0]) == VALUE_UNSET) {
        Value_SetString(result, "");
        return;
    }
    if (JS_ToString(result, &args[0]) == 1) JS_ThrowTypeError("NoMessage");
}

void JS_String_GetOwnProperty(TZObjectBase* object, ScriptValue* out, const char* name) {
    if (ScriptValue* member = JS_FindMember(object, name)) {
        *out = *member;
        // A member with a real value, such as length, wins. Undefined may be an index placeholder,
        // so the search goes on.
        if (Value_Kind(out) != VALUE_UNDEFINED) return;
    }
    const int32_t slot = Code_Variable_Find(object, name);
    if (slot >= 0) {
        ScriptValue* cell = JS_SlotCell(object, slot);
        if (cell && Value_Kind(cell) != VALUE_UNDEFINED && Value_Kind(cell) != VALUE_UNSET) {
            *out = *cell;
            return;
        }
    }
    // Only canonical non-negative decimal names are indexes.
    ScriptValue nameValue;
    Value_MakeUndefined(&nameValue);
    Value_SetString(&nameValue, name);
    const double integer = JS_ToInteger(&nameValue);
    Value_Free(&nameValue);
    const int32_t n = std::fabs(integer) < 2147483648.0 ? int32_t(integer) : 0;
    char canonical[16];
    snprintf(canonical, sizeof canonical, "%lld", llabs(static_cast<long long>(n)));
    // A name is an index when printing its number gives the same text back. "01" and "-1" both
    // print as "1" and "abc" prints as "0", so all three answer unset. A number outside 32 bits
    // was turned into 0 and fails the same way.
    if (strcmp(canonical, name) != 0) {
        JS_MakeUnset(out);
        return;
    }
    C_UTF16String* units = JS_StringObjectUnits(object);
    if (units && n < units->count) {
        out->str = CharacterString(units->units[n]);
        out->flags = kValueEnumerable;
        out->kind = VALUE_STRING;
        return;
    }
    // An index past the end answers undefined, unlike the unset answer for a name that is no
    // index.
    Value_MakeUndefined(out);
}

double JS_ToUint16(const ScriptValue* value) {
    const double d = JS_NumberOf(value);
    if (std::isnan(d) || std::isinf(d) || d == 0.0) return 0.0;
    const double t = std::trunc(d);
    if (std::fabs(t) >= 9223372036854775808.0) return 0.0;
    // Going through int64_t keeps the conversion defined, and the cut to 16 bits wraps: 65537
    // becomes 1 and -1 becomes 65535.
    return double(uint16_t(uint64_t(int64_t(t))));
}

void JS_String_FromCharCode(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    std::vector<uint16_t> units;
    for (int i = 0; i < argc; ++i) units.push_back(uint16_t(JS_ToUint16(&args[i])));
    std::vector<char> text(size_t(argc) * 6 + 1, '\0');
    char* at = text.data();
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size()) {
            const uint32_t next = units[i + 1];
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // The pair 0xD83D, 0xDE00 gives 0x10000 + 61 * 1024 + 512 = 0x1F600, and both
                // units are consumed.
                cp = 0x10000 + (cp - 0xD800) * 1024 + (next - 0xDC00);
                ++i;
            } else {
                continue;  // the high surrogate is dropped; the next unit is read on its own
            }
        }
        // The result is a zero-terminated string, so a zero unit ends it: codes 65, 0, 66 give
        // "A".
        if (cp == 0) break;
        at += JS_WriteUTF8(at, cp);
    }
    *at = '\0';
    Value_SetString(result, text.data());
}
