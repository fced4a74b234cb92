// The control-check printout: the fallback reader with its rejections and its one message.

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/Prompts.h"

using testfiles::ExpectPoints;

namespace {

class RecordingPrompts : public platform::Prompts {
public:
    void Message(platform::MessageKind kind, const std::string& text) override { got.push_back({kind, text}); }
    std::vector<std::pair<platform::MessageKind, std::string>> got;
};

const std::string kScale = "       -10   0  +10  +20  +30";

CMessFahrtDaten Read(const std::string& content, platform::Prompts* prompts = nullptr)
{
    CMessFahrtDaten run(prompts);
    run.ReadContent(content);
    return run;
}

}  // namespace

TEST(ControlCheck, PrintoutWithHeaderMergingAndStars)
{
    CMessFahrtDaten run;
    testfiles::ReadPath(run, testfiles::FixturePath("f1-kontrolle.txt"));
    ASSERT_TRUE(run.IsRead());
    EXPECT_EQ(run.dateiformat, 1);
    EXPECT_EQ(run.grenzwert, 40);
    // Equal stations merge into the larger deviation and the starred remark; the closing text
    // line reads as a point at station 0 and is dropped.
    ExpectPoints(run, {
                                    {12340, 35, 0, -1, -1, true, "Riss"},
                                    {12341, 20, 0, -1, -1, false, ""},
                                    {12342, 42, 0, -1, -1, true, "Fuge l\xE4ngs"},
                                    {12343, 10, 0, -1, -1, true, ""},
                                });
    EXPECT_EQ(run.messungNr, "17");
    EXPECT_EQ(run.datum, "12.03.21 10:15");
    EXPECT_EQ(run.dienststelle, "Strassenbauamt Nordheim");
    EXPECT_EQ(run.abteilung, "Pruefstelle 2");
    EXPECT_EQ(run.pruefer, "Zizir");
    EXPECT_EQ(run.strTyp, "L");
    EXPECT_EQ(run.strNr, "");
    EXPECT_EQ(run.kopfText, "");
    EXPECT_EQ(run.vonStation, 12340);
    EXPECT_EQ(run.bisStation, 12344);
}

TEST(ControlCheck, MeasuredLines)
{
    struct Case {
        const char* line;
        testfiles::Point point;
    } cases[] = {
        {"35 12340 * Riss", {12340, 35, 0, -1, -1, true, "Riss"}},
        {"35 12340 Riss", {12340, 35, 0, -1, -1, false, "Riss"}},
        {"\t 7\t\t500\t  a * b  ", {500, 7, 0, -1, -1, true, "a   b"}},
        {"35 12340 x*", {12340, 35, 0, -1, -1, true, "x"}},
        {"-5 12340 neg", {12340, -5, 0, -1, -1, false, "neg"}},          // a sign stays with its number
        {"35 99999999999 weit", {2147483647, 35, 0, -1, -1, false, "weit"}},
        {"35 12340x rest", {12340, 35, 0, -1, -1, false, "x rest"}},
    };
    for (const Case& c : cases) {
        CMessFahrtDaten run = Read("Kopf\nGrenzwert 4,0\n" + kScale + "\n" + c.line + "\n");
        ASSERT_TRUE(run.IsRead()) << c.line;
        ExpectPoints(run, {c.point});
    }
    // A star at the first byte is no mark: the line reads as text at station 0.
    CMessFahrtDaten starFirst = Read("Kopf\nGrenzwert 4,0\n" + kScale + "\n*35 12340 x\n36 100\n");
    ExpectPoints(starFirst, {{0, 0, 0, -1, -1, false, "*35 12340 x"}, {100, 36, 0, -1, -1, false, ""}});
    // A line of only one number, or of blanks, gives no point.
    EXPECT_FALSE(Read("Kopf\nGrenzwert 4,0\n" + kScale + "\n 35 \n").IsRead());
}

TEST(ControlCheck, LimitLine)
{
    struct Case {
        const char* line;
        bool read;
        int limit;
    } cases[] = {
        {"Grenzwert: 4,0 mm", true, 40}, {"Grenzwert: 12,5 mm", true, 125}, {"Grenzwert 4 mm", true, 0},
        {"Grenzwert: - mm", false, 0},   {"Grenzwert 1,2,3", true, 12},    {"Grenzwert 99999999999,9", true, 2147483647},
    };
    for (const Case& c : cases) {
        CMessFahrtDaten run = Read(std::string("Kopf\n") + c.line + "\n" + kScale + "\n35 100\n");
        EXPECT_EQ(run.IsRead(), c.read) << c.line;
        if (c.read) {
            EXPECT_EQ(run.grenzwert, c.limit) << c.line;
        }
    }
    EXPECT_FALSE(Read("Kopf\n" + kScale + "\n35 100\n").IsRead());   // no limit line at all
    // Without the scale line the points follow the limit line.
    CMessFahrtDaten noScale = Read("Kopf\n35 50\nGrenzwert 4,0\n36 100\n37 101\n");
    ASSERT_TRUE(noScale.IsRead());
    EXPECT_EQ(noScale.messungen.size(), 2u);
    EXPECT_EQ(noScale.messungen[0].station, 100);
}

TEST(ControlCheck, Rejections)
{
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"self-test printout", "Kopf\nZodureduv - Kontrollpruefung\nGrenzwert 4,0\n" + kScale + "\n35 100\n"},
        {"Datum: in line 0", "Datum: x\nGrenzwert 4,0\n" + kScale + "\n35 100\n"},
        {"file in line 0", "a file\nGrenzwert 4,0\n" + kScale + "\n35 100\n"},
        {"only a closing text", "Kopf\nGrenzwert 4,0\n" + kScale + "\nEnde der Messung\n"},
        {"nothing after the scale", "Kopf\nGrenzwert 4,0\n" + kScale + "\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        CMessFahrtDaten run = Read(c.content);
        EXPECT_FALSE(run.IsRead()) << c.what;
        EXPECT_EQ(run.dateiformat, 1) << c.what;
    }
    // Markers after the scale line are measured lines, not reasons to refuse.
    EXPECT_TRUE(Read("Kopf\nGrenzwert 4,0\n" + kScale + "\n35 100\nZodureduv - Kontrollpruefung\n").IsRead());
    EXPECT_TRUE(Read("Kopf\nGrenzwert 4,0\n" + kScale + "\n35 100\nDatum: file\n").IsRead());
}

TEST(ControlCheck, MultiTrackMessageUpToLine39)
{
    for (int markerLine : {39, 45}) {
        std::string content = "Kopf\nGrenzwert 4,0\n" + kScale + "\n";
        for (int i = 3; i < 60; ++i) content += i == markerLine ? "Sp1   Sp2    Sp3\n" : "x\n";
        RecordingPrompts prompts;
        CMessFahrtDaten run = Read(content + "35 100\n", &prompts);
        if (markerLine == 39) {
            EXPECT_FALSE(run.IsRead());
            ASSERT_EQ(prompts.got.size(), 1u);
            EXPECT_EQ(prompts.got[0].first, platform::MessageKind::Error);
            EXPECT_EQ(prompts.got[0].second, "FEHLER\r\nDieses Dateiformat wird nicht unterst\xFCtzt!");
        } else {
            EXPECT_TRUE(run.IsRead());
            EXPECT_TRUE(prompts.got.empty());
        }
    }
    // Without prompts the refusal is the same and nothing breaks.
    EXPECT_FALSE(Read("Sp1   Sp2    Sp3\nGrenzwert 4,0\n" + kScale + "\n35 100\n").IsRead());
}

TEST(ControlCheck, HeaderLabels)
{
    const std::string body = "Grenzwert 4,0\n" + kScale + "\n35 100\n   Pruefer  Nach der Skala\n36 101\n";
    CMessFahrtDaten run = Read("  MESSUNG NR. 5\n  vom 12.03.2021 \n Messfahrt\n01234567xxxxxxxxxxx89\n"
                               "  Pruefer   Zizir  \n\tPruefer A. Vogt\nStr.-Typ\n" + body);
    ASSERT_TRUE(run.IsRead());
    EXPECT_EQ(run.messungNr, "5");
    EXPECT_EQ(run.datum, "12.03.2021");           // "vom" wins over the line after "Messfahrt"
    EXPECT_EQ(run.pruefer, "A. Vogt");           // a later line replaces; after the scale nothing counts
    EXPECT_EQ(run.strTyp, "");
    CMessFahrtDaten shortNext = Read("Messfahrt\n01234567xxxxxxxxxxx89\n" + body);
    EXPECT_EQ(shortNext.datum, "01234567 89");
}

TEST(ControlCheck, ExchangeTextWithTheSwitchOffEndsHere)
{
    // IMEXPORT001 is only recognised with the export switch; without it the text splitting and
    // every text reader see it, and the control-check reader refuses it.
    CMessFahrtDaten run = Read("IMEXPORT001 FELDTRENNER=;\r\n***\r\n1;0;3;x\r\n***\r\n");
    EXPECT_FALSE(run.IsRead());
    EXPECT_EQ(run.dateiformat, 1);
    EXPECT_EQ(run.zeilen.size(), 4u);
}
