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
#include "tools/game_data/GameArt.h"
#include "tools/game_data/GameAudio.h"
#include "tools/game_data/GameDataBuild.h"
#include "tools/game_data/GameLayout.h"
#include "tools/game_data/GameMenuArt.h"
#include "tools/game_data/GameShaders.h"
#include "tools/writer/DataWriter.h"

namespace {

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

    // Sprites, backgrounds and fonts share the packer's pages by group.
    std::unique_ptr<Writer::CTexturePacker> packer = GameData_NewPacker(file);
    GameData_AddSprites(file, GameData_SpriteArt, true, packer.get());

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
    GameData_AddScripts(file);
    GameData_AddShaders(file);
    GameData_AddTimelines(file);

    GameData_AddBackgrounds(file, true, packer.get());
    if (!GameData_AddFonts(file, packer.get())) return {};
    packer->Finish();
    GameData_AddObjects(file);
    for (int32_t i = 0; i < game::kRoomCount; ++i) GameData_AddRoom(file, game::kRooms[i]);
    for (int32_t i = 0; i < game::kRoomInstanceCount; ++i) GameData_AddInstance(file, game::kRoomInstances[i]);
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
