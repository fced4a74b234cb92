#include "tools/InspectCommand.h"

#include <cstdio>
#include <cstdlib>

#include "tools/CliSession.h"
#include "tools/DocJson.h"
#include "tools/Json.h"
#include "tools/Summary.h"

namespace cli {

int RunInspect(const std::vector<std::string>& args)
{
    CliOptions options;
    if (!ParseOptions("inspect", args, false, options)) {
        std::fprintf(stderr,
                     "usage: nivora-cli inspect FILE [--summary] [--kilometrage \"START;DIR\"] [--mirror]\n"
                     "                  [--settings FILE.ini] [--lang FILE] [--date DD.MM.YYYY] [--strips 2|3]\n"
                     "                  [--grid2m] [--printable LEFT,TOP,RIGHT,BOTTOM]\n");
        return 2;
    }
    CliSession session(options);
    if (int rc = session.Open(); rc != 0) return rc;

    JsonWriter json(stdout);
    json.BeginObject();
    DocJsonOptions docOptions;
    docOptions.summary = options.summary;
    WriteDocumentMembers(json, *session.doc, docOptions);
    WriteDerivedMembers(json, session);
    json.Key("meldungen");
    session.prompts.WriteJson(json);
    json.EndObject();
    json.EndDocument();
    std::fflush(stdout);
    // A run of a million points takes longer to free than to print; the process ends anyway.
    // Sanitizer builds free it, so that leak checks see a clean exit.
#if !defined(__SANITIZE_ADDRESS__)
    if (std::ferror(stdout) == 0) std::_Exit(0);
#endif
    return std::ferror(stdout) ? 1 : 0;
}

}  // namespace cli
