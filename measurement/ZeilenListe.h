#pragma once
// The lines of a measurement file. All bytes live in one block and each line is a span of
// it, so that a million lines cost two allocations instead of a million. A line is read as
// a std::string_view, which stays valid until the list is next changed.

#include <cstddef>
#include <iterator>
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

    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    // const: assigning to a line's view would compile and change nothing; Replace changes it.
    const std::string_view operator[](std::size_t i) const
    {
        return {bytes_.data() + spans_[i].begin, spans_[i].size};
    }
    const std::string_view front() const { return (*this)[0]; }
    const std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(std::string_view line)
    {
        spans_.push_back({bytes_.size(), line.size()});
        bytes_.append(line.data(), line.size());
    }
    // Line i becomes text, which may be a view of this list's own bytes. A text no longer
    // than the line takes its place; a longer one goes behind all bytes.
    void Replace(std::size_t i, std::string_view text);
    // Room for this many lines and bytes, so that filling the list moves nothing.
    void reserve(std::size_t lines, std::size_t bytes = 0);
    void clear();
    void swap(CZeilenListe& other) noexcept;

    std::vector<std::string> ToStrings() const;
    friend bool operator==(const CZeilenListe& a, const CZeilenListe& b);

private:
    struct Span {
        std::size_t begin;
        std::size_t size;
    };
    std::string bytes_;
    std::vector<Span> spans_;
};
