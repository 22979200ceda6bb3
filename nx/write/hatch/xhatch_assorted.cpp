// The hatch lines as a non-associative assorted parts dimension, the last resort of the cross
// hatch writer; a model hatch with an orientation is drawn in its own plane's WCS.
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/dimensions/assorted_sets.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/hatch/xhatch.h"
#include "nx/write/hatch/xhatch_steps.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The value type of a row of reals.
constexpr char GCO_VALUE_REAL = 'd';

// The WCS in force before the hatch's own one, put back after.
struct Wcs_Change {
    tag_t before = NULL_TAG;
    bool changed = false;
};

void trace_matrix(tag_t wcs)
{
    tag_t matrix = NULL_TAG;
    double origin[3] = {0, 0, 0}, values[9] = {};
    UF_CSYS_ask_csys_info(wcs, &matrix, origin);
    UF_CSYS_ask_matrix_values(matrix, values);
    print_debug_message("Current Matrix :\n");
    for (int r = 0; r < 3; ++r)
        print_debug_message("%f %f %f\n", values[3 * r], values[3 * r + 1], values[3 * r + 2]);
}

// A coordinate system in the hatch's plane made the WCS; false when it could not be made.
bool set_hatch_wcs(const Xhatch_Orient& orient, Wcs_Change& change)
{
    UF_CSYS_ask_wcs(&change.before);
    if (xhatch_debug()) trace_matrix(change.before);
    Vec3 origin;
    mat3_apply(orient.matrix, Vec3{0, 0, orient.depth}, &origin);
    const double at[3] = {origin.x, origin.y, origin.z};
    tag_t csys = NULL_TAG;
    if (create_csys_ug(at, orient.matrix, &csys) != 0 || csys == NULL_TAG) return false;
    change.changed = UF_CSYS_set_wcs(csys) == 0;
    return true;
}

// The drawing's corner for a drawing hatch, else none.
void line_offset(GCO_Data* slots, int num_ents, int drawing, double offset[2])
{
    offset[0] = offset[1] = 0;
    const auto* d = slot_record<GCO_Drawing>(slots, num_ents, drawing, GCO_DRAWING);
    if (d == nullptr) return;
    offset[0] = d->extents.min_extent.x;
    offset[1] = d->extents.min_extent.y;
}

int no_dimension(tag_t* tag)
{
    print_error_message("Error creating non-associative UG xhatch \n");
    run_status.write_status = RUN_STATUS_FAILED;
    *tag = NULL_TAG;
    return -1;
}

} // namespace

bool xhatch_model_orient(GCO_Data* slots, int id, Xhatch_Orient* orient)
{
    int row = -1, code = 0, nvalues = 0;
    char type = 0;
    if (orient == nullptr ||
        find_attribute(slots, id, GCO_ATTR_MODEL_XHATCH_ORIENT_CODE, &row) != 0 ||
        get_attribute_info(slots, id, row, &code, &type, &nvalues) != 0)
        return false;
    // A row of fewer values than a matrix and a depth is no orientation.
    if (type != GCO_VALUE_REAL || nvalues < XHATCH_ORIENT_VALUES) return false;
    double values[XHATCH_ORIENT_VALUES];
    int n = XHATCH_ORIENT_VALUES;
    if (get_double_attribute_values(slots, id, row, &n, values) != 0 || n < XHATCH_ORIENT_VALUES)
        return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) orient->matrix.m[r][c] = values[3 * r + c];
    orient->depth = values[XHATCH_ORIENT_VALUES - 1];
    return true;
}

int wr_xhatch_assorted_parts_ug(GCO_Data* slots, int num_ents, int id, int drawing, tag_t* tag)
{
    if (tag == nullptr) return -1;
    *tag = NULL_TAG;
    const auto* x = slot_record<GCO_Xhatch>(slots, num_ents, id, GCO_XHATCH);
    if (x == nullptr || x->nlines <= 0 || x->lines == nullptr) {
        print_error_message("Error - no Xhatch line info\n");
        print_error_message("Error -  unable to create xhatch as assorted parts dimension\n");
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    const bool model = slots[id].header->realm == GCO_REALM_MODEL;
    Xhatch_Orient orient;
    Wcs_Change wcs;
    if (model && xhatch_model_orient(slots, id, &orient) && !set_hatch_wcs(orient, wcs)) return -1;
    double offset[2];
    line_offset(slots, num_ents, drawing, offset);
    Assorted_Sets sets;
    for (int k = 0; k < x->nlines; ++k)
        if (const Xhatch_Line* l = x->lines[k])
            add_assorted_line(sets, l->start.x - offset[0], l->start.y - offset[1],
                              l->end.x - offset[0], l->end.y - offset[1]);
    create_assorted_object(sets, Assorted_Kind::dimension, tag);
    if (wcs.changed) UF_CSYS_set_wcs(wcs.before);
    if (*tag == NULL_TAG) return no_dimension(tag);
    if (drawing < 0) {
        const int status = uc6401("", *tag);
        if (status != 0)
            print_error_message("Error %d removing view dependency from UG entity %d \n", status,
                                static_cast<int>(*tag));
    }
    return 0;
}
