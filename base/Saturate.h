#pragma once
// Conversions to 32 bits that saturate instead of overflowing. Inline: the readers convert
// every number of a file.

#include <climits>
#include <cmath>

// Truncates; NaN gives 0.
inline int SaturateToInt(double x)
{
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT_MAX;
    if (x <= -2147483648.0) return INT_MIN;
    return static_cast<int>(x);
}

inline int SaturateToInt(long long x)
{
    if (x > INT_MAX) return INT_MAX;
    if (x < INT_MIN) return INT_MIN;
    return static_cast<int>(x);
}
