// Particle systems as elements of a layer-form room: drawn with their layer in layer order (read
// back off screen), moved between layers by the built-ins, and taken off and put back on the
// room's layers at room end and start.
#include <gtest/gtest.h>

#include "Files/Base/Common.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics_API/Image_Builtin.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Runner/Runner_Lookups.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/particle/Particle_TestSupport.h"
#include "tests/support/TestIsolation.h"

namespace {

// Puts particle systems on the layers of a layer-form room and checks both the picture and the
// bookkeeping. Set-up builds a room with a front and a back layer, makes it current and opens a
// frame. The tests create or move systems through the built-ins, draw the whole room and probe
// pixels where a red and a green square overlap. They also count particle elements per layer,
// which shows whether a move or a room change left one behind.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr int32_t kScriptRed = 0x0000FF, kScriptGreen = 0x00FF00;
constexpr int32_t kShapeSquare = 2;

class ParticleLayers : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        // Selects the layer form before the room and its layers are made, so that everything after
        // it works in that form.
        Game_SetNewFormat(true);
        test::UseBuiltinTable();
        EmbeddedImage_SetTable(EmbeddedImage_BuiltinTable());
        Particle_InitShapeTextures();
        Runner_InstallDrawHooks();
        Room_Init();
        // Has to come before the first Layer_Create below.
        Layer_InitPools();
        running = new CRoom();
        running->width = kWidth;
        running->height = kHeight;
        // The room paints no background, so uncovered pixels stay at the black that Draw clears
        // to.
        running->showColour = 0;
        Room_SetCurrent(running);
        // Two layers: "Front" nearer the viewer than "Back".
        front = Layer_Create(running, 100, "Front");
        // The larger depth is further from the viewer and drawn earlier.
        back = Layer_Create(running, 200, "Back");
        square = ParticleType_Create();
        ParticleType_SetShape(square, kShapeSquare);
        ParticleType_SetSize(square, 0.25f, 0.25f, 0, 0);  // 16 pixels across
        ASSERT_TRUE(Graphics_BeginFrame());
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        Particle_Free();
        // The room stops being current before it is deleted, so nothing can reach it through the
        // current room afterwards.
        Room_SetCurrent(nullptr);
        delete running;
        Room_Free();
        GraphicsFixture::TearDown();
    }
    // Clears each time, since several tests draw repeatedly and probe for black where something
    // has gone.
    void Draw() {
        Graphics_Clear(kBlack, 1.0f, 0, 1);
        Graphics_DrawRoom(DrawRect{0, 0, kWidth, kHeight});
    }
    // Turns the script's real result into an integer, so ids and the -1 of a refusal can be
    // compared directly.
    int32_t Call(const char* name, auto... args) { return int32_t(fntest::Call(name, args...).real()); }
    // A red square at (20, 20) in one system and a green one at (28, 28) in the other: they
    // overlap around (24, 24).
    void FillSystems(int32_t red, int32_t green) {
        // Red spans 12 to 28 and green 20 to 36 on both axes. So (24, 24) shows which is in front,
        // while (14, 14) and (34, 34) each belong to one square alone.
        ParticleSystem_CreateParticlesColour(red, 20, 20, square, kScriptRed, 1);
        ParticleSystem_CreateParticlesColour(green, 28, 28, square, kScriptGreen, 1);
    }
    int32_t ElementsOn(CLayer* layer) {
        int32_t n = 0;
        // The comparison adds 1 for a particle element and 0 for other kinds.
        for (CLayerElement* e = layer->first; e; e = e->next) n += e->kind == kLayerElementParticles;
        return n;
    }

    // Owned by the fixture and deleted in TearDown; the two layer pointers below come from this
    // room.
    CRoom* running = nullptr;
    CLayer* front = nullptr;
    CLayer* back = nullptr;
    int32_t square = -1;
};

}  // namespace

TEST_F(ParticleLayers, SystemsDrawWithTheirLayersInLayerOrder) {
    const int32_t red = Call("part_system_create_layer", "Back");
    // A layer can be given by its id as well as by its name, as used for the red system.
    const int32_t green = Call("part_system_create_layer", front->id);
    ASSERT_GE(red, 0);
    ASSERT_GE(green, 0);
    EXPECT_EQ(Call("part_system_get_layer", red), back->id);
    EXPECT_EQ(Call("part_system_get_layer", green), front->id);
    // The system takes over the depth of the layer it is put on.
    EXPECT_EQ(ParticleSystem_Get(red)->depth, 200.0f);
    FillSystems(red, green);
    Draw();
    EXPECT_EQ(Pixel(24, 24), kGreen) << "the front layer's system covers the back one's";
    EXPECT_EQ(Pixel(14, 14), kRed);
    EXPECT_EQ(Pixel(34, 34), kGreen);

    // The two swap layers: red now in front.
    EXPECT_EQ(Call("part_system_layer", red, "Front"), -1);
    // The call returns -1 on success as well as for a missing layer, so only part_system_get_layer
    // tells whether the move happened.
    EXPECT_EQ(Call("part_system_layer", green, back->id), -1);
    EXPECT_EQ(Call("part_system_get_layer", red), front->id);
    EXPECT_EQ(Call("part_system_get_layer", green), back->id);
    // One element on each layer shows that the old element was removed and not merely joined by a
    // new one.
    EXPECT_EQ(ElementsOn(front), 1);
    EXPECT_EQ(ElementsOn(back), 1);
    Draw();
    EXPECT_EQ(Pixel(24, 24), kRed);

    // A hidden layer hides its systems; one not drawn automatically is skipped.
    front->visible = 0;
    Draw();
    // Green is on the back layer by now and shows through once the red square in front of it is
    // hidden.
    EXPECT_EQ(Pixel(24, 24), kGreen);
    EXPECT_EQ(Pixel(14, 14), kBlack) << "the red system went with its hidden layer";
    front->visible = 1;
    // The layer is visible again, so this time red is missing because of its own setting. The
    // expected pixels are the same as for the hidden layer.
    ParticleSystem_SetAutomaticDraw(red, false);
    Draw();
    EXPECT_EQ(Pixel(24, 24), kGreen);
    EXPECT_EQ(Pixel(14, 14), kBlack);
}

TEST_F(ParticleLayers, MissingLayersAreRefused) {
    const int32_t before = ParticleSystem_Count();
    EXPECT_EQ(Call("part_system_create_layer", "Nowhere"), -1);
    EXPECT_EQ(Call("part_system_create_layer", 9999), -1);
    // A refused creation must not leave a system behind without a layer.
    EXPECT_EQ(ParticleSystem_Count(), before);
    const int32_t s = Call("part_system_create_layer", "Back", true);
    EXPECT_EQ(Call("part_system_layer", s, "Nowhere"), -1);
    EXPECT_EQ(Call("part_system_get_layer", s), back->id) << "a missing layer leaves the system where it is";
    // 77 is no existing system; the call is refused and puts nothing on the front layer.
    EXPECT_EQ(Call("part_system_layer", 77, "Front"), -1);
    EXPECT_EQ(ElementsOn(front), 0);
}

TEST_F(ParticleLayers, AutomaticLayersFollowDepthAndGoWhenEmpty) {
    const int32_t s = Call("part_system_create");
    // The last argument asks for an automatic layer, one made for a depth and not by name.
    CLayer* automatic = Layer_FindAtDepth(running, 0, true);
    ASSERT_NE(automatic, nullptr);
    EXPECT_EQ(ElementsOn(automatic), 1);
    // The system does sit on a layer, but an automatic one is not reported to scripts.
    EXPECT_EQ(Call("part_system_get_layer", s), -1);

    // A new depth moves the system to that depth's automatic layer, drawn behind "Front".
    const int32_t green = Call("part_system_create_layer", "Front");
    // 150 lies between the front layer at 100 and the back one at 200, so green still covers it.
    // The later 50 is less than 100 and brings red to the front.
    ParticleSystem_SetDepth(s, 150);
    EXPECT_EQ(Layer_FindAtDepth(running, 0, true), nullptr) << "the emptied automatic layer goes";
    ASSERT_NE(Layer_FindAtDepth(running, 150, true), nullptr);
    FillSystems(s, green);
    Draw();
    EXPECT_EQ(Pixel(24, 24), kGreen);
    ParticleSystem_SetDepth(s, 50);
    Draw();
    EXPECT_EQ(Pixel(24, 24), kRed);

    ParticleSystem_Destroy(s);
    EXPECT_EQ(Layer_FindAtDepth(running, 50, true), nullptr) << "a destroyed system leaves no element";
}

TEST_F(ParticleLayers, RoomEndTakesElementsAwayAndRoomStartPutsThemBack) {
    const int32_t kept = Call("part_system_create_layer", "Back", true);
    const int32_t dropped = Call("part_system_create_layer", "Front");
    const int32_t automatic = Call("part_system_create");
    Particle_RoomEnd(running);
    EXPECT_FALSE(ParticleSystem_Exists(dropped)) << "not persistent: gone with the room";
    ASSERT_TRUE(ParticleSystem_Exists(kept));
    // Off every layer until the next room starts; the system itself and the layer it belongs to
    // are kept.
    EXPECT_EQ(ParticleSystem_Get(kept)->layerElement, -1);
    EXPECT_EQ(ElementsOn(back), 0);
    EXPECT_EQ(ElementsOn(front), 0);
    // The automatic layer held only this system's element, so it goes as soon as that is taken
    // off.
    EXPECT_EQ(Layer_FindAtDepth(running, 0, true), nullptr);

    // The same room serves as the next one, so the layer that the kept system names can be found
    // again.
    Particle_RoomStart(running);
    EXPECT_EQ(ElementsOn(back), 1) << "back on the layer it names";
    ASSERT_NE(Layer_FindAtDepth(running, 0, true), nullptr);
    EXPECT_EQ(ElementsOn(Layer_FindAtDepth(running, 0, true)), 1) << "at its depth";
    EXPECT_EQ(Call("part_system_get_layer", kept), back->id);
    // Created without asking for persistence, yet it survives the room end, unlike the system made
    // on a layer the same way.
    EXPECT_TRUE(ParticleSystem_Exists(automatic));
}
