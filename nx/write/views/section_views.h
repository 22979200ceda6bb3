// Section views of drawings, the display settings of drawing views, and their perspective.
#pragma once

#include "platform/nx/nx_types.h"

struct GCO_Data;
struct GCO_View_Parms;

// 0 with the section view's tag, or -1 (or a failed centre read's status): make a normal view.
int wr_section_view_ug(GCO_Data* slots, int count, int view_id, tag_t* tag);
// 0 or the failing NX status.
int set_view_hlr_ug(const char* view_name, const GCO_View_Parms* parms);
// 0.
int reinstate_view_perspective(const char* view_name, tag_t view);
