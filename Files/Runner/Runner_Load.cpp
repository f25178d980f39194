/*
 * Locates the game data, reads it into a writable buffer and feeds it chunk by chunk to the
 * modules that build their tables from it. RunnerLoadGame fills g_game, and LoadGameData passes
 * that buffer to GameData_ProcessChunks, which resets the tables, checks the container and finds a
 * reader for each chunk in kChunkReaders. Tables may point into the buffer, so teardown runs the
 * other way: GameData_Free empties them first, and GameData_ReleaseBuffer frees the data
 * afterwards.
 */
#include "Files/Runner/Runner_Load.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Files/Background/Background_Main.h"
#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Base/TimeSource.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Debug/Debug_Mode.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Font/Font_Main.h"
#include "Files/IO/IO_Main.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Files/Language/Language_Manager.h"
#include "Files/Code/Code_Object.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Option/Option_Main.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Physics/Physics_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_Options.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/IniFile.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_Paths.h"
#include "Files/Timeline/Timeline_Main.h"
#include "Files/Variable/Variable_Access.h"
#include "Platform/MemoryManager.h"

namespace {

// State of one launch cycle. The data and symbols blocks are owned here and freed through the
// memory manager.
struct LoadedGame {
    uint8_t* data = nullptr;  // memory-manager block of this cycle
    uint32_t length = 0;
    bool embedded = false;
    std::unique_ptr<IniFile> options;
    uint8_t* symbols = nullptr;
    uint32_t symbolsLength = 0;
    // This and the next two pointers lie inside the symbols block, so they are never freed
    // themselves and must be cleared with it.
    const uint8_t* dbgi = nullptr;
    const uint8_t* scpt = nullptr;
    const uint8_t* inst = nullptr;
    uint32_t instCount = 0;
};
LoadedGame g_game;

const uint32_t kTagGEN7 = GameData_Tag("GEN7");
const uint32_t kTagGENL = GameData_Tag("GENL");

void ReadHeader(const GameChunk& chunk) {
    // Only the two older tags set the marker, and they do so before the header is parsed; GEN8
    // leaves it alone.
    if (chunk.tag == kTagGEN7 || chunk.tag == kTagGENL) Header_SetFormMarker(700);
    Code_HeaderLoad(chunk);
    Room_LoadOrder(chunk);
    // Both ids come from the header, so these calls have to follow Code_HeaderLoad.
    Room_SetLastInstanceId(Header_LastInstanceId());
    Room_SetLastTileId(Header_LastTileId());
    // A version 1 game, or a speed of 0, leaves the game clock's rate as it was.
    if (Header_MajorVersion() > 1 && Header_GameSpeed() > 0) TimeSource_Game().SetFPS(Header_GameSpeed());
}

// The option is asked when the chunk arrives, so it must be settled by then. SOND, AGRP and AUDO
// have to get the same answer, or one game would be split between the two sound systems.
void ReadSounds(const GameChunk& chunk) {
    if (Option_Is(kOptionNewAudio)) {
        Audio_Load(chunk);
    } else {
        Sound_Init(chunk);
    }
}

void ReadAudioGroups(const GameChunk& chunk) {
    if (Option_Is(kOptionNewAudio)) AudioGroup_Load(chunk);
}

void ReadAudio(const GameChunk& chunk) {
    if (Option_Is(kOptionNewAudio)) {
        Audio_WAVs(chunk);
    } else {
        Wave_Init(chunk);
    }
}

// The shapes are found among the embedded images, so the images must be loaded first.
void ReadEmbeddedImages(const GameChunk& chunk) {
    RunnerGraphics_LoadEmbeddedImages(chunk);
    Particle_CreateShapes();
}

void Skip(const GameChunk&) {}

// Adapts a reader that returns bool to the table's void signature. The result is dropped; the walk
// asks GameData_HasFailed at its end instead.
template <bool (*Reader)(const GameChunk&)>
void Call(const GameChunk& chunk) {
    Reader(chunk);
}

template <void (*Reader)(const GameChunk&)>
void CallVoid(const GameChunk& chunk) {
    Reader(chunk);
}

// The embedded images and the particle shapes found among them.
void FreeEmbeddedImages() {
    Particle_Free();
    RunnerGraphics_FreeTexturePages();
}

// Each reader with the function that empties what it filled. Their records point into the data
// of the cycle, or were made from it for that game alone: every one of them is emptied when the
// data is freed, whether or not the next game has the chunk (a reader is skipped for a chunk it
// lacks or of size 0, and would leave the last game's records to the next).
struct ChunkReader {
    const char* tag;
    // Called only for a chunk with a size above 0.
    void (*read)(const GameChunk& chunk);
    // Null when there is nothing to empty. Several rows may name the same function, which then
    // runs once per row and must cope with tables that are already empty: Room_Free stands in four
    // rows.
    void (*free)();
};

// The order of the rows does not decide the reading order, which is that of the chunks in the
// data, but it is the order in which the tables are emptied. A new chunk type needs a row here, or
// the walk reports it as unknown and fails.
const ChunkReader kChunkReaders[] = {
    {"GEN8", ReadHeader, Room_Free},
    {"GEN7", ReadHeader, Room_Free},
    {"GENL", ReadHeader, Room_Free},
    {"OPTN", Call<Option_Load>, Option_FreeConstants},
    {"LANG", Call<Language_Load>, Language_Free},
    {"EXTN", Call<Extension_Load>, Extension_FreeAll},
    {"SOND", ReadSounds, Sound_FreeAll},
    {"AGRP", ReadAudioGroups, Sound_FreeAll},
    {"SPRT", Call<Sprite_Load>, Sprite_FreeNames},
    {"BGND", Call<Background_Load>, Background_Free},
    {"PATH", Call<Path_Load>, Path_Free},
    {"SCPT", Call<Script_Load>, Script_FreeAll},
    {"GLOB", Call<Script_LoadGlobalCode>, Script_FreeAll},
    {"SHDR", Call<RunnerGraphics_LoadShaders>, RunnerGraphics_FreeShaders},
    {"FONT", Call<Font_Load>, Font_FreeAll},
    {"TMLN", Call<TimeLine_Load>, Timeline_Release},
    {"OBJT", Call<Object_Load>, Object_FreeAll},
    {"ROOM", Call<Room_Load>, Room_Free},
    {"TPAG", Call<RunnerGraphics_StoreTexturePages>, RunnerGraphics_FreeTexturePages},
    {"CODE", CallVoid<Code_CodeChunkLoad>, Code_LoadReset},
    {"FUNC", CallVoid<Code_FunctionsLoad>, Code_Variable_Free},
    {"EMBI", ReadEmbeddedImages, FreeEmbeddedImages},
    {"TXTR", Call<RunnerGraphics_LoadTextures>, RunnerGraphics_FreeTexturePages},
    {"AUDO", ReadAudio, Sound_FreeAll},
    // Read by the first pass (strings, variables) or carrying nothing to read.
    {"STRG", Skip, Code_LoadReset},
    {"VARI", Skip, Code_Variable_Free},
    {"DAFL", Skip, nullptr},
    {"HELP", Skip, nullptr},
    {"RASP", Skip, nullptr},
    {"PSPS", Skip, nullptr},
    {"STAT", Skip, nullptr},
};

// Null means an unknown tag.
const ChunkReader* FindReader(uint32_t tag) {
    for (const ChunkReader& reader : kChunkReaders) {
        if (GameData_Tag(reader.tag) == tag) return &reader;
    }
    return nullptr;
}

// Keeps the trailing separator: "games/a/data.bin" gives "games/a/". A backslash counts only when
// the path has no forward slash, and a bare file name gives an empty string.
std::string FolderOf(const std::string& path) {
    size_t cut = path.rfind('/');
    if (cut == std::string::npos) cut = path.rfind('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The debug-symbol file: the data file's name with its extension (of the name part only)
// replaced by ".tzdebug".
std::string DebugSymbolsPath(const std::string& source) {
    size_t slash = source.find_last_of("/\\");
    size_t dot = source.rfind('.');
    // A dot before the last separator belongs to a folder: "a.b/data" has its dot at 1 and its
    // slash at 3, so there is no extension and no symbol file. "games/data.bin" gives
    // "games/data.tzdebug".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return source.substr(0, dot) + ".tzdebug";
}

void ReadOptionsFile(const std::string& source) {
    const std::string folder = FolderOf(source);
    // A bare file name has no folder to search, so no options file is read for it.
    if (folder.empty()) return;
    const std::string path = folder + "options.ini";
    Console_StartUp().Output("Checking if INIFile %s Exists\n", path.c_str());
    if (!LoadSave_FileExists(path.c_str())) {
        Console_Second().Output("!!!!No INI File %s\n", path.c_str());
        return;
    }
    // Kept in g_game beyond this function and released by GameData_Free.
    g_game.options = std::make_unique<IniFile>(path.c_str(), true);
    IO_LoadVirtualButtonsIni(*g_game.options);
    RunnerOptions_ReadWindows(*g_game.options);
    Options_ReadDefaults(*g_game.options);
    RunnerOptions_Hook();
}

[[noreturn]] void EndWithoutGame() {
    char text[1024];
    // A long path is cut to fit the buffer; snprintf still ends the text with a zero.
    snprintf(text, sizeof text, "Unable to find game!!: %s", Runner_GetDataFilePath().c_str());
    ShowMessage(text);
    exit(1);
}

}  // namespace

// Tries the sources in a fixed order: data embedded in the program, then the configured data path,
// then a file picked by the user. In unit-test mode there is no picker, so without the first two
// no data is found. On return the data is in g_game, or a child game has been told to end.
void RunnerLoadGame() {
    Console_Second().Output("RunnerLoadGame: %s\n", Runner_GetDataFilePath().c_str());
    const CodeLinkRecord* record = CodeLink_Fill();

    std::string source;
    bool inBundle = false;
    const bool embedded = record->data && record->dataSize > 0;
    if (embedded) {
        // The program's own path stands in as the source, so options.ini and the symbol file are
        // looked for beside the executable.
        source = Win32_GetProgramPath();
        inBundle = true;
    } else if (!Runner_GetDataFilePath().empty()) {
        const std::string path = Runner_GetDataFilePath();
        Win32_GetGameDirectory();
        Runner_SetWorkingDirectory(FolderOf(path));
        // The bundle is preferred to the save area. inBundle records the choice, because the read
        // further down must use the function that matches the resolved path.
        if (LoadSave_BundleFileExists(path.c_str())) {
            source = bundle_path_resolve(path.c_str());
            inBundle = true;
        } else {
            source = save_path_resolve(path.c_str());
        }
    } else if (!Runner_IsUnitTestMode()) {
        source = Runner_PickGameFile();
        inBundle = !source.empty();
    }
    if (!embedded) Console_StartUp().Output("RunnerLoadGame() - %s\n", source.c_str());

    if (!source.empty()) {
        Runner_SetDataFilePath(source);
        // A working directory that is already set, as in the branch for a configured path, is
        // kept.
        if (Runner_GetWorkingDirectory().empty()) Runner_SetWorkingDirectory(FolderOf(source));
        ReadOptionsFile(source);
        const std::string symbols = DebugSymbolsPath(source);
        if (!symbols.empty() && LoadSave_BundleFileExists(symbols.c_str())) {
            // The block has to stay allocated after parsing, since DebugSymbols_Load stores
            // pointers into it.
            g_game.symbols = LoadSave_ReadBundleFile(symbols.c_str(), &g_game.symbolsLength);
            if (g_game.symbols) DebugSymbols_Load(g_game.symbols, g_game.symbolsLength);
        }
    }

    Console_StartUp().Output("Reading File %s\n", source.c_str());
    if (embedded) {
        // Records are patched in place, so every launch cycle reads a fresh writable copy.
        g_game.data = static_cast<uint8_t*>(MemoryManager_Alloc_Here(record->dataSize, false));
        memcpy(g_game.data, record->data, record->dataSize);
        g_game.length = record->dataSize;
        g_game.embedded = true;
    } else if (!source.empty()) {
        Trace_Push("WAD file");
        uint32_t length = 0;
        g_game.data = inBundle ? LoadSave_ReadBundleFile(source.c_str(), &length)
                               : LoadSave_ReadSaveFile(source.c_str(), &length);
        Trace_Pop();
        // A failed read leaves the length at 0, so pointer and length always agree.
        g_game.length = g_game.data ? length : 0;
        if (g_game.data) {
            Console_Main().Output("Loaded File %s(%d)\n", source.c_str(), int32_t(length));
        } else {
            Console_Main().Output("FAILED to load File %s\n", source.c_str());
        }
    }

    if (!g_game.data) {
        // EndWithoutGame does not return, so the lines below run for a child game only. That game
        // shows the same text, but ends through the pending room and leaves the process running.
        if (!Script_IsChildGame()) EndWithoutGame();
        char text[1024];
        snprintf(text, sizeof text, "Unable to find game!!: %s", Runner_GetDataFilePath().c_str());
        ShowMessage(text);
        Run_SetPendingRoom(kPendingRoomEnd);
    }
}

// Without loaded data the walk gets null: it still resets the tables, then returns false.
bool LoadGameData() {
    Console_StartUp().Output("LoadGameData()\n");
    return GameData_ProcessChunks(g_game.data, g_game.length);
}

void GameData_FreeChunkTables() {
    for (const ChunkReader& reader : kChunkReaders) {
        if (reader.free) reader.free();
    }
}

// Works in three stages: reset the tables, bind the compiled module's variables, then walk the
// chunks. The first two run even for null data.
bool GameData_ProcessChunks(uint8_t* data, uint32_t length) {
    Console_StartUp().Output("initialise everything!\n");
    Sound_ResetTable();
    Sprite_Init();
    Background_Init();
    Path_Init();
    Script_Clear();
    Font_Init();
    Timeline_Init();
    Object_InitTable();
    Room_Init();
    Option_Init();
    if (Game_IsNewFormat()) Room_InitCameras();

    // The variable tables of the compiled module, and the global-variables object.
    if (const CodeLinkRecord* record = CodeLink_Get()) {
        // An existing global-variables object decides the global count; the record's number is
        // used only when there is none yet.
        const int32_t globals = Variable_Globals() ? Variable_Globals()->slot_count : record->globalSlots;
        const int32_t instances = record->instanceSlots;
        Code_Variable_Init(globals, instances, 0);
        Code_Variable_SetInstanceSlotCount(instances);
        if (record->variables) {
            // The list ends with a null pointer. Slots with a negative id are left out, and every
            // other name is bound twice with the same id, once per kind.
            for (VariableSlot** slot = record->variables; *slot; ++slot) {
                if ((*slot)->id < 0) continue;
                Code_Variable_Bind((*slot)->name, kVariableKindInstance, (*slot)->id);
                Code_Variable_Bind((*slot)->name, kVariableKindGlobal, (*slot)->id);
            }
        }
        CodeLink_BindBuiltinVariableSlots();
        // One id serves both kinds, so the object must have room for the larger range: 40 globals
        // and 65 instance slots give 65.
        if (!Variable_Globals()) Variable_CreateGlobals(globals > instances ? globals : instances);
    }

    if (!data) return false;
    const std::string problem = GameData_CheckContainer(data, length);
    if (!problem.empty()) {
        // A file that does not hold together is not a game without content: it fails to load.
        Console_Second().Output("Corrupt game data: %s\n", problem.c_str());
        return false;
    }

    bool result = true;
    // The first 8 bytes are the container's own tag and size. Each chunk then has an 8-byte header
    // before its payload: a chunk at 8 with size 20 has its payload at 16, and the next chunk
    // starts at 36.
    uint32_t at = 8;
    while (at < length) {
        // Readers patch the data in place, and an occurrence may point into a chunk header:
        // each header is checked again before it is followed.
        const std::string damage = GameData_CheckChunk(data, length, at);
        if (!damage.empty()) {
            Console_Second().Output("Corrupt game data: %s\n", damage.c_str());
            return false;
        }
        // Tag and size are copied out before the reader runs, so the step to the next chunk does
        // not depend on what the reader patches in the data.
        GameChunk chunk{Read_U32LE(data + at), data + at + 8, Read_U32LE(data + at + 4), at + 8};
        const TagText tag = GameData_TagText(chunk.tag);
        Console_StartUp().Output("Process Chunk: %s   %d\n", tag.text, int32_t(chunk.size));
        Trace_Push(tag.text);
        if (const ChunkReader* reader = FindReader(chunk.tag)) {
            // An empty chunk of a known type is passed over and does not count as a failure.
            if (chunk.size != 0) reader->read(chunk);
        } else {
            Console_Second().Output("unknown Chunk %s:%d\n", tag.text, int32_t(chunk.tag));
            // The walk goes on after an unknown chunk, so the later chunks are still read, but the
            // final result is false.
            result = false;
        }
        Trace_Pop();
        at += 8 + chunk.size;
    }

    // Comes after the walk because the flag is read from the header chunk and the resource object
    // maps names that the other readers have loaded.
    if (Header_InfoFlags() & kHeaderFlagScriptObjects) {
        JS_InitRuntime();
        JS_MakeResourceObject();
    }
    CodeLink_BindSlots();
    return result && !GameData_HasFailed();
}

// Old pointers are cleared first, so a rejected file leaves no symbols behind. The pointers set
// here refer to the caller's bytes, which must outlive them.
void DebugSymbols_Load(uint8_t* bytes, uint32_t length) {
    g_game.dbgi = g_game.scpt = g_game.inst = nullptr;
    g_game.instCount = 0;
    // The size stored at offset 4 must account for the whole file: 100 bytes need a stored 92. The
    // sum is made in 64 bits so that a huge size cannot wrap round and match.
    if (!bytes || length < 8 || uint64_t(Read_U32LE(bytes + 4)) + 8 != length) return;
    uint32_t at = 8;
    while (at < length && length - at >= 8) {
        const uint32_t tag = Read_U32LE(bytes + at);
        const uint32_t size = Read_U32LE(bytes + at + 4);
        // The loop has made sure that 8 bytes are left, so the subtraction cannot go below zero.
        // An oversized chunk ends the walk, and the pointers found before it stay set.
        if (size > length - at - 8) return;
        Console_StartUp().Output("Process Chunk: %s   %d\n", GameData_TagText(tag).text, int32_t(size));
        const uint8_t* payload = bytes + at + 8;
        // The stored address is 4 bytes into the payload, and INST's count is read from those 4
        // bytes, so shorter chunks are ignored.
        if (size >= 4) {
            if (tag == GameData_Tag("DBGI")) g_game.dbgi = payload + 4;
            if (tag == GameData_Tag("SCPT")) g_game.scpt = payload + 4;
            if (tag == GameData_Tag("INST")) {
                g_game.inst = payload + 4;
                g_game.instCount = Read_U32LE(payload);
            }
        }
        at += 8 + size;
    }
}

void Options_ReadDefaults(IniFile& options) {
    // A missing key is false. "True" and "False" must be spelled exactly so; other text is read as
    // a number, so "1" is true while "0" and "yes" are both false.
    auto orientation = [&options](const char* key) {
        const char* text = options.ReadString("DEFAULT", key, nullptr);
        if (!text) return false;
        if (strcmp(text, "True") == 0) return true;
        if (strcmp(text, "False") == 0) return false;
        return atoi(text) != 0;
    };
    RunnerGraphics_SetOrientations(orientation("OrientLandscape"), orientation("OrientLandscapeFlipped"),
                                 orientation("OrientPortrait"), orientation("OrientPortraitFlipped"));
    // A missing key leaves the debug mode as it is, whereas a stored 0 turns it off. The output
    // flags and the physics hook are touched only when it is turned on.
    if (options.FindKey("DEFAULT", "Debug")) {
        const bool debug = options.ReadInt("DEFAULT", "Debug", 0) != 0;
        Debug_SetDebugMode(debug);
        if (debug) {
            Debug_SetOutputFlags(kDebugOutputDebug);
            Physics_SetAssertHook(true);
        }
    }
    if (options.FindKey("DEFAULT", "Trace")) VM_SetTraceMode(options.ReadInt("DEFAULT", "Trace", 0) != 0);
}

// The data buffer itself survives this call. The fields are cleared along with the symbols block,
// so a second call does not free it again.
void GameData_Free() {
    GameData_FreeChunkTables();
    GameData_Set(nullptr, 0);
    CodeLink_Free();
    g_game.options.reset();
    if (g_game.symbols) MemoryManager_Free(g_game.symbols);
    g_game.symbols = nullptr;
    g_game.symbolsLength = 0;
    g_game.dbgi = g_game.scpt = g_game.inst = nullptr;
    g_game.instCount = 0;
}

// Belongs after GameData_Free, while no table refers to the buffer. The cleared pointer makes a
// repeated call do nothing.
void GameData_ReleaseBuffer() {
    if (g_game.data) MemoryManager_Free(g_game.data);
    g_game.data = nullptr;
    g_game.length = 0;
    g_game.embedded = false;
}

uint8_t* GameData_LoadedData() { return g_game.data; }
uint32_t GameData_LoadedLength() { return g_game.length; }

// Null for a null or unknown tag and for a chunk the file lacked. The address is valid only until
// GameData_Free releases the symbols.
const uint8_t* DebugSymbols_Chunk(const char* tag) {
    if (!tag) return nullptr;
    if (strcmp(tag, "DBGI") == 0) return g_game.dbgi;
    if (strcmp(tag, "SCPT") == 0) return g_game.scpt;
    if (strcmp(tag, "INST") == 0) return g_game.inst;
    return nullptr;
}

// Stays 0 when no INST chunk was found.
uint32_t DebugSymbols_InstanceCount() { return g_game.instCount; }
