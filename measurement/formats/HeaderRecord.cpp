// Code 1002: the two formats of header lines (key "|" value), a "***" line, one record per
// point and a closing "***" line. "PM01BS02" records are 40 bytes of little-endian binary64
// numbers and a remark; "IMEXPORT001" records are separated text, as the export writes them.
// Both readers prepare run.exportZeilen, in which "_S_" stands for the field separator and
// "_D_" for the decimal mark.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "measurement/MessFahrtDaten.h"
#include "base/Util.h"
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
// Without a remark it is the numbers in buf; with one, it is built in out.
struct ReadableRecord {
    char buf[3 * (kFixedIntChars + 1)];
    std::string out;

    std::string_view Of(const MESSUNG& m, std::string_view kommentar)
    {
        char* w = WriteFixedInt<1, 2>(buf, m.wert);
        *w++ = ' ';
        w = WriteFixedInt<4, 4>(w, m.station);
        *w++ = ' ';
        w = WriteFixedInt<2, 2>(w, m.breite);
        *w++ = ' ';
        const std::string_view numbers(buf, static_cast<size_t>(w - buf));
        if (kommentar.empty()) return numbers;
        out.assign(numbers);
        out += kommentar;
        return out;
    }
};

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
// readRecord turns into points. Line by line, in file order: each line gives its text for
// zeilen, so that lines can be read in place or as they are split.
template <typename ReadRecord, typename ExportHeader>
class HeaderAndRecords {
public:
    HeaderAndRecords(CMessFahrtDaten& run, ReadRecord readRecord, ExportHeader exportHeader, bool exportRecords)
        : run_(run), readRecord_(readRecord), exportHeader_(exportHeader), exportRecords_(exportRecords)
    {
    }

    // The line's text for zeilen; lines from the closing "***" line on stay as they are.
    std::string_view Line(std::string_view line)
    {
        if (complete_) return line;
        if (line.size() >= 3 && line[0] == '*' && line[1] == '*' && line[2] == '*') {
            run_.exportZeilen.emplace_back("***");
            if (recordPart_) {
                complete_ = true;
                return line;
            }
            recordPart_ = true;
            return text_ = TrimRight(line);
        }
        if (!recordPart_) {
            text_ = Trim(line);
            keys_.Take(text_);
            run_.exportZeilen.push_back(exportHeader_(text_));
            return text_;
        }
        // Room for as many points as zeilen has room for lines.
        if (run_.messungen.empty()) run_.messungen.reserve(std::max(run_.zeilen.size(), run_.zeilen.capacity()));
        MESSUNG& point = run_.messungen.emplace_back();
        readRecord_(line, run_, point, record_);
        if (exportRecords_) run_.exportZeilen.push_back(ExportRecordLine(record_.numbers, record_.remark));
        return run_.zeilen.Zaehlt() ? std::string_view() : readable_.Of(point, run_.Kommentar(run_.messungen.size() - 1));
    }

    // Every line of zeilen, in place.
    void ReadAll()
    {
        CZeilenListe& z = run_.zeilen;
        for (size_t i = 0; i < z.size() && !complete_; ++i) z.Replace(i, Line(z[i]));
    }

    // Whether the closing "***" line was met.
    bool Complete() const { return complete_; }
    const HeaderKeys& Keys() const { return keys_; }

private:
    CMessFahrtDaten& run_;
    ReadRecord readRecord_;
    ExportHeader exportHeader_;
    const bool exportRecords_;
    HeaderKeys keys_;
    RecordText record_;
    ReadableRecord readable_;
    std::string text_;
    bool recordPart_ = false;
    bool complete_ = false;
};

}  // namespace

namespace {

struct Pm01bs02Record {
    void operator()(std::string_view line, CMessFahrtDaten& run, MESSUNG& point, RecordText& r) const
    {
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
        if (!r.remark.empty()) run.SetComment(run.messungen.size() - 1, r.remark);
    }
};

struct Pm01bs02Header {
    std::string operator()(const std::string& line) const
    {
        std::string e = line;
        ReplaceText(e, "|", "_S_", true);
        return e;
    }
};

using Pm01bs02Reading = HeaderAndRecords<Pm01bs02Record, Pm01bs02Header>;

Pm01bs02Reading StartPm01bs02(CMessFahrtDaten& run)
{
    return Pm01bs02Reading(run, Pm01bs02Record(), Pm01bs02Header(), run.schalter.oesterreichModus);
}

bool FinishPm01bs02(CMessFahrtDaten& run, const Pm01bs02Reading& reading)
{
    if (run.messungen.empty()) return false;
    run.grenzwert = 0;
    run.kopfText = reading.Keys().KopfText();
    if (!reading.Complete()) run.unvollstaendig = true;
    return true;
}

}  // namespace

struct Pm01bs02Lines::Reading : Pm01bs02Reading {
    explicit Reading(CMessFahrtDaten& run) : Pm01bs02Reading(StartPm01bs02(run)) {}
};

Pm01bs02Lines::Pm01bs02Lines(CMessFahrtDaten& run) : run_(run), reading_(std::make_unique<Reading>(run)) {}

Pm01bs02Lines::~Pm01bs02Lines() = default;

void Pm01bs02Lines::Line(std::string_view line) { run_.zeilen.push_back(reading_->Line(line)); }

bool Pm01bs02Lines::Finish() { return FinishPm01bs02(run_, *reading_); }

bool ReadPm01bs02(CMessFahrtDaten& run)
{
    Pm01bs02Reading reading = StartPm01bs02(run);
    reading.ReadAll();
    return FinishPm01bs02(run, reading);
}

bool ReadImexport(CMessFahrtDaten& run)
{
    if (run.zeilen.empty()) return false;
    std::string separator = Bracketed(std::string(run.zeilen[0]), "FELDTRENNER=", "\r\n", 0);
    if (separator == "TABULATOR") separator = "\t";
    if (separator.empty()) return false;

    auto record = [&separator](std::string_view line, CMessFahrtDaten& run, MESSUNG& point, RecordText& r) {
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
        if (!r.remark.empty()) run.SetKommentar(run.messungen.size() - 1, r.remark);
        if (!r.remark.empty()) run.SetHatKommentar(run.messungen.size() - 1, true);
    };
    auto header = [](const std::string& line) { return line; };
    HeaderAndRecords reading(run, record, header, true);
    reading.ReadAll();
    if (run.messungen.empty()) return false;
    run.NormalizeRange();
    run.grenzwert = 0;
    run.kopfText = reading.Keys().KopfText();
    return reading.Complete();
}

}  // namespace formats
