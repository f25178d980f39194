// The particle built-ins: every name in registration order with its argument count, arguments
// mapped onto the records, results as numbers, readers from the last argument to the first,
// the layer forms, and refusals of missing systems and types.
#include <functional>
#include <vector>

#include "Files/Function/Function_Particle.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/particle/Particle_TestSupport.h"

using fntest::Call;

namespace {

// One row of the registration table: the name scripts use and the argument count stored with it.
struct Expected {
    const char* name;
    int32_t argc;
};

// Rows are compared by index, so their order is part of the check: a built-in added or moved in
// Particle_RegisterFunctions needs the same change here. The colour and color spellings are
// separate registrations and take a row each.
const Expected kParticle[] = {
    {"part_type_create", 0}, {"part_type_destroy", 1}, {"part_type_exists", 1}, {"part_type_clear", 1},
    {"part_type_shape", 2}, {"part_type_sprite", 5}, {"part_type_size", 5}, {"part_type_scale", 3},
    {"part_type_life", 3}, {"part_type_step", 3}, {"part_type_death", 3}, {"part_type_speed", 5},
    {"part_type_direction", 5}, {"part_type_orientation", 6}, {"part_type_gravity", 3},
    {"part_type_colour_mix", 3}, {"part_type_color_mix", 3}, {"part_type_colour_rgb", 7},
    {"part_type_color_rgb", 7}, {"part_type_colour_hsv", 7}, {"part_type_color_hsv", 7},
    {"part_type_colour1", 2}, {"part_type_color1", 2}, {"part_type_colour2", 3}, {"part_type_color2", 3},
    {"part_type_colour3", 4}, {"part_type_color3", 4}, {"part_type_colour", 4}, {"part_type_color", 4},
    {"part_type_alpha1", 2}, {"part_type_alpha2", 3}, {"part_type_alpha3", 4}, {"part_type_alpha", 4},
    {"part_type_blend", 2}, {"part_system_create", 0}, {"part_system_create_layer", 2},
    {"part_system_get_layer", 1}, {"part_system_layer", 2}, {"part_system_destroy", 1},
    {"part_system_exists", 1}, {"part_system_clear", 1}, {"part_system_draw_order", 2},
    {"part_system_depth", 2}, {"part_system_position", 3}, {"part_system_automatic_update", 2},
    {"part_system_automatic_draw", 2}, {"part_system_update", 1}, {"part_system_drawit", 1},
    {"part_particles_create", 5}, {"part_particles_create_colour", 6}, {"part_particles_create_color", 6},
    {"part_particles_clear", 1}, {"part_particles_count", 1}, {"part_emitter_create", 1},
    {"part_emitter_destroy", 2}, {"part_emitter_destroy_all", 1}, {"part_emitter_exists", 2},
    {"part_emitter_clear", 2}, {"part_emitter_region", 8}, {"part_emitter_burst", 4}, {"part_emitter_stream", 4},
    {"effect_create_below", 5}, {"effect_create_above", 5}, {"effect_clear", 0},
};

class ParticleBuiltins : public fntest::LibraryTest {
protected:
    // Emptying the tables lets the next test count on its first type getting index 0.
    void TearDown() override { Particle_Init(); }
};

// Looks up the routine behind a name by way of its index; the outputs that are not wanted are
// passed as null.
BuiltinFunctionPtr FunctionOf(const char* name) {
    BuiltinFunctionPtr function = nullptr;
    Code_Function_Get(fntest::IndexOf(name), nullptr, &function, nullptr, nullptr);
    return function;
}

}  // namespace

TEST_F(ParticleBuiltins, NamesAndArgumentCountsInOrder) {
    // Clearing first makes the particle built-ins start at index 0, whatever was registered
    // before, so that index i matches row i.
    Code_Function_Clear();
    Particle_RegisterFunctions();
    // This must hold before the loop, which reads the table up to index 63.
    ASSERT_EQ(sizeof kParticle / sizeof kParticle[0], 64u);
    ASSERT_EQ(Code_Function_Count(), 64);
    for (int32_t i = 0; i < 64; ++i) {
        const char* name = nullptr;
        BuiltinFunctionPtr function = nullptr;
        // No row has -99, so an argument count that was left unwritten cannot pass as a match.
        int32_t argc = -99;
        Code_Function_Get(i, &name, &function, &argc, nullptr);
        EXPECT_STREQ(name, kParticle[i].name) << "index " << i;
        EXPECT_EQ(argc, kParticle[i].argc) << kParticle[i].name;
        EXPECT_NE(function, nullptr) << kParticle[i].name;
    }
    // Spellings of one built-in share its routine.
    EXPECT_EQ(FunctionOf("part_type_color_mix"), FunctionOf("part_type_colour_mix"));
    // The names without a digit stand for the forms with three values: part_type_color is colour3
    // and part_type_alpha is alpha3.
    EXPECT_EQ(FunctionOf("part_type_color"), FunctionOf("part_type_colour3"));
    EXPECT_EQ(FunctionOf("part_type_alpha"), FunctionOf("part_type_alpha3"));
    EXPECT_EQ(FunctionOf("part_particles_create_color"), FunctionOf("part_particles_create_colour"));
    // These two take the same 5 arguments and are easily registered with one routine by mistake,
    // so they must differ.
    EXPECT_NE(FunctionOf("effect_create_below"), FunctionOf("effect_create_above"));
    Code_Function_Clear();
}

TEST_F(ParticleBuiltins, TypeSettersStoreTheirArguments) {
    const double t = Call("part_type_create").real();
    EXPECT_EQ(t, 0);
    EXPECT_EQ(Call("part_type_exists", t).real(), 1);
    // One setter and its check: call runs the built-in through the script interface, holds
    // inspects the record it should have changed, and what names the case in a failure.
    struct Case {
        std::function<void()> call;
        std::function<bool(const ParticleType&)> holds;
        const char* what;
    };
    // The cases run one after another on the same type, so a later one starts from what the
    // earlier ones stored. Arguments mostly differ within a call, which makes a swapped pair show.
    // Some cases check conversion: a life of 7.9 is cut to 7, and alpha2 with 0 and 1 puts the
    // middle halfway at 0.5. For step and death the count comes before the type, so -3 is a count
    // and 5 a type.
    const Case cases[] = {
        {[&] { Call("part_type_shape", t, 8); }, [](const ParticleType& p) { return p.shape == 8 && p.sprite == -1; },
         "shape"},
        {[&] { Call("part_type_sprite", t, 3, 0, 1, 1); },
         [](const ParticleType& p) { return p.sprite == 3 && !p.animate && p.stretch && p.randomFrame; }, "sprite"},
        {[&] { Call("part_type_size", t, 0.5, 1.5, 0.25, 0.125); },
         [](const ParticleType& p) {
             // These four values are exact in binary, so the fields can be compared with == after
             // the arguments are narrowed to float.
             return p.sizeMin == 0.5f && p.sizeMax == 1.5f && p.sizeIncrease == 0.25f && p.sizeWiggle == 0.125f;
         },
         "size"},
        {[&] { Call("part_type_scale", t, 2, 3); }, [](const ParticleType& p) { return p.xScale == 2 && p.yScale == 3; },
         "scale"},
        {[&] { Call("part_type_life", t, 7.9, 9); }, [](const ParticleType& p) { return p.lifeMin == 7 && p.lifeMax == 9; },
         "life, truncated"},
        {[&] { Call("part_type_step", t, -3, 5); },
         [](const ParticleType& p) { return p.stepNumber == -3 && p.stepType == 5; }, "step (count, type)"},
        {[&] { Call("part_type_death", t, 4, 6); },
         [](const ParticleType& p) { return p.deathNumber == 4 && p.deathType == 6; }, "death (count, type)"},
        {[&] { Call("part_type_speed", t, 1, 2, -0.5, 3); },
         [](const ParticleType& p) {
             // Speed, direction and size share one argument order after the type: minimum,
             // maximum, increase, wiggle.
             return p.speedMin == 1 && p.speedMax == 2 && p.speedIncrease == -0.5f && p.speedWiggle == 3;
         },
         "speed"},
        {[&] { Call("part_type_direction", t, 10, 20, 1, 2); },
         [](const ParticleType& p) {
             return p.directionMin == 10 && p.directionMax == 20 && p.directionIncrease == 1 && p.directionWiggle == 2;
         },
         "direction"},
        {[&] { Call("part_type_orientation", t, 5, 6, 7, 8, 1); },
         [](const ParticleType& p) {
             // Orientation has the same four numbers and a sixth argument behind them, the switch
             // for an orientation relative to the direction of movement.
             return p.orientationMin == 5 && p.orientationMax == 6 && p.orientationIncrease == 7 &&
                    p.orientationWiggle == 8 && p.orientationRelative == 1;
         },
         "orientation"},
        {[&] { Call("part_type_gravity", t, 0.2, 90); },
         [](const ParticleType& p) { return p.gravityAmount == 0.2f && p.gravityDirection == 90; }, "gravity"},
        {[&] { Call("part_type_color_rgb", t, 1, 2, 3, 4, 5, 6); },
         [](const ParticleType& p) { return p.colourMode == kColourRGB && p.colour[0] == 1 && p.colour[5] == 6; },
         "RGB ranges"},
        {[&] { Call("part_type_colour_hsv", t, 6, 5, 4, 3, 2, 1); },
         [](const ParticleType& p) { return p.colourMode == kColourHSV && p.colour[0] == 6 && p.colour[5] == 1; },
         "HSV ranges"},
        {[&] { Call("part_type_colour_mix", t, 0x10, 0x20); },
         [](const ParticleType& p) { return p.colourMode == kColourMix && p.colour[0] == 0x10 && p.colour[1] == 0x20; },
         "mix"},
        {[&] { Call("part_type_color1", t, 0x30); },
         [](const ParticleType& p) { return p.colourMode == kColourOne && p.colour[0] == 0x30; }, "one colour"},
        {[&] { Call("part_type_colour2", t, 0x40, 0x50); },
         [](const ParticleType& p) { return p.colourMode == kColourTwo && p.colour[1] == 0x50; }, "two colours"},
        {[&] { Call("part_type_color", t, 1, 2, 3); },
         [](const ParticleType& p) { return p.colourMode == kColourThree && p.colour[2] == 3; }, "three colours"},
        {[&] { Call("part_type_alpha2", t, 0, 1); },
         [](const ParticleType& p) { return p.alphaStart == 0 && p.alphaMiddle == 0.5f && p.alphaEnd == 1; },
         "alpha over two"},
        {[&] { Call("part_type_alpha", t, 0.25, 0.5, 0.75); },
         [](const ParticleType& p) { return p.alphaStart == 0.25f && p.alphaMiddle == 0.5f && p.alphaEnd == 0.75f; },
         "alpha over three"},
        {[&] { Call("part_type_alpha1", t, 0.5); }, [](const ParticleType& p) { return p.alphaEnd == 0.5f; },
         "one alpha"},
        {[&] { Call("part_type_blend", t, 1); }, [](const ParticleType& p) { return p.additive == 1; }, "additive"},
    };
    for (const Case& c : cases) {
        // The setter must run before the check, as both work on type 0, the one created at the
        // top.
        c.call();
        EXPECT_TRUE(c.holds(*ParticleType_Get(0))) << c.what;
    }
    Call("part_type_clear", t);
    // The size case left 1.5 here, so a 1 shows that clear restored the default. The record can
    // still be read, since clearing does not remove the type.
    EXPECT_EQ(ParticleType_Get(0)->sizeMax, 1);
    Call("part_type_destroy", t);
    EXPECT_EQ(Call("part_type_exists", t).real(), 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(ParticleBuiltins, SystemsParticlesAndEmittersThroughScripts) {
    // Capture starts before the first call, so that a stray message from an otherwise successful
    // call is caught as well.
    particletest::ConsoleText console;
    const double s = Call("part_system_create").real();
    const double t = Call("part_type_create").real();
    EXPECT_EQ(Call("part_system_exists", s).real(), 1);
    Call("part_system_depth", s, -20);
    Call("part_system_position", s, 5, 6);
    Call("part_system_draw_order", s, 0);
    Call("part_system_automatic_draw", s, 0);
    // With automatic updating off, the particles age only through the explicit update below.
    Call("part_system_automatic_update", s, 0);
    const ParticleSystem* p = ParticleSystem_Get(int32_t(s));
    EXPECT_EQ(p->depth, -20);
    EXPECT_EQ(p->x, 5);
    EXPECT_EQ(p->y, 6);
    EXPECT_EQ(p->oldestFirst, 0);
    EXPECT_EQ(p->automaticDraw, 0);
    EXPECT_EQ(p->automaticUpdate, 0);

    Call("part_particles_create", s, 1, 2, t, 3);
    // These 2 follow the 3 plain particles, so they take positions 3 and 4, and position 4 must
    // carry the given colour.
    Call("part_particles_create_color", s, 1, 2, t, 0xABCDEF, 2);
    EXPECT_EQ(Call("part_particles_count", s).real(), 5);
    EXPECT_EQ(ParticleSystem_Get(int32_t(s))->particles[4].colour, 0xABCDEFu);
    Call("part_system_update", s);
    // One update takes the age from 0 to 1. The system is fetched again after calls that may
    // change it, instead of relying on p.
    EXPECT_EQ(ParticleSystem_Get(int32_t(s))->particles[0].age, 1);

    const double e = Call("part_emitter_create", s).real();
    EXPECT_EQ(e, 0);
    EXPECT_EQ(Call("part_emitter_exists", s, e).real(), 1);
    // After the emitter come both x limits, then both y limits, not corner by corner. Shape 3 must
    // arrive as kRegionLine.
    Call("part_emitter_region", s, e, 10, 20, 30, 40, 3, 0);
    const ParticleEmitter& em = ParticleSystem_Get(int32_t(s))->emitters[0];
    EXPECT_EQ(em.xMin, 10);
    EXPECT_EQ(em.xMax, 20);
    EXPECT_EQ(em.yMin, 30);
    EXPECT_EQ(em.yMax, 40);
    EXPECT_EQ(em.shape, kRegionLine);
    Call("part_emitter_burst", s, e, t, 4);
    // A burst acts at once: 5 particles plus 4 make 9.
    EXPECT_EQ(Call("part_particles_count", s).real(), 9);
    Call("part_emitter_stream", s, e, t, 2);
    // A stream is a setting of the emitter, so the number 2 is looked up in its record.
    EXPECT_EQ(ParticleSystem_Get(int32_t(s))->emitters[0].streamNumber, 2);
    Call("part_emitter_clear", s, e);
    // Clearing resets the region, from 20 to 0, but keeps the emitter; it is gone only after the
    // destroy that follows.
    EXPECT_EQ(ParticleSystem_Get(int32_t(s))->emitters[0].xMax, 0);
    Call("part_emitter_destroy", s, e);
    EXPECT_EQ(Call("part_emitter_exists", s, e).real(), 0);
    // The last emitter is already destroyed, so this covers the call on a system that has none.
    Call("part_emitter_destroy_all", s);

    Call("part_particles_clear", s);
    EXPECT_EQ(Call("part_particles_count", s).real(), 0);
    Call("part_system_clear", s);
    // Clearing puts the depth back from -20 to 0 while the system itself remains.
    EXPECT_EQ(ParticleSystem_Get(int32_t(s))->depth, 0);
    Call("part_system_destroy", s);
    EXPECT_EQ(Call("part_system_exists", s).real(), 0);
    EXPECT_EQ(Call("part_system_exists", -1).real(), 0);
    // From here s is the number of a destroyed system. Queries answer with 0 and creating an
    // emitter with -1, without a message.
    EXPECT_EQ(Call("part_emitter_create", s).real(), -1);
    EXPECT_EQ(Call("part_particles_count", s).real(), 0);
    // Take also moves the reading position on, so the next one returns just the two refusals
    // below.
    EXPECT_EQ(console.Take(), "");
    Call("part_particles_create", s, 0, 0, t, 1);
    Call("part_emitter_stream", s, 0, t, 1);
    EXPECT_EQ(console.Take(),
              "part_particles_create :: particle system does not exist!\n"
              "part_emitter_stream :: particle system does not exist!\n");
    // Refused systems are reported on the console and do not raise script errors.
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(ParticleBuiltins, LayerFormsFindNoLayerAndMakeNothing) {
    // A layer may be given by name, as here, or by number, as in the next call. Neither is found.
    EXPECT_EQ(Call("part_system_create_layer", "Instances", 1).real(), -1);
    EXPECT_EQ(Call("part_system_create_layer", 5).real(), -1) << "the persistent flag may be left out";
    // The failed calls must not leave a half-made system behind.
    EXPECT_EQ(ParticleSystem_Count(), 0);
    const double s = Call("part_system_create").real();
    EXPECT_EQ(Call("part_system_layer", s, "Instances").real(), -1);
    // The system exists but lies on no layer; the next line asks about a system that does not
    // exist. Both give -1.
    EXPECT_EQ(Call("part_system_get_layer", s).real(), -1);
    EXPECT_EQ(Call("part_system_get_layer", 12).real(), -1);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(ParticleBuiltins, ArgumentsAreReadFromTheLastToTheFirst) {
    const double t = Call("part_type_create").real();
    // Arguments 1 and 5 are both wrong, yet only 5 is reported: reading starts at the end and
    // stops at the first error. Messages count arguments from 1.
    Call("part_type_size", "wrong", 1, 1, 1, "also wrong");
    EXPECT_EQ(errors.Take(), "part_type_size argument 5 incorrect type (string) expecting a Number (TZGF)");
    fntest::Row row({1, 2});
    // Argument 3 is valid and read first, then the array in argument 2 fails. Life asks for a
    // 32-bit integer (TZGI32), where size asks for a float (TZGF).
    Call("part_type_life", t, row.Arg(), 3);
    EXPECT_EQ(errors.Take(), "part_type_life argument 2 incorrect type (array) expecting a Number (TZGI32)");
    Call("part_type_life", t, "12", 30);
    EXPECT_EQ(errors.Take(), "") << "a text is read as its number";
    EXPECT_EQ(ParticleType_Get(int32_t(t))->lifeMin, 12);
}
