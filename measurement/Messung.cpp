/*
 * Trims spaces, tabs and line ends off a point's remark before folding its umlauts; blank text
 * returns early, before the flag is set.
 */
#include "measurement/Messung.h"

#include "base/Util.h"

void MESSUNG::SetComment(std::string_view text)
{
    size_t b = 0, e = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    if (b == e) {
        kommentar.clear();
        return;
    }
    kommentar = FoldUtf8Umlauts(std::string(text.substr(b, e - b)));
    SetHatKommentar(true);
}
