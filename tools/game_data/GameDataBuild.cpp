#include "tools/game_data/GameDataBuild.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "Game/Tables/Table_MenuObjects.h"
#include "Game/Tables/Table_ObjectIds.h"
#include "tools/game_data/GameFonts.h"
#include "tools/game_data/GameMenuArt.h"
#include "tools/game_data/GameShaders.h"

namespace {

bool g_rawImages = false;

// The tables' images once drawn and encoded, kept for the process: the game's tests write the
// file again for every test, and the large pictures of the menus cost seconds to draw and encode.
int32_t AddCachedPage(Writer::CGameDataWriter& file, const std::string& key, int32_t width, int32_t height,
                      const std::function<std::vector<uint8_t>()>& draw) {
    static std::map<std::string, std::vector<uint8_t>> cache[2];
    std::map<std::string, std::vector<uint8_t>>& kept = cache[g_rawImages ? 1 : 0];
    auto it = kept.find(key);
    if (it == kept.end()) {
        std::vector<uint8_t> rgba = draw();
        it = kept.emplace(key, g_rawImages ? Writer::Image_MakeRaw(width, height, 0, rgba)
                                            : Writer::Image_EncodePng(width, height, rgba))
                 .first;
    }
    file.Textures().Add().image = it->second;
    return file.Textures().Count() - 1;
}

}  // namespace

void GameData_UseRawImages(bool raw) { g_rawImages = raw; }

void GameData_AddSprites(Writer::CGameDataWriter& file, FrameArt art) {
    // Each image is a page of its own with one entry over the whole page.
    const std::string artKey = std::to_string(reinterpret_cast<uintptr_t>(art));
    auto addImage = [&](const std::string& key, int32_t width, int32_t height,
                        const std::function<std::vector<uint8_t>()>& draw) {
        const int32_t page = AddCachedPage(file, artKey + "/" + key, width, height, draw);
        return file.AddEntry(int16_t(page), 0, 0, int16_t(width), int16_t(height));
    };
    const int32_t placeholder =
        art ? addImage("placeholder", 1, 1, [] { return std::vector<uint8_t>{128, 128, 128, 255}; }) : -1;
    int32_t next = 0;
    for (int32_t i = 0; i < game::kSpriteCount; ++i) {
        const game::SpriteRecord& s = game::kSprites[i];
        for (; next < s.index; ++next) {
            Writer::Sprite& p = file.Sprites().Add("spr_Unnamed" + std::to_string(next));
            p.frames = {placeholder};
        }
        Writer::Sprite& sprite = file.Sprites().Add(s.name);
        sprite.width = s.width;
        sprite.height = s.height;
        sprite.xOrigin = s.xOrigin;
        sprite.yOrigin = s.yOrigin;
        sprite.bboxLeft = 0;
        sprite.bboxTop = 0;
        sprite.bboxRight = s.width - 1;
        sprite.bboxBottom = s.height - 1;
        sprite.bboxMode = 1;
        sprite.precise = 0;
        for (int f = 0; f < s.frames; ++f) {
            const std::string key = std::string(s.name) + "/" + std::to_string(f);
            sprite.frames.push_back(art ? addImage(key, s.width, s.height, [&] { return art(s, f); }) : -1);
        }
        ++next;
    }
}

void GameData_AddBackgrounds(Writer::CGameDataWriter& file) {
    int32_t next = 0;
    for (int32_t i = 0; i < game::kBackgroundCount; ++i) {
        const game::BackgroundRecord& r = game::kBackgrounds[i];
        for (; next < r.index; ++next) file.Backgrounds().Add("bg_Unnamed" + std::to_string(next));
        const int32_t page = AddCachedPage(file, std::string("background/") + r.name, r.width, r.height, [&r] {
            std::vector<uint8_t> rgba = GameData_MenuBackgroundArt(r);
            if (!rgba.empty()) return rgba;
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
        background.entry = file.AddEntry(int16_t(page), 0, 0, int16_t(r.width), int16_t(r.height));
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
