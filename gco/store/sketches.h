// Sketches, sketch constraints and expressions: the parametric data an NX feature history keeps
// beside its feature primitives, and the expression text of a value multiplied by a factor.
//
// Creators read their mode as a 32-bit value: GCO_MODE_EMPTY and GCO_MODE_DEFAULT give the
// defaults, the filling modes are GCO_EXPRESSION_FULL, GCO_SKETCH_FULL and GCO_CONSTRAINT_FULL
// (constraint and constraint geometry); any other mode reports code 2 under the creator's name
// and gives the defaults. Code 6 (allocation) and code 7 (a null required input) give null.
#pragma once

#include <cstdint>

#include "gco/store/tables/create_modes.h"

struct GCO_Expression {
    int32_t record_type; // 42
    int32_t type;        // 0 a real value, any other an integer value
    char* expression;    // name=formula
    double value;
    double lower_limit;
    double upper_limit;
};

constexpr int SKETCH_PLANE_VALUES = 9;

struct GCO_Sketch {
    int32_t record_type;              // 41
    double cpln[SKETCH_PLANE_VALUES]; // origin, x axis, y axis
    int32_t no_of_prims;
    int32_t* prim_ids;
    int32_t no_of_geoms;
    int32_t* geom_ids;
    int32_t no_of_dim2s; // of dim2_ids and of exp_ids
    int32_t* dim2_ids;
    int32_t* exp_ids;
    int32_t no_of_cons;
    int32_t* con_ids;
};

// Constraint types 0 to 22, as the dump names them.
enum Constraint_Type {
    CONS_NONE = 0,
    CONS_FIXED = 1,
    CONS_ASSOC_OFFSET = 22,
};
// Which point of a constrained curve.
enum Constraint_Vertex { VERTEX_NONE = 0, VERTEX_ANCHOR = 5 };
enum Constraint_Help {
    CONSTRAINT_NO_HELP = 0,
    CONSTRAINT_HELP_POINT = 1,
    CONSTRAINT_HELP_PARM = 2
};

struct Constraint_geometry {
    int32_t geom_id;
    int32_t vertex_type;  // Constraint_Vertex
    int32_t vertex_index; // the defining point of a spline
    int32_t use_help;     // Constraint_Help
    double help_point[3];
    double help_parm;
};

struct GCO_Constraint {
    int32_t record_type; // 40
    int32_t type;        // Constraint_Type
    int32_t no_of_geoms;
    Constraint_geometry** con_geoms;
};

// The text is copied (required in the filling mode).
GCO_Expression* create_expression(int mode, int type = 0, const char* expression = nullptr,
                                  double value = 0.0, double lower_limit = 0.0,
                                  double upper_limit = 0.0);
// Each array is copied for its count of at least 1 (dim2_ids and exp_ids for no_of_dim2s); a
// count below 1 leaves its array null.
struct Sketch_Lists {
    int no_of_prims;
    const int32_t* prim_ids;
    int no_of_geoms;
    const int32_t* geom_ids;
    int no_of_dim2s;
    const int32_t* dim2_ids;
    const int32_t* exp_ids;
    int no_of_cons;
    const int32_t* con_ids;
};
GCO_Sketch* create_sketch(int mode, const double* cpln = nullptr,
                          const Sketch_Lists* lists = nullptr);
GCO_Constraint* create_gco_constraint(int mode, int type = 0, int no_of_geoms = 0,
                                      const Constraint_geometry* const* geoms = nullptr);
Constraint_geometry* create_constraint_geometry(int mode, int geom_id = 0, int vertex_type = 0,
                                                int vertex_index = 0, int use_help = 0,
                                                const double* help_point = nullptr,
                                                double help_parm = 0.0);

// A null record, or one whose record_type is another, reports code 1 and gives null.
GCO_Expression* copy_expression(GCO_Expression* const* holder);
GCO_Sketch* copy_sketch(GCO_Sketch* const* holder);
GCO_Constraint* copy_constraint(GCO_Constraint* const* holder);

void free_expression(GCO_Expression** holder);
void free_sketch(GCO_Sketch** holder);
void free_constraint(GCO_Constraint** holder);
void free_constraint_geometry(Constraint_geometry** holder);

// Dumps: entity_dumps.h.

bool expression_equal(const GCO_Expression* a, const GCO_Expression* b);
bool sketch_equal(const GCO_Sketch* a, const GCO_Sketch* b);
bool constraint_equal(const GCO_Constraint* a, const GCO_Constraint* b);

// The expression text of value x factor, a new text the caller frees (null only when memory
// runs out). Without a text: the product ("%.16g"). A factor of 2 cancels a "*0.5" and one of -1
// a "*-1" in the text; a name=formula text gives the formula (cancelled) or name*factor;
// any other text gives itself (cancelled) or (text)*factor. The text itself is left alone.
// trace (the NX reader's KWL_DEBUG) writes the text before and after on the info channel.
char* multiply_expression(const char* text, double value, double factor, bool trace = false);
