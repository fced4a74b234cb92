#include "view/PlotPageFrame.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "measurement/MessFahrtDaten.h"
#include "base/Util.h"
#include "platform/ScaledSurface.h"
#include "platform/Surface.h"
#include "base/Text.h"
#include "view/DiagrammAnsicht.h"
#include "page/FrameElements.h"
#include "page/TextEinpassen.h"

namespace {

constexpr int kZeilenabstand = 370;
constexpr int kLetzteZeile = 4;        // rows of the metadata block
constexpr int kSpaltenabstand = 100;   // a text ends this far before the next column
// Room the enclosure label takes at the right edge: it stands left of right - 500 in a 400 font.
constexpr int kAnlageRand = 1000;
// The station labels of a page's last strip end this far below the page origin.
constexpr int kStationsbeschriftung = 13900;
// The empty band at the top of the printable area above supplier block and headline, less 1 mm.
constexpr int kObenFrei = 1500;
constexpr int kKleinsteZelle = 245;   // 6 pt
const std::string kFortsetzung = "\xE2\x80\xA6";   // "…": the list goes on elsewhere

platform::Font MakeFont(const char* face, int height, bool italic, int escapement = 1)
{
    platform::Font f;
    f.face = face;
    f.height = height;
    f.weight = 400;
    f.italic = italic;
    f.escapement = escapement;
    return f;
}

// A header text carries its own labels when it starts with four or more ASCII letters and
// a colon ("Datum: ..."); otherwise it is a bare list of values.
bool IsLabelledHeader(const std::string& text)
{
    size_t n = 0;
    while (n < text.size() && ((text[n] >= 'A' && text[n] <= 'Z') || (text[n] >= 'a' && text[n] <= 'z'))) ++n;
    return n >= 4 && n < text.size() && text[n] == ':';
}

}  // namespace

std::string TodayText()
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
#if defined(_WIN32)
    localtime_s(&t, &now);
#else
    localtime_r(&now, &t);
#endif
    return Sprintf("%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
}

CPlotPageFrame::CPlotPageFrame(platform::Surface& surface, const CNivoraDoc& doc,
                               const AnwendungsKontext& kontext, std::string datum)
    : surface_(surface), doc_(doc), kontext_(kontext), datum_(std::move(datum))
{
}

std::string CPlotPageFrame::DateText() const
{
    return datum_.empty() ? TodayText() : datum_;
}

std::string CPlotPageFrame::Translated(const char* key, bool mitDoppelpunkt) const
{
    return kontext_.uebersetzung.Lookup(key, mitDoppelpunkt);
}

int CPlotPageFrame::HeaderBlockKind(int dateiformat)
{
    switch (dateiformat) {
    case 1: return kKopfblockPruefprotokoll;
    case 3:
    case 7: return kKopfblockKopftext;
    case 1001:
    case 1002:
    case 1003: return kKopfblockKopfdaten;
    case 5: return kKopfblockKurz;
    default: return 0;
    }
}

CPlotPageFrame::Anordnung CPlotPageFrame::Anordnen(int page, const SeitenRechteck& r)
{
    Anordnung a;
    if (page != 1 && doc_.bearbeitungsstand.vorgaben.MetadatenAufFolgeseiten == 0) return a;
    a.kind = HeaderBlockKind(doc_.messfahrt.dateiformat);
    if (a.kind == 0) return a;
    a.x0 = (a.kind == kKopfblockPruefprotokoll || a.kind == kKopfblockKopftext) ? r.left + 5000 : r.left + 400;
    // The limit list's own rows end where the block would reach the station labels even with
    // the upper part moved up; the sections' limits all stand on the section list then.
    const int oben = r.top - 4000 - kStationsbeschriftung - 100 + kObenFrei - r.bottom - 350;
    zeilenMax_ = kappen_ ? std::max(kLetzteZeile + 1, oben / kZeilenabstand + 1) : (1 << 20);
    const int zeilen = HeaderBlockRows(a.x0, a.kind, r.right);
    // The block's last row stays on the sheet, and its first below the station labels of the
    // last strip (13900 below the page origin).
    const int tiefste = r.bottom + (zeilen - 1) * kZeilenabstand + 350;
    const int unterStationen = r.top - 4000 - kStationsbeschriftung - 100;
    a.y0 = std::max(std::min(r.bottom + 2200, unterStationen), tiefste);
    if (a.y0 > unterStationen) a.hoch = std::min(a.y0 - unterStationen, kObenFrei);
    return a;
}

bool CPlotPageFrame::Fits(const SeitenRechteck& r, const CDiagrammAnsicht& ansicht)
{
    // Across: the strips' texts start right of the page origin; the product line beside the
    // first strip is the rightmost text (a 200 font centred 60 left of its x).
    const platform::Point o = ansicht.PaperPageOrigin(r.left, r.top, r.right, r.bottom);
    const long long rechts = static_cast<long long>(o.x) + ansicht.Layout().StripOffset(0).x +
                             ansicht.Kontext().MakerLineX() + 100;
    if (o.x < r.left || rechts > r.right) return false;
    // Down: the last strip's station labels above the metadata block, or above the bottom.
    const int unterStationen = r.top - 4000 - kStationsbeschriftung - 100;
    const Anordnung a = Anordnen(1, r);
    if (a.kind == 0) return unterStationen >= r.bottom;
    const int zeilen = HeaderBlockRows(a.x0, a.kind, r.right);
    return r.bottom + (zeilen - 1) * kZeilenabstand + 350 - unterStationen <= kObenFrei;
}

CPlotPageFrame::Einpassung CPlotPageFrame::FitText(const SeitenRechteck& r, const CDiagrammAnsicht& ansicht)
{
    Einpassung e;
    e.seite = r;
    if (Fits(r, ansicht)) return e;
    const long long breite = static_cast<long long>(r.right) - r.left, hoehe = static_cast<long long>(r.top) - r.bottom;
    if (breite <= 0 || hoehe <= 0) return e;
    // Whole percents, so that the length scale stays a whole number and the height scale has
    // two decimals. A long limit list is given a little more reduction to stand whole; beyond
    // that it ends where the block meets the strips.
    const auto flaeche = [&](int p) {
        return SeitenRechteck{0, SaturateToInt(hoehe * p / 100), SaturateToInt(breite * p / 100), 0};
    };
    kappen_ = false;
    for (int p = 101; p <= 130 && !e.ganzeListe; ++p) {
        if (!Fits(flaeche(p), ansicht)) continue;
        e.prozent = p;
        e.ganzeListe = true;
    }
    kappen_ = true;
    for (int p = 101; p <= 400 && !e.ganzeListe; ++p) {
        if (!Fits(flaeche(p), ansicht) && p < 400) continue;
        e.prozent = p;
        break;
    }
    e.seite = flaeche(e.prozent);
    return e;
}

void CPlotPageFrame::PrintDiagramPage(int page, int lastPage, const SeitenRechteck& r,
                                      CDiagrammAnsicht& ansicht)
{
    const Einpassung e = FitText(r, ansicht);
    if (e.prozent == 100) {
        PrintDiagramPageAt(page, lastPage, r, ansicht);
        return;
    }
    platform::SurfaceState keep(surface_);
    platform::ScaledSurface verkleinert(surface_, e.Faktor(), {r.left, r.bottom});
    CPlotPageFrame innen(verkleinert, doc_, kontext_, datum_);
    innen.prozent_ = e.prozent;
    innen.kappen_ = !e.ganzeListe;
    // No text of the strips below 6 pt on paper.
    int& kleinsteSchrift = ansicht.Kontext().kleinsteSchrift;
    const int kleinste = kleinsteSchrift;
    kleinsteSchrift = static_cast<int>(std::ceil(kKleinsteZelle * e.prozent / 100.0));
    innen.PrintDiagramPageAt(page, lastPage, e.seite, ansicht);
    kleinsteSchrift = kleinste;
}

void CPlotPageFrame::PrintDiagramPageAt(int page, int lastPage, const SeitenRechteck& r,
                                        CDiagrammAnsicht& ansicht)
{
    const int hoch = Anordnen(page, r).hoch;
    DrawFrame(page, lastPage, r);
    platform::SurfaceState keep(surface_);
    const platform::Point o = ansicht.PaperPageOrigin(r.left, r.top, r.right, r.bottom);
    surface_.OffsetOrigin(o.x, o.y + hoch);
    ansicht.DrawPage(surface_, page);
}

void CPlotPageFrame::DrawFrame(int page, int lastPage, const SeitenRechteck& r)
{
    const Anordnung a = Anordnen(page, r);
    DrawSupplierBlock(surface_, r.left, r.top - 1600 + a.hoch, r.right - 14000, r.top - 3600 + a.hoch);
    DrawHeadline(r.right - 14000, r.top - 1600 + a.hoch, r.right, r.top - 3600 + a.hoch);
    if (a.kind != 0) DrawHeaderBlock(a.x0, a.y0, a.kind, r.right);
    DrawEnclosure(page, lastPage, r.right, r.bottom);
}

void CPlotPageFrame::DrawHeadline(int left, int top, int right, int /*bottom*/)
{
    platform::SurfaceState keep(surface_);
    surface_.SetBackgroundOpaque(false);
    surface_.SetTextAlign(platform::HAlign::Center, platform::VAlign::Top);
    // Centred in the block; a line wider than the block is drawn smaller, then cut.
    const int x = left + (right - left) / 2;
    const int halb = std::max(0, std::min(x - left, right - x) - kSpaltenabstand);
    const auto zeile = [&](int y, const std::string& cp1252) {
        if (!cp1252.empty())
            PutFittedText(surface_, platform::FromCp1252(cp1252), x - halb, x + halb, y, y, y,
                          platform::HAlign::Center, false);
    };
    surface_.SetFont(MakeFont("Arial", 520, false));
    zeile(top, Translated("PLOTPAGE_HEADLINE", false));
    surface_.SetFont(MakeFont("Arial", 420, false));
    const auto& stand = doc_.bearbeitungsstand;
    const int dy[3] = {700, 1100, 1500};
    for (int n = 1; n <= 3; ++n) zeile(top - dy[n - 1], stand.Headline(n));
}

void CPlotPageFrame::Label(int x, int xEnde, int y, const std::string& cp1252)
{
    if (cp1252.empty()) return;
    surface_.SetFont(MakeFont("Arial", 350, false));
    PutFittedText(surface_, platform::FromCp1252(cp1252), x, std::max(x, xEnde), y, y, y, platform::HAlign::Left,
                  false);
}

void CPlotPageFrame::Value(int x, int xEnde, int y, int raumUnten, const std::string& cp1252)
{
    if (cp1252.empty()) return;
    surface_.SetFont(MakeFont("Courier New", 350, true));
    PutFittedText(surface_, platform::FromCp1252(cp1252), x, std::max(x, xEnde), y, y, raumUnten,
                  platform::HAlign::Left, false);
}

CPlotPageFrame::Block CPlotPageFrame::Aufbauen(int x0, int kind, int rechts)
{
    const CMessFahrtDaten& run = doc_.messfahrt;
    const auto& stand = doc_.bearbeitungsstand;
    const GrenzwertTextErgebnis gw = GrenzwertText(stand);
    const bool plural = gw.abschnittAnzahl >= 2;
    const std::string datum = DateText();
    const std::string& datei = doc_.dokumentName;
    const std::string zi4 = datei + ".zi4";
    // On a reduced page the scales read as they are on paper.
    const std::string laenge = Sprintf("1:%lld", static_cast<long long>(stand.Massstab()) * prozent_ / 100);
    const std::string hoehe = prozent_ == 100 ? std::string("1:1") : Sprintf("1:%d.%02d", prozent_ / 100, prozent_ % 100);

    Block block;
    std::vector<Zelle>& zellen = block.zellen;

    switch (kind) {
    case kKopfblockPruefprotokoll: {
        const int l1 = 0, v1 = 2400, l2 = 6200, v2 = 8800, l3 = 12600, v3 = 15600;
        zellen = {
            {l1, 0, true, "Messungs-Nr. :"}, {v1, 0, false, run.messungNr},
            {l2, 0, true, "Str.-Typ :"}, {v2, 0, false, run.strTyp},
            {l3, 0, true, "Bearbeitungsstand :"}, {v3, 0, false, datum},
            {l1, 1, true, "Messung vom :"}, {v1, 1, false, run.datum},
            {l2, 1, true, "Str.-Nr. :"}, {v2, 1, false, run.strNr},
            {l3, 1, true, "Dateien :"}, {v3, 1, false, datei},
            {l1, 2, true, "Dienststelle :"}, {v1, 2, false, run.dienststelle},
            {l2, 2, true, plural ? "Grenzwerte :" : "Grenzwert :"}, {v2, 2, false, gw.text, true},
            {v3, 2, false, zi4},
            {l1, 3, true, "Abteilung :"}, {v1, 3, false, run.abteilung},
            {l2, 3, true, "Ma\xDFstab H\xF6he :"}, {v2, 3, false, hoehe},
            {l1, 4, true, "Pr\xFC" "fer :"}, {v1, 4, false, run.pruefer},
            {l2, 4, true, "Ma\xDFstab L\xE4nge :"}, {v2, 4, false, laenge},
        };
        break;
    }
    case kKopfblockKopftext: {
        const int l1 = 0, v1 = 2400, l2 = 6200, v2 = 8800, l3 = 12600, v3 = 15600;
        zellen = {
            {l1, 0, true, "Kopfdaten:"}, {v1, 0, false, run.kopfText},
            {l1, 3, true, plural ? "Grenzwerte:" : "Grenzwert:"}, {v1, 3, false, gw.text, true},
            {l2, 3, true, "Ma\xDFstab H\xF6he:"}, {v2, 3, false, hoehe},
            {l3, 3, true, "Dateien:"}, {v3, 3, false, datei},
            {l2, 4, true, "Ma\xDFstab L\xE4nge:"}, {v2, 4, false, laenge},
            {v3, 4, false, zi4},
        };
        break;
    }
    case kKopfblockKopfdaten: {
        const int l1 = 0, v1 = 2600, l2 = 10600, v2 = 13200, l3 = 17400, v3 = 20400;
        const std::string kopf = stand.Kopfdaten();
        const std::vector<HeaderPair> paare = CMessFahrtDaten::HeaderItems(kopf, 6);
        const bool eigeneLabels = IsLabelledHeader(kopf);
        static const char* const kSchluessel[6] = {"PLOTPAGE_DATE",    "PLOTPAGE_CLIENT",  "PLOTPAGE_DEPARTMENT",
                                                   "PLOTPAGE_TESTED_BY", "PLOTPAGE_PROJECT", "PLOTPAGE_PROJECT_NO"};
        for (int i = 0; i < 6; ++i) {
            const HeaderPair p = i < static_cast<int>(paare.size()) ? paare[i] : HeaderPair{};
            const int lx = i < 4 ? l1 : l2;
            const int vx = i < 4 ? v1 : v2;
            const int zeile = i < 4 ? i : i - 4;
            zellen.push_back({lx, zeile, true, eigeneLabels ? p.label : Translated(kSchluessel[i], true)});
            zellen.push_back({vx, zeile, false, p.value});
        }
        const std::vector<Zelle> rest = {
            {l3, 0, true, Translated("PLOTPAGE_DOCUMENTATION", true)}, {v3, 0, false, datum},
            {l3, 1, true, Translated("PLOTPAGE_FILES", true)}, {v3, 1, false, datei},
            {l2, 2, true, Translated(plural ? "PLOTPAGE_REQUIREMENTS" : "PLOTPAGE_REQUIREMENT", true)},
            {v2, 2, false, gw.text, true}, {v3, 2, false, zi4},
            {l2, 3, true, Translated("PLOTPAGE_SCALE_LEVEL", true)}, {v2, 3, false, hoehe},
            {l2, 4, true, Translated("PLOTPAGE_SCALE_LENGTH", true)}, {v2, 4, false, laenge},
        };
        zellen.insert(zellen.end(), rest.begin(), rest.end());
        break;
    }
    case kKopfblockKurz: {
        const int l1 = 4000, v1 = 7400, l2 = 12900, v2 = 16500;
        zellen = {
            {l1, 0, true, Translated(plural ? "PLOTPAGE_REQUIREMENTS" : "PLOTPAGE_REQUIREMENT", true)},
            {v1, 0, false, gw.text, true},
            {l2, 0, true, Translated("PLOTPAGE_DOCUMENTATION", true)}, {v2, 0, false, datum},
            {l1, 1, true, Translated("PLOTPAGE_SCALE_LEVEL", true)}, {v1, 1, false, hoehe},
            {l2, 1, true, Translated("PLOTPAGE_FILES", true)}, {v2, 1, false, datei},
            {l1, 2, true, Translated("PLOTPAGE_SCALE_LENGTH", true)}, {v1, 2, false, laenge},
            {v2, 2, false, zi4},
        };
        break;
    }
    default:
        return block;
    }

    int letzteBelegte = 0;
    for (const Zelle& z : zellen) letzteBelegte = std::max(letzteBelegte, z.zeile);
    block.zeilen = std::max(kLetzteZeile, letzteBelegte) + 1;

    // The limit list: in its cell, on as many lines as the rows below it in its column leave
    // empty, broken after a ";" only, so that no limit is split ("4.5" read as "4" and "5");
    // the rest in rows of its own below the block.
    for (const Zelle& z : zellen) {
        if (!z.grenzwerte || z.text.empty()) continue;
        int letzte = z.zeile;
        const int xEnde = Ende(zellen, z.dx, z.zeile, x0, rechts);
        while (letzte < kLetzteZeile && !Belegt(zellen, z.dx, letzte + 1) &&
               Ende(zellen, z.dx, letzte + 1, x0, rechts) >= xEnde)
            ++letzte;
        platform::SurfaceState keep(surface_);
        surface_.SetFont(MakeFont("Courier New", 350, true));
        // The entries, each with its ";", read as they are placed: a list of 400,000 sections
        // fills a few rows and is cut, so it is not split whole.
        const std::string liste = platform::FromCp1252(z.text);
        auto eintragEnde = [&liste](size_t a) {
            const size_t e = liste.find(';', a);
            return e == std::string::npos ? liste.size() : e + 1;
        };
        const int breiteFeld = xEnde - z.dx;
        const int breiteDarunter = rechts - kAnlageRand - x0 - kSpaltenabstand;
        const int feldZeilen = letzte - z.zeile + 1;
        auto breite = [&](const std::string& t) { return surface_.TextExtent(t).cx; };
        size_t naechster = 0;   // where the next entry begins in liste
        const auto uebrig = [&] { return naechster < liste.size(); };
        // Lines of a room: as many entries as fit, at least one.
        auto fuelle = [&](int raum, const std::string& davor, const std::string& danach) {
            std::string zeile = davor;
            size_t n = 0;
            while (uebrig()) {
                const size_t ende = eintragEnde(naechster);
                const std::string_view eintrag(liste.data() + naechster, ende - naechster);
                const bool letzterEintrag = ende == liste.size();
                std::string probe = zeile;
                probe += eintrag;
                if (!letzterEintrag) probe += danach;
                if (n > 0 && breite(probe) > raum) break;
                zeile += eintrag;
                naechster = ende;
                ++n;
            }
            return zeile;
        };
        for (int i = 0; i < feldZeilen && uebrig(); ++i) {
            // The cell's last line keeps room for the sign that the list goes on below.
            block.listeImFeld.push_back(fuelle(breiteFeld, "", i + 1 == feldZeilen ? kFortsetzung : ""));
        }
        if (uebrig()) {
            block.listeImFeld.back() += kFortsetzung;
            bool erste = true;
            while (uebrig()) {
                if (block.zeilen + static_cast<int>(block.listeDarunter.size()) + 1 >= zeilenMax_) {
                    // No room for more rows: the list ends with the sign that it goes on, and
                    // every limit stands on the section list of the printout.
                    block.listeDarunter.push_back(fuelle(breiteDarunter - breite(kFortsetzung), erste ? kFortsetzung : "", "") +
                                                  kFortsetzung);
                    block.gekuerzt = true;
                    break;
                }
                block.listeDarunter.push_back(fuelle(breiteDarunter, erste ? kFortsetzung : "", ""));
                erste = false;
            }
        }
        block.zeilen += static_cast<int>(block.listeDarunter.size());
    }
    return block;
}

int CPlotPageFrame::HeaderBlockRows(int x0, int kind, int rechts)
{
    return Aufbauen(x0, kind, rechts).zeilen;
}

void CPlotPageFrame::DrawHeaderBlock(int x0, int y0, int kind, int rechts)
{
    platform::SurfaceState keep(surface_);
    surface_.SetBackgroundOpaque(false);
    surface_.SetTextAlign(platform::HAlign::Left, platform::VAlign::Top);
    const Block block = Aufbauen(x0, kind, rechts);
    const std::vector<Zelle>& zellen = block.zellen;
    if (zellen.empty()) return;
    auto row = [&](int r) { return y0 - kZeilenabstand * r; };

    // A text ends before the next column of its row, or before the enclosure label; a value
    // may wrap into the rows below it that its column leaves empty.
    for (const Zelle& z : zellen) {
        if (z.label) {
            Label(x0 + z.dx, x0 + Ende(zellen, z.dx, z.zeile, x0, rechts), row(z.zeile), z.text);
            continue;
        }
        if (z.grenzwerte) {
            surface_.SetFont(MakeFont("Courier New", 350, true));
            surface_.SetTextAlign(platform::HAlign::Left, platform::VAlign::Top);
            int r = z.zeile;
            for (const std::string& t : block.listeImFeld) surface_.Text(x0 + z.dx, row(r++), t);
            r = block.zeilen - static_cast<int>(block.listeDarunter.size());
            for (const std::string& t : block.listeDarunter) surface_.Text(x0, row(r++), t);
            continue;
        }
        int letzte = z.zeile, xEnde = Ende(zellen, z.dx, z.zeile, x0, rechts);
        while (letzte < kLetzteZeile && !Belegt(zellen, z.dx, letzte + 1) &&
               Ende(zellen, z.dx, letzte + 1, x0, rechts) >= xEnde)
            ++letzte;
        Value(x0 + z.dx, x0 + xEnde, row(z.zeile), row(letzte) - (kZeilenabstand - 10), z.text);
    }
}

bool CPlotPageFrame::Belegt(const std::vector<Zelle>& zellen, int dx, int zeile)
{
    for (const Zelle& z : zellen)
        if (z.dx == dx && z.zeile == zeile) return true;
    return false;
}

int CPlotPageFrame::Ende(const std::vector<Zelle>& zellen, int dx, int zeile, int x0, int rechts)
{
    int e = rechts - kAnlageRand - x0;
    for (const Zelle& z : zellen)
        if (z.zeile == zeile && z.dx > dx) e = std::min(e, z.dx - kSpaltenabstand);
    return e;
}

std::string CPlotPageFrame::EnclosureText(int page, int lastPage) const
{
    std::string t = Translated("PLOTPAGE_ENCLOSURE", false) + " " + doc_.bearbeitungsstand.vorgaben.NrDiagramme;
    if (lastPage > 1) t += "." + FormatInt(page);
    return t;
}

void CPlotPageFrame::DrawEnclosure(int page, int lastPage, int right, int bottom)
{
    platform::SurfaceState keep(surface_);
    surface_.SetBackgroundOpaque(false);
    surface_.SetFont(MakeFont("Arial", 400, false, 900));
    // Reading upward, the end of the text is its top and its feet face right.
    surface_.SetTextAlign(platform::HAlign::Right, platform::VAlign::Bottom);
    const std::string text = platform::FromCp1252(EnclosureText(page, lastPage));
    // A long number would run below the sheet: its end moves up.
    const int laenge = surface_.TextExtent(text).cx;
    surface_.Text(right - 500, std::max(bottom + 2800, bottom + 100 + laenge), text);
}

// ---------------------------------------------------------------------------------------------
// Section list

namespace {

constexpr int kListenOben = 4600;     // first row below the printable area's top edge
constexpr int kListenLinks = 1100;    // as far in as the strips
constexpr int kListenSpaltenluft = 800;

std::string Kilometer(long long dm)
{
    std::string k = Sprintf("%.4f", dm / 10.0 / 1000.0);
    std::replace(k.begin(), k.end(), '.', ',');
    return k;
}

}  // namespace

std::vector<std::string> CPlotPageFrame::SectionListEntries(
    const std::vector<UngenannterAbschnitt>& a)
{
    std::vector<UngenannterAbschnitt> zusammen;
    for (const auto& u : a) {
        if (!zusammen.empty() && zusammen.back().seite == u.seite && zusammen.back().text == u.text &&
            zusammen.back().bis == u.von)
            zusammen.back().bis = u.bis;
        else
            zusammen.push_back(u);
    }
    std::vector<std::string> out;
    for (const auto& u : zusammen)
        out.push_back("Seite " + std::to_string(u.seite) + ": " + Kilometer(u.von) + "\xE2\x80\x93" + Kilometer(u.bis) +
                      " km " + platform::FromCp1252(FieldByChar(u.text, '|', 0)) + " " +
                      platform::FromCp1252(FieldByChar(u.text, '|', 1)));
    return out;
}

CPlotPageFrame::ListenSatz CPlotPageFrame::ListenLayout(const SeitenRechteck& r, const std::vector<std::string>& eintraege)
{
    platform::SurfaceState keep(surface_);
    surface_.SetFont(MakeFont("Arial", 350, false));
    ListenSatz l;
    for (const std::string& e : eintraege) l.spalte = std::max(l.spalte, surface_.TextExtent(e).cx + kListenSpaltenluft);
    const int hoehe = r.top - kListenOben - 370 - (r.bottom + 400);
    const int breite = r.right - kAnlageRand - (r.left + kListenLinks);
    l.zeilen = std::max(1, hoehe / kZeilenabstand);
    l.spalten = std::max(1, l.spalte > 0 ? (breite + kListenSpaltenluft) / l.spalte : 1);
    return l;
}

int CPlotPageFrame::SectionListPages(const SeitenRechteck& r, const std::vector<std::string>& eintraege)
{
    if (eintraege.empty()) return 0;
    const ListenSatz l = ListenLayout(r, eintraege);
    const int proSeite = l.zeilen * l.spalten;
    return (static_cast<int>(eintraege.size()) + proSeite - 1) / proSeite;
}

void CPlotPageFrame::PrintSectionListPage(int index, int page, int lastPage, const SeitenRechteck& r,
                                          const std::vector<std::string>& eintraege)
{
    DrawSupplierBlock(surface_, r.left, r.top - 1600, r.right - 14000, r.top - 3600);
    DrawHeadline(r.right - 14000, r.top - 1600, r.right, r.top - 3600);
    DrawEnclosure(page, lastPage, r.right, r.bottom);
    const ListenSatz l = ListenLayout(r, eintraege);
    platform::SurfaceState keep(surface_);
    surface_.SetBackgroundOpaque(false);
    surface_.SetTextAlign(platform::HAlign::Left, platform::VAlign::Top);
    surface_.SetFont(MakeFont("Arial", 350, false));
    const int x0 = r.left + kListenLinks, y0 = r.top - kListenOben;
    surface_.Text(x0, y0, "Abschnitte ohne Beschriftung im Diagramm: Grenzwert und Fahrstreifenbreite");
    const size_t proSeite = static_cast<size_t>(l.zeilen) * l.spalten;
    for (size_t i = static_cast<size_t>(index) * proSeite; i < eintraege.size() && i < (index + 1) * proSeite; ++i) {
        const size_t k = i - static_cast<size_t>(index) * proSeite;
        const int spalte = static_cast<int>(k / l.zeilen), zeile = static_cast<int>(k % l.zeilen);
        surface_.Text(x0 + spalte * l.spalte, y0 - kZeilenabstand * (zeile + 1) - 100, eintraege[i]);
    }
}
