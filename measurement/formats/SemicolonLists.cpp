// Formats 7 and 3: a date line, a few header lines and one ";"-separated record per point.
// Format 7 records have five fields (station m; deviation mm; lane width m; remark flag;
// remark), format 3 records four (no lane width). Commas are taken as decimal points, in
// the whole line, before the line is split. Both are read either line by line as the text is
// split (SemicolonListLines) or from run.zeilen by the readers; each line the same way.

#include <algorithm>

#include "measurement/MessFahrtDaten.h"
#include "base/Scan.h"
#include "base/Util.h"
#include "measurement/formats/LineTools.h"
#include "measurement/formats/Reader.h"

namespace formats {

namespace {

struct ListLayout {
    int fields;              // fields of a record
    size_t headerLines;      // non-record lines below this index are header lines
    const char* exclusion;   // a header candidate containing this is no header line; may be null
};

constexpr ListLayout kFiveFields{5, 7, "Position;Abweichung;Breite"};
constexpr ListLayout kFourFields{4, 6, nullptr};

// A record in its usual form, taken in one pass: each of the first `numbers` fields a plain
// decimal (LineTools.h) ended by ";", then the flag field, a ";" and a remark without ";".
// Such a line has exactly numbers + 2 fields, and each value is the one the field-wise
// reading gives (a plain decimal holds no comma to replace). Every other line gives false.
bool ReadPlainRecord(std::string_view line, int numbers, PlainDecimal* d, std::string_view& flag,
                     std::string_view& remark)
{
    const char* p = line.data();
    const char* const e = p + line.size();
    for (int k = 0; k < numbers; ++k) {
        p = d[k].Read(p, e);
        if (!p || p == e || *p != ';') return false;
        ++p;
    }
    // Plain loops: flag and remark are mostly a byte and nothing.
    const char* semi = p;
    while (semi < e && *semi != ';') ++semi;
    if (semi == e) return false;
    flag = std::string_view(p, static_cast<size_t>(semi - p));
    for (const char* r = semi + 1; r < e; ++r)
        if (*r == ';') return false;
    remark = std::string_view(semi + 1, static_cast<size_t>(e - semi - 1));
    return true;
}

bool IsLineByte(char c) { return static_cast<unsigned char>(c) >= 0x20 || c == '\t'; }

// A record in its usual form, as ReadPlainRecord takes it, at the start of a line that text
// splitting hands over unchanged: ended by CR or LF before e, no other control byte, at most
// kMaxLineBytes long. Returns the CR or LF that ends it, or null for any other line.
const char* PlainRecordLine(const char* p, const char* e, int numbers, PlainDecimal* d, std::string_view& flag,
                            std::string_view& remark)
{
    const char* const start = p;
    for (int k = 0; k < numbers; ++k) {
        p = d[k].Read(p, e);
        if (!p || p == e || *p != ';') return nullptr;
        ++p;
    }
    const char* const f = p;
    while (p < e && *p != ';' && IsLineByte(*p)) ++p;
    if (p == e || *p != ';') return nullptr;
    flag = std::string_view(f, static_cast<size_t>(p - f));
    const char* const r = ++p;
    while (p < e && *p != ';' && IsLineByte(*p)) ++p;
    if (p == e || (*p != '\r' && *p != '\n') || static_cast<size_t>(p - start) > kMaxLineBytes) return nullptr;
    remark = std::string_view(r, static_cast<size_t>(p - r));
    return p;
}

bool IsDateLine(std::string_view line)
{
    int d, mo, y, h, mi, s;
    return Scan(line, "%2d.%2d.%4d %2d:%2d:%2d", &d, &mo, &y, &h, &mi, &s) == 6;
}

// The flag and the remark of the point just added; a few points in thousands have either.
void SetRemark(CMessFahrtDaten& run, std::string_view flag, std::string_view remark)
{
    if (flag == "1") run.SetHatKommentar(run.messungen.size() - 1, true);
    if (!remark.empty()) run.SetKommentar(run.messungen.size() - 1, CommaToPoint(remark));
}

inline void AppendPoint(CMessFahrtDaten& run, int station, int wert, int breite, std::string_view flag,
                        std::string_view remark)
{
    MESSUNG& m = run.messungen.emplace_back();
    m.station = station;
    m.wert = wert;
    m.breite = breite;
    if (!remark.empty() || flag == "1") [[unlikely]] SetRemark(run, flag, remark);
}

// The point of a record in its usual form.
inline void AppendPlainRecord(CMessFahrtDaten& run, const PlainDecimal* d, bool hasWidth, std::string_view flag,
                              std::string_view remark)
{
    AppendPoint(run, d[0].Scaled(1), d[1].Scaled(1), hasWidth ? d[2].Scaled(2) : 0, flag, remark);
}

// A line of a list with `fields` fields: appends its point and returns true, or returns false
// for a line with another number of fields (a header line or none of the list's).
bool ReadRecord(CMessFahrtDaten& run, std::string_view line, int fields)
{
    const bool hasWidth = fields == 5;
    const int flagField = hasWidth ? 3 : 2;
    // station dm, deviation 1/10 mm, width cm
    PlainDecimal d[3];
    std::string_view flag, remark;
    if (ReadPlainRecord(line, flagField, d, flag, remark)) {
        AppendPlainRecord(run, d, hasWidth, flag, remark);
        return true;
    }
    int station, wert, breite;
    {
        std::string_view f[5];
        if (FieldViews(line, ';', f, 5) != fields) return false;
        const bool comma = line.find(',') != std::string_view::npos;
        auto number = [comma](std::string_view field) { return comma ? AtofCommaAsPoint(field) : AtofView(field); };
        // As MESSUNG::SetValueMm does it.
        station = RoundHalfAway(number(f[0]) * 10);
        wert = RoundHalfAway(number(f[1]) * 10.0);
        breite = hasWidth ? RoundHalfAway(number(f[2]) * 100) : 0;
        flag = f[flagField];
        remark = f[flagField + 1];
    }
    AppendPoint(run, station, wert, breite, flag, remark);
    return true;
}

// The closing steps once the list has points: the header from the first lines that are no
// records, limit 0, range normalised.
void Accept(CMessFahrtDaten& run, const ListLayout& layout)
{
    const CZeilenListe& z = run.zeilen;
    std::vector<std::string> header{std::string(z[0])};
    for (size_t i = 1; i < std::min(layout.headerLines, z.size()); ++i) {
        const std::string_view line = z[i];
        std::string_view f[5];
        if (FieldViews(line, ';', f, 5) != layout.fields && !(layout.exclusion && Contains(line, layout.exclusion)))
            header.push_back(CommaToPoint(line));
    }
    run.grenzwert = 0;
    std::string kopf;
    for (const std::string& line : header) {
        std::string t = Trim(line);
        if (!t.empty()) kopf += t + ", ";
    }
    run.kopfText = TrimRightChars(kopf, ", ");
    run.NormalizeRange();
}

bool ReadSemicolonList(CMessFahrtDaten& run, const ListLayout& layout)
{
    const CZeilenListe& z = run.zeilen;
    if (z.empty() || !IsDateLine(z[0])) return false;
    run.messungen.reserve(z.size());
    for (size_t i = 1; i < z.size(); ++i) ReadRecord(run, z[i], layout.fields);
    if (run.messungen.empty()) return false;
    Accept(run, layout);
    return true;
}

}  // namespace

bool ReadFiveFieldList(CMessFahrtDaten& run) { return ReadSemicolonList(run, kFiveFields); }

bool ReadFourFieldList(CMessFahrtDaten& run) { return ReadSemicolonList(run, kFourFields); }

void SemicolonListLines::Line(std::string_view line)
{
    ++seen_;
    switch (mode_) {
    case Mode::First:
        mode_ = IsDateLine(line) && !Contains(line, "PM01BS01") ? Mode::Either : Mode::Off;
        if (mode_ == Mode::Either && expected_) run_.messungen.reserve(expected_);
        break;
    case Mode::Off: break;
    case Mode::Five: ReadRecord(run_, line, 5); break;
    case Mode::Either:
        if (ReadRecord(run_, line, 5)) {
            // The four-field points so far were the other reader's; this one is the first.
            run_.kommentare.Erase(0, run_.messungen.size() - 1);
            run_.messungen.erase(run_.messungen.begin(), run_.messungen.end() - 1);
            mode_ = Mode::Five;
        } else {
            ReadRecord(run_, line, 4);
        }
        break;
    }
}

const char* SemicolonListLines::TakeLines(const char* p, const char* e, std::size_t& lines, CZeilenListe* keep)
{
    // As Line: in Five every line is read as a five-field record; in Either a four-field
    // record stays one (a five-field line, which would change the mode, is left to Line).
    if (mode_ != Mode::Five && mode_ != Mode::Either) return p;
    const bool five = mode_ == Mode::Five;
    const int numbers = five ? 3 : 2;
    PlainDecimal d[3];
    std::string_view flag, remark;
    size_t taken = 0;
    while (p < e) {
        const char* const end = PlainRecordLine(p, e, numbers, d, flag, remark);
        if (!end) break;
        if (keep) keep->push_back(std::string_view(p, static_cast<size_t>(end - p)));
        AppendPlainRecord(run_, d, five, flag, remark);
        ++taken;
        p = end + 1;
        while (p < e && (*p == '\r' || *p == '\n')) ++p;
    }
    seen_ += taken;
    lines += taken;
    return p;
}

bool SemicolonListLines::NeedsLines() const
{
    // Finish accepts whenever there is a point, and then reads only the header lines.
    const bool list = mode_ == Mode::Either || mode_ == Mode::Five;
    return !list || run_.messungen.empty() || seen_ < std::max(kFiveFields.headerLines, kFourFields.headerLines);
}

void SemicolonListLines::Expect(std::size_t lines)
{
    expected_ = std::max(expected_, lines);
    if (mode_ == Mode::Either || mode_ == Mode::Five) run_.messungen.reserve(lines);
}

int SemicolonListLines::Finish()
{
    std::vector<MESSUNG>& points = run_.messungen;
    if (points.empty()) {
        std::vector<MESSUNG>().swap(points);   // the room reserved for the lines expected
        return 0;
    }
    // What an estimate of the lines left over is not worth a copy; what doubling left is.
    if (points.capacity() - points.size() > points.size() / 8 + 64) points.shrink_to_fit();
    const bool five = mode_ == Mode::Five;
    Accept(run_, five ? kFiveFields : kFourFields);
    return five ? 7 : 3;
}

}  // namespace formats
