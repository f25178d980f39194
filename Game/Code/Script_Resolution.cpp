// The window: its size from the resolution choice, full screen or windowed, centred on the
// display, and the size of the application surface.
#include "Game/Code/Game_Scripts.h"

namespace game {


using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Script_scr_Resolution) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    Value_MakeReal(result, 0);
    s.self[v::DW] = display_get_width(s);
    s.self[v::DH] = display_get_height(s);
    // 2. First match wins; anything else leaves RW and RH as they were.
    struct Choice {
        int resolution, width, height;
    };
    static constexpr Choice kChoices[] = {{0, 1920, 1080}, {1, 800, 600},   {2, 1024, 768}, {3, 1280, 720},
                                          {4, 1366, 768},  {5, 1920, 1080}, {6, 1024, 768}};
    for (const Choice& c : kChoices) {
        if (global[g::Resolution] == c.resolution) {
            global[g::RW] = c.width;
            global[g::RH] = c.height;
            break;
        }
    }
    // A choice outside the table (a hand-edited settings.ini) would leave the window calls
    // without numbers at start-up: it gets the first choice's size.
    if (!global[g::RW].Get().IsNumber()) {
        global[g::RW] = 1920;
        global[g::RH] = 1080;
    }
    // 3.
    if (global[g::FullScreen] == 0) {
        window_set_fullscreen(s, true);
    } else {
        window_set_fullscreen(s, false);
    }
    s.self[v::SetWidth] = global[g::RW];
    s.self[v::SetHeight] = global[g::RH];
    // 4. Developer mode always runs in a 1366 x 768 window.
    if (global[g::Debug] > 0 && global[g::Debug] <= 3) {
        window_set_fullscreen(s, false);
        s.self[v::SetWidth] = 1366;
        s.self[v::SetHeight] = 768;
    }
    // 5.
    window_set_size(s, s.self[v::SetWidth], s.self[v::SetHeight]);
    window_set_position(s, (s.self[v::DW] - s.self[v::SetWidth]) / 2, (s.self[v::DH] - s.self[v::SetHeight]) / 2);
    if (global[g::ScaleFix] == 0) {
        // 6.
        if (global[g::Resolution] != 0)
            surface_resize(s, s.self[b::application_surface], s.self[v::SetWidth], s.self[v::SetHeight]);
    } else {
        // 7. A 16:9 surface no taller than 1080 pixels.
        Value h = global[g::FullScreen] == 1 ? min(s, 1080, display_get_height(s)) : min(s, 1080, window_get_height(s));
        Value w = h * 1.77777777777778;
        surface_resize(s, s.self[b::application_surface], w, h);
    }
    return result;
}

}  // namespace game
