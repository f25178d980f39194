// The wiring of the modules: every hook a lower area is given is set by start-up, and the levels
// by which resets are ordered are those of the list of areas.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Files/Runner/Runner_StartUp.h"
#include "Platform/ModuleState.h"

namespace {

// A hook that a module registers beside its slot but that start-up does not install would leave a
// lower area calling nothing; the setters of every such hook are named.
TEST(ModuleHooks, StartUpSetsEveryRegisteredHook) {
    ASSERT_TRUE(Runner_InitSubsystems());
    ASSERT_GT(Module_HookCount(), 0);
    std::string unset;
    for (int32_t i = 0; i < Module_HookCount(); ++i)
        if (!Module_HookIsSet(i)) unset += std::string(" ") + Module_HookSetter(i);
    EXPECT_EQ(unset, "") << "hooks that start-up leaves empty";
}

TEST(ModuleResets, LevelsAreThoseOfTheListOfAreas) {
    const std::map<std::string, int32_t> kLevels = {
        {"Platform", kLevelPlatform},   {"Base", kLevelBase},
        {"Math", kLevelMath},           {"Language", kLevelLanguage},
        {"Code", kLevelCode},           {"Javascript", kLevelJavascript},
        {"Debug", kLevelDebug},         {"Option", kLevelOption},
        {"Support", kLevelSupport},     {"Buffer", kLevelBuffer},
        {"DS", kLevelDS},               {"IAP", kLevelIAP},
        {"Variable", kLevelVariable},   {"Object", kLevelObject},
        {"Script", kLevelScript},       {"Room", kLevelRoom},
        {"Timeline", kLevelTimeline},   {"Path", kLevelPath},
        {"VM", kLevelVM},               {"Graphics_API", kLevelGraphics_API},
        {"Graphics", kLevelGraphics},   {"Sprite", kLevelSprite},
        {"Background", kLevelBackground}, {"Font", kLevelFont},
        {"Motion", kLevelMotion},       {"IO", kLevelIO},
        {"Sound", kLevelSound},         {"Physics", kLevelPhysics},
        {"Particle", kLevelParticle},   {"Networking", kLevelNetworking},
        {"Steam", kLevelSteam},         {"Extension", kLevelExtension},
        {"Debugger", kLevelDebugger},   {"Run", kLevelRun},
        {"Function", kLevelFunction},   {"Runner", kLevelRunner},
        {"Win32", kLevelWin32},         {"Game", kLevelGame},
    };
    std::ifstream list(SKARROW_SOURCE_DIR "/scripts/layers.txt");
    ASSERT_TRUE(list.good());
    std::map<std::string, int32_t> listed;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        int32_t level = 0;
        std::string area;
        if (fields >> level >> area) listed[area] = level;
    }
    EXPECT_EQ(listed, kLevels);
}

}  // namespace
