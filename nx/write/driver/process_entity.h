// The single entry through which a ZID entity becomes an NX object of the work part: the
// display state, the layer, width and line-font tables, the dispatch by entity type to one write
// wrapper, the new tag stored in the slot, then its colour, name, blank status, width, font and
// attributes, and one report line.
#pragma once

#include "gco/store/tables/drafting_codes.h"
#include "nx/write/assemblies/drawing_patterns.h"
#include "nx/write/dimensions/dimension_writer.h"
#include "nx/write/entities/entity_report.h"
#include "nx/write/entity_dispatch.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// ZID attribute codes the dispatch reads (and NX_ATTR_EXT_REF_PART of the pattern writer).
constexpr int NX_ATTR_TAG = 1001;
constexpr int NX_ATTR_COLOUR = 1002;
constexpr int NX_ATTR_LINE_FONT = 11111;
constexpr int NX_ATTR_LINE_WIDTH = 11112;
constexpr int NX_ATTR_CSYS_TYPE = 10161121;
constexpr int NX_ATTR_DETAIL_NO_NAME = 21003;

// Names of the two line-width rows of code NX_ATTR_LINE_WIDTH.
constexpr const char* NX_LINE_WIDTH_NAME = "LINE_WIDTH";
constexpr const char* NX_LINE_WIDTH_MM_NAME = "LINE_WIDTH_MM";

// The usage letters and realms the dispatch tests.
constexpr char GCO_USAGE_GENERATOR = 'g';
constexpr char GCO_USAGE_NORMAL = 'n';
constexpr char GCO_NOT_VISIBLE = 'n';
constexpr char GCO_VISIBLE = 'y';
// Header status letters of the slots the driver appends, and the attribute value types read.
constexpr char GCO_STATUS_NEW = 'n';
constexpr char GCO_STATUS_SET = 'y';
constexpr char GCO_VALUE_INT = 'i';
constexpr char GCO_VALUE_DOUBLE = 'd';

// 1 when the object carries the null user attribute KW_PT_ASSOC.
int is_pt_assoc_dim_ug(tag_t tag);

// The NX line width of a LINE_WIDTH_MM value and of a LINE_WIDTH code.
int nx_width_of_millimetres(double w);
int nx_width_of_code(int v);
