// scr_Hints: the prompter. The in-game controller runs it every step; it chooses the objective hint
// by the story stage, restarts the hint box when the hint changes, plays the chime, and lets the
// characters of the story missions speak their lines in order, each once per run of a mission.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// Who speaks a line.
enum class Speaker { Player, Boris, Limo, Car, Actor };

// The stage's second actor: element 1 of the mission controller's array m.
Value SecondActor() {
    Value out;
    Variable_GetOn(obj::obj_Mission, v::m.slot, 1, out.Raw());
    return out;
}

// Every instance of the speaker says the line, translated now, in a bubble 100 pixels above it.
void Speak(const Scope& s, Speaker speaker, const char* line) {
    Value target;
    switch (speaker) {
        case Speaker::Player: target = obj::obj_Player; break;
        case Speaker::Boris: target = obj::obj_Boris; break;
        case Speaker::Limo: target = obj::obj_Limo; break;
        case Speaker::Car: target = Global()[g::Car].Get(); break;
        case Speaker::Actor: target = SecondActor(); break;
    }
    With(s, target, [&](Scope& w) {
        CallScript(qvl_Script_say_show, w, 150, 0, -100, CallScript(qvl_Script_translate, w, line));
    });
}

// The rules of one mission, with its fixed point P in the room where it plays.
class Rules {
public:
    Rules(const Scope& s, double px, double py) : m_s(s), m_px(px), m_py(py) {}

    VarRef Hint() const { return Global()[g::Hint]; }
    VarRef HC() const { return Global()[g::HintCheck]; }

    // Distances from P: the first player, the driven car, the first limousine, the camera.
    bool PlayerFarther(double k) const { return From(obj::obj_Player, k); }
    bool CarFarther(double k) const { return From(int32_t(Global()[g::Car].Real()), k); }
    bool LimoFarther(double k) const { return From(obj::obj_Limo, k); }
    bool CameraFarther(double k) const { return From(obj::obj_Camera, k); }
    // distance_to_object from the controller, which stands at the camera.
    bool BoxNearer(int32_t object, double k) const { return distance_to_object(m_s, object) < Value(k); }

    bool Exists(const Value& what) const { return bool(instance_exists(m_s, what)); }
    bool PlayerGroup() const { return Exists(obj::obj_Player); }
    bool DrivingGroup() const { return Global()[g::InCar] == 1 && Exists(Global()[g::Car].Get()); }
    bool LimoGroup() const { return Exists(obj::obj_Limo) && !Exists(obj::obj_Player); }

    // Objective raise: a hint below h becomes h.
    bool Raise(double h) const {
        if (!(Hint() < Value(h))) return false;
        Hint() = h;
        return true;
    }
    // Dialogue step: the state changes before the line is spoken.
    void Step(double to, Speaker speaker, const char* line) const {
        HC() = to;
        Speak(m_s, speaker, line);
    }
    void Say(Speaker speaker, const char* line) const { Speak(m_s, speaker, line); }

private:
    bool From(int32_t instance, double k) const {
        return point_distance(m_s, ObjectVar(instance, b::x), ObjectVar(instance, b::y), m_px, m_py) > Value(k);
    }
    const Scope& m_s;
    double m_px, m_py;
};

using S = Speaker;

void Mission1(const Rules& r) {
    // 1. At most 2, the one rule that is not a plain raise.
    if (r.Hint() <= Value(2)) {
        r.Hint() = 3;
        r.Say(S::Actor, "Zuda, get in!");
    }
    // 2.
    if (r.Hint() == Value(3) && !r.Exists(obj::obj_Player) && r.BoxNearer(obj::obj_Trash1, 500)) {
        r.Hint() = 4;
        r.Say(S::Actor, "Zuda, get out of the truck and collect the garbage.");
    }
    // 3.
    if (r.HC() < Value(1) && !r.Exists(obj::obj_Player) && r.BoxNearer(obj::obj_Trash2, 500))
        r.Step(1, S::Actor, "Here is another one!");
}

void Mission3(const Scope& s, const Rules& r) {
    r.Raise(6);
    if (!r.PlayerGroup()) return;
    if (r.Hint() == Value(6) && r.PlayerFarther(60) &&
        (mouse_check_button(s, 1) || keyboard_check(s, Global()[g::KeyInteract]))) {
        r.Hint() = 7;
        r.Say(S::Player, "I should get my baseball bat in the kitchen.");
    }
    if (r.PlayerFarther(800) && r.HC() < Value(1) && r.Hint() == Value(7))
        r.Step(1, S::Player, "Whoever did this is going to pay.");
}

void Mission5(const Rules& r) {
    if (r.Raise(8)) r.Say(S::Player, "I need to get in a car and follow him!");
    if (r.HC() < Value(1) && !r.Exists(obj::obj_Player) && r.CameraFarther(1500))
        r.Step(1, S::Car, "He stole the briefcase and killed my brother!");
    if (r.HC() == Value(1) && !r.Exists(obj::obj_Player) && r.CameraFarther(5000))
        r.Step(2, S::Car, "I'm going to fucking kill you!");
}

void Mission7(const Rules& r) {
    if (!r.PlayerGroup()) return;
    if (r.Raise(9)) r.Say(S::Player, "I have to find that bastard.");
    if (r.Hint() < Value(10) && r.PlayerFarther(1000)) r.Hint() = 10;
    if (r.HC() == Value(0) && r.Exists(obj::obj_BulletParent)) r.Step(1, S::Player, "DIE MOTHERFUCKERS!");
    // A pause of 50 calls after the shout.
    if (r.HC() >= Value(1) && r.HC() < Value(1.5)) r.HC() += 0.01;
    if (r.HC() == Value(1.5) && r.PlayerFarther(2000)) r.Step(2, S::Player, "Now where the fuck is he hiding?");
}

void Mission9(const Rules& r) {
    r.Raise(11);
    if (!r.LimoGroup()) return;
    if (r.Hint() < Value(12) && r.LimoFarther(1500)) r.Hint() = 12;
    if (r.HC() == Value(0)) r.Step(0.5, S::Limo, "Sure, Boss. We'll be there in no time at all!");
    if (r.HC() == Value(0.5) && r.LimoFarther(3000)) r.Step(1, S::Limo, "Drive faster you cock.");
    if (r.HC() == Value(1) && r.LimoFarther(10500)) r.Step(2, S::Limo, "If we don't get there soon, you are fucking fired!");
    if (r.HC() == Value(2) && r.LimoFarther(20500)) r.Step(3, S::Limo, "Try not to make me slap you with my cock.");
}

void Mission11(const Rules& r) {
    if (!r.PlayerGroup()) return;
    if (r.Raise(13)) r.Say(S::Player, "I have to find Kubo.");
    if (r.Hint() < Value(14) && r.PlayerFarther(1000)) r.Hint() = 14;
    if (r.HC() == Value(0) && r.PlayerFarther(3000)) r.Step(1, S::Player, "I can't hear shit.");
    if (r.HC() == Value(1) && r.PlayerFarther(5000)) r.Step(2, S::Player, "Looks more like a cemetery club now.");
}

void Mission13(const Rules& r) {
    r.Raise(15);
    if (r.HC() == Value(0) && !r.Exists(obj::obj_Countdown))
        r.Step(1, S::Car, "It's going to be a miracle if I win this race.");
}

void Mission15(const Rules& r) {
    r.Raise(16);
    if (!r.PlayerGroup()) return;
    if (r.HC() == Value(0) && r.PlayerFarther(50)) r.Step(1, S::Boris, "I will cover your back.");
    if (r.HC() == Value(1) && r.PlayerFarther(500)) r.Step(2, S::Player, "Let's do this!");
    if (r.HC() == Value(2) && r.PlayerFarther(3500)) r.Step(3, S::Player, "Big Boris, how old is your daughter?");
    if (r.HC() == Value(3) && r.PlayerFarther(4000)) r.Step(4, S::Boris, "She is.. 29.. Why the fuck are you asking?");
}

// Missions with one objective and one line from the driven car once it has come 1000 from P.
void DrivingLine(const Rules& r, double hint, const char* line) {
    r.Raise(hint);
    if (!r.DrivingGroup()) return;
    if (r.HC() == Value(0) && r.CarFarther(1000)) r.Step(1, S::Car, line);
}

void Mission19(const Rules& r) {
    r.Raise(19);
    if (!r.PlayerGroup()) return;
    if (r.HC() == Value(0) && r.PlayerFarther(50)) r.Step(1, S::Boris, "Die you shit turtles.");
    if (r.HC() == Value(1) && r.PlayerFarther(2500))
        r.Step(2, S::Player, "Boris, your teeth.. throw up gang signs and I can't understand them.");
    if (r.HC() == Value(2) && r.PlayerFarther(2800)) r.Step(3, S::Boris, "Fuck you!");
    if (r.HC() == Value(3) && r.PlayerFarther(4600))
        r.Step(4, S::Player, "I bet you could eat an apple through a tennis racket with those teeth.");
    if (r.HC() == Value(4) && r.PlayerFarther(4800)) r.Step(5, S::Boris, "Enough, cock-smuggler.");
}

// Missions whose player lines come at two distances from P (the second may be absent).
void PlayerLines(const Rules& r, double hint, double d1, const char* line1, double d2 = 0,
                 const char* line2 = nullptr) {
    r.Raise(hint);
    if (!r.PlayerGroup()) return;
    if (r.HC() == Value(0) && r.PlayerFarther(d1)) r.Step(1, S::Player, line1);
    if (line2 && r.HC() == Value(1) && r.PlayerFarther(d2)) r.Step(2, S::Player, line2);
}

void Mission29(const Rules& r) {
    r.Raise(24);
    if (!r.DrivingGroup()) return;
    if (r.HC() == Value(0) && r.Exists(SecondActor())) r.Step(0.5, S::Actor, "There he is!");
    if (r.HC() == Value(0.5) && r.CarFarther(100)) r.Step(1, S::Car, "FUCK, they are after me!");
    if (r.HC() == Value(1) && r.CarFarther(5000)) r.Step(2, S::Car, "Can't this shit go any faster?");
}

void Mission33(const Rules& r) {
    r.Raise(26);
    if (!r.DrivingGroup()) return;
    if (r.HC() == Value(0)) r.Step(0.5, S::Car, "I wonder where he is going now.");
    if (r.HC() == Value(0.5) && r.CarFarther(10000)) r.Step(1, S::Car, "Just need to focus on the distance.");
    if (r.HC() == Value(1) && r.CarFarther(19000)) r.Step(2, S::Car, "He won't get away this time.");
}

void Mission37(const Rules& r) {
    r.Raise(28);
    if (!r.PlayerGroup()) return;
    if (r.HC() == Value(0)) r.Step(1, S::Player, "I need to get a fast car.");
}

// The rules of the odd stages from 3 on.
void MissionRules(const Scope& s, int mission) {
    switch (mission) {
        case 3: Mission3(s, Rules(s, 2040, 1710)); break;
        case 5: Mission5(Rules(s, 27570, 29850)); break;
        case 7: Mission7(Rules(s, 5200, 2200)); break;
        case 9: Mission9(Rules(s, 45594, 32482)); break;
        case 11: Mission11(Rules(s, 4100, 7300)); break;
        case 13: Mission13(Rules(s, 0, 0)); break;
        case 15: Mission15(Rules(s, 7600, 1950)); break;
        case 17: DrivingLine(Rules(s, 40230, 30992), 18, "I just need to ram his car hard enough."); break;
        case 19: Mission19(Rules(s, 5050, 8000)); break;
        case 21: DrivingLine(Rules(s, 39485, 3874), 20, "There is no time to lose."); break;
        case 23:
            PlayerLines(Rules(s, 1700, 6700), 21, 3000, "Looks like you just hit the jackpot motherfuckers!", 6000,
                        "I better leave soon before the cops show up.");
            break;
        case 25: DrivingLine(Rules(s, 21307, 37995), 22, "I'll bury you bastards."); break;
        case 27:
            PlayerLines(Rules(s, 4150, 2100), 23, 1000, "I've got nothing left to lose.", 6000,
                        "How many more of these bastards are there?");
            break;
        case 29: Mission29(Rules(s, 32631, 18327)); break;
        case 31: PlayerLines(Rules(s, 3720, 8000), 25, 2500, "DJ-get-down-on-the-floor-motherfuckers here!"); break;
        case 33: Mission33(Rules(s, 5960, 42465)); break;
        case 35: PlayerLines(Rules(s, 3900, 8000), 27, 4000, "I have enough bullets for each one of you."); break;
        case 37: Mission37(Rules(s, 0, 0)); break;
        case 39:
            PlayerLines(Rules(s, 2000, 8400), 29, 800, "So this is where these bastards were hiding.", 4000,
                        "It's a little strange that Boris didn't show up.");
            break;
    }
}

// Stage 0 once the intro is over: moving, then running.
void Tutorial(const Scope& s) {
    Instance global = Global();
    // 1. The movement keys, tested in order until one is held.
    if (global[g::Hint] == 0 &&
        (keyboard_check(s, global[g::KeyW]) || keyboard_check(s, global[g::KeyA]) ||
         keyboard_check(s, global[g::KeyS]) || keyboard_check(s, global[g::KeyD])))
        global[g::Hint] = 1;
    // 2.
    if (global[g::Hint] == 1 && keyboard_check(s, global[g::KeyShift])) global[g::Hint] = 2;
}

}  // namespace

QVL_FUNCTION(qvl_Script_scr_Hints) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    Instance global = Global();
    // 1. A new hint restarts the box.
    if (global[g::Hint] != global[g::PrevHint]) {
        s.self[v::Appear] = 1;
        global[g::PrevHint] = global[g::Hint];
        s.self[v::hintfadedr] = 0;
        s.self[v::hintfade] = 0;
    }
    // 2. The stage's branch.
    const Value mission = global[g::Mission];
    if (mission == Value(0) && global[g::Intro] == 0) {
        Tutorial(s);
    } else if (mission == Value(1)) {
        Mission1(Rules(s, 0, 0));
    } else if (mission == Value(2)) {
        if (!(global[g::OnChallenge] == 1)) global[g::Hint] = 301;
    } else {
        int odd = 0;
        for (int m = 3; m <= 39 && !odd; m += 2)
            if (mission == Value(m)) odd = m;
        if (odd) {
            MissionRules(s, odd);
        } else if (mission == Value(40)) {
            if (global[g::Hint] < 100) global[g::Hint] = 30;
        } else {
            if (global[g::Hint] < 100) global[g::Hint] = 2;
        }
    }
    // 3. The box's timer.
    if (s.self[v::Appear] > 0 && s.self[v::Appear] < 350) {
        s.self[v::Appear] += 1;
    } else {
        s.self[v::Appear] = 0;
    }
    // 4. The chime.
    if (s.self[v::Appear] == 10) CallScript(qvl_Script_audio_play_sound2, s, snd_Hint, 0, 0);
    return result;
}

}  // namespace game
