// The words and values of layout and script lines.
#include "platform/nx/blocks/blocks_internal.h"

#include <charconv>

namespace nx::blocks {

namespace {

bool blank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r';
}

// The text of a quoted run starting at text[*at] (a '"'); *at moves past its closing quote.
bool read_quoted(const std::string& text, std::size_t* at, std::string* out, std::string* why)
{
    for (std::size_t i = *at + 1; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '"') {
            *at = i + 1;
            return true;
        }
        if (ch == '\\') {
            if (i + 1 >= text.size() || (text[i + 1] != '"' && text[i + 1] != '\\')) {
                *why = "a backslash in quotes must escape \" or \\";
                return false;
            }
            ++i;
        }
        out->push_back(text[i]);
    }
    *why = "a quote is not closed";
    return false;
}

// One item of a value: a quoted run alone, or a bare text without quotes.
bool unquote(const std::string& item, std::string* out, std::string* why)
{
    out->clear();
    if (item.empty() || item[0] != '"') {
        if (item.find('"') != std::string::npos) {
            *why = "a quote inside a bare value";
            return false;
        }
        *out = item;
        return true;
    }
    std::size_t at = 0;
    if (!read_quoted(item, &at, out, why)) return false;
    if (at != item.size()) {
        *why = "text after a closing quote";
        return false;
    }
    return true;
}

// The items of a list value, parted at commas outside quotes (none for an empty value).
bool split_items(const std::string& word, std::vector<std::string>* items, std::string* why)
{
    items->clear();
    if (word.empty()) return true;
    std::string raw;
    bool quoted = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char ch = word[i];
        if (ch == ',' && !quoted) {
            items->push_back(raw);
            raw.clear();
            continue;
        }
        if (ch == '"') quoted = !quoted;
        if (ch == '\\' && quoted && i + 1 < word.size()) raw.push_back(word[i++]);
        raw.push_back(word[i]);
    }
    items->push_back(raw);
    for (std::string& item : *items) {
        std::string text;
        if (!unquote(item, &text, why)) return false;
        item = text;
    }
    return true;
}

} // namespace

bool split_words(const std::string& line, std::vector<std::string>* words, std::string* why)
{
    words->clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !blank(line[i])) {
            if (line[i] != '"') {
                ++i;
                continue;
            }
            std::string ignored;
            if (!read_quoted(line, &i, &ignored, why)) return false;
        }
        words->push_back(line.substr(start, i - start));
    }
    return true;
}

std::optional<int> parse_int(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

bool parse_value(const std::string& word, Property_Type type, Property_Value* value,
                 std::string* why)
{
    std::vector<std::string> items;
    if (type == Property_Type::texts || type == Property_Type::integers) {
        if (!split_items(word, &items, why)) return false;
    } else {
        items.resize(1);
        if (!unquote(word, &items[0], why)) return false;
    }
    switch (type) {
    case Property_Type::text: *value = items[0]; return true;
    case Property_Type::texts: *value = items; return true;
    case Property_Type::logical:
        if (items[0] != "true" && items[0] != "false") {
            *why = "a logical value is true or false, not \"" + items[0] + "\"";
            return false;
        }
        *value = items[0] == "true";
        return true;
    case Property_Type::integer:
    case Property_Type::integers: break;
    }
    std::vector<int> numbers;
    for (const std::string& item : items) {
        const std::optional<int> n = parse_int(item);
        if (!n) {
            *why = "\"" + item + "\" is not a whole number";
            return false;
        }
        numbers.push_back(*n);
    }
    if (type == Property_Type::integers) {
        *value = numbers;
        return true;
    }
    *value = numbers[0];
    return true;
}

} // namespace nx::blocks
