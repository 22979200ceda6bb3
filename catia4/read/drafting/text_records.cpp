/*
 * Decodes the binary record of a draw text into its general data, its single sub-texts and the
 * leader geometry of a note, and reads the drafting defaults. Each text query clears its result,
 * reads the whole record again and checks each extent before decoding it, so the queries can be
 * called in any order. cirdtg supplies the number of sub-texts, and cirdts takes them one by one,
 * counted from 1. Leaders, line entries and strings follow each other with varying sizes, so later
 * offsets are computed from the earlier counts.
 */
#include "catia4/read/drafting/text_records.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/element_values.h"
#include "runtime/byte_order.h"
#include "runtime/settings.h"

namespace {

// Bytes of the record.
enum {
    TEXT_NSTEXT = 1,
    TEXT_ISTAND = 4,
    TEXT_LEADER_FLAG = 5,
    TEXT_NALEFT = 6,
    TEXT_NARIGHT = 7,
    TEXT_ANCHOR = 8,
    TEXT_ANGLE = 16,
    TEXT_JUSTIFICATION = 24, // its code; as a halfword, the line reference number
    TEXT_SUBTEXT_JUSTIFICATION = 26,
    TEXT_LINE_SPACING = 28,
    TEXT_BOX_LEFT = 32,
    TEXT_BOX_RIGHT = 36,
    TEXT_LEADERS = 40,
    TEXT_GENERAL_BYTES = 32,
    TEXT_TAIL_BYTES = 16, // spacing, slant, height and width
};
enum { LEADER_PLAIN = 0, LEADER_NOTE = 1 };
constexpr int JUSTIFICATION_CODES = 9;
// The nine codes form a grid: code / 3 is the horizontal rank and code % 3 the vertical one.
constexpr int TOP_ROW = 2; // the vertical rank (code mod 3) of the codes set from their top line
constexpr double RADIANS_TO_DEGREES_SINGLE = 180.0 / 3.1415927;
constexpr int LINK_LEADER_TARGET = 74;
constexpr int FONTS = 4, FONT_NAME = 4;
enum { SETTINGS_BYTES = 168, SETTINGS_FONTS = 152, SETTINGS_SYMANG = 72, SETTINGS_SYMLEN = 76 };

// Decodes a 4-byte float as IBM hexadecimal or as big-endian IEEE, depending on the machine the
// model came from.
double model_single(const unsigned char* b)
{
    return mainframe_model == 1 ? ibm_to_ieee_single(b) : static_cast<double>(read_be_float(b));
}

struct Record {
    std::vector<unsigned char> bytes;
    long long size() const { return static_cast<long long>(bytes.size()); }
    // Offsets are 64-bit and may be negative, as when a tail is sought in a record that is too
    // short; such a range is refused. single() makes no check, so holds must come first.
    bool holds(long long at, long long n) const { return at >= 0 && n >= 0 && at + n <= size(); }
    double single(long long at) const { return model_single(bytes.data() + at); }
};

// The whole record: 0, 1994 when it is missing or unreadable, 1998 without memory.
int read_record(int entity, Record* r)
{
    // The length counts 8-byte words, and 0 or less means that there is no record.
    const int words = text_record_length_v4(entity);
    if (words <= 0 || !valid_catia_id_v4(entity)) return V4_NO_DRAFT_DATA;
    try {
        r->bytes.assign(static_cast<size_t>(words) * 8, 0);
    } catch (const std::bad_alloc&) {
        return V4_NO_MEMORY;
    }
    const int status = read_entity_subrecord_bytes_v4((entity - 1) * 8, words * 8, r->bytes.data());
    return status == 0 ? 0 : V4_NO_DRAFT_DATA;
}

int leaders(const Record& r)
{
    return r.bytes[TEXT_NALEFT] + r.bytes[TEXT_NARIGHT];
}

// The secondary type of the draw text: the member's for a member of a symbol.
int text_kind(int entity)
{
    int kind = 0, n = 0, length = 0;
    const unsigned char* buffer = nullptr;
    get_cached_entity_v4(&kind, &n, &length, &buffer);
    // A cached draw text takes precedence over the index entry, both here and in
    // text_record_length_v4, so that kind and length describe the same text.
    if (kind == V4_CACHE_DRAW_TEXT && buffer != nullptr)
        return reader_state_v4.drafting.member_stype;
    const int w = element_entry_word_v4(entity);
    return w < 0 ? -1 : entity_stype_at_v4(w * 4);
}

} // namespace

int text_record_length_v4(int entity)
{
    int kind = 0, n = 0, length = 0;
    const unsigned char* buffer = nullptr;
    get_cached_entity_v4(&kind, &n, &length, &buffer);
    // The cached length is returned unchanged and so has to be in 8-byte words already.
    if (kind == V4_CACHE_DRAW_TEXT && buffer != nullptr) return length;
    if (!valid_catia_id_v4(entity)) return -1;
    int off = 0, len = 0;
    if (find_subrecord_v4((entity - 1) * 8, V4_SUB_GEOMETRY, 1, &off, &len) != 0) return -1;
    return len / 8;
}

void cirdtg(int, int entity, Draw_Text_General* g, int* ier)
{
    *g = Draw_Text_General{};
    const int w = element_entry_word_v4(entity);
    if (w < 0) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    // The plane is compared before the record is read, so a text of another plane is reported as
    // such even if its record is damaged.
    if (get_entry_plane_v4(w * 4) != reader_state_v4.background_plane) {
        *ier = V4_ANOTHER_PLANE;
        return;
    }
    Record r;
    *ier = read_record(entity, &r);
    if (*ier == 0 && !r.holds(0, TEXT_GENERAL_BYTES)) *ier = V4_NO_DRAFT_DATA;
    if (*ier != 0) return;
    g->ityptx = text_kind(entity);
    g->nstext = r.bytes[TEXT_NSTEXT];
    g->istand = r.bytes[TEXT_ISTAND];
    g->pt[0] = r.single(TEXT_ANCHOR);
    g->pt[1] = r.single(TEXT_ANCHOR + 4);
    g->ang = r.single(TEXT_ANGLE) * RADIANS_TO_DEGREES_SINGLE;
    g->xlinsp = r.single(TEXT_LINE_SPACING);
    // Code 5 gives iusth 2 and iustv 3; a code above 8 falls back to 1 and 1.
    const int c = r.bytes[TEXT_JUSTIFICATION];
    g->iusth = c < JUSTIFICATION_CODES ? c / 3 + 1 : 1;
    g->iustv = c < JUSTIFICATION_CODES ? c % 3 + 1 : 1;
}

namespace {

// The strings: the offset of sub-text l's length byte and of the last byte
// of all strings; false when one runs past the record.
bool string_offsets(const Record& r, int n, int nstext, int l, long long* at, long long* last)
{
    // Leaders and line entries take 8 bytes each from offset 40. With one leader and two sub-texts
    // the first length byte is at 65; a length of 5 sets *last to 71 and puts the next length byte
    // at 72.
    long long s = 41 + 8LL * (n + nstext);
    for (int i = 1; i <= nstext; ++i) {
        if (!r.holds(s, 1)) return false;
        // Read as a signed byte, so lengths above 127 turn negative and are rejected.
        const int len = static_cast<signed char>(r.bytes[s]);
        if (len < 0 || !r.holds(s, len + 2LL)) return false;
        if (i == l) *at = s;
        *last = s + len + 1;
        s += len + 2LL;
    }
    return true;
}

// The font field after the strings: its second byte is the font index.
bool font_index(const Record& r, long long last, int* icset1)
{
    // Rounded up to a multiple of 8: 71 gives 72, and 72 stays. A note has a counted block before
    // the font field, which is skipped in whole 8-byte steps: a count of 3 skips 16 bytes, a count
    // of 4 skips 24.
    long long b = 8 * ((last + 7) / 8);
    if (r.bytes[TEXT_LEADER_FLAG] == LEADER_NOTE) {
        if (!r.holds(b, 4)) return false;
        const int32_t m = be_int32_v4(r.bytes.data() + b);
        if (m < 0) return false;
        b += 8LL * (m / 2) + 8;
    }
    if (!r.holds(b, 2)) return false;
    *icset1 = r.bytes[b + 1];
    return true;
}

} // namespace

void cirdts(int, int entity, int l, Draw_Subtext* s, int* ier)
{
    *s = Draw_Subtext{};
    Record r;
    *ier = read_record(entity, &r);
    if (*ier != 0) return;
    *ier = V4_NO_DRAFT_DATA;
    if (!r.holds(0, TEXT_LEADERS) || r.bytes[TEXT_LEADER_FLAG] > LEADER_NOTE) return;
    const int n = leaders(r), nstext = r.bytes[TEXT_NSTEXT];
    // Sub-texts count from 1, so the first entry lies at 40 + 8n, right behind the leaders.
    const long long line_at = 32 + 8LL * (n + l);
    long long at = -1, last = -1;
    if (l < 1 || l > nstext || !r.holds(line_at, 4) ||
        !r.holds(r.size() - TEXT_TAIL_BYTES, TEXT_TAIL_BYTES) ||
        !string_offsets(r, n, nstext, l, &at, &last) || !font_index(r, last, &s->icset1))
        return;
    s->numlin = be_int32_v4(r.bytes.data() + line_at);
    const int justification = r.bytes[TEXT_SUBTEXT_JUSTIFICATION];
    // Texts set from their top line count their lines from the reference line.
    if (justification < JUSTIFICATION_CODES && justification % 3 == TOP_ROW)
        s->numlin = be_int16_v4(r.bytes.data() + TEXT_JUSTIFICATION) - s->numlin;
    s->nbchar = static_cast<signed char>(r.bytes[at]);
    // string_offsets has already confirmed that the length is not negative and that the text lies
    // within the record.
    std::memcpy(s->ltext, r.bytes.data() + at + 1, static_cast<size_t>(s->nbchar));
    s->ltext[s->nbchar] = 0;
    s->pt1[0] = r.single(TEXT_ANCHOR);
    s->pt1[1] = r.single(TEXT_ANCHOR + 4);
    s->ang = static_cast<float>(r.single(TEXT_ANGLE) * RADIANS_TO_DEGREES_SINGLE);
    // Counted from the end of the record, because the strings before it vary in length.
    const long long tail = r.size() - TEXT_TAIL_BYTES;
    s->cspa1 = r.single(tail);
    s->slant = r.single(tail + 4);
    s->size[0] = r.single(tail + 8);
    s->size[1] = r.single(tail + 12);
    *ier = 0;
}

void cinrgc(int, Text_Settings* t, int* ier)
{
    *t = Text_Settings{};
    int length = 0;
    unsigned char* data = get_misc1_subrecord_v4(DRAFT_MISC_DEFAULTS_KIND,
                                                 DRAFT_SUB_DRAFTING_DEFAULTS, 1, &length, ier);
    if (data == nullptr || *ier != 0 || length < SETTINGS_BYTES) {
        // The buffer is owned here and released on both paths; free accepts null.
        std::free(data);
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    for (int k = 0; k < FONTS; ++k) {
        unsigned char* name = data + SETTINGS_FONTS + FONT_NAME * k;
        // Converted before the copy, so the stored names are ASCII for either machine.
        if (mainframe_model == 1) convert_ebcdic_ascii(name, FONT_NAME, 0);
        std::memcpy(t->fonts[k], name, FONT_NAME);
        t->fonts[k][FONT_NAME] = 0;
    }
    t->symang = model_single(data + SETTINGS_SYMANG) * 180.0 / 3.141592653589793;
    t->symlen = model_single(data + SETTINGS_SYMLEN);
    std::free(data);
    *ier = 0;
}

void read_note_geometry_v4(int, int entity, double scale, Note_Geometry* g, int* ier)
{
    *g = Note_Geometry{};
    Record r;
    *ier = read_record(entity, &r);
    if (*ier != 0) return;
    const int n = r.holds(0, TEXT_LEADERS) ? leaders(r) : 0;
    if (!r.holds(0, TEXT_LEADERS) || !r.holds(TEXT_LEADERS, 8LL * n + 8) ||
        !r.holds(r.size() - 8, 4)) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    // Sizes on paper are divided by the view scale, so scale 2 halves them; a scale of 0 counts as
    // 1 to avoid dividing by zero.
    const double s = scale != 0.0 ? 1.0 / scale : 1.0;
    const int j = r.bytes[TEXT_JUSTIFICATION];
    // Code 5 gives 0.5 horizontally and 1 vertically, the shares of the text height added to the
    // spacing below.
    const double fh = j < JUSTIFICATION_CODES ? 0.5 * (j / 3) : 0.0;
    const double fv = j < JUSTIFICATION_CODES ? 0.5 * (j % 3) : 0.0;
    const double e = r.single(TEXT_LINE_SPACING), h = r.single(r.size() - 8);
    const double a = r.single(TEXT_ANGLE), a1 = fh * h + e, a2 = fv * h + e;
    const double x = r.single(TEXT_ANCHOR), y = r.single(TEXT_ANCHOR + 4);
    const double left = r.single(TEXT_BOX_LEFT), right = r.single(TEXT_BOX_RIGHT);
    const double box = r.single(8LL * n + 44);
    g->naleft = r.bytes[TEXT_NALEFT];
    g->naright = r.bytes[TEXT_NARIGHT];
    // Leaders start at these two points. At angle 0 with anchor (100, 50), scale 2, left 10, right
    // 30 and a2 4, they are (95, 48) and (115, 48).
    g->ptleft[0] = x - (left * std::cos(a) + a1 * std::sin(a)) * s;
    g->ptleft[1] = y + (box * std::sin(a) - a2 * std::cos(a)) * s;
    g->ptright[0] = x + (right * std::cos(a) + a1 * std::sin(a)) * s;
    g->ptright[1] = g->ptleft[1] + right * s * std::sin(a);
    const int w = element_entry_word_v4(entity);
    for (int i = 0; i < n; ++i) {
        // The left leaders come first in the record and the right ones follow, so the index alone
        // decides the starting point.
        const double* base = i < g->naleft ? g->ptleft : g->ptright;
        // The stored angle is relative to the text and in radians, like a, so the two are added
        // without conversion.
        const double offset = r.single(TEXT_LEADERS + 8LL * i),
                     length = r.single(TEXT_LEADERS + 8LL * i + 4);
        g->ends.push_back(base[0] + s * length * std::cos(a + offset));
        g->ends.push_back(base[1] + s * length * std::sin(a + offset));
        // Links count from 1. A leader without a target still gets an entry, 0, which keeps
        // targets[i] in step with the pair ends[2i], ends[2i + 1].
        const int target = w < 0 ? -1 : find_nth_link_v4(w * 4, LINK_LEADER_TARGET, i + 1);
        uint32_t id = 0;
        g->targets.push_back(
            target >= 0 && entry_catia_id_v4(target / 4, &id) ? static_cast<int>(id) : 0);
    }
}
