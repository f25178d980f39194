// Skeleton sprites: a sprite whose frames come from a skeletal animation. CSkeletonSprite holds
// the sprite's shared skeleton data and atlas; CSkeletonInstance is one posed skeleton (per
// instance, or for one draw) with its animation tracks, skin, run-time attachments and bounding
// polygons. The skeleton runtime itself is Files/Sprite/Skeleton.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CInstance;
struct SkeletonCollisionQuery;

namespace skel {
struct Atlas;
struct Attachment;
struct SkeletonJson;
struct SkeletonData;
struct Skeleton;
struct SkeletonBounds;
struct Animation;
struct AnimationState;
struct AnimationStateData;
}  // namespace skel

// The key both embedded texts are scrambled with at their first byte.
constexpr uint8_t kSkeletonScrambleSeed = 0x5B;
// byte <- byte - k, k <- k x (k + 1), both modulo 256, from the seed.
void Skeleton_Unscramble(uint8_t* text, size_t length);
void Skeleton_Scramble(uint8_t* text, size_t length);

class CSkeletonInstance;

class CSkeletonSprite {
public:
    // From the data file's payload: description, atlas text and page PNG (w1, w2, w3 bytes),
    // the page's size. The texts are unscrambled in a copy of their own.
    CSkeletonSprite(const uint8_t* data, int32_t descriptionLength, int32_t atlasLength, int32_t imageLength,
                    int32_t pageWidth, int32_t pageHeight);
    // From "<folder><base>.json" and "<folder><base>.atlas" beside the named file.
    explicit CSkeletonSprite(const char* path);
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    bool IsValid() const { return m_json && m_data && m_atlas; }
    skel::SkeletonData* Data() const { return m_data; }
    const std::string& Error() const { return m_error; }

    void Draw(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawAnimation(const char* animation, const char* skin, int32_t frame, float x, float y, float xscale,
                       float yscale, float angle, uint32_t colour, float alpha, CInstance* instance);
    void DrawAnimationTime(const char* animation, const char* skin, float time, float x, float y, float xscale,
                           float yscale, float angle, uint32_t colour, float alpha);
    void DrawInstanceCopy(CSkeletonInstance* source, const char* animation, const char* skin, int32_t frame, float x,
                          float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawCollision(const char* animation, int32_t frame, float x, float y, float xscale, float yscale,
                       float angle);
    static void DrawBounds(const skel::SkeletonBounds* bounds);
    void DrawSlots(const CSkeletonInstance& instance, uint32_t colour, float alpha) const;

    void ListAnimations(int32_t list) const;
    void ListSkins(int32_t list) const;
    void ListSlots(int32_t list) const;

private:
    void Load(const char* description, size_t descriptionLength, const char* atlas, size_t atlasLength,
              const char* folder);

    skel::SkeletonJson* m_json = nullptr;
    skel::SkeletonData* m_data = nullptr;
    skel::Atlas* m_atlas = nullptr;
    const uint8_t* m_image = nullptr;
    int32_t m_imageLength = 0, m_pageWidth = 0, m_pageHeight = 0;
    std::string m_error;
};

class CSkeletonInstance {
public:
    explicit CSkeletonInstance(const CSkeletonSprite* sprite);
    // A copy of another instance's skeleton: its animation, skin, attachments, mixes and pose.
    explicit CSkeletonInstance(const CSkeletonInstance& source);
    ~CSkeletonInstance() { Free(); }
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    void Init(skel::SkeletonData* data);
    void Free();

    // Posing for an engine frame; with an instance its update event (other 58) runs.
    void Pose(int32_t frame, float x, float y, float xscale, float yscale, float angle, CInstance* instance);

    int32_t GetFrameCount(int32_t track) const;
    double GetFrame(int32_t track) const;
    void SetFrame(int32_t track, double frame);
    void SetAnimation(const char* name);
    void SetAnimationOnTrack(const char* name, int32_t track);
    const char* GetAnimation(int32_t track) const;
    void ClearTrack(int32_t track);
    bool Mix(const char* from, const char* to, float duration);
    float GetDuration(const char* name) const;
    int32_t GetFrames(const char* name) const;
    void SetSkin(const char* name);
    const char* GetSkin() const;
    void SetAttachment(const char* slot, const char* name, bool runTimeOnly);
    const char* HasAttachment(const char* slot, const char* name) const;
    const char* GetAttachment(const char* slot) const;
    bool CreateAttachment(const char* name, int32_t sprite, int32_t subimage, float xorigin, float yorigin,
                          float xscale, float yscale, float rotation);
    bool BoneDataGet(const char* bone, int32_t map) const;
    bool BoneDataSet(const char* bone, int32_t map);
    bool BoneStateGet(const char* bone, int32_t map);
    bool BoneStateSet(const char* bone, int32_t map);
    bool GetMinMax(float out[4]);
    int32_t GetBoundsCount();
    // The polygon's name and points; false outside the polygons.
    bool GetBounds(int32_t index, std::string* name, std::vector<float>* points);
    // {left, top, right, bottom} of the bounds' box, rounded; false without polygons.
    bool GetBoundingBox(int32_t box[4]);

    int32_t frame = 0;
    bool drawCollision = false;
    bool dirty = false;
    float rootScaleX = 1, rootScaleY = 1;
    std::vector<skel::Attachment*> attachments;
    std::vector<skel::Atlas*> attachmentAtlases;
    int32_t attachmentCount = 0;
    skel::Skeleton* skeleton = nullptr;
    skel::SkeletonBounds* bounds = nullptr;
    skel::Animation* animation = nullptr;
    skel::AnimationState* state = nullptr;
    skel::AnimationStateData* stateData = nullptr;
    skel::SkeletonData* data = nullptr;

private:
    double Fps() const;
};

// The instance's skeleton, made on first use when its sprite is a skeleton sprite; null otherwise.
CSkeletonInstance* Instance_GetSkeleton(CInstance* instance);
// Installs how instances free and copy their skeletons.
void Skeleton_InstallInstanceHooks();
// The map of the skeleton event running now (event_data), -1 outside one.
int32_t Skeleton_EventDataMap();
// The collision tests of an instance that shows a skeleton sprite (Object_SpriteLookup.h).
bool Skeleton_CollideInstance(CInstance* instance, const SkeletonCollisionQuery& query, bool* hit);
