#include "runtime/progress.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/messages.h"
#include "runtime/settings.h"

bool write_xml_entity(FILE* file, unsigned char c)
{
    switch (c) {
    case '&': fputs("&amp;", file); return true;
    case '<': fputs("&lt;", file); return true;
    case '>': fputs("&gt;", file); return true;
    case '\'': fputs("&apos;", file); return true;
    case '"': fputs("&quot;", file); return true;
    default: return false;
    }
}

namespace {

// The host's temporary folder when no variable names one, and its separator.
const char* default_temp_folder()
{
    return "/tmp";
}

char host_path_separator()
{
    return '/';
}

const char* const product_notice = "Quillon CAD data translators";
const char* const translation_word = "Translator";
const char* const publishing_word = "Publisher";

const char allowed_system_chars[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_{}[]#()%;.+-^~!=,' ";

bool usable_system_char(char c)
{
    return c != '\0' && (unsigned char)c >= 32 && (unsigned char)c < 127 &&
           strchr(allowed_system_chars, c) != nullptr;
}

// The value of a variable when it is set and its length lies in [minimum, maximum].
const char* bounded_env(const char* name, size_t minimum, size_t maximum)
{
    const char* value = getenv(name);
    if (value == nullptr) return nullptr;
    size_t n = strlen(value);
    return n >= minimum && n <= maximum ? value : nullptr;
}

// Tries folder + name in progress_path; false when it does not fit.
bool compose_progress_path(const char* folder)
{
    char name[64];
    if (usable_system_char(program_source_system) && usable_system_char(program_target_system))
        snprintf(name, sizeof name, "kwcprogress%c%c.log", program_source_system,
                 program_target_system);
    else
        snprintf(name, sizeof name, "kwcprogress_%d.log", (int)getpid());
    size_t folder_length = strlen(folder);
    bool add_separator = folder_length == 0 || folder[folder_length - 1] != host_path_separator();
    size_t total = folder_length + (add_separator ? 1 : 0) + strlen(name);
    if (total >= sizeof progress_log.progress_path) return false;
    char* out = progress_log.progress_path;
    memcpy(out, folder, folder_length);
    out += folder_length;
    if (add_separator) *out++ = host_path_separator();
    strcpy(out, name);
    return true;
}

// U+FFFE and U+FFFF: well-formed UTF-8 (EF BF BE, EF BF BF), yet no character
// an XML document may hold.
int xml_noncharacter(const unsigned char* p)
{
    if (p[0] != 0xEF || p[1] != 0xBF || (p[2] != 0xBE && p[2] != 0xBF)) return 0;
    return p[2] == 0xBE ? 0xFFFE : 0xFFFF;
}

void xml_escape_to(FILE* file, const char* text, bool convert_latin1, const char* whole_text)
{
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        unsigned char c = *p;
        if (write_xml_entity(file, c)) continue;
        if (int code = convert_latin1 ? 0 : xml_noncharacter(p)) {
            printf("Invalid character code \"%d\" found in %s\n", code, whole_text);
            fputc(' ', file);
            p += 2;
            continue;
        }
        if (c < 32 && c != '\t' && c != '\n' && c != '\r') {
            printf("Invalid character code \"%d\" found in %s\n", (int)c, whole_text);
            fputc(' ', file);
        } else if (c >= 128 && convert_latin1) {
            fputc(0xC0 | (c >> 6), file);
            fputc(0x80 | (c & 0x3F), file);
        } else {
            fputc(c, file);
        }
    }
}

bool has_high_byte(const char* text)
{
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p)
        if (*p >= 128) return true;
    return false;
}

void write_boxed_line(const char* text, size_t width, int (*writer)(const char*, ...))
{
    writer("  * %s%*c\n", text, (int)(width - strlen(text) + 2), '*');
}

} // namespace

void set_progress_file_name()
{
    const char* path = bounded_env("KWC_PROG_FILE", 2, PROGRESS_PATH_SIZE - 1);
    if (path != nullptr) {
        memcpy(progress_log.progress_path, path, strlen(path) + 1);
        return;
    }
    const char* const folders[] = {"KWC_TEMP_DIR", "TEMP", "TMP"};
    for (const char* variable : folders) {
        const char* folder = bounded_env(variable, 2, PROGRESS_PATH_SIZE - 16);
        if (folder != nullptr && compose_progress_path(folder)) return;
    }
    compose_progress_path(default_temp_folder());
}

namespace {

// The progress file's descriptor for the fatal-signal path, and whether its
// root element was closed already.
int progress_fd = -1;
bool root_closed = false;
bool pending_written = false;

// The stream's block buffer: the per-entity lines gather here and reach the file a block at a
// time; the fatal-signal path writes out what it still holds.
char progress_buffer[PROGRESS_BUFFER_SIZE];

void note_open_file(FILE* file)
{
    progress_fd = fileno(file);
    root_closed = false;
    pending_written = false;
    setvbuf(file, progress_buffer, _IOFBF, sizeof progress_buffer);
}

void write_bytes_from_signal(const char* text, size_t left)
{
    while (left > 0) {
        const ssize_t n = write(progress_fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

void write_all_from_signal(const char* text)
{
    write_bytes_from_signal(text, strlen(text));
}

// Whether the file already ends with the n pending bytes: a signal that lands after the
// stream's own write of its buffer and before it resets its pointers finds them written, and
// writing them again would repeat them from inside a line. Read back with pread, which a signal
// handler may call.
bool pending_already_written(const char* pending, size_t n)
{
    const off_t end = lseek(progress_fd, 0, SEEK_CUR);
    if (end < 0 || static_cast<size_t>(end) < n) return false;
    char back[512];
    for (size_t done = 0; done < n;) {
        const size_t part = n - done < sizeof back ? n - done : sizeof back;
        const off_t at = end - static_cast<off_t>(n - done);
        if (pread(progress_fd, back, part, at) != static_cast<ssize_t>(part)) return false;
        if (memcmp(back, pending + done, part) != 0) return false;
        done += part;
    }
    return true;
}

} // namespace

void write_pending_progress_from_signal()
{
    FILE* file = progress_log.progress_file;
    if (file == nullptr || progress_fd < 0 || pending_written) return;
    pending_written = true;
#ifdef __GLIBC__
    // The bytes written into the stream that have not reached the file, read from the stream's
    // own pointers (no stdio call, which could wait on a lock the interrupted code holds). In XML
    // form only whole lines, so the markup appended next never lands inside an element.
    const char* from = file->_IO_write_base;
    const char* to = file->_IO_write_ptr;
    if (from == nullptr || to == nullptr || to <= from) return;
    if (pending_already_written(from, static_cast<size_t>(to - from))) return;
    if (progress_log.xml_mode)
        while (to > from && to[-1] != '\n') --to;
    write_bytes_from_signal(from, static_cast<size_t>(to - from));
#endif
}

int open_progress_log()
{
    Progress_Log& log = progress_log;
    // The add-in runs the translators again in one process: the file of the
    // previous run is closed, not left open behind a new handle.
    close_progress_log();
    struct stat info;
    bool exists = stat(log.progress_path, &info) == 0;
    if (log.append_progress == 1) {
        if (!exists) {
            print_screen_message("Failed To Append Progress File [%s] (dosnt exists)\n",
                                 log.progress_path);
            return -1;
        }
        FILE* file = fopen(log.progress_path, "a+");
        if (file == nullptr) {
            print_screen_message("Failed To Append Progress File [%s] (permissions ?)\n",
                                 log.progress_path);
            return -1;
        }
        log.progress_file = file;
        note_open_file(file);
        return 0;
    }
    // Read as well as written: the signal path reads the file's end back (see
    // pending_already_written).
    FILE* file = fopen(log.progress_path, "w+");
    if (file == nullptr) {
        print_screen_message("Failed To Open %s Progress File\n", exists ? "Existing" : "New");
        print_screen_message("Check permissions on file [%s]\n", log.progress_path);
        return -1;
    }
    log.progress_file = file;
    note_open_file(file);
    if (log.xml_mode) {
        fputs("<?xml version=\"1.0\" ?>\n", file);
        fputs("<kw_progress>\n", file);
        fflush(file);
    }
    return 0;
}

void close_progress_log()
{
    if (progress_log.progress_file != nullptr) fclose(progress_log.progress_file);
    progress_log.progress_file = nullptr;
    progress_fd = -1;
}

void print_system_information()
{
    if (progress_log.progress_file != nullptr) {
        int saved = progress_log.info_on;
        progress_log.info_on = 1;
        print_info_message("\n");
        print_info_message("  System Information   : Windows\n");
        progress_log.info_on = saved;
    } else {
        print_screen_message("\n");
        print_screen_message("  System Information   : Windows\n");
    }
}

namespace {

const char* text_or_empty(const char* text)
{
    return text != nullptr ? text : "";
}

bool is_publishing_target(const char* target_name)
{
    return strncmp(target_name, "3D PDF", 6) == 0 || strncmp(target_name, "3DPDF", 5) == 0 ||
           strncmp(target_name, "3D Pdf", 6) == 0 || strncmp(target_name, "3DPdf", 5) == 0;
}

// The banner of the run header and the box drawn round it with the notice.
struct Header_Box {
    char banner[1024];
    char stars[1100];
    size_t width; // the longer of the notice and the banner
};

void build_header_box(const char* source_name, const char* source_release, const char* target_name,
                      const char* target_release, const char* version, Header_Box* box)
{
    if (viewer_mode && strcmp(source_name, "ZID") == 0)
        snprintf(box->banner, sizeof box->banner, "%s%s Write Version %s", target_name,
                 target_release, version);
    else if (viewer_mode)
        snprintf(box->banner, sizeof box->banner, "%s%s Read Version %s", source_name,
                 source_release, version);
    else
        snprintf(box->banner, sizeof box->banner, "%s%s - %s%s %s Version %s", source_name,
                 source_release, target_name, target_release,
                 is_publishing_target(target_name) ? publishing_word : translation_word, version);
    size_t notice = strlen(product_notice), banner = strlen(box->banner);
    box->width = notice > banner ? notice : banner;
    size_t star_count =
        box->width + 4 < sizeof box->stars - 1 ? box->width + 4 : sizeof box->stars - 1;
    memset(box->stars, '*', star_count);
    box->stars[star_count] = '\0';
}

void print_header_box(const Header_Box& box, int (*writer)(const char*, ...))
{
    writer("\n");
    writer("  %s\n", box.stars);
    write_boxed_line(product_notice, box.width, writer);
    write_boxed_line(box.banner, box.width, writer);
    writer("  %s\n", box.stars);
    writer("\n");
}

// The start time in the run-time library's asctime form, its newline included.
void format_start_time(char* text, size_t size)
{
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char formatted[64];
    if (asctime_r(&local, formatted) == nullptr) strcpy(formatted, "\n");
    snprintf(text, size, "%s", formatted);
}

// XML: the header element opens (the box stays off the file); otherwise the
// box and the time go to the header channel.
void begin_header_section(const Header_Box& box, const char* start_time)
{
    Progress_Log& log = progress_log;
    if (!log.xml_mode) {
        print_header_box(box, print_header_message);
        print_header_message("  %s", start_time);
        print_header_message(" \n");
        return;
    }
    if (log.progress_file != nullptr) {
        char without_newline[64];
        snprintf(without_newline, sizeof without_newline, "%.*s", (int)strlen(start_time) - 1,
                 start_time);
        fputs("<kw_header Translator=\"", log.progress_file);
        write_xml_escaped(box.banner);
        fputs("\" Time=\"", log.progress_file);
        write_xml_escaped(without_newline);
        fputs("\">\n", log.progress_file);
        fflush(log.progress_file);
    }
    log.section = SECTION_HEADER;
}

void end_header_section()
{
    Progress_Log& log = progress_log;
    if (!log.xml_mode) return;
    if (log.progress_file != nullptr) {
        fputs("</kw_header>\n", log.progress_file);
        fflush(log.progress_file);
    }
    log.section = SECTION_NONE;
}

// The positional arguments with their labels, and the progress file, on the
// screen and the header channel.
void print_input_list(int argument_count, const char* const* argument_labels,
                      const char* const* argument_values)
{
    size_t label_width = 13;
    for (int i = 0; i < argument_count; ++i) {
        size_t n = strlen(text_or_empty(argument_labels[i]));
        if (n > label_width) label_width = n;
    }
    print_screen_message("  Input \n");
    print_header_message("  Input \n");
    for (int i = 0; i < argument_count; ++i) {
        const char* label = text_or_empty(argument_labels[i]);
        const char* value = text_or_empty(argument_values[i]);
        if (viewer_mode && strstr(label, "ZID") != nullptr) continue;
        int field = (int)(label_width - strlen(label) + 2);
        print_screen_message("    %s%*c %s\n", label, field, ':', value);
        print_header_message("    %s%*c %s\n", label, field, ':', value);
    }
    if (!viewer_mode) {
        int field = label_width > 13 ? (int)(label_width - 12) : 1;
        const char* path = progress_log.progress_path;
        print_screen_message("    Progress File%*c: %s\n", field, ' ', path);
        print_header_message("    Progress File%*c: %s\n", field, ' ', path);
    }
    print_screen_message(" \n");
    print_header_message(" \n");
}

} // namespace

void print_translator_header(const char* source_name, const char* source_release,
                             const char* target_name, const char* target_release,
                             const char* version, int argument_count,
                             const char* const* argument_labels, const char* const* argument_values)
{
    Header_Box box;
    build_header_box(text_or_empty(source_name), text_or_empty(source_release),
                     text_or_empty(target_name), text_or_empty(target_release),
                     text_or_empty(version), &box);
    print_header_box(box, print_screen_message);

    char start_time[64];
    format_start_time(start_time, sizeof start_time);
    begin_header_section(box, start_time);
    print_screen_message("  %s", start_time);
    print_screen_message(" \n");

    print_input_list(argument_count, argument_labels, argument_values);
    end_header_section();
    fflush(stdout);
}

namespace {

void open_leg(const char* element, const char* name, const char* version, int section)
{
    Progress_Log& log = progress_log;
    if (!log.xml_mode) return;
    if (log.progress_file != nullptr) {
        fprintf(log.progress_file, "<%s Name=\"", element);
        write_xml_escaped(name != nullptr ? name : "");
        fputs("\" Version=\"", log.progress_file);
        write_xml_escaped(version != nullptr ? version : "");
        fputs("\">\n", log.progress_file);
        fflush(log.progress_file);
    }
    log.section = section;
}

enum Section_Effect { KEEPS_SECTION, ENDS_SECTION };

void close_element(const char* line, Section_Effect effect)
{
    Progress_Log& log = progress_log;
    if (!log.xml_mode) return;
    if (log.progress_file != nullptr) {
        fputs(line, log.progress_file);
        fflush(log.progress_file);
    }
    if (effect == ENDS_SECTION) log.section = SECTION_NONE;
}

} // namespace

void begin_read_leg(const char* name, const char* version)
{
    open_leg("kw_read_leg", name, version, SECTION_READ_LEG);
}

void end_read_leg()
{
    close_element("</kw_read_leg>\n", ENDS_SECTION);
}

void begin_write_leg(const char* name, const char* version)
{
    open_leg("kw_write_leg", name, version, SECTION_WRITE_LEG);
}

void end_write_leg()
{
    close_element("</kw_write_leg>\n", ENDS_SECTION);
}

void end_progress_file()
{
    close_element("</kw_progress>\n", KEEPS_SECTION);
    root_closed = true;
}

void end_progress_file_from_signal()
{
    const Progress_Log& log = progress_log;
    write_pending_progress_from_signal();
    if (!log.xml_mode || log.progress_file == nullptr || progress_fd < 0 || root_closed) return;
    switch (log.section) {
    case SECTION_HEADER: write_all_from_signal("</kw_header>\n"); break;
    case SECTION_OPTIONS: write_all_from_signal("</kw_options>\n"); break;
    case SECTION_READ_LEG: write_all_from_signal("</kw_read_leg>\n"); break;
    case SECTION_WRITE_LEG: write_all_from_signal("</kw_write_leg>\n"); break;
    default: break;
    }
    write_all_from_signal("</kw_progress>\n");
    root_closed = true;
}

void write_xml_escaped(const char* text)
{
    FILE* file = progress_log.progress_file;
    if (file == nullptr || text == nullptr) return;
    bool convert = has_high_byte(text) && !is_valid_utf8(text);
    xml_escape_to(file, text, convert, text);
}

void write_progress_element(const char* kind, char* text)
{
    FILE* file = progress_log.progress_file;
    if (file == nullptr || text == nullptr || text[0] == '\0') return;
    size_t length = strlen(text);
    if (text[length - 1] == '\n') text[--length] = '\0';
    if (length == 0) {
        fprintf(file, "<kw_%s>  </kw_%s>\n", kind, kind);
        return;
    }
    // Control characters are blanked in the caller's buffer itself.
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c < 32 && c != '\t' && c != '\n' && c != '\r') {
            printf("Invalid character code \"%d\" found in %s\n", (int)c, text);
            text[i] = ' ';
        }
    }
    bool convert = has_high_byte(text) && !is_valid_utf8(text);
    fprintf(file, "<kw_%s> ", kind);
    xml_escape_to(file, text, convert, text);
    char last = text[length - 1];
    bool escaped_end = last == '&' || last == '<' || last == '>' || last == '\'' || last == '"';
    fprintf(file, escaped_end ? "</kw_%s>\n" : " </kw_%s>\n", kind);
}

char* latin1_to_utf8(const char* text)
{
    if (text == nullptr) return nullptr;
    size_t length = strlen(text);
    char* result = (char*)malloc(2 * length + 1);
    if (result == nullptr) return nullptr;
    unsigned char* out = (unsigned char*)result;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        // Bytes from 128 take their two-byte form; 127 is ASCII and stays, as
        // its two-byte form would be an invalid (overlong) sequence.
        if (*p >= 128) {
            *out++ = (unsigned char)(0xC0 | (*p >> 6));
            *out++ = (unsigned char)(0x80 | (*p & 0x3F));
        } else {
            *out++ = *p;
        }
    }
    *out = '\0';
    return result;
}

int is_valid_utf8(const char* text)
{
    if (text == nullptr) return 1;
    const unsigned char* p = (const unsigned char*)text;
    while (*p) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int follow;
        unsigned int code;
        unsigned int minimum;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            code = c & 0x1F;
            minimum = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            code = c & 0x0F;
            minimum = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            code = c & 0x07;
            minimum = 0x10000;
        } else {
            return 0; // continuation byte, overlong lead C0/C1, or beyond U+10FFFF
        }
        ++p;
        for (int i = 0; i < follow; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) return 0;
            code = (code << 6) | (*p & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    }
    return 1;
}
