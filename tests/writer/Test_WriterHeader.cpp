// GEN8, OPTN and LANG laid out field by field, with the sizes of this game's chunks.
#include <gtest/gtest.h>

#include "tests/writer/FileView.h"
#include "tools/writer/DataWriter.h"

using Writer::CGameDataWriter;

TEST(WriterHeader, ThisGamesHeaderIs224BytesWithEveryField) {
    CGameDataWriter file;
    Writer::GameHeader& h = file.Header();
    h.debug = 1;
    // The version is more than a stored number: it decides which words the header has and so where
    // the room order starts.
    h.version = 16;
    h.fileName = "skarrow";
    h.configName = "Default";
    h.lastInstanceId = 124802;
    h.lastTileId = 10012345;
    h.gameId = 77;
    h.identifier = {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10};
    h.projectName = "Skarrow";
    h.major = 1;
    h.minor = 4;
    h.release = 5;
    h.build = 6;
    h.windowWidth = 1280;
    h.windowHeight = 720;
    h.infoFlags = 0x1001;
    h.keptWord72 = 0xCAFE;
    h.displayName = "Skarrow City";
    h.value104 = 0x1122334455667788ull;
    h.value112 = 0xFFFFFFFFFFFFFFFFull;
    h.storefrontAppId = 123456;
    h.keptWord124 = 99;
    // No room order is given, so the writer lists the rooms itself. The 23 indexes account for the
    // size below: 132 + 23 * 4 = 224.
    for (int i = 0; i < 23; ++i) file.Rooms().Add();

    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const FileView::Chunk gen8 = v.Find("GEN8");
    const uint32_t p = gen8.payload;
    EXPECT_EQ(gen8.size, 224u);
    EXPECT_EQ(v.U8(p + 0), 1);
    EXPECT_EQ(v.U8(p + 1), 16);
    // The two leading bytes are filled up to a whole word, so the references start at 4.
    EXPECT_EQ(v.U16(p + 2), 0);
    EXPECT_EQ(v.StrAt(p + 4), "skarrow");
    EXPECT_EQ(v.StrAt(p + 8), "Default");
    EXPECT_EQ(v.I32(p + 12), 124802);
    EXPECT_EQ(v.I32(p + 16), 10012345);
    EXPECT_EQ(v.I32(p + 20), 77);
    EXPECT_EQ(v.U32(p + 24), 0x01020304u);
    EXPECT_EQ(v.U32(p + 36), 0x0D0E0F10u);
    EXPECT_EQ(v.StrAt(p + 40), "Skarrow");
    EXPECT_EQ(v.I32(p + 44), 1);
    EXPECT_EQ(v.I32(p + 48), 4);
    EXPECT_EQ(v.I32(p + 52), 5);
    EXPECT_EQ(v.I32(p + 56), 6);
    EXPECT_EQ(v.I32(p + 60), 1280);
    EXPECT_EQ(v.I32(p + 64), 720);
    EXPECT_EQ(v.U32(p + 68), 0x1001u);
    EXPECT_EQ(v.U32(p + 72), 0xCAFEu);
    // Nothing was set for these six words, but they keep their place and push the display name to
    // 100.
    for (uint32_t at = 76; at < 100; at += 4) EXPECT_EQ(v.U32(p + at), 0u) << at;
    EXPECT_EQ(v.StrAt(p + 100), "Skarrow City");
    EXPECT_EQ(v.U32(p + 104), 0x55667788u);  // low word first
    EXPECT_EQ(v.U32(p + 108), 0x11223344u);
    EXPECT_EQ(v.U64(p + 112), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(v.I32(p + 120), 123456);
    EXPECT_EQ(v.U32(p + 124), 99u);
    EXPECT_EQ(v.U32(p + 128), 23u);
    for (int i = 0; i < 23; ++i) EXPECT_EQ(v.I32(p + 132 + 4 * i), i);
}

TEST(WriterHeader, RoomOrderStandsWhereTheDataVersionPutsIt) {
    struct Case {
        uint8_t version;
        uint32_t countAt;
    };
    // Headers grow with the version: the count moves from 36 to 100 at version 8 and, after
    // further steps, to 128 at version 14. Versions 6 and 7, 8 and 9, and 14 and 16 pair up to
    // show that it does not move in between.
    const Case cases[] = {{6, 36},   {7, 36},   {8, 100},  {9, 100},  {10, 104},
                          {11, 112}, {12, 120}, {13, 124}, {14, 128}, {16, 128}};
    for (const Case& c : cases) {
        CGameDataWriter file;
        file.Header().version = c.version;
        // A given order is written as it stands, even though this file has no rooms at all.
        file.Header().roomOrder = std::vector<int32_t>{2, 0, 1};
        const std::vector<uint8_t> bytes = file.Build();
        const FileView v{bytes};
        const FileView::Chunk gen8 = v.Find("GEN8");
        // The count and three indexes take 4 + 12 = 16 bytes, and with this major version nothing
        // follows them.
        EXPECT_EQ(gen8.size, c.countAt + 16) << int(c.version);
        EXPECT_EQ(v.U32(gen8.payload + c.countAt), 3u) << int(c.version);
        EXPECT_EQ(v.I32(gen8.payload + c.countAt + 4), 2) << int(c.version);
        EXPECT_EQ(v.I32(gen8.payload + c.countAt + 12), 1) << int(c.version);
        EXPECT_EQ(v.U8(gen8.payload + 1), c.version);
    }
}

TEST(WriterHeader, NewFormatAddsReservedBytesAndGameSpeed) {
    CGameDataWriter file;
    file.Header().major = 2;
    file.Header().gameSpeed = 30.0f;
    file.Rooms().Add();
    std::vector<uint8_t> bytes = file.Build();
    FileView::Chunk gen8 = FileView{bytes}.Find("GEN8");
    // The parts are the header up to and including the count (132), one room index (4), the
    // reserved bytes (40) and the speed (4). The speed therefore lands at 176.
    EXPECT_EQ(gen8.size, 132u + 4 + 40 + 4);
    for (uint32_t at = 136; at < 176; at += 4) EXPECT_EQ(FileView{bytes}.U32(gen8.payload + at), 0u);
    EXPECT_EQ(FileView{bytes}.F32(gen8.payload + 176), 30.0f);

    file.Header().version = 13;  // the speed comes only above version 13
    bytes = file.Build();
    // At version 13 the count is at 124, and with one index the chunk ends at 132. The reserved
    // bytes are gone along with the speed, although major is still 2.
    EXPECT_EQ(FileView{bytes}.Find("GEN8").size, 124u + 8);
}

TEST(WriterHeader, InstanceAndTileIdsAreNumberedAfterTheHighestGiven) {
    CGameDataWriter file;
    file.Header();
    Writer::Room& first = file.Rooms().Add();
    first.AddInstance(0, 0, 0);
    // One id is given in the middle and the others are left open. The highest given id sets where
    // numbering goes on, and instances and tiles are counted apart.
    first.AddInstance(0, 0, 0).id = 100500;
    first.tiles.emplace_back();
    file.Rooms().AddEmpty();
    Writer::Room& third = file.Rooms().Add();
    third.AddInstance(0, 0, 0);
    third.tiles.emplace_back().id = 10000007;
    third.tiles.emplace_back();

    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    auto instanceId = [&](uint32_t room, uint32_t i) {
        // The room record holds a reference to the instance list at 48. The list is a count
        // followed by references to the instances, and an instance keeps its id at 12.
        const uint32_t list = v.U32(v.Record("ROOM", room) + 48);
        return v.I32(v.U32(list + 4 + 4 * i) + 12);
    };
    auto tileId = [&](uint32_t room, uint32_t i) {
        // Tiles work the same way, with the list reference at 52 of the room and the id at 32 of
        // the tile.
        const uint32_t list = v.U32(v.Record("ROOM", room) + 52);
        return v.I32(v.U32(list + 4 + 4 * i) + 32);
    };
    // Open ids are filled in file order across rooms: 100501 in room 0, then 100502 in room 2. The
    // given 100500 is left alone.
    EXPECT_EQ(instanceId(0, 0), 100501);
    EXPECT_EQ(instanceId(0, 1), 100500);
    EXPECT_EQ(instanceId(2, 0), 100502);
    // The tile in room 0 already gets 10000008, although the given 10000007 comes later, in room
    // 2. The search for the highest id has to cover all rooms before the first number is handed
    // out.
    EXPECT_EQ(tileId(0, 0), 10000008);
    EXPECT_EQ(tileId(2, 0), 10000007);
    EXPECT_EQ(tileId(2, 1), 10000009);

    const uint32_t gen8 = v.Find("GEN8").payload;
    // The header carries the highest ids after numbering, not the highest given ones, even though
    // GEN8 stands before the rooms in the file.
    EXPECT_EQ(v.I32(gen8 + 12), 100502);
    EXPECT_EQ(v.I32(gen8 + 16), 10000009);
    // The default room order lists the rooms that exist.
    EXPECT_EQ(v.U32(gen8 + 128), 2u);
    // Slot 1 is empty and is skipped, so the order is 0, 2. The indexes are those of the slots and
    // are not closed up.
    EXPECT_EQ(v.I32(gen8 + 132), 0);
    EXPECT_EQ(v.I32(gen8 + 136), 2);
}

TEST(WriterHeader, FreshHeaderWithoutRooms) {
    CGameDataWriter file;
    file.Header();
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t p = v.Find("GEN8").payload;
    // Without rooms the count is still written as 0, which gives 128 + 4 bytes.
    EXPECT_EQ(v.Find("GEN8").size, 132u);
    // With no instances or tiles the header holds these starting values instead of 0.
    EXPECT_EQ(v.I32(p + 12), 100000);
    EXPECT_EQ(v.I32(p + 16), 10000000);
    EXPECT_EQ(v.I32(p + 44), 1);
    EXPECT_EQ(v.U32(p + 128), 0u);
}

TEST(WriterOptions, ThisGamesOptionsAre80Bytes) {
    CGameDataWriter file;
    Writer::GameOptions& o = file.Options();
    o.windowColour = 0x123456;
    o.displayColourDepth = 1;
    o.displaySize = 2;
    o.displayRefresh = 3;
    o.keptNumberB = 4;
    o.keptNumberC = 5;
    o.keptReference = 0x40;
    o.keptSwitchD = 1;
    // Names and values are both texts, numbers included. A constant takes two references, so the
    // chunk is 64 + 2 * 8 = 80 bytes.
    o.constants = {{"@@SleepMargin", "15"}, {"@@DrawColour", "4294967295"}};
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const FileView::Chunk optn = v.Find("OPTN");
    const uint32_t p = optn.payload;
    EXPECT_EQ(optn.size, 80u);
    EXPECT_EQ(v.U32(p + 0), 0x80000000u);
    EXPECT_EQ(v.I32(p + 4), 2);
    EXPECT_EQ(v.U32(p + 8), 0x04CC7A17u);
    EXPECT_EQ(v.I32(p + 16), 100);
    EXPECT_EQ(v.U32(p + 20), 0x123456u);
    EXPECT_EQ(v.I32(p + 24), 1);
    EXPECT_EQ(v.I32(p + 28), 2);
    EXPECT_EQ(v.I32(p + 32), 3);
    EXPECT_EQ(v.I32(p + 36), 4);
    EXPECT_EQ(v.I32(p + 40), 5);
    // Despite its name, keptReference is written as the number given, with no address put in its
    // place.
    EXPECT_EQ(v.U32(p + 52), 0x40u);
    EXPECT_EQ(v.I32(p + 56), 1);
    EXPECT_EQ(v.U32(p + 60), 2u);
    EXPECT_EQ(v.StrAt(p + 64), "@@SleepMargin");
    EXPECT_EQ(v.StrAt(p + 68), "15");
    EXPECT_EQ(v.StrAt(p + 72), "@@DrawColour");
    EXPECT_EQ(v.StrAt(p + 76), "4294967295");
}

TEST(WriterOptions, OldLayoutPutsEachSwitchInItsWord) {
    struct Case {
        int bit;
        uint32_t word;
    };
    // The old layout spreads the bits of flags over separate words. The gaps in the list, such as
    // 20 between bits 4 and 5, are words that hold numbers instead.
    const Case cases[] = {{0, 0},   {1, 4},   {2, 8},   {3, 12},  {4, 16},   {5, 24},   {6, 28},   {7, 36},
                          {8, 52},  {9, 60},  {10, 64}, {11, 68}, {12, 72},  {13, 76},  {14, 80},  {15, 88},
                          {16, 92}, {17, 108}, {18, 116}, {20, 124}, {21, 128}, {22, 132}, {23, 136}};
    for (const Case& c : cases) {
        CGameDataWriter file;
        Writer::GameOptions& o = file.Options();
        o.oldLayout = true;
        o.flags = 1u << c.bit;
        // The loop below expects 0 in all words but one, so the number fields must not add values
        // of their own. Left alone, keptNumberA would put 100 into word 20.
        o.keptNumberA = 0;
        o.windowColour = 0;
        const std::vector<uint8_t> bytes = file.Build();
        const FileView v{bytes};
        const FileView::Chunk optn = v.Find("OPTN");
        // The fixed part is 140 bytes, and the constant count follows as the last word. The loop
        // stops before that count.
        ASSERT_EQ(optn.size, 144u);
        for (uint32_t at = 0; at < 140; at += 4)
            EXPECT_EQ(v.U32(optn.payload + at), at == c.word ? 1u : 0u) << "bit " << c.bit << " word " << at;
    }
}

TEST(WriterOptions, OldLayoutNumbersAndConstants) {
    CGameDataWriter file;
    Writer::GameOptions& o = file.Options();
    o.oldLayout = true;
    o.flags = 0;
    o.windowColour = 0xABCDEF;
    o.displayColourDepth = 16;
    o.displaySize = 17;
    o.displayRefresh = 18;
    o.keptNumberB = 19;
    o.keptNumberC = 20;
    o.keptReference = 21;
    o.keptSwitchD = 1;
    o.constants = {{"A", "1"}, {"B", std::nullopt}, {"C", "3"}};
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const FileView::Chunk optn = v.Find("OPTN");
    const uint32_t p = optn.payload;
    // Three constants of two references each add 3 * 8 = 24 bytes after the count.
    EXPECT_EQ(optn.size, 144u + 24);
    EXPECT_EQ(v.I32(p + 20), 100);
    EXPECT_EQ(v.U32(p + 32), 0xABCDEFu);
    EXPECT_EQ(v.I32(p + 40), 16);
    EXPECT_EQ(v.I32(p + 44), 17);
    EXPECT_EQ(v.I32(p + 48), 18);
    EXPECT_EQ(v.I32(p + 56), 19);
    EXPECT_EQ(v.I32(p + 84), 20);
    EXPECT_EQ(v.U32(p + 104), 21u);
    EXPECT_EQ(v.I32(p + 112), 1);
    EXPECT_EQ(v.U32(p + 140), 3u);
    EXPECT_EQ(v.StrAt(p + 144), "A");
    // Constant B starts at 144 + 8 = 152, so its value is at 156. Having no value, it gets
    // reference 0 but keeps its place, and C follows at 160.
    EXPECT_EQ(v.U32(p + 156), 0u);
    EXPECT_EQ(v.StrAt(p + 164), "3");
}

TEST(WriterLanguages, ThisGamesTableIs12Bytes) {
    CGameDataWriter file;
    // Asking for the table is enough to get the chunk. Untouched, it consists of the leading 1 and
    // two zero counts.
    file.Languages();
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const FileView::Chunk lang = v.Find("LANG");
    EXPECT_EQ(lang.size, 12u);
    EXPECT_EQ(v.U32(lang.payload), 1u);
    EXPECT_EQ(v.U32(lang.payload + 4), 0u);
    EXPECT_EQ(v.U32(lang.payload + 8), 0u);
}

TEST(WriterLanguages, EntriesAndLanguages) {
    CGameDataWriter file;
    Writer::LanguageTable& t = file.Languages();
    t.entryNames = {"hello", "bye"};
    t.languages.push_back({"Deutsch", "DE", {"hallo", "tschuess"}});
    t.languages.push_back({"Francais", "FR", {"salut", std::nullopt}});
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const FileView::Chunk lang = v.Find("LANG");
    const uint32_t p = lang.payload;
    // After 12 bytes come two entry names (8), then for each language its name, its region and two
    // texts: 4 * (2 + 2) = 16 bytes. The second language thus starts at 20 + 16 = 36.
    EXPECT_EQ(lang.size, 12u + 4 * 2 + 2 * 4 * (2 + 2));
    EXPECT_EQ(v.U32(p + 4), 2u);
    EXPECT_EQ(v.U32(p + 8), 2u);
    EXPECT_EQ(v.StrAt(p + 12), "hello");
    EXPECT_EQ(v.StrAt(p + 16), "bye");
    EXPECT_EQ(v.StrAt(p + 20), "Deutsch");
    EXPECT_EQ(v.StrAt(p + 24), "DE");
    EXPECT_EQ(v.StrAt(p + 28), "hallo");
    EXPECT_EQ(v.StrAt(p + 32), "tschuess");
    EXPECT_EQ(v.StrAt(p + 36), "Francais");
    EXPECT_EQ(v.StrAt(p + 44), "salut");
    EXPECT_EQ(v.U32(p + 48), 0u);

    // A language record has no count of its texts; a reader has to take the number of entry names
    // for it. A language with fewer texts would shift what follows, so Build refuses it. An absent
    // text must be given as std::nullopt instead.
    t.languages[1].texts.pop_back();
    EXPECT_THROW(file.Build(), std::invalid_argument);
}
