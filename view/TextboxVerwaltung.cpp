/*
 * Hands out text box positions in three rows, each remembering its next free x. Reset must run
 * before the first Place of a strip.
 */
#include "view/TextboxVerwaltung.h"

#include "base/Util.h"

void CTextboxVerwaltung::Reset(int left, int right, double f)
{
    rechterRand = right;
    for (int& x : naechstesX) x = left;
    const int rows[5] = {-1600, -2133, -2666, 0, 940};
    for (int i = 0; i < 5; ++i) zeilenY[i] = SaturateToInt(rows[i] * f);
}

// With left 0 and right 2000, Place(500, 800) returns x 300 in row 0, next free 900. Place(500,
// 850) then goes to row 1.
platform::Point CTextboxVerwaltung::Place(int w, int x)
{
    // 64 bits: thousands of wide boxes push the next free x far beyond the page.
    const long long d = static_cast<long long>(x) - w;
    for (int i = 0; i < 3; ++i) {
        const long long c = naechstesX[i];
        if (x >= c && rechterRand >= w + c) {
            const long long left = (c + w < x) ? d : c;
            naechstesX[i] = SaturateToInt(left + w + 100);
            return {SaturateToInt(left), zeilenY[i]};
        }
    }
    const long long c = naechstesX[0];
    const long long left = (c + w < x) ? d : c;
    naechstesX[0] = SaturateToInt(left + w + 100);
    naechstesX[1] = SaturateToInt(left - 100);
    return {SaturateToInt(left), zeilenY[0]};
}
