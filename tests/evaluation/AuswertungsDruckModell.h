/*
 * Builds a complete evaluation in memory and reads the finished printout back as pages. Sections
 * go into the state as bracketed text, exceedances into the administration and excluded ranges
 * into a plain list; Build sorts the exceedances, turns them into input lines and hands those to
 * the printout. State and ranges are shared with the printout, so changes to them take effect at
 * the next Build.
 */
#pragma once
// Evaluation models built in memory for the printout tests: sections, exceedances with
// remarks and excluded ranges, and the pages of the built printout.

#include <string>
#include <vector>

#include "state/Bearbeitungsstand.h"
#include "evaluation/AuswertungsDruck.h"
#include "evaluation/MapSeite.h"
#include "evaluation/UeberschreitungsVerwaltung.h"
#include "base/Util.h"

namespace evalprint {

// Tests fill this by position, so the order of the fields is part of its use. The numeric texts
// are strings so that a field can be left empty, which differs from zero.
struct AbschnittDaten {
    int von = 0;
    int breite = 375;
    int grenzwert = 40;
    std::string faktorK = "1.5";
    std::string einheitspreis = "2.0";
    bool auswerten = true;
    std::string oberflaeche = "AC 11 D S";
    std::string mittel = "80.0";
    std::string stdabw = "5.0";
    std::string varK = "6.3";
};

struct Seite {
    std::vector<std::string> zeilen;   // the rows
    std::string befehl;                // the page-end line
    MapSeite map;
    int Hoehe() const
    {
        int summe = 0;
        for (const std::string& z : zeilen) summe += AuswertungsDruck::RowHeight(z);
        return summe;
    }
};

class Modell {
public:
    Modell(int von, int bis)
    {
        stand.Set("MANUVONBIS", Sprintf("%d;%d", von, bis));
        verwaltung.SetRunAscending(von < bis);
        verwaltung.ReadParameters("", 0);
    }
    // The administration holds a pointer to this object's own state, so a copy would go on using
    // the source's state.
    Modell(const Modell&) = delete;

    void Abschnitt(const AbschnittDaten& a)
    {
        abschnitte += "[" + Sprintf("%d|%d|%s|%d|%s|%s|%d|%s|%s|%s|%s", a.von, a.breite,
                                    a.grenzwert > 0 ? Sprintf("%d", a.grenzwert).c_str() : "", 10,
                                    a.faktorK.c_str(), a.einheitspreis.c_str(), a.auswerten ? 1 : 0,
                                    a.oberflaeche.c_str(), a.mittel.c_str(), a.stdabw.c_str(), a.varK.c_str()) +
                      "]";
        stand.Set("ABSCHNITTE", abschnitte);
    }
    void Abschnitt(int von) { Abschnitt(AbschnittDaten{von}); }

    // An exceedance; a remark gets the diagram flag "1".
    void Add(int station, int p, bool beruecksichtigen = true, double geschw = 50.0,
             const std::string& bemerkung = std::string())
    {
        verwaltung.Add(station, p * 10, p, beruecksichtigen, geschw);
        // Remarks are keyed by station: a second remark at the same station replaces the first for
        // both rows.
        if (!bemerkung.empty()) verwaltung.bemerkungen[Sprintf("%d", station)] = bemerkung + "\xBF" "1";
    }
    void Bereich(int von, int bis, const std::string& bemerkung = std::string())
    {
        bereiche.push_back({von, bis, 0, bemerkung});
    }

    std::vector<std::string> Eingabe()
    {
        verwaltung.SortExceedances();
        return verwaltung.EvaluationLines();
    }
    void Build() { druck.BuildPages(Eingabe()); }

    std::vector<Seite> Seiten() const
    {
        // One page is open from the start. Every FF line closes it and opens the next, so the last
        // one opened is empty at ENDE and is dropped.
        std::vector<Seite> seiten(1);
        for (const std::string& z : druck.Lines()) {
            if (z == "ENDE") break;
            if (StartsWith(z, "FF ")) {
                seiten.back().befehl = z;
                seiten.back().map.Parse(z);
                seiten.emplace_back();
            } else {
                seiten.back().zeilen.push_back(z);
            }
        }
        seiten.pop_back();
        return seiten;
    }

    // Members are initialised in declaration order, so stand and bereiche must stay above the two
    // members built from them.
    CBearbeitungsstand stand;
    std::vector<BEREICH_OHNE_ERKENNUNG_DATEN> bereiche;
    UeberschreitungsVerwaltung verwaltung{&stand};
    AuswertungsDruck druck{stand, bereiche};

private:
    std::string abschnitte;
};

// Field n of group g of a row line.
inline std::string RowField(const std::string& zeile, int g, int n)
{
    return FieldByChar(Bracketed(zeile, "<<<", ">>>", g), '|', n);
}

}  // namespace evalprint
