// Script vertex buffers: the built-ins in their order, writing vertices element by element,
// growth, misuse reports, the byte-buffer round trips and drawing read back off screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Function.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Platform/MemoryManager.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/graphics/VertexTestSupport.h"

using fntest::Call;
using vertextest::MakeFormat;

namespace {

// The offset counts bytes from the start of the buffer, not vertices, and nothing checks it
// against the capacity. Copying with memcpy keeps the read valid at any alignment. The buffer must
// still hold its data: after vertex_freeze the pointer is null.
float FloatAt(const VertexBuffer* b, int32_t offset) {
    float f;
    memcpy(&f, b->data + offset, 4);
    return f;
}
// Reads the four bytes in the host's byte order, so on a little-endian machine the bytes 01 02 03
// FF come back as 0xFF030201.
uint32_t WordAt(const VertexBuffer* b, int32_t offset) {
    uint32_t w;
    memcpy(&w, b->data + offset, 4);
    return w;
}

// The tests call the built-ins by script name and then look straight into the VertexBuffer for the
// result. errors.Take() hands over the reports gathered so far and empties the store, so each
// check sees just what happened since the one before it.
class VertexBuffers : public fntest::LibraryTest {
protected:
    // A buffer and a position (2 floats) + texcoord (2 floats) format.
    void SetUp() override {
        m_format = MakeFormat({"vertex_format_add_position", "vertex_format_add_texcoord"});
        m_id = int32_t(Call("vertex_create_buffer").real());
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a bad
        // format or buffer id.
        ASSERT_EQ(errors.Take(), "");
    }
    // Looks the id up at each call, so a test sees the table as it is now, including null once the
    // id has been deleted.
    VertexBuffer* Buffer() { return VertexBuffer_Get(m_id); }
    int32_t m_format = -1;
    int32_t m_id = -1;
};

TEST_F(VertexBuffers, TheBuiltinsAreRegisteredInOrderWithTheirArgumentCounts) {
    // The argument counts include the buffer id: vertex_position takes 3 for the id, x and y, and
    // vertex_ubyte4 takes 5 for the id and four bytes. Both spellings of colour have a row of
    // their own.
    static const fntest::ExpectedRow kRows[] = {
        {"vertex_create_buffer", 0},
        {"vertex_create_buffer_ext", 1},
        {"vertex_delete_buffer", 1},
        {"vertex_begin", 2},
        {"vertex_end", 1},
        {"vertex_position", 3},
        {"vertex_position_3d", 4},
        {"vertex_colour", 3},
        {"vertex_color", 3},
        {"vertex_argb", 2},
        {"vertex_texcoord", 3},
        {"vertex_normal", 4},
        {"vertex_float1", 2},
        {"vertex_float2", 3},
        {"vertex_float3", 4},
        {"vertex_float4", 5},
        {"vertex_ubyte4", 5},
        {"vertex_submit", 3},
        {"vertex_freeze", 1},
        {"vertex_get_number", 1},
        {"vertex_get_buffer_size", 1},
        {"vertex_create_buffer_from_buffer", 2},
        {"vertex_create_buffer_from_buffer_ext", 4},
    };
    vertextest::ExpectRowsInOrder(kRows);
    // The vertex buffers follow the buffer group; the formats follow the shaders.
    EXPECT_EQ(fntest::IndexOf("vertex_format_begin"), fntest::IndexOf("texture_get_texel_height") + 1);
}

TEST_F(VertexBuffers, ElementsOfAVertexMayComeInAnyOrderButEachOnce) {
    Call("vertex_begin", m_id, m_format);
    Call("vertex_texcoord", m_id, 0.25, 0.75);
    // One of the two elements is written, so the vertex is not counted yet. The position that
    // follows completes it and raises the count to 1.
    EXPECT_EQ(Buffer()->vertexCount, 0);
    Call("vertex_position", m_id, 10.0, 20.0);
    EXPECT_EQ(Buffer()->vertexCount, 1);
    Call("vertex_position", m_id, 30.0, 40.0);
    // The second vertex has its position but no texcoord yet, so another position is refused. Its
    // 50 and 60 must not replace the 30 and 40 already stored, which the float comparison below
    // confirms.
    Call("vertex_position", m_id, 50.0, 60.0);
    EXPECT_EQ(errors.Take(), "VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
    Call("vertex_texcoord", m_id, 1.0, 0.5);
    Call("vertex_end", m_id);
    EXPECT_EQ(errors.Take(), "");
    const VertexBuffer* b = Buffer();
    EXPECT_EQ(b->vertexCount, 2);
    // Two vertices of 16 bytes each. The refused write must not move the offset.
    EXPECT_EQ(b->writeOffset, 32);
    EXPECT_EQ(b->format, m_format);
    // Floats in memory order. The first vertex was given its texcoord first, yet its position
    // still comes first, because an element's place is set by the format and not by the order of
    // the calls.
    const float expected[] = {10, 20, 0.25f, 0.75f, 30, 40, 1.0f, 0.5f};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(FloatAt(b, k * 4), expected[k]) << k;
    EXPECT_EQ(Call("vertex_get_number", m_id).real(), 2.0);
}

TEST_F(VertexBuffers, EveryWriterStoresItsBytes) {
    // Layout of one vertex: position at byte 0, first colour at 12, normal at 16, second colour at
    // 28, 32 bytes in all.
    const int32_t format = MakeFormat({"vertex_format_add_position_3d", "vertex_format_add_colour",
                                       "vertex_format_add_normal", "vertex_format_add_colour"});
    Call("vertex_format_begin");
    // Custom types 1 to 4 are one to four floats, at bytes 0, 4, 12 and 24. They share usage 5, so
    // each writer has to find its element by type as well. The four-byte element added next lands
    // at 40.
    for (int32_t type = 1; type <= 4; ++type) Call("vertex_format_add_custom", type, 5);
    Call("vertex_format_add_custom", 6, 6);
    const int32_t custom = int32_t(Call("vertex_format_end").real());
    Call("vertex_begin", m_id, format);
    // The normal is third in the format but is written first. The two colours then fill the colour
    // elements in format order: the first call goes to byte 12, the second to byte 28.
    Call("vertex_normal", m_id, 0.0, 0.0, -1.0);
    Call("vertex_colour", m_id, 0x0000FF, 0.5);  // script red, half alpha
    Call("vertex_argb", m_id, double(0x80112233u));      // the second colour element, unchanged
    Call("vertex_position_3d", m_id, 1.0, 2.0, 3.0);
    EXPECT_EQ(errors.Take(), "");
    const VertexBuffer* b = Buffer();
    ASSERT_EQ(b->vertexCount, 1);
    EXPECT_EQ(FloatAt(b, 8), 3.0f);
    // Script colours keep red in the lowest byte, while the stored word has it in bits 16 to 23,
    // so 0x0000FF becomes 0xFF0000. The alpha is 0.5 * 255 = 127.5, cut down to 127, or 0x7F.
    EXPECT_EQ(WordAt(b, 12), 0x7FFF0000u);
    // The z of the normal: the element starts at byte 16 and z is 8 bytes into it.
    EXPECT_EQ(FloatAt(b, 24), -1.0f);
    EXPECT_EQ(WordAt(b, 28), 0x80112233u);
    Call("vertex_end", m_id);

    // Beginning again on a finished buffer starts it over with the new format, so the count
    // checked below is 1 and not 2. The pointer b stays usable, as the buffer object itself is
    // kept.
    Call("vertex_begin", m_id, custom);
    // The last value is wider than a byte: of 0x1FF the low eight bits, 0xFF, are stored.
    Call("vertex_ubyte4", m_id, 1, 2, 3, 0x1FF);
    Call("vertex_float4", m_id, 4.0, 5.0, 6.0, 7.0);
    Call("vertex_float1", m_id, 8.0);
    Call("vertex_float3", m_id, 9.0, 10.0, 11.0);
    Call("vertex_float2", m_id, 12.0, 13.0);
    Call("vertex_end", m_id);
    EXPECT_EQ(errors.Take(), "");
    ASSERT_EQ(b->vertexCount, 1);
    // Listed in format order (one, two, three, then four floats), not in the order of the calls
    // above, which began with the bytes and the four floats.
    const float floats[] = {8, 12, 13, 9, 10, 11, 4, 5, 6, 7};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(FloatAt(b, k * 4), floats[k]) << k;
    EXPECT_EQ(WordAt(b, 40), 0xFF030201u);
}

TEST_F(VertexBuffers, MisuseIsReportedWithItsText) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* text;
    };
    // The cases run one after the other on the same m_id, and none of them begins it successfully.
    // That is why the first writer finds no open buffer and why the submit is told to finish with
    // vertex_end() first. Id 99 is not in use in this test, and 0x1000000 + 77 has the form of a
    // format id but was not handed out.
    const Case kCases[] = {
        {"writer before begin", [&] { Call("vertex_position", m_id, 1.0, 2.0); },
         "VERTEX BUILDER: Must use vertex_begin() before writing to buffer"},
        {"writer on no buffer", [&] { Call("vertex_position", 99, 1.0, 2.0); },
         "VERTEX BUILDER: Illegal vertex buffer specified."},
        {"begin with no format", [&] { Call("vertex_begin", m_id, 0x1000000 + 77); },
         "vertex_create_buffer: Illegal vertex format specified"},
        {"begin on no buffer", [&] { Call("vertex_begin", 99, m_format); },
         "vertex_begin: Illegal vertex buffer specified."},
        {"end on no buffer", [&] { Call("vertex_end", -1); }, "vertex_end: Illegal vertex buffer specified."},
        {"submit before end", [&] { Call("vertex_submit", m_id, 4, -1); },
         "vertex_submit: Must finish with vertex_end() before submitting."},
        {"submit no buffer", [&] { Call("vertex_submit", 99, 4, -1); },
         "vertex_submit: Illegal vertex buffer specified."},
        {"freeze no buffer", [&] { Call("vertex_freeze", 99); }, "vertex_freeze: Illegal vertex buffer specified."},
        {"delete no buffer", [&] { Call("vertex_delete_buffer", 99); },
         "vertex_delete_buffer: Invalid vertex buffer specified"},
        {"count of no buffer", [&] { Call("vertex_get_number", 99); },
         "vertex_get_number: specified vertex buffer doesn't exists"},
        {"from no byte buffer", [&] { Call("vertex_create_buffer_from_buffer", 99, m_format); },
         "vertex_create_buffer_from_buffer: specified buffer doesn't exists"},
        {"from buffer no format", [&] { Call("vertex_create_buffer_from_buffer_ext", Buffer_Create(16, 1, 1), 5, 0, 1); },
         "vertex_create_buffer_from_buffer_ext: specified vertex format doesn't exist"},
    };
    for (const Case& c : kCases) {
        // Each report is taken before the next call is made, so a text can belong to just one
        // case.
        c.call();
        EXPECT_EQ(errors.Take(), c.text) << c.what;
    }
    // A bad index both reports and answers -1. Of the report, just the part about the range is
    // compared.
    EXPECT_EQ(Call("vertex_get_buffer_size", 99).real(), -1.0);
    EXPECT_NE(errors.Take().find("Vertex Buffer index is out of range"), std::string::npos);

    Call("vertex_begin", m_id, m_format);
    // The buffer is open from here on, so the complaint is about the element: the format has a
    // position and a texcoord but no normal.
    Call("vertex_normal", m_id, 0.0, 0.0, 1.0);
    EXPECT_EQ(errors.Take(), "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    Call("vertex_position", m_id, 1.0, 2.0);
    // Ending with half a vertex is refused and leaves the buffer open. The texcoord below
    // completes the vertex, and the second vertex_end then goes through.
    Call("vertex_end", m_id);
    EXPECT_EQ(errors.Take(), "vertex_end: Must finish writing vertex before end.");
    Call("vertex_texcoord", m_id, 0.0, 0.0);
    Call("vertex_end", m_id);
    // The buffer is finished by now, so the kind alone can be refused. Had the second vertex_end
    // failed, the text would ask for vertex_end() instead.
    for (int kind : {0, 7}) {
        Call("vertex_submit", m_id, kind, -1);
        EXPECT_EQ(errors.Take(), "vertex_submit: Primitive type error.") << kind;
    }
    // A format deleted while a buffer is being built with it.
    const int32_t doomed = MakeFormat({"vertex_format_add_position"});
    // The format still exists when vertex_begin accepts it and is deleted afterwards, so the
    // report shows that a writer checks the format again at each vertex rather than relying on the
    // check made at the start.
    Call("vertex_begin", m_id, doomed);
    Call("vertex_format_delete", doomed);
    Call("vertex_position", m_id, 1.0, 2.0);
    EXPECT_EQ(errors.Take(), "VERTEX BUILDER: vertex format invalid\n\n");
}

TEST_F(VertexBuffers, WritingPastTheCapacityGrowsByHalfPlusOneVertex) {
    const int32_t id = int32_t(Call("vertex_create_buffer_ext", 10).real());
    // A request for 10 bytes still gives 256, which is what makes the growth below start from a
    // known size. The buffer from SetUp, made without a size, has 32768.
    EXPECT_EQ(Call("vertex_get_buffer_size", id).real(), 256.0);
    EXPECT_EQ(Call("vertex_get_buffer_size", m_id).real(), 32768.0);
    // 16 bytes a vertex: 16 vertices fill 256 bytes; the 17th grows it to 256 + 128 + 16.
    Call("vertex_begin", id, m_format);
    // Vertex k holds k in its first and last float, so a vertex lost or moved during the growth
    // shows up in the reads below.
    for (int k = 0; k < 17; ++k) {
        Call("vertex_position", id, double(k), 0.0);
        Call("vertex_texcoord", id, 0.0, double(k));
    }
    Call("vertex_end", id);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(Call("vertex_get_buffer_size", id).real(), 400.0);
    EXPECT_EQ(Call("vertex_get_number", id).real(), 17.0);
    // Vertex 16 starts at byte 256, the first byte past the old capacity. The next check reads
    // bytes 252 to 255, the last float of the old block, to show that the earlier contents were
    // carried over.
    EXPECT_EQ(FloatAt(VertexBuffer_Get(id), 16 * 16), 16.0f);
    EXPECT_EQ(FloatAt(VertexBuffer_Get(id), 15 * 16 + 12), 15.0f);
}

TEST_F(VertexBuffers, DeletedIdsAreReusedAndTheTableDoubles) {
    // The buffer made in SetUp is the first in the table and holds id 0, so the 40 made here must
    // run from 1 to 40 without a gap.
    std::vector<int32_t> ids = {m_id};
    for (int k = 0; k < 40; ++k) ids.push_back(int32_t(Call("vertex_create_buffer_ext", 0).real()));
    for (size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(ids[k], int32_t(k));
    // With ids 0 to 40 in use, the freed slot 5 must be taken before a new id 41 is handed out.
    Call("vertex_delete_buffer", 5);
    EXPECT_EQ(VertexBuffer_Get(5), nullptr);
    EXPECT_EQ(Call("vertex_create_buffer").real(), 5.0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(VertexBuffers, ByteBuffersRoundTripThroughVertexBuffers) {
    Call("vertex_begin", m_id, m_format);
    for (int k = 0; k < 3; ++k) {
        // Vertex k stands at (k, 2k), so the positions alone tell which vertex a copy began with.
        Call("vertex_position", m_id, double(k), double(k * 2));
        Call("vertex_texcoord", m_id, 0.5, 0.25);
    }
    Call("vertex_end", m_id);
    // The byte-buffer side finds the vertex buffer and copies its vertices.
    const int32_t bytes = int32_t(Call("buffer_create_from_vertex_buffer", m_id, 1, 1).real());
    ASSERT_EQ(errors.Take(), "");
    IBuffer* copied = Buffer_Get(bytes);
    ASSERT_NE(copied, nullptr);
    // Three vertices of 16 bytes. The byte buffer is sized by the vertices written and not by the
    // 32768 bytes of capacity.
    ASSERT_EQ(copied->size, 48);
    EXPECT_EQ(memcmp(copied->data, Buffer()->data, 48), 0);

    const int32_t whole = int32_t(Call("vertex_create_buffer_from_buffer", bytes, m_format).real());
    ASSERT_EQ(errors.Take(), "");
    const VertexBuffer* w = VertexBuffer_Get(whole);
    ASSERT_NE(w, nullptr);
    // Without an offset and a count, the number of vertices comes from the size of the byte
    // buffer: 48 / 16 = 3. The capacity is still 256, while the ext call below gets exactly 2 * 16
    // = 32.
    EXPECT_EQ(w->vertexCount, 3);
    EXPECT_EQ(w->capacity, 256u);
    EXPECT_EQ(w->format, m_format);
    EXPECT_EQ(memcmp(w->data, copied->data, 48), 0);

    // Two vertices from the second on.
    const int32_t part = int32_t(Call("vertex_create_buffer_from_buffer_ext", bytes, m_format, 16, 2).real());
    const VertexBuffer* p = VertexBuffer_Get(part);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vertexCount, 2);
    EXPECT_EQ(p->capacity, 32u);
    // Byte 16 of the source is where vertex 1 begins, so the copy starts with x = 1. Its second
    // vertex is the source's vertex 2, whose y is 2 * 2 = 4.
    EXPECT_EQ(FloatAt(p, 0), 1.0f);
    EXPECT_EQ(FloatAt(p, 16 + 4), 4.0f);
    // A format without elements gives a buffer of no vertices, not a division by zero.
    const int32_t empty = MakeFormat({});
    const int32_t none = int32_t(Call("vertex_create_buffer_from_buffer", bytes, empty).real());
    ASSERT_NE(VertexBuffer_Get(none), nullptr);
    EXPECT_EQ(VertexBuffer_Get(none)->vertexCount, 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(VertexBuffers, ReleaseModeWritersStoreTheSameBytesInFormatOrder) {
    Call("vertex_begin", m_id, m_format);
    // This vertex, written by the checked writers, is the reference for the comparison below.
    Call("vertex_position", m_id, 3.0, 4.0);
    Call("vertex_texcoord", m_id, 0.5, 1.0);
    Call("vertex_end", m_id);
    const int32_t fast = int32_t(Call("vertex_create_buffer_ext", 0).real());
    // The mode is switched before vertex_begin and back after vertex_end, so the whole vertex is
    // written in one mode. The elements are given in the order of the format, as the writers of
    // this mode expect.
    Call("qvl_release_mode", 1);
    Call("vertex_begin", fast, m_format);
    Call("vertex_position", fast, 3.0, 4.0);
    Call("vertex_texcoord", fast, 0.5, 1.0);
    Call("vertex_end", fast);
    Call("qvl_release_mode", 0);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(VertexBuffer_Get(fast)->vertexCount, 1);
    // Comparing the whole 16-byte vertex covers the place of each element as well as its value.
    EXPECT_EQ(memcmp(VertexBuffer_Get(fast)->data, Buffer()->data, 16), 0);
    // The checked writers are back.
    Call("vertex_position", fast, 3.0, 4.0);
    EXPECT_EQ(errors.Take(), "VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
}

// ---- drawing ---------------------------------------------------------------------------------

class VertexBufferDrawing : public FrameFixture {
protected:
    // The base fixture goes first, then the built-in table the script calls need. Whatever was
    // reported on the way is thrown away, so each test starts with no text waiting.
    void SetUp() override {
        FrameFixture::SetUp();
        test::UseBuiltinTable();
        errors.Take();
    }
    // A buffer of coloured triangles covering (x0, y0)-(x1, y1), in a position + colour format.
    int32_t Quad(float x0, float y0, float x1, float y1, uint32_t colour) {
        const int32_t format = MakeFormat({"vertex_format_add_position", "vertex_format_add_colour"});
        const int32_t id = int32_t(Call("vertex_create_buffer").real());
        Call("vertex_begin", id, format);
        // Two triangles that share the diagonal from (x1, y0) to (x0, y1). A triangle list has no
        // shared vertices, so both ends of the diagonal appear twice, making six vertices.
        const float corners[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x0, y1}, {x1, y0}, {x1, y1}};
        for (const auto& c : corners) {
            Call("vertex_position", id, double(c[0]), double(c[1]));
            Call("vertex_colour", id, double(colour), 1.0);
        }
        Call("vertex_end", id);
        return id;
    }
    test::ScriptErrorCapture errors;
};

TEST_F(VertexBufferDrawing, ASubmittedBufferIsDrawnAndSoIsItsFrozenCopy) {
    const int32_t left = Quad(0, 0, 32, 48, 0x0000FF);  // red
    const int32_t right = Quad(32, 0, 64, 48, 0x00FF00);  // green
    // The left half is drawn from the buffer as written and the right half from its frozen form,
    // so the two pixels below check both ways of drawing in one frame.
    Call("vertex_submit", left, 4, -1);
    Call("vertex_freeze", right);
    ASSERT_EQ(errors.Take(), "");
    EXPECT_TRUE(VertexBuffer_Get(right)->frozen);
    // Freezing gives up the vertex data in memory while the object and its format stay. Code that
    // reads data must therefore expect null in a frozen buffer.
    EXPECT_EQ(VertexBuffer_Get(right)->data, nullptr);
    Call("vertex_submit", right, 4, -1);
    ASSERT_EQ(errors.Take(), "");
    // (10, 20) lies inside the left quad and (50, 20) inside the right one. The expected words are
    // ARGB, so script red 0x0000FF reads back as 0xFFFF0000.
    ExpectNear(Pixel(10, 20), 0xFFFF0000u, 1, "left");
    ExpectNear(Pixel(50, 20), 0xFF00FF00u, 1, "right");

    // Fans cannot be drawn from a frozen buffer; a frozen buffer is written no more.
    Call("vertex_submit", right, 6, -1);
    EXPECT_EQ(errors.Take(), "vertex_submit: Primitive type error.");
    // The format passed is the valid one the buffer already has, so it is the frozen state that
    // gets refused. The text is the same as for an id that does not exist.
    Call("vertex_begin", right, VertexBuffer_Get(right)->format);
    EXPECT_EQ(errors.Take(), "vertex_begin: Illegal vertex buffer specified.");
    Call("vertex_freeze", right);
    EXPECT_EQ(errors.Take(), "vertex_freeze: Illegal vertex buffer specified.");
    // The copy needs the vertex data that freezing let go, so it answers -1. The wording of the
    // report is left open here.
    EXPECT_EQ(Call("buffer_create_from_vertex_buffer", right, 1, 1).real(), -1.0);
    EXPECT_NE(errors.Take(), "");
}

TEST_F(VertexBufferDrawing, HugeListsAreSplitAndHugeStripsAreNotDrawn) {
    // 70000 vertices of 24 bytes: a list goes in two requests, a strip in none.
    const int32_t fmt = MakeFormat({"vertex_format_add_position_3d", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    const int32_t id = int32_t(Call("vertex_create_buffer").real());
    // An empty begin and end give the buffer its format and mark it finished, without which
    // vertex_submit would refuse it. The contents are put in by hand afterwards.
    Call("vertex_begin", id, fmt);
    Call("vertex_end", id);
    VertexBuffer* b = VertexBuffer_Get(id);
    // Filled in place: degenerate triangles, and the last whole one (vertices 69996 to 69998, in
    // the second request) red.
    const uint32_t bytes = 70000u * 24u;
    // The buffer owns its block, so the old one goes back to the memory manager before the new one
    // takes its place. Capacity, write offset and vertex count must then be set together to
    // describe the new block.
    MemoryManager_Free(b->data);
    b->data = static_cast<uint8_t*>(MemoryManager_Alloc_Here(bytes, true));
    b->capacity = bytes;
    b->writeOffset = int32_t(bytes);
    // 70000 is not a multiple of three: 23333 triangles use 69999 vertices, and the last vertex
    // belongs to none.
    b->vertexCount = 70000;
    // Covers the upper left half of a 64 by 48 area. The pixel (5, 5) read below is well inside
    // it, as 5/64 + 5/48 is about 0.18, less than 1.
    const float tri[3][3] = {{0, 0, 0}, {64, 0, 0}, {0, 48, 0}};
    for (int k = 0; k < 3; ++k) {
        uint8_t* v = b->data + (69996 + k) * 24;
        memcpy(v, tri[k], 12);
        // Written straight into the vertex, so it is already in the stored ARGB order and not a
        // script colour.
        const uint32_t red = 0xFFFF0000u;
        memcpy(v + 12, &red, 4);
    }
    // Counting starts afresh just before the strip, and the batch is flushed before the count is
    // read. Otherwise a draw still waiting in the batch would be missed and the zero would prove
    // nothing.
    Batch_ResetDrawCalls();
    Call("vertex_submit", id, 5, -1);
    batch_flush();
    EXPECT_EQ(Batch_GetDrawCalls(), 0);
    EXPECT_EQ(Pixel(5, 5), 0xFF000000u);
    // The same buffer submitted as a list. The red triangle lies in the second request, so the
    // pixel would stay black if the part after the split were dropped or began at the wrong
    // vertex.
    Call("vertex_submit", id, 4, -1);
    ExpectNear(Pixel(5, 5), 0xFFFF0000u, 1, "the last triangle of the second request");
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
