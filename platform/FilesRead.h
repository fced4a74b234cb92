#pragma once
// The files an open flow has read (measurement, processing state, remark file, comparison
// runs, settings, translation table): every writer asks this list, so that no output ever
// replaces one of them, under whatever name it is given (a link, a hard link, another
// spelling of the path).

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class FilesRead {
public:
    // A file read, or looked for: a name that holds no file yet is kept by name, since the
    // next open would read what is written there.
    void Add(const std::string& path);
    void Add(const FilesRead& other);
    void Clear() { eintraege_.clear(); }

    // Whether path names one of the files: by identity when it exists, else by its absolute name.
    bool Contains(const std::string& path) const;
    std::vector<std::string> Paths() const;

private:
    struct Eintrag {
        std::string pfad;
        std::string absolut;   // lexically normal, for names that hold no file
        bool bekannt = false;  // identity taken when it was added
        std::uint64_t geraet = 0;
        std::uint64_t knoten = 0;
    };
    std::vector<Eintrag> eintraege_;
};

}  // namespace platform
