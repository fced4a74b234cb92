// Code 1002: the two formats of header lines (key "|" value), a "***" line, one record per
// point and a closing "***" line. "PM01BS02" records are 40 bytes of little-endian binary64
// numbers and a remark; "IMEXPORT001" records are separated text, as the export writes them.
// Both readers prepare run.exportZeilen, in which "_S_" stands for the field separator and
// "_D_" for the decimal mark.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "measurement/MessFahrtDaten.h"
#include "measurement/Util.h"
#include "measurement/formats/LineTools.h"
#include "measurement/formats/Reader.h"

namespace formats {

namespace {

// The header keys the run takes over, in the order of kopfText.
class HeaderKeys {
public:
    void Take(std::string_view line)
    {
        size_t bar = line.find('|');
        if (bar == std::string_view::npos || bar == 0) return;
        std::string_view key = line.substr(0, bar);
        for (int k = 0; k < 6; ++k)
            if (key == kKeys[k]) values_[k] = line.substr(bar + 1);
    }
    std::string KopfText() const { return HeaderText(values_); }

private:
    static constexpr const char* kKeys[6] = {"Zeitstempel", "Dienststelle", "Abteilung",
                                             "Pruefer",     "Str.-Typ",     "Str.-Nr."};
    std::string values_[6];
};

double ReadBinary64(const char* p)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(p[i]);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The readable form of a record in zeilen: "%.2f %.4f %.2f " of mm, km and m, and the remark.
void RewriteRecordLine(CZeilenListe& z, size_t i, const MESSUNG& m, std::string& scratch)
{
    char buf[3 * (kFixedIntChars + 1)];
    char* w = WriteFixedInt(buf, m.wert, 1, 2);
    *w++ = ' ';
    w = WriteFixedInt(w, m.station, 4, 4);
    *w++ = ' ';
    w = WriteFixedInt(w, m.breite, 2, 2);
    *w++ = ' ';
    const std::string_view numbers(buf, static_cast<size_t>(w - buf));
    if (m.kommentar.empty()) {
        z.Replace(i, numbers);
        return;
    }
    scratch.assign(numbers);
    scratch += m.kommentar;
    z.Replace(i, scratch);
}

// "%f_S_%f_S_%f_S_" with "." written as "_D_", then the remark.
std::string ExportRecordLine(const double (&v)[3], const std::string& remark)
{
    std::string numbers;
    for (double x : v) {
        AppendFixed(numbers, x, 6);
        numbers += "_S_";
    }
    ReplaceText(numbers, ".", "_D_", true);
    return numbers + remark;
}

// What a record holds besides its point, for the export line; reused from record to record.
struct RecordText {
    double numbers[3] = {0, 0, 0};   // deviation mm, station km, width m, as read
    std::string remark;
};

void TrimRightInPlace(std::string& s)
{
    while (!s.empty() && IsSpaceByte(static_cast<unsigned char>(s.back()))) s.pop_back();
}

// The steps both formats share: header lines, the two "***" lines and the records, which
// readRecord turns into points in place. Returns whether the closing "***" line was met.
template <typename ReadRecord, typename ExportHeader>
bool ReadHeaderAndRecords(CMessFahrtDaten& run, ReadRecord readRecord, ExportHeader exportHeader,
                          bool exportRecords, HeaderKeys& keys)
{
    CZeilenListe& z = run.zeilen;
    run.messungen.reserve(z.size());
    RecordText text;
    std::string readable;
    bool recordPart = false;
    for (size_t i = 0; i < z.size(); ++i) {
        const std::string_view line = z[i];
        if (line.size() >= 3 && line[0] == '*' && line[1] == '*' && line[2] == '*') {
            run.exportZeilen.emplace_back("***");
            if (recordPart) return true;
            recordPart = true;
            z.Replace(i, TrimRight(line));
            continue;
        }
        if (!recordPart) {
            const std::string trimmed = Trim(line);
            z.Replace(i, trimmed);
            keys.Take(trimmed);
            run.exportZeilen.push_back(exportHeader(trimmed));
            continue;
        }
        MESSUNG& point = run.messungen.emplace_back();
        readRecord(line, point, text);
        if (exportRecords) run.exportZeilen.push_back(ExportRecordLine(text.numbers, text.remark));
        RewriteRecordLine(z, i, point, readable);
    }
    return false;
}

}  // namespace

bool ReadPm01bs02(CMessFahrtDaten& run)
{
    HeaderKeys keys;
    auto record = [](std::string_view line, MESSUNG& point, RecordText& r) {
        // A short record reads as if filled up with zero bytes.
        char padded[40] = {};
        const char* bytes = line.data();
        if (line.size() < 40) {
            if (!line.empty()) std::memcpy(padded, line.data(), line.size());
            bytes = padded;
        }
        r.numbers[0] = ReadBinary64(bytes);
        r.numbers[1] = ReadBinary64(bytes + 16);
        r.numbers[2] = ReadBinary64(bytes + 24);
        std::string_view rest = line.size() > 40 ? line.substr(40) : std::string_view();
        while (!rest.empty() && IsSpaceByte(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
        r.remark.assign(rest);
        point.SetValueMm(r.numbers[0]);
        point.station = RoundHalfAway(r.numbers[1] * 10000);
        point.breite = RoundHalfAway(r.numbers[2] * 100);
        if (!r.remark.empty()) point.SetComment(r.remark);
    };
    auto header = [](const std::string& line) {
        std::string e = line;
        ReplaceText(e, "|", "_S_", true);
        return e;
    };
    bool complete = ReadHeaderAndRecords(run, record, header, run.schalter.oesterreichModus, keys);
    if (run.messungen.empty()) return false;
    run.grenzwert = 0;
    run.kopfText = keys.KopfText();
    if (!complete) run.unvollstaendig = true;
    return true;
}

bool ReadImexport(CMessFahrtDaten& run)
{
    if (run.zeilen.empty()) return false;
    std::string separator = Bracketed(std::string(run.zeilen[0]), "FELDTRENNER=", "\r\n", 0);
    if (separator == "TABULATOR") separator = "\t";
    if (separator.empty()) return false;

    HeaderKeys keys;
    auto record = [&separator](std::string_view line, MESSUNG& point, RecordText& r) {
        // The first three separators become marks; a separator inside the remark stays.
        std::string t(line);
        size_t pos = 0, third = std::string::npos;
        for (int k = 0; k < 3; ++k) {
            size_t p = t.find(separator, pos);
            if (p == std::string::npos) break;
            t.replace(p, separator.size(), 1, '\xBF');
            pos = p + 1;
            if (k == 2) third = p;
        }
        for (int k = 0; k < 3; ++k) r.numbers[k] = AtofCommaAsPoint(FieldByChar(t, '\xBF', k));
        // The remark runs to the end of the line, also past a mark byte of its own.
        r.remark.clear();
        if (third != std::string::npos) r.remark.assign(t, third + 1);
        TrimRightInPlace(r.remark);
        point.SetValueMm(r.numbers[0]);
        point.station = RoundHalfAway(r.numbers[1] * 10000);
        point.breite = RoundHalfAway(r.numbers[2] * 100);
        point.kommentar = r.remark;
        point.hatKommentar = !r.remark.empty();
    };
    auto header = [](const std::string& line) { return line; };
    bool complete = ReadHeaderAndRecords(run, record, header, true, keys);
    if (run.messungen.empty()) return false;
    run.NormalizeRange();
    run.grenzwert = 0;
    run.kopfText = keys.KopfText();
    return complete;
}

}  // namespace formats
