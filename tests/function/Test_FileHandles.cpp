// Binary and text file handles and the legacy file: bytes written reach the save area on close,
// read back as written, line ends and numbers read as scripts expect, and wrong handles are
// refused with their messages.
#include <functional>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "tests/function/File_TestSupport.h"

namespace {

using filetest::Call;
using filetest::FileTest;
using filetest::Val;

using FileHandles = FileTest;

// Compiled code binds built-ins by index: the group's 73 rows keep their order.
TEST_F(FileHandles, TheGroupRegistersItsRowsInOrder) {
    ASSERT_EQ(Code_Function_Count(), 73);
    struct Row {
        const char* name;
        int32_t index, argc;
    };
    // Samples spread over the table, up to the last index, 72. A row inserted or removed in the
    // middle moves the anchors after it and fails here even if the count still fits.
    const Row anchors[] = {{"file_bin_open", 0, 2},       {"file_text_open_from_string", 8, 1},
                           {"file_open_read", 21, 1},     {"file_exists", 32, 1},
                           {"execute_program", 49, 3},    {"ini_open_from_string", 54, 1},
                           {"http_post_string", 65, 2},   {"load_csv", 72, 1}};
    for (const Row& row : anchors) {
        const char* name = nullptr;
        // Not an argument count of any row listed, so a lookup that leaves it unwritten fails the
        // comparison.
        int32_t argc = -99;
        Code_Function_Get(row.index, &name, nullptr, &argc, nullptr);
        EXPECT_STREQ(name, row.name);
        EXPECT_EQ(argc, row.argc) << row.name;
    }
}

TEST_F(FileHandles, BinaryBytesReachTheSaveAreaOnCloseAndReadBack) {
    const double h = Call("file_bin_open", "data/level.bin", 1).real();
    // Handles count from 1, which leaves 0 as a number that is not a handle.
    ASSERT_EQ(h, 1.0);
    // A value above 255 keeps its low byte: 300 - 256 = 44, the 0x2c expected in the file.
    for (int byte : {1, 255, 300, 0}) Call("file_bin_write_byte", h, byte);
    EXPECT_FALSE(Exists(save + "/data/level.bin"));  // nothing reaches the disk before closing
    EXPECT_EQ(Call("file_bin_size", h).real(), 4.0);
    Call("file_bin_close", h);
    // The length is given because the content ends in a zero byte, which would otherwise end the
    // string early.
    EXPECT_EQ(Read(save + "/data/level.bin"), std::string("\x01\xff\x2c\x00", 4));
    EXPECT_FALSE(Exists(game + "/data/level.bin"));

    const double r = Call("file_bin_open", "data/level.bin", 0).real();
    EXPECT_EQ(r, 1.0);  // the closed handle is handed out again
    // Positions count from 0, so seeking to 2 skips 1 and 255 and the next reads give 44 and then
    // the stored 0.
    Call("file_bin_seek", r, 2);
    EXPECT_EQ(Call("file_bin_position", r).real(), 2.0);
    EXPECT_EQ(Call("file_bin_read_byte", r).real(), 44.0);
    EXPECT_EQ(Call("file_bin_read_byte", r).real(), 0.0);
    // Both a stored zero and a read past the end return 0. The error text is what tells them
    // apart, so it must still be empty here.
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(Call("file_bin_read_byte", r).real(), 0.0);  // past the end
    EXPECT_EQ(errors.Take(), "Error reading byte.");
    EXPECT_EQ(Call("file_bin_size", r).real(), 4.0);
}

TEST_F(FileHandles, BufferFilesAndBinaryHandlesReadEachOther) {
    // The buffer built-ins are registered here, before the first call by name that needs them.
    Buffer_RegisterFunctions();
    // Four bytes with an alignment of 1: the four writes below fill the buffer exactly, with no
    // padding in the saved file.
    const double out = Call("buffer_create", 4, int(eBuffer_Fixed), 1).real();
    for (int byte : {7, 0, 200, 13}) Call("buffer_write", out, int(eBuffer_U8), byte);
    Call("buffer_save", out, "round/trip.bin");
    EXPECT_EQ(Read(save + "/round/trip.bin"), std::string("\x07\x00\xc8\x0d", 4));
    const double r = Call("file_bin_open", "round/trip.bin", 0).real();
    ASSERT_GE(r, 1.0);
    for (int byte : {7, 0, 200, 13}) EXPECT_EQ(Call("file_bin_read_byte", r).real(), byte);
    Call("file_bin_close", r);

    // And back: a file written through a handle loads as a buffer of its bytes.
    const double w = Call("file_bin_open", "round/back.bin", 1).real();
    for (int byte : {1, 2, 3}) Call("file_bin_write_byte", w, byte);
    Call("file_bin_close", w);
    const double in = Call("buffer_load", "round/back.bin").real();
    // Buffer ids may start at 0, unlike file handles, so 0 is accepted here while the handle above
    // had to be at least 1.
    ASSERT_GE(in, 0.0);
    EXPECT_EQ(Call("buffer_get_size", in).real(), 3.0);
    // The bytes were written as 1, 2, 3, so offset k holds k + 1.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Call("buffer_peek", in, k, int(eBuffer_U8)).real(), k + 1);
    EXPECT_EQ(errors.Take(), "");
    Call("buffer_delete", out);
    Call("buffer_delete", in);
}

TEST_F(FileHandles, BinaryModesReadWriteAndRewrite) {
    Write(game + "/shipped.bin", "abc");
    // Read and write on a shipped file: read from the bundle, written to the save area.
    const double h = Call("file_bin_open", "shipped.bin", 2).real();
    EXPECT_EQ(Call("file_bin_read_byte", h).real(), double('a'));
    // Offset 3 is the end of "abc", so the write extends the content to "abcd". Closing then saves
    // all of it, including the bytes that came from the bundle.
    Call("file_bin_seek", h, 3);
    Call("file_bin_write_byte", h, 'd');
    Call("file_bin_close", h);
    EXPECT_EQ(Read(save + "/shipped.bin"), "abcd");
    EXPECT_EQ(Read(game + "/shipped.bin"), "abc");

    const double w = Call("file_bin_open", "shipped.bin", 1).real();
    // Write mode refuses reads with the same 0 and the same message as a read past the end.
    EXPECT_EQ(Call("file_bin_read_byte", w).real(), 0.0);
    EXPECT_EQ(errors.Take(), "Error reading byte.");
    Call("file_bin_close", w);
    EXPECT_EQ(Read(save + "/shipped.bin"), "");  // write mode starts empty

    // Any other mode opens as read and write but neither reads nor writes bytes.
    const double odd = Call("file_bin_open", "shipped.bin", 5).real();
    EXPECT_EQ(Call("file_bin_read_byte", odd).real(), 0.0);
    EXPECT_EQ(errors.Take(), "Error reading byte.");
    Call("file_bin_write_byte", odd, 'z');
    EXPECT_EQ(Call("file_bin_size", odd).real(), 0.0);
    Call("file_bin_close", odd);

    Write(save + "/r.bin", "xyz");
    const double r = Call("file_bin_open", "r.bin", 0).real();
    Call("file_bin_write_byte", r, 'q');  // read mode ignores writes
    // Rewriting empties the content and makes even a handle opened for reading writable: "xyz" is
    // gone, the earlier 'q' was ignored, and 'n' is all that is saved.
    Call("file_bin_rewrite", r);
    Call("file_bin_write_byte", r, 'n');
    Call("file_bin_close", r);
    EXPECT_EQ(Read(save + "/r.bin"), "n");
}

TEST_F(FileHandles, ThirtyOneBinaryHandlesAtMost) {
    // The handles all name the same file, so the limit counts open handles and not distinct files.
    for (int i = 1; i <= 31; ++i) ASSERT_EQ(Call("file_bin_open", "many.bin", 1).real(), double(i));
    EXPECT_EQ(Call("file_bin_open", "many.bin", 1).real(), -1.0);
    EXPECT_EQ(errors.Take(), "Cannot open another file (maximum exceeded).");
    // Closing one handle frees its number, and with all others taken the next open must receive 5.
    Call("file_bin_close", 5);
    EXPECT_EQ(Call("file_bin_open", "many.bin", 1).real(), 5.0);
}

TEST_F(FileHandles, TextHandlesAtMostThirtyOne) {
    for (int i = 1; i <= 31; ++i) ASSERT_EQ(Call("file_text_open_from_string", "x").real(), double(i));
    // Handles made from strings and from files share one table, so a file open is refused after 31
    // strings.
    EXPECT_EQ(Call("file_text_open_write", "t.txt").real(), -1.0);
    EXPECT_EQ(errors.Take(), "Cannot open another file (maximum exceeded).");
    Call("file_text_close", 7);
    // A failed open must not use up the freed slot: the missing file gives -1, and the open after
    // it still receives 7.
    EXPECT_EQ(Call("file_text_open_read", "missing.txt").real(), -1.0);
    // A missing file is reported on the console and not as a script error. Just the end is
    // compared, so earlier console output does not matter.
    EXPECT_TRUE(Console().ends_with("\nERROR!!! :: Failed to open file: missing.txt\n"));
    EXPECT_EQ(Call("file_text_open_from_string", "y").real(), 7.0);
}

TEST_F(FileHandles, WrongAndClosedHandlesAreRefused) {
    struct Case {
        const char* builtin;
        double handle;
        const char* message;
    };
    // One handle open for reading and one for writing, so the cases can use each in the wrong
    // direction.
    const double text = Call("file_text_open_from_string", "abc").real();
    const double written = Call("file_text_open_write", "w.txt").real();
    // The numbers cover both sides of the valid range 1 to 31, numbers inside it that were not
    // opened, and open text handles used against their mode. Each built-in has its own wording,
    // and scripts see these texts.
    const Case cases[] = {
        {"file_bin_close", 0, "Trying to close unopened file."},
        {"file_bin_close", 3, "Trying to close unopened file."},
        {"file_bin_rewrite", 32, "Trying to rewrite unopened file."},
        {"file_bin_read_byte", -1, "File is not opened."},
        {"file_bin_size", 9, "File is not opened."},
        {"file_bin_position", 31, "File is not opened."},
        {"file_text_close", 0, "Trying to close text file that has not been opened."},
        {"file_text_close", 32, "Trying to close text file that has not been opened."},
        {"file_text_read_string", 12, "File is not opened for reading."},
        {"file_text_eof", written, "File is not opened for reading."},
        {"file_text_readln", 0, "File is not opened for reading."},
        {"file_text_writeln", text, "File not opened for writing."},
        {"file_text_writeln", 40, "File not opened for writing."},
    };
    for (const Case& c : cases) {
        Call(c.builtin, c.handle);
        // Taking the error also empties the capture, so a message from one case cannot satisfy the
        // next.
        EXPECT_EQ(errors.Take(), c.message) << c.builtin << " " << c.handle;
    }
    Call("file_text_close", text);
    // The number was valid a moment ago; after the close it must be refused like one that was not
    // opened.
    Call("file_text_readln", text);
    EXPECT_EQ(errors.Take(), "File is not opened for reading.");
}

TEST_F(FileHandles, TextLinesReadWithEitherLineEnd) {
    struct Case {
        std::string content;
        std::vector<std::string> strings;  // read_string, then readln, until the end
    };
    // After the string has been read, readln returns just the line end, in the form the file has.
    // A final line end does not start another empty line, a leading UTF-8 byte order mark is
    // skipped, and a byte that is not valid UTF-8 is dropped, so "x\xffy" reads as "xy".
    const Case cases[] = {
        {"ab\r\ncd", {"ab", "\r\n", "cd", ""}},
        {"ab\ncd\n", {"ab", "\n", "cd", "\n"}},
        {"\xEF\xBB\xBFhi\r\n", {"hi", "\r\n"}},
        {"", {"", ""}},
        {"x\xffy", {"xy", ""}},
    };
    for (const Case& c : cases) {
        Write(save + "/lines.txt", c.content);
        const double h = Call("file_text_open_read", "lines.txt").real();
        ASSERT_GT(h, 0.0);
        for (size_t i = 0; i < c.strings.size(); ++i) {
            // Even steps read up to the line end and odd steps consume it, matching the order of
            // the expected strings.
            const char* builtin = i % 2 == 0 ? "file_text_read_string" : "file_text_readln";
            EXPECT_EQ(Call(builtin, h).text(), c.strings[i]) << c.content << " step " << i;
        }
        EXPECT_EQ(Call("file_text_eof", h).real(), 1.0) << c.content;
        Call("file_text_close", h);
    }
}

TEST_F(FileHandles, ReadStringStopsBeforeTheLineEnd) {
    const double h = Call("file_text_open_from_string", "ab\r\ncd").real();
    EXPECT_EQ(Call("file_text_read_string", h).text(), "ab");
    EXPECT_EQ(Call("file_text_eoln", h).real(), 1.0);
    EXPECT_EQ(Call("file_text_read_string", h).text(), "");  // does not move at a line end
    // This is what moves past a line end; a loop of read_string alone would stay on it. The two
    // characters "\r\n" are consumed as one line end.
    EXPECT_EQ(Call("file_text_readln", h).text(), "\r\n");
    EXPECT_EQ(Call("file_text_eoln", h).real(), 0.0);
    EXPECT_EQ(Call("file_text_eof", h).real(), 0.0);
    EXPECT_EQ(Call("file_text_read_string", h).text(), "cd");
    EXPECT_EQ(Call("file_text_eof", h).real(), 1.0);
    // Reading a line at the end of the text gives empty text.
    EXPECT_EQ(Call("file_text_readln", h).text(), "");
}

TEST_F(FileHandles, NumbersAreReadAfterWhiteSpace) {
    // Line ends count as white space for numbers, so the third read crosses to the next line
    // without a readln. It takes "4e2" as 400 and stops before "x", which stays for read_string.
    // With nothing left, the last read gives 0.
    const double h = Call("file_text_open_from_string", "  12.5 -3\r\n4e2x").real();
    EXPECT_EQ(Call("file_text_read_real", h).real(), 12.5);
    EXPECT_EQ(Call("file_text_read_real", h).real(), -3.0);
    EXPECT_EQ(Call("file_text_read_real", h).real(), 400.0);
    EXPECT_EQ(Call("file_text_read_string", h).text(), "x");
    EXPECT_EQ(Call("file_text_read_real", h).real(), 0.0);
}

TEST_F(FileHandles, TextWritesUseCarriageReturnLineFeed) {
    const double h = Call("file_text_open_write", "out/t.txt").real();
    Call("file_text_write_string", h, "a\nb");
    Call("file_text_writeln", h);
    Call("file_text_write_string", h, "c\r\nd");
    Call("file_text_write_real", h, 1.5);
    Call("file_text_write_real", h, 2);
    Call("file_text_close", h);
    // A lone "\n" is written as "\r\n", and an existing "\r\n" is not doubled. Numbers are
    // followed by a space, so 1.5 and 2 become "1.5 2 ".
    EXPECT_EQ(Read(save + "/out/t.txt"), "a\r\nb\r\nc\r\nd1.5 2 ");
}

TEST_F(FileHandles, AppendKeepsTheOldTextAndCopiesAShippedFile) {
    Write(game + "/log.txt", "shipped\r\n");
    // The save area has no copy yet, so the shipped text is carried over before the new text is
    // added, and the bundle file stays as it was.
    const double h = Call("file_text_open_append", "log.txt").real();
    Call("file_text_write_string", h, "more");
    Call("file_text_close", h);
    EXPECT_EQ(Read(save + "/log.txt"), "shipped\r\nmore");
    EXPECT_EQ(Read(game + "/log.txt"), "shipped\r\n");

    // Now a saved copy exists and must be the one extended; starting from the bundle again would
    // lose "more".
    const double again = Call("file_text_open_append", "log.txt").real();
    Call("file_text_writeln", again);
    Call("file_text_close", again);
    EXPECT_EQ(Read(save + "/log.txt"), "shipped\r\nmore\r\n");

    // Appending to a name found in neither place creates the file.
    const double fresh = Call("file_text_open_append", "new.txt").real();
    Call("file_text_write_string", fresh, "n");
    Call("file_text_close", fresh);
    EXPECT_EQ(Read(save + "/new.txt"), "n");
}

// A game started from a folder above its save folder (the home folder, most often): a name is
// resolved once, so what the handles write lands where file_exists and the readers look.
TEST_F(FileHandles, HandlesWriteWhereTheReadersLookFromAFolderAboveTheSaveFolder) {
    ASSERT_EQ(chdir(m_folders->dir.Path().c_str()), 0);  // an ancestor of the save folder
    Write(game + "/shipped.txt", "shipped ");
    // Every function closes its handles before returning, since binary content reaches the disk on
    // close and the loop below reads the file directly.
    struct Written {
        const char* name;
        std::function<void()> write;
        std::string bytes;
    };
    const Written cases[] = {
        {"text.txt",
         [] {
             const double h = Call("file_text_open_write", "text.txt").real();
             Call("file_text_write_string", h, "one");
             Call("file_text_close", h);
             const double a = Call("file_text_open_append", "text.txt").real();
             Call("file_text_write_string", a, " two");
             Call("file_text_close", a);
         },
         "one two"},
        {"shipped.txt",
         [] {
             const double h = Call("file_text_open_append", "shipped.txt").real();
             Call("file_text_write_string", h, "and saved");
             Call("file_text_close", h);
         },
         "shipped and saved"},
        {"data/bin.dat",
         [] {
             const double h = Call("file_bin_open", "data/bin.dat", 1).real();
             Call("file_bin_write_byte", h, 7);
             Call("file_bin_close", h);
             const double rw = Call("file_bin_open", "data/bin.dat", 2).real();
             // Offset 1 lies just after the stored 7, so the 8 is added behind it instead of
             // replacing it.
             Call("file_bin_seek", rw, 1);
             Call("file_bin_write_byte", rw, 8);
             Call("file_bin_close", rw);
         },
         "\x07\x08"},
        {"rewritten.dat",
         [] {
             const double h = Call("file_bin_open", "rewritten.dat", 1).real();
             Call("file_bin_write_byte", h, 1);
             // Drops the byte 1 while the handle stays open, leaving 2 as the whole file.
             Call("file_bin_rewrite", h);
             Call("file_bin_write_byte", h, 2);
             Call("file_bin_close", h);
         },
         "\x02"},
    };
    for (const Written& c : cases) {
        c.write();
        // The same name is looked up in three ways: directly on disk, through file_exists and
        // through a new handle. If one of them resolved the name differently, its check would
        // fail.
        EXPECT_EQ(Read(save + "/" + c.name), c.bytes) << c.name;
        EXPECT_EQ(Call("file_exists", c.name).real(), 1.0) << c.name;
        // Read back through the handles too.
        const double r = Call("file_bin_open", c.name, 0).real();
        EXPECT_EQ(Call("file_bin_size", r).real(), double(c.bytes.size())) << c.name;
        Call("file_bin_close", r);
    }
    // Nothing is written between the cases and this read, so the text file must still hold both
    // the first write and the append.
    EXPECT_EQ(Call("file_text_read_string", Call("file_text_open_read", "text.txt").real()).text(), "one two");
    EXPECT_EQ(errors.Take(), "");
    EXPECT_FALSE(Exists(save + "/save")) << "a path inside the save folder was mapped into it again";
}

TEST_F(FileHandles, ReadsPreferTheSaveAreaThenTheBundle) {
    Write(game + "/both.txt", "bundle");
    EXPECT_EQ(Call("file_text_read_string", Call("file_text_open_read", "both.txt").real()).text(), "bundle");
    Write(save + "/both.txt", "saved");
    // Once a saved copy exists it hides the shipped one of the same name, without the bundle file
    // having changed.
    EXPECT_EQ(Call("file_text_read_string", Call("file_text_open_read", "both.txt").real()).text(), "saved");
    // A name that climbs into the game folder with ".." and backslashes does not give the bundle's
    // text, although that file exists.
    EXPECT_EQ(Call("file_text_read_string", Call("file_text_open_read", "..\\game\\both.txt").real()).text(), "");
}

TEST_F(FileHandles, OpenFromStringRefusesAnObject) {
    // Built by hand with a null pointer, so the refusal has to rest on the kind alone.
    ScriptValue object{};
    object.kind = VALUE_OBJECT;
    object.ptr = nullptr;
    Val result;
    int32_t id = fntest::IndexOf("file_text_open_from_string");
    ScriptValue* argv[] = {&object};
    Builtin_CallByIndex(nullptr, nullptr, &result.v, 1, id, argv);
    // The failure appears as the handle -1 and a console line, so a script has to test the result.
    EXPECT_EQ(result.real(), -1.0);
    EXPECT_EQ(Console(), "ERROR!!! :: wrong type for filename\n");
}

TEST_F(FileHandles, LegacyFileWritesAndReads) {
    // The legacy calls take no handle and work on one current file. Before anything is opened, a
    // write is refused.
    Call("file_write_string", "early");
    EXPECT_EQ(errors.Take(), "File not opened for writing.");
    Call("file_open_write", "legacy.txt");
    Call("file_write_string", "word");
    Call("file_writeln");
    Call("file_write_real", 1.5);
    Call("file_close");
    // Unlike the text handles, this file gets a plain "\n". The number is padded on the left to
    // ten characters with four decimals, so 1.5 becomes four spaces and "1.5000".
    EXPECT_EQ(Read(save + "/legacy.txt"), "word\n    1.5000");

    Call("file_open_append", "legacy.txt");
    Call("file_writeln");
    Call("file_write_string", "tail\r\nend");
    Call("file_close");

    // The file now holds "word", the padded number, "tail" and "end". The number is found by
    // skipping the line end and the spaces before it, the "\r\n" after "tail" reads back as "\n",
    // and the last line comes without a line end because it has none.
    Call("file_open_read", "legacy.txt");
    EXPECT_EQ(Call("file_read_string").text(), "word");
    EXPECT_EQ(Call("file_read_real").real(), 1.5);
    EXPECT_EQ(Call("file_readln").text(), "\n");
    EXPECT_EQ(Call("file_read_string").text(), "tail");
    EXPECT_EQ(Call("file_readln").text(), "\n");
    EXPECT_EQ(Call("file_readln").text(), "end");
    Call("file_readln");
    EXPECT_EQ(Call("file_eof").real(), 1.0);
    Call("file_close");

    // The failed open leaves no current file, so reading and asking for the end both raise errors,
    // with slightly different wording.
    Call("file_open_read", "absent.txt");
    Call("file_read_string");
    EXPECT_EQ(errors.Take(), "File not opened for reading.");
    Call("file_eof");
    EXPECT_EQ(errors.Take(), "File is not opened for reading.");
}

TEST_F(FileHandles, CloseAllWritesOpenBinaryFiles) {
    const double h = Call("file_bin_open", "pending.bin", 1).real();
    Call("file_bin_write_byte", h, 7);
    // Must save pending bytes as an ordinary close does and also release the handles, so the later
    // close of the same number is refused.
    FileFunctions_CloseAll();
    EXPECT_EQ(Read(save + "/pending.bin"), "\x07");
    Call("file_bin_close", h);
    EXPECT_EQ(errors.Take(), "Trying to close unopened file.");
}

}  // namespace
