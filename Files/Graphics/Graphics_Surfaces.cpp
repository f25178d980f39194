// The surface table, the surface target stack and the surface draws.
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Platform/ModuleState.h"

#include <algorithm>

#include <unordered_map>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Gui.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Platform/MemoryManager.h"

namespace {

// Keeps a table of surfaces by id, each with a texture page to draw into, and a stack of the
// targets that were in use before. Setting slot 0 saves the viewport, view and target ids as a
// level, and Surface_ResetTarget brings them back, so the two calls must be paired. Queued draws
// are flushed before a target changes, since they belong to the old one. The draw functions look
// up the page at the time of the call and pass it to the texture code. The application surface
// also has its id and size in the run globals, which creation and resizing keep up to date.
constexpr const char* kOwner = "Files/Graphics_API/Win32/Graphics_FunctionsM";
constexpr double kDegToRad = 0.01745329238474369;
constexpr int32_t kTargetSlots = 4;
// The stack depth is counted in words, not levels; dividing by the words per level gives the index
// into the level array.
constexpr int32_t kMaxLevels = 516 / kSurfaceLevelWords;

// One level of the target stack: what a set-target replaced.
struct TargetLevel {
    int32_t viewport[4];
    // The projection rectangle as x, y, width and height, followed by its angle.
    float view[5];
    bool orthographic;
    // The ids of all the slots are saved, so a reset also restores the additional targets set
    // after slot 0.
    int32_t targets[kTargetSlots];
};

struct SurfaceState {
    // Entries may hold a null record.
    std::unordered_map<int32_t, SurfaceRecord*> table;
    // Where the search for a free id begins; NewId moves it past each id it hands out.
    int32_t nextId = 0;
    // Set while the application surface is being made, because its id is not yet in the run
    // globals and CreateWith could not recognise it otherwise.
    bool creatingApplication = false;
    // The surface id bound to each slot, or -1 for none.
    int32_t targets[kTargetSlots] = {-1, -1, -1, -1};
    TargetLevel levels[kMaxLevels] = {};
    int32_t depthWords = 0;
    TargetLevel restored = {};
};

SurfaceState g_surfaces;

// The application surface's id and size live with the run globals (the variable
// application_surface reads them).
ApplicationSurfaceMarks& App() { return Run_ApplicationSurface(); }
int32_t AppId() { return int32_t(App().id); }

SurfaceRecord* NewRecord(int32_t id) {
    auto* r = static_cast<SurfaceRecord*>(MemoryManager_Alloc(sizeof(SurfaceRecord), kOwner, __LINE__, true));
    r->id = id;
    // A page of -1 marks a record that has no texture yet.
    r->page = -1;
    return r;
}

// Frees the record but not its texture. A live page must go through Surface_FreeTexture first, or
// its number is lost with the record.
void RemoveEntry(int32_t id) {
    auto it = g_surfaces.table.find(id);
    if (it == g_surfaces.table.end()) return;
    MemoryManager_Free(it->second);
    g_surfaces.table.erase(it);
}

// With the counter at 5 and ids 5 and 6 in use, the result is 7 and the counter becomes 8. An id
// whose entry holds a null record counts as free.
int32_t NewId() {
    int32_t id = g_surfaces.nextId;
    while (Surface_Exists(id)) ++id;
    g_surfaces.nextId = id + 1;
    return id;
}

// A negative id makes a new surface. Any other id must already have a record, whose page is
// overwritten without being freed, so the caller frees the old texture first, as Surface_Resize
// does.
int32_t CreateWith(int32_t width, int32_t height, int32_t id, bool depth, int32_t kind) {
    SurfaceState& s = g_surfaces;
    SurfaceRecord* record = nullptr;
    if (id < 0) {
        id = NewId();
        record = NewRecord(id);
        s.table[id] = record;
    } else {
        auto it = s.table.find(id);
        if (it == s.table.end() || !it->second) return -1;
        record = it->second;
    }
    const bool application = s.creatingApplication || id == AppId();
    const int32_t page = Texture_CreateRenderTarget(width, height, true, depth, kind);
    if (page < 0) {
        // Failure removes the entry even when the id existed before, so no record is left without
        // a texture. The record pointer is dead from here on.
        RemoveEntry(id);
        // The application surface reports 1 by 1 after a failure, so code that divides by its size
        // does not meet a zero.
        if (application) App().width = App().height = 1;
        return -1;
    }
    record->page = page;
    record->width = width;
    record->height = height;
    if (application) {
        App().width = width;
        App().height = height;
    }
    return id;
}

// A surface can be bound to any slot, so looking at slot 0 alone would let a texture be freed
// while it is still a target.
bool BoundToAnySlot(int32_t id) {
    for (int32_t t : g_surfaces.targets)
        if (t == id) return true;
    return false;
}

// The view set-up of a target or of the level a reset returns to.
void ApplyProjection(float x, float y, float w, float h, float angle) {
    if (Game_IsNewFormat()) View_SetCameraProjection(x, y, w, h, angle);
    else View_SetProjection(x, y, w, h, angle);
}

}  // namespace

// ---- the surface table -------------------------------------------------------------------

SurfaceRecord* Surface_Find(int32_t id) {
    // An unknown id and an entry with a null record both give null, so callers need a single test.
    auto it = g_surfaces.table.find(id);
    return it == g_surfaces.table.end() ? nullptr : it->second;
}

bool Surface_Exists(int32_t id) { return Surface_Find(id) != nullptr; }

int32_t Surface_Create(int32_t width, int32_t height, int32_t id) { return CreateWith(width, height, id, false, 4); }

int32_t Surface_CreateExt(int32_t width, int32_t height, int32_t id, int32_t kind) {
    return CreateWith(width, height, id, true, kind);
}

int32_t Surface_CreateApplication(int32_t width, int32_t height) {
    g_surfaces.creatingApplication = true;
    // The id is published in the run globals after creation, once it is known to be valid; a
    // failure publishes kSurfaceNone.
    const int32_t id = Surface_Create(width, height, -1);
    g_surfaces.creatingApplication = false;
    Surface_SetApplicationId(id < 0 ? kSurfaceNone : id);
    return id;
}

// The record stays in the table with no page, which lets Surface_Resize build a new texture under
// the same id. Returns null for an unknown id.
SurfaceRecord* Surface_FreeTexture(int32_t id) {
    SurfaceRecord* record = Surface_Find(id);
    if (!record) return nullptr;
    // Drawing goes back to the previous target before the texture goes.
    if (BoundToAnySlot(id)) Surface_ResetTarget();
    Texture_Free(record->page);
    record->page = -1;
    return record;
}

void Surface_Free(int32_t id, bool force) {
    // The application surface is kept unless the caller insists.
    if (id == AppId() && !force) return;
    // Queued draws may still use this texture, so they are sent before it is freed.
    batch_flush();
    Surface_FreeTexture(id);
    RemoveEntry(id);
    // Removing the entry does not touch the run globals, so this comparison still works and clears
    // the application id.
    if (id == AppId()) Surface_SetApplicationId(kSurfaceNone);
}

bool Surface_Resize(int32_t id, int32_t width, int32_t height) {
    batch_flush();
    SurfaceRecord* record = Surface_FreeTexture(id);
    if (!record) return false;
    record->width = record->height = 0;
    if (id == AppId()) App().width = App().height = 1;
    // The id stays the same on success. On failure the surface no longer exists, because
    // CreateWith has removed its entry.
    return Surface_Create(width, height, id) >= 0;
}

int32_t Surface_GetWidth(int32_t id) {
    // With no application surface its id equals kSurfaceNone, so the second test stops a query for
    // that value from returning the stored size.
    if (id == AppId() && id != kSurfaceNone) return App().width;
    const SurfaceRecord* r = Surface_Find(id);
    return r ? r->width : -1;
}

int32_t Surface_GetHeight(int32_t id) {
    if (id == AppId() && id != kSurfaceNone) return App().height;
    const SurfaceRecord* r = Surface_Find(id);
    return r ? r->height : -1;
}

int32_t Surface_GetTexture(int32_t id) {
    const SurfaceRecord* r = Surface_Find(id);
    return r ? r->page : -1;
}

void Surface_FreeAll() {
    SurfaceState& s = g_surfaces;
    // Ids first: freeing a bound texture resets the target, which touches the table.
    std::vector<int32_t> ids;
    ids.reserve(s.table.size());
    for (const auto& [id, record] : s.table) ids.push_back(id);
    for (int32_t id : ids) Surface_FreeTexture(id);
    // The textures are gone by now, so what remains to free is the records themselves.
    for (auto& [id, record] : s.table) MemoryManager_Free(record);
    s.table.clear();
    Surface_SetApplicationId(kSurfaceNone);
}

void Surface_Reset() {
    // Textures are freed only while there is a device. Without one, the loop below still frees the
    // records; after a full free it finds an empty table.
    if (Graphics_GetDevice()) Surface_FreeAll();
    for (auto& [id, record] : g_surfaces.table) MemoryManager_Free(record);
    // A fresh state starts ids at 0 again, unbinds every slot and empties the target stack.
    g_surfaces = SurfaceState{};
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, Surface_Reset);
}  // namespace

std::vector<int32_t> Surface_Ids() {
    std::vector<int32_t> ids;
    for (const auto& entry : g_surfaces.table) ids.push_back(entry.first);
    // The hash table has no dependable order, so the ids are sorted to give the same list for the
    // same surfaces.
    std::sort(ids.begin(), ids.end());
    return ids;
}
int32_t Surface_GetApplicationId() { return AppId(); }
void Surface_SetApplicationId(int32_t id) { App().id = uint32_t(id); }

// ---- targets -----------------------------------------------------------------------------

bool Surface_SetTargetExt(int32_t slot, int32_t id) {
    SurfaceState& s = g_surfaces;
    if (slot < 0 || slot >= kTargetSlots || !Graphics_GetDevice()) return false;
    // Draws already queued were meant for the present target and must reach it before the switch.
    batch_flush();
    const SurfaceRecord* record = Surface_Find(id);
    GPUTexture* texture = record ? texture_get(record->page) : nullptr;
    if (!texture) return false;
    // The limit is tested before a level is written, so the save below stays within the array. It
    // applies to the additional slots too.
    if (s.depthWords > kSurfaceStackLimitWords) return false;
    // Slots above 0 replace their target without saving a level or changing the view. Their
    // earlier ids come back when the level saved by slot 0 is reset.
    if (slot > 0) {
        s.targets[slot] = id;
        return RenderTarget_Set(slot, texture);
    }
    // The depth points at the next free level: 0 words is level 0, and one level's worth of words
    // is level 1.
    TargetLevel& level = s.levels[s.depthWords / kSurfaceLevelWords];
    Graphics_GetViewport(&level.viewport[0], &level.viewport[1], &level.viewport[2], &level.viewport[3]);
    View_GetProjectionRect(&level.view[0], &level.view[1], &level.view[2], &level.view[3], &level.view[4]);
    level.orthographic = Graphics_GetProjectionOrthoFlag();
    for (int32_t i = 0; i < kTargetSlots; ++i) level.targets[i] = s.targets[i];
    s.depthWords += kSurfaceLevelWords;
    if (!RenderTarget_Push()) {
        Error_ShowAction(
            "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().", false);
        return false;
    }
    if (!RenderTarget_Set(0, texture)) return false;
    // Viewport and projection cover the whole surface, so one unit is one pixel: a 320 by 200
    // surface is drawn to with coordinates from (0, 0) to (320, 200).
    Graphics_SetViewport(0, 0, record->width, record->height);
    ApplyProjection(0.0f, 0.0f, float(record->width), float(record->height), 0.0f);
    s.targets[0] = id;
    // The visible area has changed, so the culling bounds taken from the old view no longer hold.
    View_MarkCullDirty();
    return true;
}

bool Surface_SetTarget(int32_t id) { return Surface_SetTargetExt(0, id); }

bool Surface_ResetTarget() {
    SurfaceState& s = g_surfaces;
    if (!Graphics_GetDevice()) return false;
    batch_flush();
    if (!RenderTarget_Pop()) return false;
    // There is no saved level to return to, so slot 0 is marked as unbound and the view is left as
    // it is.
    if (s.depthWords <= 0) {
        s.targets[0] = -1;
        return false;
    }
    // The depth drops first, because it points one past the level saved last.
    s.depthWords -= kSurfaceLevelWords;
    const TargetLevel& level = s.levels[s.depthWords / kSurfaceLevelWords];
    for (int32_t i = kTargetSlots - 1; i >= 0; --i) s.targets[i] = level.targets[i];
    Graphics_SetProjectionOrthoFlag(level.orthographic);
    s.restored = level;
    // During the GUI pass the GUI sets up its own view again, in place of the saved viewport and
    // projection.
    if (GUI_IsPassActive()) {
        GUI_SetUp();
    } else {
        Graphics_SetViewport(level.viewport[0], level.viewport[1], level.viewport[2], level.viewport[3]);
        ApplyProjection(level.view[0], level.view[1], level.view[2], level.view[3], level.view[4]);
    }
    View_MarkCullDirty();
    return true;
}

void Surface_DropStaleLevels() {
    SurfaceState& s = g_surfaces;
    // Acts only when levels are recorded here while the render target stack is empty; such levels
    // have nothing left to return to. The view is not restored.
    if (s.depthWords == 0 || RenderTarget_StackDepth() != 0) return;
    s.depthWords = 0;
    for (int32_t& t : s.targets) t = -1;
}

// The result is in words, so one saved level gives kSurfaceLevelWords, not 1.
int32_t Surface_StackDepth() { return g_surfaces.depthWords; }

int32_t Surface_GetTargetId(int32_t slot) {
    return slot >= 0 && slot < kTargetSlots ? g_surfaces.targets[slot] : -1;
}

// ---- draws -------------------------------------------------------------------------------

void Surface_Draw(int32_t id, float x, float y) {
    // A missing surface draws nothing and raises no error.
    if (const SurfaceRecord* r = Surface_Find(id)) Texture_Draw(r->page, x, y);
}

void Surface_DrawExt(int32_t id, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                     float alpha) {
    // Angles arrive in degrees and the texture code takes radians: 90 becomes about 1.5708.
    if (const SurfaceRecord* r = Surface_Find(id))
        Texture_DrawExt(r->page, 0, 0, x, y, xscale, yscale, float(angle * kDegToRad), colour, alpha);
}

void Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha) {
    const SurfaceRecord* r = Surface_Find(id);
    // Written as a negated test so that a NaN size is refused too. The record's own size is
    // checked because it is the divisor below.
    if (!r || !(width > 0) || !(height > 0) || r->width <= 0 || r->height <= 0) return;
    // The wanted size becomes a scale: a surface 100 wide drawn 250 wide is scaled by 2.5.
    Texture_DrawExt(r->page, 0, 0, x, y, width / float(r->width), height / float(r->height), 0.0f, colour, alpha);
}

bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xscale,
                      float yscale, uint32_t colour, float alpha) {
    const SurfaceRecord* r = Surface_Find(id);
    if (!r) {
        // Unlike the other draws, this one reports a missing surface and tells the caller through
        // its result.
        Error_ShowAction("Trying to use non-existing surface.", false);
        return false;
    }
    return Texture_DrawPart(r->page, left, top, width, height, x, y, xscale, yscale, 0.0f, colour, alpha);
}

void Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                         float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                         float alpha) {
    if (const SurfaceRecord* r = Surface_Find(id))
        Texture_DrawGeneral(r->page, left, top, width, height, x, y, xscale, yscale, float(angle * kDegToRad), c1, c2,
                            c3, c4, alpha);
}

void Surface_DrawTiled(int32_t id, float x, float y, float xscale, float yscale, bool hTiled, bool vTiled, float left,
                       float top, float width, float height, uint32_t colour, float alpha) {
    if (const SurfaceRecord* r = Surface_Find(id))
        Texture_DrawTiled(r->page, 0, 0, x, y, xscale, yscale, hTiled, vTiled, left, top, width, height, colour,
                          alpha);
}
