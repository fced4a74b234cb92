/*
 * Drives the model behind the start-and-direction dialog without a window and checks the texts,
 * highlight and result string it derives. The model is built from a run's first and last station
 * in decimetres; its setters work out the new end from the new start, the direction and the
 * unchanged length. The adjust box decides whether a changed start or direction counts, while
 * mirroring is a flag of its own that does not enter the result string. OK writes the result as
 * start and direction, such as "10000;1". A start whose end would leave the int range is refused:
 * the last good values stand and OK returns false.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "document/VorabanpassungenModell.h"

using Modell = CVorabanpassungenModell;

TEST(Vorabanpassungen, OpeningShowsTheRunAsRead)
{
    // Stations are whole decimetres and are shown in metres with one decimal and a point, so 5001
    // appears as 500.1.
    Modell m(0, 5001);
    EXPECT_EQ(m.textStartOrig, "0.0");
    EXPECT_EQ(m.textEndeOrig, "500.1");
    EXPECT_EQ(m.textStartNeu, "0.0");
    EXPECT_EQ(m.textEndeNeu, "500.1");
    EXPECT_TRUE(m.aufsteigend);
    EXPECT_FALSE(m.anpassen);
    EXPECT_FALSE(m.spiegeln);
    EXPECT_FALSE(m.eingabeAktiv);
    EXPECT_EQ(m.textStartAngepasst, "");
    EXPECT_EQ(m.textEndeAngepasst, "");
    EXPECT_EQ(m.hintergrund, Modell::Hintergrund::Schaltflaeche);
    // Without a highlight the colour passed in comes straight back, so the caller supplies the
    // button face colour.
    EXPECT_EQ(m.HintergrundFarbe(0xF0F0F0), 0xF0F0F0);
    EXPECT_EQ(m.spaltentitel, "");

    // Ascending means the end is strictly greater than the start; a run with equal stations counts
    // as descending.
    EXPECT_FALSE(Modell(5001, 0).aufsteigend);
    EXPECT_FALSE(Modell(7, 7).aufsteigend);

    m.SetAnpassen(true);
    EXPECT_TRUE(m.eingabeAktiv);
    m.SetAnpassen(false);
    EXPECT_FALSE(m.eingabeAktiv);
}

TEST(Vorabanpassungen, FirstLoadScenarios)
{
    struct Row {
        const char* name;
        int startOrig, endeOrig;
        std::function<void(Modell&)> bedienung;
        bool ok;   // closed with OK, otherwise with Escape
        const char* endeNeu;
        const char* angepasstStart;
        const char* angepasstEnde;
        const char* titel;
        const char* ergebnis;
        bool spiegeln;
    };
    // In the first row the start becomes 10000 dm and the end 10000 + 5001 = 15001, shown as
    // 1500.1. Turning the descending run keeps its start, so the end is 5001 + 5001 = 10002. The
    // result stays empty when the box is ticked but start and direction still equal those of the
    // run.
    const Row rows[] = {
        {"new start 1000", 0, 5001, [](Modell& m) { m.SetAnpassen(true); m.SetStartText("1000"); }, true,
         "1500.1", "1000.0", "1500.1", "angepasst", "10000;1", false},
        {"descending only", 0, 5001, [](Modell& m) { m.SetAnpassen(true); m.SetAufsteigend(false); }, true,
         "-500.1", "0.0", "-500.1", "angepasst", "0;0", false},
        {"ticked without change", 0, 5001, [](Modell& m) { m.SetAnpassen(true); }, true,
         "500.1", "", "", "", "", false},
        {"mirror only", 0, 5001, [](Modell& m) { m.SetSpiegeln(true); }, true,
         "500.1", "500.1", "0.0", "gespiegelt", "", true},
        {"both", 0, 5001, [](Modell& m) { m.SetAnpassen(true); m.SetStartText("1000"); m.SetSpiegeln(true); }, true,
         "1500.1", "1500.1", "1000.0", "angepasst und gespiegelt", "10000;1", true},
        {"start typed, box not ticked", 0, 5001, [](Modell& m) { m.SetStartText("1000"); }, true,
         "1500.1", "", "", "", "", false},
        {"ticked and unticked again", 0, 5001,
         [](Modell& m) { m.SetAnpassen(true); m.SetStartText("1000"); m.SetAnpassen(false); }, true,
         "1500.1", "", "", "", "", false},
        {"closed without OK", 0, 5001,
         [](Modell& m) { m.SetAnpassen(true); m.SetStartText("1000"); m.SetSpiegeln(true); }, false,
         "1500.1", "1500.1", "1000.0", "angepasst und gespiegelt", "", true},
        {"descending run moved", 5001, 0, [](Modell& m) { m.SetAnpassen(true); m.SetStartText("200,0"); }, true,
         "-300.1", "200.0", "-300.1", "angepasst", "2000;0", false},
        {"descending run turned", 5001, 0, [](Modell& m) { m.SetAnpassen(true); m.SetAufsteigend(true); }, true,
         "1000.2", "500.1", "1000.2", "angepasst", "5001;1", false},
        {"same start, other direction, back again", 0, 5001,
         [](Modell& m) { m.SetAnpassen(true); m.SetAufsteigend(false); m.SetAufsteigend(true); }, true,
         "500.1", "", "", "", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Modell m(r.startOrig, r.endeOrig);
        r.bedienung(m);
        // Cancelling leaves the previewed texts and the mirror flag as they were and keeps just
        // the result empty, which the row "closed without OK" shows.
        if (r.ok) m.OK(); else m.OnCancel();
        EXPECT_EQ(m.textEndeNeu, r.endeNeu);
        EXPECT_EQ(m.textStartAngepasst, r.angepasstStart);
        EXPECT_EQ(m.textEndeAngepasst, r.angepasstEnde);
        // The adjusted texts, the highlight and the column title go together, so the expected
        // highlight is derived from whether the row expects an adjusted start.
        const bool hell = *r.angepasstStart != '\0';
        EXPECT_EQ(m.hintergrund, hell ? Modell::Hintergrund::Hervorgehoben : Modell::Hintergrund::Schaltflaeche);
        EXPECT_EQ(m.HintergrundFarbe(0xF0F0F0), hell ? 0xFFFFBF : 0xF0F0F0);
        EXPECT_EQ(m.spaltentitel, r.titel);
        EXPECT_EQ(m.ergebnis, r.ergebnis);
        EXPECT_EQ(m.spiegeln, r.spiegeln);
    }
}

TEST(Vorabanpassungen, EventsTakeTheTickBoxesFirst)
{
    // The window may report a box change together with the states of the other boxes.
    Modell m(0, 5001);
    // The braces hold adjust, ascending and mirror in that order. "10" is 100 dm, and the end is
    // already reckoned downwards, 100 - 5001 = -4901, because the boxes are taken over before the
    // text.
    m.OnStartChanged({true, false, true}, "10");
    EXPECT_TRUE(m.anpassen);
    EXPECT_FALSE(m.aufsteigend);
    EXPECT_TRUE(m.spiegeln);
    EXPECT_EQ(m.endeNeu, 100 - 5001);
    EXPECT_EQ(m.spaltentitel, "angepasst und gespiegelt");
    // OK reads the boxes as they are at that moment.
    m.OnOK({false, false, true});
    // The adjust box is off in the states handed to OK, which outweighs the tick set by the
    // earlier event.
    EXPECT_EQ(m.ergebnis, "");
    EXPECT_TRUE(m.spiegeln);
}

TEST(Vorabanpassungen, StartFieldReadsTolerantDecimals)
{
    struct Row { const char* text; int dm; };
    // Digits past the first decimal are cut towards zero, not rounded: 12,59 gives 125 and -3,25
    // gives -32. Text without a number gives 0, and values too large for an int stop at its
    // limits.
    const Row rows[] = {
        {"12,5", 125}, {"12.5", 125}, {"12,5 m", 125}, {" -3,25", -32}, {"12,59", 125}, {"1000.3", 10003},
        {"abc", 0}, {"", 0}, {"1e99", INT_MAX}, {"-1e99", INT_MIN},
    };
    for (const Row& r : rows) EXPECT_EQ(Modell::StartAusText(r.text), r.dm) << r.text;

    Modell m(0, 5001);
    m.SetAnpassen(true);
    m.SetStartText("12,59");
    EXPECT_EQ(m.startNeu, 125);
    EXPECT_EQ(m.textStartNeu, "12,59");   // typing leaves the text alone
    EXPECT_EQ(m.textEndeNeu, "512.6");
    // Leaving the field rewrites its text from the stored value, so the second decimal, dropped
    // from the value on typing, now goes from the text too.
    m.LeaveStart();
    EXPECT_EQ(m.textStartNeu, "12.5");
    EXPECT_EQ(m.startNeu, 125);

    // Stations at the ends of the range do not overflow the new end: a run as long as a
    // station can reach moves nowhere, whichever direction, and the length stays.
    Modell weit(INT_MIN, INT_MAX);
    weit.SetAnpassen(true);
    weit.SetStartText("100");
    EXPECT_TRUE(weit.ausserhalb);
    EXPECT_EQ(weit.endeNeu, INT_MAX);
    weit.SetAufsteigend(false);
    EXPECT_TRUE(weit.ausserhalb);
    // The length here is 4294967295, more than an int holds, hence the widening before the
    // subtraction.
    EXPECT_EQ(static_cast<long long>(weit.endeNeu) - weit.startNeu, static_cast<long long>(INT_MAX) - INT_MIN);
    EXPECT_FALSE(weit.OK());
    EXPECT_EQ(weit.ergebnis, "");
}

TEST(Vorabanpassungen, AStartOutsideWhatAStationHoldsIsRefusedAndTheLengthKept)
{
    // A run of 500.1 m: ascending, the start may go up to 214748364.7 - 500.1 m; descending,
    // down to -214748364.8 + 500.1 m.
    struct Row {
        const char* name;
        const char* start;
        bool aufsteigend;
        bool refused;
        const char* endeText;   // what 1040 shows
        const char* ergebnis;
    };
    // The limits follow from the length: 2147478646 + 5001 is INT_MAX and -2147478647 - 5001 is
    // INT_MIN, so one decimetre further is refused. INT_MAX itself is a valid start when
    // descending.
    const Row rows[] = {
        {"far too large", "99999999999999", true, true, "", ""},
        {"far too small", "-99999999999999", true, true, "", ""},
        {"highest ascending start", "214747864.6", true, false, "214748364.7", "2147478646;1"},
        {"one step above it", "214747864.7", true, true, "", ""},
        {"lowest descending start", "-214747864.7", false, false, "-214748364.8", "-2147478647;0"},
        {"one step below it", "-214747864.8", false, true, "", ""},
        {"highest station descending", "214748364.7", false, false, "214747864.6", "2147483647;0"},
        {"highest station ascending", "214748364.7", true, true, "", ""},
        {"infinity", "1e400", true, true, "", ""},
        {"ordinary", "1000", true, false, "1500.1", "10000;1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Modell m(0, 5001);
        m.SetAnpassen(true);
        // The direction is set before the start, so a refused descending row falls back on 0 and
        // -5001 rather than on 0 and 5001.
        if (!r.aufsteigend) m.SetAufsteigend(false);
        m.SetStartText(r.start);
        EXPECT_EQ(m.ausserhalb, r.refused);
        EXPECT_EQ(m.textEndeNeu, r.endeText);
        EXPECT_EQ(m.textStartNeu, r.start);
        if (r.refused) {
            // The last values stand, with their length; the text stays for correcting.
            EXPECT_EQ(m.startNeu, 0);
            EXPECT_EQ(m.endeNeu, r.aufsteigend ? 5001 : -5001);
            EXPECT_EQ(m.textStartAngepasst, "");
            EXPECT_EQ(m.spaltentitel, "");
            // A refused text is not reformatted on leaving the field, unlike an accepted one.
            m.LeaveStart();
            EXPECT_EQ(m.textStartNeu, r.start);
            const std::string meldung = m.AusserhalbMeldung();
            // The literal is split after the escape because the following "e" would otherwise be
            // read as another hex digit.
            EXPECT_NE(meldung.find("au\xDF" "erhalb"), std::string::npos) << meldung;
            EXPECT_NE(meldung.find(r.aufsteigend ? "bis 214747864.6 m" : "von -214747864.7 m"), std::string::npos)
                << meldung;
        } else {
            EXPECT_EQ(std::llabs(static_cast<long long>(m.endeNeu) - m.startNeu), 5001);
        }
        EXPECT_EQ(m.OK(), !r.refused);
        EXPECT_EQ(m.ergebnis, r.ergebnis);
    }

    // A direction that no longer fits is refused too; turning back takes the start again.
    Modell m(0, 5001);
    m.SetAnpassen(true);
    m.SetAufsteigend(false);
    // Descending, the run ends at INT_MAX - 5001; ascending from the same start it would pass
    // INT_MAX. The typed start is tried again on each change of direction here, without being
    // typed anew.
    m.SetStartText("214748364.7");
    ASSERT_FALSE(m.ausserhalb);
    m.SetAufsteigend(true);
    EXPECT_TRUE(m.ausserhalb);
    EXPECT_FALSE(m.OK());
    m.SetAufsteigend(false);
    EXPECT_FALSE(m.ausserhalb);
    EXPECT_EQ(m.endeNeu, INT_MAX - 5001);
    // Untick the box and OK closes without a kilometrage.
    m.SetAufsteigend(true);
    m.SetAnpassen(false);
    EXPECT_TRUE(m.OK());
    EXPECT_EQ(m.ergebnis, "");
}
