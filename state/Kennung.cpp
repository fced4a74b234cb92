#include "state/Kennung.h"

#include "base/Util.h"

namespace kennung {

namespace {

void AppendTrimmed(std::string& text, const std::string& part)
{
    text += part;
    size_t e = text.size();
    while (e > 0 && IsSpaceByte(static_cast<unsigned char>(text[e - 1]))) --e;
    text.resize(e);
}

}  // namespace

std::string Eingabe(const std::string& zeile1, const std::string& zeile2, const std::string& zeile3,
                    const std::string& sterntexte)
{
    std::string text;
    AppendTrimmed(text, zeile1);
    AppendTrimmed(text, zeile2);
    AppendTrimmed(text, zeile3);
    AppendTrimmed(text, sterntexte);
    return text;
}

std::string Code(const std::string& text)
{
    // Unsigned arithmetic wraps by definition; for every text of realistic length the result
    // equals the exact signed sum.
    std::uint64_t summe = static_cast<std::uint64_t>(kSaatSumme);
    std::uint64_t gewichtet = static_cast<std::uint64_t>(kSaatPosition);
    std::uint64_t i = 0;
    for (char c : text) {
        const std::int64_t b = static_cast<signed char>(c);
        summe += static_cast<std::uint64_t>(b);
        // The position is reduced first so that the product cannot overflow; the remainder
        // keeps the sign of the product, as truncating division gives it.
        const std::int64_t pos = static_cast<std::int64_t>(i % static_cast<std::uint64_t>(kPrimzahl));
        gewichtet += static_cast<std::uint64_t>((b * pos) % kPrimzahl);
        ++i;
    }
    const std::uint64_t code = summe * static_cast<std::uint64_t>(kMultiplikator) + gewichtet;
    return Sprintf("%lld", static_cast<long long>(static_cast<std::int64_t>(code)));
}

}  // namespace kennung
