// Idle remarks: a player who has stood still in the city since the last check says one of four
// lines. The alarm re-arms itself at every check.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Player_Alarm_1) {
    QVL_SCOPE(s);
    static const char* const kRemarks[] = {
        "I wish I had a swimming pool with an inflatable duck.",
        "Maybe I should grow a beard...",
        "What if we live inside a simulation?",
        "I'm getting hungry.",
    };
    // 1.
    s.self[b::alarm][1] = 700 + random(s, 700);
    // 2. Drawn whether or not the player speaks.
    const Value n = choose(s, 1, 2, 3, 4);
    // 3. Only in the city, outside the intro, and not moved since the last check.
    if (s.self[b::room] == rm::rm_Game && !instance_exists(s, obj::obj_IntroOther) &&
        s.self[b::phy_position_x] == s.self[v::prevx] && s.self[b::phy_position_y] == s.self[v::prevy]) {
        const Value line = CallScript(qvl_Script_translate, s, kRemarks[Index(n) - 1]);
        CallScript(qvl_Script_say_show, s, 150, 0, -100, line);
    }
    // 4.
    s.self[v::prevx] = s.self[b::phy_position_x];
    s.self[v::prevy] = s.self[b::phy_position_y];
    return result;
}

}  // namespace game
