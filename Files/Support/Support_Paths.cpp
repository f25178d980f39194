/*
 * Holds the process-wide paths in one record, which the getters fill on first use and the setters
 * overwrite. The game folder comes from the data file path, and the save folder from the
 * environment, the header flags and the project name. Two levels of clearing exist: one for a
 * launch cycle, one for everything. A separate pair of functions spreads files named with "@" into
 * subfolders of the current directory, refusing links and existing targets on the way.
 */
#include "Files/Support/Support_Paths.h"
#include "Platform/ModuleState.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Header.h"

namespace {

struct HostPaths {
    std::string dataFile;
    std::string programPath;
    std::string programPathForTest;
    std::string gameDirectory;
    // A flag of its own, so that clearing the text alone does not make the folder count as not yet
    // worked out.
    bool gameDirectoryKnown = false;
    std::string workingDirectory;
    std::string savePrePend;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
HostPaths& Paths() {
    static HostPaths paths;
    return paths;
}

// A home folder for the XDG defaults: $HOME, else the password database.
std::string HomeFolder() {
    const char* home = getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = getpwuid(getuid())) {
        if (entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    }
    return std::string();
}

// A project name as one folder name: separators become "_", and "." or ".." cannot climb.
std::string FolderName(const char* projectName) {
    std::string name = projectName;
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';
    }
    if (name == "." || name == "..") name = "_";
    return name;
}

// Creates one folder of the working folder, refusing a link or a file in its place.
bool MakeInsideFolder(const std::string& path) {
    struct stat info;
    // lstat looks at the link itself, so a link to a folder fails the folder test and the move is
    // given up.
    if (lstat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

// Moves without ever replacing what is there.
bool MoveNoReplace(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename: a new link fails when the target exists.
    if (link(from, to) != 0) return false;
    // Both names now lead to the same file; removing the old one completes the move.
    unlink(from);
    return true;
}

}  // namespace

const std::string& Runner_GetDataFilePath() { return Paths().dataFile; }
void Runner_SetDataFilePath(const std::string& path) { Paths().dataFile = path; }

const std::string& Win32_GetProgramPath() {
    HostPaths& p = Paths();
    // The test path sits beside the cached real one and never overwrites it, so setting it to
    // empty brings the real path back.
    if (!p.programPathForTest.empty()) return p.programPathForTest;
    if (p.programPath.empty()) {
        char buffer[4096];
        // readlink adds no terminator, hence the byte kept free for it. When the call fails
        // nothing is cached and the next call tries again.
        ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n > 0) {
            buffer[n] = '\0';
            p.programPath = buffer;
        }
    }
    return p.programPath;
}

void Win32_SetProgramPathForTest(const std::string& path) { Paths().programPathForTest = path; }

const std::string& Win32_GetGameDirectory() {
    HostPaths& p = Paths();
    // "/games/a/data.win" gives "/games/a/". The result is kept: a later Runner_SetDataFilePath
    // does not change it until Win32_FreePaths or Win32_ResetPaths drops the flag.
    if (!p.gameDirectoryKnown) {
        const std::string& path = p.dataFile;
        size_t cut = path.rfind('/');
        // A backslash counts only when the path has no "/" at all.
        if (cut == std::string::npos) cut = path.rfind('\\');
        p.gameDirectory = cut == std::string::npos ? std::string("/") : path.substr(0, cut) + "/";
        p.gameDirectoryKnown = true;
    }
    return p.gameDirectory;
}

const std::string& Runner_GetWorkingDirectory() { return Paths().workingDirectory; }

void Runner_SetWorkingDirectory(const std::string& folder) {
    Paths().workingDirectory = folder;
    const std::string hashes(73, '#');
    Console_StartUp().Output("%s\n", hashes.c_str());
    Console_StartUp().Output("####!!!!$$$$$$ pwd - %s\n", folder.c_str());
    Console_StartUp().Output("%s\n", hashes.c_str());
}

const std::string& GetSavePrePend() {
    HostPaths& p = Paths();
    if (!p.savePrePend.empty()) return p.savePrePend;
    const char* project = Header_ProjectName();
    // Nothing is cached while the name is empty, so a call made too early does no harm to later
    // ones.
    if (!project[0]) return p.savePrePend;

    const bool roaming = (Header_InfoFlags() & kHeaderFlagRoamingSave) != 0;
    const char* variable = roaming ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME";
    std::string base;
    const char* value = getenv(variable);
    // The XDG rules: an unset, empty or relative value means the default.
    if (value && value[0] == '/') {
        base = value;
    } else {
        std::string home = HomeFolder();
        if (home.empty()) return p.savePrePend;
        base = home + (roaming ? "/.config" : "/.local/share");
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // With home "/home/u", no XDG value and project "A/B" this is "/home/u/.local/share/A_B/".
    p.savePrePend = base + "/" + FolderName(project) + "/";
    Console_Main().Output("SavePrePend = %s\n", p.savePrePend.c_str());
    return p.savePrePend;
}

// GetSavePrePend returns any non-empty text as it stands, so this value wins over the worked-out
// one; an empty one has it worked out again.
void SavePrePend_Set(const std::string& folder) { Paths().savePrePend = folder; }

// The program path, its test override and the save folder survive this call.
void Win32_FreePaths() {
    HostPaths& p = Paths();
    p.dataFile.clear();
    p.workingDirectory.clear();
    p.gameDirectory.clear();
    p.gameDirectoryKnown = false;
}

void Win32_ResetPaths() { Paths() = HostPaths{}; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelSupport, Win32_ResetPaths);
}  // namespace

void Win32_MoveAtSignFiles() {
    DIR* folder = opendir(".");
    if (!folder) return;
    // Names are gathered before the first move, since moving files changes the very folder being
    // read.
    std::vector<std::string> names;
    while (dirent* entry = readdir(folder)) names.emplace_back(entry->d_name);
    closedir(folder);
    for (const std::string& name : names) {
        // Plain files only: no folders, links or devices, nothing hidden or read-only.
        struct stat info;
        if (name.empty() || name[0] == '.') continue;
        if (lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if ((info.st_mode & S_IWUSR) == 0) continue;  // read-only
        Win32_MoveAtSignFile(name.c_str());
    }
}

bool Win32_MoveAtSignFile(const char* name) {
    if (!name || !strchr(name, '@')) return false;
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = name; *p; ++p) {
        if (*p == '@') {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(*p);
        }
    }
    parts.push_back(part);
    // All parts are checked before the first folder is made, so a refused name such as "a@" or
    // "a@..@b" leaves nothing behind.
    for (const std::string& piece : parts) {
        if (piece.empty() || piece == "." || piece == "..") return false;
    }
    std::string target;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        target += parts[i];
        // Each level is checked as it is reached, so the path never continues through a link found
        // there.
        if (!MakeInsideFolder(target)) return false;
        target += "/";
    }
    target += parts.back();
    return MoveNoReplace(name, target.c_str());
}
