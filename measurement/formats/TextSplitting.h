#pragma once
// The three ways a file's bytes become run.zeilen. Which one applies is decided by the
// first bytes. Every way takes content that ends with the CR LF ReadContent appends.
//
// Each returns the value for run.abgebrochenBeiZeile: 0 when the whole content was split,
// otherwise the 1-based number the first overlong line would have had in zeilen, which is
// zeilen.size() + 1 after the stop. Overlong means more than kMaxLineBytes bytes before
// the line's end (for binary records and exchange lines the closing LF is not counted).
// The lines gathered before it stay; the overlong line and everything behind it are not
// read. Empty lines, which text splitting drops, do not count, so the number can be lower
// than the line number an editor shows.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

inline constexpr std::size_t kMaxLineBytes = 2046;

enum class Splitting { Text, BinaryRecords, Exchange };

Splitting ChooseSplitting(std::string_view content, bool exportVerfuegbar);

// Printable bytes and TAB make up lines; CR and LF end them, as does any other control
// byte once a line holds more than 128 bytes (shorter lines drop it). No empty lines.
int SplitText(std::string_view content, std::vector<std::string>& zeilen);

// "PM01BS02": every byte is kept; inside the record part an LF within a record's first
// 41 bytes belongs to its binary numbers. Stops after the second "***" line.
int SplitBinaryRecords(std::string_view content, std::vector<std::string>& zeilen);

// "IMEXPORT001": one line per LF, each kept with its CR LF and cut at a NUL byte.
// Stops after the second "***" line.
int SplitExchange(std::string_view content, std::vector<std::string>& zeilen);

}  // namespace formats
