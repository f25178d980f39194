// World sections: the file of a room's instances by section, written in the save area and read back
// into the caller's arrays, and the loader creating the sections around it once each.
#include <algorithm>
#include <set>

#include "Files/Code/Code_Constant.h"
#include "Files/Object/Object_Class.h"
#include "Files/Sound/Sound_Main.h"
#include "tests/game/GameVehicleSupport.h"

namespace {

using namespace gamevehicle;

class GameWorldSections : public GameVehicle {
protected:
    // Names are found as the runner's start-up lets asset_get_index find them: sprites, then
    // sounds, then objects.
    GameWorldSections() {
        static const ConstantResourceFinder kFinders[] = {Sprite_Find, Sound_FindByName, Object_FindByName};
        Constant_SetResourceFinders(kFinders, 3);
    }
    ~GameWorldSections() override { Constant_SetResourceFinders(nullptr, 0); }
    std::string SectionFile() { return testsupport::ReadFile(folders.save + "rm_Game.txt"); }
    void WriteSectionFile(const std::string& text) {
        Directory_CreateForFile((folders.save + "rm_Game.txt").c_str());
        testsupport::WriteFile(folders.save + "rm_Game.txt", text);
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        size_t at = 0;
        for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) out.push_back(text.substr(at, end - at));
        EXPECT_EQ(at, text.size()) << "every line ends in CR LF";
        return out;
    }
};

// Every instance of the room, the caller and those made since the start included, at its start
// position in the "%g " form with its section; read back, each line gives the entry, the name its
// object's index, and every flag of the 11 x 11 grid is cleared.
TEST_F(GameWorldSections, TheFileIsWrittenAndReadBack) {
    Passive(obj::obj_Bench);
    Place(obj::obj_Bench, 5100, 480, rm::rm_Game);
    Place(obj::obj_Bench, 0, 4999, rm::rm_Game);
    StartCity();
    Create(obj::obj_Bench, 1234.567, -5000);
    Create(obj::obj_Bench, -4999, 5000);
    CInstance* caller = Create(obj::obj_Bench, 20000, 30000);
    size_t count = 0;
    for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) count += i->marked ? 0 : 1;
    CallAs(caller, game::qvl_Script_scr_Divide, 5000, 5000);
    const std::vector<std::string> lines = Lines(SectionFile());
    ASSERT_EQ(lines.size(), count);
    const std::set<std::string> all(lines.begin(), lines.end());
    for (const char* line : {"4 ,6 ,obj_Bench,20000 ,30000 ", "1 ,0 ,obj_Bench,5100 ,480 ", "0 ,0 ,obj_Bench,0 ,4999 ", "0 ,-1 ,obj_Bench,1234.57 ,-5000 ",
                             "0 ,1 ,obj_Bench,-4999 ,5000 ", "1 ,1 ,obj_Camera,5000 ,5000 "})
        EXPECT_TRUE(all.count(line)) << line;
    EXPECT_DOUBLE_EQ(Num(caller, "sectionx"), lines.back()[0] - '0') << "the last one written stays";

    // Read back by another instance, from a copy with LF line ends only and blanks before numbers.
    std::string lf;
    for (const std::string& line : lines) lf += line + "\n";
    lf.insert(0, "  ");
    WriteSectionFile(lf);
    CInstance* reader = Create(obj::obj_Bench, 0, 0);
    CallAs(reader, game::qvl_Script_scr_DivLoad, double(count), 5000, 5000);
    EXPECT_DOUBLE_EQ(Num(reader, "Lines"), double(count));
    for (size_t n = 0; n < count; ++n) {
        std::vector<std::string> f(1);
        for (char ch : lines[n]) {
            if (ch == ',')
                f.emplace_back();
            else
                f.back().push_back(ch);
        }
        ASSERT_EQ(f.size(), 5u) << lines[n];
        const std::string &sx = f[0], &sy = f[1], &name = f[2], &xs = f[3], &ys = f[4];
        const int32_t i = int32_t(n);
        EXPECT_DOUBLE_EQ(GameTest::Num(reader, "sx", i), std::stod(sx)) << lines[n];
        EXPECT_DOUBLE_EQ(GameTest::Num(reader, "sy", i), std::stod(sy)) << lines[n];
        EXPECT_DOUBLE_EQ(GameTest::Num(reader, "obj", i), Object_FindByName(name.c_str())) << lines[n];
        EXPECT_GE(GameTest::Num(reader, "obj", i), 0) << lines[n];
        EXPECT_DOUBLE_EQ(GameTest::Num(reader, "xs", i), std::stod(xs)) << lines[n];
        EXPECT_DOUBLE_EQ(GameTest::Num(reader, "ys", i), std::stod(ys)) << lines[n];
    }
    for (int32_t c = 0; c <= 10; ++c)
        for (int32_t r = 0; r <= 10; ++r) ASSERT_TRUE(Var(reader, "gridloaded", c * 32000 + r) == 0) << c << ", " << r;
    EXPECT_EQ(errors.Take(), "");
}

// The loader creates the sections of the 3 x 3 around it that are not loaded, the centre first,
// each entry once, in file order within a section; the neighbours are kept inside the grid. A name
// of no object is reported once and its section is marked loaded all the same.
TEST_F(GameWorldSections, TheLoaderCreatesEachSectionOnce) {
    Passive(obj::obj_Bench);
    StartCity();
    std::string text;
    for (int c = 0; c <= 6; ++c)
        for (int r = 0; r <= 6; ++r)
            for (int k = 0; k < 2; ++k)
                text += std::to_string(c) + " ," + std::to_string(r) + " ,obj_Bench," + std::to_string(c * 5000 + 100 + k) +
                        " ," + std::to_string(r * 5000 + 100) + " \r\n";
    text += "9 ,9 ,obj_Nothing,1 ,1 \r\n";
    text += "-1 ,0 ,obj_Bench,-5000 ,0 \r\n";
    WriteSectionFile(text);
    const int entries = 7 * 7 * 2 + 2;
    CInstance* loader = Create(obj::obj_Bench, 100, 100);
    CallAs(loader, game::qvl_Script_scr_DivLoad, entries, 5000, 5000);
    // The benches made since the last look, as (column, row) of their sections in creation order.
    std::set<int32_t> seen;
    auto made = [&] {
        std::vector<std::pair<int, int>> out;
        std::vector<CInstance*> benches = All(obj::obj_Bench);
        std::sort(benches.begin(), benches.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
        for (CInstance* b : benches)
            if (seen.insert(b->id).second && b != loader) out.emplace_back(int(b->x) / 5000, int(b->y) / 5000);
        return out;
    };
    made();
    using Sections = std::vector<std::pair<int, int>>;
    auto twice = [](const Sections& s) {
        Sections out;
        for (const auto& p : s) out.insert(out.end(), {p, p});
        return out;
    };
    CallAs(loader, game::qvl_Script_scr_Chunk, entries, 5000, 5000);
    EXPECT_EQ(made(), twice({{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    CallAs(loader, game::qvl_Script_scr_Chunk, entries, 5000, 5000);
    EXPECT_TRUE(made().empty()) << "a loader that stays creates nothing more";
    SetVar(loader, "x", 3 * 5000 + 10);
    SetVar(loader, "y", 3 * 5000 + 10);
    CallAs(loader, game::qvl_Script_scr_Chunk, entries, 5000, 5000);
    EXPECT_EQ(made(), twice({{3, 3}, {2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 4}, {4, 2}, {4, 3}, {4, 4}}));
    SetVar(loader, "x", 4 * 5000 + 10);
    CallAs(loader, game::qvl_Script_scr_Chunk, entries, 5000, 5000);
    EXPECT_EQ(made(), twice({{5, 2}, {5, 3}, {5, 4}}));
    // The nameless entry's section, (9, 9), from a loader in (10, 10).
    SetVar(loader, "x", 50000);
    SetVar(loader, "y", 50000);
    CallAs(loader, game::qvl_Script_scr_Chunk, entries, 5000, 5000);
    EXPECT_NE(errors.Take().find("Creating instance for non-existing object"), std::string::npos);
    EXPECT_TRUE(Var(loader, "gridloaded", 9 * 32000 + 9) == 1);
    CallAs(loader, game::qvl_Script_scr_Chunk, entries, 5000, 5000);
    EXPECT_EQ(errors.Take(), "") << "reported once";
    EXPECT_TRUE(made().empty()) << "nothing stood in the outer sections, and the entry left of the room never comes";
}

}  // namespace
