// The built-in bodies of the motion, instance and room group, for its registration table.
#pragma once

#include "Files/Code/Code_Value.h"

#define GAME_BUILTIN(name) void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

GAME_BUILTIN(F_InstanceFind);
GAME_BUILTIN(F_InstanceExists);
GAME_BUILTIN(F_InstanceNumber);
GAME_BUILTIN(F_InstanceCreate);
GAME_BUILTIN(F_InstanceCreateDepth);
GAME_BUILTIN(F_InstanceCreateLayer);
GAME_BUILTIN(F_InstanceCopy);
GAME_BUILTIN(F_InstanceChange);
GAME_BUILTIN(F_InstanceDestroy);
GAME_BUILTIN(F_InstanceSprite);
GAME_BUILTIN(F_RoomGoto);
GAME_BUILTIN(F_RoomGotoPrevious);
GAME_BUILTIN(F_RoomGotoNext);
GAME_BUILTIN(F_RoomPrevious);
GAME_BUILTIN(F_RoomNext);
GAME_BUILTIN(F_RoomRestart);
GAME_BUILTIN(F_GameEnd);
GAME_BUILTIN(F_GameRestart);
GAME_BUILTIN(F_TransitionUnsupported);
GAME_BUILTIN(F_Sleep);

// The body of the group's built-ins that the motion, collision, path, motion-planning,
// activation and saved-game services provide: their rows name it until those services are
// built, and the result stays undefined.
GAME_BUILTIN(F_GamePending);

#undef GAME_BUILTIN
