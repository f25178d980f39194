// The motion, instance and room group, the interaction group and the resource group: every name
// and argument count in registration order, index by index, for this game's data file (current
// header, old data format), and every row answering with a routine of its own.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Base/Common.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_Interaction_Builtins.h"
#include "Files/Runner/Runner_FunctionGroups.h"
#include "tests/function/Function_TestSupport.h"

using namespace fntest;

namespace {

using Expected = ExpectedRow;

// Compares the registered built-ins with tables written out by hand. A test empties the function
// table, registers one group and walks both lists side by side, so a row that is missing, added,
// moved or given another argument count fails. The position in a table is part of what is tested:
// move_random must be row 0 and place_free row 1, and a row inserted between them would shift all
// the later ones. Do not sort or regroup the rows. The last test registers two groups under the
// new data format and looks names up instead of comparing rows.
const Expected kGame[] = {
    {"move_random", 2}, {"place_free", 2}, {"place_empty", 2}, {"place_meeting", 3}, {"place_snapped", 2},
    {"move_snap", 2}, {"move_towards_point", 3}, {"move_contact", 1}, {"move_contact_solid", 2},
    {"move_contact_all", 2}, {"move_outside_solid", 2}, {"move_outside_all", 2}, {"move_bounce", 1},
    {"move_bounce_solid", 1}, {"move_bounce_all", 1}, {"move_wrap", 3}, {"motion_set", 2}, {"motion_add", 2},
    {"distance_to_point", 2}, {"distance_to_object", 1}, {"path_start", 4}, {"path_end", 0},
    {"mp_linear_step", 4}, {"mp_linear_path", 5}, {"mp_linear_step_object", 4}, {"mp_linear_path_object", 5},
    {"mp_potential_settings", 4}, {"mp_potential_step", 4}, {"mp_potential_path", 6},
    {"mp_potential_step_object", 4}, {"mp_potential_path_object", 6}, {"mp_grid_create", 6},
    {"mp_grid_destroy", 1}, {"mp_grid_clear_all", 1}, {"mp_grid_clear_cell", 3}, {"mp_grid_clear_rectangle", 5},
    {"mp_grid_add_cell", 3}, {"mp_grid_get_cell", 3}, {"mp_grid_add_rectangle", 5},
    {"mp_grid_add_instances", 3}, {"mp_grid_path", 7}, {"mp_grid_draw", 1}, {"mp_grid_to_ds_grid", 2},
    {"collision_point", 5}, {"collision_rectangle", 7}, {"collision_circle", 6}, {"collision_ellipse", 7},
    {"collision_line", 7}, {"instance_find", 2}, {"instance_exists", 1}, {"instance_number", 1},
    {"instance_position", 3}, {"instance_nearest", 3}, {"instance_furthest", 3}, {"instance_place", 3},
    {"instance_create", 3}, {"instance_create_depth", 4}, {"instance_create_layer", 4}, {"instance_copy", 1},
    {"instance_change", 2}, {"instance_destroy", -1}, {"instance_sprite", 1}, {"position_empty", 2},
    {"position_meeting", 3}, {"position_destroy", 2}, {"position_change", 4}, {"instance_id_get", 1},
    {"instance_deactivate_all", 1}, {"instance_deactivate_object", 1}, {"instance_deactivate_region", 6},
    {"instance_activate_all", 0}, {"instance_activate_object", 1}, {"instance_activate_region", 5},
    {"instance_deactivate_region_special", 8}, {"room_goto", 1}, {"room_goto_previous", 0},
    {"room_goto_next", 0}, {"room_previous", 1}, {"room_next", 1}, {"room_restart", 0}, {"game_end", 0},
    {"game_restart", 0}, {"game_load", 1}, {"game_save", 1}, {"game_save_buffer", 1}, {"game_load_buffer", 1},
    {"transition_define", 2}, {"transition_exists", 1}, {"sleep", 1}, {"point_in_rectangle", 6},
    {"point_in_triangle", 8}, {"point_in_circle", 5}, {"rectangle_in_rectangle", 8},
    {"rectangle_in_triangle", 10}, {"rectangle_in_circle", 7},
};

// The joystick rows, from joystick_exists to joystick_pov, belong to the old data format; under
// the new one joystick_exists is not registered, so this table fits only while the old format is
// set. Names are compared as spelled, including the capitals of F_GPIO_Set_Function. An async
// variant is a row of its own and takes as many arguments as its plain form: get_string and
// get_string_async both take 2.
const Expected kInteraction[] = {
    {"splash_set_caption", 1}, {"splash_set_fullscreen", 1}, {"splash_set_border", 1}, {"splash_set_size", 2},
    {"splash_set_adapt", 1}, {"splash_set_top", 1}, {"splash_set_color", 1}, {"splash_set_main", 1},
    {"splash_set_scale", 1}, {"splash_set_cursor", 1}, {"splash_set_interrupt", 1}, {"splash_set_stop_key", 1},
    {"splash_set_stop_mouse", 1}, {"splash_show_video", 2}, {"splash_show_image", 2}, {"splash_show_text", 2},
    {"show_image", 3}, {"show_video", 3}, {"show_text", 4}, {"show_message", 1}, {"show_question", 1},
    {"show_message_async", 1}, {"show_question_async", 1}, {"show_error", 2}, {"show_info", 0},
    {"load_info", 1}, {"highscore_show", 1}, {"highscore_set_background", 1}, {"highscore_set_border", 1},
    {"highscore_set_font", 3}, {"highscore_set_strings", 3}, {"highscore_set_colors", 3},
    {"highscore_show_ext", 7}, {"highscore_clear", 0}, {"highscore_add", 2}, {"highscore_add_current", 0},
    {"highscore_value", 1}, {"highscore_name", 1}, {"draw_highscore", 4}, {"show_message_ext", 4},
    {"message_background", 1}, {"message_button", 1}, {"message_alpha", 1}, {"message_text_font", 4},
    {"message_button_font", 4}, {"message_input_font", 4}, {"message_mouse_color", 1},
    {"message_input_color", 1}, {"message_position", 2}, {"message_size", 2}, {"message_caption", 2},
    {"show_menu", 2}, {"show_menu_pos", 4}, {"get_integer", 2}, {"get_integer_async", 2}, {"get_string", 2},
    {"get_string_async", 2}, {"get_login_async", 2}, {"get_color", 1}, {"get_open_filename", 2},
    {"get_save_filename", 2}, {"get_open_filename_ext", 4}, {"get_save_filename_ext", 4}, {"get_directory", 1},
    {"get_directory_alt", 2}, {"keyboard_get_numlock", 0}, {"keyboard_set_numlock", 1},
    {"keyboard_key_press", 1}, {"keyboard_key_release", 1}, {"keyboard_set_map", 2}, {"keyboard_get_map", 1},
    {"keyboard_unset_map", 0}, {"keyboard_check", 1}, {"keyboard_check_pressed", 1},
    {"keyboard_check_released", 1}, {"keyboard_check_direct", 1}, {"mouse_check_button", 1},
    {"mouse_check_button_pressed", 1}, {"mouse_check_button_released", 1}, {"mouse_wheel_up", 0},
    {"mouse_wheel_down", 0}, {"joystick_exists", 1}, {"joystick_direction", 1}, {"joystick_name", 1},
    {"joystick_axes", 1}, {"joystick_buttons", 1}, {"joystick_has_pov", 1}, {"joystick_check_button", 2},
    {"joystick_xpos", 1}, {"joystick_ypos", 1}, {"joystick_zpos", 1}, {"joystick_rpos", 1},
    {"joystick_upos", 1}, {"joystick_vpos", 1}, {"joystick_pov", 1}, {"keyboard_clear", 1}, {"mouse_clear", 1},
    {"io_clear", 0}, {"io_handle", 0}, {"device_mouse_dbclick_enable", 0}, {"keyboard_wait", 0},
    {"mouse_wait", 0}, {"browser_input_capture", 1}, {"gpio_set", 2}, {"gpio_clear", 1}, {"gpio_get", 1},
    {"gpio_set_mode", 2}, {"F_GPIO_Set_Function", 2},
};

// Several built-ins appear under two names, such as sprite_name and sprite_get_name, or the color
// and colour spellings, and both rows must stay. Similar names need not take the same number of
// arguments: sprite_add takes 6 and sprite_replace 7, sprite_create_from_screen 8 and
// sprite_add_from_screen 7. The -1 of script_execute is no real count but a marker, as for
// instance_destroy in the game table. The rows room_set_view, object_get_depth and
// object_set_depth exist in the old format and drop out in the new one.
const Expected kResource[] = {
    {"sprite_name", 1}, {"sprite_get_name", 1}, {"sprite_exists", 1}, {"sprite_get_number", 1},
    {"sprite_get_width", 1}, {"sprite_get_height", 1}, {"sprite_get_transparent", 1}, {"sprite_get_smooth", 1},
    {"sprite_get_preload", 1}, {"sprite_get_precise", 1}, {"sprite_get_xoffset", 1}, {"sprite_get_yoffset", 1},
    {"sprite_get_bbox_mode", 1}, {"sprite_get_bbox_left", 1}, {"sprite_get_bbox_right", 1},
    {"sprite_get_bbox_top", 1}, {"sprite_get_bbox_bottom", 1}, {"sprite_collision_mask", 9},
    {"sprite_set_cache_size", 2}, {"sprite_set_cache_size_ext", 3}, {"font_set_cache_size", 2},
    {"sprite_get_tpe", 2}, {"sprite_set_offset", 3}, {"sprite_set_bbox_mode", 2}, {"sprite_set_bbox", 5},
    {"sprite_set_precise", 2}, {"sprite_set_alpha_from_sprite", 2}, {"sprite_add", 6},
    {"sprite_create_from_screen", 8}, {"sprite_add_from_screen", 7}, {"sprite_create_from_surface", 9},
    {"sprite_add_from_surface", 8}, {"sprite_replace", 7}, {"sprite_add_sprite", 1},
    {"sprite_replace_sprite", 2}, {"sprite_save_strip", 2}, {"sprite_delete", 1}, {"sprite_duplicate", 1},
    {"sprite_assign", 2}, {"sprite_merge", 2}, {"sprite_save", 3}, {"sprite_prefetch", 1},
    {"sprite_prefetch_multi", 1}, {"sprite_flush", 1}, {"sprite_flush_multi", 1}, {"background_name", 1},
    {"background_get_name", 1}, {"background_exists", 1}, {"background_get_width", 1},
    {"background_get_height", 1}, {"background_get_transparent", 1}, {"background_get_smooth", 1},
    {"background_get_preload", 1}, {"background_set_alpha_from_background", 2}, {"background_create_color", 3},
    {"background_create_colour", 3}, {"background_replace", 4}, {"background_create_from_screen", 6},
    {"background_create_from_surface", 7}, {"background_create_gradient", 5}, {"background_add", 3},
    {"background_add_background", 1}, {"background_replace_background", 2}, {"background_delete", 1},
    {"background_duplicate", 1}, {"background_assign", 2}, {"background_save", 2}, {"background_prefetch", 1},
    {"background_flush", 1}, {"background_prefetch_multi", 1}, {"background_flush_multi", 1}, {"sound_name", 1},
    {"sound_get_name", 1}, {"sound_exists", 1}, {"sound_get_kind", 1}, {"sound_get_preload", 1},
    {"sound_discard", 1}, {"sound_restore", 1}, {"sound_add", 3}, {"sound_replace", 4}, {"sound_delete", 1},
    {"audio_delete", 1}, {"font_name", 1}, {"font_get_name", 1}, {"font_exists", 1}, {"font_get_fontname", 1},
    {"font_get_size", 1}, {"font_get_bold", 1}, {"font_get_italic", 1}, {"font_get_first", 1},
    {"font_get_last", 1}, {"font_add", 6}, {"font_add_sprite", 4}, {"font_add_sprite_ext", 4},
    {"font_replace_sprite", 5}, {"font_replace_sprite_ext", 5}, {"font_delete", 1},
    {"font_set_dynamic_texture_size", 1}, {"font_get_dynamic_texture_size", 0}, {"script_name", 1},
    {"script_get_name", 1}, {"script_exists", 1}, {"script_get_text", 1}, {"script_execute", -1},
    {"path_name", 1}, {"path_get_name", 1}, {"path_exists", 1}, {"path_get_length", 1}, {"path_get_time", 2},
    {"path_get_kind", 1}, {"path_get_closed", 1}, {"path_get_precision", 1}, {"path_get_number", 1},
    {"path_get_point_x", 2}, {"path_get_point_y", 2}, {"path_get_point_speed", 2}, {"path_get_x", 2},
    {"path_get_y", 2}, {"path_get_speed", 2}, {"path_set_kind", 2}, {"path_set_closed", 2},
    {"path_set_precision", 2}, {"path_add", 0}, {"path_duplicate", 1}, {"path_assign", 2}, {"path_append", 2},
    {"path_delete", 1}, {"path_add_point", 4}, {"path_insert_point", 5}, {"path_change_point", 5},
    {"path_delete_point", 2}, {"path_clear_points", 1}, {"path_reverse", 1}, {"path_mirror", 1},
    {"path_flip", 1}, {"path_rotate", 2}, {"path_rescale", 3}, {"path_shift", 3}, {"timeline_name", 1},
    {"timeline_get_name", 1}, {"timeline_exists", 1}, {"timeline_add", 0}, {"timeline_delete", 1},
    {"timeline_moment_clear", 2}, {"timeline_clear", 1}, {"timeline_moment_add", 3},
    {"timeline_moment_add_script", 3}, {"timeline_size", 1}, {"timeline_max_moment", 1}, {"object_name", 1},
    {"object_get_name", 1}, {"object_exists", 1}, {"object_get_sprite", 1}, {"object_get_solid", 1},
    {"object_get_visible", 1}, {"object_get_depth", 1}, {"object_set_depth", 2}, {"object_get_persistent", 1},
    {"object_get_mask", 1}, {"object_get_parent", 1}, {"object_get_physics", 1}, {"object_is_ancestor", 2},
    {"object_set_sprite", 2}, {"object_set_solid", 2}, {"object_set_visible", 2}, {"object_set_persistent", 2},
    {"object_set_mask", 2}, {"object_set_parent", 2}, {"object_set_collisions", 2}, {"object_add", 0},
    {"object_delete", 1}, {"object_event_clear", 3}, {"object_event_add", 4}, {"room_name", 1},
    {"room_get_name", 1}, {"room_exists", 1}, {"room_set_width", 2}, {"room_set_height", 2},
    {"room_set_caption", 2}, {"room_set_persistent", 2}, {"room_set_code", 2}, {"room_set_background_color", 3},
    {"room_set_background_colour", 3}, {"room_set_background", 12}, {"room_set_view", 16},
    {"room_set_view_enabled", 2}, {"room_add", 0}, {"room_duplicate", 1}, {"room_assign", 2},
    {"room_instance_add", 4}, {"room_instance_clear", 1}, {"room_tile_add", 9}, {"room_tile_add_ext", 12},
    {"room_tile_clear", 1}, {"asset_get_index", 1}, {"asset_get_type", 1},
};

// Fixture for tests that register groups themselves. They change the function table of the whole
// process, so it is emptied before registering and again at the end.
class GroupRegistration : public LibraryTest {
protected:
    // Registers the group alone in an empty table and compares it row by row; the next fixture
    // that needs the whole table registers it again.
    void Check(FunctionGroup group, const Expected* expected, size_t count) {
        // Rows left from an earlier registration would push the group away from index 0 and every
        // comparison after that would be off.
        Code_Function_Clear();
        // The data format set at this moment decides which rows are registered, so a change of
        // format has to come before this call.
        FunctionGroup_Register(group);
        // The table arrives as a plain pointer that no longer knows its length, so the count has
        // to travel with it.
        ExpectRowsInOrder(expected, count);
    }
    // Runs after a failed test too, so a table holding a single group is not left for the next
    // fixture to mistake for the full one.
    ~GroupRegistration() override { Code_Function_Clear(); }
};


}  // namespace

TEST_F(GroupRegistration, GameGroupInOrder) {
    // The division gives the number of rows, and it works because kGame is an array here; inside
    // Check the same expression would measure a pointer.
    Check(FunctionGroup::Game, kGame, sizeof kGame / sizeof kGame[0]);
    // Guards the table itself. If a row were dropped from both the registration and kGame, the
    // comparison above would still pass, but this count would not. Adding a game built-in
    // therefore means changing the row list and this number together.
    EXPECT_EQ(sizeof kGame / sizeof kGame[0], 95u);
}

TEST_F(GroupRegistration, InteractionGroupInOrderWithTheJoysticksOfTheOldFormat) {
    // The format is left as the fixture has it, the old one, so the joystick rows are expected in
    // their places between the mouse wheel and keyboard_clear.
    Check(FunctionGroup::Interaction, kInteraction, sizeof kInteraction / sizeof kInteraction[0]);
}

TEST_F(GroupRegistration, ResourceGroupInOrder) {
    // This too relies on the old format: with the new one the comparison would fail at the first
    // row that is swapped.
    Check(FunctionGroup::Resource, kResource, sizeof kResource / sizeof kResource[0]);
}

TEST_F(GroupRegistration, TheNewFormatSwapsItsRows) {
    // Must come before the groups are registered, since their rows are chosen then and not at
    // lookup.
    Game_SetNewFormat(true);
    // Without this, old-format rows still in the table could be found and make the names expected
    // to be gone look registered.
    Code_Function_Clear();
    FunctionGroup_Register(FunctionGroup::Resource);
    // Both groups share one table because the cases mix them: the joystick name comes from this
    // group, the sprite, room and object names from the one above. Lookup goes by name, so their
    // order does not matter.
    FunctionGroup_Register(FunctionGroup::Interaction);
    struct Case {
        const char* name;
        bool registered;
    };
    // True marks a name the new format brings, false one it takes away. For example,
    // room_set_viewport is found while room_set_view is not, and the two object depth built-ins
    // are gone without a replacement in this list.
    for (const Case& c : {Case{"sprite_set_speed", true}, Case{"sprite_get_speed_type", true},
                          Case{"room_set_viewport", true}, Case{"room_get_viewport", true},
                          Case{"room_get_camera", true}, Case{"room_set_camera", true}, Case{"room_set_view", false},
                          Case{"object_get_depth", false}, Case{"object_set_depth", false},
                          Case{"joystick_exists", false}}) {
        // Receives the index of the row; the test looks only at whether the name was found,
        // because positions in the new format are not checked here.
        int32_t id = -1;
        EXPECT_EQ(Code_Function_Find(c.name, &id), c.registered) << c.name;
    }
    // The format is global and the destructor clears the table alone, so it is put back by hand.
    // The checks above use EXPECT, which carries on after a failure; an ASSERT would return early,
    // skip this line and leave later tests with the wrong rows.
    Game_SetNewFormat(false);
}
