/*
 * Turns one stored entity into elements of the output model and gives back an element number and a
 * status. Most writers go through write_framed, which makes the layer current, runs an encoder and
 * then hides the result; texts, dittos, groups, csts, axes and true conics follow sequences of
 * their own. Names for dittos and axes reach the encoders through global pending fields, set just
 * before the encoder call and cleared right after it. The conic writer also changes the pending
 * view trims, so these have to be built before it runs.
 */
#include "catia4/write/elements/entities/entity_writers.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "catia4/write/elements/simple/axis_elements.h"
#include "catia4/write/elements/wireframe/conic_elements.h"
#include "catia4/write/elements/simple/cst_elements.h"
#include "catia4/write/elements/entities/ditto_elements.h"
#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/elements/wireframe/pcurve_elements.h"
#include "catia4/write/elements/simple/plane_elements.h"
#include "catia4/write/elements/wireframe/point_line_elements.h"
#include "catia4/write/elements/surfaces/psurface_elements.h"
#include "catia4/write/elements/wireframe/string_elements.h"
#include "catia4/write/elements/surfaces/swept_surfaces.h"
#include "catia4/write/elements/simple/text_elements.h"
#include "catia4/write/elements/entities/view_visibility.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "geometry/curves/curve_length.h"
#include "geometry/curves/record_conversions.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr char INVISIBLE = 'n';
constexpr int DEBUG_STRINGS = 4;
constexpr int DEBUG_VIEWS = 20;
constexpr int CONIC_PCURVE_SAMPLES = 11;
constexpr double SMALLEST_CONIC = 1e-5;
constexpr int CONIC_FAILED = 1;
constexpr size_t DITTO_NAME_MAX = 70;
constexpr int TAG_BYTES = 4096;

// Callers treat a failure differently: write_framed and the text writer ignore it, the cst writer
// warns, and the axis writer returns it.
int set_entity_layer(const GCO_Data* slot)
{
    int status = CATIA_OK;
    set_layer_catia(slot->header->layer_number, &status);
    return status;
}

bool invisible(const GCO_Data* slot)
{
    return slot->header->visible == INVISIBLE;
}

// Hides the element of an invisible entity; the failure's code, or 0.
int hide_if_invisible(const GCO_Data* slot, int32_t element, const char* warning)
{
    if (!invisible(slot)) return CATIA_OK;
    int status = CATIA_OK;
    // The element exists by now, so a failure here leaves the caller with a valid element number
    // and a non-zero status.
    put_show_flag_catia(element, 0, &status);
    if (status != CATIA_OK) print_warn_message("%s", warning);
    return status;
}

// The common frame: layer, encoder, hidden when invisible.
template <class Encode>
int write_framed(GCO_Data* slot, int32_t* element, const char* warning, Encode encode)
{
    // The layer is a current setting and not a property passed to the encoder, so it has to be set
    // before the element is made.
    set_entity_layer(slot);
    int status = encode(element);
    // Hiding needs the number of a finished element, so a failed encoding skips it and keeps its
    // own status.
    if (status == CATIA_OK) status = hide_if_invisible(slot, *element, warning);
    return status;
}

void set_pending_ditto_name(GCO_Block* block, int gco_id)
{
    char tag[TAG_BYTES];
    // Cleared before the lookup, so that an entity without a TAG cannot take over the name of an
    // earlier ditto.
    catia_pending_ditto_name.clear();
    if (get_tag_attribute(block->gco_data, gco_id, tag, sizeof tag) != 0) return;
    catia_pending_ditto_name = tag;
    // The cut counts bytes: a tag of 75 keeps its first 70.
    if (catia_pending_ditto_name.size() > DITTO_NAME_MAX)
        catia_pending_ditto_name.resize(DITTO_NAME_MAX);
}

} // namespace

int wr_point_entity_catia(GCO_Data* slot, int32_t* element)
{
    return write_framed(slot, element, "Warning failed to noshow point\n", [&](int32_t* e) {
        const auto* p = static_cast<const GCO_Point*>(slot->entity);
        const double xyz[3] = {p->x, p->y, p->z};
        return wr_point_element_catia(xyz, e);
    });
}

int wr_string_entity_catia(GCO_Data* slot, int32_t* element)
{
    const int layer = slot->header->layer_number;
    const int status =
        write_framed(slot, element, "Warning failed to noshow string\n", [&](int32_t* e) {
            // The encoder fills two numbers and only the first is handed on. Both start at 0, so
            // an encoder that sets neither yields element 0. The other writers with a pair do the
            // same.
            int32_t pair[2] = {0, 0};
            const int s = wr_string_lines_catia(catia_write_settings.nurbs_output,
                                                static_cast<const GCO_String*>(slot->entity), pair);
            *e = pair[0];
            return s;
        });
    // The level must equal 4 exactly; a higher debug level does not print these lines.
    if (debug_level == DEBUG_STRINGS) {
        print_debug_message("DEBUG string layer %d\n", layer);
        print_debug_message("DEBUG string show %d\n", invisible(slot) ? 0 : 1);
        print_debug_message("DEBUG string entity %d\n", *element);
    }
    return status;
}

int wr_text_entity_catia(GCO_Block* block, int gco_id, int32_t* element)
{
    GCO_Data* slot = &block->gco_data[gco_id];
    set_entity_layer(slot);
    int count = 0;
    std::vector<int32_t> elements;
    const int status = wr_txt_catia(0, slot, &count, &elements);
    // Numbers of 0 or below stand for no element and are dropped, so that the loop below colours,
    // hides and maps real elements only.
    std::vector<int32_t> written;
    for (int32_t e : elements)
        if (e > 0) written.push_back(e);
    // An element of -1 can come with CATIA_OK: the encoder succeeded but produced no element.
    if (status != CATIA_OK || written.empty()) {
        *element = -1;
        return status;
    }
    int last = CATIA_OK;
    for (size_t i = 0; i < written.size(); ++i) {
        // Colour comes first, and an element whose colour fails is not hidden.
        last = attach_colour_catia(block, gco_id, written[i]);
        if (last == CATIA_OK)
            last = hide_if_invisible(slot, written[i], "Warning failed to noshow text\n");
        // With elements 11, 12 and 13, this maps 11 and 12, while 13 goes out through *element for
        // the dispatch to map.
        if (i + 1 < written.size()) slot->tg_id = map_catia_tgid(gco_id, written[i]);
    }
    *element = written.back();
    return last;
}

int wr_conic_entity_catia(GCO_Data* slot, int32_t* element)
{
    auto* conic = static_cast<GCO_Conic*>(slot->entity);
    const double M = catia_output_model.model_dimension;
    *element = 0;
    // One coordinate beyond the model dimension on either side is enough; a coordinate exactly on
    // the limit still counts as inside.
    if (std::fabs(conic->vertex.x) > M || std::fabs(conic->vertex.y) > M ||
        std::fabs(conic->vertex.z) > M) {
        print_warn_message("Warn: Found conic on invalid plane converting to pcurve\n");
        GCO_Pcurve* pcurve = nullptr;
        if (conic_to_pcurve(conic, CONIC_PCURVE_SAMPLES, &pcurve) != 0 || pcurve == nullptr) {
            print_error_message("Error failed to convert conic to pcurve\n");
            return CONIC_FAILED;
        }
        if (debug_level == DEBUG_VIEWS) {
            print_conic(conic);
            print_pcurve(pcurve);
        }
        // The pending trims are still in the conic's own parameters. They are moved to those of
        // the pcurve before encoding, since the element that gets written is the pcurve.
        adjust_view_trims_to_pcurve_catia(conic, pcurve);
        const int status =
            write_framed(slot, element, "Warning failed to noshow curve\n", [&](int32_t* e) {
                int32_t pair[2] = {0, 0};
                const int s = wr_pcurve_element_catia(pcurve, false, pair);
                *e = pair[0];
                return s;
            });
        // The converted pcurve belongs to this function and is freed whether or not the encoding
        // worked.
        free_pcurve(&pcurve);
        return status;
    }
    // A letter of no conic kind writes nothing (its length is not known either).
    if (conic->type != 'a' && conic->type != 'e' && conic->type != 'h' && conic->type != 'p')
        return CATIA_OK;
    // Starts at 0, so a length that is left unset ends in the too-short branch.
    double length = 0.0;
    get_conic_length(conic, &length);
    // The limit grows with the model: at a model dimension of 10000, a conic shorter than 0.1 is
    // refused.
    if (length < SMALLEST_CONIC * M) {
        const char* name = conic->type == 'a'   ? "Arc"
                           : conic->type == 'e' ? "Ellipse"
                           : conic->type == 'h' ? "Hyperbola"
                                                : "Parabola";
        print_warn_message("Warning - ");
        print_warn_message("%s", name);
        print_warn_message(" length too small - %f\n", length);
        // No element will carry the trims built for this conic, so they are dropped here and
        // cannot reach a later one.
        catia_pending_views.trim.clear();
        return CATIA_ELEMENT_TOO_SHORT;
    }
    // The encoders of true conics take the whole slot, header included, and are called without
    // write_framed.
    int32_t pair[2] = {0, 0};
    int status = CATIA_OK;
    switch (conic->type) {
    case 'a': status = wr_arc_element_catia(slot, pair); break;
    case 'e': status = wr_ellipse_element_catia(slot, pair); break;
    case 'h': status = wr_hyperbola_element_catia(slot, pair); break;
    case 'p': status = wr_parabola_element_catia(slot, pair); break;
    default: return CATIA_OK;
    }
    *element = pair[0];
    return status;
}

// With nurbs set or not, the same encoder is used; the flag is passed through to it unchanged.
int wr_curve_entity_catia(GCO_Data* slot, bool nurbs, int32_t* element)
{
    return write_framed(slot, element, "Warning failed to noshow curve\n", [&](int32_t* e) {
        int32_t pair[2] = {0, 0};
        const int s = wr_pcurve_element_catia(static_cast<GCO_Pcurve*>(slot->entity), nurbs, pair);
        *e = pair[0];
        return s;
    });
}

int wr_surface_entity_catia(GCO_Data* slot, bool nurbs, int32_t* element)
{
    return write_framed(slot, element, "Warning failed to noshow surface\n", [&](int32_t* e) {
        int32_t pair[2] = {0, 0};
        // Two further results the encoder insists on; they are not used here.
        int a = 0, b = 0;
        const int s = wr_psurface_element_catia(static_cast<GCO_Psurface*>(slot->entity), nurbs,
                                                pair, &a, &b);
        *e = pair[0];
        return s;
    });
}

int wr_srev_entity_catia(GCO_Data* slot, int32_t* element)
{
    return write_framed(
        slot, element, "Warning failed to noshow generator curve\n", [&](int32_t* e) {
            return wr_srev_element_catia(static_cast<const GCO_Srev*>(slot->entity), e);
        });
}

int wr_tcyl_entity_catia(GCO_Data* slot, int32_t* element)
{
    return write_framed(
        slot, element, "Warning failed to noshow generator curve\n", [&](int32_t* e) {
            return wr_tcyl_element_catia(static_cast<const GCO_Tcyl*>(slot->entity), e);
        });
}

int wr_plane_entity_catia(GCO_Data* slot, int32_t* element)
{
    return write_framed(slot, element, "Warning failed to noshow plane\n", [&](int32_t* e) {
        int32_t pair[2] = {0, 0};
        const int s = wr_plane_from_gco_catia(static_cast<const GCO_Plane*>(slot->entity), pair);
        *e = pair[0];
        return s;
    });
}

int wr_ditto_entity_catia(GCO_Block* block, int gco_id, int32_t det_address, int32_t* element)
{
    GCO_Data* slot = &block->gco_data[gco_id];
    // The name has to be pending before wr_ditto_catia runs, and it is cleared afterwards even on
    // failure, so it serves this one ditto.
    set_pending_ditto_name(block, gco_id);
    int status = wr_ditto_catia(static_cast<const GCO_Ditto*>(slot->entity), det_address, element);
    catia_pending_ditto_name.clear();
    if (status == CATIA_OK)
        status = hide_if_invisible(slot, *element, "Warning failed to noshow ditto\n");
    return status;
}

int wr_group_entity_catia(GCO_Block* block, int gco_id, int32_t det_address, int32_t* element)
{
    // Same naming steps as for a ditto, but the placement is an identity, so only the address of
    // the detail is needed and slot->entity is not read.
    GCO_Data* slot = &block->gco_data[gco_id];
    set_pending_ditto_name(block, gco_id);
    int status = wr_identity_ditto_catia(det_address, element);
    catia_pending_ditto_name.clear();
    if (status != CATIA_OK || !invisible(slot)) return status;
    // Reuses status, so a failed hide becomes the result although the ditto itself was written.
    put_show_flag_catia(*element, 0, &status);
    // This warning goes straight to the progress file, and is flushed at once; without an open
    // file only the status tells of the failure.
    if (status != CATIA_OK && progress_log.progress_file != nullptr) {
        std::fputs("Warning failed to noshow ditto\n", progress_log.progress_file);
        std::fflush(progress_log.progress_file);
    }
    return status;
}

int wr_cst_entity_catia(GCO_Data* slot, int32_t* element)
{
    // A layer that cannot be set is no reason to leave out the cst: it is reported and the writing
    // goes on.
    if (set_entity_layer(slot) != CATIA_OK)
        print_warn_message("Warning failed to set layer for cst\n");
    const int status = wr_cst_catia(static_cast<const GCO_Cst*>(slot->entity), element);
    // A cst that cannot be hidden still counts as written.
    if (status == CATIA_OK) hide_if_invisible(slot, *element, "Warning failed to noshow cst\n");
    return status;
}

int wr_axis_entity_catia(GCO_Data* slot, int32_t* element)
{
    const auto* espace = static_cast<const GCO_Espace*>(slot->entity);
    int status = set_entity_layer(slot);
    // A missing name becomes an empty one, because assigning a null pointer to a string is
    // undefined.
    catia_output_model.pending_axis_name = espace->name != nullptr ? espace->name : "";
    // No status is taken from wr_axis_catia; a changed element number is the sign that an axis was
    // written, so the caller's value is kept for comparison.
    const int32_t before = *element;
    wr_axis_catia(espace, element);
    catia_output_model.pending_axis_name.clear();
    // After a layer failure the axis is still written but not hidden, and the layer's status is
    // returned.
    if (status == CATIA_OK && *element != before) {
        const int hidden = hide_if_invisible(slot, *element, "Warning failed to noshow axis\n");
        if (hidden != CATIA_OK) status = hidden;
    }
    return status;
}
