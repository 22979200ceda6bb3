#include "runtime/feature_audit.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/messages.h"

namespace {

const char OPEN_MARK[] = "#BODY_RECORD ";
enum { RESERVED_BLANKS = 255 };

const char* base_name(const char* name)
{
    const char* cut = strrchr(name, '/');
    if (cut == nullptr) cut = strrchr(name, '\\');
    return cut != nullptr ? cut + 1 : name;
}

// Reads one whole line, its line end included; false at the end of the file.
bool read_line(FILE* file, std::string* line)
{
    line->clear();
    char piece[1024];
    while (fgets(piece, sizeof piece, file) != nullptr) {
        line->append(piece);
        if (!line->empty() && line->back() == '\n') return true;
    }
    return !line->empty();
}

bool read_int(const char* text, size_t* at, long* value)
{
    char* end = nullptr;
    errno = 0;
    *value = strtol(text + *at, &end, 10);
    if (end == text + *at || errno != 0) return false;
    *at = static_cast<size_t>(end - text);
    return true;
}

// The writer's fields; a buffer that holds any double, so a huge real is
// never cut short to fit.
std::string writer_fields(int count_1, int count_2, double value_1, double value_2, double value_3)
{
    char fixed[128];
    if (value_1 <= -1) {
        snprintf(fixed, sizeof fixed, ",%d,%d,NA,NA,NA", count_1, count_2);
        return fixed;
    }
    // Three %f fields of any double and two ints stay under 1024 bytes.
    char text[1024];
    int length = snprintf(text, sizeof text, ",%d,%d,%-7.4f,%-7.4f,%-7.4f", count_1, count_2,
                          value_1, value_2, value_3);
    if (length < 0 || static_cast<size_t>(length) >= sizeof text) return std::string();
    return std::string(text, static_cast<size_t>(length));
}

// An open record found in the file, taken apart.
struct Open_Record {
    long start = 0;   // file position of the line
    std::string line; // with its line end
    size_t id_at = 0; // where the body id begins
    long id = 0;
    long seconds = 0;         // the reading time
    size_t after_seconds = 0; // the comma that ends the seconds
    size_t last_mark = 0;     // the '#' before the reserved blanks
};

// Takes the line apart when it is an open record of the prefix (the open mark,
// and the model name when one is compared) and the body id.
bool parse_open_record(const std::string& prefix, bool by_name, int body_id, Open_Record* record)
{
    const std::string& line = record->line;
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    // The id follows the name; without a name to compare, the first comma.
    size_t at = by_name ? prefix.size() : line.find(',');
    if (at == std::string::npos) return false;
    if (!by_name) ++at;
    record->id_at = at;
    const char* text = line.c_str();
    if (!read_int(text, &at, &record->id) || record->id != body_id || text[at] != ',') return false;
    ++at;
    if (!read_int(text, &at, &record->seconds)) return false;
    record->after_seconds = at;
    record->last_mark = line.rfind('#');
    return record->last_mark != std::string::npos && record->last_mark >= at;
}

// The first open record of the model and body, read from the file's start.
bool find_open_record(FILE* file, const char* name, int body_id, Open_Record* record)
{
    if (fseek(file, 0, SEEK_SET) != 0) return false;
    std::string prefix = OPEN_MARK;
    bool by_name = name != nullptr && name[0] != '\0';
    if (by_name) prefix += std::string(base_name(name)) + ",";
    record->start = ftell(file);
    while (read_line(file, &record->line)) {
        if (parse_open_record(prefix, by_name, body_id, record)) return true;
        record->start = ftell(file);
    }
    return false;
}

// Writes the completed text over the open line, padded with blanks to its
// length and ending as it ended (LF, or CRLF in a file from Windows), so the
// lines after it never move.
int rewrite_record(FILE* file, const Open_Record& record, std::string completed, int body_id)
{
    const std::string& line = record.line;
    size_t end_length = 0;
    if (!line.empty() && line.back() == '\n')
        end_length = (line.size() >= 2 && line[line.size() - 2] == '\r') ? 2 : 1;
    size_t room = line.size() - end_length;
    if (completed.size() > room) {
        print_error_message("ERROR : Feature audit record of body %d too long to complete\n",
                            body_id);
        return -1;
    }
    completed.append(room - completed.size(), ' ');
    completed += line.substr(room);

    int result = fseek(file, record.start, SEEK_SET);
    if (result != 0) return result;
    if (fwrite(completed.data(), 1, completed.size(), file) != completed.size() ||
        fflush(file) != 0) {
        print_error_message("ERROR : Feature audit record of body %d could not be written\n",
                            body_id);
        return -1;
    }
    return 0;
}

} // namespace

int write_body_record(int closed, const char* name, int body_id, int seconds, int reader_count_1,
                      int reader_count_2, int reader_count_3, int reader_count_4,
                      int reader_count_5)
{
    if (feature_audit_file == nullptr) return -1;
    int result = fseek(feature_audit_file, 0, SEEK_END);
    const char* base = base_name(name != nullptr ? name : "");
    const char* format = closed == 0 ? "#BODY_RECORD %s,%d,%d,%d,%d,%d,%d,%d#%*s\n"
                                     : "%s,%d,%d,%d,%d,%d,%d,%d,0,1,NA,NA,NA%*s\n";
    fprintf(feature_audit_file, format, base, body_id, seconds, reader_count_1, reader_count_2,
            reader_count_3, reader_count_4, reader_count_5, static_cast<int>(RESERVED_BLANKS), "");
    return result;
}

int complete_body_record(const char* name, int body_id, int seconds_to_add, int writer_count_1,
                         int writer_count_2, double writer_value_1, double writer_value_2,
                         double writer_value_3)
{
    FILE* file = feature_audit_file;
    Open_Record record;
    if (file == nullptr || !find_open_record(file, name, body_id, &record)) return -1;
    std::string completed = record.line.substr(strlen(OPEN_MARK), record.id_at - strlen(OPEN_MARK));
    completed += std::to_string(record.id) + "," + std::to_string(record.seconds + seconds_to_add);
    completed += record.line.substr(record.after_seconds, record.last_mark - record.after_seconds);
    completed += writer_fields(writer_count_1, writer_count_2, writer_value_1, writer_value_2,
                               writer_value_3);
    return rewrite_record(file, record, completed, body_id);
}
