// The givers' conversations, one timeline per side mission, run on the giver. The first moment
// turns the player and the giver to each other; each later moment but the last shows one line in a
// bubble over its speaker; the last moment is empty and marks the end, at which the giver hands
// the side mission over. The moments keep no state, so a conversation started again plays whole.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace conversation {

namespace {

// Who speaks a line: the giver, the player, or the cat giver with the two cats beside it.
enum class Speaker { Giver, Player, Cats };
// One entry is one moment of a timeline. The entry's place in its table gives the moment, so
// inserting or removing one shifts every later line to another moment.
struct Line {
    Speaker speaker;
    // Points at a string literal, which lives as long as the program, so nothing here owns or
    // frees it. It holds the untranslated English; Say passes it through the translate script each
    // time it is shown.
    const char* text;
};
// Short forms that keep the two-person tables readable; the one line spoken with the cats spells
// its speaker out.
constexpr Speaker G = Speaker::Giver;
constexpr Speaker P = Speaker::Player;

// Moments 1 onwards, without the empty end moment.
constexpr Line kSideMission1[] = {
    {G, "Hey, you! Wait a second."},
    {P, "What do you want?"},
    {G, "Can you do me a favour? In return, I will help you when you really need me."},
    {G, "I need a police car, and nobody can know where it came from."},
    {P, "A police car? You are out of your mind."},
    {G, "Leave it behind the burger restaurant. I will take it from there."},
    {P, "Fine. Just don't forget this."},
};
// Nine entries, so moments 1 to 9 speak and moment 10 ends the conversation. A table that grows or
// shrinks needs its LINES_ macro and its MOMENT_END number changed with it at the bottom of the
// file.
constexpr Line kSideMission2[] = {
    {G, "My neighbour parks his car across my driveway every single day."},
    {P, "And what do I have to do with that?"},
    {G, "I think you already know where this is going..."},
    {P, "No way. Find someone else for your feud."},
    {G, "Here is a picture of his car, so you know which one."},
    {G, "And take this too, it will make the job quicker."},
    {G, "I want that car wrecked, nothing left of it."},
    {G, "Then maybe he will learn where not to park."},
    {P, "Alright, alright. One wrecked car coming up."},
};
constexpr Line kSideMission3[] = {
    {G, "There is a man in this city who steals from the poor."},
    {G, "He takes what little they have and laughs about it."},
    {P, "Sounds like a real charmer."},
    {G, "We need to get rid of him, once and for all!"},
    {G, "You will find him in the central park."},
    {G, "Be careful, he is not alone. His men are armed."},
    {P, "Don't worry, I can handle a few thugs."},
    {G, "Good luck. The poor will remember you."},
};
constexpr Line kSideMission4[] = {
    {G, "The people have had enough of the police in this city."},
    {P, "Can't say I blame them."},
    {G, "There is a riot going on right now, against the corrupted cops."},
    {G, "How about we teach these corrupted cops a lesson?"},
    {G, "Here, take these guns. You will need them."},
    {P, "Let's show them who runs these streets."},
    {G, "Go, before the riot is over!"},
};
// The tables go from 4 to 6: no conversation is defined here for a side mission 5.
constexpr Line kSideMission6[] = {
    {G, "Psst! Hey, want to join our gang?"},
    {P, "A gang of cats? Seriously?"},
    {G, "Don't laugh. We run more of this city than you think."},
    {G, "But first you have to prove yourself."},
    {P, "Alright, what's the job?"},
    {G, "There is a man who hates cats more than anything."},
    {G, "Here is his picture and the place where he hangs out."},
    {G, "Neutralise him, and you are one of us."},
};
constexpr Line kSideMission7[] = {
    {G, "Welcome to the gang! The first job went well."},
    {P, "Thanks. What's next?"},
    {G, "We need a car that will blend in with the traffic.. A taxicab would do the job!"},
    {G, "Get one and leave it next to the lounge."},
    {G, "Nobody looks twice at a taxi."},
    {P, "And what do I get out of it?"},
    {G, "The gang's secrets. Everything we know."},
    {G, "Now go, the lounge is waiting."},
};
// The only table with a Cats entry: its first moment puts up the giver's text together with the
// cats' own.
constexpr Line kSideMission8[] = {
    {Speaker::Cats, "Meeeow!"},
    {P, "Purr... purr."},
    {G, "One of our own betrayed the boss. He must pay."},
    {G, "Take this sniper rifle."},
    {G, "He will never see it coming from that far away."},
    {P, "Uh, so hunting time it is then!"},
    {G, "Make it quick and clean."},
};
constexpr Line kSideMission9[] = {
    {G, "Ouch... Hey, my friend, over here!"},
    {P, "Pedro? What happened to your leg?"},
    {G, "Broke it. I can't drive like this."},
    {P, "That looks bad. Can I help?"},
    {G, "Yes, there is something I need from an old friend."},
    {G, "Take my car, my old friend at Fight Club will give you a little something."},
    {P, "What kind of something?"},
    {G, "You will see. Just don't open it."},
    {G, "And bring it back to me here."},
    {P, "Alright, I'll be back soon."},
};
// Six entries, one fewer than the shortest LINES_ macro covers, so its moments are written out one
// by one below.
constexpr Line kSideMission10[] = {
    {P, "Pedro, you look shaken. What happened?"},
    {G, "Oh, nothing. I slipped on the street."},
    {P, "Come on, tell me the truth."},
    {G, "Uh, actually I didn't slip on anything, I got beaten up in an alley.."},
    {G, "It was three blocks from here. There were a few of them."},
    {P, "Don't worry, I will settle this."},
};
// The two greeting texts are shared by the tables for 11 and 12, so both conversations hand the
// very same strings to the translate script.
constexpr const char* kNaboHello = "Hello there, stranger!";
constexpr const char* kNaboName = "My name is Nabo. People say I'm a bit odd.";
constexpr Line kSideMission11[] = {
    {G, kNaboHello},
    {P, "Uh... hello?"},
    {G, kNaboName},
    {G, "Wait! You look like you could crash a car, just for fun you know.."},
    {P, "Crash a car? Whose car?"},
    {G, "Doesn't matter. Here are the keys, it's parked right nearby."},
    {G, "Smash it until it goes boom!"},
    {P, "You really are odd. Fine."},
};
constexpr Line kSideMission12[] = {
    {G, kNaboHello},
    {P, "It's me again, Nabo."},
    {G, kNaboName},
    {P, "I know. We met before."},
    {G, "Listen, there is a special car in the city and guess what?"},
    {G, "I want it for myself."},
    {G, "It's guarded, so be careful."},
    {P, "Where is it?"},
    {G, "I've marked its location for you. Bring it to me."},
    {P, "Consider it done."},
};

// The scope passed in decides whose bubble it is: the script runs with that instance as self. A
// caller that wants another speaker must first switch to that instance's scope, as Speak does for
// the player.
void Say(const Scope& speaker, const char* text) {
    // The inner call runs first, so the bubble script receives the translated text. The English
    // sentence itself is what translate is given, so rewording a table entry also changes what is
    // looked up.
    CallScript(qvl_Script_say_show, speaker, 150, 0, -100, CallScript(qvl_Script_translate, speaker, text));
}

}  // namespace

// Moment 0. Without a player there is no one to face (the giver only starts with one near).
void Facing(const Scope& s) {
    // The steps below read the player's position and rotation, so they need an instance to read
    // from. Their order matters: step 2 negates the rotation that step 1 has just stored. With the
    // giver straight above the player on the screen, point_direction gives 90, so the player's
    // phy_rotation becomes -90 and its direction 90; the giver, looking down at 270, gets -270.
    if (!instance_exists(s, obj::obj_Player)) return;
    // 1.
    SetOn(obj::obj_Player, b::phy_rotation,
          -point_direction(s, ObjectVar(obj::obj_Player, b::x), ObjectVar(obj::obj_Player, b::y), s.self[b::x],
                           s.self[b::y]));
    // 2.
    SetOn(obj::obj_Player, b::direction, -ObjectVar(obj::obj_Player, b::phy_rotation));
    // 3.
    s.self[b::phy_rotation] = -point_direction(s, s.self[b::x], s.self[b::y], ObjectVar(obj::obj_Player, b::x),
                                               ObjectVar(obj::obj_Player, b::y));
}

// Moment n (1 onwards) of a conversation: its line over its speaker.
template <size_t N>
void Speak(const Scope& s, const Line (&lines)[N], int32_t moment) {
    // Moment 0 belongs to Facing, so moment 1 reads entry 0 and moment 7 entry 6. N is only
    // deduced from the table and not compared with the moment, so callers must keep the moment
    // between 1 and N.
    const Line& line = lines[moment - 1];
    switch (line.speaker) {
        case Speaker::Giver:
            Say(s, line.text);
            break;
        case Speaker::Player:
            // Say gets w, the player's scope, and not s; with s the player's words would appear
            // over the giver.
            With(s, obj::obj_Player, [&](const Scope& w) { Say(w, line.text); });
            break;
        case Speaker::Cats:
            // The table's text goes over the giver; the cats' reply is fixed here and not taken
            // from the table.
            Say(s, line.text);
            With(s, obj::obj_Cat1, [](const Scope& w) { Say(w, "Meow!"); });
            With(s, obj::obj_Cat3, [](const Scope& w) { Say(w, "Meow!"); });
            break;
    }
}

}  // namespace conversation

// The macros expand in namespace game, outside conversation, hence the qualified calls. QVL_SCOPE
// supplies s, and QVL_FUNCTION supplies the result that is returned.
#define MOMENT_FACING(timeline)                              \
    QVL_FUNCTION(Timeline_##timeline##_0) {                  \
        QVL_SCOPE(s);                                        \
        conversation::Facing(s);                             \
        return result;                                       \
    }
// The number n is used twice, pasted into the function's name and passed as the moment, so it must
// be a plain literal such as 3. That keeps the name and the line shown in step.
#define MOMENT_LINE(timeline, n, lines)                      \
    QVL_FUNCTION(Timeline_##timeline##_##n) {                \
        QVL_SCOPE(s);                                        \
        conversation::Speak(s, conversation::lines, n);      \
        return result;                                       \
    }
// The end moment does nothing: the giver sees that the position has passed it.
#define MOMENT_END(timeline, n) \
    QVL_FUNCTION(Timeline_##timeline##_##n) { return result; }

// The base of a chain: each longer macro below expands the one before it and adds one moment, so
// LINES_10 yields moments 1 to 10.
#define LINES_7(timeline, lines) \
    MOMENT_LINE(timeline, 1, lines) MOMENT_LINE(timeline, 2, lines) MOMENT_LINE(timeline, 3, lines) \
    MOMENT_LINE(timeline, 4, lines) MOMENT_LINE(timeline, 5, lines) MOMENT_LINE(timeline, 6, lines) \
    MOMENT_LINE(timeline, 7, lines)
#define LINES_8(timeline, lines) LINES_7(timeline, lines) MOMENT_LINE(timeline, 8, lines)
#define LINES_9(timeline, lines) LINES_8(timeline, lines) MOMENT_LINE(timeline, 9, lines)
#define LINES_10(timeline, lines) LINES_9(timeline, lines) MOMENT_LINE(timeline, 10, lines)

// The end moment's number is the line count plus one: seven lines, end moment 8. The pasted names,
// such as Timeline_tl_SideMission1_0, must agree with those that the code table builds from its
// timeline and moment entries, since it refers to the built functions by name.
MOMENT_FACING(tl_SideMission1) LINES_7(tl_SideMission1, kSideMission1) MOMENT_END(tl_SideMission1, 8)
MOMENT_FACING(tl_SideMission2) LINES_9(tl_SideMission2, kSideMission2) MOMENT_END(tl_SideMission2, 10)
MOMENT_FACING(tl_SideMission3) LINES_8(tl_SideMission3, kSideMission3) MOMENT_END(tl_SideMission3, 9)
MOMENT_FACING(tl_SideMission4) LINES_7(tl_SideMission4, kSideMission4) MOMENT_END(tl_SideMission4, 8)
MOMENT_FACING(tl_SideMission6) LINES_8(tl_SideMission6, kSideMission6) MOMENT_END(tl_SideMission6, 9)
MOMENT_FACING(tl_SideMission7) LINES_8(tl_SideMission7, kSideMission7) MOMENT_END(tl_SideMission7, 9)
MOMENT_FACING(tl_SideMission8) LINES_7(tl_SideMission8, kSideMission8) MOMENT_END(tl_SideMission8, 8)
MOMENT_FACING(tl_SideMission9) LINES_10(tl_SideMission9, kSideMission9) MOMENT_END(tl_SideMission9, 11)
MOMENT_FACING(tl_SideMission10)
MOMENT_LINE(tl_SideMission10, 1, kSideMission10) MOMENT_LINE(tl_SideMission10, 2, kSideMission10)
MOMENT_LINE(tl_SideMission10, 3, kSideMission10) MOMENT_LINE(tl_SideMission10, 4, kSideMission10)
MOMENT_LINE(tl_SideMission10, 5, kSideMission10) MOMENT_LINE(tl_SideMission10, 6, kSideMission10)
MOMENT_END(tl_SideMission10, 7)
MOMENT_FACING(tl_SideMission11) LINES_8(tl_SideMission11, kSideMission11) MOMENT_END(tl_SideMission11, 9)
MOMENT_FACING(tl_SideMission12) LINES_10(tl_SideMission12, kSideMission12) MOMENT_END(tl_SideMission12, 11)

#undef LINES_10
#undef LINES_9
#undef LINES_8
#undef LINES_7
#undef MOMENT_END
#undef MOMENT_LINE
#undef MOMENT_FACING

}  // namespace game
