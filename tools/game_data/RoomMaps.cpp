// Build-time tool: writes a picture of each laid-out room, <folder>/<room>.png, so that a reader
// sees the city and the mission rooms without running the game.
//
//     skarrow_room_maps <folder>
#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/game_data/GameLayout.h"
#include "tools/writer/DataWriter.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const std::string& room : GameLayout_Rooms()) {
        RoomLayout layout;
        std::string error;
        if (!GameLayout_Build(room, layout, error)) {
            fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // About a thousand pixels across whatever the room's size.
        const int32_t scale = std::max(1, std::max(layout.width, layout.height) / 1024);
        int32_t width = 0, height = 0;
        const std::vector<uint8_t> rgba = GameLayout_Map(layout, scale, width, height);
        const std::vector<uint8_t> png = Writer::Image_EncodePng(width, height, rgba);
        const std::string path = std::string(argv[1]) + "/" + room + ".png";
        FILE* f = fopen(path.c_str(), "wb");
        if (!f || fwrite(png.data(), 1, png.size(), f) != png.size()) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            if (f) fclose(f);
            return 1;
        }
        fclose(f);
        printf("%s: %zu instances, %zu ground tiles\n", path.c_str(), layout.instances.size(), layout.ground.size());
    }
    return 0;
}
