// The miscellaneous group's registration table. The order of the rows fixes the built-in indices
// that compiled code is bound to. Rows naming F_MiscPending wait for the service that implements
// them (events, external libraries, the debugger, global variables, dates, window, clipboard and
// process); each will name its own body then, in the same place.
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Main.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Function/Function_Misc_Builtins.h"

namespace {

// Binds the script names of the miscellaneous built-ins to their C++ bodies and argument counts. A
// constant table holds one row per built-in, and Misc_RegisterFunctions walks it from top to
// bottom, handing each row to the function registry. Since position decides the index, the table
// is the one place where names, bodies and order are settled together, and a compile-time count
// guards its length. Several rows may share one body, as those that name F_MiscPending do; each
// still takes up an index of its own.
struct MiscRow {
    const char* name;
    BuiltinFunctionPtr function;
    int32_t argc;  // -1 for any number
};

// Replace a body in place and leave the row where it is. A row inserted or removed in the middle
// shifts the index of each row after it: with one more row at the top, event_perform would move
// from position 1 to position 2, and compiled code bound to the old number would reach
// event_inherited instead. The names are what scripts spell, so they must stay as they are too.
// external_define and external_call take any number of arguments, while their numbered forms have
// fixed counts.
constexpr MiscRow kMiscRows[] = {
    {"event_inherited", F_EventInherited, 0},
    {"event_perform", F_EventPerform, 2},
    {"event_user", F_EventUser, 1},
    {"event_perform_object", F_EventPerformObject, 3},
    {"external_define", F_MiscPending, -1},
    {"external_call", F_ExternalCall, -1},
    {"external_free", F_MiscPending, 1},
    {"external_define0", F_MiscPending, 3},
    {"external_call0", F_MiscPending, 1},
    {"external_define1", F_MiscPending, 4},
    {"external_call1", F_MiscPending, 2},
    {"external_define2", F_MiscPending, 5},
    {"external_call2", F_MiscPending, 3},
    {"external_define3", F_MiscPending, 6},
    {"external_call3", F_MiscPending, 4},
    {"external_define4", F_MiscPending, 7},
    {"external_call4", F_MiscPending, 5},
    {"external_define5", F_MiscPending, 3},
    {"external_call5", F_MiscPending, 6},
    {"external_define6", F_MiscPending, 3},
    {"external_call6", F_MiscPending, 7},
    {"external_define7", F_MiscPending, 3},
    {"external_call7", F_MiscPending, 8},
    {"external_define8", F_MiscPending, 3},
    {"external_call8", F_MiscPending, 9},
    {"window_handle", F_MiscPending, 0},
    {"window_device", F_MiscPending, 0},
    {"show_debug_message", F_ShowDebugMessage, 1},
    {"show_debug_overlay", F_MiscPending, 1},
    {"debug_event", F_MiscPending, 1},
    {"debug_get_callstack", F_DebugGetCallstack, 0},
    {"set_program_priority", F_MiscPending, 1},
    {"set_application_title", F_MiscPending, 1},
    {"alarm_set", F_AlarmSet, 2},
    {"alarm_get", F_AlarmGet, 1},
    {"variable_global_exists", F_VariableGlobalExists, 1},
    {"variable_global_get", F_MiscPending, 1},
    {"variable_global_set", F_MiscPending, 2},
    {"variable_instance_exists", F_MiscPending, 2},
    {"variable_instance_get", F_VariableInstanceGet, 2},
    {"variable_instance_set", F_VariableInstanceSet, 3},
    {"variable_instance_get_names", F_VariableInstanceGetNames, 1},
    {"clipboard_has_text", F_MiscPending, 0},
    {"clipboard_set_text", F_MiscPending, 1},
    {"clipboard_get_text", F_MiscPending, 0},
    {"date_current_datetime", F_MiscPending, 0},
    {"date_current_date", F_MiscPending, 0},
    {"date_current_time", F_MiscPending, 0},
    {"date_create_datetime", F_MiscPending, 6},
    {"date_create_date", F_MiscPending, 3},
    {"date_create_time", F_MiscPending, 3},
    {"date_valid_datetime", F_MiscPending, 6},
    {"date_valid_date", F_MiscPending, 3},
    {"date_valid_time", F_MiscPending, 3},
    {"date_inc_year", F_MiscPending, 2},
    {"date_inc_month", F_MiscPending, 2},
    {"date_inc_week", F_MiscPending, 2},
    {"date_inc_day", F_MiscPending, 2},
    {"date_inc_hour", F_MiscPending, 2},
    {"date_inc_minute", F_MiscPending, 2},
    {"date_inc_second", F_MiscPending, 2},
    {"date_get_year", F_MiscPending, 1},
    {"date_get_month", F_MiscPending, 1},
    {"date_get_week", F_DateGetWeek, 1},
    {"date_get_day", F_MiscPending, 1},
    {"date_get_hour", F_MiscPending, 1},
    {"date_get_minute", F_MiscPending, 1},
    {"date_get_second", F_MiscPending, 1},
    {"date_get_weekday", F_MiscPending, 1},
    {"date_get_day_of_year", F_MiscPending, 1},
    {"date_get_hour_of_year", F_MiscPending, 1},
    {"date_get_minute_of_year", F_MiscPending, 1},
    {"date_get_second_of_year", F_MiscPending, 1},
    {"date_year_span", F_MiscPending, 2},
    {"date_month_span", F_MiscPending, 2},
    {"date_week_span", F_MiscPending, 2},
    {"date_day_span", F_MiscPending, 2},
    {"date_hour_span", F_MiscPending, 2},
    {"date_minute_span", F_MiscPending, 2},
    {"date_second_span", F_MiscPending, 2},
    {"date_compare_datetime", F_MiscPending, 2},
    {"date_compare_date", F_MiscPending, 2},
    {"date_compare_time", F_MiscPending, 2},
    {"date_date_of", F_MiscPending, 1},
    {"date_time_of", F_MiscPending, 1},
    {"date_datetime_string", F_MiscPending, 1},
    {"date_date_string", F_MiscPending, 1},
    {"date_time_string", F_MiscPending, 1},
    {"date_days_in_month", F_MiscPending, 1},
    {"date_days_in_year", F_MiscPending, 1},
    {"date_leap_year", F_DateLeapYear, 1},
    {"date_is_today", F_DateIsToday, 1},
    {"date_set_timezone", F_DateSetTimezone, 1},
    {"date_get_timezone", F_DateGetTimezone, 0},
    {"game_set_speed", F_GameSetSpeed, 2},
    {"game_get_speed", F_GameGetSpeed, 1},
};
// Stops the build when a row is dropped or added by accident. It checks the length alone: two rows
// that have swapped places still pass, although their indices have changed.
static_assert(sizeof kMiscRows / sizeof kMiscRows[0] == 96, "the miscellaneous group has 96 built-ins");

}  // namespace

// Runs through the rows in table order, because the registry is filled by one call per row and the
// sequence of calls is what gives the indices. Calling it at a different point among the other
// groups, or twice, would change which numbers the built-ins get, so its place in the start-up
// sequence matters as much as the row order.
void Misc_RegisterFunctions() {
    for (const MiscRow& row : kMiscRows) Code_Function_Register(row.name, row.function, row.argc, 0);
}
