// The listing's lines: values, objects with their type names, and the error lines of a failed
// call. Every line goes to the info channel, whatever the debug settings.
#include <cstring>
#include <string>

#include "nx/read/profiles/section_calls.h"
#include "nx/read/profiles/section_dump.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

const char* text_or_empty(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

int report_section_call_error(const char* file, int line, const char* call, int status)
{
    if (status == 0) return 0;
    const std::string head = "*** ERROR code " + std::to_string(status) + " at line " +
                             std::to_string(line) + " in " + text_or_empty(file) + ":\n+++ ";
    // A status NX has no text for leaves the message empty.
    char message[UF_UI_MAX_STRING_BUFSIZE] = {};
    UF_get_fail_message(status, message);
    message[UF_UI_MAX_STRING_BUFSIZE - 1] = '\0';
    print_info_message("%s %s\n %s\n", head.c_str(), message, text_or_empty(call));
    return status;
}

void dump_int(const char* label, int value)
{
    print_info_message("%s = %d\n", text_or_empty(label), value);
}

void dump_double(const char* label, double value)
{
    print_info_message("%s = %f\n", text_or_empty(label), value);
}

void dump_logical(const char* label, int value)
{
    print_info_message("%s = %s\n", text_or_empty(label), value ? "TRUE" : "FALSE");
}

void dump_string(const char* label, const char* value)
{
    print_info_message("%s = \"%s\"\n", text_or_empty(label), text_or_empty(value));
}

// Later rows line up under the first row's values.
void dump_doubles(const char* label, const double* values, int rows, int per_row)
{
    if (values == nullptr || rows <= 0 || per_row <= 0) return;
    const char* shown = text_or_empty(label);
    const int indent = static_cast<int>(std::strlen(shown)) + 3;
    for (int row = 0; row < rows; ++row) {
        if (row == 0)
            print_info_message("%s = ", shown);
        else
            print_info_message("%*s", indent, "");
        const double* first = values + static_cast<long long>(row) * per_row;
        for (int k = 0; k < per_row; ++k) print_info_message(k == 0 ? "%f" : ", %f", first[k]);
        print_info_message("\n");
    }
}

void dump_section_object(const char* label, tag_t object)
{
    if (object == NULL_TAG) return;
    int type = 0;
    int subtype = 0;
    if (report_section_call_error(SECTION_DUMP_SOURCE, __LINE__, CALL_ASK_TYPE,
                                  UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) {
        // The listing goes on; the object shows as of no type.
        type = 0;
        subtype = 0;
    }
    std::string name;
    get_object_type_name(type, subtype, &name);
    print_info_message("%s = eid %d:  %s (%d/%d)\n", text_or_empty(label), static_cast<int>(object),
                       name.c_str(), type, subtype);
}
