#include "tools/game_data/GameDataBuild.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Game/Tables/Table_MenuObjects.h"
#include "Game/Tables/Table_ObjectIds.h"
#include "tools/game_data/GameFonts.h"
#include "tools/game_data/GameLayout.h"
#include "tools/game_data/GameMenuArt.h"
#include "tools/game_data/GameShaders.h"

namespace {

bool g_rawImages = false;

// The tables' images once drawn and encoded, kept for the process: the game's tests write the
// file again for every test, and the large pictures of the menus cost seconds to draw and encode.
// A drawing that comes back empty adds no page (-1): the caller stands a white entry in for it.
int32_t AddCachedPage(Writer::CGameDataWriter& file, const std::string& key, int32_t width, int32_t height,
                      const std::function<std::vector<uint8_t>()>& draw) {
    static std::map<std::string, std::vector<uint8_t>> cache[2];
    std::map<std::string, std::vector<uint8_t>>& kept = cache[g_rawImages ? 1 : 0];
    auto it = kept.find(key);
    if (it == kept.end()) {
        std::vector<uint8_t> rgba = draw();
        std::vector<uint8_t> image;
        if (!rgba.empty())
            image = g_rawImages ? Writer::Image_MakeRaw(width, height, 0, rgba) : Writer::Image_EncodePng(width, height, rgba);
        it = kept.emplace(key, std::move(image)).first;
    }
    if (it->second.empty()) return -1;
    file.Textures().Add().image = it->second;
    return file.Textures().Count() - 1;
}

// One image as a page of its own, encoded as the tests or the file want it.
int32_t AddPage(Writer::CGameDataWriter& file, int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
    if (!g_rawImages) return file.AddTexturePng(width, height, rgba);
    file.Textures().Add().image = Writer::Image_MakeRaw(width, height, 0, rgba);
    return file.Textures().Count() - 1;
}

// A solid white image of any size: the inner texels of one small white page, stretched over the
// entry's full size, so that a white frame costs no memory for its size. whitePage holds the
// page once made (-1 before).
int32_t AddWhiteEntry(Writer::CGameDataWriter& file, int32_t& whitePage, int32_t width, int32_t height) {
    if (whitePage < 0) whitePage = AddPage(file, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    const int32_t entry = file.AddEntry(int16_t(whitePage), 1, 1, 2, 2);
    Writer::TPageEntry& e = file.TexturePageEntries()[entry];
    e.targetWidth = e.boundingWidth = int16_t(width);
    e.targetHeight = e.boundingHeight = int16_t(height);
    return entry;
}

}  // namespace

void GameData_UseRawImages(bool raw) { g_rawImages = raw; }

void GameData_AddSprites(Writer::CGameDataWriter& file, FrameArt art, bool comicPages) {
    // Each image is a page of its own with one entry over the whole page.
    // Frames alike in size and pixels share one page, so that the many large car frames cost one
    // image each while their art is the same.
    std::map<std::pair<std::pair<int32_t, int32_t>, std::vector<uint8_t>>, int32_t> made;
    // An empty image stands for a solid white one of the sprite's size.
    int32_t whitePage = -1;
    auto addImage = [&](int32_t width, int32_t height, std::vector<uint8_t> rgba) {
        if (rgba.empty()) return AddWhiteEntry(file, whitePage, width, height);
        auto key = std::make_pair(std::make_pair(width, height), rgba);
        if (auto found = made.find(key); found != made.end()) return found->second;
        const int32_t page = AddPage(file, width, height, rgba);
        const int32_t entry = file.AddEntry(int16_t(page), 0, 0, int16_t(width), int16_t(height));
        made.emplace(std::move(key), entry);
        return entry;
    };
    // The menus' large pictures are drawn once for the process.
    const std::string artKey = std::to_string(reinterpret_cast<uintptr_t>(art));
    auto addCached = [&](const std::string& key, int32_t width, int32_t height,
                         const std::function<std::vector<uint8_t>()>& draw) {
        const int32_t page = AddCachedPage(file, artKey + "/" + key, width, height, draw);
        if (page < 0) return AddWhiteEntry(file, whitePage, width, height);
        return file.AddEntry(int16_t(page), 0, 0, int16_t(width), int16_t(height));
    };
    const int32_t placeholder = art ? addImage(1, 1, {128, 128, 128, 255}) : -1;
    // Every comic page shares the images of its panels: the first and second image of a page
    // differ, the pages do not, which keeps the file and the texture memory small.
    int32_t comicEntries[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
    auto comicFrame = [&](const game::SpriteRecord& s, int f) {
        const size_t name = strlen(s.name);
        const int second = name > 2 && strcmp(s.name + name - 2, "_2") == 0 ? 1 : 0;
        int32_t& entry = comicEntries[second][f % 3];
        if (entry < 0) entry = addImage(s.width, s.height, art(s, f));
        return entry;
    };
    int32_t next = 0;
    for (const game::SpriteRecord* record : GameData_InIndexOrder(game::kSprites, game::kSpriteCount)) {
        const game::SpriteRecord& s = *record;
        for (; next < s.index; ++next) {
            Writer::Sprite& p = file.Sprites().Add("spr_Unnamed" + std::to_string(next));
            p.frames = {placeholder};
        }
        Writer::Sprite& sprite = file.Sprites().Add(s.name);
        sprite.width = s.width;
        sprite.height = s.height;
        sprite.xOrigin = s.xOrigin;
        sprite.yOrigin = s.yOrigin;
        sprite.bboxLeft = s.bboxLeft >= 0 ? s.bboxLeft : 0;
        sprite.bboxTop = s.bboxTop >= 0 ? s.bboxTop : 0;
        sprite.bboxRight = s.bboxRight >= 0 ? s.bboxRight : s.width - 1;
        sprite.bboxBottom = s.bboxBottom >= 0 ? s.bboxBottom : s.height - 1;
        sprite.bboxMode = 1;
        sprite.precise = 0;
        for (int f = 0; f < s.frames; ++f) {
            if (!art || (s.kind == game::ArtKind::Comic && !comicPages)) {
                sprite.frames.push_back(-1);
                continue;
            }
            if (s.kind == game::ArtKind::Comic) {
                sprite.frames.push_back(comicFrame(s, f));
                continue;
            }
            if (s.kind == game::ArtKind::Menu) {
                sprite.frames.push_back(
                    addCached(std::string(s.name) + "/" + std::to_string(f), s.width, s.height, [&] { return art(s, f); }));
                continue;
            }
            sprite.frames.push_back(addImage(s.width, s.height, art(s, f)));
        }
        ++next;
    }
}

void GameData_AddBackgrounds(Writer::CGameDataWriter& file, bool menuImages) {
    int32_t next = 0;
    int32_t whitePage = -1;
    for (int32_t i = 0; i < game::kBackgroundCount; ++i) {
        const game::BackgroundRecord& r = game::kBackgrounds[i];
        for (; next < r.index; ++next) file.Backgrounds().Add("bg_Unnamed" + std::to_string(next));
        // Without the menus' pictures their skyline layers are white (they are the largest images).
        const bool white = !menuImages && strncmp(r.name, "bg_Menu", 7) == 0;
        const int32_t page = white ? -1 : AddCachedPage(file, std::string("background/") + r.name, r.width, r.height, [&r] {
            std::vector<uint8_t> rgba = GameData_MenuBackgroundArt(r);
            if (!rgba.empty()) return rgba;
            if (rgba = GameLayout_GroundArt(r); !rgba.empty()) return rgba;
            rgba.resize(size_t(r.width) * size_t(r.height) * 4);
            const bool night = std::string(r.name) == "bg_Curve2";
            for (int32_t y = 0; y < r.height; ++y) {
                for (int32_t x = 0; x < r.width; ++x) {
                    uint8_t* p = &rgba[(size_t(y) * size_t(r.width) + size_t(x)) * 4];
                    const int32_t level = x * 255 / (r.width - 1);
                    p[0] = uint8_t(night ? level * 6 / 10 : level);
                    p[1] = uint8_t(night ? level * 7 / 10 : level);
                    p[2] = uint8_t(night ? 40 + level * 215 / 255 : level);
                    p[3] = 255;
                }
            }
            return rgba;
        });
        Writer::Background& background = file.Backgrounds().Add(r.name);
        background.entry = page < 0 ? AddWhiteEntry(file, whitePage, r.width, r.height)
                                    : file.AddEntry(int16_t(page), 0, 0, int16_t(r.width), int16_t(r.height));
        ++next;
    }
}

bool GameData_AddFonts(Writer::CGameDataWriter& file) {
    bool ok = true;
    auto addFont = [&](const std::string& name, const game::FontRecord& record) {
        Writer::Font& font = file.Fonts().Add(name);
        font.faceName = record.bold ? "DejaVu Sans Bold" : "DejaVu Sans";
        font.size = record.size;
        font.bold = record.bold;
        font.first = record.first;
        font.last = record.last;
        const BakedFont* baked = GameData_BakeFont(record.bold ? kDejaVuSansBold : kDejaVuSans, record.size,
                                                   record.first, record.last);
        if (!baked) {
            ok = false;
            return;
        }
        for (const BakedGlyph& b : baked->glyphs) {
            Writer::FontGlyph glyph;
            glyph.character = b.character;
            glyph.x = int16_t(b.x);
            glyph.y = int16_t(b.y);
            glyph.width = int16_t(b.width);
            glyph.height = int16_t(b.height);
            glyph.advance = int16_t(b.advance);
            glyph.xOffset = int16_t(b.xOffset);
            font.glyphs.push_back(glyph);
        }
        const int32_t page = file.AddTexturePng(baked->width, baked->height, baked->rgba);
        font.entry = file.AddEntry(int16_t(page), 0, 0, int16_t(baked->width), int16_t(baked->height));
    };
    int32_t next = 0;
    for (int32_t i = 0; i < game::kFontCount; ++i) {
        for (; next < game::kFonts[i].index; ++next) addFont("fnt_Unnamed" + std::to_string(next), {next, "", 8});
        addFont(game::kFonts[i].name, game::kFonts[i]);
        ++next;
    }
    return ok;
}

void GameData_AddPaths(Writer::CGameDataWriter& file) {
    int32_t next = 0;
    for (int32_t i = 0; i < game::kPathCount; ++i) {
        const game::PathRecord& r = game::kPaths[i];
        for (; next < r.index; ++next) file.Paths().Add("pa_Unnamed" + std::to_string(next));
        Writer::Path& path = file.Paths().Add(r.name);
        path.kind = r.smooth ? 1 : 0;
        path.closed = r.closed ? 1 : 0;
        path.precision = r.precision;
        for (int32_t n = 0; n < r.pointCount; ++n)
            path.points.push_back({r.points[n].x, r.points[n].y, r.points[n].speed});
        ++next;
    }
}

void GameData_AddShaders(Writer::CGameDataWriter& file) {
    const char* vertex[] = {gamedata::kVertex, gamedata::kGlitchVertex, gamedata::kVertex};
    const char* fragment[] = {gamedata::kBWFragment, gamedata::kGlitchFragment, gamedata::kShizoFragment};
    for (int32_t i = 0; i < game::kShaderCount; ++i) {
        Writer::Shader& shader = file.Shaders().Add(game::kShaders[i].name);
        shader.glslesVertex = vertex[i];
        shader.glslesFragment = fragment[i];
    }
}

void GameData_AddObjects(Writer::CGameDataWriter& file) {
    for (int32_t i = 0; i < game::kObjectCount; ++i) {
        const game::ObjectRecord& r = game::Object(i);
        Writer::Object& o = file.Objects().Add(r.name);
        o.sprite = r.sprite;
        o.depth = r.depth;
        o.visible = r.visible;
        o.persistent = r.persistent;
        o.parent = r.parent;
        o.solid = r.solid;
        if (const game::PhysicsBlock* p = r.physics) {
            o.usesPhysics = 1;
            o.sensor = p->sensor;
            o.shape = p->shape;
            o.density = p->density;
            o.restitution = p->restitution;
            o.group = p->group;
            o.linearDamping = p->linearDamping;
            o.angularDamping = p->angularDamping;
            o.friction = p->friction;
            o.awake = p->awake;
            o.kinematic = p->kinematic;
            for (int32_t n = 0; n < p->pointCount; ++n) o.shapePoints.emplace_back(p->points[n][0], p->points[n][1]);
        }
        for (int32_t e = 0; e < r.eventCount; ++e) o.AddEvent(r.events[e].type, r.events[e].subtype, r.events[e].code);
    }
}

Writer::Room& GameData_AddRoom(Writer::CGameDataWriter& file, const game::RoomRecord& r) {
    Writer::Room& room = file.Rooms().Add(r.name);
    room.width = r.width;
    room.height = r.height;
    room.speed = r.speed;
    room.colour = r.colour;
    if (r.physics) {
        // Top-down worlds: no gravity, 40 pixels to the metre.
        room.physics = 1;
        room.physicsBounds = {0, 0, r.width, r.height};
        room.gravityX = 0;
        room.gravityY = 0;
        room.metresPerPixel = 0.025f;
    }
    if (r.followCamera) {
        // View 0 shows 1920 x 1080 of the room and follows the camera object.
        room.flags |= 1;
        Writer::RoomView& view = room.views[0];
        view.visible = 1;
        view.viewWidth = view.portWidth = 1920;
        view.viewHeight = view.portHeight = 1080;
        view.borderX = 1920;
        view.borderY = 1080;
        view.object = game::obj::obj_Camera;
    }
    if (r.fixedView) {
        // View 0 shows the whole room on a port of the same size.
        room.flags |= 1;
        Writer::RoomView& view = room.views[0];
        view.visible = 1;
        view.viewWidth = view.portWidth = 1920;
        view.viewHeight = view.portHeight = 1080;
    }
    if (r.menuLayers) {
        // Bottom first: the haze, the two skylines and the frame, tiled both ways; the menu
        // controller sets the speeds it wants at its creation.
        const int32_t layers[4][2] = {{game::kMenuOverlay4, 1}, {game::kMenuOverlay3, 1}, {game::kMenuOverlay2, 2},
                                      {game::kMenuOverlay1, 0}};
        for (int32_t n = 0; n < 4; ++n) {
            Writer::RoomBackground& layer = room.backgrounds[size_t(n)];
            layer.visible = 1;
            layer.background = layers[n][0];
            layer.speedX = layers[n][1];
        }
    }
    return room;
}

ComicColour GameData_ComicFill(bool secondImage, bool languageFolder) {
    static const ComicColour kFills[2][2] = {{{230, 180, 60}, {70, 150, 230}}, {{200, 70, 160}, {60, 190, 120}}};
    return kFills[languageFolder ? 1 : 0][secondImage ? 1 : 0];
}

std::vector<uint8_t> GameData_ComicPanel(int32_t width, int32_t height, int32_t panel, bool secondImage,
                                         bool languageFolder) {
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4, 0);
    const ComicColour fill = GameData_ComicFill(secondImage, languageFolder);
    const int32_t left = width * (panel % 3) / 3, right = width * (panel % 3 + 1) / 3;
    const int32_t margin = std::max(1, height / 40), frame = std::max(1, height / 120);
    const double cx = (left + right) * 0.5, cy = height * 0.55, radius = (right - left) * 0.25;
    for (int32_t y = margin; y < height - margin; ++y) {
        for (int32_t x = left + margin; x < right - margin; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
            const bool border = x < left + margin + frame || x >= right - margin - frame || y < margin + frame ||
                                y >= height - margin - frame;
            const double d = std::hypot(x - cx, y - cy) / radius;
            const double light = border || d >= 1 ? 0 : 0.6 * (1 - d * d);
            auto lit = [light](uint8_t c) { return uint8_t(c + (255 - c) * light); };
            p[0] = border ? 20 : lit(fill.r);
            p[1] = border ? 20 : lit(fill.g);
            p[2] = border ? 20 : lit(fill.b);
            p[3] = 255;
        }
    }
    return px;
}

std::vector<uint8_t> GameData_ComicPageFile(int32_t width, int32_t height, int32_t panels, bool secondImage) {
    const int32_t stripWidth = width * panels;
    std::vector<uint8_t> strip(size_t(stripWidth) * size_t(height) * 4, 0);
    for (int32_t k = 0; k < panels; ++k) {
        const std::vector<uint8_t> panel = GameData_ComicPanel(width, height, k, secondImage, true);
        for (int32_t y = 0; y < height; ++y)
            memcpy(&strip[(size_t(y) * size_t(stripWidth) + size_t(k) * size_t(width)) * 4],
                   &panel[size_t(y) * size_t(width) * 4], size_t(width) * 4);
    }
    return Writer::Image_EncodePng(stripWidth, height, strip);
}

const char* const kComicLanguage = "RUS";

bool GameData_WriteComics(const std::string& folder) {
    // A few pages of the story's start: the opening page of three panels, a page of two and a
    // single-image page.
    static const struct {
        const char* page;
        int32_t panels;
        bool second;
    } kPages[] = {{"1-1", 3, false}, {"1-2", 3, true}, {"4-1", 2, false}, {"4-2", 2, true}, {"19", 1, false}};
    const std::string dir = folder + "/Comics/" + kComicLanguage;
    for (const std::string& d : {folder + "/Comics", dir}) mkdir(d.c_str(), 0755);
    for (const auto& p : kPages) {
        const std::vector<uint8_t> png = GameData_ComicPageFile(1920, 1080, p.panels, p.second);
        const std::string path = dir + "/scene-" + p.page + ".dat";
        FILE* f = fopen(path.c_str(), "wb");
        if (!f) return false;
        const bool ok = fwrite(png.data(), 1, png.size(), f) == png.size();
        if (fclose(f) != 0 || !ok) return false;
    }
    return true;
}
