/*
 * Reports how the run ended, both to people and to a calling program. print_output_status picks a
 * sentence from the output status and the read status, then draws it in a box of stars on the
 * screen and in the footer; an XML progress file gets one kw_foot element instead of the footer
 * box. The confirm-file functions turn the shared run_status into a number and append it, with an
 * optional text, to a numbered file in the temporary folder. That file is written only for a
 * positive confirm_number, which report_to_confirm_file can take from the command line.
 */
#include "runtime/output_status.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"

namespace {

// The confirm file's folder when TEMP is not set, and the host separator.
const char* default_temp_folder()
{
    return "/tmp";
}

// Brings its own separator, so it is joined to a folder that has none at the end.
const char* const confirm_name = "/kw_confirm";

// The line buffer in append_confirm_file adds 32 bytes to the text limit, enough for the code, the
// comma and the terminator.
enum { CONFIRM_PATH_SIZE = 1024, CONFIRM_TEXT_LIMIT = 1000 };

// Codes of the confirm file: the read status gives one, a non-zero write
// status replaces it.
struct Status_Code {
    int status;
    int code;
};

const Status_Code read_status_codes[] = {
    {RUN_STATUS_OK, 0},           {RUN_STATUS_CRASHED, 10},
    {RUN_STATUS_STOPPED, 13},     {RUN_STATUS_NOTHING_READ, 14},
    {RUN_STATUS_ENDED_EARLY, 15},
};
const Status_Code write_status_codes[] = {{RUN_STATUS_CRASHED, 11}, {RUN_STATUS_STOPPED, 12}};
enum { CONFIRM_READ_ERRORS = 1, CONFIRM_WRITE_ERRORS = 2 };

// The table size is deduced from the array. A status that is not listed gives `otherwise`, the
// general error code of that leg.
template <size_t N>
int code_of(const Status_Code (&table)[N], int status, int otherwise)
{
    for (const Status_Code& entry : table)
        if (entry.status == status) return entry.code;
    return otherwise;
}

int confirm_code()
{
    // A write failure hides the read result: a stopped read with a good write gives 13, but a
    // stopped read with a crashed write gives 11.
    int code = code_of(read_status_codes, run_status.read_status, CONFIRM_READ_ERRORS);
    if (run_status.write_status != RUN_STATUS_OK)
        code = code_of(write_status_codes, run_status.write_status, CONFIRM_WRITE_ERRORS);
    return code;
}

// A freshly allocated formatted text (caller frees), or null.
char* format_text(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The first pass only measures. It uses up the argument list, so va_start has to run again
    // before the second pass writes the text.
    int n = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n < 0) return nullptr;
    char* text = (char*)malloc((size_t)n + 1);
    if (text == nullptr) return nullptr;
    va_start(args, format);
    vsnprintf(text, (size_t)n + 1, format, args);
    va_end(args);
    return text;
}

void boxed_line(const char* text, size_t width, bool to_footer)
{
    size_t length = strlen(text);
    // The width of the %*c field sets the closing star in one column. With width 10 and a text of
    // 6 the field is 6, five blanks and the star, and the line has 16 characters, as star_line's 2
    // blanks and 14 stars do. A text as long as the width or longer still gets one blank before
    // the star.
    int field = length < width ? (int)(width - length + 2) : 2;
    print_screen_message("  * %s%*c\n", text, field, '*');
    if (to_footer) print_footer_message("  * %s%*c\n", text, field, '*');
}

void star_line(size_t width, bool to_footer)
{
    char* stars = (char*)malloc(width + 5);
    if (stars == nullptr) {
        check_alloc(nullptr, "print_output_status");
        return;
    }
    memset(stars, '*', width + 4);
    stars[width + 4] = '\0';
    print_screen_message("  %s\n", stars);
    if (to_footer) print_footer_message("  %s\n", stars);
    free(stars);
}

const char* status_format(int status, int read_status)
{
    // Each format returned here must hold exactly two %s, for the output type and the release
    // text, because print_output_status passes those two whatever the status.
    switch (status) {
    case OUTPUT_WRITTEN_WITH_ERRORS: return "%s%s file output with errors found";
    case OUTPUT_UPDATE_INCOMPLETE: return "Incomplete %s%s file updated";
    case OUTPUT_UPDATED:
        return read_status != RUN_STATUS_OK ? "%s%s file updated - read errors in translation"
                                            : "%s%s file successfully updated";
    case OUTPUT_INCOMPLETE: return "Incomplete %s%s file created";
    case OUTPUT_NO_DATA: return "No data written to %s%s file";
    case OUTPUT_WRITE_FAILED: return "Failure to write file data to %s%s";
    case OUTPUT_SOLIDS_MAY_BE_OPEN: return "Complete %s%s file created but some solids may be open";
    default: break;
    }
    // A run with read errors ends as a failure in every program (completion
    // code 1 where that status decides): its output is never called a success.
    if (read_status != RUN_STATUS_OK) return "%s%s file created - read errors in translation";
    return "%s%s file successfully created";
}

} // namespace

// The return value is 0 on every path, also when the message could not be allocated and nothing
// was printed.
int print_output_status(const char* output_type, const char* release_text, const char* name,
                        int number_of_files, int status)
{
    if (output_type == nullptr) output_type = "";
    if (release_text == nullptr) release_text = "";
    char* message =
        format_text(status_format(status, run_status.read_status), output_type, release_text);
    if (check_alloc(message, "print_output_status") != 0) return 0;
    Progress_Log& log = progress_log;

    // The box leaves the name out when no data was written or the write failed. The XML element
    // further down still carries any name that is not null.
    const char* shown_name =
        (name != nullptr && status != OUTPUT_NO_DATA && status != OUTPUT_WRITE_FAILED) ? name
                                                                                       : nullptr;
    // The box is as wide as the longer of message and name; this must be settled before the first
    // line, since all of them share it.
    size_t width = strlen(message);
    if (shown_name != nullptr && strlen(shown_name) > width) width = strlen(shown_name);
    bool to_footer = !log.xml_mode;

    star_line(width, to_footer);
    boxed_line(message, width, to_footer);
    if (shown_name != nullptr) boxed_line(shown_name, width, to_footer);
    if (number_of_files >= 2) {
        char count_line[64];
        snprintf(count_line, sizeof count_line, "%d Files created", number_of_files);
        boxed_line(count_line, width, to_footer);
    }
    star_line(width, to_footer);

    // The element is written straight to the file and not through print_footer_message, so the
    // footer switch and the file have to be tested here.
    if (log.xml_mode && log.footer_on && log.progress_file != nullptr) {
        FILE* file = log.progress_file;
        // Every attribute value is escaped (and a Latin-1 name converted), so
        // the element stays well formed whatever the names hold.
        fputs("<kw_foot Output_type=\"", file);
        write_xml_escaped(output_type);
        fputs("\" Version=\"", file);
        write_xml_escaped(release_text);
        if (number_of_files >= 2)
            fprintf(file, "\" No_of_parts=\"%d\" \n", number_of_files);
        else
            fputs("\" \n", file);
        if (name != nullptr) {
            fputs("  Name=\"", file);
            write_xml_escaped(name);
            fputs("\"\n", file);
        }
        fputs("  Message=\"", file);
        write_xml_escaped(message);
        fputs("\"/>\n", file);
        fflush(file);
    }
    fflush(stdout);
    free(message);
    return 0;
}

// With TEMP set to /var/tmp and number 7 the path is /var/tmp/kw_confirm7.
int confirm_file_path(int number, char* path, size_t size)
{
    const char* folder = getenv("TEMP");
    if (folder == nullptr) folder = default_temp_folder();
    int n = snprintf(path, size, "%s%s%d", folder, confirm_name, number);
    return n < 0 || static_cast<size_t>(n) >= size ? -1 : 0; // a path that does not fit is not used
}

int append_confirm_file(const char* text)
{
    // Without a positive number no confirm file was asked for, which counts as success.
    if (confirm_number <= 0) return 0;
    char path[CONFIRM_PATH_SIZE];
    if (confirm_file_path(confirm_number, path, sizeof path) != 0) return -1;
    // Append mode keeps the lines of earlier calls, so the file gains one line per call.
    FILE* file = fopen(path, "a");
    if (file == nullptr) return -1;

    char line[CONFIRM_TEXT_LIMIT + 32];
    int code = confirm_code();
    if (text == nullptr) {
        snprintf(line, sizeof line, "%d", code);
    } else if (strlen(text) <= CONFIRM_TEXT_LIMIT) {
        // With code 0 and the text a.stp the line reads "0,a.stp"; without a text, or with one
        // over the limit, it is the code alone.
        snprintf(line, sizeof line, "%d,%s", code, text);
    } else {
        printf("KW Confirm file name too long !\n");
        snprintf(line, sizeof line, "%d", code);
    }
    write_text_line(file, line);
    close_text_file(file);
    return 0;
}

void report_to_confirm_file(int argument_count, char** argument_values, const char* text)
{
    // The arguments are searched only while no number is set. The loop stops one short of the end
    // because the number follows the word, and if "confirm" occurs more than once the last one
    // counts. A value that is not a number becomes 0 through atoi, and then nothing is written.
    if (confirm_number == 0 && argument_count >= 2 && argument_values != nullptr) {
        for (int i = 1; i + 1 < argument_count; ++i)
            if (argument_values[i] != nullptr && argument_values[i + 1] != nullptr &&
                strcmp(argument_values[i], "confirm") == 0)
                confirm_number = atoi(argument_values[i + 1]);
    }
    if (confirm_number > 0) {
        // Two good statuses would give code 0, so the read status is changed first and the line
        // carries 14. A failure already recorded is kept. The change stays in run_status after the
        // call.
        if (run_status.read_status == RUN_STATUS_OK && run_status.write_status == RUN_STATUS_OK)
            run_status.read_status = RUN_STATUS_NOTHING_READ;
        append_confirm_file(text);
    }
}

// A null text still writes the line end, giving an empty line; a null file is ignored.
void write_text_line(FILE* file, const char* text)
{
    if (file == nullptr) return;
    if (text != nullptr) fputs(text, file);
    fputc('\n', file);
}

int close_text_file(FILE* file)
{
    // A null file is reported like a failed close. fclose gives up the stream even when it fails,
    // so the caller must not use or close it again after either result.
    if (file == nullptr || fclose(file) != 0) {
        if (progress_log.progress_file != nullptr) {
            // An XML progress file takes the line as an error element, so it stays well-formed.
            char text[] = "Error in close of text file\n";
            if (progress_log.xml_mode)
                write_progress_element("error", text);
            else
                fputs(text, progress_log.progress_file);
            fflush(progress_log.progress_file);
        }
        return -1;
    }
    return 0;
}
