#pragma once
// The named selection lists of "recent.txt" in the settings folder, and the preparation of
// that folder at start. The lists are only loaded; nothing here writes them back.

#include <map>
#include <string>

class CRecentVerwaltung {
public:
    // Creates the file empty when it does not exist. False when that fails, or when the file
    // cannot be read (no regular file, over 16 MiB); systemFehler is then the system's error
    // code and the lists stay empty.
    bool Load(const std::string& path, int& systemFehler);
    // One list per line: "[" name "]" "[" text "]"; lines with an empty name are skipped, a
    // later line replaces an earlier one of the same name. Windows-1252 bytes.
    void LoadContent(const std::string& bytes);

    std::string pfad;
    std::map<std::string, std::string> listen;
    bool geladen = false;
};

// The settings folder below the application-data folder: creates appData/Nivora4 with all
// missing parents and, when it has no "recent.txt", copies the one of appData/Nivora3 without
// overwriting (nothing when that is missing too). Returns the path of Nivora4/recent.txt;
// empty when appData is empty (not known).
std::string PrepareEinstellungsOrdner(const std::string& appData);
