// The element walk shared by the element loops of the driver.
#include "catia4/read/walk/element_walk.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/walk/entity_count.h"
#include "catia4/read/walk/walk_table.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Steps through a model's elements, filters them by masks, reads their values into a reusable
// buffer and logs or reports the outcome. next_entity searches on from e->jent and fills the same
// record through entity_info, so a caller hands that record back for the next step. element_wanted
// judges the filled record against the masks and may rewrite its layer. Values need start_values
// first, then grow_values before dr_cat_data, and free_values at the end. A failed search comes
// back as a status, while trouble with one element is kept in its info_status, so the walk can go
// on past it.
constexpr int IDENT_BUFFER = 257;
// A logged identifier keeps at least this many characters of its padding.
constexpr int LOGGED_IDENT_MINIMUM = 6;

// The layer, show flag and colour of an element whose entity_info stopped
// early, so that the loop can tell whether the failed element was wanted.
void complete_failed_element(int model, Element_V4* e)
{
    int ier = 0, pic = 0, blnk = 0, thk = 0, lng = 0;
    cirlay(&model, &e->jent, &e->lay, &ier);
    if (ier == V4_OK) cirvis(&model, &e->jent, &e->sho, &pic, &e->col, &blnk, &thk, &lng, &ier);
}

} // namespace

int next_entity(int model, Element_V4* e)
{
    // Asked for at every element: made once, and again only when the drafting level changes.
    struct Default_List {
        // INT_MIN differs from any ordinary drafting level, so the first call fills the list.
        int level = INT_MIN;
        int n = 0;
        int types[TYPE_LIST_ENTRIES], stypes[TYPE_LIST_ENTRIES];
    };
    // One list serves all models, because the default types are asked for by drafting level alone.
    static Default_List list;
    const int level = catia4_driver_settings.drafting_level;
    if (list.level != level) {
        list.n = default_entity_types(level, list.types, list.stypes);
        list.level = level;
    }
    return next_entity_of(model, list.types, list.n, e);
}

namespace {

// The return value speaks for the search only. When gisetl fails, *e is left as it was; otherwise
// it is cleared and filled anew.
int search_next_entity(int model, const int* types, int n, Element_V4* e)
{
    const int after = e->jent;
    int found = 0, end = 0, ier = 0;
    gisetl(&model, &n, types, nullptr, &after, &found, &end, &ier);
    if (debug_level == V4_DEBUG_SEARCH)
        print_debug_message("Debug: in next_entity() ntyp %d jadp %d jadf %d ier %d\n", n, after,
                            found, ier);
    if (ier != V4_OK) {
        print_error_message("Error: in next entity search gisetl %d\n", ier);
        return ier;
    }
    *e = Element_V4{};
    // The end of the model is no error: the status is V4_OK and jent is -1, so a loop has to test
    // jent as well.
    if (end != 0) {
        e->jent = -1;
        return V4_OK;
    }
    e->jent = found;
    int status = entity_info(model, found, &e->ptype, &e->stype, &e->lmat, &e->lay, &e->sho,
                             &e->col, &e->colour_defaulted);
    // A plain pipe that runs out of memory still counts as read. If its size query failed,
    // entity_info stopped before the layer and show queries and both stay 0; gcheck_mask_cat takes
    // a pipe with show flag 0 as shown.
    if (status == V4_NO_MEMORY && e->ptype == V4_CODE_PIPE && e->stype == V4_STYPE_PLAIN)
        status = V4_OK;
    // An element on another plane is not completed here; it keeps the layer, show flag and colour
    // that entity_info left.
    if (status != V4_OK && status != V4_ANOTHER_PLANE) complete_failed_element(model, e);
    e->info_status = status;
    // A single requested element counts as shown, so the no-show option cannot reject it.
    if (reader_state_v4.single_entity_id > 0) e->sho = 1;
    return V4_OK;
}

} // namespace

// A step already kept is replayed without a search; otherwise the search runs and its outcome is
// handed over for later walks with the same model, types and starting element.
int next_entity_of(int model, const int* types, int n, Element_V4* e)
{
    int status = V4_OK;
    if (replay_walk_step(model, types, n, e, &status)) return status;
    // Saved first, because the search overwrites e->jent and the kept step needs the element it
    // started from.
    const int after = e->jent;
    // If the counter is unchanged after the search, the step printed nothing; keep_walk_step is
    // told so, since a replay would not repeat messages.
    const unsigned long messages = message_calls;
    status = search_next_entity(model, types, n, e);
    keep_walk_step(model, types, n, after, *e, status, message_calls == messages);
    return status;
}

namespace {

bool is_dimension_stype(int stype)
{
    return stype == V4_STYPE_ANNOTATION_DIM || stype == V4_STYPE_ANNOTATION_DIM_2;
}

// The entity mask entry of a type; 0 for the kinds no mask lets through.
int mask_value(int ptype, int stype)
{
    switch (ptype) {
    case V4_CODE_POINT: return entity_mask[MASK_POINT];
    case V4_CODE_LINE: return entity_mask[MASK_LINE];
    case V4_CODE_ARC: return entity_mask[MASK_ARC];
    case V4_CODE_ELLIPSE:
    case V4_CODE_PARABOLA:
    case V4_CODE_HYPERBOLA:
    case V4_CODE_CONIC: return entity_mask[MASK_CONIC];
    case V4_CODE_CURVE:
    case V4_CODE_COMPOSITE_CURVE:
    case V4_CODE_NURBS_CURVE: return entity_mask[MASK_CURVE];
    case V4_CODE_PLANE:
    case V4_CODE_SURFACE:
    case V4_CODE_NURBS_SURFACE: return entity_mask[MASK_SURFACE];
    case V4_CODE_FACE: return entity_mask[MASK_FACE];
    case V4_CODE_CSG_SOLID:
    case V4_CODE_POLYHEDRAL_SOLID: return entity_mask[MASK_BREP];
    case V4_CODE_AXIS_SYSTEM: return entity_mask[MASK_AXIS];
    case V4_CODE_SKIN:
    case V4_CODE_SKIN_2: return entity_mask[MASK_SKIN];
    case V4_CODE_CONSTRAINT: return entity_mask[MASK_CST];
    case V4_CODE_SOLID:
    case V4_CODE_FACETED_SOLID: return entity_mask[MASK_SOLID];
    case V4_CODE_STR: return entity_mask[MASK_STR];
    case V4_CODE_PIPE: return entity_mask[MASK_PIPE];
    case V4_CODE_PIPE_CURVE:
    case V4_CODE_165: return entity_mask[MASK_GPR];
    // No entity mask switches these off; only the layer mask, the show flag and the other tests of
    // element_wanted can.
    case V4_CODE_DITTO:
    case V4_CODE_DRAW_DITTO:
    case V4_CODE_DRAW_SYMBOL: return 1;
    case V4_CODE_DRAW_POINT:
    case V4_CODE_DRAW_POINT_GRID: return entity_mask[MASK_DPOINT];
    case V4_CODE_DRAW_LINE:
    case V4_CODE_DRAW_LINE_GRID: return entity_mask[MASK_DLINE];
    case V4_CODE_DRAW_CIRCLE_82:
    case V4_CODE_DRAW_CIRCLE: return entity_mask[MASK_DCIRCLE];
    case V4_CODE_BACKGROUND_PLANE: return entity_mask[MASK_DAXIS];
    case V4_CODE_DRAW_ELLIPSE_86:
    case V4_CODE_DRAW_ELLIPSE: return entity_mask[MASK_DELLIPSE];
    case V4_CODE_DRAW_PARABOLA_87:
    case V4_CODE_DRAW_PARABOLA: return entity_mask[MASK_DPARABOLA];
    case V4_CODE_DRAW_HYPERBOLA_88:
    case V4_CODE_DRAW_HYPERBOLA: return entity_mask[MASK_DHYPERBOLA];
    case V4_CODE_DRAW_CURVE: return entity_mask[MASK_DCURVE];
    case V4_CODE_DIMENSION:
    case V4_CODE_ANNOTATION_100:
    case V4_CODE_ANNOTATION_102: return entity_mask[MASK_DIMENSION];
    case V4_CODE_DRAW_TEXT: return entity_mask[MASK_DTEXT];
    case V4_CODE_ANNOTATION:
        // One type covers both texts and dimensions, so the subtype picks the mask; any other
        // subtype gives 0 and is dropped.
        return stype == V4_STYPE_ANNOTATION_TEXT ? entity_mask[MASK_DTEXT]
               : is_dimension_stype(stype)       ? entity_mask[MASK_DIMENSION]
                                                 : 0;
    default: return 0;
    }
}

void print_mask_debug(int ptype, int stype, int lay, int sho, int req)
{
    print_debug_message("Debug: in gcheck_mask_cat type %d lay %d sho %d\n", ptype, lay, sho);
    // This runs before gcheck_mask_cat has checked the layer's range, so the index needs its own
    // test.
    const int flag = lay >= 0 && lay < LAYER_MASK_ENTRIES ? layer_mask[lay] : 0;
    if (ptype == V4_CODE_ANNOTATION_100)
        print_debug_message("Debug: CAT_DARROW req %d laymask %d\n", req, flag);
    else if (ptype == V4_CODE_ANNOTATION_102)
        print_debug_message("Debug: CAT_DSHAPE req %d laymask %d\n", req, flag);
    else if (ptype == V4_CODE_DIMENSION ||
             (ptype == V4_CODE_ANNOTATION && is_dimension_stype(stype)))
        print_debug_message("Debug: CAT_DIMENSION req %d laymask %d\n", req, flag);
}

} // namespace

// Gives the entity mask entry times the layer mask entry, so a 0 in either rejects the element.
// *lay may be changed for a hidden element.
int gcheck_mask_cat(int ptype, int stype, int* lay, int sho)
{
    if (ptype == V4_CODE_PIPE && sho == 0) sho = 1;
    if (noshow_option == 0 && sho == 0) return 0;
    const int req = mask_value(ptype, stype);
    // A negative option moves hidden elements to one layer: -11 gives 11 - 1 = layer 10, and -1
    // gives layer 0. This must come before the layer test, so that the new layer is the one
    // checked. A positive option leaves them on their own layer.
    if (sho == 0 && noshow_option < 0) *lay = -noshow_option - 1;
    if (debug_level == V4_DEBUG_STEPS) print_mask_debug(ptype, stype, *lay, sho, req);
    // Layers come from the file and from the mask file: outside 0..1024 none is on.
    if (*lay < 0 || *lay >= LAYER_MASK_ENTRIES) return 0;
    return req * layer_mask[*lay];
}

bool element_wanted(int model, const int* gco_ids, Element_V4* e)
{
    // gco_ids_hold has to come before the lookup, as it guards the index. An entry of 0 or more
    // means the element already has a gco id, so it is not taken twice.
    if (e->jent <= 0 || !gco_ids_hold(gco_ids, e->jent) || gco_ids[e->jent] >= 0) return false;
    if (match_set_mask(model, e->jent) == 0) return false;
    // A ditto passes even when the tag mask does not match it.
    if (match_ent_tag_mask(model, e->jent) == 0 && e->ptype != V4_CODE_DITTO) return false;
    return gcheck_mask_cat(e->ptype, e->stype, &e->lay, e->sho) > 0;
}

// ---------------------------------------------------------------- values

bool start_values(Value_Buffer_V4* xmat)
{
    // Capacity counts values of 8 bytes, not bytes. It is 0 when the allocation fails, so
    // dr_cat_data then refuses any read.
    xmat->data = static_cast<unsigned char*>(std::malloc(XMAT_START_VALUES * 8));
    xmat->capacity = xmat->data ? XMAT_START_VALUES : 0;
    return xmat->data != nullptr;
}

void free_values(Value_Buffer_V4* xmat)
{
    // The struct goes back to its defaults after the free, so the old pointer is not kept.
    std::free(xmat->data);
    *xmat = Value_Buffer_V4{};
}

namespace {

// The most values an element of the loaded model can have: every value comes
// from its Data block, pipes add four per segment and segments are Index entries.
long long most_element_values()
{
    const Reader_State_V4& s = reader_state_v4;
    // With a data pointer of 1000 and 50 Index entries the bound is 1000 + 200 + 64 = 1264. The
    // sum is made in long long, so large counts do not overflow an int.
    return static_cast<long long>(s.data_free_pointer) + 4LL * s.index_count + 64;
}

} // namespace

// False means only that memory ran out. A count above the model's bound returns true without
// growing, so a corrupt size causes no huge allocation; dr_cat_data then refuses it with
// V4_INVALID_VALUES.
bool grow_values(Value_Buffer_V4* xmat, int lmat)
{
    if (lmat <= xmat->capacity || lmat > most_element_values()) return true;
    // Freed before the new allocation, so the old values are lost: grow only between elements,
    // never with values still in use.
    std::free(xmat->data);
    xmat->data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(lmat) * 8));
    xmat->capacity = xmat->data ? lmat : 0;
    return xmat->data != nullptr;
}

int dr_cat_data(int model, int jent, int lmat, Value_Buffer_V4* xmat)
{
    // A count the buffer could not grow to is refused before anything is read.
    if (lmat > xmat->capacity || xmat->data == nullptr) return V4_INVALID_VALUES;
    // The reader is given the whole capacity in values, not lmat.
    int count = xmat->capacity, ier = V4_OK;
    read_element_values_v4(&model, &jent, &count, xmat->data, &ier);
    return ier;
}

// ---------------------------------------------------------------- log lines

int element_identifier(int model, int jent, char* buffer, int size)
{
    // The buffer needs room for the closing NUL even when the query fails, since a failure yields
    // an empty text and length 0.
    int length = 0, ier = 0;
    get_ident(&model, &jent, &length, buffer, size, &ier);
    if (ier != V4_OK) length = 0;
    while (length > 0 && (buffer[length - 1] == ' ' || buffer[length - 1] == 0)) --length;
    buffer[length] = 0;
    return length;
}

namespace {

// A line of the log put together without printf (one per entity read): text and decimal ints.
struct Log_Line {
    char text[IDENT_BUFFER + 160];
    size_t length = 0;
    void add(const char* s)
    {
        // Text that does not fit is cut, and one byte stays free for the NUL that done() writes.
        const size_t n = std::min(std::strlen(s), sizeof text - 1 - length);
        std::memcpy(text + length, s, n);
        length += n;
    }
    void add(int value)
    {
        // to_chars writes no NUL and returns end when the digits do not fit, so length stays
        // inside the text and the line then counts as full.
        char* end = text + sizeof text - 1;
        length = static_cast<size_t>(std::to_chars(text + length, end, value).ptr - text);
    }
    const char* done()
    {
        text[length] = '\0';
        return text;
    }
};

} // namespace

void log_processed_entity(int model, int jent, int lay, const char* name, int gco_id)
{
    if (catia4_driver_settings.entity_messages == 0) return;
    // The line reads the identifier from the model: not for a channel that drops it.
    if (!read_messages_kept()) {
        skip_read_message();
        return;
    }
    char ident[IDENT_BUFFER];
    int length = 0, ier = 0;
    get_ident(&model, &jent, &length, ident, IDENT_BUFFER, &ier);
    // Blanks are stripped only down to six characters: "AB" padded to eight is logged with four
    // blanks, while a longer name loses all its trailing blanks.
    if (ier != V4_OK) length = 0;
    while (length > LOGGED_IDENT_MINIMUM && ident[length - 1] == ' ') --length;
    ident[length] = 0;
    // "%s catia id %d [ident %s ]layer %d processed", then " - gco id %d\n" or " \n".
    Log_Line line;
    line.add(name != nullptr ? name : "(null)");
    line.add(" catia id ");
    line.add(jent);
    if (length > 0) {
        line.add(" ident ");
        line.add(ident);
    }
    line.add(" layer ");
    line.add(lay);
    line.add(" processed");
    Log_Line tail;
    // 0 is a valid gco id; only a negative one means there is none to log.
    if (gco_id >= 0) {
        tail.add(" - gco id ");
        tail.add(gco_id);
        tail.add("\n");
    } else {
        tail.add(" \n");
    }
    // An XML file makes the tail an element of its own; any other takes the line in one call.
    if (progress_log.xml_mode) {
        print_read_message("%s", line.done());
        print_message_continuation("%s", tail.done());
        return;
    }
    line.add(tail.done());
    // The line goes through "%s" because an identifier from the model may hold percent signs.
    print_read_message("%s", line.done());
}

void report_entity_error(int model, int jent, int ptype)
{
    char ident[IDENT_BUFFER];
    int length = 0, ier = 0;
    get_ident(&model, &jent, &length, ident, IDENT_BUFFER, &ier);
    // The type stands in when the identifier cannot be read or is empty.
    if (ier == V4_OK && length > 0)
        print_error_message("Error: for catia id %d ident %s\n", jent, ident);
    else
        print_error_message("Error: for catia id %d type %d\n", jent, ptype);
}

// Unlike report_entity_error, which only prints, this also marks the run's read status as failed.
void fail_entity(int model, int jent, int ptype)
{
    report_entity_error(model, jent, ptype);
    run_status.read_status = 1;
}

namespace {

// Types whose values cirsiz does not size: their readers read them otherwise.
bool sized_by_cirsiz(int t, int stype)
{
    switch (t) {
    case V4_CODE_DITTO:
    case V4_CODE_COMPOSITE_CURVE:
    case V4_CODE_PRIMITIVE_212:
    case V4_CODE_POLYHEDRAL_SOLID:
    case V4_CODE_SKIN:
    case V4_CODE_SKIN_2:
    case V4_CODE_SKIN_PART:
    case V4_CODE_DIMENSION:
    case V4_CODE_DRAW_DITTO:
    case V4_CODE_DRAW_SYMBOL:
    case V4_CODE_ANNOTATION:
    case V4_CODE_DRAW_TEXT:
    case V4_CODE_NURBS_CURVE:
    case V4_CODE_NURBS_SURFACE:
    case V4_CODE_UNSIZED_37: return false;
    // Subtype 2 is the one kind of solid left unsized.
    case V4_CODE_SOLID: return stype != 2;
    default: return true;
    }
}

void entity_size(int model, int n, int ptype, int stype, int* lmat, int* ier)
{
    cirsiz(&model, &n, lmat, ier);
    if (debug_level == V4_DEBUG_QUERIES)
        print_debug_message("Debug: in entity_info cirsiz lmat %d ier %d\n", *lmat, *ier);
    // The size is asked for once more only if entity_bpln returns 0. Otherwise V4_ANOTHER_PLANE
    // stays in ier and reaches the caller of entity_info.
    if (*ier == V4_ANOTHER_PLANE) {
        int plane = 0;
        if (entity_bpln(model, n, ptype, stype, &plane) == 0) cirsiz(&model, &n, lmat, ier);
    }
}

} // namespace

// Asks for type, size, layer and visibility in turn. The first failure stops the later queries and
// is returned, with the outputs not yet reached left at 0.
int entity_info(int model, int n, int* ptype, int* stype, int* lmat, int* lay, int* sho, int* col,
                int* coldef)
{
    int ier = V4_OK, reserved = 0;
    *lmat = 0;
    *lay = 0;
    *sho = 0;
    *col = 0;
    cirtps(&model, &n, ptype, stype, &reserved, &ier);
    if (debug_level == V4_DEBUG_QUERIES)
        print_debug_message("Debug: cirtps ptype %d stype %d ier %d\n", *ptype, *stype, ier);
    const int t = *ptype;
    // For a type cirsiz does not size, lmat is 0 with a good status, so 0 does not mean an element
    // without values.
    if (ier == V4_OK && sized_by_cirsiz(t, *stype))
        entity_size(model, n, t, *stype, lmat, &ier);
    else
        *lmat = 0;
    if (debug_level == V4_DEBUG_QUERIES)
        print_debug_message("Debug: in entity_info lmat = %d ier = %d\n", *lmat, ier);
    if (ier == V4_OK) {
        cirlay(&model, &n, lay, &ier);
        if (debug_level == V4_DEBUG_QUERIES)
            print_debug_message("Debug: cirlay lay %d ier %d\n", *lay, ier);
    }
    int pic = 0, blnk = 0, thk = 0, lng = 0;
    if (ier == V4_OK) cirvis(&model, &n, sho, &pic, col, &blnk, &thk, &lng, &ier);
    *coldef = 0;
    // Colour 0 stands for none set and is replaced by the visualisation mode's colour, with coldef
    // marking the substitution. Dittos and pipes keep the 0. This also runs after a failed query,
    // when col is still 0.
    if (*col == 0 && t != V4_CODE_DITTO && t != V4_CODE_DRAW_DITTO && t != V4_CODE_PIPE) {
        *col = colour_from_visualisation_mode(model, n, t);
        *coldef = 1;
    }
    if (debug_level == V4_DEBUG_QUERIES)
        print_debug_message(
            "Debug: cirvis ent %d sho %d pic %d col %d blnk %d thk %d lng %d ier %d\n", n, *sho,
            pic, *col, blnk, thk, lng, ier);
    return ier;
}
