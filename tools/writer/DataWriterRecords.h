// Records that the game data file writer lays out, one struct per record kind.
//
// Every field starts at the value a freshly made game would carry, so a test sets only what it
// checks. Fields are the record's own words in record order; a `Text` is a string reference
// (std::nullopt writes the reference 0), and a field documented as "entry index" or "record
// index" names another record of the file by its index (-1 = none, written as the reference 0).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Writer {

using Text = std::optional<std::string>;

// Instance and tile ids left at this value are numbered by the writer (instances from 100000,
// tiles from 10000000, in room and record order, after the highest id given explicitly).
constexpr int32_t kAutoId = INT32_MIN;

// Option flags of this game's OPTN chunk: collision tree, unset-variable marker, new audio...
constexpr uint32_t kThisGameOptionFlags = 0x04CC7A17;

// ---------------------------------------------------------------------------------------------
// GEN8: the game header.
struct GameHeader {
    uint8_t debug = 1;            // 1: no profiler
    uint8_t version = 16;         // data version; gates the layout of every chunk
    Text fileName = "game";
    Text configName = "Default";
    std::optional<int32_t> lastInstanceId;  // default: highest instance id placed (or 100000)
    std::optional<int32_t> lastTileId;      // default: highest tile id placed (or 10000000)
    int32_t gameId = 0;
    std::array<uint32_t, 4> identifier{};
    Text projectName = "game";
    int32_t major = 1;            // above 1: the new room, layer and timing formats
    int32_t minor = 0;
    int32_t release = 0;
    int32_t build = 0;
    int32_t windowWidth = 640;
    int32_t windowHeight = 480;
    uint32_t infoFlags = 0;
    uint32_t keptWord72 = 0;
    Text displayName = "game";
    uint64_t value104 = 0;
    uint64_t value112 = 0;
    int32_t storefrontAppId = 0;
    uint32_t keptWord124 = 0;
    std::optional<std::vector<int32_t>> roomOrder;  // default: every room slot in index order
    float gameSpeed = 60.0f;      // written only in the new format with a data version above 13
};

// ---------------------------------------------------------------------------------------------
// OPTN: options and constants.
struct GameOptions {
    bool oldLayout = false;       // 35 fixed words built from the same fields
    int32_t marker = INT32_MIN;   // new layout: any negative value
    int32_t layoutVersion = 2;
    uint32_t flags = kThisGameOptionFlags;
    uint32_t word12 = 0;
    int32_t keptNumberA = 100;
    uint32_t windowColour = 0xFFFFFF;
    int32_t displayColourDepth = 0;
    int32_t displaySize = 0;
    int32_t displayRefresh = 0;
    int32_t keptNumberB = 0;
    int32_t keptNumberC = 0;
    uint32_t keptReference = 0;   // written as it stands (an offset into the file)
    int32_t keptSwitchD = 0;
    std::vector<std::pair<Text, Text>> constants;  // {name, value} in chunk order
};

// ---------------------------------------------------------------------------------------------
// LANG: translated texts.
struct Language {
    Text name = "English";
    Text region = "";
    std::vector<Text> texts;      // one per entry name
};

struct LanguageTable {
    uint32_t word0 = 1;
    std::vector<Text> entryNames;
    std::vector<Language> languages;
};

// ---------------------------------------------------------------------------------------------
// EXTN: extension packages.
struct ExtensionFunction {
    Text name;
    uint32_t id = 0;
    uint32_t callType = 12;       // 12: C convention
    uint32_t returnType = 2;      // 1 string, 2 real
    Text externalName;
    std::vector<uint32_t> argumentTypes;
};

struct ExtensionFile {
    Text fileName;
    Text finalFunction = "";
    Text initFunction = "";
    uint32_t kind = 1;
    std::vector<ExtensionFunction> functions;
};

struct ExtensionPackage {
    Text name;
    Text secondText = "";
    Text thirdText = "";
    std::vector<ExtensionFile> files;
};

// ---------------------------------------------------------------------------------------------
// SOND, AGRP and AUDO: sounds, audio groups and audio data.
struct Sound {
    Text name;
    uint32_t flags = 101;         // new engine: playback flags; legacy engine: kind
    Text fileType = ".wav";
    Text fileName;                // default: the name followed by ".wav"
    uint32_t effects = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    int32_t group = 0;            // new engine: audio group; legacy engine: preload flag
    int32_t audioIndex = 0;       // index into the AUDO chunk of the group
};

struct AudioGroup {
    Text name;
};

struct AudioData {
    std::vector<uint8_t> bytes;   // a WAV image or an Ogg Vorbis file
};

// ---------------------------------------------------------------------------------------------
// TPAG and TXTR: texture-page entries and the texture pages.
struct TPageEntry {
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t xOffset = 0, yOffset = 0;
    int16_t targetWidth = 0, targetHeight = 0;
    int16_t boundingWidth = 0, boundingHeight = 0;
    int16_t page = 0;             // index of the TXTR page

    // A whole, uncropped image of width x height at (x, y) of a page.
    TPageEntry& Place(int16_t page, int16_t x, int16_t y, int16_t width, int16_t height);
};

struct Texture {
    uint32_t flags = 0;
    uint32_t levels = 0;          // written only in the new format
    std::vector<uint8_t> image;   // PNG file or "RAW " block
};

struct EmbeddedImage {
    Text name;
    std::vector<uint8_t> image;
};

// ---------------------------------------------------------------------------------------------
// SPRT: sprites with their collision masks.
struct Sprite {
    Text name;
    int32_t width = 1, height = 1;
    int32_t bboxLeft = 0, bboxRight = 0, bboxBottom = 0, bboxTop = 0;
    int32_t transparent = 1;
    int32_t smooth = 0;
    int32_t preload = 1;
    int32_t bboxMode = 0;         // 0 automatic, 1 full image, 2 manual
    int32_t precise = 1;
    int32_t xOrigin = 0, yOrigin = 0;
    std::vector<int32_t> frames;  // TPAG entry indices (-1 = none)
    // Unpacked masks, width x height bytes each (non-zero = solid); packed by the writer.
    std::vector<std::vector<uint8_t>> masks;

    // Versioned form (frame-count word -1).
    bool versioned = false;
    int32_t formVersion = 1;      // not read
    int32_t kind = 0;             // 0 bitmap, 1 vector, 2 skeleton
    float playbackSpeed = 30.0f;  // new format only
    int32_t speedType = 0;        // new format only
    int32_t vectorVersion = 8;    // vector kind: 8 or more lists `frames` as the fill pages
    std::vector<uint8_t> payload; // vector data, or the whole skeleton payload, as they stand

    // A frame-sized mask with every pixel solid (1) or empty (0).
    std::vector<uint8_t> FullMask(uint8_t value = 1) const;
};

// ---------------------------------------------------------------------------------------------
// BGND: backgrounds (tile sets in the new format).
struct Background {
    Text name;
    int32_t transparent = 0;
    int32_t smooth = 0;
    int32_t preload = 0;
    int32_t entry = -1;           // TPAG entry index
    // New format only:
    int32_t tileSetVersion = 2;
    int32_t tileWidth = 16, tileHeight = 16;
    int32_t tileWord32 = 0, tileWord36 = 0;
    int32_t tilesPerRow = 1;
    int32_t framesPerTile = 1;
    int32_t tileCount = 1;
    uint32_t word52 = 0;
    uint64_t frameTime = 66666;   // microseconds
    std::vector<int32_t> animation{0};
};

// ---------------------------------------------------------------------------------------------
// PATH.
struct PathPoint {
    float x = 0, y = 0, speed = 100;
};

struct Path {
    Text name;
    int32_t kind = 0;             // 1 smooth, else straight
    int32_t closed = 1;
    int32_t precision = 4;
    std::vector<PathPoint> points;
};

// ---------------------------------------------------------------------------------------------
// SCPT.
struct Script {
    Text name;
    int32_t code = 0;             // default: the script's own index
};

// ---------------------------------------------------------------------------------------------
// SHDR.
struct Shader {
    Text name;
    uint32_t type = 1;
    bool extensionPart = true;    // type bit 31: version and blobs follow the attributes
    Text glslesVertex = "", glslesFragment = "";
    Text glslVertex = "", glslFragment = "";
    Text hlsl9Vertex = "", hlsl9Pixel = "";
    Text source32, source36;      // two further source slots, none in a fresh game
    std::vector<Text> attributes{"in_Position", "in_Colour", "in_TextureCoord"};
    uint32_t version = 2;
    std::array<std::vector<uint8_t>, 6> blobs;  // empty: offset 0, length 0
};

// ---------------------------------------------------------------------------------------------
// FONT.
struct FontGlyph {
    uint16_t character = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t advance = 0, xOffset = 0;
    std::vector<std::pair<uint16_t, int16_t>> kerning;  // {other character, adjustment}
};

struct Font {
    Text name;
    Text faceName = "Arial";
    int32_t size = 12;
    uint32_t bold = 0, italic = 0;
    uint16_t first = 32;
    uint8_t charset = 1;
    uint8_t antialias = 3;        // antialias level + 1 (0 = not given)
    int32_t last = 127;
    int32_t entry = -1;           // TPAG entry index
    float scaleX = 1.0f, scaleY = 1.0f;
    std::vector<FontGlyph> glyphs;  // in character order
};

// ---------------------------------------------------------------------------------------------
// TMLN.
struct Moment {
    int32_t time = 0;
    std::vector<int32_t> actions; // one action record per code index
};

struct Timeline {
    Text name;
    std::vector<Moment> moments;  // in increasing time order
};

// ---------------------------------------------------------------------------------------------
// OBJT.
struct ObjectEvent {
    int32_t subtype = 0;
    std::vector<int32_t> actions; // one action record per code index
};

struct Object {
    Text name;
    int32_t sprite = -1;          // written as it stands (bit 31 is the reader's marker)
    int32_t visible = 1;
    int32_t solid = 0;
    int32_t depth = 0;
    int32_t persistent = 0;
    int32_t parent = -100;        // -100: none
    int32_t mask = -1;
    // Physics block (data version 6 and above).
    int32_t usesPhysics = 0;
    int32_t sensor = 0;
    int32_t shape = 0;
    float density = 0.5f;
    float restitution = 0.1f;
    int32_t group = 0;
    float linearDamping = 0.1f;
    float angularDamping = 0.1f;
    float friction = 0.2f;        // data version 9 and above
    int32_t awake = 1;            // data version 9 and above
    int32_t kinematic = 0;        // data version 9 and above
    std::vector<std::pair<float, float>> shapePoints;
    // One list per event type from 0; this game's data carries 13 lists.
    std::vector<std::vector<ObjectEvent>> events = std::vector<std::vector<ObjectEvent>>(13);

    // Appends an event with one action; grows the lists to cover the type.
    ObjectEvent& AddEvent(int32_t type, int32_t subtype, int32_t code);
};

// ---------------------------------------------------------------------------------------------
// ROOM.
struct RoomBackground {
    int32_t visible = 0, foreground = 0, background = -1;
    int32_t x = 0, y = 0, tileX = 1, tileY = 1, speedX = 0, speedY = 0, stretch = 0;
};

struct RoomView {
    int32_t visible = 0;
    int32_t viewX = 0, viewY = 0, viewWidth = 640, viewHeight = 480;
    int32_t portX = 0, portY = 0, portWidth = 640, portHeight = 480;
    int32_t borderX = 32, borderY = 32, speedX = -1, speedY = -1, object = -1;
};

struct RoomInstance {
    int32_t x = 0, y = 0, object = 0;
    int32_t id = kAutoId;
    int32_t creationCode = -1;
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFF;  // blend in the low 24 bits, alpha in the high 8
    float rotation = 0.0f;
    int32_t preCreationCode = -1;
};

// A room's stored tile, and the tile of a tile-and-sprite layer (there `background` is a sprite).
struct RoomTile {
    int32_t x = 0, y = 0, background = 0;
    int32_t left = 0, top = 0, width = 16, height = 16;
    int32_t depth = 1000000;
    int32_t id = kAutoId;
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t blend = 0xFFFFFFFF;
};

struct LayerSprite {
    Text name;
    int32_t sprite = 0, x = 0, y = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFF;
    float imageSpeed = 1.0f;
    int32_t speedType = 0;
    float imageIndex = 0.0f, angle = 0.0f;
};

struct LayerBackgroundPart {
    int32_t visible = 1, foreground = 0, sprite = -1;
    int32_t tileX = 0, tileY = 0, stretch = 0;
    uint32_t colour = 0xFFFFFFFF;
    float imageIndex = 0.0f, imageSpeed = 1.0f;
    int32_t speedType = 0;
};

struct RoomLayer {
    enum : int32_t { kBackground = 1, kInstances = 2, kAssets = 3, kTilemap = 4 };
    Text name;
    int32_t id = 0;
    int32_t type = kInstances;
    int32_t depth = 0;
    float x = 0, y = 0, speedX = 0, speedY = 0;
    int32_t visible = 1;
    LayerBackgroundPart background;          // type 1
    std::vector<int32_t> instanceIds;         // type 2
    std::vector<RoomTile> tiles;              // type 3 (empty: null list reference)
    std::vector<LayerSprite> sprites;         // type 3 (empty: null list reference)
    int32_t tileSet = 0, mapWidth = 0, mapHeight = 0;  // type 4
    std::vector<uint32_t> cells;              // type 4, mapWidth x mapHeight, rows
};

struct Room {
    Text name;
    Text caption = "";
    int32_t width = 640, height = 480, speed = 30, persistent = 0;
    uint32_t colour = 0xC0C0C0;
    int32_t showColour = 1;
    int32_t creationCode = -1;
    uint16_t flags = 0;           // bit 0 views enabled, bit 1 clear window, bit 2 keep display
    std::optional<int16_t> layerFormat;  // default: 2 in the new format, else 0
    std::vector<RoomBackground> backgrounds = std::vector<RoomBackground>(8);
    std::vector<RoomView> views = std::vector<RoomView>(8);
    std::vector<RoomInstance> instances;
    std::vector<RoomTile> tiles;
    int32_t physics = 0;
    std::array<int32_t, 4> physicsBounds{0, 0, 1024, 768};
    float gravityX = 0.0f, gravityY = 10.0f;
    float metresPerPixel = 0.1f;
    std::vector<RoomLayer> layers; // written when the layer format is 2 or more

    RoomInstance& AddInstance(int32_t object, int32_t x, int32_t y);
};

// ---------------------------------------------------------------------------------------------
// Defaults that depend on a record's index, applied by CRecordList::Add.
inline void Record_Init(Script& script, int32_t index) { script.code = index; }
inline void Record_Init(Sound& sound, int32_t) { sound.fileName = *sound.name + ".wav"; }
template <typename T>
void Record_Init(T&, int32_t) {}

// ---------------------------------------------------------------------------------------------
// A list chunk's records. Slots keep their index; an empty slot is written as the reference 0.
// References returned by Add stay valid while the list grows.
template <typename T>
class CRecordList {
public:
    explicit CRecordList(const char* namePrefix = "") : m_prefix(namePrefix) {}

    T& Add() {
        auto record = std::make_unique<T>();
        if constexpr (requires { record->name; })
            record->name = m_prefix + std::to_string(m_items.size());
        Record_Init(*record, int32_t(m_items.size()));
        m_items.push_back(std::move(record));
        return *m_items.back();
    }
    T& Add(std::string name) {
        auto record = std::make_unique<T>();
        record->name = std::move(name);
        Record_Init(*record, int32_t(m_items.size()));
        m_items.push_back(std::move(record));
        return *m_items.back();
    }
    void AddEmpty() { m_items.push_back(nullptr); }

    int32_t Count() const { return int32_t(m_items.size()); }
    bool IsEmptySlot(int32_t index) const { return !m_items.at(size_t(index)); }
    T& operator[](int32_t index) { return *m_items.at(size_t(index)); }
    const T& operator[](int32_t index) const { return *m_items.at(size_t(index)); }
    const T* Get(int32_t index) const { return m_items.at(size_t(index)).get(); }

private:
    std::string m_prefix;
    std::vector<std::unique_ptr<T>> m_items;
};

}  // namespace Writer
