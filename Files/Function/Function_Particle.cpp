// The particle built-ins: thin adapters that read their arguments (from the last to the first,
// so that of several wrong kinds the last one is reported), call one particle operation and give
// its result as a number. A call with fewer arguments than a built-in reads does nothing.
#include "Files/Function/Function_Particle.h"

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Particle/Particle_Effects.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_Loop.h"

namespace {

// Each handler unpacks the script's argument array into typed locals, hands them to a type,
// system, emitter or effect operation and, where that operation answers something, stores the
// answer in result. Handlers of the same argument shape are one template with the target operation
// as its parameter, so the table at the end can list many script names over few bodies. Nothing is
// kept here between calls: types, systems and emitters are named by the numbers scripts pass back
// in. The table pairs script names with handlers and argument counts, and one call registers it as
// a whole.
#define PARTICLE_BUILTIN(name) \
    void name(ScriptValue* result, CInstance* /*self*/, CInstance* /*other*/, int argc, ScriptValue* args)
// Returns from the enclosing handler and leaves result as the caller handed it over. The
// static_assert has no semicolon of its own, so the one written after NEEDS(n) ends it, and n has
// to be a compile-time constant. As the macro expands to two statements, it belongs at the top
// level of a body and not under an if without braces.
#define NEEDS(n)              \
    if (argc < (n)) return;   \
    static_assert((n) >= 0)

// ---- types ------------------------------------------------------------------------------

PARTICLE_BUILTIN(F_PartTypeCreate) {
    (void)argc;
    (void)args;
    Value_SetReal(result, ParticleType_Create());
}

PARTICLE_BUILTIN(F_PartTypeDestroy) {
    // Setters and removers store nothing in result; a script sees whatever the caller put there
    // before the call.
    NEEDS(1);
    ParticleType_Destroy(Arg_Int32(args, 0));
}

PARTICLE_BUILTIN(F_PartTypeExists) {
    NEEDS(1);
    // Scripts get their truth values as numbers, hence 1 or 0. A call without the argument returns
    // above, so its result is untouched rather than 0.
    Value_SetReal(result, ParticleType_Exists(Arg_Int32(args, 0)) ? 1 : 0);
}

PARTICLE_BUILTIN(F_PartTypeClear) {
    NEEDS(1);
    ParticleType_Clear(Arg_Int32(args, 0));
}

PARTICLE_BUILTIN(F_PartTypeShape) {
    NEEDS(2);
    // The value gets its own statement because C++ leaves the order in which call arguments are
    // evaluated open. Reading both inside the call could report the type argument before this one.
    const int32_t shape = Arg_Int32(args, 1);
    ParticleType_SetShape(Arg_Int32(args, 0), shape);
}

PARTICLE_BUILTIN(F_PartTypeSprite) {
    NEEDS(5);
    // Declarators of one declaration are evaluated from left to right, so listing them backwards
    // reads args 4, 3 and 2 in that order. Sorting the names the other way would change which
    // wrong argument is reported last.
    const bool random = Arg_Bool(args, 4), stretch = Arg_Bool(args, 3), animate = Arg_Bool(args, 2);
    const int32_t sprite = Arg_Int32(args, 1);
    // The locals are put back into the script's order here: sprite, animate, stretch, random.
    ParticleType_SetSprite(Arg_Int32(args, 0), sprite, animate, stretch, random);
}

// (type, a, b, c, d) with four reals, for the size, speed and direction setters.
template <void (*Set)(int32_t, float, float, float, float)>
PARTICLE_BUILTIN(F_PartTypeFourReals) {
    // Set is a template parameter and not a runtime one, so every instantiation is a function with
    // the plain built-in signature that a table row can point to.
    NEEDS(5);
    const float d = Arg_Float(args, 4), c = Arg_Float(args, 3), b = Arg_Float(args, 2), a = Arg_Float(args, 1);
    Set(Arg_Int32(args, 0), a, b, c, d);
}

// (type, a, b) with two reals, for the scale and the gravity.
template <void (*Set)(int32_t, float, float)>
PARTICLE_BUILTIN(F_PartTypeTwoReals) {
    NEEDS(3);
    // With the script arguments (3, 0.5, 2) this reads b = 2, then a = 0.5, then type 3, and calls
    // Set(3, 0.5, 2).
    const float b = Arg_Float(args, 2), a = Arg_Float(args, 1);
    Set(Arg_Int32(args, 0), a, b);
}

// (type, a, b) with two integers, for the life, step, death and the two-colour setters.
template <void (*Set)(int32_t, int32_t, int32_t)>
PARTICLE_BUILTIN(F_PartTypeTwoInts) {
    NEEDS(3);
    // Both values go through the integer reader, so a setter that needs fractions belongs with the
    // template for reals above.
    const int32_t b = Arg_Int32(args, 2), a = Arg_Int32(args, 1);
    Set(Arg_Int32(args, 0), a, b);
}

// (type, six integers), for the RGB and HSV ranges.
template <void (*Set)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>
PARTICLE_BUILTIN(F_PartTypeSixInts) {
    NEEDS(7);
    int32_t v[6];
    // Counts down to keep the reading order: v[5] comes from args[6] first and v[0] from args[1]
    // last, with the type read after the loop. The shift by one skips the type in args[0].
    for (int k = 5; k >= 0; --k) v[k] = Arg_Int32(args, k + 1);
    Set(Arg_Int32(args, 0), v[0], v[1], v[2], v[3], v[4], v[5]);
}

PARTICLE_BUILTIN(F_PartTypeOrientation) {
    NEEDS(6);
    const bool relative = Arg_Bool(args, 5);
    // The script passes min, max, increase, wiggle and relative in that order after the type; the
    // locals are declared in reverse and handed on in the script's order.
    const float wiggle = Arg_Float(args, 4), increase = Arg_Float(args, 3), max = Arg_Float(args, 2),
                min = Arg_Float(args, 1);
    ParticleType_SetOrientation(Arg_Int32(args, 0), min, max, increase, wiggle, relative);
}

PARTICLE_BUILTIN(F_PartTypeColour1) {
    NEEDS(2);
    const int32_t colour = Arg_Int32(args, 1);
    ParticleType_SetColour1(Arg_Int32(args, 0), colour);
}

PARTICLE_BUILTIN(F_PartTypeColour3) {
    NEEDS(4);
    // Serves four rows of the table, the plain colour names as well as the ones ending in 3, so a
    // change here shows under each of them.
    const int32_t c3 = Arg_Int32(args, 3), c2 = Arg_Int32(args, 2), c1 = Arg_Int32(args, 1);
    ParticleType_SetColour3(Arg_Int32(args, 0), c1, c2, c3);
}

PARTICLE_BUILTIN(F_PartTypeAlpha1) {
    NEEDS(2);
    const float alpha = Arg_Float(args, 1);
    ParticleType_SetAlpha1(Arg_Int32(args, 0), alpha);
}

PARTICLE_BUILTIN(F_PartTypeAlpha3) {
    NEEDS(4);
    // Both part_type_alpha and part_type_alpha3 lead here; the values are start, middle and end in
    // the script's order.
    const float end = Arg_Float(args, 3), middle = Arg_Float(args, 2), start = Arg_Float(args, 1);
    ParticleType_SetAlpha3(Arg_Int32(args, 0), start, middle, end);
}

PARTICLE_BUILTIN(F_PartTypeBlend) {
    NEEDS(2);
    const bool additive = Arg_Bool(args, 1);
    ParticleType_SetBlend(Arg_Int32(args, 0), additive);
}

// ---- systems ----------------------------------------------------------------------------

PARTICLE_BUILTIN(F_PartSystemCreate) {
    (void)argc;
    (void)args;
    // Passes -1 where F_PartSystemCreateLayer passes a layer's id, and true for the flag that a
    // script can choose there as its persistent argument.
    Value_SetReal(result, ParticleSystem_Create(-1, true));
}

// A layer of the layer functions' target room, by name when the argument is a text, else by id.
bool FindLayer(ScriptValue* args, int n, int32_t* id) {
    CRoom* room = Room_GetTarget();
    // The kind of the value decides, not its content: the text "12" is looked up as a name, while
    // the number 12 is looked up as an id.
    CLayer* layer = Value_Kind(&args[n]) == VALUE_STRING ? Layer_FindByName(room, Arg_String(args, n))
                                                         : Layer_FindById(room, Arg_Int32(args, n));
    *id = layer ? layer->id : -1;
    // The id is written on both paths, so a caller's uninitialised variable holds -1 after a
    // failed search.
    return layer != nullptr;
}

PARTICLE_BUILTIN(F_PartSystemCreateLayer) {
    NEEDS(1);
    // The second argument is optional in this body and counts as false when left out. It is read
    // before the layer, which keeps the order from last to first.
    const bool persistent = argc >= 2 ? Arg_Bool(args, 1) : false;
    int32_t layer;
    // No system is created when the layer cannot be found; the script gets -1 instead of a
    // system's number.
    Value_SetReal(result, FindLayer(args, 0, &layer) ? ParticleSystem_Create(layer, persistent) : -1);
}

PARTICLE_BUILTIN(F_PartSystemGetLayer) {
    NEEDS(1);
    Value_SetReal(result, ParticleSystem_GetLayer(Arg_Int32(args, 0)));
}

PARTICLE_BUILTIN(F_PartSystemLayer) {
    // Stored ahead of the count check, so even a call with too few arguments gives -1. Nothing
    // below changes it, whether the layer is found or not.
    Value_SetReal(result, -1);
    NEEDS(2);
    int32_t layer;
    // The layer is resolved before the system number is read. If there is no such layer, the
    // system keeps the one it has.
    if (FindLayer(args, 1, &layer)) ParticleSystem_SetLayer(Arg_Int32(args, 0), layer);
}

// Fits any operation that takes one number and returns nothing. Besides the system operations, the
// table uses it to clear a system's particles and to destroy all of its emitters.
template <void (*Operation)(int32_t)>
PARTICLE_BUILTIN(F_PartSystemOne) {
    NEEDS(1);
    Operation(Arg_Int32(args, 0));
}

// Shared by the draw order, automatic update and automatic draw switches, which differ just in the
// setter called.
template <void (*Set)(int32_t, bool)>
PARTICLE_BUILTIN(F_PartSystemFlag) {
    NEEDS(2);
    const bool on = Arg_Bool(args, 1);
    Set(Arg_Int32(args, 0), on);
}

PARTICLE_BUILTIN(F_PartSystemExists) {
    NEEDS(1);
    Value_SetReal(result, ParticleSystem_Exists(Arg_Int32(args, 0)) ? 1 : 0);
}

PARTICLE_BUILTIN(F_PartSystemDepth) {
    NEEDS(2);
    const float depth = Arg_Float(args, 1);
    ParticleSystem_SetDepth(Arg_Int32(args, 0), depth);
}

PARTICLE_BUILTIN(F_PartSystemPosition) {
    NEEDS(3);
    const float y = Arg_Float(args, 2), x = Arg_Float(args, 1);
    ParticleSystem_SetPosition(Arg_Int32(args, 0), x, y);
}

// ---- particles --------------------------------------------------------------------------

PARTICLE_BUILTIN(F_PartParticlesCreate) {
    NEEDS(5);
    // The count is the last script argument here and in the coloured variant, so its index moves
    // from 4 to 5 there, where the colour takes index 4.
    const int32_t n = Arg_Int32(args, 4), type = Arg_Int32(args, 3);
    const float y = Arg_Float(args, 2), x = Arg_Float(args, 1);
    ParticleSystem_CreateParticles(Arg_Int32(args, 0), x, y, type, n);
}

PARTICLE_BUILTIN(F_PartParticlesCreateColour) {
    NEEDS(6);
    // The colour is read as a signed integer and cast to unsigned at the call, which keeps its 32
    // bits: -1 becomes 0xFFFFFFFF.
    const int32_t n = Arg_Int32(args, 5), colour = Arg_Int32(args, 4), type = Arg_Int32(args, 3);
    const float y = Arg_Float(args, 2), x = Arg_Float(args, 1);
    ParticleSystem_CreateParticlesColour(Arg_Int32(args, 0), x, y, type, uint32_t(colour), n);
}

PARTICLE_BUILTIN(F_PartParticlesCount) {
    NEEDS(1);
    Value_SetReal(result, ParticleSystem_CountParticles(Arg_Int32(args, 0)));
}

// ---- emitters ---------------------------------------------------------------------------

PARTICLE_BUILTIN(F_PartEmitterCreate) {
    NEEDS(1);
    Value_SetReal(result, ParticleEmitter_Create(Arg_Int32(args, 0)));
}

// The first number is the system and the second the emitter within it; an emitter number is passed
// on together with its system throughout this group.
template <void (*Operation)(int32_t, int32_t)>
PARTICLE_BUILTIN(F_PartEmitterTwo) {
    NEEDS(2);
    const int32_t emitter = Arg_Int32(args, 1);
    Operation(Arg_Int32(args, 0), emitter);
}

PARTICLE_BUILTIN(F_PartEmitterExists) {
    NEEDS(2);
    const int32_t emitter = Arg_Int32(args, 1);
    Value_SetReal(result, ParticleEmitter_Exists(Arg_Int32(args, 0), emitter) ? 1 : 0);
}

PARTICLE_BUILTIN(F_PartEmitterRegion) {
    NEEDS(8);
    // The script's order is system, emitter, xmin, xmax, ymin, ymax, shape, distribution: both x
    // bounds come before both y bounds, not corner by corner.
    const int32_t distribution = Arg_Int32(args, 7), shape = Arg_Int32(args, 6);
    const float ymax = Arg_Float(args, 5), ymin = Arg_Float(args, 4), xmax = Arg_Float(args, 3),
                xmin = Arg_Float(args, 2);
    const int32_t emitter = Arg_Int32(args, 1);
    ParticleEmitter_SetRegion(Arg_Int32(args, 0), emitter, xmin, xmax, ymin, ymax, shape, distribution);
}

// (system, emitter, type, count), for the burst and the stream.
template <void (*Operation)(int32_t, int32_t, int32_t, int32_t)>
PARTICLE_BUILTIN(F_PartEmitterEmit) {
    NEEDS(4);
    const int32_t n = Arg_Int32(args, 3), type = Arg_Int32(args, 2), emitter = Arg_Int32(args, 1);
    Operation(Arg_Int32(args, 0), emitter, type, n);
}

// ---- effects ----------------------------------------------------------------------------

template <bool Below>
PARTICLE_BUILTIN(F_EffectCreate) {
    NEEDS(5);
    const int32_t colour = Arg_Int32(args, 4), size = Arg_Int32(args, 3);
    const float y = Arg_Float(args, 2), x = Arg_Float(args, 1);
    // Below is fixed by the table row: effect_create_below passes true and effect_create_above
    // passes false, and the rest of the call is the same.
    Effect_Create(Below, Arg_Int32(args, 0), x, y, size, uint32_t(colour));
}

PARTICLE_BUILTIN(F_EffectClear) {
    (void)argc;
    (void)args;
    Effect_ClearParticles();
}

#undef NEEDS
#undef PARTICLE_BUILTIN

// The number in a row is the argument count declared for the script name. It equals the NEEDS
// value of the handler except for part_system_create_layer, declared with 2 while its body accepts
// 1. British and American spellings are separate rows over the same handler, so both must be kept
// in step.
constexpr BuiltinRow kParticleRows[] = {
    {"part_type_create", F_PartTypeCreate, 0},
    {"part_type_destroy", F_PartTypeDestroy, 1},
    {"part_type_exists", F_PartTypeExists, 1},
    {"part_type_clear", F_PartTypeClear, 1},
    {"part_type_shape", F_PartTypeShape, 2},
    {"part_type_sprite", F_PartTypeSprite, 5},
    {"part_type_size", F_PartTypeFourReals<ParticleType_SetSize>, 5},
    {"part_type_scale", F_PartTypeTwoReals<ParticleType_SetScale>, 3},
    {"part_type_life", F_PartTypeTwoInts<ParticleType_SetLife>, 3},
    {"part_type_step", F_PartTypeTwoInts<ParticleType_SetStep>, 3},
    {"part_type_death", F_PartTypeTwoInts<ParticleType_SetDeath>, 3},
    {"part_type_speed", F_PartTypeFourReals<ParticleType_SetSpeed>, 5},
    {"part_type_direction", F_PartTypeFourReals<ParticleType_SetDirection>, 5},
    {"part_type_orientation", F_PartTypeOrientation, 6},
    {"part_type_gravity", F_PartTypeTwoReals<ParticleType_SetGravity>, 3},
    {"part_type_colour_mix", F_PartTypeTwoInts<ParticleType_SetColourMix>, 3},
    {"part_type_color_mix", F_PartTypeTwoInts<ParticleType_SetColourMix>, 3},
    {"part_type_colour_rgb", F_PartTypeSixInts<ParticleType_SetColourRGB>, 7},
    {"part_type_color_rgb", F_PartTypeSixInts<ParticleType_SetColourRGB>, 7},
    {"part_type_colour_hsv", F_PartTypeSixInts<ParticleType_SetColourHSV>, 7},
    {"part_type_color_hsv", F_PartTypeSixInts<ParticleType_SetColourHSV>, 7},
    {"part_type_colour1", F_PartTypeColour1, 2},
    {"part_type_color1", F_PartTypeColour1, 2},
    {"part_type_colour2", F_PartTypeTwoInts<ParticleType_SetColour2>, 3},
    {"part_type_color2", F_PartTypeTwoInts<ParticleType_SetColour2>, 3},
    {"part_type_colour3", F_PartTypeColour3, 4},
    {"part_type_color3", F_PartTypeColour3, 4},
    {"part_type_colour", F_PartTypeColour3, 4},
    {"part_type_color", F_PartTypeColour3, 4},
    {"part_type_alpha1", F_PartTypeAlpha1, 2},
    {"part_type_alpha2", F_PartTypeTwoReals<ParticleType_SetAlpha2>, 3},
    {"part_type_alpha3", F_PartTypeAlpha3, 4},
    {"part_type_alpha", F_PartTypeAlpha3, 4},
    {"part_type_blend", F_PartTypeBlend, 2},
    {"part_system_create", F_PartSystemCreate, 0},
    {"part_system_create_layer", F_PartSystemCreateLayer, 2},
    {"part_system_get_layer", F_PartSystemGetLayer, 1},
    {"part_system_layer", F_PartSystemLayer, 2},
    {"part_system_destroy", F_PartSystemOne<ParticleSystem_Destroy>, 1},
    {"part_system_exists", F_PartSystemExists, 1},
    {"part_system_clear", F_PartSystemOne<ParticleSystem_Clear>, 1},
    {"part_system_draw_order", F_PartSystemFlag<ParticleSystem_SetDrawOrder>, 2},
    {"part_system_depth", F_PartSystemDepth, 2},
    {"part_system_position", F_PartSystemPosition, 3},
    {"part_system_automatic_update", F_PartSystemFlag<ParticleSystem_SetAutomaticUpdate>, 2},
    {"part_system_automatic_draw", F_PartSystemFlag<ParticleSystem_SetAutomaticDraw>, 2},
    {"part_system_update", F_PartSystemOne<ParticleSystem_Update>, 1},
    {"part_system_drawit", F_PartSystemOne<ParticleSystem_Draw>, 1},
    {"part_particles_create", F_PartParticlesCreate, 5},
    {"part_particles_create_colour", F_PartParticlesCreateColour, 6},
    {"part_particles_create_color", F_PartParticlesCreateColour, 6},
    {"part_particles_clear", F_PartSystemOne<ParticleSystem_ClearParticles>, 1},
    {"part_particles_count", F_PartParticlesCount, 1},
    {"part_emitter_create", F_PartEmitterCreate, 1},
    {"part_emitter_destroy", F_PartEmitterTwo<ParticleEmitter_Destroy>, 2},
    {"part_emitter_destroy_all", F_PartSystemOne<ParticleEmitter_DestroyAll>, 1},
    {"part_emitter_exists", F_PartEmitterExists, 2},
    {"part_emitter_clear", F_PartEmitterTwo<ParticleEmitter_Clear>, 2},
    {"part_emitter_region", F_PartEmitterRegion, 8},
    {"part_emitter_burst", F_PartEmitterEmit<ParticleEmitter_Burst>, 4},
    {"part_emitter_stream", F_PartEmitterEmit<ParticleEmitter_Stream>, 4},
    {"effect_create_below", F_EffectCreate<true>, 5},
    {"effect_create_above", F_EffectCreate<false>, 5},
    {"effect_clear", F_EffectClear, 0},
};

// Catches a row added or lost by accident. It does not notice two rows changing places, although
// their order matters to the registration.
static_assert(sizeof kParticleRows / sizeof kParticleRows[0] == 64, "the particle group has 64 built-ins");

}  // namespace

// Row order becomes index order, so a row inserted in the middle shifts the index of every row
// after it.
void Particle_RegisterFunctions() {
    Code_Function_RegisterRows(kParticleRows, 0);
}
