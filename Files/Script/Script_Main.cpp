/*
 * Keeps the game's scripts, their names and the arguments of the running script in one table,
 * g_scripts. Script_Load fills it from a chunk of the game file and Script_LoadGlobalCode notes
 * which code entries are global; Script_Prepare then binds each script to its code and runs the
 * global entries. Script_Run calls a script by index, through its code object or a linked
 * function, and puts the outer script's arguments back afterwards, so scripts can call one
 * another.
 */
#include "Files/Script/Script_Main.h"

#include <cstdio>
#include <cstring>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Bound.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_Header.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"
#include "Platform/cARRAY_CLASS.h"

namespace {

// The seed with which script texts are scrambled in a stream.
constexpr int32_t kScriptScrambleSeed = 0x2B9A3F61;

// The arguments pointer is borrowed from whoever called the running script and is not freed as a
// block here. globalCode and lastError are owned and are released in Script_FreeAll.
struct ScriptTable {
    cARRAY_CLASS<CScript> scripts;
    cARRAY_MEMORY<char> names;
    int32_t* globalCode = nullptr;
    int32_t globalCount = 0;
    ScriptValue* arguments = nullptr;
    int32_t argumentCount = 0;
    SharedString* lastError = nullptr;
    // Points only at string literals, so unlike lastError it is never released.
    const char* lastCompileError = "";
};
ScriptTable g_scripts;

int32_t Length() { return g_scripts.scripts.length; }

}  // namespace

// ---------------------------------------------------------------------------------------------

void* CScript::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
// Pairs with the operator new above: the block came from the memory manager and has to go back
// there.
void CScript::operator delete(void* block) { MemoryManager_Free(block); }

CScript::CScript(const char* scriptName) : name(scriptName) {}

// The name is not freed, because the script does not own it; after loading it is a pointer
// obtained from the game data. The text is the script's own copy.
CScript::~CScript() {
    delete stream;
    delete code;
    Mem_Free(text);
}

// A record is two 32-bit words: a reference to the name at +0, and at +4 either a code index or a
// text reference, depending on Code_GameHasCode. After a false result the script may be half
// filled, so the caller has to discard it.
bool CScript::LoadFromChunk(const GameChunk& chunk, uint32_t recordOffset) {
    uint32_t nameReference = 0, second = 0;
    if (!GameData_U32(recordOffset, &nameReference) || !GameData_U32(recordOffset + 4, &second)) {
        GameData_Malformed(chunk.tag, "the script record at %u runs past the file", recordOffset);
        return false;
    }
    bool valid = false;
    const char* recordName = GameData_String(nameReference, &valid);
    if (!valid) {
        GameData_Malformed(chunk.tag, "the script record at %u has no text for its name", recordOffset);
        return false;
    }
    name = recordName;
    // Drops everything from an earlier load, so loading into the same object neither leaks nor
    // leaves an old entry behind.
    delete stream;
    stream = nullptr;
    delete code;
    code = nullptr;
    entry = nullptr;
    Mem_Free(text);
    text = nullptr;
    word = 0;
    if (Code_GameHasCode()) {
        codeIndex = int32_t(second);
        if (!Code_IndexIsValid(codeIndex, false)) {
            GameData_Malformed(chunk.tag, "script %s names the code %d of %d", name ? name : "", codeIndex,
                               Code_IndexCount());
            return false;
        }
        return true;
    }
    // Source form: the second word is the script's text.
    const char* source = GameData_String(second, &valid);
    if (!valid) {
        GameData_Malformed(chunk.tag, "script %s: its text reference %u is not a text", name ? name : "", second);
        return false;
    }
    // Copied because the destructor frees this text, while the source string belongs to the game
    // data.
    text = String_Copy(source ? source : "");
    return true;
}

// Binds the script to existing code and translates nothing. Linked code sets entry, otherwise a
// CCode is made for codeIndex; Script_Run picks its way of calling by which of the two is present.
bool CScript::Compile() {
    if (Code_IsCompiled() && CodeLink_Get()) {
        // The entry is not checked here. If it is null, Script_Run runs nothing and still reports
        // success.
        entry = CodeLink_Entry(codeIndex);
        return true;
    }
    if (!Code_BytecodePresent()) {
        g_scripts.lastCompileError = "No code records for the script";
        return false;
    }
    delete code;
    code = new CCode(codeIndex, 0);
    return true;
}

// The caller owns the returned block and must free it, even when the script has no text. A plain
// text is preferred; without one, the scrambled stream is descrambled and read from its start.
char* CScript::GetText() const {
    if (text) return String_Copy(text);
    if (!stream) return String_Copy("");
    CStream copy;
    copy.AttachBlock(stream, 0, false);
    copy.Descramble(kScriptScrambleSeed, 0, -1);
    copy.SetPosition(0);
    char* read = copy.ReadString();
    return read ? read : String_Copy("");
}

// ---------------------------------------------------------------------------------------------

void Script_Clear() {
    g_scripts.scripts.SetLength(0);
    g_scripts.names.SetLength(0);
}

bool Script_Load(const GameChunk& chunk) {
    Script_Clear();
    uint32_t count = 0;
    if (!chunk.ListCount("script", 1u << 20, &count)) return false;
    g_scripts.scripts.SetLength(int32_t(count));
    g_scripts.names.SetLength(int32_t(count));
    // All slots are emptied first, so one that is skipped below, or not reached after a failure,
    // reads as "no script".
    for (int32_t i = 0; i < int32_t(count); ++i) {
        g_scripts.scripts[i] = nullptr;
        g_scripts.names[i] = nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t reference = chunk.ListEntry(i);
        // A zero reference leaves its slot empty instead of closing the gap, so the later scripts
        // keep their indices from the file.
        if (reference == 0) continue;
        auto* script = new CScript(nullptr);
        if (!script->LoadFromChunk(chunk, reference)) {
            delete script;
            return false;
        }
        g_scripts.scripts[int32_t(i)] = script;
        Mem_Free(g_scripts.names[int32_t(i)]);
        g_scripts.names[int32_t(i)] = String_Copy(script->name ? script->name : "");
    }
    return true;
}

bool Script_LoadGlobalCode(const GameChunk& chunk) {
    MemoryManager_Free(g_scripts.globalCode);
    g_scripts.globalCode = nullptr;
    g_scripts.globalCount = 0;
    uint32_t count = 0;
    // The count is at 0 and the indices follow from 4, so a count of 3 has them at 4, 8 and 12.
    // This check ties the count to the chunk's size before count * 4 is used for the allocation.
    if (!chunk.U32(0, &count) || !chunk.HasWords(4, count)) {
        GameData_Malformed(chunk.tag, "the count %u does not fit in the chunk", count);
        return false;
    }
    if (count == 0) return true;
    auto* codes = static_cast<int32_t*>(MemoryManager_Alloc(count * 4, __FILE__, __LINE__, false));
    for (uint32_t i = 0; i < count; ++i) {
        chunk.I32(4 + i * 4, &codes[i]);
        if (!Code_IndexIsValid(codes[i], false)) {
            GameData_Malformed(chunk.tag, "global code %u names code %d of %d", i, codes[i], Code_IndexCount());
            MemoryManager_Free(codes);
            return false;
        }
    }
    // Stored only after each index has been checked; a bad one frees the local array and leaves
    // the table with no global code.
    g_scripts.globalCode = codes;
    g_scripts.globalCount = int32_t(count);
    return true;
}

int32_t Script_GlobalCodeCount() { return g_scripts.globalCount; }

// All scripts are bound before any global code runs, so that code can already call them. The first
// script that fails to bind shows an error and ends the preparation with no global code run.
bool Script_Prepare() {
    for (int32_t i = 0; i < Length(); ++i) {
        CScript* script = g_scripts.scripts[i];
        if (!script || script->Compile()) continue;
        char message[1024];
        snprintf(message, sizeof message, "COMPILATION ERROR in Script: %s\n%s", script->name ? script->name : "",
                 g_scripts.lastCompileError);
        Error_Show(message, true);
        return false;
    }
    // The global-variables object is the self of global code (and of scripts that run on it).
    CInstance* global = Code_GlobalSelf();
    for (int32_t i = 0; i < g_scripts.globalCount; ++i) {
        CCode code(g_scripts.globalCode[i], 0);
        ScriptValue result;
        Value_MakeUndefined(&result);
        Code_Run(global, global, &code, &result, nullptr);
        Value_Free(&result);
    }
    // In this mode the code of each script is also run once with the global object as self, after
    // the global code, and the results are thrown away. Scripts bound to a linked entry have no
    // CCode and are skipped.
    if (Code_UsesScriptObjects()) {
        for (int32_t i = 0; i < Length(); ++i) {
            CScript* script = g_scripts.scripts[i];
            if (!script || !script->code) continue;
            ScriptValue result;
            Value_MakeUndefined(&result);
            Code_Run(global, global, script->code, &result, nullptr);
            Value_Free(&result);
        }
    }
    return true;
}

// Pointers and counts are reset along with the memory, so a second call finds nothing left to
// free.
void Script_FreeAll() {
    Script_Clear();
    MemoryManager_Free(g_scripts.globalCode);
    g_scripts.globalCode = nullptr;
    g_scripts.globalCount = 0;
    if (g_scripts.lastError) String_Release(g_scripts.lastError);
    g_scripts.lastError = nullptr;
}

int32_t Script_Count() { return Length(); }

bool Script_Exists(int32_t index) { return g_scripts.scripts.Get(index) != nullptr; }

CScript* Script_Get(int32_t index) { return g_scripts.scripts.Get(index); }

// Never returns null, so the result can go straight into a format, as Script_Run does for its
// error text.
const char* Script_GetName(int32_t index) {
    if (!Script_Exists(index)) return "<undefined>";
    const char* name = g_scripts.names.Get(index);
    return name ? name : "<undefined>";
}

// Searches from the end, so a duplicate name gives the highest index: with the names a, b, a,
// looking for "a" gives 2. Empty slots are skipped, and -1 means not found.
int32_t Script_Find(const char* name) {
    if (!name) return -1;
    for (int32_t i = Length() - 1; i >= 0; --i) {
        const char* own = g_scripts.names.Get(i);
        if (Script_Exists(i) && own && strcmp(own, name) == 0) return i;
    }
    return -1;
}

int32_t Script_GetArguments(ScriptValue** values) {
    if (values) *values = g_scripts.arguments;
    return g_scripts.argumentCount;
}

void Script_SetArgumentCount(int32_t count) { g_scripts.argumentCount = count; }

void Script_SetArguments(ScriptValue* values, int32_t count) {
    g_scripts.arguments = values;
    g_scripts.argumentCount = count;
}

const char* Script_GetLastError() { return g_scripts.lastError ? g_scripts.lastError->text : nullptr; }

// Takes over the argument values: once the script is found, args[0] to args[argc - 1] are freed
// here whether it succeeds or not. With a missing script it returns false at once and they stay
// with the caller.
bool Script_Run(int32_t index, CInstance* self, CInstance* other, int32_t argc, ScriptValue* result,
                ScriptValue* args) {
    ScriptValue* savedArguments = g_scripts.arguments;
    const int32_t savedCount = g_scripts.argumentCount;
    CScript* script = Script_Get(index);
    if (!script) return false;
    // Null arguments force the count to 0, so the loops below never index a null pointer.
    if (!args) argc = 0;
    if (argc < 0) argc = 0;

    bool ok = true;
    g_scripts.arguments = args;
    g_scripts.argumentCount = argc;
    if (script->code) {
        // A script whose code is of this kind has nothing to execute; it counts as success and the
        // result is not written.
        if (script->code->kind != kCodeKindNone) {
            ok = Code_ExecuteValue(self, other, script->code, result, args);
            if (!ok) {
                char text[1024];
                const char* last = Error_GetLast();
                // The script's name goes in front of the last error, and the whole is cut to 1023
                // characters. It is kept in the table for Script_GetLastError.
                snprintf(text, sizeof text, "In script %s:\n%s", Script_GetName(index), last ? last : "");
                if (g_scripts.lastError) String_Release(g_scripts.lastError);
                g_scripts.lastError = SharedString_New(text);
            }
        }
    } else if (script->entry && script->entry->function) {
        // Linked functions take an array of pointers to the values. Up to 16 fit on the stack;
        // from 17 on, a block is allocated and freed after the call.
        ScriptValue* pointers[16];
        ScriptValue** argv = argc <= 16 ? pointers
                                        : static_cast<ScriptValue**>(MemoryManager_Alloc(
                                              uint32_t(argc) * sizeof(ScriptValue*), __FILE__, __LINE__, false));
        for (int32_t i = 0; i < argc; ++i) argv[i] = &args[i];
        ScriptValue scratch;
        Value_MakeUndefined(&scratch);
        // The function is given a place to write even if the caller wants no result; scratch then
        // receives the value and is freed right after.
        script->entry->function(self, other, result ? result : &scratch, argc, argc > 0 ? argv : nullptr);
        Value_Free(&scratch);
        if (argv != pointers) MemoryManager_Free(argv);
    }
    // The callee has consumed its arguments.
    for (int32_t i = 0; i < argc; ++i) Value_Free(&args[i]);
    // If a script with 2 arguments calls one with 1, the count is 1 during the inner call and 2
    // again from here, with the outer pointer restored too.
    g_scripts.arguments = savedArguments;
    g_scripts.argumentCount = savedCount;
    return ok;
}
