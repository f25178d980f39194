// Chunks of the game's structure: header, options, languages, scripts, global code, objects,
// rooms, timelines, paths and backgrounds.
#include "tools/writer/DataWriterInternal.h"

namespace Writer {

void Chunk_WriteActionList(CChunkWriter& w, const std::vector<int32_t>& codes) {
    // An action record is 14 words; the reader takes only word 8, the code index.
    Chunk_WriteRefList(w, codes.size(), [&](size_t i) {
        // Eight zero words, the code index, then five more zero words: 32 + 4 + 20 = 56 bytes, or
        // 14 words.
        w.Zeros(32);
        w.I32(codes[i]);
        w.Zeros(20);
    });
}

// ---------------------------------------------------------------------------------------------
// GEN8

namespace {

// Where the room order stands in the header: older data versions end the header earlier.
uint32_t RoomOrderOffset(int32_t version) {
    // Each result is a multiple of 4 and is the first offset the header loop leaves alone, so
    // fields from there on are not written for that version.
    if (version < 8) return 36;
    if (version <= 9) return 100;
    if (version == 10) return 104;
    if (version == 11) return 112;
    if (version == 12) return 120;
    if (version == 13) return 124;
    return 128;
}

}  // namespace

void Chunk_WriteHeader(CChunkWriter& w, const GameHeader& h, const LayoutContext& context) {
    const uint32_t orderAt = RoomOrderOffset(h.version);
    // Walks the header by offset so that one switch serves every version. Each case has to write
    // exactly 4 bytes, or later fields drift from their offsets. Version 10 stops at 104, so
    // displayName at 100 is its last field.
    for (uint32_t at = 0; at < orderAt; at += 4) {
        switch (at) {
            case 0:
                w.U8(h.debug);
                w.U8(h.version);
                w.U16(0);
                break;
            case 4: w.String(h.fileName); break;
            case 8: w.String(h.configName); break;
            case 12: w.I32(context.lastInstanceId); break;
            case 16: w.I32(context.lastTileId); break;
            case 20: w.I32(h.gameId); break;
            // Offset 32 gives index 2. Below version 8 the loop stops at 36, so the fourth word is
            // left out.
            case 24: case 28: case 32: case 36: w.U32(h.identifier[(at - 24) / 4]); break;
            case 40: w.String(h.projectName); break;
            case 44: w.I32(h.major); break;
            case 48: w.I32(h.minor); break;
            case 52: w.I32(h.release); break;
            case 56: w.I32(h.build); break;
            case 60: w.I32(h.windowWidth); break;
            case 64: w.I32(h.windowHeight); break;
            case 68: w.U32(h.infoFlags); break;
            case 72: w.U32(h.keptWord72); break;
            case 100: w.String(h.displayName); break;
            // A 64-bit value goes out low word first, in two steps; none of the stopping offsets
            // falls between the halves.
            case 104: w.U32(uint32_t(h.value104)); break;
            case 108: w.U32(uint32_t(h.value104 >> 32)); break;
            case 112: w.U32(uint32_t(h.value112)); break;
            case 116: w.U32(uint32_t(h.value112 >> 32)); break;
            case 120: w.I32(h.storefrontAppId); break;
            case 124: w.U32(h.keptWord124); break;
            default: w.U32(0); break;  // +76 to +96: reserved
        }
    }
    // The count stands at orderAt, so the version decides where it lands.
    w.U32(uint32_t(context.roomOrder.size()));
    for (int32_t room : context.roomOrder) w.I32(room);
    // newFormat alone is not enough: the version must also be above 13. The speed stands 40 bytes
    // after the last room, so its offset moves with the room count.
    if (context.newFormat && h.version > 13) {
        w.Zeros(40);
        w.F32(h.gameSpeed);
    }
}

// ---------------------------------------------------------------------------------------------
// OPTN

namespace {

// The old layout keeps each switch in a word of its own; these are the words of flag bits 0-23.
struct OldOptionWord {
    int bit;
    uint32_t offset;
};
// Offsets are in bytes, so the entry for bit 5 fills word 24 / 4 = 6. Offsets that are not listed
// hold the plain numbers set in Chunk_WriteOptions or stay zero.
const OldOptionWord kOldOptionWords[] = {
    {0, 0},   {1, 4},   {2, 8},   {3, 12},  {4, 16},  {5, 24},  {6, 28},  {7, 36},
    {8, 52},  {9, 60},  {10, 64}, {11, 68}, {12, 72}, {13, 76}, {14, 80}, {15, 88},
    {16, 92}, {17, 108}, {18, 116}, {20, 124}, {21, 128}, {22, 132}, {23, 136},
};

// Shared by both option layouts, as the tail of each.
void WriteConstants(CChunkWriter& w, const GameOptions& o) {
    w.U32(uint32_t(o.constants.size()));
    for (const auto& [name, value] : o.constants) {
        w.String(name);
        w.String(value);
    }
}

}  // namespace

void Chunk_WriteOptions(CChunkWriter& w, const GameOptions& o) {
    // This layout keeps the switches together in one flags word and takes 15 words before the
    // constants.
    if (!o.oldLayout) {
        w.I32(o.marker);
        w.I32(o.layoutVersion);
        w.U32(o.flags);
        w.U32(o.word12);
        w.I32(o.keptNumberA);
        w.U32(o.windowColour);
        w.I32(o.displayColourDepth);
        w.I32(o.displaySize);
        w.I32(o.displayRefresh);
        w.I32(o.keptNumberB);
        w.I32(o.keptNumberC);
        w.U32(0);  // +44, +48: not read
        w.U32(0);
        w.U32(o.keptReference);
        w.I32(o.keptSwitchD);
        WriteConstants(w, o);
        return;
    }
    // 35 words cover the offsets 0 to 136. Filling an array first lets the scattered switches and
    // numbers be set in any order; a word that nothing sets goes out as zero.
    uint32_t words[35] = {};
    for (const OldOptionWord& word : kOldOptionWords) words[word.offset / 4] = (o.flags >> word.bit) & 1;
    words[20 / 4] = uint32_t(o.keptNumberA);
    words[32 / 4] = o.windowColour;
    words[40 / 4] = uint32_t(o.displayColourDepth);
    words[44 / 4] = uint32_t(o.displaySize);
    words[48 / 4] = uint32_t(o.displayRefresh);
    words[56 / 4] = uint32_t(o.keptNumberB);
    words[84 / 4] = uint32_t(o.keptNumberC);
    words[104 / 4] = o.keptReference;
    words[112 / 4] = uint32_t(o.keptSwitchD);
    for (uint32_t word : words) w.U32(word);
    WriteConstants(w, o);
}

// ---------------------------------------------------------------------------------------------
// LANG

void Chunk_WriteLanguages(CChunkWriter& w, const LanguageTable& table) {
    w.U32(table.word0);
    w.U32(uint32_t(table.languages.size()));
    w.U32(uint32_t(table.entryNames.size()));
    for (const Text& name : table.entryNames) w.String(name);
    for (const Language& language : table.languages) {
        // The entry count is written once for all languages, so a language of another length would
        // shift whatever follows it. Two languages with three entries take 3 + 3 + 2 * (2 + 3) =
        // 16 words.
        if (language.texts.size() != table.entryNames.size())
            Writer_Fail("a language needs one text per entry name");
        w.String(language.name);
        w.String(language.region);
        for (const Text& text : language.texts) w.String(text);
    }
}

// ---------------------------------------------------------------------------------------------
// SCPT, GLOB

void Chunk_WriteScripts(CChunkWriter& w, const CRecordList<Script>& list, std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const Script& script, int32_t) {
        w.String(script.name);
        w.I32(script.code);
    });
}

void Chunk_WriteGlobalCode(CChunkWriter& w, const std::vector<int32_t>& codes) {
    w.U32(uint32_t(codes.size()));
    for (int32_t code : codes) w.I32(code);
}

// ---------------------------------------------------------------------------------------------
// OBJT

void Chunk_WriteObjects(CChunkWriter& w, const CRecordList<Object>& list, const LayoutContext& context,
                        std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const Object& o, int32_t) {
        w.String(o.name);
        w.I32(o.sprite);
        w.I32(o.visible);
        w.I32(o.solid);
        w.I32(o.depth);
        w.I32(o.persistent);
        w.I32(o.parent);
        w.I32(o.mask);
        // The physics fields exist from version 6, with three more from version 9. Those three
        // stand between the point count and the points, so the count cannot be moved down to its
        // loop.
        if (context.version >= 6) {
            w.I32(o.usesPhysics);
            w.I32(o.sensor);
            w.I32(o.shape);
            w.F32(o.density);
            w.F32(o.restitution);
            w.I32(o.group);
            w.F32(o.linearDamping);
            w.F32(o.angularDamping);
            w.U32(uint32_t(o.shapePoints.size()));
            if (context.version >= 9) {
                w.F32(o.friction);
                w.I32(o.awake);
                w.I32(o.kinematic);
            }
            for (const auto& [x, y] : o.shapePoints) {
                w.F32(x);
                w.F32(y);
            }
        }
        // Only the subtype is written for an event; the outer index t shows by position alone, so
        // an empty inner list still has to be written to keep the later ones in place.
        Chunk_WriteRefList(w, o.events.size(), [&](size_t t) {
            Chunk_WriteRefList(w, o.events[t].size(), [&](size_t e) {
                w.I32(o.events[t][e].subtype);
                Chunk_WriteActionList(w, o.events[t][e].actions);
            });
        });
    });
}

// ---------------------------------------------------------------------------------------------
// TMLN, PATH, BGND

void Chunk_WriteTimelines(CChunkWriter& w, const CRecordList<Timeline>& list, std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const Timeline& timeline, int32_t) {
        w.String(timeline.name);
        w.U32(uint32_t(timeline.moments.size()));
        // Times and references alternate, which a plain reference list cannot do, so the labels
        // are made by hand: the first pass writes the pairs, the second binds each label where its
        // actions start. data[m] belongs to moments[m].
        std::vector<Label> data;
        for (const Moment& moment : timeline.moments) {
            w.I32(moment.time);
            data.push_back(w.NewLabel());
            w.Ref(data.back());
        }
        // A moment's event data is an action list, as an object event's.
        for (size_t m = 0; m < timeline.moments.size(); ++m) {
            w.Bind(data[m]);
            Chunk_WriteActionList(w, timeline.moments[m].actions);
        }
    });
}

void Chunk_WritePaths(CChunkWriter& w, const CRecordList<Path>& list, std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const Path& path, int32_t) {
        w.String(path.name);
        w.I32(path.kind);
        w.I32(path.closed);
        w.I32(path.precision);
        // Points follow inline after their count, 12 bytes each, without references.
        w.U32(uint32_t(path.points.size()));
        for (const PathPoint& point : path.points) {
            w.F32(point.x);
            w.F32(point.y);
            w.F32(point.speed);
        }
    });
}

void Chunk_WriteBackgrounds(CChunkWriter& w, const CRecordList<Background>& list, const LayoutContext& context,
                            std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const Background& b, int32_t) {
        w.String(b.name);
        w.I32(b.transparent);
        w.I32(b.smooth);
        w.I32(b.preload);
        w.EntryRef(b.entry);
        // Returns from the lambda, so it ends this record and not the whole list.
        if (!context.newFormat) return;
        w.I32(b.tileSetVersion);
        w.I32(b.tileWidth);
        w.I32(b.tileHeight);
        w.I32(b.tileWord32);
        w.I32(b.tileWord36);
        w.I32(b.tilesPerRow);
        w.I32(b.framesPerTile);
        w.I32(b.tileCount);
        w.U32(b.word52);
        w.U64(b.frameTime);
        // No count of its own is written before these words.
        for (int32_t tile : b.animation) w.I32(tile);
    });
}

// ---------------------------------------------------------------------------------------------
// ROOM

namespace {

// Serves room tiles and the tiles of an asset layer alike, 12 words or 48 bytes each. The id is
// handed in from the layout context rather than read from the tile.
void WriteTile(CChunkWriter& w, const RoomTile& tile, int32_t id) {
    w.I32(tile.x);
    w.I32(tile.y);
    w.I32(tile.background);
    w.I32(tile.left);
    w.I32(tile.top);
    w.I32(tile.width);
    w.I32(tile.height);
    w.I32(tile.depth);
    w.I32(id);
    w.F32(tile.scaleX);
    w.F32(tile.scaleY);
    w.U32(tile.blend);
}

// A reference list (count, references, records) placed where the reference `list` points.
template <typename Write>
void WriteSubList(CChunkWriter& w, Label list, size_t count, Write&& write) {
    // Binding first makes the reference land on the count word.
    w.Bind(list);
    Chunk_WriteRefList(w, count, write);
}

// Nine words common to all types come first, then a part whose form depends on type, so the type
// has to be known to find the end of the record. For an asset layer, tileIds must hold one id for
// each of layer.tiles.
void WriteLayer(CChunkWriter& w, const RoomLayer& layer, const std::vector<int32_t>& tileIds) {
    w.String(layer.name);
    w.I32(layer.id);
    w.I32(layer.type);
    w.I32(layer.depth);
    w.F32(layer.x);
    w.F32(layer.y);
    w.F32(layer.speedX);
    w.F32(layer.speedY);
    w.I32(layer.visible);
    switch (layer.type) {
        case RoomLayer::kBackground: {
            const LayerBackgroundPart& b = layer.background;
            w.I32(b.visible);
            w.I32(b.foreground);
            w.I32(b.sprite);
            w.I32(b.tileX);
            w.I32(b.tileY);
            w.I32(b.stretch);
            w.U32(b.colour);
            w.F32(b.imageIndex);
            w.F32(b.imageSpeed);
            w.I32(b.speedType);
            break;
        }
        case RoomLayer::kInstances:
            w.U32(uint32_t(layer.instanceIds.size()));
            for (int32_t id : layer.instanceIds) w.I32(id);
            break;
        case RoomLayer::kAssets: {
            const Label tiles = w.NewLabel(), sprites = w.NewLabel();
            // An empty list is a zero word here, with its label neither referenced nor bound. The
            // tests below must mirror these two, or a reference would be left without a list to
            // point at. The lists of a room differ: they are referenced even when empty.
            layer.tiles.empty() ? w.U32(0) : w.Ref(tiles);
            layer.sprites.empty() ? w.U32(0) : w.Ref(sprites);
            if (!layer.tiles.empty())
                WriteSubList(w, tiles, layer.tiles.size(), [&](size_t i) { WriteTile(w, layer.tiles[i], tileIds[i]); });
            if (!layer.sprites.empty()) {
                WriteSubList(w, sprites, layer.sprites.size(), [&](size_t i) {
                    const LayerSprite& s = layer.sprites[i];
                    w.String(s.name);
                    w.I32(s.sprite);
                    w.I32(s.x);
                    w.I32(s.y);
                    w.F32(s.scaleX);
                    w.F32(s.scaleY);
                    w.U32(s.colour);
                    w.F32(s.imageSpeed);
                    w.I32(s.speedType);
                    w.F32(s.imageIndex);
                    w.F32(s.angle);
                });
            }
            break;
        }
        case RoomLayer::kTilemap:
            // Signs are tested before the product, because -1 turned into size_t is the largest
            // value and -1 by -1 would wrap to 1, matching a single cell. A 0 by 0 map with no
            // cells passes.
            if (layer.mapWidth < 0 || layer.mapHeight < 0 ||
                layer.cells.size() != size_t(layer.mapWidth) * size_t(layer.mapHeight))
                Writer_Fail("a tilemap layer needs mapWidth x mapHeight cells");
            w.I32(layer.tileSet);
            w.I32(layer.mapWidth);
            w.I32(layer.mapHeight);
            for (uint32_t cell : layer.cells) w.U32(cell);
            break;
        default:
            break;  // a layer without elements
    }
}

}  // namespace

void Chunk_WriteRooms(CChunkWriter& w, const CRecordList<Room>& list, const LayoutContext& context,
                      std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const Room& room, int32_t index) {
        // roomIds runs parallel to the list, so index has to be the room's position in the list.
        // It supplies the instance and tile ids written below.
        const LayoutContext::RoomIds& ids = context.roomIds[size_t(index)];
        // A room's own value wins; otherwise it is 2 in the new format and 0 in the old. Below 2
        // the record has no layers reference, so layers would be dropped silently; the check turns
        // that into a failure.
        const int16_t layerFormat = room.layerFormat.value_or(context.newFormat ? 2 : 0);
        if (!room.layers.empty() && layerFormat < 2) Writer_Fail("room layers need a layer format of 2 or more");

        // The lists come after the fixed part, so their references need labels before the
        // positions are known. Below format 2 the layers label is neither referenced nor bound.
        const Label backgrounds = w.NewLabel(), views = w.NewLabel(), instances = w.NewLabel(),
                    tiles = w.NewLabel(), layers = w.NewLabel();
        w.String(room.name);
        w.String(room.caption);
        w.I32(room.width);
        w.I32(room.height);
        w.I32(room.speed);
        w.I32(room.persistent);
        w.U32(room.colour);
        w.I32(room.showColour);
        w.I32(room.creationCode);
        w.U16(room.flags);
        // Shares one 32-bit word with flags.
        w.I16(layerFormat);
        w.Ref(backgrounds);
        w.Ref(views);
        w.Ref(instances);
        w.Ref(tiles);
        w.I32(room.physics);
        for (int32_t bound : room.physicsBounds) w.I32(bound);
        w.F32(room.gravityX);
        w.F32(room.gravityY);
        w.F32(room.metresPerPixel);
        // The same test stands at the end of the record, because the reference and the list have
        // to appear together. With format 2 and no layers the list is still written, with count 0.
        if (layerFormat >= 2) w.Ref(layers);

        WriteSubList(w, backgrounds, room.backgrounds.size(), [&](size_t i) {
            const RoomBackground& b = room.backgrounds[i];
            // The order in the braces is the layout: ten words for a background here, and fourteen
            // for a view below.
            for (int32_t word : {b.visible, b.foreground, b.background, b.x, b.y, b.tileX, b.tileY, b.speedX,
                                 b.speedY, b.stretch})
                w.I32(word);
        });
        WriteSubList(w, views, room.views.size(), [&](size_t i) {
            const RoomView& v = room.views[i];
            for (int32_t word : {v.visible, v.viewX, v.viewY, v.viewWidth, v.viewHeight, v.portX, v.portY,
                                 v.portWidth, v.portHeight, v.borderX, v.borderY, v.speedX, v.speedY, v.object})
                w.I32(word);
        });
        WriteSubList(w, instances, room.instances.size(), [&](size_t i) {
            const RoomInstance& r = room.instances[i];
            w.I32(r.x);
            w.I32(r.y);
            w.I32(r.object);
            // The id comes from the same context that gives the header its last instance id, so
            // the two have to be prepared together.
            w.I32(ids.instances[i]);
            w.I32(r.creationCode);
            w.F32(r.scaleX);
            w.F32(r.scaleY);
            w.U32(r.colour);
            w.F32(r.rotation);
            w.I32(r.preCreationCode);
        });
        WriteSubList(w, tiles, room.tiles.size(), [&](size_t i) { WriteTile(w, room.tiles[i], ids.tiles[i]); });
        if (layerFormat >= 2) {
            // Each layer is given its own id list, which is used only when it is an asset layer.
            WriteSubList(w, layers, room.layers.size(),
                         [&](size_t i) { WriteLayer(w, room.layers[i], ids.layerTiles[i]); });
        }
    });
}

}  // namespace Writer
