#pragma once
// Helpers of the document tests: a recording prompts channel, a private temporary folder and
// small measurement files written on the spot.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "state/Bearbeitungsstand.h"
#include "document/NivoraDoc.h"
#include "platform/Prompts.h"
#include "TestFiles.h"

namespace doctest {

namespace fs = std::filesystem;

// Everything the open flow says or asks, in order.
class RecordingPrompts : public platform::Prompts {
public:
    struct Event {
        std::string what;   // "message", "busy-on", "busy-off", "firstload"
        platform::MessageKind kind = platform::MessageKind::Information;
        std::string text;
        int startOrig = 0;
        int endeOrig = 0;
    };

    // The answer to the first-load question.
    bool antwortSpiegeln = false;
    std::string antwortErgebnis;

    std::vector<Event> events;

    void Message(platform::MessageKind kind, const std::string& text) override
    {
        events.push_back({"message", kind, text, 0, 0});
    }
    void Busy(bool on, const std::string& text) override
    {
        events.push_back({on ? "busy-on" : "busy-off", platform::MessageKind::Information, text, 0, 0});
    }
    void FirstLoad(int startOrig, int endeOrig, bool& spiegeln, std::string& ergebnis) override
    {
        events.push_back({"firstload", platform::MessageKind::Information, std::string(), startOrig, endeOrig});
        spiegeln = antwortSpiegeln;
        ergebnis = antwortErgebnis;
    }

    std::vector<Event> Messages() const
    {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.what == "message") out.push_back(e);
        return out;
    }
    int Count(const std::string& what) const
    {
        int n = 0;
        for (const Event& e : events) n += e.what == what;
        return n;
    }
};

// A folder of its own per test, removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string tag = info ? std::string(info->test_suite_name()) + "-" + info->name() : std::string("x");
        for (char& c : tag)
            if (c == '/') c = '_';
        path_ = fs::temp_directory_path() / ("nivora-doc-" + std::to_string(::getpid()) + "-" + tag + "-" + name);
        std::error_code ec;
        fs::remove_all(path_, ec);
        fs::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& file) const { return (path_ / file).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

using testfiles::Slurp;
using testfiles::WriteFile;

// A ".zi4" text with the integrity code that its headline and star-text lines give.
inline std::string WithKennung(const std::string& zi4)
{
    return zi4 + "KENNUNG=" + CBearbeitungsstand::KennungOfContent(zi4) + "\r\n";
}

// One point of a five-field list (format 7).
struct P7 {
    P7(double m_, double mm_, double breite_, int flag_ = 0, std::string bemerkung_ = std::string())
        : m(m_), mm(mm_), breite(breite_), flag(flag_), bemerkung(std::move(bemerkung_))
    {
    }
    double m;          // station in metres
    double mm;         // deviation
    double breite;     // lane width in metres
    int flag;          // remark flag
    std::string bemerkung;
};

inline std::string Format7(const std::vector<P7>& points)
{
    std::string s = "14.05.2024 09:32:10\r\nMessstelle: Teststrecke\r\nPosition;Abweichung;Breite;Bemerkung\r\n";
    char buf[256];
    for (const P7& p : points) {
        std::snprintf(buf, sizeof buf, "%.1f;%.1f;%.2f;%d;", p.m, p.mm, p.breite, p.flag);
        s += buf + p.bemerkung + "\r\n";
    }
    return s;
}

// Points every `schritt` metres from `von` to `bis` (either direction), 3.50 m wide.
inline std::vector<P7> Strecke(double von, double bis, double schritt)
{
    std::vector<P7> out;
    const int n = static_cast<int>((bis > von ? bis - von : von - bis) / schritt + 0.5);
    for (int i = 0; i <= n; ++i) out.push_back({von + (bis > von ? 1 : -1) * i * schritt, 0.1 * (i % 7), 3.5});
    return out;
}

// A PM01BS02 file with points at the given stations (km); without the closing "***" when
// `abgeschlossen` is false.
inline std::string Pm01bs02(const std::vector<double>& km, bool abgeschlossen)
{
    std::string s = "PM01BS02\r\nZeitstempel|03.06.2024 14:05:41\r\nDienststelle|Tiefbauamt\r\n***\r\n";
    for (double k : km) s += testfiles::Pm01bs02Record(1.5, k, 3.0, "");
    if (abgeschlossen) s += "***\r\n";
    return s;
}

// Stations of a run's points, in order.
template <typename Points>
inline std::vector<int> Stations(const Points& points)
{
    std::vector<int> out;
    for (const MESSUNG& m : points) out.push_back(m.station);
    return out;
}

}  // namespace doctest
