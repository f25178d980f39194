// The built-in functions and variables that the game's code uses, under their script names. Each
// built-in function is one FunctionSlot bound by name when the game loads; a call costs the
// argument copies and Builtin_CallByIndex. The lists are the one place a new built-in is added.
#pragma once

#include "Game/QVL/QVL_Scope.h"

// Built-ins of the groups in this build.
#define QVL_BUILTINS(X)                                                                                  \
    X(window_set_cursor) X(show_debug_overlay) X(ini_open) X(ini_close) X(ini_read_real)               \
    X(ini_read_string) X(ini_write_real) X(instance_create) X(instance_exists) X(instance_destroy)      \
    X(shader_get_uniform) X(shader_set) X(shader_set_uniform_f) X(shader_reset) X(draw_sprite_ext)     \
    X(draw_set_alpha_test) X(draw_surface_stretched) X(random) X(choose) X(min) X(display_get_width)   \
    X(display_get_height) X(window_set_fullscreen) X(window_set_size) X(window_set_position)            \
    X(window_get_height) X(surface_resize) X(room_goto) X(draw_set_colour) X(draw_set_alpha)           \
    X(draw_rectangle) X(window_mouse_set) X(window_get_width) X(draw_sprite) X(clamp)        \
    X(place_meeting) X(device_mouse_raw_x) X(device_mouse_raw_y)

#define QVL_LATER_BUILTINS(X)                                                                     \
    X(audio_group_load) X(audio_group_set_gain) X(audio_is_playing) X(audio_play_sound) X(audio_sound_gain) \
    X(draw_enable_alphablend) X(window_mouse_get_x) X(window_mouse_get_y) X(qvl_release_mode)             \
    X(application_surface_draw_enable) X(application_get_position)

// The in-game controller's particles, grid, input, text, surfaces and shaders.
#define QVL_CONTROLLER_BUILTINS(X)                                                                        \
    X(part_system_create) X(part_system_depth) X(part_system_destroy) X(part_type_create)                \
    X(part_type_sprite) X(part_type_shape) X(part_type_size) X(part_type_scale) X(part_type_speed)       \
    X(part_type_direction) X(part_type_orientation) X(part_type_life) X(part_type_colour2)               \
    X(part_type_colour3) X(part_type_alpha2) X(part_type_alpha3) X(part_type_blend) X(mp_grid_create)    \
    X(mp_grid_add_instances) X(mp_grid_destroy) X(shader_get_sampler_index) X(keyboard_check)            \
    X(keyboard_check_pressed) X(keyboard_check_released) X(instance_number) X(round) X(string)           \
    X(draw_enable_drawevent) X(screen_save) X(surface_exists) X(surface_free) X(get_string)              \
    X(string_pos) X(string_length) X(string_copy) X(real) X(show_message) X(application_surface_enable)     \
    X(texture_set_stage) X(background_get_texture) X(surface_create) X(surface_set_target)                 \
    X(surface_reset_target) X(mouse_check_button) X(abs) X(draw_set_font) X(draw_set_halign) X(draw_text)     \
    X(draw_text_transformed) X(steam_is_screenshot_requested) X(steam_send_screenshot) X(physics_pause_enable)


// Built-ins of the pause screen.
#define QVL_PAUSE_BUILTINS(X)                                                                                 \
    X(instance_deactivate_all) X(instance_activate_object) X(instance_activate_region) X(instance_activate_all) \
    X(sprite_create_from_surface) X(sprite_delete)

// Built-ins of the storefront glue and its gamepad mapping.
#define QVL_STEAM_BUILTINS(X)                                                                             \
    X(steam_initialised) X(steam_stats_ready) X(steam_current_game_language) X(steam_get_achievement)      \
    X(steam_set_achievement) X(joystick_exists) X(joystick_xpos) X(joystick_ypos) X(joystick_zpos)          \
    X(joystick_rpos) X(joystick_upos) X(joystick_vpos) X(joystick_check_button) X(keyboard_key_press)       \
    X(keyboard_key_release) X(display_mouse_get_x) X(display_mouse_get_y) X(display_mouse_set)              \
    X(event_perform)

// Built-ins of the shared searching, drawing, shadow and speech scripts.
#define QVL_TEXTS_BUILTINS(X)                                                                             \
    X(collision_line) X(ds_priority_create) X(ds_priority_add) X(ds_priority_delete_min)                  \
    X(ds_priority_destroy) X(distance_to_point) X(position_meeting) X(merge_colour) X(draw_triangle_colour) \
    X(sin) X(cos) X(draw_primitive_begin_texture) X(draw_vertex_texture) X(draw_primitive_end)             \
    X(draw_primitive_begin) X(draw_vertex) X(sprite_get_texture) X(sprite_get_bbox_left)                   \
    X(sprite_get_bbox_top) X(sprite_get_bbox_right) X(sprite_get_bbox_bottom) X(point_distance)            \
    X(point_direction) X(lengthdir_x) X(lengthdir_y) X(string_width) X(distance_to_object) X(sprite_exists)

// Built-ins of the player character.
#define QVL_PLAYER_BUILTINS(X)                                                                              \
    X(degtorad) X(lerp) X(physics_apply_local_force) X(physics_apply_local_impulse) X(physics_test_overlap)  \
    X(audio_stop_sound) X(mp_potential_settings) X(mp_potential_step) X(instance_nearest) X(object_get_name) \
    X(mouse_clear) X(draw_self)

#define QVL_ALL_BUILTINS(X) QVL_BUILTINS(X) QVL_LATER_BUILTINS(X) QVL_CONTROLLER_BUILTINS(X) \
    QVL_PAUSE_BUILTINS(X) QVL_STEAM_BUILTINS(X) QVL_TEXTS_BUILTINS(X) \
    QVL_PLAYER_BUILTINS(X)

// The built-in variables the code reads and writes.
#define QVL_BUILTIN_VARIABLES(X)                                                                         \
    X(alarm) X(room_width) X(room_height) X(application_surface) X(debug_mode) X(x) X(y) X(id) X(depth) \
    X(room) X(view_xview) X(view_yview) X(view_wview) X(view_hview) X(mouse_x) X(mouse_y) X(image_index) X(visible) X(sprite_index) X(image_single) X(cursor_sprite) \
    X(keyboard_lastkey) X(keyboard_lastchar) X(phy_speed) X(phy_position_x) X(phy_position_y) X(fps) X(fps_real) \
    X(phy_rotation) X(phy_active) X(direction) X(speed) X(path_index) X(path_position) X(image_speed)   \
    X(image_number) X(object_index) X(image_angle) X(sprite_xoffset) X(sprite_yoffset)

namespace qvl {

namespace slot {
#define QVL_DECLARE_SLOT(name) extern FunctionSlot name;
QVL_ALL_BUILTINS(QVL_DECLARE_SLOT)
#undef QVL_DECLARE_SLOT
}  // namespace slot

// Built-in variables: self[b::alarm][0].
namespace b {
#define QVL_DECLARE_VARIABLE(name) extern VariableSlot name;
QVL_BUILTIN_VARIABLES(QVL_DECLARE_VARIABLE)
#undef QVL_DECLARE_VARIABLE
}  // namespace b

// Built-in functions: instance_create(s, x, y, obj_Steam).
namespace fn {
#define QVL_DECLARE_CALL(name)                                 \
    template <class... A>                                      \
    inline Value name(const Scope& s, const A&... a) {         \
        return Call(slot::name, s, a...);                      \
    }
QVL_ALL_BUILTINS(QVL_DECLARE_CALL)
#undef QVL_DECLARE_CALL
}  // namespace fn

// The slot lists of the compiled module (null-terminated).
FunctionSlot** BuiltinFunctionSlots();
VariableSlot** BuiltinVariableSlots();
int32_t BuiltinVariableCount();

}  // namespace qvl
