// Every record of the neutral model store.
#pragma once

#include "gco/store/attributes.h"
#include "gco/store/contours.h"
#include "gco/store/csg_records.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/tables/gco_errors.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "gco/store/sketches.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
