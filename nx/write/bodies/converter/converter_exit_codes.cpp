// The B-rep converter's exit codes and their texts. A code arrives either as the converter set
// it or taken modulo 256, as the system hands it on; both forms name the same failure.
#include "nx/write/bodies/solid_writer.h"

#include "runtime/messages.h"

namespace {

struct Exit_Code_Text {
    int low;  // the code modulo 256
    int high; // the code as set (the low one when there is only one)
    const char* text;
};

constexpr Exit_Code_Text exit_code_texts[] = {
    {1, 1, "Write errors"},
    {3, 3, "Number of Arguments is not 3"},
    {4, 4, "No applicable entities found"},
    {17, 529, "SAVMOD - already_saved error"},
    {18, 530, "SAVMOD - key_in_use error"},
    {28, 1052, "SAVMOD - disc_full error"},
    {136, 904, "SAVMOD - modified_sub_part error"},
    {137, 905, "SAVMOD - part_not_isolated error"},
    {160, 928, "SAVMOD - cant_open_file error"},
    {163, 931, "STOMOD - modeller_not_started error"},
    {202, 970, "SAVMOD - schema_access_error"},
    {205, 973, "SAVMOD - file_access_error"},
    {255, -1, "Brazelin Convert processing failure"},
};

const char* exit_code_text(int code)
{
    for (const Exit_Code_Text& e : exit_code_texts)
        if (code == e.low || code == e.high) return e.text;
    return "Unidentified error";
}

} // namespace

void solid_error_text(int exit_code)
{
    print_error_message("%s number %d in HEXMEND for solid conversion\n", exit_code_text(exit_code),
                        exit_code);
}
