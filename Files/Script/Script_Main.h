// Scripts, the game's named functions: the script table (SCPT), the game's global initialisation
// code (GLOB), the preparation step that binds the scripts and runs that code, and Script_Run,
// through which the engine runs a script by index with arguments and a result.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_Value.h"

class CCode;
class CStream;
struct CodeEntry;
struct GameChunk;

class CScript {
public:
    explicit CScript(const char* name);
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Fills the script from its SCPT record (offset from the start of the file); false, with the
    // data reported as malformed, when the record does not hold together.
    bool LoadFromChunk(const GameChunk& chunk, uint32_t recordOffset);
    // Compiled code: binds the code-table entry. Bytecode: makes the code record.
    bool Compile();
    CCode* GetCode() const { return code; }
    // A new memory-manager text: the stored text, the unscrambled stream, or "".
    char* GetText() const;

    CStream* stream = nullptr;        // scrambled source text, owned
    CCode* code = nullptr;            // bytecode only, owned
    const CodeEntry* entry = nullptr; // compiled only
    int32_t codeIndex = -1;           // compiled and bytecode scripts
    char* text = nullptr;             // scripts in source form, owned
    const char* name = nullptr;       // in the game data
    int32_t word = 0;
};

void Script_Clear();
// The SCPT reader.
bool Script_Load(const GameChunk& chunk);
// GLOB: the code indices of the global initialisation code, checked against the code table.
bool Script_LoadGlobalCode(const GameChunk& chunk);
int32_t Script_GlobalCodeCount();
// Compiles every script, then runs every global initialisation code once with the
// global-variables object as self and other. A script that does not compile is a fatal error.
bool Script_Prepare();
void Script_FreeAll();

int32_t Script_Count();
bool Script_Exists(int32_t index);
CScript* Script_Get(int32_t index);
// "<undefined>" outside the table or for an empty slot.
const char* Script_GetName(int32_t index);
// The highest index whose script has exactly that name, or -1.
int32_t Script_Find(const char* name);

// Runs script index with n arguments (an array of n values, or null for none). The callee
// consumes the arguments: each is released and left undefined. False when there is no such
// script or bytecode failed (its text is then the last script error).
bool Script_Run(int32_t index, CInstance* self, CInstance* other, int32_t argc, ScriptValue* result,
                ScriptValue* args);
// The arguments of the script that runs now and their count (argument_count).
int32_t Script_GetArguments(ScriptValue** values);
void Script_SetArgumentCount(int32_t count);
// Makes `values` the running script's arguments (the interpreter's calls).
void Script_SetArguments(ScriptValue* values, int32_t count);
// The text of the last bytecode failure ("In script %s:\n%s"), null before any.
const char* Script_GetLastError();

// The script built-ins of the resource group: script_exists, script_get_name, script_name,
// script_get_text and script_execute.
void Script_RegisterFunctions();
