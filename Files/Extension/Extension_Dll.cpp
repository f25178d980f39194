// Native-library functions: definition, the calls with their argument shapes, and release.
#include "Files/Extension/Extension_Dll.h"

#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Convert.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Support/Support_FileSafety.h"
#include "Files/Support/Support_Paths.h"

namespace {

// The error codes a Windows user of an extension knows from LoadLibrary.
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorModuleNotFound = 126;
constexpr int kErrorBadImage = 193;
constexpr size_t kTableGrowth = 5;

struct DllFunction {
    std::string path;
    // The same handle is shared by all definitions from one library. DLL_Free sets it to null, and
    // DLL_Call then leaves its result at real 0.
    void* module = nullptr;
    std::string name;
    void* entry = nullptr;
    // Set to 1 once the plain name was not found and the decorated one was tried.
    int32_t decorated = 0;
    int32_t argc = 0;
    int32_t kinds[kDllMaxArguments] = {};
    int32_t resultKind = 0;
};

struct LoadedLibrary {
    std::string path;
    void* module;
};

struct DllTable {
    // Number of definitions made, which is not places.size(): the vector grows in steps and can
    // have empty places past this count.
    int32_t count = 0;
    std::vector<std::unique_ptr<DllFunction>> places;
    std::vector<LoadedLibrary> loaded;  // one handle per library path, released once
};
DllTable g_dll;

// stat follows links, so a link to a regular file passes here. That is why the resolver checks
// separately that the path stays inside its folder.
bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Keeps the trailing slash, so a name can be appended directly and a prefix test ends at a folder
// boundary: "/a/game/" does not match "/a/games/x.so".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The extension test ignores case and needs a stem before it: "ext/Foo.DLL" gives "ext/libFoo.so",
// "ext/Foo.so", "ext/Foo.DLL", while any other name gives just itself.
std::vector<std::string> CandidateNames(const std::string& name) {
    std::vector<std::string> names;
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    const std::string file = name.substr(folder.size());
    if (file.size() > 4 && strcasecmp(file.c_str() + file.size() - 4, ".dll") == 0) {
        const std::string stem = file.substr(0, file.size() - 4);
        names.push_back(folder + "lib" + stem + ".so");
        names.push_back(folder + stem + ".so");
    }
    names.push_back(name);
    return names;
}

// Arguments in the two register classes the x86-64 calling convention passes them in.
struct Slot {
    // The argument's kind decides which of the two fields is read; the other stays zero.
    double real;
    const char* text;
};

// Calls the entry with exactly the argument types it was defined with: each of the 62 shapes of
// up to four numbers or texts (and both result kinds) is its own instantiation.
template <class R, class... A>
R CallMixed(void* entry, const Slot* slots, int32_t argc, const int32_t* kinds, A... done) {
    // The arguments gathered so far double as the position: each step appends one typed argument
    // and recurses. With kinds {0, 1} the pack grows from empty to (double) to (double, const
    // char*), then i equals argc and the call is made. The compile-time bound ends the
    // instantiation at four arguments.
    constexpr int32_t i = int32_t(sizeof...(A));
    if constexpr (i < kDllMaxTextArguments) {
        if (i < argc) {
            if (kinds[i] == 1) return CallMixed<R>(entry, slots, argc, kinds, done..., slots[i].text);
            return CallMixed<R>(entry, slots, argc, kinds, done..., slots[i].real);
        }
    }
    return reinterpret_cast<R (*)(A...)>(entry)(done...);
}

// Ignores its index, so expanding it over a sequence of seven indices spells a parameter list of
// seven doubles.
template <size_t>
using Real = double;

template <class R, size_t... I>
R CallReals(void* entry, const Slot* slots, std::index_sequence<I...>) {
    return reinterpret_cast<R (*)(Real<I>...)>(entry)(slots[I].real...);
}

template <class R, size_t... N>
R CallRealsOf(void* entry, const Slot* slots, int32_t argc, std::index_sequence<N...>) {
    // Stays zero or null if no arity matches. The fold tests each N in turn; for argc 7 the match
    // is N = 2.
    R result{};
    // Counts 5 to 16: the instantiation whose arity equals argc.
    ((argc == int32_t(N + 5) ? (result = CallReals<R>(entry, slots, std::make_index_sequence<N + 5>()), 0) : 0),
     ...);
    return result;
}

template <class R>
R Invoke(const DllFunction& f, const Slot* slots) {
    // Above four arguments the kinds are not consulted, because DLL_Define has already rejected
    // such definitions unless all of them are numbers. The sequence passed below has 16 - 4 = 12
    // entries, covering counts 5 to 16.
    if (f.argc <= kDllMaxTextArguments) return CallMixed<R>(f.entry, slots, f.argc, f.kinds);
    return CallRealsOf<R>(f.entry, slots, f.argc, std::make_index_sequence<kDllMaxArguments - 4>());
}

// The callback interface handed to an extension's RegisterCallbacks: C functions it can call
// to build a ds_map and queue it as an asynchronous event.
int32_t CallbackPostMapEvent(int32_t map, int32_t subtype) { return Async_PostMapEvent(map, subtype); }

// The variable arguments are count triples of key, double and text, so a count of 2 reads six
// values. The caller must pass all three of each triple with exactly these types, since va_arg
// cannot check them. A negative count reads none.
int32_t CallbackCreateMap(int32_t count, ...) {
    if (count < 0) count = 0;
    std::vector<DsMapPair> pairs(size_t(count), DsMapPair{});
    va_list list;
    va_start(list, count);
    for (DsMapPair& pair : pairs) {
        pair.key = va_arg(list, const char*);
        pair.number = va_arg(list, double);
        pair.text = va_arg(list, const char*);
    }
    va_end(list);
    return DsMap_CreateFromPairs(count, pairs.data());
}

void CallbackAddReal(int32_t map, const char* key, double value) { DsMap_AddRealLocked(map, key, value); }
void CallbackAddString(int32_t map, const char* key, const char* value) { DsMap_AddStringLocked(map, key, value); }

void* LoadModule(const std::string& path) {
    // An empty path is how Dll_ResolveLibrary reports a refused name, hence the access-denied code
    // instead of module-not-found.
    if (path.empty()) {
        Console_Second().Output("LoadLibraryA failed with error code %d\n", kErrorAccessDenied);
        return nullptr;
    }
    // RTLD_NOW makes unresolved functions fail here, where it can be reported, and not in the
    // middle of a later call. RTLD_LOCAL keeps one extension's symbols from satisfying another's.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        Console_Second().Output("LoadLibraryA failed with error code %d\n",
                                IsFile(path) ? kErrorBadImage : kErrorModuleNotFound);
    }
    return module;
}

}  // namespace

std::string Dll_ResolveLibrary(const char* name) {
    if (!name || !name[0]) return std::string();
    std::string given(name);
    for (char& c : given) {
        // Done before any check, so the safety test, the folder split and the prefix comparison
        // all see one separator.
        if (c == '\\') c = '/';
    }
    // The game's own folder, then the program's.
    const std::string folders[] = {Win32_GetGameDirectory(), FolderOf(Win32_GetProgramPath())};
    // A name that is there only through a link leading out of its folder is refused outright:
    // the fallbacks below hand a missing name to the loader to report, never such a link.
    bool refused = false;
    // Besides answering, this remembers a refusal. The search goes on after one, so a later
    // acceptable candidate still wins; the flag matters only when nothing is found.
    const auto found = [&refused](const std::string& path, const std::string& folder) {
        if (!IsFile(path)) return false;
        if (Path_StaysInside(path, folder)) return true;
        refused = true;
        return false;
    };
    if (given[0] == '/') {
        if (!FileName_IsSafe(given.c_str())) return std::string();
        for (const std::string& folder : folders) {
            // An absolute name is tried only against the first folder that is a prefix of it; that
            // folder's outcome is final.
            if (folder.empty() || given.compare(0, folder.size(), folder) != 0) continue;
            for (const std::string& candidate : CandidateNames(given)) {
                if (found(candidate, folder)) return candidate;
            }
            return refused ? std::string() : given;  // inside a folder but missing: loading reports it
        }
        return std::string();
    }
    if (!FileName_IsSafe(given.c_str())) return std::string();
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        for (const std::string& candidate : CandidateNames(given)) {
            const std::string path = folder + candidate;
            if (found(path, folder)) return path;
        }
    }
    // Putting the game folder in front gives dlopen a path with a slash, which it opens directly.
    // A bare name would make it search the system library directories.
    return refused ? std::string() : folders[0] + given;
}

// Checks the shape, resolves and loads the library, then looks up the entry; the index is handed
// out last. If the entry is missing, the library stays loaded and a later definition from it
// reuses the handle.
int32_t DLL_Define(const char* library, const char* function, int32_t /*callType*/, int32_t argc,
                   const int32_t* kinds, bool resultIsText) {
    if (!function) function = "";
    if (argc > kDllMaxArguments) {
        Console_Main().Output("ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n",
                              function, argc);
        return -1;
    }
    if (argc < 0) argc = 0;
    if (argc > kDllMaxTextArguments) {
        for (int32_t i = 0; i < argc; ++i) {
            if (kinds[i] != 0) {
                Console_Main().Output(
                    "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all numbers\n",
                    function);
                return -1;
            }
        }
    }

    const std::string path = Dll_ResolveLibrary(library);
    void* module = nullptr;
    // dlopen counts references, so reusing the handle keeps one open per path, matched by the
    // single dlclose in DLL_Free or Dll_Reset.
    for (const LoadedLibrary& library : g_dll.loaded) {
        if (!path.empty() && library.path == path) module = library.module;
    }
    if (!module) {
        module = LoadModule(path);
        if (!module) return -1;
        g_dll.loaded.push_back({path, module});
    }

    // Capacity goes 0, 5, 10 and so on. Growth moves only the owning pointers, so existing
    // DllFunction records keep their addresses.
    if (size_t(g_dll.count) >= g_dll.places.size()) g_dll.places.resize(g_dll.places.size() + kTableGrowth);
    // A place may still hold a definition whose entry was not found: the new one replaces it.
    auto& place = g_dll.places[size_t(g_dll.count)];
    place = std::make_unique<DllFunction>();
    DllFunction& f = *place;
    f.path = path;
    f.module = module;
    f.name = function;
    f.entry = dlsym(module, function);
    if (!f.entry) {
        int32_t size = 0;
        // Builds the 32-bit stdcall form of the name, whose suffix is the argument size in bytes:
        // 4 for a text pointer, 8 for a double. One text and two numbers for "Foo" give "_Foo@20".
        for (int32_t i = 0; i < argc; ++i) size += kinds[i] == 1 ? 4 : 8;
        char decorated[300];
        snprintf(decorated, sizeof decorated, "_%s@%d", function, size);
        f.entry = dlsym(module, decorated);
        f.decorated = 1;
    }
    if (!f.entry) return -1;

    // Counted only after the entry was found, so each index below count has a record with an
    // entry, and a failed attempt leaves its place to the next definition.
    const int32_t index = g_dll.count++;
    f.argc = argc;
    for (int32_t i = 0; i < argc; ++i) f.kinds[i] = kinds[i] == 1 ? 1 : 0;
    f.resultKind = resultIsText ? 1 : 0;
    // Matches the text anywhere in the name. The function is called at once, during its
    // definition, with four pointers whatever argc says; their order is part of the interface.
    if (strstr(function, "RegisterCallbacks")) {
        using Register = void (*)(void*, void*, void*, void*);
        reinterpret_cast<Register>(f.entry)(reinterpret_cast<void*>(CallbackPostMapEvent),
                                            reinterpret_cast<void*>(CallbackCreateMap),
                                            reinterpret_cast<void*>(CallbackAddReal),
                                            reinterpret_cast<void*>(CallbackAddString));
    }
    return index;
}

void DLL_Call(int32_t index, int32_t argc, ScriptValue* args, ScriptValue* result) {
    // Set first, so every early return below yields real 0.
    Value_MakeReal(result, 0.0);
    if (index < 0 || index >= g_dll.count || !g_dll.places[size_t(index)]) return;
    const DllFunction& f = *g_dll.places[size_t(index)];
    // The count must match exactly, because f.argc selects the function type used for the call. A
    // null module means the library was released and entry no longer points to loaded code.
    if (argc != f.argc || !f.module) return;

    // Zeroed so that a value that fits no branch below reaches the library as a null text.
    Slot slots[kDllMaxArguments] = {};
    for (int32_t i = 0; i < argc; ++i) {
        ScriptValue* v = &args[i];
        const uint32_t kind = Value_Kind(v);
        if (f.kinds[i] == 0) {
            const bool number = kind == VALUE_REAL || kind == VALUE_STRING || kind == VALUE_OBJECT ||
                                kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
            slots[i].real = number ? Value_ToReal(v) : 0.0;
        } else if (kind == VALUE_STRING) {
            slots[i].text = Value_StringText(v);
        } else if (kind == VALUE_PTR) {
            slots[i].text = static_cast<const char*>(v->ptr);
        }
    }
    if (Extension_CallsDisabled()) return;

    if (f.resultKind == 0) {
        Value_MakeReal(result, Invoke<double>(f, slots));
        return;
    }
    const char* text = Invoke<const char*>(f, slots);
    // A null text leaves the real 0 set at the top.
    if (text) Value_MakeString(result, text);
}

void DLL_Free(const char* library) {
    if (!library) return;
    // Records hold the resolved path, so the name is resolved again here to match them; the name
    // as given is compared too.
    const std::string resolved = Dll_ResolveLibrary(library);
    bool freed = false;
    for (int32_t i = 0; i < g_dll.count; ++i) {
        DllFunction& f = *g_dll.places[size_t(i)];
        if (!f.module || (f.path != library && f.path != resolved)) continue;
        freed = true;
        // The record stays in place, so other indices remain valid and this one becomes inert.
        f.module = nullptr;
    }
    // Nothing matched, or all matches were released earlier, so there is no handle to close.
    if (!freed) return;
    for (size_t i = 0; i < g_dll.loaded.size(); ++i) {
        if (g_dll.loaded[i].path != library && g_dll.loaded[i].path != resolved) continue;
        dlclose(g_dll.loaded[i].module);
        g_dll.loaded.erase(g_dll.loaded.begin() + ptrdiff_t(i));
        // A path is listed once, and the erase has shifted the elements, so the loop stops here.
        break;
    }
}

// Includes definitions whose library was released, as DLL_Free does not lower the count.
int32_t Dll_Count() { return g_dll.count; }

void Dll_Reset() {
    // Closes through the list of libraries, not the definitions, since several definitions can
    // share one handle. Indices start again from 0 afterwards.
    for (const LoadedLibrary& library : g_dll.loaded) dlclose(library.module);
    g_dll = DllTable{};
}
