/*
 * Cuts bracketed lists into groups and separated texts into fields. SplitGroups drives a
 * GruppenLeser from start to end; other callers do the same by hand: Next() fixes the bounds of
 * one group and queues the separators it needs, and Begin and End work out field bounds from that
 * state when Field, Rest or SameAsBefore ask. The accessors therefore describe a group only after
 * Next() has returned true.
 */
#include "state/Gruppen.h"

#include <cstring>

std::vector<std::string_view> SplitGroups(std::string_view text)
{
    std::vector<std::string_view> groups;
    GruppenLeser leser(text, '\0', 1);
    while (leser.Next()) groups.push_back(leser.Group());
    return groups;
}

std::vector<std::string> SplitFields(const std::string& text, char sep)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t p = text.find(sep, start);
        if (p == std::string::npos) {
            // A separator at the end leaves start at text.size(), which is still a valid position,
            // so "a;" gives "a" and an empty field.
            fields.emplace_back(text, start, std::string::npos);
            return fields;
        }
        fields.emplace_back(text, start, p - start);
        start = p + 1;
    }
}

GruppenLeser::GruppenLeser(std::string_view list, char sep, std::size_t felder, bool eigenerTeil)
    : list_(list), sep_(sep), felder_(felder < 1 ? 1 : felder), eigenerTeil_(eigenerTeil)
{
}

bool GruppenLeser::Next()
{
    // The previous group's fields, for SameAsBefore.
    prevBegin_.assign(felder_, std::string_view::npos);
    prevEnd_.assign(felder_, std::string_view::npos);
    // This must run before start_, ende_ and seps_ change, since Begin and End compute from them.
    // For the first group npos stays, so SameAsBefore is false.
    if (!first_)
        for (std::size_t k = 0; k < felder_; ++k) {
            prevBegin_[k] = Begin(k);
            prevEnd_[k] = End(k);
        }
    const std::size_t open = nextKnown_ ? nextOpen_ : list_.find('[');
    if (open == std::string_view::npos) return false;
    const std::size_t start = open + 1;
    // No "]" lies between the previous group's start and its "]", so the same "]" also
    // closes a group opened before it.
    std::size_t close = close_;
    // In "[a[b]" both groups close at offset 4 and the second one reuses it; in "[a][b]" the old
    // offset 2 lies before start 4, so a new search is needed.
    if (first_ || close == std::string_view::npos || close < start) close = list_.find(']', start);
    if (close == std::string_view::npos) return false;
    first_ = false;
    start_ = start;
    close_ = close;
    nextOpen_ = list_.find('[', start);
    nextKnown_ = true;
    // Without a further "[" nextOpen_ is npos, which is larger than close_, so the "]" bounds the
    // fields.
    ende_ = eigenerTeil_ && nextOpen_ < close_ ? nextOpen_ : close_;

    // Separators: drop those before the group, then scan on (never past its end) until the
    // fields asked for are bounded. Starts and ends only grow, so every byte is scanned once.
    while (!seps_.empty() && seps_.front() < start_) seps_.pop_front();
    if (scanned_ < start_) scanned_ = start_;
    // felder_ separators are enough: they end the fields 0 to felder_ - 1 and mark where the rest
    // begins.
    while (seps_.size() < felder_ && scanned_ < ende_) {
        const void* hit = std::memchr(list_.data() + scanned_, static_cast<unsigned char>(sep_), ende_ - scanned_);
        if (!hit) {
            scanned_ = ende_;
            break;
        }
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - list_.data());
        seps_.push_back(at);
        scanned_ = at + 1;
    }
    return true;
}

std::size_t GruppenLeser::Begin(std::size_t k) const
{
    if (k == 0) return start_;
    // In "[10|20|30]" the separators are at 3 and 6, so field 1 begins at 4 and End gives 6.
    if (k - 1 < seps_.size() && seps_[k - 1] < ende_) return seps_[k - 1] + 1;
    return std::string_view::npos;
}

std::size_t GruppenLeser::End(std::size_t k) const
{
    if (Begin(k) == std::string_view::npos) return std::string_view::npos;
    return k < seps_.size() && seps_[k] < ende_ ? seps_[k] : ende_;
}

std::string_view GruppenLeser::Field(std::size_t k) const
{
    const std::size_t b = Begin(k);
    if (b == std::string_view::npos) return {};
    return list_.substr(b, End(k) - b);
}

std::string_view GruppenLeser::Rest(std::size_t k) const
{
    const std::size_t b = Begin(k);
    if (b == std::string_view::npos) return {};
    return list_.substr(b, ende_ - b);
}

bool GruppenLeser::SameAsBefore(std::size_t k) const
{
    // Offsets are compared, not contents: in "[1[2|3]" both groups have the same field 1, while an
    // equal text elsewhere in the list does not count.
    return k < prevBegin_.size() && prevBegin_[k] != std::string_view::npos && prevBegin_[k] == Begin(k) &&
           prevEnd_[k] == End(k);
}
