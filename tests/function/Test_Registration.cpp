/*
 * Checks the table of built-in functions that scripts call by name, for a maths group and a group
 * of miscellaneous functions. Two static tables hold the expected names and argument counts. The
 * first test empties the shared function table, registers the two groups and compares the rows one
 * after another, so a built-in that is renamed, dropped or moved shows up as a mismatch. The
 * second test fetches function pointers by name and checks which names lead to the same routine.
 * The function table is global, so the first test leaves it holding the two groups alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Main.h"
#include "tests/function/Function_TestSupport.h"

using namespace fntest;

namespace {

using Expected = ExpectedRow;

// Every built-in of the two groups with its argument count, in registration order.
const Expected kMath[] = {
    {"is_bool", 1}, {"is_real", 1}, {"is_string", 1}, {"is_array", 1}, {"is_undefined", 1}, {"is_int32", 1},
    {"is_int64", 1}, {"is_ptr", 1}, {"is_vec3", 1}, {"is_vec4", 1}, {"is_matrix", 1}, {"typeof", 1},
    {"array_length_1d", 1}, {"array_length_2d", 2}, {"array_height_2d", 1}, {"array_get", 2}, {"array_set", 3},
    {"array_set_pre", 3}, {"array_set_post", 3}, {"array_get_2D", 3}, {"array_set_2D", 4},
    {"array_set_2D_pre", 4}, {"array_set_2D_post", 4}, {"array_equals", 2}, {"array_create", -1},
    {"array_copy", 5}, {"random", 1}, {"random_range", 2}, {"irandom", 1}, {"irandom_range", 2},
    {"random_use_old_version", 1}, {"random_set_seed", 1}, {"random_get_seed", 0}, {"randomize", 0},
    {"randomise", 0}, {"abs", 1}, {"round", 1}, {"floor", 1}, {"ceil", 1}, {"sign", 1}, {"frac", 1},
    {"sqrt", 1}, {"sqr", 1}, {"exp", 1}, {"ln", 1}, {"log2", 1}, {"log10", 1}, {"sin", 1}, {"cos", 1},
    {"tan", 1}, {"arcsin", 1}, {"arccos", 1}, {"arctan", 1}, {"arctan2", 2}, {"dsin", 1}, {"dcos", 1},
    {"dtan", 1}, {"darcsin", 1}, {"darccos", 1}, {"darctan", 1}, {"darctan2", 2}, {"degtorad", 1},
    {"radtodeg", 1}, {"power", 2}, {"logn", 2}, {"min", -1}, {"max", -1}, {"min3", 3}, {"max3", 3},
    {"mean", -1}, {"median", -1}, {"choose", -1}, {"clamp", 3}, {"lerp", 3}, {"real", 1}, {"string", 1},
    {"int64", 1}, {"ptr", 1}, {"string_format", 3}, {"chr", 1}, {"ansi_char", 1}, {"ord", 1},
    {"string_length", 1}, {"string_pos", 2}, {"string_copy", 3}, {"string_char_at", 2}, {"string_ord_at", 2},
    {"string_byte_length", 1}, {"string_byte_at", 2}, {"string_set_byte_at", 3}, {"string_delete", 3},
    {"string_insert", 3}, {"string_lower", 1}, {"string_upper", 1}, {"string_repeat", 2}, {"string_letters", 1},
    {"string_digits", 1}, {"string_lettersdigits", 1}, {"string_replace", 3}, {"string_replace_all", 3},
    {"string_count", 2}, {"string_hash_to_newline", 1}, {"point_distance", 4}, {"point_direction", 4},
    {"lengthdir_x", 2}, {"lengthdir_y", 2}, {"point_distance_3d", 6}, {"dot_product", 4},
    {"dot_product_normalised", 4}, {"dot_product_normalized", 4}, {"dot_product_3d", 6},
    {"dot_product_3d_normalised", 6}, {"dot_product_3d_normalized", 6}, {"math_set_epsilon", 1},
    {"math_get_epsilon", 0}, {"angle_difference", 2},
};

// A count of -1 stands for a varying number of arguments, as in external_define and external_call.
// The numbered external pairs follow a pattern that breaks midway: external_callN expects N + 1,
// so external_call8 has 9, whereas external_defineN expects N + 3 up to external_define4 with 7,
// and then a flat 3 from external_define5 on. Making those rows regular would no longer match what
// registration is checked against.
const Expected kMisc[] = {
    {"event_inherited", 0}, {"event_perform", 2}, {"event_user", 1}, {"event_perform_object", 3},
    {"external_define", -1}, {"external_call", -1}, {"external_free", 1}, {"external_define0", 3},
    {"external_call0", 1}, {"external_define1", 4}, {"external_call1", 2}, {"external_define2", 5},
    {"external_call2", 3}, {"external_define3", 6}, {"external_call3", 4}, {"external_define4", 7},
    {"external_call4", 5}, {"external_define5", 3}, {"external_call5", 6}, {"external_define6", 3},
    {"external_call6", 7}, {"external_define7", 3}, {"external_call7", 8}, {"external_define8", 3},
    {"external_call8", 9}, {"window_handle", 0}, {"window_device", 0}, {"show_debug_message", 1},
    {"show_debug_overlay", 1}, {"debug_event", 1}, {"debug_get_callstack", 0}, {"set_program_priority", 1},
    {"set_application_title", 1}, {"alarm_set", 2}, {"alarm_get", 1}, {"variable_global_exists", 1},
    {"variable_global_get", 1}, {"variable_global_set", 2}, {"variable_instance_exists", 2},
    {"variable_instance_get", 2}, {"variable_instance_set", 3}, {"variable_instance_get_names", 1},
    {"clipboard_has_text", 0}, {"clipboard_set_text", 1}, {"clipboard_get_text", 0},
    {"date_current_datetime", 0}, {"date_current_date", 0}, {"date_current_time", 0},
    {"date_create_datetime", 6}, {"date_create_date", 3}, {"date_create_time", 3}, {"date_valid_datetime", 6},
    {"date_valid_date", 3}, {"date_valid_time", 3}, {"date_inc_year", 2}, {"date_inc_month", 2},
    {"date_inc_week", 2}, {"date_inc_day", 2}, {"date_inc_hour", 2}, {"date_inc_minute", 2},
    {"date_inc_second", 2}, {"date_get_year", 1}, {"date_get_month", 1}, {"date_get_week", 1},
    {"date_get_day", 1}, {"date_get_hour", 1}, {"date_get_minute", 1}, {"date_get_second", 1},
    {"date_get_weekday", 1}, {"date_get_day_of_year", 1}, {"date_get_hour_of_year", 1},
    {"date_get_minute_of_year", 1}, {"date_get_second_of_year", 1}, {"date_year_span", 2},
    {"date_month_span", 2}, {"date_week_span", 2}, {"date_day_span", 2}, {"date_hour_span", 2},
    {"date_minute_span", 2}, {"date_second_span", 2}, {"date_compare_datetime", 2}, {"date_compare_date", 2},
    {"date_compare_time", 2}, {"date_date_of", 1}, {"date_time_of", 1}, {"date_datetime_string", 1},
    {"date_date_string", 1}, {"date_time_string", 1}, {"date_days_in_month", 1}, {"date_days_in_year", 1},
    {"date_leap_year", 1}, {"date_is_today", 1}, {"date_set_timezone", 1}, {"date_get_timezone", 0},
    {"game_set_speed", 2}, {"game_get_speed", 1},
};

// Adds nothing to LibraryTest; the derived name groups these tests in a suite of their own.
class Registration : public LibraryTest {};

// Turns the name into a table index with IndexOf and asks Code_Function_Get for the routine alone,
// passing null for the three outputs that are not needed. The pointer starts as null, so the
// result is defined even if the lookup writes nothing.
BuiltinFunctionPtr FunctionOf(const char* name) {
    BuiltinFunctionPtr function = nullptr;
    Code_Function_Get(IndexOf(name), nullptr, &function, nullptr, nullptr);
    return function;
}

}  // namespace

TEST_F(Registration, NamesAndArgumentCountsInOrder) {
    // The two groups alone, in an empty table; the next fixture that needs the whole table
    // registers it again.
    Code_Function_Clear();
    // The order of these two calls decides the row numbers: the miscellaneous rows are expected
    // right after the maths rows, as in the joined list below.
    Math_RegisterFunctions();
    Misc_RegisterFunctions();
    // The sizes are written out so that a row lost from an expected table stops the test here,
    // instead of quietly shortening what is compared.
    ASSERT_EQ(sizeof kMath / sizeof kMath[0], 116u);
    ASSERT_EQ(sizeof kMisc / sizeof kMisc[0], 96u);
    // One list of 116 + 96 = 212 rows also checks the seam between the groups: counted from 0,
    // angle_difference is row 115 and event_inherited must follow it as row 116.
    std::vector<Expected> all(std::begin(kMath), std::end(kMath));
    all.insert(all.end(), std::begin(kMisc), std::end(kMisc));
    ExpectRowsInOrder(all.data(), all.size());
}

// Names can share a routine and still differ in their registered argument count: min has -1 and
// min3 has 3, yet both lead to one function. The British and American spellings share theirs as
// well, so a change to such a routine affects both names.
TEST_F(Registration, SharedRoutines) {
    EXPECT_EQ(FunctionOf("min3"), FunctionOf("min"));
    EXPECT_EQ(FunctionOf("max3"), FunctionOf("max"));
    EXPECT_EQ(FunctionOf("randomise"), FunctionOf("randomize"));
    EXPECT_EQ(FunctionOf("dot_product_normalized"), FunctionOf("dot_product_normalised"));
    EXPECT_EQ(FunctionOf("dot_product_3d_normalized"), FunctionOf("dot_product_3d_normalised"));
    // Compared with the routine itself and not with a second name, which ties the lookup to a
    // known function.
    EXPECT_EQ(FunctionOf("debug_get_callstack"), &F_DebugGetCallstack);
    // Guards the equalities above: if each lookup gave the same pointer, or null, they would still
    // pass, but this line would fail.
    EXPECT_NE(FunctionOf("min"), FunctionOf("max"));
}
