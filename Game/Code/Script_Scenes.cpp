// Shared scripts: the faded room change, the comic cut-scene, the speech bubble and sounds at the
// sound-effect volume.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// room_fade(room): at most one fade object exists; a running one only gets the new target.
QVL_FUNCTION(qvl_Script_room_fade) {
    QVL_SCOPE(s);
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
    QVL_SCOPE(s);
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

// show_cutscene(image, image2, sub, end): opens the comic pages unless a cut-scene is open. The
// values are set after the Create event and before alarm 1 loads the pages.
QVL_FUNCTION(qvl_Script_show_cutscene) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    const Value image = Argument(argc, args, 0), image2 = Argument(argc, args, 1);
    const Value sub = Argument(argc, args, 2), end = Argument(argc, args, 3);
    // 1.
    if (instance_exists(s, obj::obj_CutScene)) return result;
    // 2.
    const Value cutscene = instance_create(s, s.self[b::x], s.self[b::y], obj::obj_CutScene);
    // 3.
    With(s, cutscene, [&](Scope& w) { w.self[b::alarm][1] = 1; });
    // 4.
    With(s, cutscene, [&](Scope& w) {
        w.self[v::Image] = image;
        w.self[v::Image2] = image2;
        w.self[v::Sub] = sub;
        w.self[v::End] = end;
        w.self[v::CurImage] = image;
    });
    return result;
}

// say_show(time, dx, dy, message): the caller speaks; its previous bubble goes first, so a
// speaker has one bubble at a time, drawn in front of everything nearer than the speaker.
QVL_FUNCTION(qvl_Script_say_show) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    const Value time = Argument(argc, args, 0), dx = Argument(argc, args, 1), dy = Argument(argc, args, 2);
    const Value message = Argument(argc, args, 3);
    // 1.
    if (s.self[v::saying] == 1) {
        With(s, s.self[v::say_i], [&](Scope& w) { instance_destroy(w); });
        s.self[v::saying] = 0;
    }
    // 2.
    s.self[v::say] = 100;
    s.self[v::say_message] = message;
    s.self[v::say_x] = dx;
    s.self[v::say_y] = dy;
    // 3.
    s.self[v::say_i] = instance_create(s, s.self[b::x] + dx, s.self[b::y] + dy, obj::obj_Say);
    // 4.
    With(s, s.self[v::say_i], [&](Scope& w) { w.self[b::depth] = w.self[b::depth] - w.other[b::depth]; });
    // 5.
    With(s, s.self[v::say_i], [&](Scope& w) {
        w.self[v::say_message] = message;
        w.self[v::say_x] = dx;
        w.self[v::say_y] = dy;
        w.self[v::parent] = w.other[b::id];
        w.self[v::say] = time;
    });
    // 6.
    s.self[v::saying] = 1;
    return result;
}

}  // namespace game
