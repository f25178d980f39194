// Key names and bindings: scr_KeyString names a key code in capitals, as the hints and menus show
// it, scr_KeyString2 in mixed case; a code without a name gives the empty text. scr_KeyMap keeps
// the eight bindings free of duplicates.
#include <cmath>
#include <cstdio>
#include <string>

#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;

namespace {

struct KeyName {
    int code;
    const char* capitals;
    const char* mixed;
};

const KeyName kKeyNames[] = {
    {8, "BACKSPACE", "Backspace"}, {9, "TAB", "Tab"},         {13, "ENTER", "Enter"},
    {16, "SHIFT", "Shift"},        {17, "CONTROL", "Control"}, {18, "ALT", "Alt"},
    {32, "SPACE", "Space"},        {33, "PAGEUP", "PageUp"},   {34, "PAGEDOWN", "PageDown"},
    {35, "END", "End"},            {36, "HOME", "Home"},       {37, "LEFT", "Left"},
    {38, "UP", "Up"},              {39, "RIGHT", "Right"},     {40, "DOWN", "Down"},
    {45, "INS", "Insert"},         {46, "DEL", "Delete"},      {106, "NUMMUL", "NumMulti"},
    {107, "NUMADD", "NumAdd"},     {109, "NUMSUB", "NumSub"},  {110, "NUMDEC", "NumDec"},
    {111, "NUMDIV", "NumDiv"},     {186, ";", ";"},            {188, ",", ","},
    {190, ".", "."},               {191, "/", "/"},            {192, "`", "`"},
    {219, "[", "["},               {220, "\\", "\\"},          {221, "]", "]"},
    {222, "'", "'"},
};

std::string KeyNameOf(double number, bool capitals) {
    // Cut toward zero; a value far outside the key codes names no key.
    if (!(std::fabs(number) < 1e6)) return "";
    const int code = int(std::trunc(number));
    if (code >= 48 && code <= 57) return std::string(1, char('0' + code - 48));
    if (code >= 65 && code <= 90) return std::string(1, char('A' + code - 65));
    char numbered[8];
    if (code >= 96 && code <= 105) {
        snprintf(numbered, sizeof numbered, "%s%d", capitals ? "NUM" : "Num", code - 96);
        return numbered;
    }
    if (code >= 112 && code <= 123) {
        snprintf(numbered, sizeof numbered, "F%d", code - 111);
        return numbered;
    }
    for (const KeyName& key : kKeyNames) {
        if (key.code == code) return capitals ? key.capitals : key.mixed;
    }
    return "";
}

}  // namespace

QVL_FUNCTION(qvl_Script_scr_KeyString) {
    QVL_SCOPE(s);
    const Value name = KeyNameOf(Argument(argc, args, 0).Real(), true).c_str();
    Value_CopyAssign(result, name.Raw());
    return result;
}

QVL_FUNCTION(qvl_Script_scr_KeyString2) {
    QVL_SCOPE(s);
    const Value name = KeyNameOf(Argument(argc, args, 0).Real(), false).c_str();
    Value_CopyAssign(result, name.Raw());
    return result;
}

// scr_KeyMap(key): the binding that held the key before is left unbound (7), so that a key pressed
// for one action moves to it from the action that had it.
QVL_FUNCTION(qvl_Script_scr_KeyMap) {
    QVL_SCOPE(s);
    const Value key = Argument(argc, args, 0);
    Instance global = Global();
    // 1. and 2.
    for (const GameVar binding : {g::KeyW, g::KeyA, g::KeyS, g::KeyD, g::KeyInteract, g::KeyEnter, g::KeyQ, g::KeyShift}) {
        if (global[binding] == key) {
            global[binding] = 7;
            break;
        }
    }
    // 3.
    Value_CopyAssign(result, key.Raw());
    return result;
}

}  // namespace game
