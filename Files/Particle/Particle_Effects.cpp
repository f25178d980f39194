/*
 * Turns an effect request into particles. Effect_Create makes sure through Effect_Init that the
 * two systems and the type pool exist, picks a system, limits the size, works out the speed factor
 * and passes all this to the helper for the kind. The helper writes its settings into pool types
 * and then emits, in that order, since calls of the same kind and size share a type. The indices
 * live in g_effects and are tested again at each effect, because systems and types can disappear
 * between two calls.
 */
#include "Files/Particle/Particle_Effects.h"
#include "Platform/ModuleState.h"

#include <cfenv>
#include <cmath>

#include "Files/Base/Common.h"
#include "Files/Base/TimeSource.h"
#include "Files/Particle/Particle_Internal.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_Class.h"
#include "Platform/Double.h"

namespace {

// ParticleType_SetShape stores these numbers unchecked. Smoke and clouds borrow the explosion's
// shape, fireworks the flare's, and an ellipse is a flattened ring.
enum : int32_t {
    kShapeLine = 3,
    kShapeStar = 4,
    kShapeRing = 6,
    kShapeFlare = 8,
    kShapeSpark = 9,
    kShapeExplosion = 10,
    kShapeSnow = 13,
};

// The pool: one type (or two for the explosion) per kind and size; the firework's three are
// made but only the first is used, for every size.
struct Pool {
    // The indices below may be used only while this is true; once the type table is emptied they
    // name nothing.
    bool made = false;
    // Arrays are indexed by size, 0 to 2. Rain and snow need one type each because size changes
    // only how many particles they emit.
    int32_t explosion[3], explosionCore[3], ring[3], ellipse[3], smoke[3], smokeUp[3], star[3], spark[3], flare[3],
        cloud[3], firework[3], rain, snow;
};

struct EffectState {
    // No system has a negative index, so -1 fails ParticleSystem_Exists and makes Effect_Init
    // create the system.
    int32_t below = -1, above = -1;
    Pool pool;
    int32_t (*fps)() = nullptr;
};

EffectState g_effects;

// Takes 35 types from the common table: eleven kinds in three sizes, plus rain and snow. They land
// in whatever slots are free, so each index must be kept.
void MakePool(Pool& p) {
    for (int32_t k = 0; k < 3; ++k) {
        p.explosion[k] = ParticleType_Create();
        p.explosionCore[k] = ParticleType_Create();
    }
    for (int32_t* kind : {p.ring, p.ellipse, p.smoke, p.smokeUp, p.star, p.spark, p.flare, p.cloud, p.firework})
        for (int32_t k = 0; k < 3; ++k) kind[k] = ParticleType_Create();
    p.rain = ParticleType_Create();
    p.snow = ParticleType_Create();
    p.made = true;
}

// A life of n steps at speed factor f: n / f rounded to the nearest, ties to even.
int32_t Life(float n, float f) {
    // nearbyint follows the current rounding mode, so the mode is set for this one call and then
    // put back for the rest of the program. With f = 0.75 a life of 10 gives 13.33, hence 13
    // steps.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float r = std::nearbyint(n / f);
    std::fesetround(saved);
    return Double_ToInt32(double(r));
}

// Speeds are multiplied by f and lives divided by it, so a particle of constant speed covers the
// same distance: 6 * 30 = 180 at f = 1, and 3 * 60 = 180 at f = 0.5.
void SetLife(int32_t type, float lo, float hi, float f) { ParticleType_SetLife(type, Life(lo, f), Life(hi, f)); }

// Twenty coloured particles fly out in all directions while one black core grows at the centre;
// the core type is given no speed here.
void Explosion(int32_t system, int32_t size, float x, float y, uint32_t colour, float f) {
    struct Row {
        float size, grow, speed, slow, lifeLo, lifeHi, coreGrow, coreLife;
    };
    static const Row kRows[3] = {
        {0.1f, 0.05f, 2, 0.1f, 10, 15, 0.1f, 15},
        {0.3f, 0.1f, 4, 0.18f, 12, 17, 0.2f, 17},
        {0.4f, 0.2f, 7, 0.2f, 15, 20, 0.4f, 20},
    };
    const Row& r = kRows[size];
    const int32_t main = g_effects.pool.explosion[size], core = g_effects.pool.explosionCore[size];
    ParticleType_SetShape(main, kShapeExplosion);
    ParticleType_SetSize(main, r.size, r.size, r.grow * f, 0);
    ParticleType_SetOrientation(main, 0, 360, 0, 0, false);
    ParticleType_SetDirection(main, 0, 360, 0, 0);
    // The negative increase slows the particles down as they fly out.
    ParticleType_SetSpeed(main, r.speed * f, r.speed * f, -r.slow * f, 0);
    ParticleType_SetAlpha2(main, 0.6f, 0);
    SetLife(main, r.lifeLo, r.lifeHi, f);
    ParticleType_SetShape(core, kShapeExplosion);
    ParticleType_SetSize(core, r.size, r.size, r.coreGrow * f, 0);
    ParticleType_SetOrientation(core, 0, 360, 0, 0, false);
    ParticleType_SetAlpha2(core, 0.8f, 0);
    SetLife(core, r.coreLife, r.coreLife, f);
    ParticleSystem_CreateParticlesColour(system, x, y, main, colour, 20);
    ParticleSystem_CreateParticlesColour(system, x, y, core, 0, 1);
}

// The size starts at 0, so the ring is visible only through its growth. A medium ring grows 0.25 a
// step for 13 to 15 steps, ending between 3.25 and 3.75; a smaller f gives less growth over more
// steps.
void RingOrEllipse(int32_t system, bool ellipse, int32_t size, float x, float y, uint32_t colour, float f) {
    static const float kRingGrow[3] = {0.15f, 0.25f, 0.4f}, kEllipseGrow[3] = {0.2f, 0.35f, 0.6f};
    static const float kLifeLo[3] = {10, 13, 18}, kLifeHi[3] = {12, 15, 20};
    const int32_t t = ellipse ? g_effects.pool.ellipse[size] : g_effects.pool.ring[size];
    ParticleType_SetShape(t, kShapeRing);
    ParticleType_SetAlpha2(t, 1, 0);
    ParticleType_SetSize(t, 0, 0, (ellipse ? kEllipseGrow : kRingGrow)[size] * f, 0);
    if (ellipse) ParticleType_SetScale(t, 1, 0.5f);
    SetLife(t, kLifeLo[size], kLifeHi[size], f);
    ParticleSystem_CreateParticlesColour(system, x, y, t, colour, 1);
}

void Firework(int32_t system, int32_t size, float x, float y, uint32_t colour, float f) {
    static const float kMaxSpeed[3] = {3, 6, 8}, kLifeLo[3] = {15, 20, 30}, kLifeHi[3] = {25, 30, 40};
    static const float kGravity[3] = {0.1f, 0.15f, 0.17f};
    static const int32_t kCount[3] = {75, 150, 250};
    // All sizes share this type, so every property that depends on size has to be written again on
    // each call.
    const int32_t t = g_effects.pool.firework[0];
    ParticleType_SetShape(t, kShapeFlare);
    ParticleType_SetSize(t, 0.1f, 0.2f, 0, 0);
    ParticleType_SetSpeed(t, 0.5f * f, kMaxSpeed[size] * f, 0, 0);
    ParticleType_SetDirection(t, 0, 360, 0, 0);
    ParticleType_SetAlpha2(t, 1, 0.4f);
    SetLife(t, kLifeLo[size], kLifeHi[size], f);
    ParticleType_SetGravity(t, kGravity[size] * f, 270);
    ParticleSystem_CreateParticlesColour(system, x, y, t, colour, kCount[size]);
}

void Smoke(int32_t system, bool up, int32_t size, float x, float y, uint32_t colour, float f) {
    static const float kSizeLo[3] = {0.2f, 0.4f, 0.4f}, kSizeHi[3] = {0.4f, 0.7f, 1.0f};
    static const float kLife[3] = {25, 30, 50}, kSpeedLo[3] = {3, 5, 6}, kSpeedHi[3] = {4, 6, 7};
    static const int32_t kCount[3] = {6, 11, 16}, kHalf[3] = {5, 15, 30};
    const int32_t t = up ? g_effects.pool.smokeUp[size] : g_effects.pool.smoke[size];
    ParticleType_SetShape(t, kShapeExplosion);
    ParticleType_SetSize(t, kSizeLo[size], kSizeHi[size], -0.01f * f, 0);
    ParticleType_SetAlpha2(t, 0.4f, 0);
    if (up) {
        ParticleType_SetSpeed(t, kSpeedLo[size] * f, kSpeedHi[size] * f, 0, 0);
        ParticleType_SetDirection(t, 90, 90, 0, 0);
    }
    SetLife(t, kLife[size], kLife[size], f);
    const int32_t h = kHalf[size];
    // Particles emitted in one call share a point, so each puff gets its own call and its own
    // place in a square around (x, y). For medium, h is 15 and a draw of 20 lands 5 to the right.
    for (int32_t i = 0; i < kCount[size]; ++i) {
        // Separate statements fix the order of the draws, y before x; as function arguments their
        // order would be left to the compiler.
        const auto r2 = float(Random_Int(2 * h));
        const auto r1 = float(Random_Int(2 * h));
        ParticleSystem_CreateParticlesColour(system, x - float(h) + r1, y - float(h) + r2, t, colour, 1);
    }
}

void StarSparkFlare(int32_t system, int32_t kind, int32_t size, float x, float y, uint32_t colour, float f) {
    static const float kStarLo[3] = {0.4f, 0.75f, 1.2f}, kStarHi[3] = {0.3f, 0.75f, 1.2f};
    static const float kSize[3] = {0.4f, 0.75f, 1.2f}, kGrow[3] = {-0.02f, -0.03f, -0.04f};
    static const float kLife[3] = {20, 25, 30};
    int32_t t, shape;
    float lo = kSize[size], hi = kSize[size];
    if (kind == kEffectStar) {
        t = g_effects.pool.star[size];
        shape = kShapeStar;
        lo = kStarLo[size];
        hi = kStarHi[size];
    } else if (kind == kEffectSpark) {
        t = g_effects.pool.spark[size];
        shape = kShapeSpark;
    } else {
        t = g_effects.pool.flare[size];
        shape = kShapeFlare;
    }
    ParticleType_SetShape(t, shape);
    ParticleType_SetOrientation(t, 0, 360, 0, 0, false);
    // Shrinking is matched to life so that the sizes in kSize end at 0: 0.4 - 20 * 0.02, 0.75 - 25
    // * 0.03 and 1.2 - 30 * 0.04.
    ParticleType_SetSize(t, lo, hi, kGrow[size] * f, 0);
    SetLife(t, kLife[size], kLife[size], f);
    ParticleSystem_CreateParticlesColour(system, x, y, t, colour, 1);
}

void Cloud(int32_t system, int32_t size, float x, float y, uint32_t colour, float f) {
    static const float kSize[3] = {2, 4, 8};
    const int32_t t = g_effects.pool.cloud[size];
    ParticleType_SetShape(t, kShapeExplosion);
    ParticleType_SetSize(t, kSize[size], kSize[size], 0, 0);
    ParticleType_SetScale(t, 1, 0.5f);
    // Fades in from nothing to 0.3 at the middle value and out again.
    ParticleType_SetAlpha3(t, 0, 0.3f, 0);
    SetLife(t, 100, 100, f);
    ParticleSystem_CreateParticlesColour(system, x, y, t, colour, 1);
}

// Without a current room both come out as 0, which gives Weather lives of 0 steps.
void RoomSize(float* w, float* h) {
    const CRoom* room = Room_GetCurrent();
    *w = room ? float(room->width) : 0.0f;
    *h = room ? float(room->height) : 0.0f;
}

// Rain and snow fall over the whole room from just above its top, wherever the effect was asked.
void Weather(int32_t system, bool snow, int32_t size, uint32_t colour, float f) {
    static const int32_t kRain[3] = {2, 5, 9}, kSnow[3] = {1, 3, 7};
    float w, h;
    RoomSize(&w, &h);
    int32_t t;
    if (!snow) {
        t = g_effects.pool.rain;
        ParticleType_SetShape(t, kShapeLine);
        ParticleType_SetSize(t, 0.2f, 0.3f, 0, 0);
        ParticleType_SetOrientation(t, 0, 0, 0, 0, true);
        ParticleType_SetSpeed(t, 7 * f, 7 * f, 0, 0);
        ParticleType_SetDirection(t, 260, 260, 0, 0);
        ParticleType_SetAlpha1(t, 0.4f);
        // The life follows the room's height so that drops reach the bottom: at height 480 and f =
        // 1 it is 96 steps of 7, or 672 in all, against at most 510 to fall.
        SetLife(t, h * 0.2f, h * 0.2f, f);
    } else {
        t = g_effects.pool.snow;
        ParticleType_SetShape(t, kShapeSnow);
        ParticleType_SetSize(t, 0.1f, 0.25f, 0, 0);
        ParticleType_SetAlpha1(t, 0.6f);
        ParticleType_SetOrientation(t, 0, 360, 0, 0, false);
        ParticleType_SetSpeed(t, 2.5f * f, 3 * f, 0, 0);
        ParticleType_SetDirection(t, 240, 300, 0, 20);
        SetLife(t, h * 0.5f, h * 0.5f, f);
    }
    const int32_t count = (snow ? kSnow : kRain)[size];
    for (int32_t i = 0; i < count; ++i) {
        // From 30 to about 10 above the room's top edge.
        const auto py = float(Random_Real(20) - 30);
        // The spread is wider than the room because particles drift sideways. At width 640 rain
        // starts between 0 and 768, as it leans left, and snow between -60 and 708, as it drifts
        // both ways.
        const auto px = float(Random_Real(1) * 1.2 * w - (snow ? 60 : 0));
        ParticleSystem_CreateParticlesColour(system, px, py, t, colour, 1);
    }
}

}  // namespace

void Effect_SetFpsSource(int32_t (*fps)()) { g_effects.fps = fps; }

namespace {
// The constant exists so that the hook is registered while statics are initialised; the test tells
// whether a source is installed.
const bool kEffectSetFpsSourceListed = Module_RegisterHook("Effect_SetFpsSource",
    [] { return g_effects.fps != nullptr; });
}  // namespace

int32_t Effect_BelowSystem() { return g_effects.below; }
int32_t Effect_AboveSystem() { return g_effects.above; }

void Effect_ForgetTypes() { g_effects.pool.made = false; }

// Only forgets the indices: nothing is destroyed, and the frame rate source stays installed.
void Effect_Reset() {
    g_effects.below = g_effects.above = -1;
    g_effects.pool.made = false;
}

float Effect_SpeedFactor() {
    float s;
    if (Game_IsNewFormat()) {
        s = float(game_speed_fps(&TimeSource_Game()));
    } else {
        const CRoom* room = Room_GetCurrent();
        s = room ? float(room->speed) : 30.0f;
    }
    const auto m = float(g_effects.fps ? g_effects.fps() : 0);
    // The nominal speed is used while the measured rate keeps near it, otherwise the measured one:
    // 60 against 60 gives 30 / 60 = 0.5, but 60 against 40 is a ratio of 1.5 and gives 30 / 40 =
    // 0.75. Both must exceed 30, so the result is never above 1.
    if (s > 30 && m > 30) return s / m < 1.2f ? 30 / s : 30 / m;
    return 1;
}

void Effect_Init() {
    const bool newFormat = Game_IsNewFormat();
    // If creation fails the index is -1, the depth call ignores it, and the next effect tries
    // again.
    if (!ParticleSystem_Exists(g_effects.below)) {
        g_effects.below = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(g_effects.below, newFormat ? 50.0f : 100000.0f);
    }
    if (!ParticleSystem_Exists(g_effects.above)) {
        g_effects.above = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(g_effects.above, newFormat ? -15000.0f : -100000.0f);
    }
    if (!g_effects.pool.made) MakePool(g_effects.pool);
}

void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour) {
    Effect_Init();
    const int32_t system = below ? g_effects.below : g_effects.above;
    // Must come before the helpers, which index their three-entry tables by size unchecked.
    if (size < 0 || size > 2) size = 1;
    const float f = Effect_SpeedFactor();
    switch (kind) {
        case kEffectExplosion: Explosion(system, size, x, y, colour, f); break;
        case kEffectRing: RingOrEllipse(system, false, size, x, y, colour, f); break;
        case kEffectEllipse: RingOrEllipse(system, true, size, x, y, colour, f); break;
        case kEffectFirework: Firework(system, size, x, y, colour, f); break;
        case kEffectSmoke: Smoke(system, false, size, x, y, colour, f); break;
        case kEffectSmokeUp: Smoke(system, true, size, x, y, colour, f); break;
        case kEffectStar:
        case kEffectSpark:
        case kEffectFlare: StarSparkFlare(system, kind, size, x, y, colour, f); break;
        case kEffectCloud: Cloud(system, size, x, y, colour, f); break;
        case kEffectRain: Weather(system, false, size, colour, f); break;
        case kEffectSnow: Weather(system, true, size, colour, f); break;
        default: break;
    }
}

// Removes the particles but keeps the systems; an index of -1 is ignored.
void Effect_ClearParticles() {
    ParticleSystem_ClearParticles(g_effects.below);
    ParticleSystem_ClearParticles(g_effects.above);
}
