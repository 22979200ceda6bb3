// Labelled text dumps of slots and records, written on the info channel for diagnosis. Their
// texts are fixed so that logs of different runs stay comparable. A null record prints nothing.
#pragma once

struct GCO_Data;
struct GCO_Header;
struct GCO_Point;
struct GCO_Conic;
struct GCO_String;
struct GCO_Pcurve;
struct GCO_Comp_crv;
struct GCO_Cst;
struct GCO_Generator;
struct GCO_Psurface;
struct GCO_Tcyl;
struct GCO_Srev;
struct GCO_Rsurface;
struct GCO_Plane;
struct GCO_Cylinder;
struct GCO_Cone;
struct GCO_Sphere;
struct GCO_Torus;
struct GCO_Vertex;
struct GCO_Edge;
struct GCO_Face;
struct GCO_Brep;
struct GCO_Fsol2;
struct GCO_Espace;
struct GCO_Detail;
struct GCO_Ditto;
struct GCO_Material;
struct GCO_Text;
struct GCO_Dimension;
struct GCO_Dimension2;
struct Gco_char_block2;
struct GCO_Drawing;
struct GCO_View;
struct GCO_View3d;
struct GCO_Xhatch;
struct GCO_Expression;
struct GCO_Sketch;
struct GCO_Constraint;

// The slot: its identifiers, its header, then its record by the header's entity type.
void print_gco_data(const GCO_Data* slot);
void print_entity_header(const GCO_Header* header);

// The curve (types 2, 3, 6) or surface (types 7 to 10, 22, 31 to 34) of slots[id], then the
// progress file is flushed; other types print nothing.
void print_curve(const GCO_Data* slots, int id);
void print_surface(const GCO_Data* slots, int id);
// The curve a generator holds (conic, string or pcurve), then the progress file is flushed.
void print_generator_curve(const GCO_Generator* generator);

void print_point(const GCO_Point* point);
void print_conic(const GCO_Conic* conic);
void print_string(const GCO_String* string);
void print_pcurve(const GCO_Pcurve* pcurve);
void print_comp_crv(const GCO_Comp_crv* comp_crv);
void print_cst(const GCO_Cst* cst);

void print_psurface(const GCO_Psurface* psurface);
void print_tcylinder(const GCO_Tcyl* tcyl);
void print_srevolution(const GCO_Srev* srev);
void print_rsurface(const GCO_Rsurface* rsurface);
void print_plane(const GCO_Plane* plane);
void print_cylinder(const GCO_Cylinder* cylinder);
void print_cone(const GCO_Cone* cone);
void print_sphere(const GCO_Sphere* sphere);
void print_torus(const GCO_Torus* torus);

void print_vertex(const GCO_Vertex* vertex);
void print_edge(const GCO_Edge* edge);
void print_face(const GCO_Face* face);
void print_brep(const GCO_Brep* brep);
// Takes the slot: the fsol kind it prints comes from the slot's attributes.
void print_fsol(const GCO_Data* slot);
void print_fsol2(const GCO_Fsol2* fsol2);

void print_espace(const GCO_Espace* espace);
void print_detail(const GCO_Detail* detail);
void print_ditto(const GCO_Ditto* ditto);
void print_material(const GCO_Material* material);

// Drafting records. The dimension2 dump shows the first 10 graphics entries unless the
// environment variable KW_DIM2_ALL_GRAPHICS is set; the three dimension dumps return 0.
void print_text(const GCO_Text* text);
int print_dimension(const GCO_Dimension* dimension);
int print_dimension2(const GCO_Dimension2* dimension2);
int print_dimension2_text(const Gco_char_block2* block);
void print_drawing(const GCO_Drawing* drawing);
void print_view(const GCO_View* view);
void print_view_3d(const GCO_View3d* view);
void print_xhatch(const GCO_Xhatch* xhatch);

// Not printed by the slot dump.
void print_expression(const GCO_Expression* expression);
void print_sketch(const GCO_Sketch* sketch);
void print_constraint(const GCO_Constraint* constraint);
