// The built-in bodies of the motion, instance and room group, for its registration table.
#pragma once

#include "Files/Code/Code_Value.h"

// Declares the built-in bodies with one shared signature, so that the registration table can hold
// their addresses in a single pointer type. The macro spells that signature once and is undefined
// at the end, so it does not reach files that include this one. The order here has no effect on
// the built-in indices, which come from the table's rows. A definition with other parameter types
// would be a separate overload and leave the declared function without a body.
#define GAME_BUILTIN(name) void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

// Definitions may leave out the names of parameters they do not use, because only the types have
// to agree.
GAME_BUILTIN(F_InstanceFind);
GAME_BUILTIN(F_InstanceExists);
GAME_BUILTIN(F_InstanceNumber);
GAME_BUILTIN(F_InstanceCreate);
GAME_BUILTIN(F_InstanceCreateDepth);
GAME_BUILTIN(F_InstanceCreateLayer);
GAME_BUILTIN(F_InstanceCopy);
GAME_BUILTIN(F_InstanceChange);
// Its table row takes any number of arguments, so this body has to look at argc before it reads
// args.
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
// Declaring a body does not make it callable from scripts: the table rows for saving and loading
// name F_GamePending instead of these four.
GAME_BUILTIN(F_GameSave);
GAME_BUILTIN(F_GameLoad);
GAME_BUILTIN(F_GameSaveBuffer);
GAME_BUILTIN(F_GameLoadBuffer);
// One body serves two rows, transition_define and transition_exists, so a change here alters both.
GAME_BUILTIN(F_TransitionUnsupported);
GAME_BUILTIN(F_Sleep);

// Motion, paths and motion planning (Function_Motion.cpp).
GAME_BUILTIN(F_MoveRandom);
GAME_BUILTIN(F_PlaceSnapped);
GAME_BUILTIN(F_MoveSnap);
GAME_BUILTIN(F_MoveTowardsPoint);
GAME_BUILTIN(F_MoveContact);
GAME_BUILTIN(F_MoveContactSolid);
GAME_BUILTIN(F_MoveContactAll);
GAME_BUILTIN(F_MoveOutsideSolid);
GAME_BUILTIN(F_MoveOutsideAll);
// Registered under both move_bounce and move_bounce_solid.
GAME_BUILTIN(F_MoveBounceSolid);
GAME_BUILTIN(F_MoveBounceAll);
GAME_BUILTIN(F_MoveWrap);
GAME_BUILTIN(F_MotionSet);
GAME_BUILTIN(F_MotionAdd);
GAME_BUILTIN(F_DistanceToPoint);
GAME_BUILTIN(F_DistanceToObject);
GAME_BUILTIN(F_PathStart);
GAME_BUILTIN(F_PathEnd);
GAME_BUILTIN(F_MPLinearStep);
GAME_BUILTIN(F_MPLinearPath);
GAME_BUILTIN(F_MPLinearStepObject);
GAME_BUILTIN(F_MPLinearPathObject);
GAME_BUILTIN(F_MPPotentialSettings);
GAME_BUILTIN(F_MPPotentialStep);
GAME_BUILTIN(F_MPPotentialPath);
GAME_BUILTIN(F_MPPotentialStepObject);
GAME_BUILTIN(F_MPPotentialPathObject);
GAME_BUILTIN(F_MPGridCreate);
GAME_BUILTIN(F_MPGridDestroy);
GAME_BUILTIN(F_MPGridClearAll);
GAME_BUILTIN(F_MPGridClearCell);
GAME_BUILTIN(F_MPGridClearRectangle);
GAME_BUILTIN(F_MPGridAddCell);
GAME_BUILTIN(F_MPGridGetCell);
GAME_BUILTIN(F_MPGridAddRectangle);
GAME_BUILTIN(F_MPGridAddInstances);
GAME_BUILTIN(F_MPGridPath);
// The rows for this and the next function name F_GamePending, although the other grid functions
// are bound to their own bodies.
GAME_BUILTIN(F_MPGridDraw);
GAME_BUILTIN(F_MPGridToDsGrid);

// Deactivation, activation and instance_id_get (Function_Activation.cpp).
GAME_BUILTIN(F_InstanceIdGet);
// Like the rest of this group, its row still names F_GamePending, so the name scripts use does not
// reach this declaration yet.
GAME_BUILTIN(F_InstanceDeactivateAll);
GAME_BUILTIN(F_InstanceDeactivateObject);
GAME_BUILTIN(F_InstanceDeactivateRegion);
GAME_BUILTIN(F_InstanceActivateAll);
GAME_BUILTIN(F_InstanceActivateObject);
GAME_BUILTIN(F_InstanceActivateRegion);
GAME_BUILTIN(F_InstanceDeactivateRegionSpecial);

// Collision queries, places and shapes (Function_Collision.cpp).
GAME_BUILTIN(F_PlaceFree);
GAME_BUILTIN(F_PlaceEmpty);
GAME_BUILTIN(F_PlaceMeeting);
GAME_BUILTIN(F_CollisionPoint);
GAME_BUILTIN(F_CollisionRectangle);
GAME_BUILTIN(F_CollisionCircle);
GAME_BUILTIN(F_CollisionEllipse);
GAME_BUILTIN(F_CollisionLine);
GAME_BUILTIN(F_InstancePosition);
GAME_BUILTIN(F_InstanceNearest);
GAME_BUILTIN(F_InstanceFurthest);
GAME_BUILTIN(F_InstancePlace);
GAME_BUILTIN(F_PositionEmpty);
GAME_BUILTIN(F_PositionMeeting);
GAME_BUILTIN(F_PositionDestroy);
GAME_BUILTIN(F_PositionChange);
GAME_BUILTIN(F_PointInRectangle);
GAME_BUILTIN(F_PointInTriangle);
GAME_BUILTIN(F_PointInCircle);
GAME_BUILTIN(F_RectangleInRectangle);
GAME_BUILTIN(F_RectangleInTriangle);
GAME_BUILTIN(F_RectangleInCircle);

#undef GAME_BUILTIN
