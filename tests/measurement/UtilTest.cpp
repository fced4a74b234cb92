/*
 * Holds the text and number helpers to fixed expectations, largely tables of input and wanted
 * result walked by one loop. Where the C library gives the reference, snprintf or strtod runs on
 * the same input and both results must agree exactly. The number tests build on each other:
 * AppendFixed is held to snprintf, and WriteFixedInt then to AppendFixed. Pseudo-random inputs
 * come from generators with fixed seeds, local to their test, so a failure repeats. The tests
 * share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "measurement/Messung.h"
#include "base/Util.h"

TEST(Sprintf, LocaleFreeBasics)
{
    // A width pads on the left unless "-" is given: 3.14159 with %5.2f becomes the four characters
    // 3.14 and one leading blank, 5 with %-3d gets two trailing ones.
    EXPECT_EQ(Sprintf("%.1f|%02d|%s|%5.2f|%-3d|", 4.0, 7, "x", 3.14159, 5), "4.0|07|x| 3.14|5  |");
}

// The C library in the C locale is the reference: our formatter must print the same bytes.
TEST(Sprintf, MatchesCLibraryInCLocale)
{
    const char* const formats[] = {"%f", "%.0f", "%.1f", "%.2f", "%.4f", "%10.3f", "%-10.2f|", "%+.2f",
                                   "%08.3f", "% .1f", "%e", "%.3e", "%E", "%g", "%.3g", "%G", "%12.4g"};
    // Exact binary halves show ties going to the even digit: 2.5 with %.0f gives 2, 0.125 with
    // %.2f gives 0.12. 1.005 is stored slightly below its decimal text, so %.2f gives 1.00.
    const double values[] = {0.0,     -0.0,   0.5,      1.5,      2.5,     -2.5,    1.005,  0.125,
                             -0.04,   3.14159, 12345.678, -1234.5, 1e-5,    1e20,    1e300,  DBL_MAX,
                             DBL_MIN, 123456789.0, 0.1,    -7.25e-3, 99.995, 1e15 + 0.3};
    // DBL_MAX with %f needs 309 digits before the point. A smaller buffer could make snprintf cut
    // the reference and so fail a correct result.
    char ref[2048];
    for (const char* f : formats)
        for (double v : values) {
            std::snprintf(ref, sizeof ref, f, v);
            EXPECT_EQ(Sprintf(f, v), ref) << f << " " << v;
        }
    // Negative ints also go through the unsigned conversions, which print their 32 bits: -7 with
    // %x gives fffffff9. In %.3d the precision is a minimum number of digits, so 7 gives 007.
    const char* const intFormats[] = {"%d", "%5d", "%-5d|", "%05d", "%+d", "%x", "%X", "%u", "%.3d"};
    const int ints[] = {0, 7, -7, 255, INT_MAX, INT_MIN};
    for (const char* f : intFormats)
        for (int v : ints) {
            std::snprintf(ref, sizeof ref, f, v);
            EXPECT_EQ(Sprintf(f, v), ref) << f << " " << v;
        }
    EXPECT_EQ(Sprintf("%s|%5s|%-5s|%.2s|%c|%%", "abc", "ab", "ab", "abc", 'z'), "abc|   ab|ab   |ab|z|%");
    // 1LL << 40 does not fit into 32 bits, so the length modifier must really widen the argument
    // that is read.
    EXPECT_EQ(Sprintf("%lld %ld", 1LL << 40, -5L), "1099511627776 -5");
    EXPECT_EQ(Sprintf("%f %f", std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()),
              "inf -inf");
}

TEST(TextSearch, FindAndReverseFind)
{
    struct Case {
        const char* text;
        const char* sub;
        // Index at which the search begins: from 2 the match at 1 in "abcabc" is passed over and 4
        // is found. A negative start counts as 0, one behind the end finds nothing.
        int from;
        int find;
    } cases[] = {
        {"abcabc", "bc", 0, 1}, {"abcabc", "bc", 2, 4}, {"abcabc", "bc", 5, -1}, {"abc", "x", 0, -1},
        {"abc", "a", -3, 0},    {"abc", "a", 9, -1},   {"", "", 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FindText(c.text, c.sub, c.from), c.find) << c.text << " " << c.sub;

    // The last match wins, whatever its case: both halves of "abcABC" match "abc", and the result
    // is 3. A search text longer than the text gives -1.
    struct RCase {
        const char* text;
        const char* sub;
        int pos;
    } rcases[] = {
        {"MESS.PBS", ".pbs", 4}, {"abcABC", "abc", 3}, {"aXa", "x", 1}, {"", "a", -1},
        {"abc", "", -1},         {"ab", "abc", -1},    {"x.pbs.PBS", ".PbS", 5},
    };
    for (const RCase& c : rcases) EXPECT_EQ(ReverseFindNoCase(c.text, c.sub), c.pos) << c.text << " " << c.sub;
}

TEST(TextSearch, ReplaceNeverSearchesInsertedText)
{
    // The scan goes on behind the inserted text. With "a" replaced by "aa" in "aaa" it makes three
    // replacements and ends with six letters; searching the inserted letters again would never
    // come to an end.
    struct Case {
        const char* text;
        const char* old;
        const char* neu;
        bool all;
        const char* result;
        int count;
    } cases[] = {
        {"aaa", "a", "aa", true, "aaaaaa", 3}, {"aaa", "a", "b", false, "baa", 1},
        {"abc", "x", "y", true, "abc", 0},     {"a.b.c", ".", "_D_", true, "a_D_b_D_c", 2},
        {"abab", "ab", "", true, "", 2},       {"xx|yy|", "|", "_S_", true, "xx_S_yy_S_", 2},
    };
    for (const Case& c : cases) {
        // ReplaceText changes its argument in place and returns the number of replacements, so
        // each case needs a fresh copy and two checks.
        std::string t = c.text;
        EXPECT_EQ(ReplaceText(t, c.old, c.neu, c.all), c.count) << c.text;
        EXPECT_EQ(t, c.result) << c.text;
    }
}

TEST(Fields, SplittingAndCounting)
{
    const std::string t = "a;b;;c";
    // The text has four fields. Index 4 lies behind the last one and gives an empty text, just as
    // the empty field 2 does; only the field count tells the two apart.
    const char* expected[] = {"a", "b", "", "c", ""};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(Field(t, ";", n), expected[n]) << n;
        EXPECT_EQ(FieldByChar(t, ';', n), expected[n]) << n;
    }
    // There is one field more than there are separators: three semicolons make four fields, the
    // empty one between the adjacent semicolons included.
    EXPECT_EQ(CountFields(t, ";"), 4);
    EXPECT_EQ(CountFields(t, ';'), 4);
    EXPECT_EQ(CountFields("", ";"), 1);
    EXPECT_EQ(CountFields("", ';'), 1);
    // A separator of several bytes is one unit; its single bytes are no separators.
    EXPECT_EQ(Field("a<>b<c<>d", "<>", 1), "b<c");
    EXPECT_EQ(Field("a<>b<c<>d", "<>", 2), "d");
    EXPECT_EQ(CountFields("a<>b<c<>d", "<>"), 3);
    EXPECT_EQ(CountFields("<><>", "<>"), 3);
}

TEST(Fields, Bracketed)
{
    struct Case {
        const char* text;
        const char* open;
        const char* close;
        // Number of the bracket pair, counted from 0. A missing pair, a missing close marker and
        // an empty pair give the same empty result, so a caller cannot tell them apart.
        int n;
        const char* result;
    } cases[] = {
        {"[a][b][c]", "[", "]", 0, "a"},
        {"[a][b][c]", "[", "]", 1, "b"},
        {"[a][b][c]", "[", "]", 2, "c"},
        {"[a][b]", "[", "]", 2, ""},
        {"[a", "[", "]", 0, ""},
        {"x[]y", "[", "]", 0, ""},
        {"IMEXPORT001 FELDTRENNER=;\r\n", "FELDTRENNER=", "\r\n", 0, ";"},
        {"IMEXPORT001 FELDTRENNER=TABULATOR\r\nrest", "FELDTRENNER=", "\r\n", 0, "TABULATOR"},
        {"IMEXPORT001 FELDTRENNER=;", "FELDTRENNER=", "\r\n", 0, ""},
        // The next search starts at this open marker plus the length of close, so a longer
        // open marker can be found again inside the previous one.
        {"[[[x]", "[[", "]", 1, "x"},
    };
    // In the last case "[[" is found at 0, the next search starts at 0 + 1 and finds "[[" at 1,
    // and the text from 3 up to "]" is x.
    for (const Case& c : cases) EXPECT_EQ(Bracketed(c.text, c.open, c.close, c.n), c.result) << c.text << " " << c.n;
}

TEST(Numbers, ParseDecimalAcceptsCommaUntilLetters)
{
    // A second decimal mark ends the number: "1.234,5" gives 1.234, not 1234.5. A leading tab is
    // skipped by the number reading but already stops the comma from counting as a point, hence 1
    // for "\t1,5".
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1,5", 1.5},      {"1.5", 1.5},        {"12,5 mm", 12.5}, {"1.234,5", 1.234}, {"-0,25", -0.25},
        {"", 0},           {"abc", 0},          {"  7", 7},        {"1e3", 1000},      {"-", 0},
        {"1,2,3", 1.2},    {"+3,5", 3.5},       {"1,5A,5", 1.5},   {"\t1,5", 1},       {"x1,5", 0},
        {"\xDC" "1,5", 0}, {"2,5\xB0" ",5", 2.5}, {"0x10", 16},    {"1e-400", 0},      {"-2e-400", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseDecimal(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(ParseDecimal("1e999")));
    // isinf is true for both signs, so the sign of the overflow needs a check of its own.
    EXPECT_TRUE(std::isinf(ParseDecimal("-1e999")) && ParseDecimal("-1e999") < 0);
    EXPECT_TRUE(std::isnan(ParseDecimal("nan")));
    // However the comma is handled inside, the caller's string must still hold it afterwards.
    std::string arg = "3,5";
    ParseDecimal(arg);
    EXPECT_EQ(arg, "3,5");
}

TEST(Numbers, AtofAndAtoiLikeTheCLibrary)
{
    // An exponent or hex prefix without digits is not consumed: "1.5e+" stops after 3 bytes and
    // "0x" after its zero. "1e-400" underflows to 0 but is read whole, so used is 6.
    struct Case {
        const char* text;
        double value;
        int used;   // bytes consumed; 0 when nothing was read
    } cases[] = {
        {"  -2.5xyz", -2.5, 6}, {"+5", 5, 2},        {"+-5", 0, 0},        {"1,5", 1, 1},
        {".5", 0.5, 2},         {"5.", 5, 2},        {"1e", 1, 1},         {"1.5e+", 1.5, 3},
        {"0x1p3", 8, 5},        {"0x", 0, 1},        {"1e-400", 0, 6},     {"", 0, 0},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        EXPECT_DOUBLE_EQ(Atof(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end - c.text, c.used) << c.text;
    }
    // Overflow and underflow are told apart by the magnitude of the text, not by the exponent's sign.
    EXPECT_TRUE(std::isinf(Atof(("1" + std::string(400, '0')).c_str())));
    // This text is 1e-401 without an exponent part, too small for a double.
    EXPECT_EQ(Atof(("0." + std::string(400, '0') + "1").c_str()), 0.0);
    // Ten zeros and a 1 make 1e-11; times 1e400 that is 1e389, beyond the largest double, although
    // the digits alone look tiny.
    EXPECT_TRUE(std::isinf(Atof(("0." + std::string(10, '0') + "1e400").c_str())));
    EXPECT_DOUBLE_EQ(AtofRange("12345", "12345" + 2), 12);

    // Values outside int are clamped to its limits instead of wrapping, and reading stops at the
    // first character that is no digit.
    struct ICase {
        const char* text;
        int value;
    } icases[] = {{"42abc", 42}, {"  -7", -7}, {"+3", 3}, {"x", 0}, {"", 0},
                  {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"2147483647", INT_MAX}};
    for (const ICase& c : icases) EXPECT_EQ(Atoi(c.text), c.value) << c.text;
}

// Short decimals take a fast path; it must give exactly the bits strtod gives.
TEST(Numbers, AtofEqualsStrtodBitForBit)
{
    std::uint64_t state = 12345;
    // A linear congruential step modulo 2^64. Its low bits repeat after short periods, so only the
    // upper 31 are handed out; the small remainders taken below would otherwise follow a pattern.
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    };
    for (int i = 0; i < 200000; ++i) {
        std::string t;
        if (next() % 4 == 0) t += '-';
        // Each count is 0 to 8. Both may be 0, which gives texts such as "-." where nothing can be
        // read.
        int intDigits = static_cast<int>(next() % 9), fracDigits = static_cast<int>(next() % 9);
        for (int k = 0; k < intDigits; ++k) t += static_cast<char>('0' + next() % 10);
        if (fracDigits > 0 || next() % 2) t += '.';
        for (int k = 0; k < fracDigits; ++k) t += static_cast<char>('0' + next() % 10);
        if (next() % 10 == 0) {
            t += 'e';
            t += std::to_string(static_cast<int>(next() % 40) - 20);
        }
        // The number is followed by more text, as in a list of fields, so the end position is
        // tested as well as the value.
        t += ";1";
        char* cEnd = nullptr;
        double want = std::strtod(t.c_str(), &cEnd);
        // Where nothing is read ("-."), mingw-w64's strtod gives -0.0, glibc's 0.0; Atof gives 0.0.
        if (cEnd == t.c_str()) want = 0.0;
        const char* end = nullptr;
        double got = Atof(t.c_str(), &end);
        // Comparing the bytes tells -0.0 from 0.0, which == would take as equal.
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t;
        ASSERT_EQ(end - t.c_str(), cEnd - t.c_str()) << t;
    }
}

// AppendFixed formats small precisions in integer arithmetic; it must print what printf prints.
TEST(Numbers, AppendFixedEqualsPrintf)
{
    std::uint64_t state = 777;
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The whole state is returned here, because the 64 bits may become the sign, exponent and
        // mantissa of a double.
        return state;
    };
    // Hand-picked edges: exact ties, decimals stored just beside a tie, subnormals, and
    // 4503599627370495.5, just below 2^52, where doubles still have a half.
    std::vector<double> values = {0.5, 1.5, 2.5, 0.125, 0.375, 1.005, 2.675, 1e-320, 5e-324, 999999999999999.9,
                                  0.00005, 0.00015, 0.00025, -0.00005, 12.34565, 4503599627370495.5};
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = next();
        double v;
        if (i % 2) {
            std::memcpy(&v, &bits, sizeof v);   // any bit pattern
        } else {
            // Integers from -1000000000 to 1000000000 divided by up to 10^7. The cast to signed
            // comes before the subtraction, as an unsigned difference could not go below zero.
            v = static_cast<double>(static_cast<std::int64_t>(next() % 2000000001) - 1000000000) / std::pow(10.0, static_cast<double>(next() % 8));
        }
        values.push_back(v);
    }
    char ref[512];
    for (double v : values) {
        // Also drops the infinities. What remains needs at most 301 digits, a sign, a point and
        // six decimals, which fits into ref.
        if (std::isnan(v) || std::fabs(v) > 1e300) continue;
        for (int d = 0; d <= 6; ++d) {
            std::snprintf(ref, sizeof ref, "%.*f", d, v);
            std::string got;
            AppendFixed(got, v, d);
            ASSERT_EQ(got, ref) << v << " d=" << d;
        }
    }
}

namespace {

// Shift is the power of ten the integers are scaled by, D the number of decimals printed: 12345
// with 1 and 2 stands for 1234.5 and prints as 1234.50. kPow10 limits Shift to 0 to 6.
template <int Shift, int D>
void ExpectFixedInt(const std::vector<int>& values)
{
    const double kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    for (int n : values) {
        std::string want;
        AppendFixed(want, n / kPow10[Shift], D);
        char buf[kFixedIntChars];
        const std::string got(buf, WriteFixedInt<Shift, D>(buf, n));
        ASSERT_EQ(got, want) << n << " shift=" << Shift << " d=" << D;
    }
}

}  // namespace

// WriteFixedInt prints a scaled integer from its digits; it must print what AppendFixed
// prints for the quotient, which the test above holds to printf.
TEST(Numbers, WriteFixedIntEqualsAppendFixedOfTheQuotient)
{
    std::uint64_t state = 4242;
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Leaves 48 bits, enough for the remainder by 10^10 taken below.
        return state >> 16;
    };
    std::vector<int> values = {0, 1, -1, 5, -5, 9, 10, -10, 99, 100, -100, 999, 1000, 9999, 10000, -10000,
                               12345, -12345, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    for (int i = 0; i < 200000; ++i) {
        const int digits = static_cast<int>(next() % 10) + 1;
        long long v = static_cast<long long>(next() % 10000000000ULL);
        // Cuts the number down to the drawn length, for 3 digits by seven divisions. Without this
        // nearly all values would have nine or ten digits.
        for (int k = digits; k < 10; ++k) v /= 10;
        values.push_back(SaturateToInt(next() % 2 ? -v : v));
    }
    ExpectFixedInt<1, 2>(values);   // the three that binary records use
    ExpectFixedInt<4, 4>(values);
    ExpectFixedInt<2, 2>(values);
    // No pair used here has D below Shift, so no digit is dropped and nothing is rounded. With 3
    // and 6, 12345 gives 12.345000.
    ExpectFixedInt<0, 0>(values);
    ExpectFixedInt<0, 3>(values);
    ExpectFixedInt<1, 1>(values);
    ExpectFixedInt<3, 6>(values);
    ExpectFixedInt<6, 6>(values);
}

TEST(Numbers, ConversionsToIntSaturate)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // trunc cuts towards zero, round takes halves away from zero: -0.5 gives 0 and -1. NaN becomes
    // 0. 2147483646.7 still fits when cut, and rounds to exactly INT_MAX.
    struct Case {
        double x;
        int trunc;
        int round;
    } cases[] = {
        {2.5, 2, 3},        {-2.5, -2, -3},     {0.49, 0, 0},          {-0.5, 0, -1},
        {2.9, 2, 3},        {-2.9, -2, -3},     {1e10, INT_MAX, INT_MAX}, {-1e10, INT_MIN, INT_MIN},
        {inf, INT_MAX, INT_MAX}, {-inf, INT_MIN, INT_MIN}, {nan, 0, 0}, {2147483646.7, 2147483646, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturateToInt(c.x), c.trunc) << c.x;
        EXPECT_EQ(RoundHalfAway(c.x), c.round) << c.x;
    }
    // Keeping only the low 32 bits would give 0 here.
    EXPECT_EQ(SaturateToInt(1LL << 40), INT_MAX);
    EXPECT_EQ(SaturateToInt(-(1LL << 40)), INT_MIN);
}

TEST(Numbers, Formatting)
{
    // Ties go to the even digit, a negative value rounded to zero keeps its sign, and a negative d
    // means six decimals, as an omitted precision does in printf.
    struct Case {
        double x;
        int d;
        const char* text;
    } cases[] = {
        {1.005, 2, "1.00"}, {2.5, 0, "2"},  {3.5, 0, "4"},   {-0.04, 1, "-0.0"}, {12345.678, 2, "12345.68"},
        {1e20, 1, "100000000000000000000.0"}, {0.1, 6, "0.100000"}, {-1.5, 3, "-1.500"}, {7, -1, "7.000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixed(c.x, c.d), c.text) << c.x << " " << c.d;
        // The text already there shows that AppendFixed adds behind it.
        std::string appended = "x";
        AppendFixed(appended, c.x, c.d);
        EXPECT_EQ(appended, std::string("x") + c.text) << c.x << " " << c.d;
    }
    EXPECT_EQ(FormatInt(-42), "-42");
    EXPECT_EQ(FormatTenths(12345), "1234.5");
    // -5 / 10 is 0 in integers and has lost the sign, which therefore must be written separately.
    EXPECT_EQ(FormatTenths(-5), "-0.5");
    EXPECT_EQ(FormatTenths(INT_MIN), "-214748364.8");
    EXPECT_EQ(FormatTenthsText("123"), "12.3");
    EXPECT_EQ(FormatTenthsText("abc"), "0.0");
    EXPECT_EQ(FormatTenthsText("1,5"), "0.1");   // C conversion: the comma ends the number

    // Surrounding white space goes first, so the comma behind a leading tab still counts, unlike
    // in ParseDecimal alone. -1.25 is an exact tie and gives -1.2. Blank text stays empty, while
    // letters become 0.0.
    struct NCase {
        const char* text;
        int d;
        const char* result;
    } ncases[] = {{" 3,456 ", 2, "3.46"}, {"   ", 2, ""}, {"", 1, ""}, {"abc", 1, "0.0"}, {"\t-1,25\r\n", 1, "-1.2"},
                  {"12", 0, "12"}};
    for (const NCase& c : ncases) EXPECT_EQ(NormalizeNumberText(c.text, c.d), c.result) << c.text;
}

TEST(TextConversions, FoldUtf8UmlautsAndMaskMarkers)
{
    // Umlauts and sharp s in UTF-8 become single Latin-1 bytes, except that the capital A umlaut
    // becomes a plain A. A literal is split after \xDF because the following A would count as a
    // hex digit.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"H\xC3\xB6he", "H\xF6he"},
        {"\xC3\x84rger", "Arger"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\x84\xC3\x96\xC3\x9C", "\xE4\xF6\xFC\xDF" "A\xD6\xDC"},
        {"H\xF6he", "H\xF6he"},
        {"\xC3", "\xC3"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},   // other letters stay as they are
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldUtf8Umlauts(c.in), c.out) << c.in;

    EXPECT_EQ(MaskMarkers("a|b<<<c>>>d<<e"), "a\xA6" "b\xAB" "c\xBB" "d<<e");
    // Markers are taken from the left in threes, so the fourth character is left over.
    EXPECT_EQ(MaskMarkers(">>>>"), "\xBB>");

    std::map<std::string, std::string> m{{"A", "1"}, {"B", ""}};
    EXPECT_EQ(LookupDefault(m, "A", "x"), "1");
    // A key with an empty value is present; the default stands in only for a missing key.
    EXPECT_EQ(LookupDefault(m, "B", "x"), "");
    EXPECT_EQ(LookupDefault(m, "C", "x"), "x");
}

TEST(TextConversions, Trimming)
{
    EXPECT_EQ(Trim(" \t\r\n a b \v\f"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a \r\n"), "  a");
    // Trailing commas and blanks go, however many there are; the comma behind a stays because b
    // ends the trimming.
    EXPECT_EQ(TrimRightChars("a, b, , ", ", "), "a, b");
    EXPECT_EQ(Trim("\xA0" "a"), "\xA0" "a");   // no-break space is no white space here
    EXPECT_TRUE(StartsWith("Strasse: x", "Strasse:"));
    // A text shorter than the prefix is no match, even if it agrees as far as it goes.
    EXPECT_FALSE(StartsWith("Str", "Strasse:"));
}
