// The constraint record of the solid fixer's face groups: for every face of a
// solid, the constraints its surface must meet towards its tangent neighbours
// (face constraints) and at vertices where several surfaces meet (point
// constraints), and its place in its group's solution order.
//
// Contracts held by every function here and by their callers:
// - the record array is indexed by the face's row in face_data, and every face
//   index held in a record (face_id of a face constraint, beforelist,
//   afterlist) is such a row, or -1 for a neighbour that has no face;
// - entries 0 .. fconstraint - 1 are face constraints, the rest point
//   constraints; face_id of a point constraint is the vertex's row in
//   vertex_data;
// - beforelist and afterlist mirror each other (B in A's beforelist exactly
//   when A is in B's afterlist);
// - the arrays are malloc'ed and grow on demand; a record whose face never
//   joined a group keeps null arrays.
#pragma once

#include "fixer/core/tolerance_tables.h"

// Constraint types. A face constraint's number names the relation between
// this face's surface S and the neighbour's N; the same number means other
// relations for other kinds of S (the solver of S's kind reads it).
enum Constraint_Type {
    CONSTRAINT_NONE = 0,         // no recognised relation
    CONSTRAINT_IDENTICAL = 1,    // N the same surface (psurface: sides coincide)
    CONSTRAINT_SAME_SURFACE = 2, // the same geometry over another range or frame
    CONSTRAINT_RELATED = 3,      // same axis or direction with a related generator; parallel plane
    CONSTRAINT_PARALLEL = 4,     // same or parallel axis, other generator; shared ruling
    CONSTRAINT_TOUCH = 5,        // flat contact along a meridian or generator copy
    CONSTRAINT_RULING = 6,       // contact along a parallel circle or a ruling
    CONSTRAINT_PIPE = 7,         // same circular cylinder, pipe joint; plane next to a psurface
    CONSTRAINT_POINT = 8,        // point constraint resolved by the ordering
    CONSTRAINT_VERTEX = 9,       // vertex on more than three non-psurface surfaces
    CONSTRAINT_FILLET = 10,
    CONSTRAINT_ELBOW = 11,
    CONSTRAINT_FLAT_PARALLEL = 12,      // added by the ordering between parallel flat faces
    CONSTRAINT_FLAT_PERPENDICULAR = 13, // added between perpendicular planes of a fillet block
    CONSTRAINT_SAME_PROFILE = 14        // srev of the same profile in another form
};

// iso_type of a face constraint on a srev or tcyl: how the shared edge lies.
enum Constraint_Iso {
    ISO_NONE = 0,
    ISO_CONSTANT_U = 1, // srev: a parallel circle; tcyl: a ruling
    ISO_CONSTANT_V = 2  // srev: a meridian; tcyl: a copy of the generator
};

// iso_type of a point constraint: its resolution by the vertex rules.
enum Point_Constraint_State {
    POINT_UNRESOLVED = 0,
    POINT_ON_CURVE = 1, // value1 the curve, value2 the surface the vertex lies on
    POINT_MULTI = 3     // the vertex is the common point of three faces' surfaces
};

struct constraint_item {
    int type;        // Constraint_Type
    int surf_gco_id; // the neighbour's surface; a point constraint's vertex
    int face_id;     // the neighbour's face row (-1: none); a point constraint's vertex row
    int iso_type;
    double value1, value2;
    double spare; // the neighbour's side form between two psurfaces; not read
    double org[3];
    double vec[3];
};

struct surface_constraints {
    int surf_gco_id;
    int nconstraint, fconstraint, pconstraint;
    constraint_item* constraints;
    int nbefore, nafter;
    int* beforelist; // faces solved before this one: it adapts to them
    int* afterlist;  // faces solved after this one
    int item_room;   // room of constraints
    int before_room, after_room;
};

// The records of a solid of n faces, zeroed (null when memory runs out), and
// their release with every array they hold.
surface_constraints* create_surface_constraints(int n);
void release_surface_constraints(surface_constraints* records, int n);

// Fresh arrays for a face that joins a group, with room for the given number
// of entries and list entries; arrays of an earlier fill are freed first and
// the counts cleared. 0, or -1 when memory runs out (the record then empty).
int allocate_constraint_arrays(surface_constraints* r, int items, int list_room);

// A new zeroed entry at the end (nconstraint grows). null when memory runs out.
constraint_item* append_constraint(surface_constraints* r);
// Inserts a face constraint at index fconstraint: the point constraints move
// up by one, nconstraint and fconstraint grow, pconstraint stays. 0 or -1.
int insert_face_constraint(surface_constraints* r, const constraint_item& item);
// Removes face constraint j; every later entry moves down by one, fconstraint
// and nconstraint drop by one.
void delete_face_constraint(surface_constraints* r, int j);

// Appends to the lists, growing them. 0 or -1.
int add_before(surface_constraints* r, int face);
int add_after(surface_constraints* r, int face);
bool in_before_list(const surface_constraints& r, int face);
bool in_after_list(const surface_constraints& r, int face);
// Y after X written on both sides, without any test (the psurface rule). 0 or -1.
int record_after_directly(surface_constraints* records, int x, int y);

// Index of f's first face constraint towards face n, or -1.
int find_face_constraint(const surface_constraints* records, int f, int n);

// Full dump of the group's records in group order (info channel).
void print_surface_constraints(const surface_constraints* records, const int* group, int n);
// Short dump of one face the ordering could not order: k its place in the
// group, f its row (info channel).
void print_unordered_face(const surface_constraints* records, const Face_Edge_Map* face_data, int k,
                          int f);
