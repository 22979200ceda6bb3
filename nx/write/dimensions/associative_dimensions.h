// The associative creators the dimension writer tries before an assorted parts dimension. Their
// results: 0 with the tag; -1 failure; -2 refused; -3 no linear dimension for the first object;
// -99 datums in different views.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// What the associative 2D creator records when it regroups framed texts, for the creator on
// created datums.
struct Dim2_Frame_Adjustment {
    int adjusted = 0;
    int first = 0;
    int second = 0;
};

constexpr int DIM_ASSOC_REFUSED = -2;
constexpr int DIM_ASSOC_NO_LINEAR = -3;
constexpr int DIM_ASSOC_VIEWS_DIFFER = -99;

// A drawing dimension associative to the geometry its datums name. The working copy is a deep
// copy of the record the creators may build and hand on (owned by the caller).
int create_associative_dimension2_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag,
                                     GCO_Dimension2** working_copy,
                                     Dim2_Frame_Adjustment* adjustment);
// A model dimension associative to model geometry.
int create_3d_associative_dimension2_ug(GCO_Data* slots, int count, int id, int drawing,
                                        tag_t* tag);
// The working copy prepared for the attempt on created points: 0, or -1. It is made from the copy
// the handle holds (else the entity's record), which it releases when it replaces it.
int prepare_pt_assoc_dimension2(GCO_Data* slots, int count, int id, GCO_Dimension2** working_copy);
// Forgets the ordinate origins made (their list and the name counter): the writer's driver calls
// it at the start of each part's write, whose objects are not the earlier part's.
void reset_ordinate_origins();
// A dimension associative to datum points and lines created from its extension lines.
int create_dimension2_with_created_datums_ug(GCO_Data* slots, int count, int id, int drawing,
                                             tag_t* tag, GCO_Dimension2** working_copy,
                                             Dim2_Frame_Adjustment* adjustment);
