// The KW_CATIA5_* rules of output names: characters replaced or deleted, case, prefix, length.
#include "nx/read/output_names.h"

#include "nx/read/reader_environment.h"
#include "runtime/messages.h"

namespace {

// KW_CATIA5_REPCHAR's text that deletes the replaced characters.
constexpr const char* REPCHAR_DELETE = "NULL";
constexpr char CASE_UPPER = 'U';
constexpr char CASE_LOWER = 'L';

bool is_outchar(const Nx_Reader_Environment& e, char c)
{
    return e.outchars.find(c) != std::string::npos;
}

// ASCII letters only: other bytes (parts of UTF-8 names and the like) stay as they are.
char case_converted(char name_case, char c)
{
    if (name_case == CASE_UPPER && c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (name_case == CASE_LOWER && c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

void append_converted(const Nx_Reader_Environment& e, const char* name, std::string* out)
{
    // An empty replacement text has no character to put in: the characters go, as with "NULL".
    const bool deletes = e.repchar == REPCHAR_DELETE || e.repchar.empty();
    for (const char* p = name; *p != '\0'; ++p) {
        if (is_outchar(e, *p)) {
            if (!deletes) out->push_back(e.repchar[0]);
        } else {
            out->push_back(case_converted(e.name_case, *p));
        }
    }
}

} // namespace

std::string convert_output_name(const char* name)
{
    const Nx_Reader_Environment& e = nx_reader_environment;
    std::string out = e.name_prefix;
    if (name != nullptr) append_converted(e, name, &out);
    const int length = static_cast<int>(out.size());
    if (e.max_name_len > 0 && length > e.max_name_len)
        print_info_message(
            "**** WARNING **** Length of Output name %s (%d) exceeds maximum length (%d)\n",
            out.c_str(), length, e.max_name_len);
    return out;
}
