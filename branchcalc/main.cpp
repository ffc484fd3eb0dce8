// branchcalc: a piecewise function of X, its branch and Y = (e^X + sin(F*X)) / (X - 2).
#include "dialogue.h"
#include "double_store.h"
#include "xmath.h"

// Each round reads X, turns away values outside the domain, otherwise chooses F by the interval X
// lies in and prints the branch and Y. X, F and Y are rounded to double when stored, while the
// arithmetic between the stores runs in Extended.
constexpr auto kTitle = Ansi("   |               ЛАБОРАТОРНАЯ  N 3 (2)                   |");
constexpr auto kXPrompt = Ansi("Введите X = ");
constexpr auto kFirstBranch = Ansi("Первая ветвь.");
constexpr auto kSecondBranch = Ansi("Вторая ветвь.");
constexpr auto kThirdBranch = Ansi("Третья ветвь.");
constexpr auto kResultLabel = Ansi("Y = ");
constexpr auto kOutsideDomain = Ansi("X не входит в область определения функции.");

// The extended value nearest to 2.1, not the double: 1.05 * 2^1, whose
// 64-bit significand 0x8666666666666666 drops a fraction of 0.4.
constexpr Extended kDivisor = Extended::Bits(false, Extended::kBias + 1, 0x8666666666666666);

double X, F, Y;
std::string answer;

int main()
{
    WriteBanner(kTitle);
    WriteNewLine();
    CheckIO();
    answer = "Y";

    // Only exactly "Y" or "y" goes on; an empty answer, as at the end of input, stops the loop.
    while (answer == "Y" || answer == "y") {
        WriteNewLine();
        CheckIO();
        Ask(kXPrompt);
        X = StoreDouble(ReadReal());
        SkipLine();
        CheckIO();

        // Must come before the formulas: 2 would zero the divisor X - 2, and 9 the divisor X - 9
        // of the third branch.
        if (X == 9 || X == 2 || X <= -5) {
            SayLine(kOutsideDomain);
        } else {
            if (X < 5) {
                F = StoreDouble(Abs(7 * Extended(X) + 3));
                SayLine(kFirstBranch);
            } else if (X > 7) {
                F = StoreDouble(2 * Extended(X) / (Extended(X) - 9));
                SayLine(kThirdBranch);
            } else {
                // Both ends, 5 and 7, belong here.
                F = StoreDouble((Cos(Extended(X) + 1) + 3) / kDivisor);
                SayLine(kSecondBranch);
            }
            Y = StoreDouble((Exp(X) + Sin(Extended(F) * X)) / (Extended(X) - 2));
            WriteText(kResultLabel);
            WriteReal(Y, 5, 7);
            WriteNewLine();
            CheckIO();
            WriteNewLine();
            CheckIO();
        }

        answer = AskToContinue();
    }
}
