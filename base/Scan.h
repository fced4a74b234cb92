#pragma once
// sscanf without the locale, for the fixed patterns of the device formats.
//
// Supported: %d (int*), %f (float*), %lf %e %le %g %lg (double*),
// %% and the assignment suppression %*d / %*lf, each with an optional width. As in C:
// white space in the pattern skips any white space (also none) in the text, conversions
// skip leading white space, the width limits the characters a conversion takes, other
// pattern characters must match exactly. Returns the number of assigned conversions, or
// -1 when the text ends before the first conversion. The text ends at its end or at a NUL.
// Numbers read as %d saturate to the 32-bit range; floating numbers read like Atof.

#include <string>
#include <string_view>

int Scan(std::string_view text, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(scanf, 2, 3)))
#endif
    ;
