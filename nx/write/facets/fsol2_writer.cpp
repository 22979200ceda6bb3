// Facetted solids of the second form (fsol2): strips and fans by face group.
#include <cstdint>
#include <cstdio>
#include <utility>

#include "gco/attributes/slot_attributes.h"
#include "gco/store/records.h"
#include "nx/write/facets/fsol_facets.h"
#include "nx/write/facets/fsol_writer.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Brings a colour component to the 0 to 1 range that NX takes: 255 becomes 1.0 and 51 becomes 0.2.
constexpr double RGB_SCALE = 255.0;

// The points a facet may name: none when the positions or normals are missing.
int fsol2_point_count(const GCO_Fsol2* fsol2)
{
    return fsol2->points != nullptr && fsol2->normals != nullptr ? fsol2->npts : 0;
}

// The fan as one polygon facet of all its vertices, with the fsol2's normals.
int add_fsol2_fan(const GCO_Fsol2* fsol2, int facet, tag_t model, const int32_t* v, int n)
{
    print_debug_message("INFO : Fan facet %d has %d vertices\n", facet, n);
    // The buffers hold three doubles per vertex for positions and for normals, so vertex k fills
    // elements 3k to 3k + 2; vertex 2 fills 6 to 8. One index v[k] picks both the position and the
    // normal, and the caller must have checked its range.
    Facet_Buffers b(n);
    for (int k = 0; k < n; ++k) {
        copy_point(fsol2->points, v[k], &b.vertices[3 * k]);
        copy_point(fsol2->normals, v[k], &b.normals[3 * k]);
        const double* p = &b.vertices[3 * k];
        const double* q = &b.normals[3 * k];
        print_debug_message("INFO :       facet_verts[%d][] = %f %f %f\n", k, p[0], p[1], p[2]);
        print_debug_message("INFO :        norm_verts[%d][] = %f %f %f\n", k, q[0], q[1], q[2]);
    }
    int facet_id = 0;
    const int status = add_facet_ug(model, b, true, &facet_id);
    if (status != 0) {
        char line[64];
        std::snprintf(line, sizeof line, "Error adding facet (nverts=%d) in Unigraphics\n", n);
        report_facet_failure(line, status);
        return status;
    }
    print_facet_added(facet_id, b);
    return 0;
}

// One facet of a face group: false when the entity must stop (a wrong domain count).
bool add_group_facet(const GCO_Fsol2* fsol2, int f, tag_t model)
{
    const Facet2& facet = fsol2->facets[f];
    // The facet must have exactly one loop, stored as a count followed by that many point indices:
    // {4, 7, 8, 9, 3} is a loop of the four points 7, 8, 9 and 3.
    if (facet.nloops != 1 || facet.loops == nullptr) {
        print_error_message("Error number of domains incorrect -facet %d\n", f);
        run_status.write_status = RUN_STATUS_FAILED;
        return false;
    }
    // Every type other than a fan is treated as a strip. The result of adding a strip or a fan is
    // not passed on, so one that fails does not stop the entity.
    if (facet.facet_type != FSOL2_FAN) {
        add_fsol2_tristrip_facets_ug(fsol2, f, model);
        return true;
    }
    // A negative count is taken as 0, so the index array is never walked with a negative length.
    const int n = facet.loops[0] > 0 ? facet.loops[0] : 0;
    const int32_t* v = facet.loops + 1;
    if (facet_indices_in_range(v, n, fsol2_point_count(fsol2), f))
        add_fsol2_fan(fsol2, f, model, v, n);
    return true;
}

void print_face_colour(const GCO_Fsol2* fsol2, int f)
{
    // The lookup asks NX for the colour and its name and serves only the debug line, so it is
    // skipped when debugging is off.
    if (debug_level <= 0) return;
    int r = 0, g = 0, b = 0, colour = 0;
    char name[NX_COLOR_NAME_MAX + 1] = {};
    fsol2_colour_name_ug(fsol2->facets[f].colour, &r, &g, &b, &colour, name);
    print_debug_message("     : Face colour = RGB (%d %d %d) UG colour ='%s'\n", r, g, b, name);
}

// The facets of face group g in list order; false when the entity must stop.
bool add_face_group(const GCO_Fsol2* fsol2, int g, tag_t model)
{
    const Face_facets* group = fsol2->ffac[g];
    // An empty slot in the group table is passed over and is no reason to stop.
    if (group == nullptr) return true;
    const int n = group->facets != nullptr ? group->nfacets : 0;
    print_debug_message("INFO : Processing face id %d (%d of %d), no of facets = %d\n",
                        group->face_id, g + 1, fsol2->nfaces, n);
    for (int k = 0; k < n; ++k) {
        const int f = group->facets[k];
        // An index outside the facet list marks the run as failed but drops only that facet; the
        // rest of the group is still written. A wrong loop count is treated more severely and ends
        // the whole entity.
        if (f < 0 || f >= fsol2->nfac || fsol2->facets == nullptr) {
            print_error_message("Error facet index %d outside the %d facets -face id %d\n", f,
                                fsol2->nfac, group->face_id);
            run_status.write_status = RUN_STATUS_FAILED;
            continue;
        }
        // The colour reported for the face is that of the first facet in its list.
        if (k == 0) print_face_colour(fsol2, f);
        if (!add_group_facet(fsol2, f, model)) return false;
    }
    return true;
}

} // namespace

int create_fsol2_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    // The tag is cleared before the arguments are checked, so every refusal below leaves it null.
    // It receives the model only after all groups have been added and the model is finished.
    if (tag != nullptr) *tag = NULL_TAG;
    if (slots == nullptr || tag == nullptr || id < 0 || id >= count) return -1;
    const auto* fsol2 = static_cast<const GCO_Fsol2*>(slots[id].entity);
    if (fsol2 == nullptr) return -1;
    // Facets are reached only through the face groups, so an entity without groups is refused
    // before any model is created.
    if (fsol2->nfaces <= 0 || fsol2->ffac == nullptr) {
        print_error_message("ERROR : fsol2 with no face grouping not yet done\n");
        return -1;
    }
    const tag_t model = create_facet_model_ug();
    if (model == NULL_TAG) return -1;
    for (int g = 0; g < fsol2->nfaces; ++g)
        if (!add_face_group(fsol2, g, model)) return -1;
    // Finishing comes after the last group, since facets are added to the model up to that point.
    finish_facet_model_ug(model);
    *tag = model;
    return 0;
}

int add_fsol2_tristrip_facets_ug(const GCO_Fsol2* fsol2, int facet, tag_t model)
{
    const Facet2& fc = fsol2->facets[facet];
    // Missing loops or a count of 0 or less give an empty strip with a null index pointer, so the
    // count is never read from a null array.
    const int n = fc.loops != nullptr && fc.loops[0] > 0 ? fc.loops[0] : 0;
    const int32_t* v = n > 0 ? fc.loops + 1 : nullptr;
    print_strip_indices("INFO : Tristrip facet %d (colour %d) has %d vertices\n", facet, fc.colour,
                        true, v, n);
    // The range check has to come before the two calls below, which use the indices to look up
    // points and normals.
    if (!facet_indices_in_range(v, n, fsol2_point_count(fsol2), facet)) return -1;
    make_vertex_points(fsol2->points, v, n, "%d");
    return add_strip_triangles({fsol2->points, fsol2->normals, 0}, facet, v, n, model,
                               Cgr_Kind::strip);
}

int fsol2_colour_name_ug(int packed, int* red, int* green, int* blue, int* nx_colour, char* name)
{
    // The three components are handed back before NX is asked anything, so the caller has them
    // even when the colour lookup fails.
    int32_t rgb[3];
    unpack_rgb(packed, rgb);
    *red = rgb[0];
    *green = rgb[1];
    *blue = rgb[2];
    const double values[3] = {rgb[0] / RGB_SCALE, rgb[1] / RGB_SCALE, rgb[2] / RGB_SCALE};
    // NX returns the number of the nearest colour in its table, which may differ from the
    // requested RGB. The name fetched next belongs to that nearest colour.
    int status = UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, values, NX_COLOR_MATCH_RGB_DISTANCE,
                                           nx_colour);
    if (status != 0) return status;
    char* text = nullptr;
    status = UF_DISP_ask_color(*nx_colour, NX_COLOR_MODEL_RGB, &text, nullptr);
    // The name is cut to NX_COLOR_NAME_MAX characters plus the terminator, so the caller's buffer
    // must have room for that many. It is copied before the NX-allocated text is freed, and a null
    // name skips the copy.
    if (status == 0 && name != nullptr)
        std::snprintf(name, NX_COLOR_NAME_MAX + 1, "%s", text != nullptr ? text : "");
    UF_free(text);
    return status;
}
