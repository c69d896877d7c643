// A small JSON reader for the glTF files the animation tool takes: the whole text
// into a tree of values.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mkanim {

struct Json {
    enum Type { Null, Bool, Number, String, Array, Object };

    Type type = Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<Json> items;                            // an array's
    std::vector<std::pair<std::string, Json>> members;  // an object's, in file order

    // The member of an object with that key (the first), or null.
    const Json* get(const std::string& key) const;
    bool isNumber() const { return type == Number; }
    bool isString() const { return type == String; }
    bool isArray() const { return type == Array; }
    bool isObject() const { return type == Object; }
};

// Parses the whole text (UTF-8, nesting up to 64 deep). False with the line and
// the reason in `error`.
bool ParseJson(const std::string& text, Json& out, std::string& error);

}  // namespace mkanim
