// The mission driver: the test support for the story's stages, the challenges and the side
// missions. It enters a room with the activity's globals chosen (Mission, OnChallenge, Challenge,
// SideMission, GameCheckpoint), or goes there from the main menu as a player would, with the
// mission controller and the in-game controller running; it drives the player by scripted keys
// (walking along the screen's axes, getting in and out of a car, steering it to a point) and reads
// the outcome: the globals, the controller's state and the progress file. Every wait is counted in
// frames and ends at a limit the test gives.
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Files/IO/IO_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Stages.h"
#include "tests/game/GameTestSupport.h"
#include "tools/game_data/GameLayout.h"

namespace game {
// The failure screen's buttons, released: retry and continue.
QVL_FUNCTION(qvl_Object_obj_BtnRetry2_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnContinue2_Mouse_7);
}  // namespace game

namespace gamemission {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

constexpr int32_t kW = 87, kA = 65, kS = 83, kD = 68, kSpace = 32, kEnter = 69, kLeft = 1;

// The chosen globals of an activity; those left unset keep the start-up values.
struct Activity {
    double mission = 0, onChallenge = 0, challenge = 0, sideMission = 0, gameCheckpoint = 0;
    double intro = 0;
};

// The driver's steps over a game that a test runs frame by frame in its process: `Game` gives
// Frames(n) and the game's state by its names (gametest::GameAccess).
template <class Game>
class MissionSteps : public Game {
protected:
    using Game::Game;
    using Game::All;
    using Game::CallAs;
    using Game::First;
    using Game::Frames;
    using Game::Global;
    using Game::KeyDown;
    using Game::KeyUp;
    using Game::Num;
    using Game::SetGlobal;
    using Game::SetVar;
    using Game::Var;

    // Runs frames until `done` holds, at most `limit`; the frames it took, or -1.
    int32_t Until(int32_t limit, const std::function<bool()>& done) {
        for (int32_t n = 0; n <= limit; ++n) {
            if (done()) return n;
            if (n < limit) Frames(1);
        }
        return -1;
    }
    void Tap(int32_t key) {
        KeyDown(key);
        Frames(1);
        KeyUp(key);
        Frames(1);
    }
    void Click(int32_t x, int32_t y) {
        IO_OnMouseMove(x, y);
        IO_OnMouseDown(kLeft, x, y);
        Frames(1);
        IO_OnMouseUp(kLeft, x, y);
        Frames(1);
    }

    // Every instance of obj_Enemy1 and of the objects descending from it, in the room's order.
    static std::vector<CInstance*> Enemies() {
        std::vector<CInstance*> out;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) {
            if (i->marked) continue;
            for (int32_t o = i->object_index; o >= 0; o = game::kObjects[o].parent) {
                if (o != obj::obj_Enemy1) continue;
                out.push_back(i);
                break;
            }
        }
        return out;
    }

    static CInstance* Controller() { return First(obj::obj_Mission); }
    static CInstance* Player() { return First(obj::obj_Player); }
    static double Mission() { return Global("Mission").Real(); }
    static double State() {
        CInstance* c = Controller();
        return c ? Num(c, "MissionCreated") : std::nan("");
    }
    // The instance the controller keeps at m[n].
    static CInstance* Actor(int32_t n) {
        CInstance* c = Controller();
        const Value id = c ? Var(c, "m", n) : Value();
        CInstance* i = id.IsNumber() ? Instance_FindById(int32_t(id.Real())) : nullptr;
        return i && !i->marked ? i : nullptr;
    }
    static bool IsTarget(CInstance* i) {
        CInstance* c = Controller();
        return c && i && Num(c, "Target") == i->id;
    }

    // Walks the player on foot along the screen's axes until it is within `near` pixels of (x, y),
    // or until `arrived` holds; the frames it took, or -1.
    int32_t WalkTo(double x, double y, double near, int32_t limit, std::function<bool()> arrived = nullptr) {
        int32_t held = 0;
        const int32_t n = Until(limit, [&] {
            if (arrived && arrived()) return true;
            CInstance* p = Player();
            if (!p) return false;
            const double dx = x - p->x, dy = y - p->y;
            if (std::hypot(dx, dy) < near) return true;
            // The axis with the longer way to go.
            const int32_t key = std::fabs(dx) > std::fabs(dy) ? (dx > 0 ? kD : kA) : (dy > 0 ? kS : kW);
            if (key != held) {
                if (held) KeyUp(held);
                KeyDown(key);
                held = key;
            }
            return false;
        });
        if (held) KeyUp(held);
        Frames(1);
        return n;
    }

    // Walks up or down to the line of (x, y) first, then along it: out of a car's way when the
    // player stands at its side.
    int32_t WalkAcross(double x, double y, double near, int32_t limit, std::function<bool()> arrived = nullptr) {
        CInstance* p = Player();
        if (!p) return -1;
        const int32_t first = WalkTo(p->x, y, 40, limit, arrived);
        if (first < 0) return -1;
        const int32_t second = WalkTo(x, y, near, limit - first, arrived);
        return second < 0 ? -1 : first + second;
    }
    // Whether the player is within `gap` pixels of the instance, box to box, as the game measures.
    static bool Beside(CInstance* i, double gap) {
        return Player() && qvl::fn::distance_to_object(qvl::Scope(i, i), obj::obj_Player).Real() < gap;
    }
    // Walks to the car's door spot, from where the get-in key reaches it.
    int32_t WalkToDoor(CInstance* car, int32_t limit) {
        return WalkAcross(Num(car, "EnterX"), Num(car, "EnterY"), 200, limit);
    }

    // The keys a steering loop holds, each pressed or let go only as the loop changes its mind.
    struct HeldKeys {
        std::map<int32_t, bool> held;
        void Hold(int32_t key, bool down) {
            if (held[key] == down) return;
            held[key] = down;
            if (down) {
                KeyDown(key);
            } else {
                KeyUp(key);
            }
        }
        void LetGo() {
            for (auto& [key, down] : held)
                if (down) KeyUp(key);
            held.clear();
        }
    };

    // Steers the car the player drives to within `near` pixels of (x, y) and stops it there: the
    // accelerator while far, a turn towards the point while the nose is more than 8 degrees off
    // it, the brake in the last stretch. The frames it took, or -1.
    int32_t DriveTo(double x, double y, double near, int32_t limit) {
        HeldKeys keys;
        auto hold = [&keys](int32_t key, bool down) { keys.Hold(key, down); };
        const int32_t n = Until(limit, [&] {
            const Value carId = Global("Car");
            CInstance* car = carId.IsNumber() ? Instance_FindById(int32_t(carId.Real())) : nullptr;
            if (!car) return false;
            const double dx = x - car->x, dy = y - car->y, distance = std::hypot(dx, dy);
            const double speed = Num(car, "phy_speed");
            if (distance < near && speed < 1) return true;
            // Headings on screen, in degrees counter-clockwise from the right.
            const double want = std::atan2(-dy, dx) * 180 / M_PI;
            const double heading = -Num(car, "phy_rotation");
            const double off = std::remainder(want - heading, 360.0);
            const bool close = distance < near + speed * 12;
            hold(kA, !close && off > 8);
            hold(kD, !close && off < -8);
            // Near the point only a nose that points at it drives on (no circling round it); a car
            // at a standstill does not turn, so it creeps on to turn.
            hold(kW, !close && (std::fabs(off) < (distance > 600 ? 60 : 20) || speed < 2));
            hold(kS, close && speed > 1);
            return false;
        });
        keys.LetGo();
        Frames(1);
        return n;
    }

    // Closes the comic with Space once the page and its companion are ready; the frames waited,
    // or -1 when it did not close.
    int32_t CloseComic(int32_t limit) {
        const int32_t ready = Until(limit, [] {
            CInstance* next = First(obj::obj_CutSceneNext);
            CInstance* page = First(obj::obj_CutScene);
            return next && page && Var(next, "Ready").Real() == 1 && Var(page, "Ready").Real() == 1;
        });
        if (ready < 0) return -1;
        Tap(kSpace);
        return First(obj::obj_CutScene) == nullptr ? ready : -1;
    }

    // Gets out of the car the player drives; a door spot the car's own turned box covers stays
    // shut, so the car is first squared up by a short drive to the right. The frames it took, or -1.
    int32_t GetOut(int32_t tries) {
        int32_t frames = 0;
        for (int32_t t = 0; t < tries; ++t) {
            Tap(kEnter);
            const int32_t n = Until(40, [] { return Global("InCar").Real() == 0 && Player() != nullptr; });
            if (n >= 0) return frames + n + 2;
            const Value carId = Global("Car");
            CInstance* car = carId.IsNumber() ? Instance_FindById(int32_t(carId.Real())) : nullptr;
            if (!car) return -1;
            const int32_t d = DriveTo(car->x + 500, car->y, 100, 600);
            if (d < 0) return -1;
            frames += 42 + d;
        }
        return -1;
    }

    // A new instance of the object, made by the controller.
    static CInstance* Make(double x, double y, int32_t object) {
        CInstance* c = Controller();
        const Value id = qvl::fn::instance_create(qvl::Scope(c, c), x, y, object);
        return Instance_FindById(int32_t(id.Real()));
    }
    // Whether the instance of that id is gone.
    static bool Gone(int32_t id) {
        CInstance* i = Instance_FindById(id);
        return !i || i->marked;
    }
    // The camera's culling held, so the scene far from the player stays awake.
    static void Awake() {
        CInstance* camera = First(obj::obj_Camera);
        SetVar(camera, "Ready", 2);
        qvl::fn::instance_activate_all(qvl::Scope(camera, camera));
    }
    // The player at the wheel of the car, as getting in leaves things (the player gone, the car
    // driven): a test shortcut past the walk to the door and the get-in key.
    static void Seat(CInstance* car) {
        for (CInstance* p : All(obj::obj_Player)) qvl::fn::instance_destroy(qvl::Scope(p, p));
        game::stages::Seat(Value(double(car->id)));
    }

    // Moves a body (and so its instance) to the point.
    static void Put(CInstance* i, double x, double y) {
        SetVar(i, "phy_position_x", x);
        SetVar(i, "phy_position_y", y);
    }
    // A long way brought near: the body (the player or a car) to the point, with the camera and what
    // rides on it, as a set-up moves them, and every instance awake for the camera to sort again.
    void Jump(CInstance* body, double x, double y) {
        CInstance* camera = First(obj::obj_Camera);
        qvl::fn::instance_activate_all(qvl::Scope(camera, camera));
        Put(body, x, y);
        for (int32_t object : {obj::obj_Camera, obj::obj_Game, obj::obj_Map, obj::obj_LightMap, obj::obj_ShadowMap,
                               obj::obj_Mission})
            for (CInstance* i : All(object)) {
                for (const char* name : {"x", "xprevious"}) SetVar(i, name, x);
                for (const char* name : {"y", "yprevious"}) SetVar(i, name, y);
            }
    }

    // The story's missions won by the driver's means, each from its set-up (the player or the
    // player's car where the set-up leaves it) to its closing comic, which it leaves open. The long
    // ways are brought near as a test may: a body jumped to its place, a route laid short, an enemy
    // killed by setting its health to 0, so that the game's own death, arrival and win checks run.

    // A fight: the foe killed (every enemy when the foe is obj_Enemy1, the boss alone otherwise:
    // a boss fight is won with enemies left) until the comic opens, then whoever is left.
    static void Kill(CInstance* enemy) { SetVar(enemy, "Health", 0); }
    int32_t WinFight(int32_t foe) {
        for (CInstance* e : Enemies())
            if (foe == obj::obj_Enemy1 || e->object_index == foe) Kill(e);
        const int32_t n = Until(60, [] { return First(obj::obj_CutScene) != nullptr; });
        for (CInstance* e : Enemies()) Kill(e);
        return n;
    }
    // A pursuit: the enemy car's route brought near (each marker after the first `step` from the
    // one before, or laid along `heading` from the car when its last stretch turns away from the
    // car's start), the car followed to its end, and the driver's place 200 pixels on from the
    // car's door, away from the car: he walks there and opens the comic.
    int32_t WinPursuit(int32_t markers, double step, double heading) {
        CInstance* car = Actor(1);
        CInstance* first = Actor(2);
        if (!car || !first) return -1;
        if (heading >= 0) {
            const double h = heading * M_PI / 180;
            const double cx = car->x, cy = car->y;
            SetVar(car, "phy_rotation", -heading);
            for (const char* name : {"direction", "dir", "DirPath"}) SetVar(car, name, heading);
            CInstance* guide = First(obj::obj_CarGuide);
            if (!guide) return -1;
            SetVar(guide, "phy_position_x", cx + 300 * std::cos(h));
            SetVar(guide, "phy_position_y", cy - 300 * std::sin(h));
            for (int32_t n = 0; n <= markers; ++n) {
                CInstance* marker = Actor(2 + n);
                if (!marker) return -1;
                SetVar(marker, "phy_position_x", cx + (350 + step * n) * std::cos(h));
                SetVar(marker, "phy_position_y", cy - (350 + step * n) * std::sin(h));
            }
        } else {
            for (int32_t n = 1; n <= markers; ++n) {
                CInstance* marker = Actor(2 + n);
                if (!marker) return -1;
                SetVar(marker, "phy_position_x", first->x + step * n);
                SetVar(marker, "phy_position_y", first->y);
            }
        }
        if (Until(400, [] { return First(obj::obj_M5NPC) != nullptr; }) < 0) return -1;
        CInstance* driver = First(obj::obj_M5NPC);
        const double away = std::atan2(driver->y - Actor(1)->y, driver->x - Actor(1)->x);
        SetVar(driver, "TargetX", driver->x + 200 * std::cos(away));
        SetVar(driver, "TargetY", driver->y + 200 * std::sin(away));
        return Until(600, [] { return First(obj::obj_CutScene) != nullptr; });
    }
    // At the wheel of the car, brought to the place: the comic opens there.
    int32_t WinDrive(CInstance* car, double x, double y, int32_t limit) {
        if (!car) return -1;
        if (Player()) {
            Seat(car);
            Frames(1);
        }
        Jump(car, x, y);
        return Until(limit, [] { return First(obj::obj_CutScene) != nullptr; });
    }
    // Drives the player's car at the target car, the accelerator held and the nose turned to it,
    // until the comic opens; the frames it took, or -1.
    int32_t Ram(CInstance* target, int32_t limit) {
        HeldKeys keys;
        const int32_t id = target->id;
        const int32_t n = Until(limit, [&] {
            if (First(obj::obj_CutScene)) return true;
            CInstance* car = Actor(0);
            CInstance* t = Instance_FindById(id);
            if (!car || !t) return false;
            const double want = std::atan2(-(t->y - car->y), t->x - car->x) * 180 / M_PI;
            const double off = std::remainder(want + Num(car, "phy_rotation"), 360.0);
            keys.Hold(kA, off > 5);
            keys.Hold(kD, off < -5);
            keys.Hold(kW, true);
            return false;
        });
        keys.LetGo();
        return n;
    }
    // The getaway: the long drive west brought near, the car moved 6000 pixels away in legs the
    // view and the controller follow, until the camera puts both enemy cars to sleep.
    int32_t WinGetaway() {
        CInstance* car = Actor(0);
        if (!car) return -1;
        for (int32_t leg = 0; leg < 6; ++leg) {
            SetVar(car, "phy_position_x", Num(car, "phy_position_x") - 1000);
            Frames(2);
        }
        return Until(300, [] { return First(obj::obj_CutScene) != nullptr; });
    }

    // A progress file's keys and values ("key" -> number).
    static std::map<std::string, double> ProgressIn(const std::string& file) {
        std::map<std::string, double> keys;
        const std::string text = testsupport::ReadFile(file);
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            const size_t eq = line.find('=');
            if (eq != std::string::npos) {
                std::string value = line.substr(eq + 1);
                if (!value.empty() && value[0] == '"') value = value.substr(1);
                keys[line.substr(0, eq)] = atof(value.c_str());
            }
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return keys;
    }

};

class MissionDriver : public MissionSteps<gametest::GameTest> {
protected:
    MissionDriver() {
        missionFlow = true;
        // The intro walks its path.
        GameData_AddPaths(file);
    }
    void TearDown() override { EXPECT_EQ(errors.Take(), ""); }

    // The rooms as the game's tables lay them out (menus, loading room, the play rooms' camera and
    // in-game controller), with the device of a 960 x 540 window when asked for (the menus read
    // the pointer through the window).
    void LayOut(bool device) {
        if (device) UseDevice(960, 540);
        for (int32_t i = 0; i < game::kRoomInstanceCount; ++i) {
            const game::RoomInstanceRecord& r = game::kRoomInstances[i];
            Place(r.object, r.x, r.y, r.room);
        }
        // The rooms asked for whole, as the builder lays them out after the table's instances.
        for (const std::string& name : laidOut) {
            RoomLayout layout;
            std::string error;
            ASSERT_TRUE(GameLayout_Build(name, layout, error)) << error;
            GameLayout_AddTo(file, layout);
        }
    }
    // The hook's globals over the start-up values; keys move the player along the screen's axes.
    std::function<void()> Globals(const Activity& a, std::function<void()> hook) {
        return [this, a, hook] {
            LoadPaths();
            GameInit();
            SetGlobal("Language", "ENG");
            SetGlobal("Controls", 1);
            SetGlobal("Mission", a.mission);
            SetGlobal("OnChallenge", a.onChallenge);
            SetGlobal("Challenge", a.challenge);
            SetGlobal("SideMission", a.sideMission);
            SetGlobal("GameCheckpoint", a.gameCheckpoint);
            SetGlobal("Intro", a.intro);
            if (hook) hook();
        };
    }
    // Enters the room with the activity's globals.
    void Enter(int32_t room, const Activity& a, std::function<void()> hook = nullptr) {
        LayOut(false);
        // Without a device the controller's shaders stay uncompiled, so post-processing is off.
        beforeStart = Globals(a, [hook] {
            SetGlobal("PostFX", 0);
            if (hook) hook();
        });
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
    }
    // Starts at the main menu as a first start does (the intro still to come).
    void StartAtMenu(std::function<void()> hook = nullptr) {
        LayOut(true);
        Activity first;
        first.intro = 1;
        beforeStart = Globals(first, [hook] {
            // The window size the start-up's resolution script would have worked out.
            SetGlobal("RW", 1920);
            SetGlobal("RH", 1080);
            SetGlobal("Progress", 0);
            SetGlobal("PostFX", 0);
            SetGlobal("ShadowQuality", 0);
            if (hook) hook();
        });
        file.Header().roomOrder = std::vector<int32_t>{rm::rm_Menu};
        Start();
    }

    // The failure screen's Retry with the progress file removed first, so that the set-up it leads
    // to is seen saving again; the frames until the activity runs again, or -1.
    int32_t Retry() {
        std::remove((folders.save + "skarrow_data.dat").c_str());
        CallAs(First(obj::obj_BtnRetry2), game::qvl_Object_obj_BtnRetry2_Mouse_7);
        return Until(3, [] { return State() == 1; });
    }
    // The failure screen's Continue; the frames until the stage before runs, or -1.
    int32_t GiveUp(double stageBefore) {
        CallAs(First(obj::obj_BtnContinue2), game::qvl_Object_obj_BtnContinue2_Mouse_7);
        return Until(4, [stageBefore] { return Mission() == stageBefore && State() == 1; });
    }

    // The progress file's keys and values ("key" -> number).
    std::map<std::string, double> Progress() { return ProgressIn(folders.save + "skarrow_data.dat"); }

    // Rooms laid out whole (by name) besides the table's instances: the fights' rooms.
    std::vector<std::string> laidOut;
};

}  // namespace gamemission
