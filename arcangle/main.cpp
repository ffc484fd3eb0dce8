// arcangle: the angle inscribed in a circle of radius r that rests on an arc of length l.
#include "dialogue.h"
#include "double_store.h"

// Prints the task and its data, divides the arc length by the diameter, and shows the resulting
// angle twice, after the formula and in the answer.
constexpr auto kTask = Ansi("Задача: расчитать, чему равен вписанный в окружность угол, который опирается "
                            "на дугу l=10, если радиус круга r=5.");
constexpr auto kGiven = Ansi("Дано:");
constexpr auto kData = Ansi("l=10; r=5");
constexpr auto kSolution = Ansi("Решение:");
constexpr auto kFormula = Ansi("l/(r*2)=");
constexpr auto kUnit = Ansi(" (рад)");
constexpr auto kAnswer = Ansi("Ответ: угол равен ");
constexpr auto kUnitEnd = Ansi(" (рад).");

constexpr double l = 10;
constexpr double r = 5;

double angle;

int main()
{
    SayLine(kTask);
    SayLine(kGiven);
    SayLine(kData);
    // The quotient is formed in Extended and rounded to double once, by the store: 10 / (5 * 2) =
    // 1.
    angle = StoreDouble(Extended(l) / (Extended(r) * 2));
    SayLine(kSolution);
    SayLine(kFormula);
    WriteReal(angle, 2, 0);
    FlushOutput();
    CheckIO();
    SayLine(kUnit);
    // Ask writes no line end, so the number and its unit follow on the same line.
    Ask(kAnswer);
    WriteReal(angle, 2, 0);
    FlushOutput();
    CheckIO();
    SayLine(kUnitEnd);

    SkipLine();
    CheckIO();
}
