#pragma once
// The evaluation's tables as text for a spreadsheet: CSV after RFC 4180 (records end in CR LF,
// a field holding the separator, a quote or a line break is quoted, quotes doubled) in UTF-8
// with a byte-order mark, so that spreadsheet programs show umlauts right. German
// spreadsheets expect ";" with a decimal comma, others "," with a decimal point. The same rows
// as tab-separated text serve the clipboard of the evaluation dialog.
//
// Texts from the files are cells a spreadsheet never evaluates (TextCell); numbers stay numbers.
//
// The numbers are those of the printout: the rows and sums of every section come from the
// printout's lines (built by AuswertungsDruck::BuildPages), so a row sits in the section whose
// sum it counts in.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class AuswertungsDruck;
class CAuswertungsDialogModell;
class CMessFahrtDaten;
class UeberschreitungsVerwaltung;

class CAuswertungsCsv {
public:
    enum class Art { Semikolon, Komma, Tabulator };

    explicit CAuswertungsCsv(Art art = Art::Semikolon) : art_(art) {}

    // Column titles of the exceedance table (UTF-8); the dialog's copy uses the same.
    static const std::vector<std::string>& ExceedanceColumns();
    static const std::vector<std::string>& SectionColumns();
    static const std::vector<std::string>& PointColumns();

    // One row per exceedance in printout order, after every section a row with its number,
    // sum of p² and deduction, and at the end the route's totals ("Gesamt").
    // druck: built from verwaltung's evaluation lines.
    std::string Exceedances(const AuswertungsDruck& druck, UeberschreitungsVerwaltung& verwaltung) const;
    // One row per section.
    std::string Sections(const AuswertungsDruck& druck, const UeberschreitungsVerwaltung& verwaltung) const;
    // The same two tables in pieces, as WritePoints: a printout of 400,000 sections gives a
    // table of tens of megabytes.
    bool WriteExceedances(const AuswertungsDruck& druck, UeberschreitungsVerwaltung& verwaltung,
                          const std::function<bool(std::string_view)>& write) const;
    bool WriteSections(const AuswertungsDruck& druck, const UeberschreitungsVerwaltung& verwaltung,
                       const std::function<bool(std::string_view)>& write) const;
    // The points of the selected range: station, deviation, speed, remark.
    std::string Points(const CMessFahrtDaten& run) const;
    // The same text in pieces of about 64 KiB, each handed to write as it is ready, so that a
    // long run is never held as text; stops and gives false at the first piece write refuses.
    bool WritePoints(const CMessFahrtDaten& run, const std::function<bool(std::string_view)>& write) const;
    // Rows of the evaluation dialog (all when rows is empty), with the header line.
    std::string DialogRows(const CAuswertungsDialogModell& modell, const UeberschreitungsVerwaltung& verwaltung,
                           const std::vector<int>& rows) const;

    // A record of the table from its fields (UTF-8), with the record end.
    void AppendRecord(std::string& out, const std::vector<std::string>& fields) const;
    // "1.5" -> "1,5" with a decimal comma.
    std::string Number(std::string text) const;
    // A text from the files (remark, surface, comment, currency) as a cell a spreadsheet shows
    // as text: one that begins like a formula (=, +, -, @, TAB, CR) gets a leading apostrophe,
    // so that an import that evaluates formulas cannot run it. Numbers never go through here.
    static std::string TextCell(std::string utf8);

private:
    void AppendField(std::string& out, std::string_view utf8) const;
    std::string Begin(const std::vector<std::string>& columns) const;
    char Trenner() const { return art_ == Art::Semikolon ? ';' : art_ == Art::Komma ? ',' : '\t'; }
    bool Dezimalkomma() const { return art_ != Art::Komma; }

    Art art_;
};
