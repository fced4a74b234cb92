/*
 * Reads one device file into zeilen and messungen, moves its stations and keeps the selection that
 * the point queries look at. Each way of reading ends in ReadSafely, which feeds the bytes to a
 * splitter and lets Recognise find the reader that accepts them. Reversing or re-kilometring the
 * points clears auswahl, which stays empty until RebuildSelection runs, directly or through
 * SetRange, RangeToWholeRun or SetCalibration. Queries count points within auswahl, while remarks
 * are filed by index in messungen, so Punkt and IndexOf translate between the two.
 */
#include "measurement/MessFahrtDaten.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "base/Util.h"
#include "measurement/formats/Reader.h"
#include "measurement/formats/TextSplitting.h"

namespace {

// The sum is formed in 64 bits, so two int stations cannot overflow before the clamp: 2147483647 +
// 1 stays 2147483647.
int AddSaturated(long long a, long long b) { return SaturateToInt(a + b); }

constexpr size_t kEndSample = size_t{64} << 10;   // the bytes of a file's end read first

}  // namespace

CMessFahrtDaten::CMessFahrtDaten(platform::Prompts* prompts, const ProgrammSchalter& schalter)
    : prompts(prompts), schalter(schalter)
{
}

// ---- reading ----------------------------------------------------------------

bool CMessFahrtDaten::ReadFromArchive(std::istream& in, const std::string& path)
{
    zeilen.clear();
    begleitDateien.clear();
    // Set before reading starts, because readers look for companion files beside this path.
    dateipfad = path;
    return ReadFile(in);
}

bool CMessFahrtDaten::ReadFile(std::istream& in)
{
    const size_t size = StreamSize(in);
    return ReadSafely([&](formats::LineSplitter& split) {
        // The file is split as it is read, in pieces, so that it is held only once: as zeilen.
        // A piece that stays in the processor's second-level cache is read back from there.
        std::string piece(size_t{1} << 18, '\0');
        try {
            // Only from 256 KiB on; a smaller file, or one of unknown size (0), is read straight
            // from the start.
            if (size >= 4 * kEndSample) {
                // The pace of the file's end sizes the lines and points (see SampleEnd).
                in.seekg(static_cast<std::streamoff>(size - kEndSample));
                if (in.read(piece.data(), static_cast<std::streamsize>(kEndSample)))
                    split.SampleEnd(std::string_view(piece.data(), kEndSample));
                // A short read leaves fail and end-of-file flags behind, and with the fail flag
                // set the seek back would do nothing.
                in.clear();
                in.seekg(0, std::ios::beg);
                // If the stream cannot return to its start, nothing is fed, rather than a file
                // that begins in its middle.
                if (!in) return;
            }
            // The last piece is usually short: read() then reports failure, but gcount() still
            // tells how much came. A file of 600 KiB arrives as 256, 256 and 88 KiB, and the next
            // read with a count of 0 ends the loop.
            while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
                if (!split.Feed(std::string_view(piece.data(), static_cast<size_t>(in.gcount())))) break;
        } catch (const std::ios_base::failure&) {
            // A stream set to throw: what was read so far is the file.
        }
    }, size);
}

bool CMessFahrtDaten::ReadContent(std::string content)
{
    return ReadSafely([&](formats::LineSplitter& split) {
        if (content.size() >= 4 * kEndSample)
            split.SampleEnd(std::string_view(content).substr(content.size() - kEndSample));
        split.Feed(content);
    }, content.size());
}

size_t CMessFahrtDaten::StreamSize(std::istream& in)
{
    // A size that a directory or a device reports is no file length; it only sizes zeilen.
    std::streamoff size = -1;
    in.seekg(0, std::ios::end);
    if (in) size = static_cast<std::streamoff>(in.tellg());
    // A stream that cannot seek fails here; the flags are dropped before and after the way back,
    // so that reading can still be tried.
    in.clear();
    in.seekg(0, std::ios::beg);
    in.clear();
    // Sizes of 0, below 0 or from 2^40 bytes up become 0, which means no hint and no look at the
    // file's end.
    return size > 0 && size < (std::streamoff(1) << 40) ? static_cast<size_t>(size) : 0;
}

// Resets the results of an earlier read, lets feed push the bytes through the splitter, then has
// the outcome recognised. The feeder decides only where the bytes come from, so stream and string
// share the clean-up on failure.
template <typename Feeder>
bool CMessFahrtDaten::ReadSafely(Feeder feed, size_t sizeHint)
{
    try {
        zeilen.clear();
        auswahl.Clear();
        messungen.clear();
        kommentare.clear();
        abgebrochenBeiZeile = 0;
        // Both collectors are handed to the splitter by pointer, so they are declared before it
        // and outlive it.
        formats::Pm01bs02Lines records(*this);
        formats::SemicolonListLines lists(*this);
        formats::LineSplitter split(zeilen, schalter.exportVerfuegbar, sizeHint, &records, &lists, zeilenBehalten);
        feed(split);
        abgebrochenBeiZeile = split.Finish();
        const bool ok = Recognise(split.Way(), records, lists);
        // The readers that walk zeilen are done with it.
        if (!zeilenBehalten) zeilen.Verwerfen();
        return ok;
    } catch (const std::exception&) {
        // A file too large to hold as lines is refused; nothing half-read stays behind.
        CZeilenListe().swap(zeilen);
        auswahl.Clear();
        // Swapping with an empty vector gives the memory back, which clear() would keep; after a
        // failed allocation that matters.
        std::vector<MESSUNG>().swap(messungen);
        kommentare.clear();
        exportZeilen.clear();
        return false;
    }
}

// Picks the format by trial: binary or exchange content first, then lists already read during
// splitting, then the readers that walk zeilen. The first one to accept sets dateiformat and
// gelesen.
bool CMessFahrtDaten::Recognise(formats::Splitting way, formats::Pm01bs02Lines& records,
                                formats::SemicolonListLines& lists)
{
    if (way != formats::Splitting::Text) {
        // Binary records have been read as they were split.
        bool ok = way == formats::Splitting::BinaryRecords ? records.Finish() : formats::ReadImexport(*this);
        if (ok) {
            dateiformat = 1002;
            gelesen = true;
        }
        return ok;
    }

    // Lists of formats 7 and 3 have been read as they were split.
    if (const int code = lists.Finish()) {
        dateiformat = code;
        gelesen = true;
        return true;
    }
    // A refusing reader leaves no points; the remarks it met go with them.
    const auto fresh = [this] {
        if (messungen.empty()) kommentare.clear();
    };

    struct Reader {
        int code;
        bool (*read)(CMessFahrtDaten&);
    };
    // The order is the priority: a file that two readers would accept gets the code of the earlier
    // one.
    static const Reader kReaders[] = {
        {1001, formats::ReadPm01bs01},     {6, formats::ReadStrasseList}, {5, formats::ReadGrenzwertList},
        {7, formats::ReadFiveFieldList},   {3, formats::ReadFourFieldList}, {4, formats::ReadRodorovide},
        {1003, formats::ReadDatumTable},
    };
    for (const Reader& r : kReaders) {
        fresh();
        if (r.read(*this)) {
            dateiformat = r.code;
            gelesen = true;
            return true;
        }
    }
    // The last resort sets its code before it tries, so dateiformat is 1 even after a refusal;
    // gelesen carries the result.
    dateiformat = 1;
    fresh();
    gelesen = formats::ReadControlCheck(*this);
    return gelesen;
}

// Drops the points and what is derived from them, along with the joined text. The lines, header
// fields, range and adjustments stay.
void CMessFahrtDaten::Clear()
{
    auswahl.Clear();
    messungen.clear();
    kommentare.clear();
    anzahlMitGeschw = 0;
    dateiText.clear();
    dateiTextGebaut = false;
}

// ---- adjustments ------------------------------------------------------------

void CMessFahrtDaten::NormalizeRange()
{
    // The greater end is widened by one: stations 100 to 200 give the range 100 to 201, and 200
    // down to 100 gives 201 to 100. Equal ends, or no points at all, thus count as ascending.
    vonStation = FirstStation();
    bisStation = LastStation();
    if (vonStation > bisStation) vonStation = AddSaturated(vonStation, 1);
    else bisStation = AddSaturated(bisStation, 1);
}

void CMessFahrtDaten::ApplyKilometrage()
{
    auswahl.Clear();   // the points move; the selection follows with SetRange
    if (!kilometrierungAngepasst.empty() && !messungen.empty()) {
        int start = Atoi(FieldByChar(kilometrierungAngepasst, ';', 0));
        std::string richtung = FieldByChar(kilometrierungAngepasst, ';', 1);
        // The offset brings the first point to the wanted start: with a first station of 500 and a
        // start of 100 it is 400, and 700 becomes 300. RemarkPointAt adds it again.
        verschiebung = SaturateToInt(static_cast<long long>(messungen.front().station) - start);
        for (MESSUNG& m : messungen) m.station = AddSaturated(m.station, -static_cast<long long>(verschiebung));
        bool ascending = messungen.front().station < messungen.back().station;
        // Direction "1" asks for rising stations, anything else for falling ones; the run is
        // mirrored only when it goes the other way.
        bool mirror = ascending ? richtung != "1" : richtung == "1";
        if (mirror) {
            // Mirrored about the first station, which keeps its value: with 100 first, 300 becomes
            // -100. The 64-bit p keeps 2 * p from overflowing.
            long long p = messungen.front().station;
            for (MESSUNG& m : messungen) m.station = SaturateToInt(2 * p - m.station);
        }
    }
    if (reihenfolgeUmkehren) {
        std::reverse(messungen.begin(), messungen.end());
        // Remarks are found by point index, so they must turn round together with the points.
        kommentare.Reverse(messungen.size());
    }
    NormalizeRange();
}

void CMessFahrtDaten::MirrorStations()
{
    if (messungen.empty()) return;
    auswahl.Clear();
    // Taken before the reversal, while front and back are still the old ends. For stations 0, 50,
    // 200 it is 200, and the reversed points get 0, 150, 200.
    long long d = static_cast<long long>(messungen.back().station) - messungen.front().station;
    std::reverse(messungen.begin(), messungen.end());
    kommentare.Reverse(messungen.size());
    for (MESSUNG& m : messungen) m.station = SaturateToInt(d - m.station);
}

void CMessFahrtDaten::RangeToWholeRun()
{
    NormalizeRange();
    RebuildSelection();
}

void CMessFahrtDaten::SetRange(int von, int bis)
{
    vonStation = von;
    bisStation = bis;
    RebuildSelection();
}

void CMessFahrtDaten::SetCalibration(int w)
{
    // The selection receives the calibration value when it is built, so a new value needs a
    // rebuild.
    kalibrierwert = w;
    RebuildSelection();
}

void CMessFahrtDaten::ShiftStations(int d)
{
    for (MESSUNG& m : messungen) m.station = AddSaturated(m.station, d);
    // A selection that holds its own copies of points does not see the change to messungen and is
    // shifted separately. No rebuild is needed, as points and range move by the same amount.
    auswahl.ShiftOwnStations(d);
    vonStation = AddSaturated(vonStation, d);
    bisStation = AddSaturated(bisStation, d);
}

void CMessFahrtDaten::RebuildSelection()
{
    auswahl.Clear();
    anzahlMitGeschw = 0;
    const bool ascending = IsAscending();
    // A falling run has vonStation as its upper end. Both limits belong to the range, so equal
    // ends select just that station.
    const int lo = ascending ? vonStation : bisStation;
    const int hi = ascending ? bisStation : vonStation;
    const auto inside = [&](const MESSUNG& m) { return m.station >= lo && m.station <= hi; };
    const size_t n = messungen.size();
    // Cuts the points outside the range off both ends. For the range 10 to 20 and stations 5, 12,
    // 25, 15, 30 this leaves indices 1 to 3; the 25 between them makes the selection
    // non-contiguous, and it then holds 12 and 15 with the origins 1 and 3.
    size_t first = 0;
    while (first < n && !inside(messungen[first])) ++first;
    size_t last = n;
    while (last > first && !inside(messungen[last - 1])) --last;
    bool contiguous = true;
    for (size_t i = first; i < last; ++i) {
        const MESSUNG& m = messungen[i];
        if (!inside(m)) {
            contiguous = false;
            continue;
        }
        // A negative speed, the default of a point, means that none was measured.
        if (m.geschw >= 0) ++anzahlMitGeschw;
    }
    if (contiguous) {
        // Passing first lets the selection map its own index back to the index in messungen.
        auswahl.View(std::span<const MESSUNG>(messungen).subspan(first, last - first), kalibrierwert, first);
        return;
    }
    // Stations that leave the range and come back: the points in range, in order, held apart,
    // each with its index for its remark.
    std::vector<MESSUNG> punkte;
    std::vector<std::uint32_t> herkunft;
    punkte.reserve(last - first);
    herkunft.reserve(last - first);
    for (size_t i = first; i < last; ++i)
        if (inside(messungen[i])) {
            punkte.push_back(messungen[i]);
            herkunft.push_back(static_cast<std::uint32_t>(i));
        }
    auswahl.Own(std::move(punkte), kalibrierwert, std::move(herkunft));
}

// ---- queries ----------------------------------------------------------------

int CMessFahrtDaten::FirstStation() const { return messungen.empty() ? 0 : messungen.front().station; }

int CMessFahrtDaten::LastStation() const { return messungen.empty() ? 0 : messungen.back().station; }

static bool InRange(const CAuswahl& v, int i) { return i >= 0 && static_cast<size_t>(i) < v.size(); }

MESSUNG CMessFahrtDaten::PointAt(int i) const { return InRange(auswahl, i) ? auswahl[static_cast<size_t>(i)] : MESSUNG{}; }

int CMessFahrtDaten::StationAt(int i) const { return InRange(auswahl, i) ? auswahl.Station(static_cast<size_t>(i)) : 0; }

std::string CMessFahrtDaten::CommentAt(int i) const
{
    // The selection index is turned into the point's index in messungen, under which the remark is
    // filed.
    return InRange(auswahl, i) ? std::string(Kommentar(auswahl.Punkt(static_cast<size_t>(i)))) : std::string();
}

std::vector<int> CMessFahrtDaten::SelectionWithComment() const
{
    std::vector<int> out;
    for (const CKommentare::Eintrag& e : kommentare) {
        if (!e.kommentar.Flag()) continue;
        // A point outside the selection yields an index not below size() and is skipped.
        const size_t i = auswahl.IndexOf(e.punkt);
        if (i < auswahl.size()) out.push_back(static_cast<int>(i));
    }
    return out;
}

void CMessFahrtDaten::RemarkPointAt(int i, int& station, int& stationOriginal, std::string& remark) const
{
    // Out of range, both stations become 0 and remark keeps what the caller passed in.
    if (!InRange(auswahl, i)) {
        station = 0;
        stationOriginal = 0;
        return;
    }
    const MESSUNG& m = auswahl.RawAt(static_cast<size_t>(i));
    station = m.station;
    stationOriginal = AddSaturated(m.station, verschiebung);
    remark = Kommentar(auswahl.Punkt(static_cast<size_t>(i)));
}

const std::string& CMessFahrtDaten::FileText()
{
    // Joined on the first call and kept until Clear(). A separate flag records this, since the
    // text of a file without lines is empty too.
    if (!dateiTextGebaut) {
        size_t total = 0;
        for (std::string_view z : zeilen) total += z.size() + 1;
        dateiText.clear();
        dateiText.reserve(total);
        for (std::string_view z : zeilen) {
            dateiText += z;
            dateiText += '\n';
        }
        dateiTextGebaut = true;
    }
    return dateiText;
}

std::vector<HeaderPair> CMessFahrtDaten::HeaderItems(const std::string& text, int n)
{
    // The literal for the fourth label is split because the hex escape would otherwise swallow the
    // following f and e as digits.
    static const char* const kUnlabelled[] = {"Messzeitpunkt", "Dienststelle", "Abteilung", "Pr\xFC" "fer",
                                              "Str.-Typ",      "Str.-Nr.",     "",          ""};
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    size_t letters = 0;
    while (letters < text.size() && isLetter(text[letters])) ++letters;
    // Labelled means that the text opens with at least four ASCII letters and a colon: "Datum:"
    // qualifies, "Abt:" does not. The first item decides for the whole text.
    const bool labelled = letters >= 4 && letters < text.size() && text[letters] == ':';

    std::vector<HeaderPair> pairs;
    if (n <= 0) return pairs;
    pairs.reserve(static_cast<size_t>(n));
    size_t pos = 0;
    bool more = true;   // pos is at the start of an item
    // Gives exactly n pairs: items beyond n are ignored, and missing ones get an empty value.
    for (int k = 0; k < n; ++k) {
        std::string item;
        if (more) {
            size_t mark = text.find('\xBF', pos);
            item = text.substr(pos, mark == std::string::npos ? std::string::npos : mark - pos);
            more = mark != std::string::npos;
            pos = more ? mark + 1 : text.size();
        }
        HeaderPair pair;
        if (labelled) {
            // Only the first colon separates, and the label keeps it: "Zeit: 10:30" becomes
            // "Zeit:" and "10:30".
            size_t colon = item.find(':');
            if (colon == std::string::npos) {
                pair.value = Trim(item);
            } else {
                pair.label = item.substr(0, colon + 1);
                pair.value = Trim(item.substr(colon + 1));
            }
        } else {
            pair.value = Trim(item);
            // The table has eight entries; later items stay without a label.
            if (k < 8) pair.label = kUnlabelled[k];
        }
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

// ---- export -----------------------------------------------------------------

std::string CMessFahrtDaten::ExportText(bool dezimalkomma, const std::string& trenner) const
{
    std::string head = "IMEXPORT001 FELDTRENNER=" + trenner;
    // A tab as separator is spelled out in the head line, giving FELDTRENNER=TABULATOR; the data
    // lines get the tab itself.
    ReplaceText(head, "\t", "TABULATOR", true);
    std::string out = head + "\r\n";
    const std::string dezimal = dezimalkomma ? "," : ".";
    // Starts at 1 because the newly built head takes the place of the stored first line.
    for (size_t i = 1; i < exportZeilen.size(); ++i) {
        std::string line = exportZeilen[i];
        ReplaceText(line, "_D_", dezimal, true);
        ReplaceText(line, "_S_", trenner, true);
        out += line;
        out += "\r\n";
    }
    return out;
}
