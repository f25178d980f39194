#include "tests/support/TestIsolation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "Files/Function/Function_D3D.h"
#include "Files/Graphics/Graphics_3D_Model.h"
#include "Files/Graphics/Graphics_Lights.h"
#include "Files/Graphics/Graphics_Primitive3D.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/VM/VM_Exec.h"
#include "Files/Background/Background_Main.h"
#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Base/GameData.h"
#include "Files/Buffer/Buffer_Files.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/DS/DS_Async.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Object.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_EventTags.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Debugger/Debugger_Link.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Function/Function_Action.h"
#include "Files/Function/Function_Dialogs.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Function/Function_Platform.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/Graphics/Graphics_DebugOverlay.h"
#include "Files/Function/Function_Sound.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Date.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Files/Javascript/JS_String.h"
#include "Files/Sound/Sound_Legacy.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_Gui.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Base/Timer.h"
#include "Files/Code/Code_Header.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_VectorQuality.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/Http_Request.h"
#include "Files/Networking/Network_Main.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Run/Run_SavedGame.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Path/Path_Main.h"
#include "Files/Run/Run_Score.h"
#include "Files/Object/Object_Pass.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Physics/Physics_Main.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_FunctionGroups.h"
#include "Files/Runner/Runner_Globals.h"
#include "Files/Runner/Runner_StartUp.h"
#include "Platform/Host.h"
#include "Files/Support/Support_Paths.h"
#include "Files/Steam/Steam_Main.h"
#include "Files/Steam/AchievementCache.h"
#include "Files/IAP/IAP_Main.h"

namespace test {

namespace {

const char* RowName(int32_t index) {
    const char* name = nullptr;
    BuiltinFunctionPtr function = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Code_Function_Get(index, &name, &function, &argc, &flag);
    return name;
}

}  // namespace

void UseBuiltinTable() {
    // The whole table as registered once in this process: its rows' names, whose texts live as
    // long as the process. A table that other tests built group by group may have as many rows in
    // another order, so every row is compared.
    static std::vector<const char*> wholeTable;
    bool whole = !wholeTable.empty() && Code_Function_Count() == int32_t(wholeTable.size());
    for (int32_t i = 0; whole && i < int32_t(wholeTable.size()); ++i) whole = RowName(i) == wholeTable[size_t(i)];
    if (whole) return;
    Code_Function_Clear();
    for (int group = 0; group <= int(FunctionGroup::Tazu); ++group) FunctionGroup_Register(FunctionGroup(group));
    wholeTable.clear();
    for (int32_t i = 0; i < Code_Function_Count(); ++i) wholeTable.push_back(RowName(i));
}

void ResetGlobalState() {
    // Tests that add groups to a table another test left would see rows in another order.
    Code_Function_Clear();
    // A record deleted without being listed (index -1) still lowers the list count; a data file
    // read by an earlier test leaves the bytecode and layout flags.
    Code_ResetRecords();
    Code_LoadReset();
    // A test that registered the built-in variables would give the next test's own variable
    // names ("x") getters that read an instance it does not have.
    Variable_ClearBuiltins();
    Console_Reset();
    Game_SetNewFormat(false);
    Error_Reset();
    Script_ResetErrorState();
    Debug_ResetLink();
    VM_Reset();
    Profiler_Reset();
    Debug_ResetEventTags();
    Value_SetEpsilon(1e-10);
    Date_SetUseLocalTime(true);
    CameraManager_Free();
    Win32_ResetPaths();
    Extension_Reset();
    Header_Reset();
    JS_Object_Reset();
    JS_Exception_Reset();
    JS_Call_Reset();
    JS_String_Reset();
    JS_Runtime_Reset();
    Date_Reset();
    Timer_Reset();
    IO_Reset();
    Run_ResetPending();
    Run_ResetPassCounter();
    Run_ResetLoop();
    RunGlobals_Reset();
    Runner_ResetStartUp();
    CommandLine_Reset();
    Instance_ResetDestroyed();
    Layer_ResetModule();
    Game_ResetSavedGames();
    HighScore_Reset();
    Physics_Install();
    Physics_Reset();
    Batch_ResetDrawCalls();
    Batch_SetMethod(kBatchMethodGrowing);
    Batch_SetIntelMode(false);
    Batch_SetBaseTextureStage(0);
    Draw_SetCurrentInstance(nullptr);
    // The default font is made on first use with a texture page that a later test's texture
    // reset may have given to another image; a pending device reset belongs to its own test.
    Font_FreeDefault();
    // A game loaded by an earlier test leaves its backgrounds and fonts; table tests count from
    // empty.
    Background_Free();
    Font_FreeAll();
    // Texture pages of an earlier test's game would answer for pages this test never made; their
    // device objects went with that test's device.
    Texture_ClearTable();
    // So would its page records, already pointed at its pages: they are known by the file's
    // address and length, which the next test's file often has again.
    TexturePages_ForgetData();
    Path_Free();
    Graphics_SetResetCountdown(0);
    // Pooled script objects keep the blocks of their variable lists until they are reused.
    TZObjectBase_FreePool();
    Surface_Reset();
    // Textures an earlier test left (its game's pages hold tens of megabytes of pixel copies)
    // go, with the caches that point at them.
    Particle_Free();
    RunnerGraphics_ReleaseSplash();
    Texture_ResetObjects();
    Host_Reset();
    Window_Reset();
    WindowCoords_Reset();
    Frame_Reset();
    Particle_Init();
    Action_Reset();
    GUI_Reset();
    VectorQuality_Reset();
    GC_ResetPasses();
    Constant_FreeAll();
    // A start-up run in this process leaves the sound hardware open and "-noaudio" set.
    SoundHW_Shutdown();
    Audio_SetNoAudio(false);
    Sound_LegacyReset();
    Sound_ResetDebugOverlay();
    Steam_Reset();
    IAP_Reset();
    AchievementCache_Clear();
    Achievements_SetEnabled(false);
    AchievementCache_SetPlatform({});
    // Queued requests hold maps and may own buffers: they go first, transfers in flight before them.
    Http_Shutdown();
    Network_Reset();
    Async_ResetAll();
    Buffer_ResetAsync();
    VertexBuffer_Reset();
    Model3D_Reset();
    Primitive3D_Reset();
    VertexFormat_Reset();
    Lights_Reset();
    Matrix_ResetBuiltinState();
    Buffer_DeleteAll();
    GameData_ClearFailure();
    DebugOverlay_Reset();
    Platform_ResetModule();
    Clipboard_Reset();
    Dialog_SetBoxes({});
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = getenv(name)) m_saved = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (m_saved)
        setenv(m_name.c_str(), m_saved->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& folder) {
    char* current = getcwd(nullptr, 0);
    if (current) m_saved = current;
    free(current);
    m_changed = !m_saved.empty() && chdir(folder.c_str()) == 0;
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
    if (m_changed) (void)!chdir(m_saved.c_str());
}

namespace {

// Before each test, whatever an earlier test in the process left behind is undone.
class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetGlobalState(); }
};

const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return true;
}();

}  // namespace

}  // namespace test
