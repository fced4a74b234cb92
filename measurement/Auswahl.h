#pragma once
// The points of a run's selected range, as the diagram, the evaluation and the export read
// them. It is a view over a stretch of the run's own points, not a copy (a million points
// would cost 24 MB more); a point's deviation reads with the calibration value added.
//
// It holds points of its own only where a view cannot serve: the points in range are not
// one contiguous stretch (stations that leave the range and come back), or the selection
// was copied (a copy must outlive the run it came from). The owner rebinds or clears the
// view whenever its points move in memory.
//
// Each point knows its index among the run's points (Punkt), by which the run keeps its remark.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "measurement/Messung.h"
#include "base/Saturate.h"

class CAuswahl {
public:
    CAuswahl() = default;
    CAuswahl(const CAuswahl& other) { *this = other; }
    CAuswahl& operator=(const CAuswahl& other)
    {
        if (this != &other) {
            Own(std::vector<MESSUNG>(other.punkte_.begin(), other.punkte_.end()), other.kalibrierwert_,
                other.herkunft_);
            erster_ = other.erster_;
        }
        return *this;
    }
    CAuswahl(CAuswahl&& other) noexcept { *this = std::move(other); }
    CAuswahl& operator=(CAuswahl&& other) noexcept
    {
        if (this != &other) {
            // A moved vector keeps its buffer, so a view into the other's own points stays valid.
            eigene_ = std::move(other.eigene_);
            herkunft_ = std::move(other.herkunft_);
            punkte_ = other.punkte_;
            erster_ = other.erster_;
            kalibrierwert_ = other.kalibrierwert_;
            other.Clear();
        }
        return *this;
    }

    void Clear()
    {
        punkte_ = {};
        std::vector<MESSUNG>().swap(eigene_);
        std::vector<std::uint32_t>().swap(herkunft_);
        erster_ = 0;
        kalibrierwert_ = 0;
    }
    // A view over points the caller keeps alive and in place; the first is the run's point
    // erster.
    void View(std::span<const MESSUNG> punkte, int kalibrierwert = 0, std::size_t erster = 0)
    {
        std::vector<MESSUNG>().swap(eigene_);
        std::vector<std::uint32_t>().swap(herkunft_);
        punkte_ = punkte;
        erster_ = erster;
        kalibrierwert_ = kalibrierwert;
    }
    // Points of its own; herkunft gives each one's index among the run's points (empty: the
    // run's points 0, 1, …).
    void Own(std::vector<MESSUNG> punkte, int kalibrierwert = 0, std::vector<std::uint32_t> herkunft = {})
    {
        eigene_ = std::move(punkte);
        herkunft_ = std::move(herkunft);
        if (herkunft_.size() != eigene_.size()) std::vector<std::uint32_t>().swap(herkunft_);
        punkte_ = eigene_;
        erster_ = 0;
        kalibrierwert_ = kalibrierwert;
    }
    bool OwnsPoints() const { return !eigene_.empty(); }
    // Only points of its own; a view sees its owner's shift.
    void ShiftOwnStations(int d)
    {
        for (MESSUNG& m : eigene_) m.station = SaturateToInt(static_cast<long long>(m.station) + d);
    }

    std::size_t size() const { return punkte_.size(); }
    bool empty() const { return punkte_.empty(); }
    int Calibration() const { return kalibrierwert_; }
    // The points as stored: deviations without the calibration value.
    std::span<const MESSUNG> Raw() const { return punkte_; }

    int Station(std::size_t i) const { return punkte_[i].station; }
    int Wert(std::size_t i) const { return SaturateToInt(static_cast<long long>(punkte_[i].wert) + kalibrierwert_); }
    const MESSUNG& RawAt(std::size_t i) const { return punkte_[i]; }
    // The index of point i among the run's points.
    std::size_t Punkt(std::size_t i) const { return herkunft_.empty() ? erster_ + i : herkunft_[i]; }
    // The other way: the index in the selection of the run's point punkt; size() when it is
    // not selected.
    std::size_t IndexOf(std::size_t punkt) const
    {
        if (herkunft_.empty()) return punkt >= erster_ && punkt - erster_ < size() ? punkt - erster_ : size();
        const auto it = std::lower_bound(herkunft_.begin(), herkunft_.end(), punkt);
        return it != herkunft_.end() && *it == punkt ? static_cast<std::size_t>(it - herkunft_.begin()) : size();
    }
    // A copy with the calibration value added.
    MESSUNG operator[](std::size_t i) const
    {
        MESSUNG m = punkte_[i];
        m.wert = Wert(i);
        return m;
    }
    MESSUNG front() const { return (*this)[0]; }
    MESSUNG back() const { return (*this)[size() - 1]; }

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = MESSUNG;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = MESSUNG;

        const_iterator() = default;
        const_iterator(const CAuswahl* a, std::size_t i) : a_(a), i_(i) {}
        MESSUNG operator*() const { return (*a_)[i_]; }
        const_iterator& operator++()
        {
            ++i_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator t = *this;
            ++i_;
            return t;
        }
        difference_type operator-(const const_iterator& o) const
        {
            return static_cast<difference_type>(i_) - static_cast<difference_type>(o.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }

    private:
        const CAuswahl* a_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    std::span<const MESSUNG> punkte_;
    std::vector<MESSUNG> eigene_;
    std::vector<std::uint32_t> herkunft_;
    std::size_t erster_ = 0;
    int kalibrierwert_ = 0;
};
