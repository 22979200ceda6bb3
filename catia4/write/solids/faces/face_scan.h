// Two passes over a face's loops before its face element is written: the
// continuity check (consecutive edges whose (u,v) ends part meet in space)
// and the boundary scan data (the face element's type-32 sub-record): the
// (u,v) boundary polygons cut by lines of constant u and v, every inside
// interval recorded, the loops' circulation tested on the way.
//
// Scan items, 8 bytes each, big-endian: halfword marker (0 u line or any
// value, 1 v line), halfword integer part + 1 (the patch), IEEE single
// fraction. Item 0 is the display header: the iso-line display bytes (flag,
// 0, thickness, 16 x type; all 0 without lines) and the boundary's.
#pragma once

#include <array>
#include <vector>

struct GCO_Block;

using Catia_Scan_Item = std::array<unsigned char, 8>;

// One loop's (u,v) polygon: u, v per point, its first point again at the end.
struct Scan_Polygon {
    std::vector<double> u, v;
};

constexpr int CATIA_SCAN_POINTS_PER_EDGE = 20;
constexpr double CATIA_SCAN_LINE_OFFSET = 1e-4;

// Tolerance 0.1 / units_factor in space; (u,v) gaps compared squared with
// 0.01. 0, or -1 after the continuity or evaluation messages.
int check_face_edge_continuity_catia(GCO_Block* block, int face_id);

// The scan items of the face on its surface (plane or not), lines from the
// face row's iso-line counts. 0, or -1 after "Error in evaluation of face
// edge values\n" and the face line.
int build_face_scan_catia(GCO_Block* block, int face_id, int surface_id,
                          std::vector<Catia_Scan_Item>* items);

// The items of the polygons (each closed) with nu and nv lines, for a plane
// or a patch surface. Logs "face definition error - boundary may have
// incorrect circulation\n" once when a pair of crossings is not (entry,
// exit).
std::vector<Catia_Scan_Item> encode_face_scan_catia(std::vector<Scan_Polygon>& polygons, bool plane,
                                                    int nu, int nv);

// The line values (u lines, v lines) over the polygons' box; points lying
// within `offset` of a line are moved off it (by offset / 2).
void make_scan_lines(std::vector<Scan_Polygon>& polygons, int nu, int nv, double offset,
                     std::vector<double>* u_lines, std::vector<double>* v_lines);

// One crossing of a line: its parameter along the line and its sense.
struct Scan_Crossing {
    double parameter;
    int sense;
};
// Sorted by parameter (a bubble sort that stops after a pass without an
// exchange: the lists are short and nearly ordered).
void sort_scan_crossings(std::vector<Scan_Crossing>& crossings);

// One value as a scan item: marker, and the patch and fraction of a line,
// entry or exit value.
enum Scan_Value_Role { SCAN_LINE, SCAN_ENTRY, SCAN_EXIT };
Catia_Scan_Item scan_value_item(int marker, double value, Scan_Value_Role role, bool plane);
