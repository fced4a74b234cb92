#include "measurement/ZeilenListe.h"

#include <algorithm>
#include <cstring>
#include <functional>

void CZeilenListe::Replace(std::size_t i, std::string_view text)
{
    Span& s = spans_[i];
    if (text.size() <= s.size) {
        // memmove: the text may be a part of this very line.
        if (!text.empty()) std::memmove(bytes_.data() + s.begin, text.data(), text.size());
        s.size = text.size();
        return;
    }
    const char* b = bytes_.data();
    const bool own = std::greater_equal<const char*>()(text.data(), b) &&
                     std::less<const char*>()(text.data(), b + bytes_.size());
    if (own) {
        // Appending may move the bytes the text points into.
        const std::string copy(text);
        s = {bytes_.size(), copy.size()};
        bytes_ += copy;
        return;
    }
    s = {bytes_.size(), text.size()};
    bytes_.append(text.data(), text.size());
}

void CZeilenListe::reserve(std::size_t lines, std::size_t bytes)
{
    spans_.reserve(lines);
    if (bytes > bytes_.capacity()) bytes_.reserve(bytes);
}

void CZeilenListe::clear()
{
    spans_.clear();
    bytes_.clear();
}

void CZeilenListe::swap(CZeilenListe& other) noexcept
{
    bytes_.swap(other.bytes_);
    spans_.swap(other.spans_);
}

std::vector<std::string> CZeilenListe::ToStrings() const
{
    std::vector<std::string> v;
    v.reserve(size());
    for (std::string_view z : *this) v.emplace_back(z);
    return v;
}

bool operator==(const CZeilenListe& a, const CZeilenListe& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
