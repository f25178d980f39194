// File-system and file-name built-ins: existence, deletion, renaming and copying in the save
// area, folders, folder searches by mask and attributes, and taking file names apart.
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

#include "tests/function/File_TestSupport.h"

namespace {

using filetest::Call;
using filetest::FileTest;

using FileSystem = FileTest;

// Seeds a save folder and a game folder, calls the built-ins by name and checks both the answer
// and what is on disk. Lookups see the two folders as one, while changes land in the save folder
// alone, so many checks come in pairs: the save folder changed, the game folder did not. Names go
// in as a script would write them, with either kind of slash. The later tests need no such
// pairing: they compare text answers for file names, parameters and environment variables, and the
// last one unpacks an archive built on the spot.
TEST_F(FileSystem, ExistsDeleteRenameCopy) {
    Write(save + "/saved.txt", "s");
    Write(game + "/shipped.txt", "b");
    struct Existence {
        const char* name;
        double expected;
    };
    // A leading ".\" is accepted and names the same file, while an empty name answers 0 instead of
    // matching the folder itself.
    for (const Existence& c : {Existence{"saved.txt", 1}, Existence{"shipped.txt", 1}, Existence{"none.txt", 0},
                            Existence{".\\saved.txt", 1}, Existence{"", 0}})
        EXPECT_EQ(Call("file_exists", c.name).real(), c.expected) << c.name;

    // Only the save area is changed: a shipped file is neither deleted nor renamed.
    EXPECT_EQ(Call("file_delete", "shipped.txt").real(), 0.0);
    EXPECT_EQ(Call("file_rename", "shipped.txt", "moved.txt").real(), 0.0);
    EXPECT_EQ(Read(game + "/shipped.txt"), "b");

    EXPECT_EQ(Call("file_rename", "saved.txt", "renamed.txt").real(), 1.0);
    EXPECT_EQ(Read(save + "/renamed.txt"), "s");
    // The rename above moved the file away, so the old name is now a missing source and the answer
    // is 0.
    EXPECT_EQ(Call("file_rename", "saved.txt", "again.txt").real(), 0.0);

    // Copying answers 0 for success and -1 for failure, unlike deleting and renaming, where 1 is
    // success and 0 failure. The folder copies does not exist yet and is made on the way.
    EXPECT_EQ(Call("file_copy", "shipped.txt", "copies/one.txt").real(), 0.0);
    EXPECT_EQ(Read(save + "/copies/one.txt"), "b");
    EXPECT_EQ(Call("file_copy", "renamed.txt", "renamed.txt").real(), 0.0);
    EXPECT_EQ(Read(save + "/renamed.txt"), "s");  // a copy onto itself keeps the bytes
    EXPECT_EQ(Call("file_copy", "none.txt", "x.txt").real(), -1.0);
    EXPECT_TRUE(Console().ends_with("Unable to open source file none.txt\n"));
    EXPECT_EQ(Call("file_copy", "renamed.txt", "/etc/x.txt").real(), -1.0);
    EXPECT_TRUE(Console().ends_with("Unable to open destination file /etc/x.txt\n"));

    EXPECT_EQ(Call("file_delete", "renamed.txt").real(), 1.0);
    EXPECT_FALSE(Exists(save + "/renamed.txt"));
    EXPECT_EQ(Call("file_delete", "renamed.txt").real(), 0.0);
}

TEST_F(FileSystem, Folders) {
    ASSERT_TRUE(Directory_CreatePath((game + "/levels").c_str()));
    EXPECT_EQ(Call("directory_exists", "levels").real(), 1.0);
    EXPECT_EQ(Call("directory_exists", "saves").real(), 0.0);
    EXPECT_EQ(Call("directory_create", "saves\\slot1").real(), 1.0);
    EXPECT_TRUE(Directory_Exists((save + "/saves/slot1").c_str()));
    EXPECT_EQ(Call("directory_exists", "saves/slot1").real(), 1.0);
    // A folder that already exists counts as success, so scripts may create it again without
    // checking first.
    EXPECT_EQ(Call("directory_create", "saves/slot1").real(), 1.0);
    // The file makes saves a tree with content, so destroying it has to work through the subfolder
    // first.
    Write(save + "/saves/slot1/a.sav", "a");
    Call("directory_destroy", "saves");
    EXPECT_FALSE(Exists(save + "/saves"));
    Call("directory_destroy", "levels");  // shipped folders stay
    EXPECT_TRUE(Exists(game + "/levels"));
}

TEST_F(FileSystem, FindByMaskAndAttributes) {
    Write(save + "/one.sav", "1");
    // The same name is also put into the game folder below; a search must list it once, not twice.
    Write(save + "/both.sav", "s");
    Write(save + "/notes.txt", "n");
    Write(save + "/locked.sav", "l");
    // Without write permission the file counts as read-only, which is attribute 1 in the cases
    // below.
    ASSERT_EQ(chmod((save + "/locked.sav").c_str(), 0444), 0);
    ASSERT_TRUE(Directory_CreatePath((save + "/folder.sav").c_str()));
    Write(game + "/both.sav", "b");
    Write(game + "/shipped.sav", "b");

    // Collects a whole search: first, then next until an empty name, then close. The names are
    // sorted because folders are listed in no fixed order.
    auto all = [](const char* mask, int attributes) {
        std::vector<std::string> names;
        for (std::string n = Call("file_find_first", mask, attributes).text(); !n.empty();
             n = Call("file_find_next").text())
            names.push_back(n);
        Call("file_find_close");
        std::sort(names.begin(), names.end());
        return names;
    };
    using Names = std::vector<std::string>;
    struct Case {
        const char* mask;
        int attributes;
        Names expected;
    };
    // With 0 the search lists files, read-only ones included, but no folders. 16 adds folders, so
    // folder.sav joins the list, and 1 narrows it to read-only files, leaving locked.sav. Masks
    // ignore case, and the question mark stands for one character, so "o?e.*" finds one.sav.
    const Case cases[] = {
        {"*.sav", 0, {"both.sav", "locked.sav", "one.sav", "shipped.sav"}},
        {"*.sav", 16, {"both.sav", "folder.sav", "locked.sav", "one.sav", "shipped.sav"}},
        {"*.sav", 1, {"locked.sav"}},
        {"*.SAV", 0, {"both.sav", "locked.sav", "one.sav", "shipped.sav"}},
        {"o?e.*", 0, {"one.sav"}},
        {"*.*", 0, {"both.sav", "locked.sav", "notes.txt", "one.sav", "shipped.sav"}},
        {"*.none", 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(all(c.mask, c.attributes), c.expected) << c.mask << " " << c.attributes;

    // Past the end the answer stays empty; a new search starts afresh.
    EXPECT_EQ(Call("file_find_first", "one.*", 0).text(), "one.sav");
    EXPECT_EQ(Call("file_find_next").text(), "");
    EXPECT_EQ(Call("file_find_next").text(), "");
    Call("file_find_close");
    EXPECT_EQ(Call("file_find_next").text(), "");

    EXPECT_EQ(Call("file_attributes", "locked.sav", 0).real(), 1.0);
    EXPECT_EQ(Call("file_attributes", "one.sav", 0).real(), 0.0);
    // A missing file gives 0 as well, so this answer alone cannot tell it from a plain file.
    EXPECT_EQ(Call("file_attributes", "none.sav", 0).real(), 0.0);
}

TEST_F(FileSystem, FileNamesAreTakenApart) {
    // A bare name that exists is answered with the folder it was found in, here the game folder;
    // missing.txt, which is in neither folder, gives an empty text.
    Write(game + "/bare.txt", "x");
    struct Case {
        const char* builtin;
        const char* in;
        std::string out;
    };
    // The path form ends in a backslash even after forward slashes: "C:/games/a.txt" gives
    // "C:/games" plus a backslash. The dir form drops the separator, and a doubled one as a whole.
    // An extension starts at the last dot after the last separator, so "a.tar.gz" gives ".gz" and
    // "a.b/c" gives nothing.
    const Case cases[] = {
        {"filename_name", "C:/games/a.txt", "a.txt"},
        {"filename_name", "a.txt", "a.txt"},
        {"filename_name", "dir\\sub\\b.dat", "b.dat"},
        {"filename_path", "C:/games/a.txt", "C:/games\\"},
        {"filename_path", "dir\\sub\\b.dat", "dir\\sub\\"},
        {"filename_path", "bare.txt", game + "\\"},
        {"filename_path", "missing.txt", ""},
        {"filename_dir", "C:/games/a.txt", "C:/games"},
        {"filename_dir", "a//b.txt", "a"},
        {"filename_dir", "bare.txt", game},
        {"filename_dir", "missing.txt", ""},
        {"filename_drive", "C:/games/a.txt", ""},
        {"filename_ext", "a.txt", ".txt"},
        {"filename_ext", "a.tar.gz", ".gz"},
        {"filename_ext", "a.b/c", ""},
        {"filename_ext", "saves.v2\\slot", ""},
        {"filename_ext", "noext", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.builtin, c.in).text(), c.out) << c.builtin << "(" << c.in << ")";

    struct Change {
        const char* path;
        const char* ext;
        const char* out;
    };
    // The dot is added if the new extension lacks it, and an empty extension removes the old one.
    // Dots in folder names are left alone: "saves.v2/slot" becomes "saves.v2/slot.sav".
    const Change changes[] = {
        {"a.txt", ".dat", "a.dat"},
        {"a", "dat", "a.dat"},
        {"a", ".dat", "a.dat"},
        {"a.txt", "", "a"},
        {"a", "", "a"},
        {"saves.v2/slot", ".sav", "saves.v2/slot.sav"},
        {"saves.v2\\slot.old", ".sav", "saves.v2\\slot.sav"},
    };
    for (const Change& c : changes)
        EXPECT_EQ(Call("filename_change_ext", c.path, c.ext).text(), c.out) << c.path << " " << c.ext;
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(FileSystem, FileNamesOfAnObjectAreFatal) {
    for (const char* builtin : {"filename_path", "filename_dir"}) {
        ScriptValue object{};
        object.kind = VALUE_OBJECT;
        filetest::Val result;
        ScriptValue* argv[] = {&object};
        // An object holds no string, so it is passed as a raw value to reach the error path; the
        // result still reads as an empty text.
        Builtin_CallByIndex(nullptr, nullptr, &result.v, 1, fntest::IndexOf(builtin), argv);
        EXPECT_EQ(errors.Take(), std::string("null string passed to ") + builtin);
        EXPECT_EQ(result.text(), "");
    }
}

TEST_F(FileSystem, CommandLineAndEnvironment) {
    // Static, so that the lambdas below can use it without a capture; a lambda with captures would
    // not convert to a plain function pointer.
    static const char* const words[] = {"skarrow", "-game", "my game.win"};
    FileFunctions_SetCommandLine({[]() -> int32_t { return 3; },
                                  [](int32_t i) -> const char* { return i >= 0 && i < 3 ? words[i] : nullptr; },
                                  nullptr});
    EXPECT_EQ(Call("parameter_count").real(), 3.0);
    EXPECT_EQ(Call("parameter_string", 2).text(), "my game.win");
    EXPECT_EQ(Call("parameter_string", -1).text(), "");
    // Valid indexes run from 0 to 2 here. For -1 and 3 the hook returns null, which the script
    // sees as an empty text.
    EXPECT_EQ(Call("parameter_string", 3).text(), "");
    FileFunctions_SetCommandLine({nullptr, nullptr, nullptr});

    setenv("SKARROW_FILE_TEST", "vä lue", 1);
    EXPECT_EQ(Call("environment_get_variable", "SKARROW_FILE_TEST").text(), "vä lue");
    unsetenv("SKARROW_FILE_TEST");
    EXPECT_EQ(Call("environment_get_variable", "SKARROW_FILE_TEST").text(), "");
}

TEST_F(FileSystem, UnzipWritesIntoTheSaveAreaOnly) {
    int error = 0;
    zip_t* zip = zip_open((game + "/pack.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // Unpacked into levels, the third entry would climb one step and land beside that folder.
    const std::pair<const char*, const char*> entries[] = {{"a.txt", "alpha"}, {"sub/b.txt", "beta"}, {"../evil.txt", "no"}};
    for (const auto& [name, text] : entries)
        ASSERT_GE(zip_file_add(zip, name, zip_source_buffer(zip, text, strlen(text), 0), ZIP_FL_ENC_UTF_8), 0);
    // The sources do not copy their text, and closing is what reads it and writes the archive. The
    // literals live long enough, and the archive must be closed before it can be unpacked.
    ASSERT_EQ(zip_close(zip), 0);
    const auto before = Listing(outside);

    // The answer counts all three entries, although evil.txt does not turn up in the save folder.
    EXPECT_EQ(Call("zip_unzip", "pack.zip", "levels").real(), 3.0);
    EXPECT_EQ(Read(save + "/levels/a.txt"), "alpha");
    EXPECT_EQ(Read(save + "/levels/sub/b.txt"), "beta");
    EXPECT_FALSE(Exists(save + "/evil.txt"));
    EXPECT_FALSE(Exists(game + "/levels"));
    // These targets leave the save folder by a relative climb, by an absolute path, and by going
    // down one folder and up two. They are answered with 0.
    for (const std::string& folder : {std::string("../outside"), outside, std::string("a/../../x")})
        EXPECT_EQ(Call("zip_unzip", "pack.zip", folder).real(), 0.0) << folder;
    EXPECT_EQ(Listing(outside), before);
}

}  // namespace
