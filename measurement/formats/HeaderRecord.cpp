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
    void Take(const std::string& line)
    {
        size_t bar = line.find('|');
        if (bar == std::string::npos || bar == 0) return;
        std::string_view key(line.data(), bar);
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

// The readable form of a record in zeilen.
void RewriteRecordLine(std::string& line, const MESSUNG& m)
{
    line.clear();
    AppendFixed(line, m.ValueMm(), 2);
    line += ' ';
    AppendFixed(line, m.station / 10000.0, 4);
    line += ' ';
    AppendFixed(line, m.breite / 100.0, 2);
    line += ' ';
    line += m.kommentar;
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

struct Record {
    MESSUNG point;
    double numbers[3];   // deviation mm, station km, width m, as read
    std::string remark;
};

// The steps both formats share: header lines, the two "***" lines and the records, which
// readRecord turns into points. Returns whether the closing "***" line was met.
template <typename ReadRecord, typename ExportHeader>
bool ReadHeaderAndRecords(CMessFahrtDaten& run, ReadRecord readRecord, ExportHeader exportHeader,
                          bool exportRecords, HeaderKeys& keys)
{
    std::vector<std::string>& z = run.zeilen;
    run.messungen.reserve(z.size());
    bool recordPart = false;
    for (std::string& line : z) {
        if (StartsWith(line, "***")) {
            run.exportZeilen.emplace_back("***");
            if (recordPart) return true;
            recordPart = true;
            line = TrimRight(line);
            continue;
        }
        if (!recordPart) {
            line = Trim(line);
            keys.Take(line);
            run.exportZeilen.push_back(exportHeader(line));
            continue;
        }
        Record r = readRecord(line);
        if (exportRecords) run.exportZeilen.push_back(ExportRecordLine(r.numbers, r.remark));
        RewriteRecordLine(line, r.point);
        run.messungen.push_back(std::move(r.point));
    }
    return false;
}

}  // namespace

bool ReadPm01bs02(CMessFahrtDaten& run)
{
    HeaderKeys keys;
    auto record = [](const std::string& line) {
        char bytes[40] = {};
        std::memcpy(bytes, line.data(), std::min<size_t>(line.size(), 40));
        Record r;
        r.numbers[0] = ReadBinary64(bytes);
        r.numbers[1] = ReadBinary64(bytes + 16);
        r.numbers[2] = ReadBinary64(bytes + 24);
        if (line.size() > 40) r.remark = TrimRight(line.substr(40));
        r.point.SetValueMm(r.numbers[0]);
        r.point.station = RoundHalfAway(r.numbers[1] * 10000);
        r.point.breite = RoundHalfAway(r.numbers[2] * 100);
        r.point.SetComment(r.remark);
        return r;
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
    std::string separator = Bracketed(run.zeilen[0], "FELDTRENNER=", "\r\n", 0);
    if (separator == "TABULATOR") separator = "\t";
    if (separator.empty()) return false;

    HeaderKeys keys;
    auto record = [&separator](const std::string& line) {
        // The first three separators become marks; a separator inside the remark stays.
        std::string t = line;
        size_t pos = 0, third = std::string::npos;
        for (int k = 0; k < 3; ++k) {
            size_t p = t.find(separator, pos);
            if (p == std::string::npos) break;
            t.replace(p, separator.size(), 1, '\xBF');
            pos = p + 1;
            if (k == 2) third = p;
        }
        Record r;
        for (int k = 0; k < 3; ++k) r.numbers[k] = AtofCommaAsPoint(FieldByChar(t, '\xBF', k));
        // The remark runs to the end of the line, also past a mark byte of its own.
        if (third != std::string::npos) r.remark = TrimRight(t.substr(third + 1));
        r.point.SetValueMm(r.numbers[0]);
        r.point.station = RoundHalfAway(r.numbers[1] * 10000);
        r.point.breite = RoundHalfAway(r.numbers[2] * 100);
        r.point.kommentar = r.remark;
        r.point.hatKommentar = !r.remark.empty();
        return r;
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
