// text_hints: every hint and objective line of the hint box, built once when the controller is
// made, in the language and with the key bindings in force then. The rest of the game only picks
// an element by number (global Hint); elements not written here keep the empty text.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;

// Fills the array Hint on the calling instance and returns 0; the finished lines are the only
// product. The numbers fall in four blocks: 0 to 30, 100 to 123, 150 to 160 and 300 to 301. Since
// the rest of the game picks a line by its number, a new line belongs on an unused number:
// shifting the existing ones would show the wrong text wherever a number is already set.
QVL_FUNCTION(qvl_Script_text_hints) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    Instance global = Global();
    // A translated piece, and the name of the key a binding holds now.
    const auto T = [&](const char* english) { return CallScript(qvl_Script_translate, s, english); };
    // Takes the binding's variable, not its value, and reads the global at the moment of the call.
    // The finished line holds the key's name as plain text, so a later change of binding shows
    // only after this method runs again.
    const auto K = [&](GameVar binding) { return CallScript(qvl_Script_scr_KeyString, s, global[binding]); };
    // 1. to 3. Each element from its pieces, joined with nothing between them, in ascending order.
    s.self[v::Hint][0] = T("Move around with ") + K(g::KeyW) + "," + K(g::KeyA) + "," + K(g::KeyS) + "," + K(g::KeyD) + T(" keys and mouse.");
    // The spaces around the key belong to the translated pieces. If the key's name is "Shift" and
    // the pieces come back unchanged, the line reads "Hold Shift to run."
    s.self[v::Hint][1] = T("Hold ") + K(g::KeyShift) + T(" to run.");
    s.self[v::Hint][2] = T("The arrow around you points to the next objective.");
    s.self[v::Hint][3] = T("Press ") + K(g::KeyEnter) + T(" to get in a car.");
    s.self[v::Hint][4] = T("Get out of the truck and press ") + K(g::KeyInteract) + T(" to collect garbage.");
    s.self[v::Hint][5] = T("Get back in the truck and drive to the next trash can.");
    // LMB is part of the sentence, while the pick-up key comes from its binding; the closing full
    // stop is added without translation.
    s.self[v::Hint][6] = T("Press LMB to attack/throw. You can pick up chairs with ") + K(g::KeyInteract) + ".";
    s.self[v::Hint][7] = T("Check the kitchen to find your baseball bat. Press ") + K(g::KeyQ) + T(" to change weapons.");
    s.self[v::Hint][8] = T("Press ") + K(g::KeyEnter) + T(" to get in a car and follow the escaping target.");
    s.self[v::Hint][9] = T("Your baseball bat is available in all missions.");
    s.self[v::Hint][10] = T("Press R to reload a weapon manually.");
    // R is fixed text here, so this line does not follow the bindings.
    s.self[v::Hint][11] = T("Drive Kubo to his club without damaging the car.");
    s.self[v::Hint][12] = T("Press ") + K(g::KeyInteract) + T(" to use handbrake.");
    s.self[v::Hint][13] = T("Hold ") + K(g::KeyInteract) + T(" to jump/slide over certain objects like chairs and tables.");
    s.self[v::Hint][14] = T("Find and interrogate Kubo.");
    s.self[v::Hint][15] = T("Avoid collisions to preserve high speed.");
    s.self[v::Hint][16] = T("Hold right mouse button to pan the camera.");
    s.self[v::Hint][17] = Value("");
    s.self[v::Hint][18] = T("Chase and ram Dino's car to stop him.");
    // The same sentence stands again at 21 and 25 as separate elements; a change of wording here
    // leaves those two as they are.
    s.self[v::Hint][19] = T("Take out the enemies.");
    s.self[v::Hint][20] = T("Get to the casino on time.");
    s.self[v::Hint][21] = T("Take out the enemies.");
    s.self[v::Hint][22] = T("Get to hotel Plaza before Thomas does.");
    s.self[v::Hint][23] = T("Kill Thomas.");
    s.self[v::Hint][24] = T("Escape the Red Ring's men.");
    s.self[v::Hint][25] = T("Take out the enemies.");
    s.self[v::Hint][26] = T("Follow Shuba.");
    s.self[v::Hint][27] = T("Kill Shuba.");
    s.self[v::Hint][28] = T("Get to the target location on time.");
    s.self[v::Hint][29] = T("Find the briefcase.");
    s.self[v::Hint][30] = T("You have completed all story missions.");
    // From here to 123 the lines go in pairs: the even number asks the player to start, the odd
    // one after it gives the goal. The stored text has one backslash before the hash, because
    // GameMaker: Studio's text drawing takes a bare # as a line break.
    s.self[v::Hint][100] = T("Shizo pill ") + "\\#1 - " + T("Press ") + K(g::KeyInteract) + T(" to start challenge.");
    // The number stays outside the translated pieces, so "Kill " and "citizens." serve 50, 65 and
    // 45 alike. It is only text: changing it here changes no rule of the challenge.
    s.self[v::Hint][101] = T("Kill ") + "50 " + T("citizens.");
    s.self[v::Hint][102] = T("Shizo pill ") + "\\#2 - " + T("Press ") + K(g::KeyInteract) + T(" to start challenge.");
    s.self[v::Hint][103] = T("Kill ") + "65 " + T("citizens.");
    s.self[v::Hint][104] = T("Shizo pill ") + "\\#3 - " + T("Press ") + K(g::KeyInteract) + T(" to start challenge.");
    s.self[v::Hint][105] = T("Kill ") + "45 " + T("citizens.");
    s.self[v::Hint][106] = T("Time attack ") + "\\#1 - " + T("Press ") + K(g::KeyInteract) + T(" to start challenge.");
    s.self[v::Hint][107] = T("Get to the target location before time runs out.");
    s.self[v::Hint][108] = T("Time attack ") + "\\#2 - " + T("Press ") + K(g::KeyInteract) + T(" to start challenge.");
    s.self[v::Hint][109] = T("Get to the target location before time runs out.");
    s.self[v::Hint][110] = T("Time attack ") + "\\#3 - " + T("Press ") + K(g::KeyInteract) + T(" to start challenge.");
    s.self[v::Hint][111] = T("Get to the target location before time runs out.");
    s.self[v::Hint][112] = T("Race ") + "\\#1 - " + T("Press ") + K(g::KeyInteract) + T(" to start challenge.");
    s.self[v::Hint][113] = T("Get to the finish line first.");
    s.self[v::Hint][114] = T("Race ") + "\\#2 - " + T("Press ") + K(g::KeyInteract) + T(" to start challenge.");
    s.self[v::Hint][115] = T("Get to the finish line first.");
    s.self[v::Hint][116] = T("Race ") + "\\#3 - " + T("Press ") + K(g::KeyInteract) + T(" to start challenge.");
    s.self[v::Hint][117] = T("Get to the finish line first.");
    // No number follows this title, so its dash sits inside the translated piece.
    s.self[v::Hint][118] = T("Fight Club - ") + T("Press ") + K(g::KeyInteract) + T(" to enter.");
    s.self[v::Hint][119] = T("Defeat your opponent.");
    // The fourth pill and the fourth time attack (122) come after the fight club, not beside their
    // own kind, so a line's number cannot be worked out from the challenge's number: pills 1 to 3
    // are at 100, 102 and 104, but pill 4 is at 120.
    s.self[v::Hint][120] = T("Shizo pill ") + "\\#4 - " + T("Press ") + K(g::KeyInteract) + T(" to start challenge.");
    s.self[v::Hint][121] = T("Kill ") + "50 " + T("citizens.");
    s.self[v::Hint][122] = T("Time attack ") + "\\#4 - " + T("Press ") + K(g::KeyInteract) + T(" to start challenge.");
    s.self[v::Hint][123] = T("Get to the target location before time runs out.");
    s.self[v::Hint][150] = T("Steal a police car.");
    s.self[v::Hint][151] = T("Blow up the target car.");
    s.self[v::Hint][152] = T("Kill Hui Smoll.");
    s.self[v::Hint][153] = T("Cause chaos at the riot.");
    s.self[v::Hint][154] = T("Kill Keath Hayder.");
    s.self[v::Hint][155] = T("Steal a taxicab.");
    s.self[v::Hint][156] = T("Kill Jackie Virtha.");
    s.self[v::Hint][157] = T("Meet Pedro's old friend and return back to him.");
    s.self[v::Hint][158] = T("Kill men who beat up Pedro in the alley.");
    s.self[v::Hint][159] = T("Crash the car.");
    s.self[v::Hint][160] = T("Steal the car and deliver it to Nabo.");
    s.self[v::Hint][300] = T("All challenges complete. Max health increased.");
    s.self[v::Hint][301] = T("Hold TAB to show the city map.");
    return result;
}

}  // namespace game
