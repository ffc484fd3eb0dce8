#include "inputs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace crossbuild {
namespace {

// splitmix64: small, fixed, and the same everywhere.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // Uniform over lo..hi, both included.
    long Between(long lo, long hi)
    {
        return lo + static_cast<long>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }

    std::string Digits(int count)
    {
        std::string digits;
        for (int i = 0; i < count; ++i)
            digits += static_cast<char>('0' + Between(0, 9));
        return digits;
    }

private:
    std::uint64_t state_;
};

// A decimal number with a whole part from lo to hi - 1 and 1 to `most`
// decimals, as a person would type it.
std::string Decimal(Draw& draw, long lo, long hi, int most)
{
    long whole = draw.Between(lo, hi - 1);
    return std::to_string(whole) + "." + draw.Digits(static_cast<int>(draw.Between(1, most)));
}

// Every digit of a double, so that the program reads exactly that double.
std::string Exact(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// branchcalc: one pass per X, each answered "Y" to go on but the last.
std::string BranchcalcInput(const std::vector<std::string>& xs)
{
    std::string input;
    for (std::size_t i = 0; i < xs.size(); ++i)
        input += xs[i] + "\n" + (i + 1 < xs.size() ? "Y\n" : "N\n");
    return input;
}

struct Point {
    std::string x, y;
};

// pointzone: every point by each of the three methods.
std::string PointzoneInput(const std::vector<Point>& points, const std::vector<std::string>& methods)
{
    std::string input;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t m = 0; m < methods.size(); ++m) {
            bool last = i + 1 == points.size() && m + 1 == methods.size();
            input += points[i].x + "\n" + points[i].y + "\n" + methods[m] + "\n" + (last ? "N\n" : "y\n");
        }
    }
    return input;
}

// Values of X for branchcalc: most between 20 and 90, where every digit of
// the double shows, and the rest over the domain, its edges and branches.
std::vector<std::string> BranchcalcValues(int scale)
{
    Draw draw(20);
    std::vector<std::string> xs;
    for (int i = 0; i < 3200 * scale; ++i)
        xs.push_back(Decimal(draw, 20, 90, 7));
    for (int i = 0; i < 500 * scale; ++i)
        xs.push_back((draw.Between(0, 1) ? "-" : "") + Decimal(draw, 0, 5, 7));
    for (int i = 0; i < 400 * scale; ++i)
        xs.push_back(Decimal(draw, 5, 20, 9));
    // Up to where Y still fits a double (about 716.3), in the floating form
    // from where Y passes 2^120.
    for (int i = 0; i < 400 * scale; ++i)
        xs.push_back(Decimal(draw, 90, 716, 6));
    for (const char* edge :
         {"2",         "9",         "-5",        "-7",        "5",         "7",          "4.9999999",
          "7.0000001", "1.9999999", "2.0000001", "8.9999999", "9.0000001", "-4.9999999", "-4.9",
          "0",         "-0",        "1",         "3",         "100",       "716"})
        xs.push_back(edge);
    // Doubles next to the branch borders, every digit written.
    for (double border : {5.0, 7.0, 2.0, 9.0, -5.0, 20.0, 90.0}) {
        double below = border, above = border;
        for (int step = 0; step < 3; ++step) {
            below = std::nextafter(below, -1e9);
            above = std::nextafter(above, 1e9);
            xs.push_back(Exact(below));
            xs.push_back(Exact(above));
        }
    }
    return xs;
}

// Tokens of every shape the reader takes, and many spellings of the same
// values; all of them in branchcalc's domain, read as X.
std::vector<std::string> ValidTokens(int scale)
{
    Draw draw(12);
    std::vector<std::string> tokens = {
        "12.5",
        "+12.5",
        ".5",
        "5.",
        "1e3",
        "1E+3",
        "-2.5e-1",
        ".",
        "E5",
        "e-7",
        "+.",
        "-.e3",
        "0.",
        ".0",
        "000000000000000000000000000000000000000000000000000000000000003",
        "1e-400",
        "1e-4950",
        "1e-5000",
        "-1e-5000",
        "1e-99999999",
        "4.9e-324",
        "2.2250738585072014e-308",
        "1e-310",
        "-1e-320",
        "0.0000000000000000000000000000000000000000000000000000000000000001",
        "1234567890123456789012345678901234567890123456789012345678901234567890",
        "25e-1",
        "2500000000000000000e-18",
        "0.0000000000000000025e18",
        "250000000000000000000000000000e-29",
        "+0025.000e-0001",
        "3.00000000000000000001",
        "3.0000000000000000000000000000000000001",
        "19.999999999999999999",
        "89.9999999999999999999999",
        "715.99999999999999999999",
        "7.00000000000000000000000001e0",
        "70000000000000000000000000001e-28",
        "4.99999999999999999999999999",
        "1.7e2",
        "1.7E+0002",
        "17e+1",
        "0.17e+03",
        "1700000e-4",
    };
    // Values between 20 and 90 spelled with the point moved into the
    // exponent, both ways, and with leading and trailing zeros.
    for (int i = 0; i < 300 * scale; ++i) {
        std::string digits = std::to_string(draw.Between(20, 89)) +
                             draw.Digits(static_cast<int>(draw.Between(1, 17)));
        long shift = draw.Between(0, 12);
        // digits / 10^(digits - 2): the value has two places before the point.
        long exponent = 2 - static_cast<long>(digits.size());
        std::string zeros(static_cast<std::size_t>(shift), '0');
        switch (i % 4) {
        case 0:
            tokens.push_back(digits + "e" + std::to_string(exponent));
            break;
        case 1:
            tokens.push_back("0." + zeros + digits + "E+" +
                             std::to_string(exponent + shift + static_cast<long>(digits.size())));
            break;
        case 2:
            tokens.push_back(digits + zeros + "e" + std::to_string(exponent - shift));
            break;
        default:
            tokens.push_back("+" + digits.substr(0, 2) + "." + digits.substr(2) + "e0");
            break;
        }
    }
    return tokens;
}

// Each ends its run: an invalid token (I/O result 106) or a value beyond
// the double range (the overflow report), or what the reader makes of an
// exponent beyond any value.
std::vector<std::string> EndingTokens()
{
    return {"1,5",
            "abc",
            "+",
            "-",
            "1e",
            "1e+",
            "1.5.3",
            "0x10",
            "INF",
            "NAN",
            "1e5x",
            "--1",
            "+-1",
            "1..",
            "1e3.5",
            "$10",
            "\x01",
            "1e400",
            "-1e400",
            "1.8e308",
            "1e4932",
            "1e4933",
            "1e5000",
            "1e5120",
            "1e-5120",
            "1e99999999999",
            "1e-99999999999",
            "999999999999999999999e4913",
            "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497791e-1",
            "17976931348623158e292",
            "1797693134862315807e289"};
}

std::vector<Point> PointzonePoints(int scale)
{
    Draw draw(31);
    std::vector<Point> points;
    // Next to the parabola: Y = 3 - X^2 as a double, and its neighbours.
    for (int i = 0; i < 600 * scale; ++i) {
        std::string x = (draw.Between(0, 1) ? "-" : "") + Decimal(draw, 0, 3, 6);
        double parabola = 3 - std::stod(x) * std::stod(x);
        double y = parabola;
        long steps = draw.Between(-3, 3);
        for (long s = 0; s < (steps < 0 ? -steps : steps); ++s)
            y = std::nextafter(y, steps < 0 ? -1e9 : 1e9);
        points.push_back({x, Exact(y)});
    }
    // On the line Y = X and beside it, and on Y = 0 and beside it.
    for (int i = 0; i < 300 * scale; ++i) {
        std::string x = (draw.Between(0, 2) == 0 ? "-" : "") + Decimal(draw, 0, 3, 7);
        double v = std::stod(x);
        points.push_back({x, x});
        points.push_back({x, Exact(std::nextafter(v, 1e9))});
        points.push_back({x, Exact(std::nextafter(v, -1e9))});
    }
    for (int i = 0; i < 200 * scale; ++i) {
        std::string x = (draw.Between(0, 1) ? "-" : "") + Decimal(draw, 0, 3, 7);
        for (const char* y : {"0", "-0", "4.9e-324", "-4.9e-324"})
            points.push_back({x, y});
    }
    // The corners: the origin, the roots of the parabola, where Y = X meets it.
    for (double corner :
         {0.0, std::sqrt(3.0), -std::sqrt(3.0), (std::sqrt(13.0) - 1) / 2, -(std::sqrt(13.0) + 1) / 2}) {
        double x = corner;
        for (int s = 0; s < 3; ++s, x = std::nextafter(x, 1e9)) {
            for (double y : {0.0, x, 3 - x * x})
                points.push_back({Exact(x), Exact(y)});
        }
    }
    // Far away, and exactly on the parabola where the decimal is exact.
    for (const char* far : {"1e300", "-1e300", "1e-300", "1.5", "-1.5", "0.5", "-0.5", "1.75", "-1.75"})
        points.push_back({far, far});
    points.push_back({"1.5", "0.75"});
    points.push_back({"-1.5", "0.75"});
    points.push_back({"0.5", "2.75"});
    points.push_back({"-0.5", "2.75"});
    return points;
}

void AddRuns(std::vector<Run>& runs, const std::string& stem, const std::string& program,
             const std::vector<std::string>& xs, std::size_t perRun)
{
    for (std::size_t at = 0, part = 0; at < xs.size(); at += perRun, ++part) {
        std::vector<std::string> batch(xs.begin() + static_cast<long>(at),
                                       xs.begin() + static_cast<long>(std::min(at + perRun, xs.size())));
        runs.push_back({stem + "_" + std::to_string(part), program, BranchcalcInput(batch), batch.size()});
    }
}

}  // namespace

std::vector<Run> MakeRuns(int scale)
{
    std::vector<Run> runs;
    AddRuns(runs, "branchcalc_values", "branchcalc", BranchcalcValues(scale), 250);
    AddRuns(runs, "branchcalc_tokens", "branchcalc", ValidTokens(scale), 200);
    std::size_t ending = 0;
    for (const std::string& token : EndingTokens())
        runs.push_back({"branchcalc_ending_" + std::to_string(ending++), "branchcalc", token + "\nY\n3\nN\n", 1});
    // The same tokens at pointzone's Y prompt.
    ending = 0;
    for (const std::string& token : EndingTokens())
        runs.push_back({"pointzone_ending_" + std::to_string(ending++), "pointzone", "1\n" + token + "\n1\nN\n", 1});

    const std::vector<Point> points = PointzonePoints(scale);
    const std::size_t perRun = 150;
    for (std::size_t at = 0, part = 0; at < points.size(); at += perRun, ++part) {
        std::vector<Point> batch(points.begin() + static_cast<long>(at),
                                 points.begin() + static_cast<long>(std::min(at + perRun, points.size())));
        runs.push_back({"pointzone_points_" + std::to_string(part), "pointzone",
                        PointzoneInput(batch, {"1", "2", "3"}), batch.size() * 3});
    }
    runs.push_back(
        {"pointzone_methods", "pointzone",
         PointzoneInput({{"1", "1"}}, {"0", "4", "-1", "$3", "x2", "0X1", "+2", "-2147483648", "2147483647"}), 9});
    for (const char* method : {"1.0", "2147483648", "3a", "$", "1e0"})
        runs.push_back({std::string("pointzone_method_") + std::to_string(runs.size()), "pointzone",
                        std::string("1\n1\n") + method + "\nN\n", 1});

    // The screens, and their end by end of input.
    for (const char* program : {"tabulate", "arcangle"}) {
        runs.push_back({std::string(program) + "_screen", program, "\n", 1});
        runs.push_back({std::string(program) + "_end_of_input", program, "", 1});
    }

    // arraysort: the counts it refuses and its errors, compared whole; and
    // counts it takes, whose values are random.
    std::size_t count = 0;
    for (const char* input : {"0\n-3\n", "", "\x1A", "abc\n", "1.0\n", "536870912\n", "2147483647\n", "$7FFFFFFF\n",
                              "$20000000\n", "-2147483648\n", "2147483648\n", "0x20000000\n", "\n\n0\n"})
        runs.push_back({"arraysort_count_" + std::to_string(count++), "arraysort", input, 1});
    for (const char* input : {"1\n\n", "2\n\n", "3\n\n", "7 9\n\n", "\n 6\n\n", "1000\n\n", "5\n"}) {
        Run run{"arraysort_count_" + std::to_string(count++), "arraysort", input, 1};
        run.randomValues = true;
        runs.push_back(run);
    }

    // Every program writing to a full device and to a pipe that nobody
    // reads: the failed write ends it through its report.
    const std::pair<const char*, const char*> dialogues[] = {{"branchcalc", "3\nY\n4\nN\n"},
                                                             {"pointzone", "1\n1\n1\nN\n"},
                                                             {"tabulate", "\n"},
                                                             {"arcangle", "\n"},
                                                             {"arraysort", "3\n\n"}};
    for (const auto& [program, input] : dialogues) {
        Run full{std::string(program) + "_full_device", program, input, 1};
        full.sink = harness::StdoutSink::File;
        full.sinkPath = "/dev/full";
        runs.push_back(full);
        Run closed{std::string(program) + "_closed_pipe", program, input, 1};
        closed.sink = harness::StdoutSink::PipeWithoutReader;
        closed.systemError = true;
        runs.push_back(closed);
    }
    return runs;
}

}  // namespace crossbuild
