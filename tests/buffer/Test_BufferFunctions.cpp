/*
 * Calls the buffer built-ins by name with script values and checks what scripts can observe: the
 * ids handed out, return values, the read and write position, stored bytes and the reported error
 * text. Buffers live in one global table indexed by id, so each test counts on starting with it
 * empty and the fixture empties it afterwards. Unlike the calls in the file tests, Call and
 * CallReal here leave their arguments to the caller, so a string passed in or returned has to be
 * freed with Value_Free. Taking the error text also clears it, so each check covers only the calls
 * since the last one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Function.h"
#include "tests/buffer/Buffer_TestSupport.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/support/TestIsolation.h"

using namespace test;
using buffertest::Call;
using buffertest::CallReal;

namespace {

class BufferFunctions : public ::testing::Test {
protected:
    // The buffers are deleted in the destructor body, before any member is destroyed. As leaks is
    // declared last it goes first, while table and errors still exist, so the order of the members
    // matters.
    ~BufferFunctions() override {
        Buffer_DeleteAll();
    }


    BuiltinTableInUse table;
    ScriptErrorCapture errors;
    LeakCheck leaks;
};

}  // namespace

TEST_F(BufferFunctions, IdsAreReusedLowestFirstAndTheTableDoubles) {
    EXPECT_EQ(CallReal("buffer_create", {Real(8), Real(eBuffer_Fixed), Real(1)}), 0);
    EXPECT_EQ(CallReal("buffer_create", {Real(8), Real(eBuffer_Grow), Real(2)}), 1);
    EXPECT_EQ(Buffer_TableCapacity(), 32);
    Call("buffer_delete", {Real(0)});
    EXPECT_EQ(CallReal("buffer_exists", {Real(0)}), 0);
    // Ids 0 and 1 were handed out and 0 was deleted, so the new buffer takes 0 and not 2.
    EXPECT_EQ(CallReal("buffer_create", {Real(4), Real(eBuffer_Fast), Real(1)}), 0);
    // Adds 30 buffers with ids 2 to 31. That fills the 32 slots exactly, and the capacity must not
    // change until one more is needed.
    for (int k = 2; k < 32; ++k) Buffer_Create(1, eBuffer_Fixed, 1);
    EXPECT_EQ(Buffer_TableCapacity(), 32);
    EXPECT_EQ(CallReal("buffer_create", {Real(1), Real(eBuffer_Fixed), Real(1)}), 32);
    EXPECT_EQ(Buffer_TableCapacity(), 64);
    EXPECT_EQ(CallReal("buffer_get_type", {Real(0)}), eBuffer_Fast);
    EXPECT_EQ(CallReal("buffer_get_alignment", {Real(1)}), 2);
    // Id 77 lies beyond the 64 slots, and the undefined values below are no ids at all. The
    // queries answer -1 or 0 for both without raising an error.
    EXPECT_EQ(CallReal("buffer_get_type", {Real(77)}), -1);
    EXPECT_EQ(CallReal("buffer_get_type", {Undefined()}), -1);
    EXPECT_EQ(CallReal("buffer_exists", {Undefined()}), 0);
    EXPECT_EQ(CallReal("buffer_exists", {Int64(1)}), 1);
    // The quiet queries reported nothing; delete of a missing id neither.
    Call("buffer_delete", {Real(500)});
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(BufferFunctions, CreateChecksItsArguments) {
    struct Case {
        std::vector<ScriptValue> args;
        double result;
        const char* message;
    };
    // The alignment limit is inclusive: 1024 passes and 1025 does not. The accepted row gets id 0
    // although three calls came before it, so a refused size or alignment takes no id.
    const Case cases[] = {
        {{Real(0), Real(1), Real(1)}, -1, "buffer_create: Illegal size"},
        {{Real(16), Real(1), Real(0)}, -1, "buffer_create: Illegal alignment size"},
        {{Real(16), Real(1), Real(1025)}, -1, "buffer_create: Illegal alignment size"},
        {{Real(16), Real(1), Real(1024)}, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CallReal("buffer_create", c.args), c.result);
        EXPECT_EQ(errors.Take(), c.message);
    }
    // An unknown type is a script error; the id it took stays empty.
    EXPECT_EQ(CallReal("buffer_create", {Real(16), Real(5), Real(1)}), 1);
    EXPECT_EQ(errors.Take(),
              "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, buffer_vbuffer");
    EXPECT_EQ(Buffer_Get(1), nullptr);
}

TEST_F(BufferFunctions, WriteReadSeekAndTell) {
    const double id = CallReal("buffer_create", {Real(8), Real(eBuffer_Fixed), Real(4)});
    EXPECT_EQ(CallReal("buffer_write", {Real(id), Real(eBuffer_U8), Real(3)}), 0);
    // The U8 left the position at 1. Alignment 4 moves the S32 up to offset 4, so it fills bytes 4
    // to 7 and the position ends at 8.
    EXPECT_EQ(CallReal("buffer_write", {Real(id), Real(eBuffer_S32), Real(-9)}), 0);
    EXPECT_EQ(CallReal("buffer_tell", {Real(id)}), 8);
    // The fixed buffer is full, so the write answers -2. It raises no script error, as the check
    // after the read shows.
    EXPECT_EQ(CallReal("buffer_write", {Real(id), Real(eBuffer_U8), Real(1)}), -2);
    EXPECT_EQ(CallReal("buffer_write", {Real(id), Real(eBuffer_String), Real(1)}), -2);
    EXPECT_EQ(CallReal("buffer_seek", {Real(id), Real(0), Real(4)}), 4);
    EXPECT_EQ(CallReal("buffer_read", {Real(id), Real(eBuffer_S32)}), -9);
    EXPECT_EQ(errors.Take(), "");
    // The previous read moved the position from 4 to 8, the end of the buffer. This one has
    // nothing left to read and, unlike a failed write, it is reported.
    EXPECT_EQ(CallReal("buffer_read", {Real(id), Real(eBuffer_S32)}), 0);
    EXPECT_EQ(errors.Take(), "Attempting to read from outside the buffer, returning 0");
    // Peek takes its own offset, so it works although the position is at the end.
    EXPECT_EQ(CallReal("buffer_peek", {Real(id), Real(4), Real(eBuffer_S32)}), -9);
    Call("buffer_poke", {Real(id), Real(0), Real(eBuffer_U16), Real(0x1234)});
    EXPECT_EQ(CallReal("buffer_peek", {Real(id), Real(0), Real(eBuffer_U16)}), 0x1234);
    EXPECT_EQ(CallReal("buffer_get_size", {Real(id)}), 8);
    Call("buffer_resize", {Real(id), Real(20)});
    EXPECT_EQ(CallReal("buffer_get_size", {Real(id)}), 20);
    EXPECT_EQ(CallReal("buffer_sizeof", {Real(eBuffer_F64)}), 8);
    EXPECT_EQ(CallReal("buffer_sizeof", {Real(eBuffer_String)}), 0);

    // A fast buffer reads past its end as 0 without a report.
    const double fast = CallReal("buffer_create", {Real(1), Real(eBuffer_Fast), Real(1)});
    // The first read takes the only byte, still 0, and the second one is past the end.
    EXPECT_EQ(CallReal("buffer_read", {Real(fast), Real(eBuffer_U8)}), 0);
    EXPECT_EQ(CallReal("buffer_read", {Real(fast), Real(eBuffer_U8)}), 0);
    EXPECT_EQ(errors.Take(), "");

    ScriptValue address = Call("buffer_get_address", {Real(id)});
    EXPECT_EQ(address.kind, uint32_t(VALUE_PTR));
    // The script gets the buffer's own data pointer, not a copy of the bytes.
    EXPECT_EQ(address.ptr, Buffer_Get(int32_t(id))->data);
}

TEST_F(BufferFunctions, InvalidIdsAreReported) {
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        double result;
        const char* message;
    };
    // No buffer exists in this test, so id 0 is as invalid as 9 or -1. The last row passes one
    // argument where three are needed, and the count is reported before the id.
    const Case cases[] = {
        {"buffer_write", {Real(9), Real(1), Real(1)}, -1, "Illegal Buffer Index"},
        {"buffer_read", {Real(9), Real(1)}, 0, "Illegal Buffer Index"},
        {"buffer_seek", {Real(9), Real(0), Real(0)}, -1, "Illegal Buffer Index"},
        {"buffer_get_size", {Real(-1)}, -1, "Illegal Buffer Index"},
        {"buffer_tell", {Real(9)}, -1, "Illegal Buffer Index"},
        {"buffer_copy", {Real(9), Real(0), Real(1), Real(0), Real(0)}, 0, "Illegal Source Buffer Index"},
        {"buffer_get_address", {Real(9)}, -999, "buffer_get_address: Illegal Buffer Index"},
        {"buffer_write", {Real(0)}, -1, "buffer_write() - wrong number of arguments"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CallReal(c.name, c.args), c.result) << c.name;
        EXPECT_EQ(errors.Take(), c.message) << c.name;
    }
}

TEST_F(BufferFunctions, CopyFillAndDigests) {
    const double a = CallReal("buffer_create", {Real(3), Real(eBuffer_Fixed), Real(1)});
    const double b = CallReal("buffer_create", {Real(1), Real(eBuffer_Grow), Real(1)});
    ScriptValue text = String("abc");
    Call("buffer_write", {Real(a), Real(eBuffer_Text), text});
    Value_Free(&text);
    // A refused copy and a good one both answer 0, so only the message tells them apart.
    EXPECT_EQ(CallReal("buffer_copy", {Real(a), Real(0), Real(3), Real(a), Real(0)}), 0);
    EXPECT_EQ(errors.Take(), "Source and Destination buffers can't be the same");
    // Size -1 takes the whole source. Its 3 bytes go to offset 2, so the grow buffer is enlarged
    // from 1 to 2 + 3 = 5 bytes.
    EXPECT_EQ(CallReal("buffer_copy", {Real(a), Real(0), Real(-1), Real(b), Real(2)}), 0);
    EXPECT_EQ(CallReal("buffer_get_size", {Real(b)}), 5);

    // The range skips the two bytes before the copy, so this is the digest of "abc" alone. The
    // SHA-1 below hashes the same text from the source buffer.
    ScriptValue md5 = Call("buffer_md5", {Real(b), Real(2), Real(3)});
    EXPECT_EQ(Text(md5), "900150983cd24fb0d6963f7d28e17f72");
    ScriptValue sha1 = Call("buffer_sha1", {Real(a), Real(0), Real(-1)});
    EXPECT_EQ(Text(sha1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    Value_Free(&md5);
    Value_Free(&sha1);

    Call("buffer_fill", {Real(b), Real(0), Real(eBuffer_U8), Real(0x61), Real(5)});
    md5 = Call("buffer_md5", {Real(b), Real(0), Real(1)});
    EXPECT_EQ(Text(md5), "0cc175b9c0f1b6a831c399e269772661");  // "a"
    Value_Free(&md5);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(BufferFunctions, DeleteRefusesABufferInUse) {
    const double id = CallReal("buffer_create", {Real(4), Real(eBuffer_Fixed), Real(1)});
    // Set by hand to stand for another user of the buffer. It must be back at 0 before the delete
    // below can succeed.
    Buffer_Get(int32_t(id))->useCount = 1;
    Call("buffer_delete", {Real(id)});
    EXPECT_EQ(errors.Take(), "Cannot delete buffer, it's in use");
    EXPECT_NE(Buffer_Get(int32_t(id)), nullptr);
    Buffer_Get(int32_t(id))->useCount = 0;
    Call("buffer_delete", {Real(id)});
    EXPECT_EQ(Buffer_Get(int32_t(id)), nullptr);

    // The write by id for other subsystems.
    ScriptValue v = Real(1);
    EXPECT_EQ(Buffer_WriteById(5, eBuffer_U8, &v), -1);
    EXPECT_EQ(errors.Take(), "Illegal Buffer Index");
    // Static because the fixture deletes the buffer only after the test body has returned, when a
    // local array would be gone. The buffer works on this memory directly, so the write shows up
    // in memory[0].
    static uint8_t memory[4];
    const int32_t over = Buffer_CreateFromMemory(memory, 4, false);
    EXPECT_EQ(Buffer_WriteById(over, eBuffer_U8, &v), 0);
    EXPECT_EQ(memory[0], 1);
    EXPECT_EQ(Buffer_Get(over)->type, eBuffer_Fixed);
}

TEST_F(BufferFunctions, Base64EncodesARangeAndDecodesIntoANewBuffer) {
    const int32_t id = Buffer_Create(6, eBuffer_Fixed, 1);
    IBuffer* b = Buffer_Get(id);
    memcpy(b->data, "Mane!!", 6);
    ScriptValue text = Call("buffer_base64_encode", {Real(id), Real(0), Real(-1)});
    EXPECT_EQ(Text(text), "TWFuZSEh");
    Value_Free(&text);
    // Offset 1 and size 2 select "an", which needs one padding character.
    text = Call("buffer_base64_encode", {Real(id), Real(1), Real(2)});
    EXPECT_EQ(Text(text), "YW4=");
    Value_Free(&text);

    // A 4-character text gives 7 bytes: the 3 decoded ones and the block's 4 zero bytes.
    ScriptValue source = String("TWFu");
    const int32_t decoded = int32_t(CallReal("buffer_base64_decode", {source}));
    Value_Free(&source);
    IBuffer* d = Buffer_Get(decoded);
    // Stops here when there is no buffer, since the lines below read through the pointer.
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->size, 7);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(d->data), 3), "Man");
    EXPECT_EQ(d->data[3] | d->data[4] | d->data[5] | d->data[6], 0);
    EXPECT_EQ(d->type, eBuffer_Grow);

    source = String("SGk=");
    // "SGk=" decodes to "Hi", which fills bytes 4 and 5, the last two of the 6-byte buffer. "Mane"
    // in front of it stays.
    Call("buffer_base64_decode_ext", {Real(id), source, Real(4)});
    Value_Free(&source);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b->data), 6), "ManeHi") << "a fixed buffer cuts the copy";

    // A number instead of a text fails with the same message as a file that cannot be loaded.
    EXPECT_EQ(CallReal("buffer_base64_decode", {Real(5)}), -1);
    EXPECT_EQ(errors.Take(), "Cannot load buffer file");
    EXPECT_EQ(Buffer_Get(decoded + 1), nullptr) << "the half-made buffer is deleted";
}
