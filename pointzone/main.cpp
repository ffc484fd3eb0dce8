// pointzone: whether the point (X, Y) lies in the region drawn from the lines
// Y = X and Y = 0 and the parabola Y = 3 - X^2, by one of three methods.
#include <cstdint>

#include "dialogue.h"
#include "double_store.h"
#include "region.h"

constexpr auto kTitle = Ansi("   |               ЛАБОРАТОРНАЯ  N 3 (1)                   |");
constexpr auto kXPrompt = Ansi("   Введите координату точки по оси X: ");
constexpr auto kYPrompt = Ansi("   Введите координату точки по оси Y: ");
constexpr auto kMethodPrompt = Ansi("   Выберите способ и введите его номер :");
constexpr auto kInside = Ansi("    Точка находиться внутри области.");
constexpr auto kOutside = Ansi("    Точка находиться вне области.");
constexpr auto kFlagPrefix = Ansi("   Переменная t_v_o=");
constexpr auto kWrongMethod = Ansi("   Ошибка в выборе номера.");

double X, Y;
std::int32_t method;
bool flag;
bool t_v_o;
std::string answer;

int main()
{
    WriteBanner(kTitle);
    WriteNewLine();
    CheckIO();
    // Seeded so that the first round runs without a question.
    answer = "Y";

    // Exactly one letter goes on; a longer answer such as "Yes", or an empty one, ends the
    // program.
    while (answer == "Y" || answer == "y") {
        WriteNewLine();
        CheckIO();
        Ask(kXPrompt);
        X = StoreDouble(ReadReal());
        // Drops the rest of the line, so that typing "1 2" gives X = 1 and Y still waits for its
        // own prompt.
        SkipLine();
        // A malformed number ends the program here, before Y is asked for.
        CheckIO();
        Ask(kYPrompt);
        Y = StoreDouble(ReadReal());
        SkipLine();
        CheckIO();
        WriteNewLine();
        CheckIO();

        Ask(kMethodPrompt);
        // With no token left at the end of input this gives 0, which falls to the default branch.
        method = ReadInteger();
        SkipLine();
        CheckIO();

        switch (method) {
        case 1:
            if (InRegion(X, Y))
                SayLine(kInside);
            else
                SayLine(kOutside);
            break;
        case 2:
            flag = InRegion(X, Y);
            if (flag)
                SayLine(kInside);
            else
                SayLine(kOutside);
            break;
        case 3:
            t_v_o = InRegion(X, Y);
            // Written in pieces, since the truth value must follow the prefix on the same line;
            // the line end and the check come after both.
            WriteText(ToConsoleText(kFlagPrefix));
            WriteBoolean(t_v_o);
            WriteNewLine();
            CheckIO();
            break;
        default:
            SayLine(kWrongMethod);
        }
        WriteNewLine();
        CheckIO();

        answer = AskToContinue();
    }
}
