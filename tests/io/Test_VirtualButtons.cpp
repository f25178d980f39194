// Virtual buttons: the options file's sections, the hit tests that turn a pointer held in a
// rectangle into key or mouse-button states, the saved-game form and the script face.
#include <gtest/gtest.h>

#include <string>

#include "Files/Support/IniFile.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Serialise.h"
#include "Files/Graphics/Graphics_Gui.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_VirtualButtons.h"
#include "Files/Run/Run_Room.h"
#include "tests/graphics/FakeDevice.h"
#include "tests/io/Input_TestSupport.h"

using namespace iotest;

namespace {

// Each test gets a started input system that has already run one frame, so an event sent by the
// test is seen by the next Frame().
class VirtualButtons : public ::testing::Test {
protected:
    void SetUp() override {
        Code_Constant_Init();
        RegisterInputBuiltins();
        IO_Init();
        IO_Start();  // the first frame
    }
    void TearDown() override {
        IO_Shutdown();
        Constant_FreeAll();
    }

    // A frame as the main loop runs it: the pointer records are copied, then the input phase.
    static void Frame() {
        // The copy comes first because the hit test in IO_Start reads the copied records. A button
        // press shows after one Frame(), while a plain move takes two to change a key, as
        // MovingOutOfTheButtonReleasesItsKey shows.
        CopyPointerRecords();
        IO_Start();
    }

    // Gives the three states as one text, so a check also proves that the other two are clear:
    // "p--" on the first frame of a press, "-h-" while it lasts, "--r" on the frame it ends.
    static std::string KeyFlags(int32_t k) {
        return std::string(IO_KeyPressed(k) ? "p" : "-") + (IO_KeyDown(k) ? "h" : "-") + (IO_KeyReleased(k) ? "r" : "-");
    }

    // Goes through the script built-in, so the result is a handle, the entry's index plus one, or
    // -1 when the table is full. The rectangle is given as a position and a size, but stored as
    // two corners.
    static int32_t Add(int32_t x, int32_t y, int32_t w, int32_t h, int32_t key) {
        return int32_t(fntest::Call("virtual_key_add", x, y, w, h, key).real());
    }

    test::ScriptErrorCapture errors;
};

// Parses the text in memory and adds its buttons to the table. Buttons already there stay, so a
// test may mix this with Add in either order.
void LoadIni(const char* text) {
    IniFile ini;
    ini.SetText(text);
    ini.Parse();
    IO_LoadVirtualButtonsIni(ini);
}

TEST_F(VirtualButtons, TheOptionsFileSectionsBecomeButtons) {
    // NUM_BUTTONS is 8 but there are seven sections, so the last entry shows what a missing
    // section gives: an entry in use with all its values zero. Section 0 shows the corners: X=10
    // with W=30 gives x2 40, and Y=20 with H=40 gives y2 60.
    LoadIni(
        "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=8\nTEXTURE=buttons.png\n"
        "[IO_BUTTON_0]\nX=10\nY=20\nW=30\nH=40\nU=5\nV=6\nKEY=VK_LEFT\n"
        "[IO_BUTTON_1]\nKEY=VK_Space\n"
        "[IO_BUTTON_2]\nKEY=Jump\n"
        "[IO_BUTTON_3]\nKEY=MB_LEFT\nBUTTON=MB_RIGHT\n"
        "[IO_BUTTON_4]\nKEY=\" X\"\nBUTTON=mb_left\n"
        "[IO_BUTTON_5]\nKEY=VK_NOSUCHKEY\nBUTTON=MB_ANY\n"
        "[IO_BUTTON_6]\nBUTTON=2\n");
    struct Expected {
        int32_t x1, y1, x2, y2, u, v, key, button;
    };
    // VK_Space gives 32, so the case of a VK_ name does not matter, and a plain word gives its
    // first letter, Jump becoming 'J'. A mouse name under KEY, an unknown VK_ name and a quoted
    // text that starts with a space all give key 0. For BUTTON, neither the lower-case mb_left nor
    // the bare number 2 is taken.
    const Expected expected[] = {
        {10, 20, 40, 60, 5, 6, 37, 0}, {0, 0, 0, 0, 0, 0, 32, 0}, {0, 0, 0, 0, 0, 0, 'J', 0},
        {0, 0, 0, 0, 0, 0, 0, 2},      {0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 255},
        {0, 0, 0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int32_t i = 0; i < 8; ++i) {
        const VirtualButton* b = IO_GetVirtualButton(i);
        ASSERT_NE(b, nullptr);
        const Expected& e = expected[i];
        EXPECT_EQ(b->flags, kVirtualButtonInUse) << "section " << i << " is in use, not shown";
        EXPECT_EQ(b->slot, i);
        EXPECT_EQ(b->x1, e.x1) << i;
        EXPECT_EQ(b->y1, e.y1) << i;
        EXPECT_EQ(b->x2, e.x2) << i;
        EXPECT_EQ(b->y2, e.y2) << i;
        EXPECT_EQ(b->u, e.u) << i;
        EXPECT_EQ(b->v, e.v) << i;
        EXPECT_EQ(b->key, e.key) << i;
        EXPECT_EQ(b->mouseButton, e.button) << i;
    }
    EXPECT_EQ(IO_GetVirtualButton(8)->flags, 0) << "only NUM_BUTTONS sections are read";
}

// The table has 128 entries, so sections 0 to 127 fill it and the last two are dropped. After that
// the C++ call returns null and the script call -1.
TEST_F(VirtualButtons, AFullTableSkipsTheRestOfTheFile) {
    std::string text = "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=130\n";
    for (int i = 0; i < 130; ++i) text += "[IO_BUTTON_" + std::to_string(i) + "]\nX=" + std::to_string(i) + "\n";
    LoadIni(text.c_str());
    EXPECT_EQ(IO_GetVirtualButton(127)->x1, 127);
    EXPECT_EQ(IO_AddVirtualButton(), nullptr);
    EXPECT_EQ(Add(0, 0, 1, 1, 'A'), -1);
}

// Does without the fixture, whose SetUp would call IO_Init before the options are read. IO_Init
// must not clear a table that is already filled; IO_Shutdown must empty it.
TEST(VirtualButtonStartUp, TheOptionsFileIsReadBeforeTheInputStartsAndItsButtonsStay) {
    IniFile ini;
    ini.SetText("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=1\n[IO_BUTTON_0]\nW=8\nH=8\nKEY=Q\n");
    ini.Parse();
    IO_LoadVirtualButtonsIni(ini);
    IO_Init();
    ASSERT_NE(IO_GetVirtualButton(0), nullptr);
    EXPECT_EQ(IO_GetVirtualButton(0)->key, 'Q');
    EXPECT_EQ(IO_GetVirtualButton(0)->flags, kVirtualButtonInUse);
    IO_Shutdown();
    EXPECT_EQ(IO_VirtualButtonCount(), 0);
}

TEST_F(VirtualButtons, HoldingTheLeftButtonInsideAButtonPressesHoldsAndReleasesItsKey) {
    // The rectangle runs from (100, 100) to (150, 150), so the pointer at (120, 120) is inside it
    // for the whole test.
    Add(100, 100, 50, 50, 37);
    IO_OnMouseMove(120, 120);
    IO_OnMouseDown(1, 120, 120);
    Frame();
    EXPECT_EQ(KeyFlags(37), "p--") << "first frame: pressed, not yet held";
    EXPECT_EQ(fntest::Call("keyboard_check_pressed", 37).real(), 1.0);
    Frame();
    EXPECT_EQ(KeyFlags(37), "-h-");
    EXPECT_EQ(fntest::Call("keyboard_check", 37).real(), 1.0);
    Frame();
    EXPECT_EQ(KeyFlags(37), "-h-");
    IO_OnMouseUp(1, 120, 120);
    Frame();
    EXPECT_EQ(KeyFlags(37), "--r");
    EXPECT_EQ(fntest::Call("keyboard_check_released", 37).real(), 1.0);
    Frame();
    EXPECT_EQ(KeyFlags(37), "---");
    EXPECT_EQ(IO_GetPointer(false, 0).state, 0u) << "the test clears the records it read";
}

// The mouse button stays down throughout: leaving the rectangle is enough to release the key, and
// the release lasts one frame.
TEST_F(VirtualButtons, MovingOutOfTheButtonReleasesItsKey) {
    Add(100, 100, 50, 50, 'K');
    IO_OnMouseMove(120, 120);
    IO_OnMouseDown(1, 120, 120);
    Frame();
    Frame();
    IO_OnMouseMove(10, 10);
    Frame();  // the records the frame reads were copied before this frame's snapshot
    Frame();
    EXPECT_EQ(KeyFlags('K'), "--r");
    Frame();
    EXPECT_EQ(KeyFlags('K'), "---");
}

TEST_F(VirtualButtons, OnlyTheFirst32EntriesCanBeHitAndOverlappingOnesAreHitTogether) {
    // These take entries 0 to 39, far from the pointer used below, so the next button lands on
    // entry 40, beyond the 32 that are tested.
    for (int i = 0; i < 40; ++i) Add(1000, 1000, 1, 1, 'A');
    const int32_t forty = Add(0, 0, 100, 100, 'X');
    EXPECT_EQ(forty, 41) << "entry 40";
    // Entry 0 is free again and overlaps entry 1 (hidden, still working).
    fntest::Call("virtual_key_delete", 1);
    // A new button takes the lowest free entry, so the deleted handle 1 comes back and this button
    // falls within the tested range.
    EXPECT_EQ(Add(0, 0, 60, 60, 'Y'), 1);
    fntest::Call("virtual_key_delete", 2);
    EXPECT_EQ(Add(50, 50, 60, 60, 'Z'), 2);
    fntest::Call("virtual_key_hide", 2);
    // The point (55, 55) is inside all three rectangles: X from 0 to 100, Y from 0 to 60 and Z
    // from 50 to 110. Position therefore cannot explain why X stays silent.
    IO_OnMouseMove(55, 55);
    IO_OnMouseDown(1, 55, 55);
    Frame();
    EXPECT_EQ(KeyFlags('X'), "---") << "entry 40 never reacts";
    EXPECT_EQ(KeyFlags('Y'), "p--");
    EXPECT_EQ(KeyFlags('Z'), "p--");
}

TEST_F(VirtualButtons, AButtonWithoutAKeyActsAsAMouseButtonAndRealInputKeepsItsOwnState) {
    // X and Y are left out and read as 0, so the button covers (0, 0) to (20, 20).
    LoadIni("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=1\n[IO_BUTTON_0]\nW=20\nH=20\nBUTTON=MB_RIGHT\n");
    Add(0, 100, 20, 20, 300);  // a key outside the key range never registers
    IO_OnKeyDown('R', false);
    IO_OnMouseMove(5, 5);
    IO_OnMouseDown(1, 5, 5);
    Frame();
    // The virtual right button is pressed but not yet held on its first frame, whereas the real
    // left button already counts as down. The key R was pressed on the keyboard and must survive
    // the update of the virtual keys.
    EXPECT_TRUE(IO_MouseButtonPressed(2, 0));
    EXPECT_FALSE(IO_MouseButtonDown(2, 0));
    EXPECT_TRUE(IO_MouseButtonDown(1, 0)) << "the real button";
    EXPECT_TRUE(IO_KeyPressed('R'));
    Frame();
    EXPECT_TRUE(IO_MouseButtonDown(2, 0));
    EXPECT_EQ(fntest::Call("mouse_check_button", 2).real(), 1.0);
    // Letting go and pressing again between two frames moves the pointer into the second
    // rectangle, from (0, 100) to (20, 120). Its key 300 gives no input, and the right button is
    // released because its own rectangle is no longer hit.
    IO_OnMouseUp(1, 0, 100);
    IO_OnMouseDown(1, 5, 105);
    Frame();
    EXPECT_TRUE(IO_MouseButtonReleased(2, 0));
}

TEST_F(VirtualButtons, TheHitTestWorksInGuiCoordinates) {
    // The map halves both coordinates, so a window position counts for half in the rectangle from
    // 50 to 60. Without it the pointer at (119, 119) would miss the button.
    const float half[6] = {0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f};
    GUI_SetWindowToGuiMap(half);
    Add(50, 50, 10, 10, 'G');
    IO_OnMouseMove(30, 30);
    IO_OnMouseDown(1, 30, 30);  // GUI (15, 15): outside
    Frame();
    EXPECT_EQ(KeyFlags('G'), "---");
    IO_OnMouseUp(1, 30, 30);
    IO_OnMouseDown(1, 119, 119);  // GUI (59.5, 59.5): truncated to (59, 59), inside
    Frame();
    EXPECT_EQ(KeyFlags('G'), "p--");
}

TEST_F(VirtualButtons, TheSavedGameFormRoundTrips) {
    Add(1, 2, 3, 4, 'S');
    fntest::Call("virtual_key_show", 1);
    IBuffer* buffer = new Buffer_Standard();
    static_cast<Buffer_Standard*>(buffer)->InitAllocated(16, eBuffer_Grow, 1);
    IO_SaveVirtualButtons(buffer);
    // The header is two 32-bit numbers, the tag and the count. An entry is two 16-bit and ten
    // 32-bit numbers, 44 bytes, and all 128 are written whether in use or not: 8 + 128 * 44 =
    // 5640. The buffer starts at 16 bytes and has to grow.
    EXPECT_EQ(buffer->position, 8 + 128 * (2 + 2 + 40));
    const uint8_t* d = buffer->data;
    // The low byte comes first: 83 + 3 * 256 = 851.
    EXPECT_EQ(d[0] | d[1] << 8, 851);
    EXPECT_EQ(d[4], 128);
    EXPECT_EQ(d[8], kVirtualButtonInUse | kVirtualButtonShown) << "flags, s16";
    EXPECT_EQ(d[10], 0) << "slot, s16";
    EXPECT_EQ(d[12], 1) << "x1";
    EXPECT_EQ(d[20], 4) << "x2";
    EXPECT_EQ(d[44], 'S') << "key";
    // The second entry starts at 8 + 44 = 52, and its slot follows the two bytes of flags. Unused
    // entries keep their slot number too.
    EXPECT_EQ(d[52 + 2], 1) << "the second entry's slot";

    // Emptying the table first means the values checked below can only have come from the buffer.
    IO_DeleteAllVirtualButtons();
    buffer->Seek(0, 0);
    EXPECT_TRUE(IO_LoadVirtualButtons(buffer));
    const VirtualButton* b = IO_GetVirtualButton(0);
    EXPECT_EQ(b->flags, kVirtualButtonInUse | kVirtualButtonShown);
    EXPECT_EQ(b->x2, 4);
    EXPECT_EQ(b->y2, 6);
    EXPECT_EQ(b->key, 'S');
    EXPECT_EQ(IO_GetVirtualButton(1)->slot, 1);
    delete buffer;
}

TEST_F(VirtualButtons, ASavedTableThatDoesNotFitIsReadWithoutWritingPastTheTable) {
    struct Case {
        const char* what;
        int32_t tag, count, entries;
        bool loads;
        int32_t position;  // where the read stopped
    };
    // A wrong tag stops the read after 4 bytes and a negative count after the 8-byte header. With
    // 200 entries the surplus 72 are still read, so the position ends behind the whole section, at
    // 8808. The short one takes its two whole entries, stops at 96 and fails.
    const Case cases[] = {
        {"wrong tag", 850, 1, 1, false, 4},
        {"200 entries", 851, 200, 200, true, 8 + 200 * 44},
        {"cut short", 851, 3, 2, false, 8 + 2 * 44},
        {"negative count", 851, -1, 0, false, 8},
    };
    for (const Case& c : cases) {
        Buffer_Standard buffer;
        buffer.InitAllocated(16, eBuffer_Grow, 1);
        IBuffer_WriteNumber(&buffer, eBuffer_S32, c.tag);
        IBuffer_WriteNumber(&buffer, eBuffer_S32, c.count);
        for (int32_t i = 0; i < c.entries; ++i) {
            IBuffer_WriteNumber(&buffer, eBuffer_S16, kVirtualButtonInUse);
            IBuffer_WriteNumber(&buffer, eBuffer_S16, i);
            // The ninth number is the key; the others hold the entry's index, so the x1 of a
            // loaded entry tells which one it was.
            for (int32_t f = 0; f < 10; ++f) IBuffer_WriteNumber(&buffer, eBuffer_S32, f == 8 ? 'K' : i);
        }
        // Cuts off the spare room left by growing. Otherwise the short case could read its third
        // entry from those bytes and not fail.
        buffer.Resize(buffer.position);  // the section is all the buffer holds
        buffer.Seek(0, 0);
        EXPECT_EQ(IO_LoadVirtualButtons(&buffer), c.loads) << c.what;
        EXPECT_EQ(buffer.position, c.position) << c.what;
    }
    // Checked after the last case, so this also shows that the two failed loads which followed
    // left the entry alone.
    EXPECT_EQ(IO_GetVirtualButton(127)->x1, 127) << "the 200-entry table kept its first 128";
    EXPECT_EQ(IO_GetVirtualButton(127)->key, 'K');
}

TEST_F(VirtualButtons, TheScriptFaceKeepsHandlesAndReportsIllegalOnes) {
    const int32_t handle = Add(0, 0, 10, 10, 'A');
    EXPECT_EQ(handle, 1);
    fntest::Call("virtual_key_hide", handle);
    fntest::Call("virtual_key_show", handle);
    EXPECT_EQ(IO_GetVirtualButton(0)->flags, kVirtualButtonInUse | kVirtualButtonShown);
    fntest::Call("virtual_key_hide", handle);
    EXPECT_EQ(IO_GetVirtualButton(0)->flags, kVirtualButtonInUse);
    fntest::Call("virtual_key_delete", handle);
    EXPECT_EQ(Add(5, 5, 1, 1, 'B'), handle) << "the freed entry is taken again";
    EXPECT_EQ(errors.Take(), "");
    // Legal handles run from 1 to 128, so 0 and 129 are the nearest illegal ones on either side.
    for (int32_t bad : {0, 129, -3}) {
        for (const char* name : {"virtual_key_delete", "virtual_key_show", "virtual_key_hide"}) {
            fntest::Call(name, bad);
            EXPECT_NE(errors.Take().find("Illegal virtual key handle"), std::string::npos) << name << " " << bad;
        }
    }
    // The refused calls left the first entry as it was.
    EXPECT_EQ(IO_GetVirtualButton(0)->key, 'B');
}

TEST_F(VirtualButtons, ARoomEndDeletesEveryButton) {
    test::LoadedGame game;
    Writer::CGameDataWriter file;
    game.LoadAndPrepare(file);
    Add(0, 0, 10, 10, 'A');
    // One button comes from a script and one from the options, because the end of a room must
    // remove both kinds.
    LoadIni("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=1\n[IO_BUTTON_0]\nKEY=B\n");
    Room_SetCurrent(new CRoom());
    Run_RoomEnd(false);
    for (int32_t i = 0; i < kVirtualButtonCount; ++i) EXPECT_EQ(IO_GetVirtualButton(i)->flags, 0) << i;
}

// Shown buttons are drawn from GUI coordinates into the letterboxed window.
class VirtualButtonDrawing : public FakeDeviceFixture {
protected:
    void TearDown() override {
        IO_Shutdown();
        FakeDeviceFixture::TearDown();
    }
};

TEST_F(VirtualButtonDrawing, ShownButtonsBecomeTwoWhiteTrianglesInTheSurfacesPlace) {
    ASSERT_TRUE(Start(kGameFlagKeepAspect, 800, 480));
    // The 640 wide surface is centred in the 800 wide window, which leaves (800 - 640) / 2 = 80 on
    // either side.
    Window_SetAppSurface(true, 640, 480);  // drawn 640 wide at x 80
    IO_Init();
    GUI_SetSize(320, 240);
    VirtualButton* shown = IO_AddVirtualButton();
    *shown = VirtualButton{kVirtualButtonInUse | kVirtualButtonShown, 0, 32, 24, 64, 48, 32, 24, 0, 0, 'A', 0};
    VirtualButton* hidden = IO_AddVirtualButton();
    *hidden = VirtualButton{kVirtualButtonInUse, 1, 0, 0, 320, 240, 320, 240, 0, 0, 'B', 0};
    // There is room for two buttons, so drawing the hidden one as well would show as 12 vertices
    // instead of 6.
    VirtualButtonVertex v[12];
    ASSERT_EQ(IO_BuildVirtualButtonVertices(v, 12), 6);
    // x: 32 / 320 * 640 + 80 = 144, 64 -> 208; y: 24 / 240 * 480 = 48, 48 -> 96.
    const float expected[6][2] = {{144, 48}, {208, 48}, {208, 96}, {208, 96}, {144, 96}, {144, 48}};
    // The corners run top left, top right, bottom right, then bottom right, bottom left, top left:
    // two triangles that share a diagonal.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].z, 0.5f);
        EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
        EXPECT_EQ(v[i].u, 0.0f);
    }
    // Without a GUI size the back buffer's size is the GUI's.
    GUI_SetMaximise(1, 1);
    ASSERT_EQ(IO_BuildVirtualButtonVertices(v, 12), 6);
    // The same x of 32 is now a share of 800 instead of 320, so it lands at 105.6 instead of 144.
    EXPECT_FLOAT_EQ(v[0].x, 32.0f / 800.0f * 640.0f + 80.0f);
}

}  // namespace
