// A model view's sections: a PMI lightweight section (clip planes, corners, section curves and,
// with trim_section_bodies, its cut bodies; lightweight_sections.cpp, section_planes.cpp) and a
// master-cut section view's copy body (master_cut_views.cpp).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
namespace NXOpen::Annotations {
class LightweightSection;
}

// The section's planes recorded on the view's slot ("CLIP_PLANE_ORG", "CLIP_PLANE_NORM",
// "SECTION_PLANE_CORNER_PTS", "SECTION_PLANE_ORIGIN", "SECTION_EXTENTS", tg_id -999), its
// section curves read as entities shown in the view, and its cut bodies with
// trim_section_bodies (the solids they replace hidden). *counter ends past every entity
// appended. NX exceptions reach the caller.
void read_lightweight_section_view(tag_t view, int view_slot, GCO_Data* slots, int* counter,
                                   NXOpen::Annotations::LightweightSection* section);

// A master-cut section view ("SECTION VIEW INPUT" "PARAMETERS" in its listing): the copy body's
// cut read as B-rep (TAG the view's name, the last target's layer, shown in the view), the
// targets hidden there. 0 when done or not such a view; -1 when the master cut or its builder
// cannot be found. *counter equals the view's slot on entry and ends past every entity.
int get_section_view_data(tag_t view, GCO_Data* slots, int* counter);
