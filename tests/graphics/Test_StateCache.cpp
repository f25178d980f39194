// The render-state cache and its stack, seen through a recording device.
#include <bit>

#include "tests/graphics/FakeDevice.h"

namespace {

// Checks that the state cache sends the device no more than it has to. Setters change only the
// wanted values, gpu_state_apply sends those that differ from what was last applied, and push and
// pop save and restore the wanted values. The fake device records its calls, so the tests count
// them and read the last value sent. The fixture applies the starting states and clears that
// record first, so what a test counts comes from its own steps.
class StateCacheTest : public FakeDeviceFixture {
protected:
    void SetUp() override {
        FakeDeviceFixture::SetUp();
        ASSERT_TRUE(Start());
        gpu_state_apply();
        // The calls made by starting and by the first apply would otherwise be counted in each
        // test.
        Fake().calls.clear();
    }
};

// Every render state of the cache that reaches the device, and the device state it becomes.
struct Mapping {
    int32_t index;
    uint32_t deviceState;
};
// There are 29 entries: of indices 1 to 32, the numbers 14, 19 and 22 are left out. A state added
// to those sent must be added here too, because the total is checked against the size of this
// table.
constexpr Mapping kApplied[] = {
    {1, GRRS_ZENABLE},          {2, GRRS_FILLMODE},        {3, GRRS_SHADEMODE},        {4, GRRS_ZWRITEENABLE},
    {5, GRRS_ALPHATESTENABLE},  {6, GRRS_SRCBLEND},        {7, GRRS_DESTBLEND},        {8, GRRS_CULLMODE},
    {9, GRRS_ZFUNC},            {10, GRRS_ALPHAREF},       {11, GRRS_ALPHAFUNC},       {12, GRRS_ALPHABLENDENABLE},
    {13, GRRS_FOGENABLE},       {15, GRRS_FOGCOLOR},       {16, GRRS_FOGTABLEMODE},    {17, GRRS_FOGSTART},
    {18, GRRS_FOGEND},          {20, GRRS_RANGEFOGENABLE}, {21, GRRS_LIGHTING},        {23, GRRS_FOGVERTEXMODE},
    {24, GRRS_COLORWRITEENABLE}, {25, GRRS_STENCILENABLE}, {26, GRRS_STENCILFAIL},     {27, GRRS_STENCILZFAIL},
    {28, GRRS_STENCILPASS},     {29, GRRS_STENCILFUNC},    {30, GRRS_STENCILREF},      {31, GRRS_STENCILMASK},
    {32, GRRS_STENCILWRITEMASK},
};

}  // namespace

TEST_F(StateCacheTest, AStateSetTwiceIsSentOnce) {
    render_state_set(kRenderStateSrcBlend, 2);
    render_state_set(kRenderStateSrcBlend, 2);
    EXPECT_TRUE(gpu_state_is_dirty());
    gpu_state_apply();
    EXPECT_FALSE(gpu_state_is_dirty());
    // The dirty test compares with the value last applied, so setting that same value again leaves
    // nothing to send.
    render_state_set(kRenderStateSrcBlend, 2);  // already on the device
    EXPECT_FALSE(gpu_state_is_dirty());
    gpu_state_apply();
    EXPECT_EQ(Fake().Count("rs", GRRS_SRCBLEND), 1);
    EXPECT_EQ(Fake().LastRenderState(GRRS_SRCBLEND), 2u);
    // One call of any kind, so the second apply sent nothing at all.
    EXPECT_EQ(Fake().calls.size(), 1u);
}

TEST_F(StateCacheTest, AChangeUndoneBeforeTheDrawCostsNothing) {
    // The starting value is read, not assumed, so that the change below is sure to be a real one
    // and can be undone exactly.
    uint32_t clamp = sampler_state_get(3, kSamplerClampU);
    render_state_set(kRenderStateCullMode, 2);
    sampler_state_set(3, kSamplerClampU, clamp ? 0 : 1);
    EXPECT_TRUE(gpu_state_is_dirty());
    render_state_set(kRenderStateCullMode, 0);
    // The sampler change is still pending: undoing one state must not clear the mark of another.
    EXPECT_TRUE(gpu_state_is_dirty());
    sampler_state_set(3, kSamplerClampU, clamp);
    EXPECT_FALSE(gpu_state_is_dirty());
    gpu_state_apply();
    EXPECT_TRUE(Fake().calls.empty());
}

// The cache keeps the value it is given and converts it on the way out. A value out of range
// becomes a fallback that depends on the state: blend factor 0 is sent as zero, comparison 0 as
// always, and stencil operation 9 as keep. The colour mask keeps its low four bits, so 0x1A is
// sent as 0xA.
TEST_F(StateCacheTest, EveryAppliedStateIsConvertedForTheDevice) {
    struct Case {
        int32_t index;
        uint32_t value;
        uint32_t deviceState;
        uint32_t sent;
    };
    const Case cases[] = {
        {kRenderStateSrcBlend, 0, GRRS_SRCBLEND, GRBLEND_ZERO},      // out of range: zero
        {kRenderStateDestBlend, 17, GRRS_DESTBLEND, 17},             // in range: as is
        {kRenderStateZFunc, 0, GRRS_ZFUNC, GRCMP_ALWAYS},
        {kRenderStateAlphaFunc, 7, GRRS_ALPHAFUNC, 7},
        {kRenderStateCullMode, 1, GRRS_CULLMODE, GRCULL_CW},
        {kRenderStateFillMode, 2, GRRS_FILLMODE, GRFILL_WIREFRAME},
        {kRenderStateShadeMode, 1, GRRS_SHADEMODE, GRSHADE_FLAT},
        {kRenderStateFogTableMode, 7, GRRS_FOGTABLEMODE, GRFOG_LINEAR},
        {kRenderStateFogVertexMode, 2, GRRS_FOGVERTEXMODE, 2},
        {kRenderStateColourWriteEnable, 0x1A, GRRS_COLORWRITEENABLE, 0xA},
        {kRenderStateStencilFail, 9, GRRS_STENCILFAIL, GRSTENCILOP_KEEP},
        {kRenderStateStencilPass, 8, GRRS_STENCILPASS, GRSTENCILOP_DECR},
        {kRenderStateStencilFunc, 3, GRRS_STENCILFUNC, GRCMP_EQUAL},
        {kRenderStateStencilRef, 77, GRRS_STENCILREF, 77},
    };
    for (const Case& c : cases) {
        Fake().calls.clear();
        // The old value is put back after each case, so that one case, such as an odd blend or
        // cull mode, does not carry over into the next. The calls this makes are dropped by the
        // clear at the top of the loop.
        uint32_t before = render_state_get(c.index);
        render_state_set(c.index, c.value);
        gpu_state_apply();
        EXPECT_EQ(Fake().LastRenderState(c.deviceState), c.sent) << "state " << c.index;
        render_state_set(c.index, before);
        gpu_state_apply();
    }
}

TEST_F(StateCacheTest, MarkAllDirtySendsEveryStateAgain) {
    // This call also sends the states: nothing is dirty straight after it, and the test never
    // calls gpu_state_apply.
    gpu_state_mark_all_dirty();
    EXPECT_FALSE(gpu_state_is_dirty());
    for (const Mapping& m : kApplied) EXPECT_EQ(Fake().Count("rs", m.deviceState), 1) << "state " << m.index;
    // Each listed state was sent once, so an equal total shows that no unlisted render state was
    // sent.
    EXPECT_EQ(Fake().Count("rs"), int(std::size(kApplied)));
    // Filter and clamp of all eight stages; stage 7 like stage 0.
    for (uint32_t stage = 0; stage < 8; ++stage)
        for (uint32_t s : {GRSAMP_MAGFILTER, GRSAMP_MINFILTER, GRSAMP_ADDRESSU, GRSAMP_ADDRESSV})
            EXPECT_EQ(Fake().Count("ss", stage, s), 1) << "stage " << stage << " state " << s;
    // Eight stages with four sampler states each; the mip and anisotropy states are not among
    // them.
    EXPECT_EQ(Fake().Count("ss"), 32);
}

TEST_F(StateCacheTest, StageSevenReachesTheDeviceLikeStageZero) {
    // Started without interpolation and without repeat: point filtering, clamped.
    Texture_SetInterpolationStage(7, true);
    Texture_SetRepeatStage(7, true);
    Texture_SetInterpolationStage(0, true);
    Texture_SetRepeatStage(0, true);
    gpu_state_apply();
    for (uint32_t stage : {0u, 7u}) {
        EXPECT_EQ(Fake().Count("ss", stage, GRSAMP_MAGFILTER), 1);
        EXPECT_EQ(Fake().Count("ss", stage, GRSAMP_MINFILTER), 1);
        EXPECT_EQ(Fake().Count("ss", stage, GRSAMP_ADDRESSU), 1);
        EXPECT_EQ(Fake().Count("ss", stage, GRSAMP_ADDRESSV), 1);
    }
    // Two stages with four states each, so stages 1 to 6 sent nothing. Interpolation sets both the
    // magnifying and the minifying filter, and repetition sets both the U and the V address.
    EXPECT_EQ(Fake().Count("ss"), 8);
    for (const FakeCall& c : Fake().calls) {
        // Only sampler calls carry the filter or address value in c that is checked here.
        if (c.op != "ss") continue;
        if (c.b == GRSAMP_MAGFILTER || c.b == GRSAMP_MINFILTER) {
            EXPECT_EQ(c.c, uint32_t(GRTEXF_LINEAR));
        } else {
            EXPECT_EQ(c.c, uint32_t(GRTADDRESS_WRAP));
        }
    }
    EXPECT_TRUE(Texture_GetInterpolation());
    EXPECT_TRUE(Texture_GetRepeat());
}

TEST_F(StateCacheTest, SeparateAlphaAndMipStatesAreKeptButNeverSent) {
    // Sets the colour pair and the alpha pair together; only the colour pair reaches the device.
    Graphics_SetBlendFactors(GRBLEND_ONE, GRBLEND_ONE);
    // Sampler states are stored as 32-bit words, so a float goes in as its bit pattern and is
    // compared as one.
    sampler_state_set(2, kSamplerMipBias, std::bit_cast<uint32_t>(1.5f));
    sampler_state_set(2, kSamplerMaxAnisotropy, 4);
    // States that are never sent must still be saved: the 9 and the 8 set after the push have to
    // give way to one and 4 at the pop.
    gpu_state_push();
    render_state_set(kRenderStateSrcBlendAlpha, 9);
    sampler_state_set(2, kSamplerMaxAnisotropy, 8);
    gpu_state_pop();
    gpu_state_apply();
    EXPECT_EQ(render_state_get(kRenderStateSrcBlendAlpha), uint32_t(GRBLEND_ONE));
    EXPECT_EQ(render_state_get(kRenderStateDestBlendAlpha), uint32_t(GRBLEND_ONE));
    EXPECT_EQ(sampler_state_get(2, kSamplerMaxAnisotropy), 4u);
    EXPECT_EQ(sampler_state_get(2, kSamplerMipBias), std::bit_cast<uint32_t>(1.5f));
    EXPECT_EQ(Fake().Count("rs"), 2);  // source and destination blend only
    EXPECT_EQ(Fake().Count("ss"), 0);
    // The report covers states 1 to 35 and has no slot for index 0, so state s is found at s - 1.
    uint32_t report[35];
    EXPECT_EQ(gpu_state_write_render_states(report), 35);
    EXPECT_EQ(report[kRenderStateSrcBlendAlpha - 1], uint32_t(GRBLEND_ONE));
    EXPECT_EQ(report[kRenderStateColourWriteEnable - 1], 15u);
}

TEST_F(StateCacheTest, PushAndPopRestoreTheWantedStates) {
    Graphics_SetBlendMode(kBlendModeAdd);
    // Brings the device to the add mode first, so that the later apply has to move it from
    // subtract back to add.
    gpu_state_apply();
    gpu_state_push();
    Graphics_SetBlendMode(kBlendModeSubtract);
    Graphics_SetCulling(true);
    gpu_state_apply();
    Fake().calls.clear();
    // A pop changes only the wanted values. The device still holds subtract with culling on, hence
    // the dirty mark until the next apply.
    gpu_state_pop();
    EXPECT_EQ(render_state_get(kRenderStateSrcBlend), 5u);
    EXPECT_EQ(render_state_get(kRenderStateDestBlend), 2u);
    EXPECT_EQ(render_state_get(kRenderStateCullMode), 0u);
    EXPECT_TRUE(gpu_state_is_dirty());
    gpu_state_apply();
    EXPECT_EQ(Fake().LastRenderState(GRRS_SRCBLEND), uint32_t(GRBLEND_SRCALPHA));
    EXPECT_EQ(Fake().LastRenderState(GRRS_DESTBLEND), uint32_t(GRBLEND_ONE));
    EXPECT_EQ(Fake().LastRenderState(GRRS_CULLMODE), uint32_t(GRCULL_NONE));
    // Source blend, destination blend and culling; the restored alpha pair adds no call.
    EXPECT_EQ(Fake().Count("rs"), 3);
}

// Lighting was changed but never applied, so after the pop the wanted value equals the applied one
// again. A pop must compare the values, not simply mark what it restores as dirty.
TEST_F(StateCacheTest, APopBackToTheAppliedValuesLeavesNothingDirty) {
    gpu_state_push();
    render_state_set(kRenderStateLighting, 1);
    EXPECT_TRUE(gpu_state_is_dirty());
    gpu_state_pop();
    EXPECT_FALSE(gpu_state_is_dirty());
}

TEST_F(StateCacheTest, AFullStackRefusesAPushAndAnEmptyOneAPop) {
    // Each level saves its own number as the alpha reference, so every pop below can be matched to
    // its push.
    for (uint32_t level = 0; level < 32; ++level) {
        render_state_set(kRenderStateAlphaRef, level);
        gpu_state_push();
    }
    EXPECT_EQ(gpu_state_depth(), 32);
    render_state_set(kRenderStateAlphaRef, 99);
    testing::internal::CaptureStdout();
    // The 33rd push is refused: it prints a message, leaves the depth at 32 and does not save the
    // 99.
    gpu_state_push();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GPU state stack has run out of space\n");
    EXPECT_EQ(gpu_state_depth(), 32);
    // Levels come back last in, first out, from 31 down to 0. The first pop gives 31 and so
    // replaces the unsaved 99.
    for (int32_t level = 31; level >= 0; --level) {
        gpu_state_pop();
        EXPECT_EQ(render_state_get(kRenderStateAlphaRef), uint32_t(level));
    }
    render_state_set(kRenderStateAlphaRef, 55);
    testing::internal::CaptureStdout();
    // Popping at depth 0 reports and leaves the depth alone, but since something was saved earlier
    // it still restores the bottom level, so the 55 is lost.
    gpu_state_pop();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Attempting to drop below bottom of GPU state stack\n");
    EXPECT_EQ(gpu_state_depth(), 0);
    // The first saved level is restored again.
    EXPECT_EQ(render_state_get(kRenderStateAlphaRef), 0u);
}

// Nothing was ever saved: the pop reports and the states stay usable (the bottom level's
// zeros would mask every colour and blend everything away).
TEST_F(StateCacheTest, APopWithNothingEverPushedKeepsTheStates) {
    // Add gives the factors 5 and 2, which differ from normal's 5 and 6, so the checks below would
    // notice a reset to normal as well as one to zero.
    Graphics_SetBlendMode(kBlendModeAdd);
    testing::internal::CaptureStdout();
    gpu_state_pop();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Attempting to drop below bottom of GPU state stack\n");
    EXPECT_EQ(render_state_get(kRenderStateColourWriteEnable), 15u);
    EXPECT_EQ(render_state_get(kRenderStateSrcBlend), 5u);
    EXPECT_EQ(render_state_get(kRenderStateDestBlend), 2u);
}

// The first index past each end is tried: render state 36, stage 8 and sampler state 10. The last
// check reads stage 7, the highest valid one, and gets a real value, so the limit is not one too
// low.
TEST_F(StateCacheTest, GettersOutsideTheirRangesGiveZero) {
    EXPECT_EQ(render_state_get(36), 0u);
    EXPECT_EQ(render_state_get(-1), 0u);
    EXPECT_EQ(sampler_state_get(8, 0), 0u);
    EXPECT_EQ(sampler_state_get(0, 10), 0u);
    EXPECT_EQ(sampler_state_get(7, kSamplerMaxMip), std::bit_cast<uint32_t>(16.0f));
}

TEST_F(StateCacheTest, BlendModesSetBothFactorPairs) {
    struct Case {
        int32_t mode;
        uint32_t src, dst;
    };
    // Each row holds the mode, the source factor and the destination factor. The unknown mode 42
    // falls back to normal's 5 and 6.
    const Case cases[] = {{kBlendModeAdd, 5, 2}, {kBlendModeMax, 5, 4}, {kBlendModeSubtract, 1, 4}, {kBlendModeNormal, 5, 6}, {42, 5, 6}};
    for (const Case& c : cases) {
        Graphics_SetBlendMode(c.mode);
        EXPECT_EQ(render_state_get(kRenderStateSrcBlend), c.src);
        EXPECT_EQ(render_state_get(kRenderStateDestBlend), c.dst);
        EXPECT_EQ(render_state_get(kRenderStateSrcBlendAlpha), c.src);
        EXPECT_EQ(render_state_get(kRenderStateDestBlendAlpha), c.dst);
    }
    // The flags become bits 1, 2, 4 and 8 in order, so the first and third give 1 + 4 = 5.
    Graphics_SetColourWriteEnable(true, false, true, false);
    EXPECT_EQ(render_state_get(kRenderStateColourWriteEnable), 5u);
    Graphics_SetAlphaTestEnable(true);
    // The getters read the wanted values, so they are right without an apply.
    EXPECT_TRUE(Graphics_GetAlphaTestEnable());
    Graphics_SetAlphaTestRef(128);
    EXPECT_EQ(Graphics_GetAlphaTestRef(), 128u);
}

// Normalisation and stage combining are not held in the cache, so they go straight to the device.
// A change to them is therefore neither marked dirty nor saved by a push.
TEST_F(StateCacheTest, ResetStateSendsNormalisationAndStageCombiningDirectly) {
    Graphics_ResetState();
    EXPECT_EQ(Fake().Count("rs", GRRS_NORMALIZENORMALS, 1), 1);
    EXPECT_EQ(Fake().Count("tss", 0, GRTSS_COLOROP), 1);
    EXPECT_EQ(Fake().LastRenderState(GRRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(Fake().LastRenderState(GRRS_ZENABLE), 0u);  // 2-D mode
    Texture_SetBlending(false);
    // Recorded as soon as it is set, with no apply in between; c holds the value that was sent.
    const FakeCall& last = Fake().calls.back();
    EXPECT_EQ(last.op, "tss");
    EXPECT_EQ(last.c, uint32_t(GRTOP_SELECTARG1));
}

// Table fog here takes its distances as fractions of the depth range, so the world distances are
// scaled before they are sent. Start 1001 becomes (1001 - 1) / (32000 - 1), and end 2001 becomes
// 2000 / 31999.
TEST_F(StateCacheTest, FogUsesTableFogWithTheRangeOfTheOrthographicProjection) {
    Graphics_SetFog(true, 0x0000FF, 1001, 2001);
    gpu_state_apply();
    EXPECT_EQ(Fake().LastRenderState(GRRS_FOGENABLE), 1u);
    EXPECT_EQ(Fake().LastRenderState(GRRS_FOGTABLEMODE), uint32_t(GRFOG_LINEAR));
    // The script colour has red in its low byte, so 0x0000FF is sent as opaque red with red and
    // blue swapped.
    EXPECT_EQ(Fake().LastRenderState(GRRS_FOGCOLOR), 0xFFFF0000u);
    // (start - near) / (far - near) of the 2-D projection's planes 1 and 32000.
    EXPECT_FLOAT_EQ(std::bit_cast<float>(Fake().LastRenderState(GRRS_FOGSTART)), 1000.0f / 31999.0f);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(Fake().LastRenderState(GRRS_FOGEND)), 2000.0f / 31999.0f);
    // With fog off only the enable flag is checked, not the colour or the range.
    Graphics_SetFog(false, 0, 0, 0);
    gpu_state_apply();
    EXPECT_EQ(Fake().LastRenderState(GRRS_FOGENABLE), 0u);
}
