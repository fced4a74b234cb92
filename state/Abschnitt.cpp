/*
 * Converts a section between its stored "|" group, the Abschnitt with its texts as entered and the
 * compact ABSCHNITT of the lookups. Both parsers end in the GruppenLeser overload, GroupText
 * writes the same eleven fields back in the same order, and LookupRecord takes a parsed section on
 * to the lookup form.
 */
#include "state/Abschnitt.h"

#include <utility>

#include "base/Util.h"
#include "state/Gruppen.h"

Abschnitt ParseAbschnitt(const GruppenLeser& f)
{
    Abschnitt a;
    a.von = AtoiView(f.Field(0));
    a.breite = AtoiView(f.Field(1));
    a.grenzwert = AtoiView(f.Field(2));
    a.hilfswert = AtoiView(f.Field(3));
    a.faktorK = f.Field(4);
    a.einheitspreis = f.Field(5);
    a.auswerten = AtoiView(f.Field(6)) != 0;
    a.fahrbahnoberflaeche = f.Field(7);
    a.mittlereGeschw = f.Field(8);
    a.standardabweichung = f.Field(9);
    a.varK = f.Field(10);
    return a;
}

Abschnitt ParseAbschnitt(const std::string& group)
{
    // The brackets make the bare group a list of one, so that both overloads share one mapping of
    // the fields.
    const std::string list = "[" + group + "]";
    GruppenLeser f(list, '|', 11);
    f.Next();
    return ParseAbschnitt(f);
}

std::string GroupText(const Abschnitt& a)
{
    const std::string grenzwert = a.grenzwert > 0 ? Sprintf("%d", a.grenzwert) : std::string();
    return Sprintf("%d|%d|%s|%d|%s|%s|%d|%s|%s|%s|%s", a.von, a.breite, grenzwert.c_str(), a.hilfswert,
                   a.faktorK.c_str(), a.einheitspreis.c_str(), a.auswerten ? 1 : 0,
                   a.fahrbahnoberflaeche.c_str(), a.mittlereGeschw.c_str(), a.standardabweichung.c_str(),
                   a.varK.c_str());
}

ABSCHNITT LookupRecord(Abschnitt&& a)
{
    ABSCHNITT r;
    r.von = a.von;
    // Still 0 for a parsed section, since the group stores no end;
    // CBearbeitungsstand::EnsureSections fills it in.
    r.bis = a.bis;
    r.breite = a.breite;
    r.auswerten = a.auswerten;
    r.grenzwert = a.auswerten ? a.grenzwert : 0;
    r.hilfswert = a.hilfswert;
    r.faktorK = AtofView(a.faktorK);
    r.einheitspreis = ParseDecimal(a.einheitspreis);
    r.fahrbahnoberflaeche = a.fahrbahnoberflaeche;
    r.mittlereGeschw = a.mittlereGeschw;
    r.standardabweichung = a.standardabweichung;
    r.varK = a.varK;
    return r;
}
