// A package whose initialisation and finalisation are scripts of the game.
#include <gtest/gtest.h>

#include "Files/Extension/Extension_Main.h"
#include "tests/object/Game_TestSupport.h"

namespace {

class ExtensionScripts : public test::TracedGameTest {
protected:
    GameChunk Extn() {
        const uint32_t at = file.ChunkOffset("EXTN");
        return GameChunk{Read_U32LE(&game.bytes[at]), &game.bytes[at + 8], Read_U32LE(&game.bytes[at + 4]), at + 8};
    }
};

}  // namespace

TEST_F(ExtensionScripts, ScriptsOfThePackageRunAtStartAndEnd) {
    file.Scripts().Add("scr_pkg_init");   // code 0
    file.Scripts().Add("scr_pkg_final");  // code 1
    Writer::ExtensionPackage& package = file.Extensions().Add("ScriptPkg");
    Writer::ExtensionFile& scripts = package.files.emplace_back();
    scripts.fileName = "ScriptPkg.gml";
    scripts.initFunction = "scr_pkg_init";
    scripts.finalFunction = "scr_pkg_final";
    TraceCode(0, "init");
    TraceCode(1, "final");
    game.LoadAndPrepare(file);
    ASSERT_TRUE(Extension_Load(Extn()));
    ASSERT_TRUE(Extension_Prepare());

    EXPECT_TRUE(Extension_Initialise());
    EXPECT_TRUE(Extension_Finalise());
    // Each ran once, on a temporary instance of its own (id 0).
    EXPECT_EQ(trace.Joined(), "init 0 final 0");
    EXPECT_EQ(errors.Take(), "");
}
