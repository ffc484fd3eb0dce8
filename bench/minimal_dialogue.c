/* The yardstick of the start-up benchmark: a static C program that reads a
   line and writes one, as little as a dialogue can do. */
#include <unistd.h>

int main(void)
{
    static const char answer[] = "Y = 20.3393603\r\n";
    char line[128];
    if (read(0, line, sizeof line) < 0)
        return 1;
    return write(1, answer, sizeof answer - 1) < 0;
}
