#pragma once
// Builds the evaluation printout: the table rows of every section, page breaks, and one
// command line per page carrying the values of that page's header and footer.
//
// Line language (Windows-1252 text, numbers with a decimal point):
//   data rows        exceedances and excluded ranges, see evaluation/DruckZeile.h
//   page end         "FF ABSCH_UMBRUCH |" or "FF ABSCH_ENDE |" followed by KEY=VALUE items,
//                    each ending in the byte 0xBF
//   end of list      "ENDE"

#include <string>
#include <vector>

#include "evaluation/Ueberschreitung.h"

class CBearbeitungsstand;

class AuswertungsDruck {
public:
    AuswertungsDruck(const CBearbeitungsstand& stand,
                     const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche);

    // input: the evaluation lines, one per exceedance, in sorted order.
    void BuildPages(const std::vector<std::string>& input);
    int PageCount() const { return seitenAnzahl; }
    // Line i of the list; empty when out of range.
    std::string Line(int index) const;
    int LineCount() const { return static_cast<int>(zeilen.size()); }

    // Rows of page `page` (1-based): lines [first, commandLine), and the index of its page-end
    // line. False when there is no such page.
    bool PageLines(int page, int& first, int& commandLine) const;

    // The stages of BuildPages, each usable on its own.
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

    std::vector<std::string> zeilen;
    int seitenAnzahl = 0;

private:
    const CBearbeitungsstand& stand_;
    const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche_;
    std::vector<int> seitenEnden_;   // index of every page-end line, in page order
};
