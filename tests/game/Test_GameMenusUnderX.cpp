// The menus as a player sees them, in a real 1920 x 1080 window under Xvfb with the data file's own
// art and fonts: the main menu's labels stand inside their plates in English and in Russian, and
// the pause menu's statistics inside their panel. With SKARROW_SCREENSHOTS naming a folder, each
// test leaves its picture there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Game/Code/Game_Scripts.h"
#include "Game/Tables/Table_MenuObjects.h"
#include "tests/game/GameTestSupport.h"
#include "tests/graphics/XvfbSupport.h"
#include "tools/game_data/GameArt.h"

namespace {

using gametest::GameTest;
using namespace xvfbtest;
namespace obj = game::obj;
namespace rm = game::rm;

constexpr int32_t kWidth = 1920, kHeight = 1080;

struct Rect {
    int32_t left, top, right, bottom;  // right and bottom outside
    bool Holds(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class GameMenusUnderX : public GameTest {
protected:
    // The room as the game lays it out, in the language given, at the design size (GUI scale 1).
    void StartIn(int32_t room, const char* language, bool layout) {
        Console_SetHeadless(false);  // a real window
        UseDevice(kWidth, kHeight);
        art = GameData_SpriteArt;
        menuImages = true;
        for (int32_t i = 0; layout && i < game::kRoomInstanceCount; ++i) {
            const game::RoomInstanceRecord& r = game::kRoomInstances[i];
            if (r.room == room) Place(r.object, r.x, r.y, r.room);
        }
        beforeStart = [language] {
            GameInit();
            SetGlobal("RW", kWidth);
            SetGlobal("RH", kHeight);
            SetGlobal("Progress", 0);
            SetGlobal("Language", qvl::Value(language));
        };
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
        // The pointer out of the way, in the corner.
        IO_OnMouseMove(kWidth - 4, kHeight - 4);
    }

    // The window as last drawn, ARGB, top row first; saved as a PNG when asked for.
    std::vector<uint32_t> Photograph(const std::string& name) {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        batch_flush();
        EXPECT_EQ(Graphics_GetDevice()->ReadPixels(0, 0, kWidth, kHeight, pixels.data()), GR_OK);
        if (const char* folder = getenv("SKARROW_SCREENSHOTS")) {
            std::vector<uint8_t> rgba;
            rgba.reserve(pixels.size() * 4);
            for (uint32_t p : pixels)
                for (uint8_t c : {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(255)}) rgba.push_back(c);
            const std::vector<uint8_t> png = Writer::Image_EncodePng(kWidth, kHeight, rgba);
            testsupport::WriteFile(std::string(folder) + "/" + name + ".png", std::string(png.begin(), png.end()));
        }
        return pixels;
    }

    // The main menu in the language given, photographed once its buttons have armed.
    void ShowMainMenu(const char* language);

public:
    // Pixels of the colour (0xRRGGBB, within 8 a channel) inside the area.
    static std::vector<std::pair<int32_t, int32_t>> Find(const std::vector<uint32_t>& pixels, uint32_t rgb, Rect area) {
        std::vector<std::pair<int32_t, int32_t>> found;
        for (int32_t y = std::max(0, area.top); y < std::min(kHeight, area.bottom); ++y) {
            for (int32_t x = std::max(0, area.left); x < std::min(kWidth, area.right); ++x) {
                const uint32_t p = pixels[size_t(y) * kWidth + size_t(x)];
                bool near = true;
                for (int shift : {16, 8, 0}) near = near && std::abs(int(p >> shift & 0xFF) - int(rgb >> shift & 0xFF)) <= 8;
                if (near) found.emplace_back(x, y);
            }
        }
        return found;
    }
};

// The main menu's plates (516 x 88 about each button's position) hold every pixel of the labels'
// face colour (light grey at rest) between the first plate and the last, and each active button
// shows its label.
void ExpectLabelsInsidePlates(const char* language, const std::vector<uint32_t>& pixels,
                              const std::vector<CInstance*>& buttons) {
    SCOPED_TRACE(language);
    ASSERT_FALSE(buttons.empty());
    std::vector<Rect> plates;
    Rect span{0, kHeight, kWidth, 0};
    for (CInstance* b : buttons) {
        const Rect plate{int32_t(b->x) - 258, int32_t(b->y) - 44, int32_t(b->x) + 258, int32_t(b->y) + 44};
        plates.push_back(plate);
        span.top = std::min(span.top, plate.top - 40);
        span.bottom = std::max(span.bottom, plate.bottom + 40);
    }
    const auto face = GameMenusUnderX::Find(pixels, 0xDEDEDE, span);
    int32_t outside = 0;
    std::vector<int32_t> inside(plates.size(), 0);
    for (const auto& [x, y] : face) {
        bool held = false;
        for (size_t k = 0; k < plates.size(); ++k) {
            if (plates[k].Holds(x, y)) {
                ++inside[k];
                held = true;
            }
        }
        if (!held && ++outside <= 5) ADD_FAILURE() << "a label pixel outside every plate at (" << x << ", " << y << ")";
    }
    EXPECT_EQ(outside, 0);
    for (size_t k = 0; k < buttons.size(); ++k) {
        // Continue without a saved game is dimmed: its label is not at the face colour.
        if (buttons[k]->object_index == obj::obj_BtnContinue) continue;
        EXPECT_GE(inside[k], 60) << "the label of button " << buttons[k]->object_index;
    }
}


void GameMenusUnderX::ShowMainMenu(const char* language) {
    StartIn(rm::rm_Menu, language, true);
    Frames(12);
    std::vector<CInstance*> buttons;
    for (int32_t o : {obj::obj_BtnContinue, obj::obj_BtnNewGame, obj::obj_BtnStats, obj::obj_BtnOptions, obj::obj_BtnQuit})
        for (CInstance* i : All(o)) buttons.push_back(i);
    const std::vector<uint32_t> pixels = Photograph(std::string("main-menu-") + language);
    ExpectLabelsInsidePlates(language, pixels, buttons);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameMenusUnderX, MainMenuLabelsStayInsideTheirPlatesInEnglish) {
    if (!InXvfbChild()) return PassThisTestUnderXvfb("1920x1080x24");
    ShowMainMenu("ENG");
}

TEST_F(GameMenusUnderX, MainMenuLabelsStayInsideTheirPlatesInRussian) {
    if (!InXvfbChild()) return PassThisTestUnderXvfb("1920x1080x24");
    ShowMainMenu("RUS");
    CInstance* newGame = First(obj::obj_BtnNewGame);
    ASSERT_NE(newGame, nullptr);
    EXPECT_EQ(std::string(Var(newGame, "Text").Text()), "НОВАЯ ИГРА");
}

// The pause menu over a mission: the statistics' dark text lies on the light statistics panel,
// drawn 600 x 400 about (1260, 420).
TEST_F(GameMenusUnderX, PauseMenuStatisticsStayInsideTheirPanel) {
    if (!InXvfbChild()) return PassUnderXvfb("GameMenusUnderX.PauseMenu*", "1920x1080x24");
    Place(obj::obj_Mission, 100, 100, rm::rm_Mission3);
    StartIn(rm::rm_Mission3, "ENG", false);
    Frames(1);
    fntest::Call("instance_create", 0, 0, obj::obj_Pause);
    Frames(10);
    ASSERT_NE(First(obj::obj_ShowStats), nullptr);
    const std::vector<uint32_t> pixels = Photograph("pause-menu");
    const Rect panel{960, 220, 1560, 620};
    // Right of the pause menu's own panel (50 to 690), whose button labels are shaded in black.
    const auto text = Find(pixels, 0x1B1B1E, Rect{700, 0, kWidth, kHeight});
    int32_t inside = 0, outside = 0;
    for (const auto& [x, y] : text) {
        if (panel.Holds(x, y)) {
            ++inside;
        } else if (++outside <= 5) {
            ADD_FAILURE() << "statistics text outside its panel at (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GE(inside, 100) << "the statistics text shows";
    // The panel itself is light where no text is: its middle left.
    const uint32_t beside = pixels[size_t(600) * kWidth + 975];
    EXPECT_GE(int(beside >> 8 & 0xFF), 180) << std::hex << beside;
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
