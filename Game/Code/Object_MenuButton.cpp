// The menu button's shared body: a plate with a translated label on the GUI layer, scaled with
// the window, highlighted under the mouse and armed five steps after its creation.
#include "Game/Code/Menu.h"

namespace game::menu {

using namespace qvl;
using namespace qvl::fn;

Value Translate(const Scope& s, const char* english) { return CallScript(qvl_Script_translate, s, english); }

// Text, and IsActive where a button uses it, are the caller's to set. Ready stays 0 until alarm 0
// fires, so click handlers that test it ignore a release in the first five steps.
void ButtonCreate(const Scope& s) {
    // 2. to 5.
    s.self[v::Ready] = 0;
    s.self[b::alarm][0] = 5;
    // With the animation stopped, the frame changes only when ButtonRest picks 0 or ButtonHover
    // picks 1.
    s.self[b::image_speed] = 0;
    s.self[b::image_single] = 0;
}

void ButtonStep(const Scope& s) {
    s.self[v::gx] = window_get_width(s);
    // The upper limit is 1 here but 5 in ButtonPlace: a window 2560 wide gives 1.0 here and 1.33
    // there.
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 1.0);
}

// Turns the room position into a GUI position, which ButtonPlate and ButtonLabel read, so it must
// run before them. With the view at 0, 0 and a 1280 x 720 window both scales are 0.667, and a
// button at 960, 540 lands on 640, 360. Other window shapes stretch the button, as each axis has
// its own scale.
void ButtonPlace(const Scope& s) {
    // 1.
    s.self[v::gx] = window_get_width(s);
    s.self[v::gy] = window_get_height(s);
    // 2.
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5.0);
    s.self[v::GUIScaleY] = clamp(s, s.self[v::gy] / 1080, 0.2, 5.0);
    // 3.
    s.self[v::xx] = (s.self[b::x] - s.self[b::view_xview][0]) * s.self[v::GUIScale];
    s.self[v::yy] = (s.self[b::y] - s.self[b::view_yview][0]) * s.self[v::GUIScaleY];
}

void ButtonRest(const Scope& s) {
    s.self[b::image_single] = 0;
    s.self[v::color1] = kLabelRest;
    s.self[v::color2] = c_black;
}

void ButtonHover(const Scope& s, Hover hover) {
    // 4. A hovered button keeps its look while the dialog is open.
    if (position_meeting(s, s.self[b::mouse_x], s.self[b::mouse_y], s.self[b::id])) {
        // Under Guarded, a button the mouse enters while the dialog is open stays at rest, since
        // nothing is set here.
        if (hover == Hover::Always || !instance_exists(s, obj::obj_Dialog)) {
            s.self[b::image_single] = 1;
            s.self[v::color1] = c_black;
            s.self[v::color2] = kShadowLit;
        }
    } else {
        ButtonRest(s);
    }
}

void ButtonPlate(const Scope& s) {
    // 5.
    draw_sprite_ext(s, s.self[b::sprite_index], s.self[b::image_single], s.self[v::xx], s.self[v::yy],
                    s.self[v::GUIScale], s.self[v::GUIScaleY], 0, c_white, 1);
}

void ButtonLabel(const Scope& s) {
    // 6.
    draw_set_font(s, fnt_Menu);
    draw_set_halign(s, fa_center);
    // 7. The shadow: the offsets follow the horizontal scale.
    draw_set_colour(s, s.self[v::color2]);
    // The face is drawn last and highest, at 34, so these three copies show below it. At scale 0.5
    // they sit 16.5, 16 and 15.5 pixels above yy and the face 17.
    for (const double d : {33.0, 32.0, 31.0})
        draw_text_transformed(s, s.self[v::xx], s.self[v::yy] - d * s.self[v::GUIScale], s.self[v::Text],
                              s.self[v::GUIScale], s.self[v::GUIScaleY], 0);
    // 8. The face.
    draw_set_colour(s, s.self[v::color1]);
    draw_text_transformed(s, s.self[v::xx], s.self[v::yy] - 34 * s.self[v::GUIScale], s.self[v::Text],
                          s.self[v::GUIScale], s.self[v::GUIScaleY], 0);
    // 9.
    draw_set_halign(s, fa_left);
}

// The hover test comes before the drawing because it picks the plate's frame and both label
// colours.
void ButtonDrawGUI(const Scope& s, Hover hover) {
    ButtonPlace(s);
    ButtonHover(s, hover);
    ButtonPlate(s);
    ButtonLabel(s);
}

void InactiveButtonDrawGUI(const Scope& s, Hover hover) {
    ButtonPlace(s);
    if (s.self[v::IsActive] == 1) {
        ButtonHover(s, hover);
    } else {
        ButtonRest(s);
    }
    ButtonPlate(s);
    // Only the label fades: the plate is drawn with its own alpha of 1. The draw alpha is shared
    // by later drawing, hence the reset below.
    if (s.self[v::IsActive] != 1) draw_set_alpha(s, 0.5);
    ButtonLabel(s);
    draw_set_alpha(s, 1);
}

// Without a pause controller the button keeps the visibility it had.
void ShowInSection(const Scope& s, const char* section) {
    // A Section that is no text names no section.
    if (instance_exists(s, obj::obj_Pause)) {
        if (ObjectVar(obj::obj_Pause, v::Section) == Value(section)) {
            s.self[b::visible] = 1;
        } else {
            s.self[b::visible] = 0;
        }
    }
}

// Changes the globals only; the NEW GAME button saves afterwards, so that the stored game is the
// fresh one. Intro at 1 also lets that button start again without the dialog.
void NewGameReset() {
    Instance global = Global();
    global[g::Intro] = 1;
    global[g::InCar] = 0;
    global[g::Car] = 0;
    global[g::Speed] = 0;
    global[g::Paused] = 0;
    global[g::BrassKnuckles] = 0;
    global[g::Mission] = 0;
    global[g::OnChallenge] = 0;
    global[g::PlayerDead] = 0;
    global[g::SideMission] = 0;
    global[g::OnMission] = 0;
    global[g::Challenge] = 0;
    global[g::Hint] = 0;
    global[g::Weapons] = 1;
    global[g::HintCheck] = 0;
    global[g::PrevHint] = -1;
    global[g::Health] = 100;
    global[g::Traffic] = 0;
    // The whole variable, as at start-up.
    global[g::Clip] = 0;
    // At 0 the light map's darkness is almost fully transparent, so play opens in daylight.
    global[g::Time] = 0;
    global[g::SelWeapon] = 1;
    global[g::Weapon][1] = 1;
    // The lists count from 1; element 0 is left alone.
    for (int32_t n = 2; n <= 8; ++n) global[g::Weapon][n] = 0;
    global[g::FightClubEnemy] = 1;
    for (int32_t n = 1; n <= 8; ++n) global[g::Poster][n] = 0;
    global[g::MaxHealth] = 100;
    for (int32_t n = 1; n <= 11; ++n) global[g::Challenges][n] = 0;
    for (int32_t n = 1; n <= 12; ++n) global[g::SideMissions][n] = 0;
    global[g::Credits] = 0;
}

void ResumeFromPause(const Scope& pause) {
    // 1.
    sprite_delete(pause, pause.self[v::_screen]);
    // 2. The city comes back around the pause controller; other rooms come back whole.
    if (pause.self[b::room] == rm::rm_Game) {
        // The square is centred on the controller: at 5000, 6000 it wakes x 1000 to 9000 and y
        // 2000 to 10000. What lies outside is not woken here.
        instance_activate_region(pause, pause.self[b::x] - 4000, pause.self[b::y] - 4000, 8000, 8000, 1);
    } else {
        instance_activate_all(pause);
    }
    // 3. The rest still runs on the destroyed controller.
    instance_destroy(pause);
    // 4.
    CallScript(qvl_Script_update_options, pause);
    // 5.
    CallScript(qvl_Script_game_pause, pause);
}

}  // namespace game::menu
