#include "tools/ExportCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "evaluation/AuswertungsCsv.h"
#include "platform/WriteReplacing.h"
#include "tools/CliSession.h"

namespace cli {

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: nivora-cli export FILE --what exceedances|sections|points [--out FILE.csv]\n"
                 "                  [--decimal comma|point] [--kilometrage \"START;DIR\"] [--mirror]\n"
                 "                  [--settings FILE.ini] [--lang FILE]\n");
    return 2;
}

// An output that is one of the files read is refused; the rest is the checked replacing write.
bool WriteFile(const std::string& path, const std::string& data, const platform::FilesRead& inputs,
               std::string& error)
{
    if (inputs.Contains(path)) {
        error = path + " is one of the files read and is not replaced";
        return false;
    }
    return platform::WriteReplacing(path, data, error);
}

}  // namespace

int RunExport(int argc, char** argv, const std::vector<std::string>& args)
{
    (void)argc;
    (void)argv;
    std::string what, out, decimal = "comma";
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--what" || a == "--out" || a == "--decimal") {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "nivora-cli export: %s needs a value\n", a.c_str());
                return Usage();
            }
            (a == "--what" ? what : a == "--out" ? out : decimal) = args[++i];
        } else if (a == "--summary") {
            std::fprintf(stderr, "nivora-cli export: unknown option %s\n", a.c_str());
            return Usage();
        } else {
            rest.push_back(a);
        }
    }
    CliOptions options;
    if (!ParseOptions("export", rest, false, options)) return Usage();
    if (what != "exceedances" && what != "sections" && what != "points") {
        std::fprintf(stderr, "nivora-cli export: --what takes exceedances, sections or points\n");
        return Usage();
    }
    if (decimal != "comma" && decimal != "point") {
        std::fprintf(stderr, "nivora-cli export: --decimal takes comma or point\n");
        return Usage();
    }

    CliSession session(options);
    if (int rc = session.Open(); rc != 0) return rc;
    CNivoraDoc& doc = *session.doc;
    const CAuswertungsCsv csv(decimal == "comma" ? CAuswertungsCsv::Art::Semikolon : CAuswertungsCsv::Art::Komma);
    std::string text;
    if (what == "points") {
        text = csv.Points(doc.messfahrt);
    } else {
        if (doc.ueberschreitungen.SortNeeded()) doc.ueberschreitungen.SortExceedances();
        doc.auswertungsDruck.BuildPages(doc.ueberschreitungen.EvaluationLines());
        text = what == "exceedances" ? csv.Exceedances(doc.auswertungsDruck, doc.ueberschreitungen)
                                     : csv.Sections(doc.auswertungsDruck, doc.ueberschreitungen);
    }

    if (out.empty() || platform::IsStandardOutput(out)) {
        const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
        if (!ok) std::fprintf(stderr, "nivora-cli export: stdout: %s\n", std::strerror(errno));
        return ok ? 0 : 1;
    }
    std::string error;
    if (!WriteFile(out, text, doc.geleseneDateien, error)) {
        std::fprintf(stderr, "nivora-cli export: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "wrote %s\n", out.c_str());
    // A large run takes longer to free than to write; the process ends anyway.
#if !defined(__SANITIZE_ADDRESS__)
    std::fflush(stderr);
    std::_Exit(0);
#endif
    return 0;
}

}  // namespace cli
