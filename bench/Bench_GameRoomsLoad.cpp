// Loading the rooms of the embedded game data file: the room chunk, with the city's thousands of
// placed instances and ground tiles, read into the runner's room records as the start-up does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Header.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Main.h"

extern "C" const uint8_t kGameData[];
extern "C" const uint8_t kGameDataEnd[];

namespace {

void BM_GameRoomsLoad(benchmark::State& state) {
    std::vector<uint8_t> bytes(kGameData, kGameDataEnd);
    GameData_Set(bytes.data(), uint32_t(bytes.size()));
    GameChunk header{}, objects{}, rooms{};
    for (uint32_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t size = Read_U32LE(&bytes[at + 4]);
        const GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
        const std::string tag(reinterpret_cast<const char*>(&bytes[at]), 4);
        if (tag == "GEN8") {
            // The data version (the header's second byte) decides the room records' layout.
            Header_SetDataVersion(bytes[at + 9]);
            header = chunk;
        }
        if (tag == "OBJT") objects = chunk;
        if (tag == "ROOM") rooms = chunk;
        at += 8 + size;
    }
    if (!Object_Load(objects)) state.SkipWithError("the objects do not load");
    for (auto _ : state) {
        if (!Room_LoadOrder(header) || !Room_Load(rooms)) {
            state.SkipWithError("the rooms do not load");
            break;
        }
        state.PauseTiming();
        Room_Free();
        state.ResumeTiming();
    }
    Object_FreeAll();
}
BENCHMARK(BM_GameRoomsLoad)->Unit(benchmark::kMillisecond);

}  // namespace
