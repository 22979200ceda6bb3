/*
 * Answers questions about dimension and tolerance entities: the geometry they apply to, their
 * datum references, values and zone symbols. It also makes two edits, marking a face-to-edge
 * dimension as variable-axis and splitting a frame's text into one sub-text per compartment. Links
 * come from a slot's relation entries or from the datums of its dimension record. Text blocks and
 * frames are numbered from 1, while slots and sub-texts are indexed from 0. The zone query for a
 * compartment needs a block already divided into sub-texts, which is what the splitter produces.
 */
#include "store_ops/operations/gdt_queries.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/drafting/gdt_codes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "maths/matrix_compare.h"
#include "runtime/messages.h"

namespace {

constexpr double kProjectionTol = 0.01;
// A measured distance must differ from the stored value by less than this to count as the same.
constexpr double kSameValueTol = 0.001;

// No slot count is passed in, so the caller must keep id below it. Null stands for a negative id,
// an empty slot or another entity type.
GCO_Dimension2* dimension2_at(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return nullptr;
    const GCO_Header* h = slots[id].header;
    if (h == nullptr || h->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<GCO_Dimension2*>(slots[id].entity);
}

// The entity type of a gco id of the block; -1 outside it or without a header.
int type_of(const GCO_Block* block, int id)
{
    if (id < 0 || id >= block->num_ents) return -1;
    const GCO_Header* h = block->gco_data[id].header;
    return h != nullptr && block->gco_data[id].entity != nullptr ? h->entity_type : -1;
}

// The list handed to the caller: a malloc'ed copy, null when empty.
int hand_over(const std::vector<int>& ids, int** list, int* count)
{
    *list = nullptr;
    *count = 0;
    // Returns -1 only when the allocation fails, and the list is then null with count 0, just as
    // for an empty result. Otherwise the caller owns the array and releases it with free.
    if (ids.empty()) return 0;
    *list = static_cast<int*>(std::malloc(ids.size() * sizeof(int)));
    if (*list == nullptr) return -1;
    for (size_t i = 0; i < ids.size(); ++i) (*list)[i] = ids[i];
    *count = static_cast<int>(ids.size());
    return 0;
}

// Values keep the order of the relation entries, and repeated ones stay repeated. They are not
// checked against the block here.
std::vector<int> related(const GCO_Data& slot, int code)
{
    std::vector<int> ids;
    const GCO_Relations* r = slot.relations;
    for (int i = 0; r != nullptr && r->entries != nullptr && i < r->count; ++i)
        if (r->entries[i].code == code) ids.push_back(r->entries[i].value);
    return ids;
}

// An id the file gave that names no slot of the block: reported, and never handed to a caller
// that would read the slot.
bool inside_block(const GCO_Block* block, int id, int owner)
{
    if (id >= 0 && id < block->num_ents) return true;
    print_error_message("Error - gco id %d related to gco id %d is outside the model\n", id, owner);
    return false;
}

// The related ids of the code that name slots of the block.
std::vector<int> related_in_block(const GCO_Block* block, int id, int code)
{
    std::vector<int> ids;
    for (int value : related(block->gco_data[id], code))
        if (inside_block(block, value, id)) ids.push_back(value);
    return ids;
}

// Keeps only the face datums of the dimension2.
void keep_face_datums(GCO_Dimension2* d)
{
    // Packs the kept pointers to the front and frees the rest: face, edge, face becomes face, face
    // with ndatum 2. Entries from ndatum onwards are not cleared, so ndatum alone tells which
    // pointers are still live.
    int kept = 0;
    for (int k = 0; k < d->ndatum; ++k) {
        GCO_Dim2_Datum* t = d->datum[k];
        if (t != nullptr && t->type == DATUM_FACE && t->he_id > 0)
            d->datum[kept++] = t;
        else
            std::free(t);
    }
    d->ndatum = kept;
}

// The first datum of the given entity type among the dimension2s the datums name.
int datum_of_named_dimension2(const GCO_Block* block, const GCO_Dimension2* d, int type)
{
    // Looks one level deep: a datum that names another dimension2 leads to that one's datums, but
    // not on to any dimension they name in turn.
    for (int k = 0; k < d->ndatum; ++k) {
        if (d->datum[k] == nullptr || type_of(block, d->datum[k]->he_id) != GCO_DIMENSION2)
            continue;
        const GCO_Dimension2* other =
            static_cast<const GCO_Dimension2*>(block->gco_data[d->datum[k]->he_id].entity);
        for (int j = 0; other->datum != nullptr && j < other->ndatum; ++j)
            if (other->datum[j] != nullptr && type_of(block, other->datum[j]->he_id) == type)
                return other->datum[j]->he_id;
    }
    return -1;
}

// Results follow the order of the datums, not the order of the types passed in.
std::vector<int> own_datums_of(const GCO_Block* block, const GCO_Dimension2* d,
                               std::initializer_list<int> types)
{
    std::vector<int> ids;
    for (int k = 0; k < d->ndatum; ++k) {
        if (d->datum[k] == nullptr) continue;
        int type = type_of(block, d->datum[k]->he_id);
        for (int t : types)
            if (type == t) ids.push_back(d->datum[k]->he_id);
    }
    return ids;
}

// Tries its sources from most to least direct and stops at the first that yields something.
// Although called from a query, it changes the dimension when face datums are found, because the
// other datums are then freed.
std::vector<int> dimension2_feature_ids(GCO_Block* block, int id, GCO_Dimension2* d)
{
    std::vector<int> ids;
    if (d->datum == nullptr) return ids;
    for (int k = 0; k < d->ndatum; ++k)
        if (d->datum[k] != nullptr && d->datum[k]->type == DATUM_FACE && d->datum[k]->he_id > 0 &&
            inside_block(block, d->datum[k]->he_id, id))
            ids.push_back(d->datum[k]->he_id);
    if (!ids.empty()) {
        keep_face_datums(d);
        return ids;
    }
    // A face is looked for through all the named dimensions before any edge is considered, so a
    // face under the last datum wins over an edge under the first.
    for (int type : {GCO_FACE, GCO_EDGE}) {
        int found = datum_of_named_dimension2(block, d, type);
        if (found >= 0) return {found};
    }
    // Edges shut out the remaining kinds: with one edge and two points among the datums, only the
    // edge is returned.
    ids = own_datums_of(block, d, {GCO_EDGE});
    if (!ids.empty()) return ids;
    return own_datums_of(block, d, {GCO_POINT, GCO_CONIC, GCO_STRING, GCO_PCURVE});
}

} // namespace

// Relations take precedence; the dimension's datums are consulted only when no usable relation is
// left. The flag is independent of both and says just whether a REL_GDT_FLAG entry exists. The
// return value is 0 in every case, so callers look at count.
int get_tolerance_feature_ids(GCO_Block* block, int id, int** list, int* count, int* flag)
{
    *flag = 0;
    std::vector<int> ids;
    if (block != nullptr && id >= 0 && id < block->num_ents) {
        const GCO_Data& slot = block->gco_data[id];
        ids = related_in_block(block, id, REL_APPLIES_TO);
        *flag = related(slot, REL_GDT_FLAG).empty() ? 0 : 1;
        GCO_Dimension2* d = dimension2_at(block->gco_data, id);
        if (ids.empty() && d != nullptr) ids = dimension2_feature_ids(block, id, d);
    }
    hand_over(ids, list, count);
    return 0;
}

// An id outside the block gives an empty list, the same answer as an entity without targets.
int get_datum_target_ids(GCO_Block* block, int id, int** list, int* count)
{
    std::vector<int> ids;
    if (block != nullptr && id >= 0 && id < block->num_ents)
        ids = related_in_block(block, id, REL_DATUM_TARGET);
    hand_over(ids, list, count);
    return 0;
}

namespace {

// The distance of the edge's chosen end from the face's surface; false when it cannot be had.
bool end_to_face_distance(GCO_Block* block, int edge, int end, int face, double* distance)
{
    // The casts rely on the caller having checked that the two slots hold an edge and a face; only
    // the curve and surface ids they carry are checked here.
    const GCO_Edge* e = static_cast<const GCO_Edge*>(block->gco_data[edge].entity);
    const GCO_Face* f = static_cast<const GCO_Face*>(block->gco_data[face].entity);
    if (type_of(block, e->curvid) < 0 || type_of(block, f->surfid) < 0) return false;
    // Two points of three coordinates each: DATUM_END_1 picks the first three, any other end code
    // the last three.
    double ends[6];
    if (curve_end_points(block->gco_data, e->curvid, ends) != 0) return false;
    const double* p = end == DATUM_END_1 ? ends : ends + 3;
    double foot[9], uv[2] = {0.0, 0.0};
    if (project_point_to_surface(p, block->gco_data, f->surfid, kProjectionTol, 0, 0, foot, uv) !=
        0)
        return false;
    *distance =
        std::sqrt((p[0] - foot[0]) * (p[0] - foot[0]) + (p[1] - foot[1]) * (p[1] - foot[1]) +
                  (p[2] - foot[2]) * (p[2] - foot[2]));
    return true;
}

} // namespace

// Applies to a linear dimension with exactly two datums, a face and a chosen end of an edge, whose
// stored value equals the distance from that end to the face's surface. Whatever fails these tests
// is left untouched. The return value is 0 either way, so a caller sees the change only in
// sub_type.
int set_face_edge_dim2_variable_axis(GCO_Block* block, int id)
{
    if (block == nullptr || id < 0 || id >= block->num_ents) return 0;
    GCO_Dimension2* d = dimension2_at(block->gco_data, id);
    if (d == nullptr || d->dim_type != DIM2_LINEAR || d->sub_type == DIM2_SUB_VARIABLE_AXIS ||
        d->ndatum != 2 || d->datum == nullptr || d->datum[0] == nullptr || d->datum[1] == nullptr)
        return 0;
    GCO_Dim2_Datum* a = d->datum[0];
    GCO_Dim2_Datum* b = d->datum[1];
    // Accepts the pair in either order. The names face and edge below are provisional until the
    // type test that follows confirms them.
    bool swapped = type_of(block, a->he_id) == GCO_EDGE && a->dim_point > 0 &&
                   type_of(block, b->he_id) == GCO_FACE;
    GCO_Dim2_Datum* face = swapped ? b : a;
    GCO_Dim2_Datum* edge = swapped ? a : b;
    if (type_of(block, face->he_id) != GCO_FACE || type_of(block, edge->he_id) != GCO_EDGE ||
        edge->dim_point <= 0)
        return 0;
    double distance = 0.0;
    if (!end_to_face_distance(block, edge->he_id, edge->dim_point, face->he_id, &distance))
        return 0;
    // With 25.0 stored, a measured 25.0004 passes and 25.002 does not.
    if (d->nvals <= 0 || d->value == nullptr || std::fabs(distance - d->value[0]) >= kSameValueTol)
        return 0;
    d->sub_type = DIM2_SUB_VARIABLE_AXIS;
    // Exchanges the contents of the two records rather than the pointers, so the face datum comes
    // first. It waits until all tests have passed, so a rejected dimension keeps its order.
    if (swapped) std::swap(*d->datum[0], *d->datum[1]);
    return 0;
}

// Multiplies the matrix by its transpose and compares the product with the identity. A uniform
// scale of 2 leaves 4 on the diagonal and is reported, while a mirror image passes, since its
// product is still the identity.
int mat3_not_orthogonal(const Mat3& m, double tol)
{
    Mat3 t, product, identity;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = m.m[c][r];
    mat3_multiply(m, t, &product);
    mat3_identity(&identity);
    return matrix_equal_tol(product, identity, tol) ? 0 : 1;
}

// ---- feature control frames

namespace {

// Block numbers start at 1, so n = 1 reads text[0]. Null stands for any number outside 1..ntext.
const Gco_char_block2* block_at(const GCO_Dimension2* d, int n)
{
    return n >= 1 && n <= d->ntext && d->text != nullptr ? d->text[n - 1] : nullptr;
}

// One compartment of a split frame text: a new sub-text with the first one's character
// parameters and a frame like its frame (or a plain one), without graphics.
GCO_Dim2_Subtext* compartment_like(const GCO_Dim2_Subtext* first)
{
    GCO_Dim2_Subtext* s = create_dim2_subtext(GCO_MODE_EMPTY);
    if (s == nullptr) return nullptr;
    s->frame = static_cast<GCO_Text_Frame*>(gco_calloc(1, sizeof(GCO_Text_Frame)));
    if (s->frame == nullptr) {
        free_dim2_subtext(&s);
        return nullptr;
    }
    s->origin_in_use = first->origin_in_use;
    s->origin = first->origin;
    s->radius = first->radius;
    s->params = first->params;
    GCO_Text_Frame* f = s->frame;
    if (first->frame != nullptr) {
        *f = *first->frame;
    } else {
        *f = GCO_Text_Frame{TEXT_FRAME_RECTANGULAR,
                            -1.0,
                            -1.0,
                            -1.0,
                            first->params.colour,
                            first->params.colour,
                            LINE_FONT_SOLID,
                            LINE_DENSITY_NORMAL,
                            0.0,
                            0,
                            nullptr};
    }
    // Copying the frame also copied its graphics pointer. Clearing it keeps two frames from
    // sharing one array when the first sub-text is freed later.
    f->ngraphics = 0;
    f->graphics = nullptr;
    return s;
}

struct Piece {
    int start, count; // characters start .. start + count - 1
};

// The pieces between division characters; a division right after another, or first, closes
// nothing.
std::vector<Piece> cut_at_divisions(const int32_t* chars, int n)
{
    // With | as the division, "AB|C" gives {0,2} and {3,1}, and "AB||C" gives {0,2} and {4,1}. The
    // last piece is added unconditionally, so "AB|" ends with the empty piece {3,0}. The result is
    // thus never empty and holds at most one piece more than there are divisions.
    std::vector<Piece> pieces;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (zid_char_code(chars[i]) != ZID_CHAR_DIVISION) continue;
        if (i > 0 && zid_char_code(chars[i - 1]) != ZID_CHAR_DIVISION)
            pieces.push_back({start, i - start});
        start = i + 1;
    }
    pieces.push_back({start, n - start});
    return pieces;
}

// The piece's characters, trailing blanks left out but at least one (an empty piece holds a
// blank).
bool fill_piece(GCO_Char_String* s, const int32_t* chars, const Piece& p)
{
    // Only nchars is shortened: "5" followed by two blanks gets nchars 1, though all three units
    // are copied. The extra unit in the allocation stays zero and ends the array.
    int length = p.count;
    while (length > 1 && zid_char_code(chars[p.start + length - 1]) == ZID_CHAR_BLANK) --length;
    size_t room = static_cast<size_t>(p.count > 0 ? p.count : 1) + 1;
    int32_t* units = static_cast<int32_t*>(gco_calloc(room, sizeof(int32_t)));
    if (units == nullptr) return false;
    for (int k = 0; k < p.count; ++k) units[k] = chars[p.start + k];
    if (p.count == 0) units[0] = ZID_CHAR_BLANK;
    s->gco_chars = units;
    s->nchars = length > 0 ? length : 1;
    return true;
}

int count_divisions(const GCO_Char_String* s)
{
    int n = 0;
    for (int i = 0; s->gco_chars != nullptr && i < s->nchars; ++i)
        n += zid_char_code(s->gco_chars[i]) == ZID_CHAR_DIVISION;
    return n;
}

// Frees each sub-text made so far and empties the list; split_block uses it on its early exits.
void drop_subtexts(std::vector<GCO_Dim2_Subtext*>* made)
{
    for (GCO_Dim2_Subtext*& s : *made) free_dim2_subtext(&s);
    made->clear();
}

// The compartments of the block's first sub-text, one sub-text per piece; false when memory
// runs out.
bool split_block(Gco_char_block2* b)
{
    // Expects the block's single sub-text to exist and to have a string, which split_frame_text
    // checks. New sub-texts and the new list are built completely before the block is touched, so
    // running out of memory leaves the old text in place.
    GCO_Dim2_Subtext* first = b->stxt[0];
    const GCO_Char_String* chars = first->string;
    int k = count_divisions(chars);
    std::vector<GCO_Dim2_Subtext*> made;
    // Makes one compartment more than there are divisions, the largest number of pieces possible.
    // Repeated or leading divisions yield fewer pieces, and the surplus is freed further down.
    for (int i = 0; i <= k; ++i) {
        made.push_back(compartment_like(first));
        if (made.back() == nullptr) return drop_subtexts(&made), false;
    }
    std::vector<Piece> pieces = cut_at_divisions(chars->gco_chars, chars->nchars);
    for (size_t p = 0; p < pieces.size(); ++p) {
        std::free(made[p]->string->gco_chars);
        if (!fill_piece(made[p]->string, chars->gco_chars, pieces[p]))
            return drop_subtexts(&made), false;
        print_info_message(p + 1 < pieces.size() ? "istxt %d nchars %d\n"
                                                 : "final istxt %d nchars %d\n",
                           static_cast<int>(p), made[p]->string->nchars);
    }
    // A single piece, as from "|AB", means there is nothing to separate; the block keeps its text,
    // division character included.
    if (pieces.size() <= 1) return drop_subtexts(&made), true;
    GCO_Dim2_Subtext** list =
        static_cast<GCO_Dim2_Subtext**>(gco_calloc(pieces.size(), sizeof(GCO_Dim2_Subtext*)));
    if (list == nullptr) return drop_subtexts(&made), false;
    for (size_t p = 0; p < made.size(); ++p) {
        if (p < pieces.size())
            list[p] = made[p];
        else
            free_dim2_subtext(&made[p]);
    }
    // The pieces were copied out of this sub-text's characters, so it can go only now that they
    // are all filled.
    free_dim2_subtext(&b->stxt[0]); // the old sub-text whole, not only its characters
    std::free(b->stxt);
    b->stxt = list;
    b->nstxt = static_cast<int>(pieces.size());
    return true;
}

} // namespace

// Returns -5 when n is beyond the last text block and -1 when there is no such dimension or memory
// runs out. A result of 0 covers both a finished split and a block with nothing to split,
// including n below 1.
int split_frame_text(GCO_Data* slots, int id, int n)
{
    GCO_Dimension2* d = dimension2_at(slots, id);
    if (d == nullptr) return -1;
    print_dimension2(d);
    print_info_message("ntext %d frame %d\n", d->ntext, n);
    if (n > d->ntext) return -5;
    Gco_char_block2* b = const_cast<Gco_char_block2*>(block_at(d, n));
    // A block that already has several sub-texts is left alone, so calling this again on a split
    // frame changes nothing.
    if (b == nullptr || b->nstxt != 1 || b->stxt == nullptr || b->stxt[0] == nullptr ||
        b->stxt[0]->string == nullptr)
        return 0;
    int k = count_divisions(b->stxt[0]->string);
    print_info_message("ndiv %d\n", k);
    if (k == 0) return 0;
    bool split = split_block(b);
    print_dimension2(d);
    return split ? 0 : -1;
}

int get_frame_datum_refs(GCO_Data* slots, int id, int f, int* first, int* second, int* third)
{
    // The outputs are filled in the order the references appear, and those without one stay -1.
    // For f = 2 and the entries ref 10, next, ref 20, ref 21, next, the result is 20, 21, -1.
    int* outputs[3] = {first, second, third};
    for (int* o : outputs) *o = -1;
    if (slots == nullptr || id < 0) return 0;
    const GCO_Relations* r = slots[id].relations;
    int frame = 1, filled = 0;
    for (int i = 0; r != nullptr && r->entries != nullptr && i < r->count; ++i) {
        const GCO_Relation& e = r->entries[i];
        // The entry order matters: a marker ends one frame and starts the next, and references
        // belong to the frame they stand in. Once frame f closes, the remaining entries are not
        // read.
        if (e.code == REL_NEXT_FRAME) {
            if (frame == f) break;
            ++frame;
        } else if (frame == f && e.code == REL_DATUM_REFERENCE && filled < 3) {
            *outputs[filled++] = e.value;
        }
    }
    return 0;
}

namespace {

// The zone code of the zone characters in a sub-text; the last one wins.
int zone_code_of(const GCO_Dim2_Subtext* s)
{
    int zone = GDT_ZONE_NONE;
    const GCO_Char_String* chars = s != nullptr ? s->string : nullptr;
    // Zone characters form one consecutive range that maps one to one onto the codes starting at
    // GDT_ZONE_167: the first character gives that code, the third gives that code plus 2.
    for (int i = 0; chars != nullptr && chars->gco_chars != nullptr && i < chars->nchars; ++i) {
        int c = zid_char_code(chars->gco_chars[i]);
        if (c >= ZID_CHAR_ZONE_FIRST && c <= ZID_CHAR_ZONE_LAST)
            zone = GDT_ZONE_167 + (c - ZID_CHAR_ZONE_FIRST);
    }
    return zone;
}

const GCO_Dim2_Subtext* first_of(const Gco_char_block2* b)
{
    return b != nullptr && b->nstxt >= 1 && b->stxt != nullptr ? b->stxt[0] : nullptr;
}

bool symbol_alone(const GCO_Dim2_Subtext* s)
{
    return s != nullptr && s->string != nullptr && s->string->gco_chars != nullptr &&
           s->string->nchars == 1;
}

} // namespace

// Two separate numbers, both from 1, steer this: f picks the value and t the text block searched
// for the zone. On -1 or -2 the outputs are not written.
int get_frame_tolerance(GCO_Data* slots, int id, int f, int t, double* value, int* zone)
{
    const GCO_Dimension2* d = dimension2_at(slots, id);
    if (d == nullptr || d->dim_type != DIM2_GDT) return -1;
    if (f < 1 || f > d->nvals || d->value == nullptr) return -2;
    *value = d->value[f - 1];
    *zone = GDT_ZONE_NONE;
    const Gco_char_block2* b = block_at(d, t);
    const GCO_Dim2_Subtext* scan = nullptr;
    // The value is already set here, so a missing text block still counts as success, with the
    // zone left at none.
    if (b == nullptr || b->nstxt < 1 || b->stxt == nullptr) return 0;
    // The symbol alone on its block (one character): the tolerance was written on the next one.
    // A block whose one sub-text holds more is the whole unsplit frame and is read itself.
    if (b->nstxt >= 2)
        scan = b->stxt[1];
    else if (symbol_alone(b->stxt[0]) && t < d->ntext)
        scan = first_of(block_at(d, t + 1));
    else
        scan = b->stxt[0];
    *zone = zone_code_of(scan);
    return 0;
}

// A single code, -2, covers a wrong entity, no values and missing tolerance arrays; the outputs
// are then left unwritten.
int get_dim2_first_value(GCO_Data* slots, int id, double* value, double* upper, double* lower)
{
    const GCO_Dimension2* d = dimension2_at(slots, id);
    if (d == nullptr || d->nvals <= 0 || d->value == nullptr || d->upper_tol_value == nullptr ||
        d->lower_tol_value == nullptr)
        return -2;
    *value = d->value[0];
    *upper = d->upper_tol_value[0];
    *lower = d->lower_tol_value[0];
    return 0;
}

// The ids are handed over as stored. No slot count arrives here to check them against, so the
// caller must do that before using them as slot indices.
int collect_relation_ids(GCO_Data* slots, int id, int** list, int* count)
{
    std::vector<int> ids;
    if (slots != nullptr && id >= 0) ids = related(slots[id], REL_DIRECTED_FACE);
    hand_over(ids, list, count);
    return 0;
}

int gdt_compartment_modifier(GCO_Data* slots, int id, int b, int c)
{
    const GCO_Dimension2* d = dimension2_at(slots, id);
    if (d == nullptr || d->dim_type != DIM2_GDT) return -1;
    const Gco_char_block2* block = block_at(d, b);
    if (block == nullptr) return -2;
    // A code other than the three datum codes falls back to this compartment.
    int index = 1; // the tolerance compartment
    if (c == GDT_PRIMARY_DATUM) index = 2;
    if (c == GDT_SECONDARY_DATUM) index = 3;
    if (c == GDT_TERTIARY_DATUM) index = 4;
    // The compartment must exist: with three sub-texts the primary datum at index 2 can be read,
    // while the secondary at index 3 gives -3. An unsplit block, with its single sub-text, gives
    // -3 for any c.
    if (index >= block->nstxt || block->stxt == nullptr) return -3;
    return zone_code_of(block->stxt[index]);
}
