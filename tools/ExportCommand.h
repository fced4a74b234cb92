#pragma once
// nivora-cli export FILE --what exceedances|sections|points [--out FILE.csv] [--decimal comma|point]
// The evaluation's numbers, or the measured points of the selected range, as CSV for a
// spreadsheet (UTF-8 with byte-order mark). Without --out the CSV goes to stdout.

namespace cli {

struct CliOptions;

int RunExport(int argc, char** argv, const CliOptions& options);

}  // namespace cli
