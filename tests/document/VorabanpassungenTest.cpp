#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "document/VorabanpassungenModell.h"

using Modell = CVorabanpassungenModell;

TEST(Vorabanpassungen, OpeningShowsTheRunAsRead)
{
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
    EXPECT_EQ(m.HintergrundFarbe(0xF0F0F0), 0xF0F0F0);
    EXPECT_EQ(m.spaltentitel, "");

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
        if (r.ok) m.OK(); else m.OnCancel();
        EXPECT_EQ(m.textEndeNeu, r.endeNeu);
        EXPECT_EQ(m.textStartAngepasst, r.angepasstStart);
        EXPECT_EQ(m.textEndeAngepasst, r.angepasstEnde);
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
    m.OnStartChanged({true, false, true}, "10");
    EXPECT_TRUE(m.anpassen);
    EXPECT_FALSE(m.aufsteigend);
    EXPECT_TRUE(m.spiegeln);
    EXPECT_EQ(m.endeNeu, 100 - 5001);
    EXPECT_EQ(m.spaltentitel, "angepasst und gespiegelt");
    // OK reads the boxes as they are at that moment.
    m.OnOK({false, false, true});
    EXPECT_EQ(m.ergebnis, "");
    EXPECT_TRUE(m.spiegeln);
}

TEST(Vorabanpassungen, StartFieldReadsTolerantDecimals)
{
    struct Row { const char* text; int dm; };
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
    m.LeaveStart();
    EXPECT_EQ(m.textStartNeu, "12.5");
    EXPECT_EQ(m.startNeu, 125);

    // Stations at the ends of the range do not overflow the new end.
    Modell weit(INT_MIN, INT_MAX);
    weit.SetAnpassen(true);
    weit.SetStartText("100");
    EXPECT_EQ(weit.endeNeu, INT_MAX);
    weit.SetAufsteigend(false);
    EXPECT_EQ(weit.endeNeu, INT_MIN);
}
