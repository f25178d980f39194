// The font rows of the resource group: looking fonts up by index, reading their fields, and
// adding, replacing and deleting them.
#include <cstdint>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

// The two instances and the argument count stay unnamed because no handler below reads them; a
// handler relies on args holding as many values as its row in kFontRows states.
#define FONT_BUILTIN(name) void name(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args)

void Text(ScriptValue* result, const char* text) {
    // Releases what result held before the string goes in, since the old value would be lost once
    // overwritten.
    Value_Free(result);
    Value_MakeString(result, text);
}

// A getter: the field of the font of argument 0, or the value for a missing font.
template <typename Field>
void FontGet(ScriptValue* result, ScriptValue* args, double missing, Field&& field) {
    // field runs on an existing font alone, so the lambdas below need no null check.
    const CFontQV* f = font_get(Arg_Int32(args, 0));
    Value_SetReal(result, f ? double(field(*f)) : missing);
}

// Needs no check of its own: Font_GetName answers "<undefined>" for a missing font.
FONT_BUILTIN(F_FontGetName) { Text(result, Font_GetName(Arg_Int32(args, 0))); }
FONT_BUILTIN(F_FontExists) { Value_SetReal(result, font_exists_index(Arg_Int32(args, 0)) ? 1 : 0); }
// A missing font gives an empty string here, not the "<undefined>" of F_FontGetName.
FONT_BUILTIN(F_FontGetFontName) {
    const CFontQV* f = font_get(Arg_Int32(args, 0));
    Text(result, f ? f->GetFontName() : "");
}
// A missing font reads as size 0, not bold and not italic; font_exists is what tells it from a
// plain font.
FONT_BUILTIN(F_FontGetSize) { FontGet(result, args, 0, [](const CFontQV& f) { return f.GetSize(); }); }
FONT_BUILTIN(F_FontGetBold) { FontGet(result, args, 0, [](const CFontQV& f) { return f.IsBold() ? 1 : 0; }); }
FONT_BUILTIN(F_FontGetItalic) { FontGet(result, args, 0, [](const CFontQV& f) { return f.IsItalic() ? 1 : 0; }); }
// -1 keeps a missing font apart from a range that starts at code 0.
FONT_BUILTIN(F_FontGetFirst) { FontGet(result, args, -1, [](const CFontQV& f) { return f.GetFirst(); }); }
FONT_BUILTIN(F_FontGetLast) { FontGet(result, args, -1, [](const CFontQV& f) { return f.GetLast(); }); }

FONT_BUILTIN(F_FontAdd) {
    const char* name = Arg_String(args, 0);
    Value_SetReal(result, Font_Add(name ? name : "", Arg_Int32(args, 1), Arg_Bool(args, 2), Arg_Bool(args, 3),
                            Arg_Int32(args, 4), Arg_Int32(args, 5)));
}

FONT_BUILTIN(F_FontAddSprite) {
    const int32_t sprite = Arg_Int32(args, 0);
    // Checked before the call because Font_AddSprite itself accepts a missing sprite: it would
    // append a font with an empty character list and return a normal index.
    if (!sprite_exists_index(sprite)) {
        Error_ShowAction("Trying to create font from non-existing sprite.", false);
        Value_SetReal(result, -1);
        return;
    }
    Value_SetReal(result, Font_AddSprite(sprite, Arg_Int32(args, 1), Arg_Bool(args, 2), Arg_Int32(args, 3)));
}

FONT_BUILTIN(F_FontAddSpriteExt) {
    const int32_t sprite = Arg_Int32(args, 0);
    if (!sprite_exists_index(sprite)) {
        Error_ShowAction("Trying to create font from non-existing sprite.", false);
        Value_SetReal(result, -1);
        return;
    }
    // The characters come as UTF-8 text, where F_FontAddSprite takes the code of the first frame
    // and counts up.
    const char* characters = Arg_String(args, 1);
    Value_SetReal(result, Font_AddSpriteExt(sprite, characters ? characters : "", Arg_Bool(args, 2), Arg_Int32(args, 3)));
}

// The checks both replace rows make: a missing font is reported and the call goes on; a missing
// sprite ends it with 0.
bool ReplaceChecks(ScriptValue* result, ScriptValue* args) {
    // Going on matters for an index whose font was deleted: the slot is still there, so the
    // replacement fills it and the script gets 1. An index outside the table makes the replacement
    // return false, so the script gets 0.
    if (!font_exists_index(Arg_Int32(args, 0))) Error_ShowAction("Trying to replace non-existing font.", false);
    if (sprite_exists_index(Arg_Int32(args, 1))) return true;
    Error_ShowAction("Trying to replace font from non-existing sprite.", false);
    Value_SetReal(result, 0);
    return false;
}

FONT_BUILTIN(F_FontReplaceSprite) {
    if (!ReplaceChecks(result, args)) return;
    Value_SetReal(result, Font_ReplaceSprite(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Bool(args, 3),
                                      Arg_Int32(args, 4))
                       ? 1
                       : 0);
}

FONT_BUILTIN(F_FontReplaceSpriteExt) {
    if (!ReplaceChecks(result, args)) return;
    const char* characters = Arg_String(args, 2);
    Value_SetReal(result, Font_ReplaceSpriteExt(Arg_Int32(args, 0), Arg_Int32(args, 1), characters ? characters : "",
                                         Arg_Bool(args, 3), Arg_Int32(args, 4))
                       ? 1
                       : 0);
}

// Font_Delete makes the same test; it is repeated here to report the error.
FONT_BUILTIN(F_FontDelete) {
    const int32_t index = Arg_Int32(args, 0);
    if (!font_exists_index(index)) {
        Error_ShowAction("Trying to delete non-existing font.", false);
        Value_SetReal(result, 0);
        return;
    }
    Value_SetReal(result, Font_Delete(index) ? 1 : 0);
}

// Leaves result as it came in. The size counts for TrueType fonts loaded afterwards; caches
// already built keep theirs.
FONT_BUILTIN(F_FontSetDynamicTextureSize) { Font_SetTexturePageSize(Arg_Int32(args, 0)); }
FONT_BUILTIN(F_FontGetDynamicTextureSize) { Value_SetReal(result, Font_GetTexturePageSize()); }

#undef FONT_BUILTIN

// Script name, handler and argument count. The count must be higher than the largest args index
// the handler reads: F_FontAdd reads 0 to 5, so its row says 6.
constexpr BuiltinRow kFontRows[] = {
    {"font_name", F_FontGetName, 1},
    {"font_get_name", F_FontGetName, 1},
    {"font_exists", F_FontExists, 1},
    {"font_get_fontname", F_FontGetFontName, 1},
    {"font_get_size", F_FontGetSize, 1},
    {"font_get_bold", F_FontGetBold, 1},
    {"font_get_italic", F_FontGetItalic, 1},
    {"font_get_first", F_FontGetFirst, 1},
    {"font_get_last", F_FontGetLast, 1},
    {"font_add", F_FontAdd, 6},
    {"font_add_sprite", F_FontAddSprite, 4},
    {"font_add_sprite_ext", F_FontAddSpriteExt, 4},
    {"font_replace_sprite", F_FontReplaceSprite, 5},
    {"font_replace_sprite_ext", F_FontReplaceSpriteExt, 5},
    {"font_delete", F_FontDelete, 1},
    {"font_set_dynamic_texture_size", F_FontSetDynamicTextureSize, 1},
    {"font_get_dynamic_texture_size", F_FontGetDynamicTextureSize, 0},
};

}  // namespace

// The handlers have internal linkage, so this table is how code outside reaches them.
void Font_RegisterFunctions() { Code_Function_RegisterRows(kFontRows, 1); }
