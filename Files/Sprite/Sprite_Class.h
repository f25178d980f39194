// One sprite: frames of one size with an origin, a bounding box, collision masks and a playback
// speed. Bitmap sprites of the data file draw from their texture-page entries and unpack their
// masks on first use; sprites made at run time keep a 32-bit bitmap per frame with a texture and
// an entry of their own. Vector sprites hold triangulated shapes (Sprite_Vector.h); skeleton
// sprites hold a skeleton description and atlas (Sprite_Skeleton.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CBitmap32;
class CSkeletonSprite;
struct VectorData;
struct GameChunk;
struct TPageEntry;

enum SpriteKind : int32_t { kSpriteBitmap = 0, kSpriteVector = 1, kSpriteSkeleton = 2 };

constexpr int32_t kSkeletonFrameCount = 2147483647;

// One frame's mask: width x height bytes, rows from the top, 1 solid and 0 empty.
struct SpriteMask {
    int32_t size;
    uint8_t* bytes;
};

// Where a precise test places a sprite: the frame, the instance's box (inclusive room pixels),
// the position as integers, the scales and the angle in degrees.
struct SpritePlacement {
    int32_t frame;
    int32_t box[4];  // left, top, right, bottom
    int32_t x, y;
    float xscale, yscale, angle;
};

class CSprite {
public:
    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Releases everything held and resets the fields (speed, speed type and the packed masks stay).
    void Clear();
    // Reads the SPRT record at the file offset; every count, size and reference is checked
    // against the file. False (the data reported as malformed) when the record does not hold.
    bool Load(const GameChunk& chunk, uint32_t recordOffset, int32_t index);
    // A copy of a bitmap sprite (anything else leaves this one untouched).
    void CopyFrom(const CSprite& source);

    void ComputeBoundingBox();
    void SetBoundingBox(const int32_t box[4]);
    void SetBoundingBoxMode(int32_t mode);
    void SetPrecise(bool flag);
    // A texture-page index, the address of a data-file entry, or -1.
    intptr_t GetTexture(int32_t frame) const;
    // {left, top, right, bottom} of a frame's image; all 0 out of range.
    void GetFrameBoundingBox(int32_t frame, int32_t box[4]) const;
    // The frame index reduced into 0..count-1 (-1 is the last); 0 without frames.
    int32_t WrapFrame(int32_t frame) const;

    // ---- masks and precise collision --------------------------------------------------------
    void UnpackMasks();
    void FreeMasks();
    // kind 0 precise (alpha against the tolerance), 1 box, 2 ellipse, 3 diamond; other masks OR-ed in.
    void BuildMask(const SpriteMask* other, SpriteMask* mask, const CBitmap32* bitmap, int32_t kind,
                   int32_t tolerance);
    void BuildMasksFromImages();
    void CollisionMask(bool separate, int32_t mode, const int32_t rectangle[4], int32_t kind, int32_t tolerance);
    // Masks of a vector sprite from run-length bytes: each byte gives (b & 0x7F) + 1 pixels of b >> 7.
    void SetMasksFromRuns(const uint8_t* const* data, const int32_t* counts, int32_t n);
    bool CollideSprite(const SpritePlacement& a, CSprite* other, const SpritePlacement& b);
    bool CollisionPoint(const SpritePlacement& at, int32_t px, int32_t py);
    bool CollisionRectangle(const SpritePlacement& at, const int32_t rectangle[4]);
    bool CollisionEllipse(const SpritePlacement& at, const int32_t rectangle[4]);
    bool CollisionLine(const SpritePlacement& at, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // ---- drawing (angles in degrees, script colours, alpha 0..1) -----------------------------
    void Draw(int32_t frame, float x, float y);
    void DrawExt(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                 float alpha);
    void DrawStretched(int32_t frame, float x, float y, float width, float height, uint32_t colour, float alpha);
    void DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y, float xscale,
                  float yscale, uint32_t colour, float alpha);
    void DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y, float xscale,
                     float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    void DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                 uint32_t colour, float alpha);
    void DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool hTiled, bool vTiled, float left,
                   float top, float width, float height, uint32_t colour, float alpha);

    // ---- vector frames ---------------------------------------------------------------------------
    // Parses vector data into this sprite (masks, box, origin and frame count as the data says);
    // false with the reason in *error when the data does not hold together.
    bool LoadVectorData(const uint8_t* data, uint32_t size, int32_t xorigin, int32_t yorigin, std::string* error);
    // A ".tzs" file from the save area, else the program's folder; the sprite becomes a vector sprite.
    bool LoadVectorFile(const char* path, int32_t xorigin, int32_t yorigin);
    void FreeVectorData();
    void DrawVector(int32_t frame, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                    float angle, uint32_t colour, float alpha);
    void DrawTiledVector(int32_t frame, float x, float y, float xscale, float yscale, bool hTiled, bool vTiled,
                         float left, float top, float width, float height, uint32_t colour, float alpha);
    // draw_shape_string: looks each character up among the shape glyphs and draws nothing.
    void DrawShapeString(const char* text) const;

    // ---- run-time images ----------------------------------------------------------------------
    bool LoadFromFile(const char* path, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                      int32_t xorigin, int32_t yorigin, bool keepAlpha);
    // Image data of any of the kinds (JPEG, GIF, PNG), tried in that order by their signatures.
    bool LoadFromData(const uint8_t* data, uint32_t size, int32_t frames, bool precise, bool transparent, bool smooth,
                      int32_t xorigin, int32_t yorigin, bool keepAlpha);
    // Pixels as ARGB words (bytes blue, green, red, alpha), cut into a strip of frames.
    bool LoadFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames, bool precise,
                        bool transparent, bool smooth, int32_t xorigin, int32_t yorigin, bool keepAlpha);
    void LoadStrip(const uint32_t* pixels, int32_t width, int32_t height, bool transparent, bool smooth, int32_t n,
                   bool keepAlpha);
    void CreateTextures();
    void FreeTextures();
    void CreateFrameEntries();
    // The frames of a data-file sprite read back from their texture pages as bitmaps.
    bool LoadFramesFromTextures();
    // Drops the frame entries (owned ones are freed).
    void DropFrameEntries();
    // Frames of its own: a sprite of the data file takes its images back from its texture pages
    // and leaves the pages' entries; false when they cannot be read.
    bool TakeOwnFrames();
    // Appends the images as frames (taking them over), each stretched to the sprite's size; an
    // empty sprite takes the first one's. Textures, entries, box and masks are made again.
    bool AppendFrames(CBitmap32* const* images, int32_t count);
    // Makes textures, entries, box and masks again from the frames' images.
    void RebuildFromFrames();
    // Whether the frames are the data file's page entries (no images of the sprite's own).
    bool UsesDataFileFrames() const { return entries && !ownsEntries; }

    // ---- fields ------------------------------------------------------------------------------
    int32_t bboxMode = 0;
    int32_t bbox[4] = {0, 0, 0, 0};  // left, top, right, bottom
    int32_t frameCount = 0;
    int32_t width = 1, height = 1;
    int32_t xorigin = 0, yorigin = 0;
    int32_t radius = 0;
    bool precise = true;
    bool masksBuilt = false;
    bool transparent = true;
    bool smooth = false;
    bool preload = true;
    bool ownsEntries = false;
    int32_t ownedEntryCount = 0;
    int32_t maskCount = 0;
    SpriteMask* masks = nullptr;
    int32_t bitmapCount = 0;
    CBitmap32** bitmaps = nullptr;
    int32_t textureCount = 0;
    int32_t* textures = nullptr;
    TPageEntry** entries = nullptr;
    CSkeletonSprite* skeleton = nullptr;
    const char* name = nullptr;
    int32_t index = 0;
    int32_t packedMaskCount = 0;
    const uint8_t* packedMasks = nullptr;
    float playbackSpeed = 30.0f;
    int32_t speedType = 0;
    int32_t kind = kSpriteBitmap;
    bool vectorFromData = false;
    int32_t vectorVersion = 0;
    // The shapes and frames of a vector sprite, and how many frame entries its fills have.
    VectorData* vector = nullptr;
    int32_t vectorEntryCount = 0;

private:
    bool HasFrames() const { return frameCount > 0; }
    void FreeBitmaps();
    void ReportDrawFailure() const;
};

// The bounding radius of a frame: the distance from the origin to the farthest corner, rounded up.
int32_t Sprite_BoundingRadius(int32_t width, int32_t height, int32_t xorigin, int32_t yorigin);
