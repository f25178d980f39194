// 3-D models: the commands the d3d_model_* built-ins append, the text form they are saved in and
// loaded from (files and byte buffers, damaged data refused), the recordings a draw makes and
// reuses, and a saved and loaded model drawing the same pixels as the one it was saved from.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Function/Function_D3D.h"
#include "Files/Graphics/Graphics_3D_Model.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitive3D.h"
#include "Files/Graphics/Graphics_Recorder.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/support/GameFolders.h"

namespace {

using fntest::Call;

// The fixtures here start their member from this, so the d3d_model_* functions can be called by
// name while a test runs.
fntest::ScopedBuiltins Builtins() { return {{"d3d_model_create", Graphics3D_RegisterBuiltins}}; }

std::string ReadText(const std::string& path) { return testsupport::ReadFile(path); }

// Opened in binary mode so that line ends reach the file just as the test wrote them. A failed
// ASSERT returns from this helper and the test goes on.
void WriteText(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

int32_t NewModel() { return int32_t(Call("d3d_model_create").real()); }
// The result of Get is used without a check, so the id must name a model that exists.
const C3DModel& ModelOf(int32_t id) { return *C3DModel::Get(id); }
size_t ListSize(const GraphicsRecorder* r, int32_t list) { return r->lists[list].vertices.size(); }

// Plain vertices take the current draw colour and alpha, which outlive a test. SetUp puts both at
// white and opaque so that no test depends on the one before.
class Models : public ::testing::Test {
protected:
    void SetUp() override {
        Draw_SetColour(0xFFFFFF);
        Draw_SetAlpha(1.0f);
    }
    fntest::ScopedBuiltins builtins = Builtins();
    test::ScriptErrorCapture errors;
};

class ModelFiles : public Models {
protected:
    void SetUp() override {
        Models::SetUp();
        // Saved models go into this folder, and the tests also write files there directly, so it
        // has to exist first.
        ASSERT_TRUE(Directory_CreatePath(folders.save.c_str()));
    }
    testsupport::GameFolders folders;
};

}  // namespace

TEST_F(Models, EachBuiltinAppendsItsCommandWithItsValues) {
    const int32_t m = NewModel();
    Call("d3d_model_primitive_begin", m, 5);
    // The values keep the order of the arguments after the id: position in 0 to 2, normal in 3 to
    // 5, texture position in 6 and 7, colour in 8 and alpha in 9.
    Call("d3d_model_vertex_normal_texture_colour", m, 1, 2, 3, 0, 0, 1, 0.5, 0.25, 0x00FF00, 0.5);
    Call("d3d_model_primitive_end", m);
    Call("d3d_model_cylinder", m, 0, 0, 0, 10, 10, 5, 2, 1, 1, 24);
    Call("d3d_model_ellipsoid", m, 0, 0, 0, 10, 10, 5, 1, 1, 12);
    const std::vector<ModelCommand>& c = ModelOf(m).Commands();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].kind, kModelPrimitiveBegin);
    // A value is held as a float or as an integer depending on the command and the place. The
    // primitive kind is a float here, while colour, closed flag and steps are integers, so a
    // reader must pick the right member.
    EXPECT_EQ(c[0].values[0].f, 5.0f);
    EXPECT_EQ(c[1].kind, kModelVertexNormalTextureColour);
    EXPECT_EQ(c[1].values[7].f, 0.25f);
    EXPECT_EQ(c[1].values[8].i, 0x00FF00);
    EXPECT_EQ(c[1].values[9].f, 0.5f);
    EXPECT_EQ(c[2].kind, kModelPrimitiveEnd);
    EXPECT_EQ(c[3].kind, kModelCylinder);
    EXPECT_EQ(c[3].values[8].i, 1);
    EXPECT_EQ(c[3].values[9].i, 24);
    // An ellipsoid has no closed flag, so its steps are in place 8, where a cylinder keeps that
    // flag and has its steps in 9.
    EXPECT_EQ(c[4].values[8].i, 12);
    // An id that names no model takes nothing; ids are reused.
    Call("d3d_model_vertex", 77, 1, 2, 3);
    Call("d3d_model_destroy", m);
    // Destroying the model freed its id, and the next one gets the same. It must start without the
    // old commands.
    EXPECT_EQ(NewModel(), m);
    EXPECT_TRUE(ModelOf(m).Commands().empty());
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(ModelFiles, AVertexIsSavedAsThreeLinesOfRightAlignedNumbers) {
    const int32_t m = NewModel();
    Call("d3d_model_vertex_colour", m, 1, 2, 3, 255, 0.5);
    Call("d3d_model_save", m, "model.txt");
    // First the format number, then the number of commands, then one line for each: the kind and
    // ten numbers. Each number takes a space and ten places with four decimals, so 1 becomes five
    // blanks and "1.0000". Unused places are zeros.
    EXPECT_EQ(ReadText(folders.save + "model.txt"),
              "100\n1\n3     1.0000     2.0000     3.0000   255.0000     0.5000     0.0000     0.0000     0.0000"
              "     0.0000     0.0000\n");
    const int32_t back = NewModel();
    EXPECT_EQ(Call("d3d_model_load", back, "model.txt").real(), 1);
    ASSERT_EQ(ModelOf(back).Commands().size(), 1u);
    const ModelCommand& c = ModelOf(back).Commands()[0];
    EXPECT_EQ(c.kind, kModelVertexColour);
    // The file says 255.0000 for the colour. Loading has to turn it back into an integer, because
    // the kind of command decides how a place is held.
    EXPECT_EQ(c.values[3].i, 255);
    EXPECT_EQ(c.values[4].f, 0.5f);
}

TEST_F(ModelFiles, ACylinderKeepsItsClosedFlagAndStepsThroughAFileAndABuffer) {
    const int32_t m = NewModel();
    Call("d3d_model_cylinder", m, 0, 0, 0, 10, 10, 5, 2, 1, 1, 24);
    Call("d3d_model_cone", m, 0, 0, 0, 10, 10, 5, 2, 1, 0, 7);
    Call("d3d_model_save", m, "shapes.txt");
    const int32_t fromFile = NewModel();
    Call("d3d_model_load", fromFile, "shapes.txt");
    // A command line alone has ten numbers of eleven characters, more than these 64 bytes, so the
    // save must be able to grow the buffer.
    const int32_t buffer = Buffer_Create(64, 1, 1);
    Call("d3d_model_save_buffer", m, buffer);
    // Left at the start after saving, so the load below reads from the first line without a seek.
    EXPECT_EQ(Buffer_Get(buffer)->position, 0);
    const int32_t fromBuffer = NewModel();
    Call("d3d_model_load_buffer", fromBuffer, buffer);
    for (int32_t loaded : {fromFile, fromBuffer}) {
        const std::vector<ModelCommand>& c = ModelOf(loaded).Commands();
        ASSERT_EQ(c.size(), 2u) << loaded;
        EXPECT_EQ(c[0].values[8].i, 1);
        EXPECT_EQ(c[0].values[9].i, 24);
        EXPECT_EQ(c[1].kind, kModelCone);
        EXPECT_EQ(c[1].values[8].i, 0);
        EXPECT_EQ(c[1].values[9].i, 7);
        EXPECT_EQ(c[0].values[6].f, 2.0f);
    }
    // Every line in the buffer is a text with its terminating zero.
    const std::string first(reinterpret_cast<const char*>(Buffer_Get(buffer)->data), 5);
    EXPECT_EQ(first, std::string("100\n\0", 5));
}

TEST_F(ModelFiles, AMissingFileIsReportedAndAWrongFormatLeavesTheModelEmpty) {
    test::ConsoleCapture console;
    const int32_t m = NewModel();
    // One command is put in first, so the test can tell a model left alone from one that was
    // emptied.
    Call("d3d_model_vertex", m, 1, 2, 3);
    EXPECT_EQ(Call("d3d_model_load", m, "nothing.txt").real(), 0);
    EXPECT_NE(console.Text().find("d3d_model_load - unable to find file nothing.txt\n"), std::string::npos);
    // With no file there is nothing to replace the model with: the load returns 0 and the old
    // command stays.
    EXPECT_EQ(ModelOf(m).Commands().size(), 1u);
    WriteText(folders.save + "new.txt", "101\n1\n2 1 2 3 0 0 0 0 0 0 0\n");
    // The format number is 101 instead of 100. The file was found, so the result is 1, but its
    // command is not taken and the old one is gone.
    EXPECT_EQ(Call("d3d_model_load", m, "new.txt").real(), 1);
    EXPECT_TRUE(ModelOf(m).Commands().empty());
}

TEST_F(ModelFiles, LineEndsOfAnyKindAndALastLineWithoutOneAreRead) {
    // Written to the game folder, not the save folder, so the load has to look there as well. The
    // text mixes both line ends with empty lines, which do not count as commands, and its last
    // command ends without a line end.
    WriteText(folders.game + "/bundled.txt", "100\r\n\r\n2\r\n2 1 2 3 0 0 0 0 0 0 0\r\n\n1 0 0 0 0 0 0 0 0 0 0");
    const int32_t m = NewModel();
    EXPECT_EQ(Call("d3d_model_load", m, "bundled.txt").real(), 1);
    ASSERT_EQ(ModelOf(m).Commands().size(), 2u);
    EXPECT_EQ(ModelOf(m).Commands()[1].kind, kModelPrimitiveEnd);
}

TEST_F(ModelFiles, DamagedDataIsRefusedWholeWithItsMessage) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The count is checked before the commands, and commands are numbered from 1 in the messages.
    // A count of -1 is treated like text that is no number.
    const Case kCases[] = {
        {"no count", "100\n", "Model data refused: it has no command count\n"},
        {"count not a number", "100\nabc\n2 1 2 3 0 0 0 0 0 0 0\n",
         "Model data refused: the command count \"abc\" is not a number\n"},
        {"negative count", "100\n-1\n", "Model data refused: the command count \"-1\" is not a number\n"},
        {"cut short", "100\n3\n2 1 2 3 0 0 0 0 0 0 0\n2 1 2 3 0 0 0 0 0 0 0\n",
         "Model data refused: it ends after 2 of 3 commands\n"},
        {"too few numbers", "100\n1\n2 1 2 3\n", "Model data refused: command 1 is not a kind and ten numbers\n"},
        {"not numbers", "100\n2\n2 1 2 3 0 0 0 0 0 0 0\n2 x y z 0 0 0 0 0 0 0\n",
         "Model data refused: command 2 is not a kind and ten numbers\n"},
        {"no kind", "100\n1\nvertex 1 2 3 0 0 0 0 0 0 0\n",
         "Model data refused: command 1 is not a kind and ten numbers\n"},
    };
    for (const Case& c : kCases) {
        test::ConsoleCapture console;
        WriteText(folders.save + "damaged.txt", c.text);
        const int32_t m = NewModel();
        // Gives the model something to lose. After a refusal it must be empty: neither this
        // command nor the good ones read before the damage may remain.
        Call("d3d_model_vertex", m, 1, 2, 3);
        // A refusal still returns 1; the missing file above is what gives 0. A script cannot tell
        // from this result that the data was damaged.
        EXPECT_EQ(Call("d3d_model_load", m, "damaged.txt").real(), 1) << c.what;
        EXPECT_TRUE(ModelOf(m).Commands().empty()) << c.what;
        EXPECT_NE(console.Text().find(c.message), std::string::npos) << c.what << ": " << console.Text();
        // The same data in a byte buffer is refused the same way.
        const int32_t buffer = Buffer_Create(int32_t(c.text.size()), 0, 1);
        IBuffer* b = Buffer_Get(buffer);
        b->Write(c.text.data(), 1, int32_t(c.text.size()));
        EXPECT_FALSE(C3DModel::LoadBuffer(m, buffer)) << c.what;
        Call("d3d_model_destroy", m);
        Buffer_Delete(buffer);
    }
}

TEST_F(Models, StripsFansAndLineStripsAreRecordedAsLists) {
    struct Case {
        int32_t kind;
        int32_t list;
        size_t vertices;
    };
    // Five vertices make 5 - 2 = 3 triangles as a strip or a fan, so 9 vertices, and 4 segments as
    // a line strip, so 8. Kinds that are lists already are copied as they come, even when 5 does
    // not divide evenly.
    const Case kCases[] = {
        {5, GraphicsRecorder::kTriangles, 9}, {6, GraphicsRecorder::kTriangles, 9},
        {3, GraphicsRecorder::kLines, 8},     {2, GraphicsRecorder::kLines, 5},
        {4, GraphicsRecorder::kTriangles, 5}, {1, GraphicsRecorder::kPoints, 5},
    };
    for (const Case& c : kCases) {
        GraphicsRecorder recorder;
        BatchVertexNormal v[5] = {};
        // x serves as a label here, so the recorded order can be read off the result.
        for (int k = 0; k < 5; ++k) v[k].x = float(k);
        recorder.AddPrimitive(c.kind, 5, v);
        EXPECT_EQ(ListSize(&recorder, c.list), c.vertices) << c.kind;
    }
    // Odd triangles of a strip are turned back to the winding of the first.
    GraphicsRecorder strip;
    BatchVertexNormal v[4] = {};
    for (int k = 0; k < 4; ++k) v[k].x = float(k);
    strip.AddPrimitive(5, 4, v);
    const std::vector<BatchVertexNormal>& t = strip.lists[GraphicsRecorder::kTriangles].vertices;
    ASSERT_EQ(t.size(), 6u);
    // The second triangle would be 1, 2, 3, which turns the other way from 0, 1, 2. Recorded as 3,
    // 2, 1 it faces the same side, so culling treats both alike.
    const float order[6] = {0, 1, 2, 3, 2, 1};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(t[size_t(k)].x, order[k]) << k;
    // Too short to hold a triangle or a segment: nothing.
    GraphicsRecorder shortOnes;
    shortOnes.AddPrimitive(5, 2, v);
    shortOnes.AddPrimitive(6, 2, v);
    shortOnes.AddPrimitive(3, 1, v);
    for (const GraphicsRecorder::List& list : shortOnes.lists) EXPECT_TRUE(list.vertices.empty());
}

TEST_F(Models, ADrawReplaysOnceForEachTextureAndRecoloursOnlyDrawColourVertices) {
    const int32_t m = NewModel();
    Call("d3d_model_primitive_begin", m, 4);
    Call("d3d_model_vertex", m, 0, 0, 0);
    // The middle vertex has a colour of its own between two that follow the draw colour, so
    // recolouring has to choose vertex by vertex.
    Call("d3d_model_vertex_colour", m, 1, 0, 0, 0x0000FF, 1);
    Call("d3d_model_vertex", m, 0, 1, 0);
    Call("d3d_model_primitive_end", m);
    Draw_SetColour(0xFF0000);  // blue
    Call("d3d_model_draw", m, 0, 0, 0, -1);
    // Another position but the same texture: the first recording is used again, as the offset is
    // no part of what is recorded.
    Call("d3d_model_draw", m, 5, 5, 0, -1);
    ASSERT_EQ(ModelOf(m).RecordingCount(), 1);
    const GraphicsRecorder* r = ModelOf(m).Recording(0);
    // This reference stays in use through the recolouring below, which changes the vertices in
    // place. It is not used after the second recording is made; the recording is fetched anew
    // there.
    const std::vector<BatchVertexNormal>& t = r->lists[GraphicsRecorder::kTriangles].vertices;
    ASSERT_EQ(t.size(), 3u);
    // Opaque blue would be 0xFF0000FF, but the lowest blue bit is cleared for the draw colour.
    // That bit tells the two sorts of vertex apart.
    EXPECT_EQ(t[0].colour, 0xFF0000FEu);
    // A colour of its own carries the lowest red bit and, recorded, the lowest blue bit too.
    EXPECT_EQ(t[1].colour, 0xFFFF0001u);
    EXPECT_EQ(r->colourKey, 0xFF0000FEu);

    Draw_SetColour(0x0000FF);  // red: the draw-colour vertices follow, the red one of its own stays
    Call("d3d_model_draw", m, 0, 0, 0, -1);
    ASSERT_EQ(ModelOf(m).RecordingCount(), 1);
    // Vertices equal to the old key get the new colour, and then the key becomes that colour. The
    // own red is 0xFFFF0001 against a key of 0xFFFF0000, so the next change cannot mistake it for
    // a draw-colour vertex.
    EXPECT_EQ(t[0].colour, 0xFFFF0000u);
    EXPECT_EQ(t[2].colour, 0xFFFF0000u);
    EXPECT_EQ(t[1].colour, 0xFFFF0001u);
    EXPECT_EQ(r->colourKey, 0xFFFF0000u);
    // Now that the key is the red of the vertex of its own, that vertex still keeps its colour.
    Draw_SetColour(0x00FF00);
    Call("d3d_model_draw", m, 0, 0, 0, -1);
    EXPECT_EQ(t[0].colour, 0xFF00FF00u);
    EXPECT_EQ(t[1].colour, 0xFFFF0001u);

    // Another texture is another recording; a command added later reaches only new recordings.
    Call("d3d_model_vertex", m, 9, 9, 9);
    Call("d3d_model_draw", m, 0, 0, 0, 3);
    EXPECT_EQ(ModelOf(m).RecordingCount(), 2);
    // The first recording still has its three vertices although the model has gained a command
    // since, so a model should be complete before it is first drawn.
    EXPECT_EQ(ModelOf(m).Recording(0)->lists[GraphicsRecorder::kTriangles].vertices.size(), 3u);
    // After a draw no recorder may stay current, or later drawing would go into it.
    EXPECT_EQ(GraphicsRecorder_Current(), nullptr);
}

TEST_F(Models, AModelOfOwnColoursOnlyIsNeverRecoloured) {
    const int32_t m = NewModel();
    Call("d3d_model_primitive_begin", m, 1);
    Call("d3d_model_vertex_colour", m, 1, 0, 0, 0x00FF00, 1);
    Call("d3d_model_primitive_end", m);
    Call("d3d_model_draw", m, 0, 0, 0, -1);
    // No vertex took the draw colour, so the key is 1. Draw colours are recorded with the lowest
    // blue bit clear, so none can equal it.
    EXPECT_EQ(ModelOf(m).Recording(0)->colourKey, 1u);
    Draw_SetColour(0x123456);
    Call("d3d_model_draw", m, 0, 0, 0, -1);
    // Green is 0xFF00FF00; the lowest red and blue bits that mark an own colour make it
    // 0xFF01FF01. The new draw colour leaves it alone.
    EXPECT_EQ(ModelOf(m).Recording(0)->lists[GraphicsRecorder::kPoints].vertices[0].colour, 0xFF01FF01u);
}

TEST_F(Models, ShapesAndClearsGoThroughTheRecorder) {
    const int32_t m = NewModel();
    Call("d3d_model_block", m, 0, 0, 0, 1, 1, 1, 1, 1);
    Call("d3d_model_wall", m, 0, 0, 0, 1, 0, 1, 1, 1);
    Call("d3d_model_draw", m, 0, 0, 0, -1);
    ASSERT_EQ(ModelOf(m).RecordingCount(), 1);
    // 36 for the block, 2 triangles of the wall's fan.
    EXPECT_EQ(ModelOf(m).Recording(0)->lists[GraphicsRecorder::kTriangles].vertices.size(), 42u);
    // Clearing has to drop the recordings along with the commands, or the next draw would replay
    // the old shapes.
    Call("d3d_model_clear", m);
    EXPECT_EQ(ModelOf(m).RecordingCount(), 0);
    EXPECT_TRUE(ModelOf(m).Commands().empty());
}

// ---- drawn off screen ----------------------------------------------------------------------

namespace {

// Draws into a real frame so that pixels can be compared. The draw colour is set after the base
// SetUp, and the model and primitive resets run before the base TearDown, while its graphics are
// still up.
class ModelDrawing : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Draw_SetColour(0xFFFFFF);
        Draw_SetAlpha(1.0f);
    }
    void TearDown() override {
        Primitive3D_Reset();
        Model3D_Reset();
        FrameFixture::TearDown();
    }
    fntest::ScopedBuiltins builtins = Builtins();
    test::ScriptErrorCapture errors;
    testsupport::GameFolders folders;
};

}  // namespace

TEST_F(ModelDrawing, ASavedAndLoadedModelDrawsTheSamePixels) {
    const int32_t m = NewModel();
    // A fan with three colours of its own and one vertex in the draw colour, a flat block and a
    // line: a fault in saving either sort of colour or one of the shapes changes the picture.
    Call("d3d_model_primitive_begin", m, 6);
    Call("d3d_model_vertex_colour", m, 4, 4, 0, 0x0000FF, 1);
    Call("d3d_model_vertex_colour", m, 20, 4, 0, 0x00FF00, 1);
    Call("d3d_model_vertex_colour", m, 20, 20, 0, 0xFF0000, 1);
    Call("d3d_model_vertex", m, 4, 20, 0);
    Call("d3d_model_primitive_end", m);
    Call("d3d_model_block", m, 30, 4, 0, 40, 14, 0, 1, 1);
    Call("d3d_model_primitive_begin", m, 2);
    Call("d3d_model_vertex", m, 44, 30, 0);
    Call("d3d_model_vertex", m, 60, 30, 0);
    Call("d3d_model_primitive_end", m);
    Draw_SetColour(0x00FFFF);
    Call("d3d_model_draw", m, 0, 0, 0, -1);
    const std::vector<uint32_t> drawn = Read(0, 0, kWidth, kHeight);
    // Pixel (35, 9) lies inside the block, which spans (30, 4) to (40, 14). The draw colour
    // 0x00FFFF has red in its lowest byte, so it is yellow and reads back as 0xFFFFFF00.
    EXPECT_EQ(drawn[size_t(35 + 9 * kWidth)], 0xFFFFFF00u);

    Call("d3d_model_save", m, "m.txt");
    const int32_t back = NewModel();
    Call("d3d_model_load", back, "m.txt");
    // Wipes the first picture. Otherwise its pixels would still be there and the comparison would
    // pass even if the loaded model drew nothing.
    Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
    Call("d3d_model_draw", back, 0, 0, 0, -1);
    EXPECT_EQ(Read(0, 0, kWidth, kHeight), drawn);
    // Drawn again at an offset, the recording moves with it.
    Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
    Call("d3d_model_draw", back, 0, 20, 0, -1);
    // Moved down by 20, the block covers rows 24 to 33, so the pixel seen at row 9 before is now
    // at row 29 and the old place is black.
    EXPECT_EQ(Pixel(35, 29), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(35, 9), 0xFF000000u);
    EXPECT_EQ(errors.Take(), "");
}
