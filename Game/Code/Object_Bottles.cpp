// The bottles on the interiors' tables. A hit switches a whole bottle to its broken frame at a
// random angle (the hit objects do that); the bottle notices at its next step and plays its break
// sound once.
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

void BottleCreate(Scope& s) {
    Instance self = s.self;
    // 1-3.
    PropCreate(s, 4);
    // 4, 5. The sound does not follow the sprite.
    self[v::Broken] = 0;
    self[v::BreakSound] = choose(s, snd_Bottle1, snd_Bottle2);
    // 6, 7. Frame 0 held, so that image_single reads the frame.
    self[b::image_speed] = 0;
    self[b::image_single] = 0;
}

void BottleStep(Scope& s) {
    Instance self = s.self;
    // 1.
    PropStep(s);
    // 2. Broken is looked at only once the frame reads 1.
    if (self[b::image_single] == Value(1) && self[v::Broken] == Value(0)) {
        self[v::Broken] = 1;
        CallScript(qvl_Script_audio_play_sound2, s, self[v::BreakSound], 0, 0);
    }
}

}  // namespace

#define BOTTLE(name)                             \
    QVL_FUNCTION(qvl_Object_##name##_Create_0) { \
        QVL_SCOPE(s);                            \
        BottleCreate(s);                         \
        return result;                           \
    }                                            \
    QVL_FUNCTION(qvl_Object_##name##_Step_0) {   \
        QVL_SCOPE(s);                            \
        BottleStep(s);                           \
        return result;                           \
    }
BOTTLE(obj_Bottle1)
BOTTLE(obj_Bottle2)
#undef BOTTLE

}  // namespace game
