// arraysort: a random array, then each parity class of positions sorted on
// its own positions, the class of the last one descending.
#include <cstdint>
#include <limits>
#include <vector>

#include "dialogue.h"
#include "memory_check.h"
#include "parity_sort.h"
#include "random.h"

constexpr auto kCountPrompt = Ansi("Введите количество элементов");
constexpr auto kHeading = Ansi("Массив A:");

using TDar = std::vector<std::int32_t>;

// The array's size in bytes must fit a signed 32-bit count.
constexpr std::int32_t kLongestArray = std::numeric_limits<std::int32_t>::max() / 4;

TDar A;
std::int32_t n, i;

// Either failure is charged to the caller.
REPORTS_CALLER void SetLength(TDar& array, std::int32_t length)
{
    if (length > kLongestArray)
        RunError(Failure::RangeError, 0, OS_CALLER_SITE());
    std::size_t count = static_cast<std::size_t>(length);
    EnsureMemory(count * sizeof(std::int32_t), OS_CALLER_SITE());
    array.resize(count);
}

void PrintA()
{
    SayLine(kHeading);
    for (i = 0; i < n; ++i) {
        WriteInteger(A[i]);
        WriteChar(' ');
        FlushOutput();
        CheckIO();
    }
}

int main()
{
    do {
        SayLine(kCountPrompt);
        n = ReadInteger();
        SkipLine();
        CheckIO();
        // Once the input has ended no count can come, and asking again
        // would never stop.
        if (n <= 0 && NumberMetEnd()) {
            SetReadBeyondEnd();
            CheckIO();
        }
    } while (n <= 0);

    SetLength(A, n);
    Randomize();
    for (i = 0; i < n; ++i)
        A[i] = static_cast<std::int32_t>(Random(1000));

    PrintA();
    WriteNewLine();
    CheckIO();

    // The same result as the two bubble passes over the classes, which would
    // take hours for a million values.
    SortParityClasses(A);

    PrintA();
    SkipLine();
    CheckIO();
}
