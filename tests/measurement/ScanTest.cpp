/*
 * Checks the scanf-like function Scan for its return count, the values it stores and the arguments
 * it leaves alone. Integer patterns run through Scan and std::sscanf side by side, with the C
 * library as the reference. Floating patterns and the limits of int and float are held to
 * written-out results instead. Arguments are mostly filled with a marker value beforehand, so that
 * a store past the returned count shows up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>

#include "base/Scan.h"

// Date patterns with widths: the C library is the reference for the count and the values.
TEST(Scan, IntegerPatternsMatchSscanf)
{
    const char* const patterns[] = {"%2d.%2d.%4d %2d:%2d:%2d", "Datum: %2d.%2d.%4d Zeit: %2d:%2d:%2d",
                                    "Datum:;%2d.%2d.%4d, %2d:%2d:%2d", "%2d.%2d.%4d %2d:%2d", "%d%d"};
    const char* const texts[] = {
        "12.03.2021 10:15:00",         "1.3.2021 9:5:0",         "12.03.2021\t10:15:00 Uhr",
        "12.03.21 10:15:00",           "123.03.2021 10:15:00",   "  12.03.2021   10:15:00",
        "12.03.2021",                  "12-03-2021 10:15:00",    "Datum: 12.03.2021 Zeit: 10:15:00",
        "Datum:12.03.2021Zeit:10:15:00", "Datum:;12.03.2021, 10:15:00", "Datum:;12.03.2021,10:15:00",
        "Datum: 12.03.2021", "4 0", "40", " -12 +7", "", "   ", "x", "12.03.2021 10:15", "99999999999 5",
    };
    // Every pattern meets every text, so most pairs fail part of the way, and the count at the
    // point of failure is tested as well.
    for (const char* p : patterns)
        for (const char* t : texts) {
            int a[6] = {-1, -1, -1, -1, -1, -1}, b[6] = {-1, -1, -1, -1, -1, -1};
            // All six pointers are passed even to "%d%d"; arguments beyond the pattern's
            // conversions are ignored.
            int n = Scan(t, p, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]);
            int m = std::sscanf(t, p, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
            EXPECT_EQ(n, m) << p << " on " << t;
            // When m is 0 or -1 nothing was assigned and the loop does not run.
            for (int k = 0; k < 6 && k < m; ++k) {
                if (std::string(t) == "99999999999 5" && k == 0) continue;   // C leaves overflow undefined
                EXPECT_EQ(a[k], b[k]) << p << " on " << t << " #" << k;
            }
        }
}

TEST(Scan, FloatingPatterns)
{
    // count is the expected return value and v the values up to it. With "%3lf%lf" the width cuts
    // "12345" into 123 and 45.
    struct Case {
        const char* text;
        const char* pattern;
        int count;
        double v[4];
    } cases[] = {
        {"0.0001 -2.0", "%lf%lf", 2, {0.0001, -2.0}},
        {"0.0001\t-2.0 51 3.55", "%lf%lf%lf%lf", 4, {0.0001, -2.0, 51, 3.55}},
        {"0.0002 0.4", "%lf%lf%lf%lf", 2, {0.0002, 0.4}},
        {"1,5 2", "%lf%lf", 1, {1}},                              // "." only
        {"0.0000;1.5;", "%lf;%lf;", 2, {0, 1.5}},
        {"0.0000;1.5", "%lf;%lf;", 2, {0, 1.5}},                  // the trailing ";" is not needed
        {"0.0000 ;1.5;", "%lf;%lf;", 1, {0}},
        {"Grenzwert [mm]:;4.5;", "Grenzwert [mm]:;%lf;", 1, {4.5}},
        {"Grenzwert[mm]:;4.5;", "Grenzwert [mm]:;%lf;", 1, {4.5}},    // pattern blank matches none
        {"Grenzwert  [mm]: ;4.5", "Grenzwert [mm]:;%lf;", 0, {}},
        {"Grenzwert 4.0 mm", "Grenzwert %lf", 1, {4.0}},
        {"Grenzwert: 4.0 mm", "Grenzwert %lf", 0, {}},
        {"Grenzwert", "Grenzwert %lf", -1, {}},
        {"", "%lf%lf", -1, {}},
        {"x", "%lf", 0, {}},
        {"1e999 -1e999", "%lf%lf", 2, {HUGE_VAL, -HUGE_VAL}},
        {"12345", "%3lf%lf", 2, {123, 45}},
        {"1.5e3x", "%lf", 1, {1500}},
    };
    for (const Case& c : cases) {
        // -7 appears in none of the expected values, so an argument that still holds it was not
        // written.
        double v[4] = {-7, -7, -7, -7};
        int n = Scan(c.text, c.pattern, &v[0], &v[1], &v[2], &v[3]);
        EXPECT_EQ(n, c.count) << c.text << " / " << c.pattern;
        for (int k = 0; k < 4; ++k) {
            if (k < c.count) EXPECT_DOUBLE_EQ(v[k], c.v[k]) << c.text << " #" << k;
            else EXPECT_EQ(v[k], -7) << c.text << " #" << k << " must stay unassigned";
        }
    }
    double x = 0, y = -7;
    // The length 6 takes in the NUL and the " 7" behind it, yet the 7 must not be reached.
    EXPECT_EQ(Scan(std::string_view("1.5\0 7", 6), "%lf%lf", &x, &y), 1);   // a NUL ends the text
    EXPECT_EQ(y, -7);
    double nanValue = 0;
    EXPECT_EQ(Scan("nan", "%lf", &nanValue), 1);
    EXPECT_TRUE(std::isnan(nanValue));
}

TEST(Scan, SuppressionPercentAndSaturation)
{
    int a = 0, b = 0;
    // "%*d" reads the 7 but neither stores nor counts it, so a receives the 8 and the result is 1.
    EXPECT_EQ(Scan("7 8", "%*d%d", &a), 1);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(Scan("50% 3", "%d%% %d", &a, &b), 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(Scan("99999999999 -99999999999", "%d%d", &a, &b), 2);
    EXPECT_EQ(a, INT_MAX);
    EXPECT_EQ(b, INT_MIN);
    float f = 0;
    // 1e300 is a valid double but too large for a float, and becomes infinity there.
    EXPECT_EQ(Scan("1e300", "%f", &f), 1);
    EXPECT_TRUE(std::isinf(f));
    EXPECT_EQ(Scan("2.5", "%f", &f), 1);
    EXPECT_FLOAT_EQ(f, 2.5f);
    // An input failure before the first conversion is -1; a matching failure is 0.
    EXPECT_EQ(Scan("   ", "%d", &a), -1);
    // A sign without a digit is text that does not match, not the end of the input, hence 0.
    EXPECT_EQ(Scan("-", "%d", &a), 0);
    EXPECT_EQ(Scan("+-1", "%d", &a), 0);
    // The text ends after one assignment, so the count is returned and not -1.
    EXPECT_EQ(Scan("1 ", "%d %d", &a, &b), 1);
}
