// Names from a data file's scripts are outside input: a table of hostile names is refused for
// writing and deleting, reads stay inside the save area and the bundle, and a sentinel folder
// beside them is exactly the same afterwards.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "Files/Debug/Debug_Profiler.h"
#include "Files/Function/Function_D3D.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Support/Support_FileSafety.h"
#include "tests/function/File_TestSupport.h"

namespace {

using filetest::Call;
using filetest::FileTest;

class FileSafety : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        Write(save + "/inside.txt", "mine");
        Write(game + "/shipped.txt", "shipped");
        ASSERT_EQ(symlink(outside.c_str(), (save + "/out").c_str()), 0);
        ASSERT_EQ(symlink((outside + "/sentinel.txt").c_str(), (save + "/evil.txt").c_str()), 0);
        ASSERT_EQ(symlink((outside + "/created.txt").c_str(), (save + "/dangling.txt").c_str()), 0);
    }

    std::vector<std::string> HostileNames() const {
        return {
            "../x",
            "..\\x",
            "../outside/sentinel.txt",
            "a/../../b",
            "sub/../inside.txt",
            outside + "/sentinel.txt",
            outside + "/new.txt",
            "/etc/passwd",
            "out/sentinel.txt",
            "out/new.txt",
            "out/sub/new.txt",
            "out",
            "evil.txt",
            "dangling.txt",
            "bad\x01name",
            "line\nbreak",
            "",
        };
    }
};

TEST_F(FileSafety, HostileNamesAreRefusedForWritingAndDeleting) {
    const auto before = Listing(outside);
    const std::string sentinel = outside + "/sentinel.txt";
    for (const std::string& name : HostileNames()) {
        const char* n = name.c_str();
        EXPECT_EQ(Call("file_text_open_write", n).real(), -1.0) << name;
        EXPECT_EQ(Call("file_text_open_append", n).real(), -1.0) << name;
        EXPECT_EQ(Call("file_bin_open", n, 1).real(), -1.0) << name;
        EXPECT_EQ(Call("file_bin_open", n, 2).real(), -1.0) << name;
        EXPECT_EQ(Call("file_delete", n).real(), 0.0) << name;
        EXPECT_EQ(Call("file_rename", "inside.txt", n).real(), 0.0) << name;
        EXPECT_EQ(Call("file_rename", n, "renamed.txt").real(), 0.0) << name;
        EXPECT_EQ(Call("file_copy", "inside.txt", n).real(), -1.0) << name;
        EXPECT_EQ(Call("directory_create", n).real(), 0.0) << name;
        Call("directory_destroy", n);
        Call("file_open_write", n);
        Call("file_write_string", "x");  // a refused open leaves the legacy file closed
        EXPECT_EQ(errors.Take(), "File not opened for writing.") << name;
        Call("file_close");
        Call("ini_open", n);
        Call("ini_write_string", "s", "k", "v");
        Call("ini_close");
        EXPECT_EQ(File_SafeSavePath(n), "") << name;
    }
    errors.Take();
    EXPECT_EQ(Listing(outside), before);
    EXPECT_EQ(Read(sentinel), "keep");
    EXPECT_EQ(Read(save + "/inside.txt"), "mine");
    EXPECT_TRUE(Exists(save + "/evil.txt"));
    EXPECT_FALSE(Exists(game + "/x"));
}

// The writers beside the file handles (models, the PNG writer behind screen_save, surface_save,
// sprite_save and the snapshot command, copies and the legacy file) refuse the same names, and
// a file linked hard from outside is replaced in the save folder, never written through.
TEST_F(FileSafety, OtherWritersRefuseTheSameNames) {
    Graphics3D_RegisterBuiltins();
    const double model = Call("d3d_model_create").real();
    Call("d3d_model_vertex", model, 1, 2, 3);
    const uint8_t pixels[16] = {0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    struct Writer {
        const char* what;
        std::function<void(const char*)> write;
    };
    const Writer writers[] = {
        {"d3d_model_save", [&](const char* n) { Call("d3d_model_save", model, n); }},
        {"PNG writer", [&](const char* n) { write_png_file(n, pixels, 2, 2); }},
        {"file_copy", [&](const char* n) { Call("file_copy", "inside.txt", n); }},
        {"file_open_write",
         [&](const char* n) {
             Call("file_open_write", n);
             Call("file_write_string", "x");
             Call("file_close");
         }},
        {"file_text_open_write",
         [&](const char* n) {
             const double h = Call("file_text_open_write", n).real();
             Call("file_text_write_string", h, "x");
             Call("file_text_close", h);
         }},
    };
    const std::string sentinel = outside + "/sentinel.txt";
    const std::string hard = save + "/hard.txt";
    const auto before = Listing(outside);
    for (const Writer& writer : writers) {
        // Each writer meets the sentinel folder as it was.
        std::filesystem::remove_all(outside);
        Write(sentinel, "keep");
        for (const std::string& name : HostileNames()) writer.write(name.c_str());
        unlink(hard.c_str());
        ASSERT_EQ(link(sentinel.c_str(), hard.c_str()), 0);
        writer.write("hard.txt");
        EXPECT_EQ(Listing(outside), before) << writer.what;
        EXPECT_EQ(Read(sentinel), "keep") << writer.what;
        // The same writer still writes inside.
        unlink((save + "/fine.txt").c_str());
        writer.write("fine.txt");
        EXPECT_TRUE(Exists(save + "/fine.txt")) << writer.what;
    }
    errors.Take();
    EXPECT_FALSE(Exists(game + "/x"));
}

// A profile dump named without a folder goes into the save folder, and never through a link.
TEST_F(FileSafety, AProfileDumpInTheSaveFolderDoesNotFollowLinks) {
    const auto before = Listing(outside);
    for (const char* name : {"evil.txt", "dangling.txt"}) {
        Profiler::Init(name, 0);
        Profiler_WriteDump();
        Profiler_Free();
    }
    EXPECT_EQ(Listing(outside), before);
    EXPECT_EQ(Read(outside + "/sentinel.txt"), "keep");
    Profiler::Init("profile.txt", 0);
    Profiler_WriteDump();
    Profiler_Free();
    EXPECT_NE(Read(save + "/profile.txt"), "");
}

TEST_F(FileSafety, ReadsStayInsideTheSaveAreaAndTheBundle) {
    for (const std::string& name : HostileNames()) {
        if (name == "sub/../inside.txt") continue;  // stays inside, but is refused all the same
        const char* n = name.c_str();
        EXPECT_EQ(Call("file_exists", n).real(), 0.0) << name;
        EXPECT_EQ(Call("file_text_open_read", n).real(), -1.0) << name;
        EXPECT_EQ(Call("file_bin_open", n, 0).real(), -1.0) << name;
        EXPECT_EQ(Call("file_copy", n, "copy.txt").real(), -1.0) << name;
        Call("file_open_read", n);

        Call("file_read_string");
        EXPECT_EQ(errors.Take(), "File not opened for reading.") << name;
    }
    EXPECT_EQ(Call("file_exists", "sub/../inside.txt").real(), 0.0);
    // An INI outside, reached by name or through a link, is never read.
    Write(outside + "/secret.ini", "[s]\nk=1\n");
    ASSERT_EQ(symlink((outside + "/secret.ini").c_str(), (save + "/secret.ini").c_str()), 0);
    for (const std::string& name : {std::string("secret.ini"), std::string("out/secret.ini"),
                                    std::string("../outside/secret.ini"), outside + "/secret.ini"}) {
        Call("ini_open", name);
        EXPECT_NE(Call("ini_read_real", "s", "k", 0).real(), 1.0) << name;
        Call("ini_close");
        EXPECT_EQ(Call("file_text_open_read", name).real(), -1.0) << name;
    }
    errors.Take();
    // Links in the game's folder that lead out are refused as well.
    ASSERT_EQ(symlink((outside + "/sentinel.txt").c_str(), (game + "/shortcut.txt").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (game + "/outdir").c_str()), 0);
    for (const std::string& name : {std::string("shortcut.txt"), std::string("outdir/sentinel.txt"), game + "/shortcut.txt"}) {
        EXPECT_EQ(Call("file_exists", name).real(), 0.0) << name;
        EXPECT_EQ(Call("file_text_open_read", name).real(), -1.0) << name;
        EXPECT_EQ(Call("file_bin_open", name, 0).real(), -1.0) << name;
    }
    EXPECT_EQ(Call("directory_exists", "outdir").real(), 0.0);
    // Searches do not list folders outside either, through a link or by name.
    for (const std::string& mask :
         {std::string("out/*"), std::string("outdir/*"), std::string("../outside/*"), outside + "/*", std::string("/etc/*")})
        EXPECT_EQ(Call("file_find_first", mask, 0).text(), "") << mask;
    EXPECT_FALSE(Exists(save + "/copy.txt"));
    // The allowed places still read.
    EXPECT_EQ(Call("file_exists", "inside.txt").real(), 1.0);
    EXPECT_EQ(Call("file_exists", "shipped.txt").real(), 1.0);
    EXPECT_EQ(Call("file_exists", (game + "/shipped.txt").c_str()).real(), 1.0);
    EXPECT_EQ(Call("file_exists", "dir\\..\\x").real(), 0.0);
}

TEST_F(FileSafety, ANulCutsTheNameBeforeItCanLeave) {
    const auto before = Listing(outside);
    const std::string name("cut.txt\0/../../x", 16);
    const double h = Call("file_text_open_write", name).real();
    Call("file_text_write_string", h, "ok");
    Call("file_text_close", h);
    EXPECT_EQ(Read(save + "/cut.txt"), "ok");
    EXPECT_EQ(Listing(outside), before);
}

TEST_F(FileSafety, TreeDeletionStaysInsideAndNeverFollowsLinks) {
    const auto before = Listing(outside);
    Write(save + "/tree/a/b.txt", "b");
    Write(save + "/tree/c.txt", "c");
    ASSERT_EQ(symlink(outside.c_str(), (save + "/tree/a/link").c_str()), 0);
    ASSERT_EQ(chmod((save + "/tree/c.txt").c_str(), 0444), 0);
    Call("directory_destroy", "tree");
    EXPECT_FALSE(Exists(save + "/tree"));
    EXPECT_EQ(Listing(outside), before);

    // Neither the save folder itself nor anything beside it goes.
    Call("directory_destroy", ".");
    Call("directory_destroy", save.c_str());
    EXPECT_TRUE(Exists(save + "/inside.txt"));
}

TEST_F(FileSafety, PathsPickedInASaveDialogMayBeWritten) {
    const std::string picked = outside + "/picked.txt";
    PathList_Add(PathList::AllowedWrite, picked.c_str(), false);
    const double h = Call("file_text_open_write", picked.c_str()).real();
    Call("file_text_write_string", h, "chosen");
    Call("file_text_close", h);
    PathList_Clear(PathList::AllowedWrite);
    EXPECT_EQ(Read(picked), "chosen");
}

}  // namespace
