// The README's example builds, and the file holds what it says.
#include <gtest/gtest.h>

#include "tests/writer/FileView.h"
#include "tools/writer/DataWriter.h"

TEST(WriterReadme, ExampleBuilds) {
    Writer::CGameDataWriter file;
    file.Header().displayName = "Test game";          // GEN8 (data version 16, old room form)
    file.Options();                                    // OPTN with this game's flags, no constants
    file.Scripts().Add("scr_hello");                   // SCPT: code index = script index (0)
    file.GlobalCode() = {5};                           // GLOB

    int32_t page = file.AddTexturePng(2, 2, std::vector<uint8_t>(16, 255));  // TXTR, PNG
    int32_t entry = file.AddEntry(int16_t(page), 0, 0, 2, 2);                // TPAG
    Writer::Sprite& sprite = file.Sprites().Add("spr_dot");                   // SPRT
    sprite.width = sprite.height = 2;
    sprite.frames = {entry};
    sprite.masks = {sprite.FullMask()};

    Writer::Object& player = file.Objects().Add("obj_player");               // OBJT
    player.sprite = 0;
    player.AddEvent(0, 0, 12);                         // create event runs code index 12
    Writer::Room& room = file.Rooms().Add("rm_start");                        // ROOM
    room.AddInstance(0, 64, 32).creationCode = 13;     // id numbered from 100000

    std::vector<uint8_t> bytes = file.Build();         // or file.WriteFile(path)
    const FileView v{bytes};
    EXPECT_EQ(v.Tags(), (std::vector<std::string>{"GEN8", "OPTN", "SPRT", "SCPT", "GLOB", "OBJT", "ROOM", "TPAG",
                                                  "STRG", "TXTR"}));
    const uint32_t instances = v.U32(v.Record("ROOM", 0) + 48);
    EXPECT_EQ(v.I32(v.U32(instances + 4) + 12), 100000);
    EXPECT_EQ(v.I32(v.U32(instances + 4) + 16), 13);
}
