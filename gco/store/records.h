// Every record of the neutral model store.
#pragma once

#include "gco/attributes.h"
#include "gco/contours.h"
#include "gco/csg_records.h"
#include "gco/curve_records.h"
#include "gco/drafting_records.h"
#include "gco/feature_records.h"
#include "gco/gco_block.h"
#include "gco/gco_errors.h"
#include "gco/gco_header.h"
#include "gco/relations.h"
#include "gco/sketches.h"
#include "gco/structure_records.h"
#include "gco/surface_records.h"
#include "gco/topology_records.h"
