/*
 * Holds named constants in two parallel arrays that grow by one entry per addition and are
 * searched from the newest end. The load flags must be set before Code_Constant_Init, which adds
 * the built-in constants they permit and then the platform's; Code_Constant_Prepare appends those
 * of the game's options. Constant_Find asks the installed resource finders before the table, while
 * the look-ups that ignore case use the table alone.
 */
#include "Files/Code/Code_Constant.h"
#include "Platform/ModuleState.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Base/Message.h"
#include "Files/Code/Code_ConstantTable.h"
#include "Files/Option/Option_Main.h"
#include "Platform/MemoryManager.h"

namespace {

// names[i] and values[i] form one constant, and the table owns both. A null names pointer marks
// the empty table.
struct ConstantTable {
    int32_t count = 0;
    char** names = nullptr;
    ScriptValue* values = nullptr;
};
ConstantTable g_constants;

// With these defaults, the version-gated constants are left out and the external-gated ones are
// registered.
struct LoadFlags {
    bool ideVersion2 = false;
    bool withholdExternal = false;
};
LoadFlags g_loadFlags;

// The resource tables lie above the execution core; start-up installs their finders in order.
const ConstantResourceFinder* g_finders = nullptr;
int32_t g_finderCount = 0;

// Every byte of value 32 or below, or 128 or above, leaves both ends.
std::string Trim(const char* text) {
    std::string s = text ? text : "";
    // The cast makes the comparison independent of whether plain char is signed on the platform.
    auto cut = [](char c) { return uint8_t(c) <= 32 || uint8_t(c) >= 128; };
    size_t start = 0;
    while (start < s.size() && cut(s[start])) ++start;
    size_t end = s.size();
    while (end > start && cut(s[end - 1])) --end;
    // Inner bytes stay, so " a b " becomes "a b". If every byte is cut, start equals end and the
    // result is empty, which Constant_IsValidName refuses.
    return s.substr(start, end - start);
}

// The first finder that knows the name wins, so the order of the array sets the priority. Index 0
// is a valid hit.
int32_t FindResource(const char* name) {
    for (int32_t i = 0; i < g_finderCount; ++i) {
        int32_t index = g_finders[i](name);
        if (index >= 0) return index;
    }
    return -1;
}

}  // namespace

void Constant_SetResourceFinders(const ConstantResourceFinder* finders, int32_t count) {
    g_finders = finders;
    // A null array forces the count to 0, so the search loop never reads through the null pointer.
    g_finderCount = finders ? count : 0;
}

namespace {
const bool kConstantSetResourceFindersListed = Module_RegisterHook("Constant_SetResourceFinders",
    [] { return g_finders != nullptr; });
}  // namespace

// The value must not lie inside the table itself, for example a Constant_Lookup result, because
// the resize can move the array before the value is read.
void Constant_Add(const char* name, const ScriptValue* value) {
    const int32_t n = g_constants.count + 1;
    g_constants.names = static_cast<char**>(
        MemoryManager_Realloc_Here(g_constants.names, uint32_t(n) * uint32_t(sizeof(char*))));
    g_constants.values = static_cast<ScriptValue*>(
        MemoryManager_Realloc_Here(g_constants.values, uint32_t(n) * uint32_t(sizeof(ScriptValue))));
    ScriptValue* slot = &g_constants.values[n - 1];
    // Value_CopyAssign releases its destination first, so the new slot has to hold a valid value
    // before the copy.
    Value_MakeReal(slot, 0.0);
    Value_CopyAssign(slot, value);
    g_constants.names[n - 1] = String_Copy(name ? name : "");
    // The count rises last, when both the name and the value of the entry are in place.
    g_constants.count = n;
}

void Constant_AddReal(const char* name, double value) {
    ScriptValue v;
    Value_MakeReal(&v, value);
    Constant_Add(name, &v);
}

bool Constant_Find(const char* name, ScriptValue* out) {
    // out is released here, so the caller must pass an initialised value. The -1 stored next is
    // what remains after a miss.
    Value_Free(out);
    Value_MakeReal(out, -1.0);
    if (!name) return false;
    int32_t resource = FindResource(name);
    if (resource >= 0) {
        Value_MakeReal(out, double(resource));
        return true;
    }
    for (int32_t i = g_constants.count - 1; i >= 0; --i) {
        if (strcmp(g_constants.names[i], name) == 0) {
            Value_CopyAssign(out, &g_constants.values[i]);
            return true;
        }
    }
    return false;
}

bool Constant_IsValidName(const char* name) {
    if (!name || !*name) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0])) return false;
    for (const char* p = name + 1; *p; ++p) {
        if (!letter(*p) && !(*p >= '0' && *p <= '9')) return false;
    }
    return true;
}

const ScriptValue* Constant_Lookup(const char* name) {
    if (!name) return nullptr;
    // From the newest back, so a name defined twice finds its later definition.
    for (int32_t i = g_constants.count - 1; i >= 0; --i) {
        if (strcasecmp(g_constants.names[i], name) == 0) return &g_constants.values[i];
    }
    return nullptr;
}

bool Constant_FindNoCase(const char* name, ScriptValue* out) {
    Value_Free(out);
    Value_MakeReal(out, -1.0);
    // A null name needs no test here, as Constant_Lookup answers it with null.
    const ScriptValue* found = Constant_Lookup(name);
    if (!found) return false;
    Value_CopyAssign(out, found);
    return true;
}

bool Constant_Define(const char* name, const char* /*valueText*/) {
    const std::string trimmed = Trim(name);
    if (!Constant_IsValidName(trimmed.c_str())) {
        char text[1024];
        snprintf(text, sizeof text, "Constant name %s  is not valid.", trimmed.c_str());
        ShowMessage(text);
        return false;
    }
    // Compiled code has the values built in; the table entry holds the number 0.
    Constant_AddReal(trimmed.c_str(), 0.0);
    return true;
}

int32_t Constant_Count() { return g_constants.count; }

const char* Constant_Name(int32_t index) {
    return index >= 0 && index < g_constants.count ? g_constants.names[index] : nullptr;
}

void Code_Constant_SetLoadFlags(bool ideVersion2, bool withholdExternal) {
    g_loadFlags.ideVersion2 = ideVersion2;
    g_loadFlags.withholdExternal = withholdExternal;
}

void Code_Constant_Init() {
    for (int32_t i = 0; i < kBuiltinConstantCount; ++i) {
        const BuiltinConstant& c = kBuiltinConstants[i];
        // A skipped constant gets no entry at all: look-ups by its name miss and Constant_Count is
        // lower.
        if (c.gate == kConstantVersionGated && !g_loadFlags.ideVersion2) continue;
        if (c.gate == kConstantExternalGated && g_loadFlags.withholdExternal) continue;
        Constant_AddReal(c.name, c.value);
    }
    Platform_RegisterConstants();
}

bool Code_Constant_Prepare() {
    for (int32_t i = 0; i < Option_ConstantCount(); ++i) {
        // Constants added before an invalid name stay in the table. A game constant with the name
        // of a built-in one hides it, since searches start at the newest entry.
        if (!Constant_Define(Option_ConstantName(i), Option_ConstantValue(i))) return false;
    }
    return true;
}

void Constant_FreeAll() {
    if (!g_constants.names) return;
    for (int32_t i = 0; i < g_constants.count; ++i) {
        Mem_Free(g_constants.names[i]);
        Value_Free(&g_constants.values[i]);
    }
    MemoryManager_Free(g_constants.names);
    MemoryManager_Free(g_constants.values);
    // Back to null pointers and a count of 0, so a second call returns at once and a later
    // Constant_Add starts a fresh table.
    g_constants = ConstantTable{};
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelCode, Constant_FreeAll);
}  // namespace
