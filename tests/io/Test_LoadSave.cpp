// The save area and the bundle: where names go, whole-file reads and writes, folder helpers.
#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

#include "Files/Code/Code_Header.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Files/Support/Support_Paths.h"
#include "tests/support/GameFolders.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestIsolation.h"

namespace {

using testsupport::TempDir;

// These tests check how file names are resolved against two roots, the save folder for writing and
// the game folder for bundled reads, and how whole files are then written, read and deleted there.
// An empty result means that a path was refused. The fixture supplies fresh folder names for both
// roots, and the lists of extra allowed paths are shared state that a test must clear again. The
// later tests cover the path helpers and the temporary folder on their own.
class SaveArea : public ::testing::Test {
protected:
    testsupport::GameFolders m_folders;
    // Both references point into m_folders, which has to stay declared above them because members
    // are initialised in that order. This path has no trailing slash, while m_save ends in one.
    const std::string& m_game = m_folders.game;
    const std::string& m_save = m_folders.save;
};

TEST_F(SaveArea, TheSaveFolderIsUnderXdgDataHome) { EXPECT_EQ(GetSavePrePend(), m_save); }

TEST_F(SaveArea, NamesMapOntoTheSaveFolderForWriting) {
    struct Case {
        std::string name;
        std::string expected;
    };
    // Relative names and paths inside the game folder land below the save folder, with backslashes
    // turned into slashes. In a/../../b the first .. cancels a and the second climbs out, so the
    // name is refused.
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
    // With true the entry is a folder that admits what lies below it; the entries above, with
    // false, name single files.
    PathList_Add(PathList::AllowedRead, "/opt/workshop/", true);
    EXPECT_EQ(bundle_path_resolve("/opt/workshop/item/a.png"), "/opt/workshop/item/a.png");
    EXPECT_EQ(bundle_path_resolve("/opt/other.png"), "");
    // The lists outlive the fixture, so entries left in them would change what later tests may
    // open.
    PathList_Clear(PathList::AllowedRead);
    PathList_Clear(PathList::AllowedWrite);
}

TEST_F(SaveArea, BundleNamesReadFromTheGameFolder) {
    EXPECT_EQ(bundle_path_resolve("data\\level1.txt"), m_game + "/data/level1.txt");
    EXPECT_EQ(bundle_path_resolve((m_game + "/a.png").c_str()), m_game + "/a.png");
    EXPECT_EQ(bundle_path_resolve("/nowhere/else"), "");
}

TEST_F(SaveArea, WholeFilesGoThroughTheTwoPlaces) {
    // The folders deep/folder do not exist yet; writing creates them.
    ASSERT_TRUE(LoadSave_WriteFile("deep/folder/f.bin", "abc", 3));
    EXPECT_EQ(testsupport::ReadFile(m_save + "deep/folder/f.bin"), "abc");
    EXPECT_TRUE(LoadSave_SaveFileExists("deep/folder/f.bin"));
    EXPECT_FALSE(LoadSave_BundleFileExists("deep/folder/f.bin"));
    uint32_t size = 0;
    uint8_t* data = LoadSave_ReadSaveFile("deep/folder/f.bin", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 3), "abc");
    // The buffer belongs to the caller and goes back through MemoryManager_Free.
    MemoryManager_Free(data);
    EXPECT_TRUE(LoadSave_DeleteSaveFile("deep/folder/f.bin"));
    EXPECT_FALSE(LoadSave_SaveFileExists("deep/folder/f.bin"));
    EXPECT_FALSE(LoadSave_WriteFile("/etc/skarrow_never", "x", 1));

    testsupport::WriteFile(m_game + "/empty.txt", "");
    // An empty file still gives a buffer, with size 0, so null is left to mean failure. This
    // buffer must be freed too.
    data = LoadSave_ReadBundleFile("empty.txt", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    MemoryManager_Free(data);
    EXPECT_EQ(LoadSave_ReadFile(m_game.c_str(), &size), nullptr);  // a folder is no file
}

TEST(FileHelpers, NamesAndFolders) {
    EXPECT_EQ(File_ExtractExt("archive.tar.gz"), ".gz");
    // A dot in a folder's name starts no extension.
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
    // Going up from the root stays at the root.
    EXPECT_EQ(Path_MakeFull("/../.."), "/");
    EXPECT_TRUE(Directory_CreatePath("/"));

    TempDir dir;
    EXPECT_TRUE(Directory_CreatePath(dir.File("x\\y\\z").c_str()));
    EXPECT_TRUE(Directory_Exists(dir.File("x/y/z").c_str()));
    EXPECT_FALSE(File_Exists(dir.File("x/y").c_str()));
    testsupport::WriteFile(dir.File("x/f"), "1");
    EXPECT_TRUE(File_Exists(dir.File("x/f").c_str()));
    // x/f is a file, so no folder can be made below it.
    EXPECT_FALSE(Directory_CreatePath(dir.File("x/f/g").c_str()));
}

TEST(TempDirectory, IsTheRunnersOwnAndGoesAway) {
    const std::string temp = TempDirectory_Get();
    ASSERT_FALSE(temp.empty());
    EXPECT_NE(temp, "/tmp");
    // A file and nested folders make sure the deletion has to empty the folder before removing it.
    testsupport::WriteFile(temp + "/inside.txt", "x");
    ASSERT_TRUE(Directory_CreatePath((temp + "/a/b").c_str()));
    TempDirectory_Delete();
    EXPECT_FALSE(Directory_Exists(temp.c_str()));
}

}  // namespace
