// Reading vector data: the header, the shared JPEG tables, the shapes and bitmaps, the frame
// table and the masks. Every count is checked against the bytes that remain before anything is
// allocated for it, and every index against what it indexes, so a damaged file is refused with
// the reason rather than read past.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Graphics_API/JPEG_Main.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

// Turns the packed binary form of a vector sprite into a VectorData tree, making textures of
// gradient fills and inline bitmaps on the way. VectorData_Parse takes one VectorReader from front
// to back: header and JPEG tables, items, frame table, masks. The helpers share that reader and
// its one lasting error, so they can read on without testing each word, and the outcome is judged
// at the end. Items come before frames because layers name them by index, and a bitmap must
// precede the shapes that use it. The finished tree owns its textures and goes back through
// VectorData_Free.
constexpr int32_t kVectorDefaultVersion = 4;
// From this version a geometry record has two more counts, for the fringe edges and fringe offsets
// of its fill.
constexpr int32_t kVectorFringeVersion = 5;
// From this version two further counts describe the fringe of the line.
constexpr int32_t kVectorLineFringeVersion = 6;
// From this version gradients and bitmaps name a page entry of the sprite, and bitmaps carry no
// inline data.
constexpr int32_t kVectorPageVersion = 8;
// 4 words of flags and depths, 8 of colour transform, 4 of bounds and 9 of matrix make 25, or 100
// bytes a layer. Keep it in step with ReadLayer, since the layer count is checked with it.
constexpr int32_t kVectorLayerWords = 25;
// Twenty file units make one pixel. Bounds are converted while reading; points and matrices stay
// in file units until they are drawn.
constexpr float kVectorTwip = 0.05f;

// Reads words from the data; the first read past the end fails and every later one too.
class VectorReader {
public:
    VectorReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    // Keeps the first reason, so that later failures that merely follow from it do not hide the
    // cause.
    void Fail(const std::string& why) {
        if (m_error.empty()) m_error = why;
    }
    uint32_t Remaining() const { return m_size - m_at; }
    uint32_t Position() const { return m_at; }

    // After a failure this gives 0 without moving on, so counts and loops fed by it run on zeros
    // until a caller looks at Ok.
    uint32_t Word(const char* what) {
        if (!Ok()) return 0;
        if (Remaining() < 4) {
            Fail(std::string(what) + " runs past the end of the data");
            return 0;
        }
        uint32_t v;
        // Copied bytewise because the position in the caller's buffer need not suit a direct
        // 32-bit load.
        memcpy(&v, m_data + m_at, 4);
        m_at += 4;
        return v;
    }
    int32_t Int(const char* what) { return int32_t(Word(what)); }
    float Float(const char* what) {
        const uint32_t v = Word(what);
        float f;
        memcpy(&f, &v, 4);
        return f;
    }
    // The colour word of bytes red, green, blue, alpha as 0xAARRGGBB.
    uint32_t Colour(const char* what) {
        const uint32_t v = Word(what);
        // The word 0x80332211 gives r = 0x11, g = 0x22, b = 0x33 and a = 0x80, hence 0x80112233.
        const uint32_t r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF, a = v >> 24;
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
    // A count of elements of `bytes` each that must fit in what remains.
    int32_t Count(const char* what, uint32_t bytes) {
        // `bytes` is the least an element can take, not its full size, so passing here bounds the
        // allocation but does not promise that the elements are complete. The product is formed in
        // 64 bits: 0x40000000 elements of 8 bytes would wrap to 0 in 32 bits and seem to fit.
        const int32_t n = Int(what);
        if (!Ok()) return 0;
        if (n < 0 || uint64_t(n) * bytes > Remaining()) {
            Fail(std::string(what) + " of " + std::to_string(n) + " runs past the end of the data");
            return 0;
        }
        return n;
    }
    // Hands out a pointer into the caller's buffer, not a copy. A count of 0 still gives a pointer
    // that is not null, so null means failure.
    const uint8_t* Bytes(uint64_t count, const char* what) {
        if (!Ok()) return nullptr;
        if (count > Remaining()) {
            Fail(std::string(what) + " runs past the end of the data");
            return nullptr;
        }
        const uint8_t* p = m_data + m_at;
        m_at += uint32_t(count);
        return p;
    }
    void Align4() {
        // Measured from the start of the data, not from the memory address: position 5 gets 3
        // bytes of padding and becomes 8, position 8 gets none. The end caps it because a last
        // block may come without padding.
        const uint32_t pad = (4u - (m_at & 3u)) & 3u;
        m_at = std::min(m_size, m_at + pad);
    }
    void Skip(uint32_t words, const char* what) {
        for (uint32_t i = 0; i < words; ++i) Word(what);
    }

private:
    // Borrowed: the caller's bytes must stay in place while the reader, or a pointer from Bytes,
    // is in use.
    const uint8_t* m_data;
    uint32_t m_size;
    // Stays at or below m_size, which keeps the subtraction in Remaining from wrapping.
    uint32_t m_at = 0;
    // Empty stands for success, so a reason given to Fail must have some text.
    std::string m_error;
};

void ReadMatrix(VectorReader& r, VectorAffine* out) {
    for (float& v : out->m) v = r.Float("a matrix");
    // A matrix takes nine words in the file but six are kept. The other three still have to be
    // consumed or what follows would be read out of place.
    r.Skip(3, "a matrix");
}

void ReadPoints(VectorReader& r, int32_t count, std::vector<float>* out) {
    // The array is sized before a word is read, so the caller must already have checked the count
    // against the remaining bytes.
    out->resize(size_t(count) * 2);
    for (float& v : *out) v = r.Float("a point");
}

// Indices keep their low 16 bits, and each must name one of `limit` points.
bool ReadIndices(VectorReader& r, int32_t count, int32_t limit, std::vector<uint16_t>* out) {
    out->resize(size_t(count));
    for (uint16_t& v : *out) {
        // With 16 bits an index reaches points 0 to 65535, whatever the size of the point array.
        v = uint16_t(r.Word("an index") & 0xFFFF);
        if (r.Ok() && v >= limit) {
            r.Fail("an index " + std::to_string(v) + " past " + std::to_string(limit) + " points");
            return false;
        }
    }
    return r.Ok();
}

void ReadFill(VectorReader& r, int32_t version, VectorFill* fill) {
    // The type word decides how many words follow. Each case must consume exactly its own, as
    // fills are stored back to back with no length.
    fill->type = r.Int("a fill style");
    switch (fill->type) {
        case 1: fill->colour = r.Colour("a solid fill"); break;
        case 2: {
            fill->kind = r.Int("a gradient");
            // Older versions have no such word, and -1 sends the drawing to the baked texture
            // instead.
            fill->entry = version >= kVectorPageVersion ? r.Int("a gradient") : -1;
            ReadMatrix(r, &fill->matrix);
            // A stop is two words, a ratio and a colour, hence 8 bytes.
            const int32_t stops = r.Count("a gradient's stop count", 8);
            fill->ratios.resize(size_t(stops));
            fill->stops.resize(size_t(stops));
            for (int32_t k = 0; k < stops; ++k) {
                // Clamped before narrowing: 300 becomes 255 rather than wrapping to 44.
                fill->ratios[size_t(k)] = uint8_t(std::clamp<int32_t>(r.Int("a gradient stop"), 0, 255));
                fill->stops[size_t(k)] = r.Colour("a gradient stop");
            }
            break;
        }
        case 3:
            fill->kind = r.Int("a bitmap fill");
            fill->bitmapId = r.Int("a bitmap fill");
            ReadMatrix(r, &fill->matrix);
            break;
        // An unknown type becomes 0, which the drawing skips, and nothing beyond the type word is
        // consumed for it.
        default: fill->type = 0; break;
    }
}

void ReadRecord(VectorReader& r, int32_t version, VectorRecord* g) {
    // The first word is consumed and dropped; with fill, line and the five counts it makes the 32
    // bytes that ReadItem demands per record.
    r.Word("a geometry record");
    g->fill = r.Int("a geometry record");
    g->line = r.Int("a geometry record");
    // P, E, T, LP, LT, then the fringe counts FE, FO, LE, LO of later versions.
    int32_t c[9] = {};
    // Counts that the version does not have stay 0, so the later steps need no version tests.
    for (int k = 0; k < 5; ++k) c[k] = r.Int("a geometry record");
    if (version >= kVectorFringeVersion) c[5] = r.Int("a geometry record"), c[6] = r.Int("a geometry record");
    if (version >= kVectorLineFringeVersion) c[7] = r.Int("a geometry record"), c[8] = r.Int("a geometry record");
    if (!r.Ok()) return;
    // Every array together must fit in what remains: two words per point, edge and offset,
    // three per triangle.
    static const uint32_t kWords[9] = {2, 2, 3, 2, 3, 2, 2, 2, 2};
    // Summed in 64 bits, since nine counts near the 32-bit limit would overflow. Passing the check
    // also keeps products such as E * 2 and T * 3 below within int32_t, as the data is under 4 GB.
    uint64_t words = 0;
    for (int k = 0; k < 9; ++k) {
        if (c[k] < 0) {
            r.Fail("a geometry record with a negative count");
            return;
        }
        words += uint64_t(c[k]) * kWords[k];
    }
    if (words * 4u > r.Remaining()) {
        r.Fail("a geometry record's arrays run past the end of the data");
        return;
    }
    const int32_t P = c[0], E = c[1], T = c[2], LP = c[3], LT = c[4], FE = c[5], FO = c[6], LE = c[7], LO = c[8];
    ReadPoints(r, P, &g->fillPoints);
    std::vector<uint16_t> edges;  // not used by the drawing
    // Read all the same, to move past the edges and to check their indices.
    ReadIndices(r, E * 2, P, &edges);
    ReadIndices(r, T * 3, P, &g->fillTriangles);
    ReadPoints(r, LP, &g->linePoints);
    ReadIndices(r, LT * 3, LP, &g->lineTriangles);
    // Fringe edges index the same points as the triangles, P for the fill and LP for the line, so
    // those are their limits.
    ReadIndices(r, FE * 2, P, &g->fillFringeEdges);
    ReadPoints(r, FO, &g->fillFringeOffsets);
    ReadIndices(r, LE * 2, LP, &g->lineFringeEdges);
    ReadPoints(r, LO, &g->lineFringeOffsets);
    // Fringe offsets go one per point; fewer would leave fringe points without one.
    if (r.Ok() && ((FE > 0 && FO < P) || (LE > 0 && LO < LP))) r.Fail("fringe offsets fewer than the points");
}

// Pixels of an inline bitmap as ARGB words; empty when it cannot be decoded.
std::vector<uint32_t> DecodeBitmap(int32_t type, int32_t width, int32_t height, const uint8_t* data, uint32_t dataLength,
                                   const uint8_t* alpha, uint32_t alphaLength, const uint8_t* table, uint32_t tableLength,
                                   const uint8_t* jpegTables, uint32_t jpegLength, int32_t* outWidth,
                                   int32_t* outHeight) {
    std::vector<uint32_t> pixels;
    auto take = [&](uint8_t* block, int32_t w, int32_t h) {
        // A null block is a failed decode and leaves `pixels` empty, which is how the caller
        // learns of it. Otherwise the pixels are copied, so the block can be freed straight
        // afterwards.
        if (!block) return;
        pixels.assign(reinterpret_cast<uint32_t*>(block), reinterpret_cast<uint32_t*>(block) + size_t(w) * size_t(h));
        *outWidth = w;
        *outHeight = h;
    };
    int32_t w = 0, h = 0;
    switch (type) {
        case 0:
        case 1:
        case 2: {
            std::vector<uint8_t> joined;
            const uint8_t* source = data;
            uint32_t length = dataLength;
            if (type == 0 && jpegLength > 0) {
                // The shared tables go in front; the tables' end marker and the image's start
                // marker between them are dropped so that the result is one stream.
                uint32_t tablesLength = jpegLength;
                // For example, 100 bytes of tables ending in FF D9 and an image of 500 bytes
                // beginning with FF D8 join into 98 + 498 = 596 bytes. Either marker is dropped
                // only if it is present.
                if (tablesLength >= 2 && jpegTables[tablesLength - 2] == 0xFF && jpegTables[tablesLength - 1] == 0xD9)
                    tablesLength -= 2;
                uint32_t skip = dataLength >= 2 && data[0] == 0xFF && data[1] == 0xD8 ? 2 : 0;
                joined.assign(jpegTables, jpegTables + tablesLength);
                joined.insert(joined.end(), data + skip, data + dataLength);
                source = joined.data();
                length = uint32_t(joined.size());
            }
            uint8_t* block = JPEG_Decode(source, length, &w, &h);
            take(block, w, h);
            MemoryManager_Free(block);
            // The alpha of type 2 is a separate compressed plane of one byte per pixel. It
            // replaces the top byte; if it unpacks short, the remaining pixels keep the alpha of
            // the decoder, and if it fails to unpack, they all do.
            if (type == 2 && !pixels.empty() && alphaLength > 0) {
                CStream in(0), out(0);
                in.SetBuffer(const_cast<uint8_t*>(alpha), alphaLength);
                if (Stream_Uncompress(&in, &out) == 0) {
                    const uint8_t* a = out.GetBuffer();
                    const size_t n = std::min<size_t>(pixels.size(), size_t(out.GetSize()));
                    for (size_t i = 0; i < n; ++i) pixels[i] = (pixels[i] & 0x00FFFFFFu) | (uint32_t(a[i]) << 24);
                }
            }
            break;
        }
        case 3: {
            uint8_t* block = PNG_DecodeToBlock(data, dataLength, &w, &h);
            take(block, w, h);
            MemoryManager_Free(block);
            break;
        }
        case 4: {
            uint8_t* block = GIF_Decode(data, dataLength, &w, &h);
            take(block, w, h);
            MemoryManager_Free(block);
            break;
        }
        case 5:
        case 8: {
            if (!Image_SizeAcceptable(width, height)) break;
            // Rows of indices are padded to four bytes: a width of 5 has a stride of 8, so the
            // length check must use the stride and not the width.
            const uint64_t stride = (uint64_t(width) + 3u) & ~uint64_t(3);
            if (stride * uint64_t(height) > dataLength) break;
            pixels.resize(size_t(width) * size_t(height));
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    const uint32_t index = data[uint64_t(y) * stride + uint64_t(x)];
                    uint32_t c = 0;
                    // An index beyond the colour table gives 0, a fully transparent pixel, instead
                    // of a read past the table.
                    if (uint64_t(index) * 4u + 4u <= tableLength) {
                        const uint8_t* e = table + index * 4u;
                        c = (uint32_t(e[3]) << 24) | (uint32_t(e[0]) << 16) | (uint32_t(e[1]) << 8) | e[2];
                    }
                    pixels[size_t(y) * size_t(width) + size_t(x)] = c;
                }
            *outWidth = width;
            *outHeight = height;
            break;
        }
        case 6:
        case 7:
        case 9: {
            if (!Image_SizeAcceptable(width, height)) break;
            // Four bytes per pixel, so rows need no padding and one running index covers the
            // image.
            if (uint64_t(width) * uint64_t(height) * 4u > dataLength) break;
            pixels.resize(size_t(width) * size_t(height));
            for (size_t i = 0; i < pixels.size(); ++i) {
                const uint8_t* e = data + i * 4u;
                // The source bytes go red, green, blue, alpha and are packed as 0xAARRGGBB.
                pixels[i] = (uint32_t(e[3]) << 24) | (uint32_t(e[0]) << 16) | (uint32_t(e[1]) << 8) | e[2];
            }
            *outWidth = width;
            *outHeight = height;
            break;
        }
        default: break;
    }
    return pixels;
}

int32_t TextureOf(std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
    // -1 is the "no texture" value that VectorData_Free and the drawing test for.
    if (pixels.empty()) return -1;
    return Texture_CreateFromMemory(width, height, pixels.data(), uint32_t(pixels.size() * 4u));
}

void ReadItem(VectorReader& r, VectorData* d, bool bake, const uint8_t* jpegTables, uint32_t jpegLength) {
    // The reference holds for the whole call because nothing else is appended to items meanwhile.
    // The item is added whatever its kind, so positions keep matching the indices that layers use;
    // an unknown kind stays empty.
    VectorItem& item = d->items.emplace_back();
    const int32_t kind = r.Int("an item");
    item.id = r.Int("an item");
    if (kind == kVectorItemShape) {
        item.kind = kVectorItemShape;
        for (float& b : item.bounds) b = r.Float("a shape");
        // 12 bytes are the three counts that open a subshape.
        const int32_t subshapes = r.Count("a shape's subshape count", 12);
        item.subshapes.resize(size_t(subshapes));
        for (VectorSubshape& s : item.subshapes) {
            const int32_t fills = r.Count("a subshape's fill count", 4);
            const int32_t lines = r.Count("a subshape's line count", 4);
            const int32_t records = r.Count("a subshape's record count", 32);
            if (!r.Ok()) return;
            s.fills.resize(size_t(fills));
            for (VectorFill& f : s.fills) {
                ReadFill(r, d->version, &f);
                if (f.type == 3) {
                    // The bitmap is looked up among the items read before this shape.
                    for (size_t k = 0; k + 1 < d->items.size(); ++k)
                        if (d->items[k].kind == kVectorItemBitmap && d->items[k].id == f.bitmapId) {
                            f.bitmapItem = int32_t(k);
                            break;
                        }
                }
                // Ok is tested so that a gradient cut short by the end of the data does not get a
                // texture.
                if (f.type == 2 && bake && r.Ok()) {
                    int32_t w = 0, h = 0;
                    std::vector<uint32_t> image = SWF_GradientImage(f, &w, &h);
                    f.texture = TextureOf(image, w, h);
                }
            }
            s.lineColours.resize(size_t(lines));
            for (uint32_t& c : s.lineColours) c = r.Colour("a line style");
            s.records.resize(size_t(records));
            for (VectorRecord& g : s.records) ReadRecord(r, d->version, &g);
            if (!r.Ok()) return;
        }
    } else if (kind == kVectorItemBitmap) {
        item.kind = kVectorItemBitmap;
        const int32_t type = r.Int("a bitmap");
        item.width = r.Int("a bitmap");
        item.height = r.Int("a bitmap");
        // The paged form ends with its entry number; reading lengths here would eat into the next
        // item.
        if (d->version >= kVectorPageVersion) {
            item.entry = r.Int("a bitmap");
            return;
        }
        const int32_t dataLength = r.Int("a bitmap"), alphaLength = r.Int("a bitmap"), tableLength = r.Int("a bitmap");
        if (!r.Ok()) return;
        if (dataLength < 0 || alphaLength < 0 || tableLength < 0 ||
            uint64_t(dataLength) + uint64_t(alphaLength) + uint64_t(tableLength) > r.Remaining()) {
            r.Fail("a bitmap's data runs past the end of the data");
            return;
        }
        const uint8_t* data = r.Bytes(uint32_t(dataLength), "a bitmap");
        const uint8_t* alpha = r.Bytes(uint32_t(alphaLength), "a bitmap");
        const uint8_t* table = r.Bytes(uint32_t(tableLength), "a bitmap");
        r.Align4();
        // The bytes have been consumed by now, so skipping the decode leaves the reader at the
        // next item. An unknown type is no error, just a bitmap without a texture.
        if (!bake || type < 0 || type > 9) return;
        int32_t w = 0, h = 0;
        std::vector<uint32_t> pixels =
            DecodeBitmap(type, item.width, item.height, data, uint32_t(dataLength), alpha, uint32_t(alphaLength), table,
                         uint32_t(tableLength), jpegTables, jpegLength, &w, &h);
        if (!pixels.empty()) {
            // The decoded size replaces the stored one, which the JPEG, PNG and GIF cases do not
            // consult.
            item.width = w;
            item.height = h;
            item.texture = TextureOf(pixels, w, h);
        }
    }
}

void ReadLayer(VectorReader& r, size_t itemCount, VectorLayer* layer) {
    layer->hasShape = r.Int("a layer") != 0;
    layer->item = r.Int("a layer");
    layer->depth = r.Int("a layer");
    layer->clipDepth = r.Int("a layer");
    int32_t mul[4], add[4];
    for (int32_t& v : mul) v = r.Int("a layer");
    for (int32_t& v : add) v = r.Int("a layer");
    // Kept blue, green, red, alpha, as the colour words' bytes go.
    const int order[4] = {2, 1, 0, 3};
    for (int k = 0; k < 4; ++k) {
        layer->multiply[k] = mul[order[k]];
        layer->add[k] = add[order[k]];
        layer->fringeAdd[k] = add[order[k]];
    }
    layer->fringeAdd[0] = 0;
    for (float& b : layer->bounds) b = r.Float("a layer") * kVectorTwip;
    // The matrix keeps its translation in file units, because PlacementOf scales to pixels after
    // it.
    ReadMatrix(r, &layer->matrix);
    // A layer without a shape may hold any item number, since drawing leaves it out.
    if (r.Ok() && layer->hasShape && (layer->item < 0 || size_t(layer->item) >= itemCount))
        r.Fail("a layer names the item " + std::to_string(layer->item) + " of " + std::to_string(itemCount));
}

}  // namespace

// Covers the VectorData block itself; the vectors inside use their usual allocator. Both operators
// must stay paired.
void* VectorData::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void VectorData::operator delete(void* block) { MemoryManager_Free(block); }

VectorData* VectorData_Parse(const uint8_t* data, uint32_t size, bool bake, std::string* error) {
    if (!data || size == 0) {
        if (error) *error = "no vector data";
        return nullptr;
    }
    VectorReader r(data, size);
    auto* d = new VectorData();
    const uint32_t header = r.Word("the header");
    uint32_t jpegLength = header;
    d->version = kVectorDefaultVersion;
    // The top bit says that a version word follows, and the low 31 bits are the table length:
    // 0x80000010 means 16 bytes of tables after the version. Without the bit the whole word is the
    // length.
    if (header & 0x80000000u) {
        jpegLength = header & 0x7FFFFFFFu;
        d->version = r.Int("the header");
    }
    const uint8_t* jpegTables = nullptr;
    if (r.Ok() && jpegLength > r.Remaining()) r.Fail("the JPEG tables run past the end of the data");
    if (jpegLength > 0) jpegTables = r.Bytes(jpegLength, "the JPEG tables");
    r.Align4();

    // An item is at least its kind and id, 8 bytes.
    const int32_t items = r.Count("the item count", 8);
    d->items.reserve(size_t(items));
    for (int32_t i = 0; i < items && r.Ok(); ++i) ReadItem(r, d, bake, jpegTables, jpegLength);

    d->tableWord = r.Int("the frame table");
    // A frame is at least its layer count and four bounds, 20 bytes.
    const int32_t frames = r.Count("the frame count", 20);
    for (float& b : d->bounds) b = r.Float("the frame table") * kVectorTwip;
    const int32_t masks = r.Count("the mask count", 4);
    d->maskWidth = r.Int("the frame table");
    d->maskHeight = r.Int("the frame table");
    d->frames.resize(size_t(frames));
    for (VectorFrame& f : d->frames) {
        const int32_t layers = r.Count("a frame's layer count", kVectorLayerWords * 4);
        for (float& b : f.bounds) b = r.Float("a frame") * kVectorTwip;
        f.layers.resize(size_t(layers));
        for (VectorLayer& layer : f.layers) ReadLayer(r, d->items.size(), &layer);
        if (!r.Ok()) break;
    }
    // Tested only when there are masks, as the size words have no use otherwise. It must come
    // before the loop, which multiplies the two sizes.
    if (r.Ok() && masks > 0 && !Image_SizeAcceptable(d->maskWidth, d->maskHeight))
        r.Fail("masks of " + std::to_string(d->maskWidth) + " x " + std::to_string(d->maskHeight) + " pixels");
    for (int32_t m = 0; m < masks && r.Ok(); ++m) {
        const int32_t runs = r.Count("a mask's run count", 1);
        // Each run byte covers at most 128 pixels, and a mask's runs cover all of it.
        if (r.Ok() && uint64_t(runs) * 128u < uint64_t(d->maskWidth) * uint64_t(d->maskHeight))
            r.Fail("a mask of " + std::to_string(runs) + " runs cannot cover " + std::to_string(d->maskWidth) + " x " +
                   std::to_string(d->maskHeight) + " pixels");
        const uint8_t* bytes = r.Bytes(uint32_t(runs), "a mask");
        r.Align4();
        // The runs are copied, so the tree does not depend on the input buffer after parsing.
        if (bytes) d->maskRuns.emplace_back(bytes, bytes + runs);
    }
    if (!r.Ok()) {
        if (error) *error = r.Error();
        // Textures baked before the failure hang on the partial tree, so it is freed with them
        // rather than merely deleted.
        VectorData_Free(d);
        return nullptr;
    }
    return d;
}

void VectorData_Free(VectorData* data) {
    if (!data) return;
    for (VectorItem& item : data->items) {
        // Only textures made while parsing are freed; page entries are mere numbers into the
        // sprite's own table.
        if (item.texture >= 0) Texture_Free(item.texture);
        for (VectorSubshape& s : item.subshapes)
            for (VectorFill& f : s.fills)
                if (f.texture >= 0) Texture_Free(f.texture);
    }
    delete data;
}

uint32_t SWF_GradientColour(const VectorFill& g, int32_t ratio) {
    const size_t n = g.stops.size();
    if (n == 0) return 0;
    ratio = std::clamp(ratio, 0, 255);
    if (ratio < g.ratios[0]) return g.stops[0];
    // Finds the first stop at or above the ratio, starting from 1 so that a stop before it exists.
    // A ratio past the last stop takes the last colour.
    size_t i = 1;
    while (i < n && g.ratios[i] < ratio) ++i;
    if (i >= n) return g.stops[n - 1];
    const int32_t r0 = g.ratios[i - 1], r1 = g.ratios[i];
    // The share of the second stop in 256ths. As r0 <= ratio <= r1 it stays within 0..256, and
    // equal ratios are caught before the division.
    const int32_t t = r0 == r1 ? 0 : ((ratio - r0) * 256) / (r1 - r0);
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const int32_t a = int32_t((g.stops[i - 1] >> s) & 0xFF), b = int32_t((g.stops[i] >> s) & 0xFF);
        // Between 0 and 255 at ratio 128, with stops at 0 and 255, t is 32768 / 255 = 128 and the
        // channel becomes 0 + 127. Each product is truncated by itself, so two stops of 255 give
        // 254 there.
        const uint32_t c = uint32_t((a * (256 - t)) >> 8) + uint32_t((b * t) >> 8);
        out |= std::min<uint32_t>(c, 255) << s;
    }
    return out;
}

std::vector<uint32_t> SWF_GradientImage(const VectorFill& g, int32_t* width, int32_t* height) {
    std::vector<uint32_t> image;
    *width = *height = 0;
    if (g.kind == 0) {
        *width = 256;
        *height = 1;
        image.resize(256);
        // The pixel's position is the ratio itself.
        for (int32_t i = 0; i < 256; ++i) image[size_t(i)] = SWF_GradientColour(g, i);
    } else if (g.kind == 1) {
        *width = *height = 64;
        image.resize(64 * 64);
        for (int32_t i = 0; i < 64; ++i)
            for (int32_t j = 0; j < 64; ++j) {
                // The centre is pixel 31 and ratio 255 falls 31 pixels out: 15 pixels away gives
                // 15 / 31 * 255 = 123. The corners lie further out and are held at 255.
                const double d = std::sqrt(double((j - 31) * (j - 31) + (i - 31) * (i - 31)));
                const int32_t ratio = std::min(255, int32_t(d / 31.0 * 255.0));
                image[size_t(i) * 64 + size_t(j)] = SWF_GradientColour(g, ratio);
            }
    }
    return image;
}
