#pragma once
// The remarks of a run's points, apart from the points: a run of millions of points has a
// handful of remarks, and a pointer in every point would make each 8 bytes larger. Entries
// are kept sorted by point index; a point without an entry has no remark and no flag. An
// entry may hold the flag with an empty text, or a text without the flag, as a point could.
// Whatever moves or drops points moves or drops their entries along (Reverse, Erase).

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "measurement/Kommentar.h"

class CKommentare {
public:
    struct Eintrag {
        std::size_t punkt = 0;
        CKommentar kommentar;
    };

    bool empty() const { return eintraege_.empty(); }
    std::size_t size() const { return eintraege_.size(); }
    void clear() { std::vector<Eintrag>().swap(eintraege_); }
    auto begin() const { return eintraege_.cbegin(); }
    auto end() const { return eintraege_.cend(); }

    // Null for a point without remark or flag.
    const CKommentar* Find(std::size_t punkt) const
    {
        // Readers ask for the point they have just added: past the last entry at once.
        if (eintraege_.empty() || eintraege_.back().punkt < punkt) return nullptr;
        const auto it = LowerBound(punkt);
        return it != eintraege_.end() && it->punkt == punkt ? &it->kommentar : nullptr;
    }
    bool Flag(std::size_t punkt) const
    {
        const CKommentar* k = Find(punkt);
        return k && k->Flag();
    }
    std::string_view Text(std::size_t punkt) const
    {
        const CKommentar* k = Find(punkt);
        return k ? k->view() : std::string_view();
    }

    // The text as given; the flag stays.
    void SetText(std::size_t punkt, std::string_view text)
    {
        if (text.empty() && !Find(punkt)) return;
        const std::string own(text);   // text may lie in an entry that the insert moves
        Change(punkt, [&](CKommentar& k) { k = own; });
    }
    void SetFlag(std::size_t punkt, bool on)
    {
        if (!on && !Find(punkt)) return;
        Change(punkt, [&](CKommentar& k) { k.SetFlag(on); });
    }
    // Text and flag of another remark.
    void Set(std::size_t punkt, const CKommentar& kommentar)
    {
        if (kommentar.empty() && !kommentar.Flag() && !Find(punkt)) return;
        CKommentar own(kommentar);
        Change(punkt, [&](CKommentar& k) { k = std::move(own); });
    }
    // As CKommentar::SetComment: trimmed, umlauts folded, flagged; a blank text empties the
    // text and leaves the flag.
    void SetComment(std::size_t punkt, std::string_view text)
    {
        const std::string own(text);
        Change(punkt, [&](CKommentar& k) { k.SetComment(own); });
    }

    // The order of points 0 … n-1 is turned round: point p becomes n-1-p.
    void Reverse(std::size_t n)
    {
        std::reverse(eintraege_.begin(), eintraege_.end());
        for (Eintrag& e : eintraege_) e.punkt = n - 1 - e.punkt;
    }
    // Points first … last-1 have gone; those behind them move down.
    void Erase(std::size_t first, std::size_t last = std::numeric_limits<std::size_t>::max())
    {
        if (first >= last) return;
        const auto from = LowerBound(first);
        const auto to = std::lower_bound(from, eintraege_.end(), last,
                                         [](const Eintrag& e, std::size_t p) { return e.punkt < p; });
        const auto rest = eintraege_.erase(from, to);
        for (auto it = rest; it != eintraege_.end(); ++it) it->punkt -= last - first;
    }

private:
    std::vector<Eintrag>::iterator LowerBound(std::size_t punkt)
    {
        return std::lower_bound(eintraege_.begin(), eintraege_.end(), punkt,
                                [](const Eintrag& e, std::size_t p) { return e.punkt < p; });
    }
    std::vector<Eintrag>::const_iterator LowerBound(std::size_t punkt) const
    {
        return std::lower_bound(eintraege_.begin(), eintraege_.end(), punkt,
                                [](const Eintrag& e, std::size_t p) { return e.punkt < p; });
    }

    // The entry of punkt, made when missing (readers append: at the end in one step), changed
    // by f, and dropped when it is left without text and flag.
    template <typename F>
    void Change(std::size_t punkt, F f)
    {
        auto it = !eintraege_.empty() && eintraege_.back().punkt < punkt ? eintraege_.end() : LowerBound(punkt);
        if (it == eintraege_.end() || it->punkt != punkt) it = eintraege_.insert(it, Eintrag{punkt, CKommentar()});
        f(it->kommentar);
        if (it->kommentar.empty() && !it->kommentar.Flag()) eintraege_.erase(it);
    }

    std::vector<Eintrag> eintraege_;
};
