#pragma once
// The message a second start sends the running program over the single-instance channel: a
// tag, then the file names. Big-endian, laid out as Qt's data stream writes a string and a
// string list, so that programs of other builds still understand each other:
//   u32 tag length in bytes (36), the tag "nivora-uebergabe-1" in UTF-16
//   u32 number of names
//   per name: u32 length in bytes (even; 0xFFFFFFFF for none), the name in UTF-16
// The reader runs on bytes from another process: every length is checked against the bounds
// before anything is reserved, and a message over them is refused as a whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace uebergabe {

// A start names at most this many files at once (more than a command line holds in practice).
inline constexpr std::size_t kHoechstensNamen = 4096;
// A name holds at most this many UTF-16 units: the longest path the system can open.
inline constexpr std::size_t kHoechstensZeichen = 4096;
// The whole message, in bytes (a full command line of names fits many times).
inline constexpr std::size_t kHoechstensBytes = 4 * 1024 * 1024;

enum class Status {
    Unvollstaendig,   // fine so far; more bytes are needed
    Fertig,           // a whole message: `namen`, `laenge` bytes long
    Abgelehnt,        // not a message, or over the bounds: `grund` says why
};

struct Ergebnis {
    Status status = Status::Unvollstaendig;
    std::vector<std::u16string> namen;
    std::size_t laenge = 0;
    std::string grund;   // for the user (Windows-1252)
};

// Reads the message at the start of bytes (what arrived so far). Bytes after a whole message
// are left alone.
Ergebnis Lesen(std::string_view bytes);

// The message of these names. Names over the bounds are written as they are: Lesen of the
// result says whether the running program would take them.
std::string Schreiben(const std::vector<std::u16string>& namen);

}  // namespace uebergabe
