// The tables the chunk readers fill hold records that point into the data of their launch cycle,
// or were made from it for that game alone: the freeing that ends the cycle empties every one,
// so that a relaunch into a game without the chunk finds none of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Language/Language_Manager.h"
#include "Files/Object/Object_Class.h"
#include "Files/Option/Option_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Sound_Legacy.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Timeline/Timeline_Main.h"
#include "tests/graphics/ImageFixtures.h"
#include "tests/runner/RunnerTestSupport.h"
#include "tools/writer/DataWriter.h"

namespace {

using testsupport::TempDir;

struct Table {
    const char* name;  // the chunk that fills it, and what of it
    int32_t (*count)();
    bool legacyAudio = true;  // filled when the legacy sound engine reads the sounds too
};

const Table kTables[] = {
    {"GEN8 room order", Room_OrderCount},
    {"OPTN constants", Option_ConstantCount},
    {"LANG languages", Language_Count},
    {"EXTN packages", Extension_PackageCount},
    {"SOND sounds", [] { return Audio_AssetCount() + Sound_GetCount(); }},
    {"AGRP groups", AudioGroup_Count, false},
    {"SPRT sprites", Sprite_Count},
    {"BGND backgrounds", Background_Count},
    {"PATH paths", Path_Count},
    {"SCPT scripts", Script_Count},
    {"GLOB codes", Script_GlobalCodeCount},
    {"SHDR shaders", Shader_Count},
    {"FONT fonts", Font_Count},
    {"TMLN timelines", Timeline_Count},
    {"OBJT objects", Object_Count},
    {"ROOM rooms", Room_Count},
    {"TPAG entries", TPageEntry_Count},
    {"TXTR pages", Texture_PageCount},
    {"EMBI images", [] { return EmbeddedImage_Find("img_icon", false) ? 1 : 0; }},
    {"STRG strings", Code_StringCount},
    {"VARI names", [] { return Code_Variable_GlobalNameCount() + Code_Variable_InstanceNameCount(); }},
    {"FUNC local tables", Code_Variable_LocalTableCount},
};

void PrintTables(const char* when) {
    for (const Table& table : kTables) printf("%s %s %d\n", when, table.name, table.count());
    fflush(stdout);
}

ScriptValue* PrintTablesLoaded(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    PrintTables("loaded");
    return result;
}

// Code 0 prints the tables, 1 ends the game (the room's creation code).
const CodeEntry kCodes[] = {{"qvl_GlobalScript_tables", PrintTablesLoaded}, {"qvl_GlobalScript_end", runnertest::EndGame}};

void Module(CodeLinkRecord* record) {
    runnertest::FillModule(record);
    record->codeTable = kCodes;
    record->codeCount = 2;
}

// A game with a record or two of every kind a chunk reader knows; its sounds play through the new
// audio engine or the legacy one.
Writer::CGameDataWriter& EveryChunk(Writer::CGameDataWriter& file, bool newAudio) {
    file.Header().projectName = "every_chunk";
    file.Options().constants = {{"MAX_LIVES", "3"}};
    if (!newAudio) file.Options().flags &= ~kOptionNewAudio;
    Writer::LanguageTable& languages = file.Languages();
    languages.entryNames = {"hello"};
    languages.languages.resize(1);
    languages.languages[0].texts = {"Hello"};
    file.Extensions().Add("ext_tools").files.emplace_back().fileName = "tools.so";
    file.Sounds().Add("snd_jump");
    file.AudioGroups().Add("audiogroup_default");
    file.Audio().Add().bytes = Writer::Audio_MakeWav(std::vector<int16_t>(64, 1000), 22050, 1);
    const int32_t page = file.AddTexturePng(8, 8, test::CoordinatePixels(8, 8));
    const int32_t entry = file.AddEntry(int16_t(page), 0, 0, 4, 4);
    Writer::Sprite& sprite = file.Sprites().Add("spr_player");
    sprite.width = sprite.height = 4;
    sprite.bboxRight = sprite.bboxBottom = 3;
    sprite.frames = {entry};
    sprite.masks = {sprite.FullMask()};
    file.Backgrounds().Add("bg_sky").entry = entry;
    file.Paths().Add("path_line").points = {{0, 0, 100}, {32, 0, 100}};
    file.Scripts().Add("scr_move");
    file.GlobalCode() = {0};
    file.Shaders().Add("sh_glow");
    Writer::Font& font = file.Fonts().Add("fnt_main");
    font.entry = entry;
    font.first = font.last = 65;
    font.glyphs = {{65, 0, 0, 2, 4, 3, 0, {}}};
    file.Timelines().Add("tl_intro").moments = {{0, {0}}};
    file.Objects().Add("obj_player");
    file.Rooms().Add("rm_start").creationCode = 1;
    file.EmbeddedImages().Add("img_icon").image = Writer::Image_EncodePng(2, 2, test::CoordinatePixels(2, 2));
    file.AddChunk("DAFL");
    file.AddChunk("CODE");
    file.AddCustomChunk("VARI", [](Writer::CChunkWriter& w) {
        w.U32(1);  // globals, instances, locals
        w.U32(1);
        w.U32(1);
        const char* names[] = {"score_total", "level"};
        const int32_t kinds[] = {-5, -1};
        for (int i = 0; i < 2; ++i) {
            w.String(names[i]);
            w.I32(kinds[i]);
            w.I32(i);
            w.U32(0);
            w.U32(0);
        }
    });
    file.AddCustomChunk("FUNC", [](Writer::CChunkWriter& w) {
        w.U32(0);  // no functions; one script's local names
        w.U32(1);
        w.U32(1);
        w.String("scr_move");
        w.String("step");
    });
    return file;
}

std::map<std::string, int> Counts(const std::string& out, const std::string& when) {
    std::map<std::string, int> counts;
    for (const Table& table : kTables) {
        const std::string prefix = when + " " + table.name + " ";
        const size_t at = out.find(prefix);
        counts[table.name] = at == std::string::npos ? -1 : atoi(out.c_str() + at + prefix.size());
    }
    return counts;
}

}  // namespace

TEST(LaunchCycleTables, EveryTableAChunkFilledIsEmptyAfterTheCycle) {
    for (const bool newAudio : {true, false}) {
        TempDir dir;
        Writer::CGameDataWriter file;
        const std::string game = dir.File("every_chunk.win");
        ASSERT_TRUE(EveryChunk(file, newAudio).WriteFile(game));
        // Not headless: that mode ends the process after the room's creation code.
        auto run = runnertest::RunRunner(dir, {"-game", game}, std::string(), false, Module,
                                         [] { PrintTables("freed"); });
        EXPECT_EQ(run.child.ExitCode(), 0) << run.output;
        const std::map<std::string, int> loaded = Counts(run.child.out, "loaded");
        const std::map<std::string, int> freed = Counts(run.child.out, "freed");
        for (const Table& table : kTables) {
            if (newAudio || table.legacyAudio) EXPECT_GT(loaded.at(table.name), 0) << table.name << (newAudio ? " (new audio)" : " (legacy)");
            EXPECT_EQ(freed.at(table.name), 0) << table.name << (newAudio ? " (new audio)" : " (legacy)");
        }
    }
}
