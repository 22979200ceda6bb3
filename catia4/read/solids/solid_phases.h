// What the read driver calls of the solids reader: its phases over the
// current workspace and the isolated solid reader. Each fills slots from
// block->num_ents on and sets the gco_ids entry of each element it reads.
#pragma once

struct GCO_Block;
struct GCO_Data;

// CSG solids (smart solids with their history when that setting is on): 0,
// or -1 when the entity search fails (solids/csg/csg_solid_reader.cpp).
int read_csg_gco(int model, int count, int workspace, const int* saved_mask, int* gco_ids,
                 GCO_Block* block, int* num_ents);
// Exact solids: 0 ok.
int read_solide_gco(int model, int* gco_ids, GCO_Block* block, int drawing_count,
                    const int* drawing_ids);
// Volumes (honouring the single-entity search): 0 ok.
int read_body_entities_cat(int model, int* gco_ids, GCO_Block* block, int drawing_count,
                           const int* drawing_ids);
// Skins (mode 1 from the main dispatch): 0 ok.
int read_skin_entities_cat(int model, int mode, int* gco_ids, GCO_Block* block, int drawing_count,
                           const int* drawing_ids);
// Faces of the main workspace: 0 ok.
int read_fac_gco_block(int model, int* gco_ids, GCO_Block* block, int drawing_count,
                       const int* drawing_ids);
// Faces of the current workspace that pass the wanted test: -2 after a search
// error, -1 after a fatal face error, else 0.
int read_workspace_faces_cat(int model, int count, int* gco_ids, GCO_Data* slots, int* num_ents);
// An isolated solid into one or more slots: 0 ok.
int RD_isol_CATIA(int model, int catia_id, GCO_Data* slots, int* gco_ids, int* num_ents);

// The surface check file the face checks open during a read: closed after it.
void close_surface_check_file();
