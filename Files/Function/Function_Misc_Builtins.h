// The built-in bodies of the miscellaneous group, for its registration table.
#pragma once

#include "Files/Code/Code_Value.h"

// Declares the bodies that scripts reach through the miscellaneous group's table, one line per
// body. The macro gives them one shared signature, so that a table row can hold a pointer to one
// of them just like another: the answer goes into result, self and other are the pair of instances
// the call runs for, and argc counts the values in args. The order here sets no index; that comes
// from the rows of the registration table, which are ordered differently. The macro is undefined
// at the end so that its name does not reach the files that include this one.
#define MISC_BUILTIN(name) void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

// The table gives the four event built-ins 0, 2, 1 and 3 arguments, in this order. A body that
// reads args by position relies on the count in its row, so the two must change together.
MISC_BUILTIN(F_EventInherited);
MISC_BUILTIN(F_EventPerform);
MISC_BUILTIN(F_EventUser);
MISC_BUILTIN(F_EventPerformObject);
MISC_BUILTIN(F_ExternalCall);
MISC_BUILTIN(F_ExternalDefine);
MISC_BUILTIN(F_ExternalFree);
// The digit is tied to the argument count for the calls: external_call0 takes 1 value and
// external_call8 takes 9, one more than the digit.
MISC_BUILTIN(F_ExternalDefine0);
MISC_BUILTIN(F_ExternalCall0);
MISC_BUILTIN(F_ExternalDefine1);
MISC_BUILTIN(F_ExternalCall1);
MISC_BUILTIN(F_ExternalDefine2);
MISC_BUILTIN(F_ExternalCall2);
MISC_BUILTIN(F_ExternalDefine3);
MISC_BUILTIN(F_ExternalCall3);
MISC_BUILTIN(F_ExternalDefine4);
MISC_BUILTIN(F_ExternalCall4);
MISC_BUILTIN(F_ExternalDefine5);
MISC_BUILTIN(F_ExternalCall5);
MISC_BUILTIN(F_ExternalDefine6);
MISC_BUILTIN(F_ExternalCall6);
MISC_BUILTIN(F_ExternalDefine7);
MISC_BUILTIN(F_ExternalCall7);
MISC_BUILTIN(F_ExternalDefine8);
MISC_BUILTIN(F_ExternalCall8);
MISC_BUILTIN(F_ShowDebugMessage);
MISC_BUILTIN(F_AlarmSet);
MISC_BUILTIN(F_AlarmGet);
MISC_BUILTIN(F_ShowDebugOverlay);
MISC_BUILTIN(F_DebugEvent);
MISC_BUILTIN(F_VariableGlobalExists);
MISC_BUILTIN(F_VariableGlobalGet);
MISC_BUILTIN(F_VariableGlobalSet);
MISC_BUILTIN(F_VariableInstanceExists);
MISC_BUILTIN(F_VariableInstanceGet);
MISC_BUILTIN(F_VariableInstanceSet);
MISC_BUILTIN(F_VariableInstanceGetNames);
MISC_BUILTIN(F_DateGetWeek);
MISC_BUILTIN(F_DateCurrentDatetime);
MISC_BUILTIN(F_DateCreateDatetime);
MISC_BUILTIN(F_DateCreateDate);
MISC_BUILTIN(F_DateCreateTime);
MISC_BUILTIN(F_DateValidDatetime);
MISC_BUILTIN(F_DateValidDate);
MISC_BUILTIN(F_DateValidTime);
MISC_BUILTIN(F_DateIncYear);
MISC_BUILTIN(F_DateIncMonth);
MISC_BUILTIN(F_DateIncWeek);
MISC_BUILTIN(F_DateIncDay);
MISC_BUILTIN(F_DateIncHour);
MISC_BUILTIN(F_DateIncMinute);
MISC_BUILTIN(F_DateIncSecond);
MISC_BUILTIN(F_DateGetYear);
MISC_BUILTIN(F_DateGetMonth);
MISC_BUILTIN(F_DateGetDay);
MISC_BUILTIN(F_DateGetHour);
MISC_BUILTIN(F_DateGetMinute);
MISC_BUILTIN(F_DateGetSecond);
MISC_BUILTIN(F_DateGetWeekday);
MISC_BUILTIN(F_DateGetDayOfYear);
MISC_BUILTIN(F_DateGetHourOfYear);
MISC_BUILTIN(F_DateGetMinuteOfYear);
MISC_BUILTIN(F_DateGetSecondOfYear);
MISC_BUILTIN(F_DateYearSpan);
MISC_BUILTIN(F_DateMonthSpan);
MISC_BUILTIN(F_DateWeekSpan);
MISC_BUILTIN(F_DateDaySpan);
MISC_BUILTIN(F_DateHourSpan);
MISC_BUILTIN(F_DateMinuteSpan);
MISC_BUILTIN(F_DateSecondSpan);
MISC_BUILTIN(F_DateCompareDatetime);
MISC_BUILTIN(F_DateCompareDate);
MISC_BUILTIN(F_DateCompareTime);
MISC_BUILTIN(F_DateDateOf);
MISC_BUILTIN(F_DateTimeOf);
MISC_BUILTIN(F_DateDatetimeString);
MISC_BUILTIN(F_DateDateString);
MISC_BUILTIN(F_DateTimeString);
MISC_BUILTIN(F_DateDaysInMonth);
MISC_BUILTIN(F_DateDaysInYear);
MISC_BUILTIN(F_DateLeapYear);
MISC_BUILTIN(F_DateIsToday);
MISC_BUILTIN(F_DateSetTimezone);
MISC_BUILTIN(F_DateGetTimezone);
MISC_BUILTIN(F_GameSetSpeed);
MISC_BUILTIN(F_GameGetSpeed);

// The body of the group's built-ins that the external-library, window, clipboard and process
// services provide: their rows name it until those services
// are built, and the result stays undefined.
// The window and process built-ins.
MISC_BUILTIN(F_SetProgramPriority);
MISC_BUILTIN(F_SetApplicationTitle);
MISC_BUILTIN(F_ClipboardHasText);
MISC_BUILTIN(F_ClipboardGetText);
MISC_BUILTIN(F_ClipboardSetText);
MISC_BUILTIN(F_WindowHandle);
MISC_BUILTIN(F_WindowDevice);

#undef MISC_BUILTIN
