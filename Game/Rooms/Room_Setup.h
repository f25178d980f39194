// The rooms' setup code: the room creation codes and the instance creation codes of code indices
// 1945 to 3157. Each index has an entry point of its own that runs its family's routine with the
// values of its row (Game/Tables/Table_RoomCodes.h) under its own trace name.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Link.h"

namespace game {

// The function of a code index from 1945 to 3157 (null outside), and its trace name:
// "qvl_Room_<room>_Create" for a room's own code, "qvl_RoomCC_<room>_<index>_Create" for an
// instance creation code.
CodeFunction RoomSetup_Function(int32_t code);
const char* RoomSetup_TraceName(int32_t code);

}  // namespace game
