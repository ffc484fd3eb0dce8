#include "onverter.h"

std::string ToConsoleText(std::string text)
{
    for (char& c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0xC0 && b <= 0xEF)
            b = static_cast<unsigned char>(b - 64);
        // A byte moved above lies in 80..AF, so this test never moves it twice.
        if (b >= 0xF0)
            b = static_cast<unsigned char>(b - 16);
        c = static_cast<char>(b);
    }
    return text;
}
