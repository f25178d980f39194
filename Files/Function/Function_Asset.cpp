// asset_get_index and asset_get_type: a resource or constant by name, and the kind of resource a
// name belongs to.
#include "Files/Function/Function_Resource.h"

#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Function.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "Files/Object/Object_Class.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Timeline/Timeline_Main.h"

namespace {

// Answers two script questions about a name: its value, from the constant lookup, and its resource
// kind, from a table of finders tried in turn. Both give -1 when nothing matches. Sounds live in
// two lists, and the legacy one is asked first.
int32_t FindSound(const char* name) {
    const int32_t legacy = Sound_FindByName(name);
    return legacy >= 0 ? legacy : Audio_FindByName(name);
}

// The kinds in the order they are tried, with the number each answers.
struct AssetKind {
    int32_t (*find)(const char* name);
    int32_t type;
};
// The first finder to answer 0 or more wins, so the order decides for a name that two kinds share:
// a script and a room of the same name give 6, not 3. The rows are not in numeric order, and
// sorting them would change such answers.
const AssetKind kKinds[] = {
    {Object_FindByName, 0}, {Sprite_Find, 1},         {FindSound, 2},           {Background_FindByName, 4},
    {Path_FindByName, 5},   {Font_Find, 7},           {Timeline_FindByName, 8}, {Script_Find, 6},
    {Room_FindByName, 3},   {Shader_Find, 10},
};

void F_AssetGetIndex(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* name = Arg_String(args, 0);
    Value_Free(result);
    // Constant_Find puts the value into the result itself, so -1 is written only for a null name
    // or a failed lookup.
    if (!name || !Constant_Find(name, result)) Value_MakeReal(result, -1);
}

void F_AssetGetType(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* name = Arg_String(args, 0);
    int32_t type = -1;
    for (const AssetKind& kind : kKinds) {
        if (name && kind.find(name) >= 0) {
            type = kind.type;
            break;
        }
    }
    Value_Free(result);
    Value_MakeReal(result, type);
}

}  // namespace

void Asset_RegisterFunctions() {
    Code_Function_Register("asset_get_index", F_AssetGetIndex, 1, 1);
    Code_Function_Register("asset_get_type", F_AssetGetType, 1, 1);
}
