// Bodies read as faces: every face extracted as a sheet body of its own and read back with the
// face's colour.
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/bodies/ps_bodies_internal.h"
#include "nx/read/display_props.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_brep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The outcome of one face: 0 read, -1 failed.
int read_face_as_sheet(tag_t body, tag_t face, int layer, GCO_Data* slots, int capacity, int* count,
                       int* merge_status, const Ps_Read_Settings& s)
{
    tag_t sheet = NULL_TAG;
    const int status = UF_MODL_extract_face(face, NX_EXTRACT_FACE_SHEET, &sheet);
    int type = 0, subtype = 0, face_layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
    // The colour is asked of the face, not of the new sheet, and is handed to the sheet's reading
    // below. The face's own layer goes unused: the layer passed on is the caller's.
    ask_object_display_props_ug(face, &type, &subtype, &face_layer, &take_it, &colour, &font,
                                &width);
    if (s.kwl_debug)
        print_read_message("face body_tag (%d), col = %d, ptype = %d, stype = %d\n",
                           static_cast<int>(sheet), colour, type, subtype);
    // A zero status is not enough by itself; without a sheet tag there is nothing to read.
    if (status != 0 || sheet == NULL_TAG) {
        print_error_message("Error in creating solid surface for face %d\n",
                            static_cast<int>(face));
        // Keeps the failure on record for the run, since a later face's success replaces the value
        // returned here.
        run_status.read_status = 1;
        return -1;
    }
    print_read_message("Solid %d face %d surface id %d\n", static_cast<int>(body),
                       static_cast<int>(face), static_cast<int>(sheet));
    // Any nonzero result becomes -1 for the caller; the original number appears only in the error
    // line.
    const int result = RD_ps_solid_UG(sheet, layer, slots, capacity, count, merge_status, colour);
    if (result != 0) {
        print_error_message("Error %d reading Solid %d face %d surface id %d\n", result,
                            static_cast<int>(body), static_cast<int>(face),
                            static_cast<int>(sheet));
        run_status.read_status = 1;
        return -1;
    }
    return 0;
}

} // namespace

int read_solid_faces_ug(tag_t object, int layer, GCO_Data* slots, int capacity, int* count,
                        int* merge_status)
{
    int status = -1, answer = 0;
    const int query = NX_LIVE_BODY_QUERY;
    uf6542(&object, &query, &status, &answer);
    // Both the request's status and its answer must match. Otherwise the object is turned down
    // before any sheet is extracted.
    if (status != NX_LIVE_BODY_STATUS || answer != NX_LIVE_BODY_YES) return ENTITY_NOT_QUALIFIED;
    return extract_solid_faces_ug(object, layer, slots, capacity, count, merge_status);
}

int extract_solid_faces_ug(tag_t body, int layer, GCO_Data* slots, int capacity, int* count,
                           int* merge_status)
{
    // Taken once, so the debug setting is the same for every face of the body.
    const Ps_Read_Settings s = take_ps_read_settings();
    uf_list_p_t faces = nullptr;
    if (const int status = UF_MODL_ask_body_faces(body, &faces); status != 0) {
        print_error_message("Error %d getting faces for UG body (tag %d)\n", status,
                            static_cast<int>(body));
        return -1;
    }
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    // Remains the result when the list holds no faces.
    int result = ENTITY_NOT_QUALIFIED;
    for (int i = 0; i < n; ++i) {
        tag_t face = NULL_TAG;
        if (const int status = UF_MODL_ask_list_item(faces, i, &face); status != 0) {
            print_error_message("Error %d processing face list entities for UG body (tag %d)\n",
                                status, static_cast<int>(body));
            run_status.read_status = 1;
            result = -1;
            continue;
        }
        // Each face overwrites the result, so the return value is the last face's outcome. With
        // three faces of which only the second fails, the call returns 0 while
        // run_status.read_status is 1.
        result = read_face_as_sheet(body, face, layer, slots, capacity, count, merge_status, s);
    }
    // A failing face does not leave the loop early, so the list is freed here whatever the
    // outcomes were.
    UF_MODL_delete_list(&faces);
    return result;
}
