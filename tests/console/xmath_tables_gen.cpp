// Writes console/math/xmath_tables.cpp to standard output:
//   xmath_tables_gen > console/math/xmath_tables.cpp
#include <cinttypes>
#include <cstdio>

#include "xmath_tables.h"
#include "xmath_tables_mpfr.h"

namespace {

void WriteTable(const char* name, const char* size, TableConstant which, int count)
{
    std::printf("\nconst std::uint64_t %s[%s] = {", name, size);
    std::vector<std::uint64_t> words = ConstantWords(which, count);
    for (int i = 0; i < count; ++i)
        std::printf("%s0x%016" PRIX64 ",", i % 4 == 0 ? "\n    " : " ", words[static_cast<std::size_t>(i)]);
    std::printf("\n};\n");
}

}  // namespace

int main()
{
    std::printf("// Written by tests/console/xmath_tables_gen.cpp; do not edit.\n");
    std::printf("#include \"xmath_tables.h\"\n");
    // Four words a row, as written, not as the formatter would pack them.
    std::printf("\n// clang-format off\n");
    WriteTable("kTwoOverPi", "kTwoOverPiWords", TableConstant::kTwoOverPi, kTwoOverPiWords);
    WriteTable("kPiOverFour", "kConstantWords", TableConstant::kPiOverFour, kConstantWords);
    WriteTable("kLn2", "kConstantWords", TableConstant::kLn2, kConstantWords);
    return 0;
}
