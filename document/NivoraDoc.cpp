/*
 * Opens a measurement together with its processing state and builds from both what the document
 * holds. OnOpenDocument opens the file and hands the stream to Serialize, which reads state and
 * run, settles direction, kilometrage, evaluated range and sections, and then loads comparison
 * runs, texts, excluded ranges and exceedances. These steps build on each other: the sections need
 * the range, and the star texts need the run's selection. The stored state is the common source,
 * and DeleteContents writes the text lists back into it before emptying them.
 */
#include "document/NivoraDoc.h"

#include <filesystem>
#include <istream>
#include <map>

#include "evaluation/AbschnittListe.h"
#include "evaluation/AbschnitteAusMessfahrt.h"
#include "base/Util.h"
#include "base/FilePath.h"
#include "platform/Prompts.h"
#include "platform/ReadOnlyFile.h"
#include "base/Text.h"
#include "document/VorabLesen.h"

namespace {

// A comparison path without folder, or relative, that does not name a file from the working
// folder is looked for beside the measurement, so that a measurement folder can be moved whole.
bool OpenBesideMeasurement(const std::string& pfad, const std::string& messpfad, platform::ReadOnlyFile& datei,
                           std::string& offen)
{
    if (pfad.empty() || messpfad.empty()) return false;
    const std::filesystem::path p = platform::PathFromUtf8(pfad);
    // A root ("/", "C:", "//server") on any system: the path names a place, not a file beside.
    if (p.has_root_path() || pfad[0] == '/' || pfad.find(':') != std::string::npos) return false;
    // A measurement "/messung/a/lauf.pbs" with the stored path "alt/vorher.pbs" leads to
    // "/messung/a/alt/vorher.pbs".
    const std::filesystem::path beside = platform::PathFromUtf8(messpfad).parent_path() / p;
    offen = platform::Utf8FromPath(beside);
    return datei.Open(offen);
}

bool OpenAs(const std::string& pfad, platform::ReadOnlyFile& datei, std::string& offen)
{
    // Set even when opening fails, so the name means something only after a true result.
    offen = pfad;
    return datei.Open(pfad);
}

// A stored comparison path is Windows-1252 with "\" separators; it is opened in the program's
// form (UTF-8, "/"). A path that was stored in UTF-8 already is tried with its bytes as well.
// offen: the name it was opened under.
bool OpenComparisonFile(const std::string& gespeichert, const std::string& messpfad, platform::ReadOnlyFile& datei,
                        std::string& offen)
{
    if (gespeichert.empty()) return false;
    const std::string utf8 = platform::StoredPathToUtf8(gespeichert);
    // Each form is tried as given, which for a relative path means from the working folder, and
    // then beside the measurement. The first file that opens wins.
    if (OpenAs(utf8, datei, offen) || OpenBesideMeasurement(utf8, messpfad, datei, offen)) return true;
    std::string roh = gespeichert;
    for (char& c : roh)
        if (c == '\\') c = '/';
    // When both forms are equal, the two places have been tried already and a second round could
    // find nothing new.
    return roh != utf8 && (OpenAs(roh, datei, offen) || OpenBesideMeasurement(roh, messpfad, datei, offen));
}

}  // namespace

CNivoraDoc::CNivoraDoc(const VORGABEN& defaults, platform::Prompts* prompts, const ProgrammSchalter& schalter)
    : messfahrt(prompts, schalter),
      auswertungsDruck(bearbeitungsstand, bereicheOhneErkennung),
      vorgaben_(defaults),
      prompts_(prompts),
      schalter_(schalter)
{
    // The comparison runs get no prompts object, unlike the main run.
    for (auto& v : vergleichsfahrten) v = CMessFahrtDaten(nullptr, schalter);
    klickStationen.SetSize(2);
    ueberschreitungen.SetBearbeitungsstand(&bearbeitungsstand);
}

void CNivoraDoc::Message(platform::MessageKind kind, const std::string& text)
{
    if (!prompts_) return;
    prompts_->Message(kind, text);
}

bool CNivoraDoc::OnOpenDocument(const std::string& path)
{
    letzterFehler = OpenError::None;
    letzterFehlerGrund.clear();
    geleseneDateien.Clear();
    geleseneDateien.Add(path);
    platform::ReadOnlyFile datei;
    // Opened before DeleteContents, so a file that cannot be opened leaves the loaded texts in
    // place.
    if (!datei.Open(path)) {
        letzterFehler = OpenError::CannotOpen;
        letzterFehlerGrund = datei.Reason();
        return false;
    }
    platform::ReadOnlyFileBuf puffer(datei);
    std::istream in(&puffer);
    DeleteContents();
    geoeffnet_ = datei.Identity();
    const bool ok = Serialize(in, path);
    // The identity holds only during this one Serialize call; a later call with another stream
    // must not be matched against this file.
    geoeffnet_ = {};
    if (!ok) {
        letzterFehler = OpenError::InvalidFormat;
        return false;
    }
    return true;
}

bool CNivoraDoc::Serialize(std::istream& archive, const std::string& path)
{
    CBearbeitungsstand& bs = bearbeitungsstand;
    if (prompts_) prompts_->Busy(true, "Moment bitte ...");

    // A state that could not be opened makes the run count as new. That decides below on the
    // first-load question and on the warning about an incomplete run.
    const bool neu = !bs.Open(path, vorgaben_);
    // Listed whether or not the state file exists, so the export refuses this name as a target in
    // either case.
    if (!path.empty()) geleseneDateien.Add(path + ".zi4");
    // Has to be set before the run is taken or read, since it decides whether the text lines are
    // kept.
    messfahrt.zeilenBehalten = zeilenBehalten;
    // Only a stream OnOpenDocument opened has a known file, so only its read may be taken.
    vorabGenommen = vorab && vorab->Nehmen(path, geoeffnet_, schalter_, zeilenBehalten, prompts_, messfahrt);
    // Nehmen is given messfahrt to fill; the stream is read only when it did not deliver a run.
    if (!vorabGenommen) messfahrt.ReadFromArchive(archive, path);
    for (const std::string& p : messfahrt.begleitDateien) geleseneDateien.Add(p);
    if (!messfahrt.IsRead()) {
        if (prompts_) prompts_->Busy(false, std::string());
        return false;
    }
    // An oversized state is not read; the run opens as if it had none, and the user knows why.
    if (bs.zuGross)
        Message(platform::MessageKind::Warning,
                Sprintf("Die Datei:\r\n  %s ist gr\xF6\xDF" "er als 16 MiB und wird nicht gelesen.",
                        platform::ToCp1252(bs.pfad).c_str()));

    if (neu) {
        // The binary-record reader leaves the range at 0 ... 0; the question must be given the
        // run's own stations, or a new start of 0 would count as "unchanged" and be dropped.
        messfahrt.NormalizeRange();
        bool spiegeln = false;
        std::string ergebnis;
        if (prompts_) prompts_->FirstLoad(messfahrt.vonStation, messfahrt.bisStation, spiegeln, ergebnis);
        // The answers go into the state and not directly into the run. The lines below then treat
        // a new run and a stored one alike.
        if (spiegeln) bs.SetSpiegeln(true);
        if (!ergebnis.empty()) bs.SetKilometrierungAngepasst(ergebnis);
    }

    // ApplyKilometrage takes no arguments, so both settings have to be in the run before it is
    // called.
    messfahrt.reihenfolgeUmkehren = bs.Spiegeln();
    messfahrt.kilometrierungAngepasst = bs.KilometrierungAngepasst();
    messfahrt.ApplyKilometrage();

    if (neu && messfahrt.IsIncomplete()) {
        const int a = messfahrt.vonStation, b = messfahrt.bisStation;
        // Converted to double before subtracting, so that distant stations cannot overflow an int.
        // A falling run gives a negative length, and the message shows it without the sign: 1234
        // to 0 is 123.4 m.
        const double laenge = (static_cast<double>(b) - a) / 10.0;
        Message(platform::MessageKind::Warning,
                std::string("Achtung!\n\n") +
                    "Die Messreihe ist eventuell unvollst\xE4ndig bzw. wurde abgebrochen.\n" +
                    Sprintf("Es stehen  %.1f m  Messwerte zur Verf\xFCgung, von Station  %.1f  bis  %.1f.",
                            laenge < 0 ? -laenge : laenge, a / 10.0, b / 10.0));
    }
    // Text splitting stopped at an over-long line: only the points before it are shown.
    if (messfahrt.abgebrochenBeiZeile > 0) {
        Message(platform::MessageKind::Warning,
                std::string("Achtung!\n\n") +
                    Sprintf("Die Messdatei konnte nur bis Zeile %d gelesen werden, da diese Zeile "
                            "l\xE4nger als 2046 Zeichen ist.\n",
                            messfahrt.abgebrochenBeiZeile) +
                    "Es werden nur die Messwerte vor dieser Zeile angezeigt und ausgewertet.");
    }

    // Evaluated range; a stored range 1 dm short of the run's normalised end is widened to it.
    int von = bs.ManuVon(), bis = bs.ManuBis();
    // Both ends at -1 stand for a range that was never set; the whole run is taken and stored.
    if (von == -1 && bis == -1) {
        von = messfahrt.vonStation;
        bis = messfahrt.bisStation;
        bs.SetManuVonBis(von, bis);
    } else if (von < bis) {
        // A rising range stored as 0 to 999 becomes 0 to 1000 if the run ends at 1000. The
        // subtraction is done in long long because it could overflow for the lowest int.
        if (static_cast<long long>(bis) == static_cast<long long>(messfahrt.bisStation) - 1) {
            bis = messfahrt.bisStation;
            bs.SetManuVonBis(von, bis);
        }
    } else {
        // In a falling range the high end is the start, so von is compared: 999 becomes 1000 if
        // the run starts at 1000. Equal ends also come here.
        if (static_cast<long long>(von) == static_cast<long long>(messfahrt.vonStation) - 1) {
            von = messfahrt.vonStation;
            bs.SetManuVonBis(von, bis);
        }
    }
    messfahrt.SetRange(bs.ManuVon(), bs.ManuBis());

    // Sections: derived from the run, or the stored ones with fresh speed statistics.
    if (bs.Abschnitte().empty()) {
        // Derived only after SetRange, so the run already has its evaluated range.
        AbschnitteAusMessfahrt abgeleitet = AbschnitteAusMessfahrt::Derive(messfahrt);
        for (auto& a : abgeleitet.liste.abschnitte) {
            // A section without a limit takes the run's, and is evaluated only if that limit is at
            // least 1. Sections with a limit of their own keep their setting.
            if (a.grenzwert < 1) {
                a.grenzwert = messfahrt.RunLimit();
                a.auswerten = a.grenzwert >= 1;
            }
        }
        bs.SetAbschnitte(abgeleitet.liste.Text());
        bs.SetStatges(abgeleitet.gesamt.mittlereGeschw, abgeleitet.gesamt.standardabweichung,
                      abgeleitet.gesamt.varK);
    } else {
        bs.SetAbschnitte(AbschnittListe::StoredTextWithStatistics(bs.Abschnitte(), bs.ManuVon(), bs.ManuBis(),
                                                                  messfahrt.auswahl.Raw()));
    }

    // Shifting by 0 and re-applying the calibration the selection already has change nothing;
    // skipping them saves two passes over large runs.
    if (const int offset = bs.DezimeterOffset(); offset != 0) messfahrt.ShiftStations(offset);
    // Header data in the state takes precedence; the run's own text only fills an empty entry.
    if (bs.Kopfdaten().empty() && !messfahrt.kopfText.empty()) bs.SetKopfdaten(messfahrt.kopfText);
    if (const int k = bs.Kalibrierwert(); k != messfahrt.kalibrierwert) messfahrt.SetCalibration(k);

    // A failed check does not stop the opening. The three headlines and the stored star texts are
    // dropped, which has to happen before LoadStarTexts applies those texts; the rest of the state
    // stays in use.
    if (!bs.CheckKennung()) {
        for (int n = 1; n <= 3; ++n) bs.SetHeadline(n, std::string());
        bs.SetSterntexte(std::string());
        Message(platform::MessageKind::Error,
                Sprintf("Fehler die Datei:\r\n  %s enth\xE4lt inkonsistente Daten.",
                        platform::ToCp1252(bs.pfad).c_str()));
    }

    LoadComparisonRuns(path);
    LoadStarTexts();
    LoadFreeTexts();
    LoadRangeTexts();
    LoadExcludedRanges();

    // Reached only with a run that was read, so a failed opening leaves path and name as they
    // were.
    dokumentPfad = path;
    // The framework's paths use "\"; ours may also use "/".
    size_t slash = path.find_last_of("\\/");
    dokumentName = slash == std::string::npos ? path : path.substr(slash + 1);

    ueberschreitungen.SetRunAscending(messfahrt.IsAscending());
    ueberschreitungen.ReadExceedances(bs.UeberschreitungsDaten(1));
    ueberschreitungen.ReadParameters(bs.UeberschreitungsDaten(2), vorgaben_.Waerung);
    ueberschreitungen.ReadRemarks(bs.UeberschreitungsDaten(4));

    if (prompts_) prompts_->Busy(false, std::string());
    return true;
}

void CNivoraDoc::LoadComparisonRuns(const std::string& messpfad)
{
    const CBearbeitungsstand& bs = bearbeitungsstand;
    const bool spiegeln = bs.Spiegeln();
    for (int n = 1; n <= 4; ++n) {
        CMessFahrtDaten& run = vergleichsfahrten[n - 1];
        // Cleared before the file is looked for, so a slot without a path, or whose file does not
        // open, stays empty.
        run.Clear();
        run.reihenfolgeUmkehren = false;
        const std::string pfad = bs.VergleichPfad(n);
        run.vergleichsOffset = bs.VergleichOffset(n);
        const bool m = bs.VergleichSpiegeln(n);
        platform::ReadOnlyFile datei;
        std::string offen;
        if (!OpenComparisonFile(pfad, messpfad, datei, offen)) continue;
        geleseneDateien.Add(offen);
        platform::ReadOnlyFileBuf puffer(datei);
        std::istream in(&puffer);
        run.zeilenBehalten = false;
        run.ReadFile(in);
        datei.Close();
        run.kilometrierungAngepasst = bs.KilometrierungAngepasst();
        // Only a difference from the main run needs a mirroring here. The main run's own setting
        // follows in the next line, after the stations have been mirrored, and applies to every
        // comparison run.
        if (m != spiegeln) run.MirrorStations();
        run.reihenfolgeUmkehren = spiegeln;
        run.ApplyKilometrage();
        run.RangeToWholeRun();
        // Drops whatever a failed read left behind. The file stays in the list of files read,
        // because it was opened.
        if (!run.IsRead()) run.Clear();
    }
}

// Builds one text for each commented point of the selection and then lays the stored texts over
// them. The run decides which stars exist; the state can only change their wording and group.
void CNivoraDoc::LoadStarTexts()
{
    sterntexte.clear();
    for (int i : messfahrt.SelectionWithComment()) {
        auto t = std::make_unique<TEXTDATEN>();
        std::string remark;
        messfahrt.RemarkPointAt(i, t->station, t->stationOriginal, remark);
        t->text = messfahrt.CommentAt(i);
        // A point without comment text shows its station: 1234 dm becomes "(123.4)".
        if (t->text.empty()) t->text = Sprintf("(%.1f)", t->station / 10.0);
        t->gruppe = 0;
        sterntexte.push_back(std::move(t));
    }
    if (sterntexte.empty()) return;
    // First record per station, for the stored overrides.
    std::map<int, TEXTDATEN*> erste;
    // emplace keeps the first entry, so with several stars at one station only the first takes the
    // stored text. The pointers refer to objects owned by sterntexte, which must not lose elements
    // while the map is used.
    for (auto& t : sterntexte) erste.emplace(t->station, t.get());
    for (const TextRecord& r : ReadTextPairs(bearbeitungsstand.Sterntexte())) {
        auto it = erste.find(r.station);
        // A stored text whose station no longer has a star is skipped.
        if (it == erste.end()) continue;
        it->second->text = r.text;
        it->second->gruppe = r.gruppe;
    }
}

// Free texts come from the state alone, so the list is rebuilt from it without looking at the run.
void CNivoraDoc::LoadFreeTexts()
{
    freieTexte.clear();
    for (const TextRecord& r : ReadTextPairs(bearbeitungsstand.FreieTexte())) {
        auto t = std::make_unique<TEXTDATEN>();
        t->station = r.station;
        t->text = r.text;
        t->gruppe = r.gruppe;
        freieTexte.push_back(std::move(t));
    }
}

void CNivoraDoc::LoadRangeTexts()
{
    bereichstexte.clear();
    for (const RangeTextRecord& r : ReadTextTriples(bearbeitungsstand.Bereichstexte())) {
        auto t = std::make_unique<BEREICHSTEXTDATEN>();
        t->von = r.von;
        t->bis = r.bis;
        t->text = r.text;
        t->gruppe = r.gruppe;
        bereichstexte.push_back(std::move(t));
    }
}

void CNivoraDoc::LoadExcludedRanges()
{
    bereicheOhneErkennung.clear();
    // These records carry no group, unlike the range texts; DeleteContents writes them in the same
    // form.
    for (const RangeTextRecord& r : ReadTextTriples(bearbeitungsstand.BereicheOhneErkennung(), false)) {
        BEREICH_OHNE_ERKENNUNG_DATEN b;
        b.von = r.von;
        b.bis = r.bis;
        b.unbenutzt = 0;
        b.bemerkung = r.text;
        bereicheOhneErkennung.push_back(std::move(b));
    }
}

void CNivoraDoc::DeleteContents()
{
    CBearbeitungsstand& bs = bearbeitungsstand;
    std::string s;
    // Station 50 with "Anfang" in group 1 gives "50_Anfang<1>_". The strings are built from the
    // lists, so this has to come before the lists are cleared.
    for (const auto& t : sterntexte) s += Sprintf("%d_%s<%d>_", t->station, EscapeText(t->text).c_str(), t->gruppe);
    bs.SetSterntexte(s);
    s.clear();
    for (const auto& t : freieTexte) s += Sprintf("%d_%s<%d>_", t->station, EscapeText(t->text).c_str(), t->gruppe);
    bs.SetFreieTexte(s);
    s.clear();
    for (const auto& t : bereichstexte)
        s += Sprintf("%d_%d_%s<%d>_", t->von, t->bis, EscapeText(t->text).c_str(), t->gruppe);
    bs.SetBereichstexte(s);
    s.clear();
    for (size_t i = 0; i < bereicheOhneErkennung.size(); ++i) {
        const auto& b = bereicheOhneErkennung[i];
        // The underscore stands only between records, not after the last:
        // "1000_1200_Baustelle_3000_3100_Rampe".
        if (i) s += "_";
        s += Sprintf("%d_%d_%s", b.von, b.bis, EscapeText(b.bemerkung).c_str());
    }
    bs.SetBereicheOhneErkennung(s);
    sterntexte.clear();
    freieTexte.clear();
    bereichstexte.clear();
}

void CNivoraDoc::ApplySectionList(const std::string& text)
{
    CBearbeitungsstand& bs = bearbeitungsstand;
    bs.SetAbschnitte(text);
    AbschnittListe liste;
    // The text is parsed against the stored range, so that range must be settled before this call.
    // The route statistics are then computed afresh from the run's current selection, which keeps
    // them in step with the new sections.
    liste.Parse(text, bs.ManuVon(), bs.ManuBis());
    SpeedStatistics st = liste.RouteStatistics(messfahrt.auswahl.Raw());
    bs.SetStatges(st.mittlereGeschw, st.standardabweichung, st.varK);
}
