// The built-ins behind the editor's drag-and-drop actions. Each acts on the calling instance;
// where the editor offered a "relative" box, the module's relative flag decides whether the
// given position or value replaces the instance's (or the game's) current one or is added to it.
// The particle actions keep their own system and two small tables of types and emitters,
// addressed by the action's number 0 to 15.
#include "Files/Function/Function_Action.h"
#include "Platform/ModuleState.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Base/Common.h"
#include "Files/Base/Message.h"
#include "Files/Base/Timer.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Font/Font_Text.h"
#include "Files/Function/Function_Dialogs.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_Interaction_Builtins.h"
#include "Files/Function/Function_String.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_Shell.h"
#include "Files/Motion/Motion_Collision.h"
#include "Files/Motion/Motion_Planning.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Particle/Particle_Effects.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_CommandMotion.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Score.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_CdAudio.h"
#include "Files/Sound/Sound_Legacy.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_Various.h"

namespace {

// Registers the action built-ins and carries them out by reading script arguments and calling the
// engine for the calling instance. Action_RegisterFunctions enters kActionRows in the function
// table; rows that do work go through Checked, so the action bodies use self and their arguments
// without testing them. action_set_relative stores a flag that stays in force for later actions
// until it is set again or Action_Reset clears it. Tests answer through result with 1 or 0.
// Particle actions make their system when first needed and turn action numbers into particle ids
// through the two tables.
#define ACTION(name) void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)
// All actions share one signature so that they fit the function table; the casts quiet warnings
// about parameters a body does not use.
#define UNUSED_ACTION_ARGS \
    (void)result;          \
    (void)self;            \
    (void)other;           \
    (void)argc;            \
    (void)args

constexpr int32_t kActionTableSize = 16;
// Given to both planning steps in place of an object, as these actions have no argument for one.
constexpr int32_t kAllInstances = -3;

// Shared by all instances: it belongs to the module and not to the caller.
bool g_relative = false;
// -1 while there is no system; EnsureSystem makes one on demand.
int32_t g_system = -1;
// An entry of -1 means nothing has been made for that number. Any other value is used as an id as
// it stands, including the 0 that Action_Reset writes.
int32_t g_types[kActionTableSize];
int32_t g_emitters[kActionTableSize];

void Test(ScriptValue* result, bool on) { Value_MakeReal(result, on ? 1.0 : 0.0); }

// The point, offset by the instance's position while the relative flag is set.
float RelX(const CInstance* self, float x) { return g_relative && self ? x + self->x : x; }
// With the flag set, 10 on an instance at y 100 gives 110; with it clear, 10 is the room position
// itself.
float RelY(const CInstance* self, float y) { return g_relative && self ? y + self->y : y; }
// The value, added to the current one while the relative flag is set.
double Rel(double current, double value) { return g_relative ? current + value : value; }

// The argument as text with "#" turned into line breaks.
std::string HashText(ScriptValue* value) {
    // The block belongs to this function and must be freed after the copy; a null block counts as
    // empty text.
    char* block = Value_ToTextBlock(value);
    if (!block) return std::string();
    String_HashToNewline(block);
    std::string text(block);
    Mem_Free(block);
    return text;
}

// Operation 1: less; 2: greater; anything else: equal.
bool Compare(double value, double against, int32_t operation) {
    if (operation == 1) return value < against;
    if (operation == 2) return value > against;
    // Equality is exact here, without the tolerance A_IfVariable uses.
    return value == against;
}

// ---- motion ------------------------------------------------------------------------------

ACTION(A_SetRelative) {
    UNUSED_ACTION_ARGS;
    g_relative = Arg_Bool(args, 0);
}

ACTION(A_Move) {
    UNUSED_ACTION_ARGS;
    const char* cells = Arg_String(args, 0);
    // The string holds one character per cell of a 3 by 3 grid, and '1' marks a direction that may
    // be chosen.
    if (!cells || std::string(cells).size() != 9) {
        Error_ShowAction("Wrong argument to action_move().", false);
        return;
    }
    // Without a marked cell the draw below would never end.
    if (std::string(cells).find('1') == std::string::npos) return;
    // Applied once, before the draw, so a relative speed is added a single time whichever cell
    // comes up.
    self->SetSpeed(float(Rel(self->speed, Arg_Float(args, 1))));
    // Cells run from the bottom row up, left to right: cell 0 is down-left (225), cell 5 is right
    // (0), cell 7 is up (90). Cell 4 is the centre, and its 0 is just a filler.
    static const float kDirections[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
    int32_t cell = 0;
    do {
        // Drawing again until a marked cell comes up gives the marked cells equal chances.
        cell = int32_t(Random_Int(9));
    } while (cells[cell] != '1');
    self->SetDirection(kDirections[cell]);
    // The centre cell means stop, so it overrides the speed set above.
    if (cell == 4) self->SetSpeed(0.0f);
}

ACTION(A_SetMotion) {
    UNUSED_ACTION_ARGS;
    const float direction = Arg_Float(args, 0), speed = Arg_Float(args, 1);
    if (g_relative) {
        // A relative motion goes to AddMotion as a pair; adding speed and direction separately
        // through Rel would give another result.
        self->AddMotion(direction, speed);
    } else {
        self->SetDirection(direction);
        self->SetSpeed(speed);
    }
}

ACTION(A_SetHSpeed) {
    UNUSED_ACTION_ARGS;
    self->SetHSpeed(float(Rel(self->hspeed, Arg_Float(args, 0))));
}

ACTION(A_SetVSpeed) {
    UNUSED_ACTION_ARGS;
    self->SetVSpeed(float(Rel(self->vspeed, Arg_Float(args, 0))));
}

ACTION(A_SetGravity) {
    UNUSED_ACTION_ARGS;
    // Direction and strength both follow the relative flag, and neither is wrapped or limited
    // here: 270 plus a relative 180 stores 450.
    self->gravity_direction = float(Rel(self->gravity_direction, Arg_Float(args, 0)));
    self->gravity = float(Rel(self->gravity, Arg_Float(args, 1)));
}

ACTION(A_SetFriction) {
    UNUSED_ACTION_ARGS;
    self->friction = float(Rel(self->friction, Arg_Float(args, 0)));
}

ACTION(A_MovePoint) {
    UNUSED_ACTION_ARGS;
    // Just the target point can be relative; the speed is taken as given.
    Command_MoveTowardsPoint(self, RelX(self, Arg_Float(args, 0)), RelY(self, Arg_Float(args, 1)),
                             Arg_Float(args, 2));
}

ACTION(A_MoveTo) {
    UNUSED_ACTION_ARGS;
    self->SetPosition(RelX(self, Arg_Float(args, 0)), RelY(self, Arg_Float(args, 1)));
}

ACTION(A_MoveStart) {
    UNUSED_ACTION_ARGS;
    self->SetPosition(self->xstart, self->ystart);
}

// Looks for a random free place, keeping the whole bounding box inside the room when there is a
// sprite or mask. With neither, the position may be anywhere in the room.
ACTION(A_MoveRandom) {
    UNUSED_ACTION_ARGS;
    const int32_t hsnap = Arg_Int32(args, 0), vsnap = Arg_Int32(args, 1);
    CRoom* room = Room_GetCurrent();
    const double w = room ? room->width : 0, h = room ? room->height : 0;
    double xlow = 0, xhigh = w, ylow = 0, yhigh = h;
    if (self->sprite_index >= 0 || self->mask_index >= 0) {
        // The box has to be brought up to date before its edges are read below.
        self->ComputeBoundingBox(true);
        // The limits are distances between the origin and the box edges. At x 100 with a box from
        // 84 to 115 in a room 640 wide, x may run from 16 to 625.
        xlow = std::nearbyint(self->x - self->bbox_left);
        xhigh = std::nearbyint(w + self->x - self->bbox_right);
        ylow = std::nearbyint(self->y - self->bbox_top);
        yhigh = std::nearbyint(h + self->y - self->bbox_bottom);
    }
    // Gives up after 99 tries and leaves the instance where it is, so a crowded room cannot hang
    // the game.
    for (int32_t attempt = 0; attempt < 99; ++attempt) {
        double x = xlow + double(int32_t(Random_Int(int32_t(xhigh - xlow))));
        // Rounds down to the grid, 70 becoming 64 with a snap of 32. This comes before the free
        // test so that the final place is the one tested. A snap of 0 or less means no grid.
        if (hsnap > 0) x = hsnap * std::floor(x / hsnap);
        double y = ylow + double(int32_t(Random_Int(int32_t(yhigh - ylow))));
        if (vsnap > 0) y = vsnap * std::floor(y / vsnap);
        if (Command_PlaceFree(self, float(x), float(y))) {
            self->SetPosition(float(x), float(y));
            return;
        }
    }
}

ACTION(A_Snap) {
    UNUSED_ACTION_ARGS;
    Command_MoveSnap(self, Arg_Float(args, 0), Arg_Float(args, 1));
}

ACTION(A_Wrap) {
    UNUSED_ACTION_ARGS;
    const int32_t which = Arg_Int32(args, 0);
    // 0 wraps horizontally, 1 vertically and 2 both ways; other values wrap in neither direction.
    Command_MoveWrap(self, which == 0 || which == 2, which == 1 || which == 2);
}

ACTION(A_ReverseX) {
    UNUSED_ACTION_ARGS;
    self->SetHSpeed(-self->hspeed);
}

ACTION(A_ReverseY) {
    UNUSED_ACTION_ARGS;
    self->SetVSpeed(-self->vspeed);
}

ACTION(A_MoveContact) {
    UNUSED_ACTION_ARGS;
    Command_MoveContact(self, Arg_Float(args, 0), Arg_Float(args, 1), Arg_Bool(args, 2));
}

ACTION(A_Bounce) {
    UNUSED_ACTION_ARGS;
    Command_MoveBounce(self, Arg_Bool(args, 0), Arg_Bool(args, 1));
}

ACTION(A_Path) {
    UNUSED_ACTION_ARGS;
    // The fourth argument is the editor's "relative" box: the path starts where the instance is.
    const bool absolute = !Arg_Bool(args, 3);
    // The relative choice comes from this action's own argument; g_relative is not consulted.
    self->StartPath(Arg_Int32(args, 0), Arg_Float(args, 1), 1.0f, 0.0f, !absolute, Arg_Int32(args, 2));
}

ACTION(A_PathEnd) {
    UNUSED_ACTION_ARGS;
    const bool absolute = false;
    // Ends the path through the same call that starts one, with -1 in place of a path.
    self->StartPath(-1, 0.0f, 1.0f, 0.0f, !absolute, 0);
}

ACTION(A_PathPosition) {
    UNUSED_ACTION_ARGS;
    self->SetPathPosition(float(Rel(self->path_position, Arg_Float(args, 0))));
}

ACTION(A_PathSpeed) {
    UNUSED_ACTION_ARGS;
    self->SetPathSpeed(float(Rel(self->path_speed, Arg_Float(args, 0))));
}

ACTION(A_LinearStep) {
    UNUSED_ACTION_ARGS;
    Command_MPLinearStep(self, RelX(self, Arg_Float(args, 0)), RelY(self, Arg_Float(args, 1)), Arg_Float(args, 2),
                         kAllInstances, !Arg_Bool(args, 3));
}

ACTION(A_PotentialStep) {
    UNUSED_ACTION_ARGS;
    Command_MPPotentialStep(self, RelX(self, Arg_Float(args, 0)), RelY(self, Arg_Float(args, 1)),
                            Arg_Float(args, 2), kAllInstances, Arg_Int32(args, 3) > 0);
}

// ---- instances and sprites ---------------------------------------------------------------

// Creates the object at the point (made relative here), giving it a motion before its events.
CInstance* CreateAt(CInstance* self, int32_t object, float x, float y, bool motion, float speed, float direction) {
    // Without a current room nothing is made, and the callers ignore the null result.
    CRoom* room = Room_GetCurrent();
    if (!room) return nullptr;
    CInstance* made = room->CreateInstance(RelX(self, x), RelY(self, y), object);
    if (!made) return nullptr;
    if (motion) {
        made->SetSpeed(speed);
        made->SetDirection(direction);
    }
    PerformEvent_ForInstance(made, made, kEventPreCreate, 0);
    PerformEvent_ForInstance(made, made, kEventCreate, 0);
    // Written after both events, so code running in them comes before the mark.
    made->created = 1;
    return made;
}

// True means the caller must stop; the error has then been reported.
bool ObjectMissing(int32_t object) {
    if (Object_Exists(object)) return false;
    // Room enough: the fixed text is 43 characters and a 32-bit number at most 11, so 55 bytes
    // with the closing 0.
    char text[96];
    snprintf(text, sizeof text, "Creating instance for non-existing object: %d", object);
    Error_ShowAction(text, false);
    return true;
}

ACTION(A_CreateObject) {
    UNUSED_ACTION_ARGS;
    const int32_t object = Arg_Int32(args, 0);
    if (ObjectMissing(object)) return;
    CreateAt(self, object, Arg_Float(args, 1), Arg_Float(args, 2), false, 0, 0);
}

ACTION(A_CreateObjectMotion) {
    UNUSED_ACTION_ARGS;
    const int32_t object = Arg_Int32(args, 0);
    if (ObjectMissing(object)) return;
    CreateAt(self, object, Arg_Float(args, 1), Arg_Float(args, 2), true, Arg_Float(args, 3), Arg_Float(args, 4));
}

// Objects that do not exist are passed over without an error, unlike in the two actions above.
ACTION(A_CreateObjectRandom) {
    UNUSED_ACTION_ARGS;
    int32_t objects[4];
    bool any = false;
    for (int32_t k = 0; k < 4; ++k) {
        objects[k] = Arg_Int32(args, k);
        any = any || Object_Exists(objects[k]);
    }
    // At least one object must exist, or the loop below would never end.
    if (!any) return;
    int32_t pick = 0;
    do {
        // Draws a slot and not an object, so repeats raise the odds: with 5, a missing object, 5
        // and 7, object 5 comes up two times in three.
        pick = int32_t(Random_Int(4));
    } while (!Object_Exists(objects[pick]));
    CreateAt(self, objects[pick], Arg_Float(args, 4), Arg_Float(args, 5), false, 0, 0);
}

ACTION(A_ChangeObject) {
    UNUSED_ACTION_ARGS;
    Command_ChangeInstance(self, Arg_Int32(args, 0), Arg_Bool(args, 1));
}

ACTION(A_KillObject) {
    UNUSED_ACTION_ARGS;
    Command_DestroyInstance(self);
}

ACTION(A_KillPosition) {
    UNUSED_ACTION_ARGS;
    Command_PositionDestroy(RelX(self, Arg_Float(args, 0)), RelY(self, Arg_Float(args, 1)));
}

ACTION(A_SetSprite) {
    UNUSED_ACTION_ARGS;
    Command_SetInstanceSprite(self, Arg_Int32(args, 0));
    const float scale = Arg_Float(args, 1);
    // A scale of 0 or less keeps the present scale.
    if (scale > 0) {
        self->SetXScale(scale);
        self->SetYScale(scale);
    }
}

ACTION(A_SpriteSet) {
    UNUSED_ACTION_ARGS;
    Command_SetInstanceSprite(self, Arg_Int32(args, 0));
    const float subimage = Arg_Float(args, 1);
    // A negative subimage keeps the current frame; the animation speed is replaced either way.
    if (subimage >= 0) self->image_index = subimage;
    self->image_speed = Arg_Float(args, 2);
}

ACTION(A_SpriteTransform) {
    UNUSED_ACTION_ARGS;
    // 1 mirrors horizontally, 2 vertically and 3 both ways, by changing the sign of the given
    // scale: xscale 2 with mirror 1 becomes -2.
    const int32_t mirror = Arg_Int32(args, 3);
    float xscale = Arg_Float(args, 0), yscale = Arg_Float(args, 1);
    if (mirror == 1 || mirror == 3) xscale = -xscale;
    if (mirror == 2 || mirror == 3) yscale = -yscale;
    self->SetXScale(xscale);
    self->SetYScale(yscale);
    self->SetImageAngle(Arg_Float(args, 2));
}

ACTION(A_SpriteColour) {
    UNUSED_ACTION_ARGS;
    self->image_blend = uint32_t(Arg_Int32(args, 0));
    self->image_alpha = Arg_Float(args, 1);
}

// ---- sounds, rooms, timing and the game ----------------------------------------------------

ACTION(A_Sound) {
    UNUSED_ACTION_ARGS;
    const int32_t index = Arg_Int32(args, 0);
    const bool loop = Arg_Bool(args, 1);
    // The newer audio engine takes the index directly. The older one plays by file name and index,
    // so it needs the sound's record first, and a missing record is reported.
    if (Audio_NewAudio()) {
        Audio_PlaySimpleSound(index, 1.0, loop ? 1 : 0);
        return;
    }
    CSound* sound = Sound_Get(index);
    if (!sound) {
        Error_ShowAction("Trying to play non-existing sound.", false);
        return;
    }
    SoundHW_Play(sound->fileName.c_str(), SoundGetIndex(sound), loop);
}

ACTION(A_EndSound) {
    UNUSED_ACTION_ARGS;
    const int32_t index = Arg_Int32(args, 0);
    if (Audio_NewAudio()) {
        Audio_StopSound(index);
        return;
    }
    CSound* sound = Sound_Get(index);
    if (!sound) {
        Error_ShowAction("Trying to stop non-existing sound.", false);
        return;
    }
    SoundHW_Stop(sound->fileName.c_str(), SoundGetIndex(sound));
}

ACTION(A_IfSound) {
    UNUSED_ACTION_ARGS;
    const int32_t index = Arg_Int32(args, 0);
    if (Audio_NewAudio()) {
        Test(result, Audio_IsPlaying(index));
        return;
    }
    CSound* sound = Sound_Get(index);
    // A sound that does not exist counts as not playing, and no error is shown; the null test must
    // come first.
    Test(result, sound && SoundHW_IsPlaying(sound->fileName.c_str(), SoundGetIndex(sound)));
}

ACTION(A_AnotherRoom) {
    UNUSED_ACTION_ARGS;
    Command_RoomGoto(Arg_Int32(args, 0));
}

ACTION(A_CurrentRoom) {
    UNUSED_ACTION_ARGS;
    Command_RoomRestart();
}

ACTION(A_PreviousRoom) {
    UNUSED_ACTION_ARGS;
    Command_RoomGotoPrevious();
}

ACTION(A_NextRoom) {
    UNUSED_ACTION_ARGS;
    Command_RoomGotoNext();
}

ACTION(A_IfPreviousRoom) {
    UNUSED_ACTION_ARGS;
    // Compares with the first room of the room order, so it can guard action_previous_room.
    Test(result, Run_CurrentRoom() != Room_First());
}

ACTION(A_IfNextRoom) {
    UNUSED_ACTION_ARGS;
    Test(result, Run_CurrentRoom() != Room_Last());
}

ACTION(A_SetAlarm) {
    UNUSED_ACTION_ARGS;
    const int32_t steps = Arg_Int32(args, 0), alarm = Arg_Int32(args, 1);
    const int32_t current = self->GetAlarm(alarm);
    // Steps are added only to an alarm that is not negative. A relative 30 turns 10 into 40, but
    // an alarm at -1 becomes 30 and not 29.
    self->SetAlarm(alarm, g_relative && current >= 0 ? current + steps : steps);
}

ACTION(A_Sleep) {
    UNUSED_ACTION_ARGS;
    const double milliseconds = Arg_Real(args, 0);
    // Draws and shows the present state before the pause, so the player sees it during the wait.
    // Graphics_BeginFrame then opens a new frame for the drawing that follows.
    if (Arg_Bool(args, 1)) {
        Graphics_DrawFrame();
        Graphics_EndFrame(true);
        Graphics_BeginFrame();
    }
    // Rounds to whole microseconds, so fractions of a millisecond count: 0.5 waits 500
    // microseconds.
    Timer_SleepMicroseconds(int64_t(std::nearbyint(milliseconds * 1000)));
}

ACTION(A_SetTimeline) {
    UNUSED_ACTION_ARGS;
    self->timeline_index = Arg_Int32(args, 0);
    // The position is taken as given even when the relative flag is set; A_SetTimelinePosition is
    // the one that can add.
    self->timeline_position = Arg_Float(args, 1);
    self->timeline_running = 1;
}

ACTION(A_SetTimelinePosition) {
    UNUSED_ACTION_ARGS;
    self->timeline_position = float(Rel(self->timeline_position, Arg_Float(args, 0)));
}

ACTION(A_SetTimelineSpeed) {
    UNUSED_ACTION_ARGS;
    self->timeline_speed = float(Rel(self->timeline_speed, Arg_Float(args, 0)));
}

ACTION(A_TimelineSet) {
    UNUSED_ACTION_ARGS;
    self->timeline_index = Arg_Int32(args, 0);
    self->timeline_position = Arg_Float(args, 1);
    // The argument is inverted: 0 starts the timeline at once and any other value leaves it
    // paused. Looping needs exactly 1.
    self->timeline_running = Arg_Int32(args, 2) == 0;
    self->timeline_loop = Arg_Int32(args, 3) == 1;
}

ACTION(A_TimelineStart) {
    UNUSED_ACTION_ARGS;
    self->timeline_running = 1;
}

ACTION(A_TimelinePause) {
    UNUSED_ACTION_ARGS;
    self->timeline_running = 0;
}

ACTION(A_TimelineStop) {
    UNUSED_ACTION_ARGS;
    self->timeline_running = 0;
    // Stopping also rewinds, whereas A_TimelinePause keeps the position for a later start.
    self->timeline_position = 0.0f;
}

ACTION(A_Message) {
    UNUSED_ACTION_ARGS;
    ShowMessage(HashText(&args[0]).c_str());
    // Drops the input state once the message is closed, so keys or clicks used on it do not reach
    // the game.
    IO_Clear();
}

ACTION(A_ShowInfo) {
    UNUSED_ACTION_ARGS;
    IO_Clear();
}

// No video is played here; only the full-screen choice is kept.
bool g_videoFullscreen = false;
bool g_videoWindowed = true;

ACTION(A_ShowVideo) {
    UNUSED_ACTION_ARGS;
    g_videoFullscreen = Arg_Bool(args, 1);
    g_videoWindowed = !g_videoFullscreen;
    IO_Clear();
}

ACTION(A_EndGame) {
    UNUSED_ACTION_ARGS;
    Command_GameEnd();
}

ACTION(A_RestartGame) {
    UNUSED_ACTION_ARGS;
    Command_GameRestart();
}

// Saving and loading are the game_save and game_load built-ins' work: the actions call
// whatever those rows hold, so that both forms always behave alike.
void CallNamed(const char* name, ScriptValue* result, CInstance* self, CInstance* other, ScriptValue* args) {
    int32_t index = -1;
    // An unknown name makes the action do nothing; no error is shown.
    if (!Code_Function_Find(name, &index)) return;
    const char* found = nullptr;
    BuiltinFunctionPtr function = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Code_Function_Get(index, &found, &function, &argc, &flag);
    // One argument is passed whatever count the row gives; Checked has made sure that both callers
    // have it.
    if (function) function(result, self, other, 1, args);
}

ACTION(A_SaveGame) {
    UNUSED_ACTION_ARGS;
    CallNamed("game_save", result, self, other, args);
}

ACTION(A_LoadGame) {
    UNUSED_ACTION_ARGS;
    CallNamed("game_load", result, self, other, args);
}

// The resource and file checks the three replace actions share; false after reporting.
bool CanReplace(bool exists, const char* file) {
    if (!exists) {
        Error_ShowAction("Trying to replace non-existing resource.", false);
        return false;
    }
    if (!file || !File_Exists(file)) {
        Error_ShowAction("File does not exist.", false);
        return false;
    }
    return true;
}

ACTION(A_ReplaceSprite) {
    UNUSED_ACTION_ARGS;
    const int32_t index = Arg_Int32(args, 0);
    CSprite* sprite = sprite_get(index);
    const char* file = Arg_String(args, 1);
    if (!CanReplace(sprite != nullptr, file)) return;
    // Flags and origin are carried over from the present sprite; the script supplies the file and
    // the third argument.
    Sprite_Replace(index, file, Arg_Int32(args, 2), sprite->precise, sprite->transparent, sprite->smooth,
                   sprite->preload, sprite->xorigin, sprite->yorigin);
}

ACTION(A_ReplaceSound) {
    UNUSED_ACTION_ARGS;
    const int32_t index = Arg_Int32(args, 0);
    CSound* sound = Sound_Get(index);
    const char* file = Arg_String(args, 1);
    if (!CanReplace(sound != nullptr, file)) return;
    Sound_Replace(index, file, sound->kind, sound->preload);
}

ACTION(A_ReplaceBackground) {
    UNUSED_ACTION_ARGS;
    const int32_t index = Arg_Int32(args, 0);
    CBackground* background = Background_Get(index);
    const char* file = Arg_String(args, 1);
    if (!CanReplace(background != nullptr, file)) return;
    Background_Replace(index, file, background->GetTransparent(), background->GetSmooth(), background->GetPreload());
}

ACTION(A_Webpage) {
    UNUSED_ACTION_ARGS;
    const char* page = Arg_String(args, 0);
    // Evaluated left to right, so a null or empty page never reaches the shell; it gives the same
    // message as a failed start.
    if (!page || !*page || !Shell_Execute(page, "", ".")) Error_ShowAction("Failed to open the webpage.", false);
}

ACTION(A_SetCursor) {
    UNUSED_ACTION_ARGS;
    Run_SetCursorSprite(Arg_Int32(args, 0));
    Window_SetCursor(Arg_Int32(args, 1) > 0 ? 0 : -1);
}

ACTION(A_Fullscreen) {
    UNUSED_ACTION_ARGS;
    const int32_t choice = Arg_Int32(args, 0);
    // 1 asks for a window and 2 for full screen; anything else switches to the opposite of the
    // present mode.
    Window_SetFullscreen(choice == 1 ? false : choice == 2 ? true : !Window_GetFullscreen());
}

ACTION(A_Snapshot) {
    UNUSED_ACTION_ARGS;
    Command_ScreenSave(Arg_String(args, 0));
}

ACTION(A_CdPlay) {
    UNUSED_ACTION_ARGS;
    CDAudio_Play(Arg_Int32(args, 0), Arg_Int32(args, 1));
}

ACTION(A_CdStop) {
    UNUSED_ACTION_ARGS;
    CDAudio_Stop();
}

ACTION(A_CdPause) {
    UNUSED_ACTION_ARGS;
    CDAudio_Pause();
}

ACTION(A_CdResume) {
    UNUSED_ACTION_ARGS;
    CDAudio_Resume();
}

ACTION(A_CdPresent) {
    UNUSED_ACTION_ARGS;
    Test(result, CDAudio_IsPresent());
}

ACTION(A_CdPlaying) {
    UNUSED_ACTION_ARGS;
    Test(result, CDAudio_IsPlaying());
}

// ---- tests and code ------------------------------------------------------------------------

bool IsEmptyAt(CInstance* self, ScriptValue* args) {
    // Both collision tests share this; A_IfCollision is its exact opposite for the same arguments.
    const float x = RelX(self, Arg_Float(args, 0)), y = RelY(self, Arg_Float(args, 1));
    // The third argument picks the kind of test: 0 asks Command_PlaceFree, any other value
    // Command_PlaceEmpty.
    return Arg_Int32(args, 2) != 0 ? Command_PlaceEmpty(self, x, y) : Command_PlaceFree(self, x, y);
}

ACTION(A_IfEmpty) {
    UNUSED_ACTION_ARGS;
    Test(result, IsEmptyAt(self, args));
}

ACTION(A_IfCollision) {
    UNUSED_ACTION_ARGS;
    Test(result, !IsEmptyAt(self, args));
}

ACTION(A_IfObject) {
    UNUSED_ACTION_ARGS;
    Test(result, Command_PlaceMeeting(self, Arg_Int32(args, 0), RelX(self, Arg_Float(args, 1)),
                                      RelY(self, Arg_Float(args, 2))));
}

ACTION(A_IfNumber) {
    UNUSED_ACTION_ARGS;
    const double n = Command_InstanceNumber(Arg_Int32(args, 0));
    // The instance count stands on the left: with 4 instances, 3 and operation 2 the test is 4 >
    // 3, which answers 1.
    Test(result, Compare(n, Arg_Real(args, 1), Arg_Int32(args, 2)));
}

ACTION(A_IfQuestion) {
    UNUSED_ACTION_ARGS;
    // The temporary string lives until the whole call is over, so its pointer stays valid while
    // the question is open.
    Test(result, Dialog_Question("", HashText(&args[0]).c_str()));
    IO_Clear();
}

ACTION(A_IfDice) {
    UNUSED_ACTION_ARGS;
    const double sides = Arg_Real(args, 0);
    // A die with one side or fewer always succeeds, and the random call below is not given a zero
    // or negative range.
    if (sides <= 1) {
        Test(result, true);
        return;
    }
    // Scaling by 1000 allows fractional sides. Six sides draw from 6000 values and those up to
    // 1000 succeed, about one in six; 2.5 sides draw from 2500.
    Test(result, Random_Int(int32_t(std::nearbyint(sides * 1000))) <= 1000);
}

ACTION(A_IfMouse) {
    UNUSED_ACTION_ARGS;
    const int32_t button = Arg_Int32(args, 0);
    if (button >= 1 && button <= 3) {
        // A button released just now still counts, so a short click is not missed.
        Test(result, IO_MouseButtonDown(button, 0) || IO_MouseButtonReleased(button, 0));
    } else {
        // Any number outside 1 to 3 asks whether no button is pressed.
        Test(result, IO_GetMouseButton(0) == 0);
    }
}

// Within 0.001 of the nearest multiple of the snap (ties to even); no snap always aligns.
bool Aligned(double value, double snap) {
    // Also keeps the division below from dividing by zero.
    if (snap <= 0) return true;
    // With snap 16, 47.9995 lies 0.0005 from 48 and is aligned, while 40 lies 8 from its nearest
    // multiple and is not.
    return std::fabs(value - snap * std::nearbyint(value / snap)) < 0.001;
}

ACTION(A_IfAligned) {
    UNUSED_ACTION_ARGS;
    Test(result, Aligned(self->x, Arg_Real(args, 0)) && Aligned(self->y, Arg_Real(args, 1)));
}

ACTION(A_IfVariable) {
    UNUSED_ACTION_ARGS;
    // Compared once with the engine's tolerance; the cases below just read the sign, where 0 means
    // equal.
    const int c = Value_Compare(&args[0], &args[1], Value_Epsilon());
    bool on = false;
    switch (Arg_Int32(args, 2)) {
        case 1: on = c < 0; break;
        case 2: on = c > 0; break;
        case 3: on = c <= 0; break;
        case 4: on = c >= 0; break;
        // Operation 0 and unknown numbers test for equality.
        default: on = c == 0; break;
    }
    Test(result, on);
}

ACTION(A_If) {
    UNUSED_ACTION_ARGS;
    // The value is handed back as it is, not reduced to 1 or 0 as the other tests do.
    Value_CopyAssign(result, &args[0]);
}

ACTION(A_ExecuteScript) {
    UNUSED_ACTION_ARGS;
    ScriptValue values[5];
    for (int32_t k = 0; k < 5; ++k) {
        // Gives the slot a valid value before the assignment, which works on an existing
        // destination.
        Value_MakeUndefined(&values[k]);
        // args[0] is the script, so its five arguments start at 1; the last read is args[5], the
        // sixth that Checked asks for.
        Value_CopyAssign(&values[k], &args[k + 1]);
    }
    if (!Script_Run(Arg_Int32(args, 0), self, other, 5, result, values)) {
        // A failed run is reported only when it has left a message.
        const char* error = Script_GetLastError();
        if (error && *error) Error_ShowAction(error, false);
    }
}

ACTION(A_Inherited) {
    UNUSED_ACTION_ARGS;
    const EventContext event = Event_GetCurrent();
    // Starts from the object of the running event and not from the instance's own object, which
    // may be a descendant of it.
    CObject* object = Object_Find(event.object);
    // Without an existing parent there is nothing to inherit, and the action ends without an
    // error.
    if (!object || !object->parent || !Object_Exists(object->parentIndex)) return;
    PerformEvent_IfAllowed(self, other, object->parentIndex, event.type, event.number);
}

// ---- score, lives, health and drawing ------------------------------------------------------

ACTION(A_SetScore) {
    UNUSED_ACTION_ARGS;
    // The change is read as a whole number, as it is for lives; health takes fractions.
    Run_SetScore(Rel(Run_GetScore(), Arg_Int32(args, 0)));
}

ACTION(A_IfScore) {
    UNUSED_ACTION_ARGS;
    Test(result, Compare(Run_GetScore(), Arg_Real(args, 0), Arg_Int32(args, 1)));
}

// The caption (third argument) followed by the value, at the point (rel.).
void DrawCaptioned(CInstance* self, ScriptValue* args, double value) {
    char number[32];
    // The fraction is cut off, not rounded: a value of 99.9 shows as 99.
    snprintf(number, sizeof number, "%d", int32_t(value));
    // The number is added after the caption's rewriting, so it follows directly on the caption's
    // last line.
    const std::string text = HashText(&args[2]) + number;
    Text_Draw(RelX(self, Arg_Float(args, 0)), RelY(self, Arg_Float(args, 1)), text.c_str(), -1, -1);
}

ACTION(A_DrawScore) {
    UNUSED_ACTION_ARGS;
    DrawCaptioned(self, args, Run_GetScore());
}

ACTION(A_SetLife) {
    UNUSED_ACTION_ARGS;
    const double before = Run_GetLives();
    Run_SetLives(Rel(before, Arg_Int32(args, 0)));
    // Sent only when the count passes from above 0 to 0 or below: 3 lives with a relative -3 sends
    // it, while going from 0 to -1 does not. The count is read back, so what was really stored
    // decides.
    if (before > 0 && Run_GetLives() <= 0) PerformEvent_All(kEventOther, 6);
}

ACTION(A_IfLife) {
    UNUSED_ACTION_ARGS;
    Test(result, Compare(Run_GetLives(), Arg_Int32(args, 0), Arg_Int32(args, 1)));
}

ACTION(A_DrawLife) {
    UNUSED_ACTION_ARGS;
    DrawCaptioned(self, args, Run_GetLives());
}

ACTION(A_DrawLifeImages) {
    UNUSED_ACTION_ARGS;
    CSprite* sprite = sprite_get(Arg_Int32(args, 2));
    if (!sprite) return;
    const float x = RelX(self, Arg_Float(args, 0)), y = RelY(self, Arg_Float(args, 1));
    // Whole lives only; at 0 or below the loop draws nothing.
    const int32_t lives = int32_t(Run_GetLives());
    // The images stand side by side: for a sprite 16 wide, three lives are drawn at offsets 0, 16
    // and 32.
    for (int32_t k = 0; k < lives; ++k) sprite->DrawExt(0, x + float(k * sprite->width), y, 1, 1, 0, 0xFFFFFF, 1);
}

ACTION(A_SetHealth) {
    UNUSED_ACTION_ARGS;
    const double before = Run_GetHealth();
    Run_SetHealth(Rel(before, Arg_Real(args, 0)));
    // Follows the rule of A_SetLife, with its own event number: it fires on the way down past 0
    // and not again while health stays there.
    if (before > 0 && Run_GetHealth() <= 0) PerformEvent_All(kEventOther, 9);
}

ACTION(A_IfHealth) {
    UNUSED_ACTION_ARGS;
    Test(result, Compare(Run_GetHealth(), Arg_Real(args, 0), Arg_Int32(args, 1)));
}

// The sixteen named colours of the health bar, 1 to 16, in the engine's BGR order.
constexpr uint32_t kBlack = 0x000000, kGrey = 0x808080, kSilver = 0xC0C0C0, kWhite = 0xFFFFFF;
// Entry 0 repeats black so that the numbers 1 to 16 can be used as indexes without subtracting. In
// this byte order 0x0000FF is red and 0xFF0000 is blue.
constexpr uint32_t kNamedColours[17] = {kBlack,   kBlack,   kGrey,    kSilver,  kWhite,   0x000080,
                                        0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF,
                                        0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};

ACTION(A_DrawHealth) {
    UNUSED_ACTION_ARGS;
    // The two numbers are counted differently: back uses 1 to 16 for the named colours and 0 for
    // no background, while bar has two gradients first.
    const int32_t back = Arg_Int32(args, 4), bar = Arg_Int32(args, 5);
    const uint32_t backColour = back >= 1 && back <= 16 ? kNamedColours[back] : kBlack;
    // These stay black for bar 2 and for numbers out of range.
    uint32_t low = kBlack, middle = kBlack, high = kBlack;
    if (bar == 0) {
        // Red when low, through yellow, to green when high.
        low = 0x0000FF, middle = 0x00FFFF, high = 0x00FF00;
    } else if (bar == 1) {
        low = kBlack, middle = kGrey, high = kWhite;
    } else if (bar >= 3 && bar <= 17) {
        // Bar numbers are one above the table's: 3 is entry 2 (grey) and 17 is entry 16.
        low = middle = high = kNamedColours[bar - 1];
    }
    Draw_Healthbar(RelX(self, Arg_Float(args, 0)), RelY(self, Arg_Float(args, 1)), RelX(self, Arg_Float(args, 2)),
                   RelY(self, Arg_Float(args, 3)), float(Run_GetHealth()), backColour, low, middle, high, 0,
                   back != 0, true);
}

ACTION(A_SetCaption) {
    UNUSED_ACTION_ARGS;
    Run_SetShowScore(Arg_Bool(args, 0));
    Value_CopyAssign(Run_CaptionScore(), &args[1]);
    Run_SetShowLives(Arg_Bool(args, 2));
    Value_CopyAssign(Run_CaptionLives(), &args[3]);
    Run_SetShowHealth(Arg_Bool(args, 4));
    const char* health = Arg_String(args, 5);
    // The old caption is released before its slot is filled anew. Health is stored as text, with
    // an empty one for a null string, while the score and lives captions are copied as the values
    // they are.
    Value_Free(Run_CaptionHealth());
    Value_MakeString(Run_CaptionHealth(), health ? health : "");
    Run_SetScoreCaptionSet(true);
}

ACTION(A_HighscoreShow) {
    UNUSED_ACTION_ARGS;
    CRoom* room = Room_GetCurrent();
    const int32_t w = room ? room->width : 0, h = room ? room->height : 0;
    ScriptValue box[4];
    // A box of 200 by 200 in the middle of the room, whatever the arguments say: in a room of 640
    // by 480 it runs from 220, 140 to 420, 340.
    Value_MakeReal(&box[0], w / 2 - 100);
    Value_MakeReal(&box[1], h / 2 - 100);
    Value_MakeReal(&box[2], w / 2 + 100);
    Value_MakeReal(&box[3], h / 2 + 100);
    F_DrawHighscore(result, self, other, 4, box);
}

ACTION(A_HighscoreClear) {
    UNUSED_ACTION_ARGS;
    HighScore_Clear();
}

ACTION(A_DrawVariable) {
    UNUSED_ACTION_ARGS;
    char* text = Value_ToTextBlock(&args[0]);
    Text_Draw(RelX(self, Arg_Float(args, 1)), RelY(self, Arg_Float(args, 2)), text ? text : "", -1, -1);
    // Text_Draw splits a copy of its own, so the block is no longer needed once it returns.
    Mem_Free(text);
}

ACTION(A_DrawText) {
    UNUSED_ACTION_ARGS;
    Text_Draw(RelX(self, Arg_Float(args, 1)), RelY(self, Arg_Float(args, 2)), HashText(&args[0]).c_str(), -1, -1);
}

ACTION(A_DrawTextTransformed) {
    UNUSED_ACTION_ARGS;
    Text_DrawTransformed(RelX(self, Arg_Float(args, 1)), RelY(self, Arg_Float(args, 2)), HashText(&args[0]).c_str(),
                         -1, -1, Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5));
}

ACTION(A_DrawSprite) {
    UNUSED_ACTION_ARGS;
    CSprite* sprite = sprite_get(Arg_Int32(args, 0));
    if (!sprite) {
        Error_ShowAction("Trying to draw a non-existing sprite.", false);
        return;
    }
    const int32_t subimage = Arg_Int32(args, 3);
    // A negative subimage means the caller's current frame, with the fraction cut off: 2.7 draws
    // frame 2.
    const int32_t frame = subimage < 0 ? int32_t(self->image_index) : subimage;
    sprite->DrawExt(frame, RelX(self, Arg_Float(args, 1)), RelY(self, Arg_Float(args, 2)), 1, 1, 0, 0xFFFFFF, 1);
}

ACTION(A_DrawBackground) {
    UNUSED_ACTION_ARGS;
    CBackground* background = Background_Get(Arg_Int32(args, 0));
    if (!background) {
        Error_ShowAction("Trying to draw a non-existing background.", false);
        return;
    }
    CRoom* room = Room_GetCurrent();
    // The room's size limits the tiling; without a room the area is empty.
    const float w = room ? float(room->width) : 0.0f, h = room ? float(room->height) : 0.0f;
    const bool tiled = Arg_Int32(args, 3) > 0;
    background->DrawTiled(RelX(self, Arg_Float(args, 1)), RelY(self, Arg_Float(args, 2)), 1, 1, tiled, tiled, 0, 0,
                          w, h, 0xFFFFFF, 1);
}

// The four corners (rel.) of the first four arguments.
struct Corners {
    float x1, y1, x2, y2;
};
Corners CornersOf(CInstance* self, ScriptValue* args) {
    // Both corners are offset from the instance, so the second is not a size. At 100, 50 the
    // arguments 0, 0, 20, 10 give 100, 50 to 120, 60.
    return {RelX(self, Arg_Float(args, 0)), RelY(self, Arg_Float(args, 1)), RelX(self, Arg_Float(args, 2)),
            RelY(self, Arg_Float(args, 3))};
}

ACTION(A_DrawRectangle) {
    UNUSED_ACTION_ARGS;
    const Corners c = CornersOf(self, args);
    Draw_Rectangle(c.x1, c.y1, c.x2, c.y2, Arg_Int32(args, 4) > 0);
}

ACTION(A_DrawGradientHor) {
    UNUSED_ACTION_ARGS;
    const Corners c = CornersOf(self, args);
    const uint32_t left = uint32_t(Arg_Int32(args, 4)), right = uint32_t(Arg_Int32(args, 5));
    // Colours go round the corners from the top left, so left comes first and last; the vertical
    // form below pairs them by row instead.
    Draw_RectangleColour(c.x1, c.y1, c.x2, c.y2, left, right, right, left, false);
}

ACTION(A_DrawGradientVert) {
    UNUSED_ACTION_ARGS;
    const Corners c = CornersOf(self, args);
    const uint32_t top = uint32_t(Arg_Int32(args, 4)), bottom = uint32_t(Arg_Int32(args, 5));
    Draw_RectangleColour(c.x1, c.y1, c.x2, c.y2, top, top, bottom, bottom, false);
}

ACTION(A_DrawEllipse) {
    UNUSED_ACTION_ARGS;
    const Corners c = CornersOf(self, args);
    Draw_Ellipse(c.x1, c.y1, c.x2, c.y2, Arg_Bool(args, 4));
}

ACTION(A_DrawEllipseGradient) {
    UNUSED_ACTION_ARGS;
    const Corners c = CornersOf(self, args);
    Draw_EllipseColour(c.x1, c.y1, c.x2, c.y2, uint32_t(Arg_Int32(args, 4)), uint32_t(Arg_Int32(args, 5)), false);
}

ACTION(A_DrawLine) {
    UNUSED_ACTION_ARGS;
    const Corners c = CornersOf(self, args);
    Draw_Line(c.x1, c.y1, c.x2, c.y2);
}

ACTION(A_DrawArrow) {
    UNUSED_ACTION_ARGS;
    const Corners c = CornersOf(self, args);
    Draw_Arrow(c.x1, c.y1, c.x2, c.y2, Arg_Float(args, 4));
}

ACTION(A_Colour) {
    UNUSED_ACTION_ARGS;
    Draw_SetColour(uint32_t(Arg_Int32(args, 0)));
}

ACTION(A_Font) {
    UNUSED_ACTION_ARGS;
    // A font that does not exist selects the default one, and an alignment outside 0 to 2 becomes
    // left. Vertical alignment is not touched.
    Text_SetFont(Arg_Int32(args, 0));
    Text_SetHAlign(Arg_Int32(args, 1));
}

ACTION(A_Effect) {
    UNUSED_ACTION_ARGS;
    Effect_Create(Arg_Bool(args, 5), Arg_Int32(args, 0), RelX(self, Arg_Float(args, 1)),
                  RelY(self, Arg_Float(args, 2)), Arg_Int32(args, 3), uint32_t(Arg_Int32(args, 4)));
}

// ---- particles -----------------------------------------------------------------------------

void EnsureSystem() {
    // Lets particle actions work without an earlier action_partsyst_create, and makes a new system
    // after one was destroyed.
    if (g_system < 0) g_system = ParticleSystem_Create(-1, true);
}

// The table entry of an action number; null outside 0 to 15, which has no entry.
int32_t* Entry(int32_t* table, int32_t number) {
    // A pointer is returned so that callers can store a newly made id in the table.
    return number >= 0 && number < kActionTableSize ? &table[number] : nullptr;
}

// The particle type of type number t, made when its entry is -1; -1 without an entry.
int32_t TypeOf(int32_t t) {
    EnsureSystem();
    int32_t* entry = Entry(g_types, t);
    if (!entry) return -1;
    // Made once and then reused, so several setup actions with the same number change one particle
    // type.
    if (*entry == -1) *entry = ParticleType_Create();
    return *entry;
}

ACTION(A_PartSystCreate) {
    UNUSED_ACTION_ARGS;
    EnsureSystem();
    // A system that exists is emptied and kept. The depth is set afterwards, so clearing cannot
    // undo it.
    ParticleSystem_Clear(g_system);
    ParticleSystem_SetDepth(g_system, Arg_Float(args, 0));
    // From here on each number makes a new type or emitter at its first use.
    for (int32_t k = 0; k < kActionTableSize; ++k) g_types[k] = g_emitters[k] = -1;
}

ACTION(A_PartSystDestroy) {
    UNUSED_ACTION_ARGS;
    if (g_system >= 0) ParticleSystem_Destroy(g_system);
    g_system = -1;
}

ACTION(A_PartSystClear) {
    UNUSED_ACTION_ARGS;
    EnsureSystem();
    ParticleSystem_ClearParticles(g_system);
}

ACTION(A_PartTypeCreate) {
    UNUSED_ACTION_ARGS;
    const int32_t type = TypeOf(Arg_Int32(args, 0));
    // A number outside 0 to 15 is ignored without an error; the other type actions do the same.
    if (type < 0) return;
    ParticleType_SetShape(type, Arg_Int32(args, 1));
    ParticleType_SetSprite(type, Arg_Int32(args, 2), true, false, false);
    ParticleType_SetSize(type, Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5), 0);
}

ACTION(A_PartTypeCreateOld) {
    UNUSED_ACTION_ARGS;
    const int32_t type = TypeOf(Arg_Int32(args, 0));
    if (type < 0) return;
    ParticleType_SetShape(type, Arg_Int32(args, 1));
    ParticleType_SetSize(type, Arg_Float(args, 2), Arg_Float(args, 3), 0, 0);
    ParticleType_SetColour2(type, Arg_Int32(args, 4), Arg_Int32(args, 5));
}

ACTION(A_PartTypeColour) {
    UNUSED_ACTION_ARGS;
    const int32_t type = TypeOf(Arg_Int32(args, 0));
    if (type < 0) return;
    const int32_t first = Arg_Int32(args, 2), second = Arg_Int32(args, 3);
    // Any value but 0 hands the pair to the two-colour setting, and 0 to the mix; the alpha pair
    // is applied in both cases.
    if (Arg_Int32(args, 1) != 0) {
        ParticleType_SetColour2(type, first, second);
    } else {
        ParticleType_SetColourMix(type, first, second);
    }
    ParticleType_SetAlpha2(type, Arg_Float(args, 4), Arg_Float(args, 5));
}

ACTION(A_PartTypeLife) {
    UNUSED_ACTION_ARGS;
    const int32_t type = TypeOf(Arg_Int32(args, 0));
    if (type >= 0) ParticleType_SetLife(type, Arg_Int32(args, 1), Arg_Int32(args, 2));
}

ACTION(A_PartTypeSpeed) {
    UNUSED_ACTION_ARGS;
    const int32_t type = TypeOf(Arg_Int32(args, 0));
    if (type < 0) return;
    // The sixth argument is a slowing: its sign is turned, so 0.1 is passed on as a change of
    // -0.1.
    ParticleType_SetSpeed(type, Arg_Float(args, 1), Arg_Float(args, 2), -Arg_Float(args, 5), 0);
    ParticleType_SetDirection(type, Arg_Float(args, 3), Arg_Float(args, 4), 0, 0);
}

ACTION(A_PartTypeGravity) {
    UNUSED_ACTION_ARGS;
    const int32_t type = TypeOf(Arg_Int32(args, 0));
    if (type >= 0) ParticleType_SetGravity(type, Arg_Float(args, 1), Arg_Float(args, 2));
}

// The particle type in the entry of type number t, or -1 (no entry, or none made yet).
int32_t TypeEntry(int32_t t) {
    // Looks up without making anything, unlike TypeOf.
    const int32_t* entry = Entry(g_types, t);
    return entry ? *entry : -1;
}

ACTION(A_PartTypeSecondary) {
    UNUSED_ACTION_ARGS;
    const int32_t type = TypeOf(Arg_Int32(args, 0));
    if (type < 0) return;
    // The secondary types come from TypeEntry, so one not made yet is passed as -1. In the
    // arguments each type comes before its count, the reverse of the order in these calls.
    ParticleType_SetStep(type, Arg_Int32(args, 2), TypeEntry(Arg_Int32(args, 1)));
    ParticleType_SetDeath(type, Arg_Int32(args, 4), TypeEntry(Arg_Int32(args, 3)));
}

ACTION(A_PartEmitCreate) {
    UNUSED_ACTION_ARGS;
    EnsureSystem();
    int32_t* entry = Entry(g_emitters, Arg_Int32(args, 0));
    if (!entry) return;
    // Calling again with the same number keeps the emitter and just gives it a new region.
    if (*entry == -1) *entry = ParticleEmitter_Create(g_system);
    // The region is in room positions even while the relative flag is set.
    ParticleEmitter_SetRegion(g_system, *entry, Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4),
                              Arg_Float(args, 5), Arg_Int32(args, 1), 0);
}

ACTION(A_PartEmitDestroy) {
    UNUSED_ACTION_ARGS;
    EnsureSystem();
    const int32_t* entry = Entry(g_emitters, Arg_Int32(args, 0));
    if (entry && *entry >= 0) ParticleEmitter_Destroy(g_system, *entry);
}

// Burst or stream: the emitter of e sends the count of type t.
template <void (*Emit)(int32_t, int32_t, int32_t, int32_t)>
ACTION(A_PartEmit) {
    // The emitting function is a template argument, so burst and stream each become a plain
    // function that fits the table.
    UNUSED_ACTION_ARGS;
    EnsureSystem();
    const int32_t* entry = Entry(g_emitters, Arg_Int32(args, 0));
    if (!entry) return;
    // An emitter has to be created first, because it needs a region; a missing type is simply made
    // by TypeOf below.
    if (*entry == -1) {
        Error_ShowAction("The particle emitter must first be created.", false);
        return;
    }
    const int32_t type = TypeOf(Arg_Int32(args, 1));
    Emit(g_system, *entry, type, Arg_Int32(args, 2));
}

// Keeps retired names callable: such a call does nothing and leaves result as it was.
ACTION(A_Nothing) { UNUSED_ACTION_ARGS; }

// Every action acts on its caller and reads all of its arguments: a call without a caller or
// with fewer arguments than the action reads does nothing.
template <BuiltinFunctionPtr Action, int Needs>
ACTION(Checked) {
    // Needs must be above the highest argument index the action reads, since the bodies test
    // nothing themselves. When the call is dropped, result is left untouched.
    if (!self || argc < Needs) return;
    Action(result, self, other, argc, args);
}

#undef UNUSED_ACTION_ARGS
#undef ACTION

// The count at the end of a row matches the number given to Checked, and the two must change
// together. Both spellings of colour lead to the same action. The rows with A_Nothing skip
// Checked, as that function reads neither the caller nor arguments.
constexpr BuiltinRow kActionRows[] = {
    {"action_set_relative", Checked<A_SetRelative, 1>, 1},
    {"action_move", Checked<A_Move, 2>, 2},
    {"action_set_motion", Checked<A_SetMotion, 2>, 2},
    {"action_set_hspeed", Checked<A_SetHSpeed, 1>, 1},
    {"action_set_vspeed", Checked<A_SetVSpeed, 1>, 1},
    {"action_set_gravity", Checked<A_SetGravity, 2>, 2},
    {"action_set_friction", Checked<A_SetFriction, 1>, 1},
    {"action_move_point", Checked<A_MovePoint, 3>, 3},
    {"action_move_to", Checked<A_MoveTo, 2>, 2},
    {"action_move_start", Checked<A_MoveStart, 0>, 0},
    {"action_move_random", Checked<A_MoveRandom, 2>, 2},
    {"action_snap", Checked<A_Snap, 2>, 2},
    {"action_wrap", Checked<A_Wrap, 1>, 1},
    {"action_reverse_xdir", Checked<A_ReverseX, 0>, 0},
    {"action_reverse_ydir", Checked<A_ReverseY, 0>, 0},
    {"action_move_contact", Checked<A_MoveContact, 3>, 3},
    {"action_bounce", Checked<A_Bounce, 2>, 2},
    {"action_path", Checked<A_Path, 4>, 4},
    {"action_path_end", Checked<A_PathEnd, 0>, 0},
    {"action_path_position", Checked<A_PathPosition, 1>, 1},
    {"action_path_speed", Checked<A_PathSpeed, 1>, 1},
    {"action_linear_step", Checked<A_LinearStep, 4>, 4},
    {"action_potential_step", Checked<A_PotentialStep, 4>, 4},
    {"action_create_object", Checked<A_CreateObject, 3>, 3},
    {"action_create_object_motion", Checked<A_CreateObjectMotion, 5>, 5},
    {"action_create_object_random", Checked<A_CreateObjectRandom, 6>, 6},
    {"action_change_object", Checked<A_ChangeObject, 2>, 2},
    {"action_kill_object", Checked<A_KillObject, 0>, 0},
    {"action_kill_position", Checked<A_KillPosition, 2>, 2},
    {"action_set_sprite", Checked<A_SetSprite, 2>, 2},
    {"action_sprite_set", Checked<A_SpriteSet, 3>, 3},
    {"action_sprite_transform", Checked<A_SpriteTransform, 4>, 4},
    {"action_sprite_color", Checked<A_SpriteColour, 2>, 2},
    {"action_sprite_colour", Checked<A_SpriteColour, 2>, 2},
    {"action_sound", Checked<A_Sound, 2>, 2},
    {"action_end_sound", Checked<A_EndSound, 1>, 1},
    {"action_if_sound", Checked<A_IfSound, 1>, 1},
    {"action_another_room", Checked<A_AnotherRoom, 1>, 1},
    {"action_current_room", Checked<A_CurrentRoom, 0>, 0},
    {"action_previous_room", Checked<A_PreviousRoom, 0>, 0},
    {"action_next_room", Checked<A_NextRoom, 0>, 0},
    {"action_if_previous_room", Checked<A_IfPreviousRoom, 0>, 0},
    {"action_if_next_room", Checked<A_IfNextRoom, 0>, 0},
    {"action_set_alarm", Checked<A_SetAlarm, 2>, 2},
    {"action_sleep", Checked<A_Sleep, 2>, 2},
    {"action_set_timeline", Checked<A_SetTimeline, 2>, 2},
    {"action_set_timeline_position", Checked<A_SetTimelinePosition, 1>, 1},
    {"action_set_timeline_speed", Checked<A_SetTimelineSpeed, 1>, 1},
    {"action_timeline_set", Checked<A_TimelineSet, 4>, 4},
    {"action_timeline_start", Checked<A_TimelineStart, 0>, 0},
    {"action_timeline_pause", Checked<A_TimelinePause, 0>, 0},
    {"action_timeline_stop", Checked<A_TimelineStop, 0>, 0},
    {"action_message", Checked<A_Message, 1>, 1},
    {"action_show_info", Checked<A_ShowInfo, 0>, 0},
    {"action_show_video", Checked<A_ShowVideo, 3>, 3},
    {"action_end_game", Checked<A_EndGame, 0>, 0},
    {"action_restart_game", Checked<A_RestartGame, 0>, 0},
    {"action_save_game", Checked<A_SaveGame, 1>, 1},
    {"action_load_game", Checked<A_LoadGame, 1>, 1},
    {"action_replace_sprite", Checked<A_ReplaceSprite, 3>, 3},
    {"action_replace_sound", Checked<A_ReplaceSound, 2>, 2},
    {"action_replace_background", Checked<A_ReplaceBackground, 2>, 2},
    {"action_webpage", Checked<A_Webpage, 1>, 1},
    {"action_set_cursor", Checked<A_SetCursor, 2>, 2},
    {"action_fullscreen", Checked<A_Fullscreen, 1>, 1},
    {"action_snapshot", Checked<A_Snapshot, 1>, 1},
    {"action_cd_play", Checked<A_CdPlay, 2>, 2},
    {"action_cd_stop", Checked<A_CdStop, 0>, 0},
    {"action_cd_pause", Checked<A_CdPause, 0>, 0},
    {"action_cd_resume", Checked<A_CdResume, 0>, 0},
    {"action_cd_present", Checked<A_CdPresent, 0>, 0},
    {"action_cd_playing", Checked<A_CdPlaying, 0>, 0},
    {"action_if_empty", Checked<A_IfEmpty, 3>, 3},
    {"action_if_collision", Checked<A_IfCollision, 3>, 3},
    {"action_if_object", Checked<A_IfObject, 3>, 3},
    {"action_if_number", Checked<A_IfNumber, 3>, 3},
    {"action_if_question", Checked<A_IfQuestion, 1>, 1},
    {"action_if_dice", Checked<A_IfDice, 1>, 1},
    {"action_if_mouse", Checked<A_IfMouse, 1>, 1},
    {"action_if_aligned", Checked<A_IfAligned, 2>, 2},
    {"action_if_variable", Checked<A_IfVariable, 3>, 3},
    {"action_if", Checked<A_If, 1>, 1},
    {"action_execute_script", Checked<A_ExecuteScript, 6>, 6},
    {"action_inherited", Checked<A_Inherited, 0>, 0},
    {"action_set_score", Checked<A_SetScore, 1>, 1},
    {"action_if_score", Checked<A_IfScore, 2>, 2},
    {"action_draw_score", Checked<A_DrawScore, 3>, 3},
    {"action_set_life", Checked<A_SetLife, 1>, 1},
    {"action_if_life", Checked<A_IfLife, 2>, 2},
    {"action_draw_life", Checked<A_DrawLife, 3>, 3},
    {"action_draw_life_images", Checked<A_DrawLifeImages, 3>, 3},
    {"action_set_health", Checked<A_SetHealth, 1>, 1},
    {"action_if_health", Checked<A_IfHealth, 2>, 2},
    {"action_draw_health", Checked<A_DrawHealth, 6>, 6},
    {"action_set_caption", Checked<A_SetCaption, 6>, 6},
    {"action_highscore_show", Checked<A_HighscoreShow, 11>, 11},
    {"action_highscore_clear", Checked<A_HighscoreClear, 0>, 0},
    {"action_draw_variable", Checked<A_DrawVariable, 3>, 3},
    {"action_draw_text", Checked<A_DrawText, 3>, 3},
    {"action_draw_text_transformed", Checked<A_DrawTextTransformed, 6>, 6},
    {"action_draw_sprite", Checked<A_DrawSprite, 4>, 4},
    {"action_draw_background", Checked<A_DrawBackground, 4>, 4},
    {"action_draw_rectangle", Checked<A_DrawRectangle, 5>, 5},
    {"action_draw_gradient_hor", Checked<A_DrawGradientHor, 6>, 6},
    {"action_draw_gradient_vert", Checked<A_DrawGradientVert, 6>, 6},
    {"action_draw_ellipse", Checked<A_DrawEllipse, 5>, 5},
    {"action_draw_ellipse_gradient", Checked<A_DrawEllipseGradient, 6>, 6},
    {"action_draw_line", Checked<A_DrawLine, 4>, 4},
    {"action_draw_arrow", Checked<A_DrawArrow, 5>, 5},
    {"action_color", Checked<A_Colour, 1>, 1},
    {"action_colour", Checked<A_Colour, 1>, 1},
    {"action_font", Checked<A_Font, 2>, 2},
    {"action_effect", Checked<A_Effect, 6>, 6},
    {"action_partsyst_create", Checked<A_PartSystCreate, 1>, 1},
    {"action_partsyst_destroy", Checked<A_PartSystDestroy, 0>, 0},
    {"action_partsyst_clear", Checked<A_PartSystClear, 0>, 0},
    {"action_parttype_create", Checked<A_PartTypeCreate, 6>, 6},
    {"action_parttype_create_old", Checked<A_PartTypeCreateOld, 6>, 6},
    {"action_parttype_color", Checked<A_PartTypeColour, 6>, 6},
    {"action_parttype_colour", Checked<A_PartTypeColour, 6>, 6},
    {"action_parttype_life", Checked<A_PartTypeLife, 3>, 3},
    {"action_parttype_speed", Checked<A_PartTypeSpeed, 6>, 6},
    {"action_parttype_gravity", Checked<A_PartTypeGravity, 3>, 3},
    {"action_parttype_secondary", Checked<A_PartTypeSecondary, 5>, 5},
    {"action_partemit_create", Checked<A_PartEmitCreate, 6>, 6},
    {"action_partemit_destroy", Checked<A_PartEmitDestroy, 1>, 1},
    {"action_partemit_burst", Checked<A_PartEmit<ParticleEmitter_Burst>, 3>, 3},
    {"action_partemit_stream", Checked<A_PartEmit<ParticleEmitter_Stream>, 3>, 3},
    {"action_path_old", A_Nothing, 3},
    {"action_draw_font", A_Nothing, 1},
    {"action_draw_font_old", A_Nothing, 6},
    {"action_fill_color", A_Nothing, 1},
    {"action_fill_colour", A_Nothing, 1},
    {"action_line_color", A_Nothing, 1},
    {"action_line_colour", A_Nothing, 1},
    {"action_highscore", A_Nothing, 0},
};

// Stops the build when a row is lost or added by accident; a new action must raise the number.
static_assert(sizeof kActionRows / sizeof kActionRows[0] == 136, "the action group has 136 built-ins");

}  // namespace

void Action_Reset() {
    // Forgets the particle system's number without destroying the system itself.
    g_relative = false;
    g_system = -1;
    for (int32_t k = 0; k < kActionTableSize; ++k) g_types[k] = g_emitters[k] = 0;
}

namespace {
// Initialising this constant registers the reset while the program starts, before main runs.
const bool kResetRegistered = Module_RegisterReset(kLevelFunction, Action_Reset);
}  // namespace

bool Action_GetRelative() { return g_relative; }
int32_t Action_GetParticleSystem() { return g_system; }
int32_t Action_GetParticleType(int32_t number) { return TypeEntry(number); }
int32_t Action_GetParticleEmitter(int32_t number) {
    // A number outside 0 to 15 gives -1, the same answer as an emitter not made yet.
    const int32_t* entry = Entry(g_emitters, number);
    return entry ? *entry : -1;
}

void Action_RegisterFunctions() {
    // Runs first, so the actions start from known state even if no module reset has happened.
    Action_Reset();
    Code_Function_RegisterRows(kActionRows, 0);
}
