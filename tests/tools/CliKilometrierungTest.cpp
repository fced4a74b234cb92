// The first-load answer of the command line refuses a start outside what a station holds, as
// the dialog does: a message and exit 1, never a run moved to a cut start.

#include "CliRun.h"

namespace {

using namespace clitest;

TEST(CliKilometrierung, AStartOutsideWhatAStationHoldsEndsTheOpenWithAMessage)
{
    // f3-birkenweg runs 0 ... 30.1 m.
    const std::string f3 = Quote(Example("f3-birkenweg.txt"));
    struct Fall {
        const char* start;
        int status;
    } faelle[] = {
        {"99999999999999;1", 1},
        {"-99999999999999;0", 1},
        {"214748334.7;1", 1},   // its end would lie one step beyond the highest station
        {"214748334.6;1", 0},
        {"1000;1", 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.start);
        const Result r = RunCli("inspect " + f3 + " --summary --kilometrage " + Quote(f.start));
        EXPECT_EQ(r.status, f.status) << r.err;
        if (f.status == 0) {
            EXPECT_NE(r.out.find("\"kilometrierungAngepasst\":\"" + std::to_string(static_cast<long long>(
                                     std::stod(f.start) * 10)) + ";1\""),
                      std::string::npos);
        } else {
            EXPECT_NE(r.err.find("au\xC3\x9F" "erhalb dessen, was eine Station fassen kann"), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty());
        }
    }
}

}  // namespace
