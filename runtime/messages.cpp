/*
 * Formats the run's messages and sends them to the progress file, or to the standard output for
 * the screen channel. A channel writer checks its switch and the file, then picks the plain,
 * classify or XML form; channels with a prefix table lose a known prefix in the last two. XML text
 * is built in the one format buffer of progress_log, so a note about a cut message has to wait
 * until that buffer is written out. A writer ends by recording its switch, which
 * print_message_continuation follows later. The feature audit file is opened and closed separately
 * from the channels.
 */
#include "runtime/messages.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "runtime/progress.h"

Progress_Log progress_log;
unsigned long message_calls = 0;
FILE* feature_audit_file = nullptr;

// Leaves progress_file, progress_path and the format buffer alone, so an already open file stays
// open and in use after a reset.
void reset_progress_log_switches()
{
    Progress_Log& log = progress_log;
    log.append_progress = 0;
    log.screen_on = 1;
    log.errors_on = 1;
    log.warnings_on = 1;
    log.info_on = 1;
    log.debug_on = 0;
    log.read_ents_on = 1;
    log.write_ents_on = 1;
    log.options_on = 1;
    log.header_on = 1;
    log.footer_on = 1;
    log.list_ents_on = 1;
    log.xml_mode = 0;
    log.classify_mode = 0;
    log.section = SECTION_NONE;
    log.last_channel_on = 0;
    log.monitor_marker = MONITOR_MARKER_NONE;
}

namespace {

// The switches start as a freshly parsed run would have them, so that a
// program or test that never runs the option parser still logs sensibly.
struct Progress_Log_Defaults {
    // progress_log has static storage and is zero-filled before this constructor runs, so
    // progress_file is already null and needs no setting here.
    Progress_Log_Defaults() { reset_progress_log_switches(); }
} progress_log_defaults;

// prefix_skip takes the first match, so a longer prefix must stand before a shorter one that
// begins it. With "<INFO> - " ahead of "<INFO> - Error - ", the text "<INFO> - Error - bad" would
// lose 9 characters instead of 17 and keep "Error - ". No prefix in these tables may hold a '%',
// since write_strip_channel skips prefixes in the format as well as in the finished text.
const char* const error_prefixes[] = {"ERROR: ",           "ERROR : ",  "Error - ",
                                      "<INFO> - Error - ", "<INFO> - ", "<DIM_INFO> - Error - ",
                                      "<ERROR> - "};
const char* const warn_prefixes[] = {"WARN : ",         "WARN - ",      "WARN: ",
                                     "WARN- ",          "WARNING : ",   "Warning - ",
                                     "WARNING: ",       "WARNING- ",    "<WARNING> - ",
                                     "<WARNING> : ",    "WARNING FAIL", "INFO : Warning - ",
                                     "INFO [WARNING] ", "<ATTR> - ",    "<INFO> - Warning - "};
const char* const info_prefixes[] = {"INFO : ",       "INFO - ",      "INFO: ",    "INFO- ",
                                     "INFO  : ",      "Info  - ",     "<INFO> - ", "<INFO> : ",
                                     "<DIM_INFO> - ", "<DIM_INFO> : "};
const char* const debug_prefixes[] = {
    "DEBUG: ",        "INFO : ",         "DEBUG ",           "<CHCK>",        "<DIM> - ",
    "<DIAGS> : ",     "<INFO> - ",       "<FEAT> : ",        "<FEAT> - ",     "<FONT> - ",
    "<ATTR> - ",      "SKETCH : ",       "<DIM_INFO> - ",    "<DIM_INFO> : ", "<FONT_INFO> - ",
    "<SURF_CHCK> : ", "<DATUM INFO> - ", "<PATTERN_INFO> - "};
const char* const read_prefixes[] = {"INFO : ", "<FEAT> - "};
const char* const write_prefixes[] = {"INFO : "};

// What sets one prefix-stripping channel apart from another. The member pointer names the
// channel's switch in progress_log and also serves as its identity: finish_channel compares it to
// tell the per-entity channels.
struct Strip_Channel {
    int Progress_Log::*on;
    const char* classify_prefix;
    const char* kind;
    const char* const* prefixes;
    size_t prefix_count;
    bool is_info;
    // A line per entity: left in the stream's block buffer rather than flushed line by line (the
    // fatal-signal path writes out what the buffer holds).
    bool per_entity = false;
};

// Expands to two initialisers, the table and its entry count, so it works on a real array only and
// not on a pointer.
#define CHANNEL_PREFIXES(list) list, sizeof(list) / sizeof(list[0])

const Strip_Channel error_channel = {&Progress_Log::errors_on, "ERROR: ", "error",
                                     CHANNEL_PREFIXES(error_prefixes), false};
const Strip_Channel warn_channel = {&Progress_Log::warnings_on, "WARN : ", "warn",
                                    CHANNEL_PREFIXES(warn_prefixes), false};
const Strip_Channel info_channel = {&Progress_Log::info_on, "INFO : ", "info",
                                    CHANNEL_PREFIXES(info_prefixes), true};
const Strip_Channel debug_channel = {&Progress_Log::debug_on, "DEBUG: ", "debug",
                                     CHANNEL_PREFIXES(debug_prefixes), false};
const Strip_Channel read_channel = {&Progress_Log::read_ents_on,     "READ : ", "read",
                                    CHANNEL_PREFIXES(read_prefixes), false,     true};
const Strip_Channel write_channel = {&Progress_Log::write_ents_on,     "WRITE: ", "write",
                                     CHANNEL_PREFIXES(write_prefixes), false,     true};

// Whether the last strip channel written was a per-entity one (its continuation stays buffered).
bool last_line_per_entity = false;

// Lines of the per-entity channels stay in the stream buffer until a later flush, from another
// channel or from leg_marker, or until the buffer fills.
void flush_line(FILE* file, bool per_entity)
{
    if (!per_entity) fflush(file);
}

// The comparison ignores case, so "warning - " matches "Warning - ". Returns the length of the
// matched prefix, or 0 when none fits.
size_t prefix_skip(const char* text, const char* const* prefixes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        size_t n = strlen(prefixes[i]);
        if (strncasecmp(text, prefixes[i], n) == 0) return n;
    }
    return 0;
}

// Formats into the shared format buffer. Returns 1 when the message had to be
// cut to fit; the caller reports that once it is done with the buffer.
int format_message(const char* format, va_list args)
{
    // vsnprintf returns the length the whole text needs, without the terminator: 4095 still fits
    // the 4096 bytes, while 4096 loses its last character and counts as cut.
    int n = vsnprintf(progress_log.format_buffer, FORMAT_BUFFER_SIZE, format, args);
    if (n < 0) {
        // After a formatting error the buffer is made empty, so that callers do not write the text
        // of an earlier message.
        progress_log.format_buffer[0] = '\0';
        return 0;
    }
    return n >= FORMAT_BUFFER_SIZE ? 1 : 0;
}

// The note is itself a debug message and, in XML mode, is formatted into the same buffer, so
// calling this before the buffer is written would replace the message. The note is far shorter
// than the buffer, so it cannot be cut in turn and the recursion stops there.
void report_cut(int cut)
{
    if (cut) print_debug_message("DEBUG: message cut to %d characters\n", FORMAT_BUFFER_SIZE - 1);
}

// Text that is not an element of its own (a classify line, or an info message
// that is nothing but its prefix): unchanged in a text file; escaped in an XML
// file, where a '&' or '<' of a path would otherwise break the document.
void write_unchanged(FILE* file, const char* prefix, const char* format, va_list args)
{
    // The plain branch returns without flushing; the callers flush after it.
    if (!progress_log.xml_mode) {
        if (prefix != nullptr) fputs(prefix, file);
        vfprintf(file, format, args);
        return;
    }
    int cut = format_message(format, args);
    if (prefix != nullptr) write_xml_escaped(prefix);
    write_xml_escaped(progress_log.format_buffer);
    fflush(file);
    report_cut(cut);
}

// The message into a plain file. A format of nothing but "%s" (the per-entity lines, built
// ahead) is its text as it stands, without the printf machinery.
void write_plain(FILE* file, const char* format, va_list args)
{
    // Reads the one string argument directly. The null test is needed because fputs, unlike many
    // printf implementations, does not accept a null string.
    if (format[0] == '%' && format[1] == 's' && format[2] == '\0') {
        const char* text = va_arg(args, const char*);
        fputs(text != nullptr ? text : "(null)", file);
        return;
    }
    vfprintf(file, format, args);
}

// Works in three stages: plain text goes out as it stands, then the prefix is measured on the
// format, then the rest is written as an XML element or behind the classify prefix. The caller
// owns args and calls finish_channel afterwards.
void write_strip_channel(const Strip_Channel& channel, const char* format, va_list args)
{
    Progress_Log& log = progress_log;
    FILE* file = log.progress_file;
    if (!(log.*channel.on) || file == nullptr || format == nullptr) return;

    // In plain mode the message keeps its own prefix, so no table is searched.
    if (!log.xml_mode && !log.classify_mode) {
        write_plain(file, format, args);
        flush_line(file, channel.per_entity);
        return;
    }
    // Info messages outside a section are dropped from an XML file; the other channels that come
    // through here are written whatever the section.
    if (channel.is_info && log.xml_mode && log.section == SECTION_NONE) return;

    size_t length = strlen(format);
    size_t skip = 0;
    // A leading newline would hide the prefix from the search. "\nINFO : x" gives skip 1, then 7
    // for the prefix, so the element holds just "x".
    if (channel.is_info && log.xml_mode && length > 1 && format[0] == '\n') skip = 1;
    skip += prefix_skip(format + skip, channel.prefixes, channel.prefix_count);

    if (skip >= length) {
        // Nothing but a prefix: only the info channel keeps such a message.
        if (channel.is_info) write_unchanged(file, nullptr, format, args);
        // Reached by the other channels as well, which write nothing for a message that is all
        // prefix, or for an empty one.
        flush_line(file, channel.per_entity);
        return;
    }
    if (log.xml_mode) {
        // The whole format is expanded first and the prefix skipped in the result. The offset
        // still holds because a prefix contains no conversion and so expands to itself.
        int cut = format_message(format, args);
        size_t formatted = strlen(log.format_buffer);
        // The bound matters when formatting failed and the buffer is empty: skip would then point
        // past the terminator, so the element gets empty text instead.
        write_progress_element(channel.kind,
                               log.format_buffer + (skip <= formatted ? skip : formatted));
        flush_line(file, channel.per_entity);
        report_cut(cut);
        return;
    }
    fputs(channel.classify_prefix, file);
    // Starting the format past the prefix leaves the arguments in step, as the skipped part
    // consumes none. "Warning - low %d" becomes "WARN : low " and the number.
    vfprintf(file, format + skip, args);
    flush_line(file, channel.per_entity);
}

// Runs at the end of every channel call, also when nothing was written. The result is the
// channel's switch, not whether the write succeeded: with the switch on and no progress file it
// still returns the switch.
int finish_channel(int Progress_Log::*on)
{
    ++message_calls;
    progress_log.last_channel_on = progress_log.*on;
    last_line_per_entity = on == read_channel.on || on == write_channel.on;
    return progress_log.*on;
}

// Option-description text: entities for the XML specials; control bytes and
// bytes of 128 or more become blanks, each reported.
void write_description_text(FILE* file, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = (unsigned char)text[i];
        if (write_xml_entity(file, c)) continue;
        if ((c < 32 && c != '\t' && c != '\n' && c != '\r') || c >= 128) {
            // The report goes to the standard output and not into the XML file. The code is shown
            // as a signed byte, so byte 233 appears as -23.
            printf("Invalid character code \"%d\" found\n", (int)(signed char)c);
            fputc(' ', file);
        } else {
            fputc(c, file);
        }
    }
}

// Options channel, XML mode, inside a section.
void write_option_xml(const char* format, va_list args)
{
    // Turns a row with bars into a kw_opt element. For "|Tol|%g|Gap |\n" the tokens are "Tol",
    // "%g", "Gap " and the newline, which gives the name Tol, the formatted value and the
    // description "Gap".
    Progress_Log& log = progress_log;
    FILE* file = log.progress_file;
    size_t length = strlen(format);

    // Cut a copy of the format at '|': runs of '|' are one separator.
    char* copy = strdup(format);
    if (copy == nullptr) return;
    // strtok_r writes terminators into the copy and the tokens point into it, so the copy must
    // live until the last token is written.
    const char* tokens[4] = {nullptr, nullptr, nullptr, nullptr};
    int token_count = 0;
    char* save = nullptr;
    for (char* t = strtok_r(copy, "|", &save); t != nullptr && token_count < 4;
         t = strtok_r(nullptr, "|", &save))
        tokens[token_count++] = t;

    if (length > 1 && token_count >= 2) {
        // The arguments belong to the value field alone. Name and description are written
        // literally, so a conversion placed in either would be neither expanded nor fed an
        // argument.
        int cut = format_message(tokens[1], args);
        fputs("<kw_opt Name=\"", file);
        write_xml_escaped(tokens[0]);
        fputs("\" ", file);
        // A description is written only when something follows its closing bar, the line end for
        // instance. Its last character, the blank before the bar in a padded row, is left out.
        if (token_count >= 4) {
            fputs(" Description=\"", file);
            size_t d = strlen(tokens[2]);
            write_description_text(file, tokens[2], d > 0 ? d - 1 : 0);
            fputs("\"", file);
        }
        fputs(">", file);
        write_xml_escaped(log.format_buffer);
        fputs("</kw_opt>\n", file);
        free(copy);
        fflush(file);
        report_cut(cut);
        return;
    }
    free(copy);
    // A line with fewer than two fields is no option row: it is formatted whole and becomes an
    // info element. args is still unread here, because the row branch above returns.
    int cut = format_message(format, args);
    write_progress_element("info", log.format_buffer);
    fflush(file);
    report_cut(cut);
}

bool is_blank_char(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The field of text from `from`, ending at the last non-blank at or before
// `until`; empty when the text ends before `from`.
void list_field(const char* text, size_t text_length, size_t from, size_t until, char* out,
                size_t out_size)
{
    out[0] = '\0';
    if (from >= text_length) return;
    // `until` is an inclusive column, hence the + 1; a shorter text ends the field early. Trailing
    // blanks go, but leading ones stay, so a right-aligned number would fail is_count.
    size_t end = until < text_length ? until + 1 : text_length;
    while (end > from && is_blank_char(text[end - 1])) --end;
    size_t n = end - from;
    if (n >= out_size) n = out_size - 1;
    memcpy(out, text + from, n);
    out[n] = '\0';
}

// Digits only: an empty field, a sign or a blank makes it false. write_list_xml uses this to tell
// table rows from other text.
bool is_count(const char* field)
{
    if (*field == '\0') return false;
    for (const char* p = field; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Entity-list channel, XML mode: a table row by its fixed columns.
void write_list_xml()
{
    // Reads the row that print_list_message has just put in the format buffer. In "  Line
    // 12" the type is taken from columns 2 to 15 as "Line" and the total from column 16 as "12".
    Progress_Log& log = progress_log;
    FILE* file = log.progress_file;
    const char* text = log.format_buffer;
    size_t length = strlen(text);
    char type[16], total[16], standalone[16], subordinate[16];
    list_field(text, length, 2, 15, type, sizeof type);
    list_field(text, length, 16, 23, total, sizeof total);
    if (!is_count(total)) {
        // Not a row of the entity table ("No entities found" and the like).
        write_progress_element("info", log.format_buffer);
        return;
    }
    standalone[0] = '\0';
    subordinate[0] = '\0';
    // The length tests ask whether the column where the field starts exists at all; a row that
    // stops earlier leaves the field empty, and it is written as "0".
    if (length >= 26) list_field(text, length, 25, 32, standalone, sizeof standalone);
    if (length >= 38) list_field(text, length, 37, 44, subordinate, sizeof subordinate);
    fputs("<kw_list Type=\"", file);
    write_xml_escaped(type);
    fputs("\" Total=\"", file);
    write_xml_escaped(total);
    fputs("\" Standalone=\"", file);
    write_xml_escaped(standalone[0] ? standalone : "0");
    fputs("\" Subordinate=\"", file);
    write_xml_escaped(subordinate[0] ? subordinate : "0");
    fputs("\" />\n", file);
}

} // namespace

// Needs no progress file. Flushing before and after keeps the line in order with other output to
// the same terminal.
int print_screen_message(const char* format, ...)
{
    Progress_Log& log = progress_log;
    if (log.screen_on && format != nullptr) {
        fflush(stdout);
        va_list args;
        va_start(args, format);
        int n = vprintf(format, args);
        va_end(args);
        if (n <= 0) printf("ERROR: using vprintf, return val %d\n", n);
        fflush(stdout);
    }
    return finish_channel(&Progress_Log::screen_on);
}

// finish_channel must come after the write: a cut note sent from inside write_strip_channel goes
// through print_debug_message and would otherwise remain the channel that a continuation follows.
#define DEFINE_STRIP_WRITER(function, channel)                                                     \
    int function(const char* format, ...)                                                          \
    {                                                                                              \
        va_list args;                                                                              \
        va_start(args, format);                                                                    \
        write_strip_channel(channel, format, args);                                                \
        va_end(args);                                                                              \
        return finish_channel(channel.on);                                                         \
    }

DEFINE_STRIP_WRITER(print_error_message, error_channel)
DEFINE_STRIP_WRITER(print_warn_message, warn_channel)
DEFINE_STRIP_WRITER(print_info_message, info_channel)
DEFINE_STRIP_WRITER(print_debug_message, debug_channel)

namespace {

// The progress monitor's marker of a leg, before its first entity message.
void leg_marker(int first_state, int only_state, const char* marker)
{
    Progress_Log& log = progress_log;
    if (log.monitor_marker != first_state && log.monitor_marker != only_state) return;
    if (log.progress_file != nullptr) fflush(log.progress_file); // the line it announces
    fputs(marker, stderr);
    fflush(stderr);
    log.monitor_marker += 1;
}

void read_leg_marker()
{
    leg_marker(MONITOR_MARKER_READ_THEN_WRITE, MONITOR_MARKER_READ_ONLY, "KW_Translation_Read\n");
}

void write_leg_marker()
{
    leg_marker(MONITOR_MARKER_WRITE_AFTER_READ, MONITOR_MARKER_WRITE_ONLY,
               "KW_Translation_Write\n");
}

} // namespace

int print_read_message(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write_strip_channel(read_channel, format, args);
    va_end(args);
    // Called after the write, so that the flush in leg_marker brings the first entity line into
    // the file before the marker shows on the standard error. It runs even when the channel is
    // off.
    read_leg_marker();
    return finish_channel(read_channel.on);
}

int print_write_message(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write_strip_channel(write_channel, format, args);
    va_end(args);
    write_leg_marker();
    return finish_channel(write_channel.on);
}

// Tests the same switch and file as write_strip_channel, so a false answer means the line would
// have been dropped there.
bool read_messages_kept()
{
    return progress_log.read_ents_on && progress_log.progress_file != nullptr;
}

bool write_messages_kept()
{
    return progress_log.write_ents_on && progress_log.progress_file != nullptr;
}

// Does what print_read_message does apart from the writing; the two must stay in step, or dropping
// a line would change the marker or the continuation.
int skip_read_message()
{
    read_leg_marker();
    return finish_channel(read_channel.on);
}

int skip_write_message()
{
    write_leg_marker();
    return finish_channel(write_channel.on);
}

int print_option_message(const char* format, ...)
{
    Progress_Log& log = progress_log;
    FILE* file = log.progress_file;
    if (log.options_on && file != nullptr && format != nullptr) {
        va_list args;
        va_start(args, format);
        // Classify mode is tested before XML mode, so with both on the line keeps its classify
        // prefix, and write_unchanged escapes it for the XML file.
        if (log.classify_mode) {
            write_unchanged(file, format[0] != '\0' ? "OPTS : " : nullptr, format, args);
            fflush(file);
        } else if (log.xml_mode) {
            // Outside a section an option line is dropped in XML mode, though the call is still
            // counted and recorded below.
            if (log.section != SECTION_NONE) write_option_xml(format, args);
        } else {
            vfprintf(file, format, args);
            fflush(file);
        }
        va_end(args);
    }
    return finish_channel(&Progress_Log::options_on);
}

int print_header_message(const char* format, ...)
{
    Progress_Log& log = progress_log;
    FILE* file = log.progress_file;
    if (log.header_on && file != nullptr && format != nullptr) {
        va_list args;
        va_start(args, format);
        if (log.classify_mode) {
            write_unchanged(file, format[0] != '\0' ? "HDR : " : nullptr, format, args);
        } else if (log.xml_mode) {
            int cut = format_message(format, args);
            // The element is "head" only while the header section is open; a header message at
            // another time becomes plain "info".
            write_progress_element(log.section == SECTION_HEADER ? "head" : "info",
                                   log.format_buffer);
            fflush(file);
            report_cut(cut);
        } else {
            vfprintf(file, format, args);
        }
        va_end(args);
        fflush(file);
    }
    return finish_channel(&Progress_Log::header_on);
}

int print_footer_message(const char* format, ...)
{
    Progress_Log& log = progress_log;
    FILE* file = log.progress_file;
    if (log.footer_on && file != nullptr && format != nullptr) {
        va_list args;
        va_start(args, format);
        // Here XML mode is tested first, unlike in the option, header and list writers: with both
        // modes on, a footer becomes an element without a classify prefix.
        if (log.xml_mode) {
            int cut = format_message(format, args);
            write_progress_element("footer", log.format_buffer);
            fflush(file);
            report_cut(cut);
        } else {
            if (log.classify_mode) fputs("FTR  : ", file);
            vfprintf(file, format, args);
        }
        va_end(args);
        fflush(file);
    }
    return finish_channel(&Progress_Log::footer_on);
}

int print_list_message(const char* format, ...)
{
    Progress_Log& log = progress_log;
    FILE* file = log.progress_file;
    if (log.list_ents_on && file != nullptr && format != nullptr) {
        va_list args;
        va_start(args, format);
        if (log.classify_mode) {
            write_unchanged(file, "LIST : ", format, args);
        } else if (log.xml_mode) {
            int cut = format_message(format, args);
            // Takes its text from the format buffer, so nothing may format into that buffer
            // between the call above and this one.
            write_list_xml();
            fflush(file);
            report_cut(cut);
        } else {
            vfprintf(file, format, args);
        }
        va_end(args);
        fflush(file);
    }
    return finish_channel(&Progress_Log::list_ents_on);
}

// Follows the switch recorded by the last channel call, not the present one, and leaves that
// record as it is, so several continuations in a row follow the same message. In classify mode the
// text gets no prefix.
void print_message_continuation(const char* format, ...)
{
    ++message_calls;
    Progress_Log& log = progress_log;
    FILE* file = log.progress_file;
    if (!log.last_channel_on || file == nullptr || format == nullptr) return;
    va_list args;
    va_start(args, format);
    int cut = 0;
    if (log.xml_mode) {
        cut = format_message(format, args);
        write_progress_element("blank", log.format_buffer);
    } else {
        write_plain(file, format, args);
    }
    va_end(args);
    flush_line(file, last_line_per_entity);
    if (cut) {
        // The cut note must not become the channel that later lines continue.
        int saved = log.last_channel_on;
        report_cut(cut);
        log.last_channel_on = saved;
    }
}

// Neither counts as a message call nor changes the channel that a continuation follows, and it
// leaves the text in the stream buffer. A write error is returned as 0.
int print_progress_raw(const char* format, ...)
{
    FILE* file = progress_log.progress_file;
    if (file == nullptr) return 0;
    va_list args;
    va_start(args, format);
    const int n = vfprintf(file, format, args);
    va_end(args);
    return n < 0 ? 0 : n;
}

void print_progress_text(const char* text)
{
    FILE* file = progress_log.progress_file;
    if (file == nullptr) return;
    fputs(text, file);
    fflush(file);
}

int print_error_return(const char* text)
{
    if (text == nullptr) {
        // A null format writes nothing, but the call is still counted and makes the errors channel
        // the one a continuation follows.
        print_error_message(nullptr);
        return -1;
    }
    // The caller's text is printed as text: every '%' is doubled so that it
    // cannot read arguments, while the prefix of the text still classifies.
    size_t percents = 0;
    for (const char* p = text; *p; ++p)
        if (*p == '%') ++percents;
    if (percents == 0) {
        // Without a '%' the text is its own format, and the 0 is left unread.
        print_error_message(text, 0);
        return -1;
    }
    size_t length = strlen(text);
    // One extra byte for each '%' and one for the terminator: "50% done" has 8 characters and one
    // '%', so 10 bytes hold "50%% done".
    char* format = (char*)malloc(length + percents + 1);
    if (format == nullptr) {
        // Without memory for the doubled copy the text goes through "%s". It is still printed
        // literally, but its own prefix is no longer recognised, as the format does not begin with
        // it.
        print_error_message("%s", text);
        return -1;
    }
    char* out = format;
    for (const char* p = text; *p; ++p) {
        *out++ = *p;
        if (*p == '%') *out++ = '%';
    }
    *out = '\0';
    print_error_message(format, 0);
    free(format);
    return -1;
}

namespace {

// Opened for reading and update, and created when missing; never in append
// mode, where every write lands at the end and a record written in this run
// could not be completed in place.
FILE* open_for_update(const char* path)
{
    // There is no O_TRUNC, so the contents of an existing file are kept. The descriptor is also
    // closed on exec, so a program started from this run does not inherit it.
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "r+b");
    // fdopen takes over the descriptor only when it succeeds; otherwise it has to be closed here
    // or it would leak.
    if (file == nullptr) close(fd);
    return file;
}

} // namespace

int open_feature_audit_file()
{
    const char* path = getenv("KW_FEATURE_AUDIT_FILE");
    // An unset variable counts as success and leaves any file that is already open alone.
    if (path == nullptr) return 0;
    FILE* file = open_for_update(path);
    if (file == nullptr) {
        print_error_message("ERROR : No feature audit file available\n");
        print_error_message("ERROR : Check permissions on file %s\n", path);
        return -1;
    }
    // The earlier file is closed only once the new one is open, so a failed open leaves the
    // earlier one in use.
    if (feature_audit_file != nullptr) fclose(feature_audit_file);
    feature_audit_file = file;
    return 0;
}

void close_feature_audit_file()
{
    if (feature_audit_file != nullptr) fclose(feature_audit_file);
    // Set to null so that a second close, or a later open, does not close the same stream twice.
    feature_audit_file = nullptr;
}
