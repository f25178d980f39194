// The images of the game's data file: sprites, backgrounds and fonts at their indices, their
// pictures packed on texture pages by group.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "tools/game_data/GameArt.h"
#include "tools/game_data/GameDataBuild.h"
#include "tools/game_data/GameFonts.h"
#include "tools/game_data/GameLayout.h"
#include "tools/game_data/GameMenuArt.h"

namespace {

bool g_rawImages = false;

// The large pictures once drawn, kept for the process: the game's tests write the file again for
// every test, and the menus' pictures cost a good part of a second to draw.
const std::vector<uint8_t>& Drawn(const std::string& key, const std::function<std::vector<uint8_t>()>& draw) {
    static std::map<std::string, std::vector<uint8_t>> kept;
    auto it = kept.find(key);
    if (it == kept.end()) it = kept.emplace(key, draw()).first;
    return it->second;
}

// A solid white image of any size: the inner texels of one small white page, stretched over the
// entry's full size, so that a white frame costs no memory for its size. whitePage holds the
// page once made (-1 before).
int32_t AddWhiteEntry(Writer::CGameDataWriter& file, int32_t& whitePage, int32_t width, int32_t height) {
    if (whitePage < 0) {
        const std::vector<uint8_t> white(4 * 4 * 4, 255);
        file.Textures().Add().image =
            g_rawImages ? Writer::Image_MakeRaw(4, 4, 0, white) : Writer::Image_EncodePng(4, 4, white);
        whitePage = file.Textures().Count() - 1;
    }
    const int32_t entry = file.AddEntry(int16_t(whitePage), 1, 1, 2, 2);
    Writer::TPageEntry& e = file.TexturePageEntries()[entry];
    e.targetWidth = e.boundingWidth = int16_t(width);
    e.targetHeight = e.boundingHeight = int16_t(height);
    return entry;
}

// The packer the caller gave, or one of the function's own that packs when it goes.
class CPackerScope {
public:
    CPackerScope(Writer::CGameDataWriter& file, Writer::CTexturePacker* given)
        : m_own(given ? nullptr : GameData_NewPacker(file)), m_packer(given ? given : m_own.get()) {}
    ~CPackerScope() {
        if (m_own) m_own->Finish();
    }
    Writer::CTexturePacker& operator*() { return *m_packer; }

private:
    std::unique_ptr<Writer::CTexturePacker> m_own;
    Writer::CTexturePacker* m_packer;
};

// The colour curves of the day (the image unchanged) and of the night (darker, towards blue).
std::vector<uint8_t> CurveArt(const game::BackgroundRecord& r) {
    std::vector<uint8_t> rgba(size_t(r.width) * size_t(r.height) * 4);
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
}

}  // namespace

void GameData_UseRawImages(bool raw) { g_rawImages = raw; }

// An image drawn at the sprite's size brought to the stored size, each pixel from the nearest.
static std::vector<uint8_t> Resized(const std::vector<uint8_t>& rgba, int32_t width, int32_t height, int32_t toWidth,
                             int32_t toHeight) {
    std::vector<uint8_t> out(size_t(toWidth) * size_t(toHeight) * 4);
    for (int32_t y = 0; y < toHeight; ++y) {
        const size_t from = size_t((int64_t(y) * height + height / 2 / toHeight) / toHeight) * size_t(width);
        for (int32_t x = 0; x < toWidth; ++x) {
            const size_t column = size_t((int64_t(x) * width + width / 2 / toWidth) / toWidth);
            memcpy(&out[(size_t(y) * size_t(toWidth) + size_t(x)) * 4], &rgba[(from + column) * 4], 4);
        }
    }
    return out;
}

int32_t GameData_TextureGroup(game::ArtKind kind) {
    switch (kind) {
        case game::ArtKind::Interface:
        case game::ArtKind::Menu:
        case game::ArtKind::Controller: return kGroupInterface;
        case game::ArtKind::Splash:
        case game::ArtKind::Comic: return kGroupStory;
        case game::ArtKind::Vehicle: return kGroupVehicle;
        case game::ArtKind::Walker: return kGroupWalker;
        case game::ArtKind::Effect: return kGroupEffect;
        case game::ArtKind::Placeholder:
        case game::ArtKind::Building:
        case game::ArtKind::Prop:
        case game::ArtKind::Pending: return kGroupWorld;
    }
    return kGroupWorld;
}

std::unique_ptr<Writer::CTexturePacker> GameData_NewPacker(Writer::CGameDataWriter& file) {
    Writer::PackerOptions options;
    options.pageSize = 4096;
    options.border = 2;
    options.raw = g_rawImages;
    return std::make_unique<Writer::CTexturePacker>(file, options);
}

void GameData_AddSprites(Writer::CGameDataWriter& file, FrameArt art, bool comicPages, Writer::CTexturePacker* given) {
    CPackerScope packer(file, given);
    // An empty image stands for a solid white one of the sprite's size.
    int32_t whitePage = -1;
    auto addImage = [&](const game::SpriteRecord& s, const std::vector<uint8_t>& rgba) {
        if (rgba.empty()) return AddWhiteEntry(file, whitePage, s.width, s.height);
        // The soft shadows are drawn as textured primitives over their whole texture.
        if (strncmp(s.name, "spr_GenShadow", 13) == 0) return (*packer).AddAlone(s.width, s.height, rgba);
        int32_t storedWidth = s.width, storedHeight = s.height;
        if (GameData_StoredSize(s, &storedWidth, &storedHeight)) {
            const size_t stored = size_t(storedWidth) * size_t(storedHeight) * 4;
            // The art may give the image at the sprite's size (anything else is the packer's error).
            const bool whole = rgba.size() != stored && rgba.size() == size_t(s.width) * size_t(s.height) * 4;
            return (*packer).AddAlone(storedWidth, storedHeight,
                                      whole ? Resized(rgba, s.width, s.height, storedWidth, storedHeight) : rgba,
                                      s.width, s.height);
        }
        return (*packer).Add(GameData_TextureGroup(GameData_DrawnKind(s)), s.width, s.height, rgba);
    };
    // The pictures drawn once for the process, by the art that drew them.
    const std::string artKey = std::to_string(reinterpret_cast<uintptr_t>(art));
    const int32_t placeholder = art ? (*packer).Add(kGroupWorld, 1, 1, {128, 128, 128, 255}) : -1;
    // Every comic page shares the images of its panels: the first and second image of a page
    // differ, the pages do not, which keeps the file and the texture memory small.
    int32_t comicEntries[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
    auto comicFrame = [&](const game::SpriteRecord& s, int f) {
        const size_t name = strlen(s.name);
        const int second = name > 2 && strcmp(s.name + name - 2, "_2") == 0 ? 1 : 0;
        int32_t& entry = comicEntries[second][f % 3];
        if (entry < 0) entry = addImage(s, art(s, f));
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
        std::vector<std::pair<std::vector<uint8_t>, int32_t>> drawn;
        for (int f = 0; f < s.frames; ++f) {
            if (s.kind == game::ArtKind::Comic && !comicPages) {
                sprite.frames.push_back(-1);
            } else if (!art) {
                // Without art (a file for headless tests) every frame still has an entry, as the
                // game's code reads frames' textures: the shared white one, which costs no image.
                sprite.frames.push_back(addImage(s, {}));
            } else if (s.kind == game::ArtKind::Comic) {
                sprite.frames.push_back(comicFrame(s, f));
            } else if (s.kind == game::ArtKind::Menu) {
                sprite.frames.push_back(addImage(
                    s, Drawn(artKey + "/" + s.name + "/" + std::to_string(f), [&] { return art(s, f); })));
            } else if (GameData_DrawnKind(s) == game::ArtKind::Pending) {
                // Never drawn, whatever the caller draws: the shared white entry of the sprite's
                // size, which costs no image and no room on the pages.
                sprite.frames.push_back(addImage(s, {}));
            } else {
                // A frame drawn as an earlier one of the sprite shares its image: a step's
                // frames come back as the legs swing back, and the banners hold one picture over
                // all their frames; the pages store each picture once.
                std::vector<uint8_t> rgba = art(s, f);
                auto same = std::find_if(drawn.begin(), drawn.end(), [&](const auto& d) { return d.first == rgba; });
                if (!rgba.empty() && same != drawn.end()) {
                    sprite.frames.push_back(same->second);
                } else {
                    sprite.frames.push_back(addImage(s, rgba));
                    if (!rgba.empty()) drawn.emplace_back(std::move(rgba), sprite.frames.back());
                }
            }
        }
        ++next;
    }
}

void GameData_AddBackgrounds(Writer::CGameDataWriter& file, bool menuImages, Writer::CTexturePacker* given) {
    CPackerScope packer(file, given);
    int32_t next = 0;
    int32_t whitePage = -1;
    for (int32_t i = 0; i < game::kBackgroundCount; ++i) {
        const game::BackgroundRecord& r = game::kBackgrounds[i];
        for (; next < r.index; ++next) file.Backgrounds().Add("bg_Unnamed" + std::to_string(next));
        Writer::Background& background = file.Backgrounds().Add(r.name);
        ++next;
        // Without the menus' pictures their skyline layers are white (they are the largest images).
        const bool menu = strncmp(r.name, "bg_Menu", 7) == 0;
        if (menu && !menuImages) {
            background.entry = AddWhiteEntry(file, whitePage, r.width, r.height);
            continue;
        }
        const std::vector<uint8_t>& rgba = Drawn(std::string("background/") + r.name, [&r, menu] {
            if (menu) return GameData_MenuBackgroundArt(r);
            std::vector<uint8_t> ground = GameLayout_GroundArt(r);
            return ground.empty() ? CurveArt(r) : ground;
        });
        // The colour curves are read by a shader across their whole texture: each has a page of
        // its own, as has the ground tile set. The menus' layers are tiled at their whole size, whatever part is stored.
        background.entry = menu ? (*packer).Add(kGroupInterface, r.width, r.height, rgba)
                                : (*packer).AddAlone(r.width, r.height, rgba);
    }
}

bool GameData_AddFonts(Writer::CGameDataWriter& file, Writer::CTexturePacker* given) {
    CPackerScope packer(file, given);
    bool ok = true;
    auto addFont = [&](const std::string& name, const game::FontRecord& record) {
        Writer::Font& font = file.Fonts().Add(name);
        const bool openSans = record.face && strcmp(record.face, "Open Sans") == 0;
        font.faceName = openSans ? "Open Sans" : record.bold ? "DejaVu Sans Bold" : "DejaVu Sans";
        font.size = record.size;
        font.bold = record.bold;
        font.first = record.first;
        font.last = record.last;
        const char* path = openSans ? (record.bold ? kOpenSansBold : kOpenSans)
                                    : (record.bold ? kDejaVuSansBold : kDejaVuSans);
        const BakedFont* baked =
            GameData_BakeFont(path, record.size, GameData_TextCharacters(record.first, record.last));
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
        // The glyphs are placed within the sheet: it goes on the page whole.
        font.entry = (*packer).Add(kGroupInterface, baked->width, baked->height, baked->rgba, false);
    };
    int32_t next = 0;
    for (int32_t i = 0; i < game::kFontCount; ++i) {
        for (; next < game::kFonts[i].index; ++next) addFont("fnt_Unnamed" + std::to_string(next), {next, "", 8});
        addFont(game::kFonts[i].name, game::kFonts[i]);
        ++next;
    }
    return ok;
}
