#include "platform/nx/core/sweep_rules.h"

#include "platform/nx/core/rules.h"

namespace nx {

namespace {

int refuse(int status, const char* what, std::string* problem)
{
    *problem = what;
    return status;
}

bool strings_valid(const Sweep_Strings& s)
{
    if (s.counts.size() != s.dirs.size()) return false;
    for (size_t i = 0; i < s.counts.size(); ++i)
        if (s.counts[i] < 1 || s.counts[i] > NX_STRING_LIST_MAX ||
            (s.dirs[i] != NX_STRING_DIR_FORWARD && s.dirs[i] != NX_STRING_DIR_REVERSE))
            return false;
    return true;
}

// The free-form sweep's methods and settings: the ones built are a fixed attitude along a
// direction and a constant scale of 1.
int check_free_form(const Sweep_Path& p, std::string* problem)
{
    const double* d = p.orientation.value;
    if (p.orientation.method != NX_SWEEP_ORIENT_VECTOR)
        return refuse(NX_status_not_built, "an orientation method other than a vector", problem);
    if (!finite_values(d, 3) || (d[0] == 0 && d[1] == 0 && d[2] == 0))
        return refuse(NX_status_bad_value, "an orientation vector of no direction", problem);
    if (p.scaling.method != NX_SWEEP_SCALE_CONSTANT || p.scaling.value[0] != 1)
        return refuse(NX_status_not_built, "a scaling other than a constant 1", problem);
    if (p.alignment != NX_SWEEP_ALIGN_PARAMETER || p.interpolation != NX_SWEEP_INTERP_CUBIC ||
        p.body_type != NX_SWEEP_BODY_SOLID)
        return refuse(NX_status_not_built, "an alignment, interpolation or body type not built",
                      problem);
    for (double t : p.tolerances)
        if (!finite_values(&t, 1) || !(t > 0))
            return refuse(NX_status_bad_value, "a tolerance not above 0", problem);
    if (p.section.counts.size() != 1 || !p.spine.counts.empty())
        return refuse(NX_status_not_built, "a sweep of other than one section and no spine",
                      problem);
    return 0;
}

} // namespace

std::size_t sweep_string_objects(const Sweep_Strings& strings)
{
    std::size_t n = 0;
    for (int c : strings.counts) n += c > 0 ? static_cast<std::size_t>(c) : 0;
    return n;
}

int check_sweep_path(const Sweep_Path& p, std::size_t inputs, std::string* problem)
{
    if (p.form != NX_SWEEP_FORM_FREE && p.form != NX_SWEEP_FORM_PATH &&
        p.form != NX_SWEEP_FORM_TUBE)
        return refuse(NX_status_bad_value, "an unknown sweep form", problem);
    if (!strings_valid(p.guide) || !strings_valid(p.section) || !strings_valid(p.spine))
        return refuse(NX_status_bad_value, "a string count or direction out of range", problem);
    if (sweep_string_objects(p.guide) + sweep_string_objects(p.section) +
            sweep_string_objects(p.spine) !=
        inputs)
        return refuse(NX_status_bad_value, "strings that do not count the objects", problem);
    if (p.guide.counts.empty()) return refuse(NX_status_bad_value, "no guide string", problem);
    if (p.form == NX_SWEEP_FORM_FREE) return check_free_form(p, problem);
    const size_t sections = p.form == NX_SWEEP_FORM_PATH ? 1 : 0;
    if (p.guide.counts.size() != 1 || p.section.counts.size() != sections ||
        !p.spine.counts.empty())
        return refuse(NX_status_bad_value, "strings of the wrong number for the form", problem);
    return 0;
}

} // namespace nx
