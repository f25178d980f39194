// The game-level built-in variables: the running script's arguments, the room and the game, input,
// the score display, time, the current event and errors, and graphics. The instance passed to them
// is not used.
#include <cstdlib>
#include <ctime>
#include <string>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Base/TimeSource.h"
#include "Files/Base/Timer.h"
#include "Files/Base/Utf8.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_Main.h"
#include "Files/Object/Event_Current.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Run/Run_Room.h"
#include "Files/Script/Script_Main.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_Paths.h"
#include "Files/Variable/Variable_Convert.h"

using namespace builtin;

namespace {

using I = CInstance;
using V = ScriptValue;

// kArgumentSlots has to agree with the entries argument0 to argument15 in kScriptContext: raising
// it alone gives the added arguments no name of their own.
constexpr int32_t kArgumentSlots = 16;
constexpr int32_t kKeyboardStringLimit = 1024;
// This and the next constant are event numbers within kEventOther, fired by the setters of lives
// and health.
constexpr int32_t kOtherNoMoreLives = 6;
constexpr int32_t kOtherNoMoreHealth = 9;
// What instance_id reads as when its index names no active instance.
constexpr int32_t kNoInstance = -4;

// Defines the getter Get_name. The expression is evaluated afresh at each read, not once at
// start-up, and goes out as a double whatever its own type. RW and RO further down paste the same
// Get_ prefix, so a getter written by hand must keep it too.
#define GET(name, expr) \
    bool Get_##name(I*, int32_t, V* out) { return Real(out, double(expr)); }
// The text may point into a temporary, as with GetSavePrePend().c_str(). That temporary lives
// until the return statement is finished, so the pointer holds during the call to Text but not
// after it.
#define GET_TEXT(name, expr) \
    bool Get_##name(I*, int32_t, V* out) { return Text(out, (expr)); }

// ---- script context ----------------------------------------------------------------------------

GET(argument_relative, Event_GetArgumentRelative() ? 1 : 0)

int32_t Arguments(V** values) { return Script_GetArguments(values); }

// The array index selects the argument, so argument[2] is the third one. Since out is released
// first, a failed read leaves it undefined rather than holding its previous value. A missing
// argument is an error here, unlike in argument0 to argument15, which read as undefined.
bool Get_argument(I*, int32_t index, V* out) {
    Value_Free(out);
    V* values = nullptr;
    const int32_t count = Arguments(&values);
    if (index < 0 || index >= count) {
        Error_ShowAction("illegal access of argument, argument is not provided to script", true);
        return false;
    }
    Value_CopyAssign(out, &values[index]);
    return true;
}

// A write names an argument the running call was given; any other has nowhere to go.
bool Set_argument(I*, int32_t index, V* v) {
    index = Slot(index, kArgumentSlots);
    V* values = nullptr;
    if (index >= Arguments(&values)) return false;
    // The index has already chosen the argument, so kArrayNoIndex makes this an assignment to the
    // argument as a whole, not to an element inside it.
    Array_SetElement(&values[index], v, kArrayNoIndex);
    return true;
}

// Here N fixes the argument at compile time and the array index is free to reach inside it:
// argument0[3] runs GetArgumentN<0> with index 3. With two arguments given, argument2 meets 2 <= 2
// and reads as undefined, which counts as success.
template <int N>
bool GetArgumentN(I*, int32_t index, V* out) {
    Value_Free(out);
    V* values = nullptr;
    if (Arguments(&values) <= N) return true;  // undefined
    return Array_GetElement(out, &values[N], index);
}

// Writing is stricter than reading: an argument the call was not given makes the write fail,
// because there is no value to store into. The index goes on to Array_SetElement, so a single
// element can be replaced.
template <int N>
bool SetArgumentN(I*, int32_t index, V* v) {
    V* values = nullptr;
    if (N >= Arguments(&values)) return false;
    Array_SetElement(&values[N], v, index);
    return true;
}

// Only the count is wanted, so no place for the values is passed.
bool Get_argument_count(I*, int32_t, V* out) {
    Value_Free(out);
    return Real(out, Arguments(nullptr));
}
// The header bit works in reverse: debug_mode is 1 while the lowest bit is clear and 0 once it is
// set. A byte of 2 therefore reads as 1, and a byte of 3 as 0.
bool Get_debug_mode(I*, int32_t, V* out) {
    Value_Free(out);
    return Real(out, (Header_DebugByte() & 1) == 0 ? 1.0 : 0.0);
}
// An invalid pointer is the 64-bit value -1, all bits set, which keeps it distinct from
// pointer_null. The old content of out must be released before its payload and kind are
// overwritten, or whatever it held would be lost.
bool Get_pointer_invalid(I*, int32_t, V* out) {
    Value_Free(out);
    out->v64 = -1;
    out->kind = VALUE_PTR;
    return true;
}
bool Get_pointer_null(I*, int32_t, V* out) {
    Value_Free(out);
    out->ptr = nullptr;
    out->kind = VALUE_PTR;
    return true;
}
// A released value is already undefined, so nothing has to be stored.
bool Get_undefined(I*, int32_t, V* out) {
    Value_Free(out);
    return true;
}

// ---- room and game -----------------------------------------------------------------------------

GET(room, Run_CurrentRoom())
// The switch happens when the frame ends; room keeps reading the old index until then.
bool Set_room(I*, int32_t, V* v) {
    // The index is rounded and handed on; whether such a room exists is not checked here.
    Command_RoomGoto(RoundInt(Number(v)));
    return true;
}
GET(room_first, Room_First())
GET(room_last, Room_Last())
GET(transition_kind, Run_GetTransitionKind())
bool Set_transition_kind(I*, int32_t, V* v) {
    // The second call overrides the first, so the kind left behind is 0 whatever was assigned.
    Run_SetTransitionKind(RoundInt(Number(v)));
    Console_Main().Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
    Run_SetTransitionKind(0);
    return true;
}
// Reads are constant and writes are dropped, yet a write still reports success, so a script that
// assigns it carries on.
GET(transition_steps, 0)
bool Set_transition_steps(I*, int32_t, V*) { return true; }

// Scores are whole numbers on both sides: assigning 10.6 stores 11.
GET(score, Double_ToInt32(Run_GetScore()))
bool Set_score(I*, int32_t, V* v) {
    Run_SetScore(RoundInt(Number(v)));
    return true;
}
// Crossing from positive to non-positive fires the event once; it fires again only after the
// value has been positive in between.
GET(lives, Double_ToInt32(Run_GetLives()))
bool Set_lives(I*, int32_t, V* v) {
    // The old value has to be read before the new one is stored, since the event depends on the
    // step between them. Going from 1 to 0 fires it; going from 0 to -1 does not. The store comes
    // before the event, so code run by the event already sees the new number and may assign lives
    // again.
    const int32_t old = Double_ToInt32(Run_GetLives());
    const int32_t lives = RoundInt(Number(v));
    Run_SetLives(lives);
    if (old > 0 && lives < 1) PerformEvent_All(kEventOther, kOtherNoMoreLives);
    return true;
}
// Health is not rounded, unlike lives. A drop from 0.4 to 0.2 stays above zero and fires nothing,
// where rounding would already have made it 0.
GET(health, Run_GetHealth())
bool Set_health(I*, int32_t, V* v) {
    const double old = Run_GetHealth();
    const double health = Number(v);
    Run_SetHealth(health);
    if (old > 0.0 && health <= 0.0) PerformEvent_All(kEventOther, kOtherNoMoreHealth);
    return true;
}
GET(game_id, Header_GameId())
GET_TEXT(game_guid, "")
GET_TEXT(game_display_name, Header_DisplayName())
GET_TEXT(game_project_name, Header_ProjectName())
GET_TEXT(game_save_id, GetSavePrePend().c_str())
GET_TEXT(working_directory, Runner_GetWorkingDirectory().c_str())

// The platform's temporary folder: TMPDIR, else TEMP, else TMP, else /tmp.
// The runner's own folder inside the system's temporary folder, deleted with everything in it
// at shut-down.
bool Get_temp_directory(I*, int32_t, V* out) { return Text(out, TempDirectory_Get().c_str()); }
// The folder is cut from the program's own path at each read, so it does not follow
// working_directory.
bool Get_program_directory(I*, int32_t, V* out) {
    return Text(out, File_ExtractPath(Win32_GetProgramPath().c_str()).c_str());
}

// Both this count and the walk in instance_id use the room's active list, so valid indices run
// from 0 to instance_count - 1.
GET(instance_count, Room_GetCurrent() ? Room_GetCurrent()->active.count : 0)
bool Get_instance_id(I*, int32_t index, V* out) {
    const CRoom* room = Room_GetCurrent();
    // Without a room, or with an index outside the list, the start is null, the loop is skipped
    // and the result is kNoInstance.
    const CInstance* instance = (room && index >= 0 && index < room->active.count) ? room->active.first : nullptr;
    // The list has no random access: index 5 takes five steps from the first instance. A script
    // that loops over all indices thus walks the list again each time, and an instance that leaves
    // the list shifts the later ones down by one.
    for (int32_t k = 0; instance && k < index; ++k) instance = instance->next;
    return Real(out, instance ? instance->id : kNoInstance);
}

// Room fields: 0 (or empty) without a room, whose writes change nothing.
#define ROOM_INT(name, field)                                  \
    GET(name, Room_GetCurrent() ? Room_GetCurrent()->field : 0) \
    bool Set_##name(I*, int32_t, V* v) {                       \
        const int32_t value = RoundInt(Number(v));             \
        if (CRoom* room = Room_GetCurrent()) room->field = value; \
        return true;                                           \
    }
// A write rounds the number and changes just the field of the current room: 640.4 becomes 640. The
// value is converted before the room is looked up, so that happens even when there is no room to
// take it.
ROOM_INT(room_width, width)
ROOM_INT(room_height, height)
#undef ROOM_INT

bool Get_room_caption(I*, int32_t, V* out) {
    // A null caption is a normal state, left by assigning something other than a string, and reads
    // as empty text.
    const CRoom* room = Room_GetCurrent();
    return Text(out, room && room->caption ? room->caption : "");
}
bool Set_room_caption(I*, int32_t, V* v) {
    CRoom* room = Room_GetCurrent();
    if (!room) return true;
    const char* text = Value_StringText(v);
    // The copy is made before the old caption is freed, so the new text is complete even if it
    // came from the old buffer. The room owns its copy and frees it at the next assignment. A
    // value that is not a string gives null and so clears the caption.
    char* caption = Value_Kind(v) == VALUE_STRING ? String_Copy(text ? text : "") : nullptr;
    Mem_Free(room->caption);
    room->caption = caption;
    return true;
}

// In the new format the speed belongs to the game's time source and is the same in every room;
// otherwise it is a field of the current room. The setter makes the same choice, so a value is
// read back from where it was written.
bool Get_room_speed(I*, int32_t, V* out) {
    if (Game_IsNewFormat()) return Real(out, game_speed_fps(&TimeSource_Game()));
    const CRoom* room = Room_GetCurrent();
    return Real(out, room ? room->speed : 0);
}
// The frame loop takes the new speed from the next frame on.
bool Set_room_speed(I*, int32_t, V* v) {
    const double value = Number(v);
    const int32_t speed = RoundInt(value);
    // The test is on the rounded speed, so 0.2 is refused along with zero and negative numbers,
    // and the old speed stays in force.
    if (speed < 1) {
        Error_ShowAction("Trying to set the room speed to a value <= 0.", false);
        return false;
    }
    if (Game_IsNewFormat()) {
        // The time source gets the unrounded value, so 29.97 keeps its fraction here, while the
        // room field below would store 30.
        TimeSource_Game().SetFPS(value);
    } else if (CRoom* room = Room_GetCurrent()) {
        room->speed = speed;
    }
    return true;
}
// Reads as 0 without a room, and a write is then dropped but still reports success.
GET(room_persistent, Room_GetCurrent() ? Room_GetCurrent()->persistent : 0)
bool Set_room_persistent(I*, int32_t, V* v) {
    const uint8_t on = PositiveFlag(Number(v));
    if (CRoom* room = Room_GetCurrent()) room->persistent = on;
    return true;
}

// ---- input (device 0 is the mouse) -------------------------------------------------------------

GET(mouse_x, Input_GetDeviceMouseX(0))
GET(mouse_y, Input_GetDeviceMouseY(0))
GET(mouse_button, IO_GetMouseButton(0))
bool Set_mouse_button(I*, int32_t, V* v) {
    const int32_t button = RoundInt(Number(v));
    // Only 1 to 3 are accepted. Other numbers, 0 included, leave the button as it was, so
    // assigning 0 does not clear it.
    if (button >= 1 && button <= 3) IO_SetMouseButton(button, 0);
    return true;
}
GET(mouse_lastbutton, IO_GetLastMouseButton(0))
bool Set_mouse_lastbutton(I*, int32_t, V* v) {
    const int32_t button = RoundInt(Number(v));
    // The same range as for mouse_button, applied to the separate record of the last button.
    if (button >= 1 && button <= 3) IO_SetLastMouseButton(button, 0);
    return true;
}
GET(keyboard_key, IO_GetCurrentKey())
bool Set_keyboard_key(I*, int32_t, V* v) {
    const int32_t key = RoundInt(Number(v));
    // Codes of 256 and above are ignored without an error, and the current key stays.
    if (key < 256) IO_SetCurrentKey(key);
    return true;
}
GET(keyboard_lastkey, IO_GetLastKey())
bool Set_keyboard_lastkey(I*, int32_t, V* v) {
    IO_SetLastKey(RoundInt(Number(v)));
    return true;
}
bool Get_keyboard_lastchar(I*, int32_t, V* out) {
    char text[4] = {};
    char* end = text;
    if (const int32_t c = IO_GetLastChar(); c != 0) Utf8_Put(end, uint32_t(c));
    return Text(out, text);
}
bool Set_keyboard_lastchar(I*, int32_t, V* v) {
    // A value that is not a string leaves the last character alone, whereas keyboard_string is
    // emptied by one.
    if (Value_Kind(v) != VALUE_STRING) return true;
    const char* text = Value_StringText(v);
    IO_SetLastChar(text ? uint8_t(text[0]) : 0);
    return true;
}
GET_TEXT(keyboard_string, IO_GetKeyboardStringUtf8())
// The typed text holds at most 1,024 characters; any other kind empties it.
bool Set_keyboard_string(I*, int32_t, V* v) {
    const char* text = Value_Kind(v) == VALUE_STRING ? Value_StringText(v) : nullptr;
    if (!text) {
        IO_SetKeyboardString("");
        return true;
    }
    const char* end = text;
    // The limit counts characters, not bytes, so the cut falls between characters: 1,024
    // characters of two bytes each keep 2,048 bytes.
    for (int32_t n = 0; n < kKeyboardStringLimit && *end; ++n) end += Utf8_CharLength(end);
    IO_SetKeyboardString(std::string(text, end).c_str());
    return true;
}
GET(cursor_sprite, Run_GetCursorSprite())
bool Set_cursor_sprite(I*, int32_t, V* v) {
    Run_SetCursorSprite(RoundInt(Number(v)));
    return true;
}

// ---- score display -----------------------------------------------------------------------------

GET(show_score, Run_GetShowScore() ? 1 : 0)
bool Set_show_score(I*, int32_t, V* v) {
    Run_SetShowScore(PositiveFlag(Number(v)) != 0);
    // Any assignment sets this mark, even one that turns the score off. The setters for lives and
    // health have no such mark.
    Run_SetScoreCaptionSet(true);
    return true;
}
GET(show_lives, Run_GetShowLives() ? 1 : 0)
bool Set_show_lives(I*, int32_t, V* v) {
    Run_SetShowLives(PositiveFlag(Number(v)) != 0);
    return true;
}
GET(show_health, Run_GetShowHealth() ? 1 : 0)
bool Set_show_health(I*, int32_t, V* v) {
    Run_SetShowHealth(PositiveFlag(Number(v)) != 0);
    return true;
}

// A caption shares the assigned string (one more reference); other kinds leave it as it is.
#define CAPTION(name, caption)                                    \
    GET_TEXT(name, Value_StringText(caption()))                   \
    bool Set_##name(I*, int32_t, V* v) {                          \
        if (Value_Kind(v) == VALUE_STRING) Value_CopyAssign(caption(), v); \
        return true;                                              \
    }
// Assigning a number here changes nothing, while the same assignment to room_caption clears that
// caption.
CAPTION(caption_score, Run_CaptionScore)
CAPTION(caption_lives, Run_CaptionLives)
CAPTION(caption_health, Run_CaptionHealth)
#undef CAPTION

// ---- time --------------------------------------------------------------------------------------

GET(fps, Run_GetFps())
GET(fps_real, Run_GetFpsReal())
GET(current_time, Timer_GetMicroseconds() / 1000)

// The date built-ins choose local time or UTC.
tm CurrentTm() { return Date_CurrentTm(); }
// The C library counts years from 1900 and months from 0, hence the additions: tm_year 124 is 2024
// and tm_mon 0 is January. Weekdays stay as they are, with 0 for Sunday. Each variable asks for
// the time again, so an hour and a minute read one after the other can fall on either side of a
// full hour.
GET(current_year, CurrentTm().tm_year + 1900)
GET(current_month, CurrentTm().tm_mon + 1)
GET(current_day, CurrentTm().tm_mday)
GET(current_weekday, CurrentTm().tm_wday)
GET(current_hour, CurrentTm().tm_hour)
GET(current_minute, CurrentTm().tm_min)
GET(current_second, CurrentTm().tm_sec)

// ---- events and errors -------------------------------------------------------------------------

GET(event_type, Event_GetCurrent().type)
GET(event_number, Event_GetCurrent().number)
GET(event_object, Event_GetCurrent().object)
GET(event_action, Event_GetAction())
GET(secure_mode, 0)
GET(error_occurred, Error_Occurred() ? 1 : 0)
bool Set_error_occurred(I*, int32_t, V* v) {
    Error_SetOccurred(Number(v) >= 0.5);
    return true;
}
GET_TEXT(error_last, Error_GetLast())
bool Set_error_last(I*, int32_t, V* v) {
    // Other kinds are ignored and the last error text stays. Setting the text does not touch
    // error_occurred.
    if (Value_Kind(v) == VALUE_STRING) Error_SetLast(v->str);
    return true;
}

// ---- graphics ----------------------------------------------------------------------------------

GET(application_surface, int32_t(Run_ApplicationSurface().id))
GET(font_texture_page_size, Font_GetTexturePageSize())
bool Set_font_texture_page_size(I*, int32_t, V* v) {
    // The assigned value is read like the first entry of an argument list, then narrowed to 32
    // bits.
    Font_SetTexturePageSize(int32_t(Arg_Int64(v, 0)));
    return true;
}

#undef GET
#undef GET_TEXT

// The script name, getter and setter all come from one word, so renaming a variable means renaming
// its functions too.
#define RW(name) {#name, Get_##name, Set_##name}
// A null setter marks the variable as read-only.
#define RO(name) {#name, Get_##name, nullptr}
// Adjacent literals join, so ARG(3) becomes "argument3" with the functions made for N = 3.
#define ARG(n) {"argument" #n, GetArgumentN<n>, SetArgumentN<n>}

// argument and argument0 to argument15 reach the same values: the first picks by array index, the
// others by name.
const Entry kScriptContext[] = {
    RO(argument_relative), RW(argument), ARG(0), ARG(1), ARG(2), ARG(3), ARG(4), ARG(5), ARG(6), ARG(7), ARG(8),
    ARG(9), ARG(10), ARG(11), ARG(12), ARG(13), ARG(14), ARG(15), RO(argument_count), RO(debug_mode),
    RO(pointer_invalid), RO(pointer_null), RO(undefined),
};

// transition_steps is listed with a setter although it stores nothing; as a read-only entry it
// would have no setter to accept the write.
const Entry kRoomAndGame[] = {
    RW(room), RO(room_first), RO(room_last), RW(transition_kind), RW(transition_steps), RW(score), RW(lives),
    RW(health), RO(game_id), RO(game_guid), RO(game_display_name), RO(game_project_name), RO(game_save_id),
    RO(working_directory), RO(temp_directory), RO(program_directory), RO(instance_count), RO(instance_id),
    RW(room_width), RW(room_height), RW(room_caption), RW(room_speed), RW(room_persistent),
};

const Entry kInput[] = {
    RO(mouse_x), RO(mouse_y), RW(mouse_button), RW(mouse_lastbutton), RW(keyboard_key), RW(keyboard_lastkey),
    RW(keyboard_lastchar), RW(keyboard_string), RW(cursor_sprite),
};

const Entry kScoreDisplay[] = {
    RW(show_score), RW(show_lives), RW(show_health), RW(caption_score), RW(caption_lives), RW(caption_health),
};

// All of these are measured, so none has a setter.
const Entry kTime[] = {
    RO(fps), RO(fps_real), RO(current_time), RO(current_year), RO(current_month), RO(current_day),
    RO(current_weekday), RO(current_hour), RO(current_minute), RO(current_second),
};

const Entry kEvents[] = {
    RO(event_type), RO(event_number), RO(event_object), RO(event_action),
    RO(secure_mode), RW(error_occurred), RW(error_last),
};

const Entry kGraphics[] = {RO(application_surface), RW(font_texture_page_size)};

#undef RW
#undef RO
#undef ARG

}  // namespace

// No count is passed to RegisterAll, so a variable added to a table needs no change here. A new
// table does need its own register function and a caller for it.
void Variable_RegisterScriptContext() { RegisterAll(kScriptContext); }
void Variable_RegisterRoomAndGame() { RegisterAll(kRoomAndGame); }
void Variable_RegisterInput() { RegisterAll(kInput); }
void Variable_RegisterScoreDisplay() { RegisterAll(kScoreDisplay); }
void Variable_RegisterTime() { RegisterAll(kTime); }
void Variable_RegisterEvents() { RegisterAll(kEvents); }
void Variable_RegisterGraphics() { RegisterAll(kGraphics); }
