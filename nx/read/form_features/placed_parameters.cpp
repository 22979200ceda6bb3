// The placed form features' kinds, one row a kind: NX's call and where each of its texts goes in
// the primitive, with the trace lines NX's texts are written with.
#include "nx/read/form_features/placed_parameters.h"

#include <cstring>
#include <iterator>

#include "gco/store/feature_records.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_history.h"

namespace {

// What a parameter NX gives no text for holds in the primitive.
constexpr const char* NO_TEXT = "0.0";

using R = Placed_Reader;

// The lines several kinds share.
constexpr const char* WIDTH = "<FEAT> -   - Width = %s Value %f\n";
// Each shared line takes the text as %s and then the value as %f, the order in which
// trace_parameters passes them; a line with other conversions would misread its arguments.
constexpr const char* DEPTH = "<FEAT> -   - Depth = %s Value %f\n";
constexpr const char* DIST = "<FEAT> -   - Dist = %s Value %f\n";
constexpr const char* DIAM = "<FEAT> -   - Diam = %s Value %f\n";
constexpr const char* TIP = "<FEAT> -   - Tip Angle = %s Value %f\n";
// This line takes one int and no text, so it belongs in through_line and never among the
// per-output lines.
constexpr const char* THROUGH = "<FEAT> -   - through_flag = %d\n";
constexpr const char* TAPER = "<FEAT> -   - Taper_angle = %s Value %f\n";
constexpr const char* CORNER = "<FEAT> -   - Corner_radius = %s Value %f\n";

// Rows are filled by position, so fields must follow the order of Placed_Kind. Within a row, index
// k ties three things together: the text the call writes to t[k], the primitive parameter in
// parameter[k] and the trace line in line[k]. Reordering one means reordering all three.
// placed_kind hands out pointers into this array, which stay valid because it lives as long as the
// program.
const Placed_Kind kinds[] = {
    {NX_FEATURE_BOSS,
     R::boss,
     0,
     "Error calling UF_MODL_ask_boss_parms",
     [](tag_t f, char** t, int*) {
         // The lambda captures nothing, which lets it convert to the plain function pointer in
         // ask. The unnamed int* is the through flag, which this kind lacks, so the caller's 0
         // stands.
         return UF_MODL_ask_boss_parms(f, NX_PARMS_EDIT, &t[0], &t[1], &t[2]);
     },
     3,
     {BOSS_DIAMETER, BOSS_HEIGHT, BOSS_TAPER},
     nullptr,
     nullptr,
     {"<FEAT> -   Boss Diameter = %s Value %f\n", "<FEAT> -   Boss Height = %s Value %f\n",
      "<FEAT> -   Boss Taper Angle = %s Value %f\n"},
     nullptr},
    {NX_FEATURE_RECT_PAD,
     R::pad,
     PLACED_PAD_RECTANGULAR,
     "Error calling UF_MODL_ask_rect_pad_parms",
     [](tag_t f, char** t, int*) {
         // Passing t itself lets the call fill t[0] to t[2] with length, width and height; corner
         // and taper then follow at t[3] and t[4].
         return UF_MODL_ask_rect_pad_parms(f, NX_PARMS_EDIT, t, &t[3], &t[4]);
     },
     5,
     {PAD_LENGTH, PAD_WIDTH, PAD_HEIGHT, PAD_CORNER, PAD_TAPER},
     "<FEAT> -   Pad (Rectangular) \n",
     nullptr,
     {"<FEAT> -   - Length = %s Value %f\n", WIDTH, "<FEAT> -   - Height = %s Value %f\n", CORNER,
      TAPER},
     nullptr},
    {NX_FEATURE_RECT_POCKET,
     R::pocket,
     PLACED_POCKET_RECTANGULAR,
     "Error calling UF_MODL_ask_rect_pocket_parms",
     [](tag_t f, char** t, int*) {
         // The corner radius comes out before the floor radius, but the primitive holds them the
         // other way round: output 3 goes to parameter 5 and output 4 to parameter 4. With six
         // outputs this row uses all of PLACED_OUTPUTS_MAX.
         return UF_MODL_ask_rect_pocket_parms(f, NX_PARMS_EDIT, t, &t[3], &t[4], &t[5]);
     },
     6,
     {POCKET_LENGTH, POCKET_WIDTH, POCKET_DEPTH, POCKET_CORNER, POCKET_FLOOR, POCKET_TAPER},
     "<FEAT> -   Pocket (Rectangular) \n",
     "<FEAT> -   - Length = %s (%f) Width = %s (%f) Depth = %s (%f)\n",
     {nullptr, nullptr, nullptr, CORNER, "<FEAT> -   - Floor_radius = %s Value %f\n", TAPER},
     nullptr},
    {NX_FEATURE_CYL_POCKET,
     R::pocket,
     PLACED_POCKET_CYLINDRICAL,
     "Error calling UF_MODL_ask_cyl_pocket_parms",
     [](tag_t f, char** t, int*) {
         // Outputs 0 to 3 land at parameters 0, 3, 4 and 6. Length, width and corner get no output
         // here and end as "0.0".
         return UF_MODL_ask_cyl_pocket_parms(f, NX_PARMS_EDIT, &t[0], &t[1], &t[2], &t[3]);
     },
     4,
     {POCKET_DIAMETER, POCKET_DEPTH, POCKET_FLOOR, POCKET_TAPER},
     "<FEAT> -   Pocket (Cylindrical)\n",
     nullptr,
     {"<FEAT> -   - Diam = %s Value %f \n", "<FEAT> -   - Depth = %s Value %f \n",
      "<FEAT> -   - Floor_rad = %s Value %f \n", "<FEAT> -   - Taper_angle = %s Value %f \n"},
     nullptr},
    {NX_FEATURE_RECT_SLOT,
     R::slot,
     PLACED_SLOT_RECTANGULAR,
     "Error calling UF_MODL_ask_rect_slot_parms",
     [](tag_t f, char** t, int* through) {
         return UF_MODL_ask_rect_slot_parms(f, NX_PARMS_EDIT, &t[0], &t[1], &t[2], through);
     },
     3,
     {SLOT_WIDTH, SLOT_DEPTH, SLOT_DISTANCE},
     "<FEAT> -   Slot (Rectangular) \n",
     nullptr,
     {WIDTH, DEPTH, DIST},
     THROUGH},
    {NX_FEATURE_BALL_SLOT,
     R::slot,
     PLACED_SLOT_BALL_END,
     "Error calling UF_MODL_ask_ball_slot_parms",
     [](tag_t f, char** t, int* through) {
         return UF_MODL_ask_ball_slot_parms(f, NX_PARMS_EDIT, &t[0], &t[1], &t[2], through);
     },
     3,
     {SLOT_WIDTH, SLOT_DEPTH, SLOT_DISTANCE},
     "<FEAT> -   Slot (Ball end)\n",
     nullptr,
     {WIDTH, DEPTH, DIST},
     THROUGH},
    {NX_FEATURE_U_SLOT,
     R::slot,
     PLACED_SLOT_U,
     "Error calling UF_MODL_ask_u_slot_parms",
     [](tag_t f, char** t, int* through) {
         // The distance is the last output but parameter 2, while the radius before it is
         // parameter 5.
         return UF_MODL_ask_u_slot_parms(f, NX_PARMS_EDIT, &t[0], &t[1], &t[2], &t[3], through);
     },
     4,
     {SLOT_WIDTH, SLOT_DEPTH, SLOT_RADIUS, SLOT_DISTANCE},
     "<FEAT> -   Slot (U)\n",
     nullptr,
     {WIDTH, DEPTH, "<FEAT> -   - radius = %s Value %f\n", DIST},
     THROUGH},
    {NX_FEATURE_T_SLOT,
     R::slot,
     PLACED_SLOT_T,
     "Error calling UF_MODL_ask_t_slot_parms",
     [](tag_t f, char** t, int* through) {
         // Outputs 0 to 4 land at parameters 0, 1, 3, 4 and 2, since the distance comes last here
         // but third in the primitive.
         return UF_MODL_ask_t_slot_parms(f, NX_PARMS_EDIT, &t[0], &t[1], &t[2], &t[3], &t[4],
                                         through);
     },
     5,
     {SLOT_WIDTH, SLOT_DEPTH, SLOT_BOTTOM_WIDTH, SLOT_BOTTOM_DEPTH, SLOT_DISTANCE},
     "<FEAT> -   Slot (T)\n",
     nullptr,
     {"<FEAT> -   - Top Width = %s Value %f\n", "<FEAT> -   - Top Depth = %s Value %f\n",
      "<FEAT> -   - Bottom Width = %s Value %f\n", "<FEAT> -   - Bottom Depth = %s Value %f\n",
      DIST},
     THROUGH},
    {NX_FEATURE_DOVE_TAIL_SLOT,
     R::slot,
     PLACED_SLOT_DOVE_TAIL,
     "Error calling UF_MODL_ask_dovetail_slot_parms",
     [](tag_t f, char** t, int* through) {
         // The angle goes to parameter 6 and the distance to parameter 2.
         return UF_MODL_ask_dovetail_slot_parms(f, NX_PARMS_EDIT, &t[0], &t[1], &t[2], &t[3],
                                                through);
     },
     4,
     {SLOT_WIDTH, SLOT_DEPTH, SLOT_ANGLE, SLOT_DISTANCE},
     "<FEAT> -   Slot (Dovetail)\n",
     nullptr,
     {WIDTH, DEPTH, "<FEAT> -   - Angle  = %s Value %f\n", DIST},
     THROUGH},
    {NX_FEATURE_RECT_GROOVE,
     R::groove,
     PLACED_GROOVE_RECTANGULAR,
     "Error calling UF_MODL_ask_rect_groove_parms",
     [](tag_t f, char** t, int*) {
         // With two outputs, GROOVE_U_RADIUS is left to the "0.0" default; the U groove fills it.
         return UF_MODL_ask_rect_groove_parms(f, NX_PARMS_EDIT, &t[0], &t[1]);
     },
     2,
     {GROOVE_DIAMETER, GROOVE_WIDTH},
     "<FEAT> -   Groove (Rectangular)\n",
     nullptr,
     {DIAM, WIDTH},
     nullptr},
    {NX_FEATURE_BALL_GROOVE,
     R::groove,
     PLACED_GROOVE_BALL_END,
     "Error calling UF_MODL_ask_ball_groove_parms",
     [](tag_t f, char** t, int*) {
         return UF_MODL_ask_ball_groove_parms(f, NX_PARMS_EDIT, &t[0], &t[1]);
     },
     2,
     {GROOVE_DIAMETER, GROOVE_WIDTH},
     "<FEAT> -   Groove (Ball End)\n",
     nullptr,
     {DIAM, WIDTH},
     nullptr},
    {NX_FEATURE_U_GROOVE,
     R::groove,
     PLACED_GROOVE_U,
     "Error calling UF_MODL_ask_u_groove_parms",
     [](tag_t f, char** t, int*) {
         return UF_MODL_ask_u_groove_parms(f, NX_PARMS_EDIT, &t[0], &t[1], &t[2]);
     },
     3,
     {GROOVE_DIAMETER, GROOVE_WIDTH, GROOVE_U_RADIUS},
     "<FEAT> -   Groove (U)\n",
     nullptr,
     {DIAM, WIDTH, "<FEAT> -   - U_radius = %s Value %f\n"},
     nullptr},
    {NX_FEATURE_SIMPLE_HOLE,
     R::hole,
     PHOLE_SIMPLE,
     "Error calling UF_MODL_ask_simple_hole_parms",
     [](tag_t f, char** t, int* through) {
         return UF_MODL_ask_simple_hole_parms(f, NX_PARMS_EDIT, &t[0], &t[1], &t[2], through);
     },
     3,
     {HOLE_DIAMETER, HOLE_DEPTH, HOLE_TIP_ANGLE},
     "<FEAT> -   Simple Hole \n",
     nullptr,
     {DIAM, DEPTH, TIP},
     "<FEAT> -   - through_flag = %d \n"},
    {NX_FEATURE_CBORE_HOLE,
     R::hole,
     PHOLE_COUNTERBORE,
     "Error calling UF_MODL_ask_c_bore_hole_parms",
     [](tag_t f, char** t, int* through) {
         // Counterbore sizes alternate with the hole's own: outputs 0 to 4 land at parameters 4,
         // 0, 5, 1 and 2.
         return UF_MODL_ask_c_bore_hole_parms(f, NX_PARMS_EDIT, &t[0], &t[1], &t[2], &t[3], &t[4],
                                              through);
     },
     5,
     {HOLE_CBORE_DIAMETER, HOLE_DIAMETER, HOLE_CBORE_DEPTH, HOLE_DEPTH, HOLE_TIP_ANGLE},
     "<FEAT> -   Counterbore Hole\n",
     nullptr,
     {"<FEAT> -   - Cbore Diameter = %s Value %f\n", DIAM,
      "<FEAT> -   - Cbore depth = %s Value %f\n", DEPTH, TIP},
     THROUGH},
    {NX_FEATURE_CSUNK_HOLE,
     R::hole,
     PHOLE_COUNTERSUNK,
     "Error calling UF_MODL_ask_c_sunk_hole_parms",
     [](tag_t f, char** t, int* through) {
         // Outputs 0 to 4 land at parameters 3, 0, 1, 6 and 2; unlike the counterbore, the hole
         // depth comes right after the two diameters.
         return UF_MODL_ask_c_sunk_hole_parms(f, NX_PARMS_EDIT, &t[0], &t[1], &t[2], &t[3], &t[4],
                                              through);
     },
     5,
     {HOLE_CSUNK_DIAMETER, HOLE_DIAMETER, HOLE_DEPTH, HOLE_CSUNK_ANGLE, HOLE_TIP_ANGLE},
     "<FEAT> -   Countersunk Hole\n",
     nullptr,
     {"<FEAT> -   - Csunk Diameter = %s Value %f\n", DIAM, DEPTH,
      "<FEAT> -   - Csunk angle = %s Value %f\n", TIP},
     THROUGH},
};

// The parameter lines of the texts NX gave (a line only for a text that exists).
void trace_parameters(const Placed_Kind& kind, const Placed_Parameters& p)
{
    if (kind.title != nullptr) FEAT_TRACE("%s", kind.title);
    int first = 0;
    if (kind.sizes_line != nullptr) {
        // Outputs 0 to 2 are left to the combined line even when it is not written, so one missing
        // size drops all three from the trace.
        first = 3;
        const int* at = kind.parameter;
        // The combined line prints three strings at once, and a null given to %s is undefined.
        if (p.nx_texts[0] != nullptr && p.nx_texts[1] != nullptr && p.nx_texts[2] != nullptr)
            FEAT_TRACE(kind.sizes_line, p.nx_texts[0], p.values[at[0]], p.nx_texts[1],
                       p.values[at[1]], p.nx_texts[2], p.values[at[2]]);
    }
    // Texts are indexed by output but values by primitive parameter, hence the step through
    // kind.parameter.
    for (int k = first; k < kind.outputs; ++k)
        if (p.nx_texts[k] != nullptr && kind.line[k] != nullptr)
            FEAT_TRACE(kind.line[k], p.nx_texts[k], p.values[kind.parameter[k]]);
    if (kind.through_line != nullptr) FEAT_TRACE(kind.through_line, p.through);
}

} // namespace

Placed_Parameters::~Placed_Parameters()
{
    // Only nx_texts is released: texts borrows the same pointers or points to the NO_TEXT literal,
    // which must not be freed. Pointers taken from texts therefore die with the holder.
    for (char* t : nx_texts) UF_free(t);
}

const Placed_Kind* placed_kind(Placed_Reader reader, const char* type)
{
    // strcmp must not be given a null.
    if (type == nullptr) return nullptr;
    // The reader must match as well as the type: NX_FEATURE_RECT_PAD asked for by the pocket
    // reader gives null.
    for (const Placed_Kind& k : kinds)
        if (k.reader == reader && std::strcmp(k.type, type) == 0) return &k;
    return nullptr;
}

// Expects a freshly made holder, because nx_texts is overwritten without releasing what it held
// and entries from an earlier kind would remain.
int ask_placed_parameters(tag_t feature, const Placed_Kind& kind, Placed_Parameters* p)
{
    // Starting from nulls makes an output the call does not write count as a missing text.
    char* texts[PLACED_OUTPUTS_MAX] = {};
    int through = 0;
    const int status = report_uf_failure(kind.call, kind.ask(feature, texts, &through));
    if (status != 0) {
        // The holder has not taken the texts yet, so whatever the call allocated before failing is
        // released here.
        for (char* t : texts) UF_free(t);
        return status;
    }
    p->kind = &kind;
    p->through = through;
    // From here the holder's destructor owns the texts; the whole array is taken, not just the
    // kind's outputs.
    for (int k = 0; k < PLACED_OUTPUTS_MAX; ++k) p->nx_texts[k] = texts[k];
    // For a U slot, output 3 is the distance: at is 2, so its text and value go to position 2, and
    // position 5 gets the radius from output 2.
    for (int k = 0; k < kind.outputs; ++k) {
        const int at = kind.parameter[k];
        p->texts[at] = texts[k];
        p->values[at] = texts[k] != nullptr ? evaluate_parameter_expression(texts[k]) : 0.0;
    }
    // Comes after the loop because the lines print the values filled there.
    trace_parameters(kind, *p);
    // A creator copies every text it is given: none may be missing.
    for (const char*& t : p->texts)
        if (t == nullptr) t = NO_TEXT;
    // A missing text is not a failure: it has become "0.0" with value 0.
    return 0;
}
