// The progress file: one section "save" of 46 numeric keys, written whole by save_game and read
// back once by load_game at start-up.
#include <string>

#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

const char* const kFile = "skarrow_data.dat";

// The text of key prefix + n (the key names are fixed, so no allocation matters here).
std::string Key(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace

QVL_FUNCTION(qvl_Script_save_game) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    Value_MakeReal(result, 0);
    ini_open(s, kFile);
    // 2. The keys in the table's order.
    ini_write_real(s, "save", "save", 1);
    ini_write_real(s, "save", "mission", global[g::Mission]);
    for (int n = 1; n <= 8; ++n) ini_write_real(s, "save", Key("weapon", n).c_str(), global[g::Weapon][n]);
    ini_write_real(s, "save", "intro", global[g::Intro]);
    for (int n = 1; n <= 8; ++n) ini_write_real(s, "save", Key("poster", n).c_str(), global[g::Poster][n]);
    for (int n = 1; n <= 11; ++n) ini_write_real(s, "save", Key("challenge", n).c_str(), global[g::Challenges][n]);
    for (int n = 1; n <= 12; ++n)
        ini_write_real(s, "save", Key("sidemission", n).c_str(), global[g::SideMissions][n]);
    ini_write_real(s, "save", "maxhealth", global[g::MaxHealth]);
    ini_write_real(s, "save", "fightclubenemy", global[g::FightClubEnemy]);
    ini_write_real(s, "save", "brassknuckles", global[g::BrassKnuckles]);
    ini_write_real(s, "save", "credits", global[g::Credits]);
    // 3. The file is replaced whole (written beside it, then renamed over it).
    ini_close(s);
    return result;
}

QVL_FUNCTION(qvl_Script_load_game) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    Value_MakeReal(result, 0);
    ini_open(s, kFile);
    // 2. Each key's default is the current value of what receives it.
    global[g::Save] = ini_read_real(s, "save", "save", global[g::Save]);
    global[g::Mission] = ini_read_real(s, "save", "mission", global[g::Mission]);
    for (int n = 1; n <= 8; ++n)
        global[g::Weapon][n] = ini_read_real(s, "save", Key("weapon", n).c_str(), global[g::Weapon][n]);
    for (int n = 1; n <= 8; ++n)
        global[g::Poster][n] = ini_read_real(s, "save", Key("poster", n).c_str(), global[g::Poster][n]);
    for (int n = 1; n <= 11; ++n)
        global[g::Challenges][n] = ini_read_real(s, "save", Key("challenge", n).c_str(), global[g::Challenges][n]);
    for (int n = 1; n <= 12; ++n)
        global[g::SideMissions][n] =
            ini_read_real(s, "save", Key("sidemission", n).c_str(), global[g::SideMissions][n]);
    global[g::Intro] = ini_read_real(s, "save", "intro", global[g::Intro]);
    global[g::MaxHealth] = ini_read_real(s, "save", "maxhealth", global[g::MaxHealth]);
    global[g::FightClubEnemy] = ini_read_real(s, "save", "fightclubenemy", global[g::FightClubEnemy]);
    global[g::BrassKnuckles] = ini_read_real(s, "save", "brassknuckles", global[g::BrassKnuckles]);
    global[g::Credits] = ini_read_real(s, "save", "credits", global[g::Credits]);
    // 3. Nothing was written, so the file is not rewritten.
    ini_close(s);
    return result;
}

}  // namespace game
