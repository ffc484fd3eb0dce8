// A processor fault in a program that reports by the runtime-error line
// ends it through that line with the fault's code, never by the signal.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "reports.h"

namespace {

struct Fault {
    const char* name;
    int code;
};

void PrintTo(const Fault& f, std::ostream* os)
{
    *os << f.name;
}

class ProcessorFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(ProcessorFaults, EndThroughTheRuntimeErrorLine)
{
    const Fault& fault = GetParam();
    harness::RunResult result = harness::RunProgram({FAULT_PROBE_PATH, fault.name}, "");
    ASSERT_FALSE(result.signaled) << harness::DescribeEnd(result);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, fault.code);
    // The pending bytes, then the line and nothing else.
    ASSERT_TRUE(result.out.starts_with("pending")) << result.out;
    EXPECT_TRUE(harness::IsRuntimeErrorLine(std::string_view(result.out).substr(7), fault.code)) << result.out;
    EXPECT_EQ(result.err, "");
}

// An integer division by zero traps on x86-64; aarch64 gives 0 instead.
std::vector<Fault> Faults()
{
    std::vector<Fault> faults = {{"access", 216}, {"stack", 202}};
    if (LABS_DIVISION_TRAPS)
        faults.push_back({"divide", 200});
    return faults;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProcessorFaults, ::testing::ValuesIn(Faults()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessorFaults, LeaveANormalEndAlone)
{
    harness::RunResult result = harness::RunProgram({FAULT_PROBE_PATH}, "");
    EXPECT_EQ(result.exitCode, 0) << harness::DescribeEnd(result);
    EXPECT_EQ(result.out, "pending");
}

}  // namespace
