// The virtual-key codes of platform keys beyond letters and digits.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Platform/Host.h"

// Runs a table of SDL key codes and scancodes through Host_KeyToVirtualKey and compares each
// result with the expected virtual-key code.
TEST(KeyCodes, PlatformKeysBeyondLettersAndDigits) {
    struct Case {
        int32_t key;
        // The named keys pass 0, which is SDL's unknown scancode, so their result has to come from
        // the key code alone.
        int32_t scancode;
        int32_t vk;
    };
    const Case cases[] = {
        {SDLK_F17, 0, 0x80},         {SDLK_F24, 0, 0x87},          {SDLK_KP_ENTER, 0, 0x0D},
        {SDLK_KP_DIVIDE, 0, 0x6F},   {SDLK_NUMLOCKCLEAR, 0, 0x90}, {SDLK_SCROLLLOCK, 0, 0x91},
        {SDLK_AUDIOMUTE, 0, 0xAD},   {SDLK_VOLUMEUP, 0, 0xAF},     {SDLK_AUDIOPLAY, 0, 0xB3},
        {SDLK_AC_BACK, 0, 0xA6},     {SDLK_BACKQUOTE, 0, 0xC0},    {SDLK_QUOTE, 0, 0xDE},
        {SDLK_LESS, 0, 0xE2},        {SDLK_MENU, 0, 0x5D},         {SDLK_CANCEL, 0, 0x03},
        // Characters of other layouts, by the key's place on a US keyboard.
        {0xF6, SDL_SCANCODE_SEMICOLON, 0xBA},       {0xFC, SDL_SCANCODE_LEFTBRACKET, 0xDB},
        {0xDF, SDL_SCANCODE_MINUS, 0xBD},           {0xE4, SDL_SCANCODE_APOSTROPHE, 0xDE},
        {0x5E, SDL_SCANCODE_GRAVE, 0xC0},           {0x3C, SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
        {0xE9, SDL_SCANCODE_2, 0x32},               {0x1234, SDL_SCANCODE_UNKNOWN, 0},
    };
    // Key 0xE9 at the place of the 2 gives 0x32, the code of that digit. A character without a
    // known place gives 0.
    for (const Case& c : cases) EXPECT_EQ(Host_KeyToVirtualKey(c.key, c.scancode), c.vk) << std::hex << c.key;
}
