// Bodies brought into the work part from other parts: assembly-context transforms, WAVE-linked
// bodies, imports of a part file's bodies; and scaled and mirrored bodies. Features of the work
// part (NX_FEATURE_LINKED_BODY, NX_FEATURE_SCALE, NX_FEATURE_MIRROR, nx_tokens.h) saved with it;
// the rules of nx_uf.h's opening hold (journalled, injectable).
#pragma once

#include "platform/nx/nx_tokens.h"

// The subtype of UF_smart_object_type that an assembly-context transform is (session state of
// its part, never saved: a linked body keeps its placement itself); beyond the PMI objects'.
constexpr int NX_xform_subtype = NX_PMI_SUBTYPE_MAX + 1;

// --- Links. The placement of from_part_occ (a part occurrence of owning_part's assembly) in
// owning_part (to_part_occ NULL_TAG: its root; else another part occurrence of owning_part,
// the placement then relative to it): a new transform object of owning_part.
int UF_SO_create_xform_assy_ctxt(tag_t owning_part, tag_t from_part_occ, tag_t to_part_occ,
                                 tag_t* xform);
// A new body of work_part, a copy of body (a solid of a component's part) placed by xform,
// behind a NX_FEATURE_LINKED_BODY feature whose link source is body (UF_WAVE_ask_link_source);
// associative kept as given. xform NULL_TAG places it as it stands. A body of work_part itself,
// a body occurrence or a face is refused (NX_status_wrong_type), as is a transform of another
// part. A replay copies the source again; a source no longer loaded gives the last copy again.
int UF_WAVE_create_linked_body(tag_t body, tag_t xform, tag_t work_part, logical associative,
                               tag_t* feature);

// --- Imports. modes: bodies NX_IMPORT_BODIES copies the file's solid bodies in file order (the
// rest kept 0; other modes NX_status_not_built); dest_csys the X and Y axes (made unit, square),
// dest_point the origin (work part units), scale (above 0) the factor they are placed by. The
// file is read and checked, not loaded. *group: a group of the bodies imported (NULL_TAG when
// none). A missing or damaged file NX_status_file_missing or NX_status_file_damaged, bad axes or
// scale NX_status_bad_value: nothing imported.
struct UF_import_part_modes_s {
    int bodies = 0;
    int option_2 = 0;
    int option_3 = 0;
    int option_4 = 0;
    int option_5 = 0;
};
int UF_PART_import(const char* part_name, UF_import_part_modes_s* modes, double dest_csys[6],
                   double dest_point[3], double scale, tag_t* group);

// --- Scaling and mirroring. The body scaled in place by factor about the WCS origin (kind
// NX_UNIFORM_SCALE_WCS); its feature's body is the body.
int UF_MODL_create_uniform_scale(tag_t body, int kind, char* factor, tag_t* feature);
// A new body, the body's mirror image in the datum plane; the body stays.
int UF_MODL_create_mirror_body(tag_t body, tag_t plane, tag_t* feature);
