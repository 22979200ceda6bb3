/*
 * Holds geometry's surface options as plain globals and registers, during static initialisation,
 * the table that ties them to their reset and keyword functions.
 */
#include "geometry/edge_curves/surface_settings.h"

#include "runtime/settings_tables.h"

int make_face_force = 0;
int mfclt_check = 0;
int force_fit_now = 0;

void reset_surface_settings()
{
    make_face_force = 0;
    mfclt_check = 0;
    force_fit_now = 0;
}

int apply_surface_keyword(int word_count, char** words, int* position)
{
    // *position is read but not advanced; a position outside the list or a null word counts as no
    // match.
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    if (settings_keyword_is(words[p], "make_face_force")) {
        make_face_force = 1;
        return 1;
    }
    if (settings_keyword_is(words[p], "mfclt_check")) {
        mfclt_check = 1;
        return 1;
    }
    return 0;
}

namespace {

const Settings_Table surface_table = {"geometry surfaces", 41, reset_surface_settings, nullptr,
                                      apply_surface_keyword};
Settings_Table_Registrar surface_registrar(&surface_table);

} // namespace
