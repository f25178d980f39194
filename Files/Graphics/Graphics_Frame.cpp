/*
 * Draws one complete frame: the pre-draw events, the room through its views into the application
 * surface, the post-draw events, that surface onto the back buffer, the GUI layer and the cursor
 * sprite. Graphics_DrawFrame sets this order, and Graphics_DrawRoom fills each view, either by
 * layers or by merging backgrounds, tiles, particle systems and instances by depth. Sprites,
 * backgrounds and particles are drawn through hooks that may be unset. The size of the application
 * surface, the port scale, the hooks and the instance being drawn live in g_frame. Changes to the
 * application surface are only recorded when requested and take effect at the start of the next
 * frame.
 */
#include "Files/Graphics/Graphics_Frame.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Gui.h"
#include "Files/Graphics/Graphics_Layers.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Math/Math_Matrix.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventCensus.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Room/Room_BackgroundLookup.h"
#include "Files/Room/Room_Class.h"
#include "Platform/Double.h"

namespace {

// Subtypes of the draw event. An instance without the normal one has its sprite drawn for it; the
// others do nothing for instances that lack them.
constexpr int32_t kDrawNormal = 0;
constexpr int32_t kDrawGUI = 64;
constexpr int32_t kDrawBegin = 72;
constexpr int32_t kDrawEnd = 73;
constexpr int32_t kDrawGUIBegin = 74;
constexpr int32_t kDrawGUIEnd = 75;
constexpr int32_t kDrawPre = 76;
constexpr int32_t kDrawPost = 77;
// Reported as the depth when no particle system is left; the merge takes anything not above -1e8
// as none.
constexpr float kNoParticles = -1e9f;

// Frame state that outlives a frame. Frame_Reset puts back the initial values given here.
struct FrameState {
    // What was last asked for. appInUse is what the current frame works with, and the two may
    // differ until the next frame starts.
    bool appEnabled = true;
    bool appInUse = true;
    int32_t appWidth = -1, appHeight = -1;  // -1: the game header's window size
    // The size held when the surface was switched off, taken up again when it is switched back on.
    int32_t rememberedWidth = -1, rememberedHeight = -1;
    // Application surface pixels per port unit, worked out by View_UpdateAll. Set to 1 while
    // drawing straight to the window.
    float scaleX = 1.0f, scaleY = 1.0f;
    CInstance* current = nullptr;
    FrameDrawHooks hooks;
};

FrameState g_frame;

void BackBuffer(int32_t* w, int32_t* h) { Graphics_GetBackBufferSize(w, h); }

// One negative side is enough to replace both, so the size always comes from a single source.
void ResolveAppSize() {
    if (g_frame.appWidth < 0 || g_frame.appHeight < 0) {
        g_frame.appWidth = Header_WindowWidth();
        g_frame.appHeight = Header_WindowHeight();
    }
}

DrawRect VisibleRect() {
    DrawRect r;
    View_GetVisibleRect(&r.left, &r.top, &r.right, &r.bottom);
    return r;
}

// The last drawing order taken: each event pass of each view takes the order again.
CInstanceListCopy g_drawOrder;

// The room's instances in drawing order: deepest first. The list is taken before any event of
// the pass runs, so instances made by a draw event wait for the next pass.
std::vector<CInstance*> DrawList(const CRoom* room) { return g_drawOrder.Of(room->active, true); }

bool Drawable(const CInstance* i) { return i->IsActive() && i->visible; }

// Instances without an object count as having no events.
bool HasEvent(const CInstance* i, int32_t subtype) { return i->object && i->object->HasEvent(kEventDraw, subtype); }

// Backgrounds are drawn at depth 12000, so an instance at 15000 is brought to 11000 to stay in
// front of them. Only the depth handed to drawing is capped; sorting uses the real one.
float CapDepth(float depth) { return std::min(depth, 11000.0f); }

// Without a hook the answer is that there are no particles, and the passes need no test of their
// own.
float ParticleMax() { return g_frame.hooks.particleMaxDepth ? g_frame.hooks.particleMaxDepth() : kNoParticles; }

float ParticleBelow(float depth) {
    return g_frame.hooks.particleMaxDepthBelow ? g_frame.hooks.particleMaxDepthBelow(depth) : kNoParticles;
}

void DrawParticles(float depth) {
    if (g_frame.hooks.particleDrawAtDepth) g_frame.hooks.particleDrawAtDepth(depth);
}

// A normal draw event replaces the default drawing altogether, so such an instance shows its
// sprite only if the event draws it.
void DrawInstance(CInstance* i, bool wholeImage) {
    if (!Drawable(i)) return;
    // Set before the event or hook runs, so that Draw_GetCurrentInstance names this instance while
    // it draws. It is not cleared afterwards.
    g_frame.current = i;
    if (HasEvent(i, kDrawNormal)) {
        PerformEvent_ForInstance(i, i, kEventDraw, kDrawNormal);
        return;
    }
    if (!Sprite_Exists(i->sprite_index)) return;
    const FrameDrawHooks& h = g_frame.hooks;
    // An untransformed, unblended sprite takes the simpler hook. wholeImage matters only here: an
    // image_index of 2.7 is passed as 2 with it and as 2.7 without, while the extended hook gets
    // the index unrounded.
    if (i->image_xscale == 1.0f && i->image_yscale == 1.0f && i->image_angle == 0.0f && i->image_blend == 0xFFFFFF &&
        i->image_alpha == 1.0f) {
        if (h.spriteDraw) h.spriteDraw(i->sprite_index, wholeImage ? std::floor(i->image_index) : i->image_index, i->x, i->y);
    } else if (h.spriteDrawExt) {
        h.spriteDrawExt(i->sprite_index, i->image_index, i->x, i->y, i->image_xscale, i->image_yscale, i->image_angle,
                        i->image_blend, i->image_alpha);
    }
}

// Skips tiles outside the rectangle. Scales may be negative, hence min and max: x 100, width 32
// and xscale -1 span 68 to 100.
void DrawTile(const RunningTile& t, const DrawRect& rect) {
    const float x1 = t.x, x2 = t.x + float(t.width) * t.xscale;
    const float y1 = t.y, y2 = t.y + float(t.height) * t.yscale;
    // Edges touching count as overlapping.
    if (std::max(x1, x2) < float(rect.left) || std::min(x1, x2) > float(rect.right) ||
        std::max(y1, y2) < float(rect.top) || std::min(y1, y2) > float(rect.bottom))
        return;
    if (g_frame.hooks.backgroundDrawPart)
        g_frame.hooks.backgroundDrawPart(t.background, float(t.left), float(t.top), float(t.width), float(t.height),
                                         t.x, t.y, t.xscale, t.yscale, uint32_t(t.blend), t.alpha);
}

// Called twice per room, for backgrounds behind the instances and for foregrounds in front. Slots
// may be empty.
void DrawBackgrounds(const CRoom* room, bool foreground, const DrawRect& rect) {
    for (const RoomBackground* b : room->backgrounds) {
        if (!b || !b->visible || (b->foreground != 0) != foreground || !Background_Exists(b->index)) continue;
        if (g_frame.hooks.backgroundDrawTiled)
            g_frame.hooks.backgroundDrawTiled(b->index, b->x, b->y, b->xscale, b->yscale, b->tileHorizontal != 0,
                                              b->tileVertical != 0, float(rect.left), float(rect.top),
                                              float(rect.right - rect.left), float(rect.bottom - rect.top),
                                              uint32_t(b->blend), b->alpha);
    }
}

// Tiles, particle systems and instances merged by decreasing depth; on equal depths an
// instance comes first, then particle systems, then a tile.
void PassTilesParticlesInstances(CRoom* room, const DrawRect& rect, bool withTiles) {
    // Merges three sequences that each run from deep to shallow, which relies on the tiles having
    // been sorted before the views are drawn. With instances at 50 and 10, a tile at 20 and
    // particles at 20, the order is instance 50, particles, tile, instance 10.
    const std::vector<CInstance*> list = DrawList(room);
    size_t next = 0;
    int32_t tile = 0;
    float particles = ParticleMax();
    for (;;) {
        while (withTiles && tile < room->tileCount && !room->tiles[tile].visible) ++tile;
        const bool haveInstance = next < list.size();
        const bool haveTile = withTiles && tile < room->tileCount;
        const bool haveParticles = particles > -1e8f;
        // Without tiles the merge is needed only while particle systems remain; the loop at the
        // end draws the other instances.
        if (!withTiles && !haveParticles) break;
        if (!haveInstance && !haveTile && !haveParticles) break;
        const float instanceDepth = haveInstance ? list[next]->depth : 0.0f;
        const float tileDepth = haveTile ? room->tiles[tile].depth : 0.0f;
        if (haveInstance && (!haveParticles || instanceDepth >= particles) && (!haveTile || instanceDepth >= tileDepth)) {
            Graphics_SetDepth(CapDepth(instanceDepth));
            DrawInstance(list[next++], true);
        } else if (haveParticles && (!haveTile || particles >= tileDepth)) {
            Graphics_SetDepth(CapDepth(particles));
            DrawParticles(particles);
            // The next depth has to be lower than the last, otherwise the loop would not end.
            particles = ParticleBelow(particles);
        } else {
            Graphics_SetDepth(CapDepth(tileDepth));
            DrawTile(room->tiles[tile++], rect);
        }
    }
    // Without tiles: the instances left once the particle systems are drawn.
    for (; next < list.size(); ++next) {
        // In 2-D the depth stays where the merge left it, and the order of drawing alone decides
        // what is in front.
        if (Graphics_Get3DMode()) Graphics_SetDepth(CapDepth(list[next]->depth));
        DrawInstance(list[next], true);
    }
}

void PassInstances(CRoom* room) {
    // Without a draw event nothing can change the room during the pass: walk it in place.
    if (!Object_AnyOwnsEvent(kEventDraw, kDrawNormal)) {
        const bool depths = Graphics_Get3DMode();
        // Walks from the last instance towards the first without copying the list. That works only
        // because no draw event runs in this branch.
        for (CInstance* i = room->active.last; i; i = i->previous) {
            if (depths) Graphics_SetDepth(CapDepth(i->depth));
            if (!Drawable(i)) continue;
            g_frame.current = i;
            if (Sprite_Exists(i->sprite_index)) DrawInstance(i, false);
        }
        return;
    }
    // Here events may create or remove instances, so the pass runs over a copy.
    for (CInstance* i : DrawList(room)) {
        if (Graphics_Get3DMode()) Graphics_SetDepth(CapDepth(i->depth));
        DrawInstance(i, false);
    }
}

void ClearWithWindowColour() { Draw_Clear(Window_GetColourARGB()); }

// What the window coordinate conversions need of the current room.
bool RoomInfo(WindowRoomInfo* info) {
    // Returns false without touching info when there is no room. An empty view slot counts as not
    // visible.
    const CRoom* room = Room_GetCurrent();
    if (!room) return false;
    info->exists = true;
    info->width = room->width;
    info->height = room->height;
    for (int32_t i = 0; i < kRoomViewCount; ++i) info->viewVisible[i] = room->views[i] && room->views[i]->visible;
    return true;
}

// Moves a view of the older format just far enough to keep its target inside the borders, holds it
// within the room and then limits the step by the view's speed.
void FollowTarget(CRoom* room, RoomView* v) {
    CInstance* target = Camera_FindTarget(v->object);
    if (!target) return;
    if (target->bbox_dirty) target->ComputeBoundingBox(true);
    // Whole coordinates keep the view from shifting by fractions of a pixel as the target moves.
    const int32_t ix = Double_ToInt32(std::floor(double(target->x)));
    const int32_t iy = Double_ToInt32(std::floor(double(target->y)));
    // Works on one axis. With the view at 0, size 640 and border 100, a target at 600 needs 700 to
    // be in view, so the view goes to 60. When the two borders fill the view there is no free
    // zone, and the target is centred.
    auto follow = [](float view, float size, int32_t border, int32_t at) {
        if (2.0f * float(border) >= size) return float(at) - size / 2.0f;
        if (view > float(at - border)) return float(at - border);
        if (float(at + border) > view + size) return float(at + border) - size;
        return view;
    };
    float x = follow(v->xview, v->wview, v->hborder, ix);
    float y = follow(v->yview, v->hview, v->vborder, iy);
    // A view wider than the room ends at room width - view width.
    if (x < 0.0f) x = 0.0f;
    if (x + v->wview > float(room->width)) x = float(room->width) - v->wview;
    if (y < 0.0f) y = 0.0f;
    if (y + v->hview > float(room->height)) y = float(room->height) - v->hview;
    // A negative speed means no limit, and 0 holds the view still. Going from 0 towards 60 at
    // speed 4 gives 4 this frame.
    auto limit = [](float from, float to, int32_t speed) {
        if (speed >= 0 && std::fabs(to - from) > float(speed)) return to > from ? from + float(speed) : from - float(speed);
        return to;
    };
    v->xview = limit(v->xview, x, v->hspeed);
    v->yview = limit(v->yview, y, v->vspeed);
}

// Port coordinates to whole pixels of the application surface.
int32_t Scaled(float v, float scale) { return Double_ToInt32(double(v * scale)); }

// The views of the room, each through its port, or the whole room without views.
void DrawViews(CRoom* room) {
    FrameState& f = g_frame;
    if (!room->viewsEnabled) {
        Run_SetViewCurrent(0);
        // Vertices already queued belong to the old viewport and projection and have to go out
        // before these change.
        batch_flush();
        Graphics_SetViewport(0, 0, f.appWidth, f.appHeight);
        View_SetProjection(0.0f, 0.0f, float(room->width), float(room->height), 0.0f);
        Graphics_DrawRoom(VisibleRect());
        return;
    }
    // Done once, ahead of the loop, so that a later view does not wipe out an earlier one.
    if (room->clearWindow) ClearWithWindowColour();
    // Kept because events and scripts run inside a view may change the scale; each following view
    // starts from these values again.
    const float scaleX = f.scaleX, scaleY = f.scaleY;
    for (int32_t n = 0; n < kRoomViewCount; ++n) {
        RoomView* v = room->views[n];
        if (!v || !v->visible) continue;
        Run_SetViewCurrent(n);
        bool toSurface = false;
        // A view with a surface of its own fills that surface from 0,0. Its port position and size
        // are then not used for the viewport, and the port scale does not apply.
        if (v->surfaceId >= 0 && Surface_Exists(v->surfaceId)) {
            batch_flush();
            toSurface = Surface_SetTarget(v->surfaceId);
            Graphics_SetViewport(0, 0, Surface_GetWidth(v->surfaceId), Surface_GetHeight(v->surfaceId));
        } else {
            Graphics_SetViewport(Scaled(float(v->xport), scaleX), Scaled(float(v->yport), scaleY),
                                 Scaled(float(v->wport), scaleX), Scaled(float(v->hport), scaleY));
        }
        // Null in the older format or when the view has no camera; the view's own position, size
        // and angle are used then.
        CCamera* camera = Game_IsNewFormat() ? CameraManager_GetCamera(v->cameraId) : nullptr;
        if (camera) {
            // The camera is made active before its begin script runs and applied after it, so
            // changes the script makes to it count for this view.
            CameraManager_SetActive(camera->GetId());
            camera->RunBeginScript();
            camera->Apply();
        } else {
            View_SetProjection(v->xview, v->yview, v->wview, v->hview, v->angle);
        }
        Graphics_DrawRoom(VisibleRect());
        // Undone only if setting the target worked. An extra reset would unbalance the surface
        // stack that Graphics_DrawFrame checks.
        if (toSurface) Surface_ResetTarget();
        f.scaleX = scaleX;
        f.scaleY = scaleY;
        if (camera) {
            camera->RunEndScript();
            CameraManager_SetActive(-1);
        }
    }
    batch_flush();
}

// Steps of the application surface at the start of a frame.
void PrepareApplicationSurface(int32_t windowWidth, int32_t windowHeight) {
    FrameState& f = g_frame;
    const int32_t id = Surface_GetApplicationId();
    if (f.appEnabled) {
        // The surface was off in the last frame, when the size fields held the window size. If no
        // size was remembered they become -1 and the header's size is taken next.
        if (!f.appInUse) {
            f.appWidth = f.rememberedWidth;
            f.appHeight = f.rememberedHeight;
        }
        ResolveAppSize();
        if (id < 0 || !Surface_Exists(id)) {
            Surface_CreateApplication(f.appWidth, f.appHeight);
        }
        ApplicationSurfaceMarks& marks = Run_ApplicationSurface();
        // Handled after the creation above, so there is a surface to resize even when the request
        // came before the first frame.
        if (marks.pendingResize) {
            marks.pendingResize = false;
            Surface_Resize(Surface_GetApplicationId(), marks.pendingWidth, marks.pendingHeight);
            f.appWidth = marks.pendingWidth;
            f.appHeight = marks.pendingHeight;
        }
    } else {
        // With the surface off the room is drawn straight to the window, so the window's size
        // stands in for the surface's in the viewport and scale calculations.
        f.appWidth = windowWidth;
        f.appHeight = windowHeight;
        if (Surface_Exists(id)) Surface_Free(id, true);
        Surface_SetApplicationId(kSurfaceNone);
    }
    // The rest of the frame reads appInUse, so a switch made by a draw event does not change the
    // path halfway through.
    f.appInUse = f.appEnabled;
    Window_SetAppSurface(f.appInUse, f.appWidth, f.appHeight);
}

// With the states AppSurface_Draw resets, a surface drawn unscaled at whole pixels over the whole
// back buffer, with no shader, no world transform, every channel written and the cached states
// already on the device, shades each pixel of the back buffer to the surface's own texel.
bool CoversBackBuffer(const SurfaceRecord* record, float x, float y, float width, float height) {
    const GPUTexture* texture = record ? texture_get(record->page) : nullptr;
    int32_t W = 0, H = 0;
    BackBuffer(&W, &H);
    if (!Graphics_GetDevice() || !texture || !texture->surface || x != 0.0f || y != 0.0f ||
        width != float(record->width) || height != float(record->height) || record->width != W ||
        record->height != H)
        return false;
    // A shader that is only requested, or states not yet sent to the device, could change the
    // pixels as well, so either rules the copy out.
    if (Shader_GetActive() || Shader_GetRequested() >= 0 || gpu_state_is_dirty() ||
        render_state_get(kRenderStateColourWriteEnable) != 0xF)
        return false;
    float world[16];
    get_transform(kMatrixWorld, world);
    Matrix identity;
    Matrix_BuildIdentity(&identity);
    // Compares bytes, so a matrix holding -0.0 does not match. That merely leads to the ordinary
    // drawing path.
    return memcmp(world, identity.m, sizeof world) == 0;
}

// Such a surface the device copies instead, without shading a fragment. False when it does not
// cover the back buffer so or the copy cannot be made.
bool CopySurface(const SurfaceRecord* record, float x, float y, float width, float height) {
    if (!CoversBackBuffer(record, x, y, width, height)) return false;
    IGrSurface* target = nullptr;
    if (Gr_Failed(Graphics_GetDevice()->GetRenderTarget(0, &target))) return false;
    // The same rectangle serves as source and target, so nothing is scaled or filtered.
    const GrRect rect{0, 0, record->width, record->height};
    const bool copied = !Gr_Failed(
        Graphics_GetDevice()->StretchRect(texture_get(record->page)->surface, &rect, target, &rect, GRTEXF_POINT));
    // GetRenderTarget hands out a reference that has to be given back whether or not the copy
    // worked.
    target->Release();
    return copied;
}

}  // namespace

// Replaces the whole set. A caller that adds only some hooks has to start from Frame_GetDrawHooks,
// or it clears the rest.
void Frame_SetDrawHooks(const FrameDrawHooks& hooks) { g_frame.hooks = hooks; }

namespace {
// Evaluated during static initialisation, before any hook is set; the function passed along tells
// later whether the hooks have arrived.
const bool kFrameSetDrawHooksListed = Module_RegisterHook("Frame_SetDrawHooks (sprites and backgrounds)",
    [] { return g_frame.hooks.spriteDraw && g_frame.hooks.backgroundDrawPart; });
const bool kFrameSetDrawHooksParticlesListed = Module_RegisterHook("Frame_SetDrawHooks (particles)",
    [] { return g_frame.hooks.particleMaxDepth && g_frame.hooks.particleDrawSystem; });
}  // namespace

void Frame_DrawInstance(CInstance* instance) { DrawInstance(instance, true); }

const FrameDrawHooks& Frame_GetDrawHooks() { return g_frame.hooks; }

// ---- the frame ---------------------------------------------------------------------------

void Graphics_DrawFrame() {
    FrameState& f = g_frame;
    int32_t W, H;
    BackBuffer(&W, &H);
    CRoom* room = Room_GetCurrent();
    const bool newFormat = Game_IsNewFormat();

    // A frame that ended unbalanced left surface levels whose device levels are gone: without
    // this every later frame would end at the report and never reach the window again.
    Surface_DropStaleLevels();
    // Has to come before the first pass, since it decides appInUse and the size the views are
    // scaled to.
    PrepareApplicationSurface(W, H);

    const bool saved3D = Graphics_Get3DMode();
    // For the new format the pre-draw events run in 2-D; the saved mode returns before the room is
    // drawn.
    if (newFormat) Graphics_Set3DModeFlag(false);
    Graphics_SetViewport(0, 0, W, H);
    View_SetProjection(0.0f, 0.0f, float(W), float(H), 0.0f);
    f.scaleX = f.scaleY = 1.0f;

    const DrawRect window{0, 0, W, H};
    const bool clearRequested = room && room->clearDisplay && f.appInUse;
    // The pass clears the window itself just before its first event and returns true. If no event
    // ran, the clear is still due and is settled after the room is drawn.
    bool clearDue = clearRequested && !Draw_PreDrawPass(window, kEventDraw, kDrawPre, clearRequested);
    if (newFormat) Graphics_Set3DModeFlag(saved3D);

    const bool appTarget = f.appInUse && Surface_SetTargetExt(0, Surface_GetApplicationId());
    // Settles the view positions and the port scale that DrawViews reads.
    View_UpdateAll();
    if (room) {
        // Puts the tiles in the order on which the merge in the room pass depends.
        room->SortTiles();
        DrawViews(room);
    }
    if (appTarget) Surface_ResetTarget();

    // Read after the room, because draw events may switch the mode. These values, not those from
    // the start of the frame, are put back at the end.
    const bool frame3D = Graphics_Get3DMode();
    const bool perspective = Graphics_GetPerspectiveFlag();
    Graphics_Set3DModeFlag(false);
    Graphics_SetViewport(0, 0, W, H);
    View_SetProjection(0.0f, 0.0f, float(W), float(H), 0.0f);
    // Post-draw events work in window pixels at scale 1; the room's scale returns once they are
    // done.
    const float scaleX = f.scaleX, scaleY = f.scaleY;
    f.scaleX = f.scaleY = 1.0f;
    // Nothing seen comes of clearing the window when nothing draws before the application surface
    // and that then covers every pixel with its own.
    const bool drawsApp = Run_ApplicationSurface().drawEnabled && f.appInUse;
    if (clearDue && !(drawsApp && Surface_StackDepth() == 0 && !Object_AnyOwnsEvent(kEventDraw, kDrawPost) &&
                      CoversBackBuffer(Surface_Find(Surface_GetApplicationId()), 0.0f, 0.0f, float(W), float(H))))
        ClearWithWindowColour();
    Draw_EventPass(window, kEventDraw, kDrawPost);

    // A target still set here would receive the window's drawing. The frame stops before the
    // application surface, the GUI and the cursor, and the next frame drops the leftover levels.
    if (Surface_StackDepth() != 0) {
        Error_Show("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        return;
    }
    f.scaleX = scaleX;
    f.scaleY = scaleY;
    // Read again rather than taken from drawsApp, as a post-draw event may have changed the
    // setting.
    if (Run_ApplicationSurface().drawEnabled && f.appInUse)
        AppSurface_Draw(Surface_GetApplicationId(), 0.0f, 0.0f, float(W), float(H), Graphics_GetKeepAspect(), true);

    Graphics_Set3DModeFlag(frame3D);
    Graphics_Set3DMode(false);
    Graphics_SetDepth(0.0f);
    // Marks the GUI pass for other code and has to enclose the set-up as well as the three event
    // passes.
    GUI_SetPassActive(true);
    GUI_SetUp();
    const DrawRect gui = VisibleRect();
    Draw_EventPass(gui, kEventDraw, kDrawGUIBegin);
    Draw_EventPass(gui, kEventDraw, kDrawGUI);
    Draw_EventPass(gui, kEventDraw, kDrawGUIEnd);
    GUI_SetPassActive(false);

    const int32_t cursor = Run_GetCursorSprite();
    if (cursor >= 0 && Sprite_Exists(cursor) && f.hooks.spriteDrawExt) {
        Matrix view;
        Matrix_BuildIdentity(&view);
        // Moves the origin from the middle of the screen to its top left corner: at a width of
        // 1280 the point x = 0 goes to -640.
        view.m[12] = -float(W) / 2.0f;
        view.m[13] = -float(H) / 2.0f;
        view.m[14] = 16000.0f;
        set_transform(kMatrixView, view.m);
        const bool ortho = Graphics_GetProjectionOrthoFlag();
        Graphics_SetProjectionOrthoFlag(true);
        f.hooks.spriteDrawExt(cursor, 0.0f, float(Window_GetDeviceX(0)), float(Window_GetDeviceY(0)), 1.0f,
                              1.0f, 0.0f, 0xFFFFFF, 1.0f);
        // The cursor has to leave the batch while the orthographic flag is still set, so the flush
        // comes before the flag is put back.
        batch_flush();
        Graphics_SetProjectionOrthoFlag(ortho);
    }
    Graphics_Set3DMode(frame3D);
    Graphics_SetPerspectiveFlag(perspective);
    Run_SetViewCurrent(0);
}

void Graphics_DrawRoom(const DrawRect& rect) {
    CRoom* room = Room_GetCurrent();
    // Set even when there is no room, so the visible bounds match the rectangle passed in either
    // case.
    View_SetVisibleBounds(rect.left, rect.top, rect.right, rect.bottom);
    if (!room) return;
    uint32_t flags = 0;
    if (Graphics_Get3DMode()) flags |= GRCLEAR_ZBUFFER;
    if (room->showColour) flags |= GRCLEAR_TARGET;
    // If either reason to clear applies, depth and stencil are cleared too. In 2-D with no room
    // colour nothing is cleared. The colour is made fully opaque whatever its top byte held.
    if (flags) Graphics_Clear((room->colour & 0xFFFFFFu) | 0xFF000000u, 1.0f, 0, flags | GRCLEAR_ZBUFFER | GRCLEAR_STENCIL);

    Draw_EventPass(rect, kEventDraw, kDrawBegin);
    // A room with layers leaves backgrounds, tiles and instances to the layer code; only the begin
    // and end passes are shared.
    if (room->layerStore.count > 0) {
        Layers_Draw(rect);
        Draw_EventPass(rect, kEventDraw, kDrawEnd);
        return;
    }
    Graphics_SetDepth(12000.0f);
    DrawBackgrounds(room, false, rect);
    // Tiles call for the full merge. Without them, instances together with particles merge without
    // the tile tests, and instances alone take the cheaper pass. With neither tiles nor instances
    // the merge still draws the particles.
    if (room->tileCount > 0) PassTilesParticlesInstances(room, rect, true);
    else if (room->active.count > 0 && ParticleMax() > -1e9f) PassTilesParticlesInstances(room, rect, false);
    else if (room->active.count > 0) PassInstances(room);
    else PassTilesParticlesInstances(room, rect, true);
    // Foregrounds lie in front of the usual depths, and the draw end events in front of those.
    Graphics_SetDepth(-12000.0f);
    DrawBackgrounds(room, true, rect);
    Graphics_SetDepth(-13000.0f);
    Draw_EventPass(rect, kEventDraw, kDrawEnd);
}

void Draw_EventPass(const DrawRect& rect, int32_t type, int32_t subtype) {
    Draw_PreDrawPass(rect, type, subtype, false);
}

// Runs one draw event over the instances and returns whether it cleared the window. With clear
// set, the window is cleared only once an instance that has the event is found, so a pass without
// one leaves the clear to the caller.
bool Draw_PreDrawPass(const DrawRect& rect, int32_t type, int32_t subtype, bool clear) {
    View_SetVisibleBounds(rect.left, rect.top, rect.right, rect.bottom);
    View_MarkCullDirty();
    CRoom* room = Room_GetCurrent();
    if (!room || !Object_AnyOwnsEvent(type, subtype)) return false;
    // Rooms with layers run the event in layer order, except when a clear is asked for: only the
    // loop below can clear ahead of the first event.
    if (room->layerStore.count > 0 && !clear) {
        Layers_EventPass(room, type, subtype);
        return false;
    }
    bool cleared = false;
    for (CInstance* i : DrawList(room)) {
        // Tested for each instance as its turn comes, since an earlier event of the pass may have
        // hidden or deactivated it.
        if (!Drawable(i) || !i->object || !i->object->HasEvent(type, subtype)) continue;
        if (clear && !cleared) {
            ClearWithWindowColour();
            cleared = true;
        }
        g_frame.current = i;
        PerformEvent_ForInstance(i, i, type, subtype);
    }
    return cleared;
}

void AppSurface_Draw(int32_t surface, float x, float y, float width, float height, bool keepAspect,
                     bool resetStates) {
    // Queued drawing needs the states it was made with, so it goes out before they change.
    batch_flush();
    const SurfaceRecord* record = Surface_Find(surface);
    if (!record || !texture_get(record->page)) return;
    IGrDevice* device = Graphics_GetDevice();
    if (resetStates && device) {
        // Sent to the device directly, past the state cache. The cache is therefore marked dirty
        // at the end, so that its own values are sent again.
        device->SetRenderState(GRRS_CULLMODE, GRCULL_NONE);
        device->SetRenderState(GRRS_ZENABLE, 0);
        device->SetRenderState(GRRS_LIGHTING, 0);
        device->SetRenderState(GRRS_FOGENABLE, 0);
        device->SetRenderState(GRRS_ALPHABLENDENABLE, 0);
        device->SetRenderState(GRRS_ALPHATESTENABLE, 0);
        device->SetRenderState(GRRS_STENCILENABLE, 0);
    }
    const float sw = float(Surface_GetWidth(surface)), sh = float(Surface_GetHeight(surface));
    float w = width, h = height;
    // Fits the surface into the area and centres it. A 640 by 480 surface in 1920 by 1080 has
    // aspect 1.333; full width would need a height of 1440, so w becomes 1440 and x moves by 240.
    if (keepAspect && sw > 0.0f && sh > 0.0f) {
        const float aspect = sw / sh;
        if (height > width / aspect) {
            h = width * sh / sw;
            y += (height - h) / 2.0f;
        } else if (height < width / aspect) {
            w = height * aspect;
            x += (width - w) / 2.0f;
        }
    }
    // The copy is tried only with the states reset, because it stands for a draw without blending
    // or tests. If it is refused, the surface is drawn as usual.
    if (!(resetStates && CopySurface(record, x, y, w, h))) Surface_DrawStretched(surface, x, y, w, h, 0xFFFFFF, 1.0f);
    batch_flush();
    if (resetStates) gpu_state_mark_all_dirty();
}

// Moves the visible views, publishes their ports and derives the scale from ports to application
// surface. Without views it clears the ports and leaves the scale as it is.
void View_UpdateAll() {
    FrameState& f = g_frame;
    CRoom* room = Room_GetCurrent();
    if (!room || !room->viewsEnabled) {
        for (int32_t i = 0; i < 32; ++i) ViewPort_Clear(i);
        return;
    }
    // All views move before any port is published, so the ports carry this frame's positions.
    for (RoomView* v : room->views) {
        if (!v || !v->visible) continue;
        if (Game_IsNewFormat()) {
            if (CCamera* camera = CameraManager_GetCamera(v->cameraId)) camera->Update();
        } else if (v->object >= 0) {
            FollowTarget(room, v);
        }
    }
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool any = false;
    for (int32_t i = 0; i < kRoomViewCount; ++i) {
        ViewPort_Clear(i);
        const RoomView* v = room->views[i];
        if (!v || !v->visible) continue;
        ViewPort_Set(i, float(v->xport), float(v->yport), float(v->wport), float(v->hport), v->xview, v->yview,
                     v->wview, v->hview, v->angle, v->surfaceId, v->cameraId);
        const float l = float(v->xport), t = float(v->yport), r = l + float(v->wport), b = t + float(v->hport);
        // Grows a rectangle around the visible ports. The first port sets it outright, so the
        // starting zeros do not pull it towards the origin.
        left = any ? std::min(left, l) : l;
        top = any ? std::min(top, t) : t;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    ResolveAppSize();
    // Without a port to measure the scale stays 1.
    f.scaleX = right - left > 0.0f ? float(f.appWidth) / (right - left) : 1.0f;
    // Ports spanning 480 in height on a surface 960 high give 2. The two axes are scaled
    // separately.
    f.scaleY = bottom - top > 0.0f ? float(f.appHeight) / (bottom - top) : 1.0f;
    Window_SetPortScale(f.scaleX, f.scaleY);
}

void Window_SizeToRoom() {
    const CRoom* room = Room_GetCurrent();
    if (!room) return;
    int32_t width = room->width, height = room->height;
    if (room->viewsEnabled) {
        // With views the size is the furthest right and bottom edge of the visible ports, and at
        // least 8 by 8.
        width = height = 8;
        for (const RoomView* v : room->views) {
            if (!v || !v->visible) continue;
            width = std::max(width, v->xport + v->wport);
            height = std::max(height, v->yport + v->hport);
        }
    }
    int32_t current[2];
    Graphics_GetScreenSize(&current[0], &current[1]);
    if (width == current[0] && height == current[1]) return;
    // Graphics_SetScreenSize holds the size within the desktop.
    Graphics_SetScreenSize(width, height);
}

// Points the default camera at the given area and makes it active. A 2-D camera stores the values
// and builds its own view; otherwise view and projection matrices are built here.
void View_SetCameraProjection(float x, float y, float w, float h, float angle) {
    CCamera* camera = CameraManager_GetCamera(Camera_GetDefaultId());
    if (!camera) return;
    if (camera->Is2D()) {
        camera->viewX = x;
        camera->viewY = y;
        camera->viewWidth = w;
        camera->viewHeight = h;
        camera->angle = angle;
        camera->BuildOrthoView(x + w / 2.0f, y + h / 2.0f);
    } else {
        // The angle goes from degrees to radians and turns the up vector. The eye sits w in front
        // of the plane at z = 0, and the near window is 1 wide at distance 1. For 640 by 480 that
        // window is 1 by 0.75, which at distance 640 covers exactly 640 by 480. The negative
        // height turns y downwards.
        const float a = -angle * 0.017453292f;
        const Vec3 eye{x + w / 2.0f, y + h / 2.0f, -w}, at{x + w / 2.0f, y + h / 2.0f, 0.0f},
            up{std::sin(a), std::cos(a), 0.0f};
        Matrix view, projection;
        Matrix_BuildLookAt(&view, &eye, &at, &up);
        Matrix_BuildPerspective(&projection, 1.0f, -h / w, 1.0f, 32000.0f);
        camera->SetViewMatrix(view.m);
        camera->SetProjMatrix(projection.m);
        View_SetVisibleRect(x, y, w, h, angle);
    }
    CameraManager_SetActive(camera->GetId());
    camera->Apply();
}

// ---- GUI ---------------------------------------------------------------------------------

void GUI_SetUp() {
    int32_t W, H;
    BackBuffer(&W, &H);
    Graphics_SetViewport(0, 0, W, H);
    Matrix projection;
    // Spans the back buffer with the origin in the middle; the negative height makes y grow
    // downwards. GUI_ApplyTransform then moves the origin.
    Matrix_BuildOrtho(&projection, float(W), -float(H), 1.0f, 32000.0f);
    set_transform(kMatrixProjection, projection.m);
    GUI_ApplyTransform();
}

// Places the GUI layer in the window and publishes the reverse map and the visible bounds, which
// have to follow from the same scale and offset.
void GUI_ApplyTransform() {
    const GuiSizeSettings& s = GUI_GetSizeSettings();
    int32_t W, H;
    BackBuffer(&W, &H);
    const AppSurfaceRect r = AppSurface_GetDrawRect();
    float sx, sy, xo, yo;
    // The layer has its own scale and offset here. In a 1280 by 720 window at scale 2 with no
    // offset set, xo is -640, so GUI x 0 to 640 spans the window and window x 1280 maps back to
    // 640.
    if (s.maximise) {
        sx = s.xScale;
        sy = s.yScale;
        xo = (s.xOffset == kGuiOffsetUnset ? 0.0f : s.xOffset) - std::floor(float(W) / 2.0f);
        yo = (s.yOffset == kGuiOffsetUnset ? 0.0f : s.yOffset) - std::floor(float(H) / 2.0f);
    } else {
        // Otherwise the layer is stretched over the rectangle in which the application surface is
        // shown, centred in the window. A negative width or height means no size was set, and that
        // axis keeps scale 1.
        const float rw = float(r.right - r.left), rh = float(r.bottom - r.top);
        sx = s.width < 0 ? 1.0f : rw / float(s.width);
        sy = s.height < 0 ? 1.0f : rh / float(s.height);
        xo = -std::floor(rw / 2.0f);
        yo = -std::floor(rh / 2.0f);
    }
    Matrix g;
    Matrix_BuildIdentity(&g);
    g.m[0] = sx;
    g.m[5] = sy;
    g.m[12] = xo;
    g.m[13] = yo;
    // Puts GUI depth 0 at distance 1, the near plane of the projection set in GUI_SetUp.
    g.m[14] = 1.0f;
    // The inverse takes a window point into the GUI layer (the mouse and touches in GUI units).
    const float windowToGui[6] = {1.0f / sx, 0.0f, 0.0f, 1.0f / sy, -(float(W) / 2.0f + xo) / sx,
                                  -(float(H) / 2.0f + yo) / sy};
    GUI_SetWindowToGuiMap(windowToGui);
    set_transform(kMatrixView, g.m);
    // Rounded outwards, so a unit that is only partly visible still counts as visible.
    View_SetVisibleBounds(Double_ToInt32(std::floor((-float(W) / 2.0f - xo) / sx)),
                          Double_ToInt32(std::floor((-float(H) / 2.0f - yo) / sy)),
                          Double_ToInt32(std::ceil((float(W) / 2.0f - xo) / sx)),
                          Double_ToInt32(std::ceil((float(H) / 2.0f - yo) / sy)));
}

// ---- state -------------------------------------------------------------------------------

int32_t View_GetCurrent() { return Run_GetViewCurrent(); }

void View_GetScale(float* x, float* y) {
    *x = g_frame.scaleX;
    *y = g_frame.scaleY;
}

CInstance* Draw_GetCurrentInstance() { return g_frame.current; }
void Draw_SetCurrentInstance(CInstance* instance) { g_frame.current = instance; }

// Only records the wish; PrepareApplicationSurface creates or frees the surface at the next frame.
// The size is saved only on a change from on to off, since a repeated call could find the window
// size in its place.
void AppSurface_SetEnabled(bool on) {
    FrameState& f = g_frame;
    if (f.appEnabled && !on) {
        ResolveAppSize();
        f.rememberedWidth = f.appWidth;
        f.rememberedHeight = f.appHeight;
    }
    f.appEnabled = on;
}

bool AppSurface_GetEnabled() { return g_frame.appEnabled; }
void AppSurface_SetDrawEnabled(bool on) { Run_ApplicationSurface().drawEnabled = on; }
bool AppSurface_GetDrawEnabled() { return Run_ApplicationSurface().drawEnabled; }

// The surface keeps its size until the next frame starts with it enabled. A second request before
// then replaces the first.
void AppSurface_RequestResize(int32_t width, int32_t height) {
    ApplicationSurfaceMarks& marks = Run_ApplicationSurface();
    marks.pendingResize = true;
    marks.pendingWidth = width;
    marks.pendingHeight = height;
}

// Reports the size in use, so a resize still waiting does not show yet.
void AppSurface_GetSize(int32_t* width, int32_t* height) {
    ResolveAppSize();
    *width = g_frame.appWidth;
    *height = g_frame.appHeight;
}

void AppSurface_InitSettings() {
    g_frame.appEnabled = true;
    g_frame.appInUse = true;
    Run_ApplicationSurface().drawEnabled = true;
    ViewPort_ResetAll();
    // Lets the window code ask for the current room's size and visible views without depending on
    // the room classes itself.
    Window_SetRoomInfoSource(RoomInfo);
}

// Clears the hooks as well, so they have to be set again before sprites, backgrounds or particles
// are drawn.
void Frame_Reset() { g_frame = FrameState{}; }

namespace {
// Registered during static initialisation, so a reset of the graphics level also drops the pointer
// to the last instance drawn.
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, [] {
    Draw_SetCurrentInstance(nullptr);
    Frame_Reset();
});
}  // namespace
