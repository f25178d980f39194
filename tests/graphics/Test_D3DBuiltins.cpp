// The 3-D group's registration: 193 names in their fixed order, the alpha-blend, matrix and GPU
// state rows among them, and the built-ins that read their arguments and call the 3-D routines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_D3D.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

using fntest::Call;

}  // namespace

// Checks the 3-D group first as a table of names, then through calls that change render states,
// and last by moving a point through the world transform. The first test clears the table and
// registers the group alone, so that row indices count from 0. The later tests use fixtures that
// register the group for Call and capture script errors, and each ends by checking that no message
// was raised. The settings tests run without a device, while the transform tests need one started.
TEST(D3DBuiltinRegistration, TheGroupRegistersItsNamesInOrder) {
    fntest::ScopedBuiltins scope({});
    Code_Function_Clear();
    Graphics3D_RegisterBuiltins();
    // A wrong count stops the test here, before rows are looked up by index. With 193 rows the
    // last index is 192, the last mark below.
    ASSERT_EQ(Code_Function_Count(), 193);
    // The first and last row of each part of the group, with its argument count.
    const std::vector<std::pair<int32_t, fntest::ExpectedRow>> kMarks = {
        {0, {"d3d_start", 0}},
        {6, {"d3d_set_fog", 4}},
        {9, {"d3d_primitive_begin", 1}},
        {23, {"d3d_vertex_normal_texture_color", 10}},
        {24, {"d3d_draw_block", 9}},
        {30, {"d3d_set_projection", 9}},
        {31, {"d3d_set_projection_ext", 13}},
        {53, {"d3d_transform_vertex", 3}},
        {54, {"d3d_model_create", 0}},
        {81, {"d3d_model_floor", 9}},
        {82, {"d3d_light_define_ambient", 1}},
        {86, {"d3d_set_lighting", 1}},
        {87, {"Tazu_EnableAlphaBlend", 1}},
        {88, {"draw_enable_alphablend", 1}},
        {89, {"matrix_get", 1}},
        {100, {"frustum_test_sphere", 4}},
        {101, {"draw_texture_flush", 0}},
        {102, {"draw_flush", 0}},
        {103, {"matrix_stack_push", 0}},
        {108, {"matrix_stack_is_empty", 0}},
        {185, {"draw_light_define_ambient", 1}},
        {189, {"draw_set_lighting", 1}},
        {192, {"draw_get_lighting", 0}},
    };
    for (const auto& [index, row] : kMarks) {
        const char* name = nullptr;
        // No row has -99 arguments, so a lookup that leaves its outputs unwritten fails the
        // comparison instead of passing by chance.
        int32_t argc = -99;
        BuiltinFunctionPtr routine = nullptr;
        Code_Function_Get(index, &name, &routine, &argc, nullptr);
        EXPECT_STREQ(name, row.name) << index;
        EXPECT_EQ(argc, row.argc) << row.name;
        EXPECT_NE(routine, nullptr) << row.name;
    }
    // The GPU state rows stand between the matrix stack and the draw_ light names.
    const char* gpuFirst = nullptr;
    Code_Function_Get(109, &gpuFirst, nullptr, nullptr, nullptr);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // name begins with gpu_.
    EXPECT_EQ(std::string(gpuFirst).rfind("gpu_", 0), 0u) << gpuFirst;
}

namespace {

class D3DBuiltins : public ::testing::Test {
protected:
    fntest::ScopedBuiltins builtins{{"d3d_start", Graphics3D_RegisterBuiltins}};
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(D3DBuiltins, SettingsReachTheirStates) {
    // Starting switches 3-D mode on, and the d3d_end below must switch it off again, so the mode
    // does not stay on after the test.
    EXPECT_EQ(Call("d3d_start").real(), 1);
    EXPECT_TRUE(Graphics_Get3DMode());
    // The argument is not stored as it stands: culling 1 becomes state 2, and shading 0 below
    // becomes state 1.
    Call("d3d_set_culling", 1);
    EXPECT_EQ(render_state_get(kRenderStateCullMode), 2u);
    Call("d3d_set_zwriteenable", 0);
    EXPECT_EQ(render_state_get(kRenderStateZWriteEnable), 0u);
    Call("d3d_set_shading", 0);
    EXPECT_EQ(render_state_get(kRenderStateShadeMode), 1u);
    Call("d3d_set_depth", 12.5);
    EXPECT_EQ(Graphics_GetDepth(), 12.5f);
    // Passing 2 shows that the value reaches the state unchanged and is not reduced to 0 or 1.
    Call("draw_enable_alphablend", 2);
    EXPECT_EQ(render_state_get(kRenderStateBlendEnable), 2u);
    EXPECT_EQ(Call("d3d_end").real(), 1);
    EXPECT_FALSE(Graphics_Get3DMode());
    EXPECT_EQ(Call("draw_flush").real(), 0);
    EXPECT_EQ(Call("draw_texture_flush").real(), 0);
    EXPECT_EQ(errors.Take(), "");
}

namespace {

// The world transform reaches the device matrices, so these need a device.
class D3DDeviceBuiltins : public GraphicsFixture {
protected:
    fntest::ScopedBuiltins builtins{{"d3d_start", Graphics3D_RegisterBuiltins}};
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(D3DDeviceBuiltins, TheTransformBuiltinsMoveAPointAndKeepAStack) {
    ASSERT_TRUE(m_started);
    // Translation is added to the current transform, so it has to start from identity: (1, 1, 1)
    // moved by (1, 2, 3) gives (2, 3, 4).
    Call("d3d_transform_set_identity");
    Call("d3d_transform_add_translation", 1, 2, 3);
    EXPECT_EQ(fntest::Numbers(Call("d3d_transform_vertex", 1, 1, 1)), (std::vector<double>{2, 3, 4}));
    // Clearing first makes the empty checks independent of anything pushed earlier.
    Call("d3d_transform_stack_clear");
    EXPECT_EQ(Call("d3d_transform_stack_empty").real(), 1);
    EXPECT_EQ(Call("d3d_transform_stack_push").real(), 1);
    EXPECT_EQ(Call("d3d_transform_stack_empty").real(), 0);
    // The scaling replaces the translation and would send the point to (2, 2, 2). Getting (2, 3,
    // 4) after the pop shows that the pushed transform came back.
    Call("d3d_transform_set_scaling", 2, 2, 2);
    EXPECT_EQ(Call("d3d_transform_stack_pop").real(), 1);
    EXPECT_EQ(fntest::Numbers(Call("d3d_transform_vertex", 1, 1, 1)), (std::vector<double>{2, 3, 4}));
    // Puts identity back so that the translation does not remain as the world transform.
    Call("d3d_transform_set_identity");
    EXPECT_EQ(errors.Take(), "");
}
