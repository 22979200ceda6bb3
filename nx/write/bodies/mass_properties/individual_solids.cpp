// The per-body report of a multi-body check (KW_DO_INDIVIDUAL_SOLIDS): each body asked alone,
// once more at a lower accuracy when the first answer is empty, then their volume-weighted sum.
#include <cmath>

#include "nx/write/bodies/mass_properties/mass_property_steps.h"
#include "runtime/messages.h"

namespace {

constexpr int MASS_FIRST_VALUES = 5;

bool all_zero(const Mass_Answer& a)
{
    for (int k = 0; k < MASS_FIRST_VALUES; ++k)
        if (std::fabs(a.raw[k]) >= MASS_ZERO) return false;
    return true;
}

// One body's properties into *props (*found false when the first call failed): the status of
// the last call; *accuracy becomes 1.0 after a second try.
int ask_one_body(const Mass_Check& c, int i, const tag_t* body, double* accuracy,
                 Mass_Properties* props, bool* found)
{
    Mass_Answer first;
    int status = ask_mass_properties(body, 1, *accuracy, c.units, props, &first);
    *found = status == 0;
    if (status != 0) {
        print_info_message("     solid %d, error %d\n", i, status);
        return status;
    }
    if (!all_zero(first)) return 0;
    Mass_Properties again;
    Mass_Answer second;
    status = ask_mass_properties(body, 1, MASS_RETRY_ACCURACY, c.units, &again, &second);
    if (status == 0 && !all_zero(second)) {
        *props = again;
        print_info_message("Reduced accuracy values\n");
    }
    *accuracy = MASS_AFTER_RETRY_ACCURACY;
    return status;
}

} // namespace

int report_individual_solids(const Mass_Check& c, int body_count, const tag_t* bodies,
                             double accuracy)
{
    const double* t = c.computed.values;
    print_info_message("For gco id %d, with %d solids     %f, %f,    %f, %f, %f\n", c.id,
                       body_count, t[0], t[1], t[2], t[3], t[4]);
    Mass_Properties total;
    double moment[3] = {0, 0, 0};
    int status = 0;
    for (int i = 0; i < body_count; ++i) {
        Mass_Properties m;
        bool found = false;
        status = ask_one_body(c, i, &bodies[i], &accuracy, &m, &found);
        if (!found) continue;
        const double* v = m.values;
        print_info_message("     solid %d,  %10d     %f, %f,    %f, %f, %f\n", i,
                           static_cast<int>(bodies[i]), v[0], v[1], v[2], v[3], v[4]);
        total.values[MASS_VOLUME] += v[MASS_VOLUME];
        total.values[MASS_AREA] += v[MASS_AREA];
        for (int k = 0; k < 3; ++k) moment[k] += v[MASS_VOLUME] * v[MASS_CENTRE + k];
    }
    const double volume = total.values[MASS_VOLUME];
    if (volume > 0)
        print_info_message("     all solids                %f, %f,    %f, %f, %f\n", volume,
                           total.values[MASS_AREA], moment[0] / volume, moment[1] / volume,
                           moment[2] / volume);
    return status;
}
