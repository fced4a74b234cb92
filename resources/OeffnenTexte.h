#pragma once
// Messages of opening files: a processing-state file in place of its measurement, a second
// start (Windows-1252).

namespace oeffnentexte {

// The ".zi4" path, then the measurement's path.
inline constexpr const char* kMessdateiFehlt =
    "Die Datei\n%s\nist ein Bearbeitungsstand. Die zugeh\xF6rige Messdatei\n%s\nfehlt.";
inline constexpr const char* kMessdateiOrdner =
    "Die Datei\n%s\nist ein Bearbeitungsstand. Neben ihr liegt keine Messdatei, sondern der Ordner\n%s";
// The ".zi4" path.
inline constexpr const char* kZi4IstOrdner =
    "%s\nist ein Ordner und kein Bearbeitungsstand; es wurde nichts ge\xF6" "ffnet.";
inline constexpr const char* kZi4OhneName =
    "Die Datei\n%s\nist ein Bearbeitungsstand ohne Messdatei: ihr Name nennt keine Messung.";

// A second start whose files the running program did not take.
inline constexpr const char* kKeineAntwort =
    "Nivora l\xE4uft bereits, antwortet aber nicht.\nDie Dateien wurden nicht \xFC" "bergeben.";

}  // namespace oeffnentexte
