/*
 * Writes each line of a text, or of a dimension's first text block, as its own point element, with
 * the characters hung on the point's Data record as a further sub-record. wr_txt_catia brings
 * either kind of slot into one Text_Source, works out the position, line step, size and angle the
 * lines share, and maps each line's characters to the text set. wr_text_element_catia then builds
 * the point record, enlarges it through add_text_subrecord_catia, adds the entry and appends the
 * build. The order matters: the record must have its final length before the entry is made and the
 * build appended.
 */
#include "catia4/write/elements/simple/text_elements.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/wireframe/point_line_elements.h"
#include "catia4/write/font_table.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "store_ops/transforms/record_transforms.h"
#include "maths/vecmath.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"

namespace {

constexpr int POINT_VALUES = 3;
constexpr int TEXT_HEAD_BYTES = 48; // header to the angle word
// 8 bytes of marks, 8 of font name and 48 for six doubles.
constexpr int ANGLE_BLOCK_BYTES = 64;
constexpr int TEXT_FIRST_HALFWORD = 1;
constexpr int TEXT_DISPLAY_BYTE = 0x67;
constexpr int TEXT_KIND_BYTE = 2;
constexpr int SIZE_SHIFT = 8; // byte 15 holds the size value times 8
constexpr unsigned char ANGLE_MARKS[8] = {0, 16, 0, 1, 0, 0, 2, 0}; // byte 2: the size
constexpr const char* ANGLE_FONT = "DSDC    ";
constexpr const char* TEXT_SET = "DSUS";
constexpr double DEGREES_PER_RADIAN = 57.29577951;
constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;
constexpr unsigned char MISSING_CHARACTER = '?';

// Rounds up to whole units of 8 bytes: 13 characters take 16 bytes, 16 stay 16 and 0 stays 0.
int padded_chars(int n)
{
    return (n + 7) / 8 * 8;
}

// Expects the position in the model's form already, but the angle's rows still in host values.
// Without an angle the sub-record ends with the padded characters.
void put_text_block(unsigned char* at, const unsigned char* characters, int n,
                    const double position[3], int size, const Catia_Text_Angle* angle, int units)
{
    put_be16_at(at, 8, TEXT_FIRST_HALFWORD);
    // Counts the units behind the 8-byte header.
    put_be16_at(at, 10, units - 1);
    at[12] = TEXT_DISPLAY_BYTE;
    at[13] = 0;
    at[14] = TEXT_KIND_BYTE;
    // Only the low eight bits are kept: size 2 gives 16, while size 60 gives 480 and is stored as
    // 224. The angle block holds the size unshifted.
    at[15] = static_cast<unsigned char>((size * SIZE_SHIFT) & 0xFF);
    std::memcpy(at + 16, position, 8 * POINT_VALUES);
    put_be32_at(at, 40, static_cast<uint32_t>(n));
    // Whole degrees as a 16-bit two's complement value in the low half of the word: -30 becomes
    // 65506.
    put_be32_at(at, 44, angle != nullptr ? static_cast<uint32_t>(angle->degrees & 0xFFFF) : 0u);
    std::memcpy(at + TEXT_HEAD_BYTES, characters, static_cast<size_t>(n));
    // Converted inside the record, which leaves the caller's characters as they were.
    if (catia_output_model.mainframe) convert_ebcdic_ascii(at + TEXT_HEAD_BYTES, n, 1);
    if (angle == nullptr) return;
    unsigned char* tail = at + TEXT_HEAD_BYTES + padded_chars(n);
    std::memcpy(tail, ANGLE_MARKS, sizeof ANGLE_MARKS);
    // Overwrites the mark at byte 2. A size the byte cannot hold, or one below 1, becomes
    // CATIA_TEXT_SIZE_LARGE.
    tail[2] = static_cast<unsigned char>(size >= 1 && size <= 255 ? size : CATIA_TEXT_SIZE_LARGE);
    put_text_at(tail, 8, ANGLE_FONT, 8, catia_output_model.mainframe);
    // Converted in a copy, because the same angle block is passed again for the next line of the
    // text and must stay in host values.
    double rows[6];
    std::memcpy(rows, angle->rows, sizeof rows);
    model_element_values_catia(rows, 6);
    std::memcpy(tail + 16, rows, sizeof rows);
}

} // namespace

void vec_scale(Vec3* v, double factor)
{
    v->x *= factor;
    v->y *= factor;
    v->z *= factor;
}

// Sizes are whole units throughout: 10 characters with an angle block take 48 + 16 + 64 = 128
// bytes, 16 units. Once the block has grown the old pointer is dead, so the caller must go on with
// the one stored in *record.
int add_text_subrecord_catia(const unsigned char* characters, int n, const double position[3],
                             int size, const Catia_Text_Angle* angle, unsigned char** record,
                             int* record_bytes)
{
    const int bytes =
        TEXT_HEAD_BYTES + padded_chars(n) + (angle != nullptr ? ANGLE_BLOCK_BYTES : 0);
    const int old_bytes = *record_bytes;
    auto* grown = static_cast<unsigned char*>(
        catia_realloc(*record, static_cast<size_t>(old_bytes) + static_cast<size_t>(bytes)));
    if (grown == nullptr) return CATIA_RECORD_NO_MEMORY;
    // The padding behind the characters is not written later, so it has to be zeroed here.
    std::memset(grown + old_bytes, 0, static_cast<size_t>(bytes));
    const int number = subrecord_count_of(grown) + 1;
    put_subrecord_header(grown, old_bytes, number, CATIA_SUB_TEXT, bytes / 8);
    put_text_block(grown + old_bytes, characters, n, position, size, angle, bytes / 8);
    put_be32_at(grown, 4, static_cast<uint32_t>((old_bytes + bytes) / 8));
    put_be16_at(grown, 10, number);
    *record = grown;
    *record_bytes = old_bytes + bytes;
    return CATIA_OK;
}

// The host position is converted once, in a copy, and the point and its text both take the
// converted values. Each step runs only while the status is good, yet both frees are reached on
// every path. *element is set only after the append has succeeded.
int wr_text_element_catia(const double position[3], const unsigned char* characters, int n,
                          int size, const Catia_Text_Angle* angle, int32_t* element)
{
    Catia_Element_Ident ident;
    int status = make_element_ident_catia(CATIA_POINTS, "*PT ", &ident);
    double values[POINT_VALUES];
    std::memcpy(values, position, sizeof values);
    model_element_values_catia(values, POINT_VALUES);
    Catia_Element_Build build;
    start_element_build_catia(&build);
    if (status == CATIA_OK && build_point_record_catia(&build, ident, values) == nullptr)
        status = CATIA_RECORD_NO_MEMORY;
    if (status == CATIA_OK) {
        // A reference, so that a block moved by growing is put back into the build.
        Catia_Element_Part& part = build.parts[0];
        // The record's length word counts units of 8 bytes, while add_text_subrecord_catia counts
        // bytes.
        int bytes = 8 * static_cast<int>(be32_at(part.record, 4));
        const int before = bytes;
        status = add_text_subrecord_catia(characters, n, values, size, angle, &part.record, &bytes);
        // The build reckoned with the shorter point record, so its next data place moves on by the
        // units the text added.
        build.next_data += (bytes - before) / 8;
    }
    if (status == CATIA_OK) status = add_point_entry_catia(&build);
    if (status == CATIA_OK) status = append_element_build_catia(&build);
    if (status == CATIA_OK) *element = build.parts[0].data_address;
    free_element_build_catia(&build);
    free_element_ident_catia(&ident);
    return status;
}

// ---------------------------------------------------------------- wr_txt_catia

namespace {

struct Text_Line_Source {
    int nchars;
    const int32_t* chars;
};

// What a text or the first text block of a dimension2 gives.
struct Text_Source {
    std::vector<Text_Line_Source> lines;
    Vec3 origin{};
    Mat3 orient{};
    double angle = 0.0;   // radians
    double degrees = 0.0; // the same as given: a text's own degrees kept exact
    double height = 0.0;
    double spacing = 0.0;
    bool dimension = false;
    bool valid = false;
};

// Reduces both kinds of entity to one form. valid stays false for an empty slot, another entity
// type or a dimension without a text block; a text without strings is valid but has no lines.
Text_Source text_source(const GCO_Data* slot)
{
    Text_Source t;
    if (slot->header == nullptr || slot->entity == nullptr) return t;
    if (slot->header->entity_type == GCO_TEXT) {
        const auto* text = static_cast<const GCO_Text*>(slot->entity);
        for (int i = 0; i < text->nlines && text->string != nullptr; ++i)
            t.lines.push_back({text->string[i].nchars, text->string[i].gco_chars});
        t.origin = text->origin;
        t.orient = text->orient;
        t.angle = text->params.base_angle * RADIANS_PER_DEGREE;
        // Taken directly and not back from the radians: text_angle cuts to whole degrees, so 30
        // returning as 29.999... would end as 29.
        t.degrees = text->params.base_angle;
        t.height = text->params.height;
        t.spacing = text->params.line_spacing;
        t.valid = true;
        return t;
    }
    const auto* dim = static_cast<const GCO_Dimension2*>(slot->entity);
    // The type test stands first, so that no field of dim is read when the entity is of another
    // type.
    if (slot->header->entity_type != GCO_DIMENSION2 || dim->ntext < 1 || dim->text == nullptr ||
        dim->text[0] == nullptr)
        return t;
    const Gco_char_block2* block = dim->text[0];
    // A missing subtext or string still gives a line, of 0 characters, so that later lines keep
    // their distance from the origin.
    for (int i = 0; i < block->nlines; ++i) {
        const GCO_Dim2_Subtext* s =
            i < block->nstxt && block->stxt != nullptr ? block->stxt[i] : nullptr;
        const GCO_Char_String* str = s != nullptr ? s->string : nullptr;
        t.lines.push_back(
            {str != nullptr ? str->nchars : 0, str != nullptr ? str->gco_chars : nullptr});
    }
    const GCO_Dim2_Subtext* first =
        block->nstxt > 0 && block->stxt != nullptr ? block->stxt[0] : nullptr;
    t.origin = block->origin;
    t.orient = block->orient;
    t.angle = block->params.base_angle;
    t.degrees = block->params.base_angle * DEGREES_PER_RADIAN;
    // Height and spacing of the first subtext stand for all lines; without one both are 0.
    t.height = first != nullptr ? first->params.height : 0.0;
    t.spacing = first != nullptr ? first->params.line_spacing : 0.0;
    t.dimension = true;
    t.valid = true;
    return t;
}

// The characters of a line as positions of the text set; '?' where the set
// lacks one. At most CATIA_TEXT_LINE_MAX of them.
std::vector<unsigned char> mapped_characters(const Text_Line_Source& line)
{
    // The caller has already passed over counts below 1 and null characters; a negative count
    // would turn into a huge size below.
    int n = line.nchars;
    if (n > CATIA_TEXT_LINE_MAX) {
        print_warn_message("Warning text line of %d characters cut to %d\n", n,
                           CATIA_TEXT_LINE_MAX);
        n = CATIA_TEXT_LINE_MAX;
    }
    std::vector<unsigned char> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int position = 0;
        const int found = map_special_char_catia(CATIA_FONT_KIND_DRAFTING, &position, -1, TEXT_SET,
                                                 line.chars[i]);
        out[static_cast<size_t>(i)] =
            found == 0 ? static_cast<unsigned char>(position) : MISSING_CHARACTER;
    }
    return out;
}

Vec3 placed(const Mat3& orient, const Vec3& p)
{
    Vec3 out;
    mat3_apply(orient, p, &out);
    return out;
}

// The size value: 2, or with the angle block on a one-line text the whole
// height (60 from 256 on).
int text_size(const Text_Source& t, bool angle_block)
{
    // With the angle block a single line of height 12.7 gives 12 and one of height 300 gives 60;
    // several lines keep 2.
    if (!angle_block || t.lines.size() != 1) return CATIA_TEXT_SIZE_DEFAULT;
    return t.height < 256.0 ? static_cast<int>(t.height) : CATIA_TEXT_SIZE_LARGE;
}

// The angle is cut towards zero: 45.9 degrees gives 45 and -30.5 gives -30.
Catia_Text_Angle text_angle(const Text_Source& t)
{
    Catia_Text_Angle a;
    a.degrees = static_cast<int>(t.degrees);
    for (int c = 0; c < 3; ++c) {
        a.rows[c] = t.orient.m[0][c];
        a.rows[3 + c] = t.orient.m[1][c];
    }
    return a;
}

} // namespace

int wr_txt_catia(int, const GCO_Data* slot, int* count, std::vector<int32_t>* elements)
{
    *count = 0;
    elements->clear();
    const Text_Source t = text_source(slot);
    if (!t.valid) return CATIA_OK;
    const bool angle_block = catia_use_text_angle();
    const int n = static_cast<int>(t.lines.size());
    *count = n;
    // Zero marks a line without an element, so lines skipped below or not reached after a failure
    // need no further step.
    elements->assign(static_cast<size_t>(n), 0);
    Vec3 position = placed(t.orient, t.origin);
    // One line with the angle block is placed by its own rows.
    if (angle_block && n == 1) position = t.origin;
    // The direction from one line to the next, at right angles to the baseline: before the
    // orientation is applied, angle 0 gives (0, -1, 0) and 90 degrees gives (1, 0, 0).
    Vec3 d = placed(t.orient, Vec3{std::sin(t.angle), -std::cos(t.angle), 0.0});
    vec_normalise_or_zero(&d);
    const Catia_Text_Angle angle = text_angle(t);
    const int size = text_size(t, angle_block);
    int status = CATIA_OK;
    for (int i = 0; i < n && status == CATIA_OK; ++i) {
        const Text_Line_Source& line = t.lines[static_cast<size_t>(i)];
        // An empty line is passed over without touching status, so the lines after it are still
        // written.
        if (line.nchars < 1 || line.chars == nullptr) {
            print_warn_message("Warning text entity with %d characters%s not created\n",
                               line.nchars, line.chars == nullptr ? " but NULL pointer" : "");
            continue;
        }
        const std::vector<unsigned char> chars = mapped_characters(line);
        Vec3 step = d;
        vec_scale(&step, t.height * t.spacing * i);
        double at[3];
        // Passing the address of x relies on x, y and z lying one after the other as three
        // doubles.
        offset_point(&step.x, &position.x, at);
        int32_t element = 0;
        status = wr_text_element_catia(at, chars.data(), static_cast<int>(chars.size()), size,
                                       angle_block ? &angle : nullptr, &element);
        if (status == CATIA_OK) (*elements)[static_cast<size_t>(i)] = element;
    }
    return status;
}
