/*
 * Prints a block of plain text for each file, taking its figures from prepared print jobs instead
 * of calculating them again. RunSummary opens one session after another and passes it to
 * PrintSummary, which prepares the evaluation printout, reads its figures back, prepares the
 * diagram for its page count and only then prints. A file that cannot be opened costs its block
 * and sets the exit status, but the loop goes on.
 */
#include "tools/SummaryCommand.h"

#include <cstdio>
#include <cstdlib>

#include "evaluation/AuswertungsDruck.h"
#include "evaluation/AuswertungsZahlen.h"
#include "base/Util.h"
#include "base/Text.h"
#include "print/DruckAuftrag.h"
#include "tools/CliSession.h"
#include "view/DiagrammAnsicht.h"

namespace cli {

namespace {

// A station in dm as the evaluation pages print it: kilometres, four decimals, decimal comma.
std::string Km(long long dm)
{
    // One dm is 0.0001 km, so four decimals show every station exactly: 123456 becomes 12.3456 and
    // is printed as 12,3456.
    std::string t = FormatFixed(static_cast<double>(dm) / 10000.0, 4);
    ReplaceText(t, ".", ",");
    return t;
}

// A code without a case here gives "unknown"; the summary prints the number beside the name, so it
// can still be told apart.
std::string FormatName(int code)
{
    switch (code) {
    case 1: return "control-check printout";
    case 3: return "date-line list, four fields";
    case 4: return "\"RODOROVIDE\" list";
    case 5: return "\"Grenzwert\" column list";
    case 6: return "\"Strasse:\"/\"Start-Km:\" list";
    case 7: return "date-line list, five fields";
    case 1001: return "\"PM01BS01\" tab table";
    case 1002: return "\"PM01BS02\" records";
    case 1003: return "\"Datum:\" table";
    default: return "unknown";
    }
}

// Only exactly 1 takes the singular, so 0 gives "0 points".
std::string Plural(long long n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The session must have been opened successfully, since its document is used without a check.
void PrintSummary(const std::string& name, CliSession& session)
{
    CNivoraDoc& doc = *session.doc;
    const CMessFahrtDaten& run = doc.messfahrt;
    const CBearbeitungsstand& stand = doc.bearbeitungsstand;

    // The figures come from the printout the evaluation pages are drawn from.
    CDruckAuftrag(doc, session.kontext, CDruckAuftrag::Art::Auswertung).Prepare();
    // This reads what the Prepare call above left in the document, so it must not move before it.
    const AUSWERTUNGSZAHLEN z = ReadEvaluationFigures(doc.auswertungsDruck);
    const std::string waehrung = platform::FromCp1252(doc.ueberschreitungen.CurrencyUnit());

    CDruckAuftrag diagramm(doc, session.kontext, CDruckAuftrag::Art::Diagramm);
    // The grid choice has to be set before Prepare lays out the diagram and returns its page
    // count.
    diagramm.Ansicht()->SetRaster2m(session.options.grid2m);
    const int diagrammSeiten = diagramm.Prepare();

    std::printf("%s\n", name.c_str());
    std::printf("  format       %d, %s\n", run.dateiformat, FormatName(run.dateiformat).c_str());
    // A run may go downwards, from a higher to a lower station, so the length is the absolute
    // difference. Widening to long long before subtracting keeps stations far apart from
    // overflowing.
    std::printf("  run          %s - %s km, %s km, %s\n", Km(run.vonStation).c_str(), Km(run.bisStation).c_str(),
                Km(std::llabs(static_cast<long long>(run.bisStation) - run.vonStation)).c_str(),
                Plural(static_cast<long long>(run.messungen.size()), "point", "points").c_str());
    std::printf("  evaluated    %s - %s km, %s km\n", Km(stand.ManuVon()).c_str(), Km(stand.ManuBis()).c_str(),
                Km(std::llabs(static_cast<long long>(stand.ManuBis()) - stand.ManuVon())).c_str());
    // ausgewertet is tested as a yes or no further down and added up here, so it counts sections
    // as long as it is 0 or 1.
    int ausgewertet = 0, ueberschreitungen = 0, beruecksichtigt = 0, bereiche = 0;
    for (const ABSCHNITTSZAHLEN& a : z.abschnitte) {
        ausgewertet += a.ausgewertet;
        ueberschreitungen += a.ueberschreitungen;
        beruecksichtigt += a.beruecksichtigt;
        bereiche += a.bereiche;
    }
    std::printf("  sections     %zu, %d evaluated\n", z.abschnitte.size(), ausgewertet);
    // The width of the largest section number, so that the numbers line up: with 12 sections it is
    // 2, and section 1 is padded with a space.
    const int breite = std::to_string(z.abschnitte.size()).size();
    for (size_t i = 0; i < z.abschnitte.size(); ++i) {
        const ABSCHNITTSZAHLEN& a = z.abschnitte[i];
        std::string zeile = Km(a.von) + " - " + Km(a.bis) + " km";
        if (!a.ausgewertet) {
            zeile += ", not evaluated";
        } else {
            zeile += ", " + Plural(a.ueberschreitungen, "exceedance", "exceedances");
            // The counted number appears only where it differs, as in "5 exceedances (4 counted)".
            if (a.beruecksichtigt != a.ueberschreitungen) zeile += " (" + std::to_string(a.beruecksichtigt) + " counted)";
            // The escapes are the UTF-8 bytes of the sum sign and the superscript two. A hex
            // escape takes in every hex digit that follows it, so a digit or a letter from a to f
            // must not come directly after one.
            zeile += ", \xE2\x88\x91 p\xC2\xB2 " + std::to_string(a.summePQ) + " mm\xC2\xB2";
            // An empty text stands for no deduction; any other text is printed as it is, followed
            // by the currency.
            zeile += a.abzug.empty() ? ", no deduction" : ", deduction " + a.abzug + " " + waehrung;
        }
        // Outside the branch above, so a section that was not evaluated names its excluded ranges
        // too.
        if (a.bereiche) zeile += ", " + Plural(a.bereiche, "excluded range", "excluded ranges");
        std::printf("    %*zu  %s\n", breite, i + 1, zeile.c_str());
    }
    std::printf("  exceedances  %d, %d counted\n", ueberschreitungen, beruecksichtigt);
    std::printf("  total        \xE2\x88\x91 p\xC2\xB2 %lld mm\xC2\xB2, \xE2\x88\x91 deductions %s\n", z.summePQGes,
                z.abzugGes.empty() ? "none" : (z.abzugGes + " " + waehrung).c_str());
    std::printf("  printout     %s, %s\n", Plural(z.seiten, "evaluation page", "evaluation pages").c_str(),
                Plural(diagrammSeiten, "diagram page", "diagram pages").c_str());
}

}  // namespace

int RunSummary(int argc, char** argv, const CliOptions& parsed)
{
    (void)argc;
    (void)argv;
    // A copy, because each round puts its own file name into the options while the open options
    // stay the same for all files.
    CliOptions options = parsed;
    const std::vector<std::string> files = parsed.files;
    int status = 0;
    bool erster = true;
    for (const std::string& file : files) {
        options.file = file;
        CliSession session(options);
        // With three files of which the second fails, the blocks of the first and third are
        // printed and the status is 1.
        if (session.Open() != 0) {
            std::fprintf(stderr, "nivora-cli summary: %s: not summarised\n", file.c_str());
            status = 1;
            continue;
        }
        // erster changes only after a successful open, so a failed first file does not leave an
        // empty line at the top.
        if (!erster) std::printf("\n");
        erster = false;
        PrintSummary(file, session);
        // Flushing after each block keeps it ahead of a later file's error message when stdout and
        // stderr go to the same place.
        std::fflush(stdout);
    }
    // The error mark of stdout stays set, so one test here catches a failed write in any block,
    // even if every file opened.
    if (std::ferror(stdout)) return 1;
    return status;
}

}  // namespace cli
