// game_pause: builds the pause menu over a frozen world, and takes it down again. It runs as the
// pause controller, whose MenuShown, xv, yv and btn hold its state.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The pause menu in creation order, at offsets from the view's top-left corner.
struct MenuItem {
    int32_t object;
    double x, y;
};
constexpr MenuItem kPauseMenu[] = {
    {obj::obj_BtnUnpause, 364, 222},     {obj::obj_BtnRetryPause, 364, 324}, {obj::obj_BtnQuitMission, 364, 426},
    {obj::obj_BtnControls1, 1024, 238},  {obj::obj_BtnControls2, 1024, 340}, {obj::obj_BtnControls3, 1024, 442},
    {obj::obj_BtnControls4, 1024, 544},  {obj::obj_BtnControls5, 1600, 238}, {obj::obj_BtnControls6, 1600, 340},
    {obj::obj_BtnControls7, 1600, 442},  {obj::obj_BtnControls8, 1600, 544}, {obj::obj_BtnBack2, 1344, 748},
    {obj::obj_BtnControls9, 1344, 850},  {obj::obj_BtnControls, 364, 528},   {obj::obj_BtnGame1, 1344, 238},
    {obj::obj_BtnGame2, 1344, 340},      {obj::obj_BtnGame3, 1344, 442},     {obj::obj_BtnGame4, 1344, 544},
    {obj::obj_BtnGame, 364, 630},        {obj::obj_Audio1, 1024, 238},       {obj::obj_Slider1, 1536, 238},
    {obj::obj_Audio2, 1024, 340},        {obj::obj_Slider2, 1536, 340},      {obj::obj_BtnQuitMenu, 364, 834},
    {obj::obj_BtnAudio, 364, 732},       {obj::obj_BtnExitGame, 364, 956},   {obj::obj_ShowStats, 1260, 540},
};
static_assert(sizeof kPauseMenu / sizeof kPauseMenu[0] == 27);

}  // namespace

QVL_FUNCTION(qvl_Script_game_pause) {
    QVL_SCOPE(s);
    // 1.
    Value_MakeReal(result, 0);
    s.self[v::xv] = s.self[b::view_xview][0];
    s.self[v::yv] = s.self[b::view_yview][0];
    if (s.self[v::MenuShown] == 0) {
        // 2. Freeze the world but the cursor and the storefront glue, then build the menu.
        instance_deactivate_all(s, true);
        instance_activate_object(s, obj::obj_Mouse);
        instance_activate_object(s, obj::obj_Steam);
        s.self[b::view_wview][0] = 1920;
        s.self[b::view_hview][0] = 1080;
        for (int32_t n = 0; n < 27; ++n) {
            const MenuItem& item = kPauseMenu[n];
            s.self[v::btn][n] = instance_create(s, s.self[v::xv] + item.x, s.self[v::yv] + item.y, item.object);
        }
        s.self[v::MenuShown] = 1;
    } else if (s.self[v::MenuShown] == 1) {
        // 3. Take it down; ids already gone are skipped by their with-block.
        for (s.self[v::i] = 0; s.self[v::i] < 27; s.self[v::i] += 1)
            With(s, s.self[v::btn][int32_t(s.self[v::i].Real())], [](const Scope& w) { instance_destroy(w); });
    }
    return result;
}

}  // namespace game
