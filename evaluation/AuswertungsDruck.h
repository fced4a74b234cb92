#pragma once
// Builds the evaluation printout: the table rows of every section, page breaks, and one
// command line per page carrying the values of that page's header and footer.
//
// Line language (Windows-1252 text, numbers with a decimal point):
//   data rows        exceedances and excluded ranges, see evaluation/DruckZeile.h
//   page end         "FF ABSCH_UMBRUCH |" or "FF ABSCH_ENDE |" followed by KEY=VALUE items,
//                    each ending in the byte 0xBF
//   end of list      "ENDE"
//
// Held compactly: the rows' bytes in one block, and per page only its running figures; a
// page-end line is written when it is read, from those figures and the section table as it
// was when the printout was built. A ".zi4" of 400,000 sections gives as many page-end lines,
// which as strings took 190 MB.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/Ueberschreitung.h"
#include "state/Abschnitt.h"

class CBearbeitungsstand;
class UeberschreitungsVerwaltung;

class AuswertungsDruck {
public:
    AuswertungsDruck(const CBearbeitungsstand& stand,
                     const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche);

    // input: the evaluation lines, one per exceedance, in sorted order.
    void BuildPages(const std::vector<std::string>& input);
    // The same from the exceedances in their array order, without a list of their lines.
    void BuildPages(const UeberschreitungsVerwaltung& verwaltung);
    // count lines, line(j) the j-th; line may be asked more than once for the same j.
    void BuildPages(std::size_t count, const std::function<std::string(std::size_t)>& line);

    int PageCount() const { return seitenAnzahl_; }
    // Line i of the list; empty when out of range.
    std::string Line(int index) const;
    int LineCount() const;
    // Every line in order, for small printouts and tests.
    std::vector<std::string> Lines() const;
    // A list built elsewhere, taken as it is: pages are found by walking it to "ENDE".
    void SetLines(std::vector<std::string> lines, int pageCount);

    // Rows of page `page` (1-based): lines [first, commandLine), and the index of its page-end
    // line. False when there is no such page.
    bool PageLines(int page, int& first, int& commandLine) const;

    // The stages of BuildPages on lines as strings, each usable on its own.
    // 1. Rows of every section in order, each section closed by "FF ABSCH_ENDE |".
    std::vector<std::string> SectionLines(const std::vector<std::string>& input) const;
    // 2. Inserts "FF ABSCH_UMBRUCH |" before every row that would not fit on its page.
    static void InsertPageBreaks(std::vector<std::string>& lines);
    // 3. Appends "ENDE" and the key lists of the page-end lines; returns the page count.
    int AppendKeys(std::vector<std::string>& lines) const;

    // Usable height of a page's table and the height of one row, in drawing units.
    static constexpr int kSeitenHoehe = 8600;
    // Remarks longer than this many lines are cut there, so that one row always fits a page.
    static constexpr int kMaxBemerkungsZeilen = 21;
    static int RowHeight(int remarkLines);
    // Height of a row line by the number of "{{CRLF}}" tokens in field 3 of its first group.
    static int RowHeight(const std::string& line);

    // The running figures of one page end, all its key list is written from.
    struct SeitenEnde {
        long long summe = 0;          // p² of the section so far
        long long gesamt = 0;         // p² of all sections so far
        double abzugGesamt = 0.0;     // deductions so far, this page's included
        int abschnittNr = 0;          // 1-based number of the section
        int seiteImAbschnitt = 0;
        std::uint32_t zeilenBis = 0;  // rows before this page end, all pages together
        bool umbruch = false;         // "FF ABSCH_UMBRUCH" (else "FF ABSCH_ENDE")
        bool datenZeilen = false;     // the page has a row
    };
    // Page p's (0-based, below PageCount) figures, for a printout built here.
    SeitenEnde PageEnd(std::size_t p) const;

private:
    // The key pass as a walk: rows and page ends in list order; its state between two pages.
    struct SchluesselStand {
        long long summe = 0, summeAnfang = 0, gesamt = 0;
        double abzugGesamt = 0.0;
        int geschlossen = 0, seite = 0;   // sections closed, pages of the current one
        std::uint32_t zeilen = 0;
        bool datenZeilen = false;
    };
    class Schluesselgang;
    std::size_t ZeilenBis(std::size_t p) const { return seitenZeilen_[p] & kZeilenMaske; }
    // Rows in section order, each section followed by a call of sectionEnd. Before the first,
    // room (when given) learns the bytes of all input lines.
    void ForEachSectionRow(std::size_t count, const std::function<std::string(std::size_t)>& line,
                           const std::function<void(std::string&&)>& row,
                           const std::function<void()>& sectionEnd,
                           const std::function<void(std::size_t)>& room = nullptr) const;
    // Page p's end line (0-based) with its keys.
    std::string PageEndLine(std::size_t p) const;
    std::string_view Row(std::size_t k) const;
    std::uint64_t RowStart(std::size_t k) const;
    void AddRowStart();
    void Clear();

    const CBearbeitungsstand& stand_;
    const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche_;

    int seitenAnzahl_ = 0;
    // Built here: every row's bytes one after another and where each starts (4 bytes a row, its
    // place in a block of 64 rows); per page end its
    // section sum and its row count with two flags, 12 bytes; the other running figures are
    // replayed from the state of the key pass kept every kMarke pages.
    static constexpr std::size_t kMarke = 32;
    static constexpr std::uint32_t kUmbruchBit = 1u << 31, kDatenBit = 1u << 30, kZeilenMaske = kDatenBit - 1;
    std::string zeilenText_;
    // Row k starts at zeilenBlock_[k / kZeilenBlock] + zeilenAnfang_[k].
    static constexpr std::size_t kZeilenBlock = 64;
    std::vector<std::uint32_t> zeilenAnfang_;
    std::vector<std::uint64_t> zeilenBlock_;
    std::vector<long long> seitenSumme_;
    // zeilenBis | kUmbruchBit | kDatenBit: 2^30 rows at most, 20 GB of rows; a ".zi4" of 16 MiB
    // gives a few million.
    std::vector<std::uint32_t> seitenZeilen_;
    std::vector<SchluesselStand> marken_;   // before page k * kMarke
    struct Gemerkt {
        bool gueltig = false;
        std::size_t seite = 0;     // the page last replayed
        SchluesselStand stand;     // the state after it
    };
    mutable Gemerkt gemerkt_;
    std::shared_ptr<const std::vector<ABSCHNITT>> abschnitte_;   // the table the pages were built with
    // Set from outside instead: the lines as given, and the index of every page-end line.
    bool vonAussen_ = false;
    std::vector<std::string> fremd_;
    std::vector<int> fremdEnden_;
};
