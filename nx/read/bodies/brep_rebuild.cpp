// Bodies rebuilt or healed before they are read back: the texts of the kernel's problem states,
// healing with the consistency of the body reported before and after.
#include <cstdio>

#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/bodies/ps_bodies_internal.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int BREP_STATE_TEXT_FIRST = 209;
constexpr int BREP_STATE_TEXT_LAST = 229;
// The healing list names the states up to this code only.
constexpr int BREP_HEAL_STATE_TEXT_LAST = 225;
// The heal tolerance, in millimetres.
constexpr double BREP_HEAL_TOLERANCE_MM = 0.0095;

// Indexed by code - BREP_STATE_TEXT_FIRST; 226 has none.
constexpr const char* kStateTexts[] = {
    "Bad loop",
    "Dis-joint shell",
    "Non-manifold",
    "Topology error",
    "Unknown body fault",
    "Body inside out",
    "Self intersecting",
    "Degenerate geometry",
    "Invalid geometry",
    "Face-face inconsistency",
    "Uncategorisable face error",
    "Vertex not on curve (specify larger tol)",
    "Edge reversed",
    "Vertex not on surface (specify larger tol)",
    "Edge not on surface (specify larger tol)",
    "Loop inconsistent",
    "not G1 continuous",
    "",
    "required tolerance exceeds user request",
    "Inconsistent geometry",
    "Geometry does not pass checks",
};
static_assert(sizeof kStateTexts / sizeof kStateTexts[0] ==
              BREP_STATE_TEXT_LAST - BREP_STATE_TEXT_FIRST + 1);

// The consistency of the body, each fault reported with NX's message for its code.
void report_consistency(tag_t body, const char* title, const Ps_Read_Settings& s)
{
    int count = 0;
    tag_t* objects = nullptr;
    int* codes = nullptr;
    const int status = UF_MODL_ask_body_consistency(body, &count, &objects, &codes);
    if (status != 0) {
        report_uf_failure("UF_BREP_ask_body_consistency", status);
    } else if (count > 0) {
        if (s.debug) print_debug_message("%s\n", title);
        for (int i = 0; i < count; ++i) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype);
            char text[96];
            std::snprintf(text, sizeof text, "  Tag %d, type %d, stype %d",
                          static_cast<int>(objects[i]), type, subtype);
            report_uf_failure(text, codes[i]);
        }
    }
    UF_free(objects);
    UF_free(codes);
}

} // namespace

const char* brep_state_text(int code, Brep_State_List list)
{
    const int last = list == BREP_STATES_HEAL ? BREP_HEAL_STATE_TEXT_LAST : BREP_STATE_TEXT_LAST;
    if (code < BREP_STATE_TEXT_FIRST || code > last) return "";
    return kStateTexts[code - BREP_STATE_TEXT_FIRST];
}

void print_brep_states(int count, const UF_BREP_state_t* states, Brep_State_List list)
{
    for (int i = 0; i < count; ++i)
        print_info_message("INFO: state %d code %d (%s) is %s\n", i, states[i].code,
                           brep_state_text(states[i].code, list),
                           (states[i].flags & NX_HEAL_STATE_FIXED) != 0 ? "fixed" : "NOT fixed");
}

int heal_body_ug(tag_t body)
{
    const Ps_Read_Settings s = take_ps_read_settings();
    report_consistency(body, "INFO : consistency issues BEFORE healing", s);
    // A unit factor of 0 or below is no unit: the tolerance stays in millimetres.
    const double tolerance = BREP_HEAL_TOLERANCE_MM / (units_factor > 0 ? units_factor : 1.0);
    int count = 0;
    UF_BREP_state_t* states = nullptr;
    const int status = UF_BREP_heal_body(body, NX_HEAL_OPTION_ALL, tolerance, &count, &states);
    if (status == 0) {
        print_info_message("INFO : UF_BREP_heal_body returns %d problem states\n", count);
        print_brep_states(count, states, BREP_STATES_HEAL);
    } else {
        report_uf_failure("UF_BREP_heal_body", status);
    }
    UF_free(states);
    report_consistency(body, "INFO : consistency issues AFTER healing", s);
    return status;
}

// The stand-in cannot yet hand out a body's topology graph, so no body is rebuilt: the original
// is read, as after a failed rebuild.
int regenerate_brep_ug(tag_t body, tag_t* new_body)
{
    if (new_body != nullptr) *new_body = NULL_TAG;
    if (!take_ps_read_settings().regenerate) return 0;
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(body, &type, &subtype) != 0 || type != UF_solid_type ||
        subtype != UF_solid_body_subtype)
        return 0;
    print_info_message("INFO : Error making brep from topology, reverting to original body\n");
    return 1;
}
