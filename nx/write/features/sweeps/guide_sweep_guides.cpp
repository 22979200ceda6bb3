// The sweep along a guide's NX inputs: the guide curves and their string, the sweep direction
// and its datum axis, the offset texts, and the section curves of each pass.
#include <cstdlib>

#include "gco/attributes/named_attributes.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "maths/vecmath.h"
#include "nx/write/entities/curve_entity.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/profile_sketch.h"
#include "nx/write/features/sweeps/guide_sweep_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

namespace {

// The NX tag a ZID slot already has when it is 1 or more.
constexpr int FIRST_NX_TAG = 1;

// The guide named by its TAG attribute, or "ENT<tag>" when it has none that NX takes.
void name_guide(const GCO_Data* slots, int id, tag_t tag)
{
    char* name = dup_tag_attribute(slots, id);
    bool named = false;
    if (name != nullptr) {
        sanitise_name(name);
        named = name[0] != '\0' && UF_OBJ_set_name(tag, name) == 0;
    }
    std::free(name);
    if (!named) set_ent_name_ug(tag);
}

tag_t guide_tag(const Guide_Sweep& s, int id)
{
    if (id < 0 || id >= *s.entity_count) return NULL_TAG;
    if (s.slots[id].tg_id >= FIRST_NX_TAG) return static_cast<tag_t>(s.slots[id].tg_id);
    tag_t tag = NULL_TAG;
    // A guide NX refuses is left to the sweep calls, which report what they make of it.
    if (wr_curve_entity_ug(s.slots[id], &tag) != 0 || tag == NULL_TAG) return NULL_TAG;
    name_guide(s.slots, id, tag);
    return tag;
}

void choose_direction(Guide_Sweep& s)
{
    if (!s.has_plane) return;
    const int id = s.record->ref_plane_id;
    const GCO_Data* slot = id < *s.entity_count ? &s.slots[id] : nullptr;
    if (slot == nullptr || slot->header == nullptr || slot->header->entity_type != GCO_PLANE ||
        slot->entity == nullptr) {
        print_error_message("ERROR : Unrecognised reference type for Sweep Feature\n");
        return;
    }
    const auto* plane = static_cast<const GCO_Plane*>(slot->entity);
    Vec3 n{};
    vec_cross(plane->uvec, plane->vvec, &n);
    if (vec_normalise(&n) != 0) {
        print_error_message("ERROR : Degenerate reference plane for Sweep Feature\n");
        return;
    }
    s.direction[0] = n.x;
    s.direction[1] = n.y;
    s.direction[2] = n.z;
}

// The axis along the sweep direction: a mark in the part that nothing refers to.
void make_direction_axis(const Guide_Sweep& s)
{
    double to[3];
    for (int i = 0; i < 3; ++i) to[i] = s.start_point[i] + s.direction[i];
    tag_t axis = NULL_TAG;
    if (report_uf_failure("Failure creating Datum axis for Free Form Swept feature",
                          UF_MODL_create_fixed_daxis(s.start_point, to, &axis)) != 0)
        fail_guide_sweep_write();
}

// The contour plane as origin, x axis, y axis.
void contour_plane(const Guide_Sweep& s, double plane[9])
{
    const Plane_Frame& p = s.record->contour->plane;
    const Vec3 rows[3] = {p.origin, p.x_axis, p.y_axis};
    for (int r = 0; r < 3; ++r) {
        plane[3 * r] = rows[r].x;
        plane[3 * r + 1] = rows[r].y;
        plane[3 * r + 2] = rows[r].z;
    }
}

// Every solid's section tags written afresh on the contour plane; the tags NX made, in order.
int write_contour(Guide_Sweep& s, std::vector<tag_t>* made)
{
    double plane[9];
    contour_plane(s, plane);
    for (Guide_Sweep_Solid& solid : s.solids) {
        tag_t* tags = s.section_tags.data() + solid.start;
        for (int c = 0; c < solid.curves; ++c) tags[c] = NULL_TAG;
        // Each solid on its own, so that a curve NX leaves out shortens that solid alone.
        int created = 0;
        if (create_contour_curves_ug(solid.curves, s.curve_ids.data() + solid.start, s.slots, plane,
                                     &created, tags) != 0)
            return -1;
        solid.sections = created;
        made->insert(made->end(), tags, tags + created);
    }
    return 0;
}

} // namespace

int make_guide_string(Guide_Sweep& s)
{
    const int n = s.record->num_guides;
    for (int g = 0; g < n; ++g) {
        s.guide_tags.push_back(guide_tag(s, s.record->guide_ids[g]));
        if (s.diags)
            print_debug_message("<FEAT> : Guide curve %d - tag id %d\n", g,
                                static_cast<int>(s.guide_tags.back()));
    }
    UF_MODL_init_string_list(&s.spine);
    int status =
        report_uf_failure("Failure to create guide string", UF_MODL_init_string_list(&s.guide));
    if (status == 0)
        status = report_uf_failure("Failure to create guide string",
                                   UF_MODL_create_string_list(1, n, &s.guide));
    if (status != 0) return status;
    s.guide_made = true;
    s.guide.string[0] = n;
    s.guide.dir[0] = NX_STRING_DIR_FORWARD;
    for (int g = 0; g < n; ++g) s.guide.id[g] = s.guide_tags[g];
    return 0;
}

int prepare_sweep_parameters(Guide_Sweep& s)
{
    choose_direction(s);
    make_direction_axis(s);
    const GCO_Pswgd& r = *s.record;
    s.offsets[0] = make_expression_string_ug(r.offset1_exp, r.offset1);
    s.offsets[1] = make_expression_string_ug(r.offset2_exp, r.offset2);
    if (s.offsets[0] != nullptr && s.offsets[1] != nullptr) return 0;
    print_error_message("ERROR : no memory for the offsets of the sweep primitive\n");
    return -1;
}

void collect_section_tags(Guide_Sweep& s)
{
    s.section_tags.assign(s.curve_ids.size(), NULL_TAG);
    for (size_t i = 0; i < s.curve_ids.size(); ++i) {
        const int tg = s.slots[s.curve_ids[i]].tg_id;
        if (tg >= FIRST_NX_TAG)
            s.section_tags[i] = static_cast<tag_t>(tg);
        else
            s.incomplete = true;
    }
    for (Guide_Sweep_Solid& solid : s.solids) solid.sections = solid.curves;
}

int write_section_curves(Guide_Sweep& s, int pass)
{
    if (pass == 0 && !s.incomplete) return 0;
    std::vector<tag_t> made;
    if (write_contour(s, &made) != 0) {
        print_error_message("ERROR : creating contour for Sweep Solid\n");
        fail_guide_sweep_write();
        return -1;
    }
    if (pass != 0) return 0;
    double plane[9];
    contour_plane(s, plane);
    if (create_profile_sketch_ug(made.data(), static_cast<int>(made.size()), plane, &s.sketch) !=
        0) {
        print_error_message("Error creating sketch from curves - using curves\n");
        s.sketch = NULL_TAG;
    }
    return 0;
}
