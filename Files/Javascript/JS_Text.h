// Text scanning helpers of the script object runtime.
#pragma once

// White space of the number and string scanners (code points cut to 16 bits).
bool JS_IsWhiteSpace(int codePoint);
