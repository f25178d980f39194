// obj_CutSceneNext: the companion of a comic page. It takes the page's ending code, becomes ready
// 75 steps after the page starts, moves a mission stage on for code 1, and closes the page on
// Space or Escape once both are ready. Its prompt and what follows a closed page come with the
// mission flow.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace cutscene_next {

// Space pressed or Escape released: a page that is still darkening, or a companion not yet ready,
// ignores the key.
void Close(const Scope& s) {
    if (ObjectVar(obj::obj_CutScene, v::Ready) == 1 && s.self[v::Ready] == 1) {
        instance_destroy(s);
        With(s, obj::obj_CutScene, [](const Scope& w) { instance_destroy(w); });
    }
}

}  // namespace cutscene_next

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Create_0) {
    QVL_SCOPE(s);
    // 1. The page's creator sets its code after this runs; alarm 0 reads it again.
    s.self[v::End] = ObjectVar(obj::obj_CutScene, v::End);
    // 2.
    s.self[v::Ready] = 0;
    // 3.
    s.self[b::alarm][0] = 5;
    s.self[b::alarm][1] = 75;
    // 4.
    s.self[v::xx] = 960;
    s.self[v::yy] = 985;
    // 5.
    s.self[v::aa] = 0;
    s.self[v::aa_r] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::End] = ObjectVar(obj::obj_CutScene, v::End);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Alarm_1) {
    QVL_SCOPE(s);
    // 1.
    s.self[v::Ready] = 1;
    // 2. The running stage moves on while the page is still shown.
    if (s.self[v::End] == 1) With(s, obj::obj_Mission, [](const Scope& w) { w.self[v::MissionCreated] = 3; });
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_KeyPress_32) {
    QVL_SCOPE(s);
    cutscene_next::Close(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_KeyRelease_27) {
    QVL_SCOPE(s);
    cutscene_next::Close(s);
    return result;
}

// Empty: never drawn.
QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Draw_0) { return result; }

}  // namespace game
