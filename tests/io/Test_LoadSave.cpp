// The save area and the bundle: where names go, whole-file reads and writes, folder helpers.
#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

#include "Files/Code/Code_Header.h"
#include "Files/IO/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_Paths.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestIsolation.h"

namespace {

using testsupport::TempDir;

// A game in dir/game/game.win, run from dir/game, saving under dir/save/proj/.
class SaveArea : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = File_GetCurrentDirectory();
        m_game = m_dir.File("game");
        ASSERT_TRUE(Directory_CreatePath(m_game.c_str()));
        ASSERT_EQ(chdir(m_game.c_str()), 0);
        m_data.emplace("XDG_DATA_HOME", m_dir.File("save").c_str());
        Header_SetProjectName("proj");
        Runner_SetDataFilePath(m_game + "/game.win");
        Runner_SetWorkingDirectory(m_game + "/");
        m_save = m_dir.File("save") + "/proj/";
    }
    void TearDown() override {
        m_data.reset();
        ASSERT_EQ(chdir(m_saved.c_str()), 0);
    }
    std::optional<test::ScopedEnv> m_data;
    TempDir m_dir;
    std::string m_saved, m_game, m_save;
};

TEST_F(SaveArea, TheSaveFolderIsUnderXdgDataHome) { EXPECT_EQ(GetSavePrePend(), m_save); }

TEST_F(SaveArea, NamesMapOntoTheSaveFolderForWriting) {
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"save.ini", m_save + "save.ini"},
        {"data\\level1.txt", m_save + "data/level1.txt"},
        {m_game + "/sub/x.dat", m_save + "sub/x.dat"},
        {m_save + "already.dat", m_save + "already.dat"},
        {"../../outside.txt", ""},
        {"/etc/passwd", ""},
        {"a/../../b", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(save_path_resolve(c.name.c_str()), c.expected) << c.name;
}

TEST_F(SaveArea, AbsolutePathsOutsideAreAllowedOnlyWhenPickedInADialog) {
    PathList_Add(PathList::AllowedWrite, "/tmp/picked.txt", false);
    EXPECT_EQ(save_path_resolve("/tmp/picked.txt"), "/tmp/picked.txt");
    PathList_Add(PathList::AllowedWrite, (m_game + "/listed.txt").c_str(), false);
    // A listed path inside the current folder is still redirected.
    EXPECT_EQ(save_path_resolve("listed.txt"), m_save + "listed.txt");
    PathList_Add(PathList::AllowedRead, "/opt/workshop/", true);
    EXPECT_EQ(bundle_path_resolve("/opt/workshop/item/a.png"), "/opt/workshop/item/a.png");
    EXPECT_EQ(bundle_path_resolve("/opt/other.png"), "");
    PathList_Clear(PathList::AllowedRead);
    PathList_Clear(PathList::AllowedWrite);
}

TEST_F(SaveArea, BundleNamesReadFromTheGameFolder) {
    EXPECT_EQ(bundle_path_resolve("data\\level1.txt"), m_game + "/data/level1.txt");
    EXPECT_EQ(bundle_path_resolve((m_game + "/a.png").c_str()), m_game + "/a.png");
    EXPECT_EQ(bundle_path_resolve("/nowhere/else"), "");
}

TEST_F(SaveArea, WholeFilesGoThroughTheTwoPlaces) {
    ASSERT_TRUE(LoadSave_WriteFile("deep/folder/f.bin", "abc", 3));
    EXPECT_EQ(testsupport::ReadFile(m_save + "deep/folder/f.bin"), "abc");
    EXPECT_TRUE(LoadSave_SaveFileExists("deep/folder/f.bin"));
    EXPECT_FALSE(LoadSave_BundleFileExists("deep/folder/f.bin"));
    uint32_t size = 0;
    uint8_t* data = LoadSave_ReadSaveFile("deep/folder/f.bin", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 3), "abc");
    MemoryManager_Free(data);
    EXPECT_TRUE(LoadSave_DeleteSaveFile("deep/folder/f.bin"));
    EXPECT_FALSE(LoadSave_SaveFileExists("deep/folder/f.bin"));
    EXPECT_FALSE(LoadSave_WriteFile("/etc/skarrow_never", "x", 1));

    testsupport::WriteFile(m_game + "/empty.txt", "");
    data = LoadSave_ReadBundleFile("empty.txt", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    MemoryManager_Free(data);
    EXPECT_EQ(LoadSave_ReadFile(m_game.c_str(), &size), nullptr);  // a folder is no file
}

TEST(FileHelpers, NamesAndFolders) {
    EXPECT_EQ(File_ExtractExt("archive.tar.gz"), ".gz");
    EXPECT_EQ(File_ExtractExt("folder.d/name"), "");
    EXPECT_EQ(File_ExtractName("a/b\\c.txt"), "c.txt");
    EXPECT_EQ(File_ExtractName("plain"), "plain");
    EXPECT_EQ(File_ExtractPath("a/b\\c.txt"), "a/b");
    EXPECT_EQ(File_ExtractPath("/top"), "");
    EXPECT_EQ(File_ExtractPath("plain"), "");
    std::string folder = "a/b/";
    Path_StripTrailingBackslash(folder);
    EXPECT_EQ(folder, "a/b");
    EXPECT_EQ(Path_MakeFull("/a/./b/../c//d/"), "/a/c/d/");
    EXPECT_EQ(Path_MakeFull("/../.."), "/");
    EXPECT_TRUE(Directory_CreatePath("/"));

    TempDir dir;
    EXPECT_TRUE(Directory_CreatePath(dir.File("x\\y\\z").c_str()));
    EXPECT_TRUE(Directory_Exists(dir.File("x/y/z").c_str()));
    EXPECT_FALSE(File_Exists(dir.File("x/y").c_str()));
    testsupport::WriteFile(dir.File("x/f"), "1");
    EXPECT_TRUE(File_Exists(dir.File("x/f").c_str()));
    EXPECT_FALSE(Directory_CreatePath(dir.File("x/f/g").c_str()));
}

TEST(TempDirectory, IsTheRunnersOwnAndGoesAway) {
    const std::string temp = TempDirectory_Get();
    ASSERT_FALSE(temp.empty());
    EXPECT_NE(temp, "/tmp");
    testsupport::WriteFile(temp + "/inside.txt", "x");
    ASSERT_TRUE(Directory_CreatePath((temp + "/a/b").c_str()));
    TempDirectory_Delete();
    EXPECT_FALSE(Directory_Exists(temp.c_str()));
}

}  // namespace
