// A writer-made game data file loaded as the chunk readers see it: the bytes become the loaded
// data and any chunk can be handed to its reader.
#pragma once

#include <cstring>
#include <string_view>
#include <vector>

#include "Files/Base/GameData.h"
#include "tools/writer/DataWriter.h"

namespace testsupport {

class LoadedGameFile {
public:
    explicit LoadedGameFile(Writer::CGameDataWriter& file) : m_file(file), m_bytes(file.Build()) {
        GameData_Set(m_bytes.data(), uint32_t(m_bytes.size()));
        GameData_ClearFailure();
    }
    ~LoadedGameFile() { GameData_Set(nullptr, 0); }
    LoadedGameFile(const LoadedGameFile&) = delete;
    LoadedGameFile& operator=(const LoadedGameFile&) = delete;

    GameChunk Chunk(std::string_view tag) {
        const uint32_t at = m_file.ChunkOffset(tag);
        uint32_t size = 0;
        memcpy(&size, m_bytes.data() + at + 4, 4);
        return GameChunk{Read_U32LE(m_bytes.data() + at), m_bytes.data() + at + 8, size, at + 8};
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    Writer::CGameDataWriter& m_file;
    std::vector<uint8_t> m_bytes;
};

}  // namespace testsupport
