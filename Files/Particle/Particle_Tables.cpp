// The particle type and system tables, the systems' particles and their emitters.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Particle/Particle_Internal.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Layers.h"

namespace {

// A type's index is its slot. Destroying one leaves a null slot, so the other indices never shift,
// and since each record is allocated separately, a pointer to it survives growth of the table.
std::vector<std::unique_ptr<ParticleType>> g_types;
// Same scheme as the types. The particles inside a system are stored by value, though, so a
// Particle pointer may dangle once that system's array grows.
std::vector<std::unique_ptr<ParticleSystem>> g_systems;

// The particle array grows in steps of this many slots.
constexpr int32_t kParticleGrowth = 100;

// Null for a missing system, an index out of range or a destroyed emitter, so callers need one
// test. The pointer lasts until the system's emitter array is resized or cleared.
ParticleEmitter* EmitterInUse(int32_t system, int32_t emitter) {
    ParticleSystem* s = ParticleSystem_Get(system);
    if (!s || emitter < 0 || emitter >= int32_t(s->emitters.size())) return nullptr;
    ParticleEmitter* e = &s->emitters[size_t(emitter)];
    return e->inUse ? e : nullptr;
}

// One particle of the type at (x, y) in the slot at count; the array grows by a step when full.
Particle* AddParticle(ParticleSystem* s, float x, float y, int32_t type) {
    // Has to happen before the address is taken, because resizing may move the array. A system
    // with no slots gets 100 at its first particle, and 200 once those are full.
    if (s->count == s->Capacity()) s->particles.resize(size_t(s->count) + kParticleGrowth, Particle{});
    // The slot may still hold a dead particle's record, so it is reset before use.
    Particle* p = &s->particles[size_t(s->count)];
    *p = Particle{};
    Particle_Spawn(x, y, type, p);
    // Raised only after the spawn, so the new particle is not yet counted while Particle_Spawn
    // runs.
    ++s->count;
    return p;
}

}  // namespace

// ---- types ------------------------------------------------------------------------------

int32_t ParticleType_Create() {
    // The lowest free slot is used first. With types 0 to 2 and 1 destroyed, the next create
    // returns 1 and the one after it 3, so an index kept from a destroyed type can come to name a
    // new one.
    for (size_t i = 0; i < g_types.size(); ++i)
        if (!g_types[i]) {
            g_types[i] = std::make_unique<ParticleType>();
            return int32_t(i);
        }
    g_types.push_back(std::make_unique<ParticleType>());
    return int32_t(g_types.size() - 1);
}

// The setters all go through this lookup, which is how they ignore a bad index or an emptied slot.
ParticleType* ParticleType_Get(int32_t index) {
    if (index < 0 || index >= int32_t(g_types.size())) return nullptr;
    return g_types[size_t(index)].get();
}

int32_t ParticleType_Count() { return int32_t(g_types.size()); }

bool ParticleType_Exists(int32_t index) { return ParticleType_Get(index) != nullptr; }

// Empties the slot but leaves the table's length alone. Particles already made with this type are
// not touched here.
void ParticleType_Destroy(int32_t index) {
    if (ParticleType_Exists(index)) g_types[size_t(index)].reset();
}

// Resets the record in place, so the index and pointers to the type stay valid.
void ParticleType_Clear(int32_t index) {
    ParticleType* t = ParticleType_Get(index);
    if (!t) return;
    // Colours 4 to 6 and the blend survive a clear.
    const int32_t c4 = t->colour[3], c5 = t->colour[4], c6 = t->colour[5], additive = t->additive;
    *t = ParticleType{};
    t->colour[3] = c4;
    t->colour[4] = c5;
    t->colour[5] = c6;
    t->additive = additive;
}

// Numbering starts again at 0 afterwards. The effects keep indices into this table, so they must
// be told; otherwise they would go on using types that are gone.
void ParticleType_FreeAll() {
    g_types.clear();
    g_types.shrink_to_fit();
    Effect_ForgetTypes();
}

void ParticleType_SetShape(int32_t index, int32_t shape) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->shape = shape;
        // Shape and sprite exclude each other: choosing a shape drops the sprite, -1 being the
        // record's value for none.
        t->sprite = -1;
    }
}

void ParticleType_SetSprite(int32_t index, int32_t sprite, bool animate, bool stretch, bool randomFrame) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->sprite = sprite;
        t->animate = animate;
        t->stretch = stretch;
        t->randomFrame = randomFrame;
    }
}

void ParticleType_SetSize(int32_t index, float min, float max, float increase, float wiggle) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->sizeMin = min;
        t->sizeMax = max;
        t->sizeIncrease = increase;
        t->sizeWiggle = wiggle;
    }
}

void ParticleType_SetScale(int32_t index, float x, float y) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->xScale = x;
        t->yScale = y;
    }
}

void ParticleType_SetLife(int32_t index, int32_t min, int32_t max) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->lifeMin = min;
        t->lifeMax = max;
    }
}

// The number comes before the type, here and in ParticleType_SetDeath. Both are int32_t, so a call
// with the two swapped still compiles.
void ParticleType_SetStep(int32_t index, int32_t number, int32_t type) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->stepNumber = number;
        t->stepType = type;
    }
}

void ParticleType_SetDeath(int32_t index, int32_t number, int32_t type) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->deathNumber = number;
        t->deathType = type;
    }
}

void ParticleType_SetSpeed(int32_t index, float min, float max, float increase, float wiggle) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->speedMin = min;
        t->speedMax = max;
        t->speedIncrease = increase;
        t->speedWiggle = wiggle;
    }
}

void ParticleType_SetDirection(int32_t index, float min, float max, float increase, float wiggle) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->directionMin = min;
        t->directionMax = max;
        t->directionIncrease = increase;
        t->directionWiggle = wiggle;
    }
}

void ParticleType_SetOrientation(int32_t index, float min, float max, float increase, float wiggle, bool relative) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->orientationMin = min;
        t->orientationMax = max;
        t->orientationIncrease = increase;
        t->orientationWiggle = wiggle;
        t->orientationRelative = relative;
    }
}

void ParticleType_SetGravity(int32_t index, float amount, float direction) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->gravityAmount = amount;
        t->gravityDirection = direction;
    }
}

namespace {
// Shared by the colour setters: the mode says how the entries are to be read, and the list fills
// them from the front. Entries past the list keep their old values, so two colours set after an
// RGB range leave entries 2 to 5 as they were. The list may hold at most six values, the size of
// the array, as nothing checks it here.
void SetColours(int32_t index, int32_t mode, std::initializer_list<int32_t> colours) {
    ParticleType* t = ParticleType_Get(index);
    if (!t) return;
    t->colourMode = mode;
    int32_t k = 0;
    for (int32_t c : colours) t->colour[k++] = c;
}
}  // namespace

void ParticleType_SetColour1(int32_t index, int32_t colour) { SetColours(index, kColourOne, {colour}); }

void ParticleType_SetColour2(int32_t index, int32_t colour1, int32_t colour2) {
    SetColours(index, kColourTwo, {colour1, colour2});
}

void ParticleType_SetColour3(int32_t index, int32_t colour1, int32_t colour2, int32_t colour3) {
    SetColours(index, kColourThree, {colour1, colour2, colour3});
}

void ParticleType_SetColourMix(int32_t index, int32_t colour1, int32_t colour2) {
    SetColours(index, kColourMix, {colour1, colour2});
}

void ParticleType_SetColourRGB(int32_t index, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax, int32_t bmin,
                               int32_t bmax) {
    // The entries are pairs of minimum and maximum, one pair per channel; the HSV setter uses the
    // same layout.
    SetColours(index, kColourRGB, {rmin, rmax, gmin, gmax, bmin, bmax});
}

void ParticleType_SetColourHSV(int32_t index, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax, int32_t vmin,
                               int32_t vmax) {
    SetColours(index, kColourHSV, {hmin, hmax, smin, smax, vmin, vmax});
}

// There is no alpha mode: a type always carries three alphas, and the shorter forms fill in the
// rest. Here all three are equal, so the alpha stays constant.
void ParticleType_SetAlpha1(int32_t index, float alpha) { ParticleType_SetAlpha3(index, alpha, alpha, alpha); }

void ParticleType_SetAlpha2(int32_t index, float start, float end) {
    // The middle is the average, which makes the fade even: 0.6 to 0 passes through 0.3.
    ParticleType_SetAlpha3(index, start, (start + end) / 2, end);
}

void ParticleType_SetAlpha3(int32_t index, float start, float middle, float end) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->alphaStart = start;
        t->alphaMiddle = middle;
        t->alphaEnd = end;
    }
}

void ParticleType_SetBlend(int32_t index, bool additive) {
    if (ParticleType* t = ParticleType_Get(index)) t->additive = additive;
}

// The two bell-shaped distributions use rejection: a candidate t is drawn evenly and kept with
// probability p, which is highest at t = 0. The number of random draws therefore varies from call
// to call.
float Particle_RandomInRange(float lo, float hi, int32_t distribution) {
    const float r = hi - lo;
    if (r <= 0) return lo;
    // Any unknown distribution number counts as linear.
    if (distribution != kDistributionGaussian && distribution != kDistributionInverseGaussian)
        return float(double(lo) + Random_Real(1) * double(r));
    double t, p;
    do {
        // Evenly spread from -3 to 3, so the bell is cut off at three standard deviations and the
        // result stays in the range.
        t = (Random_Real(1) - 0.5) * 6;
        p = std::exp(-0.5 * t * t);
    } while (!(Random_Real(1) < p));
    // One sixth as the 32-bit real holds it, widened to double.
    constexpr double kSixth = 0.1666666716337204;
    // Moves t from -3..3 to 0..1, so values crowd around the middle: between 10 and 20, t = 0
    // gives 15.
    if (distribution == kDistributionGaussian) return float(double(lo) + (t + 3) * kSixth * double(r));
    // Moves the lower half of the bell above the upper half, so values crowd at both ends: t = 0.5
    // gives about 0.08 of the range, while t = -0.5 becomes 5.5 and gives about 0.92.
    if (t < 0) t += 6;
    return float(double(lo) + t * kSixth * double(r));
}

// ---- systems ----------------------------------------------------------------------------

ParticleSystem* ParticleSystem_Get(int32_t index) {
    if (index < 0 || index >= int32_t(g_systems.size())) return nullptr;
    return g_systems[size_t(index)].get();
}

int32_t ParticleSystem_Count() { return int32_t(g_systems.size()); }

bool ParticleSystem_Exists(int32_t index) { return ParticleSystem_Get(index) != nullptr; }

namespace {

// A system's element on the automatic layer of the depth in the current room (made when missing);
// the element id, or -1 when it could not be placed.
int32_t PlaceOnAutomaticLayer(int32_t system, int32_t depth) {
    CLayerElement* e = Layer_NewParticleElement();
    e->system = system;
    const int32_t id = Layer_AddElementAtDepth(Room_GetCurrent(), depth, e, true, true);
    // The room did not take the element, so it is handed back here; no one else holds a pointer to
    // it.
    if (id == -1) Layer_GiveBackElement(e);
    return id;
}

// The system's element on the layer of the current room; -1 when the layer refuses it.
int32_t PlaceOnLayer(int32_t system, CLayer* layer) {
    CLayerElement* e = Layer_NewParticleElement();
    e->system = system;
    const int32_t id = Layer_AddElement(Room_GetCurrent(), layer, e, true);
    if (id == -1) Layer_GiveBackElement(e);
    return id;
}

void RemoveElement(ParticleSystem* s) { ParticleSystem_LeaveLayer(s, Room_GetCurrent()); }

}  // namespace

// The id is forgotten even when there is no room to remove it from. A layerElement of -1 is what
// makes Particle_RoomStart place the system again.
void ParticleSystem_LeaveLayer(ParticleSystem* s, CRoom* room) {
    if (s->layerElement != -1 && room) Layer_RemoveElementById(room, s->layerElement, true, false);
    s->layerElement = -1;
}

// In the new format the element is placed before a slot is taken, so each failure returns -1 with
// the system table unchanged. In the old format systems have no element, and both arguments are
// ignored.
int32_t ParticleSystem_Create(int32_t layer, bool persistent) {
    int32_t element = -1;
    CLayer* target = nullptr;
    if (Game_IsNewFormat()) {
        CRoom* current = Room_GetCurrent();
        if (!current) return -1;
        if (layer == -1) {
            // The system has no index yet, so the element carries -1 until the slot is known.
            element = PlaceOnAutomaticLayer(-1, 0);
        } else {
            CRoom* room = Room_GetTarget();
            if (!room) return -1;
            target = Layer_FindById(room, layer);
            if (!target) return -1;
            // A layer of another room cannot take an element of the current one, so the system
            // goes to an automatic layer at depth 0 for now; the wanted layer's id is still
            // recorded below.
            element = room == current ? PlaceOnLayer(-1, target) : PlaceOnAutomaticLayer(-1, 0);
        }
        if (element == -1) return -1;
    }
    size_t slot = 0;
    while (slot < g_systems.size() && g_systems[slot]) ++slot;
    if (slot == g_systems.size()) g_systems.emplace_back();
    g_systems[slot] = std::make_unique<ParticleSystem>();
    const auto index = int32_t(slot);
    // Must run before the element's id is stored, because clearing removes whatever element the
    // record names and would take the new one out again.
    ParticleSystem_Clear(index);
    if (Game_IsNewFormat()) {
        ParticleSystem* s = g_systems[slot].get();
        s->layerElement = element;
        // Replaces the placeholder -1, linking the element to its system.
        if (CLayerElement* e = Layer_GetElement(Room_GetCurrent(), element, nullptr)) e->system = index;
        s->destroyAtRoomEnd = !persistent;
        if (target) {
            s->layer = target->id;
            s->depth = float(target->depth);
        }
    }
    return index;
}

// Drops particles, emitters and settings but keeps the index. The element has to leave the room
// first, since the reset wipes its id. In the new format the system then has no place until its
// depth or layer is set or a room starts.
void ParticleSystem_Clear(int32_t index) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (!s) return;
    if (Game_IsNewFormat()) RemoveElement(s);
    *s = ParticleSystem{};
}

void ParticleSystem_Destroy(int32_t index) {
    if (!ParticleSystem_Exists(index)) return;
    // Takes the element out of the room before the record goes, so that no layer keeps an index to
    // an empty slot.
    ParticleSystem_Clear(index);
    g_systems[size_t(index)].reset();
}

// Drops the records directly, without ParticleSystem_Clear, so no room layer is touched.
void ParticleSystem_DestroyAll() {
    g_systems.clear();
    g_systems.shrink_to_fit();
}

void ParticleSystem_SetDrawOrder(int32_t index, bool oldestFirst) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) s->oldestFirst = oldestFirst;
}

// In the new format a depth is a place on a layer, so the system moves: the old element goes and a
// new one is made on the automatic layer of that depth.
void ParticleSystem_SetDepth(int32_t index, float depth) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (!s) return;
    s->depth = depth;
    if (!Game_IsNewFormat()) return;
    RemoveElement(s);
    // Cuts the tie to a chosen layer; otherwise the next room start would put the system back on
    // it instead of at this depth.
    s->layer = -1;
    // Layers use whole depths, so the fraction is cut off: 50.7 goes to 50, while the record keeps
    // 50.7.
    s->layerElement = PlaceOnAutomaticLayer(index, int32_t(depth));
}

void ParticleSystem_SetLayer(int32_t index, int32_t layer) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (!s || !Game_IsNewFormat()) return;
    RemoveElement(s);
    // Recorded even when the layer is not found or belongs to another room. The system then has no
    // element until a later room start, which looks the id up again.
    s->layer = layer;
    CRoom* room = Room_GetTarget();
    CLayer* target = Layer_FindById(room, layer);
    if (target && room == Room_GetCurrent()) s->layerElement = PlaceOnLayer(index, target);
}

void Particle_RoomStart(CRoom* room) {
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        ParticleSystem* s = ParticleSystem_Get(i);
        if (!s || s->layerElement != -1) continue;
        // A room without a layer of that id falls back to the automatic layer at the system's
        // depth.
        CLayer* layer = s->layer != -1 ? Layer_FindById(room, s->layer) : nullptr;
        s->layerElement = layer ? PlaceOnLayer(i, layer) : PlaceOnAutomaticLayer(i, int32_t(s->depth));
    }
}

void ParticleSystem_SetPosition(int32_t index, float x, float y) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) {
        s->x = x;
        s->y = y;
    }
}

void ParticleSystem_SetAutomaticUpdate(int32_t index, bool on) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) s->automaticUpdate = on;
}

void ParticleSystem_SetAutomaticDraw(int32_t index, bool on) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) s->automaticDraw = on;
}

// -1 also stands for a system on an automatic layer, not only for a missing one.
int32_t ParticleSystem_GetLayer(int32_t index) {
    const ParticleSystem* s = ParticleSystem_Get(index);
    return s ? s->layer : -1;
}

// The checks run once, before the loop, so a bad index gives one message however large n is. The
// returned pointer is good only until the system's array next grows or is cleared.
Particle* ParticleSystem_CreateParticlesColour(int32_t index, float x, float y, int32_t type, uint32_t colour,
                                               int32_t n) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (!s) {
        Console_Main().Output("part_particles_create :: particle system does not exist!\n");
        return nullptr;
    }
    if (!ParticleType_Exists(type)) {
        Console_Main().Output("part_particles_create :: particle type does not exist!\n");
        return nullptr;
    }
    // Stays null when n is 0 or negative.
    Particle* last = nullptr;
    for (int32_t i = 0; i < n; ++i) {
        last = AddParticle(s, x, y, type);
        // Written after the spawn, so it replaces whatever colour the particle was given there.
        last->colour = colour;
    }
    return last;
}

void ParticleSystem_CreateParticles(int32_t index, float x, float y, int32_t type, int32_t n) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (!s) {
        Console_Main().Output("part_particles_create :: particle system does not exist!\n");
        return;
    }
    if (!ParticleType_Exists(type)) {
        Console_Main().Output("part_particles_create :: particle type does not exist!\n");
        return;
    }
    for (int32_t i = 0; i < n; ++i) AddParticle(s, x, y, type);
}

void ParticleSystem_ClearParticles(int32_t index) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) {
        s->particles.clear();
        s->particles.shrink_to_fit();
        // The count must fall with the array. AddParticle grows only when count equals capacity,
        // so a count of 40 over an empty array would skip the growth and write past the end.
        s->count = 0;
    }
}

int32_t ParticleSystem_CountParticles(int32_t index) {
    const ParticleSystem* s = ParticleSystem_Get(index);
    return s ? s->count : 0;
}

// ---- emitters ---------------------------------------------------------------------------

int32_t ParticleEmitter_Create(int32_t system) {
    ParticleSystem* s = ParticleSystem_Get(system);
    if (!s) return -1;
    // Destroyed emitters' slots are reused, lowest first. Emitters are stored by value, so adding
    // one can move the others and invalidate pointers to them.
    size_t slot = 0;
    while (slot < s->emitters.size() && s->emitters[slot].inUse) ++slot;
    if (slot == s->emitters.size()) s->emitters.emplace_back();
    s->emitters[slot] = ParticleEmitter{};
    s->emitters[slot].inUse = 1;
    return int32_t(slot);
}

// Only the flag changes, so the indices of the system's other emitters stay as they are.
void ParticleEmitter_Destroy(int32_t system, int32_t emitter) {
    if (ParticleEmitter* e = EmitterInUse(system, emitter)) e->inUse = 0;
}

void ParticleEmitter_DestroyAll(int32_t system) {
    if (ParticleSystem* s = ParticleSystem_Get(system)) {
        s->emitters.clear();
        s->emitters.shrink_to_fit();
    }
}

bool ParticleEmitter_Exists(int32_t system, int32_t emitter) { return EmitterInUse(system, emitter) != nullptr; }

void ParticleEmitter_Clear(int32_t system, int32_t emitter) {
    if (ParticleEmitter* e = EmitterInUse(system, emitter)) {
        *e = ParticleEmitter{};
        // The reset cleared this flag too; without setting it again, clearing would destroy the
        // emitter.
        e->inUse = 1;
    }
}

void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution) {
    if (ParticleEmitter* e = EmitterInUse(system, emitter)) {
        e->xMin = xmin;
        e->xMax = xmax;
        e->yMin = ymin;
        e->yMax = ymax;
        e->shape = shape;
        e->distribution = distribution;
    }
}

void ParticleEmitter_Stream(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    ParticleSystem* s = ParticleSystem_Get(system);
    if (!s) {
        Console_Main().Output("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    if (emitter < 0 || emitter >= int32_t(s->emitters.size())) {
        Console_Main().Output("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    // Also for an emitter no longer in use: a later create takes the slot afresh.
    s->emitters[size_t(emitter)].streamType = type;
    // Only recorded here, nothing is emitted. An emitter holds one stream, so a second call
    // replaces the first.
    s->emitters[size_t(emitter)].streamNumber = number;
}

// Picks each particle's place as a point (u, v) in the unit square, redrawn until it lies inside
// the shape, and then stretches the square to the emitter's rectangle.
void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t n) {
    ParticleEmitter* e = EmitterInUse(system, emitter);
    if (!e) return;
    if (n < 0) {
        if (Random_Int(n) != 0) return;  // chance 1 in |n|
        n = 1;
    }
    if (n == 0) return;
    ParticleSystem* s = ParticleSystem_Get(system);
    // Makes room for the whole burst at once: with 90 particles in 100 slots, a burst of 50
    // resizes to 140. The sum is taken in 64 bits so that a huge n cannot overflow the comparison.
    if (int64_t(s->count) + n >= s->Capacity()) s->particles.resize(size_t(s->count) + size_t(n), Particle{});
    // The emitter's record is copied: creating particles never moves emitters, but a copy keeps
    // the region fixed for the whole burst whatever a spawn does.
    const ParticleEmitter region = *e;
    for (int32_t i = 0; i < n; ++i) {
        float u, v;
        for (;;) {
            u = Particle_RandomInRange(0, 1, region.distribution);
            v = Particle_RandomInRange(0, 1, region.distribution);
            // With both coordinates pushed to their ends, points would gather in the four corners.
            // Making one of them even, chosen by a coin toss, spreads them along the edges. A line
            // uses only u, so it is left out.
            if (region.distribution == kDistributionInverseGaussian && region.shape != kRegionLine) {
                if (Random_Real(1) < 0.5)
                    u = float(Random_Real(1));
                else
                    v = float(Random_Real(1));
            }
            if (region.shape == kRegionEllipse) {
                // Inside the circle of radius 0.5 around the centre, 0.25 being the radius
                // squared. (0.1, 0.1) gives 0.32 and is drawn again; (0.2, 0.3) gives 0.13 and is
                // kept.
                if ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) <= 0.25f) break;
            } else if (region.shape == kRegionDiamond) {
                // The two distances from the centre may add up to 0.5 at most: (0.3, 0.4) gives
                // 0.3 and is kept, (0.1, 0.1) gives 0.8 and is not.
                if (std::fabs(u - 0.5f) + std::fabs(v - 0.5f) <= 0.5f) break;
            } else {
                // Equal coordinates lie on the diagonal from (xMin, yMin) to (xMax, yMax). Any
                // other shape number counts as a rectangle, where the first draw is always kept.
                if (region.shape == kRegionLine) v = u;
                break;
            }
        }
        // With x from 100 to 300, u = 0.25 gives 150. The type is checked on each call, so a
        // missing one is reported once per particle.
        ParticleSystem_CreateParticles(system, region.xMin + u * (region.xMax - region.xMin),
                                       region.yMin + v * (region.yMax - region.yMin), type, 1);
    }
}
