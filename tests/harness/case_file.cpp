// A file of many cases (transcript.h): its sections turned into the plain
// directives of each case, which are then read as a case of its own file.
#include <algorithm>
#include <map>

#include "directives.h"

namespace harness {

namespace {

// The keys that Open takes. A file that holds none of them is read by ParseCases as a single case.
bool IsSection(const std::string& key)
{
    return key == "block" || key == "case" || key == "table" || key == "row";
}

// Case, block and column names: they make the names of tests.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Only the bar and one blank on each side are cut away, so further blanks belong to the field:
// "blanks |  b  | 4" gives "blanks", " b " and "4". The result has at least one field, which is
// why callers take front() without a check.
std::vector<std::string> SplitFields(std::string_view text)
{
    std::vector<std::string> fields;
    for (std::size_t bar; (bar = text.find(" | ")) != std::string_view::npos; text.remove_prefix(bar + 3))
        fields.emplace_back(text.substr(0, bar));
    fields.emplace_back(text);
    return fields;
}

// One section as it is gathered. Its use lines and {column} places stay unresolved until Expand.
struct Section {
    Directive head;  // its block:, case: or table: line
    std::vector<Directive> lines;
    std::vector<std::string> columns;  // of a table, "name" first
    std::vector<Directive> rows;
};

// `value` with each {column} of the table replaced by the row's field.
std::string Fill(const Directive& d, const Section& table, const std::vector<std::string>& fields)
{
    std::string filled;
    const std::string& s = d.value;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t close = s[i] == '{' ? s.find('}', i) : std::string::npos;
        // A brace that is never closed gives an empty word and so is copied as plain text.
        std::string word = close == std::string::npos ? "" : s.substr(i + 1, close - i - 1);
        // {EXE} and {ADDR} are in capitals, columns in small letters.
        if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
            // Just one character is copied, so the search goes on right behind it: in "{{x}" the
            // first brace stays and {x} is still replaced.
            filled += s[i++];
            continue;
        }
        auto column = std::find(table.columns.begin(), table.columns.end(), word);
        if (column == table.columns.end())
            throw CaseError(d.line, "the table has no column " + word);
        // Expand has checked that the row has as many fields as the table has columns. The field
        // is not searched for braces again; escapes in it are left for BuildCase.
        filled += fields[static_cast<std::size_t>(column - table.columns.begin())];
        i = close + 1;
    }
    return filled;
}

// Works in two passes: all lines are first gathered into sections_, then the sections are expanded
// into cases_ in the order of the file. Good for one Read, which moves the cases out.
class Reader {
public:
    explicit Reader(std::string_view exeSuffix) : exeSuffix_(exeSuffix) {}

    std::vector<NamedCase> Read(const std::vector<Directive>& directives)
    {
        for (const Directive& d : directives) {
            if (IsSection(d.key))
                Open(d);
            else if (sections_.empty())
                TakeHead(d);
            else
                Take(d);
        }
        for (const Section& s : sections_)
            Expand(s);
        // BuildCase sees a block's lines only through a use, so the mistakes in an unused block
        // would go unnoticed.
        for (const auto& [name, index] : blocks_) {
            if (!used_.at(name))
                throw CaseError(sections_[index].head.line, "the block " + name + " is never used");
        }
        return std::move(cases_);
    }

private:
    void TakeHead(const Directive& d)
    {
        if (d.key != "program")
            throw CaseError(d.line, "only the program line comes before the first section");
        head_.push_back(d);
    }

    void Open(const Directive& d)
    {
        // A row opens no section: it joins the table opened last.
        if (d.key == "row") {
            if (sections_.empty() || sections_.back().head.key != "table")
                throw CaseError(d.line, "a row outside a table");
            sections_.back().rows.push_back(d);
            return;
        }
        Section s{d, {}, {}, {}};
        if (d.key == "table") {
            s.columns = SplitFields(d.value);
            // The first field of each row becomes the name of its case.
            if (s.columns.front() != "name")
                throw CaseError(d.line, "a table's first column is name");
            for (const std::string& column : s.columns) {
                if (!IsPlainName(column) || std::count(s.columns.begin(), s.columns.end(), column) > 1)
                    throw CaseError(d.line, "the columns are names of small letters, each once");
            }
        } else if (!IsPlainName(d.value)) {
            throw CaseError(d.line, "a " + d.key + " is named by letters, digits and _");
        }
        if (d.key == "block") {
            if (blocks_.count(d.value) != 0)
                throw CaseError(d.line, "a second block " + d.value);
            // The index that the push_back below will give this section. An index stays valid when
            // sections_ grows, where a pointer would not.
            blocks_[d.value] = sections_.size();
            used_[d.value] = false;
        }
        sections_.push_back(std::move(s));
    }

    void Take(const Directive& d)
    {
        // Read calls this only after a first section, so back() exists.
        Section& s = sections_.back();
        if (!s.rows.empty())
            throw CaseError(d.line, "a table's lines come before its rows");
        // Refusing it in blocks also keeps it from reaching a table through a use.
        if (d.key == "file-size-limit" && s.head.key != "case")
            throw CaseError(d.line, "a file-size limit is set in a case of its own");
        if (d.key == "use") {
            // With no use inside a block, Lines can replace each use in a single step.
            if (s.head.key == "block")
                throw CaseError(d.line, "a block uses no other block");
            if (blocks_.count(d.value) == 0)
                throw CaseError(d.line, "no block " + d.value + " above");
            // The use line itself is kept too, to mark where the block's lines go.
            used_[d.value] = true;
        }
        s.lines.push_back(d);
    }

    // The section's lines with every use replaced by the block's lines.
    std::vector<Directive> Lines(const Section& s) const
    {
        std::vector<Directive> lines = head_;
        for (const Directive& d : s.lines) {
            if (d.key != "use") {
                lines.push_back(d);
                continue;
            }
            // Take has refused unknown names, so at() finds the block. The copied lines keep their
            // own numbers, so an error points into the block.
            const std::vector<Directive>& block = sections_[blocks_.at(d.value)].lines;
            lines.insert(lines.end(), block.begin(), block.end());
        }
        return lines;
    }

    // A block gives no case by itself.
    void Expand(const Section& s)
    {
        if (s.head.key == "case") {
            Add(s.head, s.head.value, Lines(s));
        } else if (s.head.key == "table") {
            if (s.rows.empty())
                throw CaseError(s.head.line, "a table without rows");
            // Uses are resolved before the columns are filled, so a block may hold {column} places
            // for the tables that use it.
            const std::vector<Directive> lines = Lines(s);
            for (const Directive& row : s.rows) {
                std::vector<std::string> fields = SplitFields(row.value);
                if (fields.size() != s.columns.size())
                    throw CaseError(row.line, "the row has " + std::to_string(fields.size()) + " fields, the table " +
                                                  std::to_string(s.columns.size()) + " columns");
                // A fresh copy for each row, since Fill needs the places still unfilled.
                std::vector<Directive> filled = lines;
                for (Directive& d : filled)
                    d.value = Fill(d, s, fields);
                Add(row, fields.front(), filled);
            }
        }
    }

    void Add(const Directive& at, const std::string& name, const std::vector<Directive>& lines)
    {
        // For a row this is the first check of its name; Open has checked only those of cases and
        // blocks.
        if (!IsPlainName(name))
            throw CaseError(at.line, "a case is named by letters, digits and _");
        for (const NamedCase& c : cases_) {
            if (c.name == name)
                throw CaseError(at.line, "a second case " + name);
        }
        try {
            // BuildCase checks the content of the lines, so a wrong exit code, say, is found only
            // here.
            cases_.push_back({name, BuildCase(lines, exeSuffix_)});
        } catch (const CaseError& e) {
            // A line of a table or block can go into many cases, so the name tells which one
            // failed.
            throw CaseError(0, "the case " + name + ", " + e.what());
        }
    }

    // A view: the suffix must outlive the Reader.
    std::string_view exeSuffix_;
    std::vector<Directive> head_;
    std::vector<Section> sections_;
    std::map<std::string, std::size_t> blocks_;  // where in sections_
    // Has the same keys as blocks_, since Open sets both.
    std::map<std::string, bool> used_;
    std::vector<NamedCase> cases_;
};

}  // namespace

std::vector<NamedCase> ParseCases(std::string_view text, std::string_view exeSuffix, std::string_view soleName)
{
    const std::vector<Directive> directives = SplitDirectives(text);
    // The sole name is used only here. An empty file has no sections either and goes the same way.
    if (std::none_of(directives.begin(), directives.end(), [](const Directive& d) { return IsSection(d.key); }))
        return {{std::string(soleName), BuildCase(directives, exeSuffix)}};
    return Reader(exeSuffix).Read(directives);
}

}  // namespace harness
