// Cameras and the view built-ins without a device: the registry, the built-ins with their
// messages, matrices through arrays, following a target, and the view area a camera applies.
#include <gtest/gtest.h>

#include <cmath>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Room/Room_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/support/TestIsolation.h"

using fntest::Call;
using fntest::Val;

namespace {

// Drives the camera registry and the camera_ and view_ built-ins by name through Call, then checks
// the result through other built-ins or directly on the CCamera from CameraManager_GetCamera. The
// registry is shared by the whole program, so the destructor empties it, and the tests can count
// on ids from 0. Messages raised by a call collect in errors until Take returns them, so each
// expected message is taken before the next call that may raise one. The last test also loads a
// small game, because following a target needs a running room with an instance in it.
class Cameras : public ::testing::Test {
protected:
    Cameras() {
        test::UseBuiltinTable();
    }
    ~Cameras() override { CameraManager_Free(); }
    test::ScriptErrorCapture errors;
};

// An array value of one row holding the numbers.
Val Row(std::initializer_list<double> numbers) {
    // Nothing creates the array beforehand: writing the elements into v.v is what makes it one.
    // Its length is the count of numbers given, so three numbers make an array that the matrix
    // setters refuse.
    Val v;
    int32_t i = 0;
    for (double d : numbers) {
        ScriptValue n;
        Value_MakeReal(&n, d);
        Array_SetElement(&v.v, &n, i++);
    }
    return v;
}

}  // namespace

TEST_F(Cameras, CamerasAreMadeReadAndDestroyedThroughTheirBuiltins) {
    // Ids are handed out in order from 0, so this camera takes 0 and the next one 1.
    EXPECT_EQ(Call("camera_create").real(), 0);
    const int id = int(Call("camera_create_view", 10, 20, 100, 50).real());
    EXPECT_EQ(id, 1);
    struct Case {
        const char* getter;
        double expected;
    };
    // Only x, y, width and height were given, so the other getters show the defaults. Since -1 is
    // both a default and the answer for an unknown id, a script cannot tell the two apart by
    // target, speed or script.
    for (const Case& c : {Case{"camera_get_view_x", 10}, {"camera_get_view_y", 20}, {"camera_get_view_width", 100},
                          {"camera_get_view_height", 50}, {"camera_get_view_angle", 0}, {"camera_get_view_target", -1},
                          {"camera_get_view_speed_x", -1}, {"camera_get_view_speed_y", -1},
                          {"camera_get_view_border_x", 0}, {"camera_get_view_border_y", 0},
                          {"camera_get_update_script", -1}, {"camera_get_begin_script", -1},
                          {"camera_get_end_script", -1}}) {
        EXPECT_EQ(Call(c.getter, id).real(), c.expected) << c.getter;
        EXPECT_EQ(Call(c.getter, 99).real(), -1) << c.getter << " of no camera";
    }
    // After the height come angle, target, x and y speed, then x and y border: 30, 5, 2 and 3, 8
    // and 9.
    const int full = int(Call("camera_create_view", 0, 0, 64, 48, 30, 5, 2, 3, 8, 9).real());
    EXPECT_EQ(Call("camera_get_view_angle", full).real(), 30);
    EXPECT_EQ(Call("camera_get_view_target", full).real(), 5);
    EXPECT_EQ(Call("camera_get_view_speed_y", full).real(), 3);
    EXPECT_EQ(Call("camera_get_view_border_y", full).real(), 9);
    Call("camera_set_view_pos", full, 7, 8);
    Call("camera_set_view_size", full, 70, 80);
    Call("camera_set_view_speed", full, 1, 2);
    Call("camera_set_view_border", full, 3, 4);
    Call("camera_set_view_angle", full, 45);
    Call("camera_set_view_target", full, 100007);
    Call("camera_set_begin_script", full, 4);
    EXPECT_EQ(Call("camera_get_view_x", full).real(), 7);
    EXPECT_EQ(Call("camera_get_view_height", full).real(), 80);
    EXPECT_EQ(Call("camera_get_view_border_x", full).real(), 3);
    EXPECT_EQ(Call("camera_get_view_target", full).real(), 100007);
    EXPECT_EQ(Call("camera_get_begin_script", full).real(), 4);
    // The flag is still 1 after the getters above, so reading the fields back does not clear it.
    EXPECT_EQ(CameraManager_GetCamera(full)->rebuild, 1);

    // Messages of the wrong counts.
    EXPECT_EQ(Call("camera_create", 1).real(), -1);
    EXPECT_EQ(errors.Take(), "camera_create() - doesn't take any arguments");
    EXPECT_EQ(Call("camera_create_view", 1, 2, 3).real(), -1);
    EXPECT_EQ(errors.Take(), "camera_create_view() - must have at least 4 arguments");
    EXPECT_EQ(Call("camera_get_view_x", id, 2).real(), -1);
    EXPECT_EQ(errors.Take(), "camera_get_view_x() - wrong number of arguments");

    // Active and default cameras; destroying the active one leaves none active.
    EXPECT_EQ(Call("camera_get_active").real(), -1);
    CameraManager_SetActive(id);
    EXPECT_EQ(Call("camera_get_active").real(), id);
    CameraManager_SetActive(77);
    EXPECT_EQ(Call("camera_get_active").real(), id) << "an unknown id changes nothing";
    EXPECT_EQ(Call("camera_get_default").real(), -1);
    Call("camera_set_default", 55);
    EXPECT_EQ(Call("camera_get_default").real(), -1);
    Call("camera_set_default", full);
    EXPECT_EQ(Call("camera_get_default").real(), full);
    Call("camera_destroy", id);
    EXPECT_EQ(Call("camera_get_active").real(), -1);
    EXPECT_EQ(Call("camera_get_view_x", id).real(), -1);
    EXPECT_EQ(Call("camera_get_view_x", full).real(), 7) << "ids after the gap are still found";
    // Ids 0, 1 and 2 were made and 1 was destroyed, which leaves two. The calls refused for their
    // argument counts added no camera.
    EXPECT_EQ(CameraManager_Count(), 2);

    // Loading a new-format game empties the registry and makes the default camera.
    Room_InitCameras();
    EXPECT_EQ(CameraManager_Count(), 1);
    // The new default camera has id 0, so emptying the registry starts the numbering again too.
    EXPECT_EQ(Call("camera_get_default").real(), 0);
}

TEST_F(Cameras, MatricesGoThroughArraysOfSixteenAndDecideTheKindOfCamera) {
    const int id = int(Call("camera_create").real());
    // Two different refusals are checked: a real array of the wrong length, then a plain number
    // that is no array at all.
    Val tooShort = Row({1, 2, 3});
    Call("camera_set_view_mat", id, Val::Ref(tooShort.v));
    EXPECT_EQ(errors.Take(), "camera_set_view_mat() - must be 16 entries in array");
    Call("camera_set_proj_mat", id, 5);
    EXPECT_EQ(errors.Take(), "camera_set_proj_mat() - array invalid (has it been created properly?)");

    // The translation stands in terms 12 to 14, so term 13 reads back as 20 and term 12 of the
    // inverse becomes -10.
    Val translation = Row({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1});
    Call("camera_set_view_mat", id, Val::Ref(translation.v));
    EXPECT_EQ(errors.Take(), "");
    Val view = Call("camera_get_view_mat", id);
    // These two must stop the test on failure, because the next line reads rows[0].items through
    // the array pointer.
    ASSERT_EQ(view.kind(), VALUE_ARRAY);
    ASSERT_EQ(view.v.arr->rows[0].length, 16);
    EXPECT_EQ(view.v.arr->rows[0].items[13].real, 20);
    CCamera* camera = CameraManager_GetCamera(id);
    EXPECT_FLOAT_EQ(camera->inverseView[12], -10.0f);
    // No projection has been set yet, so this is the answer for the one a new camera starts with.
    // Below, changing the projection alone turns both answers round.
    EXPECT_TRUE(camera->Is2D());
    EXPECT_FALSE(camera->IsPerspective());

    // A perspective projection (term 11 set) is not two-dimensional.
    Val perspective = Row({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0});
    Call("camera_set_proj_mat", id, Val::Ref(perspective.v));
    EXPECT_FALSE(camera->Is2D());
    EXPECT_TRUE(camera->IsPerspective());
    // Camera_ActiveIsPerspective takes no id and asks the active camera, so this one has to be
    // made active first.
    CameraManager_SetActive(id);
    EXPECT_TRUE(Camera_ActiveIsPerspective());
    Val projection = Call("camera_get_proj_mat", id);
    EXPECT_EQ(projection.v.arr->rows[0].items[11].real, 1);
}

TEST_F(Cameras, ACameraFollowsItsTargetAndAppliesItsViewArea) {
    test::LoadedGame game;
    Writer::CGameDataWriter file;
    file.Objects().Add("obj_target");
    Writer::Room& room = file.Rooms().Add("rm");
    room.width = 1000;
    room.height = 500;
    // obj_target is the first object added, so its index is 0, the number used here and as the
    // camera's target below.
    room.AddInstance(0, 290, 40);
    game.LoadAndPrepare(file);
    Run_GameStart();

    // Target by object index, border 32, view 200 x 100 at (90, 0): the same rules as views.
    const int id = int(Call("camera_create_view", 90, 0, 200, 100, 0, 0, -1, -1, 32, 32).real());
    CCamera* camera = CameraManager_GetCamera(id);
    camera->Update();
    // The right border lies at 90 + 200 - 32 = 258 and the target at 290, so the view moves by 32
    // to 122. Vertically 40 lies between 32 and 68, so y stays 0.
    EXPECT_FLOAT_EQ(camera->viewX, 122.0f);
    EXPECT_FLOAT_EQ(camera->viewY, 0.0f);
    // With a speed limit it moves at most that far a frame.
    camera->speedX = 5;
    // A target at 600 calls for a view x of 600 - 168 = 432, but the limit of 5 allows only 122 +
    // 5 = 127.
    Room_GetCurrent()->active.first->x = 600;
    camera->Update();
    EXPECT_FLOAT_EQ(camera->viewX, 127.0f);
    // The matrices follow: the inverse view's translation is the rectangle's centre.
    EXPECT_FLOAT_EQ(camera->inverseView[12], 127.0f + 100.0f);
    EXPECT_FLOAT_EQ(camera->inverseView[13], 50.0f);

    // Applying gives the renderer the rectangle and the angle back from the matrices.
    for (float angle : {0.0f, 30.0f, 90.0f, 270.0f}) {
        // Each angle gets a camera of its own with no target, so nothing moves the rectangle. The
        // size must come back as 200 by 100 even at 90 and 270 degrees, and 270 must not come back
        // as -90.
        const int turned = int(Call("camera_create_view", 100, 50, 200, 100, angle).real());
        Call("camera_apply", turned);
        float x, y, w, h, a;
        View_GetProjectionRect(&x, &y, &w, &h, &a);
        EXPECT_NEAR(x, 100, 0.01) << angle;
        EXPECT_NEAR(y, 50, 0.01) << angle;
        EXPECT_NEAR(w, 200, 0.01) << angle;
        EXPECT_NEAR(h, 100, 0.01) << angle;
        EXPECT_NEAR(a, angle, 0.01) << angle;
    }

    // The view built-ins read and write the room's view slots (an index outside 0..7 is 0).
    EXPECT_EQ(Call("view_get_wport", 1).real(), 640);
    Call("view_set_xport", 1, 12.5);
    // Index 9 is out of range, so the write lands in slot 0, which is read back below.
    Call("view_set_visible", 9, 1);
    Call("view_set_surface_id", 3, 4);
    EXPECT_EQ(Call("view_get_xport", 1).real(), 12) << "rounded to even";
    EXPECT_EQ(Call("view_get_visible", 0).real(), 1);
    EXPECT_EQ(Call("view_get_surface_id", 3).real(), 4);
    // This test gives slot 2 no camera, and the slot then reads as -1.
    EXPECT_EQ(Call("view_get_camera", 2).real(), -1);
}
