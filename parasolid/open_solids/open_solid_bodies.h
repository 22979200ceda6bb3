// One ZID open solid (or brep solid) turned into kernel bodies face by face: the solid cut into one
// self-contained piece per face, each piece prepared, each face made a sheet body (failed faces
// refixed and built again), the sheets sewn, tiny superfluous bodies dropped, and the solid's
// attributes put on every body that remains.
//
// Settings: ps_use2d, create_osol_topol, brep_prep, nocheck, fix_degen, pssimp, pssew,
// split_brep, keep_bodies (bridge_settings.h, open_solid_settings.h); KWL_DEBUG.
#pragma once

#include "gco/store/gco_block.h"

// The attribute of a solid that carries its sewing tolerance (a real, millimetres).
constexpr int PS_SEWING_TOLERANCE_ATTRIBUTE = 70904;

// The bodies of the solid at gco_id, appended to tags from 0: *ntags their number, never more
// than capacity (a body beyond it is not stored: its face counts as failed and the write status
// is raised). successful_faces and failed_faces are the run's counters, only increased. 0 when a
// body is returned, else -1. The model is not changed; the bodies the driver makes and does not
// return stay in the partition.
int open_solid_to_ps_bodies(GCO_Block* block, int gco_id, int* tags, int* ntags, int capacity,
                            int* successful_faces, int* failed_faces);

// The whole-topology driver, with the same arguments and result: adjacent coplanar faces merged
// in the model first, every piece fully prepared and separated again, each face built from a
// fresh copy after a tolerance analysis (with csgfix up to five tries at growing tolerances under
// roll-back marks), the messages of each step kept only where they count, its own sewing with
// void subtraction, and the pieces mapped back to the model's faces and surfaces. With
// KW_OFFSET_BODY the first body is offset; with DEBUG_FIX_SOLID the surfaces and curves of the
// failed faces are written as a neutral file created afresh in the temporary folder.
int open_solid_topology_to_ps_bodies(GCO_Block* block, int gco_id, int* tags, int* ntags,
                                     int capacity, int* successful_faces, int* failed_faces);

// Why a face could not be made, on the info channel: the kernel's ifail when there is one, else
// the face state in words.
void report_single_face_fault(int ifail, int state);

// What the tiny-body clean-up knows of one body. area is in model units squared.
struct PsBodySummary {
    int tag;
    int type; // KI_body_solid, else a sheet
    int nfaces;
    int tiny; // 1 when its box diagonal is below 0.0254 mm
    double area;
    int keep; // 1 keep, 0 drop
};

// A new array (malloc'ed, the caller frees it) of one summary per tag: type, faces, box and area,
// then the verdict: a body is dropped when it is tiny or its area is below a thousandth of the
// largest. The counts go to the debug channel; "INFO : A single solid has NOT been created??\n"
// when the kept solids are not one. 0, or -1 after "INFO : in malloc of body data\n".
int summarise_ps_bodies(int n, const int* tags, PsBodySummary** summaries);

// 1 with the value of the entity's first SEWING_TOLERANCE attribute, else 0.
int get_sewing_tolerance_attribute(GCO_Block* block, int gco_id, double* tolerance);
