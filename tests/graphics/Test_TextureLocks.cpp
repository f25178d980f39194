// Locks of device textures that keep their pixels in the driver alone: a lock reads the
// rectangle back from the texture (unless it discards it), an unlock sends back what changed,
// and what the device itself draws or copies into a texture is what the next lock reads.
#include <cstring>
#include <vector>

#include "tests/graphics/GraphicsFixture.h"

namespace {

constexpr int32_t kSide = 16;

// A 32-bit pixel that differs from each of its neighbours.
uint32_t Pattern(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x * 13) << 16 | uint32_t(y * 11) << 8 | uint32_t(x + y); }

// A 16-bit A4R4G4B4 pixel likewise.
uint16_t Pattern16(int32_t x, int32_t y) { return uint16_t(0xF000u | (x & 15) << 8 | (y & 15) << 4 | ((x + y) & 15)); }

class TextureLocks : public GraphicsFixture {
protected:
    IGrTexture* Make(uint32_t format, uint32_t pool) {
        IGrTexture* t = nullptr;
        EXPECT_EQ(Graphics_GetDevice()->CreateTexture(kSide, kSide, 1, 0, format, pool, &t), GR_OK);
        return t;
    }
    // A 32-bit texture whose every byte is `fill`, written through a discarding lock.
    IGrTexture* MakeFilled(uint32_t pool, uint8_t fill) {
        IGrTexture* t = Make(GRFMT_A8R8G8B8, pool);
        GrLockedRect locked{};
        if (!t || t->LockRect(0, &locked, nullptr, GRLOCK_DISCARD) != GR_OK) return t;
        for (int32_t y = 0; y < kSide; ++y) memset(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, fill, kSide * 4);
        EXPECT_EQ(t->UnlockRect(0), GR_OK);
        return t;
    }
    // The 32-bit pixel (x, y) of a whole level read back.
    static uint32_t Word(const std::vector<uint8_t>& whole, int32_t x, int32_t y) {
        uint32_t v = 0;
        if (whole.size() == size_t(kSide * kSide * 4)) memcpy(&v, &whole[size_t(y * kSide + x) * 4], 4);
        return v;
    }
    // Bytes of a rectangle, rows packed, as a lock hands them out.
    static std::vector<uint8_t> Read(IGrTexture* t, const GrRect& r, int32_t bytesPerPixel) {
        GrLockedRect locked{};
        std::vector<uint8_t> out;
        EXPECT_EQ(t->LockRect(0, &locked, &r, GRLOCK_READONLY), GR_OK);
        if (!locked.bits) return out;
        const size_t rowBytes = size_t(r.right - r.left) * size_t(bytesPerPixel);
        for (int32_t y = 0; y < r.bottom - r.top; ++y) {
            const auto* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
            out.insert(out.end(), row, row + rowBytes);
        }
        EXPECT_EQ(t->UnlockRect(0), GR_OK);
        return out;
    }
};

}  // namespace

// Each format is filled through a discarding lock of the whole level, then read back by part,
// changed by part through a lock that keeps the rest, and read back whole.
TEST_F(TextureLocks, PartsReadBackAndChangeOnlyTheirRectangle) {
    ASSERT_TRUE(m_started);
    struct Case {
        const char* what;
        uint32_t format;
        int32_t bytesPerPixel;
    };
    const Case cases[] = {{"32-bit colour", GRFMT_A8R8G8B8, 4}, {"16-bit colour", GRFMT_A4R4G4B4, 2},
                          {"32-bit float", GRFMT_R32F, 4}};
    auto expected = [](const Case& c, int32_t x, int32_t y, bool changed) {
        std::vector<uint8_t> bytes(size_t(c.bytesPerPixel));
        if (c.format == GRFMT_A4R4G4B4) {
            const uint16_t v = changed ? uint16_t(0xF0F0u) : Pattern16(x, y);
            memcpy(bytes.data(), &v, 2);
        } else if (c.format == GRFMT_R32F) {
            const float v = changed ? -2.5f : float(x * 100 + y);
            memcpy(bytes.data(), &v, 4);
        } else {
            const uint32_t v = changed ? 0xFF123456u : Pattern(x, y);
            memcpy(bytes.data(), &v, 4);
        }
        return bytes;
    };
    const GrRect part{3, 5, 9, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IGrTexture* t = Make(c.format, GRPOOL_MANAGED);
        ASSERT_NE(t, nullptr);
        GrLockedRect locked{};
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, GRLOCK_DISCARD), GR_OK);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch) +
                           size_t(x) * size_t(c.bytesPerPixel),
                       expected(c, x, y, false).data(), size_t(c.bytesPerPixel));
        ASSERT_EQ(t->UnlockRect(0), GR_OK);

        std::vector<uint8_t> want;
        for (int32_t y = part.top; y < part.bottom; ++y)
            for (int32_t x = part.left; x < part.right; ++x) {
                const auto px = expected(c, x, y, false);
                want.insert(want.end(), px.begin(), px.end());
            }
        EXPECT_EQ(Read(t, part, c.bytesPerPixel), want);

        // A lock without discarding starts from what the texture holds.
        ASSERT_EQ(t->LockRect(0, &locked, &part, 0), GR_OK);
        EXPECT_EQ(memcmp(locked.bits, expected(c, part.left, part.top, false).data(), size_t(c.bytesPerPixel)), 0);
        for (int32_t x = 1; x < part.right - part.left; ++x)
            memcpy(static_cast<uint8_t*>(locked.bits) + size_t(x) * size_t(c.bytesPerPixel),
                   expected(c, 0, 0, true).data(), size_t(c.bytesPerPixel));
        ASSERT_EQ(t->UnlockRect(0), GR_OK);

        const std::vector<uint8_t> whole = Read(t, GrRect{0, 0, kSide, kSide}, c.bytesPerPixel);
        ASSERT_EQ(whole.size(), size_t(kSide * kSide * c.bytesPerPixel));
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const bool changed = y == part.top && x > part.left && x < part.right;
                EXPECT_EQ(memcmp(&whole[size_t(y * kSide + x) * size_t(c.bytesPerPixel)],
                                 expected(c, x, y, changed).data(), size_t(c.bytesPerPixel)),
                          0)
                    << x << "," << y;
            }
        delete t;
    }
}

TEST_F(TextureLocks, WhatTheDeviceCopiesIntoATextureIsWhatTheNextLockReads) {
    ASSERT_TRUE(m_started);
    IGrDevice* device = Graphics_GetDevice();
    IGrTexture* t = MakeFilled(GRPOOL_MANAGED, 0x40);
    ASSERT_NE(t, nullptr);

    // A render target cleared to one colour, copied into the texture's middle.
    IGrSurface* target = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(kSide, kSide, GRFMT_A8R8G8B8, 0, false, &target), GR_OK);
    IGrSurface* back = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &back), GR_OK);
    ASSERT_EQ(device->SetRenderTarget(0, target), GR_OK);
    ASSERT_EQ(device->Clear(GRCLEAR_TARGET, 0xFF00C000u, 1.0f, 0), GR_OK);
    ASSERT_EQ(device->SetRenderTarget(0, back), GR_OK);
    back->Release();
    IGrSurface* level = nullptr;
    ASSERT_EQ(t->GetSurfaceLevel(0, &level), GR_OK);
    const GrRect from{0, 0, 4, 4}, to{6, 6, 10, 10};
    ASSERT_EQ(device->StretchRect(target, &from, level, &to, GRTEXF_POINT), GR_OK);
    level->Release();
    target->Release();

    const std::vector<uint8_t> whole = Read(t, GrRect{0, 0, kSide, kSide}, 4);
    EXPECT_EQ(Word(whole, 6, 6), 0xFF00C000u);
    EXPECT_EQ(Word(whole, 9, 9), 0xFF00C000u);
    EXPECT_EQ(Word(whole, 5, 6), 0x40404040u);
    EXPECT_EQ(Word(whole, 10, 9), 0x40404040u);
    delete t;
}

// A texture filled through a system-memory copy (the default pool's way) holds the copy's pixels.
TEST_F(TextureLocks, ASystemMemoryTextureUpdatesAnotherWhole) {
    ASSERT_TRUE(m_started);
    IGrDevice* device = Graphics_GetDevice();
    IGrTexture* staging = Make(GRFMT_A8R8G8B8, GRPOOL_SYSTEMMEM);
    IGrTexture* t = Make(GRFMT_A8R8G8B8, GRPOOL_DEFAULT);
    ASSERT_NE(staging, nullptr);
    ASSERT_NE(t, nullptr);
    GrLockedRect locked{};
    ASSERT_EQ(staging->LockRect(0, &locked, nullptr, GRLOCK_DISCARD), GR_OK);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const uint32_t v = Pattern(x, y);
            memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &v, 4);
        }
    ASSERT_EQ(staging->UnlockRect(0), GR_OK);
    ASSERT_EQ(device->UpdateTexture(staging, t), GR_OK);
    const std::vector<uint8_t> whole = Read(t, GrRect{0, 0, kSide, kSide}, 4);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) EXPECT_EQ(Word(whole, x, y), Pattern(x, y)) << x << "," << y;
    delete staging;
    delete t;
}

// Rows written from memory with a gap after each land in their rectangle alone, in a texture
// the driver holds and in one kept in system memory.
TEST_F(TextureLocks, WrittenRectanglesComeFromRowsWithGaps) {
    ASSERT_TRUE(m_started);
    constexpr int32_t kPitch = 7 * 4 + 8;
    std::vector<uint8_t> rows(size_t(kPitch) * 3, 0xEE);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            const uint32_t v = Pattern(x + 40, y + 40);
            memcpy(&rows[size_t(y) * kPitch + size_t(x) * 4], &v, 4);
        }
    const GrRect rect{2, 9, 9, 12};
    for (uint32_t pool : {GRPOOL_MANAGED, GRPOOL_SYSTEMMEM}) {
        SCOPED_TRACE(pool);
        IGrTexture* t = MakeFilled(pool, 0);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->WriteRect(0, rect, rows.data(), kPitch), GR_OK);
        EXPECT_EQ(t->WriteRect(0, GrRect{10, 0, 17, 1}, rows.data(), kPitch), GR_E_INVALIDCALL) << "past the edge";
        const std::vector<uint8_t> whole = Read(t, GrRect{0, 0, kSide, kSide}, 4);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                EXPECT_EQ(Word(whole, x, y), inside ? Pattern(x - rect.left + 40, y - rect.top + 40) : 0u)
                    << x << "," << y;
            }
        delete t;
    }
}
