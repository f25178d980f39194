/*
 * Exercises Command_Unzip against archives built on the spot with libzip in a temporary directory.
 * Two tests run the command in a child process that first changes into that directory and prints
 * the result; the parent then compares the printed text and the files left under out. An archive
 * must be closed before the child starts, because libzip writes the file in zip_close.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Run/Run_Command.h"
#include "tests/support/TestProcess.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunInChild;
using testsupport::TempDir;

// A zip archive holding the given entries (name, text).
void MakeArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, text] : entries) {
        // The final 0 leaves the buffer with the caller: libzip keeps a pointer to the text and
        // reads it in zip_close, so the entries must stay alive until then.
        zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    ASSERT_EQ(zip_close(zip), 0);
}

TEST(Unzip, EveryEntryIsWrittenAndOnlyTheFirstNamesAreReturned) {
    TempDir dir;
    const std::string archive = dir.File("pack.zip");
    MakeArchive(archive, {{"a.txt", "alpha"}, {"sub/b.txt", "beta"}, {"c.txt", "gamma"}, {"../evil.txt", "no"}});
    auto child = RunInChild([&] {
        if (chdir(dir.Path().c_str()) != 0) _exit(90);
        Console_SetHeadless(true);
        char names[2][64] = {};
        // There is room for 2 names of 64 bytes, passed as one flat block, while the returned
        // count still covers the 4 entries.
        const int32_t n = Command_Unzip(archive.c_str(), "out", 2, 64, &names[0][0]);
        printf("%d|%s|%s\n", n, names[0], names[1]);
    });
    ASSERT_EQ(child.ExitCode(), 0);
    EXPECT_EQ(child.out, "4|out/a.txt|out/sub/b.txt\n");
    EXPECT_EQ(ReadFile(dir.File("out/a.txt")), "alpha");
    EXPECT_EQ(ReadFile(dir.File("out/sub/b.txt")), "beta");
    EXPECT_EQ(ReadFile(dir.File("out/c.txt")), "gamma");
    // Seen from out, ../evil.txt resolves to evil.txt in the temporary directory, hence this path.
    EXPECT_EQ(ReadFile(dir.File("evil.txt")), "") << "an entry never leaves its folder";
}

// An archive of a few hundred bytes whose entry claims 2 GB: what is written is what really
// inflates, and the claim is never made into memory or into the file.
TEST(Unzip, AnEntryClaimingMoreThanItHoldsWritesWhatItHolds) {
    TempDir dir;
    const std::string archive = dir.File("liar.zip");
    const std::string text = std::string(1000, 'z') + "end";
    MakeArchive(archive, {{"big.bin", text}});
    std::string bytes = ReadFile(archive);
    // The uncompressed size in the local header (offset 22) and in the central directory (24).
    const uint32_t claim = 0x7FFF0000;
    int patched = 0;
    for (const auto& [signature, at] : {std::pair<std::string, size_t>{"PK\x03\x04", 22}, {"PK\x01\x02", 24}}) {
        const size_t header = bytes.find(signature);
        ASSERT_NE(header, std::string::npos);
        // Zip sizes are little-endian, so i = 0 to 3 writes 00 00 FF 7F. With one entry in the
        // archive, the first match of the signature is the header wanted.
        for (int i = 0; i < 4; ++i) bytes[header + at + size_t(i)] = char((claim >> (8 * i)) & 0xFF);
        ++patched;
    }
    ASSERT_EQ(patched, 2);
    // The text alone is 1003 bytes, so a size below 300 shows that the entry is stored deflated.
    ASSERT_LT(bytes.size(), 300u);
    FILE* f = fopen(archive.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);

    auto child = RunInChild([&] {
        if (chdir(dir.Path().c_str()) != 0) _exit(90);
        Console_SetHeadless(true);
        printf("%d\n", Command_Unzip(archive.c_str(), "out", 0, 0, nullptr));
    });
    ASSERT_EQ(child.ExitCode(), 0);
    EXPECT_EQ(child.out, "1\n");
    struct stat info {};
    ASSERT_EQ(stat(dir.File("out/big.bin").c_str(), &info), 0);
    // An ASSERT is needed here: a wrong size ends the test before ReadFile could load a file of up
    // to 2 GB.
    ASSERT_EQ(info.st_size, off_t(text.size())) << "only then is the file read back";
    EXPECT_EQ(ReadFile(dir.File("out/big.bin")), text);
}

TEST(Unzip, AnArchiveThatDoesNotOpenGivesNothing) {
    TempDir dir;
    Console_SetHeadless(true);
    EXPECT_EQ(Command_Unzip(dir.File("missing.zip").c_str(), dir.Path().c_str(), 0, 0, nullptr), 0);
}

}  // namespace
