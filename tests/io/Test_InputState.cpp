// The input state's rules, fed through the window's message handlers: what the pending set
// gathers between frames and what the live set shows in each frame.
#include <gtest/gtest.h>

#include <string>

#include "Files/IO/IO_Main.h"

namespace {

struct KeyFlags {
    bool held, pressed, released;
};

KeyFlags Key(int32_t k) { return {IO_KeyDown(k), IO_KeyPressed(k), IO_KeyReleased(k)}; }
KeyFlags Button(int32_t b) {
    return {IO_MouseButtonDown(b, 0), IO_MouseButtonPressed(b, 0), IO_MouseButtonReleased(b, 0)};
}

void ExpectFlags(KeyFlags got, KeyFlags want, const char* what) {
    EXPECT_EQ(got.held, want.held) << what << " held";
    EXPECT_EQ(got.pressed, want.pressed) << what << " pressed";
    EXPECT_EQ(got.released, want.released) << what << " released";
}

void Type(const std::u16string& text) {
    for (char16_t c : text) IO_OnChar(c);
}

// Messages come after the first snapshot, which starts the pending set from the live one.
class InputState : public ::testing::Test {
protected:
    void SetUp() override { IO_Start(); }
};

}  // namespace

TEST_F(InputState, BetweenTwoFramesAKeyShowsPressAndReleaseButAClickOnlyItsRelease) {
    IO_OnKeyDown('A', false);
    IO_OnKeyUp('A');
    IO_OnMouseDown(1, 5, 6);
    IO_OnMouseUp(1, 5, 6);
    IO_Start();
    ExpectFlags(Key('A'), {false, true, true}, "key");
    ExpectFlags(Button(1), {false, false, true}, "button");
    EXPECT_EQ(IO_GetLastKey(), 'A');
    EXPECT_EQ(IO_GetCurrentKey(), 0);
    EXPECT_EQ(IO_GetMouseButton(0), 0);
    EXPECT_EQ(IO_GetLastMouseButton(0), 1);
    // Every frame starts with empty one-frame flags.
    IO_Start();
    ExpectFlags(Key('A'), {false, false, false}, "key, next frame");
    ExpectFlags(Button(1), {false, false, false}, "button, next frame");
}

TEST_F(InputState, HeldStatesLastAcrossFramesAndPressesShowOnce) {
    IO_OnKeyDown('W', false);
    IO_OnMouseDown(2, 0, 0);
    IO_OnWheelUp();
    IO_Start();
    ExpectFlags(Key('W'), {true, true, false}, "first frame");
    ExpectFlags(Button(2), {true, true, false}, "first frame");
    EXPECT_TRUE(IO_MouseWheelUp(0));
    EXPECT_FALSE(IO_MouseWheelDown(0));
    // Auto-repeat keeps the key held and updates the keys without a second press.
    IO_OnKeyDown('W', true);
    IO_Start();
    ExpectFlags(Key('W'), {true, false, false}, "repeat");
    ExpectFlags(Button(2), {true, false, false}, "still held");
    EXPECT_FALSE(IO_MouseWheelUp(0));
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    IO_OnKeyUp('W');
    IO_OnMouseUp(2, 0, 0);
    IO_Start();
    ExpectFlags(Key('W'), {false, false, true}, "let go");
    ExpectFlags(Button(2), {false, false, true}, "let go");
}

TEST_F(InputState, ReleasingTheCurrentKeyGivesItBackToTheKeyHeldBefore) {
    IO_OnKeyDown('A', false);
    IO_OnKeyDown('B', false);
    IO_Start();
    EXPECT_EQ(IO_GetCurrentKey(), 'B');
    IO_OnKeyUp('B');
    IO_Start();
    EXPECT_EQ(IO_GetCurrentKey(), 'A');
    EXPECT_EQ(IO_GetLastKey(), 'B');
    IO_OnKeyUp('A');
    IO_Start();
    EXPECT_EQ(IO_GetCurrentKey(), 0);
    // Releasing a key that is not the current one leaves the current key alone.
    IO_OnKeyDown('C', false);
    IO_OnKeyDown('D', false);
    IO_OnKeyUp('C');
    IO_Start();
    EXPECT_EQ(IO_GetCurrentKey(), 'D');
}

TEST_F(InputState, TheKeyboardStringFollowsTypingBackspaceAndItsLimit) {
    struct Case {
        const char* what;
        std::u16string typed;
        std::string text;
        int32_t lastChar;
    };
    const Case cases[] = {
        {"plain", u"abc", "abc", 'c'},
        {"backspace", u"abc\b", "ab", 8},
        {"backspace on empty", u"\b\b", "", 8},
        {"control characters are not appended", u"a\r\tb\x1b", "ab", 27},
        {"beyond ASCII", u"\u00e9\u20ac", "\xc3\xa9\xe2\x82\xac", 0x20AC},
    };
    for (const Case& c : cases) {
        IO_SetKeyboardString("");
        Type(c.typed);
        IO_Start();
        EXPECT_EQ(IO_GetKeyboardStringUtf8(), c.text) << c.what;
        EXPECT_EQ(IO_GetLastChar(), c.lastChar) << c.what;
    }

    // The 1,024th character into 1,023: the text starts again from the old last character.
    IO_SetKeyboardString((std::string(1022, 'x') + "y").c_str());
    IO_OnChar('z');
    IO_Start();
    EXPECT_STREQ(IO_GetKeyboardStringUtf8(), "yz");

    // Set from a script: at most 1,024 characters, typed on from there.
    IO_SetKeyboardString(std::string(2000, 'q').c_str());
    EXPECT_EQ(std::string(IO_GetKeyboardStringUtf8()), std::string(1024, 'q'));
    IO_SetKeyboardString("h\xc3\xa9");
    IO_OnChar('!');
    IO_Start();
    EXPECT_STREQ(IO_GetKeyboardStringUtf8(), "h\xc3\xa9!");
    IO_SetKeyboardString(nullptr);
    EXPECT_STREQ(IO_GetKeyboardStringUtf8(), "");
}

TEST_F(InputState, TheKeyMapTranslatesMessagesAndDropsCodesOutsideTheKeys) {
    IO_SetKeyMap('A', 'B');
    IO_SetKeyMap('C', 300);
    IO_SetKeyMap('D', -1);
    EXPECT_EQ(IO_GetKeyMap('A'), 'B');
    EXPECT_EQ(IO_GetKeyMap(300), 300);
    IO_SetKeyMap(300, 5);  // ignored
    EXPECT_EQ(IO_GetKeyMap(300), 300);
    IO_OnKeyDown('A', false);
    IO_OnKeyDown('C', false);
    IO_OnKeyDown('D', false);
    IO_Start();
    EXPECT_TRUE(IO_KeyDown('B'));
    EXPECT_FALSE(IO_KeyDown('A'));
    EXPECT_FALSE(IO_KeyDown('C'));
    EXPECT_FALSE(IO_KeyDown('D'));
    EXPECT_EQ(IO_GetLastKey(), 'B');
    IO_ResetKeyMap();
    EXPECT_EQ(IO_GetKeyMap('C'), 'C');
}

TEST_F(InputState, OutOfRangeKeysButtonsAndDevicesReadAsNothing) {
    IO_OnKeyDown(300, false);
    IO_OnMouseDown(4, 0, 0);
    IO_OnMouseDown(0, 0, 0);
    IO_Start();
    EXPECT_FALSE(IO_KeyDown(300));
    EXPECT_FALSE(IO_KeyDown(-1));
    EXPECT_EQ(IO_GetLastKey(), 0);
    EXPECT_EQ(IO_GetLastMouseButton(0), 0);
    EXPECT_FALSE(IO_MouseButtonDown(1, 10));
    EXPECT_FALSE(IO_MouseWheelUp(-1));
    EXPECT_EQ(IO_GetMouseButton(10), 0);
    EXPECT_EQ(IO_GetDeviceMouseX(10), 0);
    IO_SetMouseButton(4, 0);
    IO_SetMouseButton(2, 11);
    EXPECT_EQ(IO_GetMouseButton(0), 0);
    IO_SetMouseButton(3, 9);
    EXPECT_EQ(IO_GetMouseButton(9), 3);
}

TEST(InputStateStart, ScriptSettersWriteTheSetsTheyName) {
    // Set before the first frame: the first snapshot starts the pending set from the live one.
    IO_SetLastMouseButton(3, 0);
    IO_SetCurrentKey(77);
    IO_Start();
    EXPECT_EQ(IO_GetLastMouseButton(0), 3);
    EXPECT_EQ(IO_GetCurrentKey(), 77);
    IO_SetCurrentKey(256);  // only codes below 256
    EXPECT_EQ(IO_GetCurrentKey(), 77);

    // The last key is written into both sets and the pending current key is forgotten.
    IO_OnKeyDown('K', false);
    IO_SetLastKey(5);
    IO_Start();
    EXPECT_EQ(IO_GetLastKey(), 5);
    EXPECT_EQ(IO_GetCurrentKey(), 0);
    EXPECT_TRUE(IO_KeyDown('K'));

    // The last character keeps the low byte.
    IO_SetLastChar(0x141);
    IO_Start();
    EXPECT_EQ(IO_GetLastChar(), 0x41);
}

TEST_F(InputState, ClearingForgetsKeysButtonsWheelsAndTypedText) {
    IO_OnKeyDown('A', false);
    IO_OnChar('a');
    IO_OnMouseDown(1, 0, 0);
    IO_OnWheelDown();
    IO_Start();
    IO_Clear();
    ExpectFlags(Key('A'), {false, false, false}, "key");
    ExpectFlags(Button(1), {false, false, false}, "button");
    EXPECT_FALSE(IO_MouseWheelDown(0));
    EXPECT_STREQ(IO_GetKeyboardStringUtf8(), "");
    EXPECT_EQ(IO_GetLastKey(), 0);
    EXPECT_EQ(IO_GetLastChar(), 0);
    EXPECT_EQ(IO_GetLastMouseButton(0), 0);
    // The pending set is cleared too: the next frame shows nothing held.
    IO_Start();
    EXPECT_FALSE(IO_KeyDown('A'));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    EXPECT_STREQ(IO_GetKeyboardStringUtf8(), "");
}

TEST_F(InputState, ClearingOneKeyOrButtonLeavesTheOthers) {
    IO_OnKeyDown('A', false);
    IO_OnKeyDown('B', false);
    IO_OnMouseDown(1, 0, 0);
    IO_OnMouseDown(3, 0, 0);
    IO_Start();
    IO_ClearKey('A');
    IO_ClearMouseButton(1, 0);
    EXPECT_FALSE(IO_KeyDown('A'));
    EXPECT_TRUE(IO_KeyDown('B'));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    EXPECT_TRUE(IO_MouseButtonDown(3, 0));
    IO_Start();
    EXPECT_FALSE(IO_KeyDown('A'));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    EXPECT_TRUE(IO_MouseButtonDown(3, 0));
}

TEST_F(InputState, TheMousePositionReachesTheFrameAtTheSnapshot) {
    IO_OnMouseMove(40, -7);
    EXPECT_EQ(IO_GetDeviceMouseX(0), 0) << "the frame sees a new position only after the snapshot";
    IO_Start();
    EXPECT_EQ(IO_GetDeviceMouseX(0), 40);
    EXPECT_EQ(IO_GetDeviceMouseY(0), -7);
    EXPECT_EQ(IO_GetRawMouseX(), 40);
    EXPECT_EQ(IO_GetRawMouseY(), -7);
    // The left button fills pointer record 0; the snapshot keeps its position current.
    IO_OnMouseDown(1, 10, 11);
    PointerRecord p = IO_GetPointer(true, 0);
    EXPECT_EQ(p.state, kPointerDown);
    EXPECT_EQ(p.x, 10);
    IO_OnMouseMove(12, 13);
    IO_Start();
    p = IO_GetPointer(true, 0);
    EXPECT_EQ(p.state, kPointerDown);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 13);
    IO_OnMouseUp(1, 12, 13);
    EXPECT_EQ(IO_GetPointer(true, 0).state, 0u);
}
