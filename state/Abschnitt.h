#pragma once
// Track section records: ABSCHNITT as the evaluation looks sections up, Abschnitt as the
// section list and the speed statistics work with them.

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

// A text of a section record in 16 bytes: up to 15 bytes in place (nearly every surface name
// and statistic), a longer one in a block of its own. Half a std::string, which keeps the
// section table of a ".zi4" of 400,000 sections 25 MB smaller. Reads as a std::string_view.
class CAbschnittsText {
public:
    CAbschnittsText() noexcept { SetKurz(0); }
    CAbschnittsText(std::string_view text)
    {
        SetKurz(0);
        Assign(text);
    }
    CAbschnittsText(const std::string& text) : CAbschnittsText(std::string_view(text)) {}
    CAbschnittsText(const char* text) : CAbschnittsText(std::string_view(text)) {}
    CAbschnittsText(const CAbschnittsText& other) : CAbschnittsText(other.view()) {}
    CAbschnittsText(CAbschnittsText&& other) noexcept
    {
        std::memcpy(b_, other.b_, sizeof b_);
        other.SetKurz(0);
    }
    ~CAbschnittsText() { Free(); }
    CAbschnittsText& operator=(const CAbschnittsText& other)
    {
        if (this != &other) Assign(other.view());
        return *this;
    }
    CAbschnittsText& operator=(CAbschnittsText&& other) noexcept
    {
        if (this != &other) {
            Free();
            std::memcpy(b_, other.b_, sizeof b_);
            other.SetKurz(0);
        }
        return *this;
    }
    CAbschnittsText& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }
    CAbschnittsText& operator=(const std::string& text) { return *this = std::string_view(text); }
    CAbschnittsText& operator=(const char* text) { return *this = std::string_view(text); }

    std::size_t size() const
    {
        if (!Lang()) return kKurz - static_cast<unsigned char>(b_[kKurz]);
        std::uint32_t n;
        std::memcpy(&n, b_ + sizeof(char*), sizeof n);
        return n;
    }
    bool empty() const { return size() == 0; }
    // NUL-terminated.
    const char* c_str() const
    {
        if (!Lang()) return b_;
        char* p;
        std::memcpy(&p, b_, sizeof p);
        return p;
    }
    const char* data() const { return c_str(); }
    std::string_view view() const { return {c_str(), size()}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }

    friend bool operator==(const CAbschnittsText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const CAbschnittsText& a, const char* b) { return a.view() == b; }
    friend bool operator==(const CAbschnittsText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const CAbschnittsText& a, const CAbschnittsText& b) { return a.view() == b.view(); }
    friend std::ostream& operator<<(std::ostream& os, const CAbschnittsText& t) { return os << t.view(); }

private:
    // In place: the bytes, a NUL, and in the last byte 15 - size (so that 15 bytes end in
    // the NUL that is that byte). In a block: the pointer, the 32-bit size, kLangMarke last.
    static constexpr std::size_t kKurz = 15;
    static constexpr unsigned char kLangMarke = 0x80;
    bool Lang() const { return static_cast<unsigned char>(b_[kKurz]) == kLangMarke; }
    void SetKurz(std::size_t n)
    {
        b_[n] = '\0';
        b_[kKurz] = static_cast<char>(kKurz - n);
    }
    void Free()
    {
        if (Lang()) delete[] const_cast<char*>(c_str());
    }
    void Assign(std::string_view text)
    {
        // Built before the old bytes go: text may be a part of them.
        if (text.size() <= kKurz) {
            char kopie[kKurz];
            if (!text.empty()) std::memcpy(kopie, text.data(), text.size());
            Free();
            if (!text.empty()) std::memcpy(b_, kopie, text.size());
            SetKurz(text.size());
            return;
        }
        char* p = new char[text.size() + 1];
        std::memcpy(p, text.data(), text.size());
        p[text.size()] = '\0';
        Free();
        const std::uint32_t n = static_cast<std::uint32_t>(text.size());
        std::memcpy(b_, &p, sizeof p);
        std::memcpy(b_ + sizeof p, &n, sizeof n);
        b_[kKurz] = static_cast<char>(kLangMarke);
    }

    char b_[16];
};

struct ABSCHNITT {
    int von = 0;             // dm
    int bis = 0;             // dm, not stored: the next section's start or the range end
    int breite = 0;          // cm
    int grenzwert = 0;       // 1/10 mm; 0 when not evaluated
    int hilfswert = 0;       // 1/10 mm, carried through
    bool auswerten = false;  // here, not after the numbers: no padding
    double faktorK = 0.0;
    double einheitspreis = 0.0;
    CAbschnittsText fahrbahnoberflaeche;
    CAbschnittsText mittlereGeschw;
    CAbschnittsText standardabweichung;
    CAbschnittsText varK;
};

struct Abschnitt {
    int indexVon = 0;        // first measurement-point index
    int indexBis = 0;        // end index, exclusive
    int von = 0;
    int bis = 0;
    int breite = 0;
    int grenzwert = 0;
    int hilfswert = 10;
    std::string faktorK;     // as entered
    std::string einheitspreis;
    bool auswerten = true;
    std::string fahrbahnoberflaeche;
    std::string mittlereGeschw;
    std::string standardabweichung;
    std::string varK;
};

class GruppenLeser;

// The one reader and writer of a stored "ABSCHNITTE" group, "von|breite|grenzwert|hilfswert|
// faktorK|einheitspreis|auswerten|fahrbahnoberflaeche|mittlereGeschw|standardabweichung|varK".
// A section is evaluated when its field 6 reads as a number other than 0: the open flow writes
// every list back in this form, so a stored "2" means the same before and after.
Abschnitt ParseAbschnitt(const GruppenLeser& f);   // the reader's current group
Abschnitt ParseAbschnitt(const std::string& group);
std::string GroupText(const Abschnitt& a);
// The section as the lookups see it: factor k and unit price read from their texts, no limit
// when it is not evaluated.
ABSCHNITT LookupRecord(Abschnitt&& a);
