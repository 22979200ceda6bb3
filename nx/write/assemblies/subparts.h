// Details written as sub-part files, one per detail, scale and mirror sign, and the leaf-geometry
// restructuring of details.
#pragma once

struct GCO_Data;
struct GCO_Block;

// With leaf_geom: details made to hold geometry or child dittos, never both. 0, or -1 when the
// block cannot grow.
int process_geometry_nodes(int grandparent_ditto, int parent_ditto, GCO_Block* block);

// One sub-part for one ditto's detail at one scale, nested dittos recursively: 0 or the first
// failure's status.
int create_scaled_detail_part_ug(GCO_Data* slots, int count, int ditto_id, int detail_id,
                                 const double matrix[9], double scale, int macro);
