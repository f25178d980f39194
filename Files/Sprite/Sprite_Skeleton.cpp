// Skeleton sprites: loading a skeleton from the data file or from files, posing it for an engine
// frame, drawing its region and mesh attachments through the vertex batch, the animation event
// listener, and the queries and settings behind the skeleton built-ins.
#include "Files/Sprite/Sprite_Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Base/TimeSource.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Value.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Skeleton/Skeleton_Runtime.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/LoadSave.h"
#include "Platform/Double.h"
#include "Platform/MemoryManager.h"

using namespace skel;

namespace {

constexpr int32_t kEventTypeOther = 7;
constexpr int32_t kSkeletonUpdateEvent = 58;
constexpr int32_t kSkeletonAnimationEvent = 59;
constexpr int32_t kTriangleListType = 4;

// Page textures go only while a skeleton sprite is being destroyed.
bool g_freeingSprite = false;
// Handle of the map describing the animation event now being performed, or -1 when there is none.
// EventListener is what sets and restores it.
int32_t g_eventData = -1;

// An atlas page image embedded in the sprite's data, with the size recorded beside it. The image
// bytes are borrowed, not owned.
struct PageSource {
    const uint8_t* image;
    int32_t length, width, height;
};

// A file in the save area takes the place of a bundled one with the same path. The caller owns the
// block and returns it to MemoryManager_Free.
uint8_t* ReadWholeFile(void*, const char* path, uint32_t* size) {
    uint8_t* data = LoadSave_ReadSaveFile(path, size);
    return data ? data : LoadSave_ReadBundleFile(path, size);
}

void FreeWholeFile(void*, uint8_t* data) { MemoryManager_Free(data); }

// Atlas callback that gives a page its texture, from the embedded image when the context has one,
// otherwise from the file at path. It reports failure if the image cannot be read or decoded, or
// if no texture index comes back.
bool CreatePageTexture(void* context, AtlasPage* page, const char* path) {
    const auto* source = static_cast<const PageSource*>(context);
    int32_t w = 0, h = 0;
    uint8_t* pixels = nullptr;
    if (source && source->image) {
        pixels = PNG_DecodeToBlock(source->image, uint32_t(source->length), &w, &h);
    } else {
        uint32_t size = 0;
        uint8_t* file = ReadWholeFile(nullptr, path, &size);
        if (!file) return false;
        pixels = PNG_DecodeToBlock(file, size, &w, &h);
        MemoryManager_Free(file);
    }
    if (!pixels) return false;
    // Four bytes per pixel; the decoded block is released right after the texture has been made.
    page->texture = Texture_CreateFromMemory(w, h, pixels, uint32_t(w) * uint32_t(h) * 4u);
    MemoryManager_Free(pixels);
    // An embedded page takes its recorded size, not the decoded one. DrawSlots scales texture
    // coordinates by this size, so it must be the one the atlas text was written for.
    if (source && source->image) {
        page->width = source->width;
        page->height = source->height;
    } else {
        page->width = w;
        page->height = h;
    }
    return page->texture >= 0;
}

// The texture itself is freed only between the two flag changes in ~CSkeletonSprite. In any case
// the page forgets its index, so it cannot be used again through this page.
void DisposePageTexture(void*, AtlasPage* page) {
    if (g_freeingSprite && page->texture >= 0) Texture_Free(page->texture);
    page->texture = -1;
}

// A null source makes CreatePageTexture load pages from their paths.
AtlasHost HostFor(PageSource* source) {
    AtlasHost host;
    host.readFile = ReadWholeFile;
    host.freeFile = FreeWholeFile;
    host.createTexture = CreatePageTexture;
    host.disposeTexture = DisposePageTexture;
    host.context = source;
    return host;
}

// Modulo with a result from 0 up to b, also for negative input: -1 wrapped by 30 gives 29. A b of
// zero or less returns a unchanged, which avoids the division.
double Wrap(double a, double b) { return b <= 0 ? a : (a / b - std::floor(a / b)) * b; }

// Turns an event keyed in an animation into an object event on the current drawing instance. Code
// that poses a skeleton therefore has to have the right instance current; PoseForCollision
// switches it for that reason.
void EventListener(AnimationState* state, EventType type, TrackEntry* entry, const Event* event) {
    if (type != kEventEvent || !event) return;
    CInstance* instance = Draw_GetCurrentInstance();
    if (!instance) return;
    (void)state;
    int32_t map;
    {
        // The lock ends with this block, so it is not held by this function while the event's code
        // runs.
        DsLock lock;
        map = DsMap_Create();
        DsMap_AddStringLocked(map, "name", event->data ? event->data->name.c_str() : "");
        DsMap_AddRealLocked(map, "track", entry ? entry->trackIndex : 0);
        DsMap_AddRealLocked(map, "integer", event->intValue);
        DsMap_AddRealLocked(map, "float", event->floatValue);
        DsMap_AddStringLocked(map, "string", event->stringValue.c_str());
    }
    // Saved and put back because the event's code may itself cause another animation event; the
    // outer one must find its own map again.
    const int32_t previous = g_eventData;
    g_eventData = map;
    PerformEvent(instance, instance, instance->object_index, kEventTypeOther, kSkeletonAnimationEvent);
    g_eventData = previous;
    DsLock lock;
    // The map lives just as long as the event, so code that wants its values later has to copy
    // them.
    DsMap_Destroy(map);
}

// Multiplies slot, skeleton and draw colours. The incoming colour has red in its lowest byte while
// the result has red above green and blue, so with white slot and skeleton and full alpha 0x0000FF
// becomes 0xFFFF0000.
uint32_t VertexColour(const Skeleton& s, const Slot& slot, uint32_t colour, float alpha) {
    const double a = double(slot.a) * s.a * alpha * 255.0;
    const double r = double(slot.r) * s.r * (double(colour & 0xFF) / 255.0) * 255.0;
    const double g = double(slot.g) * s.g * (double((colour >> 8) & 0xFF) / 255.0) * 255.0;
    const double b = double(slot.b) * s.b * (double((colour >> 16) & 0xFF) / 255.0) * 255.0;
    // Clamped before the cast, as tints above 1 would spill into the next channel. Fractions are
    // dropped: 127.5 becomes 127.
    auto byte = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0)); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

}  // namespace

// ---- scrambling -------------------------------------------------------------------------------

void Skeleton_Unscramble(uint8_t* text, size_t length) {
    // The key byte depends on the position alone and not on the text, and wraps modulo 256.
    // Decoding is done in place.
    uint8_t k = kSkeletonScrambleSeed;
    for (size_t i = 0; i < length; ++i) {
        text[i] = uint8_t(text[i] - k);
        k = uint8_t(k * (k + 1));
    }
}

void Skeleton_Scramble(uint8_t* text, size_t length) {
    // Exact inverse of Skeleton_Unscramble: same seed and same key step, with addition for
    // subtraction. The two loops must change together or stored text can no longer be read.
    uint8_t k = kSkeletonScrambleSeed;
    for (size_t i = 0; i < length; ++i) {
        text[i] = uint8_t(text[i] + k);
        k = uint8_t(k * (k + 1));
    }
}

// Meant to be asked while an animation event runs; at other times it gives -1.
int32_t Skeleton_EventDataMap() { return g_eventData; }

// ---- CSkeletonSprite ----------------------------------------------------------------------------

void* CSkeletonSprite::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void CSkeletonSprite::operator delete(void* block) { MemoryManager_Free(block); }

// The block holds w1 bytes of description, w2 bytes of atlas text and then the w3 bytes of the
// page image. m_image points into the caller's block without copying it, so the block has to last
// at least until loading is done.
CSkeletonSprite::CSkeletonSprite(const uint8_t* data, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5)
    : m_image(data + size_t(w1) + size_t(w2)), m_imageLength(w3), m_pageWidth(w4), m_pageHeight(w5) {
    // Unscrambling writes in place, so it works on copies and leaves the caller's data as it was.
    std::vector<uint8_t> description(data, data + w1), atlas(data + w1, data + w1 + w2);
    Skeleton_Unscramble(description.data(), description.size());
    Skeleton_Unscramble(atlas.data(), atlas.size());
    Load(reinterpret_cast<const char*>(description.data()), description.size(),
         reinterpret_cast<const char*>(atlas.data()), atlas.size(), "");
}

// Only the folder and base name of the path matter: "a/hero.json" and "a/hero.png" both lead to
// "a/hero.atlas" and "a/hero.json".
CSkeletonSprite::CSkeletonSprite(const char* path) {
    const std::string p(path ? path : "");
    const size_t slash = p.find_last_of("/\\");
    // Keeps the trailing slash, so names can be appended directly and a path without a folder
    // gives an empty prefix.
    const std::string folder = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    const std::string file = p.substr(folder.size());
    const size_t dot = file.find_last_of('.');
    const std::string base = dot == std::string::npos ? file : file.substr(0, dot);
    uint32_t atlasSize = 0, jsonSize = 0;
    uint8_t* atlas = ReadWholeFile(nullptr, (folder + base + ".atlas").c_str(), &atlasSize);
    uint8_t* json = ReadWholeFile(nullptr, (folder + base + ".json").c_str(), &jsonSize);
    if (!atlas || !json) {
        // Without its atlas or description the skeleton cannot be made; the sprite has none.
        m_error = atlas ? "Unable to read skeleton file" : "Unable to read atlas file";
        Console_Main().Output("Error: %s\n", m_error.c_str());
    } else {
        Load(reinterpret_cast<const char*>(json), jsonSize, reinterpret_cast<const char*>(atlas), atlasSize,
             folder.c_str());
    }
    MemoryManager_Free(atlas);
    MemoryManager_Free(json);
}

// Builds the atlas with its page textures first and then the skeleton data, whose attachments
// refer to atlas regions. On failure the message stays in m_error and there is no skeleton data.
void CSkeletonSprite::Load(const char* description, size_t descriptionLength, const char* atlasText,
                           size_t atlasLength, const char* folder) {
    PageSource source{m_image, m_imageLength, m_pageWidth, m_pageHeight};
    AtlasHost host = HostFor(m_image ? &source : nullptr);
    m_atlas = Atlas_Create(atlasText, atlasLength, folder, host, &m_error);
    if (!m_atlas) {
        Console_Main().Output("Error: %s\n", m_error.c_str());
        return;
    }
    // The source lived on the stack: later page work only frees textures.
    m_atlas->host.context = nullptr;
    if (!m_atlas->regions.empty()) {
        const AtlasRegion& r = *m_atlas->regions[0];
        Console_Main().Output("First region name: %s, x: %d, y: %d\n", r.name.c_str(), r.x, r.y);
    }
    const AtlasPage& page = *m_atlas->pages[0];
    Console_Main().Output("First page name: %s, size: %d, %d\n", page.name.c_str(), page.width, page.height);
    // The reader is given the atlas so that attachment names can be resolved to regions; the atlas
    // must outlive the data read with it.
    m_json = SkeletonJson_Create(m_atlas);
    m_data = SkeletonJson_ReadSkeletonData(m_json, description, descriptionLength);
    if (m_data) {
        Console_Main().Output("Default skin name: %s\n", m_data->defaultSkin ? m_data->defaultSkin->name.c_str() : "");
    } else {
        m_error = m_json->error;
        Console_Main().Output("Error: %s\n", m_error.c_str());
    }
}

// Goes from user to used: the data refers to atlas regions, so the atlas is last. Skeleton
// instances hold a plain pointer to m_data and must not be used after this.
CSkeletonSprite::~CSkeletonSprite() {
    SkeletonData_Dispose(m_data);
    SkeletonJson_Dispose(m_json);
    // Raised just around the atlas disposal, since DisposePageTexture frees textures only while it
    // is set.
    g_freeingSprite = true;
    Atlas_Dispose(m_atlas);
    g_freeingSprite = false;
}

// Sends each visible slot to the vertex batch as triangles. World positions come from the bones,
// so the instance must have been posed beforehand.
void CSkeletonSprite::DrawSlots(const CSkeletonInstance& instance, uint32_t colour, float alpha) const {
    const Skeleton* s = instance.skeleton;
    if (!s) return;
    const float z = Graphics_GetDepth();
    std::vector<float> world;
    // Draw order, not slot order: later slots are laid over earlier ones, and an animation can
    // change the sequence.
    for (const Slot* slot : s->drawOrder) {
        const Attachment* a = slot->attachment;
        // Other kinds, such as the bounding boxes used for collisions, have no picture to draw.
        if (!a || (a->type != kAttachmentRegion && a->type != kAttachmentMesh) || !a->region) continue;
        TexturePage* page = Texture_GetPage(a->region->page->texture);
        if (!page) continue;
        // Texture coordinates are fractions of the page image; the texture may be larger.
        const float su = float(a->region->page->width) * page->texelWidth;
        // A page 300 high in a texture 512 high, with texelHeight 1/512, turns a v of 1 into
        // 0.586, the page's lower edge.
        const float sv = float(a->region->page->height) * page->texelHeight;
        const uint32_t c = VertexColour(*s, *slot, colour, alpha);
        if (a->type == kAttachmentRegion) {
            float v[8];
            RegionAttachment_ComputeWorldVertices(a, slot->bone, v);
            // Two triangles over the four corners, 1-2-3 and 3-0-1, which share the diagonal
            // between corners 1 and 3.
            static const int kOrder[6] = {1, 2, 3, 3, 0, 1};
            // 24 is the size of a BatchVertex in bytes: three position floats, the colour and two
            // texture floats.
            auto* out = static_cast<BatchVertex*>(batch_alloc(kTriangleListType, page->texture, 24, 6));
            for (int k = 0; k < 6; ++k) {
                const int i = kOrder[k];
                out[k] = BatchVertex{v[i * 2], v[i * 2 + 1], z, c, a->uvs[i * 2] * su, a->uvs[i * 2 + 1] * sv};
            }
        } else {
            // The buffer is shared by all meshes of the call, so it is sized for each one before
            // the vertices are computed into it.
            world.resize(size_t(a->worldVerticesLength));
            VertexAttachment_ComputeWorldVertices(a, slot, s, world.data());
            const int32_t n = int32_t(a->triangles.size());
            if (n == 0) continue;
            auto* out = static_cast<BatchVertex*>(batch_alloc(kTriangleListType, page->texture, 24, n));
            for (int32_t k = 0; k < n; ++k) {
                // Triangles hold vertex numbers, while positions and texture coordinates are pairs
                // of floats, hence the doubled index.
                const size_t i = a->triangles[size_t(k)];
                out[k] = BatchVertex{world[i * 2], world[i * 2 + 1], z, c, a->meshUVs[i * 2] * su,
                                     a->meshUVs[i * 2 + 1] * sv};
            }
        }
    }
}

// Draws through the current instance's own skeleton when it has one, which keeps its animation,
// skin and attachments. Otherwise DrawAnimation makes a throwaway skeleton in its first animation.
void CSkeletonSprite::Draw(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                           float alpha) {
    if (!IsValid()) return;
    CInstance* instance = Draw_GetCurrentInstance();
    CSkeletonInstance* skeleton = instance ? Instance_GetSkeleton(instance) : nullptr;
    if (!skeleton) {
        DrawAnimation(nullptr, nullptr, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr);
        return;
    }
    // Passing the instance lets Pose raise the skeleton update event before the bones' world
    // positions are worked out.
    skeleton->Pose(frame, x, y, xscale, yscale, angle, instance);
    DrawSlots(*skeleton, colour, alpha);
    if (skeleton->drawCollision) DrawBounds(skeleton->bounds);
}

// With an instance that has a skeleton, the animation and skin are set on that skeleton and remain
// after the call. Without one, a temporary skeleton is made and deleted again.
void CSkeletonSprite::DrawAnimation(const char* animationName, const char* skin, int32_t frame, float x, float y,
                                    float xscale, float yscale, float angle, uint32_t colour, float alpha,
                                    CInstance* instance) {
    if (!IsValid()) return;
    CSkeletonInstance* own = instance ? Instance_GetSkeleton(instance) : nullptr;
    CSkeletonInstance* temporary = own ? nullptr : new CSkeletonInstance(this);
    CSkeletonInstance& s = own ? *own : *temporary;
    const char* current = s.GetAnimation(0);
    // Setting an animation restarts its track, so a name that is already playing is left to run
    // on.
    if (!animationName || strcmp(current, animationName) != 0) {
        // A temporary skeleton already starts in the first animation, so a null name needs no call
        // there; an instance's skeleton is put back to the first one.
        if (animationName || !temporary) s.SetAnimation(animationName);
    }
    const char* currentSkin = s.GetSkin();
    // Changing skin resets all slots to their set-up attachments, so it is avoided when the skin
    // is already worn. A null name selects the default skin.
    if (!skin || strcmp(currentSkin, skin) != 0) s.SetSkin(skin);
    // Null in place of the instance: this way of drawing raises no update event.
    s.Pose(frame, x, y, xscale, yscale, angle, nullptr);
    DrawSlots(s, colour, alpha);
    delete temporary;
}

// Draws at a time in place of a frame, always with a skeleton of its own, so no instance is
// altered.
void CSkeletonSprite::DrawAnimationTime(const char* animationName, const char* skin, float time, float x, float y,
                                        float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    if (!IsValid()) return;
    CSkeletonInstance s(this);
    if (animationName) s.SetAnimation(animationName);
    if (skin) s.SetSkin(skin);
    const float duration = s.animation ? s.animation->duration : 0.0f;
    const int32_t frames = s.GetFrameCount(0);
    // The time is rounded to a whole frame: 0.5 in an animation of length 2 with 60 frames gives
    // 15.5, cut to 15. A length of zero gives frame 0 and avoids the division.
    const int32_t frame = duration > 0 ? int32_t(time / duration * float(frames) + 0.5f) : 0;
    s.Pose(frame, x, y, xscale, yscale, angle, nullptr);
    DrawSlots(s, colour, alpha);
}

// Draws a private copy of the source, so another animation, skin or frame can be shown without
// disturbing it. A null animation name means the first animation, a null skin the one the source
// wears.
void CSkeletonSprite::DrawInstanceCopy(CSkeletonInstance* source, const char* animationName, const char* skin,
                                       int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                       uint32_t colour, float alpha) {
    if (!IsValid() || !source) return;
    CSkeletonInstance copy(*source);
    copy.SetAnimation(animationName);
    copy.SetSkin(skin ? skin : (source->skeleton && source->skeleton->skin ? source->skeleton->skin->name.c_str()
                                                                            : nullptr));
    // Posed before the attachments are carried over, because applying an animation can itself
    // change what a slot shows.
    copy.Pose(frame, x, y, xscale, yscale, angle, nullptr);
    // Every slot shows what the source's slot shows, run-time attachments included.
    if (copy.skeleton && source->skeleton)
        for (size_t i = 0; i < copy.skeleton->slots.size() && i < source->skeleton->slots.size(); ++i) {
            const Attachment* shown = source->skeleton->slots[i].attachment;
            if (!shown) continue;
            // Looked up by name in the copy, which has remade the source's run-time region
            // attachments, so no pointer into the source is kept.
            copy.SetAttachment(copy.skeleton->slots[i].data->name.c_str(), shown->name.c_str(), false);
        }
    DrawSlots(copy, colour, alpha);
}

// Outlines the box and polygons of a temporary skeleton in the given pose.
void CSkeletonSprite::DrawCollision(const char* animationName, int32_t frame, float x, float y, float xscale,
                                    float yscale, float angle) {
    if (!IsValid()) return;
    CSkeletonInstance s(this);
    if (animationName) s.SetAnimation(animationName);
    s.Pose(frame, x, y, xscale, yscale, angle, nullptr);
    DrawBounds(s.bounds);
}

void CSkeletonSprite::DrawBounds(const SkeletonBounds* b) {
    if (!b) return;
    Draw_Line(b->minX, b->minY, b->maxX, b->minY);
    Draw_Line(b->maxX, b->minY, b->maxX, b->maxY);
    Draw_Line(b->maxX, b->maxY, b->minX, b->maxY);
    Draw_Line(b->minX, b->maxY, b->minX, b->minY);
    for (const std::vector<float>& p : b->polygons) {
        const size_t n = p.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            // Wraps round so that the last vertex is joined to the first and the polygon closes.
            const size_t j = (i + 1) % n;
            Draw_Line(p[i * 2], p[i * 2 + 1], p[j * 2], p[j * 2 + 1]);
        }
    }
}

namespace {

// Appends the names of the parts to the list.
template <typename Parts>
void AppendNames(int32_t list, const Parts& parts) {
    DsLock lock;
    for (const auto& part : parts) {
        ScriptValue v;
        Value_SetString(&v, part->name.c_str());
        // The handle is looked up for each name while the lock is held; when it names no list,
        // nothing is added.
        if (CDS_List* l = DsList_Table().Get(list)) l->Add(&v);
        Value_Release(&v);
    }
}

}  // namespace

void CSkeletonSprite::ListAnimations(int32_t list) const {
    if (m_data) AppendNames(list, m_data->animations);
}

void CSkeletonSprite::ListSkins(int32_t list) const {
    if (m_data) AppendNames(list, m_data->skins);
}

// Adds one map per slot to the list. The attachment listed is the one from the set-up data, not
// what some instance shows at present.
void CSkeletonSprite::ListSlots(int32_t list) const {
    if (!m_data) return;
    for (const auto& s : m_data->slots) {
        const int32_t map = DsMap_Create();
        DsMap_AddString(map, "name", s->name.c_str());
        DsMap_AddString(map, "bone", s->boneData->name.c_str());
        DsMap_AddString(map, "attachment", s->attachmentName.empty() ? "(none)" : s->attachmentName.c_str());
        DsList_AddMap(list, map);
    }
}

// ---- CSkeletonInstance --------------------------------------------------------------------------

void* CSkeletonInstance::operator new(size_t size) {
    return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true);
}
void CSkeletonInstance::operator delete(void* block) { MemoryManager_Free(block); }

// Without usable data the skeleton stays unmade, and the methods here check for that before they
// use it.
CSkeletonInstance::CSkeletonInstance(const CSkeletonSprite* sprite) {
    if (sprite && sprite->Data()) Init(sprite->Data());
    // Never posed yet: the first pose computes the world transforms whatever it is given.
    dirty = true;
}

// Builds the run-time parts over data that stays owned by the sprite and is shared by all
// skeletons made from it, so it must outlive them.
void CSkeletonInstance::Init(SkeletonData* d) {
    data = d;
    skeleton = Skeleton_Create(d);
    if (!skeleton) return;
    // Pose overwrites the root's scale, so the set-up scale is remembered here as the factor for
    // later poses.
    if (Bone* root = skeleton->Root()) {
        rootScaleX = root->data->scaleX;
        rootScaleY = root->data->scaleY;
    }
    stateData = AnimationStateData_Create(d);
    state = AnimationState_Create(stateData);
    state->userData = this;
    state->listener = EventListener;
    if (!d->animations.empty()) {
        animation = d->animations[0].get();
        // Starts looping in the first animation; frame and animation mirror track 0 because Pose
        // advances by them.
        AnimationState_SetAnimation(state, 0, animation, true);
        frame = 0;
    }
    // Skin first, set-up pose second: the slots look up their set-up attachments through the skin.
    if (d->defaultSkin) Skeleton_SetSkin(skeleton, d->defaultSkin);
    Skeleton_SetSlotsToSetupPose(skeleton);
    bounds = SkeletonBounds_Create();
}

// Builds a fresh skeleton over the same data and brings over the state piece by piece. Of the
// tracks, track 0's animation is taken. Run-time attachments have to exist before the slots are
// filled by name.
CSkeletonInstance::CSkeletonInstance(const CSkeletonInstance& source) {
    if (!source.data) return;
    Init(source.data);
    if (!skeleton) return;
    if (TrackEntry* e = AnimationState_GetCurrent(source.state, 0)) {
        animation = e->animation;
        AnimationState_SetAnimation(state, 0, animation, true);
    }
    Skeleton_SetSkin(skeleton, source.skeleton->skin);
    Skeleton_SetSlotsToSetupPose(skeleton);
    // Run-time region attachments are made again, each with an atlas of its own, so that the
    // copy outlives its source.
    for (size_t i = 0; i < source.attachments.size(); ++i) {
        const Attachment* a = source.attachments[i];
        if (a->type != kAttachmentRegion || !a->region) continue;
        // Made with a default host, without the callbacks from HostFor, so disposing of this atlas
        // does not free the texture it shares.
        Atlas* atlas = Atlas_CreateEmpty(AtlasHost{});
        AtlasPage* page = AtlasPage_Create(atlas, a->region->page->name.c_str());
        *page = *a->region->page;
        AtlasRegion* region = AtlasRegion_Create(atlas, page, a->region->name.c_str());
        *region = *a->region;
        // The assignment above also copied the pointer to the source's page; it is turned to the
        // copy's own page, or it would dangle once the source is gone.
        region->page = page;
        auto* copy = new Attachment(*a);
        copy->region = region;
        attachments.push_back(copy);
        attachmentAtlases.push_back(atlas);
        ++attachmentCount;
    }
    for (size_t i = 0; i < skeleton->slots.size(); ++i) {
        const Attachment* shown = source.skeleton->slots[i].attachment;
        // Emptied first, so a slot whose attachment the copy lacks shows nothing instead of its
        // set-up attachment.
        skeleton->slots[i].attachment = nullptr;
        if (shown) SetAttachment(skeleton->slots[i].data->name.c_str(), shown->name.c_str(), false);
    }
    stateData->mixes = source.stateData->mixes;
    drawCollision = source.drawCollision;
    frame = source.frame;
    skeleton->x = source.skeleton->x;
    skeleton->y = source.skeleton->y;
    skeleton->flipX = source.skeleton->flipX;
    skeleton->flipY = source.skeleton->flipY;
    if (Bone* root = skeleton->Root()) {
        // The root's present scale and rotation are taken, which include the placement of the
        // source's last pose.
        const Bone* from = &source.skeleton->bones[0];
        root->scaleX = from->scaleX;
        root->scaleY = from->scaleY;
        root->rotation = from->rotation;
    }
    dirty = true;
}

// Releases users before what they use: the state before its data, the skeleton before the
// attachments its slots point at, and those before the atlases that hold their regions. The shared
// skeleton data is not touched.
void CSkeletonInstance::Free() {
    AnimationState_Dispose(state);
    AnimationStateData_Dispose(stateData);
    SkeletonBounds_Dispose(bounds);
    Skeleton_Dispose(skeleton);
    state = nullptr;
    stateData = nullptr;
    bounds = nullptr;
    skeleton = nullptr;
    for (Attachment* a : attachments) Attachment_Dispose(a);
    for (Atlas* a : attachmentAtlases) Atlas_Dispose(a);
    attachments.clear();
    attachmentAtlases.clear();
    attachmentCount = 0;
}

// Frames per second used for all conversions between frames and animation time: the game speed in
// the new format, otherwise the room's speed, or 30 when there is no room speed to read.
double CSkeletonInstance::Fps() const {
    if (Game_IsNewFormat()) return game_speed_fps(&TimeSource_Game());
    int32_t speed = 0;
    return Room_GetCurrentSpeed(&speed) ? double(speed) : 30.0;
}

int32_t CSkeletonInstance::GetFrameCount(int32_t track) const {
    const TrackEntry* e = state ? AnimationState_GetCurrent(state, track) : nullptr;
    if (!e) return 0;
    // Rounded to the nearest frame: a length of 1.25 at 30 frames per second is 37.5 and gives 38.
    return int32_t(double(e->animation->duration) * Fps() + 0.5);
}

double CSkeletonInstance::GetFrame(int32_t track) const {
    const TrackEntry* e = state ? AnimationState_GetCurrent(state, track) : nullptr;
    const double fps = Fps();
    if (!e || fps <= 0) return 0;
    // Track time keeps growing while the animation loops, so it is wrapped: 2.5 in an animation of
    // length 2 at 30 frames per second is 75, which is frame 15.
    return Wrap(double(e->trackTime) * fps, double(e->animation->duration) * fps);
}

void CSkeletonInstance::SetFrame(int32_t track, double f) {
    TrackEntry* e = state ? AnimationState_GetCurrent(state, track) : nullptr;
    const double fps = Fps();
    if (!e || fps <= 0) return;
    // Wrapping accepts frames outside the animation: -1 of 60 becomes 59, stored as time 59 / 30
    // at 30 frames per second.
    e->trackTime = float(Wrap(f, double(e->animation->duration) * fps) / fps);
    // The track was moved behind Pose's back, so the next pose has to apply it even if its
    // arguments are unchanged.
    dirty = true;
}

void CSkeletonInstance::SetAnimation(const char* name) { SetAnimationOnTrack(name, 0); }

// A null name means the first animation and is accepted for track 0 alone. An unknown name leaves
// the track playing what it did.
void CSkeletonInstance::SetAnimationOnTrack(const char* name, int32_t track) {
    if (!state || track < 0) return;
    Animation* found = nullptr;
    if (!name) {
        if (track != 0 || data->animations.empty()) return;
        found = data->animations[0].get();
    } else {
        found = SkeletonData_FindAnimation(data, name);
    }
    if (!found) return;
    // Pose measures its steps from frame and scales them by animation, so both must follow a
    // restart of track 0.
    if (track == 0) {
        frame = 0;
        animation = found;
    }
    AnimationState_SetAnimation(state, track, found, true);
}

// Gives an empty string instead of null, so DrawAnimation can compare it directly. The pointer is
// into the animation's own name.
const char* CSkeletonInstance::GetAnimation(int32_t track) const {
    const TrackEntry* e = state ? AnimationState_GetCurrent(state, track) : nullptr;
    return e ? e->animation->name.c_str() : "";
}

void CSkeletonInstance::ClearTrack(int32_t track) {
    if (state && track >= 0 && size_t(track) < state->tracks.size()) AnimationState_ClearTrack(state, track);
}

// Sets the blending time between two animations for this skeleton only, as each has its own state
// data.
bool CSkeletonInstance::Mix(const char* from, const char* to, float duration) {
    return stateData && from && to && AnimationStateData_SetMixByName(stateData, from, to, duration);
}

float CSkeletonInstance::GetDuration(const char* name) const {
    const Animation* a = data ? SkeletonData_FindAnimation(data, name) : nullptr;
    if (!a) {
        Console_Main().Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0;
    }
    return a->duration;
}

int32_t CSkeletonInstance::GetFrames(const char* name) const {
    const Animation* a = data ? SkeletonData_FindAnimation(data, name) : nullptr;
    if (!a) {
        Console_Main().Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0;
    }
    // Same rounding as GetFrameCount, but for an animation by name whether or not a track plays
    // it.
    return int32_t(double(a->duration) * Fps() + 0.5);
}

// Null asks for the default skin, and an unknown name changes nothing at all. Otherwise the slots
// return to their set-up attachments, so anything put there by SetAttachment has to be set again.
void CSkeletonInstance::SetSkin(const char* name) {
    if (!skeleton) return;
    if (!name) {
        if (data->defaultSkin) Skeleton_SetSkin(skeleton, data->defaultSkin);
    } else if (!Skeleton_SetSkinByName(skeleton, name)) {
        return;
    }
    Skeleton_SetSlotsToSetupPose(skeleton);
}

const char* CSkeletonInstance::GetSkin() const {
    return skeleton && skeleton->skin ? skeleton->skin->name.c_str() : "";
}

// A null name empties the slot; a name that is not found leaves it as it is.
void CSkeletonInstance::SetAttachment(const char* slotName, const char* name, bool runTimeOnly) {
    if (!skeleton) return;
    const int32_t index = Skeleton_FindSlotIndex(skeleton, slotName);
    if (index < 0) return;
    Slot& slot = skeleton->slots[size_t(index)];
    if (!name) {
        Slot_SetAttachment(&slot, nullptr);
        return;
    }
    Attachment* found = nullptr;
    // Skins are searched first, so a skin's attachment hides a run-time one of the same name
    // unless runTimeOnly is set.
    if (!runTimeOnly)
        for (const auto& skin : data->skins)
            if ((found = Skin_GetAttachment(skin.get(), index, name))) break;
    if (!found)
        for (Attachment* a : attachments)
            if (a->name == name) {
                found = a;
                break;
            }
    if (found) Slot_SetAttachment(&slot, found);
}

// On success the caller's own name pointer comes back, valid as long as the caller keeps it; null
// means not found.
const char* CSkeletonInstance::HasAttachment(const char* slotName, const char* name) const {
    if (!skeleton || !name) return nullptr;
    const int32_t index = Skeleton_FindSlotIndex(skeleton, slotName);
    if (index < 0) return nullptr;
    for (const auto& skin : data->skins)
        if (Skin_GetAttachment(skin.get(), index, name)) return name;
    for (const Attachment* a : attachments)
        if (a->name == name) return name;
    return nullptr;
}

// An unknown slot and an empty one look the same to the caller: both give an empty string.
const char* CSkeletonInstance::GetAttachment(const char* slotName) const {
    if (!skeleton) return "";
    const int32_t index = Skeleton_FindSlotIndex(skeleton, slotName);
    if (index < 0) return "";
    const Attachment* a = skeleton->slots[size_t(index)].attachment;
    return a ? a->name.c_str() : "";
}

// Wraps one frame of a bitmap sprite as a region attachment, in a small atlas of its own. Nothing
// shows until SetAttachment puts it in a slot. When a name is used twice, the search there finds
// the earlier one.
bool CSkeletonInstance::CreateAttachment(const char* name, int32_t spriteIndex, int32_t subimage, float xorigin,
                                         float yorigin, float xscale, float yscale, float rotation) {
    CSprite* sprite = sprite_get(spriteIndex);
    if (!skeleton || !sprite || !name) return false;
    if (!sprite->entries || sprite->frameCount <= 0 || sprite->kind != kSpriteBitmap) {
        Console_Main().Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", Sprite_GetName(spriteIndex));
        return false;
    }
    const TPageEntry* e = sprite->entries[subimage % sprite->frameCount];
    TexturePage* page = e ? Texture_GetPage(e->page) : nullptr;
    if (!page) {
        Console_Main().Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", Sprite_GetName(spriteIndex));
        return false;
    }
    // A default host again: the texture belongs to the sprite's page and must survive the disposal
    // of this atlas.
    Atlas* atlas = Atlas_CreateEmpty(AtlasHost{});
    AtlasPage* p = AtlasPage_Create(atlas, Sprite_GetName(spriteIndex));
    p->texture = e->page;
    // The page size is recovered from the texel size, 1/2048 giving 2048, and rounding removes
    // float error. DrawSlots then multiplies the two back to about 1, leaving the coordinates
    // below unchanged.
    p->width = int32_t(std::lround(1.0 / page->texelWidth));
    p->height = int32_t(std::lround(1.0 / page->texelHeight));
    AtlasRegion* r = AtlasRegion_Create(atlas, p, name);
    r->x = e->x;
    r->y = e->y;
    r->width = r->originalWidth = e->width;
    r->height = r->originalHeight = e->height;
    // Already a fraction of the whole texture: x 256 with a texel width of 1/2048 gives 0.125.
    r->u = float(e->x) * page->texelWidth;
    r->v = float(e->y) * page->texelHeight;
    r->u2 = float(e->x + e->width) * page->texelWidth;
    r->v2 = float(e->y + e->height) * page->texelHeight;
    AttachmentLoader* loader = AtlasAttachmentLoader_Create(atlas);
    Attachment* a = AttachmentLoader_CreateAttachment(loader, data->skins.empty() ? nullptr : data->skins[0].get(),
                                                      kAttachmentRegion, name, name);
    AttachmentLoader_Dispose(loader);
    if (!a) {
        // Not yet recorded in attachmentAtlases, so Free would not find it; it has to be released
        // here.
        Atlas_Dispose(atlas);
        return false;
    }
    a->width = float(e->width);
    a->height = float(e->height);
    // Moves the origin from the frame's corner to the entry's: origin 16 with an xOffset of 4
    // gives 12.
    a->x = xorigin - float(e->xOffset);
    a->y = yorigin - float(e->yOffset);
    a->scaleX = xscale;
    a->scaleY = yscale;
    a->rotation = rotation;
    // Must follow the size, position, scale and rotation above, since the corner offsets are
    // calculated from them.
    RegionAttachment_UpdateOffset(a);
    // Attachment and atlas are recorded together; Free releases both lists, attachments first.
    attachments.push_back(a);
    attachmentAtlases.push_back(atlas);
    ++attachmentCount;
    return true;
}

// Brings the skeleton to a frame and placement: advance and apply the animation, place the root,
// raise the update event, then compute world transforms and bounds. A null instance means no
// event, and an unchanged pose then returns early.
void CSkeletonInstance::Pose(int32_t f, float x, float y, float xscale, float yscale, float angle,
                             CInstance* instance) {
    if (!skeleton) return;
    // The root gets magnitudes, and the signs go to flipX and flipY: xscale -2 with a set-up scale
    // of 0.5 gives scale 1, flipped.
    const float sx = std::fabs(xscale * rootScaleX), sy = std::fabs(yscale * rootScaleY);
    Bone* root = skeleton->Root();
    const bool changed = dirty || f != frame || skeleton->x != x || skeleton->y != y ||
                         (root && (root->scaleX != sx || root->scaleY != sy || root->rotation != angle));
    if (changed) {
        const int32_t n = GetFrameCount(0);
        if (n > 0 && animation) {
            // Both frames are brought into 0 to n - 1, negative ones included, so that their
            // difference can be used as a step.
            const int32_t a = ((f % n) + n) % n, b = ((frame % n) + n) % n;
            // Going from the last frame to the first counts as one step forward: with n = 30,
            // frames 29 to 30 give a = 0 and b = 29, so 0 + 30 - 29 = 1. Other moves to a lower
            // frame run the time back: 20 to 5 is -15.
            const int32_t steps = a + (b - a >= n - 1 ? n : 0) - b;
            AnimationState_Update(state, float(double(steps) / double(n) * double(animation->duration)));
        }
        // Applied before the root is placed, because an animation may write the root bone as well
        // and the placement has to win.
        AnimationState_Apply(state, skeleton);
        frame = f;
        skeleton->x = x;
        skeleton->y = y;
        skeleton->flipX = xscale * rootScaleX < 0;
        skeleton->flipY = yscale * rootScaleY < 0;
        if (root) {
            root->scaleX = sx;
            root->scaleY = sy;
            root->rotation = angle;
        }
        dirty = false;
    } else if (!instance) {
        // Nothing moved and no event is due, so the world transforms and bounds of the last pose
        // still hold.
        return;
    }
    // Raised after the animation but before the world transforms, so bone changes made in the
    // event appear in this very pose.
    if (instance) PerformEvent(instance, instance, instance->object_index, kEventTypeOther, kSkeletonUpdateEvent);
    Skeleton_UpdateWorldTransform(skeleton);
    // The polygons are placed by the bones' world transforms, so this has to come after them.
    SkeletonBounds_Update(bounds, skeleton, true);
}

namespace {

// Under the data-structure lock: the five keys a bone's set-up data and its pose share.
template <typename B>
void AddTransformKeys(int32_t map, const B* b) {
    DsMap_AddRealLocked(map, "x", b->x);
    DsMap_AddRealLocked(map, "y", b->y);
    DsMap_AddRealLocked(map, "angle", b->rotation);
    DsMap_AddRealLocked(map, "xscale", b->scaleX);
    DsMap_AddRealLocked(map, "yscale", b->scaleY);
}

}  // namespace

// Reads the set-up values, not the current pose. False means that the bone or the map was not
// found, and then nothing is written.
bool CSkeletonInstance::BoneDataGet(const char* name, int32_t map) const {
    const BoneData* b = data ? SkeletonData_FindBone(data, name) : nullptr;
    DsLock lock;
    if (!b || !DsMap_Get(map)) return false;
    DsMap_AddRealLocked(map, "length", b->length);
    AddTransformKeys(map, b);
    // The root bone has no parent, so its map gets no such key.
    if (b->parent) DsMap_AddStringLocked(map, "parent", b->parent->name.c_str());
    return true;
}

namespace {

// The number under a key of a map, when it holds one.
bool MapNumber(int32_t map, const char* key, float* out) {
    // A missing key or a value that is not a number leaves *out untouched, so a map may hold just
    // the keys to be changed. The element found lies inside the map, which is why callers hold the
    // lock.
    CDS_Map* m = DsMap_Get(map);
    if (!m) return false;
    ScriptValue k;
    Value_SetString(&k, key);
    const CDS_Map::Element* e = m->Find(&k);
    Value_Release(&k);
    if (!e || !Value_IsNumeric(&e->value)) return false;
    ScriptValue v = e->value;
    *out = float(Value_ToReal(&v));
    return true;
}

// The five keys a bone's set-up data and its pose share.
template <typename B>
void SetTransformKeys(int32_t map, B* b) {
    MapNumber(map, "x", &b->x);
    MapNumber(map, "y", &b->y);
    MapNumber(map, "angle", &b->rotation);
    MapNumber(map, "xscale", &b->scaleX);
    MapNumber(map, "yscale", &b->scaleY);
}

}  // namespace

// Writes to the shared set-up data, so the change concerns all skeletons made from the same sprite
// and not this one alone.
bool CSkeletonInstance::BoneDataSet(const char* name, int32_t map) {
    BoneData* b = data ? SkeletonData_FindBone(data, name) : nullptr;
    DsLock lock;
    if (!b || !DsMap_Get(map)) return false;
    MapNumber(map, "length", &b->length);
    SetTransformKeys(map, b);
    return true;
}

// Gives local values as they stand now, while the world values date from the last world transform
// and do not yet show a local change made since.
bool CSkeletonInstance::BoneStateGet(const char* name, int32_t map) {
    Bone* b = skeleton ? Skeleton_FindBone(skeleton, name) : nullptr;
    DsLock lock;
    if (!b || !DsMap_Get(map)) return false;
    AddTransformKeys(map, b);
    DsMap_AddRealLocked(map, "worldX", b->worldX);
    DsMap_AddRealLocked(map, "worldY", b->worldY);
    DsMap_AddRealLocked(map, "appliedAngle", b->appliedRotation);
    DsMap_AddRealLocked(map, "worldSignX", b->WorldSignX());
    DsMap_AddRealLocked(map, "worldSignY", b->WorldSignY());
    if (b->parent) DsMap_AddStringLocked(map, "parent", b->parent->data->name.c_str());
    return true;
}

// Sets local values only; world keys in the map are ignored. Made in the update event, the change
// takes effect at once, because Pose computes the world transforms straight after it.
bool CSkeletonInstance::BoneStateSet(const char* name, int32_t map) {
    Bone* b = skeleton ? Skeleton_FindBone(skeleton, name) : nullptr;
    DsLock lock;
    if (!b || !DsMap_Get(map)) return false;
    SetTransformKeys(map, b);
    return true;
}

// Recomputed first, as bones may have been set since the last pose. Without polygons there is no
// box, and out is left alone.
bool CSkeletonInstance::GetMinMax(float out[4]) {
    if (!skeleton) return false;
    Skeleton_UpdateWorldTransform(skeleton);
    SkeletonBounds_Update(bounds, skeleton, true);
    if (bounds->polygons.empty()) return false;
    out[0] = bounds->minX;
    out[1] = bounds->minY;
    out[2] = bounds->maxX;
    out[3] = bounds->maxY;
    return true;
}

int32_t CSkeletonInstance::GetBoundsCount() {
    if (!skeleton) return 0;
    Skeleton_UpdateWorldTransform(skeleton);
    SkeletonBounds_Update(bounds, skeleton, true);
    return int32_t(bounds->polygons.size());
}

// The index runs over the polygons that GetBoundsCount counts, with boxes in step for the names.
// On false neither output is written.
bool CSkeletonInstance::GetBounds(int32_t index, std::string* name, std::vector<float>* points) {
    if (!skeleton) return false;
    Skeleton_UpdateWorldTransform(skeleton);
    SkeletonBounds_Update(bounds, skeleton, true);
    if (index < 0 || size_t(index) >= bounds->polygons.size()) return false;
    *name = bounds->boxes[size_t(index)]->name;
    *points = bounds->polygons[size_t(index)];
    return true;
}

// Works on the bounds as they are, so the caller must have updated them. An edge at 10.6 becomes
// 11 and one at 10.4 becomes 10.
bool CSkeletonInstance::GetBoundingBox(int32_t box[4]) {
    if (!bounds || bounds->polygons.empty()) return false;
    box[0] = int32_t(bounds->minX + 0.5f);
    box[1] = int32_t(bounds->minY + 0.5f);
    box[2] = int32_t(bounds->maxX + 0.5f);
    box[3] = int32_t(bounds->maxY + 0.5f);
    return true;
}

// ---- instances ----------------------------------------------------------------------------------

CSkeletonInstance* Instance_GetSkeleton(CInstance* instance) {
    // The skeleton is made when first asked for and kept on the instance until the hook set in
    // Skeleton_InstallInstanceHooks deletes it. Null means that the instance has no usable
    // skeleton sprite.
    if (!instance) return nullptr;
    if (instance->skeleton) return static_cast<CSkeletonInstance*>(instance->skeleton);
    CSprite* sprite = sprite_get(instance->sprite_index);
    if (!sprite || sprite->kind != kSpriteSkeleton || !sprite->skeleton || !sprite->skeleton->IsValid()) return nullptr;
    auto* s = new CSkeletonInstance(sprite->skeleton);
    instance->skeleton = s;
    return s;
}

void Skeleton_InstallInstanceHooks() {
    // Has to run before any skeleton is posed, because it settles the direction of y for the
    // bones.
    Bone_SetYDown(true);
    // The instance keeps its skeleton as an untyped pointer, so deleting and copying it are
    // supplied from here, where the class is known.
    Instance_SetSkeletonHooks([](CInstance* instance) { delete static_cast<CSkeletonInstance*>(instance->skeleton); },
                              [](const CInstance* source) -> void* {
                                  return new CSkeletonInstance(*static_cast<CSkeletonInstance*>(source->skeleton));
                              });
}

// ---- collisions ---------------------------------------------------------------------------------

namespace {

// Poses the instance's skeleton for its frame, position, scales and angle (no events) and takes
// the rounded box of its bounds as the instance's box; false without polygons.
bool PoseForCollision(CInstance* i, CSkeletonInstance* s) {
    // Events raised while posing go to the current instance, so i is made current for the time
    // being and the previous one is put back before any return.
    CInstance* previous = Draw_GetCurrentInstance();
    Draw_SetCurrentInstance(i);
    // A fractional image_index is floored, so 2.9 poses frame 2. Pose remembers the frame, so a
    // later pose of the same frame does not advance the animation again.
    s->Pose(Double_ToInt32(std::floor(double(i->image_index))), i->x, i->y, i->image_xscale, i->image_yscale, i->image_angle, nullptr);
    // Pose returns early when nothing changed, yet bones may have been set directly since, so the
    // transforms and bounds are renewed regardless.
    Skeleton_UpdateWorldTransform(s->skeleton);
    SkeletonBounds_Update(s->bounds, s->skeleton, true);
    Draw_SetCurrentInstance(previous);
    int32_t box[4];
    // Without polygons the instance's old box is left as it was.
    if (!s->GetBoundingBox(box)) return false;
    i->bbox_left = box[0];
    i->bbox_top = box[1];
    i->bbox_right = box[2];
    i->bbox_bottom = box[3];
    return true;
}

// Tests the diagonal and then the four sides. The diagonal can meet a polygon that lies inside the
// rectangle and touches none of its sides.
bool MeetsRectangle(const SkeletonBounds* b, float x1, float y1, float x2, float y2) {
    return SkeletonBounds_IntersectsSegment(b, x1, y1, x2, y2) || SkeletonBounds_IntersectsSegment(b, x1, y1, x2, y1) ||
           SkeletonBounds_IntersectsSegment(b, x2, y1, x2, y2) || SkeletonBounds_IntersectsSegment(b, x2, y2, x1, y2) ||
           SkeletonBounds_IntersectsSegment(b, x1, y2, x1, y1);
}

// Tests whole pixels that lie in both the skeleton's box and the ellipse's rectangle. The corners
// may come in either order; they are sorted and rounded first.
bool MeetsEllipse(const SkeletonBounds* b, const int32_t box[4], float x1, float y1, float x2, float y2) {
    const int32_t left = int32_t(std::lround(std::min(x1, x2))), right = int32_t(std::lround(std::max(x1, x2)));
    const int32_t top = int32_t(std::lround(std::min(y1, y2))), bottom = int32_t(std::lround(std::max(y1, y2)));
    // A flat ellipse is its rectangle.
    if (left == right || top == bottom) return MeetsRectangle(b, x1, y1, x2, y2);
    for (int32_t y = std::max(box[1], top); y <= std::min(box[3], bottom); ++y)
        for (int32_t x = std::max(box[0], left); x <= std::min(box[2], right); ++x)
            if (Ellipse_ContainsPoint(left, top, right, bottom, x, y) && SkeletonBounds_ContainsPoint(b, float(x), float(y)))
                return true;
    return false;
}

// The result says whether this was a skeleton sprite at all; only then is *hit written, and it
// carries the answer. A skeleton without polygons is handled and hits nothing.
bool CollideInstance(CInstance* i, const SkeletonCollisionQuery& q, bool* hit) {
    CSprite* sprite = sprite_get(i->sprite_index);
    if (!sprite || sprite->kind != kSpriteSkeleton) return false;
    *hit = false;
    CSkeletonInstance* s = Instance_GetSkeleton(i);
    if (!s || !PoseForCollision(i, s)) return true;
    const SkeletonBounds* b = s->bounds;
    // Read after PoseForCollision, which has just written these fields for the current pose.
    int32_t box[4] = {i->bbox_left, i->bbox_top, i->bbox_right, i->bbox_bottom};
    // Kind 0 is a point, 1 a rectangle, 2 an ellipse, 3 a line and 4 another instance, which needs
    // q.other set.
    switch (q.kind) {
        case 0: *hit = SkeletonBounds_ContainsPoint(b, q.x1, q.y1) != nullptr; break;
        case 1: *hit = MeetsRectangle(b, q.x1, q.y1, q.x2, q.y2); break;
        case 2: *hit = MeetsEllipse(b, box, q.x1, q.y1, q.x2, q.y2); break;
        case 3: *hit = SkeletonBounds_IntersectsSegment(b, q.x1, q.y1, q.x2, q.y2) != nullptr; break;
        case 4: {
            CInstance* other = q.other;
            CSkeletonInstance* o = Instance_GetSkeleton(other);
            if (o) {
                // The second skeleton is posed too, since its polygons may be from an earlier
                // frame. Without polygons *hit stays false.
                if (!PoseForCollision(other, o)) break;
                for (const std::vector<float>& p : o->bounds->polygons) {
                    const size_t n = p.size() / 2;
                    for (size_t k = 0; k < n && !*hit; ++k) {
                        // Includes the closing edge from the last vertex to the first; each edge
                        // of the other's polygons is tried against this skeleton's.
                        const size_t j = (k + 1) % n;
                        *hit = SkeletonBounds_IntersectsSegment(b, p[k * 2], p[k * 2 + 1], p[j * 2], p[j * 2 + 1]);
                    }
                }
                break;
            }
            // A sprite's box and mask: every pixel of the overlap that both hold.
            const int32_t left = std::max(box[0], other->bbox_left), right = std::min(box[2], other->bbox_right);
            const int32_t top = std::max(box[1], other->bbox_top), bottom = std::min(box[3], other->bbox_bottom);
            for (int32_t y = top; y <= bottom && !*hit; ++y)
                for (int32_t x = left; x <= right && !*hit; ++x)
                    *hit = SkeletonBounds_ContainsPoint(b, float(x), float(y)) &&
                           other->CollisionPoint(float(x), float(y), true);
            break;
        }
        default: break;
    }
    return true;
}

}  // namespace

bool Skeleton_CollideInstance(CInstance* instance, const SkeletonCollisionQuery& query, bool* hit) {
    return CollideInstance(instance, query, hit);
}
