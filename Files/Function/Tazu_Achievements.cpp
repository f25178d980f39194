// The generic achievement, leaderboard, challenge and cloud-saving built-ins that each platform
// maps onto its own service. This platform has none: the platform calls are empty, the service
// is never enabled, and what stays real is the argument checking, the fixed results, and the
// cloud event's map for a platform that answers.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/Steam/AchievementCache.h"
#include "Files/Support/LoadSave.h"

namespace {

// ---- the platform layer's calls: nothing on this platform ----
void Platform_PostAchievement(const char*, float) {}
void Platform_IncrementAchievement(const char*, float) {}
void Platform_PostScore(const char*, int32_t) {}
void Platform_AchievementEvent(const char*) {}
void Platform_ShowAchievement(double, double) {}
void Platform_CloudSave(const char*, int32_t, const char*) {}
void Platform_CloudSync(AsyncCompleteFn) {}

// The checks of the posting built-ins: exactly a name and a number. The result is 0 either way.
bool PostArgumentsOk(ScriptValue* result, int argc, ScriptValue* args) {
    // Written before the first check, so both early returns leave a defined 0 and the callers need
    // not set a result of their own.
    Value_MakeReal(result, 0.0);
    // The rows of the posting built-ins carry -1 where others carry a fixed count, so this is
    // where a wrong number of arguments is caught. It also has to come first: args[0] and args[1]
    // may be read only once argc is known to be 2.
    if (argc != 2) {
        Error_ShowAction("Illegal argument count", false);
        return false;
    }
    // After this test the callers may read args[0] with Value_StringText and args[1] as a number
    // without checking again.
    if (Value_Kind(&args[0]) != VALUE_STRING || !Value_IsNumeric(&args[1])) {
        Error_ShowAction("Illegal argument type", false);
        return false;
    }
    return true;
}

// Leaves the result untouched, unlike Tazu_Zero below, which writes a real 0. Choose between the
// two by whether the script is to receive a number.
TAZU_FN(Tazu_Nothing) {}
TAZU_FN(Tazu_Zero) { Value_MakeReal(result, 0.0); }

// Platform_RegisterBuiltins switches the flag off at start-up, so this answers 0 unless something
// enables the service afterwards.
TAZU_FN(Tazu_AchievementsAvailable) { Value_MakeReal(result, Achievements_IsEnabled() ? 1.0 : 0.0); }

TAZU_FN(Tazu_PostAchievement) {
    if (!PostArgumentsOk(result, argc, args)) return;
    // The service is tested after the arguments, so a script with a wrong call gets its error even
    // while the service is off.
    if (Achievements_IsEnabled()) Platform_PostAchievement(Value_StringText(&args[0]), Arg_Float(args, 1));
}

TAZU_FN(F_AchievementIncrement) {
    if (!PostArgumentsOk(result, argc, args)) return;
    if (Achievements_IsEnabled()) Platform_IncrementAchievement(Value_StringText(&args[0]), Arg_Float(args, 1));
}

TAZU_FN(Tazu_PostScore) {
    if (!PostArgumentsOk(result, argc, args)) return;
    // The score goes out as a 32-bit integer, while the two achievement built-ins pass their
    // number as a float.
    if (Achievements_IsEnabled()) Platform_PostScore(Value_StringText(&args[0]), Arg_Int32(args, 1));
}

// Unlike the posting built-ins this one neither tests Achievements_IsEnabled nor checks argc
// itself; its row fixes the count at 1. A null name is sent as empty text.
TAZU_FN(F_AchievementEvent) {
    Console_Main().Output("Calling F_Tazu_AchievementEvent\n");
    const char* name = Arg_String(args, 0);
    Platform_AchievementEvent(name ? name : "");
    Value_MakeReal(result, 0.0);
}

TAZU_FN(F_AchievementShow) { Platform_ShowAchievement(Arg_Real(args, 0), Arg_Real(args, 1)); }

TAZU_FN(Tazu_OF_AcceptChallenge) { Value_MakeString(result, ""); }

// The text and description checks of the two cloud saves; false when the call ends.
bool CloudArgumentsOk(ScriptValue* result, int argc, ScriptValue* args) {
    Value_MakeReal(result, 0.0);
    if (argc != 2) {
        Error_ShowAction("Illegal argument count", false);
        return false;
    }
    // Refuses only when neither argument is a string. One string is enough, and TextOrEmpty turns
    // the other argument into empty text: a call with ("a.sav", 5) goes on with an empty
    // description.
    if (Value_Kind(&args[0]) != VALUE_STRING && Value_Kind(&args[1]) != VALUE_STRING) {
        Error_ShowAction("Illegal argument type", false);
        return false;
    }
    return true;
}

// The kind is tested first because CloudArgumentsOk lets one non-string through, and
// Value_StringText is meant for strings.
const char* TextOrEmpty(ScriptValue* arg) { return Value_Kind(arg) == VALUE_STRING ? Value_StringText(arg) : ""; }

// Finds the file, reads it whole into memory and hands it to the platform with the description.
// Each failure returns early and leaves the 0 that CloudArgumentsOk wrote.
TAZU_FN(F_CloudFileSave) {
    if (!CloudArgumentsOk(result, argc, args)) return;
    const char* name = TextOrEmpty(&args[0]);
    std::string path;
    // The save area wins when both places hold the name. When neither does, path stays empty and
    // the test below reports it.
    if (LoadSave_SaveFileExists(name))
        path = save_path_resolve(name);
    else if (LoadSave_BundleFileExists(name))
        path = bundle_path_resolve(name);
    if (path.empty()) {
        Console_Main().Output("ERROR!!! :: Failed to open file: %s\n", name);
        return;
    }
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        Console_Main().Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return;
    }
    std::vector<char> contents;
    char chunk[4096];
    // Reads until fread gives 0, so the length need not be known beforehand: a file of 5,000 bytes
    // arrives as 4,096, then 904, then 0.
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, file)) > 0;) contents.insert(contents.end(), chunk, chunk + n);
    fclose(file);
    // The extra zero lets the contents be read as C text and gives an empty file a valid pointer.
    // It is not part of the length passed on: 5,000 bytes make a vector of 5,001, and 5,000 is
    // sent.
    contents.push_back(0);
    Platform_CloudSave(contents.data(), int32_t(contents.size() - 1), TextOrEmpty(&args[1]));
    // The number is no report of success, since Platform_CloudSave returns nothing that could be
    // tested.
    Value_MakeReal(result, Async_PeekNextId());
}

TAZU_FN(F_CloudStringSave) {
    if (!CloudArgumentsOk(result, argc, args)) return;
    const char* text = TextOrEmpty(&args[0]);
    // The length comes from strlen, so the text is sent without its terminator, as in the file
    // save.
    Platform_CloudSave(text, int32_t(strlen(text)), TextOrEmpty(&args[1]));
    Value_MakeReal(result, Async_PeekNextId());
}

TAZU_FN(F_CloudSynchronise) {
    // Cloud_OnComplete is handed over as the completion to run when an answer arrives. The empty
    // platform call drops it, so no event follows from here.
    Platform_CloudSync(Cloud_OnComplete);
    Value_MakeReal(result, Async_PeekNextId());
}

}  // namespace

// Turns an answer into the event's map. The data may hold two zero-ended texts, and the status
// decides what they mean: below 0 the first is the error, above 0 the first is the result, and at
// 0 the first is the description and the second the result. The data "ab", zero, "cd" with status
// 0 gives description "ab" and resultString "cd".
int32_t Cloud_OnComplete(HTTP_REQ_CONTEXT* request, void*, int32_t* map) {
    // The data as texts, with room for the two zero bytes that end them whatever came back.
    const int32_t length = request->data && request->length > 0 ? request->length : 0;
    // Two spare zeros keep both pointers inside the copy. Five bytes without a zero make first end
    // at index 5 and second start at index 6, the last byte, which reads as empty. With no data at
    // all, second is index 1 of 2.
    std::vector<char> copy(size_t(length) + 2, 0);
    if (length > 0) std::memcpy(copy.data(), request->data, size_t(length));
    const char* first = copy.data();
    const char* second = first + strnlen(first, size_t(length)) + 1;
    const int32_t status = request->status;
    // The texts are borrowed from copy, which therefore has to stay alive until the map has been
    // built. The count of 5 passed below must match the number of rows here.
    const DsMapPair pairs[] = {
        {"id", double(request->id), nullptr},
        {"status", double(status), nullptr},
        {"errorString", 0.0, status < 0 ? first : nullptr},
        {"resultString", 0.0, status > 0 ? first : status == 0 ? second : nullptr},
        {"description", 0.0, status == 0 ? first : nullptr},
    };
    *map = DsMap_CreateFromPairs(5, pairs);
    return kAsyncCloud;
}

// The third column is the argument count; -1 marks built-ins whose count is left open. The posting
// and cloud handlers then check argc themselves, while achievement_map_leaderboard accepts any
// count because its handler does nothing. Several names share Tazu_Nothing or Tazu_Zero, so a
// change to either handler reaches all of them.
void Tazu_RegisterAchievementFunctions() {
    static const TazuRow kRows[] = {
        {"achievement_login", Tazu_Nothing, 0, 0},
        {"achievement_logout", Tazu_Nothing, 0, 0},
        {"achievement_available", Tazu_AchievementsAvailable, 0, 0},
        {"achievement_login_status", Tazu_Zero, 0, 0},
        {"achievement_post", Tazu_PostAchievement, -1, 0},
        {"achievement_increment", F_AchievementIncrement, -1, 0},
        {"achievement_post_score", Tazu_PostScore, -1, 0},
        {"achievement_event", F_AchievementEvent, 1, 0},
        {"achievement_show", F_AchievementShow, 2, 0},
        {"achievement_show_achievements", Tazu_Nothing, 0, 0},
        {"achievement_show_leaderboards", Tazu_Nothing, 0, 0},
        {"achievement_load_friends", Tazu_Nothing, 0, 0},
        {"achievement_get_challenges", Tazu_Nothing, 0, 0},
        {"achievement_reset", Tazu_Nothing, 0, 0},
        {"achievement_get_pic", Tazu_Nothing, 1, 0},
        {"achievement_get_info", Tazu_Zero, 1, 0},
        {"achievement_load_leaderboard", Tazu_Zero, 4, 0},
        {"achievement_load_progress", Tazu_Zero, 0, 0},
        {"achievement_send_challenge", Tazu_Zero, 5, 0},
        {"achievement_show_challenge_notifications", Tazu_Nothing, 3, 0},
        {"achievement_map_achievement", Tazu_Nothing, 2, 0},
        {"achievement_map_leaderboard", Tazu_Nothing, -1, 0},
        {"openfeint_start", Tazu_Nothing, 0, 0},
        {"openfeint_send_challenge", Tazu_Nothing, 3, 0},
        {"openfeint_send_invite", Tazu_Nothing, 1, 0},
        {"openfeint_send_social", Tazu_Nothing, 3, 0},
        {"openfeint_set_url", Tazu_Nothing, 1, 0},
        {"openfeint_send_result", Tazu_Nothing, 2, 0},
        {"openfeint_accept_challenge", Tazu_OF_AcceptChallenge, 0, 0},
        {"cloud_file_save", F_CloudFileSave, -1, 1},
        {"cloud_string_save", F_CloudStringSave, -1, 1},
        {"cloud_synchronise", F_CloudSynchronise, 0, 1},
    };
    Tazu_RegisterRows(kRows);
}
