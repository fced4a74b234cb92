#pragma once
// Splitting of stored list texts: bracketed group lists ("[a][b]") and separated fields.
// Group n is the text after the n-th "[" up to the next "]"; the list ends at the first "["
// without a "]" after it. Groups are views into the list, never copies: in a damaged list a
// "[" inside a group opens another group that ends at the same "]", and 40,000 nested
// openers would otherwise hold 800 MB of copies. Everything here is linear in the list.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The groups of a list, as views into it (valid while the list lives unchanged).
std::vector<std::string_view> SplitGroups(std::string_view text);
std::vector<std::string_view> SplitGroups(std::string&&) = delete;   // the views would dangle

// The fields of text split at every sep; an empty text gives one empty field.
std::vector<std::string> SplitFields(const std::string& text, char sep);

// Field n of already split fields; empty beyond the last.
inline const std::string& FieldAt(const std::vector<std::string>& fields, size_t n)
{
    static const std::string leer;
    return n < fields.size() ? fields[n] : leer;
}

// The groups of a list one after the other, each with its first fields split at sep. Nested
// groups share their separators and their later fields; the separators are found by one
// forward scan for all groups, and SameAsBefore tells a field that the previous group had
// already, so that its value need not be parsed again.
//
// Readers of records take the fields of a group's own part (eigenerTeil): up to a "[" inside
// it, behind which the next group begins. A well-formed list has no such "[", so nothing
// changes for it; in a damaged one no record copies another's fields, and the records hold
// no more bytes than the list.
class GruppenLeser {
public:
    // felder: how many leading fields are asked for (at least 1).
    GruppenLeser(std::string_view list, char sep, std::size_t felder, bool eigenerTeil = false);
    GruppenLeser(std::string&&, char, std::size_t, bool = false) = delete;

    // Moves to the next group; false after the last.
    bool Next();
    std::string_view Group() const { return list_.substr(start_, close_ - start_); }
    // Whether the group has a field k (k <= felder: field felder is the rest behind field felder - 1).
    bool HasField(std::size_t k) const { return Begin(k) != std::string_view::npos; }
    // Field k (k < felder); empty beyond the group's last field.
    std::string_view Field(std::size_t k) const;
    // Field k and everything behind it up to the group's end (of its own part, when asked).
    std::string_view Rest(std::size_t k) const;
    // Whether field k spans the same bytes as field k of the previous group.
    bool SameAsBefore(std::size_t k) const;
    // Whether the group holds a "[": a damaged list, the group runs on into the next one.
    bool Nested() const { return nextOpen_ < close_; }
    // Whether the group begins with "[": it has nothing of its own, only the next group
    // behind an opener. Readers of records skip such groups (a value of 2,000,000 openers
    // would otherwise give as many copies of one record).
    bool Overlap() const { return start_ < list_.size() && list_[start_] == '['; }

private:
    // Begin and end of field k in the list; begin == npos when the group has no field k.
    std::size_t Begin(std::size_t k) const;
    std::size_t End(std::size_t k) const;

    std::string_view list_;
    char sep_;
    std::size_t felder_;
    bool eigenerTeil_;
    std::size_t ende_ = 0;                      // where the fields end: the "]" or the inner "["
    std::size_t nextOpen_ = std::string_view::npos;   // the "[" after the group's own
    bool nextKnown_ = false;
    std::size_t start_ = 0, close_ = std::string_view::npos;
    bool first_ = true;
    std::size_t scanned_ = 0;                   // separators before this are in seps_ or dropped
    std::deque<std::size_t> seps_;              // the first separators from start_ on
    std::vector<std::size_t> prevBegin_, prevEnd_;
};
