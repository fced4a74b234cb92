#include "tools/InspectCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "measurement/MessFahrtDaten.h"
#include "tools/CliPrompts.h"
#include "tools/Json.h"
#include "tools/RunJson.h"

namespace cli {

int RunInspect(const std::vector<std::string>& args)
{
    std::string file;
    RunJsonOptions options;
    for (const std::string& a : args) {
        if (a == "--summary") {
            options.summary = true;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "nivora-cli inspect: unknown option %s\n", a.c_str());
            return 2;
        } else if (file.empty()) {
            file = a;
        } else {
            std::fprintf(stderr, "nivora-cli inspect: only one FILE\n");
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: nivora-cli inspect FILE [--summary]\n");
        return 2;
    }

    std::error_code ec;
    std::ifstream in;
    if (!std::filesystem::is_directory(file, ec)) in.open(file, std::ios::binary);
    if (!in.is_open()) {
        std::fprintf(stderr, "nivora-cli: cannot open %s\n", file.c_str());
        return 1;
    }
    CliPrompts prompts;
    CMessFahrtDaten run(&prompts);
    if (!run.ReadFromArchive(in, file)) {
        prompts.Message(platform::MessageKind::Error, "Unerwartetes Dateiformat.");
        return 1;
    }
    run.RangeToWholeRun();

    JsonWriter json(stdout);
    json.BeginObject();
    json.Key("messfahrt");
    WriteRun(json, run, options);
    json.Key("meldungen");
    prompts.WriteJson(json);
    json.EndObject();
    json.EndDocument();
    return 0;
}

}  // namespace cli
