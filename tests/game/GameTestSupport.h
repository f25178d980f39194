// The game's tests: objects of the game placed in a small room built from the game's tables,
// the compiled game module bound as at load, the random generator seeded, input scripted key by
// key, N frames run in this process, and variables read by the game's names.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Files/Background/Background_Main.h"
#include "Files/Base/GameData.h"
#include "Files/Font/Font_Main.h"
#include "Files/Code/Code_Function.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_GpuState.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Function/Function_Particle.h"
#include "Files/Function/Function_Physics.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Steam/Steam_Main.h"
#include "Files/Function/Function_Shader.h"
#include "Files/Function/Function_Sound.h"
#include "Files/Function/Tazu_Input.h"
#include "Files/IO/IO_Main.h"
#include "Files/Sprite/Sprite_Functions.h"
#include "Files/Steam/Steam_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Path/Path_Main.h"
#include "Files/Script/Script_Main.h"
#include "Files/Timeline/Timeline_Main.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Room.h"
#include "Platform/Host.h"
#include "Files/Run/Run_Step.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/Function/Variable_Register.h"
#include "Game/Code/Game_Scripts.h"
#include "Game/Game_Module.h"
#include "Game/QVL/QVL_Scope.h"
#include "Game/QVL/QVL_Value.h"
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_RoomIds.h"
#include "Game/Tables/Table_Variables.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/support/GameFolders.h"
#include "tools/game_data/GameDataBuild.h"

namespace gametest {

// The game module without a data file: the test's own file is loaded instead.
inline void FillGameModule(CodeLinkRecord* record) { Game_FillCodeLinkRecordWithData(record, nullptr, 0); }

// The game's fonts with their sheets packed on a page, as GameData_AddFonts adds them to a file
// that holds no images yet. Every test packs the same page, so a process packs it once and copies
// the records.
struct PackedFonts {
    std::vector<Writer::Font> fonts;
    std::vector<Writer::TPageEntry> entries;
    std::vector<Writer::Texture> textures;
};
inline const std::optional<PackedFonts>& PackedFontPage() {
    static const std::optional<PackedFonts> packed = []() -> std::optional<PackedFonts> {
        Writer::CGameDataWriter scratch;
        if (!GameData_AddFonts(scratch)) return std::nullopt;
        PackedFonts p;
        for (int32_t i = 0; i < scratch.Fonts().Count(); ++i) p.fonts.push_back(scratch.Fonts()[i]);
        for (int32_t i = 0; i < scratch.TexturePageEntries().Count(); ++i)
            p.entries.push_back(scratch.TexturePageEntries()[i]);
        for (int32_t i = 0; i < scratch.Textures().Count(); ++i) p.textures.push_back(scratch.Textures()[i]);
        return p;
    }();
    return packed;
}
// The page's pixels (16 MB raw) matter only where a device draws them: without one the texture
// chunk is never read, so the file carries a one-pixel page until FontPageImages puts them in.
inline bool AddPackedFonts(Writer::CGameDataWriter& file) {
    const std::optional<PackedFonts>& packed = PackedFontPage();
    if (!packed) return false;
    static const std::vector<uint8_t> blank = Writer::Image_MakeRaw(1, 1, 0, {0, 0, 0, 0});
    for (const Writer::Font& font : packed->fonts) file.Fonts().Add() = font;
    for (const Writer::TPageEntry& entry : packed->entries) file.TexturePageEntries().Add() = entry;
    for (const Writer::Texture& texture : packed->textures) {
        Writer::Texture& added = file.Textures().Add();
        added.flags = texture.flags;
        added.levels = texture.levels;
        added.image = blank;
    }
    return true;
}
// Puts the font page's pixels into a file that AddPackedFonts began (its first textures).
inline void FontPageImages(Writer::CGameDataWriter& file) {
    const std::optional<PackedFonts>& packed = PackedFontPage();
    if (!packed) return;
    for (size_t i = 0; i < packed->textures.size(); ++i) file.Textures()[int32_t(i)].image = packed->textures[i].image;
}

// The game's state read and written by the game's names, and its input scripted key by key:
// what a test needs of whatever runs the game in its process.
struct GameAccess {
    // Scripted input: the key goes down (or up) before the next frame.
    static void KeyDown(int32_t vk) { IO_OnKeyDown(vk, false); }
    static void KeyUp(int32_t vk) { IO_OnKeyUp(vk); }

    // A global, or an instance's variable, by the game's name.
    static qvl::Value Global(const char* name, int32_t element = kArrayNoIndex) {
        qvl::Value v;
        Variable_GetByIndex(Code_GlobalSelf(), GlobalId(name), element, v.Raw());
        return v;
    }
    static qvl::Value Var(CInstance* instance, const char* name, int32_t element = kArrayNoIndex) {
        qvl::Value v;
        const int32_t builtin = Variable_FindBuiltin(name);
        const int32_t id = builtin >= 0 ? builtin : kVariableIdGameBase + Code_Variable_FindInstance(name);
        Variable_GetByIndex(instance, id, element, v.Raw());
        return v;
    }
    // A number by name; NaN for anything else (reading it would end the game as a script error).
    static double Num(CInstance* instance, const char* name, int32_t element = kArrayNoIndex) {
        const qvl::Value v = Var(instance, name, element);
        return v.IsNumber() ? v.Real() : std::nan("");
    }
    static int32_t GlobalId(const char* name) {
        for (const game::VariableRecord& r : game::kGlobals)
            if (strcmp(r.name, name) == 0) return kVariableIdGameBase + r.slot;
        ADD_FAILURE() << "no global " << name;
        return kVariableIdGameBase;
    }

    static void SetGlobal(const char* name, const qvl::Value& value) {
        Variable_SetByIndex(Code_GlobalSelf(), GlobalId(name), kArrayNoIndex, const_cast<ScriptValue*>(value.Raw()));
    }
    static void SetVar(CInstance* instance, const char* name, const qvl::Value& value) {
        const int32_t builtin = Variable_FindBuiltin(name);
        const int32_t id = builtin >= 0 ? builtin : kVariableIdGameBase + Code_Variable_FindInstance(name);
        Variable_SetByIndex(instance, id, kArrayNoIndex, const_cast<ScriptValue*>(value.Raw()));
    }
    // Every global at its start value, as at launch.
    static void GameInit() {
        ScriptValue result;
        Value_MakeReal(&result, 0);
        game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
        Value_Free(&result);
    }
    // A game script called with the instance as self and other.
    template <class... A>
    static qvl::Value CallAs(CInstance* self, CodeFunction script, const A&... a) {
        return qvl::CallScript(script, qvl::Scope(self, self), a...);
    }

    // The instances of the object in the current room, in the room's order.
    static std::vector<CInstance*> All(int32_t object) {
        std::vector<CInstance*> out;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next)
            if (i->object_index == object && !i->marked) out.push_back(i);
        return out;
    }
    // The first instance of the object in the current room.
    static CInstance* First(int32_t object) {
        CRoom* room = Room_GetCurrent();
        for (CInstance* i = room ? room->active.first : nullptr; i; i = i->next)
            if (i->object_index == object && !i->marked) return i;
        return nullptr;
    }
};

class GameTest : public ::testing::Test, public GameAccess {
protected:
    GameTest() {
        if (Variable_FindBuiltin("alarm") < 0) Variable_BuiltIn_Init();
        Code_Variable_Init(game::kVariableSlots, game::kVariableSlots, 0);
        Code_Variable_SetInstanceSlotCount(game::kVariableSlots);
        // The module's variable names and slots, bound as the loader binds them.
        CodeLink_SetModule(FillGameModule);
        const CodeLinkRecord* record = CodeLink_Fill();
        for (VariableSlot** slot = record->variables; *slot; ++slot) {
            if ((*slot)->id < 0) continue;
            Code_Variable_Bind((*slot)->name, kVariableKindInstance, (*slot)->id);
            Code_Variable_Bind((*slot)->name, kVariableKindGlobal, (*slot)->id);
        }
        CodeLink_BindBuiltinVariableSlots();
        CodeLink_BindSlots();
        // A slot left unbound would call whatever built-in its stale id names.
        for (FunctionSlot** slot = record->functions; *slot; ++slot) {
            const char* bound = nullptr;
            Code_Function_Get((*slot)->id, &bound, nullptr, nullptr, nullptr);
            if (!bound || strcmp(bound, (*slot)->name) != 0) ADD_FAILURE() << (*slot)->name << " is not bound";
        }
        // Every object of the game and every room of the table, rooms empty; images stored raw.
        GameData_UseRawImages(true);
        EXPECT_TRUE(AddPackedFonts(file)) << "the DejaVu faces (fonts-dejavu-core)";
        GameData_AddObjects(file);
        for (int32_t i = 0; i < game::kRoomCount; ++i) GameData_AddRoom(file, game::kRooms[i]);
        // The game's shaders (without a device they stay uncompiled).
        GameData_AddShaders(file);
    }
    ~GameTest() override {
        if (m_device) {
            Graphics_Shutdown();
            Window_Destroy(Window_GetHandle());
            Host_Shutdown();
        }
        Shader_FreeAll();
        Sprite_FreeAll();
        Path_Free();
        if (m_timelines) Timeline_Release();
        FileFunctions_Reset();
        IO_ResetKeys();
    }

    // Reads the records of the game data file the build embeds (objects, rooms, sprites, paths,
    // scripts and timelines) without starting it.
    void LoadEmbeddedGame() {
        const std::string text = testsupport::ReadFile(SKARROW_DEFAULT_GAME);
        ASSERT_FALSE(text.empty());
        // Held by the loaded game, which lets go of it when the test ends.
        std::vector<uint8_t>& bytes = game.bytes;
        bytes.assign(text.begin(), text.end());
        GameData_Set(bytes.data(), uint32_t(bytes.size()));
        Timeline_Init();
        m_timelines = true;
        for (uint32_t at = 8; at + 8 <= bytes.size();) {
            const uint32_t size = Read_U32LE(&bytes[at + 4]);
            const GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
            const std::string tag(reinterpret_cast<const char*>(&bytes[at]), 4);
            if (tag == "GEN8") {
                // The data version (the header's second byte) decides the room records' layout.
                Header_SetDataVersion(bytes[at + 9]);
                ASSERT_TRUE(Room_LoadOrder(chunk));
            }
            if (tag == "OBJT") ASSERT_TRUE(Object_Load(chunk));
            if (tag == "ROOM") ASSERT_TRUE(Room_Load(chunk));
            if (tag == "SPRT") ASSERT_TRUE(Sprite_Load(chunk));
            if (tag == "PATH") ASSERT_TRUE(Path_Load(chunk));
            if (tag == "SCPT") ASSERT_TRUE(Script_Load(chunk));
            if (tag == "TMLN") ASSERT_TRUE(TimeLine_Load(chunk));
            at += 8 + size;
        }
        EXPECT_FALSE(GameData_HasFailed());
    }

    // Draws on an off-screen window of that size, with the game's textures and compiled shaders;
    // call before Start.
    void UseDevice(int32_t width, int32_t height) {
        WindowGameSettings settings;
        settings.caption = "Game test";
        Window_SetGameSettings(settings);
        Window_Create(width, height);
        ASSERT_NE(Window_GetHandle(), nullptr);
        ASSERT_TRUE(GR_D3D_Init(Window_GetHandle(), width, height, 0));
        m_device = true;
    }
    // Every frame of every sprite opaque white, so that drawn places read back (the empty frame
    // is the writer's solid white).
    static std::vector<uint8_t> SolidArt(const game::SpriteRecord&, int) { return {}; }
    // A pixel of the window as last drawn, ARGB.
    uint32_t Pixel(int32_t x, int32_t y) {
        uint32_t out = 0xDEADBEEFu;
        batch_flush();
        EXPECT_EQ(Graphics_GetDevice()->ReadPixels(x, y, 1, 1, &out), GR_OK);
        return out;
    }

    // Loads the paths of the file (call from beforeStart: the chunk is read once the file is).
    void LoadPaths() {
        for (uint32_t at = 8; at + 8 <= game.bytes.size();) {
            const uint32_t size = Read_U32LE(&game.bytes[at + 4]);
            if (memcmp(&game.bytes[at], "PATH", 4) == 0)
                ASSERT_TRUE(Path_Load(GameChunk{Read_U32LE(&game.bytes[at]), &game.bytes[at + 8], size, at + 8}));
            at += 8 + size;
        }
    }
    // Loads the conversations' timelines of the file (call from beforeStart, as LoadPaths).
    void LoadTimelines() {
        Timeline_Init();
        m_timelines = true;
        for (uint32_t at = 8; at + 8 <= game.bytes.size();) {
            const uint32_t size = Read_U32LE(&game.bytes[at + 4]);
            if (memcmp(&game.bytes[at], "TMLN", 4) == 0)
                ASSERT_TRUE(TimeLine_Load(GameChunk{Read_U32LE(&game.bytes[at]), &game.bytes[at + 8], size, at + 8}));
            at += 8 + size;
        }
    }
    // Leaves the object without events in the test's file: a camera that stands where it is put,
    // a light map that leaves the clock alone, holders of variables that draw nothing.
    void Passive(int32_t object) {
        for (auto& list : file.Objects()[size_t(object)].events) list.clear();
    }
    // Makes the object a bare stand-in in the test's file: no events, no parent, no body. Every
    // index of the game names an object, so a test borrows one of those whose areas it leaves out.
    void StandIn(int32_t object) {
        Passive(object);
        Writer::Object& o = file.Objects()[size_t(object)];
        o.parent = -100;
        o.usesPhysics = 0;
    }

    // Places an instance of the object in the room (the first room by default).
    void Place(int32_t object, int32_t x = 0, int32_t y = 0, int32_t room = game::rm::rm_Init) {
        file.Rooms()[room].AddInstance(object, x, y);
    }

    // Loads the file, seeds the generator and starts the game in its first room.
    void Start(double seed = 1) {
        // Backgrounds, sprites and the font page have images only where something can draw them.
        if (m_device) FontPageImages(file);
        GameData_AddBackgrounds(file, m_device && menuImages);
        GameData_AddSprites(file, m_device ? art : nullptr, comicPages);
        // The mission controller runs the story's stage scripts, which build their stage around a
        // player of their own; tests of other areas leave it out unless they ask for it.
        if (!missionFlow) Passive(game::obj::obj_Mission);
        ASSERT_TRUE(game.Load(file));
        // Sprites and shaders besides the chunks the object tests read.
        for (uint32_t at = 8; at + 8 <= game.bytes.size();) {
            const uint32_t size = Read_U32LE(&game.bytes[at + 4]);
            const GameChunk chunk{Read_U32LE(&game.bytes[at]), &game.bytes[at + 8], size, at + 8};
            if (memcmp(&game.bytes[at], "SHDR", 4) == 0)
                ASSERT_TRUE(m_device ? RunnerGraphics_LoadShaders(chunk) : Shader_Load(chunk));
            if (memcmp(&game.bytes[at], "TPAG", 4) == 0) ASSERT_TRUE(RunnerGraphics_StoreTexturePages(chunk));
            if (m_device && memcmp(&game.bytes[at], "TXTR", 4) == 0) ASSERT_TRUE(RunnerGraphics_LoadTextures(chunk));
            if (memcmp(&game.bytes[at], "SPRT", 4) == 0) ASSERT_TRUE(Sprite_Load(chunk));
            if (memcmp(&game.bytes[at], "BGND", 4) == 0) ASSERT_TRUE(Background_Load(chunk));
            if (memcmp(&game.bytes[at], "FONT", 4) == 0) ASSERT_TRUE(Font_Load(chunk));
            at += 8 + size;
        }
        ASSERT_TRUE(Script_Prepare());
        ASSERT_TRUE(Object_Prepare());
        ASSERT_TRUE(Room_Prepare());
        fntest::Call("random_set_seed", seed);
        if (beforeStart) beforeStart();
        Run_GameStart();
        QuietMissionHasNoTarget();
    }
    // The mission controller left without its events still holds no target, as its Create would
    // leave it: the minimap reads the target in every frame.
    void QuietMissionHasNoTarget() {
        if (missionFlow) return;
        qvl::Value noone(-4.0);
        for (CInstance* i = Room_GetCurrent() ? Room_GetCurrent()->active.first : nullptr; i; i = i->next)
            if (i->object_index == game::obj::obj_Mission)
                Variable_SetByIndex(i, game::v::Target.Id(), kArrayNoIndex, noone.Raw());
    }

    // Starts the game in that room with the start-up values of game_init, then the hook's; without
    // a device the controller's shaders stay uncompiled, so post-processing is off.
    void StartIn(int32_t room, std::function<void()> hook = nullptr) {
        beforeStart = [hook, device = m_device] {
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
            if (!device) SetGlobal("PostFX", 0);
            if (hook) hook();
        };
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
    }

    // Runs n frames as the main loop does, room changes included.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (m_device) {
                // Window size changes asked for take effect a few frames on, as in the main loop.
                RunnerGraphics_TickResetCountdown();
                RunnerGraphics_BeginFrame();
            }
            Run_Step();
            if (m_device) RunnerGraphics_EndFrame(false);
            const int32_t pending = Run_GetPendingRoom();
            if (pending >= 0) {
                SwitchRoom(pending);
                QuietMissionHasNoTarget();
            }
        }
    }

    // The sprites' images with a device: every frame solid white unless a test draws its own.
    FrameArt art = SolidArt;
    // The mission controller with its events (the stages, the activities): only in the tests of
    // the mission flow.
    bool missionFlow = false;
    // The screen-sized comic pages get images only in the tests that show them.
    bool comicPages = false;
    // So do the large skyline pictures behind the menus.
    bool menuImages = false;
    // Runs once the file is loaded, before the first room starts (globals a test sets up).
    std::function<void()> beforeStart;
    bool m_timelines = false;
    bool m_device = false;
    testsupport::GameFolders folders;
    test::ScriptErrorCapture errors;
    fntest::ScopedBuiltins builtins{{"instance_create", Game_RegisterFunctions},
                                    {"ini_open", FileFunctions_Register},
                                    {"random", Math_RegisterFunctions},
                                    {"draw_sprite_ext", Graphics_RegisterBuiltins},
                                    {"show_debug_overlay", Misc_RegisterFunctions},
                                    {"shader_set", Shader_RegisterBuiltins},
                                    {"device_mouse_raw_x", Tazu_RegisterInputFunctions},
                                    {"qvl_release_mode", Platform_RegisterBuiltins},
                                    {"audio_play_sound", Sound_RegisterFunctions},
                                    {"draw_enable_alphablend", AlphaBlend_RegisterBuiltins},
                                    {"part_system_create", Particle_RegisterFunctions},
                                    {"keyboard_check", InteractionFunctions_Register},
                                    {"steam_is_screenshot_requested", Steam_RegisterFunctions},
                                    {"physics_pause_enable", Physics_RegisterFunctions},
                                    {"sprite_create_from_surface", Sprite_RegisterFunctions},
                                    {"ds_priority_create", DataStructures_RegisterFunctions},
                                    {"object_get_name", Object_RegisterFunctions},
                                    {"path_start", Path_RegisterFunctions},
                                    {"path_add", Path_RegisterFunctions},
                                    {"asset_get_index", Asset_RegisterFunctions},
                                    {"room_get_name", Room_RegisterFunctions},
                                    {"timeline_max_moment", Timeline_RegisterFunctions}};
    test::LoadedGame game;
    Writer::CGameDataWriter file;
};

}  // namespace gametest
