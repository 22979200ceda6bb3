// The road of one wanted element of the main workspace: dittos, composite
// curves, grids, solids, NURBS, and the generic path through the element
// converters, the axis reader and the pipe and swept profile readers.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "catia4/read/annotations/drafting_phases.h"
#include "catia4/read/appearance/colours.h"
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/drafting/drafting_slots.h"
#include "catia4/read/driver/dittos.h"
#include "catia4/read/driver/read_context.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/bspline_curves.h"
#include "catia4/read/elements/bspline_surfaces.h"
#include "catia4/read/elements/composite_curves.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/elements/pipes.h"
#include "catia4/read/elements/planes_axes.h"
#include "catia4/read/elements/swept_profiles.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/solids/solid_phases.h"
#include "catia4/read/walk/entity_count.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "gco/store/memory/store_memory.h"
#include "store_ops/transforms/entity_transforms.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int IDENT_BUFFER = 257;
constexpr const char* MASTER_COMPONENT = "*MASTER";

// Fetched from the block at each use, since growing the block can replace the array; a pointer
// taken before such a call must not be used after it.
GCO_Data* slots(Read_Context_V4& r)
{
    return r.block->gco_data;
}

// Returned by reference because the element readers are handed its address. The count is also the
// commit mark: a slot at or above it does not belong to the model yet, and empty_uncommitted_slots
// clears it.
int& num_ents(Read_Context_V4& r)
{
    return r.block->num_ents;
}

// ---------------------------------------------------------------- dittos, draw dittos, symbols

bool is_master_component()
{
    // Both conditions are needed. With the mode on one component and that component being the
    // master, placed workspaces are left out altogether.
    const Catia4_Driver_Settings& s = catia4_driver_settings;
    return s.component_mode == COMPONENT_ONLY && s.component_name == MASTER_COMPONENT;
}

// Dimension2, text and cross hatch stay on their plane; so does a symbol's dimension.
bool moved_with_plane(int type, bool symbol)
{
    // The symbol flag matters for GCO_DIMENSION alone: a draw ditto's dimension is moved, a draw
    // symbol's is not.
    return type != GCO_DIMENSION2 && type != GCO_TEXT && type != GCO_XHATCH &&
           !(symbol && type == GCO_DIMENSION);
}

// The new slots of a draw ditto or symbol: on a drawing of the plane, or
// moved into the plane's view.
void place_drafting_slots(Read_Context_V4& r, const Element_V4& e, int first, bool symbol)
{
    GCO_Data* s = slots(r);
    // Asked once before the loop, as all the new slots share the plane r.plane.
    const bool on_drawing = drawing_exists_gco(s, num_ents(r), r.plane) != 0;
    Transform4x3 t;
    // The short circuit leaves t unfilled when the plane has a drawing, so the code below has to
    // test on_drawing before it uses t.
    const bool placed = on_drawing || get_bpln_transform(r.model, r.plane, &t) == 0;
    if (debug_level == V4_DEBUG_STEPS && !on_drawing) {
        print_debug_message("Debug: %s in VIEW bpln %d\n", r.name, r.plane);
        for (int k = 0; k < 4; ++k)
            print_debug_message("Debug: transform [%f,%f,%f]\n", t.m[k][0], t.m[k][1], t.m[k][2]);
    }
    // Covers just what the current element added: with first 10 and a count of 13, slots 10, 11
    // and 12.
    for (int id = first; id < num_ents(r); ++id) {
        // The entity type and the realm both live in the header, so a slot without one can be
        // neither moved nor marked.
        if (s[id].header == nullptr) continue;
        // A move that fails is reported against the draw ditto or symbol, but the slot stays, is
        // still marked below, and the loop goes on with the next one.
        if (!on_drawing && placed && moved_with_plane(s[id].header->entity_type, symbol) &&
            transform_entity(&s[id], t) != 0)
            fail_entity(r.model, e.jent, e.ptype);
        // Also set for the types that were not moved, so that each new slot with a header names
        // its plane.
        s[id].header->realm = on_drawing ? 'd' : 'v';
        s[id].header->realm_id = r.plane;
        if (debug_level == V4_DEBUG_MEMORY) {
            print_debug_message("Debug: after translation onto drawing\n");
            print_gco_data(&s[id]);
        }
    }
}

// Reads a ditto, draw ditto or draw symbol with the layer filter opened, then works out from the
// growth of the entity count what was made. The layer mask is global, so a return added between
// opening and restoring it would leave every layer switched on for the elements that follow.
void read_ditto_family(Read_Context_V4& r, Element_V4& e)
{
    if (is_master_component()) return;
    // Taken before any reader runs: it marks where this element's slots begin, for placing them
    // and for the messages.
    const int first = num_ents(r);
    int saved_layers[LAYER_MASK_ENTRIES];
    std::memcpy(saved_layers, layer_mask, sizeof saved_layers);
    // With every flag on, the contents of the placed workspace are not dropped for their own
    // layers while it is read.
    for (int& flag : layer_mask) flag = 1;
    const int* drawings = r.drawings.empty() ? nullptr : r.drawings.data();
    const int n = static_cast<int>(r.drawings.size());
    int result = 0;
    if (e.ptype == V4_CODE_DITTO) {
        r.name = "ditto";
        result = read_ditto_gco(r.model, e.jent, 0, r.saved_mask, 0, r.ditto_matrix, r.block,
                                r.gco_ids, n, drawings);
    } else {
        // The conversion overwrites its argument, so it works on a copy and e.col remains the
        // colour index.
        int rgb = e.col;
        colour_index_to_rgb_v4(r.model, &rgb);
        const bool symbol = e.ptype == V4_CODE_DRAW_SYMBOL;
        r.name = symbol ? "draw symbol" : "draw ditto";
        result = symbol ? RD_dsymbol_CATIA(r.model, e.jent, e.lay, e.sho, 0, rgb, r.block,
                                           r.gco_ids, r.plane)
                        : RD_dditto_CATIA(r.model, e.jent, 0, rgb, r.block, r.gco_ids, r.plane);
        // Runs whatever the result was, so slots made before a reader gave up are placed as well.
        // If none were made, the loop inside does nothing.
        place_drafting_slots(r, e, first, symbol);
    }
    // Only a negative result is an error here; read_ditto_gco returns 1 when it simply made
    // nothing.
    if (result < 0) print_error_message("Error: in %s processing %d\n", r.name, result);
    // Judged by the count and not by the result, because a positive status can come with or
    // without new slots.
    const bool made = num_ents(r) > first;
    // With a ditto structure other than 0, a ditto or draw ditto is not logged here; a draw symbol
    // is logged in either case.
    if (made && catia4_driver_settings.entity_messages &&
        (catia4_driver_settings.ditto_structure == 0 || e.ptype == V4_CODE_DRAW_SYMBOL)) {
        log_processed_entity(r.model, e.jent, e.lay, r.name, -1);
        print_read_message(" ***%s entities from %d to %d\n", r.name, first, num_ents(r) - 1);
    }
    std::memcpy(layer_mask, saved_layers, sizeof saved_layers);
}

// ---------------------------------------------------------------- composite curves, grids, solids, NURBS

void read_composite(Read_Context_V4& r, const Element_V4& e)
{
    r.name = "composite curve";
    // reserved_end, set by reserve_element_room just before the dispatch, tells the reader how far
    // the reserved slots go.
    if (read_ccv_gco(r.model, e.jent, e.lay, e.col, 'n', &num_ents(r), slots(r), r.reserved_end) !=
        0) {
        fail_entity(r.model, e.jent, e.ptype);
        return;
    }
    log_processed_entity(r.model, e.jent, e.lay, r.name, -1);
    // Comes after the curve is in the block, so that its texts take the slots behind it.
    read_element_texts(r, e);
}

// Returns false only when the value buffer cannot grow, and dispatch_element passes that on to its
// caller. A grid that cannot be read is reported as a failed element and still returns true.
bool read_grid(Read_Context_V4& r, const Element_V4& e)
{
    r.name = e.ptype == V4_CODE_DRAW_POINT_GRID ? "draw point grid" : "draw line grid";
    // The buffer is shared by successive elements and must hold lmat before dr_cat_data fills it.
    if (!grow_values(&r.xmat, e.lmat)) {
        print_error_message("Error: no malloc of xmat\n");
        return false;
    }
    if (debug_level == V4_DEBUG_STEPS)
        print_debug_message("Debug: processing %s , lmat %d\n", r.name, e.lmat);
    const int ier = dr_cat_data(r.model, e.jent, e.lmat, &r.xmat);
    if (debug_level == V4_DEBUG_STEPS)
        print_debug_message("Debug: after dr_cat_data , ier %d\n", ier);
    if (ier != 0) {
        fail_entity(r.model, e.jent, e.ptype);
        return true;
    }
    const int first = num_ents(r);
    const int* drawings = r.drawings.empty() ? nullptr : r.drawings.data();
    const int n = static_cast<int>(r.drawings.size());
    const int status =
        e.ptype == V4_CODE_DRAW_POINT_GRID
            ? dr_cat_dpg(r.model, e.jent, e.lmat, r.xmat.data, e.lay, r.block, n, drawings)
            : dr_cat_dlg(r.model, e.jent, e.lmat, r.xmat.data, e.lay, r.block, n, drawings);
    if (status != 0)
        fail_entity(r.model, e.jent, e.ptype);
    else
        read_element_texts(r, e);
    if (catia4_driver_settings.entity_messages)
        print_read_message("%s catia id %d layer %d processed - gco ids %d to %d\n", r.name, e.jent,
                           e.lay, first, num_ents(r) - 1);
    return true;
}

void read_solid(Read_Context_V4& r, const Element_V4& e)
{
    if (debug_level == V4_DEBUG_COUNTS)
        print_debug_message("Debug: in read_cat_gco SOLID type found\n");
    // On success the reader has already raised the count, unlike in read_element, where the caller
    // does so. On failure the read status is set here without a call to fail_entity.
    if (RD_isol_CATIA(r.model, e.jent, r.block, r.gco_ids, &num_ents(r)) != 0) {
        run_status.read_status = 1;
    } else {
        // Must be taken before the texts are read, since they add slots of their own. If the solid
        // ends in slot 20 and has two texts in 21 and 22, the tag, colour and subparts must still
        // go to 20.
        const int last = num_ents(r) - 1;
        add_element_tag_and_colour(r, last, e.jent, e.col);
        read_element_texts(r, e);
        // Only a solid that was read has slots of its own to take its visibility.
        const int* drawings = r.drawings.empty() ? nullptr : r.drawings.data();
        read_entity_subparts_v4(r.model, slots(r), last, last, e.jent, r.xmat.data, e.lmat, e.ptype,
                                static_cast<int>(r.drawings.size()), drawings);
    }
    if (debug_level == V4_DEBUG_COUNTS) {
        print_debug_message("Debug: in read_cat_gco after RD_isol_CATIA()\n");
        print_debug_message("Debug: in read_cat_gco gco_block->num_ents %d\n", num_ents(r));
    }
}

void read_nurbs(Read_Context_V4& r, Element_V4& e)
{
    // The layer is passed by address, so the check can change it; the readers below get e.lay as
    // it stands after the check.
    const int ichk = gcheck_mask_cat(e.ptype, e.stype, &e.lay, e.sho);
    // The result is a set of bits, so being nonzero is not enough. An element without the NURBS
    // bit is passed over and not counted as failed.
    if ((ichk & MASK_BIT_NURBS) == 0) return;
    if (debug_level == V4_DEBUG_STEPS)
        print_debug_message("Debug: jent %d type %d lay %d sho %d ichk %d\n", e.jent, e.ptype,
                            e.lay, e.sho, ichk);
    const int result = e.ptype == V4_CODE_NURBS_CURVE
                           ? read_nurbs_curve_cat(r.model, e.jent, e.ptype, e.lay, e.col, e.sho,
                                                  r.gco_ids, &num_ents(r), slots(r))
                           : read_nurbs_surface_cat(r.model, e.jent, e.ptype, e.lay, e.col, e.sho,
                                                    r.gco_ids, &num_ents(r), slots(r));
    if (result != 0)
        fail_entity(r.model, e.jent, e.ptype);
    else
        read_element_texts(r, e);
}

} // namespace

// ---------------------------------------------------------------- the generic path

namespace {

// Chosen by road_of and carried out by the switch in read_generic. ELEMENT and DRAW_ELEMENT share
// read_element and differ in the placing on a plane; STR, GPR, GPR_165 and PIPE share read_pieces
// and differ in the reader and the slot bound.
enum class Road { NONE, ELEMENT, DRAW_ELEMENT, AXIS, STR, GPR, GPR_165, PIPE };

struct Road_Row {
    int ptype;
    const char* name; // null keeps the name of the element before
    Road road;
};

// Searched from the top, the first match winning. Curves and surfaces have no row because their
// names depend on the secondary type too. Types that dispatch_element sends to readers of their
// own need none either.
const Road_Row road_rows[] = {
    {V4_CODE_POINT, "point", Road::ELEMENT},
    {V4_CODE_LINE, "line ", Road::ELEMENT},
    {V4_CODE_PLANE, "plane", Road::ELEMENT},
    {V4_CODE_AXIS_SYSTEM, "3d axis", Road::AXIS},
    {V4_CODE_CONSTRAINT, "constraint", Road::ELEMENT},
    {V4_CODE_STR, "str", Road::STR},
    {V4_CODE_ARC, "arc  ", Road::ELEMENT},
    {V4_CODE_ELLIPSE, "conic", Road::ELEMENT},
    {V4_CODE_PARABOLA, "conic", Road::ELEMENT},
    {V4_CODE_HYPERBOLA, "conic", Road::ELEMENT},
    {V4_CODE_CONIC, "conic", Road::ELEMENT},
    {V4_CODE_DRAW_POINT, "draw point ", Road::DRAW_ELEMENT},
    {V4_CODE_DRAW_LINE, "draw line ", Road::DRAW_ELEMENT},
    {V4_CODE_DRAW_CIRCLE_82, "draw circle", Road::DRAW_ELEMENT},
    {V4_CODE_DRAW_CIRCLE, "draw circle", Road::DRAW_ELEMENT},
    {V4_CODE_DRAW_ELLIPSE_86, "draw ellipse", Road::DRAW_ELEMENT},
    {V4_CODE_DRAW_ELLIPSE, "draw ellipse", Road::DRAW_ELEMENT},
    {V4_CODE_DRAW_PARABOLA_87, "draw parabola", Road::DRAW_ELEMENT},
    {V4_CODE_DRAW_PARABOLA, "draw parabola", Road::DRAW_ELEMENT},
    {V4_CODE_DRAW_HYPERBOLA_88, "draw hyperbola", Road::DRAW_ELEMENT},
    {V4_CODE_DRAW_HYPERBOLA, "draw hyperbola", Road::DRAW_ELEMENT},
    {V4_CODE_DRAW_CURVE, "draw curve", Road::DRAW_ELEMENT},
    {V4_CODE_PIPE, "pipe", Road::PIPE},
    {V4_CODE_PIPE_CURVE, "gpr", Road::GPR},
    {V4_CODE_165, nullptr, Road::GPR_165},
};

// The name and road of the element. A B-spline curve or surface is named by
// its secondary type, then read as a plain one when its mask lacks the
// B-spline bit.
Road road_of(Read_Context_V4& r, Element_V4& e)
{
    if (e.ptype == V4_CODE_CURVE || e.ptype == V4_CODE_SURFACE) {
        const bool curve = e.ptype == V4_CODE_CURVE;
        const bool bspline = e.stype == V4_STYPE_BSPLINE;
        // The name is settled before the secondary type may be changed, so a B-spline curve read
        // as a plain one is still logged as "bspline curve".
        r.name = curve ? (bspline ? "bspline curve" : "curve")
                       : (bspline ? "bspline surface" : "surface");
        // The change is made in the element itself, because read_element later passes e.stype to
        // the converter. road_of therefore has to run before the reader.
        if (bspline && (entity_mask[curve ? MASK_CURVE : MASK_SURFACE] & MASK_BIT_BSPLINE) == 0)
            e.stype = V4_STYPE_PLAIN;
        return Road::ELEMENT;
    }
    for (const Road_Row& row : road_rows)
        if (row.ptype == e.ptype) {
            if (row.name) r.name = row.name;
            return row.road;
        }
    // A type without a row leaves r.name untouched, and read_generic then makes nothing of it and
    // reports no failure.
    return Road::NONE;
}

// A draw element on its plane's drawing, or moved into the plane's view.
bool place_draw_element(Read_Context_V4& r, int id)
{
    if (debug_level == V4_DEBUG_STEPS) print_debug_message("Debug: at dr_cat_ent \n");
    GCO_Data* s = slots(r);
    bool placed = true;
    // On a drawing the coordinates stay in the plane's own system, and only the realm is marked.
    if (drawing_exists_gco(s, num_ents(r), r.plane)) {
        s[id].header->realm = 'd';
    } else {
        Transform4x3 t;
        if (get_bpln_transform(r.model, r.plane, &t) == 0) {
            if (debug_level == V4_DEBUG_STEPS)
                for (int k = 0; k < 4; ++k)
                    print_debug_message("Debug: transform1 %f,%f,%f..\n", t.m[k][0], t.m[k][1],
                                        t.m[k][2]);
            // The realm is set even if the move fails; the false result then makes read_element
            // drop the slot.
            placed = transform_entity(&s[id], t) == 0;
            s[id].header->realm = 'v';
        } else {
            // With neither drawing nor transform the element cannot be placed. The false result
            // sends read_element down its failure path, so this slot is never counted.
            s[id].header->realm = 'd';
            placed = false;
        }
    }
    s[id].header->realm_id = r.plane;
    return placed;
}

// Builds the element in the first free slot and raises the count only when nothing can fail any
// more. With a count of 10 it fills slot 10; a failure on the way leaves the count at 10, and
// empty_uncommitted_slots frees what the slot holds.
void read_element(Read_Context_V4& r, Element_V4& e, bool draw)
{
    const int id = num_ents(r);
    GCO_Data* slot = &slots(r)[id];
    // The order matters: placing writes to the header, which is there only once the converter has
    // succeeded.
    if (read_element_gco(r.model, e.jent, r.xmat.data, e.lmat, e.ptype, e.stype, e.lay, 'n',
                         slot) != 0 ||
        (draw && !place_draw_element(r, id))) {
        fail_entity(r.model, e.jent, e.ptype);
        return;
    }
    // A draw element has already received its plane here from place_draw_element, so only the
    // others are set to 0.
    if (!draw) slot->header->realm_id = 0;
    slot->he_id = e.jent;
    slot->tg_id = 0;
    add_element_tag_and_colour(r, id, e.jent, e.col);
    if (debug_level == V4_DEBUG_STEPS) {
        print_entity_header(slot->header);
        print_debug_message("Debug: before dr_vis_attr\n");
    }
    const int* drawings = r.drawings.empty() ? nullptr : r.drawings.data();
    if (read_entity_subparts_v4(r.model, slots(r), id, id, e.jent, r.xmat.data, e.lmat, e.ptype,
                                static_cast<int>(r.drawings.size()), drawings) != 0) {
        fail_entity(r.model, e.jent, e.ptype);
        return;
    }
    // Recorded after the last step that can fail; earlier, the element's id could point to a slot
    // that is then emptied.
    set_gco_id(r.gco_ids, e.jent, id);
    log_processed_entity(r.model, e.jent, e.lay, r.name, id);
    ++num_ents(r);
    // Has to follow the increment. The texts start at the current count and would otherwise be
    // written over the element just made. The block may also grow in there, so slot must not be
    // used afterwards.
    if (!draw) read_element_texts(r, e);
}

void read_axis(Read_Context_V4& r, const Element_V4& e)
{
    const int id = num_ents(r);
    const int result =
        read_axis_gco(r.model, e.jent, r.xmat.data, e.lmat, e.lay, 'n', &slots(r)[id]);
    // Three outcomes: 0 commits the slot, -1 reports a failure, and any other value leaves the
    // count alone without a report.
    if (result == 0) {
        set_gco_id(r.gco_ids, e.jent, id);
        slots(r)[id].he_id = e.jent;
        log_processed_entity(r.model, e.jent, e.lay, r.name, id);
        ++num_ents(r);
    } else if (result == -1) {
        fail_entity(r.model, e.jent, e.ptype);
    }
}

using Piece_Reader = void (*)(const unsigned char*, int, int, int, int, GCO_Data*, int*, int*);
using Piece_Bound = long long (*)(const unsigned char*, int);

// Shared by the readers that turn one element into several slots. The bound function gives an
// upper limit from the values, the block is grown to that, and only then does the reader run, as
// it gets a bare array and cannot grow it.
void read_pieces(Read_Context_V4& r, const Element_V4& e, Piece_Reader reader, Piece_Bound bound)
{
    // The pieces an element makes are counted by its values: room for all of them first.
    const long long wanted = static_cast<long long>(num_ents(r)) + bound(r.xmat.data, e.lmat) + 1;
    const int* drawings = r.drawings.empty() ? nullptr : r.drawings.data();
    // The sum is kept in 64 bits and tested against INT32_MAX first, so that the narrowing to int
    // in the second test cannot overflow.
    if (wanted > INT32_MAX ||
        (wanted > r.block->max_ents &&
         realloc_gco_data(r.block, static_cast<int>(wanted), static_cast<int>(r.drawings.size()),
                          drawings) != 0)) {
        fail_entity(r.model, e.jent, e.ptype);
        return;
    }
    // Moves the end of the range that empty_uncommitted_slots clears. With a count of 100 and a
    // bound of 40, wanted is 141; if only 120 had been reserved, leftovers of a failed reader in
    // 120 to 140 would otherwise be missed.
    if (wanted > r.reserved_end) r.reserved_end = static_cast<int>(wanted);
    int ier = 0;
    // slots(r) is evaluated here, after the possible reallocation, so the reader gets the current
    // array.
    reader(r.xmat.data, e.lmat, e.jent, e.lay, e.col, slots(r), &num_ents(r), &ier);
    // One element id can name only one slot, so it is tied to the last piece made.
    if (ier == 0)
        set_gco_id(r.gco_ids, e.jent, num_ents(r) - 1);
    else
        run_status.read_status = 1;
}

bool read_generic(Read_Context_V4& r, Element_V4& e)
{
    // Both filters must accept the element; the set filter is asked only if the type and layer
    // mask let it through.
    const int ichk = gcheck_mask_cat(e.ptype, e.stype, &e.lay, e.sho) != 0 &&
                             match_set_mask(r.model, e.jent) != 0
                         ? 1
                         : 0;
    if (debug_level == V4_DEBUG_STEPS)
        print_debug_message("Debug: jent %d type %d lay %d sho %d ichk %d\n", e.jent, e.ptype,
                            e.lay, e.sho, ichk);
    // A masked element is no error: true lets the reading go on.
    if (ichk != 1) return true;
    if (!grow_values(&r.xmat, e.lmat)) {
        print_error_message("Error: no malloc of xmat\n");
        return false;
    }
    if (debug_level == V4_DEBUG_STEPS)
        print_debug_message("Debug: before dr_cat_data , lmat %d\n", e.lmat);
    const int ier = dr_cat_data(r.model, e.jent, e.lmat, &r.xmat);
    if (debug_level == V4_DEBUG_STEPS)
        print_debug_message("Debug: after dr_cat_data , ier %d\n", ier);
    if (ier != 0) {
        fail_entity(r.model, e.jent, e.ptype);
        return true;
    }
    // road_of also sets r.name and may change e.stype, and the readers called in the cases rely on
    // both.
    switch (road_of(r, e)) {
    case Road::ELEMENT: read_element(r, e, false); break;
    case Road::DRAW_ELEMENT: read_element(r, e, true); break;
    case Road::AXIS: read_axis(r, e); break;
    case Road::STR: read_pieces(r, e, read_str_gco, str_slot_bound); break;
    case Road::GPR: read_pieces(r, e, read_pipe_cat, pipe_slot_bound); break;
    case Road::GPR_165: read_pieces(r, e, read_gpr_gco, gpr_slot_bound); break;
    case Road::PIPE:
        // The setting chooses the reader only; grouped or not, the same slot bound is used.
        read_pieces(r, e,
                    catia4_driver_settings.pipe_grouping == PIPES_GROUPED ? read_pipe_group_cat
                                                                          : read_pipe_cat,
                    pipe_slot_bound);
        break;
    case Road::NONE: break;
    }
    return true;
}

// None of these types has a row in road_rows either. Stopping them here avoids loading their
// values for nothing.
bool skipped_kind(int ptype)
{
    switch (ptype) {
    case V4_CODE_ANNOTATION:
    case V4_CODE_DIMENSION:
    case V4_CODE_ANNOTATION_102:
    case V4_CODE_ANNOTATION_100:
    case V4_CODE_DRAW_TEXT:
    case V4_CODE_SKIN:
    case V4_CODE_SKIN_2:
    case V4_CODE_POLYHEDRAL_SOLID: return true;
    default: return false;
    }
}

bool slot_in_use(const GCO_Data& s)
{
    // The two ids count as well as the pointers, since a reader may have written an id before it
    // failed.
    return s.header || s.entity || s.attributes || s.relations || s.he_id != GCO_ID_NONE ||
           s.tg_id != GCO_ID_NONE;
}

} // namespace

// Clears the slots from the entity count up to the end of the reservation. With a count of 11 and
// a reserved end of 15 it looks at 11 to 14. Slots below the count are committed and are not
// touched.
void empty_uncommitted_slots(Read_Context_V4& r)
{
    GCO_Data* s = slots(r);
    // The smaller of the two keeps the loop inside the allocated array.
    const int end = r.reserved_end < r.block->max_ents ? r.reserved_end : r.block->max_ents;
    for (int id = num_ents(r); id < end; ++id) {
        if (!slot_in_use(s[id])) continue;
        // A reader that failed leaves nothing for the next element to inherit.
        free_gco_entity(s, id);
        gco_free(s[id].header);
        s[id].header = nullptr;
        if (s[id].attributes) free_attributes(&s[id].attributes);
        if (s[id].relations) free_relations(&s[id].relations);
        // Resetting all the fields makes slot_in_use false again, so a later pass does not free
        // the same pointers twice.
        s[id] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    }
}

// The slot need not be counted yet: read_element calls this before it raises the count, read_solid
// after its reader has raised it.
void add_element_tag_and_colour(Read_Context_V4& r, int id, int jent, int col)
{
    char ident[IDENT_BUFFER];
    // An element without an identifier gets no tag, but it still gets its colour.
    if (element_identifier(r.model, jent, ident, IDENT_BUFFER) > 0)
        add_tag_attribute(slots(r), id, ident);
    int rgb = col;
    colour_index_to_rgb_v4(r.model, &rgb);
    add_colour_attribute(slots(r), id, GCO_COLOUR_SOURCE_RGB, rgb);
}

// To be called once the element's own slots are counted, because the texts are appended from the
// current count on.
void read_element_texts(Read_Context_V4& r, const Element_V4& e)
{
    if (entity_mask[MASK_TEXT] == 0) return;
    int ier = 0;
    const int texts = count_texts_v4(r.model, e.jent, &ier);
    if (texts <= 0) return;
    // Each text takes a slot of its own: room for all of them first.
    if (!ensure_slots(r.block, static_cast<long long>(num_ents(r)) + texts)) {
        fail_entity(r.model, e.jent, e.ptype);
        return;
    }
    int rgb = e.col;
    colour_index_to_rgb_v4(r.model, &rgb);
    const int* drawings = r.drawings.empty() ? nullptr : r.drawings.data();
    // The array is fetched after ensure_slots, which may have replaced it.
    read_text_gco(r.model, e.jent, e.lay, rgb, &num_ents(r), slots(r), e.ptype,
                  static_cast<int>(r.drawings.size()), drawings);
}

// Grows the block before a reader runs and notes how far this element's slots may reach. False
// means that the block could not grow, and reserved_end then keeps its former value.
bool reserve_element_room(Read_Context_V4& r, const Element_V4& e)
{
    long long weight = element_weight(r.model, e);
    // A ditto's estimate multiplies the counts of nested details, all words of the file: its
    // readers grow the block slot by slot, so only a bounded share is reserved ahead.
    if (e.ptype == V4_CODE_DITTO || e.ptype == V4_CODE_DRAW_DITTO || e.ptype == V4_CODE_DRAW_SYMBOL)
        weight = std::min<long long>(weight, DITTO_RESERVE_LIMIT);
    // The count plus the estimate plus one spare slot: 100 entities and a weight of 30 give 131.
    // Added in 64 bits so that a large weight cannot wrap.
    const long long wanted = static_cast<long long>(num_ents(r)) + weight + 1;
    // A larger request is cut to the greatest int.
    const int n = wanted > INT32_MAX ? INT32_MAX : static_cast<int>(wanted);
    const int* drawings = r.drawings.empty() ? nullptr : r.drawings.data();
    if (n > r.block->max_ents &&
        realloc_gco_data(r.block, n, static_cast<int>(r.drawings.size()), drawings) != 0)
        return false;
    // Set even when the block was large enough already, since it marks the range to clear for this
    // element and not the size of the block.
    r.reserved_end = n;
    return true;
}

// Runs one element from start to end: reserve the room, send it to its reader, clear what was left
// uncommitted. The result says whether reading can go on; it is false only when the shared value
// buffer could not grow.
bool dispatch_element(Read_Context_V4& r, Element_V4& e)
{
    // Without the room no reader may run, as read_element and read_axis write straight into the
    // slot at the current count. The element is reported and the next one can still be tried.
    if (!reserve_element_room(r, e)) {
        fail_entity(r.model, e.jent, e.ptype);
        return true;
    }
    bool go_on = true;
    switch (e.ptype) {
    case V4_CODE_DITTO:
    case V4_CODE_DRAW_DITTO:
    case V4_CODE_DRAW_SYMBOL: read_ditto_family(r, e); break;
    case V4_CODE_COMPOSITE_CURVE: read_composite(r, e); break;
    case V4_CODE_DRAW_POINT_GRID:
    case V4_CODE_DRAW_LINE_GRID: go_on = read_grid(r, e); break;
    case V4_CODE_SOLID:
    case V4_CODE_FACETED_SOLID: read_solid(r, e); break;
    case V4_CODE_NURBS_CURVE:
    case V4_CODE_NURBS_SURFACE: read_nurbs(r, e); break;
    default:
        if (!skipped_kind(e.ptype)) go_on = read_generic(r, e);
        break;
    }
    // Runs after every case of the switch, even when go_on is false, so that the next element
    // finds empty slots from the count to the end of the reservation.
    empty_uncommitted_slots(r);
    return go_on;
}
