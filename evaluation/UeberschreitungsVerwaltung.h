#pragma once
// The exceedances of one document with their remarks and evaluation parameters: read once
// from the processing state, then sorted, numbered, looked up and turned into the lines of
// the evaluation printout. Section lookups are answered by the processing-state store.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "state/Bearbeitungsstand.h"
#include "state/Abschnitt.h"
#include "evaluation/Ueberschreitung.h"

// Thresholds above which factor k and unit price allow a deduction.
constexpr double kAbzugSchwelleDruck = 0.0001;    // evaluation printout
constexpr double kAbzugSchwelleDialog = 0.00001;  // evaluation dialog

class UeberschreitungsVerwaltung {
public:
    UeberschreitungsVerwaltung() = default;
    explicit UeberschreitungsVerwaltung(const CBearbeitungsstand* stand) : stand_(stand) {}

    // The store whose sections the lookups use; may be null (no sections).
    void SetBearbeitungsstand(const CBearbeitungsstand* stand) { stand_ = stand; }
    // True when the run's start station is below its end station.
    void SetRunAscending(bool ascending);

    // Reading the processing state, in this order when a document opens.
    void ReadExceedances(const std::string& daten1);          // "UEBERSCHREITUNGSDATEN_1"
    void ReadParameters(const std::string& daten2, int waerung);   // "UEBERSCHREITUNGSDATEN_2"
    void ReadRemarks(const std::string& daten4);              // "UEBERSCHREITUNGSDATEN_4"

    void Add(int station, int messwert, int p, bool beruecksichtigen, double geschw);
    static int PQuadrat(int p);

    // Stable by station in the run direction, then lfdNr 1..n.
    void SortExceedances();
    bool SortNeeded() const { return sortierenNoetig; }

    int Count() const { return static_cast<int>(ueberschreitungen.size()); }
    // Exceedance i in sorted order (sorting first when needed); a neutral record when out of range.
    UEBERSCHREITUNG Exceedance(int i);
    void SetPage(int i, int seite);

    // Remark entry "remark" 0xBF "flag" of a station; empty when there is none.
    std::string RemarkEntry(int station) const;
    // The remark shown next to the mark in the diagram: the first line, at most 15 bytes,
    // when the entry's diagram flag is "1"; otherwise empty.
    std::string DiagramRemark(int station) const;

    // Field 5 of the evaluation parameters.
    std::string CurrencyUnit() const;

    // S x (breite / 100) x faktorK x einheitspreis, or nothing when factor or price is not
    // above the threshold.
    static std::optional<double> SectionDeduction(long long summePQuadrat, int breite, double faktorK,
                                                  double einheitspreis,
                                                  double schwelle = kAbzugSchwelleDruck);
    // A deduction as shown ("%.2f") and its rounded value.
    static std::string DeductionText(double abzug);
    // The printout's total sums these, so 10.004 twice gives 20.00, not 20.01.
    static double RoundedDeduction(double abzug);

    // One printout line per exceedance in array order (no sort is forced).
    std::vector<std::string> EvaluationLines() const;
    // Line i of them alone (i below Count()).
    std::string EvaluationLine(std::size_t i) const;

    // Sections, answered by the store.
    SectionHit FindSection(int station) const;
    void NumberSection(int station, int& nummer, int& breite) const;
    int SectionCount() const;
    ABSCHNITT Section(int i) const;
    const std::vector<ABSCHNITT>& Sections() const;

    std::string auswertungsParameter;
    bool sortierenNoetig = false;
    bool laufrichtungAufsteigend = true;
    std::vector<UEBERSCHREITUNG> ueberschreitungen;
    std::map<std::string, std::string> bemerkungen;   // station key "%ld" -> entry

private:
    const CBearbeitungsstand* stand_ = nullptr;
};
