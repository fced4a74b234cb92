// The run read ahead at start: taken by the open of the same file unchanged, giving the same
// document and the same messages in the same order; any other open reads the file itself.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "document/NivoraDoc.h"
#include "document/VorabLesen.h"
#include "NivoraDocFixture.h"
#include "base/Util.h"

using namespace doctest;

namespace {

// What an open gives: every event the prompts saw, the run as read, the files read.
std::string Abdruck(CNivoraDoc& doc, const RecordingPrompts& p)
{
    std::string s;
    for (const auto& e : p.events) s += e.what + Sprintf(" %d %d %d ", static_cast<int>(e.kind), e.startOrig, e.endeOrig) + e.text + "\n";
    CMessFahrtDaten& r = doc.messfahrt;
    s += Sprintf("%d %d %d %d %d %d %zu %zu\n", r.dateiformat, r.IsRead() ? 1 : 0, r.vonStation, r.bisStation,
                 r.grenzwert, r.abgebrochenBeiZeile, r.zeilen.size(), r.messungen.size());
    if (r.zeilen.AlleGehalten()) s += r.FileText();
    s += r.kopfText + "\n" + r.dateipfad + "\n";
    for (const std::string& b : r.begleitDateien) s += b + "\n";
    for (const std::string& f : doc.geleseneDateien.Paths()) s += f + "\n";
    for (int i = 0; i < r.SelectionCount(); ++i) {
        const MESSUNG m = r.PointAt(i);
        s += Sprintf("%d %d %d %.3f %d %d ", m.station, m.wert, m.breite, m.geschw, m.grenzwert, r.HasCommentAt(i) ? 1 : 0) +
             std::string(r.CommentAt(i)) + "\n";
    }
    for (const auto& [k, v] : doc.bearbeitungsstand.werte) s += k + "=" + v + "\n";
    return s;
}

// Opens path, once reading it and once taking the read ahead; both prints must agree.
void ExpectSameOpen(const std::string& path)
{
    RecordingPrompts pa, pb;
    CNivoraDoc gelesen(VORGABEN(), &pa);
    const bool ok = gelesen.OnOpenDocument(path);
    EXPECT_FALSE(gelesen.vorabGenommen);

    CVorabLesen vorab(path, kProgrammSchalter, true);
    CNivoraDoc genommen(VORGABEN(), &pb);
    genommen.vorab = &vorab;
    EXPECT_EQ(genommen.OnOpenDocument(path), ok) << path;
    EXPECT_TRUE(genommen.vorabGenommen) << path;
    EXPECT_EQ(Abdruck(genommen, pb), Abdruck(gelesen, pa)) << path;
    // Messages of the moved run go to the document's prompts, not to the read's recording.
    EXPECT_EQ(genommen.messfahrt.prompts, &pb);
}

}  // namespace

TEST(VorabLesen, EveryExampleAndFixtureOpensTheSameAsReadByTheOpen)
{
    int dateien = 0;
    for (const std::string& ordner : {std::string(NIVORA_EXAMPLES), std::string(NIVORA_FIXTURES) + "/measurement"}) {
        for (const auto& e : std::filesystem::directory_iterator(ordner)) {
            const std::string ext = e.path().extension().string();
            if (ext == ".zi4" || ext == ".PGC" || ext == ".md" || !e.is_regular_file()) continue;
            ExpectSameOpen(e.path().string());
            ++dateien;
        }
    }
    EXPECT_GE(dateien, 20);
}

TEST(VorabLesen, TheReadersMessagesAreToldOnceInTheirPlace)
{
    TempFolder dir("meldung");
    // A control-check printout of several tracks: the reader refuses it with a message.
    std::string text = "Kopf\nGrenzwert 4,0\n       -10   0  +10  +20  +30\n";
    for (int i = 3; i < 30; ++i) text += i == 10 ? "Sp1   Sp2    Sp3\n" : "x\n";
    WriteFile(dir / "spuren.txt", text + "35 100\n");
    ExpectSameOpen(dir / "spuren.txt");

    RecordingPrompts p;
    CVorabLesen vorab(dir / "spuren.txt", kProgrammSchalter, true);
    CNivoraDoc doc(VORGABEN(), &p);
    doc.vorab = &vorab;
    EXPECT_FALSE(doc.OnOpenDocument(dir / "spuren.txt"));
    ASSERT_EQ(p.Messages().size(), 1u);
    EXPECT_EQ(p.Messages()[0].text, "FEHLER\r\nDieses Dateiformat wird nicht unterst\xFCtzt!");
    ASSERT_GE(p.events.size(), 2u);
    EXPECT_EQ(p.events[0].what, "busy-on");   // as when the open reads: the wait is shown first
}

TEST(VorabLesen, AnOpenOfAnotherFileOrAnotherWayReadsItself)
{
    TempFolder dir("anders");
    const std::string a = dir / "a.txt", b = dir / "b.txt";
    WriteFile(a, Format7(Strecke(100, 300, 1)));
    WriteFile(b, Format7(Strecke(500, 900, 1)));
    const std::string neuA = Format7(Strecke(100, 200, 0.5));   // other points, other size

    struct Fall {
        const char* name;
        std::string vorabPfad;
        ProgrammSchalter schalter;
        bool zeilen;
        std::function<void()> danach;   // what happens to the files between the read and the open
    } faelle[] = {
        {"another file", b, kProgrammSchalter, true, [] {}},
        {"the same file under another spelling", dir / "./a.txt", kProgrammSchalter, true, [] {}},
        {"other switches", a, ProgrammSchalter{true, false, false}, true, [] {}},
        {"without lines", a, kProgrammSchalter, false, [] {}},
        {"written since", a, kProgrammSchalter, true, [&] { WriteFile(a, neuA); }},
        {"replaced since", a, kProgrammSchalter, true, [&] {
             WriteFile(dir / "neu.txt", neuA);
             std::filesystem::rename(dir / "neu.txt", a);
         }},
        {"missing when read", dir / "fehlt.txt", kProgrammSchalter, true, [] {}},
    };
    for (Fall& f : faelle) {
        WriteFile(a, Format7(Strecke(100, 300, 1)));
        auto vorab = std::make_unique<CVorabLesen>(f.vorabPfad, f.schalter, f.zeilen);
        vorab->Abwarten();   // the read is over before anything changes
        f.danach();
        RecordingPrompts pn;
        CNivoraDoc erwartet(VORGABEN(), &pn);
        ASSERT_TRUE(erwartet.OnOpenDocument(a)) << f.name;

        RecordingPrompts p;
        CNivoraDoc doc(VORGABEN(), &p);
        doc.vorab = vorab.get();
        ASSERT_TRUE(doc.OnOpenDocument(a)) << f.name;
        EXPECT_FALSE(doc.vorabGenommen) << f.name;
        EXPECT_EQ(Abdruck(doc, p), Abdruck(erwartet, pn)) << f.name;
    }
}

TEST(VorabLesen, AFileWrittenToTheSameSizeIsNotTaken)
{
    TempFolder dir("gleich");
    const std::string a = dir / "a.txt";
    std::string alt = Format7(Strecke(100, 300, 1));
    WriteFile(a, alt);
    CVorabLesen vorab(a, kProgrammSchalter, true);
    vorab.Abwarten();
    // Past the system clock's coarse step, so that the write gets another change time.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The same length, one digit changed: only the file's change time tells.
    std::string neu = alt;
    const size_t stelle = neu.find(";0.1;");
    ASSERT_NE(stelle, std::string::npos);
    neu[stelle + 3] = '9';
    WriteFile(a, neu);
    RecordingPrompts p, pn;
    CNivoraDoc doc(VORGABEN(), &p), erwartet(VORGABEN(), &pn);
    doc.vorab = &vorab;
    ASSERT_TRUE(doc.OnOpenDocument(a));
    ASSERT_TRUE(erwartet.OnOpenDocument(a));
    EXPECT_FALSE(doc.vorabGenommen);
    EXPECT_EQ(Abdruck(doc, p), Abdruck(erwartet, pn));
    WriteFile(dir / "alt.txt", alt);
    CNivoraDoc frueher;
    ASSERT_TRUE(frueher.OnOpenDocument(dir / "alt.txt"));
    EXPECT_NE(doc.messfahrt.messungen[1].wert, frueher.messfahrt.messungen[1].wert);
}

TEST(VorabLesen, OnlyTheFirstOpenCanTakeIt)
{
    const std::string pfad = std::string(NIVORA_EXAMPLES) + "/f7-lindenallee.txt";
    CVorabLesen vorab(pfad, kProgrammSchalter, true);
    // A stream of its own has no file the read could be matched with.
    {
        std::istringstream in(Slurp(pfad));
        CNivoraDoc doc;
        doc.vorab = &vorab;
        ASSERT_TRUE(doc.Serialize(in, pfad));
        EXPECT_FALSE(doc.vorabGenommen);
    }
    CNivoraDoc doc;
    doc.vorab = &vorab;
    ASSERT_TRUE(doc.OnOpenDocument(pfad));
    EXPECT_FALSE(doc.vorabGenommen) << "the read was let go by the first take";
    EXPECT_GT(doc.messfahrt.messungen.size(), 1000u);
}

TEST(VorabLesen, AReadNobodyTakesEndsWithItsOwner)
{
    TempFolder dir("niemand");
    // Large enough that the owner goes while the read is still on.
    WriteFile(dir / "lang.txt", Format7(Strecke(0, 40000, 0.1)));
    for (int i = 0; i < 3; ++i) {
        CVorabLesen vorab(dir / "lang.txt", kProgrammSchalter, true);
    }
    CVorabLesen vorab(dir / "lang.txt", kProgrammSchalter, true);
    CNivoraDoc doc;
    doc.vorab = &vorab;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "lang.txt"));
    EXPECT_TRUE(doc.vorabGenommen);
    EXPECT_EQ(doc.messfahrt.messungen.size(), 400001u);
}
