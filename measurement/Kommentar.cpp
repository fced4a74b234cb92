/*
 * Narrows the text from both ends past blanks, so only the rest is copied and folded; the flag is
 * set separately, as assigning leaves it alone.
 */
#include "measurement/Kommentar.h"

#include "base/Util.h"

void CKommentar::SetComment(std::string_view text)
{
    size_t b = 0, e = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    if (b == e) {
        clear();
        return;
    }
    *this = FoldUtf8Umlauts(std::string(text.substr(b, e - b)));
    SetFlag(true);
}
