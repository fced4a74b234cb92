#include "tools/ExportCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "evaluation/AuswertungsCsv.h"
#include "platform/WriteReplacing.h"
#include "print/DruckAuftrag.h"
#include "tools/CliMessages.h"
#include "tools/CliSession.h"

namespace cli {

namespace {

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

int RunExport(int, char**, const CliOptions& options)
{
    const std::string& what = options.what;
    const std::string& out = options.out;
    CliSession session(options);
    if (int rc = session.Open(); rc != 0) return rc;
    CNivoraDoc& doc = *session.doc;
    const CAuswertungsCsv csv(options.decimal == "comma" ? CAuswertungsCsv::Art::Semikolon : CAuswertungsCsv::Art::Komma);
    std::string text;
    if (what == "points") {
        text = csv.Points(doc.messfahrt);
    } else {
        CDruckAuftrag(doc, session.kontext, CDruckAuftrag::Art::Auswertung).Prepare();
        text = what == "exceedances" ? csv.Exceedances(doc.auswertungsDruck, doc.ueberschreitungen)
                                     : csv.Sections(doc.auswertungsDruck, doc.ueberschreitungen);
    }

    if (out.empty() || platform::IsStandardOutput(out)) {
        const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
        if (!ok) PrintError(StdoutFault(errno));
        return ok ? 0 : 1;
    }
    std::string error;
    if (!WriteFile(out, text, doc.geleseneDateien, error)) {
        PrintError(error);
        return 1;
    }
    PrintNote("wrote " + out);
    // A large run takes longer to free than to write; the process ends anyway.
#if !defined(__SANITIZE_ADDRESS__)
    std::fflush(stderr);
    std::_Exit(0);
#endif
    return 0;
}

}  // namespace cli
