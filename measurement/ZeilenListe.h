#pragma once
// The lines of a measurement file. The bytes live in a few large blocks, filled one after
// the other, and each line is a span of one block: a million lines cost a few dozen
// allocations instead of a million, and the list never moves bytes to grow. A line is read
// as a std::string_view, which stays valid until the list is next changed. A line holds
// less than 4 MiB; a longer one throws std::length_error.
//
// A line costs 4 bytes beside its own: its offset in its block and its size. The block
// follows from the line's number, since lines are stored in order; a line of 1023 bytes or
// more, or one replaced by a longer text, keeps its whole span in a short side list.
//
// Where nothing reads the lines after the file is read, the list may only count them: after
// NurZaehlen() every line pushed is counted and not kept, and Verwerfen() drops the lines
// kept so far as well. size() counts every line pushed, kept or not; the lines kept are the
// first Gehalten() of them. Reading a line that was not kept (by index, front, back, an
// iteration, a copy into strings, Replace) throws std::logic_error: whatever reads the lines
// must have been given a list that keeps them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CZeilenListe {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const std::string_view operator*() const { return (*list_)[i_]; }
        const std::string_view operator[](difference_type k) const { return (*list_)[i_ + static_cast<std::size_t>(k)]; }
        const_iterator& operator++() { ++i_; return *this; }
        const_iterator operator++(int) { const_iterator t = *this; ++i_; return t; }
        const_iterator& operator--() { --i_; return *this; }
        const_iterator operator--(int) { const_iterator t = *this; --i_; return t; }
        const_iterator& operator+=(difference_type k) { i_ += static_cast<std::size_t>(k); return *this; }
        const_iterator& operator-=(difference_type k) { i_ -= static_cast<std::size_t>(k); return *this; }
        friend const_iterator operator+(const_iterator a, difference_type k) { return a += k; }
        friend const_iterator operator+(difference_type k, const_iterator a) { return a += k; }
        friend const_iterator operator-(const_iterator a, difference_type k) { return a -= k; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

    private:
        friend class CZeilenListe;
        const_iterator(const CZeilenListe* list, std::size_t i) : list_(list), i_(i) {}
        const CZeilenListe* list_ = nullptr;
        std::size_t i_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    CZeilenListe() = default;
    CZeilenListe(const CZeilenListe& other);
    CZeilenListe(CZeilenListe&& other) noexcept = default;
    CZeilenListe& operator=(const CZeilenListe& other);
    CZeilenListe& operator=(CZeilenListe&& other) noexcept = default;

    std::size_t size() const { return spans_.size() + ungehalten_; }
    bool empty() const { return size() == 0; }
    // Lines reserved for (when counting: the lines the list was told to expect).
    std::size_t capacity() const { return zaehlt_ ? std::max(vorgesehen_, size()) : spans_.capacity(); }
    // The lines kept: the first Gehalten() lines; AlleGehalten() when that is every line.
    std::size_t Gehalten() const { return spans_.size(); }
    bool AlleGehalten() const { return ungehalten_ == 0; }
    // Lines pushed from now on are counted only.
    bool Zaehlt() const { return zaehlt_; }
    void NurZaehlen();
    // Drops every line kept; the count stays, and so does counting.
    void Verwerfen();
    // const: assigning to a line's view would compile and change nothing; Replace changes it.
    const std::string_view operator[](std::size_t i) const
    {
        if (i >= spans_.size()) [[unlikely]] NichtGehalten(i);
        const Kurz k = spans_[i];
        if ((k & kKurzGroesse) == kKurzGroesse) return LangeZeile(i);
        return {blocks_[BlockOfLine(i)].bytes.get() + (k >> kKurzBits), k & kKurzGroesse};
    }
    const std::string_view front() const { return (*this)[0]; }
    const std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(std::string_view line)
    {
        if (zaehlt_) {
            ++ungehalten_;
            return;
        }
        Push(line);
    }
    // When counting: n more lines, counted only.
    void Zaehlen(std::size_t n) { ungehalten_ += n; }
    // Line i becomes text, which may be a view of this list's own bytes. A text no longer
    // than the line takes its place; a longer one goes behind all bytes.
    void Replace(std::size_t i, std::string_view text);
    // Room for this many lines, and the size of the first block for about this many bytes.
    void reserve(std::size_t lines, std::size_t bytes = 0);
    void clear();
    // Gives back the room for lines never stored: a list grown by doubling may hold nearly
    // twice its lines, and the pages of that room may already be mapped.
    void shrink_to_fit();
    void swap(CZeilenListe& other) noexcept;

    std::vector<std::string> ToStrings() const;
    friend bool operator==(const CZeilenListe& a, const CZeilenListe& b);

private:
    // Block in the upper 20 bits, offset in the middle 22, size in the lower 22.
    using Span = std::uint64_t;
    static constexpr int kSizeBits = 22;
    static constexpr int kOffsetBits = 22;
    static constexpr std::size_t kBlockBytes = std::size_t{1} << kOffsetBits;   // 4 MiB
    static std::size_t BlockOf(Span s) { return static_cast<std::size_t>(s >> (kSizeBits + kOffsetBits)); }
    static std::size_t OffsetOf(Span s) { return static_cast<std::size_t>(s >> kSizeBits) & (kBlockBytes - 1); }
    static std::size_t SizeOf(Span s) { return static_cast<std::size_t>(s) & ((std::size_t{1} << kSizeBits) - 1); }

    // A line's entry: offset in its block in the upper 22 bits, size in the lower 10; the
    // size 1023 says that the span is in lang_.
    using Kurz = std::uint32_t;
    static constexpr int kKurzBits = 10;
    static constexpr Kurz kKurzGroesse = (Kurz{1} << kKurzBits) - 1;

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };
    // From line `zeile` on, the lines pushed are in block `block` (until the next entry).
    struct Beginn {
        std::size_t zeile;
        std::size_t block;
    };
    struct Lang {
        std::size_t zeile;
        Span span;
    };
    // Every 4096th line's entry in beginne_, from where the block of a line is a step or
    // two away.
    static constexpr int kKapitelBits = 12;

    std::size_t BlockOfLine(std::size_t i) const
    {
        std::size_t p = kapitel_[i >> kKapitelBits];
        while (p + 1 < beginne_.size() && beginne_[p + 1].zeile <= i) ++p;
        return beginne_[p].block;
    }
    void Push(std::string_view line);
    std::string_view LangeZeile(std::size_t i) const;
    [[noreturn]] void NichtGehalten(std::size_t i) const;
    std::vector<Lang>::iterator FindLang(std::size_t i);

    // Copies the bytes behind all others and gives their span; inline while the last block
    // has room (strictly more than the text, so that size and offset fit their bits).
    Span Store(std::string_view text)
    {
        if (!blocks_.empty()) {
            Block& b = blocks_.back();
            if (text.size() < b.capacity - b.used) {
                if (!text.empty()) std::memcpy(b.bytes.get() + b.used, text.data(), text.size());
                const Span s = (static_cast<Span>(blocks_.size() - 1) << (kSizeBits + kOffsetBits)) |
                               (static_cast<Span>(b.used) << kSizeBits) | text.size();
                b.used += text.size();
                return s;
            }
        }
        return StoreInNewBlock(text);
    }
    Span StoreInNewBlock(std::string_view text);

    std::vector<Block> blocks_;
    std::vector<Kurz> spans_;
    std::vector<Beginn> beginne_;
    std::vector<std::uint32_t> kapitel_;
    std::vector<Lang> lang_;   // by line
    std::size_t nextBlock_ = 4096;   // the size of the next block, doubling up to kBlockBytes
    std::size_t ungehalten_ = 0;     // lines counted behind the ones kept
    std::size_t vorgesehen_ = 0;     // when counting: the lines expected
    bool zaehlt_ = false;
};
