// Build-time tool: writes the game's data file from the game's tables, with procedural art,
// synthesised sounds and the game's shader programs.
//
//     skarrow_game_data <out.win>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Game/Tables/Table_Resources.h"
#include "Game/Tables/Table_ObjectIds.h"
#include "tools/game_data/GameAudio.h"
#include "tools/game_data/GameDataBuild.h"
#include "tools/game_data/GameLayout.h"
#include "tools/game_data/GameMenuArt.h"
#include "tools/game_data/GameShaders.h"
#include "tools/writer/DataWriter.h"

namespace {

using game::ArtKind;

struct Rgba {
    uint8_t r, g, b, a;
};

// The field colour of each splash image, by sprite index; anything else is grey.
Rgba SplashColour(int32_t sprite) {
    switch (sprite) {
        case 769: return {200, 40, 40, 255};   // spr_Splash1
        case 770: return {40, 70, 220, 255};   // spr_Splash2
        case 771: return {40, 200, 60, 255};   // spr_Splash3
        default: return {128, 128, 128, 255};
    }
}

// One frame of a sprite: a shape and colour family by kind, moving with the frame number so that
// animations show.
std::vector<uint8_t> DrawFrame(const game::SpriteRecord& s, int frame) {
    if (s.kind == ArtKind::Comic) {
        const size_t name = strlen(s.name);
        return GameData_ComicPanel(s.width, s.height, frame, name > 2 && strcmp(s.name + name - 2, "_2") == 0, false);
    }
    if (s.kind == ArtKind::Menu) return GameData_MenuSpriteArt(s, frame);
    std::vector<uint8_t> px(size_t(s.width) * size_t(s.height) * 4, 0);
    auto put = [&](int x, int y, Rgba c) {
        uint8_t* p = &px[(size_t(y) * size_t(s.width) + size_t(x)) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    };
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const bool edge = x == 0 || y == 0 || x == s.width - 1 || y == s.height - 1;
            switch (s.kind) {
                case ArtKind::Splash: {
                    // A field in the image's own colour (red, blue and green for the first,
                    // animated and last image) with a lit disc that travels across it frame by
                    // frame: the colour tells the images apart on screen at any brightness.
                    const double cx = s.width * (0.3 + 0.08 * frame), cy = s.height * 0.5;
                    const double d = std::hypot(x - cx, y - cy) / (s.height * 0.3);
                    const double light = d < 1 ? 0.5 * (1 - d * d) : 0;
                    const Rgba base = SplashColour(s.index);
                    auto lit = [light](uint8_t c) { return uint8_t(c + (255 - c) * light); };
                    put(x, y, Rgba{lit(base.r), lit(base.g), lit(base.b), 255});
                    break;
                }
                case ArtKind::Interface:
                    // A light outline with a cross through the origin.
                    if (edge || x == s.xOrigin || y == s.yOrigin) put(x, y, {240, 240, 240, 255});
                    break;
                case ArtKind::Vehicle: {
                    // A car seen from above about the sprite's origin: the quarters fill their
                    // corner of the body and darken with each damage frame, the door opens on the
                    // left side frame by frame, and the mask's second frame is the burnt wreck.
                    const std::string name = s.name;
                    const double scale = s.width > 500 || (s.width == 300) ? 1.2 : 1.0;
                    const double dx = x - s.xOrigin, dy = y - s.yOrigin;
                    const bool inBody = std::fabs(dx) < 165 * scale && std::fabs(dy) < 70 * scale;
                    if (name.find("Door") != std::string::npos) {
                        if (frame > 0 && dx > -60 * scale && dx < 0 && dy < -70 * scale && dy > -(70 + frame * 6) * scale)
                            put(x, y, {40, 40, 50, 255});
                    } else if (name.find("Mask") != std::string::npos) {
                        if (frame == 1 && inBody) put(x, y, {50, 45, 40, 255});
                    } else if (inBody) {
                        const bool glass = std::fabs(dx - 40 * scale) < 25 * scale && std::fabs(dy) < 55 * scale;
                        const uint8_t shade = uint8_t(200 - frame * 40);
                        if (glass) put(x, y, {90, 120, 150, 255});
                        else put(x, y, {shade, uint8_t(shade / 4), uint8_t(shade / 5), 255});
                    }
                    break;
                }
                case ArtKind::Effect: {
                    // A soft blob that grows with the frame, so particle animations show.
                    const double r = 0.5 + 0.12 * frame;
                    const double d = std::hypot((x + 0.5) / s.width - 0.5, (y + 0.5) / s.height - 0.5) / r * 2;
                    if (d < 1) put(x, y, {255, 255, 255, uint8_t(255 * (1 - d * d))});
                    break;
                }
                case ArtKind::Controller:
                    if (edge) put(x, y, {255, 0, 255, 255});
                    break;
                case ArtKind::Menu:
                case ArtKind::Placeholder:
                    put(x, y, {128, 128, 128, 255});
                    break;
                case ArtKind::Comic:
                    break;
                case ArtKind::Walker: {
                    // Seen from above: a head over the origin and shoulders that swing with the frame.
                    const double dx = x - s.xOrigin, dy = y - s.yOrigin;
                    const double swing = std::sin(frame * 0.314) * s.height * 0.15;
                    const bool head = std::hypot(dx, dy) < s.width * 0.12;
                    const bool arm = std::fabs(dy) < s.height * 0.3 && std::fabs(dx - swing * dy / (s.height * 0.3)) < s.width * 0.06;
                    if (head) put(x, y, {60, 40, 30, 255});
                    else if (arm) put(x, y, {70, 90, 140, 255});
                    break;
                }
            }
        }
    }
    return px;
}

// The game's data file; the files of audio groups 1 and up go into groups.
std::vector<uint8_t> BuildGame(std::vector<std::unique_ptr<Writer::CGameDataWriter>>& groups) {
    for (int32_t i = 0; i < game::kAudioGroupCount; ++i) groups.push_back(std::make_unique<Writer::CGameDataWriter>());
    Writer::CGameDataWriter file;
    Writer::GameHeader& header = file.Header();
    header.fileName = "skarrow";
    header.projectName = "skarrow";
    header.displayName = "Skarrow";
    header.windowWidth = 1920;
    header.windowHeight = 1080;
    Writer::GameOptions& options = file.Options();
    options.constants = {{"@@SleepMargin", "15"}, {"@@DrawColour", "4294967295"}};
    file.Languages();
    file.AddChunk("DAFL");
    file.AddChunk("CODE");
    file.AddChunk("VARI");
    file.AddChunk("FUNC");

    GameData_AddSprites(file, DrawFrame);

    // Audio groups and sounds: the data of the default group's sounds in the file's AUDO chunk,
    // that of the other groups in the group files beside the program.
    for (int32_t i = 0; i < game::kAudioGroupCount; ++i) file.AudioGroups().Add(game::kAudioGroups[i]);
    auto addSound = [&](const std::string& name, const game::SoundRecord& s) {
        Writer::Sound& sound = file.Sounds().Add(name);
        sound.group = s.group;
        if (s.music) {
            // Music stays compressed in memory and is decoded as it plays.
            sound.flags = 102;
            sound.fileType = ".ogg";
            sound.fileName = name + ".ogg";
        }
        Writer::CRecordList<Writer::AudioData>& audio = s.group == 0 ? file.Audio() : groups[size_t(s.group)]->Audio();
        sound.audioIndex = audio.Count();
        audio.Add().bytes = GameData_SynthesiseSound(s);
    };
    int32_t next = 0;
    for (const game::SoundRecord* record : GameData_InIndexOrder(game::kSounds, game::kSoundCount)) {
        const game::SoundRecord& s = *record;
        for (; next < s.index; ++next) addSound("snd_Unnamed" + std::to_string(next), {next, "", 1, false});
        addSound(s.name, s);
        ++next;
    }

    GameData_AddPaths(file);
    GameData_AddShaders(file);

    GameData_AddBackgrounds(file);
    if (!GameData_AddFonts(file)) return {};
    GameData_AddObjects(file);
    for (int32_t i = 0; i < game::kRoomCount; ++i) GameData_AddRoom(file, game::kRooms[i]);
    for (int32_t i = 0; i < game::kRoomInstanceCount; ++i) {
        const game::RoomInstanceRecord& r = game::kRoomInstances[i];
        file.Rooms()[size_t(r.room)].AddInstance(r.object, r.x, r.y);
    }
    // The play rooms' layouts after the table's own instances: streets, buildings, walls and
    // everything that stands in them.
    std::string error;
    if (!GameLayout_AddRooms(file, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return {};
    }
    return file.Build();
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s <out.win> <folder for audiogroupN.dat and Comics/>\n", argv[0]);
        return 2;
    }
    std::vector<std::unique_ptr<Writer::CGameDataWriter>> groups;
    const std::vector<uint8_t> game = BuildGame(groups);
    if (game.empty()) return 1;
    if (!Write(argv[1], game)) {
        fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    // The comic pages of the one other language the build ships, beside the program.
    if (!GameData_WriteComics(argv[2])) {
        fprintf(stderr, "cannot write the comic pages under %s\n", argv[2]);
        return 1;
    }
    for (size_t i = 1; i < groups.size(); ++i) {
        const std::string path = std::string(argv[2]) + "/audiogroup" + std::to_string(i) + ".dat";
        if (!Write(path, groups[i]->Build())) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
