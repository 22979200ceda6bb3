// The colour of an open solid's body: the colour its faces share, or each face's own from the
// kernel colour attribute the bridge put on it, matched to the nearest NX colour.
#include <cstring>

#include "nx/write/bodies/open_solids/open_solid_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

constexpr const char* COLOUR_ATTRIBUTE = "SDL/TYSA_COLOUR";
// The longest string value read of an attribute (the colour has none).
constexpr int ATTRIBUTE_MAX_CHARS = 80;
// Positions in a kernel list count from 1, so a start of 1 and a count of 3 read the items 1, 2
// and 3 into rgb[0] to rgb[2].
constexpr int RGB_FIRST = 1;
constexpr int RGB_COUNT = 3;
// The colour of a face whose values NX cannot match.
constexpr int FACE_COLOUR_FALLBACK = 2;

// The colour attribute definition: 0 when there is none (reported).
int colour_definition()
{
    int definition = 0, ifail = 0;
    const int length = static_cast<int>(std::strlen(COLOUR_ATTRIBUTE));
    ps_call(ENDFNM, COLOUR_ATTRIBUTE, &length, &definition, &ifail);
    // A definition of 0 counts as a failure even when the call reports none. The caller then skips
    // its face loop, so a missing definition gives one message per body and not one per face.
    if (ifail != 0 || definition == 0) {
        print_error_message("ERROR : %d attempting to get COLOUR attribute type tag\n", ifail);
        return 0;
    }
    return definition;
}

// A list tag of 0 means that no list was handed out, and it is passed over. The result of the
// deletion stays in a local ifail, so it cannot change what attribute_rgb returns.
void delete_list(int list)
{
    int ifail = 0;
    if (list != 0) ps_call(DELENT, &list, &ifail);
}

// The three reals of the attribute; false after the failing step's line.
bool attribute_rgb(int attribute, double rgb[3])
{
    // The list tags start at 0 so that the deletions below can run after a failure at any step.
    int ints = 0, reals = 0, strings = 0, ifail = 0, n = 0;
    bool ok = false;
    // Each step runs only when the one before it succeeded, since the later calls need the list of
    // reals that OUTATT hands out.
    if (ps_call(OUTATT, &attribute, &ATTRIBUTE_MAX_CHARS, &ints, &reals, &strings, &ifail) != 0)
        print_error_message("ERROR : %d outputting attribute\n", ifail);
    else if (ps_call(COLIST, &reals, &n, &ifail) != 0)
        print_error_message("ERROR : %d counting items in list\n", ifail);
    else if (ps_call(GTRLLI, &reals, &RGB_FIRST, &RGB_COUNT, rgb, &ifail) != 0)
        print_error_message("ERROR : %d getting real item from list\n", ifail);
    else
        ok = true;
    // All three lists are released on success as well as on failure, though only the reals are
    // read. Without this, lists would pile up in the kernel session with each coloured face.
    delete_list(ints);
    delete_list(reals);
    delete_list(strings);
    return ok;
}

// One face coloured from its attribute; faces without one are counted.
void colour_face(Open_Solid_Write& w, tag_t face, int definition)
{
    const bool diags = nx_write_environment.debug;
    tag_t ps_face = NULL_TAG;
    const int status = UF_PS_ask_ps_tag_of_object(face, &ps_face);
    if (status != 0) {
        print_error_message("ERROR : in getting ps tag for face %d\n", static_cast<int>(face));
        print_error_message("ERROR : code %d, %s\n", status,
                            nx_fail_text_or_unknown(status).c_str());
        return;
    }
    if (diags)
        print_debug_message("<DIAGS> : UG face ent %d has PS tag id %d\n", static_cast<int>(face),
                            static_cast<int>(ps_face));
    int entity = static_cast<int>(ps_face), attribute = 0, ifail = 0;
    ps_call(IDATEN, &entity, &definition, &attribute, &ifail);
    // A face without the attribute is no error: it keeps the colour it has and is only counted.
    // The total is printed once by wr_open_solid_ug after all bodies are done.
    if (ifail != 0 || attribute == 0) {
        ++w.faces_without_colour;
        if (diags) print_debug_message("no colour attribute found for ps tag %d\n", entity);
        return;
    }
    double rgb[3] = {0, 0, 0};
    if (!attribute_rgb(attribute, rgb)) return;
    if (diags) print_debug_message("<DIAGS> : RGB values = %f %f %f\n", rgb[0], rgb[1], rgb[2]);
    int colour = FACE_COLOUR_FALLBACK;
    if (UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, rgb, NX_COLOR_MATCH_RGB_DISTANCE, &colour) !=
        0) {
        // The fallback is assigned again here because the failed call may have written to colour.
        print_error_message("ERROR : obtaining UG colour from rgb value\n");
        colour = FACE_COLOUR_FALLBACK;
    }
    UF_OBJ_set_color(face, colour);
    if (diags)
        print_debug_message("<DIAGS> : colour %d set on face entity %d\n", colour,
                            static_cast<int>(face));
}

// Walks the faces of one NX body when the open solid has no common colour. Failures are printed
// and leave w.status alone, so a missing colour does not fail the open solid.
void colour_faces(Open_Solid_Write& w, tag_t body)
{
    uf_list_p_t faces = nullptr;
    int count = 0;
    int status = UF_MODL_ask_body_faces(body, &faces);
    if (status == 0) status = UF_MODL_ask_list_count(faces, &count);
    if (status != 0) {
        print_error_message("ERROR : %d getting faces for UG body (tag %d)\n", status,
                            static_cast<int>(body));
        // The list can exist already when only the count failed, so it is released on this path
        // too.
        if (faces != nullptr) UF_MODL_delete_list(&faces);
        return;
    }
    if (nx_write_environment.debug)
        print_debug_message("<DIAGS> : checking %d faces for colour\n", count);
    const int definition = colour_definition();
    // The definition is tested in the loop condition rather than by an early return, so that the
    // list is still deleted below when there is none. NX list items count from 0, unlike the
    // kernel list read in attribute_rgb.
    for (int i = 0; definition != 0 && i < count; ++i) {
        tag_t face = NULL_TAG;
        if (UF_MODL_ask_list_item(faces, i, &face) == 0) colour_face(w, face, definition);
    }
    UF_MODL_delete_list(&faces);
}

} // namespace

// A common colour goes on the body in one call and the kernel attributes are not read.
void colour_open_solid_body(Open_Solid_Write& w, tag_t body)
{
    if (!w.has_colour) {
        colour_faces(w, body);
        return;
    }
    UF_OBJ_set_color(body, w.colour);
    if (nx_write_environment.debug)
        print_debug_message("<DIAGS> : colour %d set on solid entity %d\n", w.colour,
                            static_cast<int>(body));
}
