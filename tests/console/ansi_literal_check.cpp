// Compiled, not run, by the ansi.literal_* tests: a literal that Ansi cannot
// hold in Windows-1251 must stop the build, exceptions or not. LABS_LITERAL
// picks the literal: 0 a good one, 1 a letter outside the repertoire, 2 a
// byte that is not UTF-8.
#include "ansi.h"

#if LABS_LITERAL == 0
constexpr auto kLiteral = Ansi("Введите X = ");
#elif LABS_LITERAL == 1
constexpr auto kLiteral = Ansi("Ї");
#else
constexpr auto kLiteral = Ansi("\xFF");
#endif

int main()
{
    return static_cast<int>(kLiteral.size);
}
