#include "tools/InspectCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "tools/CliMessages.h"
#include "tools/CliSession.h"
#include "tools/DocJson.h"
#include "tools/Json.h"
#include "tools/Summary.h"

namespace cli {

int RunInspect(int, char**, const CliOptions& options)
{
    CliSession session(options);
    session.zeilenBehalten = !options.summary;   // the full output writes them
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
    const bool ok = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!ok) {
        PrintError(StdoutFault(errno));
        return 1;
    }
    // A run of a million points takes longer to free than to print; the process ends anyway.
    // Sanitizer builds free it, so that leak checks see a clean exit.
#if !defined(__SANITIZE_ADDRESS__)
    std::fflush(stderr);
    std::_Exit(0);
#endif
    return 0;
}

}  // namespace cli
