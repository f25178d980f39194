/*
 * Builds the script-visible Date: its prototype, its constructor with the static functions, and
 * the objects that new dates become. A date object's state is one number in the hidden member
 * "[[PrimitiveValue]]", written when it is made and read back to print the ISO text. JS_InitDate
 * has to run before dates are made, because it registers the prototype they are linked to. The
 * calendar work itself is left to the Date_ functions.
 */
#include "Files/Javascript/JS_DateObject.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Date.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Function.h"
#include "Files/Javascript/JS_Object.h"

namespace {

// fmod takes the sign of x, so hour -1, just before 1970, would stay -1; adding m turns it into
// 23.
double NonNegativeRemainder(double x, double m) {
    double r = std::fmod(x, m);
    if (r < 0) r += m;
    return r;
}

// A field for the ISO text: NaN and values beyond 32 bits print as 0.
int Field(double d) { return std::isfinite(d) && std::fabs(d) < 2147483648.0 ? int(d) : 0; }

}  // namespace

// The new object is handed over in result, and date only borrows it while its members are set.
void JS_Date_MakeObject(ScriptValue* result, double time) {
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
    TZObjectBase* date = result->obj;
    date->prototype = JS_BuiltinPrototype(kJSProtoDate);
    date->object_flags |= 1;
    date->class_name = "Date";
    JS_SetNumberMember(date, "[[PrimitiveValue]]", time);
}

// Picks the time by argument count: none takes the clock, one is a text to parse or a time in
// milliseconds, two or more are calendar parts read as UTC.
void JS_Date_Construct(ScriptValue* result, CInstance* callee, CInstance* other, int argc, ScriptValue* args) {
    double time;
    if (argc == 0) {
        time = double(std::time(nullptr)) * 1000.0;
    } else if (argc == 1) {
        // Only strings are parsed; other kinds are converted to a number and used directly as the
        // time.
        if (args[0].kind == VALUE_STRING) {
            ScriptValue parsed;
            Value_MakeUndefined(&parsed);
            Date_Parse(&parsed, callee, other, argc, args);
            time = parsed.real;
        } else {
            time = Arg_Real(args, 0);
        }
    } else {
        // The arguments are converted from left to right, which a script can observe when they are
        // objects.
        double year = Arg_Real(args, 0);
        const double month = Arg_Real(args, 1);
        // A missing date is 1, not 0, since 0 would mean the last day of the month before.
        const double date = argc > 2 ? Arg_Real(args, 2) : 1;
        const double hours = argc > 3 ? Arg_Real(args, 3) : 0;
        const double minutes = argc > 4 ? Arg_Real(args, 4) : 0;
        const double seconds = argc > 5 ? Arg_Real(args, 5) : 0;
        const double ms = argc > 6 ? Arg_Real(args, 6) : 0;
        // Years 0 to 99 mean 1900 to 1999, as in Date_UTC.
        if (!std::isnan(year) && year >= 0 && year <= 99) year += 1900;
        // Converting an argument may have raised an exception; the parts are then not used, and an
        // object with time 0 is still made.
        time = JS_ExceptionPending()
                   ? 0
                   : Date_TimeClip(Date_MakeDate(Date_MakeDay(year, month, date), Date_MakeTime(hours, minutes, seconds, ms)));
    }
    JS_Date_MakeObject(result, time);
}

// Date called without new: the arguments go through the constructor code, but the caller receives
// the date converted to a string, not the object.
void JS_Date_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    ScriptValue date;
    Value_MakeUndefined(&date);
    JS_Date_Construct(&date, self, other, argc, args);
    JS_ToString(result, &date);
}

void JS_Date_ToISOString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    // The hidden member marks a date: a null self or an object without it gets a RangeError, and
    // result is left untouched.
    ScriptValue* member = self ? JS_FindMember(reinterpret_cast<TZObjectBase*>(self), "[[PrimitiveValue]]") : nullptr;
    if (!member) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    const double t = member->real;
    char text[1024];
    // Months count from 0 in the arithmetic and from 1 in the text. The time fields round down
    // before the remainder is taken, so -1 prints as 1969-12-31T23:59:59.999Z.
    snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", Field(Date_YearFromTime(t)),
             Field(Date_MonthFromTime(t)) + 1, Field(Date_DateFromTime(t)),
             Field(NonNegativeRemainder(std::floor(t / 3600000.0), 24)),
             Field(NonNegativeRemainder(std::floor(t / 60000.0), 60)),
             Field(NonNegativeRemainder(std::floor(t / 1000.0), 60)), Field(NonNegativeRemainder(t, 1000)));
    Value_SetString(result, text);
}

void JS_InitDate() {
    // Done first, so the Date_ functions report failures with the same NaN that the conversions
    // make.
    Date_SetInvalidTime(JS_NaN());
    ScriptValue v;
    Value_MakeUndefined(&v);
    JS_NewPlainObject(&v, nullptr, nullptr, 0, nullptr);
    // Kept separately because v is reused below to hold the constructor's prototype property.
    TZObjectBase* prototype = v.obj;
    prototype->class_name = "Date";
    static const char* const kMethods[] = {
        "toString", "toDateString", "toTimeString", "toLocaleString", "toLocaleDateString", "toLocaleTimeString",
        "valueOf", "getTime", "getFullYear", "getUTCFullYear", "getMonth", "getUTCMonth", "getDate", "getUTCDate",
        "getDay", "getUTCDay", "getHours", "getUTCHours", "getMinutes", "getUTCMinutes", "getSeconds",
        "getUTCSeconds", "getMilliseconds", "getUTCMilliseconds", "getTimezoneOffset", "setTime",
        "setMilliseconds", "setUTCMilliseconds", "setSeconds", "setUTCSeconds", "setMinutes", "setUTCMinutes",
        "setHours", "setUTCHours", "setDate", "setUTCDate", "setMonth", "setUTCMonth", "setFullYear",
        "setUTCFullYear", "toUTCString", "toISOString", "toJSON",
    };
    for (const char* name : kMethods)
        JS_AddMethod(prototype, name, std::string_view(name) == "toISOString" ? JS_Date_ToISOString : JS_Unimplemented, 0);
    // JS_Date_MakeObject looks the prototype up under this key, so dates made earlier would miss
    // it.
    JS_SetBuiltinPrototype(kJSProtoDate, prototype);
    TZObjectBase* constructor = JS_NewNativeFunction(JS_Date_Call, 7);
    // Construction and a plain call use different functions: this one yields an object,
    // JS_Date_Call a string.
    JS_SetPointerMember(constructor, "[[Construct]]", reinterpret_cast<void*>(&JS_Date_Construct));
    JS_MakeObject(&v, prototype, kValueWritable | kValueConfigurable);
    Value_CopyAssign(constructor->GetSlot(0), &v);
    // The flags are assigned explicitly, so the slot ends up with the attributes given to
    // JS_MakeObject and does not depend on the copy for them.
    constructor->GetSlot(0)->flags = v.flags;
    JS_AddMethod(constructor, "now", Date_Now, 0, 0);
    JS_AddMethod(constructor, "UTC", Date_UTC, 7, 0);
    JS_AddMethod(constructor, "parse", Date_Parse, 0, 0);
    // Closes the loop between the two: the constructor leads to the prototype, and the prototype
    // leads back to the constructor.
    JS_SetObjectMember(prototype, "constructor", constructor, 0);
    // Without a global object the name is not published, but the prototype registered above still
    // serves JS_Date_MakeObject.
    if (TZObjectBase* global = Code_GlobalObject()) JS_SetObjectMember(global, "Date", constructor, 0);
}
