// The one JSON writer of the library's descriptions: compact (no blanks),
// every value separated from the one before it by itself, each number as a
// float of 9 significant digits (which names it exactly) and the values JSON
// cannot hold (not-a-number, the infinities) as strings. A described type is
// written by a writeJson(JsonWriter&, const T&) of its own, found beside the
// type; fields and lists call it. Internal to the library's sources.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "keldrim/describe.h"

namespace keldrim::library_detail {

class JsonWriter;

void writeJson(JsonWriter& j, float v);
void writeJson(JsonWriter& j, int v);
void writeJson(JsonWriter& j, bool v);
void writeJson(JsonWriter& j, const std::string& v);
void writeJson(JsonWriter& j, const char* v);
void writeJson(JsonWriter& j, const Value& v);
void writeJson(JsonWriter& j, const NamedValue& v);

class JsonWriter {
public:
    std::string text;

    void string(std::string_view s)
    {
        separate();
        quoted(s);
    }
    void number(float v)
    {
        separate();
        if (std::isnan(v)) {
            text += "\"NaN\"";
        } else if (std::isinf(v)) {
            text += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        } else {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.9g", double(v));
            text += buffer;
        }
    }
    void number(int v)
    {
        separate();
        text += std::to_string(v);
    }
    void boolean(bool v)
    {
        separate();
        text += v ? "true" : "false";
    }

    // {"key": ..., ...} and [...]: the members or elements written between.
    void open()
    {
        separate();
        text += '{';
        first_ = true;
    }
    void close()
    {
        text += '}';
        first_ = false;
    }
    void openList()
    {
        separate();
        text += '[';
        first_ = true;
    }
    void closeList()
    {
        text += ']';
        first_ = false;
    }
    // A member's name; its value follows.
    void key(std::string_view name)
    {
        separate();
        quoted(name);
        text += ':';
        first_ = true;
    }

    template <typename T>
    void field(std::string_view name, const T& v)
    {
        key(name);
        writeJson(*this, v);
    }
    template <typename T>
    void list(std::string_view name, const std::vector<T>& items)
    {
        key(name);
        openList();
        for (const T& item : items) {
            writeJson(*this, item);
        }
        closeList();
    }

private:
    void separate()
    {
        if (!first_) {
            text += ',';
        }
        first_ = false;
    }
    void quoted(std::string_view s)
    {
        text += '"';
        for (const char c : s) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                text += '\\';
                text += c;
            } else if (u < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                text += escaped;
            } else {
                text += c;
            }
        }
        text += '"';
    }

    bool first_ = true;
};

inline void writeJson(JsonWriter& j, float v)
{
    j.number(v);
}
inline void writeJson(JsonWriter& j, int v)
{
    j.number(v);
}
inline void writeJson(JsonWriter& j, bool v)
{
    j.boolean(v);
}
inline void writeJson(JsonWriter& j, const std::string& v)
{
    j.string(v);
}
inline void writeJson(JsonWriter& j, const char* v)
{
    j.string(v);
}
// A number beside the text the program writes for it.
inline void writeJson(JsonWriter& j, const Value& v)
{
    j.open();
    j.field("text", v.text);
    j.field("value", v.value);
    j.close();
}
inline void writeJson(JsonWriter& j, const NamedValue& v)
{
    j.open();
    j.field("key", v.key);
    j.field("label", v.label);
    j.field("text", v.value.text);
    j.field("value", v.value.value);
    j.close();
}

}  // namespace keldrim::library_detail
