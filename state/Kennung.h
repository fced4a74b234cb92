#pragma once
// Integrity code of a ".zi4" file: a check over the three headline lines and the star texts,
// stored under "KENNUNG". The constants below are part of our file format; a file whose code
// was made with other constants fails the check. docs/zi4-kennung.md describes them.

#include <cstdint>
#include <string>

namespace kennung {

constexpr std::int64_t kSaatSumme = 3517;         // start of the byte sum
constexpr std::int64_t kSaatPosition = 881;       // start of the position-weighted sum
constexpr std::int64_t kPrimzahl = 97;            // modulus of each weighted byte
constexpr std::int64_t kMultiplikator = 100003;   // weight of the byte sum in the code

// The text the code is taken over: each part appended in turn, trailing white space of the
// whole text removed after every append.
std::string Eingabe(const std::string& zeile1, const std::string& zeile2, const std::string& zeile3,
                    const std::string& sterntexte);

// The code of a text as its decimal digits (64-bit, wraps instead of overflowing).
std::string Code(const std::string& text);

}  // namespace kennung
