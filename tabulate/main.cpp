// tabulate: y = 1/exp(ln(1 + x)*3) on [0; 10] with the step 0.5.
#include "dialogue.h"
#include "double_store.h"
#include "xmath.h"

constexpr auto kTitle = Ansi("   |               ЛАБОРАТОРНАЯ  N 4 (1)                   |");
constexpr auto kTask = Ansi("Задача: Вычислить значение функции y=1/exp(ln(1+x)*3 на отрезке [0;10] в точках, "
                            "отстоящих друг от друга на шаг равный 0.5 ");
constexpr auto kSolution = Ansi("Решение:");
constexpr auto kXLabel = Ansi("x=");
constexpr auto kYLabel = Ansi("      y=");

double x, xNext, y;

int main()
{
    WriteBanner(kTitle);
    SayLine(kTask);
    SayLine(kSolution);
    WriteNewLine();
    CheckIO();

    xNext = 0;
    x = 0;
    // The bound is tested on the row already written, so the row for 10 is
    // still written and the table has 21 rows.
    while (x < 10) {
        x = xNext;
        y = StoreDouble(1 / Exp(Ln(1 + Extended(x)) * 3));
        xNext = StoreDouble(Extended(xNext) + 0.5);
        WriteText(kXLabel);
        WriteReal(x, 10, 10);
        WriteText(kYLabel);
        WriteReal(y, 10, 10);
        WriteNewLine();
        CheckIO();
    }

    SkipLine();
    CheckIO();
}
