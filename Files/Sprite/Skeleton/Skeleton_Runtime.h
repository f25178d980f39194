// A small skeletal animation runtime: texture atlases in the libgdx text form, skeleton
// descriptions in JSON (bones, slots, skins with region, mesh and bounding-box attachments,
// events and animations), posed skeletons, bounding polygons and animation state with tracks
// and cross-fades.
//
// Bones are posed in a y-up space; with y-down set (as the runner always has it) the world
// transforms come out with y flipped, ready for the screen. The runtime asks its host for files,
// atlas page textures and nothing else.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace skel {

// ---- atlas -------------------------------------------------------------------------------------

struct AtlasPage {
    std::string name;
    int32_t width = 0, height = 0;
    int32_t texture = -1;  // the host's texture page
};

struct AtlasRegion {
    std::string name;
    AtlasPage* page = nullptr;
    int32_t x = 0, y = 0, width = 0, height = 0;
    float u = 0, v = 0, u2 = 0, v2 = 0;
    int32_t offsetX = 0, offsetY = 0, originalWidth = 0, originalHeight = 0;
    bool rotate = false;
    int32_t index = -1;
};

// What the host gives the runtime: whole files, and page textures (made from a page's file, or
// released). disposeTexture runs for every page when an atlas goes.
struct AtlasHost {
    uint8_t* (*readFile)(void* context, const char* path, uint32_t* size) = nullptr;
    void (*freeFile)(void* context, uint8_t* data) = nullptr;
    bool (*createTexture)(void* context, AtlasPage* page, const char* path) = nullptr;
    void (*disposeTexture)(void* context, AtlasPage* page) = nullptr;
    void* context = nullptr;
};

struct Atlas {
    std::vector<std::unique_ptr<AtlasPage>> pages;
    std::vector<std::unique_ptr<AtlasRegion>> regions;
    AtlasHost host;
};

// Reads atlas text; page files are named relative to the folder. Null with the reason in *error.
Atlas* Atlas_Create(const char* text, size_t length, const char* folder, const AtlasHost& host, std::string* error);
// An atlas of one page made in memory (the host's texture, not released with the atlas).
Atlas* Atlas_CreateEmpty(const AtlasHost& host);
AtlasPage* AtlasPage_Create(Atlas* atlas, const char* name);
AtlasRegion* AtlasRegion_Create(Atlas* atlas, AtlasPage* page, const char* name);
AtlasRegion* Atlas_FindRegion(const Atlas* atlas, const char* name);
void Atlas_Dispose(Atlas* atlas);

// ---- attachments -------------------------------------------------------------------------------

enum AttachmentType : int32_t { kAttachmentRegion = 0, kAttachmentBoundingBox = 1, kAttachmentMesh = 2 };

struct Attachment {
    AttachmentType type = kAttachmentRegion;
    std::string name;
    std::string path;
    // Region.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    float offset[8] = {};  // bottom-left, top-left, top-right, bottom-right in bone space
    float uvs[8] = {};
    // Colour multiplied into the slot's.
    float r = 1, g = 1, b = 1, a = 1;
    AtlasRegion* region = nullptr;
    // Mesh and bounding box: vertices, plain (x, y pairs) or weighted (bones list per vertex
    // in `bones` and x, y, weight triples in `vertices`).
    int32_t worldVerticesLength = 0;  // 2 x vertex count
    std::vector<int32_t> bones;
    std::vector<float> vertices;
    std::vector<float> regionUVs;  // mesh: 0..1 within the region
    std::vector<float> meshUVs;    // mesh: on the page
    std::vector<uint16_t> triangles;
};

void RegionAttachment_UpdateOffset(Attachment* region);
// The page coordinates of a region attachment from its atlas region.
void RegionAttachment_SetUVs(Attachment* region);
void MeshAttachment_UpdateUVs(Attachment* mesh);
void Attachment_Dispose(Attachment* attachment);

struct Skin;
// Makes attachments of a type with their atlas regions (the region by path, else by name).
struct AttachmentLoader {
    Atlas* atlas = nullptr;
    std::string error;
};
AttachmentLoader* AtlasAttachmentLoader_Create(Atlas* atlas);
// Null with the reason in the loader's error when a region or mesh names no region of the atlas.
Attachment* AttachmentLoader_CreateAttachment(AttachmentLoader* loader, Skin* skin, AttachmentType type,
                                              const char* name, const char* path);
void AttachmentLoader_Dispose(AttachmentLoader* loader);

// ---- set-up data -------------------------------------------------------------------------------

struct BoneData {
    int32_t index = 0;
    std::string name;
    BoneData* parent = nullptr;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

struct SlotData {
    int32_t index = 0;
    std::string name;
    BoneData* boneData = nullptr;
    std::string attachmentName;  // empty: none
    float r = 1, g = 1, b = 1, a = 1;
};

struct SkinEntry {
    int32_t slotIndex;
    std::string name;
    Attachment* attachment;
};

struct Skin {
    std::string name;
    std::vector<SkinEntry> entries;
};
void Skin_AddAttachment(Skin* skin, int32_t slotIndex, const char* name, Attachment* attachment);
Attachment* Skin_GetAttachment(const Skin* skin, int32_t slotIndex, const char* name);

struct EventData {
    std::string name;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct Event {
    const EventData* data = nullptr;
    float time = 0;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

enum TimelineType : int32_t {
    kTimelineRotate,
    kTimelineTranslate,
    kTimelineScale,
    kTimelineShear,
    kTimelineColour,
    kTimelineAttachment,
    kTimelineEvent,
};

// Keys of one timeline: times, values per key (1 for rotate, 2 for translate, scale and shear,
// 4 for colour), and how each key eases into the next (0 linear, 1 stepped, 2 bezier with the
// four control values).
struct Timeline {
    TimelineType type = kTimelineRotate;
    int32_t target = 0;  // bone or slot index
    std::vector<float> times;
    std::vector<float> values;
    std::vector<uint8_t> curveKinds;
    std::vector<float> curves;  // 4 per key
    std::vector<std::string> names;  // attachment keys ("" clears)
    std::vector<Event> events;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
};

struct SkeletonData {
    std::vector<std::unique_ptr<BoneData>> bones;
    std::vector<std::unique_ptr<SlotData>> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;
    float width = 0, height = 0;
};
Animation* SkeletonData_FindAnimation(const SkeletonData* data, const char* name);
Skin* SkeletonData_FindSkin(const SkeletonData* data, const char* name);
BoneData* SkeletonData_FindBone(const SkeletonData* data, const char* name);
int32_t SkeletonData_FindSlotIndex(const SkeletonData* data, const char* name);
void SkeletonData_Dispose(SkeletonData* data);

// The JSON reader (json-c): attachments through the loader; errors name what was missing.
struct SkeletonJson {
    AttachmentLoader* loader = nullptr;
    bool ownsLoader = false;
    float scale = 1;
    std::string error;
};
SkeletonJson* SkeletonJson_Create(Atlas* atlas);
SkeletonData* SkeletonJson_ReadSkeletonData(SkeletonJson* json, const char* text, size_t length);
void SkeletonJson_Dispose(SkeletonJson* json);

// ---- posed skeletons ---------------------------------------------------------------------------

void Bone_SetYDown(bool yDown);

struct Bone {
    BoneData* data = nullptr;
    Bone* parent = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float appliedRotation = 0;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    float WorldSignX() const { return scaleX < 0 ? -1.0f : 1.0f; }
    float WorldSignY() const { return scaleY < 0 ? -1.0f : 1.0f; }
};

struct Slot {
    SlotData* data = nullptr;
    Bone* bone = nullptr;
    float r = 1, g = 1, b = 1, a = 1;
    Attachment* attachment = nullptr;
};

struct Skeleton {
    SkeletonData* data = nullptr;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Slot*> drawOrder;
    Skin* skin = nullptr;
    float r = 1, g = 1, b = 1, a = 1;
    float x = 0, y = 0;
    bool flipX = false, flipY = false;
    Bone* Root() { return bones.empty() ? nullptr : &bones[0]; }
};
Skeleton* Skeleton_Create(SkeletonData* data);
void Skeleton_Dispose(Skeleton* skeleton);
void Skeleton_SetBonesToSetupPose(Skeleton* skeleton);
void Skeleton_SetSlotsToSetupPose(Skeleton* skeleton);
// False when no skin has that name (null: no skin).
bool Skeleton_SetSkinByName(Skeleton* skeleton, const char* name);
void Skeleton_SetSkin(Skeleton* skeleton, Skin* skin);
void Skeleton_UpdateWorldTransform(Skeleton* skeleton);
Bone* Skeleton_FindBone(Skeleton* skeleton, const char* name);
int32_t Skeleton_FindSlotIndex(const Skeleton* skeleton, const char* name);
// The attachment of a slot by name: the skeleton's skin first, then the default skin.
Attachment* Skeleton_GetAttachment(const Skeleton* skeleton, int32_t slotIndex, const char* name);
void Slot_SetAttachment(Slot* slot, Attachment* attachment);

// World vertices: a region's four corners (8 floats), a mesh's or a box's vertices.
void RegionAttachment_ComputeWorldVertices(const Attachment* region, const Bone* bone, float* out);
void VertexAttachment_ComputeWorldVertices(const Attachment* attachment, const Slot* slot, const Skeleton* skeleton,
                                          float* out);

// ---- bounding polygons -------------------------------------------------------------------------

struct SkeletonBounds {
    std::vector<const Attachment*> boxes;
    std::vector<std::vector<float>> polygons;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};
SkeletonBounds* SkeletonBounds_Create();
void SkeletonBounds_Update(SkeletonBounds* bounds, const Skeleton* skeleton, bool updateBox);
// The first box containing the point, or null.
const Attachment* SkeletonBounds_ContainsPoint(const SkeletonBounds* bounds, float x, float y);
const Attachment* SkeletonBounds_IntersectsSegment(const SkeletonBounds* bounds, float x1, float y1, float x2,
                                                   float y2);
void SkeletonBounds_Dispose(SkeletonBounds* bounds);

// ---- animation state ---------------------------------------------------------------------------

// Applies the animation at `time` over what the skeleton holds, weighted by alpha (1 replaces);
// events keyed after lastTime up to time are appended to *events.
void Animation_Apply(const Animation* animation, Skeleton* skeleton, float lastTime, float time, bool loop,
                     std::vector<const Event*>* events, float alpha);

struct AnimationStateData {
    SkeletonData* data = nullptr;
    struct Mix {
        const Animation* from;
        const Animation* to;
        float duration;
    };
    std::vector<Mix> mixes;
    float defaultMix = 0;
};
AnimationStateData* AnimationStateData_Create(SkeletonData* data);
// False when either name names no animation.
bool AnimationStateData_SetMixByName(AnimationStateData* data, const char* from, const char* to, float duration);
float AnimationStateData_GetMix(const AnimationStateData* data, const Animation* from, const Animation* to);
void AnimationStateData_Dispose(AnimationStateData* data);

struct TrackEntry {
    int32_t trackIndex = 0;
    Animation* animation = nullptr;
    bool loop = false;
    float trackTime = 0;
    float lastTime = -1;
    TrackEntry* mixingFrom = nullptr;
    float mixTime = 0, mixDuration = 0;
};

enum EventType : int32_t { kEventStart = 0, kEventEnd = 1, kEventComplete = 2, kEventEvent = 3 };

struct AnimationState;
using AnimationStateListener = void (*)(AnimationState* state, EventType type, TrackEntry* entry, const Event* event);

struct AnimationState {
    AnimationStateData* data = nullptr;
    std::vector<TrackEntry*> tracks;
    AnimationStateListener listener = nullptr;
    void* userData = nullptr;
};
AnimationState* AnimationState_Create(AnimationStateData* data);
TrackEntry* AnimationState_SetAnimation(AnimationState* state, int32_t track, Animation* animation, bool loop);
TrackEntry* AnimationState_GetCurrent(const AnimationState* state, int32_t track);
void AnimationState_Update(AnimationState* state, float delta);
// Puts the bones in their set-up pose, then applies every track in order (later tracks over
// earlier ones), with cross-fades from the animation a track played before; events go to the
// listener.
void AnimationState_Apply(AnimationState* state, Skeleton* skeleton);
void AnimationState_ClearTrack(AnimationState* state, int32_t track);
void AnimationState_Dispose(AnimationState* state);

}  // namespace skel
