#include "Files/Runner/Runner_Lookups.h"

#include <cstring>
#include <string>

#include "Files/Background/Background_Main.h"
#include "Files/Base/Message.h"
#include "Files/Base/Timer.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_VMBuffer.h"
#include "Files/DS/DS_Main.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_ObjectName.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Debug/Debug_TimelineName.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Font/Font_Main.h"
#include "Files/Font/Font_Text.h"
#include "Files/Function/Tazu_Device.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/Graphics/Graphics_DebugOverlay.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_DisplaySupport.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_ResourceDraw.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/IO/Http_Images.h"
#include "Files/IO/IO_Gesture.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_VirtualButtons.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Files/Networking/Network_Main.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Option/Option_Main.h"
#include "Files/Particle/Particle_Effects.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Physics/Physics_Main.h"
#include "Files/Room/Room_BackgroundLookup.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Async.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Run/Run_MessagePump.h"
#include "Files/Run/Run_PlatformHook.h"
#include "Files/Run/Run_Room.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_StartUp.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Audio_DebugPanel.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Legacy.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_Skeleton.h"
#include "Files/Steam/Steam_Main.h"
#include "Files/Support/Support_Paths.h"
#include "Files/Timeline/Timeline_Main.h"
#include "Files/VM/VM_Exec.h"
#include "Platform/MemoryManager.h"
#include "Platform/Thread.h"

namespace {

// The order in which a constant's name is tried against the resources.
const ConstantResourceFinder kResourceFinders[] = {
    Sprite_Find,     Sound_FindByName, Object_FindByName,   Audio_FindByName, Background_FindByName,
    Path_FindByName, Font_Find,        Timeline_FindByName, Script_Find,      Room_FindByName,
    RunnerGraphics_FindShader,
};

// The tables answer "<undefined>" (or null) for an index without a resource.
const char* Named(const char* name) { return name && name[0] != '<' ? name : nullptr; }

const char* ObjectName(int32_t i) {
    CObject* object = Object_Find(i);
    return object ? Named(object->name) : nullptr;
}
const char* SpriteName(int32_t i) { return Named(Sprite_GetName(i)); }
const char* LegacySoundName(int32_t i) { return Named(Sound_GetName(i)); }
const char* SoundName(int32_t i) { return Named(Audio_GetName(i)); }
const char* BackgroundName(int32_t i) { return Named(Background_GetName(i)); }
const char* PathName(int32_t i) { return Named(Path_GetName(i)); }
const char* FontName(int32_t i) { return Named(Font_GetName(i)); }
const char* TimelineName(int32_t i) { return Named(timeline_get_name_or_undefined(i)); }
const char* ScriptName(int32_t i) { return Named(Script_GetName(i)); }
const char* RoomName(int32_t i) { return Named(Room_GetName(i)); }
const char* ShaderName(int32_t i) {
    ShaderObject* shader = Shader_Get(i);
    return shader ? Named(shader->name) : nullptr;
}

const JSResourceKind kScriptResourceKinds[] = {
    {Object_Count, ObjectName},    {Sprite_Count, SpriteName},         {Sound_GetCount, LegacySoundName},
    {Audio_AssetCount, SoundName}, {Background_Count, BackgroundName}, {Path_Count, PathName},
    {Font_Count, FontName},        {Timeline_Count, TimelineName},     {Script_Count, ScriptName},
    {Room_Count, RoomName},        {Shader_Count, ShaderName},
};

// tzg_player_run comes back to the game running now.
void RequestRelaunch(const std::string& game, const std::string& saveFolder) {
    Runner_RequestRelaunch(game, saveFolder, Runner_GetDataFilePath());
}
const char* LaunchArgs() { return Runner_GetLaunchArgs().c_str(); }

}  // namespace

void Runner_InstallHooks() {
    Constant_SetResourceFinders(kResourceFinders, int32_t(sizeof kResourceFinders / sizeof kResourceFinders[0]));
    // The resources whose names the script object runtime's "resource" object maps to indices.
    JS_SetResourceKinds(kScriptResourceKinds, int32_t(sizeof kScriptResourceKinds / sizeof kScriptResourceKinds[0]));
    Option_SetColourHooks(OptionColourHooks{RunnerGraphics_SetDrawColour, RunnerGraphics_SetWindowColour});
    // Waits on the host (the timer's sleeps, keyboard_wait, mouse_wait) pump its messages and end
    // with the game.
    Timer_SetMessagePump(Message_Pump);
    IO_SetWaitHooks(IOWaitHooks{Run_IsRunning, Message_Pump});
    // The message boxes of ShowMessage and of the out-of-memory stop; the "Code Error" dialog
    // itself comes with the dialogs, and full screen is left before it.
    Room_SetMessageBoxHook(RunnerGraphics_ShowMessageBox);
    Memory_SetFatalMessageBox(RunnerGraphics_ShowFatalBox);
    ErrorReportHooks errorHooks{};
    errorHooks.leaveFullScreen = Graphics_ExitFullscreen;
    errorHooks.clearInput = IO_Clear;
    Error_SetHooks(errorHooks);
    // The frame loop asks for a waiting relaunch and for the headless unit-test mode, and gives
    // the sound its tick and its end of game.
    Run_SetRunnerHooks(RunRunnerHooks{Runner_RelaunchPending, Runner_IsUnitTestMode});
    Run_SetSoundHooks({SoundHW_Tick, Sound_StopAllAtGameEnd});
    Run_SetPlatformFrameHook(Platform_FrameHook);
    Platform_SetRunnerHooks({RequestRelaunch, LaunchArgs});
    Network_SetEventRunner(Run_NetworkEvent);
    // Removing an instance element from a layer may destroy its instance with the usual events.
    Layer_SetInstanceDestroyer(Command_DestroyInstance);
    // A game data header asking for the storefront turns it on while it is read.
    Code_SetStorefrontSwitch(Steam_SetEnabled);
    // The effects slow down by the measured frame rate; gestures measure on the game's display.
    Effect_SetFpsSource(Run_GetFps);
    Gesture_SetDpiSource(Display_GetDpiX, Display_GetDpiY);
    // Reports name objects and timelines; the moment runner finds timelines' moments.
    Object_SetNameLookup(Object_NameOf);
    Timeline_SetNameLookup(Timeline_NameOf);
    Timeline_SetMomentSource(Timeline_MomentSource());
    // Rooms get their worlds and instances their bodies; instances free and copy skeletons.
    Room_SetPhysicsHooks(Physics_RoomHooks());
    Instance_SetPhysicsRelease(Physics_ReleaseInstanceBody);
    Skeleton_InstallInstanceHooks();
    // What instances and rooms ask of the sprites and backgrounds.
    Sprite_SetFrameCountLookup(Sprite_FrameCountOf);
    Sprite_SetGeometryLookup(Sprite_GeometryOf);
    Sprite_SetCollisionSource(Sprite_CollisionSource());
    Background_SetSizeLookup(Background_SizeOf);
    Buffer_SetSurfaceHooks(Surface_BufferAccess());
    // Fonts are read from the save area, then the program's folder; text drawing is timed on the
    // debug overlay's bar.
    Font_SetFileReader(RunnerGraphics_ReadFontFile);
    Text_SetTimingHooks(DebugOverlay_TimingBegin, DebugOverlay_TimingEnd);
    // The debug overlay reads the mouse and the game's name, and draws the audio panels; the
    // virtual buttons draw inside its frame.
    DebugOverlay_SetInputSource(RunnerGraphics_OverlayInput());
    DebugOverlay_SetAudioDisplays(Audio_OverlayDisplays());
    IO_SetOverlayDrawFrame(DebugOverlay_BeginDraw, DebugOverlay_EndDraw);
    // Bytecode records run in the interpreter, which also serves the script objects' calls and
    // try blocks; the collector reaches values held in containers.
    Code_SetBytecodeRunner(VM_RunRecord);
    JS_SetScriptHooks(VM_ScriptObjectHooks());
    JS_SetHandlerHooks(VM_HandlerHooks());
    GC_SetContainerMarker(Ds_MarkForCollector);
    // Built-in names an extension package declares; buffers read script vertex buffers; sprites
    // and backgrounds download from web addresses; the memory manager's reports name the
    // running built-in.
    Code_Function_SetExtensionHooks(Extension_FindFunction, Extension_CallById);
    Buffer_SetVertexBufferLookup(VertexBuffer_LookupForBuffers);
    Sprite_SetDownloadStarter(Http_StartImageDownload);
    MemoryManager_SetContextSource(Code_Function_CurrentName);
}

void Runner_InstallDrawHooks() {
    FrameDrawHooks hooks = Frame_GetDrawHooks();
    Graphics_AddResourceDrawHooks(&hooks);
    Particle_AddDrawHooks(&hooks);
    Frame_SetDrawHooks(hooks);
}
