// The dance-floor tiles of the two night clubs: three kinds hold a random still frame and choose
// again when their alarm runs out, the fourth plays its frames in a loop. The engine draws them.
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// A still frame from random(range); past the frame count it wraps.
void StillTile(Scope& s, double range, const Value& rearm) {
    s.self[b::image_single] = random(s, range);
    s.self[b::alarm][0] = rearm;
}

void StillTileCreate(Scope& s, double range) {
    PropCreate(s, 4);
    s.self[b::image_speed] = 0;
    StillTile(s, range, 5);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_ClubTile1_Create_0) {
    QVL_SCOPE(s);
    StillTileCreate(s, 10);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ClubTile2_Create_0) {
    QVL_SCOPE(s);
    StillTileCreate(s, 12);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ClubTile3_Create_0) {
    QVL_SCOPE(s);
    StillTileCreate(s, 10);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ClubTile4_Create_0) {
    QVL_SCOPE(s);
    PropCreate(s, 4);
    s.self[b::image_speed] = 0.5;
    return result;
}

// The same body for the first, third and fourth kind (the fourth never arms its alarm).
#define TILE_ALARM(name)                        \
    QVL_FUNCTION(qvl_Object_##name##_Alarm_0) { \
        QVL_SCOPE(s);                           \
        StillTile(s, 10, 5);                    \
        return result;                          \
    }
TILE_ALARM(obj_ClubTile1)
TILE_ALARM(obj_ClubTile3)
TILE_ALARM(obj_ClubTile4)
#undef TILE_ALARM

// A frame from random(10), not the 12 of its Create; the next change after 25 to 50 steps.
QVL_FUNCTION(qvl_Object_obj_ClubTile2_Alarm_0) {
    QVL_SCOPE(s);
    s.self[b::image_single] = random(s, 10);
    s.self[b::alarm][0] = Value(25) + random(s, 25);
    return result;
}

}  // namespace game
