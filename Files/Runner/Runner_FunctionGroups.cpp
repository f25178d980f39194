/*
 * Maps each group to the registration calls of the modules behind it, and registers the built-in
 * variables through a separate function. Nothing is stored here: the caller chooses which group
 * runs and when, and the modules receive the registrations. Because the order of registration
 * fixes the indices, both the caller's sequence of groups and the sequence of calls within a case
 * matter.
 */
#include "Files/Runner/Runner_FunctionGroups.h"

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Action.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Gamepad.h"
#include "Files/Function/Function_D3D.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_Layers_Support.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Function/Function_Particle.h"
#include "Files/Function/Function_Physics.h"
#include "Files/Function/Function_Platform.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_Shader.h"
#include "Files/Function/Function_Sound.h"
#include "Files/Function/Tazu_Input.h"
#include "Files/Function/Tazu_Device.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/Networking/Network_Main.h"
#include "Files/Run/Run_Async.h"
#include "Files/Run/Run_PlatformHook.h"
#include "Files/Run/Run_Score.h"
#include "Files/Object/Object_Class.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Script/Script_Main.h"
#include "Files/Timeline/Timeline_Main.h"
#include "Files/Sprite/Sprite_Functions.h"
#include "Files/Function/Variable_Register.h"
#include "Files/Support/Support_Paths.h"
#include "Files/Runner/Runner_StartUp.h"
#include "Files/Steam/Steam_Main.h"

// The order of the cases has no effect; File stands before Math here, though the enum lists it
// later. Nothing guards against repetition, so a second call with the same group runs its
// registrations again.
void FunctionGroup_Register(FunctionGroup group) {
    switch (group) {
        case FunctionGroup::HighScore:
            // The table's built-ins are registered with the interaction group; the table itself
            // is read now, as the group order asks.
            HighScore_Load();
            break;
        case FunctionGroup::Game:
            Game_RegisterFunctions();
            break;
        case FunctionGroup::File:
            // The file functions reach the command line through these three function pointers,
            // which are handed over before the functions are registered. The pointers refer to
            // functions, not to a copy of the list, so a call through them sees the parameters of
            // the latest parse.
            FileFunctions_SetCommandLine({Runner_ParameterCount, Runner_Parameter, CommandLine_Tokenize});
            FileFunctions_Register();
            break;
        case FunctionGroup::Resource:
            // Ten modules share this group. Moving a call, or adding one anywhere but at the end,
            // shifts the place of the built-ins that follow.
            Sprite_RegisterFunctions();
            Background_RegisterFunctions();
            SoundResource_RegisterFunctions();
            Font_RegisterFunctions();
            Script_RegisterFunctions();
            Path_RegisterFunctions();
            Timeline_RegisterFunctions();
            Object_RegisterFunctions();
            Room_RegisterFunctions();
            Asset_RegisterFunctions();
            break;
        case FunctionGroup::Math:
            Math_RegisterFunctions();
            break;
        case FunctionGroup::Interaction:
            InteractionFunctions_Register();
            break;
        case FunctionGroup::Graphic:
            // The drawing built-ins come before the camera ones, and both belong to the same
            // group.
            Graphics_RegisterBuiltins();
            Camera_RegisterFunctions();
            break;
        case FunctionGroup::ThreeD:
            Graphics3D_RegisterBuiltins();
            break;
        case FunctionGroup::Action:
            Action_RegisterFunctions();
            break;
        case FunctionGroup::Particle:
            Particle_RegisterFunctions();
            break;
        case FunctionGroup::Misc:
            Misc_RegisterFunctions();
            break;
        case FunctionGroup::DataStructures:
            DataStructures_RegisterFunctions();
            break;
        case FunctionGroup::Sound:
            Sound_RegisterFunctions();
            break;
        case FunctionGroup::Physics:
            Physics_RegisterFunctions();
            break;
        case FunctionGroup::Gamepad:
            Gamepad_RegisterFunctions();
            break;
        case FunctionGroup::Buffers:
            // Vertex buffers have no group of their own and follow the plain buffers.
            Buffer_RegisterFunctions();
            VertexBuffer_RegisterBuiltins();
            break;
        case FunctionGroup::Networking:
            // This group calls the network module's initialiser rather than a function named for
            // registration, so running the group starts that initialiser as well.
            Network_Init();
            break;
        case FunctionGroup::Shaders:
            // Steam and push functions are registered here too, after the shader and vertex format
            // built-ins, so a change to either shader call also affects where they land.
            Shader_RegisterBuiltins();
            VertexFormat_RegisterBuiltins();
            Steam_RegisterFunctions();
            Push_RegisterFunctions();
            break;
        case FunctionGroup::Tazu:
            // Platform, Win8 and room layer functions share this last group of the enum.
            Platform_RegisterBuiltins();
            Win8_RegisterFunctions();
            RoomLayers_RegisterFunctions();
            break;
        default:
            // Every current enumerator has its own case. With a default present, compilers
            // commonly give no warning for a new enumerator without a case, and such a group would
            // register nothing.
            break;
    }
}

// The platform's six read-only variables (os_type ...) follow the game-level ones.
void BuiltinVariables_Register() {
    Variable_BuiltIn_Init();
    Platform_RegisterVariables();
}
