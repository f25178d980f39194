// obj_ShowStats: the player's progress as a centred column of seven lines, built once at its
// creation; light on the statistics screen, dark on the pause menu's panel.
#include "Game/Code/Menu.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

constexpr double kStatsShadowPaused = 0xCCCCCF;
constexpr double kStatsTextPaused = 0x1E1B1B;

// A line: the translated label, the number's text and the suffix.
Value StatLine(const Scope& s, const char* label, const Value& number, const char* suffix) {
    return menu::Translate(s, label) + string(s, number) + Value(suffix);
}

}  // namespace

MENU_EVENT(obj_ShowStats, Create_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    const auto progress = [&] { s.self[v::progress] = StatLine(s, "game complete: ", round(s, global[g::Progress]), "%"); };
    const auto posters = [&] {
        Value found = global[g::Poster][1];
        for (int32_t n = 2; n <= 8; ++n) found = found + global[g::Poster][n];
        s.self[v::posters] = StatLine(s, "posters found: ", found, "/8");
    };
    if (global[g::steam_api] == 1) {
        // 1. The storefront's counters.
        progress();
        s.self[v::stolen] = StatLine(s, "cars stolen: ", steam_get_stat_int(s, "stolen"), "");
        posters();
        s.self[v::cops] = StatLine(s, "cops killed: ", steam_get_stat_int(s, "cops"), "");
        s.self[v::chair] = StatLine(s, "chair kills: ", steam_get_stat_int(s, "chairs"), "");
        s.self[v::bat] = StatLine(s, "baseball bat kills: ", steam_get_stat_int(s, "baseball"), "");
        s.self[v::destroyed] = StatLine(s, "cars destroyed: ", steam_get_stat_int(s, "destroyed"), "");
    } else {
        // 2. Without the storefront only the first two lines show.
        progress();
        s.self[v::stolen] = "";
        posters();
        s.self[v::cops] = "";
        s.self[v::chair] = "";
        s.self[v::bat] = "";
        s.self[v::destroyed] = "";
    }
    return result;
}

MENU_BUTTON_STEP(obj_ShowStats)
MENU_EMPTY_DRAW(obj_ShowStats)

MENU_EVENT(obj_ShowStats, Draw_64) {
    QVL_SCOPE(s);
    // 1. and 2.
    menu::ButtonPlace(s);
    // 3.
    if (instance_exists(s, obj::obj_Pause)) {
        s.self[v::color1] = kStatsShadowPaused;
        s.self[v::color2] = kStatsTextPaused;
    } else {
        s.self[v::color1] = c_black;
        s.self[v::color2] = menu::kLabelRest;
    }
    // 4.
    draw_set_font(s, kFontStats);
    draw_set_halign(s, fa_center);
    // 5. and 6. Rows 50 design pixels apart, the last on the instance; the shadow 2 above.
    const GameVar rows[] = {v::progress, v::posters, v::stolen, v::cops, v::chair, v::bat, v::destroyed};
    for (const auto& [colour, lift] : {std::pair{v::color1, 2.0}, std::pair{v::color2, 0.0}}) {
        draw_set_colour(s, s.self[colour]);
        for (int32_t n = 0; n < 7; ++n)
            draw_text_transformed(s, s.self[v::xx], s.self[v::yy] - (300 - 50 * n + lift) * s.self[v::GUIScale],
                                  s.self[rows[n]], s.self[v::GUIScale] / 1.3, s.self[v::GUIScaleY] / 1.3, 0);
    }
    // 7.
    draw_set_halign(s, fa_left);
    return result;
}

}  // namespace game
