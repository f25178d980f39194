// One physics frame of a world full of circle bodies bouncing in a walled 1280x720 box with zero
// gravity: the world's update at speed 60 (one engine step of 1/60 s) with the instances' positions
// written back. Radius 4 px, 30 px a metre, density 1, restitution 1, friction 0, linear damping
// 0.1, velocities up to 200 px/s from a Park-Miller generator, placed on a grid without overlaps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Files/Object/Instance_Class.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Physics/Physics_Main.h"

namespace {

constexpr float kWidth = 1280, kHeight = 720, kRadius = 4, kSpeed = 200;
constexpr float kScale = 1.0f / 30.0f;

struct Box {
    CPhysicsWorld world{kScale, 60};
    std::vector<CInstance*> instances;
    CInstance walls{0, 0, 1, 0, false};

    explicit Box(int32_t n) {
        Instance_SetPhysicsRelease(Physics_ReleaseInstanceBody);  // instances free their bodies when they go
        world.SetGravity(0, 0);
        CPhysicsFixture chain(0);
        chain.SetChainShape(true);
        // Box2D 2.4's chain edges collide on one side only: this order keeps the bodies inside.
        const float corners[4][2] = {{0, 0}, {0, kHeight}, {kWidth, kHeight}, {kWidth, 0}};
        for (const auto& c : corners) chain.AddPoint(c[0] * kScale, c[1] * kScale);
        chain.filter.group = 1;
        world.BindFixture(&chain, &walls, 0, 0);

        CPhysicsFixture circle(0);
        circle.SetCircleShape(kRadius * kScale);
        circle.density = 1;
        circle.restitution = 1;
        circle.friction = 0;
        circle.linearDamping = 0.1f;
        circle.filter.group = 1;  // as the game's objects collide: through a shared group
        double seed = 12345;
        auto rnd = [&seed] {
            seed = std::fmod(seed * 16807, 2147483647);
            return seed / 2147483647;
        };
        const auto cols = int32_t(std::ceil(std::sqrt(double(n) * kWidth / kHeight)));
        const int32_t rows = (n + cols - 1) / cols;
        const float dx = kWidth / float(cols), dy = kHeight / float(rows);
        for (int32_t i = 0; i < n; ++i) {
            auto* instance = new CInstance((float(i % cols) + 0.5f) * dx, (float(i / cols) + 0.5f) * dy, 2 + i, 0, false);
            world.BindFixture(&circle, instance, 0, 0);
            const auto vx = float((rnd() * 2 - 1) * kSpeed), vy = float((rnd() * 2 - 1) * kSpeed);
            Physics_ObjectOf(instance)->SetLinearVelocity(vx * kScale, vy * kScale);
            instances.push_back(instance);
        }
    }
    ~Box() {
        for (CInstance* i : instances) delete i;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Box box(int32_t(state.range(0)));
    box.world.iterations = int32_t(state.range(1));
    for (int frame = 0; frame < 60; ++frame) box.world.Update(60, false);  // warm-up, as the peer
    for (auto _ : state) box.world.Update(60, false);
    state.counters["contacts"] = double(box.world.world.GetContactCount());
    int32_t outside = 0, awake = 0;
    for (CInstance* i : box.instances) {
        outside += i->x < 0 || i->y < 0 || i->x > kWidth || i->y > kHeight;
        awake += Physics_ObjectOf(i)->body->IsAwake();
    }
    state.counters["outside"] = outside;
    state.counters["awake"] = awake;
}

// The same box in a bare engine world with the peer's iterations (8 velocity, 3 position), no
// runner code at all: what the engine alone costs, to set our own layer against.
void BM_EngineAlone(benchmark::State& state) {
    const auto n = int32_t(state.range(0));
    b2World world(b2Vec2(0, 0));
    b2BodyDef wallDef;
    b2Body* walls = world.CreateBody(&wallDef);
    const b2Vec2 corners[4] = {{0, 0}, {0, kHeight * kScale}, {kWidth * kScale, kHeight * kScale}, {kWidth * kScale, 0}};
    b2ChainShape chain;
    chain.CreateLoop(corners, 4);
    walls->CreateFixture(&chain, 0);
    b2CircleShape circle;
    circle.m_radius = kRadius * kScale;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1;
    fd.restitution = 1;
    fd.friction = 0;
    double seed = 12345;
    auto rnd = [&seed] {
        seed = std::fmod(seed * 16807, 2147483647);
        return seed / 2147483647;
    };
    const auto cols = int32_t(std::ceil(std::sqrt(double(n) * kWidth / kHeight)));
    const int32_t rows = (n + cols - 1) / cols;
    const float dx = kWidth / float(cols), dy = kHeight / float(rows);
    for (int32_t i = 0; i < n; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = b2Vec2((float(i % cols) + 0.5f) * dx * kScale, (float(i / cols) + 0.5f) * dy * kScale);
        bd.linearDamping = 0.1f;
        b2Body* b = world.CreateBody(&bd);
        b->CreateFixture(&fd);
        const auto vx = float((rnd() * 2 - 1) * kSpeed), vy = float((rnd() * 2 - 1) * kSpeed);
        b->SetLinearVelocity(b2Vec2(vx * kScale, vy * kScale));
    }
    for (int frame = 0; frame < 60; ++frame) world.Step(1.0f / 60.0f, 8, 3);
    for (auto _ : state) world.Step(1.0f / 60.0f, 8, 3);
    state.counters["contacts"] = double(world.GetContactCount());
}

}  // namespace

// The world's own 10 iterations, and 3 (the peer runs 8 velocity and 3 position iterations; ours
// takes one count for both).
BENCHMARK(BM_PhysicsStep)->Args({1000, 10})->Args({5000, 10})->Args({1000, 3})->Args({5000, 3})->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAlone)->Arg(1000)->Arg(5000)->Iterations(600)->Unit(benchmark::kMillisecond);
