// Shared scripts: the faded room change and sounds at the sound-effect volume.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// room_fade(room): at most one fade object exists; a running one only gets the new target.
QVL_FUNCTION(qvl_Script_room_fade) {
    Scope s(qvl_self, qvl_other, "qvl_Script_room_fade");
    Value_MakeReal(result, 0);
    const Value room = Argument(argc, args, 0);
    // 1.
    if (instance_exists(s, obj::obj_RoomFade)) {
        With(s, obj::obj_RoomFade, [&](Scope& w) { w.self[v::changeroom] = room; });
        return result;
    }
    // 2.
    s.self[v::roomfade] = instance_create(s, s.self[b::x], s.self[b::y], obj::obj_RoomFade);
    // 3.
    With(s, s.self[v::roomfade], [&](Scope& w) { w.self[v::changeroom] = room; });
    return result;
}

// audio_play_sound2(sound, priority, loop): the playing instance, at the sound-effect volume.
QVL_FUNCTION(qvl_Script_audio_play_sound2) {
    Scope s(qvl_self, qvl_other, "qvl_Script_audio_play_sound2");
    Value_MakeReal(result, 0);
    // 1.
    const Value sound = Argument(argc, args, 0);
    const Value priority = Argument(argc, args, 1);
    const Value loop = Argument(argc, args, 2);
    // 2.
    s.self[v::play] = audio_play_sound(s, sound, priority, loop);
    // 3.
    audio_sound_gain(s, s.self[v::play], Global()[g::SoundVolume], 0);
    // 4.
    Value_CopyAssign(result, s.self[v::play].Get().Raw());
    return result;
}

}  // namespace game
