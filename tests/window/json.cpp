/*
 * Turns JSON text into a tree of Json values by recursive descent and looks members up in it.
 * ParseJson sets a Reader over the text; Value chooses by the first character, and calls itself
 * through Elements for what stands inside brackets. The functions of Reader share `pos`, the next
 * unread byte, which moves only forward, and a failure throws with that position. A tree comes
 * back only when nothing but blanks follows the first value.
 */
#include "json.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cp866.h"

namespace {

struct Reader {
    std::string_view in;
    std::size_t pos = 0;

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error("JSON at byte " + std::to_string(pos) + ": " + what);
    }

    void SkipBlanks()
    {
        while (pos < in.size() && (in[pos] == ' ' || in[pos] == '\n' || in[pos] == '\r' || in[pos] == '\t'))
            ++pos;
    }

    char Peek()
    {
        SkipBlanks();
        if (pos == in.size())
            Fail("unexpected end");
        return in[pos];
    }

    void Expect(char c)
    {
        if (Peek() != c)
            Fail(std::string("expected ") + c);
        ++pos;
    }

    // Moves `pos` only on a match, so Value can try one word after another from the same place.
    // Near the end of the text `substr` gives a shorter view, which simply compares unequal.
    bool Word(std::string_view word)
    {
        if (in.substr(pos, word.size()) != word)
            return false;
        pos += word.size();
        return true;
    }

    unsigned Hex4()
    {
        if (pos + 4 > in.size())
            Fail("short \\u escape");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = in[pos++];
            // 16 marks a character that is no hex digit, as real digits stop at 15.
            unsigned digit = c >= '0' && c <= '9'   ? c - '0'
                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : 16;
            if (digit == 16)
                Fail("bad \\u escape");
            value = value * 16 + digit;
        }
        return value;
    }

    std::string String()
    {
        // Blanks are skipped before the opening quote only; from here the bytes are taken raw, so
        // blanks within the string are kept.
        Expect('"');
        std::string out;
        while (true) {
            if (pos == in.size())
                Fail("unfinished string");
            char c = in[pos++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos == in.size())
                Fail("unfinished escape");
            char e = in[pos++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                unsigned c1 = Hex4();
                if (c1 >= 0xD800 && c1 < 0xDC00 && Word("\\u"))
                    c1 = 0x10000 + ((c1 - 0xD800) << 10) + (Hex4() - 0xDC00);
                AppendUtf8(out, c1);
                break;
            }
            default:
                out += e;  // \" \\ \/
            }
        }
    }

    // The members of an object or the items of an array, from the opening
    // bracket at `pos` to `close`: `read` takes one at a time.
    template <typename Read>
    void Elements(char close, Read read)
    {
        ++pos;
        if (Peek() == close) {
            ++pos;
            return;
        }
        do {
            read();
        } while (Peek() == ',' && ++pos);
        Expect(close);
    }

    Json Value()
    {
        Json v;
        char c = Peek();
        if (c == '{') {
            v.kind = Json::Object;
            Elements('}', [&] {
                std::string name = String();
                Expect(':');
                // A repeated name is kept as a further member; lookups find the first.
                v.members.push_back({name, Value()});
            });
        } else if (c == '[') {
            v.kind = Json::Array;
            Elements(']', [&] { v.items.push_back(Value()); });
        } else if (c == '"') {
            v.kind = Json::String;
            v.text = String();
        } else if (Word("true")) {
            v.kind = Json::Bool;
            v.boolean = true;
        } else if (Word("false")) {
            v.kind = Json::Bool;
        } else if (Word("null")) {
            v.kind = Json::Null;
        } else {
            v.kind = Json::Number;
            bool negative = c == '-';
            pos += negative ? 1 : 0;
            std::size_t first = pos;
            while (pos < in.size() && in[pos] >= '0' && in[pos] <= '9')
                v.number = v.number * 10 + (in[pos++] - '0');
            // No digit means no value at all, be it a lone "-" or an unknown word. In "1.5" the
            // number ends at the point, which the caller then rejects.
            if (pos == first)
                Fail("not a value");
            v.number = negative ? -v.number : v.number;
        }
        return v;
    }
};

// Stands in for every missing member. It has no members itself, so lookups can be chained through
// a missing name.
const Json kNull;

}  // namespace

// The reference points into this value, or to kNull, and must not outlive the value it came from.
const Json& Json::operator[](std::string_view name) const
{
    for (const Member& member : members) {
        if (member.name == name)
            return member.value;
    }
    return kNull;
}

// Tells a missing name from one whose value is null, which operator[] does not.
bool Json::Has(std::string_view name) const
{
    for (const Member& member : members) {
        if (member.name == name)
            return true;
    }
    return false;
}

Json ParseJson(std::string_view text)
{
    Reader reader{text};
    Json value = reader.Value();
    reader.SkipBlanks();
    if (reader.pos != text.size())
        reader.Fail("text after the value");
    return value;
}

Json ReadJsonFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    // The temporary string lives until ParseJson returns, and the tree holds its own copies of
    // names and texts.
    return ParseJson(text.str());
}
