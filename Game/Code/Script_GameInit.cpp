// Game start-up: every global's start value, debug mode, the audio groups, the saved progress and
// the settings files, the audio volumes.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// Brings the game's globals to a usable state and keeps the player's options on disk. The start
// values go in first, then load_game runs, then three ini files are read over the result, and last
// the audio groups take their volumes. That order matters, because each later stage may replace
// what an earlier one set and most ini reads fall back on the global's current value. The second
// function is the counterpart for game.ini alone; settings.ini and gamepad.ini are only read here.
QVL_FUNCTION(qvl_Script_game_init) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1. The system cursor is hidden; obj_Mouse draws the game's own.
    Value_MakeReal(result, 0);
    window_set_cursor(s, cr_none);
    // 2.
    global[g::ScaleFix] = 0;
    global[g::LockMouse] = 0;
    global[g::Cursor] = 2;
    global[g::CursorX] = 0;
    global[g::CursorY] = 0;
    // 3.
    if (Global()[b::debug_mode] > 0.5) {
        // console_check tests this flag before it looks at the keyboard, so the console opens only
        // when debug_mode was on at start-up.
        global[g::Debug] = 1;
        show_debug_overlay(s, true);
    } else {
        global[g::Debug] = 0;
    }
    // 4.
    qvl_release_mode(s, true);
    // 5.
    global[g::steam_api] = 0;
    global[g::GamepadEnable] = 0;
    global[g::PostFX] = 1;
    global[g::Credits] = 0;
    global[g::Hint] = 0;
    global[g::HintCheck] = 0;
    // Starts unlike Hint, which is 0, so the two compare unequal until one of them is set.
    global[g::PrevHint] = -1;
    global[g::Mission] = 0;
    global[g::OnMission] = 0;
    global[g::Challenge] = 0;
    global[g::OnChallenge] = 0;
    // scr_FightClub returns at once unless this is 5, so 0 keeps that script idle.
    global[g::SideMission] = 0;
    global[g::Weapons] = 1;
    global[g::GameCheckpoint] = 0;
    global[g::Traffic] = 0;
    global[g::BrassKnuckles] = 0;
    global[g::PlayerDead] = 0;
    global[g::MaxHealth] = 100;
    global[g::Health] = 100;
    global[g::Clip] = 0;
    global[g::SelWeapon] = 1;
    // The weapon table: owned, attack delay, then clip size and reload time from weapon 3.
    struct WeaponRow {
        int owned, rate, clip, reload;
    };
    // Row n - 1 describes weapon n. The third row, {0, 15, 7, 50}, makes weapon 3 not owned, with
    // an attack delay of 15, a clip of 7 and a reload time of 50. Only weapon 1 starts owned,
    // which matches SelWeapon above.
    static constexpr WeaponRow kWeapons[8] = {{1, 30, 0, 0},   {0, 45, 0, 0},   {0, 15, 7, 50},  {0, 40, 2, 80},
                                              {0, 5, 30, 60},  {0, 9, 30, 100}, {0, 75, 5, 140}, {0, 100, 3, 160}};
    for (int n = 1; n <= 8; ++n) {
        const WeaponRow& w = kWeapons[n - 1];
        global[g::Weapon][n] = w.owned;
        global[g::WeaponFR][n] = w.rate;
        // Weapons 1 and 2 get no clip or reload entry here; the zeros in their rows are just
        // padding.
        if (n >= 3) {
            global[g::WeaponClip][n] = w.clip;
            global[g::WeaponRT][n] = w.reload;
        }
    }
    // Counts from 1 and goes up by one with each fight won, so nine wins bring it to 10, the value
    // at which scr_FightClub hands out the brass knuckles.
    global[g::FightClubEnemy] = 1;
    for (int n = 1; n <= 8; ++n) global[g::Poster][n] = 0;
    for (int n = 1; n <= 11; ++n) global[g::Challenges][n] = 0;
    // Slot 0 is set to 1 on its own; the loop after it starts at 1 and so leaves it alone.
    global[g::SideMissions][0] = 1;
    for (int n = 1; n <= 12; ++n) global[g::SideMissions][n] = 0;
    global[g::InCar] = 0;
    global[g::Car] = 0;
    global[g::Speed] = 0;
    global[g::Paused] = 0;
    global[g::Time] = 0;
    global[g::NPCCount] = 0;
    global[g::CarCount] = 0;
    global[g::MaxCarCount] = 12;
    global[g::Countdown] = 0;
    global[g::Intro] = 1;
    global[g::Language] = "ENG";
    global[g::Resolution] = 0;
    global[g::FullScreen] = 0;
    global[g::AutoSwitch] = 1;
    global[g::ShowArrows] = 1;
    global[g::OptimizeWalls] = 0;
    global[g::Gfx] = 1;
    global[g::Controls] = 1;
    global[g::Music] = 1;
    global[g::SoundVolume] = 1;
    global[g::CameraRotate] = 1;
    // With 3 or more draw_offset_shadow draws two faint copies; above -1 and below 3 it draws one
    // darker copy, and at -1 or less none.
    global[g::ShadowQuality] = 3;
    global[g::WeatherEffects] = 1;
    global[g::FrameSkip] = 0;
    global[g::PlayerExists] = 0;
    global[g::CarExists] = 0;
    // These key numbers must be in place before game.ini is read, since they are the fallback for
    // its "controls" section.
    global[g::KeyInteract] = 32;
    global[g::KeyEnter] = 69;
    global[g::KeyW] = 87;
    global[g::KeyA] = 65;
    global[g::KeyD] = 68;
    global[g::KeyS] = 83;
    global[g::KeyQ] = 81;
    global[g::KeyShift] = 16;
    // 6. Both groups only start loading.
    audio_group_load(s, ag_sounds);
    audio_group_load(s, ag_music);
    // 7.
    global[g::Save] = 0;
    // Runs after the defaults, so they cannot overwrite what it restores, and before the ini
    // files, whose stored values win over both.
    CallScript(qvl_Script_load_game, s);
    // 8. game.ini, settings.ini, gamepad.ini: the defaults are the globals' current values,
    // gamepad.ini's fixed numbers.
    ini_open(s, "game.ini");
    // A missing key leaves the global as it was: without "autoswitch" the value 1 set above stays,
    // while a stored 0 replaces it.
    global[g::AutoSwitch] = ini_read_real(s, "game", "autoswitch", global[g::AutoSwitch]);
    global[g::ShowArrows] = ini_read_real(s, "game", "showarrows", global[g::ShowArrows]);
    global[g::CameraRotate] = ini_read_real(s, "game", "camerarotate", global[g::CameraRotate]);
    global[g::Controls] = ini_read_real(s, "game", "controls", global[g::Controls]);
    global[g::SoundVolume] = ini_read_real(s, "audio", "sound", global[g::SoundVolume]);
    global[g::Music] = ini_read_real(s, "audio", "music", global[g::Music]);
    global[g::KeyW] = ini_read_real(s, "controls", "keyw", global[g::KeyW]);
    global[g::KeyA] = ini_read_real(s, "controls", "keya", global[g::KeyA]);
    global[g::KeyS] = ini_read_real(s, "controls", "keys", global[g::KeyS]);
    global[g::KeyD] = ini_read_real(s, "controls", "keyd", global[g::KeyD]);
    global[g::KeyInteract] = ini_read_real(s, "controls", "keyinteract", global[g::KeyInteract]);
    global[g::KeyQ] = ini_read_real(s, "controls", "keyq", global[g::KeyQ]);
    global[g::KeyEnter] = ini_read_real(s, "controls", "keyenter", global[g::KeyEnter]);
    global[g::KeyShift] = ini_read_real(s, "controls", "keyshift", global[g::KeyShift]);
    // Only one ini file can be open at a time, so each is closed before the next is opened.
    ini_close(s);
    ini_open(s, "settings.ini");
    global[g::ScaleFix] = ini_read_real(s, "settings", "scalefix", global[g::ScaleFix]);
    global[g::LockMouse] = ini_read_real(s, "settings", "mouselock", global[g::LockMouse]);
    global[g::Cursor] = ini_read_real(s, "settings", "cursor", global[g::Cursor]);
    global[g::CursorX] = ini_read_real(s, "settings", "cursorx", global[g::CursorX]);
    global[g::CursorY] = ini_read_real(s, "settings", "cursory", global[g::CursorY]);
    global[g::PostFX] = ini_read_real(s, "settings", "post_fx", global[g::PostFX]);
    global[g::ShadowQuality] = ini_read_real(s, "settings", "shadow_quality", global[g::ShadowQuality]);
    global[g::WeatherEffects] = ini_read_real(s, "settings", "weather_effects", global[g::WeatherEffects]);
    global[g::Gfx] = ini_read_real(s, "settings", "gfx_quality", global[g::Gfx]);
    global[g::FrameSkip] = ini_read_real(s, "settings", "frameskip", global[g::FrameSkip]);
    global[g::Resolution] = ini_read_real(s, "settings", "resolution", global[g::Resolution]);
    global[g::FullScreen] = ini_read_real(s, "settings", "windowed", global[g::FullScreen]);
    // The one setting read as text, because its value is a string such as "ENG".
    global[g::Language] = ini_read_string(s, "settings", "language", global[g::Language]);
    ini_close(s);
    ini_open(s, "gamepad.ini");
    global[g::GamepadEnable] = ini_read_real(s, "gamepad", "enable", 0);
    // Nothing earlier in this function fills the Gamepad slots, so the fallbacks here are literal
    // numbers.
    global[g::Gamepad][1] = ini_read_real(s, "gamepad", "shoot", 6);
    global[g::Gamepad][2] = ini_read_real(s, "settings", "enter", 8);
    global[g::Gamepad][3] = ini_read_real(s, "settings", "switchwp", 7);
    global[g::Gamepad][4] = ini_read_real(s, "settings", "shift", 5);
    global[g::Gamepad][5] = ini_read_real(s, "settings", "interact", 3);
    ini_close(s);
    // 9. Both groups take their volumes at once.
    audio_group_set_gain(s, ag_music, global[g::Music], 0);
    // The gains have to follow the game.ini read, which settles Music and SoundVolume; set
    // earlier, they would ignore the player's stored volumes.
    audio_group_set_gain(s, ag_sounds, global[g::SoundVolume], 0);
    return result;
}

// The 14 keys of game.ini, written from the globals' current values in the order they are read.
QVL_FUNCTION(qvl_Script_update_options) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    Value_MakeReal(result, 0);
    // Opening loads what the file already holds, so keys other than the 14 written below are kept.
    ini_open(s, "game.ini");
    // 2.
    ini_write_real(s, "game", "autoswitch", global[g::AutoSwitch]);
    ini_write_real(s, "game", "showarrows", global[g::ShowArrows]);
    ini_write_real(s, "game", "camerarotate", global[g::CameraRotate]);
    ini_write_real(s, "game", "controls", global[g::Controls]);
    // Section and key names must match the reads in game_init exactly; a key written under another
    // name would never be found, and the option would return to its default at the next start.
    ini_write_real(s, "audio", "sound", global[g::SoundVolume]);
    ini_write_real(s, "audio", "music", global[g::Music]);
    ini_write_real(s, "controls", "keyw", global[g::KeyW]);
    ini_write_real(s, "controls", "keya", global[g::KeyA]);
    ini_write_real(s, "controls", "keys", global[g::KeyS]);
    ini_write_real(s, "controls", "keyd", global[g::KeyD]);
    ini_write_real(s, "controls", "keyinteract", global[g::KeyInteract]);
    ini_write_real(s, "controls", "keyq", global[g::KeyQ]);
    ini_write_real(s, "controls", "keyenter", global[g::KeyEnter]);
    // A new game.ini option needs a line here, a read in game_init and a start value set before
    // that read.
    ini_write_real(s, "controls", "keyshift", global[g::KeyShift]);
    // 3. Written back to the save folder.
    ini_close(s);
    return result;
}

}  // namespace game
