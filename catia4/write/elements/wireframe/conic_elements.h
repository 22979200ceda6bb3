// Conics (arc, ellipse, parabola, hyperbola) as conic curve elements: an
// unnamed support plane element written first, then the curve element (*CRV)
// whose geometry holds seven values in that plane's axes and links to it.
//
// Conic values: 0 the eccentricity (0 arc, sqrt(1 - b^2/a^2) ellipse, 1
// parabola, sqrt(1 + (b/a)^2) hyperbola); 1, 2 the centre in the plane (0, 0);
// 3 the radius, a or hmajor; 4 theta (0 for an arc); 5, 6 the range: arc and
// ellipse angles, parabola start and end / hmajor, hyperbola asinh(tan(angle)).
#pragma once

#include <cstdint>

struct GCO_Conic;
struct GCO_Data;

// Statuses of the conic writers besides the frame's.
constexpr int CATIA_PLANE_RECORD_BASE = 1000; // + the record's status
constexpr int CATIA_PLANE_ENTRY_BASE = 2000;  // + the entry's or the list's status
constexpr int CATIA_PLANE_T3_BASE = 3000;     // + the append's status
constexpr int CATIA_PLANE_T5_BASE = 4000;
constexpr int CATIA_PLANE_COUNT_UNREAD = 952;    // the plane entry's back-reference word
constexpr int CATIA_PLANE_ADDRESS_UNREAD = 962;  // the plane record's word 0
constexpr int CATIA_PLANE_COUNT_UNWRITTEN = 965; // the count written back, or full
constexpr int CATIA_CONIC_NOT_CONVERTED = 1;     // a conic off the model space no pcurve replaces

// The support plane of a conic: c.x, X.x, Y.x, c.y, X.y, Y.y, c.z, X.z, Y.z
// with X, Y the first two columns of orient and c = orient x vertex.
void conic_plane_values_catia(const GCO_Conic& conic, double plane[9]);

// The support plane element (entry type 4, 24, neither shown nor pickable,
// list 0). *plane_element its T3 address. 0, or 1000/2000/3000/4000 + the
// failing step's status.
int wr_conic_plane_catia(const double plane[9], int32_t* plane_element);

// The support plane as the geometry entries link to it: its entry (word 0
// of its record) and the word at entry bytes 32-35, the link word count above
// the back-reference count. 0, 962 or 952.
struct Catia_Plane_Link {
    int32_t entry = 0;
    int64_t count_word_address = 0;
    uint32_t count_word = 0;
};
int read_conic_plane_link_catia(int32_t plane_element, Catia_Plane_Link* link);
// Whether the count can take `added` more, and the count so raised in its
// halfword (the link word count untouched): 0, or 965 when it is full or
// cannot be written.
bool conic_plane_count_has_room_catia(const Catia_Plane_Link& link, int added);
int add_conic_plane_references_catia(const Catia_Plane_Link& link, int added);

// A conic's parameters as its slot or bare writer hands them to the records
// writers: the support plane, hmajor and hminor (exchanged for an ellipse
// whose hminor is the larger), theta (less a quarter turn for an exchanged
// ellipse), and the range: arcs and ellipses in degrees (brought into one
// turn from the start, +90 for an exchanged ellipse), parabolas and
// hyperbolas in radians as stored.
struct Catia_Conic_Parameters {
    double plane[9] = {};
    double hmajor = 0.0, hminor = 0.0, theta = 0.0;
    double start = 0.0, end = 0.0;
};

// The records writers: the seven values, the pending view trims brought into
// their range, the support plane element, then the curve element's copies as
// the solid-writing mode asks. element[0] the ordinary copy, element[1] the
// solid copy. 0 or a status.
int wr_arc_records_catia(const Catia_Conic_Parameters& c, int32_t element[2]);
int wr_ellipse_records_catia(const Catia_Conic_Parameters& c, int32_t element[2]);
int wr_parabola_records_catia(const Catia_Conic_Parameters& c, int32_t element[2]);
int wr_hyperbola_records_catia(const Catia_Conic_Parameters& c, int32_t element[2]);

// The slot writers of the conic entity writer: parameters from the slot's
// conic (with the pending view trims shifted by the turns taken off an arc's
// or ellipse's range), its layer, the records, and the element hidden when
// the entity is not visible ("Warning failed to noshow arc\n" and the like
// with that status when hiding fails).
int wr_arc_element_catia(GCO_Data* slot, int32_t element[2]);
int wr_ellipse_element_catia(GCO_Data* slot, int32_t element[2]);
int wr_parabola_element_catia(GCO_Data* slot, int32_t element[2]);
int wr_hyperbola_element_catia(GCO_Data* slot, int32_t element[2]);

// The bare conic writers: the same parameters, no layer, no hiding, no view
// trim shift. A failing arc prints "circle error %d\n" on standard output.
int wr_arc_curve_catia(const GCO_Conic& conic, int32_t element[2]);
int wr_ellipse_curve_catia(const GCO_Conic& conic, int32_t element[2]);
int wr_parabola_curve_catia(const GCO_Conic& conic, int32_t element[2]);
int wr_hyperbola_curve_catia(const GCO_Conic& conic, int32_t element[2]);

// A bare conic record (solid edges, swept surface generators): one whose
// vertex lies beyond the model dimension goes the pcurve way after "Warn:
// Found conic on invalid plane converting to pcurve\n"; an unknown type
// letter writes nothing, with a warning, status 0.
int wr_conic_curve_catia(const GCO_Conic& conic, int32_t element[2]);
