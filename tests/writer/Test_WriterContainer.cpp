// The container: FORM, chunk headers and order, strings, references, raw and malformed chunks.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/writer/FileView.h"
#include "tools/writer/DataWriter.h"

using Writer::CGameDataWriter;

// With nothing added there is no STRG chunk either, so the output is the 8-byte FORM header alone.
// Its size word counts what follows those 8 bytes, hence 0.
TEST(WriterContainer, EmptyWriterGivesBareForm) {
    CGameDataWriter file;
    const std::vector<uint8_t> bytes = file.Build();
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'F', 'O', 'R', 'M', 0, 0, 0, 0}));
}

TEST(WriterContainer, FormSizeAndChunkHeadersTileTheFile) {
    CGameDataWriter file;
    file.Header();
    file.Options();
    file.Scripts().Add("scr_a");
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    EXPECT_EQ(v.Tag(0), "FORM");
    EXPECT_EQ(v.U32(4), bytes.size() - 8);
    // Chunks follow each other directly and end exactly at the end of the file.
    size_t at = 8;
    // The variable at holds the place where the next chunk header must stand. A payload starts 8
    // bytes after it (tag and size word), so a gap, an overlap or padding left out of a size word
    // breaks the walk at that chunk.
    for (const FileView::Chunk& c : v.Chunks()) {
        EXPECT_EQ(c.payload, at + 8) << c.tag;
        at = c.payload + c.size;
    }
    EXPECT_EQ(at, bytes.size());
    // STRG is expected though the test never asks for it: the writer adds it once there are other
    // chunks.
    EXPECT_EQ(v.Tags(), (std::vector<std::string>{"GEN8", "OPTN", "SCPT", "STRG"}));
    // ChunkOffset gives the place of the chunk's tag, not of its payload, so the first chunk is at
    // 8, right after the FORM header. For a chunk that is not in the file it gives 0, which no
    // chunk can have because FORM stands there.
    EXPECT_EQ(file.ChunkOffset("GEN8"), 8u);
    EXPECT_EQ(file.ChunkOffset("OPTN"), v.Find("OPTN").payload - 8);
    EXPECT_EQ(file.ChunkOffset("ROOM"), 0u);
}

TEST(WriterContainer, ChunksComeInFileOrderWhateverTheCallOrder) {
    CGameDataWriter file;
    // The calls run in nearly the reverse of the expected order, so a writer that put chunks out
    // as they were requested would fail. STRG is again not requested, yet must come between FUNC
    // and EMBI.
    file.Audio().Add();
    file.Textures().Add();
    file.EmbeddedImages().Add();
    file.TexturePageEntries().Add();
    for (const char* tag : {"FUNC", "VARI", "CODE", "DAFL"}) file.AddChunk(tag);
    file.Rooms().Add();
    file.Objects().Add();
    file.Timelines().Add();
    file.Fonts().Add();
    file.Shaders().Add();
    file.GlobalCode();
    file.Scripts().Add();
    file.Paths().Add();
    file.Backgrounds().Add();
    file.Sprites().Add();
    file.AudioGroups().Add();
    file.Sounds().Add();
    file.Extensions().Add();
    file.Languages();
    file.Options();
    file.Header();
    const std::vector<uint8_t> bytes = file.Build();
    EXPECT_EQ(FileView{bytes}.Tags(),
              (std::vector<std::string>{"GEN8", "OPTN", "LANG", "EXTN", "SOND", "AGRP", "SPRT", "BGND", "PATH",
                                        "SCPT", "GLOB", "SHDR", "FONT", "TMLN", "OBJT", "ROOM", "DAFL", "TPAG",
                                        "CODE", "VARI", "FUNC", "STRG", "EMBI", "TXTR", "AUDO"}));
}

TEST(WriterContainer, AddChunkWritesEmptyForms) {
    CGameDataWriter file;
    for (const char* tag : {"CODE", "VARI", "FUNC", "DAFL", "SPRT", "GLOB", "STRG", "AUDO"}) file.AddChunk(tag);
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    struct Case {
        const char* tag;
        uint32_t size;
    };
    // A chunk without content takes one of two forms. DAFL, CODE, VARI and FUNC have no payload at
    // all, while SPRT, GLOB, STRG and AUDO still carry one zero word, which gives size 4.
    for (const Case& c : {Case{"DAFL", 0}, Case{"CODE", 0}, Case{"VARI", 0}, Case{"FUNC", 0}, Case{"SPRT", 4},
                          Case{"GLOB", 4}, Case{"STRG", 4}, Case{"AUDO", 4}}) {
        EXPECT_EQ(v.Find(c.tag).size, c.size) << c.tag;
        // With size 0 there is no payload word to read; the same offset would already belong to
        // whatever follows the chunk.
        if (c.size == 4) {
            EXPECT_EQ(v.U32(v.Find(c.tag).payload), 0u) << c.tag;
        }
    }
    // AddChunk takes just the tags it knows: ABCD has the right length and is still refused.
    // Chunks with free tags go through AddRawChunk or AddCustomChunk.
    EXPECT_THROW(file.AddChunk("ABCD"), std::invalid_argument);
    EXPECT_THROW(file.AddChunk("GEN"), std::invalid_argument);
}

TEST(WriterContainer, StringsArePooledIntoStrg) {
    CGameDataWriter file;
    // configName is set first, yet "same" leads the pool below. First use means the order in which
    // fields are written, and fileName (offset 4) comes before configName (offset 8) in GEN8.
    file.Header().configName = "Default";
    file.Header().fileName = "same";
    file.Header().projectName = "same";
    file.Header().displayName = "";
    file.Scripts().Add("same");
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const FileView::Chunk gen8 = v.Find("GEN8"), strg = v.Find("STRG");

    // One entry per distinct text, in order of first use.
    ASSERT_EQ(v.U32(strg.payload), 3u);
    // The words after the count point at the length words in STRG. The characters start 4 bytes
    // later, which is why 4 is added before a text is read.
    const uint32_t lengthWords[] = {v.U32(strg.payload + 4), v.U32(strg.payload + 8), v.U32(strg.payload + 12)};
    EXPECT_EQ(v.Str(lengthWords[0] + 4), "same");
    EXPECT_EQ(v.Str(lengthWords[1] + 4), "Default");
    EXPECT_EQ(v.Str(lengthWords[2] + 4), "");
    for (uint32_t word : lengthWords) {
        EXPECT_GE(word, strg.payload);
        EXPECT_EQ(word % 4, 0u);
    }

    // References point at the first character; the length word stands before it, a NUL after it.
    EXPECT_EQ(v.U32(gen8.payload + 4), lengthWords[0] + 4);
    EXPECT_EQ(v.U32(gen8.payload + 40), lengthWords[0] + 4);
    EXPECT_EQ(v.U32(v.Record("SCPT", 0)), lengthWords[0] + 4);
    const uint32_t defaultRef = v.U32(gen8.payload + 8);
    EXPECT_EQ(v.U32(defaultRef - 4), 7u);
    // The range covers 8 bytes, the 7 characters and the closing NUL. The expected string needs
    // its explicit length, or it would end before that NUL.
    EXPECT_EQ(std::string(bytes.begin() + defaultRef, bytes.begin() + defaultRef + 8), std::string("Default\0", 8));
    // An empty text is a real entry with length 0, so displayName has a valid reference. That
    // differs from an absent text, whose reference is 0.
    EXPECT_EQ(v.U32(v.U32(gen8.payload + 100) - 4), 0u);
    // StringOffset gives the place of the first character, the same value that references hold,
    // and 0 for a text the file does not contain.
    EXPECT_EQ(file.StringOffset("Default"), defaultRef);
    EXPECT_EQ(file.StringOffset("missing"), 0u);
}

TEST(WriterContainer, AbsentTextIsReferenceZero) {
    CGameDataWriter file;
    // std::nullopt stands for no text at all. It must give a zero word and not a reference to a
    // pooled empty string.
    file.Header().fileName = std::nullopt;
    file.Scripts().Add().name = std::nullopt;
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    EXPECT_EQ(v.U32(v.Find("GEN8").payload + 4), 0u);
    EXPECT_EQ(v.U32(v.Record("SCPT", 0)), 0u);
}

TEST(WriterContainer, EmptySlotKeepsItsIndex) {
    CGameDataWriter file;
    file.Scripts().Add("scr_a");
    file.Scripts().AddEmpty();
    file.Scripts().Add("scr_c");
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const FileView::Chunk scpt = v.Find("SCPT");
    ASSERT_EQ(v.U32(scpt.payload), 3u);
    // The references start after the count, so slot 1 is at 4 + 4 * 1 = 8. An empty slot is
    // counted but has reference 0 and no record, and the scripts after it keep their indexes.
    EXPECT_EQ(v.U32(scpt.payload + 8), 0u);
    EXPECT_EQ(v.StrAt(v.Record("SCPT", 2)), "scr_c");
    EXPECT_EQ(v.I32(v.Record("SCPT", 2) + 4), 2);  // a script's code index defaults to its index
    EXPECT_EQ(file.RecordOffset("SCPT", 0), v.Record("SCPT", 0));
    EXPECT_EQ(file.RecordOffset("SCPT", 1), 0u);
    EXPECT_EQ(file.RecordOffset("SCPT", 2), v.Record("SCPT", 2));
}

TEST(WriterContainer, ForwardReferenceToTexturePageEntry) {
    CGameDataWriter file;
    file.AddEntry(0, 0, 0, 8, 8);
    file.AddEntry(0, 8, 0, 8, 8);
    // Frames are indexes into the texture page entries, and -1 means no entry. SPRT is written
    // before TPAG, so the addresses of the entries are not yet fixed when the sprite record is
    // laid out and have to be filled in later.
    file.Sprites().Add().frames = {1, -1, 0};
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t sprite = v.Record("SPRT", 0);
    EXPECT_LT(sprite, v.Find("TPAG").payload);
    // The frame references begin at 60, after the frame count at 56, and keep the order of the
    // list: entry 1, then 0 for the -1, then entry 0.
    EXPECT_EQ(v.U32(sprite + 60), v.Record("TPAG", 1));
    EXPECT_EQ(v.U32(sprite + 64), 0u);
    EXPECT_EQ(v.U32(sprite + 68), v.Record("TPAG", 0));
    EXPECT_EQ(file.RecordOffset("TPAG", 1), v.Record("TPAG", 1));
}

TEST(WriterContainer, InvalidInputThrows) {
    {
        CGameDataWriter file;
        file.Sprites().Add().frames = {0};  // no entry 0
        EXPECT_THROW(file.Build(), std::invalid_argument);
    }
    {
        CGameDataWriter file;
        // The index is a plain field and is checked in Build, against the entries present by then.
        // One entry is added afterwards, so index 0 would pass and 3 is out of range.
        file.Backgrounds().Add().entry = 3;
        file.AddEntry(0, 0, 0, 1, 1);
        EXPECT_THROW(file.Build(), std::invalid_argument);
    }
    {
        CGameDataWriter file;
        // The tag length is checked in the call itself, without waiting for Build.
        EXPECT_THROW(file.AddRawChunk("TOOLONG", {}), std::invalid_argument);
    }
}

TEST(WriterContainer, RawChunksGoLastOrBeforeATag) {
    CGameDataWriter file;
    file.Header();
    file.Rooms().Add();
    file.AddRawChunk("ABCD", {1, 2, 3});
    // The third argument names the chunk to stand in front of. Without it, or when that chunk is
    // not in the file as with NONE, the raw chunk goes to the end, even after STRG, in the order
    // of the calls.
    file.AddRawChunk("WXYZ", {9}, "ROOM");
    file.AddRawChunk("LAST", {}, "NONE");
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    EXPECT_EQ(v.Tags(), (std::vector<std::string>{"GEN8", "WXYZ", "ROOM", "STRG", "ABCD", "LAST"}));
    const FileView::Chunk raw = v.Find("ABCD");
    // The payload keeps its 3 bytes: the size word is not rounded up to a whole word.
    EXPECT_EQ(raw.size, 3u);
    EXPECT_EQ(v.U8(raw.payload + 2), 3);
    EXPECT_EQ(v.Find("LAST").size, 0u);
}

TEST(WriterContainer, CustomChunkUsesLabelsAndStrings) {
    CGameDataWriter file;
    uint32_t targetAt = 0;
    file.AddCustomChunk("TEST", [&](Writer::CChunkWriter& w) {
        // The label is referred to before its place is known. Bind fixes the place, and the word
        // written by Ref must then hold the offset from the start of the file, not from the start
        // of the chunk.
        const Writer::Label target = w.NewLabel();
        w.Ref(target);
        w.String(std::string("custom"));
        w.U8(0xEE);
        // Align works on the offset in the file, while Position counts from the start of the
        // payload. The check below therefore adds c.payload before it takes the remainder by 16.
        w.Align(16);
        targetAt = w.Position();
        w.Bind(target);
        w.I32(-5);
        // The patch offset counts from the start of the payload. Ref took bytes 0 to 3 and String
        // bytes 4 to 7, so offset 8 overwrites the 0xEE byte and the three padding bytes after it.
        w.PatchU32(8, 0x11223344);
    });
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const FileView::Chunk c = v.Find("TEST");
    EXPECT_EQ(c.size, targetAt + 4);
    EXPECT_EQ((c.payload + targetAt) % 16, 0u);
    EXPECT_EQ(v.U32(c.payload), c.payload + targetAt);
    EXPECT_EQ(v.I32(c.payload + targetAt), -5);
    EXPECT_EQ(v.StrAt(c.payload + 4), "custom");
    EXPECT_EQ(v.U32(c.payload + 8), 0x11223344u);
}

TEST(WriterContainer, SizeOverridesCorruptOnlyTheSizeWords) {
    CGameDataWriter file;
    file.Header();
    file.Options();
    const std::vector<uint8_t> good = file.Build();
    // The false size changes the written word alone. Layout still goes by the real sizes, so the
    // chunks after OPTN stay where they were and the total length is the same.
    file.OverrideChunkSize("OPTN", 0x7FFFFFF0);
    file.OverrideFormSize(uint32_t(good.size()));  // one more than it should be
    const std::vector<uint8_t> bad = file.Build();
    ASSERT_EQ(bad.size(), good.size());
    const FileView v{bad};
    EXPECT_EQ(v.U32(4), good.size());
    // The position comes from the writer and not from a search through the bytes, because the size
    // words in the bytes are now false.
    const uint32_t optn = file.ChunkOffset("OPTN");
    EXPECT_EQ(v.U32(optn + 4), 0x7FFFFFF0u);
    // Leaves out bytes 4 to 7, the FORM size, and the four bytes after the OPTN tag. All the
    // others must match the first build.
    for (size_t i = 0; i < good.size(); ++i)
        if ((i < 4 || i >= 8) && (i < optn + 4 || i >= optn + 8)) {
            ASSERT_EQ(bad[i], good[i]) << i;
        }
}

TEST(WriterContainer, BuildIsRepeatableAndWriteFileWritesTheSameBytes) {
    CGameDataWriter file;
    file.Header();
    // The instance gets no id, so Build has to number it. The second Build gives equal bytes only
    // if the numbers handed out by the first do not count as given ids.
    file.Rooms().Add().AddInstance(0, 1, 2);
    const std::vector<uint8_t> first = file.Build();
    EXPECT_EQ(file.Build(), first);

    const std::string path = testing::TempDir() + "writer_container.win";
    ASSERT_TRUE(file.WriteFile(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration. Binary mode above matters too, since text mode would translate line
    // ends on Windows.
    const std::vector<uint8_t> read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(read, first);
    std::remove(path.c_str());
    // A path that cannot be opened is reported by the result false, not by an exception, and the
    // folders are not created.
    EXPECT_FALSE(file.WriteFile(testing::TempDir() + "no/such/folder/data.win"));
}
