/*
 * Copies the game's tables into the data file's writer and draws the placeholder comic pages. The
 * table functions append records to the writer's lists in table order, and other records refer to
 * them by number, so positions must match the tables' indices. Rooms have to be added before the
 * instances that stand in them. The comic functions form a chain of their own: a colour, a panel
 * picture, a strip of panels as PNG, and finally the files on disk.
 */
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

#include "Files/Object/Object_Class.h"
#include "Game/Tables/Table_Code.h"
#include "Game/Tables/Table_MenuObjects.h"
#include "Game/Tables/Table_ObjectIds.h"
#include "tools/game_data/GameShaders.h"

// Gaps in the indices are filled with empty named paths so that a path's place equals its index:
// after index 2, a record with index 5 first adds pa_Unnamed3 and pa_Unnamed4. This needs kPaths
// sorted by rising index, since the loop can't go back.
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
    // Entries pair up by position with kShaders, so a record added to that table needs an entry in
    // both arrays. The first and third shaders share a vertex program and differ in their fragment
    // program.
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
        // A null block means the object has no physics, and the writer's defaults are left in
        // place.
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
        // The code numbers are those of the code table, so its order and the events have to agree.
        for (const game::CodeEvent& e : game::ObjectEvents(i)) o.AddEvent(e.type, e.subtype, e.code);
    }
}

void GameData_AddScripts(Writer::CGameDataWriter& file) {
    // Script i runs code i: the scripts are the first entries of the code table.
    for (int32_t i = 0; i < game::kCodeCount; ++i) {
        const char* name = game::kCodeNames[i];
        // The scan ends at the first name without the prefix, so a script placed after other code
        // would not be added. The 11 is the prefix's length: qvl_Script_foo at place 3 becomes
        // script foo running code 3.
        if (strncmp(name, "qvl_Script_", 11) != 0) break;
        file.Scripts().Add(name + 11).code = i;
    }
}

void GameData_AddTimelines(Writer::CGameDataWriter& file) {
    for (const game::TimelineRecord* record : GameData_InIndexOrder(game::kTimelines, game::kTimelineCount)) {
        const game::TimelineRecord& r = *record;
        Writer::Timeline& timeline = file.Timelines().Add(r.name);
        // A timeline's code entries are consecutive: with firstCode 200, moments 0, 1 and 2 run
        // code 200, 201 and 202 at their own times.
        for (int32_t n = 0; n < r.momentCount; ++n) timeline.moments.push_back({r.times[n], {r.firstCode + n}});
    }
}

// Adds the room without instances and returns it for further changes. The record's flags are
// independent of one another, so several of the blocks below may apply to one room.
Writer::Room& GameData_AddRoom(Writer::CGameDataWriter& file, const game::RoomRecord& r) {
    Writer::Room& room = file.Rooms().Add(r.name);
    room.width = r.width;
    room.height = r.height;
    room.speed = r.speed;
    room.colour = r.colour;
    room.creationCode = r.creationCode;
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
        // This is the same view as the one above. If a record set both flags, the camera object
        // and borders given there would remain.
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
        // The place in the array is also the layer's slot, so reordering the rows changes what
        // covers what. The second column is the starting horizontal speed, 0 for the frame.
        for (int32_t n = 0; n < 4; ++n) {
            Writer::RoomBackground& layer = room.backgrounds[size_t(n)];
            layer.visible = 1;
            layer.background = layers[n][0];
            layer.speedX = layers[n][1];
        }
    }
    return room;
}

Writer::RoomInstance& GameData_AddInstance(Writer::CGameDataWriter& file, const game::RoomInstanceRecord& r) {
    // The room is looked up by its place in the list, so it must have been added already.
    Writer::RoomInstance& instance = file.Rooms()[size_t(r.room)].AddInstance(r.object, r.x, r.y);
    instance.creationCode = r.creationCode;
    instance.preCreationCode = r.preCreationCode;
    instance.scaleX = r.xScale;
    instance.scaleY = r.yScale;
    instance.rotation = r.rotation;
    instance.colour = r.colour;
    return instance;
}

// Four distinct fills make it visible which image is on screen: the second image outside a
// language folder is {70, 150, 230}.
ComicColour GameData_ComicFill(bool secondImage, bool languageFolder) {
    static const ComicColour kFills[2][2] = {{{230, 180, 60}, {70, 150, 230}}, {{200, 70, 160}, {60, 190, 120}}};
    return kFills[languageFolder ? 1 : 0][secondImage ? 1 : 0];
}

std::vector<uint8_t> GameData_ComicPanel(int32_t width, int32_t height, int32_t panel, bool secondImage,
                                         bool languageFolder) {
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4, 0);
    const ComicColour fill = GameData_ComicFill(secondImage, languageFolder);
    // The picture is a full page with one third painted and the rest transparent. At 1920 x 1080,
    // panel 1 spans 640 to 1280 with a margin of 27 and a frame of 9. The remainder makes panel 3
    // use the left third again.
    const int32_t left = width * (panel % 3) / 3, right = width * (panel % 3 + 1) / 3;
    const int32_t margin = std::max(1, height / 40), frame = std::max(1, height / 120);
    const double cx = (left + right) * 0.5, cy = height * 0.55, radius = (right - left) * 0.25;
    for (int32_t y = margin; y < height - margin; ++y) {
        for (int32_t x = left + margin; x < right - margin; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
            const bool border = x < left + margin + frame || x >= right - margin - frame || y < margin + frame ||
                                y >= height - margin - frame;
            const double d = std::hypot(x - cx, y - cy) / radius;
            // The highlight falls from 0.6 at the centre to 0 at the radius, so it meets the plain
            // fill without a step. At the centre a channel of 180 becomes 180 + 75 * 0.6 = 225.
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
    // Panels lie side by side at full page width, three of 1920 giving a strip of 5760. Panel 1
    // starts at 1920, and its painted third at 2560.
    const int32_t stripWidth = width * panels;
    std::vector<uint8_t> strip(size_t(stripWidth) * size_t(height) * 4, 0);
    for (int32_t k = 0; k < panels; ++k) {
        const std::vector<uint8_t> panel = GameData_ComicPanel(width, height, k, secondImage, true);
        // Copied row by row because a row of the strip is longer than a row of the panel.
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
        // The page name becomes part of the file name, as in scene-1-1.dat. The count sets the
        // strip's width, and second picks the other fill.
        const char* page;
        int32_t panels;
        bool second;
    } kPages[] = {{"1-1", 3, false}, {"1-2", 3, true}, {"4-1", 2, false}, {"4-2", 2, true}, {"19", 1, false}};
    const std::string dir = folder + "/Comics/" + kComicLanguage;
    // The parent comes first, as mkdir makes a single level; folder itself must exist. The result
    // is ignored because the directories may be there from an earlier build, and a real failure
    // shows when the file is opened.
    for (const std::string& d : {folder + "/Comics", dir}) mkdir(d.c_str(), 0755);
    for (const auto& p : kPages) {
        const std::vector<uint8_t> png = GameData_ComicPageFile(1920, 1080, p.panels, p.second);
        const std::string path = dir + "/scene-" + p.page + ".dat";
        FILE* f = fopen(path.c_str(), "wb");
        if (!f) return false;
        // The result is kept so that the file is closed on both outcomes. Closing can fail too,
        // since buffered bytes may be written then. A failure stops the loop and leaves the
        // earlier pages on disk.
        const bool ok = fwrite(png.data(), 1, png.size(), f) == png.size();
        if (fclose(f) != 0 || !ok) return false;
    }
    return true;
}
