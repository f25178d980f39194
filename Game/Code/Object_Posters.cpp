// The eight hidden posters and their viewer. A poster not found yet turns and glows every 50 steps;
// the player walking onto it marks it found, and the viewer pauses the game, saves the progress and
// shows the poster's picture over the dimmed screen until the close mark or Escape closes it. In
// another language the picture comes from a file beside the program, read as an image and never
// trusted: a file that is not a picture shows nothing.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

void PosterCreate(Scope& s, int n) {
    Instance self = s.self;
    // 1 to 5.
    Pickup_Create(s);
    // 6.
    self[v::poster] = n;
    // 7. A flag that is not a number keeps the poster hidden.
    self[b::visible] = Global()[g::Poster][n] == 0 ? 1 : 0;
}

void PosterAlarm(Scope& s) {
    Instance self = s.self;
    // 1, 2. Every 50 steps for the instance's whole life, shown or not.
    self[v::Ready] = 1;
    self[b::alarm][0] = 50;
    // 3.
    if (self[b::visible] == 1)
        part_particles_create(s, Global()[g::ParticleC], self[b::x], self[b::y], ObjectVar(obj::obj_Game, v::YellowGlow), 1);
}

void PosterStep(Scope& s) {
    Instance self = s.self;
    Instance global = Global();
    // 1.
    self[b::visible] = global[g::Poster][Index(self[v::poster])] == 0 ? 1 : 0;
    // 2.
    if (self[b::visible] == 1) {
        // 2.1. Farther from the camera, deeper.
        self[b::depth] = self[v::Depth] + distance_to_point(s, ObjectVar(obj::obj_Camera, b::x), ObjectVar(obj::obj_Camera, b::y));
        // 2.2.
        self[b::phy_rotation] += 1;
        // 2.3. The pick-up.
        if (place_meeting(s, self[b::x], self[b::y], obj::obj_Player) && self[v::Ready] == 1) {
            global[g::Poster][Index(self[v::poster])] = 1;
            CallScript(qvl_Script_audio_play_sound2, s, snd_Poster, 0, 0);
            self[v::i] = instance_create(s, self[b::x], self[b::y], obj::obj_ShowPoster);
            SetOn(self[v::i], v::poster, self[v::poster]);
            instance_destroy(s);
        }
    }
}

// The GUI factors of a 1920 x 1080 reference frame, each side on its own.
void GuiScales(Scope& s) {
    Instance self = s.self;
    self[v::gx] = window_get_width(s);
    self[v::gy] = window_get_height(s);
    self[v::GUIScale] = clamp(s, self[v::gx] / 1920, 0.2, 5);
    self[v::GUIScaleY] = clamp(s, self[v::gy] / 1080, 0.2, 5);
}

void PosterBtnClose(Scope& s) {
    // 1.
    if (s.self[v::Ready] == 1) With(s, obj::obj_ShowPoster, [](Scope& w) { instance_destroy(w); });
}

}  // namespace

#define POSTER_EVENTS(poster, n)                      \
    QVL_FUNCTION(qvl_Object_##poster##_Create_0) {    \
        QVL_SCOPE(s);                                 \
        PosterCreate(s, n);                           \
        return result;                                \
    }                                                 \
    QVL_FUNCTION(qvl_Object_##poster##_Alarm_0) {     \
        QVL_SCOPE(s);                                 \
        PosterAlarm(s);                               \
        return result;                                \
    }                                                 \
    QVL_FUNCTION(qvl_Object_##poster##_Step_0) {      \
        QVL_SCOPE(s);                                 \
        PosterStep(s);                                \
        return result;                                \
    }

POSTER_EVENTS(obj_Poster1, 1)
POSTER_EVENTS(obj_Poster2, 2)
POSTER_EVENTS(obj_Poster3, 3)
POSTER_EVENTS(obj_Poster4, 4)
POSTER_EVENTS(obj_Poster5, 5)
POSTER_EVENTS(obj_Poster6, 6)
POSTER_EVENTS(obj_Poster7, 7)
POSTER_EVENTS(obj_Poster8, 8)

QVL_FUNCTION(qvl_Object_obj_ShowPoster_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1 to 3.
    self[b::alarm][0] = 2;
    self[v::spr] = "";
    Global()[g::Paused] = 1;
    // 4.
    instance_create(s, self[b::x], self[b::y], obj::obj_PosterBtn);
    // 5. The flag the pick-up has just set goes into the progress file now.
    CallScript(qvl_Script_save_game, s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShowPoster_Destroy_0) {
    QVL_SCOPE(s);
    // 1.
    Global()[g::Paused] = 0;
    // 2. Only a picture loaded from a file is freed.
    if (Global()[g::Language] != "ENG") sprite_delete(s, s.self[v::spr]);
    // 3.
    With(s, obj::obj_PosterBtn, [](Scope& w) { instance_destroy(w); });
    return result;
}

// The picture: a file of the language's folder, or the built-in English one.
QVL_FUNCTION(qvl_Object_obj_ShowPoster_Alarm_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value language = Global()[g::Language];
    if (language != "ENG") {
        // 1. -1 when the file is missing or holds no picture.
        self[v::spr] = sprite_add(s, Value("Posters\\") + language + Value("\\poster") + string(s, self[v::poster]) + Value(".dat"),
                                  0, 0, 1, 0, 0);
    } else {
        // 2.
        self[v::spr] = asset_get_index(s, Value("spr_Poster") + string(s, self[v::poster]));
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShowPoster_Draw_64) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    GuiScales(s);
    // 2. Nothing until a picture is chosen, nor when it is none.
    const Value spr = self[v::spr];
    if (spr == "" || !(sprite_exists(s, spr) > 0.5)) return result;
    const Value sx = self[v::GUIScale], sy = self[v::GUIScaleY];
    // 2.1 to 2.3.
    draw_set_colour(s, 0);
    draw_set_alpha(s, 0.5);
    draw_rectangle(s, -4, -4, 1922 * sx, 1082 * sy, false);
    draw_set_alpha(s, 1);
    // 2.4, 2.5.
    draw_sprite_ext(s, spr_PosterBG, 0, 0, 0, sx, sy, 0, c_white, 1);
    draw_sprite_ext(s, spr, 0, 464 * sx, 0, sx, sy, 0, c_white, 1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShowPoster_Draw_0) {
    QVL_SCOPE(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PosterBtn_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1 to 4.
    self[v::Ready] = 0;
    self[b::alarm][0] = 2;
    self[b::x] = self[b::view_xview][0] + 1550;
    self[b::y] = self[b::view_yview][0] + 48;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PosterBtn_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::Ready] = 1;
    return result;
}

// The close target follows view 0's corner and the GUI scale.
QVL_FUNCTION(qvl_Object_obj_PosterBtn_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    GuiScales(s);
    // 2.
    self[b::x] = self[b::view_xview][0] + 1600;
    self[b::y] = self[b::view_yview][0] + 136;
    // 3.
    self[b::image_xscale] = self[v::GUIScale];
    self[b::image_yscale] = self[v::GUIScaleY];
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PosterBtn_Mouse_7) {
    QVL_SCOPE(s);
    PosterBtnClose(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PosterBtn_KeyRelease_27) {
    QVL_SCOPE(s);
    PosterBtnClose(s);
    return result;
}

}  // namespace game
