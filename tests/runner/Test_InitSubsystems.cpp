// The engine tables that start-up sets before the game data is read.
#include <gtest/gtest.h>

#include "Files/Graphics/Graphics_Support.h"
#include "Files/Runner/Runner_StartUp.h"

namespace {

TEST(InitSubsystems, CamerasOfAnEarlierCycleAreGoneAndIdsStartAgain) {
    CameraManager_CreateCamera();
    CameraManager_CreateCamera();
    ASSERT_EQ(CameraManager_Count(), 2);
    EXPECT_TRUE(Runner_InitSubsystems());
    EXPECT_EQ(CameraManager_Count(), 0);
    CCamera* first = CameraManager_CreateCamera();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 0);
    CameraManager_Free();
}

}  // namespace
