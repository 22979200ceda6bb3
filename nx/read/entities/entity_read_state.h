// The state of one read_ug_gco call, shared by its loop and its routes (solids and facets, PMI),
// and the routes' entries. Everything here lives for one call.
#pragma once

#include <vector>

#include "nx/read/entities/feature_route.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf.h"

struct GCO_Data;

// Rows of the entity table, in the order they are printed.
enum Nx_Entity_Row : int {
    ROW_POINTS,
    ROW_LINES,
    ROW_CIRCLES,
    ROW_CONICS,
    ROW_SPLINES,
    ROW_BSURFACES,
    ROW_PLANES,
    ROW_SOLIDS,
    ROW_FSOLS,
    ROW_DRAFT,
    ROW_DIMENSIONS,
    ROW_COMPONENTS,
    ROW_GDT_FEATURES,
    ROW_COORD_SYS,
    ROW_OTHERS,
    ROW_TABULAR_NOTES, // counted, not printed
    ROW_COUNT
};

// Results of a reader or route step, as the loop tests them.
enum Nx_Entity_Result : int {
    ENTITY_READ = 0,
    ENTITY_FAILED = -1,
    ENTITY_SKIPPED = -2,
    ENTITY_KERNEL_GAVE_NOTHING = -99, // the kernel or facet reader's own report was enough
};

// Sizes and values the driver names.
constexpr int NX_ENTITY_KIND_SIZE = 16; // a surface reader's kind word, terminating zero included

// The process-wide settings read_ug_gco and its routes consult, taken once as the call starts.
struct Nx_Entity_Settings {
    int pmi_mode = 0; // Pmi_Read_Mode
    bool stroke_pmi = false;
    bool read_assy_pmi = false;
    int read_views = -1;
    bool read_names = true;
    bool read_attrs = false;
    bool smart = false;
    bool mprops = false;
    bool csg_brep = false;
    int create_facet = 0; // Create_Facet_Mode
    int read_facet = 1;   // Read_Facet_Mode
    bool fsol2 = false;
    bool facet_solid_read = false;
    bool part_cleanup = false;
    bool tag_solids = false;
    bool read_groups = false;
    bool print_vismask = false;
    bool internal_mode = false;
    bool debug = false;
    bool list_entities = false; // LIST_ENTITIES asks for the entity table
};
// The settings as they stand now.
Nx_Entity_Settings take_entity_settings();

// What the loop knows of the object it is at; reset for each list position.
struct Nx_Entity_Object {
    int position = 0;
    tag_t tag = NULL_TAG;
    int type = 0, subtype = 0, layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
    int rgb = -1;
    bool failed = true; // the failure flag: a non-zero result is reported while it is set
    int start_id = -1;
    int linked_pmi_id = -1, stroked_pmi_id = -1, semantic_pmi_id = -1;
    int result = ENTITY_READ;
    const char* kind = "";
    char kind_word[NX_ENTITY_KIND_SIZE] = {}; // a kind the reader names (surfaces)
    int zid_type = 0;
    int brep_gco_id = -1;
    bool convergent = false;
    tag_t facet_model = NULL_TAG; // a facet model made in this read for a body
};

struct Nx_Entity_Read {
    Nx_Entity_Settings settings;
    int capacity = 0;
    GCO_Data* slots = nullptr;
    int* counter = nullptr; // the block's num_ents
    tag_t* tags = nullptr;
    int count = 0;
    const char* part_name = "";
    bool top_part = true;
    int first_id = 0;
    int rows[ROW_COUNT] = {};
    // Tags of PMI objects skipped or that gave no entity (append_tag_ug's list).
    int* unread_pmi = nullptr;
    int num_unread_pmi = 0;
    int unread_pmi_capacity = 0;
    UF_FACET_parameters_s facet_parameters;
    int fsol_type = 0; // GCO_FSOL2 with the second form set, else GCO_FSOL
    tag_t abs_csys = NULL_TAG;
    std::vector<int> solid_ent_ids;
    Feature_Process_List feature_list; // newest first
    int queued_bodies = 0;
    bool part_cleaned_up = false;
    int convergent_bodies =
        0; // bodies a convergent-body feature made, with facets for failed solids
    int merge_status = 0;
};

// The phases of read_ug_gco (entity_reader.cpp, entity_loop.cpp, entity_passes.cpp), each on
// the one read's state.
// Set-up: the settings, the facet parameters and form, the top part, the displayed part, the first
// gco id.
void set_up_entity_read(Nx_Entity_Read* read);
// The main loop over the listed objects.
void read_listed_entities(Nx_Entity_Read* read);
// Counts the object's type in its entity table row (the Others row after its debug line).
void count_entity_row(Nx_Entity_Read* read, const Nx_Entity_Object* object);
// The passes after the loop, in order.
void resolve_gdt_relations(Nx_Entity_Read* read);
void retire_facetted_bodies(Nx_Entity_Read* read);
void name_pmi_objects(Nx_Entity_Read* read);
void read_part_3d_views(Nx_Entity_Read* read);
void print_entity_table(const Nx_Entity_Read* read);
// The per-read lists freed (unread PMI list, queued bodies).
void free_entity_read(Nx_Entity_Read* read);
// The part's tag: the displayed part in internal mode, else the part loaded under the part name.
tag_t entity_read_part_tag(const Nx_Entity_Read* read);

// Post-processing of one slot (finish_entity_ug with the object's ids); the routes call it for the
// records they complete.
void finish_read_entity(Nx_Entity_Read* read, const Nx_Entity_Object* object, int gco_id,
                        int zid_type, const char* kind);
// The rows a reader that completes its slots itself leaves to the loop, on its first slot: COLOUR
// (100, RGB, 'k') when the RGB is known, MATERIAL_NAME, and TAG from the NX name with read names on.
void add_common_rows(const Nx_Entity_Read* read, const Nx_Entity_Object* object, int gco_id);
// The object's tag onto the unread PMI list.
void list_unread_pmi(Nx_Entity_Read* read, tag_t tag);
// With read assembly PMI on, in a part other than the top part: makes this part the displayed
// part when it is not ("UF_PART_set_display_part to input part" on failure).
void show_part_for_pmi(const Nx_Entity_Read* read);

// The readers the solid and facet routes call: the process's own unless a test put others in.
struct Nx_Solid_Route_Readers {
    int (*preprocess)(Feature_Process_Entry* entry); // RD_preprocess_features_UG
    int (*read_solid_features)(tag_t body, int layer, GCO_Data* slots, int capacity, int* count,
                               int* merge_status, int colour, Feature_Process_List* list,
                               const char* part_name); // read_solid_features_ug
    int (*ps_solid)(tag_t body, int layer, GCO_Data* slots, int capacity, int* count,
                    int* merge_status, int colour); // RD_ps_solid_UG
    int (*facet_model)(tag_t model, int layer, GCO_Data* slots, int capacity,
                       const int* count); // read_facet_model_ug
    int (*facetted_body)(tag_t model, int layer, GCO_Data* slots, int capacity,
                         const int* count);                             // read_facetted_body_ug
    int (*check_solid)(tag_t tag, GCO_Data* slots, const int* counter); // check_solid_processed_ug
    int (*convergent)(tag_t feature);                                   // is_convergent_body
};
extern Nx_Solid_Route_Readers nx_solid_route_readers;
Nx_Solid_Route_Readers default_solid_route_readers();

// Solids and facets. The feature pre-pass: 0, or -1 when memory runs out.
int preprocess_solid_features_ug(Nx_Entity_Read* read);
// After the bodies were read: the queue's closing summary, then the queue freed.
void finish_solid_features_ug(Nx_Entity_Read* read);
// A body (type 70) and a facet model (139): the object's result and failure flag set.
void read_solid_route_ug(Nx_Entity_Read* read, Nx_Entity_Object* object);
void read_facet_model_route_ug(Nx_Entity_Read* read, Nx_Entity_Object* object);
// The loop's post-processing of a body given a facet model in this read: the model read into the
// slot at the counter and tied to the body's B-rep; the model and B-rep id then forgotten.
void read_made_facet_model_ug(Nx_Entity_Read* read, Nx_Entity_Object* object);
// A facetted solid at target tied to the B-reps of its model's solid read so far, and they to it.
void associate_facet_model_ug(Nx_Entity_Read* read, tag_t model, int target);
// A body the entity filter turned into faces (type 201), through read_solid_faces_ug.
void read_solid_faces_route_ug(Nx_Entity_Read* read, Nx_Entity_Object* object);

// PMI objects (types 25, 26, 151, 158, 165, 251): the object's result, failure flag, kind, ZID type
// and PMI ids set.
void read_pmi_route_ug(Nx_Entity_Read* read, Nx_Entity_Object* object);
