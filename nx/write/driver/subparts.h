// Details written as sub-part files, one per detail, scale and mirror sign, and the leaf-geometry
// restructuring of details. The files written are listed in subpart_nodes
// (nx/write/reports/nx_write_reports.h) for the ditto writer and the processing summary.
#pragma once

struct GCO_Data;
struct GCO_Block;

// With leaf_geom: details made to hold geometry or child dittos, never both (the dittos moved up
// to the detail above, each other instance of the detail given moved copies of them). 0, or -1
// when the block cannot grow.
int process_geometry_nodes(int grandparent_ditto, int parent_ditto, GCO_Block* block);

// One sub-part for one ditto's detail at one scale, nested dittos first, recursively: 0 (also
// when the file is listed already or an existing part is used) or the first failure's status.
// matrix is the ditto's 3x3 (rows), composed with the enclosing ones for nested dittos; scale
// the combined scale; macro 1 for an operand of a CSG solid. A failed sub-part sets the write
// status and the sub-part failure flag, and leaves no node when its file was never saved.
int create_scaled_detail_part_ug(GCO_Data* slots, int count, int ditto_id, int detail_id,
                                 const double matrix[9], double scale, int macro);
