// The hits' tests: the city room with the controller (its particle types), a camera that stands
// still, the player where a test wants one, and the targets of the hits. The characters, windows
// and props the hits act on belong to later areas: here they are their tables' records with their
// own events off, a body where the tables give none yet, and the variables the hits read set as
// their Creates would.
#pragma once

#include <string>
#include <vector>

#include "tests/game/GameVehicleSupport.h"

namespace gamehit {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

// A breakable prop: the first child of obj_ParentBreak.
constexpr int32_t kProp = 217;

class GameHit : public gamevehicle::GameVehicle {
protected:
    enum class Body { Walker, Window, Prop };

    GameHit() {
        struct Target {
            int32_t object, parent;
            Body body;
        };
        static constexpr Target kTargets[] = {
            {obj::obj_Enemy1, obj::obj_Shadow, Body::Walker}, {obj::obj_Kubo, obj::obj_Enemy1, Body::Walker},
            {obj::obj_NPC, obj::obj_Shadow, Body::Walker},    {obj::obj_Cop, obj::obj_NPC, Body::Walker},
            {obj::obj_CopRiot, obj::obj_Cop, Body::Walker},   {obj::obj_04, obj::obj_NPC, Body::Walker},
            {obj::obj_Smoker, obj::obj_NPC, Body::Walker},    {obj::obj_Fighter, obj::obj_Shadow, Body::Walker},
            {obj::obj_Boris, obj::obj_Shadow, Body::Walker},  {obj::obj_WindowBlock, obj::obj_ParentBlock, Body::Window},
            {obj::obj_Glass, obj::obj_WindowBlock, Body::Window}, {kProp, obj::obj_ParentBreak, Body::Prop},
        };
        for (const Target& t : kTargets) Placeholder(t.object, t.parent, t.body);
        // Blood, smoke and fire are the controller's particles and the effect objects' own.
        Passive(obj::obj_Chair4Drop);
    }

    // The room: the controller, the camera standing at (cx, cy), the player at (px, py) unless
    // withPlayer is false. Globals as at launch, then as the test's hook sets them.
    void StartRoom(bool withPlayer = true, double px = 3000, double py = 5000, double cx = 6000, double cy = 5000) {
        Place(obj::obj_Game, 0, 0, rm::rm_Game);
        Passive(obj::obj_Camera);
        Passive(obj::obj_LightMap);
        Place(obj::obj_Camera, int32_t(cx), int32_t(cy), rm::rm_Game);
        if (withPlayer) Place(obj::obj_Player, int32_t(px), int32_t(py), rm::rm_Game);
        beforeStart = [hook = beforeStart] {
            GameInit();
            if (hook) hook();
        };
        file.Header().roomOrder = std::vector<int32_t>{rm::rm_Game};
        Start();
        SetVar(First(obj::obj_Game), "visible", 0);
        player = First(obj::obj_Player);
    }

    // A character as its Create leaves it: full health, calm, unarmed, no police alarm.
    static CInstance* Character(int32_t object, double x, double y, double health = 100) {
        CInstance* c = Create(object, x, y);
        SetVar(c, "Health", health);
        SetVar(c, "Walk", 0);
        SetVar(c, "Weapon", 1);
        SetVar(c, "After", 0);
        SetVar(c, "AlertDistance", 500);
        return c;
    }
    static CInstance* Window(double x, double y, int32_t object = obj::obj_WindowBlock) {
        CInstance* w = Create(object, x, y);
        SetVar(w, "Broken", 0);
        return w;
    }
    // A wall 64 wide and 448 high centred on (x, y): a column of seven obj_ParentBlock, each a 64 x 64
    // box hanging from its top-left corner.
    static void Wall(double x, double y) {
        for (int n = 0; n < 7; ++n) Create(obj::obj_ParentBlock, x - 32, y - 224 + 64 * n);
    }
    // A prop standing upright, its picture held.
    static CInstance* Prop(double x, double y) {
        CInstance* p = Create(kProp, x, y);
        SetVar(p, "image_single", 0);
        return p;
    }
    // A hit object made at (x, y) by whoever has the id from (0: nobody).
    static CInstance* Strike(int32_t object, double x, double y, double from = 0) {
        CInstance* h = Create(object, x, y);
        SetVar(h, "From", from);
        return h;
    }
    // A projectile launched as every shooter launches one: turned to dir (degrees, as
    // phy_rotation), From set, then kicked along its own axis.
    static CInstance* Launch(int32_t object, double x, double y, double dir, double from = 0) {
        CInstance* h = Strike(object, x, y, from);
        SetVar(h, "phy_rotation", dir);
        qvl::fn::physics_apply_local_impulse(qvl::Scope(h, h), 0, 0, 5000, 0);
        return h;
    }
    // The distance distance_to_object gives from a to b (their boxes).
    static double Gap(CInstance* a, CInstance* b) {
        return qvl::fn::distance_to_object(qvl::Scope(a, a), Num(b, "id")).Real();
    }
    // Whether the instance of that id is still there (a destroyed one is freed: keep ids, not
    // pointers, across frames).
    static double Id(CInstance* i) { return Num(i, "id"); }
    static bool Alive(double id) { return Exists(id); }

private:
    // The tables' record, its events off; a body and a parent where the tables give none yet.
    void Placeholder(int32_t object, int32_t parent, Body body) {
        Writer::Object& o = file.Objects()[size_t(object)];
        Passive(object);
        if (o.parent == -100) o.parent = parent;
        // A prop shows its knocked-over picture in its second frame; the props' own pictures are
        // still single blank frames, so the test prop takes the chair's two.
        if (body == Body::Prop) o.sprite = int32_t(game::spr_Chair4Throw);
        if (o.sprite < 0) o.sprite = int32_t(game::spr_Player);
        if (o.usesPhysics) return;
        o.usesPhysics = 1;
        o.group = 1;
        o.shapePoints.clear();
        switch (body) {
            case Body::Walker:  // a dynamic circle of radius 30 about the origin
                o.shape = 0;
                o.density = 0.0008f;
                o.linearDamping = 30;
                o.angularDamping = 1;
                o.shapePoints = {{0, 0}, {30, 34}};
                break;
            case Body::Window:  // a static pane 100 x 20
                o.shape = 1;
                o.density = 0;
                o.shapePoints = {{-50, -10}, {50, -10}, {50, 10}, {-50, 10}};
                break;
            case Body::Prop:  // a static sensor circle of radius 20
                o.shape = 0;
                o.density = 0;
                o.sensor = 1;
                o.shapePoints = {{0, 0}, {20, 20}};
                break;
        }
    }
};

}  // namespace gamehit
