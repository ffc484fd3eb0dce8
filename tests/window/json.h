// A reader of the JSON that the case tables are written in: objects, arrays,
// strings (with \u escapes, written out as UTF-8), integers, true, false and
// null.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Json {
    // One name and its value, in the order the object lists them. A vector
    // may be declared of a type still incomplete, as Json and Member are
    // here, so long as it is complete wherever the vector is used.
    struct Member;

    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    long long number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<Member> members;

    // The member called `name`, or a null value.
    const Json& operator[](std::string_view name) const;
    bool Has(std::string_view name) const;
};

struct Json::Member {
    std::string name;
    Json value;
};

// Throws std::runtime_error, with the place, on a text that is not JSON.
Json ParseJson(std::string_view text);

Json ReadJsonFile(const std::string& path);
