// The instances each room places, in each room's order. rm_Init starts the game with its start-up
// controller and the cursor; every playable room carries the camera its view follows and one
// in-game controller. The rest of each room comes with the objects that fill it.
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_Resources.h"
#include "Game/Tables/Table_RoomIds.h"

namespace game {

const RoomInstanceRecord kRoomInstances[] = {
    {rm::rm_Init, obj::obj_Init, 0, 0},
    {rm::rm_Init, obj::obj_Mouse, 0, 0},
    {rm::rm_Game, obj::obj_Camera, 960, 540},
    {rm::rm_Game, obj::obj_Game, 0, 0},
    {rm::rm_Mission3, obj::obj_Camera, 960, 540},
    {rm::rm_Mission3, obj::obj_Game, 0, 0},
    {rm::rm_Mission7, obj::obj_Camera, 960, 540},
    {rm::rm_Mission7, obj::obj_Game, 0, 0},
    {rm::rm_Mission11, obj::obj_Camera, 960, 540},
    {rm::rm_Mission11, obj::obj_Game, 0, 0},
    {rm::rm_Mission15, obj::obj_Camera, 960, 540},
    {rm::rm_Mission15, obj::obj_Game, 0, 0},
    {rm::rm_Mission19, obj::obj_Camera, 960, 540},
    {rm::rm_Mission19, obj::obj_Game, 0, 0},
    {rm::rm_Mission23, obj::obj_Camera, 960, 540},
    {rm::rm_Mission23, obj::obj_Game, 0, 0},
    {rm::rm_Mission27, obj::obj_Camera, 960, 540},
    {rm::rm_Mission27, obj::obj_Game, 0, 0},
    {rm::rm_Mission31, obj::obj_Camera, 960, 540},
    {rm::rm_Mission31, obj::obj_Game, 0, 0},
    {rm::rm_Mission35, obj::obj_Camera, 960, 540},
    {rm::rm_Mission35, obj::obj_Game, 0, 0},
    {rm::rm_Mission39, obj::obj_Camera, 960, 540},
    {rm::rm_Mission39, obj::obj_Game, 0, 0},
    {rm::rm_FightClub, obj::obj_Camera, 960, 540},
    {rm::rm_FightClub, obj::obj_Game, 0, 0},
};
const int32_t kRoomInstanceCount = int32_t(sizeof kRoomInstances / sizeof kRoomInstances[0]);

}  // namespace game
