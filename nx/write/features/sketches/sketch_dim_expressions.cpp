// What a sketch dimension takes from its ZID entities besides its datums: the drafting
// preferences of its text, and the name and formula of its ZID expression, so that the sketch is
// driven by the same expressions as the source model.
#include <cmath>
#include <numbers>
#include <string>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/features/sketches.h"
#include "nx/write/features/sketches/sketch_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_sket.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;
constexpr double FULL_TURN_DEGREES = 360.0;
constexpr double RIGHT_ANGLE_DEGREES = 90.0;

bool feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

// Turns the ZID text direction into the NX orientation code, plus the one real value that some
// codes need. For an unknown direction nothing is written, so the orientation read from NX stays
// in force.
void text_orientation(const Gco_char_block2& b, int* mpi, double* mpr)
{
    // The same direction means different things by its reference: along the dimension line the
    // text follows that line, otherwise it follows the horizontal.
    const bool on_line = b.orientation_relative_to == DIM2_ORIENT_DIM_LINE;
    switch (b.text_orientation) {
    case DIM2_TEXT_ALONG:
        if (!on_line) {
            // Any distance other than exactly zero lifts the text over the line and is passed on
            // as the gap. Zero leaves it aligned with the line.
            mpi[DRF_I_TEXT_ORIENTATION] = DRF_TEXT_HORIZONTAL;
        } else if (b.text_to_dim_line_dist != 0.0) {
            mpi[DRF_I_TEXT_ORIENTATION] = DRF_TEXT_OVER_DIM_LINE;
            mpr[DRF_R_TEXT_TO_DIM_LINE] = b.text_to_dim_line_dist;
        } else {
            mpi[DRF_I_TEXT_ORIENTATION] = DRF_TEXT_ALIGNED;
        }
        break;
    case DIM2_TEXT_ACROSS:
        // Across the dimension line has an NX code of its own. Across the horizontal has none
        // here, so it is written as text at an angle of 90 degrees.
        mpi[DRF_I_TEXT_ORIENTATION] = on_line ? DRF_TEXT_PERPENDICULAR : DRF_TEXT_BY_ANGLE;
        if (!on_line) mpr[DRF_R_TEXT_ANGLE] = RIGHT_ANGLE_DEGREES;
        break;
    case DIM2_TEXT_AT_ANGLE: {
        // base_angle is in radians and NX is given degrees. One turn is added to a negative angle:
        // -pi/2 becomes -90 and then 270.
        double angle = b.params.base_angle * DEGREES_PER_RADIAN;
        if (angle < 0.0) angle += FULL_TURN_DEGREES;
        mpi[DRF_I_TEXT_ORIENTATION] = DRF_TEXT_BY_ANGLE;
        mpr[DRF_R_TEXT_ANGLE] = angle;
        break;
    }
    default: break;
    }
}

// Settings that are the same for each dimension, whatever its ZID record says. Entries not named
// here keep the values just read from NX.
void set_fixed_preferences(int* mpi)
{
    mpi[DRF_I_PLACEMENT] = DRF_PLACEMENT_AUTOMATIC;
    mpi[DRF_I_LEADER_ORIENTATION] = DRF_LEADER_LEFT;
    mpi[DRF_I_EXTENSION_DISPLAY] = DRF_EXTENSION_BOTH;
    mpi[DRF_I_LINE_WIDTH] = DRF_DENSITY_NORMAL;
    mpi[DRF_I_ARROWHEAD_1] = NX_ARROWHEAD_OPEN;
    mpi[DRF_I_ARROW_DISPLAY] = DRF_ARROW_SHOW_BOTH;
    mpi[DRF_I_ARROWHEAD_2] = NX_ARROWHEAD_OPEN;
    mpi[DRF_I_RADIUS_TO_CENTRE] = DRF_CHOICE_NO;
    mpi[DRF_I_FILLED_ARROWHEAD] = DRF_CHOICE_NO;
}

// Marks the whole run as failed as well as returning -1, because create_dimension ignores the
// result and goes on. The run status is where the failure lasts.
int preference_failure(const char* format, int dim_id)
{
    print_error_message(format, dim_id);
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

// A "name=formula" text split by NX: name, formula and the expression of that name.
struct Dissected {
    std::string name, formula;
    tag_t exp = NULL_TAG;
};

// For "width=2*h" the name is "width" and the formula "2*h". Both are copied into strings, since
// NX allocates the two parts and they are freed before the return. On failure the name and formula
// in *d are left as they were.
int dissect(const char* text, Dissected* d)
{
    char *lhs = nullptr, *rhs = nullptr;
    const int status = report_uf_failure("Failure to dissect expression",
                                         UF_MODL_dissect_exp_string(text, &lhs, &rhs, &d->exp));
    if (status == 0) {
        d->name = lhs != nullptr ? lhs : "";
        d->formula = rhs != nullptr ? rhs : "";
    }
    UF_free(lhs);
    UF_free(rhs);
    return status;
}

// The dimension's own expression, from the constraint NX read back.
int dimension_expression(tag_t sketch, tag_t constraint, tag_t* object, Dissected* own)
{
    // Two steps are needed, as the read gives only the expression's tag: its text is then asked
    // for and split to get the name that the rename or edit will use.
    tag_t exp = NULL_TAG;
    int n = 0;
    UF_SKET_dim_object_t* objects = nullptr;
    int status = report_uf_failure(
        "Failure to read dimensional constraint",
        UF_SKET_read_dimensional_constraint(sketch, constraint, &exp, object, &n, &objects));
    // The object list is of no use here, but NX allocates it with the rest of the answer. It is
    // freed before the status test so that the early return does not leak it.
    UF_free(objects);
    if (status != 0) return status;
    char* text = nullptr;
    status = report_uf_failure("Failure to ask expression string",
                               UF_MODL_ask_exp_tag_string(exp, &text));
    if (status == 0) status = dissect(text, own);
    UF_free(text);
    if (status == 0 && feat_diags())
        print_debug_message("<FEAT> : Created dimension expression tag %d string '%s=%s'\n",
                            static_cast<int>(own->exp), own->name.c_str(), own->formula.c_str());
    return status;
}

// Phase 3: the dimension's expression takes the ZID name, or refers to it when NX keeps it.
// A rename NX refuses after the ZID expression was deleted would lose that expression: it is
// made again from its text, and its slot takes the new tag.
int take_zid_name(const Dissected& own, const Dissected& zid, const char* zid_text,
                  int32_t* zid_tag)
{
    // Take p5=30 as the dimension's expression and width=2*h as the ZID one. If width can be
    // deleted, p5 is renamed to width and given the formula 2*h. If NX refuses, as it does while
    // other expressions use width, p5 is edited to p5=width. Either way the dimension follows
    // width. The deletion must come first, because two expressions cannot share a name.
    const int deleted =
        report_uf_failure("Failure to delete expression", UF_MODL_delete_exp(zid.name.c_str()));
    if (deleted != 0) {
        const std::string text = own.name + "=" + zid.name;
        if (feat_diags())
            print_debug_message("<FEAT> : Alternative dimension expression string '%s'\n",
                                text.c_str());
        return report_uf_failure("Failure to edit expression", UF_MODL_edit_exp(text.c_str()));
    }
    // Copies, because the rename takes writable character buffers and both sources are const.
    std::string from = own.name, to = zid.name;
    const int renamed = report_uf_failure("Failure to rename expression",
                                          UF_MODL_rename_exp(from.data(), to.data()));
    if (renamed != 0) {
        tag_t again = NULL_TAG;
        if (report_uf_failure("Failure to recreate expression",
                              UF_MODL_create_exp_tag(zid_text, &again)) == 0)
            *zid_tag = static_cast<int32_t>(again);
        return renamed;
    }
    // The ZID expression is now the dimension's: its slot follows, so that no later writer
    // takes the deleted one.
    *zid_tag = static_cast<int32_t>(own.exp);
    // The rename changed the name only, and the expression still holds the value NX gave it.
    // Editing it with the full ZID text brings in the formula.
    return report_uf_failure("Failure to edit expression", UF_MODL_edit_exp(zid_text));
}

} // namespace

// Prepares the drafting preferences that the next dimension will be created with, so it must run
// before the NX create call. They are global to the session, not tied to dim_id.
int set_sketch_dim_preferences_ug(GCO_Data* slots, int dim_id, double char_size)
{
    // dim_id is checked against zero but not against the size of the block, so the caller must
    // pass an id that lies within it. The type test protects the cast below.
    const bool is_dimension = slots != nullptr && dim_id >= 0 && slots[dim_id].header != nullptr &&
                              slots[dim_id].header->entity_type == GCO_DIMENSION2;
    const GCO_Dimension2* d =
        is_dimension ? static_cast<const GCO_Dimension2*>(slots[dim_id].entity) : nullptr;
    const Gco_char_block2* block =
        d != nullptr && d->ntext >= 1 && d->text != nullptr ? d->text[0] : nullptr;
    const bool has_sub_text = block != nullptr && block->nstxt >= 1 && block->stxt != nullptr &&
                              block->stxt[0] != nullptr;
    // The first sub-text of the first text block supplies the text style. Without one, char_size
    // is used further down instead.
    if (has_sub_text) {
        int first = 0, colour = 0;
        const int no_colour = get_colour_attribute(slots, dim_id, &first, &colour) != 0 ? 1 : 0;
        change_drafting_text2_ug(block, DRF_DIMENSION_TEXT.integer_base,
                                 DRF_DIMENSION_TEXT.real_base, no_colour, 0);
    }
    // Read only after the text step above, so that whatever that step set is carried along and not
    // overwritten by an older copy.
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    if (UF_DRF_ask_preferences(mpi, mpr, radius, diameter) != 0)
        return preference_failure("Error in getting drafting parameters for dimension %d\n",
                                  dim_id);
    set_fixed_preferences(mpi);
    if (block != nullptr) text_orientation(*block, mpi, mpr);
    // The computed size is only a stand-by: it must not replace the size of a dimension that has a
    // sub-text of its own.
    if (!has_sub_text) mpr[(DRF_DIMENSION_TEXT.real_base + DRF_KIND_SIZE)] = char_size;
    if (UF_DRF_set_preferences(mpi, mpr, radius, diameter) != 0)
        return preference_failure("Error in setting drafting parameters for dimension %d\n",
                                  dim_id);
    return 0;
}

// Links a newly created dimension to the ZID expression at the same index in the sketch. *object
// is filled by the first step, so the caller may have a usable tag even when this returns a
// failure.
int replace_dimension_expression_ug(GCO_Data* slots, int count, int id, tag_t sketch, int index,
                                    tag_t constraint, tag_t* object)
{
    *object = NULL_TAG;
    Dissected own;
    int status = dimension_expression(sketch, constraint, object, &own);
    if (status != 0) return status;
    const GCO_Sketch* sk = sketch_of(slots, count, id);
    // exp_ids runs parallel to dim2_ids, hence the bound no_of_dim2s. Any index outside it gives
    // -1, meaning no expression.
    const int exp_id =
        sk != nullptr && sk->exp_ids != nullptr && index >= 0 && index < sk->no_of_dim2s
            ? sk->exp_ids[index]
            : -1;
    const GCO_Expression* e = expression_of(slots, count, exp_id);
    if (e == nullptr || e->expression == nullptr) {
        print_error_message("ERROR : Sketch %d dimension %d has no ZID expression\n", id, index);
        return -1;
    }
    Dissected zid;
    status = dissect(e->expression, &zid);
    if (status != 0) return status;
    if (feat_diags())
        print_debug_message("<FEAT> : Replacement dimension expression tag %d string '%s=%s'\n",
                            static_cast<int>(zid.exp), zid.name.c_str(), zid.formula.c_str());
    // Only a warning, because the replacement works by name and not by tag.
    if (static_cast<int>(zid.exp) != slots[exp_id].tg_id)
        print_warn_message("WARNING : dimension expression tag %d tg_id %d mis-match \n",
                           static_cast<int>(zid.exp), slots[exp_id].tg_id);
    // The slot is passed by address, as the ZID expression may end up under another tag. The
    // result is not kept: the model is updated in either case, and the status returned is that of
    // the update.
    take_zid_name(own, zid, e->expression, &slots[exp_id].tg_id);
    return report_uf_failure("Failure to update model after expression edit", UF_MODL_update());
}
