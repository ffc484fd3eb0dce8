// The math layer gives the programs their results: tabulate and branchcalc
// themselves, run in this process, on rows that were first worked out by
// hand from their formulas.
#include <gtest/gtest.h>

#include <string>

#include "in_process.h"

namespace {

// Standard output of one whole run of `program` on `input`, which must end
// normally.
std::string Output(const char* program, const std::string& input)
{
    HostedFiles files;
    files.input = input;
    EXPECT_EQ(RunInProcess(*FindInProcessProgram(program), files), 0) << program << " on " << input;
    EXPECT_EQ(files.err, "") << program << " on " << input;
    return files.out;
}

TEST(ExtendedMath, GivesTheProgramsTheirResults)
{
    struct Row {
        const char* x;
        const char* y;
    };
    // tabulate's table is all of one run; x as it writes it.
    const std::string table = Output("tabulate", "");
    for (Row row : {Row{"0.0000000000", "1.0000000000"}, Row{"0.5000000000", "0.2962962963"},
                    Row{"1.0000000000", "0.1250000000"}, Row{"10.0000000000", "0.0007513148"}}) {
        EXPECT_NE(table.find(std::string("\r\nx=") + row.x + "      y=" + row.y + "\r\n"), std::string::npos)
            << "tabulate at " << row.x;
    }

    // branchcalc, one pass a row; x as it is typed.
    for (Row row : {Row{"0", "-0.5000000"}, Row{"1", "-2.1742607"}, Row{"-4.9", "0.0768890"},
                    Row{"3", "20.3393603"}, Row{"5", "49.4696534"}, Row{"7", "219.3086118"},
                    Row{"8", "496.7061582"}, Row{"7.5", "328.8054902"}, Row{"25.88323", "7292071222.9440250"}}) {
        const std::string out = Output("branchcalc", std::string(row.x) + "\nN\n");
        EXPECT_NE(out.find(std::string("\r\nY = ") + row.y + "\r\n"), std::string::npos)
            << "branchcalc at " << row.x << ":\n"
            << out;
    }
}

}  // namespace
