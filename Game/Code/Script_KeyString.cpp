// scr_KeyString(key): the name of a key code in capitals, as the hints and menus show it; a code
// without a name gives the empty text.
#include <cmath>
#include <string>

#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;

namespace {

struct KeyName {
    int code;
    const char* name;
};

const KeyName kKeyNames[] = {
    {8, "BACKSPACE"}, {9, "TAB"},      {13, "ENTER"},   {16, "SHIFT"},    {17, "CONTROL"}, {18, "ALT"},
    {32, "SPACE"},    {33, "PAGEUP"},  {34, "PAGEDOWN"}, {35, "END"},     {36, "HOME"},    {37, "LEFT"},
    {38, "UP"},       {39, "RIGHT"},   {40, "DOWN"},    {45, "INS"},      {46, "DEL"},     {106, "NUMMUL"},
    {107, "NUMADD"},  {109, "NUMSUB"}, {110, "NUMDEC"}, {111, "NUMDIV"},  {186, ";"},     {188, ","},
    {190, "."},       {191, "/"},      {192, "`"},      {219, "["},       {220, "\\"},     {221, "]"},
    {222, "'"},
};

std::string KeyNameOf(double number) {
    // Cut toward zero; a value far outside the key codes names no key.
    if (!(std::fabs(number) < 1e6)) return "";
    const int code = int(std::trunc(number));
    if (code >= 48 && code <= 57) return std::string(1, char('0' + code - 48));
    if (code >= 65 && code <= 90) return std::string(1, char('A' + code - 65));
    if (code >= 96 && code <= 105) return "NUM" + std::to_string(code - 96);
    if (code >= 112 && code <= 123) return "F" + std::to_string(code - 111);
    for (const KeyName& key : kKeyNames) {
        if (key.code == code) return key.name;
    }
    return "";
}

}  // namespace

QVL_FUNCTION(qvl_Script_scr_KeyString) {
    Scope s(qvl_self, qvl_other, "qvl_Script_scr_KeyString");
    const Value name = KeyNameOf(Argument(argc, args, 0).Real()).c_str();
    Value_CopyAssign(result, name.Raw());
    return result;
}

}  // namespace game
