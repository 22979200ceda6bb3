#include "gco/drafting/gdt_builders.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

namespace {

constexpr int kGdtLayer = 1;
constexpr double kSameSizeTol = 1e-6;
constexpr double kDatumLabelSpacing = 1.25;

// Characteristic codes and their symbol characters; the first 18 are read back.
struct Gdt_Char {
    int code;
    int character;
};
const Gdt_Char kGdtChars[] = {
    {5001, 157}, {5002, 163}, {5003, 153}, {5004, 161}, {5005, 154}, {5006, 152}, {5007, 159},
    {5008, 158}, {5009, 160}, {5010, 155}, {5011, 156}, {5012, 151}, {5013, 162}, {5014, 164},
    {5020, 131}, {5021, 145}, {5022, 82},  {5023, 146}, {5101, 167}, {5102, 168}, {5103, 169},
};
constexpr int kReadBack = 18;

// ---- slots and records

// Room for the slots first .. first + n - 1 of the block.
bool make_room(GCO_Block* block, int first, int n)
{
    if (block == nullptr || first < 0) return false;
    long need = static_cast<long>(first) + n - block->max_ents;
    return need <= 0 || expand_gco_block(block, static_cast<int>(need)) == 0;
}

void count_filled(GCO_Block* block, int next)
{
    if (block->num_ents < next) block->num_ents = next;
}

// A new header of the kind (and usage) on the slot, replacing any it had; when it cannot be
// made the old one stays, so that the slot's record is still freed by its type.
bool give_header(GCO_Data* slot, int type, char usage)
{
    GCO_Header* h = create_entity_header(GCO_HEADER_FULL, type, kGdtLayer, GCO_REALM_MODEL,
                                         DRAFT_YES, DRAFT_YES, usage);
    if (h == nullptr) return false;
    if (slot->header != nullptr) free_entity_header(&slot->header);
    slot->header = h;
    return true;
}

GCO_Dimension2* dimension2_at(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return nullptr;
    const GCO_Header* h = slots[id].header;
    if (h == nullptr || h->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<GCO_Dimension2*>(slots[id].entity);
}

// Appends one relation (kind 'k') to the slot, starting its list when it has none.
int add_relation(GCO_Data* slot, int code, int value)
{
    GCO_Relations* one = create_relations(GCO_RELATIONS_TRIPLES, 1, code, ATTR_KNOWN, value);
    if (one == nullptr) return -1;
    if (slot->relations == nullptr) {
        slot->relations = one;
        return 0;
    }
    GCO_Relations* merged = modify_relations(&slot->relations, GCO_RELATIONS_APPEND_LIST, &one);
    free_relations(&one);
    return merged != nullptr ? 0 : -1;
}

// The string holds the codes and a closing 0 unit.
bool fill_string(GCO_Char_String* s, const int32_t* codes, int n)
{
    int32_t* units = static_cast<int32_t*>(gco_calloc(static_cast<size_t>(n) + 1, sizeof(int32_t)));
    if (units == nullptr) return false;
    if (n > 0) std::memcpy(units, codes, static_cast<size_t>(n) * sizeof(int32_t));
    gco_free(s->gco_chars);
    s->gco_chars = units;
    s->nchars = n;
    return true;
}

bool fill_text(GCO_Char_String* s, const std::string& text)
{
    std::vector<int32_t> codes;
    for (unsigned char c : text) codes.push_back(c);
    return fill_string(s, codes.data(), static_cast<int>(codes.size()));
}

// A text block with its sub-texts (text_type 0, one line), or null.
Gco_char_block2* new_block(int nstxt)
{
    Gco_char_block2* b = create_dim2_text(GCO_MODE_EMPTY);
    if (b == nullptr) return nullptr;
    b->nlines = 1;
    if (nstxt <= 0) return b;
    b->stxt =
        static_cast<GCO_Dim2_Subtext**>(gco_calloc(static_cast<size_t>(nstxt), sizeof(void*)));
    if (b->stxt == nullptr) {
        free_dimension2_text(&b);
        return nullptr;
    }
    b->nstxt = nstxt;
    for (int k = 0; k < nstxt; ++k)
        if ((b->stxt[k] = create_dim2_subtext(GCO_MODE_EMPTY)) == nullptr) {
            free_dimension2_text(&b);
            return nullptr;
        }
    return b;
}

// Value, lower and upper tolerance arrays of n entries replace what the record had; dual
// tolerances sized for the old count go with them.
bool set_values(GCO_Dimension2* d, int n, const double* values)
{
    double* v = static_cast<double*>(gco_calloc(static_cast<size_t>(n), sizeof(double)));
    double* lo = static_cast<double*>(gco_calloc(static_cast<size_t>(n), sizeof(double)));
    double* hi = static_cast<double*>(gco_calloc(static_cast<size_t>(n), sizeof(double)));
    if (v == nullptr || lo == nullptr || hi == nullptr) {
        gco_free(v), gco_free(lo), gco_free(hi);
        return false;
    }
    if (values != nullptr) std::memcpy(v, values, static_cast<size_t>(n) * sizeof(double));
    double** arrays[] = {&d->value, &d->lower_tol_value, &d->upper_tol_value,
                         &d->dual_lower_tol_value, &d->dual_upper_tol_value};
    for (double** a : arrays) {
        gco_free(*a);
        *a = nullptr;
    }
    d->value = v, d->lower_tol_value = lo, d->upper_tol_value = hi;
    d->nvals = n;
    d->value_factor = 1.0;
    return true;
}

} // namespace

// ---- feature control frames

int gdt_code_to_gco_char(int code)
{
    for (const Gdt_Char& g : kGdtChars)
        if (g.code == code) return g.character;
    return ZID_CHAR_BLANK;
}

int create_gdt_dim2(GCO_Block* block, int* next, const int* faces, int nfaces, int n, int flag)
{
    if (next == nullptr || n < 0 || !make_room(block, *next, 1)) return -1;
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    if (d == nullptr) return -1;
    d->dim_type = DIM2_GDT;
    d->value_factor = 1.0;
    // Room for n frames; their blocks are made as the frames are filled, so that blocks never
    // counted are never left behind when the record is freed.
    if (n > 0) {
        d->text = static_cast<Gco_char_block2**>(gco_calloc(static_cast<size_t>(n), sizeof(void*)));
        double** arrays[] = {&d->value, &d->lower_tol_value, &d->upper_tol_value,
                             &d->dual_lower_tol_value, &d->dual_upper_tol_value};
        bool made = d->text != nullptr;
        for (double** a : arrays)
            made = made && (*a = static_cast<double*>(
                                gco_calloc(static_cast<size_t>(n), sizeof(double)))) != nullptr;
        if (!made) {
            free_dimension2(&d);
            return -1;
        }
    }
    int id = *next;
    GCO_Data& slot = block->gco_data[id];
    if (!give_header(&slot, GCO_DIMENSION2, DRAFT_USAGE_NORMAL)) {
        free_dimension2(&d);
        return -1;
    }
    slot.entity = d;
    if (flag != 0) add_relation(&slot, REL_GDT_FLAG, 1);
    for (int k = 0; faces != nullptr && k < nfaces; ++k)
        add_relation(&slot, REL_APPLIES_TO, faces[k]);
    *next = id + 1;
    count_filled(block, *next);
    return id;
}

int add_gdt_directed_faces(GCO_Data* slots, int id, int count, const int* ids)
{
    if (slots == nullptr || id < 0) return 0;
    for (int k = 0; ids != nullptr && k < count; ++k)
        add_relation(&slots[id], REL_DIRECTED_FACE, ids[k]);
    return 0;
}

namespace {

bool gdt_capable(const GCO_Dimension2* d)
{
    return d != nullptr && (d->dim_type == DIM2_GDT || d->dim_type == DIM2_LINEAR ||
                            d->dim_type == DIM2_RADIAL || d->dim_type == DIM2_ANGULAR);
}

bool ensure_one(double** array)
{
    if (*array == nullptr) *array = static_cast<double*>(gco_calloc(1, sizeof(double)));
    return *array != nullptr;
}

// The first text block holds the size tolerance's symbol: one sub-text of one character.
bool fill_size_symbol(GCO_Dimension2* d, int code)
{
    if (d->text == nullptr) d->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(void*)));
    if (d->text == nullptr) return false;
    bool made_block = d->text[0] == nullptr;
    if (made_block) d->text[0] = new_block(0);
    Gco_char_block2* b = d->text[0];
    if (b == nullptr) return false;
    GCO_Dim2_Subtext* s = create_dim2_subtext(GCO_MODE_EMPTY);
    GCO_Dim2_Subtext** list = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(void*)));
    int32_t symbol = gdt_code_to_gco_char(code);
    if (s == nullptr || list == nullptr || !fill_string(s->string, &symbol, 1)) {
        free_dim2_subtext(&s);
        gco_free(list);
        // The block is not counted: one made here would be left behind.
        if (made_block) free_dimension2_text(&d->text[0]);
        return false;
    }
    for (int k = 0; b->stxt != nullptr && k < b->nstxt; ++k) free_dim2_subtext(&b->stxt[k]);
    gco_free(b->stxt);
    list[0] = s;
    b->stxt = list;
    b->nstxt = 1;
    for (int k = 0; k < 3; ++k) b->orient.m[k][k] = 1.0;
    return true;
}

} // namespace

int set_gdt_size_tolerance(GCO_Data* slots, int id, int code, double value, double upper,
                           double lower)
{
    GCO_Dimension2* d = dimension2_at(slots, id);
    if (!gdt_capable(d)) {
        print_error_message("Error - ZID id %d is not a GDT Feature\n", id);
        return -1;
    }
    if (!ensure_one(&d->value) || !ensure_one(&d->lower_tol_value) ||
        !ensure_one(&d->upper_tol_value))
        return -1;
    d->value[0] = value;
    d->lower_tol_value[0] = lower;
    d->upper_tol_value[0] = upper;
    d->value_factor = 1.0;
    d->nvals = 1;
    d->ntext += 1;
    if (d->ntext > 1) {
        print_error_message("Error - Size tolerance must be entered first\n");
        print_error_message("        FCF info already entered\n");
        d->ntext -= 1;
        return -2;
    }
    if (!fill_size_symbol(d, code)) {
        d->ntext = 0;
        return -1;
    }
    return 0;
}

namespace {

bool composite_frame(const GCO_Dim2_Subtext* s)
{
    return s != nullptr && s->frame != nullptr && s->frame->type == TEXT_FRAME_COMPOSITE;
}

const GCO_Dim2_Subtext* first_subtext(const GCO_Dimension2* d, int line)
{
    if (line < 1 || line > d->ntext || d->text == nullptr) return nullptr;
    const Gco_char_block2* b = d->text[line - 1];
    if (b == nullptr || b->nstxt < 1 || b->stxt == nullptr) return nullptr;
    return b->stxt[0];
}

// A line beyond the blocks may lie in a composite frame held in the first block.
int line_in_composite(const GCO_Dimension2* d, int line)
{
    const GCO_Dim2_Subtext* first = first_subtext(d, 1);
    if (!composite_frame(first)) return -5;
    const Gco_char_block2* b = d->text[0];
    for (int k = 0; k < b->nstxt; ++k)
        if (composite_frame(b->stxt[k]) && b->stxt[k]->nline == line) line = 1;
    return d->ntext < line ? -5 : line;
}

} // namespace

int get_gdt_symbol_code(GCO_Data* slots, int id, int line)
{
    const GCO_Dimension2* d = dimension2_at(slots, id);
    int j = line;
    for (;;) {
        if (d == nullptr ||
            (d->dim_type != DIM2_GDT && d->dim_type != DIM2_LINEAR && d->dim_type != DIM2_RADIAL))
            return -1;
        if (d->ntext < j) {
            j = line_in_composite(d, j);
            if (j < 0) return j;
        }
        const GCO_Dim2_Subtext* here = first_subtext(d, j);
        if (d->ntext < 1 || here == nullptr) return -2;
        if (j > 1 && composite_frame(here) && composite_frame(first_subtext(d, j - 1))) {
            --j; // the line continues a composite frame
            continue;
        }
        const GCO_Char_String* s = here->string;
        if (s == nullptr || s->nchars < 1 || s->gco_chars == nullptr) return -4;
        int c = zid_char_code(s->gco_chars[0]);
        for (int k = 0; k < kReadBack; ++k)
            if (kGdtChars[k].character == c) return kGdtChars[k].code;
        return -4;
    }
}

// ---- datum targets and features

namespace {

// The size text of a circular (diameter sign) or rectangular (square sign, or two sizes)
// target.
std::vector<int32_t> size_text(int kind, const double* sizes)
{
    char text[96];
    std::vector<int32_t> codes;
    if (kind == TARGET_CIRCLE || std::fabs(sizes[0] - sizes[1]) < kSameSizeTol) {
        codes.push_back(kind == TARGET_CIRCLE ? ZID_CHAR_DIAMETER : ZID_CHAR_SQUARE);
        std::snprintf(text, sizeof text, " %6.4f", sizes[0]);
    } else {
        std::snprintf(text, sizeof text, "%6.4f X %6.4f", sizes[0], sizes[1]);
    }
    for (const char* c = text; *c != '\0'; ++c) codes.push_back(static_cast<unsigned char>(*c));
    return codes;
}

bool sized(int kind)
{
    return kind == TARGET_CIRCLE || kind == TARGET_RECTANGLE;
}

GCO_Dimension2* new_target(int kind, const char* label, const double* sizes)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    if (d == nullptr) return nullptr;
    d->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(void*)));
    if (d->text != nullptr) {
        d->text[0] = new_block(sized(kind) ? 2 : 1);
        d->ntext = d->text[0] != nullptr ? 1 : 0;
    }
    bool made = d->ntext == 1 && fill_text(d->text[0]->stxt[0]->string, label);
    if (made && sized(kind)) {
        std::vector<int32_t> codes = size_text(kind, sizes);
        made = set_values(d, 2, sizes) && fill_string(d->text[0]->stxt[1]->string, codes.data(),
                                                      static_cast<int>(codes.size()));
    }
    if (!made) free_dimension2(&d);
    return d;
}

// The point entities of the target's datums in the slots from *next on.
bool add_target_points(GCO_Block* block, int* next, int kind, const Vec3& p1, const Vec3& p2,
                       GCO_Dimension2* d)
{
    int n = kind == TARGET_LINE ? 2 : 1;
    GCO_Dim2_Datum** datums =
        static_cast<GCO_Dim2_Datum**>(gco_calloc(static_cast<size_t>(n), sizeof(void*)));
    if (datums == nullptr) return false;
    bool made = true;
    for (int k = 0; k < n && made; ++k) {
        const Vec3& p = k == 0 ? p1 : p2;
        const double xyz[3] = {p.x, p.y, p.z};
        int id = (*next)++;
        GCO_Data& slot = block->gco_data[id];
        datums[k] = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)));
        made = datums[k] != nullptr && give_header(&slot, GCO_POINT, DRAFT_USAGE_SERVING);
        if (made) slot.entity = create_point(GCO_POINT_ARRAY, xyz);
        made = made && slot.entity != nullptr;
        slot.he_id = -2;
        slot.tg_id = -1;
        if (made) *datums[k] = GCO_Dim2_Datum{id, 0, DATUM_POINT, DATUM_NO_POINT};
    }
    for (int k = 0; d->datum != nullptr && k < d->ndatum; ++k) gco_free(d->datum[k]);
    gco_free(d->datum);
    d->datum = datums;
    d->ndatum = n;
    return made;
}

void drop_slot_lists(GCO_Data* slot)
{
    if (slot->attributes != nullptr) free_attributes(&slot->attributes);
    if (slot->relations != nullptr) free_relations(&slot->relations);
}

} // namespace

int create_datum_target_dim2(GCO_Block* block, int* next, int kind, const char* label,
                             const double* sizes, const Vec3& p1, const Vec3& p2)
{
    int points = kind == TARGET_LINE ? 2 : 1;
    if (next == nullptr || !make_room(block, *next, 1 + points)) return -1;
    if (label == nullptr) label = "";
    const double no_sizes[2] = {0.0, 0.0};
    if (sizes == nullptr) sizes = no_sizes;
    int t = *next;
    GCO_Data& slot = block->gco_data[t];
    GCO_Dimension2* d = nullptr;
    if (slot.entity == nullptr) {
        d = new_target(kind, label, sizes);
        // The slot's header says what its record is: without one the record is never freed.
        if (d == nullptr || !give_header(&slot, GCO_DIMENSION2, DRAFT_USAGE_NORMAL)) {
            free_dimension2(&d);
            return -1;
        }
        slot.entity = d;
    } else {
        d = dimension2_at(block->gco_data, t); // an annotation rendered before
        if (d == nullptr) return -1;
        if (sized(kind) && !set_values(d, 2, sizes)) return -1;
    }
    *next = t + 1;
    bool points_made = add_target_points(block, next, kind, p1, p2, d);
    count_filled(block, *next);
    d->dim_type = DIM2_DATUM_TARGET;
    d->sub_type = kind;
    drop_slot_lists(&slot);
    if (!give_header(&slot, GCO_DIMENSION2, DRAFT_USAGE_NORMAL) || !points_made) return -1;
    add_tag_attribute(block->gco_data, t, label);
    return t;
}

namespace {

// The first of the feature's relations replaces the slot's list; the faces are also named in
// the AT-TYPE text.
void relate_faces(GCO_Data* slots, int d, const int* faces, int nfaces)
{
    if (faces == nullptr || nfaces <= 0) return;
    if (slots[d].relations != nullptr) free_relations(&slots[d].relations);
    std::string at_type;
    for (int k = 0; k < nfaces; ++k) {
        add_relation(&slots[d], REL_APPLIES_TO, faces[k]);
        at_type += (k == 0 ? "FACE," : ",FACE,") + std::to_string(faces[k]);
    }
    add_named_text_attribute(slots, d, GCO_ATTR_AT_TYPE_CODE, GCO_ATTR_AT_TYPE_NAME,
                             at_type.c_str());
}

// The label as the record's one text block, replacing an empty text list; false (the record
// unchanged) when memory runs out.
bool give_label_text(GCO_Dimension2* d, const char* label)
{
    auto** list = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(void*)));
    if (list == nullptr) return false;
    list[0] = new_block(1);
    if (list[0] == nullptr || !fill_text(list[0]->stxt[0]->string, label)) {
        free_dimension2_text(&list[0]);
        gco_free(list);
        return false;
    }
    // In the world's XY plane, as a size symbol's text is: a text without axes has no plane to
    // place a display instance in.
    mat3_identity(&list[0]->orient);
    GCO_Dim2_Subtext* s = list[0]->stxt[0];
    s->nline = 1;
    s->origin_in_use = DIM2_ORIGIN_RELATIVE;
    s->params.inter_char_spacing = kDatumLabelSpacing;
    gco_free(d->text); // an empty list, from whichever allocator made it
    d->text = list;
    d->ntext = 1;
    print_debug_message("DEBUG - Written Datum %c to ZID Chars\n", label[0]);
    return true;
}

GCO_Dimension2* new_datum_feature(const char* label)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    if (d != nullptr && !give_label_text(d, label)) free_dimension2(&d);
    return d;
}

} // namespace

int create_datum_feature_dim2(GCO_Block* block, int* next, const int* faces, int nfaces,
                              const char* label, int ntargets, const int* targets)
{
    if (next == nullptr || !make_room(block, *next, 1)) return -1;
    if (label == nullptr) label = "";
    int d = *next;
    GCO_Data& slot = block->gco_data[d];
    GCO_Dimension2* dim = nullptr;
    if (slot.header != nullptr) { // an annotation rendered before
        dim = dimension2_at(block->gco_data, d);
        if (dim == nullptr) return -1;
        // A display that drew no text leaves the feature its label as its text.
        if (dim->ntext <= 0 && !give_label_text(dim, label)) return -1;
        free_dim2_appearance(&dim->appearance);
    } else {
        dim = new_datum_feature(label);
        if (dim == nullptr || !give_header(&slot, GCO_DIMENSION2, DRAFT_USAGE_NORMAL)) {
            free_dimension2(&dim);
            return -1;
        }
        slot.entity = dim;
    }
    dim->dim_type = DIM2_DATUM_FEATURE;
    relate_faces(block->gco_data, d, faces, nfaces);
    for (int k = 0; targets != nullptr && k < ntargets; ++k)
        add_relation(&slot, REL_DATUM_TARGET, targets[k]);
    add_tag_attribute(block->gco_data, d, label);
    print_debug_message("DEBUG - Add DATUM to TAG Name %s\n", label);
    *next = d + 1;
    count_filled(block, *next);
    return d;
}
