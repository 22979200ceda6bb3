// NX healing of an imported body: its consistency issues before, the kernel's healing with the
// states it reports, and the issues after. One table of state texts serves every writer.
#include <cstdio>

#include "nx/write/bodies/body_stage.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

struct Heal_State_Text {
    int code;
    const char* text;
};

// Rows are found by code, not by position, so their order is free, but a code should stand only
// once because heal_state_text takes the first match.
constexpr Heal_State_Text HEAL_STATE_TEXTS[] = {
    {209, "Bad loop"},
    {210, "Dis-joint shell"},
    {211, "Non-manifold"},
    {212, "Topology error"},
    {213, "Unknown body fault"},
    {214, "Body inside out"},
    {215, "Self intersecting"},
    {216, "Degenerate geometry"},
    {217, "Invalid geometry"},
    {218, "Face-face inconsistency"},
    {219, "Uncategorisable face error"},
    {220, "Vertex not on curve (specify larger tol)"},
    {221, "Edge reversed"},
    {222, "Vertex not on surface (specify larger tol)"},
    {223, "Edge not on surface (specify larger tol)"},
    {224, "Loop inconsistent"},
    {225, "not G1 continuous"},
};
// Only the number of rows is compared: codes 209 to 225 need 225 - 209 + 1 = 17. The codes
// themselves must be checked by hand when a row changes.
static_assert(sizeof HEAL_STATE_TEXTS / sizeof HEAL_STATE_TEXTS[0] ==
                  NX_HEAL_STATE_LAST - NX_HEAL_STATE_FIRST + 1,
              "one text per heal state");

// The body's consistency issues under the heading, each issue's code reported (with the debug
// channel on) under the text of its object.
void report_consistency(tag_t body, const char* heading)
{
    int count = 0;
    tag_t* objects = nullptr;
    int* codes = nullptr;
    const int rc = UF_MODL_ask_body_consistency(body, &count, &objects, &codes);
    if (rc != 0) {
        report_uf_failure("UF_BREP_ask_body_consistency", rc);
        return;
    }
    // The heading appears only when issues follow it, so a body without issues adds nothing here.
    if (count > 0) print_debug_message("%s", heading);
    for (int i = 0; i < count; ++i) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype);
        // The longest text fits: 21 fixed characters, three numbers of up to 11 characters and the
        // terminator make 55.
        char context[96];
        std::snprintf(context, sizeof context, "  Tag %d, type %d, stype %d",
                      static_cast<int>(objects[i]), type, subtype);
        if (progress_log.debug_on) report_uf_failure(context, codes[i]);
    }
    UF_free(objects);
    UF_free(codes);
}

} // namespace

const char* heal_state_text(int code)
{
    // An unlisted code gives an empty string, not null, because heal_imported_body_ug passes the
    // result straight to a %s. Code 215 gives "Self intersecting"; 208 leaves the brackets empty.
    for (const Heal_State_Text& s : HEAL_STATE_TEXTS)
        if (s.code == code) return s.text;
    return "";
}

int heal_imported_body_ug(tag_t body, double tolerance)
{
    report_consistency(body, "INFO : consistency issues BEFORE healing\n");
    int count = 0;
    UF_BREP_state_t* states = nullptr;
    // The tolerance must already be in model units; finish_body divides its setting by
    // units_factor first, so 0.0254 in an inch model arrives as 0.001.
    const int rc = UF_BREP_heal_body(body, NX_HEAL_OPTION_ALL, tolerance, &count, &states);
    // A failed healing does not end the work: the second consistency report still runs, and the
    // status goes back to the caller.
    if (rc != 0) {
        report_uf_failure("UF_BREP_heal_body", rc);
    } else {
        print_debug_message("INFO : UF_BREP_heal_body returns %d problem states\n", count);
        for (int i = 0; i < count; ++i) {
            print_debug_message("INFO: state %d code %d (%s) is ", i, states[i].code,
                                heal_state_text(states[i].code));
            // Completes the line begun by the call above, so nothing may be printed between the
            // two.
            print_message_continuation(
                (states[i].flags & NX_HEAL_STATE_FIXED) != 0 ? "fixed\n" : "NOT fixed\n");
        }
    }
    UF_free(states);
    report_consistency(body, "INFO : consistency issues AFTER healing\n");
    return rc;
}
