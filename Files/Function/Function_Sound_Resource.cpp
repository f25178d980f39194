// The sound rows of the resource group: names and existence under either audio engine; the
// legacy engine's kinds, preloading, hardware sounds, and sounds added, replaced and deleted at
// run time. Under the new engine the legacy changes do nothing and leave their result unset.
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Sound.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Legacy.h"

namespace {

// The argument count stays unnamed in this signature, so the bodies below cannot test it. They
// rely on the counts given at registration.
#define SOUND_BUILTIN(name) void name(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args)

SOUND_BUILTIN(F_SoundGetName) {
    const int32_t index = Arg_Int32(args, 0);
    Value_Free(result);
    Value_MakeString(result, Audio_NewAudio() ? Audio_GetName(index) : Sound_GetName(index));
}
SOUND_BUILTIN(F_SoundExists) {
    const int32_t index = Arg_Int32(args, 0);
    Value_SetReal(result, (Audio_NewAudio() ? Audio_SoundExists(index) : Sound_Exists(index)) ? 1 : 0);
}
SOUND_BUILTIN(F_SoundGetKind) {
    const CSound* sound = Sound_Get(Arg_Int32(args, 0));
    // A missing sound gives -1 with no message, so scripts can tell it from a real kind.
    Value_SetReal(result, sound ? sound->kind : -1);
}
SOUND_BUILTIN(F_SoundGetPreload) {
    const CSound* sound = Sound_Get(Arg_Int32(args, 0));
    // 0 covers two cases: a sound that is not preloaded and one that does not exist.
    Value_SetReal(result, sound && sound->preload ? 1 : 0);
}
SOUND_BUILTIN(F_SoundDiscard) {
    if (Audio_NewAudio()) return;
    // A missing sound is passed over silently, and the result is left unset either way.
    if (CSound* sound = Sound_Get(Arg_Int32(args, 0))) sound->Unprepare();
}
SOUND_BUILTIN(F_SoundRestore) {
    if (Audio_NewAudio()) return;
    if (CSound* sound = Sound_Get(Arg_Int32(args, 0))) sound->Prepare();
}
SOUND_BUILTIN(F_SoundAdd) {
    if (Audio_NewAudio()) return;
    const char* file = Arg_String(args, 0);
    // A null file name becomes the empty text before it reaches Sound_Add, whose return value goes
    // to the script as it is.
    Value_SetReal(result, Sound_Add(file ? file : "", Arg_Int32(args, 1), Arg_Bool(args, 2)));
}
SOUND_BUILTIN(F_SoundReplace) {
    if (Audio_NewAudio()) return;
    const int32_t index = Arg_Int32(args, 0);
    const char* file = Arg_String(args, 1);
    // The slot must already exist: replacing never adds a sound. A missing index gives 0 without a
    // message, unlike F_SoundDelete, and leaves the remaining arguments unread.
    if (!Sound_Exists(index)) {
        Value_SetReal(result, 0);
        return;
    }
    Value_SetReal(result, Sound_Replace(index, file ? file : "", Arg_Int32(args, 2), Arg_Bool(args, 3)) ? 1 : 0);
}
// Also audio_delete.
SOUND_BUILTIN(F_SoundDelete) {
    if (Audio_NewAudio()) return;
    const int32_t index = Arg_Int32(args, 0);
    if (!Sound_Exists(index)) {
        Error_ShowAction("Trying to delete non-existing sound.", false);
        Value_SetReal(result, 0);
        return;
    }
    Sound_Delete(index);
    // Success is judged by looking the index up again after the deletion: 1 when it is gone, 0
    // when it is still there.
    Value_SetReal(result, Sound_Exists(index) ? 0 : 1);
}

#undef SOUND_BUILTIN

}  // namespace

// Each third value must cover the highest argument its function reads, since the functions do not
// check: sound_add reads arguments 0 to 2, so 3, and sound_replace reads 0 to 3, so 4. Two
// functions are registered under two names each.
void SoundResource_RegisterFunctions() {
    Code_Function_Register("sound_name", F_SoundGetName, 1, 1);
    Code_Function_Register("sound_get_name", F_SoundGetName, 1, 1);
    Code_Function_Register("sound_exists", F_SoundExists, 1, 1);
    Code_Function_Register("sound_get_kind", F_SoundGetKind, 1, 1);
    Code_Function_Register("sound_get_preload", F_SoundGetPreload, 1, 1);
    Code_Function_Register("sound_discard", F_SoundDiscard, 1, 1);
    Code_Function_Register("sound_restore", F_SoundRestore, 1, 1);
    Code_Function_Register("sound_add", F_SoundAdd, 3, 1);
    Code_Function_Register("sound_replace", F_SoundReplace, 4, 1);
    Code_Function_Register("sound_delete", F_SoundDelete, 1, 1);
    Code_Function_Register("audio_delete", F_SoundDelete, 1, 1);
}
