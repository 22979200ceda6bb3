// A free-form sweep ("SWEEP" of the older sweeps) into a sweep along its guides, and a tube
// ("CABLE") into a pipe along its guides. NX gives both the same parameters: a taper and two
// limit texts, a sweep's two offsets or a tube's outer and inner diameters.
#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/sweep_steps.h"
#include "nx/read/profiles/swept_features.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "runtime/messages.h"

namespace {

// The order is that of the two limit texts of UF_MODL_ask_sweep_parms and of exp[0] and exp[1] in
// the message lines. LIMIT_TEXTS is not a limit but their number, 2, and sizes the arrays.
enum Limit_Text : int { LIMIT1 = 0, LIMIT2 = 1, LIMIT_TEXTS };

// Each row holds three formats: a value that differs from the expression's, one that is found, and
// one assumed for want of an expression. The first takes a text and two numbers, the others a text
// and one number; an edit must keep these conversions in order.
constexpr Expression_Check_Line SWEEP_LINES[LIMIT_TEXTS] = {
    {"<ERROR> -     exp[0] (offset 1) string = %s value = %f != %f \n",
     "<FEAT> -     exp[0] (offset 1) string = %s value = %f\n",
     "<FEAT> -     NO exp[0] (offset 1) ASSUME string = %s value = %f\n"},
    {"<ERROR> -     exp[1] (offset 2) string = %s value = %f != %f \n",
     "<FEAT> -     exp[1] (offset 2) string = %s value = %f\n",
     "<FEAT> -     NO exp[1] (offset 2) ASSUME string = %s value = %f\n"},
};
constexpr Expression_Check_Line CABLE_LINES[LIMIT_TEXTS] = {
    {"<ERROR> -     exp[0] (outer diameter) string = %s value = %f != %f \n",
     "<FEAT> -     exp[0] (outer diameter) string = %s value = %f\n",
     "<FEAT> -     NO exp[0] (outer diameter) ASSUME string = %s value = %f\n"},
    {"<ERROR> -     exp[1] (inner radius) string = %s value = %f != %f \n",
     "<FEAT> -     exp[1] (inner radius) string = %s value = %f\n",
     "<FEAT> -     NO exp[1] (inner diameter) ASSUME string = %s value = %f\n"},
};

// The third value of a sweep along a guide, and its text ("%.16g" of it).
constexpr double SWEEP_EXTRA_VALUE = 0.0;
constexpr const char* SWEEP_EXTRA_TEXT = "0";
// No reference plane and no axis for a sweep along a guide.
constexpr int SWEEP_NO_REFERENCE = -1;
// The pipe's tolerance.
constexpr double PIPE_TOLERANCE = 0.01;
// A tube's diameters into its pipe's radii.
constexpr double DIAMETER_TO_RADIUS = 0.5;

// What the sweep and tube readers share: the read, NX's parameter texts, the values and the
// texts the expressions give.
struct Limits_Read {
    // The state of the read that the steps share: the profile and guide steps work on it, and the
    // make functions take the profile, the plane and the guides from it.
    Sweep_Work w;
    // Traced only; neither the sweep nor the pipe record gets the taper.
    char* taper = nullptr;
    // Allocated by NX and owned by this struct. They are the source of values; the texts that go
    // into the records are those in texts.
    char* limits[LIMIT_TEXTS] = {nullptr, nullptr};
    // In NX's terms: two offsets for a sweep, two diameters for a tube. make_pipe halves the
    // diameters into locals, so these stay as read.
    double values[LIMIT_TEXTS] = {0, 0};
    std::string texts[LIMIT_TEXTS];
    int num_exps = 0;
    Limits_Read() = default;
    // A copy would hold the same NX pointers, and both destructors would free them.
    Limits_Read(const Limits_Read&) = delete;
    Limits_Read& operator=(const Limits_Read&) = delete;
    ~Limits_Read()
    {
        UF_free(taper);
        for (char* t : limits) UF_free(t);
    }
};

// NX's texts (traced as label's) and their values checked against the expressions.
void read_limits(Limits_Read* r, const char* label, const Expression_Check& check)
{
    // A failed call is reported but does not end the read: the status only keeps the traces below
    // from printing.
    const int status =
        report_uf_failure("Failure from UF_MODL_ask_sweep_parms",
                          UF_MODL_ask_sweep_parms(r->w.read.feature, NX_PARMS_EDIT, &r->taper,
                                                  &r->limits[LIMIT1], &r->limits[LIMIT2]));
    if (status == 0 && r->taper != nullptr)
        FEAT_TRACE("<FEAT> -   %s taper_angle = %s\n", label, r->taper);
    for (char* text : r->limits)
        if (status == 0 && text != nullptr) FEAT_TRACE("<FEAT> -   %s limits %s\n", label, text);
    // The values must be filled before check_parameter_expressions runs, since it is given this
    // array together with the texts.
    for (int i = 0; i < LIMIT_TEXTS; ++i)
        r->values[i] = evaluate_parameter_expression(r->limits[i]);
    r->num_exps = check_parameter_expressions(r->w.read.feature, check, r->texts, r->values);
    if (r->num_exps > 1)
        print_debug_message("<FEAT> -  Warning - Sweep offsets not yet supported\n");
}

// The profile and guide steps (a contour plane not found only warns). FEATURE_READ to go on.
int read_curves(Limits_Read* r, const Profile_Step_Options& profile)
{
    // A result other than FEATURE_READ goes straight back to the caller, before any guide is read.
    // Missing guides are not noticed here but in has_guides, when the primitive is about to be
    // made.
    const int result = run_sweep_profile_step(&r->w, profile);
    if (result != FEATURE_READ) return result;
    Guide_Step_Options guides;
    guides.alone_guide = true;
    run_sweep_guide_step(&r->w, guides);
    return FEATURE_READ;
}

// Gives free_pswgd the void* signature that place_sweep_primitive is handed. free_pswgd takes the
// address of a pointer, which here is a local, so the caller's own pointer is not reset and must
// not be used afterwards.
void free_pswgd_record(void* record)
{
    auto* pswgd = static_cast<GCO_Pswgd*>(record);
    free_pswgd(&pswgd);
}

void free_ppipe_record(void* record)
{
    auto* ppipe = static_cast<GCO_Ppipe*>(record);
    free_ppipe(&ppipe);
}

// A pipe or sweep along no guide would stand for nothing: it is not made.
bool has_guides(const Sweep_Work& w, const char* what)
{
    if (!w.guides.empty()) return true;
    print_error_message("<FEAT> - Error - no guide curve for the %s of feature %d\n", what,
                        as_int(w.read.feature));
    return false;
}

// Builds the contour from the profile and its plane, creates the record along the guides and hands
// it over for placing. False means that no primitive was made, and the caller then returns
// sweep_skipped's result.
bool make_guided_sweep(const Limits_Read& r)
{
    const Sweep_Work& w = r.w;
    if (!has_guides(w, "sweep along a guide")) return false;
    FEAT_TRACE("<FEAT> -    creating sweep along a guide prim at gco id %d\n", *w.read.num_ents);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
    // The nine numbers of cpln are taken as three triples, in their stored order.
    const Plane_Frame plane = {{w.cpln[0], w.cpln[1], w.cpln[2]},
                               {w.cpln[3], w.cpln[4], w.cpln[5]},
                               {w.cpln[6], w.cpln[7], w.cpln[8]}};
    // The whole profile goes in as a single contour: one count, which is the number of profile
    // entries, and one plane.
    const int32_t count = static_cast<int32_t>(w.profile.size());
    GCO_Cont_Def* contour = build_cont_def(1, &count, w.profile.data(), 1, &plane);
    GCO_Pswgd* record =
        fi == nullptr || contour == nullptr
            ? nullptr
            : create_pswgd(GCO_FEATURE_FULL, fi, contour,
                           {r.values[LIMIT1], r.texts[LIMIT1].c_str()},
                           {r.values[LIMIT2], r.texts[LIMIT2].c_str()},
                           {SWEEP_EXTRA_VALUE, SWEEP_EXTRA_TEXT}, static_cast<int>(w.guides.size()),
                           w.guides.data(), SWEEP_NO_REFERENCE, SWEEP_NO_REFERENCE);
    // Both are freed only after create_pswgd has used them, and also when no record was made,
    // since one of the two may exist when the other failed.
    free_feature_info(&fi);
    free_cont_def(&contour);
    // A null record is passed on too, so the result of this call covers a failed creation as well
    // as a failed placement.
    return place_sweep_primitive(w, PSOL_SWEEP, "sweep along a guide", record, free_pswgd_record);
}

// The pipe of the tube's radii; false when it could not be made.
bool make_pipe(const Limits_Read& r)
{
    const Sweep_Work& w = r.w;
    if (!has_guides(w, "pipe")) return false;
    // Values and texts are scaled by the same factor, so number and expression stay in step:
    // diameters of 10 and 6 give radii of 5 and 3, and each text is multiplied by 0.5 as well.
    const double outer = r.values[LIMIT1] * DIAMETER_TO_RADIUS;
    const double inner = r.values[LIMIT2] * DIAMETER_TO_RADIUS;
    const bool trace = nx_reader_environment.debug;
    // The returned texts belong to this function and are released with gco_free below. Either may
    // be null, in which case no pipe is created.
    char* outer_text =
        multiply_expression(r.texts[LIMIT1].c_str(), r.values[LIMIT1], DIAMETER_TO_RADIUS, trace);
    char* inner_text =
        multiply_expression(r.texts[LIMIT2].c_str(), r.values[LIMIT2], DIAMETER_TO_RADIUS, trace);
    FEAT_TRACE("<FEAT> -     Tube outer rad = %f, Tube inner rad = %f\n", outer, inner);
    // A null pointer must not reach %s, so an absent text is traced as empty.
    FEAT_TRACE("<FEAT> -     Tube outer rad = %s, Tube inner rad = %s\n",
               outer_text != nullptr ? outer_text : "", inner_text != nullptr ? inner_text : "");
    FEAT_TRACE("<FEAT> -    creating pipe prim at gco id %d\n", *w.read.num_ents);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
    GCO_Ppipe* record =
        fi == nullptr || outer_text == nullptr || inner_text == nullptr
            ? nullptr
            : create_ppipe(GCO_FEATURE_FULL, fi, static_cast<int>(w.guides.size()), w.guides.data(),
                           {outer, outer_text}, {inner, inner_text}, PIPE_TOLERANCE);
    free_feature_info(&fi);
    // The texts have to live until create_ppipe returns, because it is given the pointers
    // themselves.
    gco_free(outer_text);
    gco_free(inner_text);
    return place_sweep_primitive(w, PSOL_PIPE, "pipe", record, free_ppipe_record);
}

} // namespace

int get_sweep_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                           GCO_Data* slots, int capacity, int* next_id)
{
    // The destructor of r frees NX's texts on every return, after finish_sweep_work has run.
    Limits_Read r;
    // When the setup fails, the function returns at once without finish_sweep_work; after a
    // successful setup every path goes through it.
    if (!init_sweep_work(&r.w, "sweep", feature, layer, idx, feat, count, slots, capacity, next_id))
        return FEATURE_READ_FAILED;
    int result = read_curves(&r, Profile_Step_Options{});
    if (result == FEATURE_READ) {
        Expression_Check check;
        check.lines = SWEEP_LINES;
        check.count = LIMIT_TEXTS;
        read_limits(&r, "SWEEP", check);
        FEAT_TRACE("<FEAT> -     Contour offset 1 = %f, Contour offset 2 = %f\n", r.values[LIMIT1],
                   r.values[LIMIT2]);
        FEAT_TRACE("<FEAT> -        char offset 1 = %s,    char offset 2 = %s\n",
                   r.texts[LIMIT1].c_str(), r.texts[LIMIT2].c_str());
        // A sweep that was not made ends as skipped, not with the result of the curve steps, which
        // was FEATURE_READ at this point.
        result = make_guided_sweep(r) ? r.w.result : sweep_skipped(r.w);
    }
    finish_sweep_work(&r.w);
    return result;
}

int get_cable_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                           GCO_Data* slots, int capacity, int* next_id)
{
    Limits_Read r;
    if (!init_sweep_work(&r.w, "cable", feature, layer, idx, feat, count, slots, capacity, next_id))
        return FEATURE_READ_FAILED;
    Profile_Step_Options profile;
    // A pipe is made from its guides and two radii and uses no contour, so the profile is not
    // required here, unlike for a sweep.
    profile.needs_profile = false;
    int result = read_curves(&r, profile);
    if (result == FEATURE_READ) {
        Expression_Check check;
        check.lines = CABLE_LINES;
        check.count = LIMIT_TEXTS;
        // Set for the tube only; the sweep leaves this field at its default.
        check.query_failure = "Failure to ask expressions of feature";
        read_limits(&r, "Cable", check);
        result = make_pipe(r) ? r.w.result : sweep_skipped(r.w);
    }
    finish_sweep_work(&r.w);
    return result;
}
