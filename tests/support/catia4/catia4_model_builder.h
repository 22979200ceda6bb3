// Builds CATIA V4 model files for the tests: structures of 80-byte records
// (title, identification, header, pointer records and sections, closing
// record) ended by a record whose first word is -1, in either flavour; Index
// entries and Data records laid down by pointer; a ring of elements under a
// workspace for the common case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum Catia4Flavour { CATIA4_WORKSTATION = 0, CATIA4_MAINFRAME = 1 };

using Bytes = std::vector<unsigned char>;

// One structure of the file. A model has the Model, Data and Index sections;
// any other structure has an identification record without "CATIA" and the
// sections given.
struct Catia4Structure {
    std::string title;
    Bytes identification;              // the identification record's first bytes
    std::vector<Bytes> sections;       // section contents, in order
    uint32_t pointer_pad = 0x40404040; // words 1-19 of every pointer record
};

// Bytes of a whole file: the structures, then the -1 record unless without_end.
Bytes catia4_file_bytes(const std::vector<Catia4Structure>& structures, bool without_end = false);
void catia4_write_file(const std::string& path, const Bytes& bytes);
// A path for a test file under the build folder, unique per name.
std::string catia4_test_path(const std::string& name);

// Identification records of the two flavours, and of a non-model structure.
Bytes catia4_identification(Catia4Flavour flavour);
Bytes catia4_foreign_identification();

// Big-endian stores into a byte vector, growing it when needed.
void put_be16(Bytes& b, size_t offset, int value);
void put_be32(Bytes& b, size_t offset, uint32_t value);
void put_u8(Bytes& b, size_t offset, int value);
// A host double as a model double of the flavour.
void put_model_double(Bytes& b, size_t offset, double value, Catia4Flavour flavour);
void put_model_single(Bytes& b, size_t offset, float value, Catia4Flavour flavour);
// EBCDIC bytes of an ASCII text.
Bytes catia4_ebcdic(const std::string& text);

// A sub-record: its type and data (padded to whole 8-byte units).
struct Catia4SubRecord {
    int type;
    Bytes data;
};

// An Index entry; words beyond 9 are the links from word 10 on.
struct Catia4Entry {
    int length = 0;    // in 8-byte units; 0 = just long enough
    int type = 0;      // byte 4
    int stype = 0;     // byte 5
    int plane = 0;     // bytes 6-7
    int layer = 0;     // byte 10
    int flags = 0;     // byte 12
    int colour = 0;    // byte 13
    int thickness = 0; // byte 14
    int line_type = 0; // byte 15
    uint32_t word5 = 0;
    uint32_t link6 = 0;
    uint32_t link7 = 0;
    std::vector<uint32_t> links; // word 10 onward; their number is written at bytes 32-33
};

// An entry of the given type and secondary type bytes, every other field at its default.
Catia4Entry catia4_typed_entry(int type, int stype = 0);
// Length in 8-byte units that an entry takes when its length is 0.
int catia4_entry_units(const Catia4Entry& entry);
// Writes the entry at Index pointer p.
void put_index_entry(Bytes& index, uint32_t p, const Catia4Entry& entry);
// Writes a Data record at pointer n for the entry at Index pointer p; returns its length in units.
int put_data_record(Bytes& data, uint32_t n, uint32_t index_pointer,
                    const std::vector<Catia4SubRecord>& subs);
int catia4_record_units(const std::vector<Catia4SubRecord>& subs);
// A link word: type in the top byte, pointer in the low 24 bits.
// The largest index pointer a link or a data record can hold (24 bits); the builder throws
// std::length_error for an entry, link or record beyond it.
constexpr uint32_t CATIA4_MAX_INDEX_POINTER = 0xFFFFFF;
uint32_t catia4_link(int type, uint32_t pointer);

// Model section of 1568 bytes with its header words.
struct Catia4Header {
    uint32_t data_free = 0;
    uint32_t index_free = 0;
    uint32_t workspace = 11;
    uint32_t ira[9] =
        {}; // heads of IRA types 0..8 (type 2 is the workspace, type 4 the plane entry)
    int current_layer = 0;
    double curve_tolerance = 0.001;
    double point_tolerance = 0.0001;
    double unit = 1.0;
    double dimension = 10000.0;
    int colour_mode = 0; // byte 923
    unsigned char layer_filter[32] = {};
    bool colour_table = false; // bytes 892 and 893: the model stores its colour table
};
Bytes catia4_model_section(const Catia4Header& header, Catia4Flavour flavour);

// A model under construction: its three sections grow as entries and records
// are added. Data and Index pointers are handed out in order.
struct Catia4Builder {
    Catia4Flavour flavour = CATIA4_WORKSTATION;
    Catia4Header header;
    Bytes data;
    Bytes index;
    uint32_t next_data = 1;
    uint32_t next_index = 1;
    uint32_t ring_tail = 11;  // last element of the workspace ring (the workspace while empty)
    uint32_t ring_end = 17;   // the type-0 entry that closes the ring
    uint32_t misc_head = 0;   // the head of IRA list 0, once made
    uint32_t filter_tail = 0; // the last entry of IRA list 1, once made
    bool has_sets = false;
};

// An empty model: Index pointers 1-10 an entry of no use to the reader, the workspace entry at pointer 11
// and the type-0 entry at 17 that closes its ring (link 7 and link 11 lead back
// to the workspace); the workspace is also the plane entry, holding plane 0.
Catia4Builder catia4_builder(Catia4Flavour flavour);
// Reserves an Index entry of the given length; returns its pointer.
uint32_t catia4_new_entry(Catia4Builder& b, int units);
// An element: its Data record and Index entry, appended to the workspace ring.
// Returns its CATIA id. entry.word5 and link7 are filled in.
uint32_t catia4_add_element(Catia4Builder& b, Catia4Entry entry,
                            const std::vector<Catia4SubRecord>& subs);
// Index pointer of the entry of element n.
uint32_t catia4_entry_of(const Catia4Builder& b, uint32_t n);
// The model's structure (header free pointers filled in).
Catia4Structure catia4_structure(Catia4Builder& b, const std::string& title = "TEST MODEL");

// Sub-record data helpers.
Bytes model_doubles(const std::vector<double>& values, Catia4Flavour flavour);
// A text as the model stores it (EBCDIC in the mainframe flavour), e.g. an
// identifier's sub-record 1.
Bytes catia4_text(const std::string& text, Catia4Flavour flavour);
// A text sub-record (type 4): code 0, point, length and the text at byte 40.
Bytes catia4_text_subrecord(const std::string& text, Catia4Flavour flavour);

// The ring of a workspace other than the master one: its entry, the last
// element spliced in and the type-0 entry that closes it.
struct Catia4Ring {
    uint32_t workspace = 0;
    uint32_t tail = 0;
    uint32_t end = 0;
};
// A workspace of its own (not on the master workspace's chain); its ring is empty.
Catia4Ring catia4_add_workspace(Catia4Builder& b);
// An element appended to that workspace's ring; returns its CATIA id.
uint32_t catia4_add_element_to(Catia4Builder& b, Catia4Ring& ring, Catia4Entry entry,
                               const std::vector<Catia4SubRecord>& subs);
// A ditto of the workspace (Index pointer) with its 12-number placement,
// appended to the ring; returns its CATIA id.
uint32_t catia4_add_ditto(Catia4Builder& b, Catia4Ring* ring, uint32_t workspace,
                          const std::vector<double>& placement);
// A named set of the master workspace; its members are the elements added to
// the ring it returns (catia4_add_element_to). Sets are walked from the last
// added. The master workspace's own ring then closes on the workspace, whose
// chain of link 11 leads through the sets back to it.
Catia4Ring catia4_add_set(Catia4Builder& b, const std::string& name, uint32_t* set_id = nullptr);
// A misc record (code -54) of the kind on the ring of IRA list 0.
uint32_t catia4_add_misc_record(Catia4Builder& b, int kind,
                                const std::vector<Catia4SubRecord>& subs);
// The comment page: lines of a 9-character label and a 70-character text, in
// sub-record 48 of the element at the head of IRA list 0.
void catia4_set_comment_page(Catia4Builder& b, const std::vector<std::string>& labels,
                             const std::vector<std::string>& texts);
// A named layer filter (code -5) on IRA list 1 with its bit map (sub-record 2).
uint32_t catia4_add_layer_filter(Catia4Builder& b, const std::string& name, const Bytes& bits);

// Models made to cost a reader as much as a few kilobytes can: walks that
// come back to where they started, and searches that start again for each
// answer. Each is about `bytes` long (workstation flavour).
//  - STUCK_SUBRECORDS: faces, curves and surfaces whose record claims 32767
//    sub-records and whose first header has length 0; each record's link 11
//    leads to an entry whose Data record is the record itself.
//  - LOOPING_PIPE: one pipe whose segments are hidden but the last, which is
//    shown and whose record points back to the head of the segment ring.
//  - MANY_PLANES: background planes numbered 1, 2, ... on the workspace ring,
//    each with a draw line on it.
//  - CHAINED_PIPE: one pipe of shown segments whose graphic element lies at
//    the end of one long chain of holder entries (links 15, 14, 13) that
//    every segment's search walks; about half the bytes segments, half chain.
enum Catia4CraftedShape {
    CATIA4_STUCK_SUBRECORDS,
    CATIA4_LOOPING_PIPE,
    CATIA4_MANY_PLANES,
    CATIA4_CHAINED_PIPE
};
Bytes catia4_crafted_model(Catia4CraftedShape shape, size_t bytes);

// ---- CSG primitives, CSG solids and pipes

// A CSG primitive (type byte 232) of the secondary type: sub-record 2 holds
// its twelve parameter values (trasfc), sub-record 14 its characteristics,
// sub-record 34 its placement when one is given. links: the entry's links
// from 10 on (link 10 the designated element or the first contour curve).
// Returns its CATIA id.
// ident: its identifier (sub-record 1) when not empty; colour: its colour
// index + 1 (0: none of its own).
uint32_t catia4_add_primitive(Catia4Builder& b, int stype, const Bytes& characteristics,
                              const std::vector<double>& parameters,
                              const std::vector<uint32_t>& links = {},
                              const std::vector<double>* placement = nullptr,
                              const std::string& ident = "", int colour = 0);
// The identity as twelve parameter values: three axis images, then the offset.
std::vector<double> catia4_identity_placement();
// A CSG solid (type byte 7) whose history (sub-record 11) holds the items
// (item 0, n, is added); operand k names the entry at links[k - 1] (link
// k + 11). Returns its CATIA id.
uint32_t catia4_add_csg_solid(Catia4Builder& b, const std::vector<int>& items,
                              const std::vector<uint32_t>& operand_entries);
// A solid (type byte 17) as the CSG solid reader takes it: shown, on the
// layer, with its colour (index + 1, 0 none), identifier, history items as
// above (none: no sub-record 11) and further sub-records (e.g. 13, the mass
// properties). Returns its CATIA id.
struct Catia4HistorySolid {
    std::vector<int> items;
    std::vector<uint32_t> operand_entries;
    std::string ident;
    int colour = 0, layer = 0;
    std::vector<Catia4SubRecord> subs;
    uint32_t volume_entry = 0; // link 10: a volume entry (type byte 254) makes it an exact solid
};
uint32_t catia4_add_history_solid(Catia4Builder& b, const Catia4HistorySolid& solid);
// Sub-record 13 of a solid: eleven mass property values from data byte 8.
Bytes catia4_mass_properties(const std::vector<double>& values, Catia4Flavour flavour);
// A history operator item of the code.
int catia4_history_operator(int code);

// A pipe node (type byte 21): its point (and three zero reals) in sub-record
// 2, its diameter in sub-record 41 (at data bytes 16-23). Returns its Index pointer.
// direction: the node's direction (a bend's tangent reversed at its first node), zeros if none.
uint32_t catia4_add_pipe_node(Catia4Builder& b, const std::vector<double>& point, double diameter,
                              const std::vector<double>& direction = {0, 0, 0});
// One segment of a pipe: its kind (secondary type), its two nodes (Index
// pointers), its own sub-records, its identifier and an optional graphic
// element (a type-24 entry of secondary type 4 at link 14).
struct Catia4PipeSegment {
    int kind = 1;
    uint32_t node1 = 0, node2 = 0;
    std::vector<Catia4SubRecord> subs;
    std::string ident;
    uint32_t graphic = 0;                // Index pointer of the graphic element, 0 none
    std::vector<uint32_t> links_from_14; // when given, links 14 on in place of the graphic
};
// A graphic element of pipe segments (type 24, secondary type 4) with its
// identifier and colour; returns its Index pointer.
uint32_t catia4_add_pipe_graphic(Catia4Builder& b, const std::string& ident, int colour = 0);
// A pipe of segments (type byte 131 shown, its ring head, the segments
// shown) with its identifier; returns its CATIA id; segment_ids (when given)
// receive the segments' CATIA ids.
uint32_t catia4_add_pipe(Catia4Builder& b, const std::vector<Catia4PipeSegment>& segments,
                         const std::string& ident, std::vector<uint32_t>* segment_ids = nullptr);
// A continuation entry (an entry of the type byte, e.g. 246 for code -10)
// with a Data record of its own; returns its Index pointer, to be named by
// link 11 of the entry it continues.
uint32_t catia4_add_continuation(Catia4Builder& b, int type_byte,
                                 const std::vector<Catia4SubRecord>& subs);

// ---- free-form elements, composite curves, named workspaces

// One polynomial segment: power coefficients a0, a1, ... per coordinate (the
// three of one order; z empty in a plane segment).
struct Catia4Segment {
    std::vector<double> x, y, z;
};
// The limits sub-record (3) of a curve or edge: start and end segment (from
// 1), start and end parameter.
Bytes catia4_curve_limits(int start_segment, int end_segment, double start, double end,
                          Catia4Flavour flavour);
// The segment sub-record (2) of a curve: the count, then each segment's
// length, order and coefficients.
Bytes catia4_curve_segments(const std::vector<Catia4Segment>& segments, Catia4Flavour flavour);
// A curve's values as the value reader gives them: the limits, then the
// segment sub-record.
Bytes catia4_curve_values(const Bytes& limits, const Bytes& segments);

// A patch of a surface: orders and coefficients a(r, s) of u^r v^s at r + s * order_u.
struct Catia4Patch {
    int order_u = 0, order_v = 0;
    std::vector<double> x, y, z;
};
// The surface sub-record (2): patch counts, then the patches as stored (the
// V index fastest).
Bytes catia4_surface_patches(int patches_u, int patches_v, const std::vector<Catia4Patch>& patches,
                             Catia4Flavour flavour);

// A segment of an edge: the patch it lies on (from 1) and its u, v coefficients.
struct Catia4EdgeSegment {
    int patch_u = 1, patch_v = 1;
    std::vector<double> u, v;
};
Bytes catia4_edge_segments(const std::vector<Catia4EdgeSegment>& segments, Catia4Flavour flavour);

// A part of a B-spline block (sub-record 75); knots empty when not stored.
struct Catia4BsplinePart {
    int poles = 0, degree = 0, rational = 3, knot_type = 0;
    double start = 0.0, end = 1.0;
    std::vector<double> knots;
};
// The block of the parts; its first 16 bytes the other way round when swapped.
Bytes catia4_bspline_block(const std::vector<Catia4BsplinePart>& parts, Catia4Flavour flavour,
                           bool swapped = false);

// NURBS curve and surface elements: sub-records 2 and 3.
struct Catia4NurbsCurve {
    int degree = 3, rational = 1;
    std::vector<double> poles; // x, y, z each
    std::vector<int> multiplicities;
    std::vector<double> knots; // separate knots
    std::vector<double> weights;
    double start = 0.0, end = 1.0;
};
std::vector<Catia4SubRecord> catia4_nurbs_curve(const Catia4NurbsCurve& c, Catia4Flavour flavour);
struct Catia4NurbsSurface {
    int degree_u = 1, degree_v = 1, rational = 1, poles_u = 0, poles_v = 0;
    std::vector<double> poles; // rows of poles_u, x, y, z each
    std::vector<int> multiplicities_u, multiplicities_v;
    std::vector<double> knots_u, knots_v;
    std::vector<double> weights;
    double start_u = 0.0, end_u = 1.0, start_v = 0.0, end_v = 1.0;
};
std::vector<Catia4SubRecord> catia4_nurbs_surface(const Catia4NurbsSurface& s,
                                                  Catia4Flavour flavour);

// A member of a composite curve: its type code (-8 conic, -9 curve, -10
// line), sub-records and further links from word 12 on (link 14 a conic's plane).
struct Catia4Member {
    int type = -9;
    std::vector<Catia4SubRecord> subs;
    std::vector<uint32_t> more_links;
    int colour = 0;
};
// A composite curve (type byte 12) of `count` members (its sub-record 2),
// the members chained by link 11 (one of type 0 leaves the chain short), on
// the ring (null: the master workspace's); named when name is not empty.
uint32_t catia4_add_composite(Catia4Builder& b, Catia4Ring* ring, int count,
                              const std::vector<Catia4Member>& members,
                              const std::string& name = "", int colour = 0);
// A workspace of its own named `name` (its entry's word 5 an element whose
// identifier is the name).
Catia4Ring catia4_add_named_workspace(Catia4Builder& b, const std::string& name);

// ---------------------------------------------------------------- drafting

// Background planes of the master workspace: an entry of type 83 on its ring
// for each, in the order given, and the workspace's own Data record whose
// sub-record 9 holds ten reals a plane (plane n from real (n - 1) x 10 on).
// Call once, with every plane.
struct Catia4Plane {
    int number = 1;
    double origin[3] = {0, 0, 0};
    double v1[3] = {1, 0, 0};
    double v2[3] = {0, 1, 0};
};
void catia4_add_planes(Catia4Builder& b, const std::vector<Catia4Plane>& planes);

// A draft of the master workspace: a ring of its own, the draft entry and
// then its views.
struct Catia4Draft {
    uint32_t id = 0;    // CATIA id
    uint32_t entry = 0; // Index pointer
    uint32_t tail = 0;  // the last entry of its ring
};
Catia4Draft catia4_add_draft(Catia4Builder& b, const std::string& name);
// A view of the draft: its placement (sub-record 6), its name and layer filter.
struct Catia4View {
    int plane = 1;
    double scale = 1.0, angle_degrees = 0.0;
    double tr[2] = {0, 0};
    double clip[4] = {0, 100, 0, 100}; // x min, x max, y min, y max
    int ishow = 1;
    std::string name = "VIEW";
    Bytes layer_filter = Bytes(32, 0); // sub-record 21: the layers filtered out; none when empty
};
uint32_t catia4_add_view(Catia4Builder& b, Catia4Draft& draft, const Catia4View& view);
// The 112 bytes of a view's sub-record 6.
Bytes catia4_view_definition(const Catia4View& view, Catia4Flavour flavour);

// A shown element of the type on the plane (no colour of its own).
Catia4Entry catia4_draw_entry(int type, int plane);

// The text sub-record of a draw text (type 99).
struct Catia4Subtext {
    int line = 1;
    std::string chars;
};
struct Catia4DrawText {
    std::vector<Catia4Subtext> subtexts;
    double anchor[2] = {0, 0};
    double angle = 0.0; // radians
    int justification = 0;
    int line_reference = 0; // the low byte of the halfword at byte 24
    int subtext_justification = 0;
    int istand = 0;
    bool note = false;
    int note_count = 0; // the count after the strings of a note
    double line_spacing = 0.0;
    double box_left = 0, box_right = 0, box_height = 0;
    std::vector<std::pair<double, double>> left, right; // leaders: angle offset, length
    int font_index = 1;
    double spacing = 0.0, slant = 0.0, height = 3.5, width = 2.5;
};
Bytes catia4_draw_text_record(const Catia4DrawText& text, Catia4Flavour flavour);

// The drafting defaults (misc1 kind 1, sub-record 2): four 4-character font
// names, the decimal separator byte, the symbol angle and length.
Bytes catia4_drafting_defaults(const std::vector<std::string>& fonts, int separator,
                               Catia4Flavour flavour);

// A draw arrow's sub-record 2 and a draw area's.
Bytes catia4_arrow_record(double x, double y, double angle, double length, double scale,
                          int size_flag, int anchor_flag, Catia4Flavour flavour);
Bytes catia4_area_record(const std::vector<std::vector<std::pair<double, double>>>& polygons,
                         int hatch, Catia4Flavour flavour);

// A draw ditto (type 90) on the plane, placing the workspace (Index pointer)
// at x0, y0, angle (radians) and scale; appended to the master ring or to ring.
uint32_t catia4_add_draw_ditto(Catia4Builder& b, Catia4Ring* ring, uint32_t workspace, int plane,
                               double x0, double y0, double angle, double scale);

// A symbol definition (type 94) with its name and member stack, and an
// instance (type 95) of it on the plane with its placement and suppressed members.
struct Catia4SymbolMember {
    int type = 80, stype = 0;
    int colour = 1;
    Bytes values;
};
Bytes catia4_symbol_stack(const std::vector<Catia4SymbolMember>& members);
uint32_t catia4_add_symbol_definition(Catia4Builder& b, const std::string& name,
                                      const std::vector<Catia4SymbolMember>& members);
uint32_t catia4_add_symbol(Catia4Builder& b, uint32_t definition, int plane, double x0, double y0,
                           double angle, double scale, const std::vector<int>& suppressed);

// Visibility items: a curve's (32 bytes, in the record its extra pointer 1
// reaches) and an element's own (16 bytes, its sub-record 44).
struct Catia4VisItem {
    int plane = 1;
    bool attributes = true;
    bool hidden = false;
    int colour = -1, thickness = -1, line_type = -1; // -1: not given
    int start_arc = 0, end_arc = 0;
    double start = 0.0, end = 0.0;
};
Bytes catia4_curve_visibility(const std::vector<Catia4VisItem>& items, Catia4Flavour flavour);
Bytes catia4_element_visibility(const std::vector<Catia4VisItem>& items);
// A record holding a curve's visibility items; its Index pointer, for the
// curve's first link.
uint32_t catia4_add_visibility_record(Catia4Builder& b, const Bytes& items);

// One block of an element's 3D text sub-record (sub-record 4).
struct Catia4Text3d {
    std::string chars;
    double position[3] = {0, 0, 0};
    int angle = 0;
    bool attributes = true;
    int colour = 0; // 0: none of its own
    int size = 1, thickness = 1;
    bool centre = false, fixed = false, shown = true, italic = false;
    std::string font = "CHR_DSUS";
    double base[3] = {1, 0, 0}, up[3] = {0, 0, 1};
};
Bytes catia4_text3d_block(const Catia4Text3d& text, Catia4Flavour flavour);

// ---- sessions

// A session's Index entry. Ids name elements in the master workspace chain
// and the rings; in no-id mode the ids are 0 and the links are Index pointers
// written in their no-id forms (data pointer at bytes 22 and 24, ring at
// bytes 30 and 32, next at bytes 42-43 plus byte 42).
struct Catia4SessionEntry {
    int units = 6;      // step to the next entry, at bytes 1 and 2
    uint32_t id = 0;    // bytes 36-39
    int ring = 0;       // the next member of the element's ring
    int next = 0;       // first extra pointer: the next element of the chain
    int extra = 2;      // number of extra pointers, at bytes 33 and 34
    int data = 0;       // the Data record (no-id mode)
    bool no_id = false; // write ring, next and data in their no-id forms
};
void put_session_entry(Bytes& index, uint32_t p, const Catia4SessionEntry& e);

// The Model section of a session: the ten SES_IRA heads at their header
// words, and the words they are checked against equal to them.
Bytes catia4_session_model_section(const uint32_t ira[10]);
// The identification record of a spool session (blank name, "SPOOL   " at byte 56).
Bytes catia4_session_identification();
// The MODSES section: "MODSES  " and blanks, one record.
Bytes catia4_modses_section();
// A session structure of the four sections.
Catia4Structure catia4_session_file_structure(const Bytes& model, const Bytes& data,
                                              const Bytes& index, const std::string& title);

// Data of a model reference sub-record (16381): "TYPEC1" "FILE" with the model
// name and folder; a nickname (with "TYPEC1" "SPOL" after it); or both (the
// nickname first).
Bytes catia4_file_reference(const std::string& name, const std::string& folder);
Bytes catia4_nick_reference(const std::string& name);
Bytes catia4_nick_and_file_reference(const std::string& nick, const std::string& name,
                                     const std::string& folder);
// Data of a transformation sub-record (8385): 12 model doubles from byte 40.
Bytes catia4_session_transform(const std::vector<double>& values, Catia4Flavour flavour);

// A session under construction: the master workspace at Index pointer 1, then
// one entry per element, its Data record holding the identifier (sub-record
// 1) and the element's sub-records. Model elements form the master workspace
// chain in the order added; instances form the ring of their model element.
struct Catia4SessionElement {
    uint32_t pointer = 0;
    uint32_t id = 0;
    uint32_t data = 0;
    std::vector<size_t> ring; // model elements: their instances, by element index
};
struct Catia4SessionBuilder {
    Catia4Flavour flavour = CATIA4_WORKSTATION;
    bool no_id = false;
    Bytes data, index;
    uint32_t next_index = 1, next_data = 1;
    std::vector<Catia4SessionElement> elements; // [0] the master workspace
    std::vector<size_t> chain;                  // model elements, by element index
};
Catia4SessionBuilder catia4_session_builder(Catia4Flavour flavour, bool no_id = false);
// A model element on the chain: its identifier and reference sub-record data;
// returns its element index.
size_t catia4_session_add_model(Catia4SessionBuilder& b, const std::string& identifier,
                                const Bytes& reference);
// An instance on the model element's ring, with a transformation sub-record
// unless transform is empty; returns its element index.
size_t catia4_session_add_instance(Catia4SessionBuilder& b, size_t model,
                                   const std::string& identifier,
                                   const std::vector<double>& transform);
// The link value (id, or pointer in no-id mode) of an element.
uint32_t catia4_session_link(const Catia4SessionBuilder& b, size_t element);
// The entries written (chain, rings, ids) and the session's structure.
Catia4Structure catia4_session_structure(Catia4SessionBuilder& b,
                                         const std::string& title = "TEST SESSION");

// ---------------------------------------------------------------- type-91 dimensions

// The drafting defaults a dimension's drawn form comes from (misc1 kind 1,
// sub-record 2, 496 bytes): the text settings of catia4_drafting_defaults,
// the symbol kind (2 dot, 3 slash, any other arrowhead), the witness overrun,
// the arrowhead's half angle (radians) and side, the text sizes and the dot.
struct Catia4DimDefaults {
    int symbol_kind = 1;
    double overrun = 2.0, arrow_angle = 0.25, arrow_length = 3.0;
    double heights[4] = {2.5, 3.5, 5.0, 7.0}, widths[4] = {2.0, 3.0, 4.0, 6.0};
    double dot_diameter = 1.0;
    int separator = 1;
    std::vector<std::string> fonts;
};
Bytes catia4_dimension_defaults(const Catia4DimDefaults& d, Catia4Flavour flavour);

// The geometry block of a dimension (its sub-record 2) of the secondary type,
// laid out by its class (distance 16-18, angle 64-66, radius 81-86).
struct Catia4DimBlock {
    int stype = 17;
    bool ansi = false;
    int format = 2; // byte 7: decimals, or an angle's format code
    int text_size = 0;
    bool dual = false;
    double origin[2] = {0, 0};
    double theta = 0.0; // radians
    double at20 = 0.0;  // distance: witness inclination; radius: leader extension
    int tolerance = 0;  // the tolerance byte
    std::vector<double> values, upper, lower;
    std::vector<std::string> free_texts;
    // Distance: witness cells (run, length), then one text cell (flag,
    // position) a value and a free text.
    std::vector<std::pair<int, double>> witness, text_cells;
    // Angle: the decimals (format 1), the arc radius and the witness cell.
    int decimals = 0;
    double radius = 0.0;
    int witness_run = 0;
    double witness_length = 0.0;
    // Angle and radius: the placement bytes of the first two free texts.
    int places[2] = {0, 0};
    // Radius: the side of the leader, the second segment (bent kinds), and
    // whether its values lie after the two words of a dual layout.
    double sigma = 1.0, second_angle = 0.0, second_length = 0.0;
    bool dual_words = false;
};
Bytes catia4_dimension_block(const Catia4DimBlock& d, Catia4Flavour flavour);

// A dimension entry (type 91) on the plane, linked to its parents (Index
// pointers, links of type 74).
Catia4Entry catia4_dimension_entry(int stype, int plane, const std::vector<uint32_t>& parents = {});

// ---------------------------------------------------------------- dimension2 annotations

// Sub-record 160: standard (byte 1), type (4), sub-type (5), link mode (19),
// angle (double at 24) and anchor point (doubles at 32 and 40).
struct Catia4AnnGeneral {
    int standard = 1, type = 1, sub_type = 0, link_mode = 0;
    double angle = 0.0;
    double anchor[2] = {0, 0};
};
Bytes catia4_ann_general(const Catia4AnnGeneral& g, Catia4Flavour flavour);

// Sub-record 161: the head (h0 reals, h1 further words, singles, halfwords)
// and the four areas. reals holds h0 + h1 doubles; h1 is given.
struct Catia4AnnDescription {
    int h1 = 0;
    std::vector<double> reals;
    std::vector<float> singles;
    std::vector<int> halves;
    std::vector<int> bytes;
};
Bytes catia4_ann_description(const Catia4AnnDescription& d, Catia4Flavour flavour);

// Sub-record 164: the values (32-byte groups, 40 with the font word 48) and
// the tolerance entries after them. count_word -1: the number of values.
struct Catia4AnnValue {
    double value = 0.0, precision = 0.01;
    float height = 1.0f;
    int format = 1, mode = 1, form = 0;
};
struct Catia4AnnTolerance {
    int value_number = 1, kind = 1;
    double tolerance = 0.0;
};
Bytes catia4_ann_values(const std::vector<Catia4AnnValue>& values,
                        const std::vector<Catia4AnnTolerance>& tolerances, Catia4Flavour flavour,
                        int count_word = -1, int font = 0, int direction_code = 0);

// Sub-record 165: the text entries (a record of 28 bytes and the characters,
// 8 bytes more after one whose group byte differs from the first's).
struct Catia4AnnText {
    int kind = 9;
    std::string chars;
    float factor = 1.0f;
    int font = 1;
    int group = 0;
};
Bytes catia4_ann_texts(const std::vector<Catia4AnnText>& texts, float height,
                       Catia4Flavour flavour);

// Sub-record 166: the number of entries (byte 3), the layout mask (bytes 6-7)
// and the halfwords from byte 10 on.
Bytes catia4_ann_stack(int entries, int mask, const std::vector<int>& halfwords);
// One description stack entry: code, class X and kind Y, parameter N.
std::vector<int> catia4_stack_entry(int code, int cls, int kind, int n, int halfwords);

// The cached form of an annotation: eight directory words (the second 32-bit
// half of entry k the length of sub-record 160 + k in 8-byte units), then the
// sub-records 160 to 166 in order, each padded to 8 bytes.
Bytes catia4_annotation_cache(const std::vector<Bytes>& subrecords);

// Link k (from 1) of element n's Index entry, written over the entry's link words.
void catia4_set_link(Catia4Builder& b, uint32_t n, int k, uint32_t link);

// ---- B-rep elements: faces, edges, volumes, skins and SKDs

// Sets link word `word` of element n's entry to the entry of element m (0: no link).
void catia4_set_entry_link(Catia4Builder& b, uint32_t n, int word, uint32_t m);
// A plane element: origin and unit vectors U, V (its sub-record 2).
uint32_t catia4_add_plane(Catia4Builder& b, const double origin[3], const double u[3],
                          const double v[3]);
// A line element from A to B.
uint32_t catia4_add_line(Catia4Builder& b, const double A[3], const double B[3]);
// An edge element: its (u,v) segments, limits over all of them, and link 11
// to element `next` (0: none).
uint32_t catia4_add_edge(Catia4Builder& b, const std::vector<Catia4EdgeSegment>& segments,
                         uint32_t next = 0);
// The values of a face: the loop count, then the edges of each loop.
Bytes catia4_face_loops(const std::vector<int>& counts);
// A face element on a surface: link 10 an entry whose link 12 names the
// surface, links 11 on the edges loop after loop; its values the loop counts
// (or `values` when given). entry gives type-independent fields (layer, colour).
uint32_t catia4_add_face(Catia4Builder& b, uint32_t surface,
                         const std::vector<std::vector<uint32_t>>& loops,
                         const Catia4Entry& entry = Catia4Entry{}, const Bytes* values = nullptr);
// An owner element of the type byte whose links name its members (a volume
// 254, a skin 13 or 253, an SKD 35), with the sub-records given.
uint32_t catia4_add_owner(Catia4Builder& b, int type, int stype,
                          const std::vector<uint32_t>& members,
                          const std::vector<Catia4SubRecord>& subs, const Catia4Entry& entry = {});
// A volume's face table (sub-record 59): the shell count, faces per shell,
// then one orientation byte per face (1 along its surface).
Bytes catia4_volume_faces(const std::vector<int>& per_shell, const std::vector<int>& orientations);
// A skin's orientation table (sub-record 31): the scale, then one 4-byte
// real per face from byte 8.
Bytes catia4_skin_orientations(int scale, const std::vector<float>& values, Catia4Flavour flavour);
// A pipe as catia4_add_pipe makes it, its pipe element appended to the
// ring of a workspace of its own (catia4_add_workspace).
uint32_t catia4_add_pipe_to(Catia4Builder& b, Catia4Ring& ring,
                            const std::vector<Catia4PipeSegment>& segments,
                            const std::string& ident);
// A pipe node entry holding only the given sub-records (a damaged node).
uint32_t catia4_add_pipe_node_subs(Catia4Builder& b, const std::vector<Catia4SubRecord>& subs);
