// libFuzzer target: a skeleton's atlas text and JSON description (the input is the atlas, a NUL
// byte, then the description), read, posed with every animation over two tracks with a mix,
// and its bounding polygons updated and tested.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Files/Sprite/Skeleton/Skeleton_Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    // The first NUL splits the input. Without one the whole input is the atlas text, and the
    // description read below is an empty string of length 0.
    const auto* split = static_cast<const char*>(memchr(text, 0, size));
    const size_t atlasLength = split ? size_t(split - text) : size;
    std::string error;
    skel::Atlas* atlas = skel::Atlas_Create(text, atlasLength, "", skel::AtlasHost{}, &error);
    if (!atlas) return 0;
    skel::SkeletonJson* json = skel::SkeletonJson_Create(atlas);
    // Leaves out the NUL itself: 10 bytes with the NUL at index 4 give an atlas of 4 bytes and a
    // description of 5.
    const size_t rest = split ? size - atlasLength - 1 : 0;
    skel::SkeletonData* skeletonData = skel::SkeletonJson_ReadSkeletonData(json, split ? split + 1 : "", rest);
    if (skeletonData) {
        skel::Skeleton* skeleton = skel::Skeleton_Create(skeletonData);
        skel::AnimationStateData* stateData = skel::AnimationStateData_Create(skeletonData);
        skel::AnimationState* state = skel::AnimationState_Create(stateData);
        skel::SkeletonBounds* bounds = skel::SkeletonBounds_Create();
        // Each skin is put on in turn, so the animations below run with the last one. The skeleton
        // data owns the skins and must outlive the skeleton.
        for (size_t s = 0; s < skeletonData->skins.size(); ++s) {
            skel::Skeleton_SetSkin(skeleton, skeletonData->skins[s].get());
            skel::Skeleton_SetSlotsToSetupPose(skeleton);
        }
        const auto& animations = skeletonData->animations;
        for (size_t a = 0; a < animations.size(); ++a) {
            if (a > 0) skel::AnimationStateData_SetMixByName(stateData, animations[a - 1]->name.c_str(),
                                                             animations[a]->name.c_str(), 0.2f);
            skel::AnimationState_SetAnimation(state, int32_t(a % 2), animations[a].get(), true);
            // The negative step takes time backwards between forward ones: the running total goes
            // 0.1, 0.45, 0.25, 1.95. Within a step the order matters, since the bounds are built
            // from the bone transforms that the applied pose produces.
            for (float step : {0.1f, 0.35f, -0.2f, 1.7f}) {
                skel::AnimationState_Update(state, step);
                skel::AnimationState_Apply(state, skeleton);
                skel::Skeleton_UpdateWorldTransform(skeleton);
                skel::SkeletonBounds_Update(bounds, skeleton, true);
                skel::SkeletonBounds_ContainsPoint(bounds, 1, 2);
                skel::SkeletonBounds_IntersectsSegment(bounds, -5, -5, 5, 5);
            }
        }
        // With fewer than two animations nothing was ever set on track 1, so this also covers
        // clearing an unused track.
        skel::AnimationState_ClearTrack(state, 1);
        // Freed in reverse order of dependence: the state was made from its state data, and that
        // and the skeleton from the skeleton data.
        skel::SkeletonBounds_Dispose(bounds);
        skel::AnimationState_Dispose(state);
        skel::AnimationStateData_Dispose(stateData);
        skel::Skeleton_Dispose(skeleton);
        skel::SkeletonData_Dispose(skeletonData);
    }
    // Reached with or without skeleton data. The reader was made from the atlas, so it goes first.
    skel::SkeletonJson_Dispose(json);
    skel::Atlas_Dispose(atlas);
    return 0;
}
