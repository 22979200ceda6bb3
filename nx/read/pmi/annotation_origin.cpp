/*
 * Computes where an annotation's text lies in its own plane and wraps that position in a text
 * block that carries only parameters. The origin comes from NX or, for an occurrence NX will not
 * answer for, from the assembly transform; the object's matrix then turns it into plane axes. The
 * block takes its sizes, font, colour and orientation from drafting preferences, which fall back
 * from object to session to fixed defaults. It is built completely before it is appended to the
 * record, so a failure on the way leaves the record's texts alone.
 */
#include "nx/read/pmi/annotation_origin.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/text_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_brep.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"

namespace {

// The fourth column of the 4x4 occurrence transform holds the translation, so the origin is
// t[0][3], t[1][3], t[2][3].
constexpr int TRANSLATION_COLUMN = 3;
constexpr int SLANT_REAL = 0; // of uf5523's reals, degrees
// NX's spacing factors against the neutral model's; with KW_UG_STEP_GAP_FIX the spacing is
// 1 + STEP_GAP_FACTOR x the gap factor.
constexpr double LINE_SPACING_SCALE = 1.5;
constexpr double CHAR_SPACING_SCALE = 1.333;
constexpr double STEP_GAP_FACTOR = 0.1;
// Densities kept as NX gives them; any other is normal.
constexpr int TEXT_DENSITY_HEAVY = 2;
constexpr int TEXT_DENSITY_THIN = 3;
// Index into the integer preferences. preferences_of treats a 0 there as "nothing stored on this
// object", even though the query itself succeeded.
constexpr int FIRST_PREFERENCE = 0; // 0 in an object's copy that holds none
constexpr int TEXT_LINES = 1;

struct Drafting_Preferences {
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
};

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// --- The annotation-plane origin.

// An occurrence whose origin NX will not give: the occurrence's translation into o, the origin
// of the prototype's first text into *text_origin (kept as it is without one).
void occurrence_origin(tag_t occurrence, tag_t prototype, double o[3], double text_origin[3],
                       bool traces)
{
    // The type is asked for the trace alone; a failure here is reported but does not stop the
    // origin from being worked out.
    int type = 0, subtype = 0;
    const int typed = report_uf_failure("UF_OBJ_ask_type_and_subtype",
                                        UF_OBJ_ask_type_and_subtype(prototype, &type, &subtype));
    if (traces && typed == 0)
        print_debug_message("dim tag %d is type %d, subtype %d\n", static_cast<int>(prototype),
                            type, subtype);
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    const int status = UF_DRF_ask_draft_aid_text_info(prototype, &count, &info);
    report_uf_failure("UF_DRF_ask_draft_aid_text_info", status);
    if (status == 0 && count > 0 && info != nullptr) {
        // Only the first text counts, and it is copied out because the info block is freed just
        // below. This happens before the transform is asked, so text_origin can be set even when o
        // stays as it was.
        std::copy_n(info[0].origin, 3, text_origin);
        if (traces)
            print_debug_message("INFO : draft aid origin = (%f %f %f)\n", text_origin[0],
                                text_origin[1], text_origin[2]);
    }
    if (status == 0) UF_DRF_free_text(count, &info);
    double t[4][4] = {};
    if (report_uf_failure("UF_ASSEM_ask_transform_of_occ",
                          UF_ASSEM_ask_transform_of_occ(occurrence, t)) != 0)
        return;
    if (traces) {
        print_debug_message(" UF_ASSEM_ask_transform_of_occ gives :-\n");
        for (const auto& row : t)
            print_debug_message("%f %f %f %f\n", row[0], row[1], row[2], row[3]);
    }
    for (int i = 0; i < 3; ++i) o[i] = t[i][TRANSLATION_COLUMN];
}

// The origin NX gives into o; o as it was when it gives none.
bool ask_origin(tag_t tag, double o[3], int* status)
{
    // NX writes into a local array, so a failing call cannot leave a half-written origin in o.
    double asked[3] = {0, 0, 0};
    *status = UF_DRF_ask_origin(tag, asked);
    if (*status != 0) return false;
    std::copy_n(asked, 3, o);
    return true;
}

void trace_vector(const char* title, const double v[3])
{
    print_debug_message("%s\n", title);
    print_debug_message("%f %f %f\n", v[0], v[1], v[2]);
}

// o is both input and output: the caller must set it, because when no query answers, the starting
// value is what gets turned. The steps are origin, matrix, then the prototype's text origin.
void annotation_plane_origin(tag_t tag, double o[3], bool traces)
{
    // Stays zero except on the occurrence path, so the addition at the end changes nothing for an
    // object that answered directly.
    double text_origin[3] = {0, 0, 0};
    int status = 0;
    tag_t prototype = NULL_TAG;
    if (ask_origin(tag, o, &status)) {
        if (traces)
            print_debug_message("INFO : UF_DRF_ask_origin gives = (%f %f %f)\n", o[0], o[1], o[2]);
    } else {
        if (UF_ASSEM_is_occurrence(tag)) {
            prototype = UF_ASSEM_ask_prototype_of_occ(tag);
            if (traces)
                print_debug_message("INFO : occurrence tag %d, proto tag %d\n",
                                    static_cast<int>(tag), static_cast<int>(prototype));
        } else {
            report_uf_failure("UF_DRF_ask_origin", status);
        }
        // Reached with a null prototype either for an object that is no occurrence or for an
        // occurrence without one. Only a warning follows; the starting o still goes through the
        // matrix.
        if (prototype == NULL_TAG)
            print_warn_message("Warning - Failure to obtain 3D drafting object origin for tag %d\n",
                               tag);
        else
            occurrence_origin(tag, prototype, o, text_origin, traces);
    }
    double m[NX_MATRIX_VALUES];
    dr_ug_annotation_matrix(tag, m, true);
    if (traces) {
        print_debug_message("rot_matrix for dim tag is\n");
        for (int i = 0; i < 3; ++i)
            print_debug_message("%f %f %f\n", m[3 * i], m[3 * i + 1], m[3 * i + 2]);
    }
    // Each result needs all three old coordinates, so the product is gathered apart from o. With
    // rows (0 1 0), (-1 0 0), (0 0 1), an origin (2, 5, 0) becomes (5, -2, 0).
    double turned[3];
    for (int i = 0; i < 3; ++i)
        turned[i] = m[3 * i] * o[0] + m[3 * i + 1] * o[1] + m[3 * i + 2] * o[2];
    // The text origin is added after the turn, so it is taken as already lying in plane axes and
    // must not be multiplied by the matrix.
    for (int i = 0; i < 3; ++i) o[i] = turned[i] + text_origin[i];
    if (traces) trace_vector("origin_drft for dim tag is", o);
}

// --- The parameters-only text.

// The object's preferences; the session's when it keeps none (or its first entry is 0); fixed
// defaults when neither can be had.
Drafting_Preferences preferences_of(tag_t tag)
{
    Drafting_Preferences p;
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    // The two symbol strings are required by the call but not used; only the integer and real
    // arrays are kept.
    int status = UF_DRF_ask_object_preferences(tag, p.mpi, p.mpr, radius, diameter);
    if (status != 0 && nx_read_debugging())
        report_uf_failure("UF_DRF_ask_object_preferences", status);
    if (status == 0 && p.mpi[FIRST_PREFERENCE] != 0) return p;
    // The session's values overwrite the same arrays, so an object that stored nothing leaves no
    // mixture behind. If this fails too, the defaults refill every entry.
    status = UF_DRF_ask_preferences(p.mpi, p.mpr, radius, diameter);
    if (report_uf_failure("UF_DRF_ask_preferences", status) == 0) return p;
    dr_ug_drafting_preference_defaults(p.mpi, p.mpr);
    return p;
}

// The first font table of the display part names the font: cut to the field.
void set_font_name(GCO_Dim2_Subtext_Params* q)
{
    // A null tag starts the cycle at the beginning, and it is advanced once only, so later font
    // tables are not looked at. Without a table or a name, font_name keeps what it held.
    tag_t table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
    char* name = nullptr;
    if (table != NULL_TAG && UF_UGFONT_ask_font_name(table, q->font_id, &name) == 0 &&
        name != nullptr)
        std::snprintf(q->font_name, sizeof q->font_name, "%s", name);
    UF_free(name);
}

// uf5523 is given no tag, so this slant is not asked of the annotation itself. A failure gives 0,
// upright text; 15 degrees gives about 0.262 radians.
double slant()
{
    int integers[NX_TEXT_PARAMETER_INTEGERS] = {};
    double reals[NX_TEXT_PARAMETER_REALS] = {};
    if (report_uf_failure("uf5523", uf5523(integers, reals)) != 0) return 0;
    return radians(reals[SLANT_REAL]);
}

// The sub-text must already have its string with room for one character, as
// new_one_character_block makes it.
void style_subtext(GCO_Dim2_Subtext* s, const Drafting_Preferences& p, bool dimension)
{
    // Dimension text and drafting aid text keep the same kinds of entry at different bases, so
    // choosing the two bases here lets the rest of the function serve both.
    const int t = dimension ? DRF_DIMENSION_TEXT.real_base : DRF_AID_TEXT.real_base;
    const int c = dimension ? DRF_DIMENSION_TEXT.integer_base : DRF_AID_TEXT.integer_base;
    s->nline = TEXT_LINES;
    s->origin_in_use = DIM2_ORIGIN_RELATIVE;
    GCO_Dim2_Subtext_Params& q = s->params;
    q.height = p.mpr[t + DRF_KIND_SIZE];
    // NX gives the width as a ratio to the height: size 3.5 with aspect 0.8 makes a width of 2.8.
    q.width = p.mpr[t + DRF_KIND_ASPECT] * q.height;
    q.line_spacing = p.mpr[t + DRF_KIND_LINE_SPACING] * LINE_SPACING_SCALE;
    const double gap = p.mpr[t + DRF_KIND_GAP];
    // The two formulas differ in more than scale: for a gap factor of 1 the first gives 1.1 and
    // the second 1.333, while for 0 they give 1 and 0.
    q.inter_char_spacing =
        nx_reader_environment.step_gap_fix ? 1 + STEP_GAP_FACTOR * gap : gap * CHAR_SPACING_SCALE;
    q.colour = ug_colour_to_rgb(p.mpi[c + DRF_KIND_COLOUR]);
    q.font_id = p.mpi[c + DRF_KIND_FONT];
    const int density = p.mpi[c + DRF_KIND_DENSITY];
    q.text_density = density == LINE_DENSITY_NORMAL || density == TEXT_DENSITY_HEAVY ||
                             density == TEXT_DENSITY_THIN
                         ? density
                         : LINE_DENSITY_NORMAL;
    // Must follow the assignment of font_id, which is the number looked up in the font table.
    set_font_name(&q);
    q.slant = slant();
    // One blank keeps the text from being empty while showing nothing; the block exists for its
    // parameters.
    s->string->nchars = 1;
    s->string->gco_chars[0] = ZID_CHAR_BLANK;
}

void style_block(Gco_char_block2* b, const Drafting_Preferences& p, const double origin[3],
                 tag_t tag)
{
    b->text_type = DIM2_TEXT_FAKE;
    b->nlines = TEXT_LINES;
    dr_ug_text_block_params(b, p.mpi, p.mpr);
    b->origin = Vec3{origin[0], origin[1], origin[2]};
    dr_ug_text_orient(b, tag);
    dr_ug_text_orientation(b, p.mpi, p.mpr);
}

// A text block of one sub-text holding room for one character; null when memory runs out.
Gco_char_block2* new_one_character_block()
{
    Gco_char_block2* b = create_dim2_text(GCO_MODE_EMPTY);
    if (b == nullptr) return nullptr;
    b->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
    if (b->stxt != nullptr) {
        b->stxt[0] = create_dim2_subtext(GCO_MODE_EMPTY);
        // nstxt becomes 1 only once the sub-text exists, and both tests below check it before they
        // reach through stxt[0].
        if (b->stxt[0] != nullptr) b->nstxt = 1;
    }
    if (b->nstxt == 1)
        b->stxt[0]->string->gco_chars = static_cast<int32_t*>(gco_calloc(1, sizeof(int32_t)));
    // One exit for a missing sub-text or a missing character buffer: the partial block is freed
    // through its address and b is returned as null.
    if (b->nstxt != 1 || b->stxt[0]->string->gco_chars == nullptr) free_dimension2_text(&b);
    return b;
}

} // namespace

void dr_ug_drafting_preference_defaults(int mpi[NX_DRF_INTEGER_PREFERENCES],
                                        double mpr[NX_DRF_REAL_PREFERENCES])
{
    std::fill_n(mpi, NX_DRF_INTEGER_PREFERENCES, 0);
    std::fill_n(mpr, NX_DRF_REAL_PREFERENCES, 0.0);
    mpi[DRF_I_TEXT_ORIENTATION] = mpi[DRF_I_HORIZONTAL_JUSTIFICATION] = 1;
    // Sets three neighbouring integers from each base, for dimension and drafting aid text alike,
    // so the defaults hold whichever base a reader picks.
    for (int i = 0; i < 3; ++i)
        mpi[DRF_DIMENSION_TEXT.integer_base + i] = mpi[DRF_AID_TEXT.integer_base + i] = 1;
    mpr[DRF_R_TEXT_TO_DIM_LINE] = 0.5;
    for (int i = 0; i < 4; ++i)
        mpr[DRF_DIMENSION_TEXT.real_base + i] = mpr[DRF_AID_TEXT.real_base + i] = 1.0;
}

void dr_ug_dim2_annotation_plane_origin(tag_t tag, double o[3], bool traces)
{
    if (o != nullptr) annotation_plane_origin(tag, o, traces);
}

int dr_ug_dim2_plane_origin(tag_t tag, GCO_Dimension2* dimension2)
{
    // Starts at zero, so when NX gives no origin and no transform, the block still gets a defined
    // position.
    double o[3] = {0, 0, 0};
    annotation_plane_origin(tag, o, false);
    return dr_ug_dim2_text_params(dimension2, o, tag);
}

int dr_ug_dim2_text_params(GCO_Dimension2* dimension2, const double origin[3], tag_t tag)
{
    if (dimension2 == nullptr || origin == nullptr) return -1;
    int type = 0, subtype = 0;
    // A failed type query counts as "not a dimension", so the drafting aid entries are then used.
    const bool dimension =
        UF_OBJ_ask_type_and_subtype(tag, &type, &subtype) == 0 && type == UF_dimension_type;
    if (dimension2->ntext != 0) {
        print_error_message("Expecting  ntext==0 => this is a params only routine\n");
        return 1;
    }
    Gco_char_block2* b = new_one_character_block();
    if (b == nullptr) return -1;
    const Drafting_Preferences p = preferences_of(tag);
    style_block(b, p, origin, tag);
    style_subtext(b->stxt[0], p, dimension);
    // Once appended, the block belongs to the record; until then it belongs to this function,
    // which has to free it when the append fails.
    if (!append_dim2_text(dimension2, b)) {
        free_dimension2_text(&b);
        return -1;
    }
    return 0;
}

// Unlike preferences_of, this does not try the session's preferences and does not test the first
// entry: a failure goes straight to the fixed defaults. With a null context the failure is not
// reported, but the defaults are still taken.
Nx_Drafting_Preferences read_annotation_preferences(tag_t tag, const char* failure_context)
{
    Nx_Drafting_Preferences p;
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    int status = UF_DRF_ask_object_preferences(tag, p.mpi, p.mpr, radius, diameter);
    if (failure_context != nullptr) status = report_uf_failure(failure_context, status);
    if (status != 0) dr_ug_drafting_preference_defaults(p.mpi, p.mpr);
    return p;
}
