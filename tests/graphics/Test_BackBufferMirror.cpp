// A whole unscaled copy of a surface into the back buffer is made only when something would see
// the difference: every read of the back buffer, every write into it or into the surface, and the
// present must give what an immediate copy gives.
#include <functional>
#include <vector>

#include "Files/Graphics_API/GL/GL_Device.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kYellow = 0xFFFFFF00u;
constexpr GrRect kGreenBox{8, 6, 24, 20};
constexpr GrRect kBlueBox{30, 10, 40, 30};
constexpr GrRect kChange{4, 4, 12, 12};

bool Inside(const GrRect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The picture every test copies: red, a cleared green box and a drawn blue one.
uint32_t Picture(int32_t x, int32_t y) {
    return Inside(kBlueBox, x, y) ? kBlue : Inside(kGreenBox, x, y) ? kGreen : kRed;
}

class BackBufferMirror : public FrameFixture {
public:
    void SetUp() override {
        FrameFixture::SetUp();
        ASSERT_EQ(Device()->GetRenderTarget(0, &m_back), GR_OK);
        GL_ClearErrors();
    }
    void TearDown() override {
        // Deferring, making and swapping the copy are all valid GL.
        EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
        Device()->SetRenderTarget(0, m_back);
        if (m_back) m_back->Release();
        FrameFixture::TearDown();
    }

    IGrDevice* Device() { return Graphics_GetDevice(); }
    bool Mirrored() { return static_cast<CGLDevice*>(Device())->BackBufferIsMirrored(); }

    // A surface the size of the back buffer: a level of a render-target texture, or a lockable
    // render target of its own.
    IGrSurface* MakeSurface(bool lockable, IGrTexture** texture = nullptr) {
        IGrSurface* s = nullptr;
        if (lockable) {
            EXPECT_EQ(Device()->CreateRenderTarget(kWidth, kHeight, GRFMT_A8R8G8B8, 0, true, &s), GR_OK);
            return s;
        }
        IGrTexture* t = nullptr;
        EXPECT_EQ(Device()->CreateTexture(kWidth, kHeight, 1, GRUSAGE_RENDERTARGET, GRFMT_A8R8G8B8, 0, &t), GR_OK);
        EXPECT_EQ(t->GetSurfaceLevel(0, &s), GR_OK);
        if (texture) *texture = t;
        else delete t;
        return s;
    }
    void Fill(IGrSurface* target, const GrRect& r, uint32_t colour) {
        ASSERT_EQ(Device()->SetRenderTarget(0, target), GR_OK);
        const GrViewport v{r.left, r.top, r.right - r.left, r.bottom - r.top, 0.0f, 1.0f};
        ASSERT_EQ(Device()->SetViewport(v), GR_OK);
        ASSERT_EQ(Device()->Clear(GRCLEAR_TARGET, colour, 1.0f, 0), GR_OK);
        ASSERT_EQ(Device()->SetRenderTarget(0, m_back), GR_OK);
    }
    void Draw(IGrSurface* target, const GrRect& r, uint32_t colour) {
        ASSERT_EQ(Device()->SetRenderTarget(0, target), GR_OK);
        auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 6));
        const float l = float(r.left), t = float(r.top), rr = float(r.right), b = float(r.bottom);
        v[0] = {l, t, 0, colour}; v[1] = {rr, t, 0, colour}; v[2] = {l, b, 0, colour};
        v[3] = {rr, t, 0, colour}; v[4] = {rr, b, 0, colour}; v[5] = {l, b, 0, colour};
        batch_flush();
        ASSERT_EQ(Device()->SetRenderTarget(0, m_back), GR_OK);
    }
    void PaintPicture(IGrSurface* s) {
        Fill(s, GrRect{0, 0, kWidth, kHeight}, kRed);
        Fill(s, kGreenBox, kGreen);
        Draw(s, kBlueBox, kBlue);
    }
    // The picture copied into the back buffer the way the frame's end copies the application
    // surface; the copy is left pending.
    void CopyToBack(IGrSurface* s) {
        const GrRect whole{0, 0, kWidth, kHeight};
        ASSERT_EQ(Device()->StretchRect(s, &whole, m_back, &whole, GRTEXF_POINT), GR_OK);
        ASSERT_TRUE(Mirrored());
    }
    std::vector<uint32_t> ReadSurface(IGrSurface* s) {
        std::vector<uint32_t> out(size_t(kWidth) * kHeight, 0xDEADBEEFu);
        EXPECT_EQ(Device()->SetRenderTarget(0, s), GR_OK);
        EXPECT_EQ(Device()->ReadPixels(0, 0, kWidth, kHeight, out.data()), GR_OK);
        EXPECT_EQ(Device()->SetRenderTarget(0, m_back), GR_OK);
        return out;
    }
    // Every pixel as expected; the first wrong one is reported.
    static void Expect(const std::vector<uint32_t>& pixels, const std::function<uint32_t(int32_t, int32_t)>& expected,
                       const char* what) {
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                ASSERT_EQ(pixels[size_t(y * kWidth + x)], expected(x, y)) << what << " at " << x << "," << y;
    }

    IGrSurface* m_back = nullptr;
};

}  // namespace

// Whatever next writes into the copied surface, the back buffer keeps the picture and the surface
// takes the change.
TEST_F(BackBufferMirror, AWriteIntoTheSurfaceLeavesTheBackBufferAsCopied) {
    struct Case {
        const char* what;
        bool lockable;
        GrRect changed;
        std::function<void(BackBufferMirror&, IGrSurface*)> write;
    };
    const GrRect whole{0, 0, kWidth, kHeight};
    const Case cases[] = {
        {"a whole clear", false, whole, [](BackBufferMirror& t, IGrSurface* s) { t.Fill(s, {0, 0, kWidth, kHeight}, kYellow); }},
        {"a clear of part", false, kChange, [](BackBufferMirror& t, IGrSurface* s) { t.Fill(s, kChange, kYellow); }},
        {"a draw", false, kChange, [](BackBufferMirror& t, IGrSurface* s) { t.Draw(s, kChange, kYellow); }},
        {"a copy into it", false, whole,
         [](BackBufferMirror& t, IGrSurface* s) {
             IGrSurface* other = t.MakeSurface(false);
             t.Fill(other, {0, 0, kWidth, kHeight}, kYellow);
             ASSERT_EQ(t.Device()->StretchRect(other, nullptr, s, nullptr, GRTEXF_POINT), GR_OK);
             other->Release();
         }},
        {"a written lock", true, kChange,
         [](BackBufferMirror&, IGrSurface* s) {
             GrLockedRect locked{};
             ASSERT_EQ(s->LockRect(&locked, &kChange, 0), GR_OK);
             for (int32_t y = 0; y < kChange.bottom - kChange.top; ++y)
                 for (int32_t x = 0; x < kChange.right - kChange.left; ++x)
                     reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch)[x] = kYellow;
             ASSERT_EQ(s->UnlockRect(), GR_OK);
         }},
        {"a whole clear of a lockable target", true, whole,
         [](BackBufferMirror& t, IGrSurface* s) { t.Fill(s, {0, 0, kWidth, kHeight}, kYellow); }},
    };
    for (const Case& c : cases)
        for (const bool present : {false, true}) {
            SCOPED_TRACE(present ? "presented in between" : "not presented");
            IGrSurface* s = MakeSurface(c.lockable);
            PaintPicture(s);
            CopyToBack(s);
            if (present) ASSERT_EQ(Device()->Present(), GR_OK);
            c.write(*this, s);
            Expect(ReadSurface(s),
                   [&](int32_t x, int32_t y) { return Inside(c.changed, x, y) ? kYellow : Picture(x, y); }, c.what);
            Expect(Read(0, 0, kWidth, kHeight), Picture, c.what);
            EXPECT_FALSE(Mirrored()) << c.what;
            s->Release();
        }
}

// A read or a write of the back buffer sees the copy made.
TEST_F(BackBufferMirror, TheBackBufferReadsAndDrawsOverTheCopiedPicture) {
    struct Case {
        const char* what;
        bool changes;
        std::function<void(BackBufferMirror&)> act;
    };
    const Case cases[] = {
        {"a read", false, [](BackBufferMirror&) {}},
        {"a draw", true, [](BackBufferMirror& t) { t.Draw(t.m_back, kChange, kYellow); }},
        {"a clear of part", true, [](BackBufferMirror& t) { t.Fill(t.m_back, kChange, kYellow); }},
    };
    for (const Case& c : cases) {
        IGrSurface* s = MakeSurface(false);
        PaintPicture(s);
        CopyToBack(s);
        c.act(*this);
        Expect(Read(0, 0, kWidth, kHeight),
               [&](int32_t x, int32_t y) { return c.changes && Inside(kChange, x, y) ? kYellow : Picture(x, y); },
               c.what);
        s->Release();
    }
    // A copy out of the back buffer.
    IGrSurface* s = MakeSurface(false);
    IGrSurface* out = MakeSurface(false);
    PaintPicture(s);
    CopyToBack(s);
    ASSERT_EQ(Device()->StretchRect(m_back, nullptr, out, nullptr, GRTEXF_POINT), GR_OK);
    Expect(ReadSurface(out), Picture, "a copy out");
    s->Release();
    out->Release();
}

// The surface's storage passes to the back buffer at a whole clear: the texture of the surface
// still draws what was last put in it, also on a stage where it was already bound.
TEST_F(BackBufferMirror, ATextureWhoseStorageWentToTheBackBufferDrawsItsNewContent) {
    IGrTexture* texture = nullptr;
    IGrSurface* s = MakeSurface(false, &texture);
    IGrSurface* out = MakeSurface(false);
    PaintPicture(s);
    CopyToBack(s);
    ASSERT_EQ(Device()->SetRenderState(GRRS_ALPHABLENDENABLE, 0), GR_OK);
    ASSERT_EQ(Device()->SetRenderState(GRRS_LIGHTING, 0), GR_OK);
    ASSERT_EQ(Device()->SetRenderState(GRRS_CULLMODE, GRCULL_NONE), GR_OK);
    ASSERT_EQ(Device()->SetTexture(0, texture), GR_OK);
    auto drawTexture = [&] {
        ASSERT_EQ(Device()->SetRenderTarget(0, out), GR_OK);
        ASSERT_EQ(Device()->SetFVF(kFvfTextured), GR_OK);
        const float w = float(kWidth), h = float(kHeight);
        const BatchVertex quad[6] = {{0, 0, 0, 0xFFFFFFFFu, 0, 0}, {w, 0, 0, 0xFFFFFFFFu, 1, 0},
                                     {0, h, 0, 0xFFFFFFFFu, 0, 1}, {w, 0, 0, 0xFFFFFFFFu, 1, 0},
                                     {w, h, 0, 0xFFFFFFFFu, 1, 1}, {0, h, 0, 0xFFFFFFFFu, 0, 1}};
        ASSERT_EQ(Device()->DrawPrimitiveUP(GRPT_TRIANGLELIST, 2, quad, sizeof(BatchVertex)), GR_OK);
        ASSERT_EQ(Device()->SetRenderTarget(0, m_back), GR_OK);
    };
    drawTexture();
    Expect(ReadSurface(out), Picture, "drawn from the texture before");
    CopyToBack(s);
    Fill(s, {0, 0, kWidth, kHeight}, kYellow);
    drawTexture();
    Expect(ReadSurface(out), [](int32_t, int32_t) { return kYellow; }, "drawn from the texture after");
    Expect(Read(0, 0, kWidth, kHeight), Picture, "the back buffer");
    ASSERT_EQ(Device()->SetTexture(0, nullptr), GR_OK);
    out->Release();
    s->Release();
    delete texture;
    gpu_state_mark_all_dirty();
}

// The copied surface may go before anything looks at the back buffer.
TEST_F(BackBufferMirror, TheBackBufferKeepsThePictureOfASurfaceReleasedSince) {
    IGrSurface* s = MakeSurface(false);
    PaintPicture(s);
    CopyToBack(s);
    s->Release();
    Expect(Read(0, 0, kWidth, kHeight), Picture, "after the release");
}

// Only a whole unscaled copy of plain colour is left pending.
TEST_F(BackBufferMirror, OtherCopiesIntoTheBackBufferAreMadeAtOnce) {
    struct Case {
        const char* what;
        uint32_t format;
        GrRect from, to;
    };
    const GrRect whole{0, 0, kWidth, kHeight};
    const Case cases[] = {
        {"part of it", GRFMT_A8R8G8B8, {0, 0, 32, 24}, {0, 0, 32, 24}},
        {"scaled", GRFMT_A8R8G8B8, {0, 0, 32, 24}, whole},
        {"without alpha", GRFMT_X8R8G8B8, whole, whole},
    };
    for (const Case& c : cases) {
        IGrSurface* s = nullptr;
        ASSERT_EQ(Device()->CreateRenderTarget(kWidth, kHeight, c.format, 0, false, &s), GR_OK);
        Fill(s, whole, kGreen);
        ASSERT_EQ(Device()->StretchRect(s, &c.from, m_back, &c.to, GRTEXF_POINT), GR_OK) << c.what;
        EXPECT_FALSE(Mirrored()) << c.what;
        Fill(s, whole, kYellow);
        EXPECT_EQ(Pixel(c.to.left, c.to.top), kGreen) << c.what;
        s->Release();
    }
}

// The window shows the surface's picture presented while the copy is pending, as it shows the
// copy made at once.
TEST_F(BackBufferMirror, PresentingWhileTheCopyIsPendingShowsThePicture) {
    std::vector<uint32_t> shown[2];
    for (int pending = 0; pending < 2; ++pending) {
        IGrSurface* s = MakeSurface(false);
        PaintPicture(s);
        CopyToBack(s);
        if (!pending) Read(0, 0, 1, 1);  // makes the copy
        ASSERT_EQ(Mirrored(), pending == 1);
        ASSERT_EQ(Device()->Present(), GR_OK);
        shown[pending].assign(size_t(kWidth) * kHeight, 0);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gl.ReadBuffer(GL_BACK);
        gl.ReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, shown[pending].data());
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        s->Release();
        Fill(m_back, {0, 0, kWidth, kHeight}, kYellow);
    }
    // The window's rows run bottom to top.
    EXPECT_EQ(shown[1][size_t((kHeight - 1 - 10) * kWidth + 10)], Picture(10, 10));
    EXPECT_EQ(shown[1], shown[0]);
}
