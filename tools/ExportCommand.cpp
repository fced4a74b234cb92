#include "tools/ExportCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

#include "evaluation/AuswertungsCsv.h"
#include "platform/WriteReplacing.h"
#include "print/DruckAuftrag.h"
#include "tools/CliMessages.h"
#include "tools/CliSession.h"

namespace cli {

int RunExport(int, char**, const CliOptions& options)
{
    const std::string& what = options.what;
    const std::string& out = options.out;
    CliSession session(options);
    if (int rc = session.Open(); rc != 0) return rc;
    CNivoraDoc& doc = *session.doc;
    const CAuswertungsCsv csv(options.decimal == "comma" ? CAuswertungsCsv::Art::Semikolon : CAuswertungsCsv::Art::Komma);
    // Every table goes out in pieces as it is formatted: a run of millions of points, or a
    // printout of hundreds of thousands of sections, is never held as text.
    const auto produce = [&](const std::function<bool(std::string_view)>& write) {
        if (what == "points") return csv.WritePoints(doc.messfahrt, write);
        CDruckAuftrag(doc, session.kontext, CDruckAuftrag::Art::Auswertung).Prepare();
        return what == "exceedances" ? csv.WriteExceedances(doc.auswertungsDruck, doc.ueberschreitungen, write)
                                     : csv.WriteSections(doc.auswertungsDruck, doc.ueberschreitungen, write);
    };

    if (out.empty() || platform::IsStandardOutput(out)) {
        const bool ok = produce([](std::string_view piece) {
                            return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
                        }) &&
                        std::fflush(stdout) == 0;
        if (!ok) PrintError(StdoutFault(errno));
        return ok ? 0 : 1;
    }
    // An output that is one of the files read is refused; the rest is the checked replacing write.
    if (doc.geleseneDateien.Contains(out)) {
        PrintError(out + " is one of the files read and is not replaced");
        return 1;
    }
    platform::ReplacingFile file;
    const bool ok = file.Open(out) &&
                    produce([&](std::string_view piece) { return file.Write(piece.data(), piece.size()); }) &&
                    file.Commit();
    if (!ok) {
        PrintError("cannot write " + out + ": " + file.Reason());
        file.Cancel();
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
