// Helpers of the sprite and background tests: writer-made sprites with masks, reading the
// resource chunks of a built file (texture pages only when a device exists), and the tables
// emptied again at the end of a test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Files/Background/Background_Main.h"
#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Graphics/Graphics_ResourceDraw.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Room/Room_BackgroundLookup.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Runner/Runner_Lookups.h"
#include "tools/writer/DataWriter.h"

namespace spritetest {

// A width x height mask whose solid pixels are those the predicate names.
template <typename Solid>
std::vector<uint8_t> Mask(int32_t width, int32_t height, Solid&& solid) {
    std::vector<uint8_t> mask(size_t(width) * size_t(height), 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) mask[size_t(y) * size_t(width) + size_t(x)] = solid(x, y) ? 1 : 0;
    return mask;
}

// A sprite record with a box over the whole frame.
inline Writer::Sprite& AddSprite(Writer::CGameDataWriter& file, const char* name, int32_t width, int32_t height,
                                 int32_t xorigin, int32_t yorigin) {
    Writer::Sprite& s = file.Sprites().Add(name);
    s.width = width;
    s.height = height;
    s.xOrigin = xorigin;
    s.yOrigin = yorigin;
    s.bboxLeft = 0;
    s.bboxTop = 0;
    s.bboxRight = width - 1;
    s.bboxBottom = height - 1;
    s.bboxMode = 1;
    return s;
}

// Walks the chunks of a built file and reads the sprite and background chunks, and with
// textures the texture pages; false when a reader refused its chunk.
inline bool LoadResources(std::vector<uint8_t>& bytes, bool textures) {
    GameData_Set(bytes.data(), uint32_t(bytes.size()));
    bool ok = true;
    for (uint32_t at = 8; at + 8 <= bytes.size() && ok;) {
        const uint32_t size = Read_U32LE(&bytes[at + 4]);
        GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
        const std::string tag(reinterpret_cast<const char*>(&bytes[at]), 4);
        if (tag == "SPRT") ok = Sprite_Load(chunk);
        if (tag == "BGND") ok = Background_Load(chunk);
        if (textures && tag == "TPAG") ok = RunnerGraphics_StoreTexturePages(chunk);
        if (textures && tag == "TXTR") ok = RunnerGraphics_LoadTextures(chunk);
        at += 8 + size;
    }
    return ok && !GameData_HasFailed();
}

// Collects what the second console (where malformed data is reported) writes while it lives.
class SecondConsoleCapture {
public:
    SecondConsoleCapture() {
        char path[] = "/tmp/skarrow_second_consoleXXXXXX";
        const int fd = mkstemp(path);
        if (fd >= 0) close(fd);
        m_path = path;
        Console_SetOutputFile(m_path.c_str());
    }
    ~SecondConsoleCapture() {
        Console_SetOutputFile(nullptr);
        unlink(m_path.c_str());
    }
    std::string Text() const {
        std::ifstream in(m_path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};

// Loads a file whose reader must refuse it: the load fails and the second console names the
// corruption (its report starts with the given text). The caller checks what the tables kept.
inline void ExpectRefusedLoad(std::vector<uint8_t>& bytes, const char* report) {
    GameData_ClearFailure();
    SecondConsoleCapture console;
    EXPECT_FALSE(LoadResources(bytes, false));
    EXPECT_NE(console.Text().find(report), std::string::npos) << console.Text();
}

// Empties the sprite and background tables (and the pages) when the test ends.
class Resources {
public:
    // The lookups an earlier table's end took away come back with the next, as start-up installs
    // them, with the frame drawing's.
    explicit Resources(bool textures = false) : m_textures(textures) {
        Runner_InstallHooks();
        Runner_InstallDrawHooks();
    }
    ~Resources() {
        Sprite_FreeAll();
        Background_Init();
        if (m_textures) RunnerGraphics_FreeTexturePages();
        Sprite_SetFrameCountLookup(nullptr);
        Sprite_SetGeometryLookup(nullptr);
        Sprite_SetCollisionSource(SpriteCollisionSource{});
        Background_SetSizeLookup(nullptr);
        GameData_Set(nullptr, 0);
        GameData_ClearFailure();
    }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

private:
    bool m_textures;
};

}  // namespace spritetest
