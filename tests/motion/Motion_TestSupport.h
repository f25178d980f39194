// Helpers of the motion and collision tests: a sprite table of the test's own (boxes, origins,
// frame counts, precise flags and an optional mask shape), a room of instances, and calls of
// built-ins with a self instance.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>

#include "Files/Code/Code_Function.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Collision.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"

namespace mtest {

// Sprites by index. A precise sprite's mask is the disc inscribed in its frame unless a test
// installs another answer.
class FakeSprites {
public:
    FakeSprites() {
        Self() = this;
        Sprite_SetFrameCountLookup([](int32_t index) {
            auto it = Self()->sprites.find(index);
            return it == Self()->sprites.end() ? -1 : it->second.frameCount;
        });
        SpriteCollisionSource source;
        source.info = [](int32_t index, SpriteCollisionInfo* out) {
            auto it = Self()->sprites.find(index);
            if (it == Self()->sprites.end()) return false;
            *out = it->second;
            return true;
        };
        source.point = [](const SpriteMaskPlacement& m, int32_t px, int32_t py) {
            ++Self()->preciseTests;
            Self()->lastPlacement = m;
            return Self()->DiscHolds(m, px, py);
        };
        source.rectangle = [](const SpriteMaskPlacement& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            ++Self()->preciseTests;
            Self()->lastPlacement = m;
            for (int32_t x = x1; x <= x2; ++x)
                for (int32_t y = y1; y <= y2; ++y)
                    if (Self()->DiscHolds(m, x, y)) return true;
            return false;
        };
        source.collide = [](const SpriteMaskPlacement& a, const SpriteMaskPlacement& b) {
            ++Self()->preciseTests;
            Self()->lastPlacement = a;
            Self()->otherPlacement = b;
            return Self()->collideAnswer;
        };
        Sprite_SetCollisionSource(source);
    }
    ~FakeSprites() {
        Sprite_SetFrameCountLookup(nullptr);
        Sprite_SetCollisionSource(SpriteCollisionSource{});
        Self() = nullptr;
    }

    // A sprite whose mask box is the whole frame.
    int32_t Add(int32_t index, int32_t width, int32_t height, int32_t xorigin = 0, int32_t yorigin = 0,
                bool precise = false, int32_t frames = 1) {
        SpriteCollisionInfo info;
        info.left = 0;
        info.top = 0;
        info.right = width - 1;
        info.bottom = height - 1;
        info.xorigin = xorigin;
        info.yorigin = yorigin;
        info.width = width;
        info.height = height;
        info.frameCount = frames;
        info.precise = precise;
        sprites[index] = info;
        return index;
    }

    // The disc inscribed in the frame placed at the mask's position (scale 1, no angle).
    bool DiscHolds(const SpriteMaskPlacement& m, int32_t px, int32_t py) const {
        const SpriteCollisionInfo& s = sprites.at(m.sprite);
        const double cx = m.x - s.xorigin + s.width / 2.0, cy = m.y - s.yorigin + s.height / 2.0;
        const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
        return dx * dx + dy * dy <= (s.width / 2.0) * (s.width / 2.0);
    }

    std::map<int32_t, SpriteCollisionInfo> sprites;
    int32_t preciseTests = 0;
    bool collideAnswer = true;
    SpriteMaskPlacement lastPlacement{};
    SpriteMaskPlacement otherPlacement{};

private:
    static FakeSprites*& Self() {
        static FakeSprites* self = nullptr;
        return self;
    }
};

using fntest::CallAs;

// A room with the sprite table; the collision tree when the test asks for it.
class MotionWorld : public test::InstanceWorld {
public:
    explicit MotionWorld(bool tree = true, bool rounding = false) {
        // The tree lives for the process; each test starts without one.
        Collision_Free();
        Option_SetFlags((tree ? kOptionCollisionTree : 0u) | (rounding ? kOptionBoxRounding : 0u));
    }
    ~MotionWorld() {
        delete room;
        room = nullptr;
        Room_SetCurrent(nullptr);
        Collision_Free();
    }

    CInstance* Make(int32_t object, float x, float y) { return room->CreateInstance(x, y, object); }

    FakeSprites sprites;
};

}  // namespace mtest
