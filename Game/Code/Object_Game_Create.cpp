// obj_Game's Create event: at every start of a play room the controller makes the room's shared
// services (particle systems and types, the companion objects, the motion-planning grid of the
// mission rooms, the shader handles of its post-draw, the hint texts) and starts its alarms.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// One particle type as the controller makes it. Sprite -1: drawn with the shape instead. A list
// of two colours or alphas is start and end; of one colour, the type keeps its white.
struct ParticleType {
    GameVar var;
    double sprite, animate, stretch, random, shape;
    double size[4];
    double scale[2];
    int colours;
    double colour[3];
    int alphas;
    double alpha[3];
    double additive;
    double speed[4];
    double direction[4];
    double orientation[5];  // minimum, maximum, increase, wiggle, relative
    double life[2];
};

constexpr double kWhite = 16777215;

// In the order they are made; Explo1 and Explo2 come from create_part_type_sprite before these.
constexpr ParticleType kTypes[] = {
    {v::Fire, spr_Fire, 1, 0, 0, 0, {0.1, 0.4, 0.2, -0.2}, {1, 0.5}, 3, {8186879, 4055, 0}, 3, {0.25, 1, 0}, 1,
     {0.5, 1, 0.001, 0.001}, {70, 110, 0.001, 0.001}, {70, 110, 0.001, 0.001, 1}, {10, 30}},
    {v::Explosion4, spr_Explosion3, 1, 0, 0, 0, {2, 2.5, 0.01, 0}, {1, 1}, 1, {kWhite}, 3, {1, 0, 0}, 1,
     {0, 0.1, 0.01, 0.01}, {0, 359, 0.5, 10}, {0, 359, 0.1, 0.1, 1}, {90, 110}},
    {v::Explosion3, spr_Explosion2, 1, 1, 0, 0, {1, 2, 0.03, 0.01}, {1, 1}, 1, {kWhite}, 3, {1, 0, 0}, 0,
     {0, 0.1, 0.01, 0.01}, {0, 359, 0.5, 10}, {0, 359, 0.1, 0.1, 1}, {90, 100}},
    {v::Explosion, spr_Explosion, 0, 0, 1, 0, {0, 1, 0.1, 0.2}, {1, 1}, 1, {kWhite}, 3, {0, 1, 0}, 1,
     {0.1, 0.4, 0.05, 0.05}, {0, 359, 1, 10}, {0, 359, 0.1, 0.1, 1}, {30, 50}},
    {v::Spark, spr_Spark, 0, 1, 0, 0, {1, 1.5, 0, 0}, {1, 1}, 1, {kWhite}, 3, {1, 1, 0.5}, 0,
     {0.1, 0.4, 0.05, 0.05}, {0, 359, 1, 10}, {0, 359, 0.1, 0.1, 1}, {20, 30}},
    {v::Window, spr_WindowParticle, 0, 0, 1, 0, {1, 1, 0, 0}, {1, 1}, 1, {kWhite}, 3, {1, 0.7, 0}, 0,
     {1, 7, -0.1, 0}, {0, 359, 0, 0}, {0, 359, 0.1, 0.1, 1}, {25, 60}},
    {v::Blood, spr_Blood, 0, 0, 1, 0, {1.2, 2, 0.1, 0.05}, {1, 1}, 2, {11053224, 9537153}, 3, {0, 0.3, 0}, 0,
     {0.2, 0.3, 0, 0}, {0, 359, 1, 10}, {0, 359, 0.1, 0.1, 1}, {10, 30}},
    {v::Blood2, spr_Blood2, 0, 0, 1, 0, {0.75, 1, 0, 0}, {1, 1}, 2, {223, 122}, 3, {0.5, 1, 0}, 0,
     {1, 4, -0.05, 0}, {0, 359, 0, 10}, {0, 359, 0.1, 0.1, 1}, {50, 75}},
    {v::Blood3, spr_Blood2, 0, 0, 1, 0, {1, 3, 0, 0}, {1, 1}, 1, {kWhite}, 3, {1, 1, 0}, 0,
     {6, 10, -0.1, 0}, {0, 359, 0, 0}, {0, 359, 0.1, 0.1, 1}, {20, 30}},
    {v::Smoke2, -1, 0, 0, 0, pt_shape_smoke, {0.7, 1.5, 0.1, 0.05}, {0.5, 0.5}, 3, {0, 9537153, 3946804}, 3,
     {0, 0.2, 0}, 0, {0.2, 0.3, 0.1, 0}, {0, 359, 1, 10}, {0, 359, 0.1, 0.1, 1}, {5, 40}},
    {v::Smoke, -1, 0, 0, 0, pt_shape_smoke, {1.2, 2, 0.1, 0.05}, {0.8, 0.8}, 2, {11053224, 9537153}, 3,
     {0, 0.1, 0}, 0, {0.2, 0.3, 0, 0}, {0, 359, 1, 10}, {0, 359, 0.1, 0.1, 1}, {10, 30}},
    {v::DamageSmoke, -1, 0, 0, 0, pt_shape_smoke, {0.2, 1.8, 0.3, 0.05}, {0.4, 0.4}, 2, {12631219, 4078389}, 3,
     {0, 0.15, 0}, 0, {0, 2, 0.1, 0.1}, {0, 359, 1, 10}, {0, 359, 0.1, 0.1, 1}, {15, 40}},
    {v::Headshot, spr_Headshot, 0, 0, 1, 0, {1, 1, 0.01, 0.05}, {1, 1}, 1, {kWhite}, 3, {0.5, 1, 0}, 0,
     {1, 3, 0.05, 0.5}, {80, 100, 0.01, 0.01}, {0, 0, 0.01, 0.01, 0}, {30, 35}},
    {v::Hit, spr_HitsEf, 0, 0, 1, 0, {0.2, 0.3, 0.05, 0.05}, {1, 1}, 1, {kWhite}, 3, {0, 1, 0}, 0,
     {1, 3, 0.1, 0.5}, {-30, 30, 1, 2}, {-30, 10, 0.1, 0.1, 1}, {20, 30}},
    {v::Hit2, spr_Hits2Ef, 0, 0, 1, 0, {0.2, 0.3, 0.05, 0.05}, {1, 1}, 1, {kWhite}, 3, {0, 1, 0}, 0,
     {1, 3, 0.1, 0.5}, {-30, 30, 1, 2}, {-30, 10, 0.1, 0.1, 1}, {20, 30}},
    {v::Interact, -1, 0, 0, 0, pt_shape_ring, {1, 1, 0.05, 0.05}, {1, 1}, 3, {10831630, 16761873, 10831630}, 3,
     {0, 1, 0}, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}, {100, 100}},
    {v::Interact2, -1, 0, 0, 0, pt_shape_ring, {1, 1, 0.05, 0.05}, {1, 1}, 3, {6273024, 9106201, 6273024}, 3,
     {0, 1, 0}, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}, {100, 100}},
    {v::Rain, spr_Rain, 1, 1, 0, 0, {1, 0.5, -0.03, -0.1}, {1, 1}, 1, {kWhite}, 2, {1, 0}, 0,
     {15, 30, 0.05, 0.01}, {300, 320, 0.5, 10}, {40, 50, 0, 0.01, 0}, {100, 200}},
    {v::Rain2, spr_Rain, 1, 1, 0, 0, {1, 0.5, -0.03, -0.1}, {0.75, 0.75}, 1, {kWhite}, 2, {0.5, 0}, 0,
     {15, 25, 0.05, 0.01}, {300, 320, 0.5, 10}, {40, 50, 0, 0.01, 0}, {100, 200}},
    {v::PurpleGlow, -1, 0, 0, 0, pt_shape_circle, {0.6, 0.6, 0.025, 0.025}, {1, 1}, 2, {10748774, 15470010}, 3,
     {0, 1, 0}, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}, {75, 75}},
    {v::YellowGlow, -1, 0, 0, 0, pt_shape_circle, {0.6, 0.6, 0.025, 0.025}, {1, 1}, 2, {30975, 58623}, 3,
     {0, 1, 0}, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}, {75, 75}},
    {v::BlueGlow, -1, 0, 0, 0, pt_shape_circle, {0.6, 0.6, 0.025, 0.025}, {1, 1}, 2, {16763191, 12214796}, 3,
     {0, 1, 0}, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}, {75, 75}},
    {v::Alert, spr_Alert, 1, 0, 1, 0, {0.2, 0.3, 0.025, 0.025}, {1, 1}, 1, {kWhite}, 3, {0, 1, 0}, 0,
     {1, 3, 0.1, 0.5}, {-30, 30, 1, 2}, {-30, 10, 0.05, 0.1, 1}, {40, 50}},
    {v::Check, spr_Checkmark, 1, 0, 1, 0, {0.2, 0.3, 0.025, 0.025}, {1, 1}, 1, {kWhite}, 3, {0, 1, 0}, 0,
     {0.7, 0.7, 0.1, 0.1}, {80, 100, -0.5, 0.5}, {-100, -80, 0.01, 0.1, 1}, {42, 42}},
    {v::Handbrake, spr_Handbrake, 0, 0, 0, 0, {0.9, 1, 0, 0}, {1, 1}, 1, {kWhite}, 3, {1, 1, 0}, 0,
     {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 1}, {400, 500}},
};

// Particle systems and types: three systems at their depths, then the 27 types.
void MakeParticles(Scope& s) {
    Instance global = Global();
    global[g::ParticleA] = part_system_create(s);
    global[g::ParticleB] = part_system_create(s);
    global[g::ParticleC] = part_system_create(s);
    part_system_depth(s, global[g::ParticleA], -100000);
    part_system_depth(s, global[g::ParticleB], 100000);
    part_system_depth(s, global[g::ParticleC], 99000);

    s.self[v::Explo1] = CallScript(qvl_Script_create_part_type_sprite, s, spr_Explo1, 1, 30, 30, 0.6, 0.8, -0.001);
    s.self[v::Explo2] = CallScript(qvl_Script_create_part_type_sprite, s, spr_Explo2, 1, 15, 20, 0.5, 1, -0.01);
    for (const ParticleType& t : kTypes) {
        s.self[t.var] = part_type_create(s);
        const Value type = s.self[t.var];
        if (t.sprite >= 0) {
            part_type_sprite(s, type, t.sprite, t.animate, t.stretch, t.random);
        } else {
            part_type_shape(s, type, t.shape);
        }
        part_type_size(s, type, t.size[0], t.size[1], t.size[2], t.size[3]);
        part_type_scale(s, type, t.scale[0], t.scale[1]);
        if (t.colours == 3) part_type_colour3(s, type, t.colour[0], t.colour[1], t.colour[2]);
        if (t.colours == 2) part_type_colour2(s, type, t.colour[0], t.colour[1]);
        if (t.alphas == 3) part_type_alpha3(s, type, t.alpha[0], t.alpha[1], t.alpha[2]);
        if (t.alphas == 2) part_type_alpha2(s, type, t.alpha[0], t.alpha[1]);
        part_type_blend(s, type, t.additive);
        part_type_speed(s, type, t.speed[0], t.speed[1], t.speed[2], t.speed[3]);
        part_type_direction(s, type, t.direction[0], t.direction[1], t.direction[2], t.direction[3]);
        part_type_orientation(s, type, t.orientation[0], t.orientation[1], t.orientation[2], t.orientation[3],
                              t.orientation[4]);
        part_type_life(s, type, t.life[0], t.life[1]);
    }
}

}  // namespace

// Every room start makes a new set of types and no user keeps one across rooms, so the set goes
// with its systems at room end instead of piling up in the engine's type table.
void Game_FreeParticleTypes(const Scope& s) {
    part_type_destroy(s, s.self[v::Explo1]);
    part_type_destroy(s, s.self[v::Explo2]);
    for (const ParticleType& t : kTypes) part_type_destroy(s, s.self[t.var]);
}

namespace {

// The motion-planning grid over the whole room, cells blocked under the solid world.
void MakeGrid(Scope& s) {
    Instance global = Global();
    // 1.
    global[g::Grid] = mp_grid_create(s, 0, 0, s.self[b::room_width] / 32, s.self[b::room_height] / 32, 32, 32);
    // 2. to 4.
    for (const int block : {obj::obj_ParentBlock, obj::obj_ParentBlockPass, obj::obj_ParentBlockJump}) {
        if (instance_exists(s, block)) mp_grid_add_instances(s, global[g::Grid], block, 1);
    }
}

}  // namespace

// create_part_type_sprite(sprite, additive, life min, life max, size min, size max, size increase)
QVL_FUNCTION(qvl_Script_create_part_type_sprite) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    const Value type = part_type_create(s);
    part_type_alpha2(s, type, 0.75, 0);
    part_type_sprite(s, type, Argument(argc, args, 0), 0, 1, 0);
    part_type_blend(s, type, Argument(argc, args, 1));
    part_type_size(s, type, Argument(argc, args, 4), Argument(argc, args, 5), Argument(argc, args, 6), 0);
    part_type_life(s, type, Argument(argc, args, 2), Argument(argc, args, 3));
    part_type_orientation(s, type, 0, 360, 0, 0, 0);
    Value_CopyAssign(result, type.Raw());
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Game_Create_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    const Value x = s.self[b::x];
    const Value y = s.self[b::y];
    // 1. and 2.
    MakeParticles(s);
    // 3.
    s.self[v::black] = 1;
    s.self[b::alarm][2] = 5;
    s.self[v::frameskip] = 0;
    s.self[b::alarm][1] = 200;
    // 4.
    instance_create(s, x, y, obj::obj_Map);
    instance_create(s, x, y, obj::obj_LightMap);
    // 5. The rain bursts from ParticleA with the types just made.
    if (s.self[b::room] == rm::rm_Game && global[g::WeatherEffects] == 1) instance_create(s, x, y, obj::obj_Rain);
    // 6.
    instance_create(s, x, y, obj::obj_ShadowMap);
    instance_create(s, x, y, obj::obj_Mission);
    // 7. The controller's own step counter and the shared phase.
    s.self[v::Traffic] = 0;
    global[g::Traffic] = 0;
    // 8. The city has no grid; Grid keeps what it held.
    if (s.self[b::room] != rm::rm_Game) MakeGrid(s);
    // 9.
    s.self[v::Appear] = 0;
    s.self[v::hintfade] = 0;
    s.self[v::hintfadedr] = 0;
    // 10. The handles of sha_BW and the start values behind them.
    s.self[v::color_curve] = shader_get_sampler_index(s, sha_BW, "texCurve");
    s.self[v::bloomIntensity] = shader_get_uniform(s, sha_BW, "intensity");
    s.self[v::bloomblurSize] = shader_get_uniform(s, sha_BW, "blurSize");
    s.self[v::MotionBlur] = shader_get_uniform(s, sha_BW, "MotionBlur");
    s.self[v::uni_settings] = shader_get_uniform(s, sha_BW, "u_settings");
    s.self[v::upos] = shader_get_uniform(s, sha_BW, "pos");
    s.self[v::curvealpha] = 0;
    s.self[v::bl1] = 0;
    s.self[v::bl2] = 0;
    s.self[v::uni_scope] = shader_get_uniform(s, sha_BW, "scope");
    s.self[v::var_scope] = 0;
    s.self[v::uni_mouse_pos] = shader_get_uniform(s, sha_BW, "mouse_pos");
    s.self[v::var_mouse_pos_x] = s.self[b::mouse_x] - s.self[b::view_xview][0];
    s.self[v::var_mouse_pos_y] = s.self[b::mouse_y] - s.self[b::view_yview][0];
    s.self[v::uni_resolution] = shader_get_uniform(s, sha_BW, "resolution");
    s.self[v::var_resolution_x] = s.self[b::view_wview][0];
    s.self[v::var_resolution_y] = s.self[b::view_hview][0];
    s.self[v::uni_circle_radius] = shader_get_uniform(s, sha_BW, "circleRadius");
    s.self[v::var_circle_radius] = 0.14;
    s.self[v::uni_circle_zoom_min] = shader_get_uniform(s, sha_BW, "minZoom");
    s.self[v::var_circle_zoom_min] = 0.4;
    s.self[v::uni_circle_zoom_max] = shader_get_uniform(s, sha_BW, "maxZoom");
    s.self[v::var_circle_zoom_max] = 0.6;
    // 11.
    s.self[v::maxfps] = 0;
    s.self[v::minfps] = 9999;
    s.self[b::alarm][0] = 500;
    s.self[v::hintsready] = 0;
    s.self[v::SpeedBlur] = 0.05;
    // 12. A thousand empty hint texts; i is left at 1000.
    for (s.self[v::i] = 0; s.self[v::i] < 1000; s.self[v::i] += 1) s.self[v::Hint][int32_t(s.self[v::i].Real())] = "";
    // 13. The glitch pass and where the application surface lands in the window.
    s.self[v::dis_u] = shader_get_uniform(s, sha_Shizo, "u_Distance");
    s.self[v::dis_u2] = shader_get_uniform(s, sha_Shizo, "u_Distance2");
    s.self[v::dis] = 1;
    s.self[v::dis2] = 1;
    s.self[v::glitch] = 0;
    s.self[v::update] = 0;
    s.self[v::glitch_on] = 0;
    const Value position = application_get_position(s);
    s.self[v::xx] = position.At(0);
    s.self[v::yy] = position.At(1);
    s.self[v::ww] = position.At(2) - position.At(0);
    s.self[v::hh] = position.At(3) - position.At(1);
    // No surface yet: 0 would name the application surface, which the glitch pass would then draw
    // into itself and the room end would free.
    s.self[v::shizo_surf] = -1;
    // 14.
    CallScript(qvl_Script_text_hints, s);
    // 15.
    s.self[v::cheat] = "";
    s.self[b::alarm][3] = 60;
    return result;
}

}  // namespace game
