#include "Files/Sprite/Sprite_Cull.h"

#include "Files/Base/Common.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/Graphics/Graphics_Transform.h"

bool Sprite_CullRejects(double x, double y, double radius, bool consult3D) {
    // The scripts' orthographic projection (and 3-D mode for transformed draws) may show things
    // the room rectangle does not hold, so nothing is culled then.
    if (Graphics_GetProjectionOrthoFlag()) return false;
    if (consult3D && Graphics_Get3DMode()) return false;
    View_UpdateCullRect();
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    View_GetCullRect(&minX, &minY, &maxX, &maxY);
    const bool visible = double(minY) - y <= radius && y - double(maxY) <= radius && double(minX) - x <= radius &&
                         x - double(maxX) <= radius;
    if (visible) return false;
    // A camera that is not a plain 2-D one may show the sprite from anywhere.
    if (Game_IsNewFormat()) {
        const CCamera* camera = CameraManager_GetActive();
        if (camera && !camera->Is2D()) return false;
    }
    return true;
}
