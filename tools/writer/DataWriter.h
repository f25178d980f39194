// Game data file writer: collects records and writes a complete IFF file ("FORM" container).
//
// Used by tests (to build the files the chunk readers load) and by the build (the default game).
// The layouts follow the file format as documented for each chunk, independently of the readers,
// so a round trip through a reader catches a field that either side reads wrongly.
//
//     Writer::CGameDataWriter file;
//     file.Header().version = 16;
//     Writer::Object& player = file.Objects().Add("obj_player");
//     player.AddEvent(0, 0, 12);                       // create event runs code index 12
//     Writer::Room& room = file.Rooms().Add("rm_start");
//     room.AddInstance(0, 64, 32);
//     std::vector<uint8_t> bytes = file.Build();
//
// Only the chunks the caller touched are written (an accessor such as Objects() counts as a
// touch), in the file's chunk order. Strings are pooled into STRG; references between records
// are patched once the file is laid out. Invalid input throws std::invalid_argument: from Build
// for a reference to a record that does not exist or a mask of the wrong size, at once for a tag
// that is not four characters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/writer/DataWriterRecords.h"

namespace Writer {

struct BuildState;

// A label marks a place in the file; references to it are patched when the file is complete.
struct Label {
    uint32_t id = 0;
};

// Writes one chunk's payload; handed to custom chunks and used for every built-in chunk.
class CChunkWriter {
public:
    CChunkWriter(BuildState& state, uint32_t payloadStart);

    uint32_t Position() const;    // bytes written into this payload so far
    uint32_t FileOffset() const;  // offset of the next byte, counted from "FORM"

    void U8(uint8_t value);
    void U16(uint16_t value);
    void I16(int16_t value);
    void U32(uint32_t value);
    void I32(int32_t value);
    void U64(uint64_t value);
    void F32(float value);
    void Bytes(const void* bytes, size_t count);
    void Bytes(const std::vector<uint8_t>& bytes) { Bytes(bytes.data(), bytes.size()); }
    // A large payload that holds no references or strings (an image, a sound): the first pass,
    // which only gathers the string pool, leaves it out.
    void Blob(const std::vector<uint8_t>& bytes);
    void Zeros(size_t count);
    void Align(uint32_t multiple);  // pads with zeros to a multiple of the file offset
    void PatchU32(uint32_t position, uint32_t value);  // position within this payload

    void String(const Text& text);  // a string reference; the text goes into STRG
    Label NewLabel();
    void Bind(Label label);         // the label now marks the next byte
    void Ref(Label label);          // a reference to the label
    void EntryRef(int32_t entry);   // a reference to a TPAG entry by index (-1 = 0)

private:
    BuildState& m_state;
    uint32_t m_start;
};

class CGameDataWriter {
public:
    CGameDataWriter();
    ~CGameDataWriter();
    CGameDataWriter(const CGameDataWriter&) = delete;
    CGameDataWriter& operator=(const CGameDataWriter&) = delete;

    // Chunk accessors; each marks its chunk for writing.
    GameHeader& Header();                               // GEN8
    GameOptions& Options();                             // OPTN
    LanguageTable& Languages();                         // LANG
    CRecordList<ExtensionPackage>& Extensions();        // EXTN
    CRecordList<Sound>& Sounds();                       // SOND
    CRecordList<AudioGroup>& AudioGroups();             // AGRP
    CRecordList<Sprite>& Sprites();                     // SPRT
    CRecordList<Background>& Backgrounds();             // BGND
    CRecordList<Path>& Paths();                         // PATH
    CRecordList<Script>& Scripts();                     // SCPT
    std::vector<int32_t>& GlobalCode();                 // GLOB: code indices
    CRecordList<Shader>& Shaders();                     // SHDR
    CRecordList<Font>& Fonts();                         // FONT
    std::array<uint16_t, 256>& FontCharacterTable();    // FONT: the table that ends the chunk
    CRecordList<Timeline>& Timelines();                 // TMLN
    CRecordList<Object>& Objects();                     // OBJT
    CRecordList<Room>& Rooms();                         // ROOM
    CRecordList<TPageEntry>& TexturePageEntries();      // TPAG
    CRecordList<Texture>& Textures();                   // TXTR
    CRecordList<AudioData>& Audio();                    // AUDO
    CRecordList<EmbeddedImage>& EmbeddedImages();       // EMBI
    uint32_t& EmbeddedImagesVersion();                  // EMBI: 1, the only version read

    // Writes a chunk with the given tag: list chunks with their records (count 0 when none),
    // "CODE", "VARI", "FUNC" and "DAFL" with an empty payload, "STRG" even without strings.
    void AddChunk(std::string_view tag);

    // Shorthands: a TXTR page holding a PNG of the pixels (RGBA rows, top row first), and a
    // TPAG entry placing a whole image of that size at (0, 0) of the page. Return the index.
    int32_t AddTexturePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);
    int32_t AddEntry(int16_t page, int16_t x, int16_t y, int16_t width, int16_t height);

    // Chunks of any tag, written after the known chunks, or just before the first chunk with the
    // tag `before` when it is given and present.
    void AddRawChunk(std::string_view tag, std::vector<uint8_t> payload, std::string_view before = {});
    void AddCustomChunk(std::string_view tag, std::function<void(CChunkWriter&)> write,
                        std::string_view before = {});

    // Malformed files: the size word of the first chunk with the tag, or the FORM size word.
    void OverrideChunkSize(std::string_view tag, uint32_t size);
    void OverrideFormSize(uint32_t size);

    // The data version and format every chunk is laid out for (from the header, written or not).
    int32_t DataVersion() const;
    bool NewFormat() const;

    std::vector<uint8_t> Build();
    bool WriteFile(const std::string& path);  // false when the file cannot be written

    // Where things landed in the last Build, counted from "FORM"; 0 when absent.
    uint32_t ChunkOffset(std::string_view tag) const;                  // the chunk's tag
    uint32_t RecordOffset(std::string_view tag, int32_t index) const;  // a list chunk's record
    uint32_t StringOffset(std::string_view text) const;                // the first character

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};

// Image helpers for texture pages and embedded images.
std::vector<uint8_t> Image_EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);
// A "RAW " block: format 0 takes 4 bytes R, G, B, A per pixel; format 1 one 16-bit word each.
std::vector<uint8_t> Image_MakeRaw(int32_t width, int32_t height, uint32_t format,
                                   const std::vector<uint8_t>& pixels);

// Audio helper for AUDO entries: a RIFF WAVE image of signed 16-bit PCM, frames interleaved
// when there are two channels. Ogg Vorbis entries are stored as the encoder's bytes.
std::vector<uint8_t> Audio_MakeWav(const std::vector<int16_t>& samples, int32_t rate, int32_t channels);

}  // namespace Writer
