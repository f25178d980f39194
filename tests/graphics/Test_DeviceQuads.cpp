// Quads drawn as quads give the picture of their triangle list, from wherever the stream starts
// and however many there are; a draw's inputs follow the buffer it draws from; and a dynamic
// buffer draws what was just written into it.
#include <cstring>
#include <vector>

#include "Files/Graphics_API/GL/GL_Device.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

class DeviceQuads : public FrameFixture {
public:
    void SetUp() override {
        FrameFixture::SetUp();
        ASSERT_EQ(Device()->SetRenderState(GRRS_ALPHABLENDENABLE, 0), GR_OK);
        ASSERT_EQ(Device()->SetRenderState(GRRS_LIGHTING, 0), GR_OK);
        ASSERT_EQ(Device()->SetRenderState(GRRS_CULLMODE, GRCULL_NONE), GR_OK);
        ASSERT_EQ(Device()->SetTexture(0, nullptr), GR_OK);
        GL_ClearErrors();
    }
    void TearDown() override {
        EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
        for (DeviceVertexBuffer* b : m_buffers) {
            DeviceVertexBuffer_Release(b);
            delete b;
        }
        gpu_state_mark_all_dirty();
        FrameFixture::TearDown();
    }

    IGrDevice* Device() { return Graphics_GetDevice(); }

    // A buffer of coloured vertices holding the given ones.
    DeviceVertexBuffer* Buffer(const std::vector<BatchVertexColoured>& vertices) {
        DeviceVertexBuffer* b = DeviceVertexBuffer_Create(kFvfColoured, int32_t(vertices.size()), kVertexBufferOptionDynamic);
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        DeviceVertexBuffer_Write(b, vertices.data(), int32_t(vertices.size() * sizeof(BatchVertexColoured)));
        m_buffers.push_back(b);
        return b;
    }

    // The back buffer after a clear and one draw of the buffer from vertex `skip` on.
    std::vector<uint32_t> Drawn(DeviceVertexBuffer* b, uint32_t skip, uint32_t quads, bool asQuads) {
        Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
        EXPECT_EQ(Device()->SetFVF(kFvfColoured), GR_OK);
        EXPECT_EQ(Device()->SetStreamSource(0, b->buffer, skip * sizeof(BatchVertexColoured), sizeof(BatchVertexColoured)),
                  GR_OK);
        EXPECT_EQ(asQuads ? Device()->DrawQuads(0, quads) : Device()->DrawPrimitive(GRPT_TRIANGLELIST, 0, 2 * quads),
                  GR_OK);
        return Read(0, 0, kWidth, kHeight);
    }

    std::vector<DeviceVertexBuffer*> m_buffers;
};

// The six vertices of a quad from (x0, y0) to (x1, y1), a colour for each corner.
void PutQuad(std::vector<BatchVertexColoured>& out, float x0, float y0, float x1, float y1, const uint32_t colour[4]) {
    const float x[4] = {x0, x1, x1, x0}, y[4] = {y0, y0, y1, y1};
    for (int k : {0, 1, 2, 2, 3, 0}) out.push_back({x[k], y[k], 0, colour[k]});
}

}  // namespace

TEST_F(DeviceQuads, QuadsDrawTheirTriangleListsPicture) {
    // A red quad over everything leads the buffer: a stream that skips it must not draw it.
    const uint32_t red[4] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
    struct Case {
        const char* what;
        uint32_t quads;
    };
    const Case cases[] = {{"a few large quads", 5}, {"more quads than one index list holds", 65536 / 6 + 100}};
    for (const Case& c : cases) {
        std::vector<BatchVertexColoured> v;
        PutQuad(v, 0, 0, float(kWidth), float(kHeight), red);
        for (uint32_t q = 0; q < c.quads; ++q) {
            // Corners of their own colours, so that a corner out of place shows; large quads
            // overlap, small ones tile the target many times over, the later on top.
            const uint32_t colour[4] = {0xFF000000u | q * 2654435761u >> 8, 0xFF00FF00u ^ q * 40503u,
                                        0xFF0000FFu ^ q * 97u, 0xFFFFFFFFu ^ q};
            const float x = c.quads < 10 ? float(q * 9) : float(q % kWidth);
            const float y = c.quads < 10 ? float(q * 5) : float(q / kWidth % kHeight);
            const float size = c.quads < 10 ? 30.5f : 1.0f;
            PutQuad(v, x, y, x + size, y + size * 0.75f, colour);
        }
        DeviceVertexBuffer* b = Buffer(v);
        ASSERT_NE(b, nullptr);
        const auto list = Drawn(b, 6, c.quads, false);
        const auto quads = Drawn(b, 6, c.quads, true);
        EXPECT_EQ(quads, list) << c.what;
        size_t red_left = 0;
        for (uint32_t p : list) red_left += p == 0xFFFF0000u;
        EXPECT_LT(red_left, list.size()) << c.what;
        // From the start of the buffer the red quad is drawn first, under the others.
        EXPECT_EQ(Drawn(b, 0, c.quads + 1, true), Drawn(b, 0, c.quads + 1, false)) << c.what;
    }
}

TEST_F(DeviceQuads, ABufferMadeAfterAnotherWentDrawsItsOwnVertices) {
    const uint32_t red[4] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
    const uint32_t green[4] = {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
    std::vector<BatchVertexColoured> first, second;
    PutQuad(first, 0, 0, float(kWidth), float(kHeight), red);
    PutQuad(second, 0, 0, float(kWidth), float(kHeight), green);
    DeviceVertexBuffer* a = Buffer(first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Drawn(a, 0, 1, false)[0], 0xFFFF0000u);
    // The first buffer goes; the next one may well get its name.
    m_buffers.clear();
    DeviceVertexBuffer_Release(a);
    delete a;
    DeviceVertexBuffer* b = Buffer(second);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Drawn(b, 0, 1, false)[0], 0xFF00FF00u);
    EXPECT_EQ(Drawn(b, 0, 1, true)[0], 0xFF00FF00u);
    // Vertices from memory in between, then the buffer again.
    std::vector<BatchVertexColoured> blue;
    const uint32_t blueCorners[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    PutQuad(blue, 0, 0, float(kWidth), float(kHeight), blueCorners);
    ASSERT_EQ(Device()->DrawPrimitiveUP(GRPT_TRIANGLELIST, 2, blue.data(), sizeof(BatchVertexColoured)), GR_OK);
    EXPECT_EQ(Pixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(Drawn(b, 0, 1, false)[0], 0xFF00FF00u);
}

// A dynamic buffer written as the batch writes it: each discard starts the buffer afresh and the
// next writes append after what was drawn. Every draw shows what was written just before it, at
// any number of discards in a frame or across presents, from stores kept mapped and from buffers
// mapped at each lock (a context without buffer storage).
TEST_F(DeviceQuads, DiscardsAndAppendsDrawWhatWasJustWritten) {
    const bool keeps = gl.BufferStorage != nullptr;
    for (bool kept : {true, false}) {
        if (kept && !keeps) continue;
        const PFNGLBUFFERSTORAGEPROC storage = gl.BufferStorage;
        if (!kept) gl.BufferStorage = nullptr;
        IGrVertexBuffer* buffer = nullptr;
        constexpr uint32_t kQuadBytes = 6 * sizeof(BatchVertexColoured);
        ASSERT_EQ(Device()->CreateVertexBuffer(2 * kQuadBytes, GRUSAGE_DYNAMIC, kFvfColoured, 0, &buffer), GR_OK);
        gl.BufferStorage = storage;
        ASSERT_EQ(Device()->SetFVF(kFvfColoured), GR_OK);
        // Writes one full-window quad of colour at quad place 0 or 1 and draws it from there.
        auto draw = [&](uint32_t place, uint32_t flags, uint32_t colour) {
            std::vector<BatchVertexColoured> v;
            const uint32_t corners[4] = {colour, colour, colour, colour};
            PutQuad(v, 0, 0, float(kWidth), float(kHeight), corners);
            void* p = nullptr;
            ASSERT_EQ(buffer->Lock(place * kQuadBytes, kQuadBytes, &p, flags), GR_OK);
            memcpy(p, v.data(), kQuadBytes);
            ASSERT_EQ(buffer->Unlock(), GR_OK);
            ASSERT_EQ(Device()->SetStreamSource(0, buffer, place * kQuadBytes, sizeof(BatchVertexColoured)), GR_OK);
            ASSERT_EQ(Device()->DrawPrimitive(GRPT_TRIANGLELIST, 0, 2), GR_OK);
        };
        for (uint32_t frame = 0; frame < 7; ++frame) {
            // Up to five discards in one frame: more than a buffer keeps stores.
            for (uint32_t k = 0; k <= frame % 6; ++k) {
                const uint32_t colour = 0xFF000000u | (frame * 40503u + k * 2654435761u) >> 8;
                draw(0, GRLOCK_DISCARD, colour);
                EXPECT_EQ(Pixel(3, 3), colour) << (kept ? "kept" : "mapped") << " frame " << frame << " discard " << k;
                draw(1, GRLOCK_NOOVERWRITE, colour ^ 0x00FFFFFFu);
                EXPECT_EQ(Pixel(3, 3), colour ^ 0x00FFFFFFu) << (kept ? "kept" : "mapped") << " frame " << frame;
                // A read gives back what the last writes left.
                void* p = nullptr;
                ASSERT_EQ(buffer->Lock(kQuadBytes, kQuadBytes, &p, GRLOCK_READONLY), GR_OK);
                EXPECT_EQ(static_cast<const BatchVertexColoured*>(p)->colour, colour ^ 0x00FFFFFFu);
                ASSERT_EQ(buffer->Unlock(), GR_OK);
            }
            if (frame % 2) ASSERT_EQ(Device()->Present(), GR_OK);
        }
        delete buffer;
    }
}
