// Drawing particle systems: by depth among the room's instances, or on request. Shape particles
// are two triangles each of the shape's texture, appended to the draw batch; sprite particles go
// through the sprite's own drawing.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Files/Graphics/Graphics_Batch.h"
#include "Platform/ModuleState.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_EmbeddedImage.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Particle/Particle_Internal.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/Double.h"

namespace {

constexpr int32_t kShapeCount = 14;
constexpr int32_t kShapeTextureSlots = 16;
// The first slot after the shapes, so no shape number reaches it.
constexpr int32_t kWhiteSlot = 14;
constexpr int32_t kShapeSize = 64;
constexpr float kHalfShape = 32.0f;
// Stands for no system found in the depth searches. They look for depths greater than this, so a
// system at or below it is never reported.
constexpr float kNoSystem = -1e9f;

// The position is the shape number, and Particle_CreateShapes looks up each name at its own
// position, so the order must not change.
const char* const kShapeNames[kShapeCount] = {
    "pt_shape_pixel",  "pt_shape_disk",  "pt_shape_square", "pt_shape_line",      "pt_shape_star",
    "pt_shape_circle", "pt_shape_ring",  "pt_shape_sphere", "pt_shape_flare",     "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow",
};

// The textures are owned and deleted here; the embedded images are only pointed to and never
// freed.
struct Shapes {
    GPUTexture* textures[kShapeTextureSlots] = {};
    // The data file's own image of a shape, when it has one, and its texture once made.
    const EmbeddedImagePair* embedded[kShapeCount] = {};
    GPUTexture* embeddedTextures[kShapeCount] = {};
};

Shapes g_shapes;

// Clears each pointer after deleting, so it can run repeatedly. The embedded images stay known,
// and ShapeTexture makes their textures again when next needed.
void DeleteShapeTextures() {
    for (GPUTexture*& t : g_shapes.textures) {
        if (t) Texture_Delete(t);
        t = nullptr;
    }
    for (GPUTexture*& t : g_shapes.embeddedTextures) {
        if (t) Texture_Delete(t);
        t = nullptr;
    }
}

// The texture a shape draws with: the data file's image of that name when there is one, else
// the runner's own.
GPUTexture* ShapeTexture(int32_t shape) {
    // The embedded image's texture is made at its first use. If that fails, the built-in texture
    // is used and the next call tries again. The shape indexes the arrays unchecked, so the caller
    // tests its range.
    if (const EmbeddedImagePair* image = g_shapes.embedded[shape]) {
        if (!g_shapes.embeddedTextures[shape] && image->image) {
            TextureInfo info{};
            g_shapes.embeddedTextures[shape] =
                Texture_CreateFromFileData(image->image, image->size, &info, kTextureFormatA8R8G8B8);
        }
        if (g_shapes.embeddedTextures[shape]) return g_shapes.embeddedTextures[shape];
    }
    return g_shapes.textures[shape];
}

// Swaps red and blue and puts alpha on top: colour 0x0000FF with alpha 1 becomes 0xFFFF0000. Alpha
// is clamped after scaling, so 1.5 still gives 255 and does not spill out of its byte.
uint32_t VertexColour(uint32_t colour, float alpha) {
    int32_t a = Double_ToInt32(double(alpha) * 255.0);
    if (a < 0) a = 0;
    if (a > 255) a = 255;
    return uint32_t(a) << 24 | (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
}

// Two triangles of a 64 x 64 shape centred on the particle, its position truncated.
void DrawShapeQuad(GPUTexture* texture, float px, float py, float xscale, float yscale, float angle,
                   uint32_t colour) {
    const auto cx = float(Double_ToInt32(double(px))), cy = float(Double_ToInt32(double(py)));
    const float w = kHalfShape * xscale, h = kHalfShape * yscale;
    // Offsets from the centre: an xscale of 2 gives w = 64, a quad 128 wide. A negative scale
    // mirrors the shape.
    const float dx[4] = {-w, w, w, -w}, dy[4] = {-h, -h, h, h};  // top left, top right, bottom right, bottom left
    float x[4], y[4];
    // An angle this close to 0 skips the sine and cosine, and the corners stay exactly
    // axis-aligned.
    if (std::fabs(angle) < 0.0001f) {
        for (int i = 0; i < 4; ++i) {
            x[i] = cx + dx[i];
            y[i] = cy + dy[i];
        }
    } else {
        const double r = angle * kParticleDegToRad;
        const auto s = float(std::sin(r)), c = float(std::cos(r));
        // With y pointing down, a positive angle turns the shape anticlockwise: at 90 degrees the
        // top left corner (-w, -h) moves to (-h, w), the bottom left.
        for (int i = 0; i < 4; ++i) {
            x[i] = cx + dx[i] * c + dy[i] * s;
            y[i] = cy - dx[i] * s + dy[i] * c;
        }
    }
    const float z = Graphics_GetDepth();
    static const float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
    BatchVertex corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = BatchVertex{x[k], y[k], z, colour, kU[k], kV[k]};
    batch_add_quad(texture, corners);
}

}  // namespace

// Picks the direction of the walk. With 3 particles it visits 0, 1, 2 when the oldest go first,
// otherwise 2, 1, 0; the end is exclusive, hence -1 for the way down.
void ParticleSystem_Draw(int32_t index) {
    const ParticleSystem* s = ParticleSystem_Get(index);
    if (!s) return;
    if (s->oldestFirst)
        ParticleSystem_DrawParticles(index, 0, s->count, 1);
    else
        ParticleSystem_DrawParticles(index, s->count - 1, -1, -1);
}

void ParticleSystem_DrawIfAutomatic(int32_t index) {
    const ParticleSystem* s = ParticleSystem_Get(index);
    if (s && s->automaticDraw) ParticleSystem_Draw(index);
}

// Draws from first up to but not including end. A step that jumps over end is stopped only by the
// bounds on i, and a step of 0 is refused because i would never move.
void ParticleSystem_DrawParticles(int32_t index, int32_t first, int32_t end, int32_t step) {
    const ParticleSystem* s = ParticleSystem_Get(index);
    if (!s || step == 0) return;
    bool additive = false;
    for (int32_t i = first; i != end && i >= 0 && i < s->count; i += step) {
        const Particle& p = s->particles[size_t(i)];
        // Ends the whole walk, not just this particle, and keeps the stretched frame below from
        // dividing by 0. A particle of an unknown type is merely skipped.
        if (p.life <= 0) break;
        const ParticleType* t = ParticleType_Get(p.type);
        if (!t) continue;

        CSprite* sprite = sprite_get(t->sprite);
        // Held in 64 bits because a stretched animation multiplies before dividing: 4 frames at
        // age 15 of life 30 give 4 * 15 / 30 = 2, plus the particle's own start frame. Without
        // stretching, the frame advances by one per unit of age; the remainder taken at the draw
        // wraps either result.
        int64_t frame = p.frame;
        GPUTexture* shape = nullptr;
        if (sprite) {
            // A sprite without frames would make that remainder divide by 0.
            if (sprite->frameCount <= 0) break;
            if (t->animate)
                frame = t->stretch ? int64_t(sprite->frameCount) * p.age / p.life + p.frame : int64_t(p.frame) + p.age;
        } else {
            // A type's sprite takes precedence; the shape matters only when there is none. This
            // test guards the array access in ShapeTexture.
            if (t->shape < 0 || t->shape >= kShapeCount) break;
            shape = ShapeTexture(t->shape);
        }

        // The wiggle repeats every 16 units of age, and the seed shifts it so that particles of
        // the same age differ. Age 5 and seed 3 give (5 + 6) % 16 / 4 = 2.75 here, but (5 + 3) %
        // 16 / 4 = 2 for the size, which counts the seed once.
        const float angle = p.orientation + (t->orientationRelative ? p.direction : 0.0f) +
                            t->orientationWiggle * Particle_Triangle(float((int64_t(p.age) + 2 * int64_t(p.seed)) % 16) / 4);
        const float size = p.size + t->sizeWiggle * Particle_Triangle(float((int64_t(p.age) + p.seed) % 16) / 4);

        // The local flag follows the blend mode set in this loop, so the mode changes only where
        // neighbouring particles differ.
        if (t->additive && !additive) {
            Graphics_SetBlendMode(kBlendModeAdd);
            additive = true;
        } else if (!t->additive && additive) {
            Graphics_SetBlendMode(kBlendModeNormal);
            additive = false;
        }

        // Particle positions are relative to their system, so moving the system moves all its
        // particles.
        const float x = p.x + s->x, y = p.y + s->y;
        const float xscale = t->xScale * size, yscale = t->yScale * size;
        if (sprite)
            sprite->DrawExt(int32_t(frame % sprite->frameCount), x, y, xscale, yscale, angle, p.colour, p.alpha);
        else if (shape)
            DrawShapeQuad(shape, x, y, xscale, yscale, angle, VertexColour(p.colour, p.alpha));
    }
    // Reached after every break in the loop as well, so additive blending does not carry over to
    // later drawing.
    Graphics_SetBlendMode(kBlendModeNormal);
}

float ParticleSystem_MaxDepth() {
    float best = kNoSystem;
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        const ParticleSystem* s = ParticleSystem_Get(i);
        if (s && s->automaticDraw && s->depth > best) best = s->depth;
    }
    return best;
}

// Strictly below, so feeding each result back in steps down through the depths: systems at 10, 5,
// 5 and -3 give 5 for 10, then -3, then kNoSystem.
float ParticleSystem_MaxDepthBelow(float depth) {
    float best = kNoSystem;
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        const ParticleSystem* s = ParticleSystem_Get(i);
        if (s && s->automaticDraw && s->depth < depth && s->depth > best) best = s->depth;
    }
    return best;
}

void ParticleSystem_DrawAtDepth(float depth) {
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        const ParticleSystem* s = ParticleSystem_Get(i);
        // Depths less than 0.01 apart count as equal, so 5.004 is drawn with 5.
        if (s && s->automaticDraw && std::fabs(s->depth - depth) < 0.01f) ParticleSystem_Draw(i);
    }
}

void Particle_AddDrawHooks(FrameDrawHooks* hooks) {
    hooks->particleMaxDepth = ParticleSystem_MaxDepth;
    hooks->particleMaxDepthBelow = ParticleSystem_MaxDepthBelow;
    hooks->particleDrawAtDepth = ParticleSystem_DrawAtDepth;
    // The frame gets the variant that checks automaticDraw, so systems drawn only on request stay
    // out of it.
    hooks->particleDrawSystem = ParticleSystem_DrawIfAutomatic;
}

// Looks up the data file's images without making textures. Textures from an earlier lookup are
// deleted first, or ShapeTexture would go on returning them.
void Particle_CreateShapes() {
    for (int32_t k = 0; k < kShapeCount; ++k) {
        if (g_shapes.embeddedTextures[k]) Texture_Delete(g_shapes.embeddedTextures[k]);
        g_shapes.embeddedTextures[k] = nullptr;
        g_shapes.embedded[k] = EmbeddedImage_Find(kShapeNames[k], false);
    }
}

void Particle_InitShapeTextures() {
    DeleteShapeTextures();
    // The built-in images are numbered from 1: shape 0 loads image 1 and shape 13 image 14.
    for (int32_t k = 0; k < kShapeCount; ++k) g_shapes.textures[k] = EmbeddedImage_Load(k + 1);
    const std::vector<uint32_t> white(size_t(kShapeSize) * kShapeSize, 0xFFFFFFFFu);
    TextureInfo info{};
    g_shapes.textures[kWhiteSlot] = Texture_CreateFromPixels(white.data(), kShapeSize, kShapeSize, &info);
}

void Particle_Init() {
    ParticleType_FreeAll();
    ParticleSystem_DestroyAll();
    Effect_Reset();
}

namespace {
// Freeing also drops the shape textures and embedded images, which Particle_Init does not bring
// back. Until they are set up again ShapeTexture gives null and shape particles are not drawn.
const bool kResetRegistered = Module_RegisterReset(kLevelParticle, [] {
    Particle_Free();
    Particle_Init();
});
}  // namespace

void Particle_Free() {
    // Destroying a system frees its particles and emitters with it.
    ParticleType_FreeAll();
    ParticleSystem_DestroyAll();
    DeleteShapeTextures();
    for (const EmbeddedImagePair*& image : g_shapes.embedded) image = nullptr;
}

void Particle_RoomEnd(CRoom* room) {
    // Systems of the layer format that do not outlive their room go with it.
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        ParticleSystem* s = ParticleSystem_Get(i);
        if (!s) continue;
        // Done while the system still exists, and also for systems that stay alive after the room.
        ParticleSystem_LeaveLayer(s, room);
        if (s->destroyAtRoomEnd) ParticleSystem_Destroy(i);
    }
}
