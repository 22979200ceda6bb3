// The kernel's interface calls of six capital letters. Every argument passes by
// address, scalars included; results come back through the trailing addresses,
// the last being the ifail: 0 on success, else a code of kernel_tokens.h. A
// failed call changes nothing in the partition. Tags are 32-bit, given once and
// never again; lists count from 1. Lengths are kernel units (the caller scales).
// The session must be started first (kernel_session.h); without it every call
// answers KI_no_session.
#pragma once

// --- Lists
// A new empty list of the given type (KI_list_integers, KI_list_tags).
void CRLIST(const int* type, int* list, int* ifail);
// Writes count values from position (1..length+1) on, growing the list.
void PTINLI(const int* list, const int* position, const int* count, const int* values, int* ifail);
void PTTGLI(const int* list, const int* position, const int* count, const int* tags, int* ifail);
// Reads count values from position; every position read must lie in 1..length.
void GTINLI(const int* list, const int* position, const int* count, int* values, int* ifail);
void GTTGLI(const int* list, const int* position, const int* count, int* tags, int* ifail);
void GTRLLI(const int* list, const int* position, const int* count, double* values, int* ifail);
// The number of items (strings for a string list).
void COLIST(const int* list, int* count, int* ifail);
// Appends the items of other (same type) to list; other stays as it was.
void CCLIST(const int* list, const int* other, int* ifail);

// --- Geometry: points, curves, surfaces, transformations
void CRCAPO(const double* x, const double* y, const double* z, int* point, int* ifail);
void CRLICU(const double point[3], const double direction[3], int* curve, int* ifail);
void CRCICU(const double centre[3], const double normal[3], const double* radius, int* curve,
            int* ifail);
void CRELCU(const double centre[3], const double normal[3], const double* major_radius,
            const double major_axis[3], const double* minor_radius, int* curve, int* ifail);
// B-curve: count control points of dimension 3 (x y z) or 4 (x y z w, weighted
// coordinates not premultiplied), count + order knots, nprops property tokens.
void CRBSPC(const int* dimension, const int* order, const int* count, const double* points,
            const double* knots, const int* nprops, const int* props, int* curve, int* ifail);
// The curve bounded to [start, end] of its parameter (a trimmed curve).
void CRTRCU(const int* curve, const double* start, const double* end, int* trimmed, int* ifail);
// The curve bounded between count (2) points on it, in that order.
void CRCUPC(const int* curve, const int* count, const double* points, int* bounded, int* ifail);
// Sp-curves: a B-curve of dimension 2 (u v) or 3 (u v w) in the surface's
// parameter space. periodic 1 closes it; check 1 refuses a curve that leaves
// the surface's parameter box. Gives a tag list of the curves made.
void CRSPCU(const int* surface, const int* dimension, const int* order, const int* count,
            const double* points, const double* knots, const int* periodic, const int* check,
            int* ncurves, int* curves, int* ifail);
void CRPLSU(const double origin[3], const double normal[3], int* surface, int* ifail);
void CRCYSU(const double point[3], const double axis[3], const double* radius, int* surface,
            int* ifail);
// Cone with the given radius at point; the radius shrinks by tan(half_angle)
// per unit length along axis (a positive angle narrows it towards an apex along
// axis, a negative one widens it). OUTSUR gives the half angle the same way.
void CRCOSU(const double point[3], const double axis[3], const double* radius,
            const double* half_angle, int* surface, int* ifail);
void CRSPSU(const double centre[3], const double* radius, int* surface, int* ifail);
void CRTOSU(const double centre[3], const double axis[3], const double* major_radius,
            const double* minor_radius, int* surface, int* ifail);
// B-surface: count_u x count_v control points row by row (v outer, u inner).
void CRBSPS(const int* dimension, const int* order_u, const int* order_v, const int* count_u,
            const int* count_v, const double* points, const double* knots_u, const double* knots_v,
            const int* nprops, const int* props, int* surface, int* ifail);
// The curves where two surfaces meet: their number and a tag list. Each is an intersection
// curve (KI_curve_intersection): OUTCUR gives its start as the point and its end position as
// the direction; ENCUPA, ENPOPC and OUCOCU work on it, the B-spline outputs (OUBSCU, OUBSPC,
// OUBSED of an edge carrying it) answer KI_cant_make_bspline.
void INSUSU(const int* surface1, const int* surface2, int* ncurves, int* curves, int* ifail);
// Swung surface: the curve revolved about the axis through angle (radians).
void CRSIPS(const int* curve, const double axis_point[3], const double axis_direction[3],
            const double* angle, int* surface, int* ifail);
// Swept surface: the curve moved along the vector (its length bounds it).
void CRSEPS(const int* curve, const double vector[3], int* surface, int* ifail);
// Lofted surface through ncurves curves; option KI_loft_ruled (value 0) rules it.
void CRLFPS(const int* ncurves, const int* curves, const int* noptions, const int* options,
            const double* option_values, int* surface, int* ifail);
// Rotation about the axis by angle; KI_identity_transform when it turns nothing.
void CREROT(const double point[3], const double direction[3], const double* angle, int* transform,
            int* ifail);
// Translation along the vector's direction by distance.
void CRETRA(const double vector[3], const double* distance, int* transform, int* ifail);
// Applies the transformation to a point, curve, surface or body in place.
void APPTRA(const int* entity, const int* transform, int* ifail);

// --- Bodies: topology, geometry attachment, sweeps, Booleans, clean-up
// A body from a table of classes, identifiers and child lists (three list tags;
// a child list holds the children's identifiers, negative for an edge used
// against its direction, or 0 for no children). Gives the list of the tags made
// (the table's order), the state (KI_crtoby_ok, or the fault) and the offending
// identifier. Nothing is made unless the state is KI_crtoby_ok.
void CRTOBY(const int* body_type, const int* classes, const int* identifiers, const int* children,
            int* tags, int* state, int* identifier, int* ifail);
// Attaches a surface to a face (sense 1: face normal along the surface normal,
// 0: against it), a curve to an edge (sense 1: along the edge), a point to a
// vertex. Checked against the geometry already attached unless interface
// parameter KI_param_attach_lenient is 1.
void ATTGEO(const int* entity, const int* geometry, const int* sense, int* ifail);
// Detaches the geometry from every entity that carries it.
void DETGEO(const int* geometry, int* ifail);
// Removes a face, leaving a hole; the body becomes a sheet.
void PIERCE(const int* face, int* ifail);
// A body of one geometric entity: a sheet of a surface, a wire of a curve, a
// minimum body of a point.
void CRBYGE(const int* geometry, const int* noptions, const int* options,
            const double* option_values, int* body, int* ifail);
// A minimum body: one vertex without a point. Gives the body and its vertex.
void CRMINO(int* body, int* vertex, int* ifail);
// A solid from the faces of a tag list (KI_crsofa_solid): a list of the bodies
// made, their number and the state.
void CRSOFA(const int* faces, const int* option, int* bodies, int* nbodies, int* state, int* ifail);
// A sheet of one face from a surface and a tag list of loop lists of sp-curves
// (or trimmed sp-curves), with edge and face tolerances. spcurve_flag 1 keeps
// the sp-curves on the fins; check 1 checks the face (state KI_face_*).
void CRTSFA(const int* surface, const int* spcurve_flag, const int* loops, const double* etol,
            const double* ftol, const int* check, const int* option, int* body, int* face,
            int* state, int* ifail);
// Sp-curves of a curve on a surface (within tolerance): their number and a tag list.
void CRSPTC(const int* surface, const int* curve, const double* tolerance, const int* flag,
            int* ncurves, int* curves, int* ifail);
// Scribes the part of the curve between two points onto a minimum or wire body:
// a new edge; a closed ring becomes two faces without geometry.
void SCRIBE(const int* body, const int* curve, const double start[3], const double end[3],
            int* edge, int* ifail);
// Sweeps a body (its faces with geometry, else its edges) along a vector, or
// about an axis through angle; the body is changed in place. Gives a tag list
// of the lateral faces.
void SWEENT(const int* body, const double vector[3], int* laterals, int* ifail);
void SWIENT(const int* body, const double axis_point[3], const double axis_direction[3],
            const double* angle, int* laterals, int* ifail);
// A solid cylinder on the axis from point along direction.
void CRCYSO(const double point[3], const double direction[3], const double* radius,
            const double* height, int* body, int* ifail);
// Booleans of the target with the bodies of a tag list: the target keeps its
// tag (the first result), the tools are consumed. Gives a tag list of results.
void UNIBYS(const int* target, const int* tools, int* results, int* nresults, int* ifail);
void SUBBYS(const int* target, const int* tools, int* results, int* nresults, int* ifail);
// Offsets the body's faces by distance (the further inputs as the caller passes
// them: joins, tolerance, iteration limit); gives a state.
void OFFABY(const int* body, const double* distance, const int* arg1, const int* arg2,
            const int* arg3, const int* arg4, const double* tolerance, const int* limit, int* state,
            int* ifail);
// Merges faces and edges that need not be apart; KI_nothing_merged when none.
void MERGEN(const int* entity, int* ifail);
// Mends a faulty body; state KI_mend_done when it then passes the check.
void MENDEN(const int* body, int* state, int* ifail);
// Replaces B-geometry that is really analytic; count of items simplified.
void SIMPEN(const int* entity, const int* option, int* count, int* ifail);
// Splits the faces of a body along their closed seams and discontinuities.
void SPLTEN(const int* entity, int* ifail);
// Turns a body inside out.
void NEGENT(const int* entity, int* ifail);
// Deletes an entity: a body with all it holds, free geometry, a list, a
// transformation, an attribute.
void DELENT(const int* entity, int* ifail);

// --- Checks, tolerances, mass, distances
// Checks a body (noptions 0): the number of faults and three lists: fault
// tokens, the entity at fault (a list of two faces for face-to-face faults)
// and, per fault, a list of three reals that locate it.
void CHCKEN(const int* entity, const int* noptions, const int* options, int* nfaults, int* tokens,
            int* entities, int* positions, int* ifail);
void SEINTP(const int* parameter, const int* value, int* ifail);
void OUINTP(const int* parameter, int* value, int* ifail);
// Sets an edge's or vertex's tolerance; gives a tag list of the entities that
// replace it (the first is its tag from then on).
void SETLEN(const int* entity, const double* tolerance, int* replacements, int* ifail);
void OUTLEN(const int* entity, double* tolerance, int* ifail);
// Mass properties of n bodies (density 1): real lists of the amount (volume of
// a solid, area of a sheet), the mass, the centre of gravity (KI_mass_centre or
// KI_mass_inertia), the moments of inertia (KI_mass_inertia: the 9 reals of the
// inertia tensor at the centre of gravity, row by row, the products of inertia
// negated; else 0) and the periphery (area of a solid, perimeter of a sheet).
// Volumes are signed (inside-out bodies negative).
void MASSPR(const int* nentities, const int* entities, const int* option, const double* accuracy,
            int* amount, int* mass, int* centre, int* inertia, int* periphery, int* ifail);
// The point of the entities of a tag list closest to a point: the distance, the
// point, its parameters (t, or u v) and a tag list holding the closest entity.
void CLPTEN(const double point[3], const int* entities, double* distance, double closest[3],
            double parameters[2], int* nearest, int* ifail);

// --- Attributes
// Defines an attribute type from nkeys keyed integer lists (KI_attkey_*).
void CRATDF(const char* name, const int* length, const int* nkeys, const int* keys,
            const int* lists, int* definition, int* ifail);
// The type of that name, or 0.
void ENDFNM(const char* name, const int* length, int* definition, int* ifail);
// Attaches an attribute: integers, reals, then nstrings strings of the given
// lengths laid end to end (nchars characters).
void CREATT(const int* entity, const int* definition, const int* nints, const int* ints,
            const int* nreals, const double* reals, const int* nstrings, const int* lengths,
            const int* nchars, const char* chars, int* attribute, int* ifail);
// The entity's attribute of that type, or 0.
void IDATEN(const int* entity, const int* definition, int* attribute, int* ifail);
// The attribute's values into an integer, a real and a string list (each made
// here when its tag is 0); strings are cut at max_chars.
void OUTATT(const int* attribute, const int* max_chars, int* ints, int* reals, int* strings,
            int* ifail);

// --- Enquiries
// Entities of a class connected to an entity (below it, above it, or the entity
// itself), in the entity's own order: a tag list and its length. A loop's edges
// come one per fin, in loop order (a seam twice); other lists hold each entity once.
void IDCOEN(const int* entity, const int* entity_class, int* list, int* count, int* ifail);
void IDCOFE(const int* edge, int* curve, int* ifail);
void IDPOFV(const int* vertex, int* point, int* ifail);
// The face's surface and its sense flag (1 when the face is reversed against it).
void IDSOFF(const int* face, int* surface, int* sense, int* ifail);
void OUIDEN(const int* entity, int* identifier, int* ifail);
// The entity's types: family, class, and the curve, surface or body type.
void ENENTY(const int* entity, int* ntypes, int types[3], int* ifail);
void ENBYTY(const int* body, int* type, int* ifail);
void ENCUPA(const int* curve, double range[2], int* periodic, int* ifail);
void ENPAPC(const int* curve, const double point[3], double* parameter, int* ifail);
// Point and nderivs derivatives (3 reals each) at a parameter.
void ENPOPC(const int* curve, const double* parameter, const int* nderivs, double* values,
            int* ifail);
void ENSUPA(const int* surface, double urange[2], double vrange[2], int periodic[2], int* ifail);
// The box of the face's parameters on its surface (IDSOFF's, ENPOPS evaluates at them): u low,
// u high, v low, v high.
void ENPBEN(const int* face, double box[4], int* ifail);
// Point and derivatives (nu, nv up to 1: point, du, dv, duv) and the unit normal
// when normal is 1.
void ENPOPS(const int* surface, const double* u, const double* v, const int* nu, const int* nv,
            const int* normal, double* values, double normal_out[3], int* ifail);
// The parameters of the surface point nearest to a point, and that point.
void ENPAPS(const int* surface, const double point[3], double parameters[2], double foot[3],
            int* ifail);
void ENBXEN(const int* entity, double box[6], int* ifail);
void OUTCUR(const int* curve, int* type, double point[3], double direction[3], double second[3],
            double* radius1, double* radius2, int* ifail);
// Cone: radius1 the radius at point, radius2 the half angle. sense 1: the
// surface's natural normal.
void OUTSUR(const int* surface, int* type, double point[3], double direction[3], double* radius1,
            double* radius2, int* sense, int* ifail);
void OUTPOI(const int* point, int* kind, double coordinates[3], int* ifail);
// The geometry of an edge or fin: its curve, type, the two parameters and end
// points (6 reals) and the sense against the curve.
void OUGEEF(const int* entity, int* curve, int* type, double parameters[2], double ends[6],
            int* sense, int* ifail);
void OUSPCU(const int* curve, int* surface, int* vertices, int* dimension, int* order, int* count,
            int* knots, int* periodic, int* ifail);
void OUTRCU(const int* curve, int* basis, double ends[6], double parameters[2], int* ifail);
// B-spline data as lists (vertices: dimension x count reals; knots: count +
// order reals, count + 1 when periodic; props: integer tokens).
void OUBSCU(const int* curve, const double* tolerance, const int* noptions, const int* options,
            int* vertices, int* dimension, int* order, int* count, int* knots, int* props,
            int* nprops, int* ifail);
void OUBSED(const int* edge, const double* tolerance, const int* noptions, const int* options,
            int* vertices, int* dimension, int* order, int* count, int* knots, int* props,
            int* nprops, int* ifail);
void OUBSPC(const int* curve, int* vertices, int* dimension, int* order, int* count, int* knots,
            int* props, int* nprops, int* ifail);
void OUBSFA(const int* face, const double* tolerance, const int* noptions, const int* options,
            int* vertices, int* dimension, int* order_u, int* order_v, int* count_u, int* count_v,
            int* knots_u, int* knots_v, int* props, int* nprops, int* ifail);
void OUBSSU(const int* surface, const double urange[2], const double vrange[2],
            const double* tolerance, const int* noptions, const int* options, int* vertices,
            int* dimension, int* order_u, int* order_v, int* count_u, int* count_v, int* knots_u,
            int* knots_v, int* props, int* nprops, int* ifail);
void OUBSPS(const int* surface, int* vertices, int* dimension, int* order_u, int* order_v,
            int* count_u, int* count_v, int* knots_u, int* knots_v, int* props, int* nprops,
            int* rational, int* ifail);
// Points along the curve from start to end (positions on it) at most chord
// from it and at most length apart: a real list of 3 reals per point and the
// number of reals.
void OUCOCU(const int* curve, const double start[3], const double end[3], const double* tolerance,
            const double* chord, const double* length, int* points, int* count, int* ifail);

// --- Control
// Sets a roll mark; ROLBLM rolls the partition back to the last one (which
// stays). Tags given since are never given again.
void ROLSMK(int* ifail);
void ROLBLM(int* ifail);
// Aborts the running operation (code KI_abort_operation); safe in a signal
// handler, the only call that is. The interrupted call answers KI_aborted and
// changes nothing; one that a handler left by a jump is undone when the
// session is next used (kernel_session.h).
void KABORT(const int* code, int* ifail);
