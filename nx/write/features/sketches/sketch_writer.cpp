// The sketch writer: a ZID sketch placed on its plane, its text sized, its geometry added and its
// status reported. Constraints and dimensions wait for the primitive it profiles (the constraint
// pass), which finds the sketch again by its name; that is why tg_id stays unset here.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "geometry/analysis/entity_extents.h"
#include "nx/write/entities/entity_report.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/features/sketches.h"
#include "nx/write/features/sketches/sketch_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/nx_uf_sket.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The box a sketch starts from: its diagonal sizes the text of a sketch without curves.
constexpr double SKETCH_BOX_START = 100000.0;
// The diagonal of the sketch's box over this is its character size.
constexpr double SKETCH_DIAGONAL_PER_CHAR = 56.0;

bool feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

// The first sub-text height of the first dimension, when the sketch has one.
bool first_text_height(GCO_Data* slots, int count, const GCO_Sketch& sk, double* height)
{
    if (sk.no_of_dim2s < 1 || sk.dim2_ids == nullptr) return false;
    const GCO_Dimension2* d = dimension2_of(slots, count, sk.dim2_ids[0]);
    if (d == nullptr || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr) return false;
    const Gco_char_block2& b = *d->text[0];
    if (b.nstxt < 1 || b.stxt == nullptr || b.stxt[0] == nullptr) return false;
    *height = b.stxt[0]->params.height;
    return true;
}

// Phase 2: the text height of the sketch; NX's own when its preferences cannot be read.
void set_text_height(GCO_Data* slots, int count, int id, const GCO_Sketch& sk, tag_t sketch)
{
    double values[NX_SKET_PREFERENCES] = {};
    if (report_uf_failure("Failure to ask sketch preferences",
                          UF_SKET_ask_preferences(sketch, values)) != 0)
        return;
    double size = 0.0;
    if (!first_text_height(slots, count, sk, &size)) size = sketch_char_size(slots, count, id);
    int switches[NX_SKET_PREFERENCES] = {};
    switches[NX_SKET_PREF_TEXT_HEIGHT] = 1;
    values[NX_SKET_PREF_TEXT_HEIGHT] = size;
    report_uf_failure("Failure to set sketch preferences",
                      UF_SKET_set_preferences(sketch, switches, values));
}

std::string object_name(tag_t tag)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    report_uf_failure("Failure to ask sketch geometry name", UF_OBJ_ask_name(tag, name));
    return name;
}

// Phase 3: the geometry added; an object NX took is renamed by it, one it refused keeps its name.
int add_geometry(GCO_Data* slots, int count, int id, tag_t sketch, const std::string& name)
{
    int found = 0;
    tag_t* tags = nullptr;
    get_sketch_geometry_tags_ug(slots, count, id, &found, &tags);
    std::vector<std::string> before;
    for (int i = 0; i < found; ++i) before.push_back(object_name(tags[i]));
    // Nothing collected is nothing to add, not a failure of NX's.
    const int status = found == 0 ? 0
                                  : report_uf_failure("Failure to add objects to sketch",
                                                      UF_SKET_add_objects(sketch, found, tags));
    int added = 0;
    for (int i = 0; i < found; ++i) {
        const std::string after = object_name(tags[i]);
        const int t = static_cast<int>(tags[i]);
        if (after != before[static_cast<size_t>(i)]) {
            ++added;
            if (feat_diags())
                print_debug_message("SKETCH : Geometry tag %d name %s added to sketch %s as %s \n",
                                    t, before[static_cast<size_t>(i)].c_str(), name.c_str(),
                                    after.c_str());
        } else {
            print_warn_message("WARNING : Geometry tag %d name %s not added to sketch %s \n", t,
                               after.c_str(), name.c_str());
        }
    }
    print_info_message("INFO : %d Geometry entities out of %d successfully added to sketch %s\n",
                       added, found, name.c_str());
    std::free(tags);
    return status;
}

// Phase 4: the sketch solved and its status reported.
int update_and_report(int id, tag_t sketch, const std::string& name)
{
    int status = report_uf_failure("Failure to update sketch", UF_SKET_update_sketch(sketch));
    if (status != 0) {
        report_entity_write_ug(id, sketch, status, "Sketch");
        return status;
    }
    int state = 0, dof = 0;
    status = report_uf_failure("Failure to ask sketch status",
                               UF_SKET_ask_sketch_status(sketch, &state, &dof));
    print_debug_message("SKETCH %s STATUS (1) : %s - %d constraints required\n", name.c_str(),
                        sketch_status_text(state), dof);
    report_entity_write_ug(id, sketch, status, "Sketch");
    return status;
}

// Phase 1: the sketch opened and placed (x axis, y axis, origin); NULL_TAG when it could not be.
int open_sketch(const GCO_Sketch& sk, std::string& name, tag_t* sketch)
{
    char buffer[UF_OBJ_NAME_BUFSIZE] = "";
    name.copy(buffer, sizeof buffer - 1);
    int status = report_uf_failure("Failure to initialise sketch",
                                   UF_SKET_initialize_sketch(buffer, sketch));
    if (status != 0) {
        *sketch = NULL_TAG;
        return status;
    }
    double matrix[SKETCH_PLANE_VALUES] = {};
    for (int i = 0; i < 3; ++i) {
        matrix[i] = sk.cpln[3 + i];
        matrix[3 + i] = sk.cpln[6 + i];
        matrix[6 + i] = sk.cpln[i];
    }
    tag_t objects[2] = {NULL_TAG, NULL_TAG};
    int references[2] = {0, 0};
    status = report_uf_failure("Failure to create sketch",
                               UF_SKET_create_sketch(buffer, UF_SKET_ON_MATRIX, matrix, objects,
                                                     references, NX_SKET_PLANE_AS_MATRIX, sketch));
    return status;
}

} // namespace

tag_t sketch_of_name(const std::string& name)
{
    tag_t found = NULL_TAG;
    const int s = UF_OBJ_cycle_by_name_and_type(UF_ASSEM_ask_work_part(), name.c_str(),
                                                UF_sketch_type, false, &found);
    return s == 0 ? found : NULL_TAG;
}

const char* sketch_status_text(int status)
{
    switch (status) {
    case UF_SKET_not_evaluated: return "Not evaluated";
    case UF_SKET_under_constrained: return "Under constrained";
    case UF_SKET_well_constrained: return "Well constrained";
    case UF_SKET_over_constrained: return "Over constrained";
    case UF_SKET_inconsistent: return "Inconsistently constrained";
    default: return "Unknown";
    }
}

std::string sketch_name_ug(const GCO_Data* slots, int id)
{
    char* tag = dup_tag_attribute(slots, id);
    std::string name = tag != nullptr ? tag : "";
    std::free(tag);
    sanitise_name(name);
    // A TAG of blanks leaves no name NX takes: the gco id names it then, here and in the pass.
    return name.empty() ? "SKETCH_" + std::to_string(id) : name;
}

int wr_sketch_ug(GCO_Data* slots, int count, int id)
{
    GCO_Sketch* sk = sketch_of(slots, count, id);
    if (sk == nullptr) {
        print_error_message("ERROR : gco id %d holds no sketch record\n", id);
        report_entity_write_ug(id, NULL_TAG, -1, "Sketch");
        return -1;
    }
    std::string name = sketch_name_ug(slots, id);
    // A sketch of the name already in the part would be reopened and filled twice.
    if (sketch_of_name(name) != NULL_TAG) {
        print_error_message("ERROR : Sketch name %s already in use - gco id %d not written\n",
                            name.c_str(), id);
        report_entity_write_ug(id, NULL_TAG, -1, "Sketch");
        return -1;
    }
    tag_t wcs = NULL_TAG;
    report_uf_failure("Failure to ask current CSYS", UF_CSYS_ask_wcs(&wcs));
    tag_t sketch = NULL_TAG;
    int status = open_sketch(*sk, name, &sketch);
    if (status == 0) {
        set_text_height(slots, count, id, *sk, sketch);
        add_geometry(slots, count, id, sketch, name);
        status = update_and_report(id, sketch, name);
    } else {
        report_entity_write_ug(id, NULL_TAG, status, "Sketch");
    }
    // Closed on every path once opened, so that no later writer adds to this sketch; a failure
    // already met stays the answer.
    if (sketch != NULL_TAG) {
        const int closed =
            report_uf_failure("Failure to terminate sketch", UF_SKET_terminate_sketch());
        if (status == 0) status = closed;
    }
    const int reset = report_uf_failure("Failure to reset CSYS", UF_CSYS_set_wcs(wcs));
    return status != 0 ? status : reset;
}

double sketch_char_size(GCO_Data* slots, int count, int id)
{
    Box3 box{};
    for (int a = 0; a < 3; ++a) {
        box.min[a] = SKETCH_BOX_START;
        box.max[a] = -SKETCH_BOX_START;
    }
    GCO_Block block{slots, count, count, 0};
    if (sketch_of(slots, count, id) != nullptr) sketch_curve_extents(&block, id, &box);
    if (feat_diags()) {
        print_debug_message("<FEAT> : Sketch min extents : %f, %f, %f\n", box.min[0], box.min[1],
                            box.min[2]);
        print_debug_message("<FEAT> : Sketch max extents : %f, %f, %f\n", box.max[0], box.max[1],
                            box.max[2]);
    }
    const double dx = box.max[0] - box.min[0], dy = box.max[1] - box.min[1],
                 dz = box.max[2] - box.min[2];
    const double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double size = diagonal / SKETCH_DIAGONAL_PER_CHAR;
    if (feat_diags())
        print_debug_message("<FEAT> : Sketch diagonal length %f, implies char size %f\n", diagonal,
                            size);
    return size;
}
