#include "tools/CliSession.h"

#include <cstdio>
#include <filesystem>

#include "document/AnwendungsEinstellungen.h"
#include "document/OeffnenZiel.h"
#include "document/VorabanpassungenModell.h"
#include "base/Util.h"
#include "base/Text.h"
#include "tools/CliMessages.h"

namespace cli {

bool Batch(const CliOptions& o)
{
    return o.files.size() > 1 || (o.files.size() == 1 && o.files[0] == "-");
}

void CliOpenPrompts::FirstLoad(int startOrig, int endeOrig, bool& spiegeln, std::string& ergebnis)
{
    CVorabanpassungenModell dlg(startOrig, endeOrig);
    if (options_.kilometrage) {
        dlg.SetAnpassen(true);
        dlg.SetStartText(options_.kmStart);
        dlg.LeaveStart();
        if (dlg.aufsteigend != options_.kmAufsteigend) dlg.SetAufsteigend(options_.kmAufsteigend);
    }
    if (options_.mirror) dlg.SetSpiegeln(true);
    if (!dlg.OK()) abgelehnt = dlg.AusserhalbMeldung();
    spiegeln = dlg.spiegeln;
    ergebnis = dlg.ergebnis;
}

int CliSession::Open()
{
    const platform::SettingsStore* store = nullptr;
    if (!options.settings.empty()) {
        std::string why;
        if (!settings.Load(options.settings, &why)) {
            PrintError("cannot read the settings file " + options.settings + ": " + why);
            return 1;
        }
        store = &settings;
    }
    LoadAnwendungsKontext(kontext, store, options.lang);
    kontext.gelesen.Add(options.settings);
    if (options.strips) kontext.diagrammeProSeite = options.strips;

    // A ".zi4" stands for the measurement beside it.
    const OeffnenZiel ziel = ZielZumOeffnen(options.file);
    if (!ziel.Oeffnen()) {
        PrintError(CliPrompts::Shown(ziel.meldung));
        return 1;
    }
    options.file = ziel.pfad;
    // The open flow's messages wait for its end: only then is it known whether they are
    // why it failed or what it went on with.
    prompts.BeginOpen();
    doc = std::make_unique<CNivoraDoc>(kontext.vorgabenNeueFahrten, &prompts);
    doc->zeilenBehalten = zeilenBehalten;
    const bool geoeffnet = doc->OnOpenDocument(options.file);
    prompts.EndOpen(!geoeffnet);
    if (geoeffnet) {
        doc->geleseneDateien.Add(kontext.gelesen);
        if (prompts.abgelehnt.empty()) return 0;
        // Refused as the dialog refuses it: no run opened with a kilometrage it was not given.
        PrintError(CliPrompts::Shown(prompts.abgelehnt));
        return 1;
    }
    if (doc->letzterFehler == CNivoraDoc::OpenError::CannotOpen) {
        PrintError(options.file + ": " + doc->letzterFehlerGrund);
    } else {
        PrintError("Unerwartetes Dateiformat.");
    }
    return 1;
}

}  // namespace cli
