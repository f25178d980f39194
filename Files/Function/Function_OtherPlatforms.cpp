// Built-ins of other platforms: Windows 8 store apps and local push notifications. They are
// registered so that games calling them still run; here they do nothing.
#include "Files/Base/Console.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Platform.h"

namespace {

// Keeps games written for other systems running by giving their calls a harmless answer. The two
// registration functions at the end add tables of script names that share three small bodies, so a
// script finds the names and argument counts it expects. The bodies read none of their arguments;
// they write a fixed number, and two of them also print a line on the main console. That line
// comes out on each call, so a call made every step prints every step.
void Win8Unsupported(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_MakeReal(result, 0.0);
    Console_Main().Output("Windows8 functionality not supported\n");
}

// Answers 0 after the console line, for the request to post a notification.
void PushLocalNotification(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_MakeReal(result, 0.0);
    Console_Main().Output("Push notification functionality not supported on this platform\n");
}

// Answers -1 without printing. The two query built-ins and the cancel built-in share it, so a
// script that asks for the first notification and compares with -1 sees at once that there is
// none.
void PushNoNotification(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_MakeReal(result, -1.0);
}

}  // namespace

// The whole table shares one body, so the queries get 0 as well:
// win8_device_touchscreen_available, for example, reads as false. A row still needs its own
// argument count, from 0 up to 8 here.
void Win8_RegisterFunctions() {
    static const BuiltinRow kRows[] = {
        {"win8_livetile_tile_notification", Win8Unsupported, 4},
        {"win8_livetile_tile_clear", Win8Unsupported, 0},
        {"win8_livetile_badge_notification", Win8Unsupported, 1},
        {"win8_livetile_badge_clear", Win8Unsupported, 0},
        {"win8_livetile_queue_enable", Win8Unsupported, 1},
        {"win8_appbar_enable", Win8Unsupported, 1},
        {"win8_appbar_add_element", Win8Unsupported, 6},
        {"win8_appbar_remove_element", Win8Unsupported, 1},
        {"win8_share_image", Win8Unsupported, 3},
        {"win8_share_screenshot", Win8Unsupported, 2},
        {"win8_share_file", Win8Unsupported, 3},
        {"win8_share_url", Win8Unsupported, 3},
        {"win8_share_text", Win8Unsupported, 3},
        {"win8_settingscharm_add_entry", Win8Unsupported, 2},
        {"win8_settingscharm_add_html_entry", Win8Unsupported, 3},
        {"win8_settingscharm_add_xaml_entry", Win8Unsupported, 4},
        {"win8_settingscharm_set_xaml_property", Win8Unsupported, 4},
        {"win8_settingscharm_get_xaml_property", Win8Unsupported, 3},
        {"win8_settingscharm_remove_entry", Win8Unsupported, 1},
        {"win8_search_enable", Win8Unsupported, 1},
        {"win8_search_disable", Win8Unsupported, 0},
        {"win8_search_add_suggestions", Win8Unsupported, 1},
        {"win8_device_touchscreen_available", Win8Unsupported, 0},
        {"win8_secondarytile_pin", Win8Unsupported, 8},
        {"win8_secondarytile_delete", Win8Unsupported, 1},
        {"win8_secondarytile_badge_notification", Win8Unsupported, 2},
        {"win8_livetile_notification_begin", Win8Unsupported, 1},
        {"win8_livetile_notification_secondary_begin", Win8Unsupported, 2},
        {"win8_livetile_notification_expiry", Win8Unsupported, 1},
        {"win8_livetile_notification_tag", Win8Unsupported, 1},
        {"win8_livetile_notification_text_add", Win8Unsupported, 1},
        {"win8_livetile_notification_image_add", Win8Unsupported, 1},
        {"win8_livetile_notification_end", Win8Unsupported, 0},
    };
    Code_Function_RegisterRows(kRows, 0);
}

void Push_RegisterFunctions() {
    // Written before the rows are added, so the start-up log shows that this step was reached.
    Console_StartUp().Output("InitPushFunctions...");
    static const BuiltinRow kRows[] = {
        {"push_local_notification", PushLocalNotification, 4},
        {"push_get_first_local_notification", PushNoNotification, 1},
        {"push_get_next_local_notification", PushNoNotification, 1},
        {"push_cancel_local_notification", PushNoNotification, 1},
    };
    Code_Function_RegisterRows(kRows, 0);
}
