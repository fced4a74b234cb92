// The evaluation printout: building its pages for 2,000 exceedances over 50 sections and for
// 100,000 over 500, and drawing every page of the 2,000-exceedance document into a PDF and
// into a surface that only records.
//
//   bench_auswertungsdruck --png OUT.png   writes the pages of a small sample document as
//                                          OUT-1.png, OUT-2.png, ... instead (for looking at).

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "document/AnwendungsKontext.h"
#include "document/NivoraDoc.h"
#include "print/AuswertungsSeite.h"
#include "print/DruckAuftrag.h"
#include "base/Util.h"
#include "platform/RecordingSurface.h"
#include "platform/qt/PageOutput.h"
#include "platform/qt/QtSetup.h"

namespace {

// Sections of equal length over 0..laenge dm, every tenth not evaluated; exceedances spread
// evenly, a third with a remark of one to three lines; an excluded range in every fifth section.
void FillDocument(CNivoraDoc& doc, int ueberschreitungen, int abschnitte)
{
    // Each exceedance gets 100 dm and sits in the middle of its share: 50, 150, up to laenge - 50.
    // With 2,000 of them laenge is 200,000, and 50 sections are 4,000 dm long.
    const int laenge = 100 * ueberschreitungen;
    auto& st = doc.bearbeitungsstand;
    st.Set("MANUVONBIS", Sprintf("0;%d", laenge));
    std::string text;
    for (int i = 0; i < abschnitte; ++i)
        text += Sprintf("[%d|375|40|10|1.5|2.0|%d|AC 11 D S|81.4|4.2|5.2]", i * (laenge / abschnitte), i % 10 != 9);
    st.SetAbschnitte(text);
    st.SetStatges("80.9", "4.4", "5.4");
    // A fixed seed, so that repeated runs of one build measure the same document.
    std::mt19937 rng(7);
    std::string daten, bemerkungen;
    for (int i = 0; i < ueberschreitungen; ++i) {
        const int station = 50 + 100 * i;
        // The third field runs from 1 to 12 and the sixth is 0 for about one row in nine. The last
        // value lies between 40.0 and 79.9, or is -1.0 for about one row in seven.
        daten += Sprintf("[%d;%d;%d;0;0;%d;;%.1f;;]", station, 45, 1 + static_cast<int>(rng() % 12), rng() % 9 != 0,
                         rng() % 7 ? 40.0 + rng() % 400 / 10.0 : -1.0);
        if (i % 3 == 0) {
            std::string b = "Bemerkung " + std::to_string(i);
            for (unsigned z = rng() % 3; z > 0; --z) b += "{{CRLF}}weitere Zeile";
            // The literal is split before the 1 because a hex escape takes in all hex digits that
            // follow; the same holds for "Br\xFC" "cke" below. The remark carries the station of
            // its exceedance.
            bemerkungen += Sprintf("[%d\xBF%s\xBF" "1]", station, b.c_str());
        }
    }
    // The range runs from 20 to 80 dm after the section start, so with the sizes used here it
    // covers the section's first exceedance, at 50.
    for (int i = 0; i < abschnitte; i += 5) {
        const int von = i * (laenge / abschnitte) + 20;
        doc.bereicheOhneErkennung.push_back({von, von + 60, 0, "Br\xFC" "cke"});
    }
    doc.ueberschreitungen.SetRunAscending(true);
    doc.ueberschreitungen.ReadExceedances(daten);
    doc.ueberschreitungen.ReadParameters("", 0);
    doc.ueberschreitungen.ReadRemarks(bemerkungen);
    doc.ueberschreitungen.SortExceedances();
}

void BM_BuildPages(benchmark::State& state)
{
    CNivoraDoc doc;
    FillDocument(doc, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Prepared outside the loop, so the time measured is that of BuildPages and not of collecting
    // the lines.
    const std::vector<std::string> eingabe = doc.ueberschreitungen.EvaluationLines();
    for (auto _ : state) {
        doc.auswertungsDruck.BuildPages(eingabe);
        benchmark::DoNotOptimize(doc.auswertungsDruck.PageCount());
    }
    state.counters["pages"] = doc.auswertungsDruck.PageCount();
    state.counters["lines"] = doc.auswertungsDruck.LineCount();
}
// The pairs are exceedances and sections, read back as range(0) and range(1).
BENCHMARK(BM_BuildPages)->Args({2000, 50})->Args({100000, 500})->Unit(benchmark::kMillisecond)->UseRealTime();

const AnwendungsKontext& Kontext()
{
    // Constructed on the first call, which comes after main has created the QGuiApplication; a
    // namespace-scope object would be constructed before main. The reference stays valid until the
    // program ends.
    static const AnwendungsKontext kontext;
    return kontext;
}

void BM_EvaluationPdf(benchmark::State& state)
{
    CNivoraDoc doc;
    FillDocument(doc, 2000, 50);
    // All iterations write to this one path; the file is measured and removed after the loop.
    const std::string pdf = (std::filesystem::temp_directory_path() / "nivora_bench_evaluation.pdf").string();
    int pages = 0;
    for (auto _ : state) {
        platform::qt::PageOutput out;
        std::string error;
        if (!out.Open(pdf, platform::qt::Orientation::Portrait, error)) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(error.c_str());
            break;
        }
        const DruckErgebnis e = CDruckAuftrag(doc, Kontext(), CDruckAuftrag::Art::Auswertung).Print(out.GetSurface());
        // Both page numbers are inclusive: pages 1 to 5 count as 5.
        pages = e.bisSeite - e.vonSeite + 1;
        // Closing is part of the measured time and can fail like opening.
        if (!out.Close(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["pages"] = pages;
    // After a failed Open there may be no file, and file_size would throw.
    if (std::filesystem::exists(pdf)) {
        state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
        std::filesystem::remove(pdf);
    }
}
BENCHMARK(BM_EvaluationPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same pages into a surface that only records: the drawing without the PDF engine.
void BM_EvaluationRecording(benchmark::State& state)
{
    CNivoraDoc doc;
    // The same document as in BM_EvaluationPdf, so the two times can be compared directly.
    FillDocument(doc, 2000, 50);
    int pages = 0;
    for (auto _ : state) {
        platform::RecordingSurface::Options o;
        o.keepRecords = false;
        platform::RecordingSurface s(o);
        const DruckErgebnis e = CDruckAuftrag(doc, Kontext(), CDruckAuftrag::Art::Auswertung).Print(s);
        pages = e.bisSeite - e.vonSeite + 1;
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_EvaluationRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sample with every kind of row and page: continuation, a not evaluated section, a section
// without rows, ranges, three-line remarks, header fields with and without emphasis, numbers
// too long for their cells.
int WriteSamplePages(const std::string& path)
{
    CNivoraDoc doc;
    auto& st = doc.bearbeitungsstand;
    st.Set("MANUVONBIS", "1000;25000");
    // The section from 9000 has 0 in its seventh field and is the one not evaluated. No exceedance
    // below lies between 15000 and 21000, which makes the third section the one without rows.
    st.SetAbschnitte("[1000|375|40|10|1.5|2.0|1|AC 11 D S|81.4|4.2|5.2][9000|350|40|10|0|0|0|SMA 11 D S|||]"
                     "[15000|300|45|10|1.2|1.80|1|Beton|79.0|3.9|4.9][21000|300|45|10|1.2|1.80|1|Beton|79.0|3.9|4.9]");
    st.SetStatges("80.9", "4.4", "5.4");
    st.SetMassstab(400);
    st.vorgaben.Nummerierung = 1;
    st.vorgaben.NrAusWertung = "5";
    std::string f;
    // A leading ! marks the fields with emphasis. Literals are split where the letter after a hex
    // escape is itself a hex digit, as in "Pr\xFC" "finstitut"; "Ger\xE4t" needs no split.
    const char* const felder[27] = {
        "!Landesbaudirektion", "Referat Stra\xDF" "enbau", "Postfach 12", "!Pr\xFC" "finstitut Beispiel",
        "Labor 3", "Musterstadt", "!A-2024-117", "!B 27 Ortsumgehung", "Los 2", "!M. Muster", "12.03.2024",
        "B 27", "Nord", "!rechte Rollspur", "!1", "!M. Muster, K. Beispiel", "Pr\xFC" "finstitut Beispiel",
        "14.03.2024", "Bau GmbH", "15.03.2024", "Landesbaudirektion", "16.03.2024", "!12 \xB0" "C, trocken",
        "!Ger\xE4t 4711", "31.12.2024", "-", "!Bauleitung"};
    // The count must match the initialisers: a missing one would leave a null pointer, which
    // cannot be appended to a string.
    for (int i = 0; i < 27; ++i) {
        if (i) f += '\xBF';
        f += felder[i];
    }
    st.Set("KOPFFUSSDATEN", "[x][" + f + "]");
    std::string daten, bemerkungen;
    // Stations run from 1100 to 7750. Rows 3, 11 and 19 get -1.0, and row 6, at station 3200, has
    // 0 in its sixth field.
    for (int i = 0; i < 20; ++i) daten += Sprintf("[%d;45;%d;0;0;%d;;%.1f;;]", 1100 + 350 * i, 1 + i % 7, i != 6,
                                                  i % 8 == 3 ? -1.0 : 72.5 + i);
    daten += "[9500;45;4;0;0;1;;70.0;;][22000;45;5;0;0;1;;77.0;;][22500;45;9;0;0;1;;78.0;;]";
    // Two implausibly large values: the sum passes 32 bits, the cells shrink their numbers.
    daten += "[24000;45;46340;0;0;1;;123456.7;;][24100;45;46340;0;0;1;;88.0;;]";
    // Remarks of one, three and two lines, at stations that occur in daten; 1450 and 2150 are rows
    // 1 and 3 of the loop.
    bemerkungen = "[1450\xBFSchacht\xBF" "1][2150\xBF" "Fuge quer{{CRLF}}Rissbildung{{CRLF}}nachmessen\xBF" "1]"
                  "[22000\xBF" "Br\xFC" "ckenanschluss{{CRLF}}Dehnfuge\xBF" "0]";
    // This range holds the exceedances at 3200 and 3550; the next one, 22700 to 23100, holds none.
    doc.bereicheOhneErkennung.push_back({3000, 3600, 0, "Baustelle{{CRLF}}gesperrt"});
    doc.bereicheOhneErkennung.push_back({22700, 23100, 0, "Br\xFC" "cke"});
    // The same calls as in FillDocument but without sorting, as daten is already written in
    // ascending station order.
    doc.ueberschreitungen.SetRunAscending(true);
    doc.ueberschreitungen.ReadExceedances(daten);
    doc.ueberschreitungen.ReadParameters("", 0);
    doc.ueberschreitungen.ReadRemarks(bemerkungen);

    platform::qt::PageOutput out;
    std::string error;
    if (!out.Open(path, platform::qt::Orientation::Portrait, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    CDruckAuftrag(doc, Kontext(), CDruckAuftrag::Art::Auswertung).Print(out.GetSurface());
    if (!out.Close(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // One path can yield several files, one per page, so the names actually written are listed.
    for (const std::string& file : out.Files()) std::printf("%s\n", file.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to come before the QGuiApplication, whose constructor picks the platform plugin.
    platform::qt::UseOffscreenPlatformByDefault();
    QGuiApplication app(argc, argv);
    // Has to come after the QGuiApplication: on Unix its constructor adopts the user's locale,
    // which may bring a decimal comma into C number conversions.
    platform::qt::ResetNumericLocale();
    // Handled before the benchmark library sees the arguments. Without exactly one path after
    // --png the benchmarks run instead.
    if (argc == 3 && std::strcmp(argv[1], "--png") == 0) return WriteSamplePages(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
