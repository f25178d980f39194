// Game data file writer: the container, the string pool, labels and reference patching.
#include "tools/writer/DataWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "tools/writer/DataWriterInternal.h"

namespace Writer {

namespace {

// The chunk order of a game data file. EMBI, which this game's file does not carry, sits with the
// other image chunk.
const char* const kChunkOrder[] = {"GEN8", "OPTN", "LANG", "EXTN", "SOND", "AGRP", "SPRT", "BGND", "PATH",
                                   "SCPT", "GLOB", "SHDR", "FONT", "TMLN", "OBJT", "ROOM", "DAFL", "TPAG",
                                   "CODE", "VARI", "FUNC", "STRG", "EMBI", "TXTR", "AUDO"};

// Compares against the whole chunk order, so the tags whose serialiser writes an empty body (DAFL,
// CODE, VARI, FUNC) count as known too.
bool IsKnownTag(std::string_view tag) {
    return std::any_of(std::begin(kChunkOrder), std::end(kChunkOrder),
                       [&](const char* known) { return tag == known; });
}

// Only the length is checked here, so a tag outside kChunkOrder passes. Build depends on the
// length: it copies the tag's characters straight into the file and counts on an 8-byte chunk
// header, four for the tag and four for the size.
std::string CheckedTag(std::string_view tag) {
    if (tag.size() != 4) Writer_Fail("a chunk tag has four characters: \"" + std::string(tag) + "\"");
    return std::string(tag);
}

// Overwrites four bytes that already exist, lowest byte first: 0x12345678 becomes 78 56 34 12.
// There is no bounds check, so the caller must have written a placeholder word at that position.
void PutU32(std::vector<uint8_t>& out, size_t position, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[position + size_t(i)] = uint8_t(value >> (8 * i));
}

std::array<uint16_t, 256> DefaultCharacterTable() {
    // Codes 0-127 stand for themselves; the rest have no character of their own.
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[size_t(i)] = uint16_t(i < 128 ? i : '?');
    return table;
}

// STRG: the count, a reference to each string's length word, then the strings, each a length
// word on a word boundary, the text and a NUL.
void WriteStrings(CChunkWriter& w, BuildState& s) {
    // The count comes from the pool as it stands when STRG is written. On the first pass, chunks
    // placed after STRG may still add strings, so only the second pass, which starts with the full
    // pool, writes the final table.
    w.U32(uint32_t(s.strings.size()));
    s.stringLabels.clear();
    for (size_t i = 0; i < s.strings.size(); ++i) {
        // The table comes before the strings it points at, so each slot gets a label now and the
        // second loop binds it. stringLabels stays parallel to strings, and Build relies on that
        // to turn a string id into an offset.
        s.stringLabels.push_back(w.NewLabel());
        w.Ref(s.stringLabels.back());
    }
    for (size_t i = 0; i < s.strings.size(); ++i) {
        w.Align(4);
        // Bound after the padding and before the length word, so the label marks the length word
        // itself. Build adds 4 to reach the text for references from other chunks.
        w.Bind(s.stringLabels[i]);
        w.U32(uint32_t(s.strings[i].size()));
        w.Bytes(s.strings[i].data(), s.strings[i].size());
        w.U8(0);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Chunk payload writer.

CChunkWriter::CChunkWriter(BuildState& state, uint32_t payloadStart) : m_state(state), m_start(payloadStart) {}

// Counts from the payload's first byte, the same base that PatchU32 takes, while FileOffset counts
// from the start of the file, the base that labels and fixups use.
uint32_t CChunkWriter::Position() const { return uint32_t(m_state.out.size()) - m_start; }
uint32_t CChunkWriter::FileOffset() const { return uint32_t(m_state.out.size()); }

// The words of a file go through these a byte at a time: flattened, the container's push_back is
// inlined into them even where the sanitizer build would leave it a call (and the linker might
// pick an unoptimised copy of it from another object).
[[gnu::flatten]] void CChunkWriter::U8(uint8_t value) { m_state.out.push_back(value); }
[[gnu::flatten]] void CChunkWriter::U16(uint16_t value) {
    U8(uint8_t(value));
    U8(uint8_t(value >> 8));
}
// The cast keeps the two's complement bits, so -1 is written as FF FF.
void CChunkWriter::I16(int16_t value) { U16(uint16_t(value)); }
[[gnu::flatten]] void CChunkWriter::U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(value >> (8 * i)));
}
void CChunkWriter::I32(int32_t value) { U32(uint32_t(value)); }
// The low word goes first, which together with U32 makes all eight bytes little-endian.
void CChunkWriter::U64(uint64_t value) {
    U32(uint32_t(value));
    U32(uint32_t(value >> 32));
}
void CChunkWriter::F32(float value) {
    uint32_t bits;
    // The copy takes the float's bit pattern without converting its value: 1.0f has the bits
    // 0x3F800000 and is written as 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    U32(bits);
}
void CChunkWriter::Bytes(const void* bytes, size_t count) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    m_state.out.insert(m_state.out.end(), p, p + count);
}
// Bulk data is only counted on the first pass, which exists to collect strings, and is written on
// the second. Offsets seen during the first pass are therefore not final, and nothing may be
// carried over from them.
void CChunkWriter::Blob(const std::vector<uint8_t>& bytes) {
    if (m_state.poolFrozen) return Bytes(bytes);
    m_state.blobsLeftOut += bytes.size();
}
void CChunkWriter::Zeros(size_t count) { m_state.out.insert(m_state.out.end(), count, 0); }
// Pads with zeros to a multiple of the file offset, not of the position in the payload: at offset
// 13, Align(4) adds three bytes. The multiple must not be 0, as it is a divisor.
void CChunkWriter::Align(uint32_t multiple) {
    while (m_state.out.size() % multiple != 0) m_state.out.push_back(0);
}
// Rewrites a word already written, at a position counted from the payload's start: with the
// payload at 100, position 8 changes file bytes 108 to 111. The check wants all four bytes to be
// there.
void CChunkWriter::PatchU32(uint32_t position, uint32_t value) {
    if (size_t(m_start) + position + 4 > m_state.out.size()) Writer_Fail("patch beyond the chunk's end");
    PutU32(m_state.out, m_start + position, value);
}

// Writes a reference to a pooled string. An absent text becomes a plain 0 with no fixup. Otherwise
// equal texts share one id, and a zero word holds the place until Build knows where the text lies.
void CChunkWriter::String(const Text& text) {
    if (!text) {
        U32(0);
        return;
    }
    uint32_t id;
    auto found = m_state.stringIds.find(*text);
    if (found != m_state.stringIds.end()) {
        id = found->second;
    } else {
        // The second pass may have written STRG already, so a new string could be missing from its
        // table. A chunk must therefore ask for the same strings on both passes.
        if (m_state.poolFrozen) Writer_Fail("a chunk wrote a string on the second pass only: " + *text);
        id = uint32_t(m_state.strings.size());
        m_state.strings.push_back(*text);
        m_state.stringIds.emplace(*text, id);
    }
    // The fixup records the offset of the word about to be written, so it has to be added before
    // the U32(0) below.
    m_state.stringFixups.push_back({FileOffset(), id});
    U32(0);
}

// A label is an index into the state's list of file offsets, and -1 there means not bound yet.
// Bind and Ref treat id 0 as no label, so the list must hold an entry before the first label is
// made.
Label CChunkWriter::NewLabel() {
    m_state.labels.push_back(-1);
    return Label{uint32_t(m_state.labels.size() - 1)};
}

void CChunkWriter::Bind(Label label) {
    if (label.id == 0 || label.id >= m_state.labels.size()) Writer_Fail("binding a label that was never made");
    // Each label marks one place. A second Bind would silently move every reference to it, as
    // these are resolved only at the end of Build.
    if (m_state.labels[label.id] >= 0) Writer_Fail("a label bound twice");
    m_state.labels[label.id] = int64_t(m_state.out.size());
}

// Writes a zero word that Build later replaces with the label's file offset. The label may be
// bound before or after this call, so references can point forwards as well as back.
void CChunkWriter::Ref(Label label) {
    if (label.id == 0 || label.id >= m_state.labels.size()) Writer_Fail("a reference to a label that was never made");
    m_state.labelFixups.push_back({FileOffset(), label.id});
    U32(0);
}

// A negative index means no entry and writes 0. Any other index must name an entry that is
// present: Build gives removed entries an empty label, which is refused here. Because those labels
// are made before any chunk is written, chunks ahead of TPAG can use this.
void CChunkWriter::EntryRef(int32_t entry) {
    if (entry < 0) {
        U32(0);
        return;
    }
    if (size_t(entry) >= m_state.entryLabels.size() || m_state.entryLabels[size_t(entry)].id == 0)
        Writer_Fail("a reference to texture-page entry " + std::to_string(entry) + ", which does not exist");
    Ref(m_state.entryLabels[size_t(entry)]);
}

// ---------------------------------------------------------------------------------------------
// Record helpers declared with the records.

TPageEntry& TPageEntry::Place(int16_t pageIndex, int16_t left, int16_t top, int16_t w, int16_t h) {
    // The same size goes to the source, target and bounding box, and the offsets are zero, so the
    // entry describes an image that fills its bounds with no trimmed border.
    page = pageIndex;
    x = left;
    y = top;
    width = targetWidth = boundingWidth = w;
    height = targetHeight = boundingHeight = h;
    xOffset = yOffset = 0;
    return *this;
}

// One byte per pixel, all set to the given value. Negative sizes count as 0 and give an empty
// mask, and the product is taken in size_t so that large sizes do not overflow int.
std::vector<uint8_t> Sprite::FullMask(uint8_t value) const {
    return std::vector<uint8_t>(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), value);
}

ObjectEvent& Object::AddEvent(int32_t type, int32_t subtype, int32_t code) {
    if (type < 0) Writer_Fail("an event type below 0");
    // The outer list is indexed by event type, so it grows to reach the type and leaves empty
    // lists for the types skipped: type 3 on an object without events makes four lists, of which
    // only the last gets an event.
    if (events.size() <= size_t(type)) events.resize(size_t(type) + 1);
    events[size_t(type)].push_back(ObjectEvent{subtype, {code}});
    return events[size_t(type)].back();
}

// Fields other than the object and position keep their defaults; the caller can set them through
// the returned reference.
RoomInstance& Room::AddInstance(int32_t object, int32_t x, int32_t y) {
    RoomInstance instance;
    instance.object = object;
    instance.x = x;
    instance.y = y;
    instances.push_back(instance);
    return instances.back();
}

// ---------------------------------------------------------------------------------------------
// The file builder.

struct CGameDataWriter::Data {
    GameHeader header;
    GameOptions options;
    LanguageTable languages;
    CRecordList<ExtensionPackage> extensions{"extension"};
    CRecordList<Sound> sounds{"sound"};
    CRecordList<AudioGroup> audioGroups{"audiogroup"};
    CRecordList<Sprite> sprites{"sprite"};
    CRecordList<Background> backgrounds{"background"};
    CRecordList<Path> paths{"path"};
    CRecordList<Script> scripts{"script"};
    std::vector<int32_t> globalCode;
    CRecordList<Shader> shaders{"shader"};
    CRecordList<Font> fonts{"font"};
    std::array<uint16_t, 256> characterTable = DefaultCharacterTable();
    CRecordList<Timeline> timelines{"timeline"};
    CRecordList<Object> objects{"object"};
    CRecordList<Room> rooms{"room"};
    CRecordList<TPageEntry> entries;
    CRecordList<Texture> textures;
    CRecordList<AudioData> audio;
    CRecordList<EmbeddedImage> embeddedImages{"image"};
    uint32_t embeddedImagesVersion = 1;

    // The tags of the standard chunks to write. An entry is never taken out, so a chunk once asked
    // for stays in every later build.
    std::set<std::string> touched;
    struct ExtraChunk {
        // A chunk outside the standard plan. The callback runs once per pass, so twice per build,
        // and must write the same strings each time. An empty `before` puts the chunk at the end.
        std::string tag;
        std::function<void(CChunkWriter&)> write;
        std::string before;
    };
    std::vector<ExtraChunk> extras;
    std::vector<std::pair<std::string, uint32_t>> sizeOverrides;
    std::optional<uint32_t> formSize;

    template <typename T>
    T& Touch(const char* tag, T& part) {
        // Handing out a part is what puts its chunk in the file, even if the caller only reads it:
        // calling Sprites() and adding nothing still gives a SPRT chunk. Code that only wants to
        // look should read the member directly.
        touched.insert(tag);
        return part;
    }

    // The serialiser of a known chunk; `labels` receives its records' labels.
    std::function<void(CChunkWriter&)> ChunkWriter(const std::string& tag, const LayoutContext& context,
                                                   BuildState& s, std::vector<Label>& labels);

    // Where the last build put things.
    std::map<std::string, uint32_t> chunkOffsets;
    std::map<std::string, std::vector<uint32_t>> recordOffsets;
    std::unordered_map<std::string, uint32_t> stringOffsets;
};

// Picks the serialiser by tag. The returned function holds references to the context, the build
// state and the label list, so all three must outlive it; Build makes fresh ones on each pass and
// runs them within that pass.
std::function<void(CChunkWriter&)> CGameDataWriter::Data::ChunkWriter(const std::string& tag,
                                                                       const LayoutContext& context, BuildState& s,
                                                                       std::vector<Label>& labels) {
    using Write = std::function<void(CChunkWriter&)>;
    if (tag == "GEN8") return Write([&](CChunkWriter& w) { Chunk_WriteHeader(w, header, context); });
    if (tag == "OPTN") return Write([&](CChunkWriter& w) { Chunk_WriteOptions(w, options); });
    if (tag == "LANG") return Write([&](CChunkWriter& w) { Chunk_WriteLanguages(w, languages); });
    if (tag == "EXTN") return Write([&](CChunkWriter& w) { Chunk_WriteExtensions(w, extensions, labels); });
    if (tag == "SOND") return Write([&](CChunkWriter& w) { Chunk_WriteSounds(w, sounds, labels); });
    if (tag == "AGRP") return Write([&](CChunkWriter& w) { Chunk_WriteAudioGroups(w, audioGroups, labels); });
    if (tag == "SPRT") return Write([&](CChunkWriter& w) { Chunk_WriteSprites(w, sprites, context, labels); });
    if (tag == "BGND") return Write([&](CChunkWriter& w) { Chunk_WriteBackgrounds(w, backgrounds, context, labels); });
    if (tag == "PATH") return Write([&](CChunkWriter& w) { Chunk_WritePaths(w, paths, labels); });
    if (tag == "SCPT") return Write([&](CChunkWriter& w) { Chunk_WriteScripts(w, scripts, labels); });
    if (tag == "GLOB") return Write([&](CChunkWriter& w) { Chunk_WriteGlobalCode(w, globalCode); });
    if (tag == "SHDR") return Write([&](CChunkWriter& w) { Chunk_WriteShaders(w, shaders, labels); });
    if (tag == "FONT") return Write([&](CChunkWriter& w) { Chunk_WriteFonts(w, fonts, characterTable, labels); });
    if (tag == "TMLN") return Write([&](CChunkWriter& w) { Chunk_WriteTimelines(w, timelines, labels); });
    if (tag == "OBJT") return Write([&](CChunkWriter& w) { Chunk_WriteObjects(w, objects, context, labels); });
    if (tag == "ROOM") return Write([&](CChunkWriter& w) { Chunk_WriteRooms(w, rooms, context, labels); });
    if (tag == "TPAG") return Write([&](CChunkWriter& w) { Chunk_WriteEntries(w, entries, s, labels); });
    if (tag == "STRG") return Write([&](CChunkWriter& w) { WriteStrings(w, s); });
    if (tag == "EMBI") {
        return Write(
            [&](CChunkWriter& w) { Chunk_WriteEmbeddedImages(w, embeddedImages, embeddedImagesVersion, labels); });
    }
    if (tag == "TXTR") return Write([&](CChunkWriter& w) { Chunk_WriteTextures(w, textures, context, labels); });
    if (tag == "AUDO") return Write([&](CChunkWriter& w) { Chunk_WriteAudio(w, audio, labels); });
    return Write([](CChunkWriter&) {});  // DAFL, CODE, VARI, FUNC: empty, the code being compiled
}

CGameDataWriter::CGameDataWriter() : m_data(std::make_unique<Data>()) {}
CGameDataWriter::~CGameDataWriter() = default;

GameHeader& CGameDataWriter::Header() { return m_data->Touch("GEN8", m_data->header); }
GameOptions& CGameDataWriter::Options() { return m_data->Touch("OPTN", m_data->options); }
LanguageTable& CGameDataWriter::Languages() { return m_data->Touch("LANG", m_data->languages); }
CRecordList<ExtensionPackage>& CGameDataWriter::Extensions() { return m_data->Touch("EXTN", m_data->extensions); }
CRecordList<Sound>& CGameDataWriter::Sounds() { return m_data->Touch("SOND", m_data->sounds); }
CRecordList<AudioGroup>& CGameDataWriter::AudioGroups() { return m_data->Touch("AGRP", m_data->audioGroups); }
CRecordList<Sprite>& CGameDataWriter::Sprites() { return m_data->Touch("SPRT", m_data->sprites); }
CRecordList<Background>& CGameDataWriter::Backgrounds() { return m_data->Touch("BGND", m_data->backgrounds); }
CRecordList<Path>& CGameDataWriter::Paths() { return m_data->Touch("PATH", m_data->paths); }
CRecordList<Script>& CGameDataWriter::Scripts() { return m_data->Touch("SCPT", m_data->scripts); }
std::vector<int32_t>& CGameDataWriter::GlobalCode() { return m_data->Touch("GLOB", m_data->globalCode); }
CRecordList<Shader>& CGameDataWriter::Shaders() { return m_data->Touch("SHDR", m_data->shaders); }
CRecordList<Font>& CGameDataWriter::Fonts() { return m_data->Touch("FONT", m_data->fonts); }
// Shares the FONT tag with Fonts(), because one chunk carries both. Changing only the table is
// enough to have the chunk written.
std::array<uint16_t, 256>& CGameDataWriter::FontCharacterTable() {
    return m_data->Touch("FONT", m_data->characterTable);
}
CRecordList<Timeline>& CGameDataWriter::Timelines() { return m_data->Touch("TMLN", m_data->timelines); }
CRecordList<Object>& CGameDataWriter::Objects() { return m_data->Touch("OBJT", m_data->objects); }
CRecordList<Room>& CGameDataWriter::Rooms() { return m_data->Touch("ROOM", m_data->rooms); }
CRecordList<TPageEntry>& CGameDataWriter::TexturePageEntries() { return m_data->Touch("TPAG", m_data->entries); }
CRecordList<Texture>& CGameDataWriter::Textures() { return m_data->Touch("TXTR", m_data->textures); }
CRecordList<AudioData>& CGameDataWriter::Audio() { return m_data->Touch("AUDO", m_data->audio); }
CRecordList<EmbeddedImage>& CGameDataWriter::EmbeddedImages() {
    return m_data->Touch("EMBI", m_data->embeddedImages);
}
uint32_t& CGameDataWriter::EmbeddedImagesVersion() {
    return m_data->Touch("EMBI", m_data->embeddedImagesVersion);
}

// Asks for a standard chunk without filling it in; it is written with whatever its part holds,
// which may be nothing. Asking twice has no further effect.
void CGameDataWriter::AddChunk(std::string_view tag) {
    std::string checked = CheckedTag(tag);
    if (!IsKnownTag(checked)) Writer_Fail("AddChunk knows no chunk \"" + checked + "\"; use AddRawChunk");
    m_data->touched.insert(checked);
}

// Returns the new texture's index, which is the last one in the list, for use as the page of
// AddEntry.
int32_t CGameDataWriter::AddTexturePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
    Textures().Add().image = Image_EncodePng(width, height, rgba);
    return m_data->textures.Count() - 1;
}

int32_t CGameDataWriter::AddEntry(int16_t page, int16_t x, int16_t y, int16_t width, int16_t height) {
    TexturePageEntries().Add().Place(page, x, y, width, height);
    return m_data->entries.Count() - 1;
}

// The payload moves into the callback, which repeats it unchanged on both passes. It goes through
// Bytes rather than Blob, so it is in the first pass's size as well.
void CGameDataWriter::AddRawChunk(std::string_view tag, std::vector<uint8_t> payload, std::string_view before) {
    AddCustomChunk(tag, [bytes = std::move(payload)](CChunkWriter& w) { w.Bytes(bytes); }, before);
}

// The tag need not be a standard one, and nothing stops it from repeating one already in the plan.
// A `before` that matches no planned chunk puts this one at the end.
void CGameDataWriter::AddCustomChunk(std::string_view tag, std::function<void(CChunkWriter&)> write,
                                     std::string_view before) {
    m_data->extras.push_back({CheckedTag(tag), std::move(write), std::string(before)});
}

// Changes only the size word in the chunk's header; the payload is written in full. If a tag is
// given twice, the first value is used.
void CGameDataWriter::OverrideChunkSize(std::string_view tag, uint32_t size) {
    m_data->sizeOverrides.emplace_back(CheckedTag(tag), size);
}

void CGameDataWriter::OverrideFormSize(uint32_t size) { m_data->formSize = size; }

int32_t CGameDataWriter::DataVersion() const { return m_data->header.version; }
// Must stay the same rule as the one MakeContext uses, or callers would be told a different format
// from the one the chunks are written in.
bool CGameDataWriter::NewFormat() const { return m_data->header.major > 1; }

namespace {

// Numbers the instances and tiles left at kAutoId and derives the header's defaults.
LayoutContext MakeContext(const GameHeader& header, const CRecordList<Room>& rooms) {
    LayoutContext context;
    context.version = header.version;
    context.newFormat = header.major > 1;

    // Automatic ids continue after the highest explicit one.
    int32_t nextInstance = 100000, nextTile = 10000000;
    // All explicit ids are gathered before any number is given out, so an automatic id cannot meet
    // an explicit one in a later room. With a highest explicit instance id of 100005 numbering
    // starts at 100006; with 5 it still starts at 100000.
    for (int32_t r = 0; r < rooms.Count(); ++r) {
        const Room* room = rooms.Get(r);
        if (!room) continue;
        for (const RoomInstance& instance : room->instances)
            if (instance.id != kAutoId) nextInstance = std::max(nextInstance, instance.id + 1);
        for (const RoomTile& tile : room->tiles)
            if (tile.id != kAutoId) nextTile = std::max(nextTile, tile.id + 1);
        // Tiles on layers draw from the same numbers as the room's own tiles, so both must be
        // searched.
        for (const RoomLayer& layer : room->layers)
            for (const RoomTile& tile : layer.tiles)
                if (tile.id != kAutoId) nextTile = std::max(nextTile, tile.id + 1);
    }

    std::optional<int32_t> highestInstance, highestTile;
    // Hands out ids in the order of the calls and keeps the highest seen, explicit or automatic,
    // for the header's last id.
    auto instanceId = [&](const RoomInstance& instance) {
        const int32_t id = instance.id != kAutoId ? instance.id : nextInstance++;
        highestInstance = std::max(highestInstance.value_or(id), id);
        return id;
    };
    auto tileId = [&](const RoomTile& tile) {
        const int32_t id = tile.id != kAutoId ? tile.id : nextTile++;
        highestTile = std::max(highestTile.value_or(id), id);
        return id;
    };
    // One slot per room index, including missing rooms, whose slot stays empty, so that a room's
    // index finds its ids directly.
    context.roomIds.resize(size_t(rooms.Count()));
    for (int32_t r = 0; r < rooms.Count(); ++r) {
        const Room* room = rooms.Get(r);
        if (!room) continue;
        LayoutContext::RoomIds& ids = context.roomIds[size_t(r)];
        for (const RoomInstance& instance : room->instances) ids.instances.push_back(instanceId(instance));
        for (const RoomTile& tile : room->tiles) ids.tiles.push_back(tileId(tile));
        for (const RoomLayer& layer : room->layers) {
            // A layer without tiles still gets an empty list, which keeps the lists in step with
            // the room's layers.
            ids.layerTiles.emplace_back();
            for (const RoomTile& tile : layer.tiles) ids.layerTiles.back().push_back(tileId(tile));
        }
    }
    // A value set in the header wins, then the highest id in use, then the starting number when no
    // room has any instance.
    context.lastInstanceId = header.lastInstanceId.value_or(highestInstance.value_or(100000));
    context.lastTileId = header.lastTileId.value_or(highestTile.value_or(10000000));

    // A given order is taken as it is. Otherwise the rooms that exist run in index order: with
    // room 1 of three missing, the order is 0, 2.
    if (header.roomOrder) {
        context.roomOrder = *header.roomOrder;
    } else {
        for (int32_t r = 0; r < rooms.Count(); ++r)
            if (rooms.Get(r)) context.roomOrder.push_back(r);
    }
    return context;
}

}  // namespace

// Lays the file out twice. The first pass collects every string, since chunks after STRG may use
// strings too; the second writes the real bytes with the pool fixed. References are filled in at
// the end. The parts are only read, so a build can be repeated after more changes.
std::vector<uint8_t> CGameDataWriter::Build() {
    Data& d = *m_data;
    // Made once and shared by both passes, so that the automatic ids are the same in each.
    const LayoutContext context = MakeContext(d.header, d.rooms);

    struct PlannedChunk {
        std::string tag;
        std::function<void(CChunkWriter&)> write;
    };

    std::map<std::string, std::vector<Label>> recordLabels;
    BuildState pooled;  // the string pool of the first pass
    BuildState s;

    for (int pass = 1; pass <= 2; ++pass) {
        // Labels, fixups and bytes of the first pass belong to a layout without blobs and must not
        // leak into the second. Only the strings and their ids are carried over.
        s = BuildState{};
        recordLabels.clear();
        if (pass == 2) {
            s.strings = pooled.strings;
            s.stringIds = pooled.stringIds;
            s.poolFrozen = true;
        }

        std::vector<PlannedChunk> plan;
        for (const char* tagText : kChunkOrder) {
            const std::string tag = tagText;
            // STRG needs no asking for. The first pass always includes it, as the pool is not
            // known yet; the second leaves it out if no string was used, unless it was asked for
            // by AddChunk.
            const bool wanted = d.touched.count(tag) != 0 || (tag == "STRG" && (pass == 1 || !s.strings.empty()));
            if (wanted) plan.push_back({tag, d.ChunkWriter(tag, context, s, recordLabels[tag])});
        }
        for (const Data::ExtraChunk& extra : d.extras) {
            auto at = plan.end();
            if (!extra.before.empty()) {
                at = std::find_if(plan.begin(), plan.end(),
                                  [&](const PlannedChunk& c) { return c.tag == extra.before; });
            }
            // Inserting right before the target keeps the order of adding: A and then B, both
            // before STRG, give A, B, STRG. An extra chunk can also be placed before one added
            // earlier.
            plan.insert(at, {extra.tag, extra.write});
        }

        // TPAG entries can be referenced from chunks before TPAG: their labels exist up front.
        {
            CChunkWriter labeller(s, 0);
            // A missing entry gets the empty label, so the list keeps the entries' indices and
            // EntryRef can refuse the gap.
            for (int32_t i = 0; i < d.entries.Count(); ++i)
                s.entryLabels.push_back(d.entries.Get(i) ? labeller.NewLabel() : Label{});
        }

        s.out = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
        // Room for the first pass's bytes, the blobs it left out and 1 MiB to spare, so that a
        // large file is not copied again and again as it grows.
        if (pass == 2) s.out.reserve(pooled.out.size() + pooled.blobsLeftOut + (size_t(1) << 20));
        d.chunkOffsets.clear();
        std::set<std::string> overridden;
        for (PlannedChunk& chunk : plan) {
            const size_t tagAt = s.out.size();
            s.out.insert(s.out.end(), chunk.tag.begin(), chunk.tag.end());
            s.out.insert(s.out.end(), 4, 0);
            // The payload starts after the tag and the size word, so the chunk's position 0 is its
            // first own byte.
            CChunkWriter w(s, uint32_t(s.out.size()));
            chunk.write(w);
            // The size leaves out the 8-byte chunk header: with the tag at 8 and 100 bytes of
            // payload the file is 116 bytes long, and 116 - 8 - 8 = 100.
            uint32_t size = uint32_t(s.out.size() - tagAt - 8);
            // An override is used up by the first chunk with its tag; a later chunk with the same
            // tag keeps its real size.
            for (const auto& [tag, value] : d.sizeOverrides)
                if (tag == chunk.tag && overridden.insert(tag).second) size = value;
            PutU32(s.out, tagAt + 4, size);
            // Notes where the tag stands, not the payload. emplace keeps the first entry, so for a
            // repeated tag the first chunk is the one reported.
            d.chunkOffsets.emplace(chunk.tag, uint32_t(tagAt));
        }
        if (s.out.size() > UINT32_MAX) Writer_Fail("the file is larger than 4 GiB");
        // The outer size leaves out FORM and its own size word, unless an override replaces it.
        PutU32(s.out, 4, d.formSize.value_or(uint32_t(s.out.size() - 8)));

        if (pass == 1) pooled = std::move(s);
    }

    // References are patched once everything has its place.
    for (const BuildState::Fixup& fixup : s.labelFixups) {
        const int64_t target = s.labels[fixup.target];
        // Still -1 means that the label was made but never bound, for instance when a chunk refers
        // to a texture-page entry while TPAG itself is not in the plan.
        if (target < 0) Writer_Fail("a reference to a record of a chunk that is not written");
        PutU32(s.out, fixup.position, uint32_t(target));
    }
    for (const BuildState::Fixup& fixup : s.stringFixups) {
        // References from chunks point at the text, not at its length word: with the length word
        // at 1000, the reference holds 1004. The table inside STRG points at the length words and
        // was patched with the labels above.
        const int64_t lengthWord = s.labels[s.stringLabels.at(fixup.target).id];
        PutU32(s.out, fixup.position, uint32_t(lengthWord + 4));
    }

    d.recordOffsets.clear();
    for (const auto& [tag, labels] : recordLabels) {
        std::vector<uint32_t>& offsets = d.recordOffsets[tag];
        // An empty label, standing for a missing record, gives offset 0 and keeps the later
        // indices in place.
        for (Label label : labels) offsets.push_back(label.id ? uint32_t(s.labels[label.id]) : 0);
    }
    d.stringOffsets.clear();
    for (size_t i = 0; i < s.strings.size(); ++i)
        d.stringOffsets[s.strings[i]] = uint32_t(s.labels[s.stringLabels[i].id] + 4);
    // A member of a local is not moved by a plain return, so the move is spelled out to avoid
    // copying the whole file.
    return std::move(s.out);
}

bool CGameDataWriter::WriteFile(const std::string& path) {
    // Building comes before opening, so a failed build does not empty a file that is already
    // there.
    const std::vector<uint8_t> bytes = Build();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

// Answers for the last build. 0 means the chunk was not written, which is unambiguous because the
// file itself begins with FORM at 0.
uint32_t CGameDataWriter::ChunkOffset(std::string_view tag) const {
    auto found = m_data->chunkOffsets.find(std::string(tag));
    return found == m_data->chunkOffsets.end() ? 0 : found->second;
}

// Gives 0 for an unknown tag, an index out of range and a missing record alike.
uint32_t CGameDataWriter::RecordOffset(std::string_view tag, int32_t index) const {
    auto found = m_data->recordOffsets.find(std::string(tag));
    if (found == m_data->recordOffsets.end() || index < 0 || size_t(index) >= found->second.size()) return 0;
    return found->second[size_t(index)];
}

// The offset of the text's first byte, 4 past its length word, the same value that references to
// the string hold; 0 if the last build did not pool the text.
uint32_t CGameDataWriter::StringOffset(std::string_view text) const {
    auto found = m_data->stringOffsets.find(std::string(text));
    return found == m_data->stringOffsets.end() ? 0 : found->second;
}

}  // namespace Writer
