// The audio options: the SOUND and MUSIC labels and their sliders. Holding the button over a bar
// sets its volume to the knob's place in tenths and the audio group's gain with it.
#include <cmath>

#include "Game/Code/Menu.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;
using menu::Hover;

namespace {

struct Slider {
    GameVar volume;
    double group;
};
constexpr Slider kSoundSlider{g::SoundVolume, ag_sounds};
constexpr Slider kMusicSlider{g::Music, ag_music};

// Labels and sliders both show only in the pause menu's audio section.
void AudioStep(const Scope& s) {
    // 1.
    menu::ShowInSection(s, "AUDIO");
    // 2.
    menu::ButtonStep(s);
}

void SliderCreate(const Scope& s, const Slider& slider) {
    // 1. to 4. The knob starts where the stored volume puts it, beyond the ends for a volume
    // outside 0 to 1.
    s.self[v::Pos] = Global()[slider.volume];
    s.self[v::Max] = s.self[b::x] + s.self[b::sprite_width] / 2;
    s.self[v::Min] = s.self[b::x] - s.self[b::sprite_width] / 2;
    s.self[v::Pos] = s.self[v::Min] + s.self[v::Pos] * (s.self[v::Max] - s.self[v::Min]);
}

void SliderHeld(const Scope& s, const Slider& slider) {
    // 1.
    if (s.self[b::visible] != 1) return;
    // 2. to 5. The knob follows the pointer; the volume is the nearest tenth.
    s.self[v::Pos] = clamp(s, s.self[b::mouse_x], s.self[v::Min], s.self[v::Max]);
    s.self[v::_n1] = s.self[v::Pos] - s.self[v::Min];
    s.self[v::_n2] = s.self[v::Max] - s.self[v::Min];
    s.self[v::_n3] = round(s, s.self[v::_n1] / s.self[v::_n2] * 10) / 10;
    // 6. and 7.
    Instance global = Global();
    global[slider.volume] = s.self[v::_n3];
    audio_group_set_gain(s, slider.group, global[slider.volume], 0);
}

void SliderDrawGUI(const Scope& s) {
    // 1. to 3.
    menu::ButtonPlace(s);
    // 4. The bar.
    draw_sprite_ext(s, s.self[b::sprite_index], s.self[b::image_single], s.self[v::xx], s.self[v::yy],
                    s.self[v::GUIScale], s.self[v::GUIScaleY], 0, c_white, 1);
    // 5. The knob, on the bar's line.
    draw_sprite_ext(s, spr_SliderControl, 0, (s.self[v::Pos] - s.self[b::view_xview][0]) * s.self[v::GUIScale],
                    s.self[v::yy], s.self[v::GUIScale], s.self[v::GUIScaleY], 0, c_white, 1);
}

}  // namespace

// The labels light up under the mouse like buttons; clicking them does nothing.
#define AUDIO_LABEL(object, label)              \
    MENU_BUTTON_CREATE(object, label)           \
    MENU_BUTTON_ALARM0(object)                  \
    MENU_EVENT(object, Step_0) {                \
        QVL_SCOPE(s);                           \
        AudioStep(s);                           \
        return result;                          \
    }                                           \
    MENU_BUTTON_DRAW_GUI(object, Hover::Always) \
    MENU_EMPTY_DRAW(object)

// A slider has no arming delay: it answers a held button as soon as it exists.
#define VOLUME_SLIDER(object, slider) \
    MENU_EVENT(object, Create_0) {    \
        QVL_SCOPE(s);                 \
        SliderCreate(s, slider);      \
        return result;                \
    }                                 \
    MENU_EVENT(object, Step_0) {      \
        QVL_SCOPE(s);                 \
        AudioStep(s);                 \
        return result;                \
    }                                 \
    MENU_EVENT(object, Mouse_0) {     \
        QVL_SCOPE(s);                 \
        SliderHeld(s, slider);        \
        return result;                \
    }                                 \
    MENU_EVENT(object, Draw_64) {     \
        QVL_SCOPE(s);                 \
        SliderDrawGUI(s);             \
        return result;                \
    }                                 \
    MENU_EMPTY_DRAW(object)

AUDIO_LABEL(obj_Audio1, "SOUND")
AUDIO_LABEL(obj_Audio2, "MUSIC")
VOLUME_SLIDER(obj_Slider1, kSoundSlider)
VOLUME_SLIDER(obj_Slider2, kMusicSlider)

#undef AUDIO_LABEL
#undef VOLUME_SLIDER

}  // namespace game
