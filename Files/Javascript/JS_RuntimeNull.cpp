/*
 * Defines JS_Runtime_SetUp as an empty function, so calling it does nothing.
 */
#include "Files/Javascript/JS_Runtime.h"

void JS_Runtime_SetUp() {}
