#include "addin/pmi/fonts/char_codes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "gco/store/drafting_records.h"
#include "gco/attributes/named_attributes_more.h"
#include "runtime/messages.h"

namespace {

constexpr int ASCII_LAST = 127;
constexpr unsigned char CONTINUATION_BIAS = 0x80;
constexpr unsigned char TWO_BYTE_BIAS = 0xC0;
// b0 x 4096 + b1 x 64 + b2 less the lead and continuation marks of a 3-byte sequence.
constexpr int THREE_BYTE_BIAS = 0x2080;

// ZID character codes with a unicode of their own; 33 to 126 map to themselves.
struct Zid_Unicode {
    int zid;
    int unicode;
};
constexpr Zid_Unicode zid_unicode_table[] = {
    {130, 176},   {131, 8960},  {132, 177},   {133, 61634}, {135, 61601}, {136, 61621},
    {137, 61633}, {139, 61605}, {140, 61602}, {142, 126},   {143, 61636}, {144, 61635},
    {145, 61526}, {147, 40},    {148, 41},    {150, 61655}, {151, 9188},  {152, 9189},
    {153, 9675},  {154, 9005},  {155, 8978},  {156, 8979},  {157, 8736},  {158, 9162},
    {159, 11005}, {160, 8982},  {161, 9678},  {162, 9007},  {163, 8599},  {164, 9008},
    {166, 88},    {167, 9410},  {168, 9416},  {169, 9409},  {170, 9413},  {171, 8853},
    {172, 8854},  {173, 61525}, {174, 9417},  {175, 9403},  {176, 9402},  {188, 9418},
    {189, 63401}, {191, 9400},  {192, 9404},  {193, 9411},  {194, 9421},  {195, 9398},
    {196, 916},
};
constexpr int ZID_SELF_FIRST = 33;
constexpr int ZID_SELF_LAST = 126;

// The markup texts of the built-in stroke font. "<F\x09>" is the font markup for font 9.
struct Zid_Markup {
    int zid;
    const char* text;
};
constexpr Zid_Markup zid_markup_table[] = {
    {130, "<F\x01>`"},         {131, "<F\x01>|"},    {132, "<F\x01>\\"},   {133, "<F\x09>w"},
    {134, "<F\x08>c"},         {135, "<F\x09>q"},    {136, "<F\x08>|"},    {137, "<F\x09>v"},
    {138, "<F\x08>d"},         {139, "<F\x09>x"},    {143, "<F\x09>y"},    {144, "<F\x09>z"},
    {145, "<F\x08>s<F\x08>r"}, {149, "<F\x08>e"},    {150, "<F\x09>o"},    {151, "<F\x09>u"},
    {152, "<F\x09>c"},         {153, "<F\x09>e"},    {154, "<F\x09>g"},    {155, "<F\x09>k"},
    {156, "<F\x09>d"},         {157, "<F\x09>a"},    {158, "<F\x09>b"},    {159, "<F\x09>f"},
    {160, "<F\x09>j"},         {161, "<F\x09>r"},    {162, "<F\x09>i"},    {163, "<F\x09>h"},
    {164, "<F\x09>t"},         {165, "<F\x06>D"},    {167, "<c><F\x09>M"}, {168, "<c><F\x09>S"},
    {169, "<c><F\x09>L"},      {170, "<c><F\x09>P"}, {173, "<F\x09><s>S"}, {174, "<c><F\x09>T"},
    {175, "<c><F\x09>F"},      {176, "<c><F\x09>E"}, {187, "(c)"},         {188, "<c><F\x09>U"},
};
constexpr int MARKUP_LINE_END = 10;
constexpr int MARKUP_SELF_FIRST = 32;
constexpr int MARKUP_SELF_LAST = 127;
constexpr int MARKUP_BAR = 124;          // drawn as '!', which the built-in font holds as a bar
constexpr int MARKUP_UNKNOWN_LAST = 188; // above this, and below 32, a character is skipped
constexpr int CODES_PER_TRACE_LINE = 10;

} // namespace

int utf8_sequence_length(unsigned char first)
{
    if (first >= 0x01 && first <= 0x7F) return 1;
    if (first >= 0xE0 && first <= 0xEF) return 3;
    print_debug_message("INFO : First byte = %d %d (Outside 3-byte range)\n",
                        static_cast<int>(static_cast<signed char>(first)), static_cast<int>(first));
    if (first >= 0xC0 && first <= 0xDF) return 2;
    if (first >= 0xF0 && first <= 0xF7) return 4;
    if (first >= 0x80 && first <= 0xBF) {
        print_debug_message("INFO : assuming ascii (1-byte) special char\n");
        return 1;
    }
    if (first >= 0xF8) {
        print_error_message("Error - Invalid 1st byte in UTF8 sequence\n");
        return 3;
    }
    return 1; // the terminator: the walks end on it
}

int utf8_to_unicode(const unsigned char* bytes, int n, uint16_t* code)
{
    int value = 0;
    switch (n) {
    case 1: value = bytes[0]; break;
    case 2: value = (bytes[0] - TWO_BYTE_BIAS) * 64 + (bytes[1] - CONTINUATION_BIAS); break;
    case 3: value = bytes[0] * 4096 + bytes[1] * 64 + bytes[2] - THREE_BYTE_BIAS; break;
    case 4: value = bytes[1] * 4096 + bytes[2] * 64 + bytes[3] - THREE_BYTE_BIAS; break;
    default:
        print_error_message("Error - Invalid nbyte value %d for UTF8 to unicode conversion\n", n);
        return -1;
    }
    *code = static_cast<uint16_t>(value);
    if (progress_log.debug_on) print_screen_message(" Unicode out = %d %x\n", *code, *code);
    return 0;
}

int utf8_code_at(const char* text, size_t available, int* code)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t left = strnlen(text, available);
    if (left == 0) return 0;
    if (bytes[0] <= ASCII_LAST) {
        *code = bytes[0];
        return 1;
    }
    int n = utf8_sequence_length(bytes[0]);
    char shown[UTF8_MAX_SEQUENCE + 1] = {};
    // A sequence the text ends inside: only its own bytes are read, and it is no character.
    bool cut = static_cast<size_t>(n) > left;
    std::memcpy(shown, text, cut ? left : static_cast<size_t>(n));
    uint16_t value = 0;
    if (cut || utf8_to_unicode(bytes, n, &value) != 0) {
        print_debug_message("INFO : No unicode value for utf8 %d-char (%s) in lookup table\n", n,
                            shown);
        *code = UNICODE_UNFILLED_SQUARE;
        return cut ? static_cast<int>(left) : n;
    }
    print_debug_message("INFO : unicode value for utf8 %d-char (%s) is %d (%x)\n", n, shown, value,
                        value);
    *code = value;
    return n;
}

int gco_char_to_unicode(int gco_char, uint16_t* code)
{
    int c = zid_char_code(gco_char);
    int value = UNICODE_UNFILLED_SQUARE;
    if (c >= ZID_SELF_FIRST && c <= ZID_SELF_LAST) value = c;
    for (const Zid_Unicode& row : zid_unicode_table)
        if (row.zid == c) value = row.unicode;
    *code = static_cast<uint16_t>(value);
    return 0;
}

int gco_char_to_markup(int gco_char, char* buffer)
{
    int c = zid_char_code(gco_char);
    for (const Zid_Markup& row : zid_markup_table)
        if (row.zid == c) {
            std::snprintf(buffer, MARKUP_BUFFER_SIZE, "%s", row.text);
            return 0;
        }
    if (c == MARKUP_LINE_END) {
        std::snprintf(buffer, MARKUP_BUFFER_SIZE, "\n");
        return 0;
    }
    if (c >= MARKUP_SELF_FIRST && c <= MARKUP_SELF_LAST) {
        std::snprintf(buffer, MARKUP_BUFFER_SIZE, "%c", c == MARKUP_BAR ? '!' : c);
        return 0;
    }
    std::snprintf(buffer, MARKUP_BUFFER_SIZE, "?");
    return c > MARKUP_SELF_LAST && c <= MARKUP_UNKNOWN_LAST ? 0 : -1;
}

int remove_duplicate_ints(int* values, int* count)
{
    if (values == nullptr || *count <= 1) return 0;
    // A model's code list holds every character of its texts: tens of thousands of codes, too
    // many for an exchange sort.
    std::sort(values, values + *count);
    int kept = 1;
    for (int i = 1; i < *count; ++i)
        if (values[i] != values[kept - 1]) values[kept++] = values[i];
    int removed = *count - kept;
    *count = kept;
    if (removed > 0) print_debug_message("%d duplicate integers removed\n", removed);
    return 0;
}

void trace_code_list(const int* codes, int n, bool lead_blank)
{
    std::string line;
    char item[32];
    for (int i = 0; i < n; ++i) {
        bool ends = (i + 1) % CODES_PER_TRACE_LINE == 0 || i == n - 1;
        std::snprintf(item, sizeof item, lead_blank ? " %d%c" : "%d%c", codes[i],
                      ends ? '\n' : ' ');
        line += item;
        if (ends) {
            print_debug_message("%s", line.c_str());
            line.clear();
        }
    }
}
