// Files of the game: every name a script, a loader or a built-in gives is mapped onto one of two
// places, the bundle (the folder of the game data file, read from) and the save area (the
// per-user save folder, written to). Names are UTF-8; "\" in a name is taken as "/".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// ---- the two allow lists of paths the player picked in file dialogs ---------------------
struct PathListEntry {
    PathListEntry* next;
    char* path;   // memory-manager copy
    bool prefix;  // matches every path that begins with it
};
enum class PathList { AllowedRead, AllowedWrite };
void PathList_Add(PathList list, const char* path, bool prefix);
bool PathList_Contains(PathList list, const char* path);
bool PathList_ContainsPrefix(PathList list, const char* path);
void PathList_Clear(PathList list);

// ---- path mapping (an empty result means refused) ----------------------------------------
// Absolute, with "." and ".." taken out and "\" read as "/"; relative names count from the
// current directory.
std::string Path_MakeFull(const char* name);
std::string save_path_resolve(const char* name);
std::string bundle_path_resolve(const char* name);
// The per-user save folder with its trailing "/" (empty while the game has no name).
const std::string& LoadSave_SaveFolder();

// ---- whole files -------------------------------------------------------------------------
// A new zero-filled memory-manager block holding the whole file (1 byte for an empty file);
// null when it cannot be read. The name is used as it stands.
uint8_t* LoadSave_ReadFile(const char* name, uint32_t* size);
uint8_t* LoadSave_ReadSaveFile(const char* name, uint32_t* size);
uint8_t* LoadSave_ReadBundleFile(const char* name, uint32_t* size);
bool LoadSave_FileExists(const char* name);
bool LoadSave_SaveFileExists(const char* name);
bool LoadSave_BundleFileExists(const char* name);
// Into the save area, creating its folders first; false when the file cannot be written.
bool LoadSave_WriteFile(const char* name, const void* data, uint32_t size);
// The same for a path already resolved into the save area (or picked in a save dialog): it is
// used as it stands, since mapping it again re-roots it inside the save folder whenever the
// current folder lies above that folder. The file is replaced, never written through a link;
// false when a link leads the path out of the save area or the file cannot be written.
bool LoadSave_WriteSavePath(const char* path, const void* data, uint32_t size);
// A stream on such a path for writing ("w" replaces the file, "a" appends; "b" and "+" as in
// fopen), its folders made first; null on the same refusals. The file's own name is never
// followed as a link.
FILE* LoadSave_OpenSavePath(const char* path, const char* mode);
// A file that arrives in pieces, on a path already resolved into the save area: nothing shows
// under the name until Commit, and a writer destroyed without it leaves the old file as it was.
class CSaveFileWriter {
public:
    explicit CSaveFileWriter(const char* path);
    ~CSaveFileWriter();
    CSaveFileWriter(const CSaveFileWriter&) = delete;
    CSaveFileWriter& operator=(const CSaveFileWriter&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const void* data, size_t size);  // false when the name was refused or a write failed
    bool Commit();                              // flushes and moves the file into place

private:
    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
};
bool LoadSave_DeleteSaveFile(const char* name);
FILE* LoadSave_fopen(const char* name, const char* mode);

// ---- file and folder helpers -------------------------------------------------------------
std::string File_GetCurrentDirectory();
bool File_Exists(const char* name);       // exists and is neither a folder nor a device
bool Directory_Exists(const char* name);
std::string File_ExtractPath(const char* name);   // before the last separator
std::string File_ExtractDrive(const char* name);  // always "" on this platform
std::string File_ExtractName(const char* name);   // after the last separator
std::string File_ExtractExt(const char* name);    // from the last "." of the name part
void Path_StripTrailingBackslash(std::string& path);
bool Directory_CreatePath(const char* path);
// The folder part of a file name with its missing parents.
bool Directory_CreateForFile(const char* fileName);

// The runner's own temporary folder, made on first use under the system's temporary folder;
// TempDirectory_Delete removes it with everything in it (never the system folder itself).
const std::string& TempDirectory_Get();
void TempDirectory_Delete();
