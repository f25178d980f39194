/*
 * Connects the frame drawing's hooks to the sprite and background tables. Each hook looks its
 * resource up by index on every call and forwards the arguments to the object's own draw method,
 * so no resource pointer is held between calls.
 */
#include "Files/Graphics/Graphics_ResourceDraw.h"

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/Double.h"

namespace {

// Sub-images arrive as image_index (whole for the plain pass) and count by their integer part.
int32_t Frame(float image) { return Double_ToInt32(double(image)); }

// False tells the caller that no such sprite exists and nothing was drawn; the extended hook
// answers the same way.
bool SpriteDraw(int32_t sprite, float image, float x, float y) {
    CSprite* s = sprite_get(sprite);
    if (!s) return false;
    s->Draw(Frame(image), x, y);
    return true;
}

bool SpriteDrawExt(int32_t sprite, float image, float x, float y, float xscale, float yscale, float angle,
                   uint32_t colour, float alpha) {
    CSprite* s = sprite_get(sprite);
    if (!s) return false;
    s->DrawExt(Frame(image), x, y, xscale, yscale, angle, colour, alpha);
    return true;
}

// Background hooks return nothing, so a missing background is passed over silently.
void BackgroundDrawTiled(int32_t background, float x, float y, float xscale, float yscale, bool hTiled, bool vTiled,
                         float left, float top, float width, float height, uint32_t colour, float alpha) {
    if (CBackground* b = Background_Get(background))
        b->DrawTiled(x, y, xscale, yscale, hTiled, vTiled, left, top, width, height, colour, alpha);
}

void BackgroundDrawPart(int32_t background, float left, float top, float width, float height, float x, float y,
                        float xscale, float yscale, uint32_t colour, float alpha) {
    if (CBackground* b = Background_Get(background))
        b->DrawPart(left, top, width, height, x, y, xscale, yscale, colour, alpha);
}

}  // namespace

// The struct must already exist, since it is written without a null check. Only these four members
// change.
void Graphics_AddResourceDrawHooks(FrameDrawHooks* hooks) {
    hooks->spriteDraw = SpriteDraw;
    hooks->spriteDrawExt = SpriteDrawExt;
    hooks->backgroundDrawTiled = BackgroundDrawTiled;
    hooks->backgroundDrawPart = BackgroundDrawPart;
}
