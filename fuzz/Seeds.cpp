// Build-time tool: writes the fuzzers' seed corpora, every file made here by the project's own
// writer and encoders, so that no outside file ever enters the corpora.
//
//     skarrow_fuzz_seeds <folder>    (writes <folder>/gamedata, <folder>/image, <folder>/ini,
//                                     <folder>/packets, <folder>/buffer, <folder>/savedgame,
//                                     <folder>/bytecode, <folder>/debugpackets, <folder>/vector,
//                                     <folder>/skeleton)
//
// Game files whose names start with "room_" hold rooms; the others end at their first tick, so
// a whole runner can run them to the end. Those whose names start with "relaunch_" hold a relaunch
// sequence: two games back to back, run one after the other.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Text.h"
#include "Platform/MemoryManager.h"
#include "Files/Graphics_API/Image_DDS.h"
#include "Files/Run/Run_SavedGame.h"
#include "fuzz/SavedGameWorld.h"
#include "tests/graphics/ImageFixtures.h"
#include "tests/sprite/Skeleton_TestData.h"
#include "tests/sprite/Vector_TestWriter.h"
#include "tools/writer/DataWriter.h"
#include "tools/writer/DataWriter_Bytecode.h"

namespace {

// True only when all bytes reached the file and the close worked too. fclose stands first in the
// last expression, so the file is closed even after a short write, and a write error that shows up
// only when the buffer is flushed still counts. An empty vector gives an empty file and true.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

std::vector<uint8_t> Pixels(int32_t w, int32_t h) { return test::CoordinatePixels(w, h); }

// Variables with no occurrences and one built-in function, in the layout of the data version
// (counts and local names from version 15).
void AddVariablesAndFunctions(Writer::CGameDataWriter& file) {
    // The version is read here, once, when the chunks are added, so a seed must have set its
    // header's version before it calls AddResources. Version 14 still gets the old layout, 15 the
    // new one.
    const bool newLayout = file.DataVersion() > 14;
    // newLayout is captured by value, so the lambda holds its own copy and stays valid even if the
    // writer runs it after this function has returned.
    file.AddCustomChunk("VARI", [newLayout](Writer::CChunkWriter& w) {
        if (newLayout) {
            w.U32(1);
            w.U32(2);
            w.U32(1);
        }
        const char* names[] = {"score_total", "level", "x"};
        const int32_t kinds[] = {-5, -1, -1};
        for (int i = 0; i < 3; ++i) {
            w.String(names[i]);
            if (newLayout) {
                w.I32(kinds[i]);
                w.I32(i);
            }
            // The two closing words stay 0 because no code in the file uses the variable. A record
            // is thus the name and two words in the old layout, with the kind and index between
            // them in the new one.
            w.U32(0);
            w.U32(0);
        }
    });
    file.AddCustomChunk("FUNC", [newLayout](Writer::CChunkWriter& w) {
        if (newLayout) w.U32(1);
        w.String("abs");
        w.U32(0);
        w.U32(0);
        // The old layout ends after the function records. What follows, the script's local names,
        // belongs to the new layout only.
        if (!newLayout) return;
        w.U32(1);  // one script's local names
        w.U32(1);
        w.String("scr_move");
        w.U32(0);
        w.String("step");
    });
}

// Every resource kind the chunk readers know, a few records each.
void AddResources(Writer::CGameDataWriter& file) {
    // Records refer to each other by index, counted from 0 in the order they are added: sprite 0
    // is spr_player and object 0 is obj_parent. Moving an Add call or putting one in front changes
    // what these numbers, and those in AddRooms, point to.
    Writer::GameOptions& options = file.Options();
    options.constants = {{"@@SleepMargin", "15"}, {"@@DrawColour", "4294967295"}, {"MAX_LIVES", "3"}};
    Writer::LanguageTable& languages = file.Languages();
    languages.entryNames = {"hello", "bye"};
    // Both languages need as many texts as there are entry names, two here. The first language
    // keeps its default name, so only the second one gets a name of its own.
    languages.languages.resize(2);
    languages.languages[0].texts = {"Hello", "Bye"};
    languages.languages[1].name = "French";
    languages.languages[1].texts = {"Bonjour", "Salut"};
    // A package whose library the fuzzer never has: preparation reports it and goes on.
    Writer::ExtensionPackage& package = file.Extensions().Add("ext_tools");
    Writer::ExtensionFile& library = package.files.emplace_back();
    library.fileName = "tools.dll";
    library.initFunction = "tools_init";
    library.functions.push_back({"tools_add", 0, 12, 2, "tools_add", {2, 2}});
    library.functions.push_back({"tools_name", 1, 0, 1, "tools_name", {1}});
    file.Sounds().Add("snd_jump");
    file.AudioGroups().Add("audiogroup_default");
    file.Audio().Add().bytes = Writer::Audio_MakeWav({0, 4000, -4000, 0}, 22050, 1);
    // One 8x8 page serves all the pictures: the two 4x4 entries lie in its opposite corners, at
    // (0,0) and (4,4), so they share no pixel and both stay inside the page.
    const int32_t page = file.AddTexturePng(8, 8, Pixels(8, 8));
    const int32_t entry = file.AddEntry(int16_t(page), 0, 0, 4, 4);
    const int32_t second = file.AddEntry(int16_t(page), 4, 4, 4, 4);
    Writer::Sprite& sprite = file.Sprites().Add("spr_player");
    sprite.width = sprite.height = 4;
    // The box's right and bottom are the last pixels inside it, so 3 for a sprite 4 pixels wide
    // and high.
    sprite.bboxRight = sprite.bboxBottom = 3;
    sprite.frames = {entry, second};
    // One mask for each of the two frames.
    sprite.masks = {sprite.FullMask(), sprite.FullMask(0)};
    Writer::Background& background = file.Backgrounds().Add("bg_sky");
    background.entry = entry;
    Writer::Path& path = file.Paths().Add("path_loop");
    path.kind = 1;
    path.points = {{0, 0, 100}, {32, 0, 50}, {32, 32, 100}};
    file.Scripts().Add("scr_move");
    file.Scripts().Add("scr_jump");
    file.GlobalCode() = {0};
    Writer::Shader& shader = file.Shaders().Add("sh_tint");
    shader.glslVertex = "#version 330 core\nin vec3 in_Position;\nvoid main() { gl_Position = vec4(in_Position, 1.0); }\n";
    shader.glslFragment = "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
    Writer::Font& font = file.Fonts().Add("fnt_main");
    font.entry = entry;
    // The range has to agree with the glyph list below: 65 and 66 are its two characters. The
    // first glyph carries a nested pair that names the second, and the second has an empty list,
    // so both shapes of the nested list are in the file.
    font.first = 65;
    font.last = 66;
    font.glyphs = {{65, 0, 0, 2, 4, 3, 0, {{66, -1}}}, {66, 2, 0, 2, 4, 3, 0, {}}};
    Writer::Timeline& timeline = file.Timelines().Add("tl_intro");
    timeline.moments = {{0, {1}}, {30, {0, 1}}};
    // The parent is added first and gets index 0, which the player's parent field names. The
    // reference to it is not used again after the second Add, so it does not matter whether the
    // list moves its records when it grows.
    Writer::Object& parent = file.Objects().Add("obj_parent");
    parent.AddEvent(0, 0, 0);
    Writer::Object& player = file.Objects().Add("obj_player");
    player.sprite = 0;
    player.parent = 0;
    player.AddEvent(3, 0, 1);
    player.AddEvent(8, 0, 0);
    file.AddChunk("DAFL");
    file.AddChunk("CODE");
    AddVariablesAndFunctions(file);
    file.EmbeddedImages().Add("img_icon").image = Writer::Image_EncodePng(2, 2, Pixels(2, 2));
}

// Needs AddResources to have run on the same file: the instances name objects 1 and 0 (obj_player
// and obj_parent), and the old format's tile names background 0 (bg_sky). The choice between
// layers and tiles is made when this runs, so the header's major version must be set by then.
void AddRooms(Writer::CGameDataWriter& file) {
    Writer::Room& room = file.Rooms().Add("rm_start");
    room.AddInstance(1, 16, 16);
    room.AddInstance(0, 48, 16).creationCode = 1;
    room.views[0].visible = 1;
    if (file.NewFormat()) {
        Writer::RoomLayer& layer = room.layers.emplace_back();
        layer.name = "Instances";
        // As many ids as there are AddInstance calls above. An instance added to the room needs
        // its id here too if it is to be on this layer.
        layer.instanceIds = {100000, 100001};
        Writer::RoomLayer& tiles = room.layers.emplace_back();
        tiles.name = "Tiles";
        tiles.type = Writer::RoomLayer::kTilemap;
        // Width times height gives the number of cells: 2 x 2 needs the four values on the next
        // line.
        tiles.mapWidth = tiles.mapHeight = 2;
        tiles.cells = {0, 1, 1, 0};
    } else {
        Writer::RoomTile& tile = room.tiles.emplace_back();
        tile.background = 0;
    }
    // The second room keeps every default, which puts a room without instances, layers or tiles
    // next to the filled one.
    file.Rooms().Add("rm_next");
}

// A recipe for one game file. The name becomes the file name (with ".win" added) and the key under
// which main finds the built game for its relaunch sequences. make fills a fresh writer. A game
// with rooms needs a name that starts with "room_", or the process check will run it until its
// time limit.
struct GameSeed {
    const char* name;
    std::function<void(Writer::CGameDataWriter&)> make;
};

std::vector<GameSeed> GameSeeds() {
    return {
        {"default", [](Writer::CGameDataWriter& file) {
             file.Options();
             file.Languages();
             file.AddChunk("DAFL");
             file.AddChunk("CODE");
             file.AddChunk("VARI");
             file.AddChunk("FUNC");
         }},
        {"old_format", [](Writer::CGameDataWriter& file) { AddResources(file); }},
        {"old_layout_options", [](Writer::CGameDataWriter& file) {
             file.Header().version = 5;
             AddResources(file);
             file.Options().oldLayout = true;
         }},
        {"new_format", [](Writer::CGameDataWriter& file) {
             file.Header().major = 2;
             AddResources(file);
         }},
        // Games to relaunch into: the script object runtime's "resource" object names every
        // resource of the tables, and the chunks are missing or of size 0.
        {"script_objects", [](Writer::CGameDataWriter& file) {
             file.Header().infoFlags = 0x8000;
             file.Options();
             file.GlobalCode() = {0};
         }},
        {"empty_chunks", [](Writer::CGameDataWriter& file) {
             file.Header().infoFlags = 0x8000;
             file.Options();
             // Each of these tags is written with no content at all, so a reader that expects a
             // record count at the start of its chunk finds none. That differs from a chunk with a
             // count of 0, and from script_objects above, which adds none of them.
             for (const char* tag : {"EXTN", "SOND", "AGRP", "SPRT", "BGND", "PATH", "SCPT", "GLOB", "SHDR", "FONT",
                                     "TMLN", "OBJT", "ROOM", "TPAG", "EMBI", "TXTR", "AUDO"})
                 file.AddRawChunk(tag, {});
         }},
        {"room_old_format", [](Writer::CGameDataWriter& file) {
             AddResources(file);
             AddRooms(file);
         }},
        {"room_new_format", [](Writer::CGameDataWriter& file) {
             file.Header().major = 2;
             AddResources(file);
             AddRooms(file);
         }},
    };
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> ImageSeeds() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    seeds.emplace_back("rgba.png", Writer::Image_EncodePng(5, 3, Pixels(5, 3)));
    // Four pixels of 2 bits fill exactly one byte a row. 0x1B is 00 01 10 11 in binary, so each
    // row uses palette entries 0, 1, 2 and 3 once.
    std::vector<std::vector<uint8_t>> rows(4, std::vector<uint8_t>{0x1B});
    seeds.emplace_back("palette.png", test::PngCustom(4, 4, PNG_COLOR_TYPE_PALETTE, 2, rows,
                                                      {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}}, {0, 128}));
    std::vector<std::vector<uint8_t>> grey(3, std::vector<uint8_t>{0x10, 0x80, 0xF0});
    seeds.emplace_back("grey.png", test::PngCustom(3, 3, PNG_COLOR_TYPE_GRAY, 8, grey));
    std::vector<uint8_t> rgb(size_t(9) * 7 * 3);
    // The cast keeps the low byte, so the ramp wraps: i = 36 gives 252, i = 37 gives 259, stored
    // as 3.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7);
    // 9x7 is on purpose no multiple of JPEG's 8-pixel blocks: a decoder has to cut the last blocks
    // down to the picture's size.
    seeds.emplace_back("rgb.jpg", test::Jpeg(9, 7, 3, rgb));
    seeds.emplace_back("grey.jpg", test::Jpeg(4, 4, 1, std::vector<uint8_t>(16, 0x55)));
    std::vector<uint8_t> indices(size_t(6) * 5);
    // The remainder keeps each index below 3, the number of colours. As the width of 6 is a
    // multiple of 3, all rows are alike: 0 1 2 0 1 2.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i % 3);
    const std::vector<GifColorType> colours = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    seeds.emplace_back("plain.gif", test::Gif(6, 5, colours, indices, 0, -1));
    seeds.emplace_back("transparent.gif", test::Gif(6, 5, colours, indices, 1, 2, true));
    std::vector<uint8_t> bgra(size_t(8) * 8 * 4, 0x7F);
    seeds.emplace_back("dxt5.dds", DDS_EncodeDXT5(bgra.data(), 8, 8));
    return seeds;
}

// One section of as many distinct keys as the fuzzers' longest input holds: a lookup walks them all.
std::string ManyKeys() {
    // The test comes before the append, so the text ends with a whole line and never passes 65536
    // bytes. The lines grow with the number: 5 bytes for k0 to k9, then 7, 9 and 11. With the 7
    // bytes of the section line, k0 to k999 take 8787 bytes, and 5159 lines of 11 bytes fill the
    // rest exactly. The last key is k6158.
    std::string text = "[many]\n";
    for (int i = 0;; ++i) {
        const std::string line = "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
        if (text.size() + line.size() > 65536) return text;
        text += line;
    }
}

// In comments.ini the byte order mark may be followed directly by the semicolon, because that is
// no hex digit. A letter from a to f or a digit there would be taken into the last \x escape. The
// last line of broken.ini has neither an equals sign nor a line end, so the reader meets the end
// of the file in the middle of a name.
std::vector<std::pair<std::string, std::string>> IniSeeds() {
    return {
        {"options.ini",
         "[DEFAULT]\nOrientLandscape=True\nOrientPortrait=0\nDebug=1\nTrace=0\n\n[Windows]\nStartFullscreen=0\n"},
        {"comments.ini", "\xEF\xBB\xBF; a comment\n# another\n[scores]\n  first = 100 \nsecond=\"quoted ; text\"\n"
                         "[scores]\nthird=3\r\n[empty]\n"},
        {"broken.ini", "key_before_section=1\n[unclosed\nname=value\n=no name\n[ok]\nlast"},
        {"many_keys.ini", ManyKeys()},
    };
}

// Bytes from a network peer (see Fuzz_Packets.cpp): mode 0 streams, mode 1 a reliable datagram.
std::vector<std::pair<std::string, std::vector<uint8_t>>> PacketSeeds() {
    // Appends a word with its low byte first, whatever the byte order of the building machine:
    // 0xDEADC0DE becomes DE C0 AD DE.
    auto word = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(v >> (8 * b)));
    };
    // The 12 in the middle equals the size of the three words in front of the payload, and the
    // third word counts the payload alone. "hello" thus makes 17 bytes with a length of 5, and the
    // empty payload below is a frame of just these 12 bytes.
    auto frame = [&](std::vector<uint8_t>& out, const std::string& payload) {
        word(out, 0xDEADC0DEu);
        word(out, 12);
        word(out, uint32_t(payload.size()));
        out.insert(out.end(), payload.begin(), payload.end());
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    std::vector<uint8_t> frames = {0, 0};  // one byte at a time
    frame(frames, "hello");
    frame(frames, "");
    frame(frames, "second packet");
    seeds.emplace_back("frames", frames);
    std::vector<uint8_t> mixed = {0, 3};
    frame(mixed, "framed");
    for (char c : std::string("raw bytes after")) mixed.push_back(uint8_t(c));
    seeds.emplace_back("mixed", mixed);
    std::vector<uint8_t> huge = {0, 255};
    word(huge, 0xDEADC0DEu);
    word(huge, 12);
    // A length close to 4 GiB with no payload behind it. Read as a signed number it is -16, and
    // with the 12 bytes of the header added it is still negative, -4.
    word(huge, 0xFFFFFFF0u);
    seeds.emplace_back("huge", huge);
    // The body is built first because its checksum goes in front of it. The checksum covers the
    // body only, not the mode byte that opens the datagram. Any change to the body must come
    // before the CRC32_Buffer call, or the two no longer match.
    std::vector<uint8_t> body;
    word(body, 1);
    word(body, 7);
    for (char c : std::string("payload")) body.push_back(uint8_t(c));
    std::vector<uint8_t> datagram = {1};
    word(datagram, CRC32_Buffer(body.data(), int32_t(body.size())));
    datagram.insert(datagram.end(), body.begin(), body.end());
    seeds.emplace_back("reliable", datagram);
    std::vector<uint8_t> ack;
    word(ack, 2);
    word(ack, 8);
    // The same 7 as the second word of the body in the reliable datagram above.
    word(ack, 7);
    std::vector<uint8_t> ackDatagram = {1};
    word(ackDatagram, CRC32_Buffer(ack.data(), int32_t(ack.size())));
    ackDatagram.insert(ackDatagram.end(), ack.begin(), ack.end());
    seeds.emplace_back("ack", ackDatagram);
    return seeds;
}

// Files a game saves and reads back (see Fuzz_Buffer.cpp): a buffer holding one value of every
// binary form, the base64 text of those bytes, and the text forms of the data structures.
std::vector<std::pair<std::string, std::vector<uint8_t>>> BufferSeeds() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    const int32_t id = Buffer_Create(64, eBuffer_Grow, 1);
    IBuffer* buffer = Buffer_Get(id);
    ScriptValue value;
    // Relies on the buffer type constants running without a gap from eBuffer_U8 to eBuffer_Text.
    // Each number written is 100 plus its type, so every numeric field has a value of its own. The
    // value is freed in each round, since the text forms make it hold a string.
    for (int type = eBuffer_U8; type <= eBuffer_Text; ++type) {
        if (type == eBuffer_String || type == eBuffer_Text)
            Value_MakeString(&value, "text");
        else
            Value_MakeReal(&value, 100 + type);
        buffer->WriteValue(type, &value);
        Value_Free(&value);
    }
    // Copies only what was written, up to position, and not the whole allocation. The copy has to
    // be made before Buffer_DeleteAll below, after which the buffer pointer must not be used.
    const std::vector<uint8_t> bytes(buffer->data, buffer->data + buffer->position);
    seeds.emplace_back("values.bin", bytes);
    buffer->Base64Encode(&value, 0, buffer->position);
    if (const char* encoded = Value_StringText(&value))
        seeds.emplace_back("values.b64", std::vector<uint8_t>(encoded, encoded + strlen(encoded)));
    Value_Free(&value);
    Buffer_DeleteAll();

    // Takes over the text it is given: it copies it into a seed and frees it with
    // MemoryManager_Free. A null text adds no seed. The length comes from strlen, so the text must
    // end with a NUL.
    auto text = [&](const char* name, char* written) {
        if (!written) return;
        seeds.emplace_back(name, std::vector<uint8_t>(written, written + strlen(written)));
        MemoryManager_Free(written);
    };
    ScriptValue number, word;
    Value_MakeReal(&number, 42.5);
    Value_MakeString(&word, "word");
    CDS_List list;
    list.Add(&number);
    list.Add(&word);
    text("list.txt", DsList_Write(&list));
    CDS_Map map;
    map.Add(&word, &number);
    text("map.txt", DsMap_Write(&map));
    CDS_Grid grid(2, 2);
    text("grid.txt", DsGrid_Write(&grid));
    // Freed only after both the list and the map have been written out, so their texts hold
    // whether or not the containers keep copies of the word.
    Value_Free(&word);
    return seeds;
}

// Saved games of the small world of the saved-game target: an empty room, then the filled one.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SavedGameSeeds() {
    // The order matters, as both saves are taken from one global world. MakeSavedGameWorld
    // installs the current room that FillSavedGameWorld then works on, and the empty room must be
    // saved before it is filled. The world stays in place afterwards.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    fuzz::MakeSavedGameWorld();
    auto save = [&](const char* name) {
        const int32_t id = Buffer_Create(1024, eBuffer_Grow, 1);
        IBuffer* buffer = Buffer_Get(id);
        Game_WriteSaved(buffer);
        seeds.emplace_back(name, std::vector<uint8_t>(buffer->data, buffer->data + buffer->position));
        Buffer_Delete(id);
    };
    save("empty_room.sav");
    fuzz::FillSavedGameWorld();
    save("filled_room.sav");
    return seeds;
}

// Programs for the bytecode target: the local count's byte, then the code. Branches only go
// forward (the target runs no code that branches back).
std::vector<std::pair<std::string, std::vector<uint8_t>>> BytecodeSeeds() {
    // In compare, the test and both of its jumps lead forward, to other and to end, and only one
    // of the two last pushes runs. The exit program has an instruction behind its exit, so there
    // is code that is never reached.
    const std::pair<const char*, const char*> programs[] = {
        {"arithmetic", "push.d 2\npush.d 3\nadd.d.d\npush.i 7\nmul.i.d\npush.l 3\nconv.l.d\nsub.d.d\nneg.d"},
        {"bitwise", "push.i 12\npush.i 10\nand.i.i\npush.i 3\nshl.i.i\npush.i 5\nxor.i.i\nnot.i"},
        {"texts", "push.i 12\nconv.i.s\npush.i 34\nconv.i.s\nadd.s.s\nconv.s.v\npush.d 2\nconv.d.v\nmul.v.v"},
        {"compare", "push.d 1\npush.d 2\nset.d.d lt\nbf other\npush.d 5\nb end\nother:\npush.d 6\nend:"},
        {"variables", "push.d 7\nconv.d.v\npop.v.v self 100100\npush.v self 100100\npush.v other 100100\n"
                      "add.v.v\npop.v.v global 0\npush.v global 0"},
        {"locals", "push.d 4\nconv.d.v\npop.v.v local 1\npush.v local 1\ndup.v 0\nadd.v.v\nret.v"},
        {"arrays", "push.i 3\npush.d 9\nconv.d.v\npop.v.v self 100101 []\npush.i 3\npush.v self 100101 []"},
        {"call", "push.d 1\nconv.d.v\ncall.i 0 1\npopz.v"},
        {"exit", "push.d 1\npopz.d\nexit\npush.d 2"},
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    for (const auto& [name, text] : programs) {
        Writer::Bytecode code = Writer::Assemble(text);
        // The leading byte allows four locals. The locals program uses slot 1, so it stays in
        // range; a program with a higher slot needs a larger count here.
        std::vector<uint8_t> bytes{4};
        bytes.insert(bytes.end(), code.code.begin(), code.code.end());
        seeds.emplace_back(std::string(name) + ".bc", std::move(bytes));
    }
    return seeds;
}

}  // namespace

// Debugger requests: {magic, 44, length, command, payload}, after a first byte that sets the
// size of the pieces they arrive in.
std::vector<std::pair<std::string, std::vector<uint8_t>>> DebugPacketSeeds() {
    auto word = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(v >> (8 * b)));
    };
    // The length covers the four header words as well as the payload: {7, 3} gives 16 + 2 * 4 =
    // 24, and a request without payload gives 16.
    auto request = [&](std::vector<uint8_t>& out, uint32_t command, const std::vector<uint32_t>& payload) {
        word(out, 0xBE11C0DEu);
        word(out, 44);
        word(out, uint32_t(16 + payload.size() * 4));
        word(out, command);
        for (uint32_t v : payload) word(out, v);
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    // Seven requests follow one another in a single stream, 136 bytes after the first byte, so the
    // reader has to find each start from the length before it.
    std::vector<uint8_t> session = {255};
    request(session, 1, {7, 3});
    request(session, 2, {});
    request(session, 3, {});
    request(session, 11, {0x7F});
    request(session, 7, {2, 100001, 100002});
    request(session, 15, {});
    request(session, 4, {});
    seeds.emplace_back("session", session);
    std::vector<uint8_t> batch = {1};
    request(batch, 19, {3, 1, 0, 0, 13, 1, 0, 0, 0, 16, 1, 0, 0});
    seeds.emplace_back("batch", batch);
    // A watch: id, name "w", push.ds 0 and conv.s.v, no fix-ups, the string table {"text"}.
    std::vector<uint8_t> watch = {255};
    // The sizes inside have to fit the words after them: 2 is "w" with its NUL, 12 is the three
    // words of code in bytes, and 5 is "text" with its NUL. The texts are written as whole words,
    // low byte first, so 'w' brings its own zero bytes.
    request(watch, 10, {1, 5, 2, 'w', 12, 0xC0070000u, 0, 0x07560000u, 0, 0, 1, 5, 0x74786574u, 0, 0});
    seeds.emplace_back("watch", watch);
    std::vector<uint8_t> containers = {255};
    request(containers, 13, {2, 0, 0, 0xFFFFFFFFu, 5, 0, 0});
    request(containers, 17, {0, 0, 0, 0, 0, 0, 0x3FF00000u});
    request(containers, 12, {1, 0, 0, 0xFFFFFFFFu});
    request(containers, 9, {1, 0, 0, 1});
    seeds.emplace_back("containers", containers);
    return seeds;
}

// Vector data of each version: a solid square, a gradient square and a line, two frames (the
// second with a clipping layer) and a mask.
std::vector<std::pair<std::string, std::vector<uint8_t>>> VectorSeeds() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    // The fields differ by version, here from 5 on in the first shape's square and from 8 on in
    // the gradient. A new version number needs both conditions checked.
    for (int32_t version : {4, 5, 6, 8}) {
        vectortest::Words w;
        vectortest::Header(w, version);
        // The count of the Shape calls that follow. It is written by hand and must change with
        // them.
        w.I(3);
        vectortest::Shape(w, 1, 1, [&] { w.I(1).Colour(255, 0, 0, 255); }, 0, 0,
                          [&] { vectortest::SquareRecord(w, version, 0, -1, 200, false, version >= 5); });
        vectortest::Shape(w, 2, 1,
                          [&] {
                              w.I(2).I(1);
                              if (version >= 8) w.I(-1);
                              // Maps the square's 0 to 200 onto the gradient's own -16384 to
                              // 16384: 0 * 163.84 - 16384 = -16384 and 200 * 163.84 - 16384 =
                              // 16384. The black and white stops therefore fall on opposite edges.
                              // Another square size needs another scale.
                              w.Matrix(163.84f, 0, -16384, 0, 163.84f, -16384);
                              w.I(2).I(0).Colour(0, 0, 0, 255).I(255).Colour(255, 255, 255, 255);
                          },
                          0, 0, [&] { vectortest::SquareRecord(w, version, 0, -1, 200, false); });
        vectortest::Shape(w, 3, 0, [] {}, 1, 0x00FF00FFu, [&] { vectortest::SquareRecord(w, version, -1, 0, 200, true); });
        w.U(0).I(2).F(0).F(400).F(0).F(400).I(1).I(4).I(4);
        // The leading 2 counts the Layer calls of this frame, as the 3 below does for the second
        // frame. Both must be kept in step with the calls.
        w.I(2).F(0).F(0).F(0).F(0);
        vectortest::Layer(w, 0, 1, 0, 0, 0);
        vectortest::Layer(w, 1, 2, 0, 100, 0);
        w.I(3).F(0).F(0).F(0).F(0);
        vectortest::Layer(w, 0, 1, 2, 0, 0);
        vectortest::Layer(w, 2, 2, 0, 0, 0);
        vectortest::Layer(w, 1, 3, 0, 0, 0);
        w.I(2).Raw({0x87, 0x07});
        seeds.emplace_back("shapes_v" + std::to_string(version) + ".tzs", w.bytes);
    }
    return seeds;
}

// The test skeleton: its atlas, a NUL byte, its description.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SkeletonSeeds() {
    // The NUL is added as a character: as the string literal "\0" it would add nothing. The vector
    // is made from begin and end, so the NUL and all that follows it are kept.
    std::string text = std::string(skeletontest::kAtlas) + '\0' + skeletontest::kSkeleton;
    return {{"hero", std::vector<uint8_t>(text.begin(), text.end())}};
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    // The empty entry comes first, since mkdir makes one level only and the root must exist before
    // its subfolders; the root's own parent has to be there already. Results are not looked at: a
    // folder left from an earlier build is fine, and one that could not be made shows up as a
    // failed write. A new corpus needs its folder in this list.
    for (const char* sub :
         {"", "/gamedata", "/image", "/ini", "/packets", "/buffer", "/savedgame", "/bytecode", "/debugpackets",
          "/vector", "/skeleton"})
        mkdir((root + sub).c_str(), 0755);
    bool ok = true;
    std::map<std::string, std::vector<uint8_t>> games;
    for (const GameSeed& seed : GameSeeds()) {
        Writer::CGameDataWriter file;
        file.Header();
        seed.make(file);
        games[seed.name] = file.Build();
        // The write stands before "&& ok", here and below, so that one failed file does not keep
        // the later ones from being written, while ok stays false to the end.
        ok = WriteBytes(root + "/gamedata/" + seed.name + ".win", games[seed.name]) && ok;
    }
    // Relaunch sequences: two games back to back, the second run after the first in one process.
    const std::pair<const char*, const char*> kSequences[] = {
        {"new_format", "script_objects"}, {"old_format", "empty_chunks"}, {"new_format", "default"},
        {"new_format", "old_format"}};
    // Both names must be those of GameSeeds, since an unknown key would quietly give an empty
    // game. The second game follows without padding, because the split is found from the FORM size
    // of the first. The first game has to end by itself for the second to run, so none with rooms
    // belongs here.
    for (const auto& [first, second] : kSequences) {
        std::vector<uint8_t> bytes = games[first];
        bytes.insert(bytes.end(), games[second].begin(), games[second].end());
        ok = WriteBytes(root + "/gamedata/relaunch_" + first + "_" + second + ".win", bytes) && ok;
    }
    for (const auto& [name, bytes] : ImageSeeds()) ok = WriteBytes(root + "/image/" + name, bytes) && ok;
    for (const auto& [name, text] : IniSeeds())
        ok = WriteBytes(root + "/ini/" + name, std::vector<uint8_t>(text.begin(), text.end())) && ok;
    for (const auto& [name, bytes] : PacketSeeds()) ok = WriteBytes(root + "/packets/" + name, bytes) && ok;
    for (const auto& [name, bytes] : BufferSeeds()) ok = WriteBytes(root + "/buffer/" + name, bytes) && ok;
    for (const auto& [name, bytes] : SavedGameSeeds()) ok = WriteBytes(root + "/savedgame/" + name, bytes) && ok;
    for (const auto& [name, bytes] : BytecodeSeeds()) ok = WriteBytes(root + "/bytecode/" + name, bytes) && ok;
    for (const auto& [name, bytes] : DebugPacketSeeds()) ok = WriteBytes(root + "/debugpackets/" + name, bytes) && ok;
    for (const auto& [name, bytes] : VectorSeeds()) ok = WriteBytes(root + "/vector/" + name, bytes) && ok;
    for (const auto& [name, bytes] : SkeletonSeeds()) ok = WriteBytes(root + "/skeleton/" + name, bytes) && ok;
    if (!ok) fprintf(stderr, "cannot write the seeds under %s\n", root.c_str());
    // 1 stops a build that checks the exit code; 2 is kept for a wrong command line.
    return ok ? 0 : 1;
}
