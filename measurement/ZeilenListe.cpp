#include "measurement/ZeilenListe.h"

#include <algorithm>
#include <stdexcept>
#include <string>

CZeilenListe::CZeilenListe(const CZeilenListe& other)
{
    // The copy holds the lines one after the other, without what replacing left unused; it
    // keeps and counts what the other keeps and counts.
    const std::size_t kept = other.Gehalten();
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < kept; ++i) bytes += other[i].size();
    reserve(kept, bytes);
    for (std::size_t i = 0; i < kept; ++i) push_back(other[i]);
    ungehalten_ = other.ungehalten_;
    vorgesehen_ = other.vorgesehen_;
    zaehlt_ = other.zaehlt_;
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

namespace {

// Room for one more, grown by doubling, so that the push after it cannot fail.
template <typename T>
void RoomForOne(std::vector<T>& v)
{
    if (v.size() == v.capacity()) v.reserve(v.size() < 8 ? 8 : v.size() * 2);
}

}  // namespace

void CZeilenListe::Push(std::string_view line)
{
    const std::size_t i = spans_.size();
    const Span s = Store(line);   // bytes stored for nothing, should a push below fail, harm no one
    const std::size_t block = BlockOf(s);
    const bool beginn = beginne_.empty() || beginne_.back().block != block;
    const bool kapitel = (i & ((std::size_t{1} << kKapitelBits) - 1)) == 0;
    const bool lang = SizeOf(s) >= kKurzGroesse;
    // Every list gets its room first: a line is in all of them or in none.
    RoomForOne(spans_);
    if (beginn) RoomForOne(beginne_);
    if (kapitel) RoomForOne(kapitel_);
    if (lang) RoomForOne(lang_);
    if (beginn) beginne_.push_back({i, block});
    if (kapitel) kapitel_.push_back(static_cast<std::uint32_t>(beginne_.size() - 1));
    if (lang) {
        lang_.push_back({i, s});   // lines are pushed in order, so lang_ stays sorted
        spans_.push_back(kKurzGroesse);
    } else {
        spans_.push_back(static_cast<Kurz>(OffsetOf(s) << kKurzBits) | static_cast<Kurz>(SizeOf(s)));
    }
}

std::vector<CZeilenListe::Lang>::iterator CZeilenListe::FindLang(std::size_t i)
{
    return std::lower_bound(lang_.begin(), lang_.end(), i, [](const Lang& l, std::size_t z) { return l.zeile < z; });
}

std::string_view CZeilenListe::LangeZeile(std::size_t i) const
{
    const auto it =
        std::lower_bound(lang_.begin(), lang_.end(), i, [](const Lang& l, std::size_t z) { return l.zeile < z; });
    const Span s = it->span;
    return {blocks_[BlockOf(s)].bytes.get() + OffsetOf(s), SizeOf(s)};
}

void CZeilenListe::Replace(std::size_t i, std::string_view text)
{
    const std::string_view alt = (*this)[i];
    const bool lang = (spans_[i] & kKurzGroesse) == kKurzGroesse;
    if (text.size() <= alt.size()) {
        // memmove: the text may be a part of this very line.
        char* at = const_cast<char*>(alt.data());
        if (!text.empty()) std::memmove(at, text.data(), text.size());
        if (lang) {
            Span& s = FindLang(i)->span;
            s = (s & ~Span{(Span{1} << kSizeBits) - 1}) | text.size();
        } else {
            spans_[i] = (spans_[i] & ~kKurzGroesse) | static_cast<Kurz>(text.size());
        }
        return;
    }
    // Storing never moves bytes, so the text stays valid even when it is a part of the list.
    // The new bytes may lie in any block: the span goes to lang_.
    const Span s = Store(text);
    if (lang) {
        FindLang(i)->span = s;
        return;
    }
    lang_.insert(FindLang(i), Lang{i, s});
    spans_[i] = kKurzGroesse;
}

void CZeilenListe::NurZaehlen()
{
    if (zaehlt_) return;
    vorgesehen_ = spans_.capacity();
    zaehlt_ = true;
    // The room reserved for lines that will not come.
    spans_.shrink_to_fit();
    kapitel_.shrink_to_fit();
}

void CZeilenListe::Verwerfen()
{
    const std::size_t n = size();
    const std::size_t expected = capacity();
    const bool counting = zaehlt_;
    CZeilenListe().swap(*this);
    ungehalten_ = n;
    vorgesehen_ = expected;
    zaehlt_ = counting;
}

void CZeilenListe::NichtGehalten(std::size_t i) const
{
    throw std::logic_error("line " + std::to_string(i) + " of " + std::to_string(size()) +
                           " was counted, not kept: the file was read without its lines");
}

void CZeilenListe::reserve(std::size_t lines, std::size_t bytes)
{
    if (zaehlt_) {
        vorgesehen_ = std::max(vorgesehen_, lines);
        return;
    }
    spans_.reserve(lines);
    kapitel_.reserve((lines >> kKapitelBits) + 1);
    if (blocks_.empty() && bytes > 0) nextBlock_ = std::clamp<std::size_t>(bytes + 1, 4096, kBlockBytes);
}

void CZeilenListe::shrink_to_fit()
{
    if (zaehlt_) vorgesehen_ = size();
    spans_.shrink_to_fit();
    kapitel_.shrink_to_fit();
    lang_.shrink_to_fit();
}

void CZeilenListe::clear()
{
    spans_.clear();
    blocks_.clear();
    beginne_.clear();
    kapitel_.clear();
    lang_.clear();
    nextBlock_ = 4096;
    ungehalten_ = 0;
    vorgesehen_ = 0;
    zaehlt_ = false;
}

void CZeilenListe::swap(CZeilenListe& other) noexcept
{
    blocks_.swap(other.blocks_);
    spans_.swap(other.spans_);
    beginne_.swap(other.beginne_);
    kapitel_.swap(other.kapitel_);
    lang_.swap(other.lang_);
    std::swap(nextBlock_, other.nextBlock_);
    std::swap(ungehalten_, other.ungehalten_);
    std::swap(vorgesehen_, other.vorgesehen_);
    std::swap(zaehlt_, other.zaehlt_);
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
    if (a.size() != b.size() || a.Gehalten() != b.Gehalten()) return false;
    for (std::size_t i = 0; i < a.Gehalten(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}
