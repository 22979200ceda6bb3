// What the box and plane section bodies share: the cut faces of a body marked on the NX face
// before it is read (so the B-rep read-back takes the name and colour over), and a cut body read
// into the view's block after the view's slot, within the block the part reader sized.
#pragma once

#include "platform/nx/nx_tokens.h"

struct Section_View;
struct Section_Targets;

// The row a plane section's cut body carries: the view's gco id, the view's tag, 1.
constexpr int SECTION_VIEW_SOLID_CODE = 20210122;
constexpr const char* SECTION_VIEW_SOLID_NAME = "KW_ATTR_SECTION_VIEW_SOLID";
constexpr int SECTION_VIEW_SOLID_VALUES = 3;
constexpr int SECTION_VIEW_SOLID_MARK = 1; // the third value: a cut body of the section

// A planar face counts as cut when its closest point to a section plane's origin is nearer.
constexpr double SECTION_CUT_FACE_TOLERANCE = 0.001;

// The body of a feature (NX type 205); NULL_TAG for another object or when NX cannot give it.
tag_t section_feature_body(tag_t feature);

// Each planar face of the body nearer than SECTION_CUT_FACE_TOLERANCE to one of the origins
// (count of them, 3 doubles each, tested in order): the cap colour with the cap shown and the
// name "FACE_%d" of its tag. Failing NX calls reported; the number of faces marked.
int mark_section_cut_faces(tag_t body, const double* origins, int origin_count,
                           const Section_Targets& targets);

// What reading a cut body gave.
enum Section_Read {
    SECTION_READ_OK,
    SECTION_READ_FAILED, // the read-back failed (the read status set); the block has room
    SECTION_BLOCK_FULL,  // no room left in the block: nothing more may be appended
};
// The body read as B-rep after the view's slot (committed first when it still has to be), with
// the first new slot in *first (the count ends past the last). A full block gives its error line
// and sets the read status.
Section_Read read_section_body(const Section_View& view, tag_t body, int layer, const char* routine,
                               int* first);

// The tag target i is cut by: its slot's he_id for a body of the work part; for one of another
// part (*foreign) the tag the view reports it by. false when it is skipped: gco id below 1 or
// past the count, or foreign with the view's tag its slot's ("INFO : Body tag %d is not in
// current work part - can't trim"). The tag may be NULL_TAG.
bool section_target_tag(const Section_View& view, const Section_Targets& targets, int i,
                        tag_t work_part, tag_t* tag, bool* foreign);

// Whether the view and the targets can be walked: slots, a count, and both lists when there
// are targets.
bool section_input_usable(const Section_View& view, const Section_Targets& targets);

// The count the view's rows are recorded against: the view's own slot counts, committed or not
// (a target hidden before any piece was appended still has the view to be hidden in).
int section_row_count(const Section_View& view);

// One undo of the last visible mark; an exception of it written as the routine's.
void section_undo_last_mark(const char* routine);

// The number of faces of a B-rep entity (every shell's); 0 for another slot.
int section_brep_face_count(const Section_View& view, int id);
// Whether the slot holds a B-rep solid or an open solid of a read body.
bool is_section_brep(const Section_View& view, int id);
