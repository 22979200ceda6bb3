/*
 * Runs the optional steps that follow the entity list, in a fixed order: analysis, simplification,
 * bill of materials, datum plane scaling, attribute report. The first four depend on switches in
 * the shared options, while the report call is made each time. The options also carry state from
 * one call to the next, as some steps write defaults or cleared switches back into them.
 */
#include "programs/common/summary_followups.h"

#include "gco/store/gco_block.h"
#include "geometry/face_prep/datum_plane_faces.h"
#include "programs/common/shared_options.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/operations/surface_simplification.h"
#include "store_ops/reports/attribute_report.h"
#include "store_ops/reports/entity_summary.h"
#include "store_ops/reports/model_analysis.h"

namespace {

constexpr double ANALYSIS_TOLERANCE_MM = 0.001;

// Defaults in millimetres, divided by units_factor before use: with a factor of 1000 the surface
// value 1e-4 becomes 1e-7.
constexpr double SURFACE_TOL_MM = 1e-4, EDGE_TOL_MM = 1e-5;
constexpr char CADDS_TARGET = '0';

void simplify_solids(Shared_Options& o, GCO_Block* block)
{
    // The replaced code stays in the options, because the restore after the listing puts back this
    // value.
    if (program_target_system == CADDS_TARGET && o.simplify_faces == SIMPLIFY_FACES_ANALYTIC)
        o.simplify_faces = SIMPLIFY_FACES_TCYL;
    // The default applies only when faces are to be simplified and no positive tolerance was
    // given; with faces off, an unset -1 is passed on unchanged.
    const double surface_tol = o.simplify_faces != 0 && o.simplify_face_tol <= 0.0
                                   ? SURFACE_TOL_MM / units_factor
                                   : o.simplify_face_tol;
    const double edge_tol = o.simplify_edges && o.simplify_edge_tol <= 0.0
                                ? EDGE_TOL_MM / units_factor
                                : o.simplify_edge_tol;
    const Simplify_Settings settings{o.simplify_faces, o.simplify_edges, o.simplify_diags};
    const int changed =
        simplify_model_solids(block, block->num_ents, surface_tol, edge_tol, settings);
    if (changed <= 0) {
        print_info_message("No entities have been simplified\n");
        print_screen_message("  No entities have been simplified\n");
        return;
    }
    print_info_message("Following simplification:-\n");
    print_screen_message("  Following simplification:-\n");
    // The list again, without simplifying a second time.
    const int faces = o.simplify_faces, edges = o.simplify_edges;
    // Both switches must be off while the summary runs, and are put back so that a later call
    // simplifies again.
    o.simplify_faces = o.simplify_edges = 0;
    int count = block->num_ents;
    print_entity_summary(block, &count);
    o.simplify_faces = faces;
    o.simplify_edges = edges;
}

constexpr double DATUM_MIN_EDGE_MM = 1000000.0;

void scale_datum_planes(Shared_Options& o, GCO_Block* block, int count)
{
    const double min_edge =
        o.datum_min_edge > 0.0 ? o.datum_min_edge : DATUM_MIN_EDGE_MM / units_factor;
    const int made = scale_datum_plane_faces(block, count, o.datum_face_size, min_edge);
    // Zero or a negative result leaves scale_datum set, so a later call tries again.
    if (made < 0) {
        print_error_message("Error scaling datum plane faces\n");
    } else if (made == 0) {
        print_info_message("No datum plane faces have been scaled\n");
        print_screen_message("  No datum plane faces have been scaled\n");
    } else {
        print_info_message("Scaled %d datum plane faces\n", made);
        print_screen_message("  Scaled %d datum plane faces\n", made);
        o.scale_datum = 0; // once per run
    }
}

} // namespace

void run_summary_followups(Shared_Options& o, GCO_Block* block, int* count)
{
    if (o.analyse) {
        // Written back, so later calls reuse it; a given tolerance of 0 is kept.
        if (o.analyse_tol < 0.0) o.analyse_tol = ANALYSIS_TOLERANCE_MM / units_factor;
        analyse_model(block, o.analyse_tol, -1);
    }
    if (o.simplify_faces != 0 || o.simplify_edges) simplify_solids(o, block);
    // The bill of materials is made once per run.
    static bool bom_done = false;
    // An empty list does not use up the single run, since the flag is set only after the
    // properties are added.
    if (o.bom_properties && *count > 0 && !bom_done) {
        add_bom_properties(block);
        bom_done = true;
    }
    if (o.scale_datum && o.datum_face_size > 0 && *count > 0) scale_datum_planes(o, block, *count);
    write_attribute_report(block, o.attributes_file, o.attr_file_include);
}
