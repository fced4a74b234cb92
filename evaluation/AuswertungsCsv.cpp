/*
 * Turns the printout's lines, the points of a run and the rows of the evaluation dialog into
 * separated text, one record at a time. Begin writes the column titles, then each table collects
 * its cells as strings and AppendRecord quotes and joins them. Numbers pass through Number for the
 * decimal sign, and texts from the files are converted from Windows-1252 to UTF-8 and passed
 * through TextCell. The two printout tables count their sections by the "FF ABSCH_ENDE" lines,
 * while the dialog's copy asks the exceedance administration for the section number.
 */
#include "evaluation/AuswertungsCsv.h"

#include <charconv>
#include <cstdlib>

#include "evaluation/AuswertungsDialogModell.h"
#include "evaluation/AuswertungsDruck.h"
#include "evaluation/DruckZeile.h"
#include "evaluation/MapSeite.h"
#include "evaluation/UeberschreitungsVerwaltung.h"
#include "measurement/MessFahrtDaten.h"
#include "base/Util.h"
#include "base/Text.h"

namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";

// A remark's lines ("{{CRLF}}" between them) as one text with line breaks, UTF-8.
std::string RemarkText(const std::string& eintrag)
{
    // Field 0 of the entry is the remark, and what follows the 0xBF separator stays out of the
    // cell. The split has to come before the conversion, because in UTF-8 the byte 0xBF also
    // occurs inside characters.
    std::string t = FieldByChar(eintrag, '\xBF', 0);
    ReplaceText(t, "{{CRLF}}", "\n");
    return CAuswertungsCsv::TextCell(platform::FromCp1252(t));
}

// A text from the files (Windows-1252) as a cell.
std::string Text(const std::string& cp1252)
{
    return CAuswertungsCsv::TextCell(platform::FromCp1252(cp1252));
}

std::string Km(int dm)
{
    // A kilometre has 10000 dm, so four decimals show a station exactly: 12345 dm gives "1.2345".
    return FormatFixed(dm / 10000.0, 4);
}

// Shortest text that reads back as the same double ("1.5", "0.125").
std::string Shortest(double x)
{
    char buf[64];
    // Without a precision argument to_chars gives the shortest text that reads back unchanged,
    // which fits 64 bytes for any double. It writes no terminating null, so the length comes from
    // r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

// The integer after `key` in a text, and what follows up to `end`.
bool After(const std::string& text, const std::string& key, const std::string& end, std::string& value)
{
    const size_t p = text.find(key);
    if (p == std::string::npos) return false;
    const size_t s = p + key.size();
    // With an empty end the value runs as far as the characters of a number do: after "Summe p² =
    // " the text "25     bei" gives "25". If end is not found, the rest of the text is taken. A
    // missing key leaves value untouched.
    const size_t e = end.empty() ? text.find_first_not_of("-0123456789.", s) : text.find(end, s);
    value = text.substr(s, e == std::string::npos ? std::string::npos : e - s);
    return true;
}

}  // namespace

const std::vector<std::string>& CAuswertungsCsv::ExceedanceColumns()
{
    // The order and number of titles must match the records built in Exceedances and DialogRows,
    // twelve cells each. The literal is split after \xBC because the "c" that follows would
    // otherwise be read as another hex digit.
    static const std::vector<std::string> c = {
        "Nr.", "Station [km]", "Messwert [mm]", "p [mm]", "p\xC2\xB2 [mm\xC2\xB2]", "ber\xC3\xBC" "cksichtigt",
        "v [km/h]", "Bemerkung", "Abschnitt", "Summe p\xC2\xB2 [mm\xC2\xB2]", "Abzug", "W\xC3\xA4hrung"};
    return c;
}

const std::vector<std::string>& CAuswertungsCsv::SectionColumns()
{
    // Thirteen titles, matching the record in Sections cell by cell.
    static const std::vector<std::string> c = {
        "Abschnitt", "von [km]", "bis [km]", "L\xC3\xA4nge [km]", "Fahrspurbreite [m]", "Fahrbahnoberfl\xC3\xA4" "che",
        "Grenzwert [mm]", "Faktor k", "Einheitspreis [WE/m\xC2\xB2]", "ausgewertet", "Summe p\xC2\xB2 [mm\xC2\xB2]",
        "Abzug", "W\xC3\xA4hrung"};
    return c;
}

const std::vector<std::string>& CAuswertungsCsv::PointColumns()
{
    static const std::vector<std::string> c = {"Station [m]", "Abweichung [mm]", "Geschwindigkeit [km/h]",
                                               "Bemerkung"};
    return c;
}

std::string CAuswertungsCsv::TextCell(std::string utf8)
{
    if (!utf8.empty() && (utf8[0] == '=' || utf8[0] == '+' || utf8[0] == '-' || utf8[0] == '@' || utf8[0] == '\t' ||
                          utf8[0] == '\r'))
        utf8.insert(0, 1, '\'');
    return utf8;
}

std::string CAuswertungsCsv::Number(std::string text) const
{
    // Every point is replaced, so the text must be a bare number without grouping points. The
    // tab-separated form gets the decimal comma too.
    if (Dezimalkomma())
        for (char& c : text)
            if (c == '.') c = ',';
    return text;
}

void CAuswertungsCsv::AppendField(std::string& out, std::string_view utf8) const
{
    const char sep = Trenner();
    // A field is quoted only if it needs to be: with ";" as separator, 1,5 stays bare while a;b"c
    // becomes "a;b""c". Line breaks in remarks survive because they stand inside quotes.
    bool quote = false;
    for (char c : utf8)
        if (c == sep || c == '"' || c == '\n' || c == '\r') quote = true;
    if (!quote) {
        out.append(utf8);
        return;
    }
    out += '"';
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void CAuswertungsCsv::AppendRecord(std::string& out, const std::vector<std::string>& fields) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        // The separator goes before each field except the first, so empty cells keep their place
        // and the columns stay aligned.
        if (i) out += Trenner();
        AppendField(out, fields[i]);
    }
    out += "\r\n";
}

std::string CAuswertungsCsv::Begin(const std::vector<std::string>& columns) const
{
    // The tab-separated form starts directly with the titles, since a byte-order mark would end up
    // in the first pasted cell.
    std::string out = art_ == Art::Tabulator ? "" : kBom;
    AppendRecord(out, columns);
    return out;
}

std::string CAuswertungsCsv::Exceedances(const AuswertungsDruck& druck, UeberschreitungsVerwaltung& verwaltung) const
{
    std::string out = Begin(ExceedanceColumns());
    const std::string waehrung = Text(verwaltung.CurrencyUnit());
    // Counts from 1 and moves on only after a section's end line, so the rows before that line
    // carry the same number as its sum row.
    int abschnitt = 1;
    MapSeite letzte;
    bool seiten = false;
    for (int i = 0; i < druck.LineCount(); ++i) {
        const std::string line = druck.Line(i);
        if (line == "ENDE") break;
        if (line.rfind("FF ", 0) == 0) {
            // Kept beyond the loop: the page line parsed last supplies the route's totals at the
            // end.
            letzte.Parse(line);
            seiten = true;
            if (line.rfind("FF ABSCH_ENDE", 0) != 0) continue;
            const bool abzug = letzte.Has("ABZUG");
            // Eight empty cells put the section number under "Abschnitt". Without a deduction the
            // currency is left out as well.
            AppendRecord(out, {"", "", "", "", "", "", "", "", FormatInt(abschnitt), letzte.Get("SUMMEPQ"),
                               abzug ? Number(letzte.Get("ABZUG")) : "", abzug ? waehrung : ""});
            ++abschnitt;
            continue;
        }
        const druckzeile::Zeile zeile(line);
        if (zeile.Bereich()) continue;
        const int station = zeile.Station();
        const int position = Atoi(zeile.Position());
        // The printed position counts from 1 and the list from 0. A position outside the list
        // yields a default record instead of an access beyond its ends.
        const UEBERSCHREITUNG u = position >= 1 && position <= verwaltung.Count()
                                      ? verwaltung.Exceedance(position - 1)
                                      : UEBERSCHREITUNG{};
        const double geschw = ParseDecimal(zeile.Geschw());
        // The measured value is in tenths of a millimetre, and the small addend is the same as in
        // the dialog, so both show the same digits: 45 gives 4.5001 and then "4.5". A negative
        // speed means none and leaves the cell empty, while 0 is written.
        AppendRecord(out, {FormatInt(position), Number(Km(station)), Number(FormatFixed(u.messwert / 10.0 + 0.0001, 1)),
                           zeile.P(), zeile.PQuadrat(), zeile.Beruecksichtigt() ? "ja" : "nein",
                           geschw < 0 ? "" : Number(FormatFixed(geschw, 1)),
                           RemarkText(verwaltung.RemarkEntry(station)), FormatInt(abschnitt), "", "", ""});
    }
    // The totals come from a page line, so a printout without one gets no "Gesamt" row.
    if (seiten) {
        const bool abzug = letzte.Has("ABZUGGES");
        AppendRecord(out, {"Gesamt", "", "", "", "", "", "", "", "", letzte.Get("SUMMEPQGES"),
                           abzug ? Number(letzte.Get("ABZUGGES")) : "", abzug ? waehrung : ""});
    }
    return out;
}

std::string CAuswertungsCsv::Sections(const AuswertungsDruck& druck, const UeberschreitungsVerwaltung& verwaltung) const
{
    std::string out = Begin(SectionColumns());
    const std::string waehrung = Text(verwaltung.CurrencyUnit());
    int abschnitt = 0;
    for (int i = 0; i < druck.LineCount(); ++i) {
        const std::string line = druck.Line(i);
        if (line.rfind("FF ABSCH_ENDE", 0) != 0) continue;
        const MapSeite m(line);
        // The index is raised after its use: the first end line reads section 0 and its record
        // shows 1. This relies on the end lines coming in the order of the sections.
        const ABSCHNITT a = verwaltung.Section(abschnitt++);
        const bool ausgewertet = m.Get("KEINE_AUSWERTUNG") != "1";
        const bool abzug = m.Has("ABZUG");
        // Widths are in hundredths of a metre (375 gives 3.75) and limits in tenths of a
        // millimetre (40 gives 4.0). Factor and unit price come from the section itself with all
        // their digits, and stay empty like the limit if the section is not evaluated.
        AppendRecord(out, {FormatInt(abschnitt), Number(Km(Atoi(m.Get("VON")))), Number(Km(Atoi(m.Get("BIS")))),
                           Number(Km(Atoi(m.Get("LAENGE")))), Number(FormatFixed(Atoi(m.Get("BREITE")) / 100.0, 2)),
                           Text(m.Get("FAHRBAHNOB")),
                           ausgewertet ? Number(FormatFixed(ParseDecimal(m.Get("GRENZWERT")) / 10.0, 1)) : "",
                           ausgewertet ? Number(Shortest(a.faktorK)) : "",
                           ausgewertet ? Number(Shortest(a.einheitspreis)) : "", ausgewertet ? "ja" : "nein",
                           m.Get("SUMMEPQ"), abzug ? Number(m.Get("ABZUG")) : "", abzug ? waehrung : ""});
    }
    return out;
}

std::string CAuswertungsCsv::Points(const CMessFahrtDaten& run) const
{
    std::string out;
    out.reserve(run.auswahl.size() * 24 + 64);
    // The receiver accepts every piece, so the result of WritePoints can be ignored here.
    WritePoints(run, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

bool CAuswertungsCsv::WritePoints(const CMessFahrtDaten& run, const std::function<bool(std::string_view)>& write) const
{
    constexpr size_t kStueck = size_t{1} << 16;
    std::string out = Begin(PointColumns());
    // The size is checked only after a whole record, so the buffer gets some room beyond the
    // threshold.
    out.reserve(kStueck + 4096);
    const char sep = Trenner();
    const bool komma = Dezimalkomma();
    char buf[3 * kFixedIntChars + 8];
    // The selection's points come in the run's order: one walk over the remarks serves them.
    const CAuswahl& auswahl = run.auswahl;
    // This iterator only moves forward, which needs remarks and selected points both in ascending
    // order of their point index. Remarks on points outside the selection are passed over.
    auto kommentar = run.kommentare.begin();
    for (size_t i = 0; i < auswahl.size(); ++i) {
        const MESSUNG m = auswahl[i];
        char* w = WriteFixedInt<1, 1>(buf, m.station);
        // One decimal is written, so the point stands two characters before the end: 12345 dm
        // becomes "1234.5", then "1234,5".
        if (komma) w[-2] = ',';
        *w++ = sep;
        w = WriteFixedInt<1, 1>(w, m.wert);
        if (komma) w[-2] = ',';
        *w++ = sep;
        out.append(buf, w);
        if (m.geschw >= 0) {
            AppendFixed(out, m.geschw, 1);
            if (komma && out[out.size() - 2] == '.') out[out.size() - 2] = ',';
        }
        out += sep;
        const size_t punkt = auswahl.Punkt(i);
        while (kommentar != run.kommentare.end() && kommentar->punkt < punkt) ++kommentar;
        if (kommentar != run.kommentare.end() && kommentar->punkt == punkt && !kommentar->kommentar.empty())
            AppendField(out, Text(std::string(kommentar->kommentar.view())));
        out += "\r\n";
        // Checked between records, so a piece never ends inside one. Clearing the text keeps its
        // memory for the next piece.
        if (out.size() >= kStueck) {
            if (!write(out)) return false;
            out.clear();
        }
    }
    // Hands over the remainder. Without points this is the title line alone.
    return out.empty() || write(out);
}

std::string CAuswertungsCsv::DialogRows(const CAuswertungsDialogModell& modell,
                                        const UeberschreitungsVerwaltung& verwaltung, const std::vector<int>& rows) const
{
    std::string out = Begin(ExceedanceColumns());
    std::vector<int> alle;
    if (rows.empty())
        for (int r = 0; r < modell.Count(); ++r) alle.push_back(r);
    int abschnitt = 0;
    // The section of a sum row is that of the normal row before it.
    auto sectionOf = [&](int row) {
        // Sum rows hold no station, so the search goes back to the nearest normal row, even if
        // that row is not among those copied. With none before it the section is 0.
        for (int r = row; r >= 0; --r)
            if (!modell.IstSumme(r)) {
                int nummer = 0, breite = 0;
                verwaltung.NumberSection(Atoi(modell.zeilen[static_cast<size_t>(r)].stationKey), nummer, breite);
                return nummer;
            }
        return 0;
    };
    for (int r : rows.empty() ? alle : rows) {
        if (r < 0 || r >= modell.Count()) continue;
        const AUSWERTUNGSZEILE& z = modell.zeilen[static_cast<size_t>(r)];
        abschnitt = sectionOf(r);
        if (z.IstSumme()) {
            std::string summe, abzug, waehrung;
            // Reads the figures back from the wording ComputeSums wrote, so both must change
            // together. "Summe p² = 25 ... Abzug [EUR]: 12.50" gives 25, EUR and 12.50. The key is
            // in Windows-1252 like the row's text.
            After(z.summe, "Summe p\xB2 = ", "", summe);
            const bool mitAbzug = After(z.summe, "Abzug [", "]", waehrung);
            if (mitAbzug) After(z.summe, "]: ", "", abzug);
            AppendRecord(out, {"", "", "", "", "", "", "", "", FormatInt(abschnitt), summe, Number(abzug),
                               Text(waehrung)});
            continue;
        }
        const bool bereich = !z.bereichIndex.empty();
        std::string station;
        if (bereich) {
            // A range row's station reads "1234.5 - 1300.0" in metres. Split at the blanks, field
            // 1 is the dash, and the result is "1.2345 - 1.3000" in kilometres before the decimal
            // sign is set.
            const std::string von = FieldByChar(z.station, ' ', 0), bis = FieldByChar(z.station, ' ', 2);
            station = Number(FormatFixed(ParseDecimal(von) / 1000.0, 4)) + " - " +
                      Number(FormatFixed(ParseDecimal(bis) / 1000.0, 4));
        } else {
            station = Number(Km(Atoi(z.stationKey)));
        }
        std::string bemerkung = z.bemerkung;
        ReplaceText(bemerkung, "{{CRLF}}", "\n");
        AppendRecord(out, {z.nummer, station, Number(z.messwert), z.p, z.pQuadrat,
                           bereich ? "" : (z.beruecksichtigt == "0" ? "nein" : "ja"),
                           bereich ? z.geschw : Number(z.geschw), Text(bemerkung),
                           FormatInt(abschnitt), "", "", ""});
    }
    return out;
}
