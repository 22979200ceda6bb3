// Drawing patterns: a pattern part placed by reference (the pattern keeps the file it came from,
// checked to be a part file when placed, but never loads it), and the origin of drafting
// objects.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/dimension_measures.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/part/assembly_load.h"
#include "platform/nx/part/qprt_io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

using namespace nx;

namespace {

// 0 when the file holds a part, NX_status_file_missing or NX_status_file_damaged.
int check_pattern_part(const std::string& name)
{
    // Any failure to read answers missing and ends here, so damaged is left for a file that was
    // read in full but that load_text does not take.
    std::string text;
    if (!assembly::read_regular_file(name, &text)) return NX_status_file_missing;
    // The parse serves as a test only: loaded and message are locals dropped on return, so the
    // caller gets a status and nothing of the pattern's contents.
    qprt::Loaded loaded;
    std::string message;
    return qprt::load_text(text.data(), text.size(), name, &loaded, &message) == 0
               ? 0
               : NX_status_file_damaged;
}

// Answers the status of the first rule broken, in the order file name, pattern name, scale mode,
// parameters. Both names are read without a null test, so uc5823 has to refuse null pointers
// before it calls this.
int check_arguments(const char* file_name, const char* pattern_name, int auto_scale,
                    const double* parameters)
{
    // A name of exactly NX_FILE_NAME_MAX bytes passes and one byte more is refused; strlen leaves
    // the terminator out of the count.
    if (file_name[0] == '\0' || std::strlen(file_name) > static_cast<size_t>(NX_FILE_NAME_MAX))
        return NX_status_bad_value;
    // An empty pattern name is allowed and skips check_name. Whatever non-zero answer check_name
    // gives, the caller sees NX_status_name_too_long.
    if (pattern_name[0] != '\0' && check_name(pattern_name) != 0) return NX_status_name_too_long;
    if (auto_scale != NX_PATTERN_AUTOSCALE_FIT && auto_scale != NX_PATTERN_AUTOSCALE_KEEP)
        return NX_status_bad_value;
    return valid_pattern_parameters(parameters) ? 0 : NX_status_bad_value;
}

// The drawing new patterns of the part go onto: its current one, none in modelling.
tag_t current_drawing_of(Part& part)
{
    // In any other display state current_drawing is not asked at all, and the null pointer becomes
    // NULL_TAG below.
    const Object* drawing =
        part.display_state == NX_DISPLAY_STATE_DRAWING ? current_drawing(part) : nullptr;
    return drawing == nullptr ? NULL_TAG : drawing->tag;
}

// Whether the pattern part is still a file where the pattern was placed from (never loaded).
bool pattern_part_present(const std::string& name)
{
    // stat follows symbolic links, so a link to a regular file counts as present, while a
    // directory or a failed stat does not. The disk is asked each time, so two calls of uc5822 can
    // differ for the same pattern.
    struct stat st {};
    return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Copies the text into a buffer of the size, cut to fit.
void copy_text(const std::string& text, char* buffer, std::size_t size)
{
    // The size must be at least 1, because size - 1 is unsigned and would wrap at 0. With size 5
    // the text "bracket" gives n = 4, so "brac" is copied and the terminator goes into buffer[4].
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

// Every check, the reading of the pattern file included, comes before add_object, so a refused
// call adds no pattern to the part. Once the pointers have passed, the output tag is NULL_TAG
// until the new object is complete.
int uc5823(const char* file_name, const char* pattern_name, int auto_scale,
           const double parameters[NX_PATTERN_PARAMETER_COUNT], tag_t* pattern)
{
    Call c("uc5823");
    c.in_text("file_name", file_name).in_text("pattern_name", pattern_name);
    c.in("auto_scale", auto_scale).in("parameters", parameters, NX_PATTERN_PARAMETER_COUNT);
    if (!c.proceed()) return c.status();
    if (file_name == nullptr || pattern_name == nullptr || parameters == nullptr ||
        pattern == nullptr)
        return c.finish(NX_status_null_argument);
    *pattern = NULL_TAG;
    if (const int s = check_arguments(file_name, pattern_name, auto_scale, parameters); s != 0)
        return c.finish(s);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // Reading and parsing the file is the costly check, so it waits until the arguments are valid
    // and there is a work part to receive the pattern.
    if (const int s = check_pattern_part(file_name); s != 0) return c.finish(s);
    // The last step that can fail; from here on the fields are just filled in.
    Object* o = add_object(store(), *part, UF_pattern_type, NX_pattern_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->pattern_file = file_name;
    o->pattern_mode = auto_scale;
    // The range runs over exactly NX_PATTERN_PARAMETER_COUNT doubles, which the caller's array
    // must hold.
    o->values.assign(parameters, parameters + NX_PATTERN_PARAMETER_COUNT);
    o->name = pattern_name;
    // Taken once, at placing. uc5822 later derives view_dependent from this stored tag and not
    // from the drawing that is current when it is asked.
    o->pattern_drawing = current_drawing_of(*part);
    *pattern = o->tag;
    c.out_tag("pattern", *pattern);
    return c.finish(0);
}

// Replaces the whole set of display values of a pattern, which nx_pattern_data reads back.
int UF_PATT_set_params(tag_t pattern, const int values[NX_PATTERN_DISPLAY_VALUES])
{
    Call c("UF_PATT_set_params");
    c.in_tag("pattern", pattern);
    if (values != nullptr) c.in("values", values, NX_PATTERN_DISPLAY_VALUES);
    if (!c.proceed()) return c.status();
    if (values == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    Object* o = alive_of_type(pattern, UF_pattern_type, &status);
    if (o == nullptr) return c.finish(status);
    // All values are tested before the first is stored, so a 2 in the last place leaves the
    // earlier ones unapplied too.
    for (int i = 0; i < NX_PATTERN_DISPLAY_VALUES; ++i)
        if (values[i] != 0 && values[i] != 1) return c.finish(NX_status_bad_value);
    std::copy_n(values, NX_PATTERN_DISPLAY_VALUES, o->pattern_display);
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_DRF_ask_origin(tag_t drafting_object, double origin[3])
{
    Call c("UF_DRF_ask_origin");
    c.in_tag("drafting_object", drafting_object);
    if (!c.proceed()) return c.status();
    if (origin == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(drafting_object, &status);
    if (o == nullptr) return c.finish(status);
    if (o->type == UF_dimension_type) {
        // A non-zero status from dimension_origin is passed on unchanged, and no origin is logged
        // for it.
        if (const int s = dimension_origin(*o, origin)) return c.finish(s);
        c.out("origin", origin, 3);
        return c.finish(0);
    }
    if (o->type != UF_drafting_entity_type && !is_tabular_section(*o) &&
        !is_smart_model_instance(*o))
        return c.finish(NX_status_wrong_type);
    // A tabular note's section stands at the table's upper-left corner in the model, a smart
    // model instance at the origin it was made with.
    const double none[3] = {0, 0, 0};
    // A label's or GD&T symbol's origin is its rows'.
    const bool own_origin = is_tabular_section(*o) || is_smart_model_instance(*o);
    // The order of the cases matters: an object with its own origin comes first, then a made
    // label, then the first text row. The empty test must stand before front(), which is undefined
    // on an empty container. A drafting entity with neither label nor texts answers (0, 0, 0) with
    // status 0.
    const double* at = own_origin               ? o->drafting.origin
                       : o->drafting.label.made ? o->drafting.label.origin
                       : o->texts.empty()       ? none
                                                : o->texts.front().origin;
    std::copy_n(at, 3, origin);
    c.out("origin", origin, 3);
    return c.finish(0);
}

// Makes no Call, unlike its neighbours, so it has to test for a session itself before it looks up
// the tag.
int nx_pattern_data(tag_t pattern, Nx_Pattern_Data* data)
{
    if (session() == nullptr) return NX_status_not_initialized;
    if (data == nullptr) return NX_status_null_argument;
    int status = 0;
    const Object* o = alive_of_type(pattern, UF_pattern_type, &status);
    if (o == nullptr) return status;
    *data = Nx_Pattern_Data{};
    // The copy writes no terminator of its own and relies on the reset of data just above.
    const size_t n = std::min(o->pattern_file.size(), static_cast<size_t>(NX_FILE_NAME_MAX));
    std::memcpy(data->file_name, o->pattern_file.data(), n);
    data->auto_scale = o->pattern_mode;
    // The smaller count keeps the copy inside both arrays; places without a stored value keep what
    // the reset gave them.
    std::copy_n(o->values.begin(), std::min<size_t>(o->values.size(), NX_PATTERN_PARAMETER_COUNT),
                data->parameters);
    std::copy_n(o->pattern_display, NX_PATTERN_DISPLAY_VALUES, data->display);
    data->drawing = o->pattern_drawing;
    return 0;
}

int uc5822(tag_t pattern, char name[UF_OBJ_NAME_BUFSIZE], char archive[MAX_FSPEC_BUFSIZE],
           int* view_dependent, int* layer, int* retrieve_status,
           double parameters[NX_PATTERN_PARAMETER_COUNT])
{
    Call c("uc5822");
    c.in_tag("pattern", pattern);
    if (!c.proceed()) return c.status();
    // All six outputs are required and tested together, so none is written when one is missing.
    if (name == nullptr || archive == nullptr || view_dependent == nullptr || layer == nullptr ||
        retrieve_status == nullptr || parameters == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(pattern, UF_pattern_type, &status);
    if (o == nullptr) return c.finish(status);
    copy_text(o->name, name, UF_OBJ_NAME_BUFSIZE);
    copy_text(o->pattern_file, archive, MAX_FSPEC_BUFSIZE);
    *view_dependent = o->pattern_drawing != NULL_TAG ? 1 : 0;
    *layer = o->display.layer;
    *retrieve_status =
        pattern_part_present(o->pattern_file) ? NX_PATTERN_RETRIEVED : NX_PATTERN_NOT_RETRIEVED;
    // Zeroed first because fewer values than the array holds may be stored: with two stored, the
    // third and later places answer 0.0.
    std::fill_n(parameters, NX_PATTERN_PARAMETER_COUNT, 0.0);
    std::copy_n(o->values.begin(), std::min<size_t>(o->values.size(), NX_PATTERN_PARAMETER_COUNT),
                parameters);
    c.out_text("name", name).out_text("archive", archive).out("view_dependent", *view_dependent);
    c.out("layer", *layer).out("retrieve_status", *retrieve_status);
    c.out("parameters", parameters, NX_PATTERN_PARAMETER_COUNT);
    return c.finish(0);
}
