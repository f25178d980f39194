// The INI built-ins: one INI open at a time, read with defaults, written and deleted in memory,
// and written back to the save area, in the INI text form, only after a change.
#include <sys/stat.h>

#include "Files/Code/Code_Function.h"
#include "tests/function/File_TestSupport.h"

namespace {

using filetest::Call;
using filetest::FileTest;

using IniBuiltins = FileTest;

// Seeds INI files in the save or game folder, drives the built-ins on them and compares the
// answers with the bytes left on disk. Opening loads the text, reads and writes then work on that
// copy in memory, and closing returns the new text and saves it if it changed. The built-ins share
// one open INI, so the order of calls matters: a second open finishes the first, and a read after
// closing finds nothing.
TEST_F(IniBuiltins, ReadsWithDefaults) {
    Write(save + "/cfg.ini", "[video]\nwidth=800 ; the width\nname='big = wide; tall'\n[empty]\n");
    Call("ini_open", "cfg.ini");
    struct Case {
        const char* section;
        const char* key;
        filetest::Val fallback;
        const char* text;
        double number;
    };
    // The third column is the default. A missing key gives it back, and 1.5 turns into "1.50" when
    // read as text but stays 1.5 when read as a real. A key that exists ignores the default even
    // if its text is no number: name read as a real gives 0, not 3.
    Case cases[] = {
        {"video", "width", 3, "800", 800},
        {"video", "name", 3, "big = wide; tall", 0},
        {"video", "height", 3, "3", 3},
        {"video", "height", 1.5, "1.50", 1.5},
        {"video", "height", "text", "text", 0},
        {"Video", "width", 7, "7", 7},  // names are case-sensitive
        {"nowhere", "width", 2, "2", 2},
    };
    for (Case& c : cases) {
        EXPECT_EQ(Call("ini_read_string", c.section, c.key, filetest::Val::Ref(c.fallback.v)).text(), c.text)
            << c.section << "." << c.key;
        // The row with a text default is left out of the real read, so its number is not compared.
        if (Value_Kind(&c.fallback.v) == VALUE_REAL) {
            EXPECT_EQ(Call("ini_read_real", c.section, c.key, c.fallback.real()).real(), c.number) << c.key;
        }
    }
    EXPECT_EQ(Call("ini_key_exists", "video", "width").real(), 1.0);
    EXPECT_EQ(Call("ini_key_exists", "video", "depth").real(), 0.0);
    EXPECT_EQ(Call("ini_section_exists", "empty").real(), 1.0);
    EXPECT_EQ(Call("ini_section_exists", "audio").real(), 0.0);
    // Missing keys and sections are answered with defaults or 0 and are not reported as errors.
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(IniBuiltins, WritesBackInTheTextForm) {
    Write(save + "/cfg.ini", "[a]\nx=1\n[b]\ny=2\nz=3\n");
    Call("ini_open", "cfg.ini");
    Call("ini_write_real", "a", "x", 2);
    Call("ini_write_string", "c", "k", "v=1;2 # not a comment");
    Call("ini_key_delete", "b", "z");
    Call("ini_key_delete", "b", "missing");
    Call("ini_section_delete", "nothing");
    EXPECT_EQ(Read(save + "/cfg.ini"), "[a]\nx=1\n[b]\ny=2\nz=3\n");  // nothing before closing
    const std::string text = Call("ini_close").text();
    // New sections go in front, so c comes before b and a. Saving rewrites the whole file: the
    // untouched y gains quotes too, the real 2 becomes "2.000000" and lines end in CR LF. The
    // deletions of a missing key and a missing section leave no trace.
    const std::string expected = "[c]\r\nk=\"v=1;2 # not a comment\"\r\n[b]\r\ny=\"2\"\r\n[a]\r\nx=\"2.000000\"\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(Read(save + "/cfg.ini"), expected);

    Call("ini_open", "cfg.ini");
    EXPECT_EQ(Call("ini_read_string", "c", "k", "").text(), "v=1;2 # not a comment");
    EXPECT_EQ(Call("ini_read_real", "a", "x", 0).real(), 2.0);
    Call("ini_section_delete", "c");
    // Read and written back, the sections come out in reverse order.
    EXPECT_EQ(Call("ini_close").text(), "[a]\r\nx=\"2.000000\"\r\n[b]\r\ny=\"2\"\r\n");
    EXPECT_EQ(Read(save + "/cfg.ini"), "[a]\r\nx=\"2.000000\"\r\n[b]\r\ny=\"2\"\r\n");
}

TEST_F(IniBuiltins, OneAtATimeAndWrittenOnlyWhenChanged) {
    Write(game + "/shipped.ini", "[s]\nk=1\n");
    Call("ini_open", "shipped.ini");
    EXPECT_EQ(Call("ini_read_real", "s", "k", 0).real(), 1.0);
    Call("ini_open", "other.ini");  // the first, unchanged, is not written
    EXPECT_FALSE(Exists(save + "/shipped.ini"));
    Call("ini_write_string", "o", "k", "v");
    // The shipped INI is loaded again here, so k is back to 1 until the write below changes it.
    Call("ini_open", "shipped.ini");  // the second, changed, is written on replacing it
    EXPECT_EQ(Read(save + "/other.ini"), "[o]\r\nk=\"v\"\r\n");
    Call("ini_write_real", "s", "k", 5);
    Call("ini_close");
    EXPECT_EQ(Read(save + "/shipped.ini"), "[s]\r\nk=\"5.000000\"\r\n");
    EXPECT_EQ(Read(game + "/shipped.ini"), "[s]\nk=1\n");

    // A missing file in a folder: created in the save area, nothing made beside the game.
    Call("ini_open", "sub\\new.ini");
    // The backslash in the name counts as a folder separator, and the folder sub is made when the
    // INI is saved.
    Call("ini_write_string", "a", "b", "c");
    Call("ini_close");
    EXPECT_EQ(Read(save + "/sub/new.ini"), "[a]\r\nb=\"c\"\r\n");
    EXPECT_FALSE(Exists(game + "/sub"));
}

TEST_F(IniBuiltins, FlushWritesAtOnce) {
    Call("ini_open", "flush.ini");
    Call("ini_write_string", "s", "k", "v");
    // This exact section, key and value act as a command: the INI is saved while still open, and
    // the command itself is not stored as a section.
    Call("ini_write_string", "SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW");
    EXPECT_EQ(Read(save + "/flush.ini"), "[s]\r\nk=\"v\"\r\n");
    EXPECT_EQ(Call("ini_section_exists", "SYSTEM_COMMAND").real(), 0.0);
}

TEST_F(IniBuiltins, FromAStringIsNeverWritten) {
    Call("ini_open_from_string", "[s]\nk = 4\n");
    EXPECT_EQ(Call("ini_read_real", "s", "k", 0).real(), 4.0);
    Call("ini_write_string", "s", "j", "x");
    // A new key goes in front of the older ones, so j comes before k, and the spaces around the
    // equals sign in the source are dropped.
    EXPECT_EQ(Call("ini_close").text(), "[s]\r\nj=\"x\"\r\nk=\"4\"\r\n");
    EXPECT_EQ(Listing(save), std::set<std::string>{});
}

TEST_F(IniBuiltins, NothingOpenIsReported) {
    EXPECT_EQ(Call("ini_close").text(), "");
    struct Case {
        const char* builtin;
        int argc;
        const char* message;
    };
    // The two write built-ins report the reading message; the changing message belongs to the two
    // deletions.
    const Case cases[] = {
        {"ini_read_string", 3, "Trying to read from undefined INI file"},
        {"ini_key_exists", 2, "Trying to read from undefined INI file"},
        {"ini_section_exists", 1, "Trying to read from undefined INI file"},
        {"ini_write_string", 3, "Trying to read from undefined INI file"},
        {"ini_write_real", 3, "Trying to read from undefined INI file"},
        {"ini_key_delete", 2, "Trying to change undefined INI file"},
        {"ini_section_delete", 1, "Trying to change undefined INI file"},
    };
    for (const Case& c : cases) {
        if (c.argc == 1) Call(c.builtin, "s");
        if (c.argc == 2) Call(c.builtin, "s", "k");
        if (c.argc == 3) Call(c.builtin, "s", "k", "v");
        EXPECT_EQ(errors.Take(), c.message) << c.builtin;
    }
    // Besides reporting the error, a real read still answers with its default, 7.
    EXPECT_EQ(Call("ini_read_real", "s", "k", 7).real(), 7.0);
    EXPECT_EQ(errors.Take(), "Trying to read from undefined INI file");
}

TEST_F(IniBuiltins, CompiledCodeFormsMatchTheBuiltins) {
    Ini_Open("direct.ini");
    Ini_WriteReal("s", "k", 0.25);
    EXPECT_EQ(Ini_ReadReal("s", "k", 9), 0.25);
    EXPECT_EQ(Ini_ReadReal("s", "none", 9), 9.0);
    // The built-in closes what Ini_Open opened, which shows that both forms work on the same INI.
    Call("ini_close");
    EXPECT_EQ(Read(save + "/direct.ini"), "[s]\r\nk=\"0.250000\"\r\n");
}

}  // namespace
