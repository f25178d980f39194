#include "tools/game_data/GameDataBuild.h"

#include <string>

#include "Game/Tables/Table_ObjectIds.h"

void GameData_AddSprites(Writer::CGameDataWriter& file, FrameArt art) {
    // Each image is a page of its own with one entry over the whole page.
    auto addImage = [&](int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
        const int32_t page = file.AddTexturePng(width, height, rgba);
        return file.AddEntry(int16_t(page), 0, 0, int16_t(width), int16_t(height));
    };
    const int32_t placeholder = art ? addImage(1, 1, {128, 128, 128, 255}) : -1;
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
        for (int f = 0; f < s.frames; ++f) sprite.frames.push_back(art ? addImage(s.width, s.height, art(s, f)) : -1);
        ++next;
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
        for (int32_t e = 0; e < r.eventCount; ++e) o.AddEvent(r.events[e].type, r.events[e].subtype, r.events[e].code);
    }
}

Writer::Room& GameData_AddRoom(Writer::CGameDataWriter& file, const game::RoomRecord& r) {
    Writer::Room& room = file.Rooms().Add(r.name);
    room.width = r.width;
    room.height = r.height;
    room.speed = r.speed;
    room.colour = 0;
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
    return room;
}
