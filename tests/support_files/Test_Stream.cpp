/*
 * Checks CStream, a growable byte buffer with one position shared by reads and writes, along with
 * the inflate, hex, file and scramble operations built on it. A typical test writes to a stream,
 * rewinds it, reads back and compares both the bytes and the position. GetSize is the size of the
 * buffer and not the amount written, because growth may overshoot; the position after the last
 * write is what marks the end of the data. Strings and streams handed back by the tested calls
 * belong to the test, which frees them. The file locator and the scramble tables are shared by the
 * process, so the order in which they are set matters.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"
#include "tests/support/TestProcess.h"

namespace {

// Copies from the start of the buffer whatever the position is. Nothing is clipped here, so count
// must not exceed the stream's size.
std::string Bytes(const CStream& s, int64_t count) {
    return std::string(reinterpret_cast<const char*>(s.GetBuffer()), size_t(count));
}

std::string Compress(const std::string& data) {
    // The worst-case size is allocated first. compress2 takes length as the room available and
    // overwrites it with the bytes used, so the later resize cuts off the unused tail.
    uLongf length = compressBound(uLong(data.size()));
    std::string out(length, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
              uLong(data.size()), 9);
    out.resize(length);
    return out;
}

// Gives the same n bytes on each run. Indexes divisible by 7 take bits 16 to 23 of a generator
// that wraps at 32 bits, and the rest cycle through the letters a to m: index 0 is a generated
// byte, index 1 is 'b'. The mix packs well without being a plain repeat.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = char((i % 7 == 0) ? (x >> 16) : 'a' + i % 13);
    }
    return s;
}

}  // namespace

TEST(Stream, IntegerWritesAreLittleEndianAndGrowAnEmptyStream) {
    CStream s(0);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    s.WriteInteger(7);
    EXPECT_EQ(s.GetSize(), 4);
    EXPECT_EQ(s.GetPosition(), 4);
    EXPECT_EQ(Bytes(s, 4), std::string("\x07\x00\x00\x00", 4));
    s.WriteInteger(-2);  // twice 4 is 8
    EXPECT_EQ(s.GetSize(), 8);
    EXPECT_EQ(Bytes(s, 8).substr(4), std::string("\xFE\xFF\xFF\xFF", 4));
    s.WriteInt64(0x0102030405060708LL);  // twice 8 is 16
    EXPECT_EQ(s.GetSize(), 16);
    EXPECT_EQ(Bytes(s, 16).substr(8), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
    // The data ends at 24, but twice 16 is more, so the size becomes 32. The reads below therefore
    // stop at position 24 with eight unused bytes behind it.
    s.WriteReal(1.5);
    EXPECT_EQ(s.GetSize(), 32);

    s.Seek(0, 0);
    EXPECT_EQ(s.ReadInteger(), 7);
    EXPECT_EQ(s.ReadInteger(), -2);
    EXPECT_EQ(s.ReadInt64(), 0x0102030405060708LL);
    EXPECT_EQ(s.ReadReal(), 1.5);
    EXPECT_EQ(s.GetPosition(), 24);
}

TEST(Stream, WriteGrowsToTwiceOrToTheNeededEnd) {
    CStream s(10);
    s.SetPosition(8);
    const char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(s.Write(eight, 8), 8);
    EXPECT_EQ(s.GetSize(), 20);  // twice 10 is more than 16
    EXPECT_EQ(s.GetPosition(), 16);

    CStream t(4);
    const std::string forty(40, 'x');
    EXPECT_EQ(t.Write(forty.data(), 40), 40);
    EXPECT_EQ(t.GetSize(), 40);  // twice 4 is not enough: exactly the end

    // A null source, a zero count and a negative count each write nothing and leave the position
    // at 40.
    EXPECT_EQ(t.Write(nullptr, 4), 0);
    EXPECT_EQ(t.Write(forty.data(), 0), 0);
    EXPECT_EQ(t.Write(forty.data(), -3), 0);
    EXPECT_EQ(t.GetPosition(), 40);
}

TEST(Stream, GrowthZeroFillsAGapPastTheEnd) {
    CStream s(0);
    // Setting the position past the end does not grow the stream; the write does. Four bytes at 6
    // need a size of 10, and bytes 0 to 5 come out as zeros.
    s.SetPosition(6);
    s.WriteInteger(0x11223344);
    ASSERT_EQ(s.GetSize(), 10);
    EXPECT_EQ(Bytes(s, 10), std::string("\0\0\0\0\0\0\x44\x33\x22\x11", 10));
}

TEST(Stream, ReadsPastTheEndGiveNothing) {
    CStream s(0);
    s.WriteInteger(1);
    s.WriteInteger(2);
    ASSERT_EQ(s.GetSize(), 8);
    EXPECT_EQ(s.ReadInteger(), 0);  // position equals the size
    EXPECT_EQ(s.GetPosition(), 8);
    s.SetPosition(6);
    EXPECT_EQ(s.ReadInteger(), 0);  // would run past the end
    EXPECT_EQ(s.GetPosition(), 6);
    // Integer reads are all or nothing: eight bytes from 6 would end at 14, past the size of 8, so
    // the result is 0. Read differs, as it hands over whatever is left.
    EXPECT_EQ(s.ReadInt64(), 0);
    s.SetPosition(2);
    char out[16];
    EXPECT_EQ(s.Read(out, 16), 6);  // clipped to what remains
    EXPECT_EQ(s.GetPosition(), 8);
    EXPECT_EQ(s.Read(out, 1), 0);
    EXPECT_EQ(s.Read(nullptr, 2), 0);
    s.SetPosition(-4);  // a negative position is far past the end
    EXPECT_EQ(s.Read(out, 4), 0);
    EXPECT_EQ(s.ReadInteger(), 0);
}

// Origin 0 counts from the start, 1 from the position and 2 from the size: 10 - 4 is 6, and 32 - 2
// is 30.
TEST(Stream, SeekOrigins) {
    CStream s(32);
    s.SetPosition(10);
    EXPECT_EQ(s.Seek(-4, 1), 6);
    EXPECT_EQ(s.Seek(3, 0), 3);
    EXPECT_EQ(s.Seek(-2, 2), 30);
    EXPECT_EQ(s.Seek(100, 7), 30);  // an unknown origin leaves it
}

TEST(Stream, StringsCarryTheirLength) {
    CStream s(0);
    // Null text is stored as a bare length word of zero, which is why it cannot be told from the
    // empty text on reading.
    s.WriteString(nullptr);
    EXPECT_EQ(s.GetPosition(), 4);
    EXPECT_EQ(Bytes(s, 4), std::string(4, '\0'));
    s.WriteString("hello");
    s.WriteString("");
    s.Seek(0, 0);
    EXPECT_EQ(s.ReadString(), nullptr);
    // ReadString returns a memory manager block that the caller must free.
    char* hello = s.ReadString();
    ASSERT_NE(hello, nullptr);
    EXPECT_STREQ(hello, "hello");
    MemoryManager_Free(hello);
    EXPECT_EQ(s.ReadString(), nullptr);  // the empty text reads back as null
    EXPECT_EQ(s.ReadString(), nullptr);  // nothing left for a length
}

TEST(Stream, ReadStringNeverTrustsItsLengthBeyondTheStream) {
    CStream s(0);
    s.WriteInteger(-1);  // a length of 0xFFFFFFFF
    const char abc[] = "abc";
    // The stream grows from 4 to 8 here, twice 4 being more than the 7 needed. Four bytes then
    // follow the length word, and they bound what ReadString may take.
    s.Write(abc, 3);
    s.Seek(0, 0);
    char* text = s.ReadString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    MemoryManager_Free(text);

    CStream shortOne(0);
    const char two[2] = {5, 0};
    shortOne.Write(two, 2);
    shortOne.Seek(0, 0);
    EXPECT_EQ(shortOne.ReadString(), nullptr);  // not even a whole length word
}

TEST(Stream, HexRoundTrip) {
    CStream s(0);
    const uint8_t bytes[] = {0x00, 0x1F, 0xA0};
    s.Write(bytes, 3);
    // The position is still 3 after the write, so the three bytes before it are converted.
    // Rewinding first would give null.
    char* hex = s.ConvertToHex();
    ASSERT_NE(hex, nullptr);
    EXPECT_STREQ(hex, "001FA0");
    MemoryManager_Free(hex);

    CStream back(0);
    // Lower-case digits are accepted, though ConvertToHex writes upper case. Decoding leaves the
    // position at 0, so it has to be moved before the result can be converted back.
    back.ConvertFromHex("001fa0");
    EXPECT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back.GetPosition(), 0);
    EXPECT_EQ(Bytes(back, 3), std::string("\x00\x1F\xA0", 3));

    // Only the bytes before the position are written out.
    back.SetPosition(2);
    hex = back.ConvertToHex();
    EXPECT_STREQ(hex, "001F");
    MemoryManager_Free(hex);
    back.SetPosition(0);
    // With nothing before the position the result is null and not an empty string, so there is
    // nothing to free.
    EXPECT_EQ(back.ConvertToHex(), nullptr);

    // Every byte value survives the trip.
    CStream all(0);
    for (int i = 0; i < 256; ++i) {
        uint8_t b = uint8_t(i);
        all.Write(&b, 1);
    }
    hex = all.ConvertToHex();
    CStream again(0);
    again.ConvertFromHex(hex);
    MemoryManager_Free(hex);
    ASSERT_EQ(again.GetSize(), 256);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(again.GetBuffer()[i], i);
}

TEST(Stream, HexDecodingSkipsBadPairsAndKeepsEmptyText) {
    CStream s(0);
    s.WriteInteger(0x44332211);
    // Empty text leaves the old four bytes in place, while the next call replaces them.
    s.ConvertFromHex("");
    EXPECT_EQ(s.GetSize(), 4);
    s.ConvertFromHex("0AzzFF7");  // "zz" is not a pair of digits; the lone "7" is no pair
    ASSERT_EQ(s.GetSize(), 2);
    EXPECT_EQ(s.GetBuffer()[0], 0x0A);
    EXPECT_EQ(s.GetBuffer()[1], 0xFF);
}

TEST(Stream, AttachBlockBorrowsOrCopies) {
    CStream source(0);
    source.Write("0123456789", 10);
    source.SetPosition(2);

    CStream view(0);
    // The view starts at the source's position, 2, and covers "2345". Both positions move past the
    // block: the view's to its end, 4, and the source's to 2 + 4 = 6. The view points into the
    // source's buffer, so the source has to outlive it and must not reallocate meanwhile.
    EXPECT_EQ(view.AttachBlock(&source, 4, true), 4);
    EXPECT_EQ(view.GetBuffer(), source.GetBuffer() + 2);
    EXPECT_EQ(view.GetSize(), 4);
    EXPECT_EQ(view.GetPosition(), 4);
    EXPECT_EQ(source.GetPosition(), 6);

    // A count beyond what remains is clipped.
    CStream tail(0);
    EXPECT_EQ(tail.AttachBlock(&source, 1000, true), 4);
    EXPECT_EQ(tail.GetSize(), 4);
    EXPECT_EQ(source.GetPosition(), 10);

    source.SetPosition(1);
    CStream copy(0);
    EXPECT_EQ(copy.AttachBlock(&source, 3, false), 3);
    EXPECT_NE(copy.GetBuffer(), source.GetBuffer() + 1);
    EXPECT_EQ(Bytes(copy, 3), "123");
    EXPECT_EQ(source.GetPosition(), 4);

    CStream whole(0);
    // A count of 0 means the whole source from its start, even though its position is 4 here.
    EXPECT_EQ(whole.AttachBlock(&source, 0, false), 10);
    EXPECT_EQ(Bytes(whole, 10), "0123456789");
    EXPECT_EQ(source.GetPosition(), 10);

    // Writing past a borrowed view moves the data into a block of the stream's own and
    // leaves the lender's buffer alone.
    view.SetPosition(4);
    view.Write("XY", 2);
    EXPECT_EQ(view.borrowed, 0);
    EXPECT_EQ(Bytes(view, 6), "2345XY");
    EXPECT_EQ(Bytes(source, 10), "0123456789");
}

TEST(Stream, FreeLeavesABorrowedBufferAlone) {
    uint8_t outside[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    auto* s = new CStream(0);
    // Marks the buffer as not the stream's own. It is an array on the stack, which the memory
    // manager never handed out and must not be given to free.
    s->borrowed = 1;
    s->SetBuffer(outside, 8);
    EXPECT_EQ(s->ReadInteger(), 0x04030201);
    s->Delete();  // must not free the outside block
    EXPECT_EQ(outside[0], 1);
}

TEST(Stream, StreamsAndBuffersAreMemoryManagerBlocks) {
    const int64_t before = MemoryManager_LiveBlocks();
    auto* s = new CStream(100);
    // One block is the stream object and the other its buffer. The four-byte write fits in the
    // 100, so it adds none.
    EXPECT_EQ(MemoryManager_LiveBlocks(), before + 2);
    s->WriteInteger(1);
    s->Delete();
    EXPECT_EQ(MemoryManager_LiveBlocks(), before);
}

TEST(Stream, UncompressInflatesAcrossManyBlocks) {
    const std::string data = Pattern(100000);  // several 16 KiB output blocks
    const std::string packed = Compress(data);
    CStream source(0);
    source.Write(packed.data(), int64_t(packed.size()));
    // Inflating reads from the source's position, so it must go back to the start of the packed
    // data.
    source.SetPosition(0);
    CStream out(0);
    EXPECT_EQ(Stream_Uncompress(&source, &out), 0);
    EXPECT_EQ(out.GetPosition(), int64_t(data.size()));
    // The size may be larger than the data because of growth; the position holds the exact
    // inflated length.
    ASSERT_GE(out.GetSize(), int64_t(data.size()));
    EXPECT_EQ(Bytes(out, int64_t(data.size())), data);
}

TEST(Stream, UncompressReportsBadData) {
    const std::string packed = Compress(Pattern(5000));
    {
        std::string broken = packed;
        // The low four bits name the compression method: 2 here, where zlib data has 8.
        broken[0] = 0x12;  // not a zlib header
        CStream source(0);
        source.Write(broken.data(), int64_t(broken.size()));
        source.SetPosition(0);
        CStream out(0);
        EXPECT_EQ(Stream_Uncompress(&source, &out), Z_DATA_ERROR);
    }
    {
        CStream source(0);
        source.Write(packed.data(), int64_t(packed.size() / 2));  // ends before the stream does
        source.SetPosition(0);
        CStream out(0);
        // The same value as Z_DATA_ERROR. Input that runs out early, or is empty as below, is
        // reported like corrupt input.
        EXPECT_EQ(Stream_Uncompress(&source, &out), -3);
    }
    {
        CStream empty(0);
        CStream out(0);
        EXPECT_EQ(Stream_Uncompress(&empty, &out), -3);
    }
}

TEST(Stream, ZDecompressStreamTakesALengthPrefixedBlock) {
    const std::string data = "the quick brown fox jumps over the lazy dog, twice: the quick brown fox";
    const std::string packed = Compress(data);
    CStream s(0);
    s.WriteInteger(99);  // something before the block
    s.WriteInteger(int32_t(packed.size()));
    s.Write(packed.data(), int64_t(packed.size()));
    s.WriteInteger(0x55);  // something after it
    // Skips the leading 99 to reach the length word at 4. The packed data starts at 8, so the
    // position ends at 8 plus its size, right before the 0x55.
    s.SetPosition(4);

    testsupport::StdoutCapture out;
    CStream* result = ZDecompressStream(&s);
    // Text also puts standard output back, so it is called before the checks for their failures to
    // be seen.
    std::string printed = out.Text();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(printed, "ZDecompressStream " + std::to_string(packed.size()) + "\nDone ZDecompressStream\n");
    EXPECT_EQ(result->GetPosition(), 0);
    EXPECT_EQ(Bytes(*result, int64_t(data.size())), data);
    EXPECT_EQ(s.GetPosition(), int64_t(8 + packed.size()));
    EXPECT_EQ(s.ReadInteger(), 0x55);
    result->Delete();
}

TEST(Stream, ZDecompressStreamOfLengthZeroTakesTheWholeStream) {
    const std::string data = Pattern(3000);
    const std::string packed = Compress(data);
    CStream s(0);
    s.Write(packed.data(), int64_t(packed.size()));
    // The first write to an empty stream sizes it exactly, so this position equals the size and no
    // length word can be read. The resulting 0 selects the whole stream from its start.
    s.SetPosition(int64_t(packed.size()));  // past the end: the length reads as 0

    testsupport::StdoutCapture out;
    CStream* result = ZDecompressStream(&s);
    out.Text();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Bytes(*result, int64_t(data.size())), data);
    EXPECT_EQ(s.GetPosition(), s.GetSize());
    result->Delete();
}

TEST(Stream, ZDecompressStreamFailsOnBadDataAndATooLongLength) {
    CStream s(0);
    s.WriteInteger(1000);  // claims more than there is
    s.Write("garbage", 7);
    s.SetPosition(0);
    testsupport::StdoutCapture out;
    EXPECT_EQ(ZDecompressStream(&s), nullptr);
    out.Text();
    // The claimed 1000 is cut to the 7 bytes left, and they count as consumed even though
    // inflating fails: 4 + 7 is 11.
    EXPECT_EQ(s.GetPosition(), 11);
}

TEST(Stream, LoadFromFileReadsFromTheStartOffset) {
    testsupport::TempDir dir;
    const std::string path = dir.File("data.bin");
    testsupport::WriteFile(path, "HEADERpayload");
    CStream s(16);
    // Offset 6 skips "HEADER". Loading replaces the old 16-byte buffer, so the size becomes 7.
    s.LoadFromFile(path.c_str(), 6);
    EXPECT_EQ(s.GetSize(), 7);
    EXPECT_EQ(s.GetPosition(), 0);
    EXPECT_EQ(Bytes(s, 7), "payload");
    s.LoadFromFile(path.c_str());
    EXPECT_EQ(Bytes(s, 13), "HEADERpayload");
    // A file that cannot be found empties the stream; the earlier contents are not kept.
    s.LoadFromFile(dir.File("missing.bin").c_str());
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST(Stream, LoadFromFileAsksTheLocator) {
    testsupport::TempDir dir;
    // Static so that the lambda can use it without a capture.
    static std::string s_saveArea;
    s_saveArea = dir.Path();
    testsupport::WriteFile(dir.File("save.dat"), "from the save area");
    Stream_SetFileLocator([](const char* name, char* path, size_t capacity) {
        snprintf(path, capacity, "%s/%s", s_saveArea.c_str(), name);
        return true;
    });
    CStream s(0);
    s.LoadFromFile("save.dat");
    EXPECT_EQ(Bytes(s, s.GetSize()), "from the save area");
    // The locator outlives this test unless removed, and later loads would be sent to a folder
    // that TempDir has deleted.
    Stream_SetFileLocator(nullptr);
}

TEST(Stream, ScrambleTablesArePermutationsThatInvert) {
    for (int32_t seed : {0, 1, 17, 12345, -1, -987654, INT32_MIN, INT32_MAX}) {
        Stream_BuildScrambleTables(seed);
        const uint8_t* forward = Stream_ScrambleForward();
        const uint8_t* inverse = Stream_ScrambleInverse();
        EXPECT_EQ(forward[0], 0) << seed;
        bool seen[256] = {};
        for (int i = 0; i < 256; ++i) {
            // No value seen twice among 256 bytes means each value occurs once, so the table is a
            // permutation and can be inverted.
            EXPECT_FALSE(seen[forward[i]]) << seed;
            seen[forward[i]] = true;
            EXPECT_EQ(inverse[forward[i]], i) << seed;
        }
    }
    // Different seeds scramble differently.
    Stream_BuildScrambleTables(1);
    // Copied before the next build, since the accessor takes no seed and gives the table built
    // last.
    std::vector<uint8_t> one(Stream_ScrambleForward(), Stream_ScrambleForward() + 256);
    Stream_BuildScrambleTables(2);
    EXPECT_NE(one, std::vector<uint8_t>(Stream_ScrambleForward(), Stream_ScrambleForward() + 256));
}

TEST(Stream, DescrambleUndoesTheForwardTable) {
    const std::string text = "show_message(\"hello\");";
    Stream_BuildScrambleTables(4242);
    std::string scrambled = text;
    // The cast to uint8_t keeps the index within 0 to 255 where char is signed.
    for (char& c : scrambled) c = char(Stream_ScrambleForward()[uint8_t(c)]);
    EXPECT_NE(scrambled, text);

    CStream s(0);
    s.Write("keep", 4);
    s.Write(scrambled.data(), int64_t(scrambled.size()));
    // Needs the seed used for scrambling. Start 4 passes over "keep", and count 0 runs to the
    // stream's size, which is exactly 4 + 22 = 26 because twice 4 was too small for the second
    // write.
    s.Descramble(4242, 4, 0);  // to the end
    EXPECT_EQ(Bytes(s, s.GetSize()), "keep" + text);

    // A range past the end is clipped.
    CStream t(0);
    t.Write(scrambled.data(), int64_t(scrambled.size()));
    t.Descramble(4242, 0, 100000);
    EXPECT_EQ(Bytes(t, t.GetSize()), text);
}
