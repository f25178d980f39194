// The resources whose names the script object runtime's "resource" object maps to indices.
#include <cstring>

#include "Files/Background/Background_Main.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Files/Object/Object_Class.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Legacy.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Timeline/Timeline_Main.h"

namespace {

// The tables answer "<undefined>" (or null) for an index without a resource.
const char* Named(const char* name) { return name && name[0] != '<' ? name : nullptr; }

// The object may be null, so its name is read only after the check; null then tells the caller
// that this index has no name.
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
// For a missing script Script_GetName answers "<undefined>", whose first character makes Named
// return null. An empty name passes through as an empty string.
const char* ScriptName(int32_t i) { return Named(Script_GetName(i)); }
const char* RoomName(int32_t i) { return Named(Room_GetName(i)); }
const char* ShaderName(int32_t i) {
    ShaderObject* shader = Shader_Get(i);
    return shader ? Named(shader->name) : nullptr;
}

}  // namespace

// Pairs each table's count function with its name function. These are pointers, not results, so no
// count or name is read here.
void Runner_InstallScriptObjectResources() {
    // Static, so the array stays valid after this call even if the receiver keeps only the
    // pointer.
    static const JSResourceKind kKinds[] = {
        {Object_Count, ObjectName},         {Sprite_Count, SpriteName},     {Sound_GetCount, LegacySoundName},
        {Audio_AssetCount, SoundName},      {Background_Count, BackgroundName}, {Path_Count, PathName},
        {Font_Count, FontName},             {Timeline_Count, TimelineName}, {Script_Count, ScriptName},
        {Room_Count, RoomName},             {Shader_Count, ShaderName},
    };
    // The number of rows follows from the array's size, eleven at present, so a new row is counted
    // without a change here.
    JS_SetResourceKinds(kKinds, int32_t(sizeof kKinds / sizeof kKinds[0]));
}
