// The sweep definition of a skin feature on the debug channel, for whoever traces a skin that
// reads wrong.
#include "nx/read/features/sweep_dump.h"

#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_body_features.h"
#include "runtime/messages.h"

namespace {

// A string's lines: its count, each string's number of ids, their total, then the ids.
void print_string_list(const char* name, const UF_STRING_s& s)
{
    print_debug_message("<FEAT> - %s->num = %d\n", name, s.num);
    int total = 0;
    // Without the counts array the total stays 0, so the loop below writes no ids or directions
    // either.
    for (int i = 0; i < s.num && s.string != nullptr; ++i) {
        print_debug_message("<FEAT> -   %s->string[%d] = %d\n", name, i, s.string[i]);
        // A count that is not positive is printed as it stands but left out of the total, which
        // bounds the reads of the id array below.
        if (s.string[i] > 0) total += s.string[i];
    }
    print_debug_message("<FEAT> -   num ids = %d\n", total);
    // The ids of all strings lie end to end in one array. With num = 2 and counts 3 and 1 the
    // total is 4: id[0] to id[3] are written, of which id[0] to id[2] belong to the first string,
    // while dir is written for k = 0 and 1 only.
    for (int k = 0; k < total; ++k) {
        if (k < s.num && s.dir != nullptr)
            print_debug_message("<FEAT> -   %s->dir[%d] = %d\n", name, k, s.dir[k]);
        if (s.id != nullptr)
            print_debug_message("<FEAT> -   %s->id[%d] = %d\n", name, k, static_cast<int>(s.id[k]));
    }
}

// A method's lines, then its curve string when it has one.
void print_method(const char* name, const char* curve_name, const UF_METHOD_s& m)
{
    print_debug_message("<FEAT> - %s->method = %d\n", name, m.method);
    print_debug_message("<FEAT> -    %s->inter = %d\n", name, m.inter);
    print_debug_message("<FEAT> -    %s->id = %d\n", name, static_cast<int>(m.id));
    print_debug_message("<FEAT> -    %s->value[0],[1],[2] = %f %f %f\n", name, m.value[0],
                        m.value[1], m.value[2]);
    // The curve string is optional and goes out under its own label, so its lines can be told from
    // those of the guide, section and spine.
    if (m.s_curve != nullptr) print_string_list(curve_name, *m.s_curve);
}

} // namespace

void print_sweep_definition(const Sweep_Definition& d)
{
    print_string_list("s_guide", d.guide);
    print_string_list("s_section", d.section);
    print_string_list("s_spine", d.spine);
    print_method("orientation", "orientation.s_curve", d.orientation);
    print_method("scaling", "scaling.s_curve", d.scaling);
    print_debug_message("<FEAT> - alignment = %d\n", d.alignment);
    print_debug_message("<FEAT> - inter = %d\n", d.inter);
    print_debug_message("<FEAT> - body_type = %d\n", d.body_type);
    print_debug_message("<FEAT> - tol[0],[1],[2] = %f %f %f\n", d.tol[0], d.tol[1], d.tol[2]);
}

void dump_sweep_definition(tag_t feature)
{
    Sweep_Definition d;
    const int status = UF_MODL_ask_sweep(feature, &d.guide, &d.section, &d.spine, &d.orientation,
                                         &d.scaling, &d.alignment, &d.inter, &d.body_type, d.tol);
    // On failure the definition is neither printed nor freed, because its strings and methods have
    // no initial values of their own and hold nothing usable unless the query filled them.
    if (report_uf_failure("Failure calling UF_MODL_ask_sweep", status) != 0) return;
    print_sweep_definition(d);
    // The strings are given back only after printing, which still reads their counts, directions
    // and ids through NX's pointers.
    UF_MODL_free_string_list(&d.guide);
    UF_MODL_free_string_list(&d.section);
    UF_MODL_free_string_list(&d.spine);
}
