#include "measurement/ZeilenListe.h"

#include <algorithm>
#include <stdexcept>

CZeilenListe::CZeilenListe(const CZeilenListe& other)
{
    // The copy holds the lines one after the other, without what replacing left unused.
    std::size_t bytes = 0;
    for (std::string_view z : other) bytes += z.size();
    reserve(other.size(), bytes);
    for (std::string_view z : other) push_back(z);
}

CZeilenListe& CZeilenListe::operator=(const CZeilenListe& other)
{
    if (this != &other) {
        CZeilenListe copy(other);
        swap(copy);
    }
    return *this;
}

CZeilenListe::Span CZeilenListe::StoreInNewBlock(std::string_view text)
{
    if (text.size() >= kBlockBytes || blocks_.size() >= (std::size_t{1} << (64 - kSizeBits - kOffsetBits)))
        throw std::length_error("line list");
    Block b;
    b.capacity = std::max(nextBlock_, text.size() + 1);
    b.bytes.reset(new char[b.capacity]);
    nextBlock_ = std::min(kBlockBytes, b.capacity * 2);
    blocks_.push_back(std::move(b));
    return Store(text);
}

void CZeilenListe::Replace(std::size_t i, std::string_view text)
{
    Span& s = spans_[i];
    if (text.size() <= SizeOf(s)) {
        // memmove: the text may be a part of this very line.
        char* at = blocks_[BlockOf(s)].bytes.get() + OffsetOf(s);
        if (!text.empty()) std::memmove(at, text.data(), text.size());
        s = (s & ~Span{(Span{1} << kSizeBits) - 1}) | text.size();
        return;
    }
    // Storing never moves bytes, so the text stays valid even when it is a part of the list.
    s = Store(text);
}

void CZeilenListe::reserve(std::size_t lines, std::size_t bytes)
{
    spans_.reserve(lines);
    if (blocks_.empty() && bytes > 0) nextBlock_ = std::clamp<std::size_t>(bytes + 1, 4096, kBlockBytes);
}

void CZeilenListe::shrink_to_fit()
{
    spans_.shrink_to_fit();
}

void CZeilenListe::clear()
{
    spans_.clear();
    blocks_.clear();
    nextBlock_ = 4096;
}

void CZeilenListe::swap(CZeilenListe& other) noexcept
{
    blocks_.swap(other.blocks_);
    spans_.swap(other.spans_);
    std::swap(nextBlock_, other.nextBlock_);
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
