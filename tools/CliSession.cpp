#include "tools/CliSession.h"

#include <cstdio>
#include <filesystem>

#include "document/AnwendungsEinstellungen.h"
#include "document/OeffnenZiel.h"
#include "document/VorabanpassungenModell.h"
#include "measurement/Util.h"
#include "platform/WriteReplacing.h"

namespace cli {

namespace {

bool Fail(const std::string& command, const std::string& why)
{
    std::fprintf(stderr, "nivora-cli %s: %s\n", command.c_str(), why.c_str());
    return false;
}

bool ParseInt(const std::string& s, int& out)
{
    const char* end = nullptr;
    std::string t = Trim(s);
    if (t.empty()) return false;
    out = Atoi(t.c_str(), &end);
    return end && *end == '\0';
}

bool ValidDate(const std::string& d)
{
    if (d.size() != 10 || d[2] != '.' || d[5] != '.') return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (d[i] < '0' || d[i] > '9') return false;
    int day = (d[0] - '0') * 10 + (d[1] - '0');
    int month = (d[3] - '0') * 10 + (d[4] - '0');
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

}  // namespace

bool ParseOptions(const std::string& command, const std::vector<std::string>& args, bool withRender,
                  CliOptions& o)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return Fail(command, a + " needs a value");
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--summary" && !withRender) {
            o.summary = true;
        } else if (a == "--kilometrage") {
            if (!value(v)) return false;
            if (CountFields(v, ';') != 2) return Fail(command, "--kilometrage takes \"START;DIR\"");
            std::string dir = Trim(FieldByChar(v, ';', 1));
            if (dir != "0" && dir != "1") return Fail(command, "--kilometrage: DIR is 1 (ascending) or 0 (descending)");
            o.kilometrage = true;
            o.kmStart = FieldByChar(v, ';', 0);
            o.kmAufsteigend = dir == "1";
        } else if (a == "--mirror") {
            o.mirror = true;
        } else if (a == "--settings") {
            if (!value(o.settings)) return false;
        } else if (a == "--lang") {
            if (!value(o.lang)) return false;
        } else if (a == "--date") {
            if (!value(o.date)) return false;
            if (!ValidDate(o.date)) return Fail(command, "--date takes DD.MM.YYYY");
        } else if (a == "--strips") {
            if (!value(v)) return false;
            if (v != "2" && v != "3") return Fail(command, "--strips takes 2 or 3");
            o.strips = v[0] - '0';
        } else if (a == "--grid2m") {
            o.grid2m = true;
        } else if (a == "--printable") {
            if (!value(v)) return false;
            if (CountFields(v, ',') != 4) return Fail(command, "--printable takes LEFT,TOP,RIGHT,BOTTOM");
            for (int k = 0; k < 4; ++k)
                if (!ParseInt(FieldByChar(v, ',', k), o.printableRect[k]))
                    return Fail(command, "--printable takes four whole numbers");
            if (o.printableRect[2] <= o.printableRect[0] || o.printableRect[1] <= o.printableRect[3])
                return Fail(command, "--printable: right must exceed left and top must exceed bottom");
            o.printable = true;   // inside the sheet: checked below, once the kind is known
        } else if (withRender && a == "--kind") {
            if (!value(o.kind)) return false;
            if (o.kind != "diagram" && o.kind != "evaluation" && o.kind != "report")
                return Fail(command, "--kind takes diagram, evaluation or report");
        } else if (withRender && a == "--out") {
            if (!value(o.out)) return false;
        } else if (withRender && a == "--log") {
            o.log = true;
        } else if (withRender && a == "--pages") {
            if (!value(v)) return false;
            int from = 0, to = 0;
            if (v.find('-') == std::string::npos) {
                if (!ParseInt(v, from)) return Fail(command, "--pages takes A-B");
                to = from;
            } else if (!ParseInt(FieldByChar(v, '-', 0), from) || !ParseInt(FieldByChar(v, '-', 1), to)) {
                return Fail(command, "--pages takes A-B");
            }
            if (from < 1 || to < from) return Fail(command, "--pages: pages count from 1 and A <= B");
            o.pages = true;
            o.pageFrom = from;
            o.pageTo = to;
        } else if (withRender && (a == "--max-pages" || a == "--jobs")) {
            if (!value(v)) return false;
            int n = 0;
            if (!ParseInt(v, n) || n < 1) return Fail(command, a + " takes a whole number of at least 1");
            (a == "--jobs" ? o.jobs : o.maxPages) = n;
        } else if (withRender && a == "--quiet") {
            o.quiet = true;
        } else if (withRender && a == "-") {
            o.files.push_back(a);
        } else if (!a.empty() && a[0] == '-') {
            return Fail(command, "unknown option " + a);
        } else if (withRender) {
            o.files.push_back(a);
            if (o.file.empty()) o.file = a;
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            return Fail(command, "only one FILE");
        }
    }
    if (withRender) return CheckRenderOptions(command, o);
    if (o.file.empty()) return Fail(command, "FILE missing");
    return true;
}

bool Batch(const CliOptions& o)
{
    return o.files.size() > 1 || (o.files.size() == 1 && o.files[0] == "-");
}

bool CheckRenderOptions(const std::string& command, const CliOptions& o)
{
    if (o.files.empty()) return Fail(command, "FILE missing");
    // The rectangle must lie on every sheet it is used for, so the page frame stays on the page.
    if (o.printable) {
        const bool landscape = o.kind != "evaluation";
        const bool portrait = o.kind != "diagram";
        const int* r = o.printableRect;
        auto inside = [&](int width, int height) {
            return r[0] >= 0 && r[3] >= 0 && r[2] <= width && r[1] <= height;
        };
        if ((landscape && !inside(29700, 21000)) || (portrait && !inside(21000, 29700)))
            return Fail(command, std::string("--printable must lie inside the sheet (") +
                                     (landscape && portrait ? "0,21000,21000,0 for both kinds"
                                      : landscape           ? "landscape 0,21000,29700,0"
                                                            : "portrait 0,29700,21000,0") +
                                     ")");
    }
    if (Batch(o)) {
        if (o.out.empty()) return Fail(command, "several files need --out FOLDER");
        if (o.log) return Fail(command, "--log takes one FILE");
        if (o.pages) return Fail(command, "--pages takes one FILE");
        return true;
    }
    if (o.kind.empty()) return Fail(command, "--kind diagram|evaluation|report missing");
    if (o.kind == "report" && o.pages) return Fail(command, "--pages does not go with --kind report");
    if (o.out.empty() && !o.log) return Fail(command, "--out PATH, --log or both");
    if (!o.out.empty() && !platform::IsStandardOutput(o.out)) {
        std::string ext = o.out.size() >= 4 ? o.out.substr(o.out.size() - 4) : std::string();
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext != ".pdf" && ext != ".svg" && ext != ".png")
            return Fail(command, "--out must end in .pdf, .svg or .png");
    }
    return true;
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
            std::fprintf(stderr, "nivora-cli: cannot read the settings file %s: %s\n", options.settings.c_str(),
                         why.c_str());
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
        prompts.Message(platform::MessageKind::Error, ziel.meldung);
        return 1;
    }
    options.file = ziel.pfad;
    doc = std::make_unique<CNivoraDoc>(kontext.vorgabenNeueFahrten, &prompts);
    if (doc->OnOpenDocument(options.file)) {
        doc->geleseneDateien.Add(kontext.gelesen);
        if (prompts.abgelehnt.empty()) return 0;
        // Refused as the dialog refuses it: no run opened with a kilometrage it was not given.
        prompts.Message(platform::MessageKind::Error, prompts.abgelehnt);
        return 1;
    }
    if (doc->letzterFehler == CNivoraDoc::OpenError::CannotOpen) {
        std::fprintf(stderr, "nivora-cli: %s: %s\n", options.file.c_str(), doc->letzterFehlerGrund.c_str());
    } else {
        prompts.Message(platform::MessageKind::Error, "Unerwartetes Dateiformat.");
    }
    return 1;
}

}  // namespace cli
