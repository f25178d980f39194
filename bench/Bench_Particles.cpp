// One frame of a particle system holding 10,000 or 100,000 live particles: the update alone
// (ageing, moving with gravity and wiggles, colour and alpha over the life), and the update with
// the drawing of every particle as a shape into the off-screen device, read back so that the
// software renderer's work is counted. Particles live longer than the run, so the count holds.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Files/Base/Common.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics_API/Image_Builtin.h"
#include "Files/Particle/Particle_Main.h"
#include "Platform/Host.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;

// A system of n particles spread over the window, of a type that uses every moving part.
int32_t MakeSystem(int32_t n) {
    Particle_Init();
    Random_SetSeed(1);
    const int32_t type = ParticleType_Create();
    ParticleType_SetShape(type, 1);
    ParticleType_SetSize(type, 0.1f, 0.2f, 0.0001f, 0.02f);
    ParticleType_SetSpeed(type, 0.5f, 2, 0, 0.5f);
    ParticleType_SetDirection(type, 0, 360, 1, 10);
    ParticleType_SetGravity(type, 0.01f, 270);
    ParticleType_SetOrientation(type, 0, 360, 2, 5, false);
    ParticleType_SetColour2(type, 0x0080FF, 0xFF8000);
    ParticleType_SetAlpha3(type, 1, 0.6f, 0.2f);
    ParticleType_SetLife(type, 1000000, 2000000);
    const int32_t system = ParticleSystem_Create(-1, true);
    for (int32_t k = 0; k < n; ++k)
        ParticleSystem_CreateParticles(system, float(Random_Real(kWidth)), float(Random_Real(kHeight)), type, 1);
    return system;
}

void BM_ParticleUpdate(benchmark::State& state) {
    const auto n = int32_t(state.range(0));
    const int32_t system = MakeSystem(n);
    for (auto _ : state) ParticleSystem_Update(system);
    state.counters["live"] = ParticleSystem_CountParticles(system);
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    Particle_Init();
}
BENCHMARK(BM_ParticleUpdate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParticleUpdateAndDraw(benchmark::State& state) {
    WindowGameSettings settings;
    settings.caption = "Particle bench";
    Window_SetGameSettings(settings);
    Window_Create(kWidth, kHeight);
    if (!Window_GetHandle() || !GR_D3D_Init(Window_GetHandle(), kWidth, kHeight, 0)) {
        state.SkipWithError("no graphics device");
        return;
    }
    EmbeddedImage_SetTable(EmbeddedImage_BuiltinTable());
    Particle_InitShapeTextures();
    const auto n = int32_t(state.range(0));
    const int32_t system = MakeSystem(n);
    uint32_t pixel = 0;
    Graphics_BeginFrame();
    for (auto _ : state) {
        Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
        ParticleSystem_Update(system);
        ParticleSystem_Draw(system);
        batch_flush();
        Graphics_GetDevice()->ReadPixels(0, 0, 1, 1, &pixel);
    }
    Graphics_EndFrame(false);
    state.counters["live"] = ParticleSystem_CountParticles(system);
    Particle_Free();
    Graphics_Shutdown();
    Window_Destroy(Window_GetHandle());
    Host_Shutdown();
}
BENCHMARK(BM_ParticleUpdateAndDraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
