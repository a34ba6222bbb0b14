/*
 * Parses text with the library and copies the result into a tree of plain Json values that tests
 * can read field by field. The type tells which of the value fields counts; the others keep their
 * defaults.
 */
#pragma once
// The driver's output lines read back (nlohmann-json, strict) into a plain value for checks.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct Json {
    enum Type { Null, Bool, Number, String, Array, Object } type = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // A value that is not an object has no members and gives null too. The pointer is valid only
    // as long as this value lives.
    const Json* operator[](const std::string& key) const {
        auto it = members.find(key);
        return it == members.end() ? nullptr : &it->second;
    }
    std::string str(const std::string& key) const {
        auto* v = (*this)[key];
        // A missing key and a value that is not a string give the same marker.
        return v && v->type == String ? v->text : std::string("<none>");
    }
};

class JsonReader {
  public:
    // The value, or nullopt unless the whole text is exactly one valid JSON value.
    static std::optional<Json> parse(const std::string& s) {
        // The last argument turns exceptions off, so bad text comes back as a discarded value.
        auto parsed = nlohmann::json::parse(s, nullptr, false);
        if (parsed.is_discarded()) return std::nullopt;
        return from(parsed);
    }

  private:
    static Json from(const nlohmann::json& j) {
        Json v;
        if (j.is_boolean())
            v.type = Json::Bool, v.boolean = j.get<bool>();
        else if (j.is_number())
            v.type = Json::Number, v.number = j.get<double>();
        else if (j.is_string())
            v.type = Json::String, v.text = j.get<std::string>();
        else if (j.is_array()) {
            v.type = Json::Array;
            for (auto& item : j) v.items.push_back(from(item));
        } else if (j.is_object()) {
            v.type = Json::Object;
            for (auto& [key, member] : j.items()) v.members[key] = from(member);
        }
        // Null matches no branch and keeps the default type.
        return v;
    }
};
