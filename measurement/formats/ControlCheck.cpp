// Format 1: the printout of the device's control check, and the fallback for every text
// file that no other reader accepts. A labelled header, a "Grenzwert" line, the chart scale
// line, then one line per point: deviation (1/10 mm), station (dm), optional "*", remark.

#include <algorithm>

#include "measurement/MessFahrtDaten.h"
#include "base/Scan.h"
#include "base/Util.h"
#include "measurement/formats/LineTools.h"
#include "measurement/formats/Reader.h"
#include "platform/Prompts.h"

namespace formats {

namespace {

constexpr std::string_view kScale = "-10   0  +10  +20  +30";

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One measured line; false when it gives no point.
bool ReadMeasuredLine(std::string line, MESSUNG& m, CKommentar& k)
{
    bool flag = false;
    size_t star = line.find('*');
    if (star != std::string::npos && star > 0) {
        line[star] = ' ';
        flag = true;
    }
    const char* p = line.c_str();
    auto skipBlanks = [&] { while (IsBlankOrTab(*p)) ++p; };
    // The numbers are unsigned in the printout; a sign in front is taken as part of the number
    // so that it is not read again as the next one.
    auto skipNumber = [&] {
        if ((*p == '-' || *p == '+') && IsDigit(p[1])) ++p;
        while (IsDigit(*p)) ++p;
    };
    skipBlanks();
    if (!*p) return false;
    int wert = Atoi(p);
    skipNumber();
    skipBlanks();
    if (!*p) return false;
    int station = Atoi(p);
    skipNumber();
    skipBlanks();
    m = MESSUNG{};
    m.wert = wert;
    m.station = station;
    k.SetFlag(flag);
    k = Trim(p);
    m.breite = 0;
    return true;
}

}  // namespace

bool ReadControlCheck(CMessFahrtDaten& run)
{
    const CZeilenListe& z = run.zeilen;

    size_t scale = z.size();   // index of the scale line; z.size() when absent
    for (size_t i = 0; i < z.size(); ++i) {
        std::string_view line = z[i];
        if (Contains(line, "Zodureduv - Kontrollpruefung")) return false;
        if (i == 0 && (Contains(line, "Datum:") || Contains(line, "file"))) return false;
        if (Contains(line, kScale)) {
            scale = i;
            break;
        }
    }

    size_t limitLine = 0;
    while (limitLine < z.size() && !Contains(z[limitLine], "Grenzwert")) ++limitLine;
    if (limitLine == z.size()) return false;
    std::string digits(z[limitLine]);
    for (char& c : digits)
        if (!IsDigit(c)) c = ' ';
    digits = Trim(digits);
    if (digits.empty()) return false;
    int a = 0, b = 0;
    if (Scan(digits, "%d%d", &a, &b) != 2) a = b = 0;
    run.grenzwert = SaturateToInt(static_cast<long long>(a) * 10 + b);

    for (size_t i = 0; i < z.size() && i < 40; ++i) {
        if (Contains(z[i], "Sp1   Sp2    Sp3")) {
            if (run.prompts)
                run.prompts->Message(platform::MessageKind::Error,
                                     "FEHLER\r\nDieses Dateiformat wird nicht unterst\xFCtzt!");
            return false;
        }
    }

    size_t from = (scale < z.size() ? scale : limitLine) + 1;
    std::vector<MESSUNG>& pts = run.messungen;
    pts.clear();
    run.kommentare.clear();
    for (size_t i = from; i < z.size(); ++i) {
        MESSUNG m;
        CKommentar k;
        if (!ReadMeasuredLine(std::string(z[i]), m, k)) continue;
        pts.push_back(std::move(m));
        run.kommentare.Set(pts.size() - 1, k);
    }

    // Consecutive points at one station become one: the larger deviation, the flagged remark.
    size_t out = 0;
    CKommentare kept;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (out > 0 && pts[out - 1].station == pts[i].station) {
            MESSUNG& keep = pts[out - 1];
            if (pts[i].wert > keep.wert) keep.wert = pts[i].wert;
            if (run.HatKommentar(i)) kept.SetComment(out - 1, run.Kommentar(i));
            continue;
        }
        if (out != i) pts[out] = std::move(pts[i]);
        if (const CKommentar* k = run.kommentare.Find(i)) kept.Set(out, *k);
        ++out;
    }
    pts.resize(out);
    run.kommentare = std::move(kept);

    // A closing text line reads as a point at station 0. When nothing else is left, the
    // printout holds no measurement and is refused like one without measured lines.
    if (pts.empty()) return false;
    if (pts.back().station == 0) pts.pop_back();
    if (pts.empty()) return false;

    static const char* const kLabels[] = {"MESSUNG NR.", "vom", "Dienststelle", "Abteilung",
                                          "Pruefer",     "Str.-Typ", "Str.-Nr."};
    std::string values[7];
    size_t headerEnd = std::min<size_t>({z.size(), scale, 50});
    for (size_t i = 0; i < headerEnd; ++i) {
        std::string line = TrimLeft(z[i]);
        for (int k = 0; k < 7; ++k)
            if (StartsWith(line, kLabels[k]))
                values[k] = Trim(line.substr(std::char_traits<char>::length(kLabels[k])));
        if (StartsWith(line, "Messfahrt") && i + 1 < z.size()) {
            const std::string next(z[i + 1]);
            run.datum = next.substr(0, 8) + " " + (next.size() > 19 ? next.substr(19, 5) : std::string());
        }
    }
    run.messungNr = values[0];
    if (!values[1].empty()) run.datum = values[1];
    run.dienststelle = values[2];
    run.abteilung = values[3];
    run.pruefer = values[4];
    run.strTyp = values[5];
    run.strNr = values[6];

    run.NormalizeRange();
    return true;
}

}  // namespace formats
