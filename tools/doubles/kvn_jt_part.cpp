/*
 * Turns the live solids of a neutral model into facet models of one new NX part and saves that
 * part under the JT file's name. For each solid a Facet_Sink carries the target model and scale
 * down to add_polygon, where B-rep faces and ready-made facets meet, and brings back the facet
 * count and a flag for lost data. Lost facets only mark the solid as short and the work goes on,
 * while a failing status from creating or closing a model ends the whole run unsaved.
 */
#include "tools/doubles/kvn_jt_part.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/ogl_fsurf.h"
#include "nx/write/facets/fsol_writer.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A model in inches (25.4 millimetres a unit) goes into an inch part as it is; any other is
// scaled to millimetres for a millimetre part.
constexpr double INCH_UNITS = 25.4, INCH_UNITS_MARGIN = 0.001;
// The name the part has before it is saved as the JT file (never written itself).
constexpr const char* UNSAVED_SUFFIX = ".kvn_jt_new";

// The margin takes 25.4005 as inches but not 25.402. Part units and point scale both depend on
// this answer and have to agree.
bool inch_model()
{
    return std::fabs(units_factor - INCH_UNITS) <= INCH_UNITS_MARGIN;
}

// One sink serves one solid, and short_of_data is never lowered again, so a single lost polygon
// marks the whole solid.
struct Facet_Sink {
    tag_t model = NULL_TAG;
    double scale = 1.0;
    int added = 0;
    bool short_of_data = false;
};

// One polygon of count points (indices into points, 3 doubles each) into the model.
void add_polygon(Facet_Sink* sink, const double* points, int npts, const int32_t* indices,
                 int count)
{
    if (count < NX_FACET_VERTICES_MIN) {
        sink->short_of_data = true;
        return;
    }
    std::vector<double> v(3 * static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        // One index out of range drops the whole polygon, since nothing is sent to the model until
        // every vertex is copied.
        if (indices[k] < 0 || indices[k] >= npts) {
            sink->short_of_data = true;
            return;
        }
        // Index 2 reads points[6] to points[8]; with a scale of 1000 a coordinate of 0.5 becomes
        // 500.
        for (int c = 0; c < 3; ++c) v[3 * k + c] = points[3 * indices[k] + c] * sink->scale;
    }
    int id = 0;
    const int status = UF_FACET_add_facet_to_model(
        sink->model, count, reinterpret_cast<const double(*)[3]>(v.data()), nullptr, nullptr, &id);
    if (status != 0)
        sink->short_of_data = true;
    else
        ++sink->added;
}

// A facet of holes has only its outer loop added: the sink is short of the rest.
void add_face_facets(GCO_Block* block, int face_id, Facet_Sink* sink)
{
    OGL_Fsurf f{};
    clear_ogl_fsurf(&f);
    // A failing status does not end the face: whatever facets f holds are still added.
    if (create_face_ogl_facets(block, face_id, &f) != 0) sink->short_of_data = true;
    for (int i = 0; i < f.nfacets; ++i) {
        const OGL_Facet& facet = f.facets[i];
        if (facet.nloops < 1 || facet.loops == nullptr) continue;
        if (facet.nloops > 1) sink->short_of_data = true;
        // loops[0] is the outer loop's point count and its indices follow, so 3, 7, 8, 9 is a
        // triangle over points 7, 8 and 9.
        add_polygon(sink, f.points, f.npts, facet.loops + 1, facet.loops[0]);
    }
    free_ogl_fsurf(&f);
}

void add_brep_facets(GCO_Block* block, int id, Facet_Sink* sink)
{
    const auto* brep = static_cast<const GCO_Brep*>(block->gco_data[id].entity);
    std::vector<int> faces;
    // faceid runs on through all shells, so at is not reset: with nfaces of 6 and 2, the second
    // shell reads entries 6 and 7.
    int at = 0;
    for (int s = 0; s < brep->nshells; ++s)
        for (int k = 0; k < brep->nfaces[s]; ++k) faces.push_back(brep->faceid[at++]);
    for (int face : faces) add_face_facets(block, face, sink);
}

// A CGR fsol holds strips and fans over positions and normals, not polygons.
bool is_cgr_fsol(GCO_Block* block, int id)
{
    char* text = get_text_attribute(block->gco_data, id, FSOL_CGR_ATTR_CODE);
    const bool cgr = text != nullptr && std::strcmp(text, FSOL_CGR_ATTR_VALUE) == 0;
    gco_free(text);
    return cgr;
}

void add_fsol_facets(const GCO_Fsol* fsol, Facet_Sink* sink)
{
    for (int i = 0; i < fsol->nfac; ++i) {
        const Fsol_Facet& facet = fsol->facets[i];
        // Unlike a face's facet, one with holes is left out entirely here, outer loop included.
        if (facet.nloops != 1 || facet.loops == nullptr) {
            sink->short_of_data = true;
            continue;
        }
        add_polygon(sink, fsol->points, fsol->npts, facet.loops + 1, facet.loops[0]);
    }
}

// The solid's facet model; 0 or the stand-in's status.
int add_solid_model(tag_t part, GCO_Block* block, int id, Kvn_Jt_Result* result)
{
    Facet_Sink sink;
    sink.scale = inch_model() ? 1.0 : units_factor;
    if (const int status = UF_FACET_create_model(part, &sink.model); status != 0) return status;
    if (block->gco_data[id].header->entity_type != GCO_FSOL)
        add_brep_facets(block, id, &sink);
    else if (is_cgr_fsol(block, id))
        sink.short_of_data = true;
    else
        add_fsol_facets(static_cast<const GCO_Fsol*>(block->gco_data[id].entity), &sink);
    if (const int status = UF_FACET_model_edits_done(sink.model); status != 0) return status;
    ++result->models;
    result->facets += sink.added;
    // A solid that yields no facets is short even if no step reported a loss.
    if (sink.short_of_data || sink.added == 0) {
        ++result->solids_short;
        print_error_message("ERROR : solid %d tessellated in part only (%d facets)\n", id,
                            sink.added);
    }
    return 0;
}

bool tessellated_solid(const GCO_Block& block, int id)
{
    const GCO_Data& slot = block.gco_data[id];
    if (slot.header == nullptr || slot.entity == nullptr || slot.he_id < 0) return false;
    const int type = slot.header->entity_type;
    return type == GCO_BREP || type == GCO_OPEN_SOLID || type == GCO_FSOL;
}

} // namespace

int write_kvn_jt_part(GCO_Block* model, const std::string& jt_file, Kvn_Jt_Result* result)
{
    tag_t part = NULL_TAG;
    // The part keeps this temporary name until the last line, so an early return leaves nothing
    // saved as jt_file.
    const std::string unsaved = jt_file + UNSAVED_SUFFIX;
    const int units = inch_model() ? UF_PART_ENGLISH : UF_PART_METRIC;
    if (const int status = UF_PART_new(unsaved.c_str(), units, &part); status != 0) return status;
    for (int id = 0; id < model->num_ents; ++id) {
        if (!tessellated_solid(*model, id)) continue;
        if (const int status = add_solid_model(part, model, id, result); status != 0) return status;
    }
    return UF_PART_save_as(jt_file.c_str());
}
