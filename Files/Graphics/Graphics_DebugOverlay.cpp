/*
 * Draws the runner's diagnostics over the frame and turns mouse clicks into flag changes.
 * DebugOverlay_Init hooks the scene's begin and end; at the end DebugOverlay_EndFrame measures the
 * frame, notes the counts, handles a click and then draws what the flags ask. Drawing goes through
 * the shared vertex batch, bracketed by DebugOverlay_BeginDraw and DebugOverlay_EndDraw, which
 * save and restore matrices, render states and text settings. There is one save slot, so the two
 * must be paired and cannot nest.
 */
#include "Files/Graphics/Graphics_DebugOverlay.h"
#include "Platform/ModuleState.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Files/Font/Font_Text.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_DisplaySupport.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Math/Math_Matrix.h"

namespace {

// The bar scale: four 60 Hz frames across the window.
constexpr double kBarScale = 66666.664;

// One step of an unlock sequence: column, row and tolerance in cells of a 10 x 10 grid laid over
// the window.
constexpr uint32_t Step(uint32_t column, uint32_t row, uint32_t tolerance) {
    // Step(5, 5, 1) packs to 0x010505; CheckSequence takes it apart again.
    return column | (row << 8) | (tolerance << 16);
}
// The panel opens after the four corners clockwise from the top left and back along the top;
// its menu after the corners the other way round, then the centre twice.
constexpr uint32_t kPanelSequence[7] = {Step(0, 0, 0), Step(9, 0, 0), Step(9, 9, 0), Step(0, 9, 0),
                                        Step(0, 0, 0), Step(9, 0, 0), Step(0, 0, 0)};
// Tolerance 1 on the last two steps accepts cells 4 to 6 in both directions, while the corners
// must be hit exactly.
constexpr uint32_t kMenuSequence[8] = {Step(0, 0, 0), Step(0, 9, 0), Step(9, 9, 0), Step(9, 0, 0),
                                       Step(0, 0, 0), Step(0, 9, 0), Step(5, 5, 1), Step(5, 5, 1)};

// Kept in one record so that DebugOverlay_Reset can restore the start state by assigning a fresh
// one.
struct OverlayState {
    // Progress through whichever sequence is being checked: the panel's while the panel is closed,
    // the menu's while it is open without its menu.
    int32_t sequenceStep = 0;
    int64_t (*endFrameTime)() = Graphics_GetLastWaitPresentMicroseconds;
    OverlayInputSource input;
    OverlayAudioDisplays audio;
    // What BeginDraw changed, put back by EndDraw.
    uint32_t savedStates[4] = {};
    float savedView[16] = {}, savedWorld[16] = {}, savedProjection[16] = {};
    int32_t savedFont = -1, savedHAlign = 0, savedVAlign = 0;
};
OverlayState g_overlay;

// Same order as savedStates. Blending is not in the list; it is simply set to 1 on both sides of
// the drawing.
constexpr int32_t kSavedStateIndex[4] = {kRenderStateZEnable, kRenderStateCullMode, kRenderStateLighting,
                                         kRenderStateFogEnable};

// The size is that of the back buffer, so the layout follows what is drawn on rather than the
// window's client area.
void WindowSize(int32_t* w, int32_t* h) {
    *w = 0;
    *h = 0;
    Graphics_GetBackBufferSize(w, h);
}

// Engine colours keep red in the low byte, vertices blue.
uint32_t SwapRedBlue(uint32_t c) { return (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16); }

void Quad(BatchVertex* v, float x1, float y1, float x2, float y2, float z, uint32_t colour) {
    // Two triangles that share the diagonal from (x1, y1) to (x2, y2).
    const float corners[6][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x2, y2}, {x1, y2}, {x1, y1}};
    for (int i = 0; i < 6; ++i) v[i] = BatchVertex{corners[i][0], corners[i][1], z, colour, 0.0f, 0.0f};
}

void DrawBars() {
    int32_t W, H;
    WindowSize(&W, &H);
    const int32_t count = DebugOverlay_BarCount();
    const uint64_t frameStart = DebugOverlay_FrameStart();
    if (count > 0) {
        auto* v = static_cast<BatchVertex*>(batch_alloc(4, nullptr, sizeof(BatchVertex), count * 6));
        // Without room in the batch the bars are left out and the scale below is still tried.
        if (v) {
            for (int32_t i = 0; i < count; ++i) {
                const TimingBar& b = *DebugOverlay_Bar(i);
                // A bar whose end lies before its start is drawn with no width instead of running
                // backwards.
                const uint64_t end = b.end < b.start ? b.start : b.end;
                // Microseconds since the frame's start become pixels: in a window 1280 wide,
                // 16666.666 gives x = 320, the first quarter line.
                const float x1 = float(double(b.start - frameStart) / kBarScale * W);
                const float x2 = float(double(end - frameStart) / kBarScale * W);
                Quad(v + i * 6, x1, 10.0f, x2, 20.0f, 0.5f, SwapRedBlue(b.colour));
            }
        }
    }
    auto* lines = static_cast<BatchVertex*>(batch_alloc(2, nullptr, sizeof(BatchVertex), 10));
    if (!lines) return;
    // Whole pixels: a width of 1366 gives 341, so the fifth line stands at 1364.
    const int32_t q = W / 4;
    for (int32_t k = 0; k < 5; ++k) {
        // Depth testing is off here, so the lines cover the bars because they are added later, not
        // because of their smaller z.
        lines[k * 2] = BatchVertex{float(k * q), 8.0f, 0.4f, 0xFFFFFFFFu, 0.0f, 0.0f};
        lines[k * 2 + 1] = BatchVertex{float(k * q), 20.0f, 0.4f, 0xFFFFFFFFu, 0.0f, 0.0f};
    }
}

void DrawTextVA(float x, float y, uint32_t colour, const char* format, va_list ap, int32_t* advance) {
    char text[2048];
    // Formatted text is cut at 2047 bytes plus the terminator.
    vsnprintf(text, sizeof text, format, ap);
    *advance = DebugOverlay_DrawText(x, y, colour, text);
}

// Adds up the widths of the pieces between tabs. Tab stops count from the start of the string
// here, whereas DebugOverlay_DrawText counts them from the window's left edge.
int32_t TextWidthOf(const char* text) {
    int32_t width = 0;
    const char* p = text;
    while (*p) {
        const char* tab = strchr(p, '\t');
        const size_t n = tab ? size_t(tab - p) : strlen(p);
        char piece[2048];
        const size_t m = n < sizeof piece - 1 ? n : sizeof piece - 1;
        memcpy(piece, p, m);
        piece[m] = 0;
        width += m ? Text_Width(piece, -1, -1) : 0;
        if (!tab) break;
        // Moves on even from an exact stop: 70 becomes 128, and so does 64.
        width = (width / 64 + 1) * 64;
        p = tab + 1;
    }
    return width;
}

void PrintCentred(float y, int32_t width, uint32_t colour, const char* text) {
    // Cut to a whole pixel: width 800 and a text of 100 give 701 / 2 = 350.5, so x is 350.
    DebugOverlay_DrawText(std::trunc(float(width + 1 - DebugOverlay_TextWidth(text)) * 0.5f), y, colour, text);
}

void DrawPanel() {
    OverlayState& o = g_overlay;
    const uint32_t flags = DebugOverlay_GetFlags();
    int32_t W, H;
    WindowSize(&W, &H);
    // The colour is black with alpha 0xC0, which counts because DebugOverlay_BeginDraw turned
    // blending on.
    DebugOverlay_FillRect(0.0f, 0.0f, float(W), 100.0f, 0xC0000000u);
    const char* name = nullptr;
    int32_t major = 0, minor = 0;
    bool flagged = false;
    const bool haveGame = o.input.gameInfo && o.input.gameInfo(&name, &major, &minor, &flagged);
    char line[2048];
    snprintf(line, sizeof line, "Tazu Games Runner v%d.%d(%d)[%s]%c", 1, 0, 999, "r32908", flagged ? '*' : ' ');
    PrintCentred(40.0f, W, 0xFFFFFFFFu, line);
    if (haveGame) {
        snprintf(line, sizeof line, "Game : %s v%d.%d", name ? name : "", major, minor);
        PrintCentred(54.0f, W, 0xFFFFFFFFu, line);
    }
    // HandleInput tests fixed rectangles around this label and the two switches below, so a label
    // that moves needs its test changed with it.
    DebugOverlay_DrawText(float(W - 80), 80.0f, 0xFFFFFFFFu, "CLOSE");
    if (flags & kOverlayMenu) {
        DebugOverlay_DrawText(10.0f, 10.0f, 0xFFFFFFFFu, (flags & kOverlayStats) ? "FPS : ON" : "FPS : OFF");
        DebugOverlay_DrawText(10.0f, 30.0f, 0xFFFFFFFFu,
                              (flags & kOverlayAudioVoices) ? "AUDIO : ON" : "AUDIO : OFF");
    }
}

// Advances the shared step counter of a sequence; true when the click completed it.
bool CheckSequence(const uint32_t* steps, int32_t length, float x, float y, int32_t W, int32_t H) {
    OverlayState& o = g_overlay;
    if (W <= 0 || H <= 0) return false;
    // At a width of 1000, x = 950 is column 9; x = 1000 would be column 10 and is refused on the
    // next line.
    const int32_t cx = int32_t(x / float(W) * 10.0f), cy = int32_t(y / float(H) * 10.0f);
    // A click outside the grid is ignored and leaves the progress so far as it was.
    if (cx < 0 || cx > 9 || cy < 0 || cy > 9) return false;
    // The two sequences differ in length, so a count left by the 8-step one must not index past
    // the 7-step one.
    if (o.sequenceStep >= length) o.sequenceStep = 0;
    const uint32_t s = steps[o.sequenceStep];
    const int32_t col = int32_t(s & 0xFF), row = int32_t((s >> 8) & 0xFF), tol = int32_t((s >> 16) & 0xFF);
    if (std::abs(cx - col) <= tol && std::abs(cy - row) <= tol) {
        // The count returns to 0 on completion, so the next sequence starts from its first step.
        if (++o.sequenceStep >= length) {
            o.sequenceStep = 0;
            return true;
        }
        return false;
    }
    // A wrong cell starts the sequence again; that same click is not tried as a first step.
    o.sequenceStep = 0;
    return false;
}

void HandleInput() {
    OverlayState& o = g_overlay;
    // Both mouse functions must be installed; until then clicks are not handled and the drawing
    // still works.
    if (!o.input.mouseReleased || !o.input.mousePosition || !o.input.mouseReleased()) return;
    int32_t W, H;
    WindowSize(&W, &H);
    int32_t mx = 0, my = 0;
    o.input.mousePosition(&mx, &my);
    float x = float(mx), y = float(my);
    int32_t rw = 0, rh = 0;
    if (o.input.roomSize && o.input.roomSize(&rw, &rh) && W > 0 && H > 0) {
        x *= float(rw) / float(W);
        y *= float(rh) / float(H);
    }
    uint32_t flags = DebugOverlay_GetFlags();
    if (!(flags & kOverlayPanel)) {
        // The return keeps the opening click, which lies in the top left cell, from also counting
        // as the menu sequence's first step.
        if (CheckSequence(kPanelSequence, 7, x, y, W, H)) DebugOverlay_SetFlag(kOverlayPanel, true);
        return;
    }
    // Closing also drops the menu bit, so the menu needs its own sequence again; the frame-rate
    // and audio bits stay as they were.
    if (x > float(W - 80) && x < float(W - 16) && y >= 81.0f && y <= 95.0f) flags &= ~(kOverlayPanel | kOverlayMenu);
    if (!(flags & kOverlayMenu)) {
        if (CheckSequence(kMenuSequence, 8, x, y, W, H)) flags |= kOverlayMenu;
    } else if (x >= 11.0f && x <= 73.0f && y >= 11.0f && y <= 25.0f) {
        flags ^= kOverlayStats;
    } else if (x > 10.0f && x < 74.0f && y > 30.0f && y < 46.0f) {
        flags ^= kOverlayAudioVoices;
    }
    // The changes are gathered in a local copy and written back as one word.
    DebugOverlay_SetFlags(flags);
}

bool StatsSource(FrameRateStats* stats) {
    // Carries the overlay's minimum, maximum and average into the record that the display's
    // shut-down report asks for.
    const OverlayStats s = DebugOverlay_GetStats();
    *stats = FrameRateStats{s.minimum, s.maximum, s.average};
    return true;
}

}  // namespace

void DebugOverlay_EndFrame() {
    OverlayState& o = g_overlay;
    DebugOverlay_MeasureFrame(o.endFrameTime());
    // Taken before the overlay draws, so its own texture swaps and draw calls stay out of the
    // figures.
    DebugOverlay_NoteFrameCounts(Texture_GetSwapCount(), Batch_GetDrawCalls());
    HandleInput();
    // Read after HandleInput, so a click that switches a display on or off shows in this same
    // frame.
    const uint32_t flags = DebugOverlay_GetFlags();
    // Nothing to draw: the state push, the matrices and the batch stay untouched, which leaves
    // the frame as drawing nothing would.
    const bool draws = (flags & (kOverlayStats | kOverlayPanel | kOverlayAudioVoices | kOverlayAudioSync)) != 0;
    if (draws) DebugOverlay_BeginDraw();
    if (flags & kOverlayStats) {
        const OverlayStats s = DebugOverlay_GetStats();
        DrawBars();
        // The two tabs hold the counts in a fixed column: while the rate is narrower than 64
        // pixels they start at x = 128, however many digits it has.
        DebugOverlay_PrintOutlined(0.0f, 0.0f, 0xFF000000u, 0xFFFFFFFFu, "%dfps\t\t(%d)(%d)", s.displayed, s.swaps,
                                   s.drawCalls);
    }
    if (flags & kOverlayPanel) DrawPanel();
    if ((flags & kOverlayAudioVoices) && o.audio.voices) o.audio.voices();
    if ((flags & kOverlayAudioSync) && o.audio.syncGroup) o.audio.syncGroup();
    if (draws) DebugOverlay_EndDraw();
    // Runs on frames that draw nothing too, and after DrawBars has read the bars.
    DebugOverlay_FinishFrame();
}

void DebugOverlay_Init() {
    DebugOverlay_FinishFrame();
    Graphics_SetSceneHooks(DebugOverlay_TimingReset, DebugOverlay_EndFrame);
    // Shut-down prints the overlay's figures.
    Display_SetFrameRateStatsSource(StatsSource);
}

namespace {
const bool kDebugOverlaySetAudioDisplaysListed = Module_RegisterHook(
    "DebugOverlay_SetAudioDisplays", [] { return g_overlay.audio.voices && g_overlay.audio.syncGroup; });
// The list asks for three of the four functions: without roomSize, HandleInput keeps plain window
// pixels.
const bool kDebugOverlaySetInputSourceListed = Module_RegisterHook("DebugOverlay_SetInputSource", [] {
    return g_overlay.input.mouseReleased && g_overlay.input.mousePosition && g_overlay.input.gameInfo;
});
}  // namespace
void DebugOverlay_SetAudioDisplays(const OverlayAudioDisplays& displays) { g_overlay.audio = displays; }

void DebugOverlay_SetEndFrameSource(int64_t (*endFrameTime)()) {
    // A null source brings back the display's own wait-and-present time.
    g_overlay.endFrameTime = endFrameTime ? endFrameTime : Graphics_GetLastWaitPresentMicroseconds;
}

void DebugOverlay_BeginDraw() {
    OverlayState& o = g_overlay;
    // Vertices already batched must be drawn with the scene's matrices and states before these are
    // replaced.
    batch_flush();
    gpu_state_push();
    for (int i = 0; i < 4; ++i) o.savedStates[i] = render_state_get(kSavedStateIndex[i]);
    get_transform(kMatrixView, o.savedView);
    get_transform(kMatrixWorld, o.savedWorld);
    get_transform(kMatrixProjection, o.savedProjection);
    int32_t W, H;
    WindowSize(&W, &H);
    // A missing size becomes 1, which keeps the divisions below from dividing by zero.
    const float w = float(W > 0 ? W : 1), h = float(H > 0 ? H : 1);
    Matrix world, view, projection;
    Matrix_BuildIdentity(&world);
    // Shifts the top left corner to the centre-based space of the orthographic matrix, with an
    // offset of 1/w and 1/h: a width of 800 gives -400.00125. The depth of 16000 lies between the
    // planes at 1 and 32000.
    world.m[12] = -w / 2.0f - 1.0f / w;
    world.m[13] = -h / 2.0f + 1.0f / h;
    world.m[14] = 16000.0f;
    // The negative height turns y downwards, as window pixels run. This matrix goes into the view
    // slot and the projection stays identity, so the product is the same.
    Matrix_BuildOrtho(&view, w, -h, 1.0f, 32000.0f);
    Matrix_BuildIdentity(&projection);
    set_transform(kMatrixWorld, world.m);
    set_transform(kMatrixView, view.m);
    set_transform(kMatrixProjection, projection.m);
    render_state_set(kRenderStateCullMode, 0);
    render_state_set(kRenderStateZEnable, 0);
    render_state_set(kRenderStateLighting, 0);
    render_state_set(kRenderStateFogEnable, 0);
    render_state_set(kRenderStateBlendEnable, 1);
    o.savedFont = Text_GetFont();
    o.savedHAlign = Text_GetHAlign();
    o.savedVAlign = Text_GetVAlign();
    // Font -1 is the default one. DebugOverlay_DrawText advances x piece by piece, so text must
    // start at the x it is given.
    Text_SetFont(-1);
    Text_SetHAlign(0);
    Text_SetVAlign(0);
}

void DebugOverlay_EndDraw() {
    OverlayState& o = g_overlay;
    // The overlay's vertices must go out while its own matrices and font state still hold.
    batch_flush();
    Text_SetFont(o.savedFont);
    Text_SetHAlign(o.savedHAlign);
    Text_SetVAlign(o.savedVAlign);
    for (int i = 0; i < 4; ++i) render_state_set(kSavedStateIndex[i], o.savedStates[i]);
    render_state_set(kRenderStateBlendEnable, 1);
    set_transform(kMatrixView, o.savedView);
    set_transform(kMatrixWorld, o.savedWorld);
    set_transform(kMatrixProjection, o.savedProjection);
    // Comes last, matching the push made right after the first flush in DebugOverlay_BeginDraw.
    gpu_state_pop();
}

void DebugOverlay_FillRect(float x, float y, float width, float height, uint32_t colour) {
    auto* v = static_cast<BatchVertex*>(batch_alloc(5, nullptr, sizeof(BatchVertex), 4));
    if (!v) return;
    // The corners zigzag, bottom left, top left, bottom right, top right, so four vertices cover
    // the rectangle. The colour goes into the vertex unchanged, without SwapRedBlue.
    v[0] = BatchVertex{x, y + height, 0.0f, colour, 0.0f, 0.0f};
    v[1] = BatchVertex{x, y, 0.0f, colour, 0.0f, 0.0f};
    v[2] = BatchVertex{x + width, y + height, 0.0f, colour, 0.0f, 0.0f};
    v[3] = BatchVertex{x + width, y, 0.0f, colour, 0.0f, 0.0f};
}

int32_t DebugOverlay_DrawText(float x, float y, uint32_t colour, const char* text) {
    if (!text) return 0;
    x = std::trunc(x);
    y = std::trunc(y);
    const float start = x;
    const uint32_t rgb = colour & 0xFFFFFFu;
    const float alpha = float((colour >> 24) & 0xFFu) / 255.0f;
    const char* p = text;
    while (*p) {
        const char* tab = strchr(p, '\t');
        const size_t n = tab ? size_t(tab - p) : strlen(p);
        if (n > 0) {
            char piece[2048];
            // A piece over 2047 bytes is cut, but the scan still moves on past the whole piece to
            // its tab.
            const size_t m = n < sizeof piece - 1 ? n : sizeof piece - 1;
            memcpy(piece, p, m);
            piece[m] = 0;
            const int32_t width = Text_Width(piece, -1, -1);
            Text_DrawColour(x, y, piece, -1, -1, rgb, rgb, rgb, rgb, alpha);
            x += float(width);
        }
        if (!tab) break;
        // The stop is a multiple of 64 from the window's left edge, not from where the text began.
        x = float((int32_t(x) / 64 + 1) * 64);
        p = tab + 1;
    }
    return int32_t(x - start);
}

int32_t DebugOverlay_PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...) {
    if (!format) return 0;
    int32_t advance = 0;
    // The text is drawn four times at diagonal offsets of one pixel, then once on top in its own
    // colour.
    const float offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& o : offsets) {
        va_list ap;
        // vsnprintf uses up the argument list, so it is started afresh for the passes one by one.
        va_start(ap, format);
        DrawTextVA(x + o[0], y + o[1], outline, format, ap, &advance);
        va_end(ap);
    }
    va_list ap;
    va_start(ap, format);
    DrawTextVA(x, y, colour, format, ap, &advance);
    va_end(ap);
    // Two more pixels for the outline, one on either side.
    return advance + 2;
}

int32_t DebugOverlay_TextWidth(const char* text) { return text ? TextWidthOf(text) : 0; }

void DebugOverlay_SetInputSource(const OverlayInputSource& source) { g_overlay.input = source; }

void DebugOverlay_Reset() {
    // Also drops the installed input, audio and time sources, which must be set again afterwards.
    g_overlay = OverlayState{};
    DebugOverlay_ResetMeasure();
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, DebugOverlay_Reset);
}  // namespace
