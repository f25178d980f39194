// A world's particle groups by slot, the particle data written into buffers and the particles
// drawn with a sprite.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Value.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Physics/PhysicsJoint.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

// Keeps a world's particle groups in a slot table, writes particle data into a buffer and draws
// particles as textured quads. Scripts refer to a group by its slot number, so a slot is set to
// null when its group goes and the others keep their numbers. Both drawing methods resolve the
// sprite frame first, then share one loop that filters particles, asks the batch for vertices and
// lets a callback place the four corners. Particle positions are held in metres, and 1 / scale
// turns them into room pixels on the way out.
constexpr float kPi = 3.1415927410125732f;
constexpr int32_t kTriangleList = 4;
constexpr int kBufferU32 = 5;
constexpr int kBufferS32 = 6;
constexpr int kBufferF32 = 8;

// The number travels as a double, which holds any 32-bit flags, colour or category value exactly.
void WriteNumber(IBuffer* buffer, int type, double value) {
    ScriptValue v;
    Value_MakeReal(&v, value);
    buffer->WriteValue(type, &v);
}

// A particle is drawn when its flags are 0 or meet the filter, and its category is asked for.
bool Wanted(const PhysicsParticle& p, uint32_t flags, int32_t category) {
    // With a filter of 4, a particle with flags 6 passes (6 & 4 is 4) and one with flags 2 does
    // not. A requested category of 0 accepts all categories.
    return (p.flags == 0 || (p.flags & flags) != 0) && (category == 0 || category == p.category);
}

// Clamps before the cast, because converting an out-of-range float to a byte is undefined. The
// test is written as a negation so that NaN gives 0 as well. The fraction is dropped: 0.5 becomes
// 127.5 and then 127.
uint8_t AlphaByte(float alpha) {
    const float a = alpha * 255.0f;
    if (!(a > 0.0f)) return 0;
    return a >= 255.0f ? 255 : uint8_t(a);
}

// Where one frame of a sprite lies on its texture page.
struct FrameImage {
    // The offsets run from the particle's position to the quad's top left corner and, like the
    // size, are in unscaled sprite pixels; u and v are texture coordinates.
    GPUTexture* texture = nullptr;
    float offsetX = 0, offsetY = 0, width = 1, height = 1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Fills out and returns true when the frame has a texture page; on false the callers draw nothing.
bool SpriteFrame(int32_t spriteIndex, int32_t subimg, FrameImage* out) {
    CSprite* sprite = sprite_get(spriteIndex);
    if (!sprite || sprite->frameCount <= 0) return false;
    // Wraps the frame number both ways. The remainder keeps the sign of subimg, so with 4 frames
    // -1 stays -1 and becomes 3 after the addition, while 5 becomes 1.
    int32_t f = subimg % sprite->frameCount;
    if (f < 0) f += sprite->frameCount;
    if (sprite->entries) {
        TPageEntry* e = sprite->entries[f];
        if (!e || !Texture_Exists(e->page)) return false;
        TexturePage* page = Texture_GetPage(e->page);
        if (!page) return false;
        // A zero size is replaced in the shared page entry itself, so later readers of the entry
        // see 1 too.
        if (e->targetWidth == 0) e->targetWidth = 1;
        if (e->targetHeight == 0) e->targetHeight = 1;
        out->texture = page->texture;
        // The origin is the point of the sprite that lands on the particle: an entry offset of 3
        // with an origin of 16 puts the left edge 13 pixels to the left.
        out->offsetX = float(e->xOffset) - float(sprite->xorigin);
        out->offsetY = float(e->yOffset) - float(sprite->yorigin);
        out->width = e->targetWidth;
        out->height = e->targetHeight;
        out->u0 = float(e->x) * page->texelWidth;
        out->v0 = float(e->y) * page->texelHeight;
        out->u1 = float(e->x + e->width) * page->texelWidth;
        out->v1 = float(e->y + e->height) * page->texelHeight;
        return true;
    }
    // A sprite made while the game runs: one whole page per frame.
    const int32_t index = sprite->textures && f < sprite->textureCount ? sprite->textures[f] : -1;
    TexturePage* page = Texture_Exists(index) ? Texture_GetPage(index) : nullptr;
    if (!page) return false;
    out->texture = page->texture;
    out->offsetX = -float(sprite->xorigin);
    out->offsetY = -float(sprite->yorigin);
    out->width = page->width > 0 ? page->width : 1;
    out->height = page->height > 0 ? page->height : 1;
    out->u0 = out->v0 = 0.0f;
    out->u1 = float(page->width) * page->texelWidth;
    out->v1 = float(page->height) * page->texelHeight;
    return true;
}

// Two triangles of one particle's quad from its four corners: left top, right top, right bottom,
// left bottom.
void WriteQuad(BatchVertex* v, const float x[4], const float y[4], uint32_t colour, const FrameImage& f) {
    // The six vertices share the current draw depth. Corners 0 and 2 appear in both triangles, as
    // the diagonal they have in common.
    const float z = Graphics_GetDepth();
    const float u[4] = {f.u0, f.u1, f.u1, f.u0}, w[4] = {f.v0, f.v0, f.v1, f.v1};
    static const int kOrder[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) {
        const int k = kOrder[i];
        v[i] = BatchVertex{x[k], y[k], z, colour, u[k], w[k]};
    }
}

// Takes red in the low byte and swaps it with blue: 0x0000FF with alpha 255 gives 0xFFFF0000.
uint32_t Argb(uint32_t rgb, uint8_t alpha) {
    return uint32_t(alpha) << 24 | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Groups

int32_t CPhysicsWorld::EndParticleGroup() {
    // Both shapes are declared outside the switch because the pointer to the chosen one is used
    // after it. Sizes and points are checked before they reach the engine, and a refusal returns
    // before the slot table is touched.
    b2CircleShape circle;
    b2PolygonShape polygon;
    const b2Shape* shape = nullptr;
    switch (pendingShape.kind) {
    case PendingParticleShape::Circle:
        if (!Physics_ValidLength(pendingShape.radius)) return -1;
        circle.m_radius = pendingShape.radius;
        shape = &circle;
        break;
    case PendingParticleShape::Box:
        if (!Physics_ValidLength(pendingShape.halfWidth) || !Physics_ValidLength(pendingShape.halfHeight)) return -1;
        polygon.SetAsBox(pendingShape.halfWidth, pendingShape.halfHeight);
        shape = &polygon;
        break;
    case PendingParticleShape::Polygon:
        // Too few points is the one refusal here that makes a report; the other bad shapes just
        // return -1.
        if (pendingShape.points.size() < 3) {
            Physics_ReportEngineCheck("3 <= count && count <= b2_maxPolygonVertices");
            return -1;
        }
        // Points the engine would stop on (repeated, in one line) make no group.
        if (!Physics_PolygonFits(pendingShape.points)) return -1;
        polygon.Set(pendingShape.points.data(), int32_t(pendingShape.points.size()));
        shape = &polygon;
        break;
    case PendingParticleShape::None: return -1;
    }
    PhysicsParticleGroup* group = particles->CreateGroup(pendingGroup, *shape);
    // The lowest free slot is taken first, so a script's old slot number can come to mean a new
    // group: with slots A, null, C the new group gets 1.
    for (size_t slot = 0; slot < particleGroups.size(); ++slot) {
        if (particleGroups[slot]) continue;
        particleGroups[slot] = group;
        return int32_t(slot);
    }
    const size_t c = particleGroups.size();
    // Grows by about half, and by at least one even from empty: 0, 1, 3, 6, 10. The new group
    // takes the first added slot and the rest stay null for later groups.
    particleGroups.resize((3 * c + 3) / 2, nullptr);
    particleGroups[c] = group;
    return int32_t(c);
}

PhysicsParticleGroup* CPhysicsWorld::ParticleGroup(int32_t slot) const {
    // The sign is tested before the cast, since a negative slot would turn into a huge unsigned
    // index. Null stands for both a bad number and a free slot.
    return slot >= 0 && size_t(slot) < particleGroups.size() ? particleGroups[size_t(slot)] : nullptr;
}

void CPhysicsWorld::JoinParticleGroups(int32_t slot1, int32_t slot2) {
    PhysicsParticleGroup* a = ParticleGroup(slot1);
    PhysicsParticleGroup* b = ParticleGroup(slot2);
    // Joining a group to itself is refused; otherwise the one slot would be cleared while its
    // group lives on.
    if (!a || !b || a == b) return;
    particles->JoinGroups(a, b);
    // The joined group goes on under slot1, and slot2 becomes free for the next new group.
    particleGroups[size_t(slot2)] = nullptr;
}

void CPhysicsWorld::DeleteParticleGroup(int32_t slot) {
    PhysicsParticleGroup* group = ParticleGroup(slot);
    if (!group) return;
    particles->DestroyGroup(group);
    particleGroups[size_t(slot)] = nullptr;
}

void CPhysicsWorld::ForgetEmptyGroups() {
    // A group whose particles all went goes with them; its slot must not keep pointing at it.
    for (PhysicsParticleGroup* group : particles->TakeEmptyGroups()) {
        // The slots are cleared before the group is destroyed, and by reference so that the table
        // itself changes.
        for (PhysicsParticleGroup*& slot : particleGroups)
            if (slot == group) slot = nullptr;
        particles->DestroyGroup(group);
    }
}

// ---------------------------------------------------------------------------------------------
// Data

void CPhysicsWorld::WriteParticleData(IBuffer* buffer, uint32_t flags, int32_t first, int32_t last) const {
    const int32_t count = particles->Count();
    // The range is half open: last is one past the final particle and may equal the count. With 10
    // particles, 0 to 10 writes them all, and equal bounds write nothing.
    if (!buffer || first < 0 || first >= count || last < first || last > count) return;
    const int32_t start = buffer->position;
    // The reciprocal is taken in single precision and then widened. At 0.1 metres per pixel, a
    // position of 3.2 metres is written as about 32 pixels.
    const double inverse = double(1.0f / scale);
    for (int32_t i = first; i < last; ++i) {
        const PhysicsParticle& p = particles->particles[size_t(i)];
        // The flag bits choose the fields, and the order of these tests is the layout a reader
        // must follow. All five bits (31) give seven values per particle: flags, x, y, velocity x,
        // velocity y, colour, category.
        if (flags & 1) WriteNumber(buffer, kBufferU32, double(p.flags));
        if (flags & 2) {
            WriteNumber(buffer, kBufferF32, double(p.position.x) * inverse);
            WriteNumber(buffer, kBufferF32, double(p.position.y) * inverse);
        }
        if (flags & 4) {
            WriteNumber(buffer, kBufferF32, double(p.velocity.x) * inverse);
            WriteNumber(buffer, kBufferF32, double(p.velocity.y) * inverse);
        }
        if (flags & 8) {
            const uint32_t c = uint32_t(p.colour.a) << 24 | uint32_t(p.colour.r) << 16 | uint32_t(p.colour.g) << 8 |
                               uint32_t(p.colour.b);
            WriteNumber(buffer, kBufferU32, double(c));
        }
        if (flags & 16) WriteNumber(buffer, kBufferS32, double(p.category));
    }
    // Hands back the position held at entry, so that reading can begin at the first value written.
    buffer->Seek(0, start);
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

// One quad per wanted particle, in index order, requested from the batch in chunks it can serve.
// place gives the corners and colour of a particle at (px, py) room pixels.
template <typename Place>
void DrawEach(const CPhysicsParticleSystem& system, uint32_t flags, int32_t category, const FrameImage& frame,
              float inverse, Place place) {
    // Wanted particles are gathered first, because each request needs its exact vertex count
    // before any vertex is written.
    std::vector<int32_t> drawn;
    for (int32_t i = 0; i < system.Count(); ++i)
        if (Wanted(system.particles[size_t(i)], flags, category)) drawn.push_back(i);
    // At least one quad per request, or the loop would never advance. A limit of 1000 vertices
    // gives 166 quads, so 400 particles go out as 166, 166 and 68.
    const size_t perRequest = size_t(std::max(1, batch_max_vertices() / 6));
    for (size_t at = 0; at < drawn.size();) {
        const size_t n = std::min(drawn.size() - at, perRequest);
        auto* v = static_cast<BatchVertex*>(batch_alloc(kTriangleList, frame.texture, sizeof(BatchVertex), int32_t(n * 6)));
        // Without vertices the rest is dropped; chunks already filled stay in the batch.
        if (!v) return;
        for (size_t k = 0; k < n; ++k, ++at) {
            const PhysicsParticle& p = system.particles[size_t(drawn[at])];
            float x[4], y[4];
            const uint32_t colour = place(p, p.position.x * inverse, p.position.y * inverse, x, y);
            WriteQuad(v + 6 * k, x, y, colour, frame);
        }
    }
}

}  // namespace

void CPhysicsWorld::DrawParticles(uint32_t flags, int32_t category, int32_t sprite, int32_t subimg) const {
    FrameImage frame;
    if (!SpriteFrame(sprite, subimg, &frame)) return;
    DrawEach(*particles, flags, category, frame, 1.0f / scale,
             [&frame](const PhysicsParticle& p, float px, float py, float* x, float* y) {
                 const float left = px + frame.offsetX, top = py + frame.offsetY;
                 x[0] = x[3] = left;
                 x[1] = x[2] = left + frame.width;
                 y[0] = y[1] = top;
                 y[2] = y[3] = top + frame.height;
                 // Packed with red in the low byte, the order Argb expects.
                 const uint32_t rgb = uint32_t(p.colour.r) | uint32_t(p.colour.g) << 8 | uint32_t(p.colour.b) << 16;
                 return Argb(rgb, AlphaByte(float(p.colour.a) / 255.0f));
             });
}

void CPhysicsWorld::DrawParticlesExt(uint32_t flags, int32_t category, int32_t sprite, int32_t subimg, float xscale,
                                     float yscale, float angle, uint32_t colour, float alpha) const {
    FrameImage frame;
    if (!SpriteFrame(sprite, subimg, &frame)) return;
    // Corner offsets from the particle, scaled and then turned.
    const float left = frame.offsetX * xscale, right = left + frame.width * xscale;
    const float top = frame.offsetY * yscale, bottom = top + frame.height * yscale;
    // The corner offsets are the same for all particles, so they are worked out once and the
    // callback just adds the position.
    float dx[4] = {left, right, right, left}, dy[4] = {top, top, bottom, bottom};
    const float a = angle * kPi / 180.0f;
    // Turns below 0.001 radians, about 0.06 degrees, are skipped and the corners stay
    // axis-aligned.
    if (std::fabs(a) >= 0.001f) {
        const float c = std::cos(a), s = std::sin(a);
        for (int k = 0; k < 4; ++k) {
            const float x = dx[k], y = dy[k];
            // With y down this turns anticlockwise on screen: at 90 degrees the offset (10, 0)
            // becomes (0, -10), straight up. Both old values are copied first because each result
            // needs them.
            dx[k] = x * c + y * s;
            dy[k] = -x * s + y * c;
        }
    }
    // The caller's colour and alpha replace the particles' own here.
    const uint32_t argb = Argb(colour, AlphaByte(alpha));
    DrawEach(*particles, flags, category, frame, 1.0f / scale,
             [&](const PhysicsParticle&, float px, float py, float* x, float* y) {
                 for (int k = 0; k < 4; ++k) {
                     x[k] = px + dx[k];
                     y[k] = py + dy[k];
                 }
                 return argb;
             });
}
