#include "view/PlotPageFrame.h"

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "measurement/MessFahrtDaten.h"
#include "measurement/Util.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "view/DiagrammAnsicht.h"
#include "view/FrameElements.h"
#include "view/TextEinpassen.h"

namespace {

constexpr int kZeilenabstand = 370;
constexpr int kLetzteZeile = 4;        // rows of the metadata block
constexpr int kSpaltenabstand = 100;   // a text ends this far before the next column
// Room the enclosure label takes at the right edge: it stands left of right - 500 in a 400 font.
constexpr int kAnlageRand = 1000;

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

void CPlotPageFrame::PrintDiagramPage(int page, int lastPage, const SeitenRechteck& r,
                                      CDiagrammAnsicht& ansicht)
{
    DrawFrame(page, lastPage, r);
    platform::SurfaceState keep(surface_);
    const platform::Point o = ansicht.PaperPageOrigin(r.left, r.top, r.right, r.bottom);
    surface_.OffsetOrigin(o.x, o.y);
    ansicht.DrawPage(surface_, page);
}

void CPlotPageFrame::DrawFrame(int page, int lastPage, const SeitenRechteck& r)
{
    DrawSupplierBlock(surface_, r.left, r.top - 1600, r.right - 14000, r.top - 3600);
    DrawHeadline(r.right - 14000, r.top - 1600, r.right, r.top - 3600);
    if (page == 1 || doc_.bearbeitungsstand.vorgaben.MetadatenAufFolgeseiten != 0) {
        const int kind = HeaderBlockKind(doc_.messfahrt.dateiformat);
        const int x0 = (kind == kKopfblockPruefprotokoll || kind == kKopfblockKopftext) ? r.left + 5000
                                                                                         : r.left + 400;
        // On a sheet shorter than A4 the block would reach the station labels of the last
        // strip (13900 below the page origin): it moves down, as far as its last row allows.
        const int y0 = std::max(std::min(r.bottom + 2200, r.top - 4000 - 13900 - 100),
                                r.bottom + kLetzteZeile * kZeilenabstand + 350);
        if (kind != 0) DrawHeaderBlock(x0, y0, kind, r.right);
    }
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
            PutEingepasst(surface_, platform::FromCp1252(cp1252), x - halb, x + halb, y, y, y,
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
    PutEingepasst(surface_, platform::FromCp1252(cp1252), x, std::max(x, xEnde), y, y, y, platform::HAlign::Left,
                  false);
}

void CPlotPageFrame::Value(int x, int xEnde, int y, int raumUnten, const std::string& cp1252)
{
    if (cp1252.empty()) return;
    surface_.SetFont(MakeFont("Courier New", 350, true));
    PutEingepasst(surface_, platform::FromCp1252(cp1252), x, std::max(x, xEnde), y, y, raumUnten,
                  platform::HAlign::Left, false);
}

void CPlotPageFrame::DrawHeaderBlock(int x0, int y0, int kind, int rechts)
{
    platform::SurfaceState keep(surface_);
    surface_.SetBackgroundOpaque(false);
    surface_.SetTextAlign(platform::HAlign::Left, platform::VAlign::Top);

    const CMessFahrtDaten& run = doc_.messfahrt;
    const auto& stand = doc_.bearbeitungsstand;
    const GrenzwertTextErgebnis gw = GrenzwertText(stand);
    const bool plural = gw.abschnittAnzahl >= 2;
    const std::string datum = DateText();
    const std::string& datei = doc_.dokumentName;
    const std::string zi4 = datei + ".zi4";
    const std::string laenge = Sprintf("1:%d", stand.Massstab());
    auto row = [&](int r) { return y0 - kZeilenabstand * r; };

    // One cell: a label or a value at a column and row.
    struct Zelle {
        int dx;
        int zeile;
        bool label;
        std::string text;
    };
    std::vector<Zelle> zellen;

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
            {l2, 2, true, plural ? "Grenzwerte :" : "Grenzwert :"}, {v2, 2, false, gw.text},
            {v3, 2, false, zi4},
            {l1, 3, true, "Abteilung :"}, {v1, 3, false, run.abteilung},
            {l2, 3, true, "Ma\xDFstab H\xF6he :"}, {v2, 3, false, "1:1"},
            {l1, 4, true, "Pr\xFC" "fer :"}, {v1, 4, false, run.pruefer},
            {l2, 4, true, "Ma\xDFstab L\xE4nge :"}, {v2, 4, false, laenge},
        };
        break;
    }
    case kKopfblockKopftext: {
        const int l1 = 0, v1 = 2400, l2 = 6200, v2 = 8800, l3 = 12600, v3 = 15600;
        zellen = {
            {l1, 0, true, "Kopfdaten:"}, {v1, 0, false, run.kopfText},
            {l1, 3, true, plural ? "Grenzwerte:" : "Grenzwert:"}, {v1, 3, false, gw.text},
            {l2, 3, true, "Ma\xDFstab H\xF6he:"}, {v2, 3, false, "1:1"},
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
            {v2, 2, false, gw.text}, {v3, 2, false, zi4},
            {l2, 3, true, Translated("PLOTPAGE_SCALE_LEVEL", true)}, {v2, 3, false, "1:1"},
            {l2, 4, true, Translated("PLOTPAGE_SCALE_LENGTH", true)}, {v2, 4, false, laenge},
        };
        zellen.insert(zellen.end(), rest.begin(), rest.end());
        break;
    }
    case kKopfblockKurz: {
        const int l1 = 4000, v1 = 7400, l2 = 12900, v2 = 16500;
        zellen = {
            {l1, 0, true, Translated(plural ? "PLOTPAGE_REQUIREMENTS" : "PLOTPAGE_REQUIREMENT", true)},
            {v1, 0, false, gw.text},
            {l2, 0, true, Translated("PLOTPAGE_DOCUMENTATION", true)}, {v2, 0, false, datum},
            {l1, 1, true, Translated("PLOTPAGE_SCALE_LEVEL", true)}, {v1, 1, false, "1:1"},
            {l2, 1, true, Translated("PLOTPAGE_FILES", true)}, {v2, 1, false, datei},
            {l1, 2, true, Translated("PLOTPAGE_SCALE_LENGTH", true)}, {v1, 2, false, laenge},
            {v2, 2, false, zi4},
        };
        break;
    }
    default:
        return;
    }

    // A text ends before the next column of its row, or before the enclosure label; a value
    // may wrap into the rows below it that its column leaves empty.
    const auto belegt = [&](int dx, int zeile) {
        for (const Zelle& z : zellen)
            if (z.dx == dx && z.zeile == zeile) return true;
        return false;
    };
    const auto ende = [&](int dx, int zeile) {
        int e = rechts - kAnlageRand - x0;
        for (const Zelle& z : zellen)
            if (z.zeile == zeile && z.dx > dx) e = std::min(e, z.dx - kSpaltenabstand);
        return e;
    };
    for (const Zelle& z : zellen) {
        if (z.label) {
            Label(x0 + z.dx, x0 + ende(z.dx, z.zeile), row(z.zeile), z.text);
            continue;
        }
        int letzte = z.zeile, xEnde = ende(z.dx, z.zeile);
        while (letzte < kLetzteZeile && !belegt(z.dx, letzte + 1) && ende(z.dx, letzte + 1) >= xEnde) ++letzte;
        Value(x0 + z.dx, x0 + xEnde, row(z.zeile), row(letzte) - (kZeilenabstand - 10), z.text);
    }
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
