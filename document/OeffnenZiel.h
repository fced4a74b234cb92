#pragma once
// Which file opening a path means. A processing-state file ("FILE.zi4") is never opened by
// itself: it opens the measurement beside it ("FILE"), or is refused with a message when there
// is none. Every other path is opened as it is. Used by the desktop program and nivora-cli.

#include <string>

struct OeffnenZiel {
    enum class Art {
        Messdatei,          // open `pfad` (the path as given, or the measurement of a ".zi4")
        MessdateiFehlt,     // "FILE.zi4" without a file "FILE"
        MessdateiOrdner,    // "FILE.zi4" beside a folder "FILE"
        Zi4IstOrdner,       // "X.zi4" is itself a folder
        Zi4OhneName,        // ".zi4" alone: there is no measurement name
    };
    Art art = Art::Messdatei;
    std::string pfad;      // what to open; the measurement's path for a ".zi4" (UTF-8)
    std::string meldung;   // the message for the user when not Messdatei (Windows-1252)

    bool Oeffnen() const { return art == Art::Messdatei; }
};

// path: a file-system path in UTF-8. Only looks at the file system, never writes.
OeffnenZiel ZielZumOeffnen(const std::string& path);
// Whether the path's name ends in ".zi4" (any letter case).
bool IstBearbeitungsstandPfad(const std::string& path);
