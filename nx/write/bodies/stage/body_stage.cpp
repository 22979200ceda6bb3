#include "nx/write/bodies/body_stage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gco/attributes/transform_settings.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/bodies/face_tracking.h"
#include "nx/write/bodies/mass_properties.h"
#include "nx/write/bodies/stage/body_classify.h"
#include "nx/write/bodies/surface_check.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A model in inches: its unit factor within this of 25.4 mm.
constexpr double INCH_MM = 25.4;
constexpr double INCH_DENSITY_TOLERANCE = 0.001;
// The density of a metric model goes to NX a thousand times larger.
constexpr double METRIC_DENSITY_SCALE = 1000.0;
constexpr const char* HE_ID_TITLE = "KWL/HE_ID";

bool body_alive(tag_t body)
{
    return UF_OBJ_ask_status(body) == UF_OBJ_ALIVE;
}

// Superfluous bodies of a B-rep that came back as several, deleted.
void delete_superfluous(const Imported_Solid& s)
{
    if (s.type != GCO_BREP || s.body_count < 2 || nx_write_settings.keep_all_bodies) return;
    Imported_Body* records = nullptr;
    if (classify_imported_bodies(s.body_count, s.bodies, &records) != 0) return;
    delete_superfluous_bodies(records, s.body_count);
    std::free(records);
}

// Tracking, surface check and system attributes of every body still there.
void track_bodies(const Imported_Solid& s)
{
    if (!s.tracking || (s.type != GCO_BREP && s.type != GCO_OPEN_SOLID)) return;
    int definition = 0;
    if (find_attribute_type_ps(HE_ID_TITLE, &definition) != 0 || s.body_count < 1) return;
    for (int i = 0; i < s.body_count; ++i) {
        tag_t body = NULL_TAG;
        if (UF_MODL_ask_list_item(s.bodies, i, &body) != 0) continue;
        if (!nx_write_settings.keep_all_bodies && !body_alive(body)) continue;
        track_body_faces_edges_ug(body, definition, s.id, s.slots, s.lowest, s.highest);
        if (surf_check) check_body_surfaces_ug(body, s.slots, s.id, s.count);
        add_system_attributes_ug(body, s.id, s.slots, s.lowest, s.highest);
    }
}

// What every body of the solid gets: the density in NX's units, worked out once.
struct Body_Finish {
    double density = 0;
    int density_units = 0;
    tag_t* solids = nullptr; // the mass-property array, when mass properties are on
    int solid_count = 0;
};

void settle_density(const Imported_Solid& s, Body_Finish* f)
{
    if (!s.has_density) return;
    const bool inches = std::fabs(units_factor - INCH_MM) <= INCH_DENSITY_TOLERANCE;
    f->density_units = inches ? NX_DENSITY_UNITS_INCH : NX_DENSITY_UNITS_METRE;
    f->density = inches ? s.density : s.density * METRIC_DENSITY_SCALE;
}

// The mass-property array; without memory, mass properties are off for the rest of the run.
void allocate_solids(const Imported_Solid& s, Body_Finish* f)
{
    if (mprops <= 0 || s.body_count < 1) return;
    f->solids = static_cast<tag_t*>(gco_malloc(sizeof(tag_t) * static_cast<size_t>(s.body_count)));
    if (f->solids != nullptr) return;
    print_warn_message("Insufficient space for ValProps Processing\n");
    memory_shortage_flag = 1;
    mprops = 0;
}

// BASE for the first body, BASE#i for the others, the base cut so that the whole fits.
std::string body_name(const std::string& base, int index)
{
    char suffix[16] = "";
    if (index > 0) std::snprintf(suffix, sizeof suffix, "#%d", index);
    const size_t room = static_cast<size_t>(NX_OBJ_NAME_MAX) - std::string(suffix).size();
    return base.substr(0, room) + suffix;
}

void name_body(const Imported_Solid& s, tag_t body, int index)
{
    if (!s.has_name) {
        set_ent_name_ug(body);
        return;
    }
    const std::string name = body_name(s.name_base, index);
    if (name.empty() || UF_OBJ_set_name(body, name.c_str()) != 0) set_ent_name_ug(body);
}

void log_body(tag_t body, int index, int type)
{
    char name[NX_OBJECT_NAME_BUFFER];
    int length = 0;
    ask_ent_name_ug(body, name, &length);
    UF_OBJ_disp_props_t props;
    UF_OBJ_ask_display_properties(body, &props);
    print_write_message("INFO : Body %d : Tag %d : Type %s BODY : Ident %s : Colour %d\n",
                        index + 1, static_cast<int>(body),
                        type == NX_BODY_TYPE_SOLID ? "SOLID" : "SHEET", name, props.color);
}

// Healing, colour, density, name and the log line of one live body. 0, or the status of the
// failed body-type question after its line.
int finish_body(const Imported_Solid& s, Body_Finish* f, tag_t body, int index)
{
    if (nocheck != 0 && nx_write_settings.heal_nx != 0)
        heal_imported_body_ug(body, nx_write_settings.heal_nx_tolerance / units_factor);
    // A body left without its solid's colour is a body written short: the run is no success.
    if (s.has_colour &&
        report_uf_failure("UF_OBJ_set_color", UF_OBJ_set_color(body, s.colour)) != 0)
        run_status.write_status = RUN_STATUS_FAILED;
    if (s.has_density) {
        int status = 0;
        uf6548(&body, &f->density, &f->density_units, &status);
        report_uf_failure("uf6548", status);
    }
    name_body(s, body, index);
    int type = 0;
    const int rc = UF_MODL_ask_body_type(body, &type);
    if (rc != 0) {
        print_error_message("ERROR : in getting body type in %s solid for NX\n", s.kind_word);
        return rc;
    }
    log_body(body, index, type);
    if (f->solids != nullptr && type == NX_BODY_TYPE_SOLID) f->solids[f->solid_count++] = body;
    return 0;
}

int finish_bodies(const Imported_Solid& s, Body_Finish* f, tag_t* first_body)
{
    print_info_message("INFO : The following bodies have been imported to NX:-\n");
    for (int i = 0; i < s.body_count; ++i) {
        tag_t body = NULL_TAG;
        const int rc = UF_MODL_ask_list_item(s.bodies, i, &body);
        if (rc != 0) {
            print_error_message("ERROR : in Printing bodies in %s solid for NX\n", s.kind_word);
            return rc;
        }
        if (!body_alive(body)) continue;
        if (first_body != nullptr && *first_body == NULL_TAG) *first_body = body;
        if (const int failed = finish_body(s, f, body, i); failed != 0) return failed;
    }
    return 0;
}

} // namespace

int process_imported_bodies(Imported_Solid& solid, tag_t* first_body)
{
    if (first_body != nullptr) *first_body = NULL_TAG;
    if (solid.kind_word == nullptr) solid.kind_word = "";
    delete_superfluous(solid);
    track_bodies(solid);
    Body_Finish finish;
    settle_density(solid, &finish);
    allocate_solids(solid, &finish);
    int rc = finish_bodies(solid, &finish, first_body);
    if (rc == 0 && mprops > 0 && finish.solid_count > 0) {
        double deviation[5] = {0, 0, 0, 0, 0}, centroid = 0;
        check_mass_props_ug(solid.slots, solid.count, solid.id, finish.solid_count, finish.solids,
                            deviation, &centroid);
    }
    std::free(finish.solids);
    if (solid.bodies != nullptr) UF_MODL_delete_list(&solid.bodies);
    return rc;
}
