/*
 * Maps names to paths in the save folder or the game folder and does the file work there. The two
 * resolve functions make a name absolute through Path_MakeFull and rebase it when it lies under
 * the current or working directory; other paths mostly need an entry in an allow list. Save paths
 * must also pass StaysInSaveArea before they are read, written or deleted. Whole-file writes run
 * through CSaveFileWriter in the order construct, Write, Commit, and only Commit changes the
 * target. The allow lists and the temporary folder's name are the state shared between calls.
 */
#include "Files/Support/LoadSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Base/Utf8.h"
#include "Files/Code/Code_Value.h"
#include "Files/Support/Support_FileSafety.h"
#include "Platform/MemoryManager.h"
#include "Files/Support/Support_Paths.h"

namespace {

PathListEntry* g_allowedRead = nullptr;
PathListEntry* g_allowedWrite = nullptr;

// Returns a reference, so adding and clearing can change the list head itself.
PathListEntry*& ListHead(PathList list) { return list == PathList::AllowedRead ? g_allowedRead : g_allowedWrite; }

// A prefix entry "/data/" matches "/data/a.txt"; without the prefix flag it matches only "/data/"
// itself.
bool EntryMatches(const PathListEntry* entry, const char* path) {
    if (entry->prefix) return Utf8_CompareN(entry->path, path, Utf8_Length(entry->path)) == 0;
    return strcmp(entry->path, path) == 0;
}

std::string Slashes(const char* name) {
    std::string s = name;
    for (char& c : s) {
        if (c == '\\') c = '/';
    }
    return s;
}

// The folder without its trailing "/", for prefix tests.
std::string Bare(const std::string& folder) {
    // The loop stops at one character, so "/a//" becomes "/a" while "/" stays "/".
    std::string s = folder;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// When path lies inside folder (or is folder), the rest after the folder and its separator.
bool Inside(const std::string& path, const std::string& folder, std::string* rest) {
    std::string base = Bare(folder);
    if (base.empty()) return false;
    // The root needs its own case: the separator test below looks at the character after the base,
    // which for "/a" is already the "a".
    if (base == "/") {
        if (path.empty() || path[0] != '/') return false;
        *rest = path.substr(1);
        return true;
    }
    if (path.compare(0, base.size(), base) != 0) return false;
    if (path.size() == base.size()) {
        rest->clear();
        return true;
    }
    // Makes sure the match ends at a whole folder name: "/save2/x" begins with "/save" but has "2"
    // where the separator must be.
    if (path[base.size()] != '/') return false;
    *rest = path.substr(base.size() + 1);
    return true;
}

// The reverse of Inside: it avoids a double slash after the root and a trailing slash when the
// rest is empty.
std::string Join(const std::string& folder, const std::string& rest) {
    std::string base = Bare(folder);
    if (base == "/") return "/" + rest;
    return rest.empty() ? base : base + "/" + rest;
}

bool NeitherFolderNorDevice(const struct stat& info) {
    return !S_ISDIR(info.st_mode) && !S_ISCHR(info.st_mode) && !S_ISBLK(info.st_mode);
}

bool RemoveTree(const std::string& path) {
    struct stat info;
    // lstat reports a link as a link, so the link is unlinked and the folder it points to is not
    // entered.
    if (lstat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) {
        if (DIR* folder = opendir(path.c_str())) {
            while (dirent* entry = readdir(folder)) {
                // Without this the recursion would enter the folder itself again and climb into
                // its parent.
                if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
                // The result is not needed: if an entry remains, the rmdir below fails on the
                // folder that still holds it and reports that.
                RemoveTree(path + "/" + entry->d_name);
            }
            closedir(folder);
        }
        return rmdir(path.c_str()) == 0;
    }
    return unlink(path.c_str()) == 0;
}

// Empty until TempDirectory_Get has made the folder.
std::string g_tempDirectory;

// A name that stat finds and that is not a folder (a folder opens for reading but reads nothing).
bool IsFileName(const char* name) {
    if (!name || !name[0]) return false;
    struct stat info;
    return stat(name, &info) == 0 && !S_ISDIR(info.st_mode);
}

// A link inside the save folder must not carry a read, a write or a delete out of it; paths the
// player picked in a save dialog may lie anywhere.
bool StaysInSaveArea(const std::string& path) {
    const std::string& save = GetSavePrePend();
    // With no save folder set there is no boundary to test. Otherwise a path not on the write list
    // must pass Path_StaysInside.
    if (save.empty() || PathList_Contains(PathList::AllowedWrite, path.c_str())) return true;
    return Path_StaysInside(path, save);
}

}  // namespace

// ---- allow lists -----------------------------------------------------------------------------

void PathList_Add(PathList list, const char* path, bool prefix) {
    if (!path) return;
    auto* entry = static_cast<PathListEntry*>(MemoryManager_Alloc_Here(sizeof(PathListEntry), true));
    // The text comes from String_Copy and the node from the memory manager, so PathList_Clear
    // frees them with different calls.
    entry->path = String_Copy(path);
    entry->prefix = prefix;
    entry->next = ListHead(list);
    ListHead(list) = entry;
}

bool PathList_Contains(PathList list, const char* path) {
    if (!path) return false;
    for (PathListEntry* e = ListHead(list); e; e = e->next) {
        if (EntryMatches(e, path)) return true;
    }
    return false;
}

// Entries without the prefix flag are passed over, even one that names exactly this path.
bool PathList_ContainsPrefix(PathList list, const char* path) {
    if (!path) return false;
    for (PathListEntry* e = ListHead(list); e; e = e->next) {
        if (e->prefix && EntryMatches(e, path)) return true;
    }
    return false;
}

void PathList_Clear(PathList list) {
    // Being a reference, head leaves the list's own pointer null when the loop ends.
    PathListEntry*& head = ListHead(list);
    while (head) {
        PathListEntry* next = head->next;
        Mem_Free(head->path);
        MemoryManager_Free(head);
        head = next;
    }
}

// ---- path mapping ----------------------------------------------------------------------------

std::string Path_MakeFull(const char* name) {
    if (!name) return std::string();
    std::string path = Slashes(name);
    // Relative names are taken from the current directory.
    if (path.empty() || path[0] != '/') path = File_GetCurrentDirectory() + "/" + path;
    // The parts act as a stack: "/a/b/../c/./d.txt" leaves a, c and d.txt, giving "/a/c/d.txt". A
    // ".." with nothing left to remove is dropped, so "/../x" gives "/x". This works on text
    // alone; links are not resolved.
    std::vector<std::string> parts;
    size_t at = 0;
    // Once the last part is taken, at becomes size + 1 and the loop ends. After a trailing slash
    // at equals size, and the empty part it yields is skipped.
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string full;
    for (const std::string& part : parts) full += "/" + part;
    if (full.empty()) full.push_back('/');
    // A name that ends in a separator names a folder: keep it.
    if (path.size() > 1 && path.back() == '/' && full != "/") full += "/";
    return full;
}

std::string save_path_resolve(const char* name) {
    if (!name) return std::string();
    const std::string full = Path_MakeFull(name);
    const bool listed = PathList_Contains(PathList::AllowedWrite, full.c_str());
    const std::string& save = GetSavePrePend();
    const std::string current = File_GetCurrentDirectory();
    const std::string& working = Runner_GetWorkingDirectory();
    std::string rest;
    std::string result;
    bool mapped = true;
    if (Inside(full, current, &rest)) {
        // Plain concatenation, so the save folder has to end in "/". With current directory
        // "/game" and save folder "/save/", "data/a.ini" becomes "/save/data/a.ini".
        result = save + rest;
    } else if (!working.empty() && Inside(full, working, &rest)) {
        result = save + rest;
    } else if (!save.empty() && Inside(full, save, &rest)) {
        result = full;
    } else {
        mapped = false;
    }
    if (mapped) {
        // Being on the list does not stop the mapping: a listed path under one of these folders is
        // still redirected, with a warning.
        if (listed) Console_Main().Output("Warning! Save location - redirected to: '%s'\n", result.c_str());
        return result;
    }
    // Outside those folders only a listed path is used as it stands. An empty result means
    // refused, and callers have to test for it.
    if (listed) return full;
    Console_Main().Output("Error! not allowing save with filename '%s'\n", full.c_str());
    return std::string();
}

const std::string& LoadSave_SaveFolder() { return GetSavePrePend(); }

std::string bundle_path_resolve(const char* name) {
    if (!name) return std::string();
    const std::string full = Path_MakeFull(name);
    const std::string& game = Win32_GetGameDirectory();
    const std::string current = File_GetCurrentDirectory();
    const std::string& working = Runner_GetWorkingDirectory();
    std::string rest;
    if (Inside(full, current, &rest)) {
        // A path that is already in the game folder is kept. Otherwise it is rebased: with current
        // directory "/home/p" and game folder "/opt/g", "a.txt" becomes "/opt/g/a.txt".
        std::string inGame;
        if (Inside(full, game, &inGame)) return full;
        return Join(game, rest);
    }
    if (!working.empty() && Inside(full, working, &rest)) return Join(game, rest);
    if (PathList_Contains(PathList::AllowedRead, full.c_str())) return full;
    return std::string();
}

// ---- whole files -----------------------------------------------------------------------------

uint8_t* LoadSave_ReadFile(const char* name, uint32_t* size) {
    // Zeroed first, so that each failure below leaves a size of 0.
    if (size) *size = 0;
    if (!IsFileName(name)) return nullptr;
    FILE* f = fopen(name, "rb");
    if (!f) return nullptr;
    char streamBuffer[32768];
    // Must come before any other operation on the stream. The buffer lives on this function's
    // stack, so every return from here on has to close the stream first.
    setvbuf(f, streamBuffer, _IOFBF, sizeof streamBuffer);
    if (fseek(f, 0, SEEK_END) != 0) {
        fclose(f);
        return nullptr;
    }
    long length = ftell(f);
    // The upper limit is the largest int32_t, so a caller such as IniFile can keep the size in a
    // signed 32-bit field.
    if (length < 0 || length > 0x7FFFFFFFL) {
        fclose(f);
        return nullptr;
    }
    fseek(f, 0, SEEK_SET);
    const uint32_t n = uint32_t(length);
    // An empty file still gets a one-byte block, so null means failure and nothing else. No
    // terminator is added, and the caller frees the block.
    auto* block = static_cast<uint8_t*>(MemoryManager_Alloc_Here(n ? n : 1, true));
    // A short read counts as failure, for instance when the file shrank after its length was
    // taken.
    if (n && fread(block, 1, n, f) != n) {
        fclose(f);
        MemoryManager_Free(block);
        return nullptr;
    }
    fclose(f);
    if (size) *size = n;
    return block;
}

uint8_t* LoadSave_ReadSaveFile(const char* name, uint32_t* size) {
    const std::string path = save_path_resolve(name);
    if (path.empty() || !StaysInSaveArea(path)) {
        if (size) *size = 0;
        return nullptr;
    }
    return LoadSave_ReadFile(path.c_str(), size);
}

uint8_t* LoadSave_ReadBundleFile(const char* name, uint32_t* size) {
    // A refused name comes back empty, which LoadSave_ReadFile rejects after setting the size to
    // 0.
    const std::string path = bundle_path_resolve(name);
    return LoadSave_ReadFile(path.c_str(), size);
}

// True only if the file can also be opened for reading, which is stricter than File_Exists.
bool LoadSave_FileExists(const char* name) {
    if (!IsFileName(name)) return false;
    FILE* f = fopen(name, "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

bool LoadSave_SaveFileExists(const char* name) {
    const std::string path = save_path_resolve(name);
    return !path.empty() && StaysInSaveArea(path) && LoadSave_FileExists(path.c_str());
}

bool LoadSave_BundleFileExists(const char* name) { return LoadSave_FileExists(bundle_path_resolve(name).c_str()); }

CSaveFileWriter::CSaveFileWriter(const char* path) {
    if (!path || !path[0] || !StaysInSaveArea(path)) return;
    Directory_CreateForFile(path);
    // The file is replaced whole: written beside it, flushed to disk, then renamed over it, so a
    // process that ends mid-write leaves the old file (a player's saved progress) intact, and a
    // link in its place is replaced rather than written through. The file beside it is made
    // afresh for the same reason: whatever held its name (a link too) is removed first.
    m_path = path;
    m_temporary = m_path + ".tmp";
    unlink(m_temporary.c_str());
    // With O_EXCL the open fails if something has taken the name since the unlink. m_fd is then
    // negative, and both Write and Commit return false.
    m_fd = open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Only a writer that was not committed still has an open descriptor here; its partial file is
// removed and the target stays untouched.
CSaveFileWriter::~CSaveFileWriter() {
    if (m_fd < 0) return;
    close(m_fd);
    unlink(m_temporary.c_str());
}

// write may take fewer bytes than asked: if 6 of 10 go out, the next round passes bytes + 6 and
// the remaining 4. An interrupted call is repeated. With size 0 the result just tells whether the
// file is open.
bool CSaveFileWriter::Write(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t done = 0; m_fd >= 0 && done < size;) {
        const ssize_t n = ::write(m_fd, bytes + done, size - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno != EINTR) {
            return false;
        }
    }
    return m_fd >= 0;
}

bool CSaveFileWriter::Commit() {
    if (m_fd < 0) return false;
    // The data must reach the disk before the rename, or a power loss could leave the new name on
    // incomplete contents.
    bool ok = fsync(m_fd) == 0;
    // close stands on the left of the && so that it runs even when fsync failed.
    ok = close(m_fd) == 0 && ok;
    // Keeps the destructor from closing the descriptor a second time, when its number might
    // already belong to another file.
    m_fd = -1;
    if (ok && rename(m_temporary.c_str(), m_path.c_str()) == 0) return true;
    unlink(m_temporary.c_str());
    return false;
}

bool LoadSave_WriteFile(const char* name, const void* data, uint32_t size) {
    const std::string path = save_path_resolve(name);
    return !path.empty() && LoadSave_WriteSavePath(path.c_str(), data, size);
}

// Takes a path that is already resolved. If Write fails, Commit is not called and the writer's
// destructor removes the temporary file.
bool LoadSave_WriteSavePath(const char* path, const void* data, uint32_t size) {
    CSaveFileWriter writer(path);
    return writer.Write(data, size) && writer.Commit();
}

bool LoadSave_DeleteSaveFile(const char* name) {
    const std::string path = save_path_resolve(name);
    if (path.empty() || !StaysInSaveArea(path)) return false;
    // unlink does not remove folders, so a name that resolves to one gives false.
    return unlink(path.c_str()) == 0;
}

FILE* LoadSave_OpenSavePath(const char* name, const char* mode) {
    // Only writing and appending are offered; a read mode such as "r" or "r+" gives null.
    if (!name || !name[0] || !mode || (mode[0] != 'w' && mode[0] != 'a')) return nullptr;
    const std::string path = name;
    if (!StaysInSaveArea(path)) return nullptr;
    Directory_CreateForFile(path.c_str());
    // A "+" needs a descriptor open both ways to agree with the stream mode: "w+" gives O_RDWR,
    // "w" gives O_WRONLY. O_NOFOLLOW makes the open fail when the last part of the path is a link.
    int flags = O_CREAT | O_NOFOLLOW | O_CLOEXEC | (strchr(mode, '+') ? O_RDWR : O_WRONLY);
    if (mode[0] == 'a') {
        // Appending keeps the existing file, so it is neither unlinked nor opened with O_EXCL.
        flags |= O_APPEND;
    } else {
        // A new file in place of the old one, so that a second name the old one had (a hard
        // link from outside the save folder) keeps its bytes.
        unlink(path.c_str());
        flags |= O_EXCL;
    }
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) return nullptr;
    FILE* stream = fdopen(fd, mode);
    // Until fdopen succeeds the descriptor belongs to this function. Afterwards fclose on the
    // stream closes it.
    if (!stream) close(fd);
    return stream;
}

FILE* LoadSave_fopen(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    return fopen(name, mode);
}

// ---- file and folder helpers -------------------------------------------------------------

std::string File_GetCurrentDirectory() {
    char buffer[4096];
    // getcwd fails when the directory has been removed or its path does not fit the buffer; the
    // root then stands in.
    if (!getcwd(buffer, sizeof buffer)) return std::string("/");
    return buffer;
}

bool File_Exists(const char* name) {
    if (!name) return false;
    struct stat info;
    if (stat(Slashes(name).c_str(), &info) != 0) return false;
    return NeitherFolderNorDevice(info);
}

bool Directory_Exists(const char* name) {
    if (!name) return false;
    struct stat info;
    return stat(Slashes(name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string File_ExtractPath(const char* name) {
    if (!name) return std::string();
    const char* slash = strrchr(name, '/');
    const char* back = strrchr(name, '\\');
    // The later separator wins, so "a/b\c" gives "a/b". Names without a folder and names directly
    // under the root, such as "/b.txt", both give an empty string.
    const char* cut = slash > back ? slash : back;
    if (!cut || cut == name) return std::string();
    return std::string(name, size_t(cut - name));
}

std::string File_ExtractDrive(const char*) { return std::string(); }

std::string File_ExtractName(const char* name) {
    if (!name) return std::string();
    const char* slash = strrchr(name, '/');
    const char* back = strrchr(name, '\\');
    const char* cut = slash > back ? slash : back;
    return cut ? std::string(cut + 1) : std::string(name);
}

std::string File_ExtractExt(const char* name) {
    if (!name) return std::string();
    // Only the file name is searched, so the dot in "a.b/c" does not count. "x.tar.gz" gives
    // ".gz", dot included.
    const std::string file = File_ExtractName(name);
    size_t dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : file.substr(dot);
}

void Path_StripTrailingBackslash(std::string& path) {
    // Takes off one separator at most, and the size test leaves a lone "/" alone.
    if (path.size() >= 2 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
}

bool Directory_CreatePath(const char* path) {
    if (!path || !path[0]) return false;
    std::string folder = Slashes(path);
    Path_StripTrailingBackslash(folder);
    if (folder.empty() || folder == "/") return true;
    if (Directory_Exists(folder.c_str())) return true;
    // Parents are made first: for "/a/b/c" the calls go down to "/a", whose extracted parent is
    // empty, and the folders are then created from the top.
    std::string parent = File_ExtractPath(folder.c_str());
    if (parent == folder) return true;
    if (!parent.empty() && !Directory_CreatePath(parent.c_str())) return false;
    // EEXIST is accepted if a folder is there now, since another process may have made it after
    // the test above.
    return mkdir(folder.c_str(), 0777) == 0 || (errno == EEXIST && Directory_Exists(folder.c_str()));
}

bool Directory_CreateForFile(const char* fileName) {
    if (!fileName) return false;
    std::string folder = File_ExtractPath(Slashes(fileName).c_str());
    // A bare file name, or one directly under the root, needs no folder made.
    if (folder.empty()) return true;
    return Directory_CreatePath(folder.c_str());
}

// The folder is made on the first call and its name kept for later ones. If making it fails the
// name stays empty, and the next call tries again.
const std::string& TempDirectory_Get() {
    if (g_tempDirectory.empty()) {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] == '/' ? base : "/tmp") + "/skarrow_XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable, terminated buffer.
        // TMPDIR is used only when it is an absolute path.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) g_tempDirectory = buffer.data();
    }
    return g_tempDirectory;
}

void TempDirectory_Delete() {
    if (g_tempDirectory.empty()) return;
    RemoveTree(g_tempDirectory);
    // Clearing the name makes a second call do nothing and lets a later TempDirectory_Get make a
    // new folder.
    g_tempDirectory.clear();
}
