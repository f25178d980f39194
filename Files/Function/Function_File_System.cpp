// The file-system built-ins (existence, deletion, renaming, copying, folders, folder search and
// attributes), file-name helpers, programs, the command line and the environment. Names are
// looked up in the save area, then the bundle; changes happen in the save area only.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_File_Builtins.h"
#include "Files/Support/Support_FileSafety.h"
#include "Files/Support/Support_Paths.h"
#include "Files/IO/IO_Shell.h"
#include "Files/Support/LoadSave.h"
#include "Files/Run/Run_Command.h"
#include "Files/Support/Support_Various.h"
#include "Platform/MemoryManager.h"

namespace {

// Script-callable functions that read their arguments through the Arg_ helpers and write their
// answer into result. Names become paths through a read lookup or a save-area lookup, and an empty
// path means the name is refused or missing, so callers test for it before touching the disk. The
// folder search shares one list and one flag: F_FileFindFirst fills them, F_FileFindNext steps
// through them, and F_FileFindClose or a reset empties them. The parameter functions and the
// splitting of program arguments depend on hooks that FileFunctions_SetCommandLine has to supply
// first.
constexpr int32_t kAttributeMask = 0x37;
constexpr int32_t kReadOnly = 1;
constexpr int32_t kHidden = 2;
constexpr int32_t kDirectory = 16;

// The cursor is the index of the name handed out last, so it stays 0 right after a successful
// first find. The names hold no duplicates, because FileFindList_Add checks before it appends.
struct FileFindList {
    int32_t cursor = 0;
    std::vector<std::string> names;
};
FileFindList g_found;
// Set only once a search has found at least one name. While it is false, F_FileFindNext answers an
// empty string without moving the cursor.
bool g_searchActive = false;

// All three hooks start out null, so each use tests its pointer before the call.
FileCommandLine g_commandLine{nullptr, nullptr, nullptr};

// The first occurrence wins and later ones are dropped, so a name found in two places is listed
// once. The comparison is exact: "A.txt" and "a.txt" both stay, although the mask match ignores
// case.
void FileFindList_Add(const std::string& name) {
    if (name == "." || name == "..") return;
    for (const std::string& held : g_found.names) {
        if (held == name) return;
    }
    g_found.names.push_back(name);
}

void FileFindList_Clear() {
    g_found.names.clear();
    // The cursor has to go back with the list, or the next search would start stepping from the
    // old position.
    g_found.cursor = 0;
}

// The attribute bits of a directory entry as this platform has them: folders, files without
// write permission (read-only) and names that begin with "." (hidden).
int32_t AttributesOf(const std::string& path, const std::string& name) {
    struct stat info;
    // stat follows links, so a link to a folder counts as a folder. When it fails, as for a link
    // whose target is gone, the entry has no bits at all and Taken treats it as a plain file.
    if (stat(path.c_str(), &info) != 0) return 0;
    int32_t bits = 0;
    if (S_ISDIR(info.st_mode)) bits |= kDirectory;
    // Only the owner's write bit is looked at, not the group's or whether this process could
    // really write.
    if (!(info.st_mode & S_IWUSR)) bits |= kReadOnly;
    if (!name.empty() && name[0] == '.') bits |= kHidden;
    // A hidden, read-only folder gives 16 + 1 + 2 = 19, which lies wholly inside the mask.
    return bits & kAttributeMask;
}

// Folders are listed only when the script asks for them with 16. Files are all taken when no other
// bit is asked for, so 0 and 16 both bring every file. Otherwise a file needs one shared bit:
// wanted 1 takes a read-only file (1 & 1) but leaves out an ordinary one (1 & 0).
bool Taken(int32_t wanted, int32_t entry) {
    if (entry & kDirectory) return (wanted & kDirectory) != 0;
    if ((wanted & ~kDirectory) == 0) return true;
    return (wanted & entry) != 0;
}

// Adds the names in the mask's folder that match its last part ("*.*" matches every name, and
// letter case does not matter, as scripts written for other systems expect).
void File_FindAll(const std::string& mask, int32_t wanted) {
    // Without this an empty mask would have no slash and end up listing the working folder.
    if (mask.empty()) return;
    const size_t cut = mask.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string(".") : mask.substr(0, cut == 0 ? 1 : cut);
    std::string pattern = cut == std::string::npos ? mask : mask.substr(cut + 1);
    // fnmatch takes the dot literally, so "*.*" would miss names without an extension.
    if (pattern == "*.*") pattern = "*";
    DIR* listing = opendir(folder.c_str());
    // A folder that cannot be opened adds nothing, and names already held from another folder
    // stay.
    if (!listing) return;
    while (dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // FNM_PERIOD is not given, so "*" also matches names that begin with a dot. Whether those
        // are listed is left to Taken.
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        // The attributes need the joined path, because stat would look for a bare name in the
        // working folder. The list itself keeps bare names.
        if (Taken(wanted, AttributesOf(folder + "/" + name, name))) FileFindList_Add(name);
    }
    closedir(listing);
}

// The folder part with the bundle's or save area's folder for a bare name; empty for a name
// that is missing.
bool FolderPart(const char* name, std::string* folder) {
    *folder = File_ExtractPath(name);
    // A name that brings its own folder is answered from its text alone, whether or not such a
    // file exists. Only a bare name is looked up.
    if (!folder->empty()) return true;
    const std::string path = File_SafeReadPath(name);
    if (path.empty()) return false;
    *folder = File_ExtractPath(path.c_str());
    return true;
}

}  // namespace

void FileFunctions_SetCommandLine(const FileCommandLine& commandLine) { g_commandLine = commandLine; }

void FileFunctions_ResetSearch() {
    // The list and the flag are dropped together, so a later F_FileFindNext gives an empty string
    // instead of a name from the old search.
    FileFindList_Clear();
    g_searchActive = false;
}

// ---------------------------------------------------------------------------------------------
// Queries and changes

void F_FileExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, File_SafeReadPath(Arg_String(args, 0)).empty() ? 0.0 : 1.0);
}

void F_FileDelete(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* name = Arg_String(args, 0);
    const std::string path = File_SafeSavePath(name);
    // The checks run left to right: a refused name or a missing file ends in 0 before any deletion
    // is tried. The deletion takes the script's name, not the resolved path.
    const bool deleted = !path.empty() && LoadSave_FileExists(path.c_str()) && LoadSave_DeleteSaveFile(name);
    Value_MakeReal(result, deleted ? 1.0 : 0.0);
}

void F_FileRename(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const std::string from = File_SafeSavePath(Arg_String(args, 0));
    const std::string to = File_SafeSavePath(Arg_String(args, 1));
    // Both ends are save-area paths, so a file that exists only in the bundle fails the existence
    // check. The C library's rename replaces an existing destination file on POSIX systems.
    const bool renamed =
        !from.empty() && !to.empty() && LoadSave_FileExists(from.c_str()) && rename(from.c_str(), to.c_str()) == 0;
    Value_MakeReal(result, renamed ? 1.0 : 0.0);
}

void F_FileCopy(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Failure is the preset answer, so the early returns need not set it. Success is 0 here,
    // whereas deleting and renaming answer 1.
    Value_MakeReal(result, -1.0);
    const char* source = Arg_String(args, 0);
    const char* destination = Arg_String(args, 1);
    // The whole source is read before the destination is opened, so a copy onto itself keeps
    // its bytes.
    const std::string from = File_SafeReadPath(source);
    uint32_t size = 0;
    uint8_t* bytes = from.empty() ? nullptr : LoadSave_ReadFile(from.c_str(), &size);
    if (!bytes) {
        Console_Main().Output("Unable to open source file %s\n", source ? source : "");
        return;
    }
    const std::string to = File_SafeSavePath(destination);
    const bool written = !to.empty() && LoadSave_WriteSavePath(to.c_str(), bytes, size);
    // Freed before the outcome is tested, so the failure return cannot leak the buffer.
    MemoryManager_Free(bytes);
    if (!written) {
        Console_Main().Output("Unable to open destination file %s\n", destination ? destination : "");
        return;
    }
    Value_MakeReal(result, 0.0);
}

void F_DirectoryExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, Directory_SafeReadPath(Arg_String(args, 0)).empty() ? 0.0 : 1.0);
}

void F_DirectoryCreate(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const std::string path = File_SafeSavePath(Arg_String(args, 0));
    // A refused path short-circuits to 0 and no folder is created.
    Value_MakeReal(result, !path.empty() && Directory_CreatePath(path.c_str()) ? 1.0 : 0.0);
}

void F_DirectoryDestroy(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const std::string path = File_SafeSavePath(Arg_String(args, 0));
    if (path.empty()) return;
    // Only folders inside the save area go, never the save folder itself.
    std::string save = LoadSave_SaveFolder();
    std::string bare = path;
    while (save.size() > 1 && save.back() == '/') save.pop_back();
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    // The comparison stops the save folder itself and the second test stops paths that lead out of
    // it. Both must come before the call below, which removes a whole tree.
    if (bare == save || !Path_StaysInside(path, LoadSave_SaveFolder())) return;
    File_DeleteTreeUtf8(bare.c_str());
}

void F_FileAttributes(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // A missing name also answers 0, the same as a file with no attribute bits.
    Value_MakeReal(result, 0.0);
    const std::string path = File_SafeReadPath(Arg_String(args, 0));
    if (!path.empty()) Value_MakeReal(result, double(AttributesOf(path, File_ExtractName(path.c_str()))));
}

// ---------------------------------------------------------------------------------------------
// Folder search

void F_FileFindFirst(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeString(result, "");
    // The old search ends before the mask is checked, so even a refused mask leaves no earlier
    // results to step through.
    g_searchActive = false;
    FileFindList_Clear();
    const char* mask = Arg_String(args, 0);
    const int32_t wanted = Arg_Int32(args, 1);
    if (!FileName_IsSafe(mask)) return;
    // Each folder is listed only when no link leads it out of its place.
    const auto inside = [](const std::string& path, const std::string& place) {
        // The folder is tested rather than the whole path, because the last part may be a pattern
        // that names no real file.
        const std::string folder = File_ExtractPath(path.c_str());
        return !path.empty() && Path_StaysInside(folder.empty() ? path : folder, place);
    };
    const std::string inSave = save_path_resolve(mask);
    // The save area is listed first, so its names lead: a and b there with b and c in the bundle
    // give a, b, c.
    if (inside(inSave, LoadSave_SaveFolder())) File_FindAll(inSave, wanted);
    // A file the player picked in an open dialog may lie anywhere.
    const std::string inBundle = bundle_path_resolve(mask);
    if (inside(inBundle, Win32_GetGameDirectory()) || PathList_Contains(PathList::AllowedRead, inBundle.c_str()))
        File_FindAll(inBundle, wanted);
    if (g_found.names.empty()) return;
    g_searchActive = true;
    Value_MakeString(result, g_found.names[0].c_str());
}

void F_FileFindNext(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_MakeString(result, "");
    if (!g_searchActive) return;
    // The cursor moves before the read because F_FileFindFirst already gave out index 0. With two
    // names the first call reads index 1, and the second reaches 2 and answers an empty string.
    ++g_found.cursor;
    if (g_found.cursor >= 0 && size_t(g_found.cursor) < g_found.names.size())
        Value_MakeString(result, g_found.names[size_t(g_found.cursor)].c_str());
}

void F_FileFindClose(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    if (g_searchActive) FileFindList_Clear();
    g_searchActive = false;
}

// ---------------------------------------------------------------------------------------------
// File names

void F_FilenameName(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* name = Arg_String(args, 0);
    Value_MakeString(result, name ? File_ExtractName(name).c_str() : "");
}

void F_FilenamePath(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeString(result, "");
    const char* name = Arg_String(args, 0);
    if (!name) {
        Error_ShowAction("null string passed to filename_path", true);
        return;
    }
    std::string folder;
    // This answer gets a backslash appended, while F_FilenameDir strips a trailing one. A bare
    // name that is not found leaves the empty string set above.
    if (FolderPart(name, &folder)) Value_MakeString(result, (folder + "\\").c_str());
}

void F_FilenameDir(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeString(result, "");
    const char* name = Arg_String(args, 0);
    if (!name) {
        Error_ShowAction("null string passed to filename_dir", true);
        return;
    }
    std::string folder;
    if (!FolderPart(name, &folder)) return;
    Path_StripTrailingBackslash(folder);
    Value_MakeString(result, folder.c_str());
}

void F_FilenameDrive(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* name = Arg_String(args, 0);
    Value_MakeString(result, name ? File_ExtractDrive(name).c_str() : "");
}

void F_FilenameExt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* name = Arg_String(args, 0);
    Value_MakeString(result, name ? File_ExtractExt(name).c_str() : "");
}

// Only a dot of the name part starts an extension: a dot in a folder name never does, so a
// new extension never cuts the path short.
void F_FilenameChangeExt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeString(result, "");
    const char* path = Arg_String(args, 0);
    if (!path) return;
    const char* ext = Arg_String(args, 1);
    const std::string extension = ext ? ext : "";
    const std::string text = path;
    const std::string current = File_ExtractExt(path);
    std::string changed;
    if (current.empty()) {
        // A dot is put in only when the new extension lacks one: "save" becomes "save.txt" with
        // either "txt" or ".txt", and stays "save" with an empty extension.
        changed = text + (!extension.empty() && extension[0] != '.' ? "." : "") + extension;
    } else {
        // Cutting by length relies on the current extension being the tail of the text. The new
        // one is joined just as the script gave it.
        changed = text.substr(0, text.size() - current.size()) + extension;
    }
    Value_MakeString(result, changed.c_str());
}

// ---------------------------------------------------------------------------------------------
// Programs, command line, environment

void F_ExecuteProgram(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, 0.0);
    const char* program = Arg_String(args, 0);
    const char* arguments = Arg_String(args, 1);
    const bool wait = Arg_Bool(args, 2);
    // The arguments text is split into words as a command line is (double quotes group), and
    // the program gets them as its argument vector: no shell ever reads the text.
    std::vector<std::string> words;
    // Without the tokenize hook the word list stays empty and the program starts with no
    // arguments.
    if (arguments && g_commandLine.tokenize) words = g_commandLine.tokenize(arguments);
    if (!Process_Run(program, words, nullptr, wait)) {
        Value_MakeReal(result, -1.0);
        Console_Main().Output("Cannot execute %s\n", program ? program : "");
    }
}

void F_ExecuteShell(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, 0.0);
    const char* target = Arg_String(args, 0);
    if (!target) return;
    const char* arguments = Arg_String(args, 1);
    // The arguments go on as one text, not split into words as in F_ExecuteProgram, and the script
    // has no choice of waiting.
    if (!Shell_Execute(target, arguments, nullptr)) {
        Value_MakeReal(result, -1.0);
        Console_Main().Output("Cannot execute %s\n", target);
    }
}

void F_ParameterCount(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_MakeReal(result, g_commandLine.count ? double(g_commandLine.count()) : 0.0);
}

void F_ParameterString(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t n = Arg_Int32(args, 0);
    // A missing hook and a null word both end as an empty string, so scripts never see a null.
    const char* word = g_commandLine.word ? g_commandLine.word(n) : nullptr;
    Value_MakeString(result, word ? word : "");
}

void F_EnvironmentGetVariable(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    char* value = Environment_GetVariable(Arg_String(args, 0));
    Value_MakeString(result, value ? value : "");
    // The text returned by the lookup belongs to this function, and it is released only after the
    // result has been made from it.
    if (value) MemoryManager_Free(value);
}

// ---------------------------------------------------------------------------------------------
// Archives

void F_ZipUnzip(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, 0.0);
    const char* archive = Arg_String(args, 0);
    std::string path = File_SafeReadPath(archive);
    // The read lookup comes first, and the save-area path is only the fallback when it finds
    // nothing.
    if (path.empty()) path = File_SafeSavePath(archive);
    const std::string folder = File_SafeSavePath(Arg_String(args, 1));
    // The target folder is resolved in the save area only. If either path is refused, the answer
    // stays 0 and nothing is unpacked.
    if (path.empty() || folder.empty()) return;
    std::string bare = folder;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    Value_MakeReal(result, double(Command_Unzip(path.c_str(), bare.c_str(), 0, 0, nullptr)));
}
