// An older extrusion's data as NX gives it: its taper, limit and offset texts evaluated and
// checked against the feature's expressions, its trim, region and direction. The texts are kept
// as our own strings and NX's released at once; only the trim record stays NX's.

#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/sweep_steps.h"
#include "nx/read/profiles/swept_features.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sweep_reading.h"

namespace {

// One index serves the NX texts, the values, the kept texts and the check lines.
// check_parameter_expressions also pairs entry i with the feature's i-th expression, so reordering
// these would compare a parameter with another's expression.
enum Extrude_Text : int { TAPER = 0, LIMIT1 = 1, LIMIT2 = 2, OFFSET1 = 3, OFFSET2 = 4 };
// Also the count handed to the check, so the texts and values arrays of Extrude_Info must hold at
// least this many entries.
constexpr int EXTRUDE_TEXTS = 5;

// The lines of the check, one per text in Extrude_Text's order; an offset's match line follows
// its error line as well.
constexpr Expression_Check_Line CHECK_LINES[EXTRUDE_TEXTS] = {
    {"<ERROR> -     exp[0] (taper angle) string = %s value = %f != %f \n",
     "<FEAT> -     exp[0] (taper angle) string = %s value = %f\n",
     "<FEAT> -     NO exp[0] (taper angle) ASSUME string = %s value = %f\n", false},
    {"<ERROR> -     exp[1] (limit 1) string = %s value = %f != %f \n",
     "<FEAT> -     exp[1] (limit 1) string = %s value = %f\n",
     "<FEAT> -     NO exp[1] (limit 1) ASSUME string = %s value = %f\n", false},
    {"<ERROR> -     exp[2] (limit 2) string = %s value = %f != %f \n",
     "<FEAT> -     exp[2] (limit 2) string = %s value = %f\n",
     "<FEAT> -     NO exp[2] (limit 2) ASSUME string = %s value = %f\n", false},
    {"<ERROR> -     exp[3] (offset 1) string = %s value = %f != %f \n",
     "<FEAT> -     exp[3] (offset 1) string = %s value = %f\n",
     "<FEAT> -     NO exp[3] (offset 1) ASSUME string = %s value = 0\n", true},
    {"<ERROR> -     exp[4] (offset 2) string = %s value = %f != %f \n",
     "<FEAT> -     exp[4] (offset 2) string = %s value = %f\n",
     "<FEAT> -     NO exp[4] (offset 2) ASSUME string = %s value = 0\n", true},
};

// NX's texts and objects of one query, given back when the read is done.
struct Extrusion_Texts {
    // Null from the start, so that an entry NX never fills does not hand a stray pointer to the
    // destructor.
    char* texts[EXTRUDE_TEXTS] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    tag_t* objects = nullptr;
    int num_objects = 0;
    Extrusion_Texts() = default;
    // Copying is barred because two holders would each free the same NX memory.
    Extrusion_Texts(const Extrusion_Texts&) = delete;
    Extrusion_Texts& operator=(const Extrusion_Texts&) = delete;
    ~Extrusion_Texts()
    {
        for (char* t : texts) UF_free(t);
        UF_free(objects);
    }
};

// A null pointer can neither be printed with %s nor assigned to a std::string; an absent text
// becomes an empty one for both uses.
const char* shown(const char* text)
{
    return text != nullptr ? text : "";
}

// NX's answer traced (with KWL_DEBUG, into the progress file).
void trace_extrusion(const Extrusion_Texts& nx)
{
    if (!nx_reader_environment.debug) return;
    write_raw_trace("<FEAT> -  'UF_MODL_ask_extrusion' gives \n");
    write_raw_trace("<FEAT> -    taper_angle = '%s'\n", shown(nx.texts[TAPER]));
    write_raw_trace("<FEAT> -    limits[0] = '%s', limits[1] = '%s'\n", shown(nx.texts[LIMIT1]),
                    shown(nx.texts[LIMIT2]));
    write_raw_trace("<FEAT> -    offsets[0] = '%s', offsets[1] = '%s'\n", shown(nx.texts[OFFSET1]),
                    shown(nx.texts[OFFSET2]));
    for (int k = 0; nx.objects != nullptr && k < nx.num_objects; ++k)
        write_raw_trace("<FEAT> - object %d tag %d\n", k, as_int(nx.objects[k]));
}

} // namespace

int get_extrude_info(tag_t feature, Extrude_Info* info)
{
    if (info == nullptr) return FEATURE_READ_FAILED;
    // The old trim record is released before the reset below overwrites its only pointer here.
    // This reads info->trim, so info must already be initialised, even on a first call.
    free_extrude_info(info);
    *info = Extrude_Info{};
    Extrusion_Texts nx;
    // NX fills limits and offsets as arrays of two, while the holder keeps all five texts in one
    // flat array.
    char* limits[2] = {nullptr, nullptr};
    char* offsets[2] = {nullptr, nullptr};
    logical region = 0, solid = 0;
    const int status = UF_MODL_ask_extrusion(feature, &nx.num_objects, &nx.objects, &info->trim,
                                             &nx.texts[TAPER], limits, offsets, info->region_point,
                                             &region, &solid, info->direction);
    // Handed to the holder before the status is looked at, so its destructor frees these texts on
    // the failure return too.
    nx.texts[LIMIT1] = limits[0];
    nx.texts[LIMIT2] = limits[1];
    nx.texts[OFFSET1] = offsets[0];
    nx.texts[OFFSET2] = offsets[1];
    if (report_uf_failure("Failure from UF_MODL_ask_extrusion", status) != 0) {
        // The call writes trim, region point and direction straight into info, so a failure clears
        // whatever it may have left there, freeing trim first.
        free_extrude_info(info);
        *info = Extrude_Info{};
        return FEATURE_READ_FAILED;
    }
    info->region_specified = region;
    info->solid_creation = solid;
    trace_extrusion(nx);
    for (int k = 0; k < EXTRUDE_TEXTS; ++k) {
        info->values[k] = evaluate_parameter_expression(nx.texts[k]);
        // Copied into info's own strings, since nx releases the originals on return.
        info->texts[k] = shown(nx.texts[k]);
    }
    const Expression_Check check{CHECK_LINES, EXTRUDE_TEXTS,
                                 "Failure to ask expressions of feature",
                                 Check_Channel::progress_file};
    // Has to follow the loop, as it compares against these values and replaces the texts. The
    // values stay as evaluated even when a mismatch is reported. With three expressions, both
    // offsets get their value as text in %g form, so 0.123456789 is kept as 0.123457.
    check_parameter_expressions(feature, check, info->texts, info->values);
    if (nx_reader_environment.debug) {
        write_raw_trace("<FEAT> -    Extrusion taper_angle = %f, lim1 = %f, lim2 = %f\n",
                        info->values[TAPER], info->values[LIMIT1], info->values[LIMIT2]);
        write_raw_trace("<FEAT> -    Offset 1 = %f, offset 2 = %f\n", info->values[OFFSET1],
                        info->values[OFFSET2]);
    }
    // On this path info still owns NX's trim record, if there is one, until free_extrude_info is
    // called.
    return 0;
}

void free_extrude_info(Extrude_Info* info)
{
    if (info == nullptr || info->trim == nullptr) return;
    // The two arrays go before the record, which holds the pointers to them.
    UF_free(info->trim->trim_objects);
    UF_free(info->trim->thru_bodies);
    UF_free(info->trim);
    // Makes a second call a no-op and lets the same info be passed to get_extrude_info again; the
    // other fields keep their contents.
    info->trim = nullptr;
}
