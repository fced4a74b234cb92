// The measured-value export dialog's model: settings, the separator check, the export text,
// the proposed name, and what the two buttons do, including a file that cannot be written and
// a clipboard that cannot be opened (the user is told; nothing counts as done).

#include <gtest/gtest.h>

#include <filesystem>

#include "NivoraDocFixture.h"
#include "document/MessdatenexportModell.h"
#include "document/NivoraDoc.h"
#include "platform/Clipboard.h"
#include "platform/MemorySettings.h"

namespace {

namespace fs = std::filesystem;
using Modell = CMessdatenexportModell;
using Ergebnis = CMessdatenexportModell::Ergebnis;

// Drives the export model through its two exits, file and clipboard, with recorded messages,
// settings in memory and a fake clipboard. Both exits check the separator first: a refusal ends
// the export before a path is asked for or the clipboard is touched. The fixture fills a document
// by hand with prepared export lines, so these tests do not depend on the open flow. The two
// constants are the refusal messages, with umlauts as single cp1252 bytes.
const char* const kLeer = "Bitte Feldtrenner eingeben!\r\nLeerzeichen sind nicht zul\xE4ssig.";
const char* const kGleich = "Dezimalzeichen und Feldtrenner m\xFCssen sich unterscheiden.";

// A clipboard that can be told not to open. A failed SetText returns before it touches the text,
// so the old content proves that nothing was put there.
class TestClipboard : public platform::Clipboard {
public:
    bool oeffnet = true;
    std::string text = "vorher";
    bool SetText(const std::string& cp1252) override
    {
        if (!oeffnet) return false;
        text = cp1252;
        return true;
    }
};

class Messdatenexport : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_.dokumentPfad = tmp_ / "MESS1.PBS";
        // The file really exists with known bytes, so that a later test can aim the export at it
        // and compare the content afterwards.
        doctest::WriteFile(doc_.dokumentPfad, "PM01BS02 original");
        doc_.messfahrt.dateipfad = doc_.dokumentPfad;
        doc_.geleseneDateien.Add(doc_.dokumentPfad);   // as the open flow notes it
        // The lines the binary-record reader prepares: the source's first line is left out.
        doc_.messfahrt.exportZeilen = {"PM01BS02", "Pruefer_S_Zizir", "***",
                                       "1_D_500000_S_12_D_345600_S_3_D_500000_S_Riss", "***"};
    }

    // Gives the message texts in the order shown. Tests compare the whole list, so one message too
    // many fails as well as a wrong one.
    std::vector<std::string> Meldungen() const
    {
        std::vector<std::string> m;
        for (const auto& e : prompts_.Messages()) m.push_back(e.text);
        return m;
    }

    // Declared first, so it is built before the document and destroyed after it; the document
    // holds paths into this folder.
    doctest::TempFolder tmp_{"export"};
    CNivoraDoc doc_{VORGABEN(), nullptr};
    doctest::RecordingPrompts prompts_;
    platform::MemorySettings settings_;
};

// One model is loaded three times: from empty settings, from stored values and from values out of
// range. Each Laden has to replace what the one before left in the fields.
TEST_F(Messdatenexport, SettingsAreReadWithTheirDefaultsAndKeptAfterAnExport)
{
    Modell m(doc_, prompts_, &settings_);
    m.Laden();
    EXPECT_EQ(m.radioDezimalzeichen, 0);
    EXPECT_EQ(m.radioSeperator, 0);
    EXPECT_EQ(m.SeperatorString, "#");
    EXPECT_FALSE(m.EigenesZeichenAktiv());

    settings_.SetInt("Export", "radioDezimalzeichen", 1);
    settings_.SetInt("Export", "radioSeperator", 3);
    settings_.SetText("Export", "SeperatorString", " | ");
    m.Laden();
    EXPECT_EQ(m.radioDezimalzeichen, 1);
    EXPECT_EQ(m.radioSeperator, 3);
    EXPECT_EQ(m.SeperatorString, " | ");
    EXPECT_TRUE(m.EigenesZeichenAktiv());
    // The field keeps the text as stored, spaces included, while Trennzeichen gives it trimmed: "
    // | " becomes "|".
    EXPECT_EQ(m.Trennzeichen(), "|");

    // Values no radio button stands for read as the defaults.
    settings_.SetInt("Export", "radioDezimalzeichen", 5);
    settings_.SetInt("Export", "radioSeperator", -1);
    m.Laden();
    EXPECT_EQ(m.radioDezimalzeichen, 0);
    EXPECT_EQ(m.radioSeperator, 0);

    m.radioSeperator = 1;
    m.radioDezimalzeichen = 1;
    TestClipboard cb;
    ASSERT_EQ(m.InZwischenablage(cb), Ergebnis::Erledigt);
    // The fallback -9 matches no button, so a setting that was never stored would show up here.
    EXPECT_EQ(settings_.GetInt("Export", "radioSeperator", -9), 1);
    EXPECT_EQ(settings_.GetInt("Export", "radioDezimalzeichen", -9), 1);
    // The user's own separator is kept with its spaces, even though a fixed one was chosen for
    // this export.
    EXPECT_EQ(settings_.GetText("Export", "SeperatorString", "?"), " | ");
}

TEST_F(Messdatenexport, TheSeparatorIsCheckedAgainstTheDecimalMark)
{
    struct Fall {
        int dezimal;
        int trenner;
        // Counts only when trenner is 3, and is trimmed before the check: " . " becomes "." and
        // clashes with the decimal point, while a lone tab leaves nothing and is refused as empty.
        // Several characters are allowed, as ";;" shows.
        const char* eigenes;
        const char* meldung;   // null: accepted
    } faelle[] = {
        {0, 0, "#", nullptr},      {0, 1, "#", nullptr},   {0, 2, "#", kGleich},   {1, 2, "#", nullptr},
        {1, 3, " . ", kGleich},    {0, 3, ".", nullptr},   {0, 3, ",", kGleich},   {1, 3, "   ", kLeer},
        {0, 3, "", kLeer},         {0, 3, "\t", kLeer},    {1, 3, ";;", nullptr},  {0, 3, ", ", kGleich},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.dezimal << "/" << f.trenner << "/'" << f.eigenes << "'");
        doctest::RecordingPrompts prompts;
        Modell m(doc_, prompts, &settings_);
        m.radioDezimalzeichen = f.dezimal;
        m.radioSeperator = f.trenner;
        m.SeperatorString = f.eigenes;
        int gefragt = 0;
        // Stands in for the save dialog. An empty path means the user cancelled, and the counter
        // shows whether the question was reached at all.
        const Ergebnis e = m.InDateiSpeichern([&](const std::string&) {
            ++gefragt;
            return std::string();
        });
        if (f.meldung) {
            EXPECT_EQ(e, Ergebnis::Abgelehnt);
            EXPECT_EQ(gefragt, 0);
            ASSERT_EQ(prompts.Messages().size(), 1u);
            EXPECT_EQ(prompts.Messages()[0].text, f.meldung);
            EXPECT_EQ(prompts.Messages()[0].kind, platform::MessageKind::Error);
            // The settings are shared by all cases, and accepted but cancelled ones run before the
            // first refusal, so this also shows that cancelling stores nothing.
            EXPECT_FALSE(settings_.Has("Export", "radioSeperator"));   // nothing else happens
        } else {
            EXPECT_EQ(e, Ergebnis::Abgebrochen);
            EXPECT_EQ(gefragt, 1);
            EXPECT_TRUE(prompts.Messages().empty());
        }
    }
}

// In the prepared lines _D_ marks the decimal sign and _S_ the separator: 1_D_500000_S_12_D_345600
// becomes 1,500000, a tab and 12,345600. The first prepared line, PM01BS02, does not appear; the
// header naming the separator takes its place.
TEST_F(Messdatenexport, ExportTextWithTheChosenMarks)
{
    // The settings pointer may be null: the text is built from the model's fields and the
    // document.
    Modell m(doc_, prompts_, nullptr);
    EXPECT_EQ(m.Text(), "IMEXPORT001 FELDTRENNER=TABULATOR\r\nPruefer\tZizir\r\n***\r\n"
                        "1,500000\t12,345600\t3,500000\tRiss\r\n***\r\n");
    m.radioSeperator = Modell::kTrennerSemikolon;
    EXPECT_EQ(m.Text(), "IMEXPORT001 FELDTRENNER=;\r\nPruefer;Zizir\r\n***\r\n1,500000;12,345600;3,500000;Riss\r\n***\r\n");
    // A comma as separator is accepted only with the decimal point, so both marks change together.
    m.radioDezimalzeichen = Modell::kDezimalPunkt;
    m.radioSeperator = Modell::kTrennerKomma;
    EXPECT_EQ(m.Text(), "IMEXPORT001 FELDTRENNER=,\r\nPruefer,Zizir\r\n***\r\n1.500000,12.345600,3.500000,Riss\r\n***\r\n");

    // A run of another format has no export lines: line 0 alone.
    doc_.messfahrt.exportZeilen.clear();
    EXPECT_EQ(m.Text(), "IMEXPORT001 FELDTRENNER=,\r\n");
}

// Only a last extension of .pbs, in upper or lower case, turns into .exp: b.pbs.txt keeps its
// name. Backslashes end a folder name just as slashes do, and an empty path gives an empty name.
TEST(MessdatenexportName, ProposedFileName)
{
    struct Fall {
        const char* pfad;
        const char* name;
    } faelle[] = {
        {"/daten/MESS1.PBS", "MESS1.exp"}, {"/daten/mess1.txt", "mess1.txt"}, {"C:\\daten\\A7.pbs", "A7.exp"},
        {"x.Pbs", "x.exp"},               {"/a/b.pbs.txt", "b.pbs.txt"},     {"/a/.pbs", ".exp"},
        {"", ""},
    };
    for (const Fall& f : faelle) EXPECT_EQ(Modell::VorgeschlagenerName(f.pfad), f.name) << f.pfad;
}

TEST_F(Messdatenexport, SavingWritesTheFileTellsAndKeepsTheSettings)
{
    Modell m(doc_, prompts_, &settings_);
    m.radioSeperator = Modell::kTrennerSemikolon;
    const std::string ziel = tmp_ / "aus.exp";
    doctest::WriteFile(ziel, std::string(500, 'x'));   // an older, longer export is replaced whole
    std::string vorschlag;
    ASSERT_EQ(m.InDateiSpeichern([&](const std::string& v) {
        vorschlag = v;
        return ziel;
    }),
              Ergebnis::Erledigt);
    EXPECT_EQ(vorschlag, "MESS1.exp");
    // The export is far shorter than the 500 bytes written before, so a file that was overwritten
    // but not cut would still end in x and fail here.
    EXPECT_EQ(doctest::Slurp(ziel), m.Text());
    EXPECT_EQ(Meldungen(), std::vector<std::string>{"Daten wurden erfolgreich gespeichert!"});
    EXPECT_EQ(prompts_.Messages()[0].kind, platform::MessageKind::Information);
    EXPECT_EQ(settings_.GetInt("Export", "radioSeperator", -9), 1);
    // No temporary file is left beside it.
    std::vector<std::string> dateien;
    for (const auto& e : fs::directory_iterator(tmp_.path())) dateien.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so the names are sorted before
    // they are compared.
    std::sort(dateien.begin(), dateien.end());
    EXPECT_EQ(dateien, (std::vector<std::string>{"MESS1.PBS", "aus.exp"}));

    // The text opens again as an exchange measurement when the switch is on.
    ProgrammSchalter an;
    // The switch is set on a separate object and handed to the reader, so the document of the
    // fixture keeps its own settings.
    an.exportVerfuegbar = true;
    CMessFahrtDaten wieder(nullptr, an);
    wieder.ReadContent(doctest::Slurp(ziel));
    EXPECT_TRUE(wieder.IsRead());
    EXPECT_EQ(wieder.dateiformat, 1002);
}

// Three targets fail for different reasons: a folder that does not exist, a path that is itself a
// folder, and a file the open measurement was read from. Each gives one error that names the
// target.
TEST_F(Messdatenexport, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    struct Fall {
        std::string ziel;
        // Only a part of the message. The first case includes the system's own wording for a
        // missing path, so it depends on the platform's error text.
        std::string meldungTeil;
    } faelle[] = {
        {tmp_ / "fehlt/aus.exp", "konnte nicht geschrieben werden (No such file or directory). Es wurden keine Daten gespeichert."},
        {tmp_.path().string(), "konnte nicht geschrieben werden (is a folder)."},
        // The measurement itself is never written over.
        {doc_.dokumentPfad, "wird von dieser Messung gelesen und wird nicht \xFC" "berschrieben."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ziel);
        doctest::RecordingPrompts prompts;
        // New settings for each case, so that the entry found below was stored by this very run.
        platform::MemorySettings settings;
        Modell m(doc_, prompts, &settings);
        EXPECT_EQ(m.InDateiSpeichern([&](const std::string&) { return f.ziel; }), Ergebnis::Fehler);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].kind, platform::MessageKind::Error);
        EXPECT_NE(prompts.Messages()[0].text.find(f.meldungTeil), std::string::npos) << prompts.Messages()[0].text;
        EXPECT_NE(prompts.Messages()[0].text.find(f.ziel), std::string::npos);
        // The settings are stored once a path has been chosen, whether or not the writing
        // succeeds; a refused separator or a cancelled dialog stores none.
        EXPECT_TRUE(settings.Has("Export", "radioSeperator"));   // kept in both cases
    }
    EXPECT_EQ(doctest::Slurp(doc_.dokumentPfad), "PM01BS02 original");
    // The missing folder must not be created on the way to the error.
    EXPECT_FALSE(fs::exists(tmp_ / "fehlt"));
    int dateien = 0;
    // The bool adds 0 or 1. The one regular file left is the measurement, so no half-written or
    // temporary file stays behind.
    for (const auto& e : fs::directory_iterator(tmp_.path())) dateien += e.is_regular_file();
    EXPECT_EQ(dateien, 1);
}

TEST_F(Messdatenexport, TheClipboardGetsTheTextOrTheUserIsToldItCouldNotBeOpened)
{
    Modell m(doc_, prompts_, &settings_);
    TestClipboard cb;
    ASSERT_EQ(m.InZwischenablage(cb), Ergebnis::Erledigt);
    EXPECT_EQ(cb.text, m.Text());
    cb.oeffnet = false;
    // A text different from the export just copied, so that a write in spite of the failed opening
    // would be noticed.
    cb.text = "unberuehrt";
    EXPECT_EQ(m.InZwischenablage(cb), Ergebnis::Fehler);
    EXPECT_EQ(cb.text, "unberuehrt");
    EXPECT_EQ(Meldungen(), (std::vector<std::string>{
                               "Daten befinden sich jetzt in der Windows-Zwischenablage!",
                               "Die Zwischenablage konnte nicht ge\xF6" "ffnet werden. Die Daten wurden nicht \xFC" "bernommen."}));
    EXPECT_EQ(prompts_.Messages()[1].kind, platform::MessageKind::Error);

    // A refused separator leaves the clipboard alone.
    cb.oeffnet = true;
    // The decimal mark is still the default comma, so a comma as separator clashes with it.
    m.radioSeperator = Modell::kTrennerKomma;
    EXPECT_EQ(m.InZwischenablage(cb), Ergebnis::Abgelehnt);
    EXPECT_EQ(cb.text, "unberuehrt");
}

}  // namespace
