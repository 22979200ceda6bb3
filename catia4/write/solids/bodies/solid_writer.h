// The solid writer: a B-rep solid (type 26) as its faces gathered into a
// volume element (*VOL, volume_elements.h) and, in the solide modes, a solid
// element over it (*SOL, solid_elements.h). A face that fails leaves the
// others gathered into a skin instead (skin_elements.h); "split_brep" leaves
// the faces alone.
//
// The solide mode (catia_write_settings.solid_mode) is armed (-2 solidv, -3
// solide) between solids and positive only while WR_solide_CATIA writes one,
// so that the face, volume and solid element writers make their solid
// copies for that solid only.
#pragma once

#include <cstdint>

#include "catia4/write/elements/entities/solid_entity_writers.h"
#include "maths/vecmath.h"

enum Catia_Solid_Writer_Status {
    CATIA_SOLID_LISTS_FAILED = -1, // the working lists could not be allocated
    CATIA_SOLID_AS_SKIN = -5,      // a face failed: the written faces became a skin
    CATIA_SOLID_NO_VOLUME = -99    // the volume could not be built; its faces stay
};

// The faces and the volume (or the skin) of the solid: volume[0] the volume
// element (0 in solide mode 3), volume[1] and volume[2] the bodies. 0, -1,
// -5 or -99; with "split_brep" -5 when a face failed, else 0 or the failure
// of the last layer or show-flag call. The STDFACE display is restored on
// every return.
int write_solid_volume_catia(int context, GCO_Block* block, int gco_id, int32_t volume[3]);

// The box of the solid last written (its faces' extents), the one the
// volume, body and solid element records carry.
const Box3& catia_solid_box();
