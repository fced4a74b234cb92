#include "measurement/Messung.h"

#include "measurement/Util.h"

int RoundHalfAway(double x)
{
    return SaturateToInt(x < 0 ? x - 0.5 : x + 0.5);
}

void MESSUNG::SetValueMm(double mm)
{
    wert = RoundHalfAway(mm * 10.0);
}

void MESSUNG::SetComment(const std::string& text)
{
    size_t b = 0, e = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    kommentar = text.substr(b, e - b);
    if (!kommentar.empty()) {
        kommentar = FoldUtf8Umlauts(kommentar);
        hatKommentar = true;
    }
}
