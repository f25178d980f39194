// Helpers of the font and text tests: a writer-made font of solid block glyphs on one texture
// page, loading the font chunk (and with a device the pages), the built-in rows, and the font
// table and text state emptied again at the end of a test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Code/Code_Function.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Font/Font_Text.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Sprite/Sprite_Main.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tools/writer/DataWriter.h"

namespace fonttest {

// Glyphs of the block font: every letter a solid 4 x 8 block that moves the pen 6 pixels, the
// space an empty glyph of the same advance. The page holds the blocks at x = 8 k.
constexpr int32_t kGlyphWidth = 4, kGlyphHeight = 8, kAdvance = 6;
constexpr const char* kLetters = "ABCDEFGH";

inline std::vector<uint8_t> BlockPage() {
    std::vector<uint8_t> rgba(64 * 8 * 4, 0);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            if (x % 8 >= kGlyphWidth) continue;
            uint8_t* p = &rgba[size_t(y * 64 + x) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    return rgba;
}

// The block font ("fnt_Block", face "Blocks") on entry 0 of a 64 x 8 page, after an empty slot
// 0 when asked; more glyphs can be added by the caller before Build.
inline Writer::Font& AddBlockFont(Writer::CGameDataWriter& file) {
    file.AddTexturePng(64, 8, BlockPage());
    file.AddEntry(0, 0, 0, 64, 8);
    Writer::Font& f = file.Fonts().Add("fnt_Block");
    f.faceName = "Blocks";
    f.size = 9;
    f.first = 32;
    f.last = 90;
    f.entry = 0;
    f.glyphs.push_back({' ', 0, 0, 0, 0, kAdvance, 0, {}});
    for (int16_t k = 0; kLetters[k]; ++k)
        f.glyphs.push_back({uint16_t(kLetters[k]), int16_t(k * 8), 0, kGlyphWidth, kGlyphHeight, kAdvance, 0, {}});
    return f;
}

// Reads the font chunk of a built file, then (as the sprite tests do) the sprite and
// background chunks and with textures the texture pages; false when a reader refused its chunk.
// Fonts come first so that the pages re-point the entries they name.
inline bool LoadFonts(std::vector<uint8_t>& bytes, bool textures) {
    GameData_Set(bytes.data(), uint32_t(bytes.size()));
    for (uint32_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t size = Read_U32LE(&bytes[at + 4]);
        if (std::string(reinterpret_cast<const char*>(&bytes[at]), 4) == "FONT" &&
            !Font_Load(GameChunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8}))
            return false;
        at += 8 + size;
    }
    return spritetest::LoadResources(bytes, textures);
}

// The font and sprite tables, the default font and the text state back at their start when the
// test ends (before the device goes, since fonts hold textures).
class FontReset {
public:
    FontReset() { Reset(); }
    ~FontReset() {
        Reset();
        Sprite_FreeAll();
        // The entry records point into the test's file, pages or not.
        if (m_textures) RunnerGraphics_FreeTexturePages();
        TexturePages_ForgetData();
        GameData_Set(nullptr, 0);
        GameData_ClearFailure();
    }
    FontReset(const FontReset&) = delete;
    FontReset& operator=(const FontReset&) = delete;
    void UsesTextures() { m_textures = true; }

private:
    static void Reset() {
        Font_Init();
        Font_FreeDefault();
        Font_SetTexturePageSize(1024);
        Font_SetFileReader(nullptr);
        Text_SetTimingHooks(nullptr, nullptr);
    }
    bool m_textures = false;
};

// The console's headless switch as it was (the script-error capture turns it on); declared
// before the capture so that it is put back after it.
class ConsoleRestore {
public:
    ~ConsoleRestore() { Console_SetHeadless(m_headless); }

private:
    bool m_headless = Console_IsHeadless();
};

// The font and drawing rows, registered once whatever other groups a test registered first.
inline void RegisterTextBuiltins() {
    int32_t id = -1;
    if (!Code_Function_Find("font_exists", &id)) Font_RegisterFunctions();
    if (!Code_Function_Find("draw_text", &id)) Graphics_RegisterBuiltins();
}

// The lines of a text as UTF-8 strings (ASCII only).
inline std::vector<std::string> Lines(const char* text, int32_t width) {
    TStringList list;
    std::string copy(text);
    Text_BreakLines(copy.data(), width, &list);
    std::vector<std::string> out;
    for (int32_t k = 0; k < list.Count(); ++k) {
        std::string line;
        for (const char16_t* c = list.Line(k); *c; ++c) line.push_back(char(*c));
        out.push_back(line);
    }
    return out;
}

}  // namespace fonttest
