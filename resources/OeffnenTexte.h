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

// A second start whose files the running program refused (the reason follows).
inline constexpr const char* kAbgelehnt = "Nivora l\xE4uft bereits und hat die Dateien nicht \xFC" "bernommen:\n%s";
// Why a hand-over was refused.
inline constexpr const char* kUebergabeUnbekannt = "Die Nachricht ist keine Datei\xFC" "bergabe von Nivora.";
inline constexpr const char* kUebergabeZuVieleNamen =
    "Die \xDC" "bergabe nennt %lu Dateien; h\xF6" "chstens %lu werden auf einmal ge\xF6" "ffnet.";
inline constexpr const char* kUebergabeNameZuLang =
    "Ein Dateiname der \xDC" "bergabe ist %lu Zeichen lang; h\xF6" "chstens %lu sind m\xF6" "glich.";
inline constexpr const char* kUebergabeNullzeichen = "Ein Dateiname der \xDC" "bergabe enth\xE4lt ein Nullzeichen.";
inline constexpr const char* kUebergabeZuGross = "Die \xDC" "bergabe ist gr\xF6\xDF" "er als %lu Bytes.";
inline constexpr const char* kUebergabeUnvollstaendig =
    "Die \xDC" "bergabe kam nicht innerhalb von %d Sekunden vollst\xE4ndig an.";

// Several files of one opening that failed: how many, then the first messages.
inline constexpr const char* kMehrereFehlgeschlagen = "%d Dateien konnten nicht ge\xF6" "ffnet werden.";
inline constexpr const char* kWeitereFehlgeschlagen = "\x85 und %d weitere.";

}  // namespace oeffnentexte
