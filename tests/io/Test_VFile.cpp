// Files held whole in memory: read whole when opened, written back whole into the save area
// when a writing handle is closed, and nothing in between.
#include <gtest/gtest.h>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/IO/IO_VFile.h"
#include "Files/Support/LoadSave.h"
#include "tests/support/GameFolders.h"
#include "tests/support/TestProcess.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

class VFiles : public ::testing::Test {
protected:
    std::string Bytes(VFile* f) { return std::string(reinterpret_cast<char*>(f->buffer->data), size_t(VFile_Size(f))); }

    testsupport::GameFolders m_folders;
    const std::string& m_game = m_folders.game;
    const std::string& m_save = m_folders.save;
};

TEST_F(VFiles, WrittenWholeOnCloseAndReadBack) {
    VFile* out = VFile_Open("round.bin", "wb");
    ASSERT_NE(out, nullptr);
    const std::string bytes("\x00\x01\xfe\xff zero", 9);
    EXPECT_EQ(VFile_Write(bytes.data(), 1, int32_t(bytes.size()), out), 9);
    EXPECT_FALSE(LoadSave_SaveFileExists("round.bin"));
    VFile_Close(out);
    EXPECT_EQ(ReadFile(m_save + "round.bin"), bytes);

    VFile* in = VFile_Open("round.bin", "rb");
    ASSERT_NE(in, nullptr);
    char back[9];
    EXPECT_EQ(VFile_Read(back, 1, 9, in), 9);
    EXPECT_EQ(std::string(back, 9), bytes);
    EXPECT_TRUE(VFile_Eof(in));
    EXPECT_EQ(VFile_ReadByte(in), -1);
    EXPECT_EQ(VFile_Tell(in), 10);  // still moves on
    VFile_Close(in);
    EXPECT_EQ(VFile_Open("absent.bin", "rb"), nullptr);
}

TEST_F(VFiles, ModesAndTheOrderOfPlaces) {
    WriteFile(m_game + "/both.txt", "bundle");
    Directory_CreatePath(m_save.c_str());
    WriteFile(m_save + "both.txt", "save");
    VFile* f = VFile_Open("both.txt", "rb");
    EXPECT_EQ(Bytes(f), "bundle");  // this layer reads the bundle first
    VFile_Close(f);

    VFile* a = VFile_Open("log.txt", "a+");  // missing: as "w"
    VFile_WriteText(a, "one\n");
    VFile_Close(a);
    a = VFile_Open("log.txt", "a+");
    EXPECT_EQ(VFile_Tell(a), 5);
    VFile_WriteText(a, "\ntwo\r\n");
    VFile_Close(a);
    EXPECT_EQ(ReadFile(m_save + "log.txt"), "one\r\n\r\ntwo\r\n");

    VFile* w = VFile_Open("log.txt", "w");
    EXPECT_EQ(VFile_Size(w), 0);
    VFile_Close(w);
    EXPECT_EQ(ReadFile(m_save + "log.txt"), "");
}

TEST_F(VFiles, TextModeSkipsTheByteOrderMark) {
    WriteFile(m_game + "/bom.txt", "\xEF\xBB\xBFhi 2.5");
    VFile* text = VFile_Open("bom.txt", "rt");
    EXPECT_EQ(VFile_ReadByte(text), 'h');
    double value = 0;
    VFile_ReadByte(text);
    EXPECT_TRUE(VFile_ReadReal(text, &value));
    EXPECT_EQ(value, 2.5);
    EXPECT_FALSE(VFile_ReadReal(text, &value));
    EXPECT_EQ(value, 0.0);
    VFile_Close(text);
    VFile* binary = VFile_Open("bom.txt", "rb");
    EXPECT_EQ(VFile_ReadByte(binary), 0xEF);
    VFile_Close(binary);
}

TEST_F(VFiles, MemoryHandlesNeverWrite) {
    VFile* f = VFile_OpenMemory("a\r\nb", 4);
    EXPECT_FALSE(VFile_Eoln(f));
    VFile_ReadByte(f);
    EXPECT_TRUE(VFile_Eoln(f));
    EXPECT_EQ(VFile_Seek(f, 0, 2), 4);
    EXPECT_EQ(VFile_Seek(f, 1, 7), 4);  // an unknown origin does not move
    VFile_Close(f);
    EXPECT_FALSE(Directory_Exists(m_save.c_str()));
}

TEST_F(VFiles, ByteAtATimeWritesOfALargeFile) {
    // A megabyte written a byte at a time, as file_bin_write_byte does: the block grows by
    // doubling, so this takes well under a second instead of copying the file once per byte.
    VFile* out = VFile_Open("big.bin", "wb");
    constexpr int32_t kSize = 1 << 20;
    for (int32_t i = 0; i < kSize; ++i) {
        const uint8_t byte = uint8_t(i * 7);
        ASSERT_EQ(VFile_Write(&byte, 1, 1, out), 1);
    }
    EXPECT_EQ(VFile_Size(out), kSize);
    EXPECT_EQ(VFile_Seek(out, 0, 2), kSize);
    EXPECT_TRUE(VFile_Eof(out));
    VFile_Seek(out, kSize + 2, 0);  // past the end: the gap reads as zeros
    const uint8_t last = 9;
    VFile_Write(&last, 1, 1, out);
    VFile_Close(out);
    const std::string bytes = ReadFile(m_save + "big.bin");
    ASSERT_EQ(bytes.size(), size_t(kSize) + 3);
    EXPECT_EQ(uint8_t(bytes[12345]), uint8_t(12345 * 7));
    EXPECT_EQ(bytes.substr(kSize), std::string("\0\0\x09", 3));
}

}  // namespace
