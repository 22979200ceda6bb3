// A written part file read on its own, without the stand-in: its records, one a line
// "<kind> key=value ...", a quoted value taken without its quotes.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace host_part_records {

struct Record {
    std::string kind;
    std::map<std::string, std::string> fields;
};

inline std::vector<Record> records_of(const std::string& text)
{
    std::vector<Record> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        Record r;
        size_t at = line.find(' ');
        r.kind = line.substr(0, at);
        while (at != std::string::npos) {
            const size_t start = at + 1;
            const size_t eq = line.find('=', start);
            if (eq == std::string::npos) break;
            size_t end = eq + 1;
            if (end < line.size() && line[end] == '"') {
                end = line.find('"', end + 1);
                if (end == std::string::npos) break;
                ++end;
            } else {
                end = line.find(' ', end);
            }
            std::string value = line.substr(eq + 1, end == std::string::npos ? end : end - eq - 1);
            if (value.size() >= 2 && value.front() == '"')
                value = value.substr(1, value.size() - 2);
            r.fields[line.substr(start, eq - start)] = value;
            at = end == std::string::npos ? end : line.find(' ', end);
        }
        out.push_back(r);
    }
    return out;
}

// The comma-separated numbers of a field.
inline std::vector<double> numbers(const std::string& text)
{
    std::vector<double> out;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) out.push_back(std::stod(item));
    return out;
}

// The field, "" when the record has none.
inline std::string field(const Record& r, const std::string& key)
{
    const auto f = r.fields.find(key);
    return f == r.fields.end() ? "" : f->second;
}

} // namespace host_part_records
