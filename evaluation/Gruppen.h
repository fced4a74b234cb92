#pragma once
// Splitting of stored list texts in one pass: bracketed group lists ("[a][b]") and
// separated fields. Stored lists can hold 100,000 groups, so a group is never found by
// rescanning the text from its start.

#include <string>
#include <vector>

// The groups of a "[" text "]" list, in order. Group n is the text after the n-th "[" up to
// the next "]"; the list ends at the first "[" without a "]" after it.
std::vector<std::string> SplitGroups(const std::string& text);

// The fields of text split at every sep; an empty text gives one empty field.
std::vector<std::string> SplitFields(const std::string& text, char sep);

// Field n of already split fields; empty beyond the last.
inline const std::string& FieldAt(const std::vector<std::string>& fields, size_t n)
{
    static const std::string leer;
    return n < fields.size() ? fields[n] : leer;
}
