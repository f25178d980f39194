#include "Files/Support/Support_FileSafety.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_Paths.h"

namespace {

// The real path of the longest existing leading part of an absolute path, followed by the
// parts that do not exist yet; empty when the path cannot be worked out. A name that exists but
// does not resolve is a dangling link, which a write would follow: that gives empty too.
std::string RealPathOf(const std::string& path) {
    std::string head = path;
    std::string tail;
    for (;;) {
        char real[PATH_MAX];
        if (realpath(head.c_str(), real)) {
            std::string result = real;
            if (!tail.empty()) result += (result == "/" ? "" : "/") + tail;
            return result;
        }
        struct stat info;
        if (lstat(head.c_str(), &info) == 0) return std::string();
        const size_t cut = head.find_last_of('/');
        if (cut == std::string::npos || head == "/") return std::string();
        const std::string part = head.substr(cut + 1);
        if (!part.empty()) tail = tail.empty() ? part : part + "/" + tail;
        head = cut == 0 ? std::string("/") : head.substr(0, cut);
    }
}

bool IsUnder(const std::string& path, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == "/") return true;
    if (path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || path[folder.size()] == '/';
}

bool InsideSave(const std::string& path) {
    const std::string& save = LoadSave_SaveFolder();
    return !save.empty() && Path_StaysInside(path, save);
}

// A bundle path stays in the game's folder through every link, unless the player picked it.
bool InsideBundle(const std::string& path) {
    if (PathList_Contains(PathList::AllowedRead, path.c_str())) return true;
    const std::string& game = Win32_GetGameDirectory();
    return !game.empty() && Path_StaysInside(path, game);
}

}  // namespace

bool FileName_IsSafe(const char* name) {
    if (!name || !name[0]) return false;
    for (const char* p = name; *p; ++p) {
        if (uint8_t(*p) < 0x20 || *p == 0x7F) return false;
    }
    const char* part = name;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - part == 2 && part[0] == '.' && part[1] == '.') return false;
            if (*p == '\0') break;
            part = p + 1;
        }
    }
    return true;
}

bool Path_StaysInside(const std::string& path, const std::string& folder) {
    const std::string realFolder = RealPathOf(Path_MakeFull(folder.c_str()));
    const std::string realPath = RealPathOf(path);
    if (realFolder.empty() || realPath.empty()) return false;
    return IsUnder(realPath, realFolder);
}

std::string File_SafeSavePath(const char* name) {
    if (!FileName_IsSafe(name)) return std::string();
    const std::string path = save_path_resolve(name);
    if (path.empty()) return path;
    // A path the player picked in a save dialog may lie anywhere; everything else stays home.
    if (PathList_Contains(PathList::AllowedWrite, path.c_str())) return path;
    return InsideSave(path) ? path : std::string();
}

std::string File_SafeReadPath(const char* name) {
    if (!FileName_IsSafe(name)) return std::string();
    const std::string save = save_path_resolve(name);
    if (!save.empty() && LoadSave_FileExists(save.c_str()) &&
        (InsideSave(save) || PathList_Contains(PathList::AllowedWrite, save.c_str())))
        return save;
    const std::string bundle = bundle_path_resolve(name);
    if (!bundle.empty() && LoadSave_FileExists(bundle.c_str()) && InsideBundle(bundle)) return bundle;
    return std::string();
}

std::string Directory_SafeReadPath(const char* name) {
    if (!FileName_IsSafe(name)) return std::string();
    const std::string save = save_path_resolve(name);
    if (!save.empty() && Directory_Exists(save.c_str()) && InsideSave(save)) return save;
    const std::string bundle = bundle_path_resolve(name);
    if (!bundle.empty() && Directory_Exists(bundle.c_str()) && InsideBundle(bundle)) return bundle;
    return std::string();
}
