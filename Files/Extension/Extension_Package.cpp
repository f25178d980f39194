// The package model read from EXTN, its preparation into the DLL table, calls by extension id,
// and the initialisation and finalisation of every package file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Common.h"
#include "Platform/ModuleState.h"
#include "Files/Base/GameData.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Function.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Extension/Extension_Dll.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Script/Script_Main.h"
#include "Files/Support/Support_Paths.h"

namespace {

constexpr uint32_t kCallTypeC = 12;
constexpr uint32_t kTypeString = 1;
// Ids index tables that preparation allocates; a larger id in the file is malformed data.
constexpr uint32_t kMaxFunctionId = 100000;
// Small enough that a byte size of count * 4 cannot wrap in 32 bits: 2^20 entries take 4 MiB.
constexpr uint32_t kMaxListCount = 1u << 20;

struct CExtensionFunction {
    std::string name;
    std::string externalName;
    uint32_t callType = 0;
    uint32_t id = 0;
    int32_t argc = -1;
    // Preparation only asks whether a type equals kTypeString, so this default 2 is treated as a
    // non-text argument.
    uint32_t argTypes[kDllMaxArguments] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    uint32_t returnType = 2;
};

struct CExtensionConstant {
    std::string name;
    std::string value;
};

struct CExtensionFile {
    std::string fileName;
    uint32_t kind = 0;
    std::string initName;
    std::string finalName;
    std::vector<CExtensionFunction> functions;
    std::vector<CExtensionConstant> constants;  // none in the data file's layout
};

struct CExtensionPackage {
    std::string name;
    std::string second;
    std::string third;
    std::vector<CExtensionFile> files;
    bool present = true;  // false for an empty slot or a dropped package
};

struct ExtensionState {
    std::vector<CExtensionPackage> packages;
    // Indexed by function id; -1 where no function has that id.
    std::vector<int32_t> dllIndex;
    // 0 marks an id that preparation has defined; Extension_CallFunction refuses an id holding
    // anything else.
    std::vector<int32_t> implementation;
    // These point into the function lists inside packages, so those lists must not be resized or
    // destroyed while the pointers are in use.
    std::vector<const CExtensionFunction*> records;
    std::vector<int32_t> packageOf;
    bool callsDisabled = false;
};
ExtensionState g_ext;

// Reference 0 may fail to resolve and then means "no text", leaving out empty; any other
// unresolved reference is malformed data and fails the load.
bool Text(const GameChunk& chunk, uint32_t reference, std::string* out) {
    bool valid = false;
    const char* text = GameData_String(reference, &valid);
    if (!valid && reference != 0) {
        GameData_Malformed(chunk.tag, "a text reference %u lies outside the file", reference);
        return false;
    }
    *out = text ? text : "";
    return true;
}

// Offset 0 is refused along with out-of-range offsets, so a null record reference ends the load
// here. The whole range is checked before the first word is read, which is why the reads in the
// loop need no test of their own.
bool Words(const GameChunk& chunk, uint32_t offset, uint32_t count, uint32_t* out) {
    if (offset == 0 || !GameData_Range(offset, count * 4)) {
        GameData_Malformed(chunk.tag, "a record at %u does not fit in the file", offset);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) GameData_U32(offset + i * 4, &out[i]);
    return true;
}

bool CountedList(const GameChunk& chunk, uint32_t offset, uint32_t* count) {
    // The order of the tests matters: the count is read, then capped, and only then multiplied, so
    // the product cannot wrap. The entries start right after the count, at offset + 4.
    if (!GameData_U32(offset, count) || *count > kMaxListCount || !GameData_Range(offset + 4, *count * 4)) {
        GameData_Malformed(chunk.tag, "a list at %u does not fit in the file", offset);
        return false;
    }
    return true;
}

// A record is six words (name, id, call type, return type, external name, argument count) followed
// by one type word per argument. With three arguments it takes 24 + 12 = 36 bytes.
bool LoadFunction(const GameChunk& chunk, uint32_t offset, CExtensionFunction* f) {
    uint32_t w[6];
    if (!Words(chunk, offset, 6, w)) return false;
    if (!Text(chunk, w[0], &f->name) || !Text(chunk, w[4], &f->externalName)) return false;
    f->id = w[1];
    f->callType = w[2];
    f->returnType = w[3];
    // Both limits must hold before the values are used: the id sizes the tables built in
    // Extension_Prepare, and the argument count bounds the copy into the fixed argTypes array. Id
    // 99999 passes and 100000 does not.
    if (f->id >= kMaxFunctionId || w[5] > uint32_t(kDllMaxArguments)) {
        GameData_Malformed(chunk.tag, "function %s has id %u and %u arguments", f->name.c_str(), w[1], w[5]);
        return false;
    }
    f->argc = int32_t(w[5]);
    // Without arguments nothing follows the six words, so no further range is tested. Entries of
    // argTypes past argc keep their default.
    return f->argc == 0 || Words(chunk, offset + 24, w[5], f->argTypes);
}

bool LoadFile(const GameChunk& chunk, uint32_t offset, CExtensionFile* file) {
    uint32_t w[4];
    if (!Words(chunk, offset, 4, w)) return false;
    // The finalisation name is stored ahead of the initialisation name; swapping words 1 and 2
    // would run each function at the wrong end of the game.
    if (!Text(chunk, w[0], &file->fileName) || !Text(chunk, w[1], &file->finalName) ||
        !Text(chunk, w[2], &file->initName))
        return false;
    file->kind = w[3];
    uint32_t count = 0;
    if (!CountedList(chunk, offset + 16, &count)) return false;
    // Sized once, before any record is read, so the elements stay at fixed addresses for the
    // pointers that preparation takes later.
    file->functions.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = 0;
        GameData_U32(offset + 20 + i * 4, &record);
        // A zero entry is an error in this list, because Words refuses offset 0; the file list in
        // LoadPackage skips such entries instead.
        if (!LoadFunction(chunk, record, &file->functions[i])) return false;
    }
    return true;
}

bool LoadPackage(const GameChunk& chunk, uint32_t offset, CExtensionPackage* package) {
    uint32_t w[3];
    if (!Words(chunk, offset, 3, w)) return false;
    if (!Text(chunk, w[0], &package->name) || !Text(chunk, w[1], &package->second) ||
        !Text(chunk, w[2], &package->third))
        return false;
    uint32_t count = 0;
    if (!CountedList(chunk, offset + 12, &count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = 0;
        GameData_U32(offset + 16 + i * 4, &record);
        // Skipping empty entries closes the gaps, so a position in package->files need not match
        // the position in the data: entries {A, 0, B} give files 0 and 1.
        if (record == 0) continue;
        package->files.emplace_back();
        if (!LoadFile(chunk, record, &package->files.back())) return false;
    }
    return true;
}

// Runs each file's initialisation or finalisation: a script of that name, else an extension
// function of that name in the same package.
bool RunPackageFunctions(bool initialise) {
    for (size_t p = 0; p < g_ext.packages.size(); ++p) {
        const CExtensionPackage& package = g_ext.packages[p];
        if (!package.present) continue;
        for (const CExtensionFile& file : package.files) {
            const std::string& name = initialise ? file.initName : file.finalName;
            if (name.empty()) continue;
            const int32_t script = Script_Find(name.c_str());
            if (script >= 0) {
                // The script gets a temporary instance as both of its instance arguments, since no
                // object of the game is behind this call.
                auto* scratch = new CInstance(0.0f, 0.0f, 0, -1, false);
                ScriptValue result{};
                Value_MakeReal(&result, 0.0);
                const bool ran = Script_Run(script, scratch, scratch, 0, &result, nullptr);
                // The result and the instance are released before the outcome is tested, so the
                // failing return leaks neither.
                Value_Free(&result);
                delete scratch;
                if (!ran) {
                    const char* error = Script_GetLastError();
                    Error_Show(error ? error : "", true);
                    // The first failure ends the whole pass; the remaining files and packages are
                    // not run.
                    return false;
                }
                continue;
            }
            // The search covers every file of this package but no other package. The id < 0 test
            // keeps the first match in file order when a name occurs twice.
            int32_t id = -1;
            for (const CExtensionFile& other : package.files) {
                for (const CExtensionFunction& f : other.functions) {
                    if (id < 0 && f.name == name) id = int32_t(f.id);
                }
            }
            if (id < 0) {
                char message[512];
                snprintf(message, sizeof message,
                         initialise ? "Could not locate initialization function %s"
                                    : "Could not locate finalization function %s",
                         name.c_str());
                Error_Show(message, true);
                return false;
            }
            ScriptValue result{};
            // The returned bool is ignored, so a call that is refused does not stop the pass; only
            // a failing script or a name found nowhere does.
            Extension_CallFunction(id, 0, nullptr, &result);
            Value_Free(&result);
        }
    }
    return true;
}

}  // namespace

// Replaces the packages of an earlier load. An empty entry keeps its slot with present set to
// false, so package indices still match the positions in the chunk. A false return can leave the
// list partly filled.
bool Extension_Load(const GameChunk& chunk) {
    g_ext.packages.clear();
    uint32_t count = 0;
    if (!chunk.ListCount("package", kMaxListCount, &count)) return false;
    g_ext.packages.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        CExtensionPackage& package = g_ext.packages[i];
        // Until its record names it.
        package.name = "temp" + std::to_string(Random_Int(999));
        const uint32_t record = chunk.ListEntry(i);
        if (record == 0) {
            package.present = false;
            continue;
        }
        if (!LoadPackage(chunk, record, &package)) return false;
    }
    return true;
}

// Works in two passes: the first drops packages, defines constants and finds the highest id, the
// second fills tables of exactly that size. It has to run after Extension_Load and before any call
// by id, since the tables are empty until then.
bool Extension_Prepare() {
    uint32_t highest = 0;
    bool any = false;
    for (CExtensionPackage& package : g_ext.packages) {
        // A package of this exact name is switched off before its ids are counted, so it adds
        // nothing to the tables and later loops pass over it.
        if (package.present && package.name == "TazuGames") package.present = false;
        if (!package.present) continue;
        for (const CExtensionFile& file : package.files) {
            for (const CExtensionConstant& constant : file.constants) {
                Constant_Define(constant.name.c_str(), constant.value.c_str());
            }
            for (const CExtensionFunction& f : file.functions) {
                highest = any && highest > f.id ? highest : f.id;
                any = true;
            }
        }
    }
    // With ids 3 and 7 the tables get 8 slots and the six unused ones stay at -1. Without any
    // function the size is 0 rather than 1, so every id is refused.
    const size_t size = any ? size_t(highest) + 1 : 0;
    g_ext.dllIndex.assign(size, -1);
    g_ext.implementation.assign(size, -1);
    g_ext.records.assign(size, nullptr);
    g_ext.packageOf.assign(size, -1);

    for (size_t p = 0; p < g_ext.packages.size(); ++p) {
        const CExtensionPackage& package = g_ext.packages[p];
        if (!package.present) continue;
        for (const CExtensionFile& file : package.files) {
            const std::string path = Win32_GetGameDirectory() + file.fileName;
            for (const CExtensionFunction& f : file.functions) {
                // Ids share one table across all packages; when two functions carry the same id,
                // the one defined later takes the slot.
                g_ext.records[f.id] = &f;
                g_ext.packageOf[f.id] = int32_t(p);
                int32_t kinds[kDllMaxArguments] = {};
                for (int32_t i = 0; i < f.argc; ++i) kinds[i] = f.argTypes[i] == kTypeString ? 1 : 0;
                g_ext.dllIndex[f.id] = DLL_Define(path.c_str(), f.externalName.c_str(),
                                                  f.callType != kCallTypeC ? 1 : 0, f.argc, kinds,
                                                  f.returnType == kTypeString);
                g_ext.implementation[f.id] = 0;
            }
        }
    }
    return true;
}

bool Extension_Initialise() { return RunPackageFunctions(true); }
bool Extension_Finalise() { return RunPackageFunctions(false); }

void Extension_SetCallsDisabled(bool disabled) { g_ext.callsDisabled = disabled; }
bool Extension_CallsDisabled() { return g_ext.callsDisabled; }

// Compares names exactly, case included, over the packages that are present. It reads the package
// model and not the prepared tables, so it also works before Extension_Prepare.
int32_t Extension_FindFunction(const char* name) {
    if (!name) return -1;
    for (const CExtensionPackage& package : g_ext.packages) {
        if (!package.present) continue;
        for (const CExtensionFile& file : package.files) {
            for (const CExtensionFunction& f : file.functions) {
                if (f.name == name) return int32_t(f.id);
            }
        }
    }
    return -1;
}

bool Extension_CallFunction(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result) {
    // The negative test comes first because the cast to size_t would turn -1 into a huge index. On
    // refusal the result is left untouched.
    if (id < 0 || size_t(id) >= g_ext.implementation.size() || g_ext.implementation[size_t(id)] != 0) return false;
    DLL_Call(g_ext.dllIndex[size_t(id)], argc, args, result);
    return true;
}

bool Extension_CallById(int32_t functionId, int32_t argc, ScriptValue* args, ScriptValue* result) {
    // Ids below the base turn negative and are refused by the range test; with a base of 500000,
    // id 500007 reaches table slot 7.
    return Extension_CallFunction(functionId - kFunctionIdExtensionBase, argc, args, result);
}

int32_t Extension_PackageCount() {
    int32_t count = 0;
    for (const CExtensionPackage& package : g_ext.packages) count += package.present ? 1 : 0;
    return count;
}

void Extension_FreeAll() {
    // Assigning a fresh state would also clear the switch, so it is carried across. Dll_Reset is
    // not called here, which is why the libraries stay loaded.
    const bool callsDisabled = g_ext.callsDisabled;
    g_ext = ExtensionState{};
    g_ext.callsDisabled = callsDisabled;
}

void Extension_Reset() {
    // The hooks go first, so that nothing is routed into this module while its libraries and
    // tables are being taken down.
    Code_Function_SetExtensionHooks(nullptr, nullptr);
    Dll_Reset();
    g_ext = ExtensionState{};
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
const bool kResetRegistered = Module_RegisterReset(kLevelExtension, Extension_Reset);
}  // namespace
