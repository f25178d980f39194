// The gpu_set_* and gpu_get_* built-ins over the state cache, their refusals, the state stack,
// and the pixels of a small draw under the states that change them.
#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_GpuState.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"

namespace {

using fntest::Call;
using fntest::Row;

// Both fixtures keep the returned value as a member, so one pairing of a built-in's name with its
// registering function serves the cache tests and the pixel tests alike.
fntest::ScopedBuiltins Builtins() {
    return {{"gpu_set_blendenable", GpuState_RegisterBuiltins}, {"draw_rectangle", Graphics_RegisterBuiltins}};
}

// Walks the array until Array_GetElement fails, so no length is asked for. A value that is not an
// array gives an empty vector, and the comparison in the test then fails. Elements are read
// through v.real with no check of their kind, so use it only on arrays of reals.
std::vector<double> Numbers(fntest::Val& array) {
    std::vector<double> out;
    if (Value_Kind(&array.v) != VALUE_ARRAY) return out;
    ScriptValue v{};
    for (int32_t k = 0; Array_GetElement(&v, &array.v, k); ++k) out.push_back(v.real);
    return out;
}

// The cache holds floats as the bit pattern of a 32-bit word, so a float state must be compared
// through this: 0.5f is 0x3F000000. Integer states such as the anisotropy are compared as they
// are.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
float BitsFloat(uint32_t u) { return std::bit_cast<float>(u); }

// The cache at its defaults before and after each test; no device is needed to read it back.
class GpuStateBuiltins : public ::testing::Test {
protected:
    // The body runs after the members are constructed, and the destructor's body before they are
    // destroyed, so both resets happen while the built-ins and the error capture exist.
    GpuStateBuiltins() { gpu_state_init_defaults(); }
    ~GpuStateBuiltins() override { gpu_state_init_defaults(); }
    fntest::ScopedBuiltins builtins = Builtins();
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(GpuStateBuiltins, SettersWriteTheirStatesAndGettersReadThemBack) {
    struct Case {
        const char* setter;
        double value;
        int32_t state;
        uint32_t written;
        const char* getter;
        double read;
    };
    // The written and read columns differ where a getter normalises or a setter rounds:
    // blendenable keeps 7 in the cache but reads back as 1, while zwriteenable turns 0.2 into 0
    // and 0.7 into 1 before storing.
    const Case cases[] = {
        {"gpu_set_blendenable", 0, kRenderStateBlendEnable, 0, "gpu_get_blendenable", 0},
        {"gpu_set_blendenable", 7, kRenderStateBlendEnable, 7, "gpu_get_blendenable", 1},
        {"gpu_set_ztestenable", 1, kRenderStateZEnable, 1, "gpu_get_ztestenable", 1},
        {"gpu_set_zfunc", 3, kRenderStateZFunc, 3, "gpu_get_zfunc", 3},
        {"gpu_set_zwriteenable", 0.2, kRenderStateZWriteEnable, 0, "gpu_get_zwriteenable", 0},
        {"gpu_set_zwriteenable", 0.7, kRenderStateZWriteEnable, 1, "gpu_get_zwriteenable", 1},
        {"gpu_set_cullmode", 2, kRenderStateCullMode, 2, "gpu_get_cullmode", 2},
        {"gpu_set_alphatestenable", 1, kRenderStateAlphaTestEnable, 1, "gpu_get_alphatestenable", 1},
        {"gpu_set_alphatestref", 128, kRenderStateAlphaRef, 128, "gpu_get_alphatestref", 128},
        {"gpu_set_alphatestfunc", 7, kRenderStateAlphaFunc, 7, "gpu_get_alphatestfunc", 7},
    };
    // The rows share one cache with no reset between them. That works because a row sets its own
    // state before reading it. The setters return -1 on success here, so -1 is no sign of failure.
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.setter, c.value).real(), -1) << c.setter;
        EXPECT_EQ(render_state_get(c.state), c.written) << c.setter << " " << c.value;
        EXPECT_EQ(Call(c.getter).real(), c.read) << c.getter;
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GpuStateBuiltins, SamplerSettersReachEveryStageOrOne) {
    // The forms without a stage write the whole range of stages, which the loop checks. One filter
    // call sets both the magnifying and the minifying filter.
    Call("gpu_set_texfilter", 0);
    Call("gpu_set_tex_repeat", 1);
    Call("gpu_set_tex_mip_bias", 0.5);
    Call("gpu_set_tex_max_aniso", 4);
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
        EXPECT_EQ(sampler_state_get(stage, kSamplerMagFilter), 0u);
        EXPECT_EQ(sampler_state_get(stage, kSamplerMinFilter), 0u);
        // Repeat is stored inverted, as clamping: repeat 1 leaves both clamp states at 0.
        EXPECT_EQ(sampler_state_get(stage, kSamplerClampU), 0u);
        EXPECT_EQ(sampler_state_get(stage, kSamplerClampV), 0u);
        EXPECT_EQ(sampler_state_get(stage, kSamplerMipBias), Bits(0.5f));
        EXPECT_EQ(sampler_state_get(stage, kSamplerMaxAnisotropy), 4u);
    }
    // Only stage 3 is changed from here on. The getters without a stage must still give the
    // earlier values, filter 0 and repeat 1, while the _ext getters give the new ones. The
    // spellings texrepeat and tex_repeat are mixed on purpose of coverage: both reach the same
    // state.
    Call("gpu_set_texfilter_ext", 3, 1);
    Call("gpu_set_texrepeat_ext", 3, 0);
    Call("gpu_set_tex_max_mip_ext", 3, 2.5);
    Call("gpu_set_tex_mip_enable_ext", 3, 1);
    EXPECT_EQ(Call("gpu_get_texfilter_ext", 3).real(), 1);
    EXPECT_EQ(Call("gpu_get_texfilter").real(), 0);
    EXPECT_EQ(Call("gpu_get_tex_repeat_ext", 3).real(), 0);
    EXPECT_EQ(Call("gpu_get_texrepeat").real(), 1);
    EXPECT_EQ(Call("gpu_get_tex_max_mip_ext", 3).real(), 2.5);
    EXPECT_EQ(Call("gpu_get_tex_mip_enable_ext", 3).real(), 1);
    EXPECT_EQ(Call("gpu_get_tex_mip_bias").real(), 0.5);
    EXPECT_EQ(Call("gpu_get_tex_max_aniso").real(), 4);
    // Stages outside 0 to 7 change nothing, report nothing and read as the default.
    Call("gpu_set_tex_filter_ext", 8, 1);
    Call("gpu_set_tex_mip_filter_ext", -1, 2);
    // The value read for a bad stage depends on the getter: 0 for the filter, -1 for the mip
    // filter.
    EXPECT_EQ(Call("gpu_get_texfilter_ext", 8).real(), 0);
    EXPECT_EQ(Call("gpu_get_tex_mip_filter_ext", 8).real(), -1);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GpuStateBuiltins, AnisotropyOutOfRangeIsLoggedAndChangesNothing) {
    const uint32_t before = sampler_state_get(0, kSamplerMaxAnisotropy);
    test::ConsoleCapture console;
    // 0 and 17 lie just outside the accepted 1 to 16. The refusal goes to the console and not to
    // the script errors, which is why the error capture must still be empty at the end.
    Call("gpu_set_tex_max_aniso", 0);
    Call("gpu_set_tex_max_aniso_ext", 99, 17);  // the range is tested before the stage
    // The _ext call logs the name without the suffix, and no line break parts the two messages, so
    // the expected text is the same sentence twice, joined.
    EXPECT_EQ(console.Text(), "gpu_set_tex_max_aniso() - value must be between 1 and 16"
                              "gpu_set_tex_max_aniso() - value must be between 1 and 16");
    EXPECT_EQ(sampler_state_get(0, kSamplerMaxAnisotropy), before);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GpuStateBuiltins, FogWritesItsRangeOnlyWhenEnabled) {
    Call("gpu_set_fog", 1, 0x0000FF, 10, 200);
    EXPECT_EQ(render_state_get(kRenderStateFogEnable), 1u);
    EXPECT_EQ(render_state_get(kRenderStateFogColour), 0xFFFF0000u);  // script red as opaque ARGB
    EXPECT_EQ(render_state_get(kRenderStateFogStart), Bits(10));
    EXPECT_EQ(render_state_get(kRenderStateFogEnd), Bits(200));
    // The getter hands back the stored ARGB number, 4294901760, and not the 255 that was passed as
    // the script colour.
    fntest::Val fog = Call("gpu_get_fog");
    EXPECT_EQ(Numbers(fog), (std::vector<double>{1, double(0xFFFF0000u), 10, 200}));

    // The end passed here is 100, yet the cache must keep 200, because a call that disables fog
    // leaves the range alone.
    Call("gpu_set_fog", 0, 255, 0, 100);
    EXPECT_EQ(render_state_get(kRenderStateFogEnable), 0u);
    EXPECT_EQ(render_state_get(kRenderStateFogEnd), Bits(200));

    // One array of four values stands for the four arguments. Script colours keep blue in the high
    // byte, so 0xFF0000 becomes the opaque ARGB 0xFF0000FF.
    Row four({1, 0xFF0000, 5, 6});
    Call("gpu_set_fog", four.Arg());
    EXPECT_EQ(render_state_get(kRenderStateFogColour), 0xFF0000FFu);
    EXPECT_EQ(render_state_get(kRenderStateFogStart), Bits(5));
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GpuStateBuiltins, BlendModesAndTheirNumbers) {
    struct Case {
        int32_t mode;
        uint32_t source, destination;
    };
    // Mode 9 is unknown and falls back to the factors of mode 0, 5 and 6. The getter therefore
    // reports 0 for it, not 9. The alpha factors follow the colour factors, with the separate flag
    // off.
    for (const Case& c : {Case{0, 5, 6}, Case{1, 5, 2}, Case{2, 5, 4}, Case{3, 1, 4}, Case{9, 5, 6}}) {
        Call("gpu_set_blendmode", c.mode);
        EXPECT_EQ(render_state_get(kRenderStateSrcBlend), c.source);
        EXPECT_EQ(render_state_get(kRenderStateDestBlend), c.destination);
        EXPECT_EQ(render_state_get(kRenderStateSrcBlendAlpha), c.source);
        EXPECT_EQ(render_state_get(kRenderStateDestBlendAlpha), c.destination);
        EXPECT_EQ(render_state_get(kRenderStateSeparateAlphaBlend), 0u);
        EXPECT_EQ(Call("gpu_get_blendmode").real(), c.mode == 9 ? 0 : c.mode);
    }
    // The mode is judged by the factors and not by the separate flag: with matching alpha factors
    // 5, 6 it still reads 0, though the flag is 1. Alpha factors 2, 2 fit no mode, and the answer
    // becomes -1.
    Call("gpu_set_blendmode_ext_sepalpha", 5, 6, 5, 6);
    EXPECT_EQ(render_state_get(kRenderStateSeparateAlphaBlend), 1u);
    EXPECT_EQ(Call("gpu_get_blendmode").real(), 0);
    Call("gpu_set_blendmode_ext_sepalpha", 5, 6, 2, 2);
    EXPECT_EQ(Call("gpu_get_blendmode").real(), -1);
    fntest::Val all = Call("gpu_get_blendmode_ext_sepalpha");
    EXPECT_EQ(Numbers(all), (std::vector<double>{5, 6, 2, 2}));
    EXPECT_EQ(Call("gpu_get_blendmode_destalpha").real(), 2);

    // An array longer than two is accepted and the 99 ignored. The call also copies the factors to
    // alpha and clears the separate flag that the calls above had set.
    Row three({2, 1, 99});
    Call("gpu_set_blendmode_ext", three.Arg());
    fntest::Val pair = Call("gpu_get_blendmode_ext");
    EXPECT_EQ(Numbers(pair), (std::vector<double>{2, 1}));
    EXPECT_EQ(render_state_get(kRenderStateSrcBlendAlpha), 2u);
    EXPECT_EQ(render_state_get(kRenderStateSeparateAlphaBlend), 0u);
    EXPECT_EQ(Call("gpu_get_blendmode_src").real(), 2);

    // The four flags pack into a mask from the lowest bit up, red first: 1, 0, 1, 0 gives 1 + 4 =
    // 5.
    Call("gpu_set_colourwriteenable", 1, 0, 1, 0);
    EXPECT_EQ(render_state_get(kRenderStateColourWriteEnable), 5u);
    Row mask({0, 1, 0, 1});
    Call("gpu_set_colorwriteenable", mask.Arg());
    fntest::Val read = Call("gpu_get_colourwriteenable");
    EXPECT_EQ(Numbers(read), (std::vector<double>{0, 1, 0, 1}));
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GpuStateBuiltins, WrongArgumentCountsAreReportedAndChangeNothing) {
    Row two({1, 2});
    struct Case {
        const char* name;
        int argc;
        const char* report;
    };
    // The reports are compared exactly, and some name the function differently from the call, as
    // gpu_set_tex_mip_bias reports gpu_set_texmipbias. Three separate arguments are refused for
    // gpu_set_blendmode_ext, although an array of three is accepted.
    const Case cases[] = {
        {"gpu_set_blendenable", 2, "gpu_set_blendenable() - wrong number of parameters (takes a single true\false parameter)"},
        {"gpu_set_zfunc", 0, "gpu_set_zfunc() - should be passed a single parameter"},
        {"gpu_set_fog", 2, "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))"},
        {"gpu_set_blendmode_ext", 3, "gpu_set_blendmode_ext() - should be passed two parameters"},
        {"gpu_set_blendmode_ext_sepalpha", 2, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters"},
        {"gpu_set_colourwriteenable", 3, "gpu_set_colourwriteenable() - should be passed four parameters"},
        {"gpu_set_tex_mip_bias", 0, "gpu_set_texmipbias() - should be passed a single parameter"},
        {"gpu_set_tex_repeat_ext", 1, "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)"},
        {"gpu_get_blendmode", 1, "gpu_get_blendmode() - shouldn't take any arguments"},
        {"gpu_get_colorwriteenable", 1, "gpu_get_colorwriteenable_r() - shouldn't take any arguments"},
        {"gpu_get_tex_max_mip", 1, "gpu_get_texmaxmip() - shouldn't take any parameters"},
        {"gpu_get_tex_max_mip_ext", 0, "gpu_get_texmaxmip_ext() - should take stage index"},
    };
    // The arguments passed are zeros, which differ from the defaults checked at the end. A refused
    // call that still wrote its state would show there, for example as blendenable 0 instead of 1.
    for (const Case& c : cases) {
        fntest::Val result = c.argc == 0   ? Call(c.name)
                             : c.argc == 1 ? Call(c.name, 0)
                             : c.argc == 2 ? Call(c.name, 0, 0)
                                           : Call(c.name, 0, 0, 0);
        EXPECT_EQ(errors.Take(), c.report) << c.name;
    }
    // Refused getters still return a value, -1 or 0 depending on the function. Their two reports
    // are then discarded so that the next check sees only the one from gpu_set_fog.
    EXPECT_EQ(Call("gpu_get_tex_max_mip", 1).real(), -1);
    EXPECT_EQ(Call("gpu_get_cullmode", 1).real(), 0);
    errors.Take();
    // Arrays of the wrong length.
    Call("gpu_set_fog", two.Arg());
    EXPECT_EQ(errors.Take(), "gpu_set_fog() - invalid array (must be 4 values)");
    Row one({1});
    Call("gpu_set_blendmode_ext", one.Arg());
    EXPECT_EQ(errors.Take(), "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
    Call("gpu_set_colourwriteenable", two.Arg());
    EXPECT_EQ(errors.Take(), "gpu_set_colourwriteenable() - invalid array (must be 4 values)");
    // Nothing changed.
    EXPECT_EQ(render_state_get(kRenderStateBlendEnable), 1u);
    // 15 is 1 + 2 + 4 + 8, all four channels written.
    EXPECT_EQ(render_state_get(kRenderStateColourWriteEnable), 15u);
    EXPECT_EQ(render_state_get(kRenderStateSrcBlend), 5u);
}

TEST_F(GpuStateBuiltins, PushAndPopRestoreTheWholeState) {
    Call("gpu_push_state");
    EXPECT_EQ(gpu_state_depth(), 1);
    Call("gpu_set_blendmode", 1);
    Call("gpu_set_texfilter_ext", 2, 0);
    Call("gpu_set_cullmode", 1);
    Call("gpu_pop_state");
    EXPECT_EQ(gpu_state_depth(), 0);
    EXPECT_EQ(Call("gpu_get_blendmode").real(), 0);
    EXPECT_EQ(Call("gpu_get_cullmode").real(), 0);
    // The default filter is not spelled out as a number. Stage 0 was left untouched, so its value
    // stands for what stage 2 should return to, which relies on the stages sharing one default.
    EXPECT_EQ(Call("gpu_get_texfilter_ext", 2).real(), sampler_state_get(0, kSamplerMagFilter) == 1 ? 1 : 0);
}

TEST_F(GpuStateBuiltins, TheWholeStateGoesThroughAMapAndBack) {
    // The map functions are not among the fixture's built-ins, so they are registered for this
    // test alone.
    fntest::ScopedBuiltins maps{{"ds_map_create", DataStructures_RegisterFunctions}};
    Call("gpu_set_blendmode", 1);
    Call("gpu_set_tex_max_mip_ext", 3, 2.5);
    Call("gpu_set_fog", true, 0x0000FF, 10, 90);
    const int32_t id = int32_t(Call("gpu_get_state").real());
    ASSERT_GE(id, 0);
    EXPECT_EQ(Call("ds_map_size", id).real(), 18 + 10 * 8) << "18 render keys, 10 sampler keys by 8 stages";
    // Render keys are plain names, while sampler keys end in the stage number, as in maxmip3. The
    // 2 is the destination factor of blend mode 1. Float states appear in the map as numbers, 10
    // and 2.5, and not as bit patterns.
    EXPECT_EQ(Call("ds_map_find_value", id, "destblend").real(), 2);
    EXPECT_EQ(Call("ds_map_find_value", id, "fogstart").real(), 10);
    EXPECT_EQ(Call("ds_map_find_value", id, "maxmip3").real(), 2.5);
    EXPECT_EQ(Call("ds_map_find_value", id, "maxmip2").real(), BitsFloat(sampler_state_get(2, kSamplerMaxMip)));

    // Back to the defaults, then the map restores every state it holds.
    gpu_state_init_defaults();
    // Mode 0 here proves that the reset took effect, so the 1 read after gpu_set_state can only
    // have come from the map.
    EXPECT_EQ(Call("gpu_get_blendmode").real(), 0);
    EXPECT_EQ(Call("gpu_set_state", id).real(), -1);
    EXPECT_EQ(Call("gpu_get_blendmode").real(), 1);
    EXPECT_EQ(BitsFloat(sampler_state_get(3, kSamplerMaxMip)), 2.5f);
    EXPECT_EQ(BitsFloat(render_state_get(kRenderStateFogEnd)), 90.0f);

    // Keys that name a stage outside 0 to 7, or nothing, are ignored; a sampler key sets one stage.
    const int32_t keys = int32_t(Call("ds_map_create").real());
    Call("ds_map_add", keys, "magfilter12", 0);
    Call("ds_map_add", keys, "nothing", 5);
    Call("ds_map_add", keys, "mipbias1", -1.5);
    Call("gpu_set_state", keys);
    EXPECT_EQ(BitsFloat(sampler_state_get(1, kSamplerMipBias)), -1.5f);
    EXPECT_EQ(errors.Take(), "");
    Call("gpu_set_state", 12345);
    EXPECT_EQ(errors.Take(), "gpu_set_state() - ds_map index is invalid");
    Call("gpu_set_state");
    EXPECT_EQ(errors.Take(), "gpu_set_state() - wrong number of arguments - should take ds_map");
    // Resetting the cache does not concern the maps, so the test destroys both itself, including
    // the one that gpu_get_state created.
    Call("ds_map_destroy", id);
    Call("ds_map_destroy", keys);
}

namespace {

// A blue square under a half-transparent red one, drawn with the states a case sets.
class GpuStatePixels : public FrameFixture {
protected:
    // The draw alpha is put back through a built-in, which works because the builtins member
    // outlives TearDown. The base class comes last, after the graphics state and the cache are
    // back at their defaults.
    void TearDown() override {
        Call("draw_set_alpha", 1);
        Graphics_ResetState();
        gpu_state_init_defaults();
        FrameFixture::TearDown();
    }
    // Lays an opaque blue square, then returns what Over leaves on top of it. With normal blending
    // that is about half of each: red 0x80, blue 0x7F.
    uint32_t Draw() {
        Call("draw_set_alpha", 1);
        Call("draw_set_colour", 0xFF0000);  // blue
        Call("draw_rectangle", 0, 0, 16, 16, 0);
        return Over();
    }
    // Samples (8, 8), well inside the square, and drops the alpha byte. It leaves the draw alpha
    // at 0.5, so a caller must set it back to 1 before drawing another opaque base.
    uint32_t Over() {
        Call("draw_set_alpha", 0.5);
        Call("draw_set_colour", 0x0000FF);  // red
        Call("draw_rectangle", 0, 0, 16, 16, 0);
        return Pixel(8, 8) & 0xFFFFFFu;
    }
    // Both alphas are forced to 0xFF so that only the colour channels count. The tolerance of 1
    // absorbs the rounding of a half, 0x7F against 0x80.
    void ExpectRgbNear(uint32_t actual, uint32_t expected, const char* what) {
        ExpectNear(actual | 0xFF000000u, expected | 0xFF000000u, 1, what);
    }
    fntest::ScopedBuiltins builtins = Builtins();
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(GpuStatePixels, EachStateChangesTheDraw) {
    ExpectRgbNear(Draw(), 0x80007F, "before any change");
    struct Case {
        const char* what;
        std::function<void()> set;
        uint32_t rgb;
    };
    // Expected colours follow from half red over full blue. Additive keeps the blue whole, giving
    // 0x8000FF. Without blending, or with factors one and zero, red replaces it. With red masked,
    // only the halved blue remains, 0x00007F.
    const Case cases[] = {
        {"normal", [] {}, 0x80007F},
        {"additive", [] { Call("gpu_set_blendmode", 1); }, 0x8000FF},
        {"no blending", [] { Call("gpu_set_blendenable", 0); }, 0xFF0000},
        {"factors one, zero", [] { Call("gpu_set_blendmode_ext", 2, 1); }, 0xFF0000},
        {"red not written", [] { Call("gpu_set_colourwriteenable", 0, 1, 1, 1); }, 0x00007F},
        {"alpha tested away",
         [] {
             // Half alpha is about 128 of 255, below the reference of 200, so the red square is
             // rejected and the blue stays.
             Call("gpu_set_alphatestenable", 1);
             Call("gpu_set_alphatestref", 200);
         },
         0x0000FF},
        // Rectangles are drawn clockwise on screen.
        {"cull clockwise", [] { Call("gpu_set_cullmode", 1); }, 0x0000FF},
        {"cull counter-clockwise", [] { Call("gpu_set_cullmode", 2); }, 0x80007F},
        {"pushed and popped",
         [] {
             // This nests inside the loop's own push. Had the pop not restored the mode, the
             // result would be the additive 0x8000FF.
             Call("gpu_push_state");
             Call("gpu_set_blendmode", 1);
             Call("gpu_pop_state");
         },
         0x80007F},
    };
    for (const Case& c : cases) {
        // The blue base is drawn before the push, under the default states, so the case's setting
        // affects only the red square. Set earlier, culling for instance would drop the base too.
        // The pop afterwards keeps one case from leaking into the next.
        Call("draw_set_alpha", 1);
        Call("draw_set_colour", 0xFF0000);
        Call("draw_rectangle", 0, 0, 16, 16, 0);
        Call("gpu_push_state");
        c.set();
        ExpectRgbNear(Over(), c.rgb, c.what);
        Call("gpu_pop_state");
    }
    EXPECT_EQ(errors.Take(), "");
}
