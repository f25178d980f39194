// The INI document: parsing rules, look-ups, edits and the text form written back.
#include <gtest/gtest.h>
#include <unistd.h>

#include "Files/Support/IniFile.h"
#include "Files/Code/Code_Header.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Files/Support/Support_Paths.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestIsolation.h"

namespace {

// The caller owns the block that ToText returns, so the text is copied into a string before the
// block is freed.
std::string TextForm(IniFile& ini) {
    char* text = ini.ToText();
    std::string s = text;
    MemoryManager_Free(text);
    return s;
}

std::string Read(const char* text, const char* section, const char* key) {
    IniFile ini;
    ini.SetText(text);
    IniKey* k = ini.FindKey(section, key);
    return k ? std::string(k->value) : std::string("<none>");
}

TEST(IniFile, ValuesAsTheRulesReadThem) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* value;
    };
    // Some pairs of cases differ in one detail. An empty value drops the key when a line break
    // follows, but at the very end of the text it is stored as "". A comment sign ends a bare
    // value but is kept inside quotes, and whatever follows the closing quote is ignored. Section
    // names are matched by case, a repeated section answers with its later value, and a line
    // without "=" becomes the front of the next key's name.
    const Case cases[] = {
        {"[s]\nk = red apple   ; comment\n", "s", "k", "red apple"},
        {"[s]\nk=\"a;b # c\" more words\n", "s", "k", "a;b # c"},
        {"[s]\nk='single' rest\n", "s", "k", "single"},
        {"[s]\nk=\"open to the end\n", "s", "k", "open to the end"},
        {"[s]\nk=\nnext=1\n", "s", "k", "<none>"},
        {"[s]\nk=", "s", "k", ""},
        {"[s]\n; comment\nk=v\n", "s", "k", "v"},
        {"[s]\r\n# comment\r\nk=v\r\n", "s", "k", "v"},
        {"[s]\nk=v # trailing\n", "s", "k", "v"},
        {"[s]\nk\t =\tv\t\n", "s", "k", "v"},
        {"\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
        {"k=before\n[s]\nk=v\n", "s", "k", "v"},
        {"[s]\nk=1\n[s]\nk=2\n", "s", "k", "2"},
        {"[S]\nk=v\n", "s", "k", "<none>"},
        {"[s]\nk=v\n[broken\nx=1\n", "s", "k", "v"},
        {"[s]\nk=v\nnokey\nafter=3\n", "s", "nokey\nafter", "3"},
        {"[a b]\nk=v\n", "a b", "k", "v"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text, c.section, c.key), c.value) << c.text;
}

TEST(IniFile, AKeyWhoseValueStartsOnTheNextLineIsDropped) {
    IniFile ini;
    ini.SetText("[s]\nk=\nv\nother=2\n");
    EXPECT_EQ(ini.FindKey("s", "k"), nullptr);
    // The scan goes on where the skip stopped: the next line becomes the front of a key name.
    EXPECT_STREQ(ini.ReadString("s", "v\nother", "none"), "2");
}

TEST(IniFile, TheTextFormReversesSectionsAndQuotesValues) {
    IniFile ini;
    ini.SetText("[A]\nx=1\n[B]\ny=2\nz=3\n");
    // Keys within a section come out last first as well, z before y, and lines end in \r\n
    // although the input used \n alone.
    EXPECT_EQ(TextForm(ini), "[B]\r\nz=\"3\"\r\ny=\"2\"\r\n[A]\r\nx=\"1\"\r\n");
}

TEST(IniFile, EditsAndDeletes) {
    IniFile ini;
    ini.SetText("[s]\nk=1\n");
    // Loading a text does not count as a change.
    EXPECT_FALSE(ini.Changed());
    EXPECT_TRUE(ini.WriteString("s", "k", "2"));
    // Writing to a section that does not exist creates it, and a null value is stored as an empty
    // text. That is why the read below gives "" and not the default "x".
    EXPECT_TRUE(ini.WriteString("new", "n", nullptr));
    EXPECT_STREQ(ini.ReadString("new", "n", "x"), "");
    EXPECT_EQ(ini.ReadInt("s", "k", 0), 2);
    EXPECT_EQ(ini.ReadInt("s", "missing", 7), 7);
    EXPECT_FALSE(ini.WriteString(nullptr, "k", "v"));
    EXPECT_TRUE(ini.DeleteKey("s", "k"));
    EXPECT_FALSE(ini.DeleteKey("s", "k"));
    EXPECT_TRUE(ini.DeleteSection("new"));
    EXPECT_FALSE(ini.DeleteSection("new"));
    // Deleting the last key leaves its section in place, so the header is still written.
    EXPECT_EQ(TextForm(ini), "[s]\r\n");
    // Producing the text form above leaves the document counted as unchanged, in spite of the
    // edits before it.
    EXPECT_FALSE(ini.Changed());
    // Anything under SYSTEM_COMMAND other than the flush stores nothing.
    EXPECT_TRUE(ini.WriteString("SYSTEM_COMMAND", "other", "1"));
    EXPECT_EQ(ini.FindSection("SYSTEM_COMMAND"), nullptr);
}

TEST(IniFile, AValueWithAQuoteIsWrittenUnescapedAndReadsBackCut) {
    IniFile ini;
    ini.SetText("[s]\n");
    ini.WriteString("s", "k", "a\"b");
    const std::string text = TextForm(ini);
    EXPECT_EQ(text, "[s]\r\nk=\"a\"b\"\r\n");
    EXPECT_EQ(Read(text.c_str(), "s", "k"), "a");
}

TEST(IniFile, FilesAreReadFromTheBundleAndWrittenToTheSaveArea) {
    testsupport::TempDir dir;
    test::ScopedWorkingFolder folder(dir.Path());
    // The relative file names below depend on the folder change, so the test stops here if it
    // failed rather than work in whatever folder it was started from.
    ASSERT_TRUE(folder.Changed());
    // This puts the save area inside the temporary folder, at data/inigame once the project name
    // is set.
    test::ScopedEnv data("XDG_DATA_HOME", dir.File("data").c_str());
    Header_SetProjectName("inigame");
    SavePrePend_Set("");

    testsupport::WriteFile(dir.File("settings.ini"), "[video]\nwidth=800\n");
    {
        IniFile ini("settings.ini", true);
        EXPECT_EQ(ini.ReadInt("video", "width", 0), 800);
        ini.WriteString("video", "height", "600");
        MemoryManager_Free(ini.ToText());
    }
    // The document was read from the working folder, but its changed form lands in the save area.
    // The new key height stands in front of width.
    EXPECT_EQ(testsupport::ReadFile(dir.File("data/inigame/settings.ini")),
              "[video]\r\nheight=\"600\"\r\nwidth=\"800\"\r\n");
    {
        // The save area comes first when both have the file.
        IniFile ini("settings.ini", true);
        // Only the saved copy has a height, so finding 600 proves that it was read and not the
        // file in the working folder.
        EXPECT_EQ(ini.ReadInt("video", "height", 0), 600);
        // The flush writes even without another change.
        ini.WriteString("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW");
        EXPECT_FALSE(ini.Changed());
    }
    {
        IniFile missing("sub/none.ini", true);
        // A file that does not exist gives a document without sections, which can still be edited
        // and written.
        EXPECT_EQ(missing.Sections(), nullptr);
        missing.WriteString("a", "b", "c");
        MemoryManager_Free(missing.ToText());
    }
    // Nothing in the test makes the folder sub, so the write has to create it inside the save
    // area.
    EXPECT_EQ(testsupport::ReadFile(dir.File("data/inigame/sub/none.ini")), "[a]\r\nb=\"c\"\r\n");

    // A document made from a text is never written.
    IniFile fromText;
    fromText.SetText("[x]\n");
    fromText.WriteString("x", "y", "z");
    EXPECT_EQ(TextForm(fromText), "[x]\r\ny=\"z\"\r\n");

    EXPECT_FALSE(Directory_Exists(dir.File("sub").c_str()));  // nothing is made beside the game
    SavePrePend_Set("");
}

}  // namespace
