// The instances each room places, in each room's order. rm_Init starts the game with its start-up
// controller and the cursor; every playable room carries one in-game controller; the menu rooms,
// the loading room and the credits hold their screens. The rest of each room comes with the
// objects that fill it.
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_Resources.h"
#include "Game/Tables/Table_RoomIds.h"

namespace game {

const RoomInstanceRecord kRoomInstances[] = {
    {rm::rm_Init, obj::obj_Init, 0, 0},
    {rm::rm_Init, obj::obj_Mouse, 0, 0},
    {rm::rm_Game, obj::obj_Game, 0, 0},
    {rm::rm_Mission3, obj::obj_Game, 0, 0},
    {rm::rm_Mission7, obj::obj_Game, 0, 0},
    {rm::rm_Mission11, obj::obj_Game, 0, 0},
    {rm::rm_Mission15, obj::obj_Game, 0, 0},
    {rm::rm_Mission19, obj::obj_Game, 0, 0},
    {rm::rm_Mission23, obj::obj_Game, 0, 0},
    {rm::rm_Mission27, obj::obj_Game, 0, 0},
    {rm::rm_Mission31, obj::obj_Game, 0, 0},
    {rm::rm_Mission35, obj::obj_Game, 0, 0},
    {rm::rm_Mission39, obj::obj_Game, 0, 0},
    {rm::rm_FightClub, obj::obj_Game, 0, 0},
    // The menus: each room's controller first, then its widgets in the room's order.
    {rm::rm_Menu, obj::obj_Menu, 0, 0},
    {rm::rm_Menu, obj::obj_BtnContinue, 960, 392},
    {rm::rm_Menu, obj::obj_BtnNewGame, 960, 494},
    {rm::rm_Menu, obj::obj_BtnOptions, 960, 696},
    {rm::rm_Menu, obj::obj_BtnQuit, 960, 798},
    {rm::rm_Menu, obj::obj_BtnStats, 960, 596},
    {rm::rm_Options, obj::obj_Menu, 0, 0},
    {rm::rm_Options, obj::obj_BtnGame, 960, 238},
    {rm::rm_Options, obj::obj_BtnAudio, 960, 442},
    {rm::rm_Options, obj::obj_BtnControls, 960, 544},
    {rm::rm_Options, obj::obj_BtnBack, 960, 748},
    {rm::rm_Options, obj::obj_BtnVideo, 960, 340},
    {rm::rm_Stats, obj::obj_Menu, 0, 0},
    {rm::rm_Stats, obj::obj_BtnBack, 960, 748},
    {rm::rm_Stats, obj::obj_ShowStats, 960, 540},
    {rm::rm_OptionsGame, obj::obj_Menu, 0, 0},
    {rm::rm_OptionsGame, obj::obj_BtnGame1, 960, 544},
    {rm::rm_OptionsGame, obj::obj_BtnBack2, 960, 748},
    {rm::rm_OptionsGame, obj::obj_BtnGame2, 960, 442},
    {rm::rm_OptionsGame, obj::obj_BtnGame3, 960, 340},
    {rm::rm_OptionsGame, obj::obj_BtnGame4, 960, 238},
    {rm::rm_OptionsVideo, obj::obj_Menu, 0, 0},
    {rm::rm_OptionsVideo, obj::obj_BtnBack2, 960, 748},
    {rm::rm_OptionsVideo, obj::obj_BtnVideo1, 960, 340},
    {rm::rm_OptionsAudio, obj::obj_Menu, 0, 0},
    {rm::rm_OptionsAudio, obj::obj_BtnBack2, 960, 748},
    {rm::rm_OptionsAudio, obj::obj_Audio1, 640, 340},
    {rm::rm_OptionsAudio, obj::obj_Slider1, 1216, 340},
    {rm::rm_OptionsAudio, obj::obj_Audio2, 640, 442},
    {rm::rm_OptionsAudio, obj::obj_Slider2, 1216, 442},
    {rm::rm_OptionsControls, obj::obj_Menu, 0, 0},
    {rm::rm_OptionsControls, obj::obj_BtnBack2, 960, 748},
    {rm::rm_OptionsControls, obj::obj_BtnControls1, 640, 272},
    {rm::rm_OptionsControls, obj::obj_BtnControls2, 640, 374},
    {rm::rm_OptionsControls, obj::obj_BtnControls3, 640, 476},
    {rm::rm_OptionsControls, obj::obj_BtnControls4, 640, 578},
    {rm::rm_OptionsControls, obj::obj_BtnControls5, 1280, 272},
    {rm::rm_OptionsControls, obj::obj_BtnControls6, 1280, 374},
    {rm::rm_OptionsControls, obj::obj_BtnControls7, 1280, 476},
    {rm::rm_OptionsControls, obj::obj_BtnControls8, 1280, 578},
    {rm::rm_OptionsControls, obj::obj_BtnControls9, 960, 850},
    {rm::rm_Loading, obj::obj_Loading, 0, 0},
    {rm::rm_Credits, obj::obj_Credits, 960, 864},
};
const int32_t kRoomInstanceCount = int32_t(sizeof kRoomInstances / sizeof kRoomInstances[0]);

}  // namespace game
