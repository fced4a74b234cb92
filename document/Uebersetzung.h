#pragma once
// The labels of the printed diagram pages by key: German from the built-in table, replaced
// line by line from an optional "lang.txt" (which is how the pages switch to English).

#include <map>
#include <string>

class CUebersetzung {
public:
    CUebersetzung() { LoadBuiltIn(); }

    // The built-in table: key and German text of every line.
    void LoadBuiltIn();
    // Key and third column of every line of the file replace the stored texts. A file that
    // cannot be read (missing, no regular file, over 16 MiB) changes nothing; returns whether
    // it was read.
    bool LoadFile(const std::string& path);
    // The same from already read bytes.
    void LoadContent(const std::string& bytes);

    // The stored text, "ERROR" for an unknown key; " :" appended when asked for and the text
    // is not empty.
    std::string Lookup(const std::string& key, bool mitDoppelpunkt) const;

    // The built-in table text: lines "{key}{German}{English}" separated by LF.
    static const char* BuiltInText();

    const std::map<std::string, std::string>& Tabelle() const { return tabelle; }

    std::map<std::string, std::string> tabelle;
};
