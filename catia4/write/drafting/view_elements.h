// Views of the drafting writer: the view element (Data record and Index
// entry), the view axis element beside it, the view's entry in the plane
// table (sub-record 9 of the held master work space record), and the
// interface routines that create a view and rewrite its translation, scale
// and box. Reals of the view record are singles, of the axis record and the
// plane table doubles; IBM in the mainframe flavour, identifiers EBCDIC.
#pragma once

#include <cstdint>

// The thirteen view parameters r1..r13 and the show halfword.
constexpr int CATIA_VIEW_PARAMETERS = 13;
struct Catia_View_Parameters {
    int show = 0; // 256 shown, 0 hidden
    double r[CATIA_VIEW_PARAMETERS] = {};
};
constexpr int CATIA_VIEW_SHOWN = 256;
// The six view axis values: u.û, u.v̂, v.û, v.v̂, u.o, v.o.
constexpr int CATIA_VIEW_AXIS_VALUES = 6;
// The plane frame: rows (o.x, û.x, v̂.x), (o.y, û.y, v̂.y), (o.z, û.z, v̂.z).
constexpr int CATIA_PLANE_FRAME_VALUES = 9;
constexpr int CATIA_VIEW_IDENT_MAX = 70;

// The name the next create_view_catia takes as its identifier.
void set_pending_view_name_catia(const char* name);
void clear_pending_view_name_catia();

// Status 0 or 1994. Gives the new plane (one above the largest registered),
// the view element and the view axis element; the new view is registered
// and current, its plane entered in the plane table.
void create_view_catia(const double origin[3], const double u[3], const double v[3],
                       const int* show, int* plane, int32_t* view, int32_t* axis, int* status);

// Rewrites r6, r7 (translation), r8 (scale, when above 1e-5) and r10..r13
// (box given as min x, max x, max y, min y; written when a value exceeds
// 1e-5) of the view's record in T3. Status 0 or 1994.
void modify_view_catia(const int32_t* view, const double* scale, double angle1, double angle2,
                       const double translation[2], const double box[4], int show, int* status);

// Every value 0, status 0: the interface's view query answers nothing here.
void read_view_description_stub(int32_t view, double values[CATIA_VIEW_PARAMETERS], int* status);

// Encoders: each gives an allocated record (freed by the caller) and its
// size in bytes; 0, or -1 when memory runs out.
int build_view_data_record_catia(int ident_length, const char* ident,
                                 const Catia_View_Parameters& parameters, unsigned char** record,
                                 int* bytes);
// Plane request 0: a new plane (byte 5 = 0); negative: the first registered
// view's plane, otherwise the given one (byte 5 = 128, the view registered
// and current at once). The plane and the view element are given back. 0,
// -1 (memory), -3 (the latest draft not stamped) or the address list's status.
int build_view_index_entry_catia(int record_bytes, int* plane_request, int32_t* view,
                                 unsigned char** entry);
int build_view_axis_data_record_catia(const double axis[CATIA_VIEW_AXIS_VALUES],
                                      unsigned char** record, int* bytes);
int build_view_axis_index_entry_catia(int plane, int record_bytes, int32_t* axis,
                                      unsigned char** entry);

// The identifier of the next view: the pending name (cut to 70 characters,
// blank-padded to whole doublewords), else "*VU" and the view counter + 1 in
// 8 (16 from counter 10000) characters. text needs 81 bytes. 0, -2 when the
// identifier cannot be made.
int make_view_ident_catia(int* length, char* text);

// û, v̂ (u and v normalised, not made orthogonal), the frame and the axis
// values. Returns 0.
int view_plane_frame_catia(const double origin[3], const double u[3], const double v[3],
                           double axis[CATIA_VIEW_AXIS_VALUES],
                           double frame[CATIA_PLANE_FRAME_VALUES]);

// Enters plane p's frame in the plane table: its slot overwritten, or the
// entry appended at the table's end. 0, or -1 without a master record or
// plane table, or when memory runs out.
int add_master_plane_entry_catia(int plane, const double frame[CATIA_PLANE_FRAME_VALUES]);

// The frame of plane p as stored in the plane table (host doubles). 0, or -1
// when the table has no slot for p.
int read_master_plane_entry_catia(int plane, double frame[CATIA_PLANE_FRAME_VALUES]);

// Appends a built record to T3 and entry to T5, then frees both (null ones
// included). 0, or 1994 when either is missing or an append fails.
int append_drafting_element_catia(unsigned char* record, unsigned char* entry);
