/*
 * Draws fixed page texts, the supplier block and the rotated product line, and builds the string
 * of section limits. Both drawing routines hold a SurfaceState while they change font, colour or
 * alignment, so the caller's settings return when they leave. Texts stored as Windows-1252 are
 * converted just before they reach the surface, while the string builders return them unconverted.
 */
#include "page/FrameElements.h"

#include "state/Bearbeitungsstand.h"
#include "state/Abschnitt.h"
#include "base/Util.h"
#include "platform/Surface.h"
#include "base/Text.h"
#include "resources/Hersteller.h"
#include "base/Version.h"

namespace {

platform::Font ArialFont(int height, bool italic)
{
    platform::Font f;
    f.face = "Arial";
    f.height = height;
    f.weight = 400;
    f.italic = italic;
    f.escapement = 1;
    return f;
}

}  // namespace

void DrawSupplierBlock(platform::Surface& surface, int left, int top, int /*right*/, int /*bottom*/)
{
    platform::SurfaceState keep(surface);
    surface.SetBackgroundOpaque(false);
    surface.SetTextAlign(platform::HAlign::Left, platform::VAlign::Top);
    const int x = left + 1500;
    struct Zeile {
        int dy;
        int height;
        bool italic;
        const char* text;
    };
    // Each row's dy is its distance below top; y grows upward, so it is subtracted when drawing.
    const Zeile zeilen[] = {
        {0, 350, true, hersteller::kBezugZeile},
        {500, 450, false, hersteller::kName},
        {1100, 350, false, hersteller::kTelefonFax},
        {1480, 350, false, hersteller::kEMail},
        {1860, 350, false, hersteller::kWebAdresse},
    };
    for (const Zeile& z : zeilen) {
        surface.SetFont(ArialFont(z.height, z.italic));
        surface.Text(x, top - z.dy, platform::FromCp1252(z.text));
    }
}

std::string ProgramVersionText()
{
    return NIVORA_VERSION_TEXT;
}

std::string MakerLineText(const std::string& versionText)
{
    return Sprintf("%s %s  %s", hersteller::kProduktName, versionText.c_str(), hersteller::kWebAdresse);
}

void DrawMakerLine(platform::Surface& surface, int x, int y, int mode, const std::string& versionText)
{
    platform::SurfaceState keep(surface);
    surface.SetBackgroundOpaque(false);
    platform::Font f;
    f.face = "Courier New";
    f.height = 200;
    f.weight = 400;
    // Direction and alignment go together: mode 3 turns the text by 2700 and starts it at the
    // reference point, other modes turn it by 900 and centre it there.
    const bool abwaerts = mode == kMakerLineAbwaerts;
    f.escapement = abwaerts ? 2700 : 900;
    surface.SetFont(f);
    surface.SetTextColor(platform::Rgb(0, 0, 0));
    surface.SetTextAlign(abwaerts ? platform::HAlign::Left : platform::HAlign::Center,
                         platform::VAlign::Baseline);
    surface.Text(x - 60, y, platform::FromCp1252(MakerLineText(versionText)));
}

// Every section adds an entry plus a semicolon, and the trailing semicolon is stripped at the end.
// The count includes sections that are not evaluated.
GrenzwertTextErgebnis GrenzwertText(const std::vector<ABSCHNITT>& abschnitte)
{
    GrenzwertTextErgebnis r;
    r.abschnittAnzahl = static_cast<int>(abschnitte.size());
    for (const ABSCHNITT& a : abschnitte) {
        if (a.auswerten) {
            // Limits are held in tenths: 40 becomes "4.0" and then "4", while 45 stays "4.5".
            std::string t = Sprintf("%.1f", a.grenzwert / 10.0);
            ReplaceText(t, ".0", "", true);
            r.text += t;
            r.text += ';';
        } else {
            r.text += "-;";
        }
    }
    while (!r.text.empty() && r.text.back() == ';') r.text.pop_back();
    return r;
}

GrenzwertTextErgebnis GrenzwertText(const CBearbeitungsstand& stand)
{
    return GrenzwertText(stand.Sections());
}
