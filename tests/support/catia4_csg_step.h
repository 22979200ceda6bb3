// The CSG step of the solids reader, as the tests and the fuzz target play it
// until that reader is built: the primitive's kind, colour and placements,
// one primitive reader by kind, the step's lines, and the primitive's TAG and
// COLOUR on the slot it leaves.
#pragma once

#include <cstring>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/primitives/analytic_primitives.h"
#include "catia4/read/primitives/contour_primitives.h"
#include "catia4/read/primitives/project_primitive.h"
#include "catia4/read/primitives/solid_primitives.h"
#include "catia4/read/primitives/surface_primitives.h"
#include "catia4/read/primitives/sweep_primitive.h"
#include "catia4/read/primitives/vase_primitive.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"
#include "gco/colour_attributes.h"
#include "gco/gco_block.h"
#include "gco/gco_header.h"
#include "gco/named_attributes.h"
#include "runtime/messages.h"

struct Csg_Step_Result {
    int status = 0;
    // Filled in as soon as the primitive's data is read, so it can hold a kind even when status
    // reports a failure.
    int kind = -1;
    // Set only after the primitive's reader succeeds; the earlier returns leave it at -1.
    int gco_id = -1; // the primitive's slot, -1 when none
};

namespace csg_step_detail {

// Returns the reader's error code, or -1 for a kind the switch does not take, which the caller
// reports as unsupported. The slot goes back through result: it stays -2 unless one of the readers
// given result sets it, and -2 tells the caller to use the last slot added.
inline int dispatch(int model, int solid, int primitive, int kind, const Transform4x3& trasfc,
                    const Transform4x3& traspa, int* gco_ids, GCO_Block* block, bool smart,
                    int* result)
{
    int ier = 0, import_request = 0, element = 0;
    // The readers get the address of the block's own count, so the slots they add show in num_ents
    // at once. The caller relies on this when it compares the count before and after.
    int* next = &block->num_ents;
    *result = -2; // next - 1
    switch (kind) {
    case PRIM_ISOLATE:
        read_isolate_prim_gco(model, solid, primitive, trasfc, traspa, gco_ids, block, next, &ier);
        break;
    case PRIM_SPLIT_PLANE:
        read_split_plane_prim_gco(model, solid, primitive, trasfc, traspa, block, next, &ier);
        break;
    case PRIM_CUBOID:
        read_cuboid_prim_gco(model, solid, primitive, trasfc, block, next, &ier);
        break;
    case PRIM_SPHERE:
        read_sphere_prim_gco(model, solid, primitive, trasfc, block, next, &ier);
        break;
    case PRIM_CYLINDER:
        read_cylinder_prim_gco(model, solid, primitive, trasfc, block, next, &ier);
        break;
    case PRIM_CONE: read_cone_prim_gco(model, solid, primitive, trasfc, block, next, &ier); break;
    case PRIM_TORUS: read_torus_prim_gco(model, solid, primitive, trasfc, block, next, &ier); break;
    case PRIM_VOLUME:
        // A volume takes two calls, because the element it designates must be known before its
        // entities can be made. A failure here prints its own line, and the caller then prints the
        // general one as well.
        get_volume_prim_data_v4(primitive, &element, &ier);
        if (ier != 0) {
            print_error_message("Error: reading volume data - solid %d\n", solid);
            return ier;
        }
        make_volume_prim_gco(model, solid, element, trasfc, traspa, 1, gco_ids, block, next, &ier);
        break;
    case PRIM_POLY_SURFACE:
        read_polyhedral_prim_gco(model, solid, primitive, trasfc, traspa, gco_ids, block, next,
                                 result, &ier);
        break;
    case PRIM_PLANAR_FACE:
        read_planar_face_prim_gco(model, solid, primitive, trasfc, traspa, gco_ids, block, next,
                                  result, &ier);
        break;
    case PRIM_OFFSET:
        read_offset_prim_gco(model, solid, primitive, trasfc, traspa, gco_ids, block, next, &ier);
        break;
    case PRIM_PROJECT:
        read_project_prim_gco(model, solid, primitive, trasfc, traspa, gco_ids, block, next, &ier);
        break;
    case PRIM_CLOSE:
        // The import request is received only because the reader's signature has it; nothing here
        // acts on it.
        read_close_prim_gco(model, solid, primitive, trasfc, traspa, gco_ids, block, next,
                            &import_request, &ier);
        break;
    case PRIM_PRISM:
        read_prism_prim_gco(model, solid, primitive, trasfc, traspa, gco_ids, block, next, &ier);
        break;
    case PRIM_PYRAMID:
        read_pyramid_prim_gco(model, solid, primitive, trasfc, traspa, gco_ids, block, next, &ier);
        break;
    case PRIM_PIPE:
        read_pipe_prim_gco(model, solid, primitive, trasfc, traspa, gco_ids, block, next, &ier);
        break;
    case PRIM_VASE:
        read_vase_prim_gco(model, solid, primitive, trasfc, traspa, gco_ids, block, next, &ier);
        break;
    case PRIM_IMPORT:
        // Import and sweep are taken for smart solids only. Otherwise they end like an unknown
        // kind, with -1, before any reader has touched the block.
        if (!smart) return -1;
        read_import_prim_gco(model, solid, primitive, trasfc, traspa, 0, gco_ids, block, next,
                             result, &ier);
        break;
    case PRIM_SWEEP:
        if (!smart) return -1;
        read_sweep_prim_gco(model, solid, primitive, trasfc, traspa, gco_ids, block, next, &ier);
        break;
    default: return -1;
    }
    return ier;
}

} // namespace csg_step_detail

// Plays the step for one primitive of the CSG solid into the block (its
// num_ents is the next gco id). With `mark`, every slot the primitive added
// takes usage 'g', as the history walk leaves them.
inline Csg_Step_Result play_csg_primitive_step(int model, int solid, int primitive, int* gco_ids,
                                               GCO_Block* block, bool smart, bool mark = false)
{
    Csg_Step_Result r;
    int colour = 0;
    // 96 bytes are twelve 8-byte numbers, the values of a 4x3 transform.
    unsigned char parameters[96], placement[96];
    get_primitive_data_v4(&model, nullptr, &primitive, &r.kind, &colour, parameters, placement,
                          &r.status);
    // Told apart from other failures so that the message can name the kind; no slot is added on
    // either path.
    if (r.status == V4_UNSUPPORTED_PRIMITIVE) {
        print_error_message("ERROR  : reading primitive - unsupported type %d - solid id %d\n",
                            r.kind, solid);
        return r;
    }
    if (r.status != 0) {
        print_error_message("ERROR  : %d reading primitive characteristics %d- solid id %d type\n",
                            r.status, solid, r.kind);
        return r;
    }
    // Converted only after the status check, since the two buffers are not initialised and hold
    // nothing usable when the read fails.
    const Transform4x3 trasfc = primitive_transform_v4(parameters);
    const Transform4x3 traspa = primitive_transform_v4(placement);
    // Must be taken before dispatch, which moves num_ents; the marking loop at the end starts from
    // it.
    const int first = block->num_ents;
    int result = -2;
    r.status = csg_step_detail::dispatch(model, solid, primitive, r.kind, trasfc, traspa, gco_ids,
                                         block, smart, &result);
    // A kind without a row gives a null pointer, and the word "unknown" keeps the messages below
    // printable.
    const Primitive_Kind_Row_V4* row = primitive_kind_row_v4(r.kind);
    const char* word = row ? row->word : "unknown";
    // Slots that a failing reader has already added stay in the block, without TAG, COLOUR or
    // mark.
    if (r.status != 0) {
        print_error_message(r.status == -1 ? "ERROR  : Unsupported primitive type %d %s\n"
                                           : "ERROR  : Error reading primitive type %d %s\n",
                            r.kind, word);
        return r;
    }
    // With num_ents going from 12 to 15 and result still -2, the primitive's slot is 14, the last
    // of the three added.
    r.gco_id = result == -2 ? block->num_ents - 1 : result;
    print_read_message("INFO : catia csol id %d - gco id %d - %s primitive processed\n", solid,
                       r.gco_id, word);
    // Guards the indexing of gco_data below. An id out of range, such as -1 when the block is
    // still empty, returns with status 0 but without attributes and without the marking.
    if (r.gco_id < 0 || r.gco_id >= block->max_ents) return r;
    char ident[257];
    int length = 0, ier = 0;
    const int mode = catia4_driver_settings.node_mode;
    // Only these two modes give the slot a TAG, while COLOUR is added in every mode. A failed or
    // empty identifier just leaves the TAG out and does not change the status.
    if (mode == NODE_MODE_CNODE || mode == NODE_MODE_PPOINT) {
        get_ident(&model, &primitive, &length, ident, sizeof ident, &ier);
        if (ier == 0 && length > 0) add_tag_attribute(block->gco_data, r.gco_id, ident);
    }
    // The conversion works in place, so rgb enters as the model's colour index and leaves as the
    // RGB value stored below.
    int rgb = colour;
    colour_index_to_rgb_v4(model, &rgb);
    add_colour_attribute(block->gco_data, r.gco_id, GCO_COLOUR_SOURCE_RGB, rgb);
    // TAG and COLOUR go on one slot, but the mark goes on all that were added, 12 to 14 in the
    // example above. Slots without a header are passed over.
    if (mark)
        for (int id = first; id < block->num_ents; ++id)
            if (block->gco_data[id].header) block->gco_data[id].header->usage = 'g';
    return r;
}
