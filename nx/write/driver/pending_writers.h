// The writers and passes the driver and the write wrappers call that this build does not have
// yet. Each answers as its callers expect a failure: a creator delivers tag 0 and -1 (the
// wrapper's report line then names the entity); a pass over entity kinds it cannot write says
// so once, sets the write status and gives -1, and gives 0 only when the block holds nothing
// for it, so that no part is ever reported as complete when it is not. One place, so that the
// work that builds a writer takes it out of here.
#pragma once

#include "platform/nx/nx_tokens.h"

// The solid, open-solid, JT and validation-property writers that have landed.
#include "nx/write/bodies/jt_output.h"
#include "nx/write/bodies/mass_properties.h"
#include "nx/write/bodies/open_solid_writer.h"
#include "nx/write/bodies/solid_writer.h"

// Assemblies, dittos, sub-parts, occurrence passes and patterns.
#include "nx/write/assemblies/ditto_components.h"
#include "nx/write/assemblies/drawing_patterns.h"
#include "nx/write/assemblies/occurrence_passes.h"
#include "nx/write/driver/subparts.h"

// Views, drawings, drawing views and the part's finish.
#include "nx/write/views/drawing_views.h"
#include "nx/write/views/model_views.h"
#include "nx/write/views/part_finish.h"
#include "nx/write/views/shared_views.h"
#include "nx/write/views/view_erase.h"
#include "nx/write/views/visual_attributes.h"

// Cross hatches (texts: nx/write/text/text_notes.h; dimensions: nx/write/dimensions/dimension_writer.h).
#include "nx/write/hatch/xhatch.h"
