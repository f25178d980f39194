// The GPU state built-ins: scripts read and write the wanted values of the render-state cache
// directly (blending, depth, culling, fog, alpha test, colour mask, per-stage sampling) and
// save and restore them on the state stack.
#include "Files/Function/Function_GpuState.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Graphics_Builtins.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_StateCache.h"

namespace {

// The cache holds every state as a 32-bit word, so floats travel as their bit pattern: 1.0f is
// stored as 0x3F800000, not as the integer 1.
uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }
// Meaningful only for states that were written through FloatBits; an integer state read this way
// would give a nonsense fraction.
float BitsFloat(uint32_t u) { return std::bit_cast<float>(u); }

// Callers return right after reporting, so a refused call leaves the render state as it was.
void Report(const char* text) { Error_ShowAction(text, false); }

// How a setter reads its value: i = Arg_Int32, b = Arg_Bool (0 or 1), f = Arg_Float (its bits).
uint32_t Read(char how, ScriptValue* args, int n) {
    // Gives exactly 0 or 1, whatever true value the script passed.
    if (how == 'b') return Arg_Bool(args, n) ? 1u : 0u;
    if (how == 'f') return FloatBits(Arg_Float(args, n));
    // Also the path for a letter other than b or f. A negative number wraps: -1 is stored as
    // 0xFFFFFFFF.
    return uint32_t(Arg_Int32(args, n));
}

// Copies of the values of an array's first row, released with the row.
struct ArrayRowCopy : std::vector<ScriptValue> {
    // Has to be spelled out, because declaring the copy constructor below suppresses the implicit
    // default one.
    ArrayRowCopy() = default;
    // Each value is freed once, by the row that holds it. Copying is barred so that no second
    // destructor runs over the same values, which is why the row is handed around by pointer.
    ArrayRowCopy(const ArrayRowCopy&) = delete;
    ArrayRowCopy& operator=(const ArrayRowCopy&) = delete;
    ~ArrayRowCopy() {
        // The loop variable is a reference, so the stored element itself is released and not a
        // copy of it.
        for (ScriptValue& v : *this) Value_Free(&v);
    }
};

// The first row of argument 0 when it is the only argument and an array; false otherwise.
bool ArrayForm(int argc, ScriptValue* args, ArrayRowCopy* row) {
    // The count is tested first, so args[0] is looked at only when there is an argument.
    if (argc != 1 || Value_Kind(&args[0]) != VALUE_ARRAY) return false;
    ScriptValue item;
    // Starts out undefined so that the closing Value_Free has a valid value to release even when
    // the row is empty and nothing was fetched.
    Value_MakeUndefined(&item);
    // The row length is not asked for: the loop ends at the first index that gives no element. An
    // empty array therefore still returns true with a row of size 0, and the callers reject it by
    // their size test.
    for (int32_t k = 0; Array_GetElement(&item, &args[0], k); ++k) {
        row->emplace_back();
        Value_MakeUndefined(&row->back());
        // Assigned into the element already inside the row, so from here on the row's destructor
        // is responsible for it.
        Value_CopyAssign(&row->back(), &item);
    }
    // Releases the last element fetched; the row keeps its own copies.
    Value_Free(&item);
    return true;
}

// ---- render-state setters and getters of one state ------------------------------------

struct RenderSetter {
    int32_t state;
    // The letter handed to Read, here 'i' or 'b'.
    char read;
    const char* countText;
};

// A row is known by its position: F_SetRender<N> uses row N, and kGpuRows binds script names by
// that number, such as F_SetRender<4> for the cull mode. A row inserted in the middle would bind
// the later names to the wrong states, so add new ones at the end.
constexpr RenderSetter kRenderSetters[] = {
    {kRenderStateBlendEnable, 'i',
     "gpu_set_blendenable() - wrong number of parameters (takes a single true\false parameter)"},
    {kRenderStateZEnable, 'i', "gpu_set_ztestenable() - wrong number of parameters (takes a single true\false parameter)"},
    {kRenderStateZFunc, 'i', "gpu_set_zfunc() - should be passed a single parameter"},
    {kRenderStateZWriteEnable, 'b',
     "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\false parameter)"},
    {kRenderStateCullMode, 'i', "gpu_set_cullmode() - should be passed a single parameter"},
    {kRenderStateAlphaTestEnable, 'b',
     "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\false parameter)"},
    {kRenderStateAlphaRef, 'i', "gpu_set_alphatestref() - should be passed a single parameter"},
    {kRenderStateAlphaFunc, 'i', "gpu_set_alphatestfunc() - should be passed a single parameter"},
};

// Each N yields a separate function with the plain built-in signature, so the row number needs no
// room in the script call.
template <int N>
void F_SetRender(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Written first and not replaced later, so the script gets -1 from a successful call as well
    // as from a refused one.
    Value_SetReal(result, -1);
    const RenderSetter& s = kRenderSetters[N];
    if (argc != 1) {
        Report(s.countText);
        return;
    }
    // The row's letter decides what reaches the cache: 'i' rows store the integer unchanged, even
    // for an enable state, while 'b' rows store only 0 or 1.
    render_state_set(s.state, Read(s.read, args, 0));
}

// n: 1 when the state is non-zero; u: the state as an unsigned number.
struct RenderGetter {
    int32_t state;
    char kind;
    // The answer when the script passes arguments by mistake; 0 in all the rows below.
    double fallback;
    const char* countText;
};

// Numbered apart from kRenderSetters: the four blend factor rows have no setter row, so the alpha
// test enable is row 9 here but row 5 there. Take the index from this table when binding a getter.
constexpr RenderGetter kRenderGetters[] = {
    {kRenderStateBlendEnable, 'n', 0, "gpu_get_blendenable() - shouldn't take any arguments"},
    {kRenderStateZEnable, 'n', 0, "gpu_get_ztestenable() - shouldn't take any arguments"},
    {kRenderStateZFunc, 'u', 0, "gpu_get_zfunc() - shouldn't take any arguments"},
    {kRenderStateZWriteEnable, 'n', 0, "gpu_get_zwriteenable() - shouldn't take any arguments"},
    {kRenderStateCullMode, 'u', 0, "gpu_get_cullmode() - shouldn't take any arguments"},
    {kRenderStateSrcBlend, 'u', 0, "gpu_get_blendmode_src() - shouldn't take any arguments"},
    {kRenderStateDestBlend, 'u', 0, "gpu_get_blendmode_dest() - shouldn't take any arguments"},
    {kRenderStateSrcBlendAlpha, 'u', 0, "gpu_get_blendmode_srcalpha() - shouldn't take any arguments"},
    {kRenderStateDestBlendAlpha, 'u', 0, "gpu_get_blendmode_destalpha() - shouldn't take any arguments"},
    {kRenderStateAlphaTestEnable, 'n', 0, "gpu_get_alphatestenable() - shouldn't take any arguments"},
    {kRenderStateAlphaRef, 'u', 0, "gpu_get_alphatestref() - shouldn't take any arguments"},
    {kRenderStateAlphaFunc, 'u', 0, "gpu_get_alphatestfunc() - shouldn't take any arguments"},
};

template <int N>
void F_GetRender(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue*) {
    const RenderGetter& g = kRenderGetters[N];
    // Set before the count test, so that a refused call still hands back a number.
    Value_SetReal(result, g.fallback);
    if (argc != 0) {
        Report(g.countText);
        return;
    }
    const uint32_t v = render_state_get(g.state);
    // An 'n' row hides the stored number: a blend enable of 7 reads as 1. A 'u' row is unsigned,
    // so a state set to -1 reads back as 4294967295.
    Value_SetReal(result, g.kind == 'n' ? (v != 0 ? 1 : 0) : double(v));
}

// ---- sampler states -------------------------------------------------------------------

// filter: states 0 and 1 = 1 (linear) or 0; repeat: states 2 and 3 = 0 when repeating, 1
// when clamping; i / f: one state from an integer or a float's bits; a: anisotropy 1 to 16.
struct SamplerSetter {
    char kind;
    // For kinds 'l' and 'r' this is the first of two neighbouring states; SetStage writes the one
    // after it as well.
    int32_t state;
    const char* countText;
    const char* stageCountText;
};

// Rows stand in the same order as in kSamplerGetters, so one N means the same state for setting
// and getting. Keep the two tables in step when adding to either.
constexpr SamplerSetter kSamplerSetters[] = {
    {'l', kSamplerMagFilter, "gpu_set_texfilter() - should be passed a single parameter",
     "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)"},
    {'r', kSamplerClampU, "gpu_set_texrepeat() - should be passed a single parameter",
     "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)"},
    {'i', kSamplerMipFilter, "gpu_set_texmipfilter() - should be passed a single parameter",
     "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)"},
    {'f', kSamplerMipBias, "gpu_set_texmipbias() - should be passed a single parameter",
     "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)"},
    {'f', kSamplerMinMip, "gpu_set_texminmip() - should be passed a single parameter",
     "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)"},
    {'f', kSamplerMaxMip, "gpu_set_texmaxmip() - should be passed a single parameter",
     "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)"},
    {'a', kSamplerMaxAnisotropy, "gpu_set_texmaxaniso() - should be passed a single parameter",
     "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)"},
    {'i', kSamplerMipEnable, "gpu_set_texmipenable() - should be passed a single parameter",
     "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,enable)"},
};

// Writes the setter's value (argument n) to one stage; false for an anisotropy out of range.
bool SetStage(const SamplerSetter& s, int32_t stage, ScriptValue* args, int n) {
    if (s.kind == 'l' || s.kind == 'r') {
        const bool on = Arg_Bool(args, n);
        // The cache holds clamping, the opposite of what the script asks for, so repeat is
        // inverted: true is stored as 0 and false as 1. The filter switch is stored as it is.
        const uint32_t value = s.kind == 'l' ? (on ? 1u : 0u) : (on ? 0u : 1u);
        sampler_state_set(stage, s.state, value);
        // Relies on the state numbers being adjacent, the min filter right after the mag filter
        // and V clamping right after U. Renumbering them would make this write an unrelated state.
        sampler_state_set(stage, s.state + 1, value);
        return true;
    }
    // Kind 'a' is read as an integer, just like 'i'. Its range is not tested here, so a caller
    // must run AnisotropyInRange first.
    sampler_state_set(stage, s.state, Read(s.kind == 'f' ? 'f' : 'i', args, n));
    return true;
}

bool AnisotropyInRange(const SamplerSetter& s, ScriptValue* args, int n) {
    // The other kinds pass without their argument being read.
    if (s.kind != 'a') return true;
    const int32_t value = Arg_Int32(args, n);
    // Both ends count as valid, so 1 and 16 are accepted while 0 and 17 are turned down.
    if (value >= 1 && value <= 16) return true;
    Console_Main().Output("gpu_set_tex_max_aniso() - value must be between 1 and 16");
    return false;
}

template <int N>
void F_SetSampler(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    const SamplerSetter& s = kSamplerSetters[N];
    if (argc != 1) {
        Report(s.countText);
        return;
    }
    // Tested once ahead of the loop, so a refused value changes no stage at all.
    if (!AnisotropyInRange(s, args, 0)) return;
    // The form without a stage writes the same value to every stage, overwriting what the _ext
    // form set on single ones.
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) SetStage(s, stage, args, 0);
}

template <int N>
void F_SetSamplerStage(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    const SamplerSetter& s = kSamplerSetters[N];
    if (argc != 2) {
        Report(s.stageCountText);
        return;
    }
    // In this form the value is argument 1 and the stage argument 0. The value is tested first, so
    // a bad anisotropy is printed even when the stage is out of range too.
    if (!AnisotropyInRange(s, args, 1)) return;
    const int32_t stage = Arg_Int32(args, 0);
    // One unsigned comparison covers both bounds, as a stage of -1 turns into 4294967295. Such a
    // stage is ignored without a message.
    if (uint32_t(stage) >= uint32_t(kSamplerStageCount)) return;
    SetStage(s, stage, args, 1);
}

// l: 1 when the state is 1; r: 1 when the state is 0; u: unsigned; f: the float in its bits.
struct SamplerGetter {
    char kind;
    int32_t state;
    // Stays as the answer after a wrong argument count or a stage out of range: 0 for the two
    // yes/no rows, -1 for the rows that give a number.
    double fallback;
    const char* countText;
    const char* stageCountText;
};

constexpr SamplerGetter kSamplerGetters[] = {
    {'l', kSamplerMagFilter, 0, "gpu_get_texfilter() - shouldn't take any arguments",
     "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index"},
    {'r', kSamplerClampU, 0, "gpu_get_texrepeat() - shouldn't take any arguments",
     "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index"},
    {'u', kSamplerMipFilter, -1, "gpu_get_texmipfilter() - shouldn't take any arguments",
     "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index"},
    {'f', kSamplerMipBias, -1, "gpu_get_texmipbias() - shouldn't take any parameters",
     "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index"},
    {'f', kSamplerMinMip, -1, "gpu_get_texminmip() - shouldn't take any parameters",
     "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index"},
    {'f', kSamplerMaxMip, -1, "gpu_get_texmaxmip() - shouldn't take any parameters",
     "gpu_get_texmaxmip_ext() - should take stage index"},
    {'u', kSamplerMaxAnisotropy, -1, "gpu_get_texmaxaniso() - shouldn't take any parameters",
     "gpu_get_texmaxaniso_ext() - should take stage index"},
    {'u', kSamplerMipEnable, -1, "gpu_get_texmipenable() - shouldn't take any parameters",
     "gpu_get_texmipenable_ext() - should take stage index"},
};

double SamplerValue(const SamplerGetter& g, int32_t stage) {
    const uint32_t v = sampler_state_get(stage, g.state);
    // Only exactly 1 counts as linear, so a filter state of 2 written through a state map reads as
    // 0. In the repeat case below, anything but 0 reads as not repeating. Both look at the first
    // state of the pair alone, so a differing min filter or V clamp does not show.
    if (g.kind == 'l') return v == 1 ? 1 : 0;
    if (g.kind == 'r') return v == 0 ? 1 : 0;
    if (g.kind == 'f') return BitsFloat(v);
    return double(v);
}

template <int N>
void F_GetSampler(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue*) {
    const SamplerGetter& g = kSamplerGetters[N];
    Value_SetReal(result, g.fallback);
    if (argc != 0) {
        Report(g.countText);
        return;
    }
    // Stage 0 answers for all of them. That holds after the plain setter, which writes every stage
    // alike, but once an _ext call has changed single stages the others have to be asked one by
    // one.
    Value_SetReal(result, SamplerValue(g, 0));
}

template <int N>
void F_GetSamplerStage(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const SamplerGetter& g = kSamplerGetters[N];
    Value_SetReal(result, g.fallback);
    if (argc != 1) {
        Report(g.stageCountText);
        return;
    }
    const int32_t stage = Arg_Int32(args, 0);
    // A stage out of range leaves the fallback in place and reports nothing, matching the silent
    // return in F_SetSamplerStage.
    if (uint32_t(stage) < uint32_t(kSamplerStageCount)) Value_SetReal(result, SamplerValue(g, stage));
}

// ---- fog, blending and the colour mask ------------------------------------------------

void SetFog(uint32_t enable, uint32_t colour, float start, float end) {
    render_state_set(kRenderStateFogEnable, enable);
    // Switching fog off leaves the colour and distances in the cache, so gpu_get_fog still returns
    // the last ones set.
    if (!enable) return;
    // The script colour has no alpha of its own, so the stored ARGB value is given a fixed alpha
    // of 255.
    render_state_set(kRenderStateFogColour, Colour_BGRToARGB(colour, 255));
    // The distances are float states: a start of 100 is stored as 0x42C80000.
    render_state_set(kRenderStateFogStart, FloatBits(start));
    render_state_set(kRenderStateFogEnd, FloatBits(end));
}

void F_SetFog(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    // Declared ahead of the test so that its destructor releases the copied values on every way
    // out, the error returns included.
    ArrayRowCopy row;
    if (ArrayForm(argc, args, &row)) {
        // ArrayForm has already accepted the call as an array, so a wrong length gets its own
        // message here and does not fall through to the count test.
        if (row.size() != 4) {
            Report("gpu_set_fog() - invalid array (must be 4 values)");
            return;
        }
        // The vector keeps its values side by side, so its data can be indexed by the Arg_ readers
        // just like a real argument list.
        SetFog(uint32_t(Arg_Int32(row.data(), 0)), uint32_t(Arg_Int32(row.data(), 1)), Arg_Float(row.data(), 2),
               Arg_Float(row.data(), 3));
        return;
    }
    // A single argument that is not an array ends up here and is reported as a wrong count.
    if (argc != 4) {
        Report("gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))");
        return;
    }
    SetFog(uint32_t(Arg_Int32(args, 0)), uint32_t(Arg_Int32(args, 1)), Arg_Float(args, 2), Arg_Float(args, 3));
}

void F_GetFog(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    // The same order as the arguments of gpu_set_fog: enable, colour, start, end. The enable state
    // is reduced to 0 or 1, and the distances are turned back from bits into numbers.
    const double values[4] = {render_state_get(kRenderStateFogEnable) != 0 ? 1.0 : 0.0,
                              double(render_state_get(kRenderStateFogColour)),
                              BitsFloat(render_state_get(kRenderStateFogStart)),
                              BitsFloat(render_state_get(kRenderStateFogEnd))};
    Builtin_MakeRealArray(result, values, 4);
}

// All five states are written together. The alpha factors are set even when separate is 0, and the
// plain modes pass them equal to the colour factors; F_GetBlendMode depends on that equality to
// recognise a mode.
void SetBlend(uint32_t source, uint32_t destination, uint32_t sourceAlpha, uint32_t destinationAlpha,
              uint32_t separate) {
    render_state_set(kRenderStateSrcBlend, source);
    render_state_set(kRenderStateDestBlend, destination);
    render_state_set(kRenderStateSrcBlendAlpha, sourceAlpha);
    render_state_set(kRenderStateDestBlendAlpha, destinationAlpha);
    render_state_set(kRenderStateSeparateAlphaBlend, separate);
}

// The factor pairs of the script blend modes (add, max, subtract; the rest normal).
constexpr uint32_t kModeFactors[4][2] = {{5, 6}, {5, 2}, {5, 4}, {1, 4}};

void F_SetBlendMode(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (argc != 1) {
        Report("gpu_set_blendmode() - should be passed a single parameter");
        return;
    }
    const int32_t mode = Arg_Int32(args, 0);
    // A mode outside 1 to 3 falls back to row 0: mode 1 gives the factors 5 and 2, while 7 or -1
    // gives the normal 5 and 6.
    const uint32_t* f = kModeFactors[mode >= 1 && mode <= 3 ? mode : 0];
    SetBlend(f[0], f[1], f[0], f[1], 0);
}

void F_GetBlendMode(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue*) {
    Value_SetReal(result, -1);
    if (argc != 0) {
        Report("gpu_get_blendmode() - shouldn't take any arguments");
        return;
    }
    const uint32_t source = render_state_get(kRenderStateSrcBlend);
    const uint32_t destination = render_state_get(kRenderStateDestBlend);
    // Differing colour and alpha factors match no simple mode, so the -1 set above stays. The
    // separate flag is not consulted: equal pairs set through the four-value form still count as a
    // mode.
    if (source != render_state_get(kRenderStateSrcBlendAlpha) ||
        destination != render_state_get(kRenderStateDestBlendAlpha))
        return;
    // Looks the pair up in the table that the setter used. No two rows are equal, so at most one
    // matches: 5 and 4 gives 2, while 2 and 2 matches none and leaves -1.
    for (int32_t mode = 0; mode < 4; ++mode)
        if (kModeFactors[mode][0] == source && kModeFactors[mode][1] == destination) Value_SetReal(result, mode);
}

void F_SetBlendModeExt(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    ArrayRowCopy row;
    if (ArrayForm(argc, args, &row)) {
        // A longer array is accepted and only its first two values are used, unlike the four-value
        // forms, which insist on the exact length.
        if (row.size() < 2) {
            Report("gpu_set_blendmode_ext() - invalid array (must be 2 values)");
            return;
        }
        // From here both call forms read through args. The row lives until the function ends, so
        // the pointer stays valid for the reads below.
        args = row.data();
    } else if (argc != 2) {
        Report("gpu_set_blendmode_ext() - should be passed two parameters");
        return;
    }
    // The factors go to the cache as plain integers, with no test that they are known ones.
    const uint32_t source = uint32_t(Arg_Int32(args, 0)), destination = uint32_t(Arg_Int32(args, 1));
    SetBlend(source, destination, source, destination, 0);
}

void F_SetBlendModeSeparate(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    ArrayRowCopy row;
    if (ArrayForm(argc, args, &row)) {
        if (row.size() != 4) {
            Report("gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)");
            return;
        }
        args = row.data();
    } else if (argc != 4) {
        Report("gpu_set_blendmode_ext_sepalpha() - should be passed four parameters");
        return;
    }
    // The order is colour source, colour destination, alpha source, alpha destination. The closing
    // 1 turns on the separate alpha pair, which the other two blend setters turn off.
    SetBlend(uint32_t(Arg_Int32(args, 0)), uint32_t(Arg_Int32(args, 1)), uint32_t(Arg_Int32(args, 2)),
             uint32_t(Arg_Int32(args, 3)), 1);
}

// Shared by the two array getters. The count must not exceed 4, the size of both local arrays; a
// count of 2 stops after the colour factors.
void BlendArray(ScriptValue* result, int argc, const char* countText, int32_t count) {
    Value_SetReal(result, -1);
    if (argc != 0) {
        Report(countText);
        return;
    }
    // The same order as the setters' arguments, so a script can keep the returned array and pass
    // it straight back to the matching setter.
    const int32_t states[4] = {kRenderStateSrcBlend, kRenderStateDestBlend, kRenderStateSrcBlendAlpha,
                               kRenderStateDestBlendAlpha};
    double values[4];
    for (int32_t i = 0; i < count; ++i) values[i] = double(render_state_get(states[i]));
    Builtin_MakeRealArray(result, values, count);
}

void F_GetBlendModeExt(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue*) {
    BlendArray(result, argc, "gpu_get_blendmode_ext() - shouldn't take any arguments", 2);
}

void F_GetBlendModeSeparate(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue*) {
    BlendArray(result, argc, "gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments", 4);
}

void F_SetColourWriteEnable(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    ArrayRowCopy row;
    if (ArrayForm(argc, args, &row)) {
        if (row.size() != 4) {
            Report("gpu_set_colourwriteenable() - invalid array (must be 4 values)");
            return;
        }
        args = row.data();
    } else if (argc != 4) {
        Report("gpu_set_colourwriteenable() - should be passed four parameters");
        return;
    }
    // Bit i stands for argument i, so (1, 1, 1, 0) gives 7 and (1, 0, 0, 1) gives 9. Any number
    // but 0 switches its channel on, even 0.2.
    uint32_t mask = 0;
    for (int i = 0; i < 4; ++i)
        if (Value_ToReal(&args[i]) != 0.0) mask |= 1u << i;
    render_state_set(kRenderStateColourWriteEnable, mask);
}

void F_GetColourWriteEnable(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue*) {
    Value_SetReal(result, 0);
    if (argc != 0) {
        Report("gpu_get_colorwriteenable_r() - shouldn't take any arguments");
        return;
    }
    const uint32_t mask = render_state_get(kRenderStateColourWriteEnable);
    double values[4];
    // Takes the mask apart in the order the setter built it: 9 becomes 1, 0, 0, 1. The array can
    // therefore be handed back to gpu_set_colourwriteenable in one argument.
    for (int i = 0; i < 4; ++i) values[i] = (mask >> i) & 1u;
    Builtin_MakeRealArray(result, values, 4);
}

// Takes no arguments and leaves the result unwritten. A script that changes states for a while
// puts its changes between this and gpu_pop_state.
void F_PushState(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) { gpu_state_push(); }
void F_PopState(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) { gpu_state_pop(); }

// The integer goes to the device as given: any value but 0 blends.
void F_DrawEnableAlphaBlend(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    render_state_set(kRenderStateBlendEnable, uint32_t(Arg_Int32(args, 0)));
}

// Two script names for one function, held apart from kGpuRows because AlphaBlend_RegisterBuiltins
// registers them on their own. The function reads argument 0 without checking argc, so the count
// must stay 1.
constexpr BuiltinRow kAlphaBlendRows[] = {
    {"Tazu_EnableAlphaBlend", F_DrawEnableAlphaBlend, 1},
    {"draw_enable_alphablend", F_DrawEnableAlphaBlend, 1},
};

// ---- the whole state as a map ---------------------------------------------------------

struct StateKey {
    const char* name;
    int32_t state;
    // True when the cache holds the bits of a float. It has to agree with how the setters store
    // the state: with the wrong flag a fog start of 100 would show up in the map as 1120403456.
    bool isFloat;
};

// F_GetState writes these names and ApplyStateKey looks for them, so a renamed key would be
// ignored in a map made under the old name. Values are the raw cache contents: the fog colour, for
// one, is already ARGB here and goes back without another conversion.
constexpr StateKey kRenderKeys[] = {
    {"blendenable", kRenderStateBlendEnable, false},
    {"ztestenable", kRenderStateZEnable, false},
    {"zfunc", kRenderStateZFunc, false},
    {"zwriteenable", kRenderStateZWriteEnable, false},
    {"fogenable", kRenderStateFogEnable, false},
    {"fogcolor", kRenderStateFogColour, false},
    {"fogstart", kRenderStateFogStart, true},
    {"fogend", kRenderStateFogEnd, true},
    {"cullmode", kRenderStateCullMode, false},
    {"srcblend", kRenderStateSrcBlend, false},
    {"destblend", kRenderStateDestBlend, false},
    {"srcblendalpha", kRenderStateSrcBlendAlpha, false},
    {"destblendalpha", kRenderStateDestBlendAlpha, false},
    {"sepalphaenable", kRenderStateSeparateAlphaBlend, false},
    {"colorwriteenable", kRenderStateColourWriteEnable, false},
    {"alphatestenable", kRenderStateAlphaTestEnable, false},
    {"alphatestref", kRenderStateAlphaRef, false},
    {"alphatestfunc", kRenderStateAlphaFunc, false},
};

// Sampler keys carry the stage after the name ("magfilter0"); tried as prefixes in this order.
constexpr StateKey kSamplerKeys[] = {
    {"magfilter", kSamplerMagFilter, false}, {"minfilter", kSamplerMinFilter, false},
    {"mipfilter", kSamplerMipFilter, false}, {"addressu", kSamplerClampU, false},
    {"addressv", kSamplerClampV, false}, {"mipmip", kSamplerMinMip, true},
    {"maxmip", kSamplerMaxMip, true},        {"mipbias", kSamplerMipBias, true},
    {"maxaniso", kSamplerMaxAnisotropy, false}, {"mipenable", kSamplerMipEnable, false},
};

// Map values are doubles, which hold any 32-bit integer or float exactly, so nothing is lost on
// the way into the map.
double StateNumber(uint32_t bits, bool isFloat) { return isFloat ? double(BitsFloat(bits)) : double(bits); }

uint32_t StateBits(const ScriptValue* value, bool isFloat) {
    // The map's value is const, so the flags are cleared on a local copy and the map stays as it
    // was. The copy only borrows what the original holds and so must not be passed to Value_Free.
    ScriptValue copy = *value;
    copy.flags = 0;
    return isFloat ? FloatBits(float(Value_ToReal(&copy))) : uint32_t(Value_ToInt32(&copy));
}

void F_GetState(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    // Held until the function returns, so it covers creating the map, fetching its pointer and all
    // the adds.
    DsLock lock;
    // Starts from zero pairs; the loops below fill it. Nothing here destroys the map again, so
    // that is left to the script that receives the id.
    const int32_t id = DsMap_CreateFromPairs(0, nullptr);
    CDS_Map* map = DsMap_Get(id);
    for (const StateKey& k : kRenderKeys) map->AddKeyValue(k.name, StateNumber(render_state_get(k.state), k.isFloat), nullptr);
    for (const StateKey& k : kSamplerKeys) {
        for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
            // Large enough for any key: the longest sampler names have 9 characters, and an int
            // adds at most 11 more plus the terminator.
            char key[32];
            snprintf(key, sizeof key, "%s%d", k.name, stage);
            map->AddKeyValue(key, StateNumber(sampler_state_get(stage, k.state), k.isFloat), nullptr);
        }
    }
    Value_SetReal(result, id);
}

// One pair of a state map: a render key sets that state; else the first sampler key the key
// begins with sets that state of the stage written after it; anything else is ignored.
void ApplyStateKey(const char* key, const ScriptValue* value) {
    // Render names are compared whole and come first; only a key that equals none of them is tried
    // as a sampler name with a stage.
    for (const StateKey& k : kRenderKeys) {
        if (strcmp(key, k.name) == 0) {
            render_state_set(k.state, StateBits(value, k.isFloat));
            return;
        }
    }
    for (const StateKey& k : kSamplerKeys) {
        // Splits the name from the stage: for "magfilter3" the length is 9, and the text from
        // there on is "3".
        const size_t length = strlen(k.name);
        if (strncmp(key, k.name, length) != 0) continue;
        // atoi gives 0 when no digits follow, so a bare "magfilter" sets stage 0.
        const int32_t stage = atoi(key + length);
        if (stage >= 0 && stage < kSamplerStageCount) sampler_state_set(stage, k.state, StateBits(value, k.isFloat));
        // Leaves even when the stage was out of range, since the first name that fits settles
        // which state the key belongs to.
        return;
    }
}

void F_SetState(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (argc != 1) {
        Report("gpu_set_state() - wrong number of arguments - should take ds_map");
        return;
    }
    // Spans both the lookup and the walk, so the map pointer is used only while the lock is held.
    DsLock lock;
    const CDS_Map* map = DsMap_Get(Arg_Int32(args, 0));
    if (!map) {
        Report("gpu_set_state() - ds_map index is invalid");
        return;
    }
    // Only states named in the map are written. A script can thus pass a small map of its own to
    // change a few states, or one from gpu_get_state to put all the listed ones back.
    map->ForEach([](const CDS_Map::Element& e) {
        // A key that is not a string cannot name a state, so its pair is skipped and the walk goes
        // on.
        if (Value_Kind(&e.key) != VALUE_STRING) return;
        const char* key = Value_StringText(&e.key);
        // The null test is needed because ApplyStateKey hands the key straight to strcmp.
        if (key) ApplyStateKey(key, &e.value);
    });
}

// Spellings with and without underscores, and colour beside color, share one function. The number
// in angle brackets is a row in the setter or getter table. The -1 rows are the functions that
// take either one array or separate values, and they check argc themselves.
constexpr BuiltinRow kGpuRows[] = {
    {"gpu_set_blendenable", F_SetRender<0>, 1},
    {"gpu_set_ztestenable", F_SetRender<1>, 1},
    {"gpu_set_zfunc", F_SetRender<2>, 1},
    {"gpu_set_zwriteenable", F_SetRender<3>, 1},
    {"gpu_set_fog", F_SetFog, -1},
    {"gpu_set_cullmode", F_SetRender<4>, 1},
    {"gpu_set_blendmode", F_SetBlendMode, 1},
    {"gpu_set_blendmode_ext", F_SetBlendModeExt, -1},
    {"gpu_set_blendmode_ext_sepalpha", F_SetBlendModeSeparate, -1},
    {"gpu_set_colourwriteenable", F_SetColourWriteEnable, -1},
    {"gpu_set_colorwriteenable", F_SetColourWriteEnable, -1},
    {"gpu_set_alphatestenable", F_SetRender<5>, 1},
    {"gpu_set_alphatestref", F_SetRender<6>, 1},
    {"gpu_set_alphatestfunc", F_SetRender<7>, 1},
    {"gpu_set_texfilter", F_SetSampler<0>, 1},
    {"gpu_set_tex_filter", F_SetSampler<0>, 1},
    {"gpu_set_texfilter_ext", F_SetSamplerStage<0>, 2},
    {"gpu_set_tex_filter_ext", F_SetSamplerStage<0>, 2},
    {"gpu_set_texrepeat", F_SetSampler<1>, 1},
    {"gpu_set_tex_repeat", F_SetSampler<1>, 1},
    {"gpu_set_texrepeat_ext", F_SetSamplerStage<1>, 2},
    {"gpu_set_tex_repeat_ext", F_SetSamplerStage<1>, 2},
    {"gpu_set_tex_mip_filter", F_SetSampler<2>, 1},
    {"gpu_set_tex_mip_filter_ext", F_SetSamplerStage<2>, 2},
    {"gpu_set_tex_mip_bias", F_SetSampler<3>, 1},
    {"gpu_set_tex_mip_bias_ext", F_SetSamplerStage<3>, 2},
    {"gpu_set_tex_min_mip", F_SetSampler<4>, 1},
    {"gpu_set_tex_min_mip_ext", F_SetSamplerStage<4>, 2},
    {"gpu_set_tex_max_mip", F_SetSampler<5>, 1},
    {"gpu_set_tex_max_mip_ext", F_SetSamplerStage<5>, 2},
    {"gpu_set_tex_max_aniso", F_SetSampler<6>, 1},
    {"gpu_set_tex_max_aniso_ext", F_SetSamplerStage<6>, 2},
    {"gpu_set_tex_mip_enable", F_SetSampler<7>, 1},
    {"gpu_set_tex_mip_enable_ext", F_SetSamplerStage<7>, 2},

    {"gpu_get_blendenable", F_GetRender<0>, 0},
    {"gpu_get_ztestenable", F_GetRender<1>, 0},
    {"gpu_get_zfunc", F_GetRender<2>, 0},
    {"gpu_get_zwriteenable", F_GetRender<3>, 0},
    {"gpu_get_fog", F_GetFog, 0},
    {"gpu_get_cullmode", F_GetRender<4>, 0},
    {"gpu_get_blendmode", F_GetBlendMode, 0},
    {"gpu_get_blendmode_ext", F_GetBlendModeExt, 0},
    {"gpu_get_blendmode_ext_sepalpha", F_GetBlendModeSeparate, 0},
    {"gpu_get_blendmode_src", F_GetRender<5>, 0},
    {"gpu_get_blendmode_dest", F_GetRender<6>, 0},
    {"gpu_get_blendmode_srcalpha", F_GetRender<7>, 0},
    {"gpu_get_blendmode_destalpha", F_GetRender<8>, 0},
    {"gpu_get_colourwriteenable", F_GetColourWriteEnable, 0},
    {"gpu_get_colorwriteenable", F_GetColourWriteEnable, 0},
    {"gpu_get_alphatestenable", F_GetRender<9>, 0},
    {"gpu_get_alphatestref", F_GetRender<10>, 0},
    {"gpu_get_alphatestfunc", F_GetRender<11>, 0},
    {"gpu_get_texfilter", F_GetSampler<0>, 0},
    {"gpu_get_tex_filter", F_GetSampler<0>, 0},
    {"gpu_get_texfilter_ext", F_GetSamplerStage<0>, 1},
    {"gpu_get_tex_filter_ext", F_GetSamplerStage<0>, 1},
    {"gpu_get_texrepeat", F_GetSampler<1>, 0},
    {"gpu_get_tex_repeat", F_GetSampler<1>, 0},
    {"gpu_get_texrepeat_ext", F_GetSamplerStage<1>, 1},
    {"gpu_get_tex_repeat_ext", F_GetSamplerStage<1>, 1},
    {"gpu_get_tex_mip_filter", F_GetSampler<2>, 0},
    {"gpu_get_tex_mip_filter_ext", F_GetSamplerStage<2>, 1},
    {"gpu_get_tex_mip_bias", F_GetSampler<3>, 0},
    {"gpu_get_tex_mip_bias_ext", F_GetSamplerStage<3>, 1},
    {"gpu_get_tex_min_mip", F_GetSampler<4>, 0},
    {"gpu_get_tex_min_mip_ext", F_GetSamplerStage<4>, 1},
    {"gpu_get_tex_max_mip", F_GetSampler<5>, 0},
    {"gpu_get_tex_max_mip_ext", F_GetSamplerStage<5>, 1},
    {"gpu_get_tex_max_aniso", F_GetSampler<6>, 0},
    {"gpu_get_tex_max_aniso_ext", F_GetSamplerStage<6>, 1},
    {"gpu_get_tex_mip_enable", F_GetSampler<7>, 0},
    {"gpu_get_tex_mip_enable_ext", F_GetSamplerStage<7>, 1},

    {"gpu_push_state", F_PushState, 0},
    {"gpu_pop_state", F_PopState, 0},
    {"gpu_get_state", F_GetState, 0},
    {"gpu_set_state", F_SetState, 1},
};

}  // namespace

// Registers just the two alpha blend names; the gpu_ names need the call below, so a full set
// takes both.
void AlphaBlend_RegisterBuiltins() { Code_Function_RegisterRows(kAlphaBlendRows, 1); }

// The table is private to this file, so this call is the way the gpu_ built-ins become known to
// the function registry.
void GpuState_RegisterBuiltins() { Code_Function_RegisterRows(kGpuRows, 1); }
