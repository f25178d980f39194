// The game's resources at their indices: the one source from which the compiled module and the
// game data file are both made, so that the ids in code and the records in the file agree.
#pragma once

#include <cstdint>

namespace game {

// The physics block of an object: the body each instance gets in a room with a physics world.
struct PhysicsBlock {
    bool sensor;
    int32_t shape;  // 0 circle, 1 box, 2 polygon
    float density, restitution;
    int32_t group;
    float linearDamping, angularDamping, friction;
    bool awake, kinematic;
    const float (*points)[2];
    int32_t pointCount;
};
// An object; its events are those of the code list (ObjectEvents in Table_Code.h).
struct ObjectRecord {
    int32_t index;
    const char* name;
    int32_t sprite = -1;
    int32_t depth = 0;
    bool visible = true;
    bool persistent = false;
    int32_t parent = -100;  // -100: none
    bool solid = false;
    const PhysicsBlock* physics = nullptr;
};
constexpr int32_t kObjectCount = 484;
extern const ObjectRecord kObjects[kObjectCount];
const ObjectRecord& Object(int32_t index);

// Sprite kinds pick the procedural art's shape and colour family.
// Pending: a sprite drawn by the kind its name gives (people, cars, street props, screens); the
// markers of objects that draw nothing keep the shared white entry.
enum class ArtKind { Controller, Interface, Splash, Vehicle, Effect, Placeholder, Walker, Comic, Menu, Building, Prop, Pending };
struct SpriteRecord {
    int32_t index;
    const char* name;
    int32_t width, height, xOrigin, yOrigin, frames;
    ArtKind kind;
    // The collision box in sprite pixels; -1: the whole image.
    int32_t bboxLeft = -1, bboxRight = -1, bboxTop = -1, bboxBottom = -1;
};
extern const SpriteRecord kSprites[];
extern const int32_t kSpriteCount;

// A background: its image is drawn by the data-file tool (colour curves are one row each).
struct BackgroundRecord {
    int32_t index;
    const char* name;
    int32_t width, height;
};
extern const BackgroundRecord kBackgrounds[];
extern const int32_t kBackgroundCount;

// A font: baked by the data-file tool at the given size (points) for characters first to last,
// from its typeface (null: the game names none).
struct FontRecord {
    int32_t index;
    const char* name;
    int32_t size;
    bool bold = false;
    uint16_t first = 32, last = 126;
    const char* face = nullptr;
};
extern const FontRecord kFonts[];
extern const int32_t kFontCount;

struct SoundRecord {
    int32_t index;
    const char* name;
    int32_t group;  // audio group
    bool music;
};
extern const SoundRecord kSounds[];
extern const int32_t kSoundCount;
extern const char* const kAudioGroups[];
extern const int32_t kAudioGroupCount;

// A path: its points in order, each at its speed in per cent.
struct PathPoint {
    float x, y, speed = 100;
};
struct PathRecord {
    int32_t index;
    const char* name;
    bool smooth, closed;
    int32_t precision;
    const PathPoint* points;
    int32_t pointCount;
};
extern const PathRecord kPaths[];
extern const int32_t kPathCount;

// A timeline: its moments at their times in steps; moment n runs code firstCode + n.
struct TimelineRecord {
    int32_t index;
    const char* name;
    int32_t firstCode;
    const int32_t* times;
    int32_t momentCount;
};
extern const TimelineRecord kTimelines[];
extern const int32_t kTimelineCount;

struct ShaderRecord {
    int32_t index;
    const char* name;
};
extern const ShaderRecord kShaders[];
extern const int32_t kShaderCount;

struct RoomRecord {
    int32_t index;
    const char* name;
    int32_t width, height, speed;
    bool physics;
    bool followCamera;  // view 0 follows obj_Camera (play rooms)
    uint32_t colour = 0;      // 0xBBGGRR
    bool fixedView = false;   // view 0 shows the whole 1920 x 1080 room
    bool menuLayers = false;  // the menus' four skyline layers
    int32_t creationCode = -1;  // the room's creation code (-1: none)
};
extern const RoomRecord kRooms[];
extern const int32_t kRoomCount;

}  // namespace game

namespace game {

// An instance a room places: the data-file tool lays the rooms out from these, in order. The room
// runs each instance's pre-creation code, its Create and then its creation code (-1: none).
struct RoomInstanceRecord {
    int32_t room, object, x, y;
    int32_t creationCode = -1;
    float xScale = 1, yScale = 1;
    float rotation = 0;
    uint32_t colour = 0xFFFFFFFF;  // blend 0xBBGGRR in the low 24 bits, alpha in the high 8
    int32_t preCreationCode = -1;
};
extern const RoomInstanceRecord kRoomInstances[];
extern const int32_t kRoomInstanceCount;

}  // namespace game
