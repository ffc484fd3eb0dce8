// Writes console/math/xmath_tables.cpp to standard output; through a
// temporary file, so that a failed run leaves the committed table as it is:
//   xmath_tables_gen > /tmp/xmath_tables.cpp && mv /tmp/xmath_tables.cpp console/math/xmath_tables.cpp
#include <cinttypes>
#include <cstdio>

#include "xmath_tables.h"
#include "xmath_tables_mpfr.h"

namespace {

void WriteWords(std::FILE* out, const char* name, const char* size, const std::vector<std::uint64_t>& words)
{
    std::fprintf(out, "\nconst std::uint64_t %s[%s] = {", name, size);
    for (std::size_t i = 0; i < words.size(); ++i)
        std::fprintf(out, "%s0x%016" PRIX64 ",", i % 4 == 0 ? "\n    " : " ", words[i]);
    std::fprintf(out, "\n};\n");
}

// Two entries a row, each as {high, low}.
void WriteFixed(std::FILE* out, const char* name, const char* size, FixedTable which)
{
    std::fprintf(out, "\nconst std::uint64_t %s[%s][2] = {", name, size);
    const std::vector<FixedEntry> entries = FixedTableEntries(which);
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::fprintf(out, "%s{0x%016" PRIX64 ", 0x%016" PRIX64 "},", i % 2 == 0 ? "\n    " : " ", entries[i][0],
                     entries[i][1]);
    std::fprintf(out, "\n};\n");
}

void WriteTables(std::FILE* out)
{
    std::fprintf(out, "// Written by tools/xmath_tables_gen.cpp; do not edit.\n");
    std::fprintf(out, "#include \"xmath_tables.h\"\n");
    // Four words a row, as written, not as the formatter would pack them.
    std::fprintf(out, "\n// clang-format off\n");
    WriteWords(out, "kTwoOverPi", "kTwoOverPiWords", ConstantWords(TableConstant::kTwoOverPi, kTwoOverPiWords));
    WriteWords(out, "kPiOverFour", "kConstantWords", ConstantWords(TableConstant::kPiOverFour, kConstantWords));
    WriteWords(out, "kLn2", "kConstantWords", ConstantWords(TableConstant::kLn2, kConstantWords));
    WriteWords(out, "kLn2OverExpSteps", "3", CutWords(TableConstant::kLn2, 188 - kExpStepBits));
    WriteWords(out, "kLn2Cut", "3", CutWords(TableConstant::kLn2, 188 - kLnSumShift));
    WriteWords(out, "kHalfPiCut", "3", CutWords(TableConstant::kPiOverFour, 188 + 1));
    std::fprintf(out, "\nconst std::uint64_t kExpStepsOverLn2 = 0x%016" PRIX64 ";\n", ExpStepsOverLn2Word());
    WriteFixed(out, "kExpPowers", "kExpPowerCount", FixedTable::kExpPowers);
    WriteFixed(out, "kExpFinePowers", "kExpPowerCount", FixedTable::kExpFinePowers);
    WriteFixed(out, "kExpFinestPowers", "kExpPowerCount", FixedTable::kExpFinestPowers);
    WriteFixed(out, "kExpSeries", "kExpSeriesCount", FixedTable::kExpSeries);
    WriteFixed(out, "kSinSeries", "kSinSeriesCount", FixedTable::kSinSeries);
    WriteFixed(out, "kCosSeries", "kCosSeriesCount", FixedTable::kCosSeries);
    WriteFixed(out, "kLnSeries", "kLnSeriesCount", FixedTable::kLnSeries);
    std::vector<std::uint64_t> inverses;
    for (int j = kLnFirstPoint; j < kLnFirstPoint + kLnPointCount; ++j)
        inverses.push_back(LnInverseOf(j));
    WriteWords(out, "kLnInverse", "kLnPointCount", inverses);
    WriteFixed(out, "kLnOfInverse", "kLnPointCount", FixedTable::kLnOfInverse);
    WriteFixed(out, "kLnOfSecond", "2 * kLnSecondReach + 1", FixedTable::kLnOfSecond);
    WriteFixed(out, "kLnOfThird", "2 * kLnThirdReach + 1", FixedTable::kLnOfThird);
    WriteFixed(out, "kLnShortSeries", "kLnShortSeriesCount", FixedTable::kLnShortSeries);
    std::fprintf(out, "\nconst std::uint64_t kSlowLnOfInverse[kSlowLnPointCount][kSlowLnWords] = {");
    for (int j = kSlowLnFirstPoint; j < kSlowLnFirstPoint + kSlowLnPointCount; ++j) {
        const std::vector<std::uint64_t> words = SlowLnOfInverseWords(j);
        for (std::size_t i = 0; i < words.size(); ++i)
            std::fprintf(out, "%s0x%016" PRIX64, i == 0 ? "\n    {" : i % 4 == 0 ? ",\n     " : ", ", words[i]);
        std::fprintf(out, "},");
    }
    std::fprintf(out, "\n};\n");
}

}  // namespace

// A failed write fails the run, and so the move after it.
int main()
{
    WriteTables(stdout);
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
