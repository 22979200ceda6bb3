// Edge elements: a face edge's (u,v) curve (the xmat, edge_xmat.h) in a Data
// record, and an Index entry that links the edge into the ring of the 3D
// curve element it lies on, or straight to its mate edge on the neighbouring
// face, and to the face's surface element.
//
// Edge Data record: the head (2 sub-records), sub-record 1 of type 3 (4
// doublewords) with the xmat's first 24 bytes (trim segments and fractions),
// sub-record 2 of type 2 with the rest of the xmat (x - 2 doublewords).
//
// Edge Index entry (7 doublewords, type 249): the usual frame with 3 extra
// pointers: bytes 40-43 and 44-47 the ring's forward and backward links, 48-51
// the surface link (kind 0x18 when the surface entry is a plane without
// identifier, type bytes 4 and 24, else 0), 52-55 zero. Ring links carry the
// kind 0x7C. A curve's ring entry holds at most two edges: the first edge E1
// makes R.48 = R.52 = E1 and E1.40 = E1.44 = R; the second E2 makes R.52 = E2,
// E2.40 = R, E2.44 = E1 and E1.40 = E2. Mates without a curve point at each
// other; an edge with neither at itself.
#pragma once

#include <cstdint>

struct GCO_Pcurve;
struct Catia_Edge_Xmat;

// Statuses of the edge writer beside the frame's 1 (record), 3 (entry) and 4
// (append) and the element address lists'.
enum Catia_Edge_Status {
    CATIA_EDGE_CURVE_ENTRY_UNREAD = 960, // the curve's or mate's entry address (T3)
    CATIA_EDGE_RING_UNREAD = 961,        // the curve entry's ring link
    CATIA_EDGE_RING_FORWARD_UNREAD = 962,
    CATIA_EDGE_RING_BACKWARD_UNREAD = 963,
    CATIA_EDGE_MEMBER_TYPE_UNREAD = 964,
    CATIA_EDGE_MEMBER_FORWARD_UNREAD = 965,
    CATIA_EDGE_MEMBER_BACKWARD_UNREAD = 966,
    CATIA_EDGE_SURFACE_ENTRY_UNREAD = 967,
    CATIA_EDGE_SURFACE_TYPE_UNREAD = 968,
    CATIA_EDGE_SURFACE_COUNT_UNREAD = 969,
    CATIA_EDGE_LINK_UNWRITTEN = 970, // first ring link, or a mate's links
    CATIA_EDGE_RING_FIRST_UNWRITTEN = 971,
    CATIA_EDGE_RING_SECOND_UNWRITTEN = 972,
    CATIA_EDGE_MEMBER_UNWRITTEN = 973,
    CATIA_EDGE_SURFACE_COUNT_UNWRITTEN = 974,
    CATIA_EDGE_RING_FULL = 980,     // the ring entry's links differ: two edges already
    CATIA_EDGE_RING_NOT_EDGE = 981, // the ring holds something other than an edge
    CATIA_EDGE_RING_BROKEN = 990    // the ring's edge does not point back at the ring entry
};

constexpr int CATIA_EDGE_ENTRY_TYPE = 249;

// Writes the edge of one face side: the pcurve (reversed for the encoding
// when direction is below 0, then put back) as an xmat on a surface of the
// given patch counts, then the element's copies as the solid-writing mode
// asks. surface and curve: the element pairs (ordinary, solid copy; curve 0
// when no curve elements are written). edge[0], edge[1]: in the mate edge's
// element (or 0), out the new edge's; a copy not written keeps its value.
// 0, CATIA_EDGE_NO_SEGMENTS (edge_xmat.h) or a status of ccwedg.
int wr_edg_catia(int model, const int32_t surface[2], GCO_Pcurve* pcurve, int direction,
                 int32_t edge[2], const int32_t curve[2], int patches_u, int patches_v);

// Writes the edge element's copies from the xmat, linked as above. 0 or a
// status; a failure leaves the stream words written before it.
int ccwedg(const Catia_Edge_Xmat& xmat, const int32_t surface[2], const int32_t curve[2],
           int32_t edge[2]);
