#pragma once
// A strict little JSON reader for checking the driver's output lines.
#include <cstdlib>
#include <map>
#include <memory>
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

    const Json* operator[](const std::string& key) const {
        auto it = members.find(key);
        return it == members.end() ? nullptr : &it->second;
    }
    std::string str(const std::string& key) const {
        auto* v = (*this)[key];
        return v && v->type == String ? v->text : std::string("<none>");
    }
};

class JsonReader {
public:
    // The value, or nullopt unless the whole text is exactly one valid JSON value.
    static std::optional<Json> parse(const std::string& s) {
        JsonReader r(s);
        Json v;
        if (!r.value(v)) return std::nullopt;
        r.space();
        if (r.i_ != s.size()) return std::nullopt;
        return v;
    }

private:
    explicit JsonReader(const std::string& s) : s_(s) {}
    void space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    bool literal(const char* word) {
        std::string w(word);
        if (s_.compare(i_, w.size(), w) != 0) return false;
        i_ += w.size();
        return true;
    }
    bool value(Json& v) {
        space();
        if (i_ >= s_.size()) return false;
        char c = s_[i_];
        if (c == '{') return object(v);
        if (c == '[') return array(v);
        if (c == '"') return v.type = Json::String, string(v.text);
        if (literal("null")) return v.type = Json::Null, true;
        if (literal("true")) return v.type = Json::Bool, v.boolean = true, true;
        if (literal("false")) return v.type = Json::Bool, v.boolean = false, true;
        return numberValue(v);
    }
    bool numberValue(Json& v) {
        std::size_t start = i_;
        if (s_[i_] == '-') ++i_;
        if (i_ >= s_.size() || !isdigit(static_cast<unsigned char>(s_[i_]))) return false;
        if (s_[i_] == '0' && i_ + 1 < s_.size() && isdigit(static_cast<unsigned char>(s_[i_ + 1]))) return false;
        while (i_ < s_.size() && (isdigit(static_cast<unsigned char>(s_[i_])) || strchr(".eE+-", s_[i_]))) ++i_;
        std::string n = s_.substr(start, i_ - start);
        char* end = nullptr;
        v.number = std::strtod(n.c_str(), &end);
        v.type = Json::Number;
        return *end == 0;
    }
    bool string(std::string& out) {
        ++i_;
        while (i_ < s_.size()) {
            unsigned char c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (i_ >= s_.size()) return false;
            char e = s_[i_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    if (i_ + 4 > s_.size()) return false;
                    unsigned long code = std::strtoul(s_.substr(i_, 4).c_str(), nullptr, 16);
                    i_ += 4;
                    if (code < 0x80) out += static_cast<char>(code);
                    else out += "?";
                    break;
                }
                default: return false;
            }
        }
        return false;
    }
    bool array(Json& v) {
        v.type = Json::Array;
        ++i_;
        space();
        if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
        while (true) {
            Json item;
            if (!value(item)) return false;
            v.items.push_back(std::move(item));
            space();
            if (i_ >= s_.size()) return false;
            if (s_[i_] == ']') return ++i_, true;
            if (s_[i_++] != ',') return false;
        }
    }
    bool object(Json& v) {
        v.type = Json::Object;
        ++i_;
        space();
        if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
        while (true) {
            space();
            std::string key;
            if (i_ >= s_.size() || s_[i_] != '"' || !string(key)) return false;
            space();
            if (i_ >= s_.size() || s_[i_++] != ':') return false;
            Json member;
            if (!value(member)) return false;
            v.members[key] = std::move(member);
            space();
            if (i_ >= s_.size()) return false;
            if (s_[i_] == '}') return ++i_, true;
            if (s_[i_++] != ',') return false;
        }
    }
    const std::string& s_;
    std::size_t i_ = 0;
};
