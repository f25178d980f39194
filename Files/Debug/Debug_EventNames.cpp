#include "Files/Debug/Debug_EventNames.h"

#include <cstdio>

#include "Files/Debug/Debug_ObjectName.h"

namespace {

char g_eventName[512];
char g_keyName[64];

struct NamedCode {
    int32_t code;
    const char* name;
};

constexpr NamedCode kKeyNames[] = {
    {0, "<no key>"},      {1, "<any key>"},   {8, "<Backspace>"}, {9, "<Tab>"},       {13, "<Enter>"},
    {16, "<Shift>"},      {17, "<Ctrl>"},     {18, "<Alt>"},      {27, "<Escape>"},   {32, "<Space>"},
    {33, "<Page Up>"},    {34, "<Page Down>"}, {35, "<End>"},     {36, "<Home>"},     {37, "<Left>"},
    {38, "<Up>"},         {39, "<Right>"},    {40, "<Down>"},     {45, "<Insert>"},   {46, "<Delete>"},
    {106, "Keypad *"},    {107, "Keypad +"},  {109, "Keypad -"},  {110, "Keypad ."},  {111, "Keypad /"},
};

constexpr NamedCode kMouseNames[] = {
    {0, "Left Button"},          {1, "Right Button"},          {2, "Middle Button"},
    {3, "No Button"},            {4, "Left Pressed"},          {5, "Right Pressed"},
    {6, "Middle Pressed"},       {7, "Left Released"},         {8, "Right Released"},
    {9, "Middle Released"},      {10, "Mouse Enter"},          {11, "Mouse Leave"},
    {16, "Joystick 1 Left"},     {17, "Joystick 1 Right"},     {18, "Joystick 1 Up"},
    {19, "Joystick 1 Down"},     {21, "Joystick 1 Button 1"},  {22, "Joystick 1 Button 2"},
    {23, "Joystick 1 Button 3"}, {24, "Joystick 1 Button 4"},  {25, "Joystick 1 Button 5"},
    {26, "Joystick 1 Button 6"}, {27, "Joystick 1 Button 7"},  {28, "Joystick 1 Button 8"},
    {31, "Joystick 2 Left"},     {32, "Joystick 2 Right"},     {33, "Joystick 2 Up"},
    {34, "Joystick 2 Down"},     {36, "Joystick 2 Button 1"},  {37, "Joystick 2 Button 2"},
    {38, "Joystick 2 Button 3"}, {39, "Joystick 2 Button 4"},  {40, "Joystick 2 Button 5"},
    {41, "Joystick 2 Button 6"}, {42, "Joystick 2 Button 7"},  {43, "Joystick 2 Button 8"},
    {50, "Glob Left Button"},    {51, "Glob Right Button"},    {52, "Glob Middle Button"},
    {53, "Glob Left Pressed"},   {54, "Glob Right Pressed"},   {55, "Glob Middle Pressed"},
    {56, "Glob Left Released"},  {57, "Glob Right Released"},  {58, "Glob Middle Released"},
    {60, "Mouse Wheel Up"},      {61, "Mouse Wheel Down"},
};

constexpr NamedCode kOtherNames[] = {
    {0, "Outside Room"},      {1, "Intersect Boundary"}, {2, "Game Start"},        {3, "Game End"},
    {4, "Room Start"},        {5, "Room End"},           {6, "No More Lives"},     {7, "Animation End"},
    {8, "End Of Path"},       {9, "No More Health"},     {10, "User Defined 0"},   {11, "User Defined 1"},
    {12, "User Defined 2"},   {13, "User Defined 3"},    {14, "User Defined 4"},   {15, "User Defined 5"},
    {16, "User Defined 6"},   {17, "User Defined 7"},    {18, "User Defined 8"},   {19, "User Defined 9"},
    {20, "User Defined 10"},  {21, "User Defined 11"},   {22, "User Defined 12"},  {23, "User Defined 13"},
    {24, "User Defined 14"},  {25, "User Defined 15"},   {30, "Close Button"},     {40, "Outside View 0"},
    {41, "Outside View 1"},   {42, "Outside View 2"},    {43, "Outside View 3"},   {44, "Outside View 4"},
    {45, "Outside View 5"},   {46, "Outside View 6"},    {47, "Outside View 7"},   {50, "Boundary View 0"},
    {51, "Boundary View 1"},  {52, "Boundary View 2"},   {53, "Boundary View 3"},  {54, "Boundary View 4"},
    {55, "Boundary View 5"},  {56, "Boundary View 6"},   {57, "Boundary View 7"},  {58, "Animation Update"},
};

constexpr NamedCode kAsyncNames[] = {
    {60, "Image Loaded"}, {61, "Sound Loaded"}, {62, "HTTP"},      {63, "Dialog"},           {66, "IAP"},
    {67, "Cloud"},        {68, "Networking"},   {69, "Steam"},     {70, "Social"},           {71, "Push"},
    {72, "Save-Load"},    {73, "Audio Recording"}, {74, "Audio Playback"}, {75, "System Event"},
};

template <size_t N>
const char* Lookup(const NamedCode (&table)[N], int32_t code) {
    for (const NamedCode& entry : table)
        if (entry.code == code) return entry.name;
    return "<unknown>";
}

const char* Joined3(const char* a, const char* b, const char* c) {
    snprintf(g_eventName, sizeof g_eventName, "%s%s%s", a, b, c);
    return g_eventName;
}

}  // namespace

const char* Event_KeyName(int32_t key) {
    if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90)) {
        snprintf(g_keyName, sizeof g_keyName, "%c-key", char(key));
    } else if (key >= 96 && key <= 105) {
        snprintf(g_keyName, sizeof g_keyName, "Keypad-%d", key - 96);
    } else if (key >= 112 && key <= 123) {
        snprintf(g_keyName, sizeof g_keyName, "F%d", key - 111);
    } else {
        snprintf(g_keyName, sizeof g_keyName, "%s", Lookup(kKeyNames, key));
    }
    return g_keyName;
}

const char* Event_MouseName(int32_t subtype) { return Lookup(kMouseNames, subtype); }
const char* Event_OtherName(int32_t subtype) { return Lookup(kOtherNames, subtype); }
const char* Event_AsyncName(int32_t subtype) { return Lookup(kAsyncNames, subtype); }

const char* Event_GetName(int32_t type, int32_t subtype) {
    switch (type) {
        case 0: return "Create Event";
        case 1: return "Destroy Event";
        case 2:
            snprintf(g_eventName, sizeof g_eventName, "Alarm Event for alarm %d", subtype);
            return g_eventName;
        case 3:
            snprintf(g_eventName, sizeof g_eventName, " Step Event%d", subtype);
            return g_eventName;
        case 4:
            snprintf(g_eventName, sizeof g_eventName, " Step Event%s", Object_GetName(subtype));
            return g_eventName;
        case 5: return Joined3("Keyboard Event for ", Event_KeyName(subtype), " Key");
        case 6: return Joined3("Mouse Event for ", Event_MouseName(subtype), "");
        case 7:
            if (subtype >= 60) {
                snprintf(g_eventName, sizeof g_eventName, "Async Event: %s", Event_AsyncName(subtype));
                return g_eventName;
            }
            return Joined3("Other Event: ", Event_OtherName(subtype), "");
        case 8: return "Draw Event";
        case 9: return Joined3("Key Press Event for ", Event_KeyName(subtype), " Key");
        case 10: return Joined3("Key Release Event for ", Event_KeyName(subtype), " Key");
        case 14: return "PreCreate Event";
        default: return "<Unknown Event>";
    }
}
