// Image animation: the frame step moves every instance's image on once a frame.
#include "Files/Base/Common.h"
#include "Files/Base/TimeSource.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Platform/Double.h"

namespace {

constexpr int32_t kOtherAnimationEnd = 7;
constexpr int32_t kPlaybackFramesPerGameFrame = 1;

}  // namespace

void CInstance::AdvanceImage(EventLookup* animationEnd) {
    float increment = image_speed;
    // Sprite indices below 0 name no sprite: the lookups are not asked for them.
    const bool hasSprite = sprite_index >= 0;
    SpriteGeometry sprite;
    if (hasSprite && Game_IsNewFormat() && Sprite_GetGeometry(sprite_index, &sprite)) {
        // New-format sprites carry their own speed, per game frame or per second of game time.
        if (sprite.playbackSpeedType == kPlaybackFramesPerGameFrame) {
            increment *= sprite.playbackSpeed;
        } else {
            const double fps = game_speed_fps(&TimeSource_Game());
            if (fps != 0.0) increment = float(double(increment) * sprite.playbackSpeed / fps);
        }
    }
    image_index += increment;

    const int32_t frames = hasSprite ? Sprite_GetFrameCount(sprite_index) : 0;
    if (Double_ToInt32(image_index) >= frames) {
        image_index -= float(frames);
    } else if (image_index < 0.0f) {
        image_index += float(frames);
    } else {
        return;
    }
    if (animationEnd) {
        // Without a sprite the event is raised every frame: an object that has none costs one
        // lookup per pass instead of one per instance.
        if (!animationEnd->valid || animationEnd->objectIndex != object_index) {
            animationEnd->event = Event_Find(object_index, kEventOther, kOtherAnimationEnd, nullptr);
            animationEnd->objectIndex = object_index;
            animationEnd->valid = true;
        }
        if (!animationEnd->event) return;
        // The event's code may change what later lookups find (a new parent, say).
        animationEnd->valid = false;
    }
    PerformEvent_ForInstance(this, this, kEventOther, kOtherAnimationEnd);
}
