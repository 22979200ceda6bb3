// What every reader of the read-back shares: the slot a kernel entity becomes, the kernel
// identifier of a tag, kernel lists read into vectors (and deleted), the read trace line, and the
// kernel surface tag an sp-curve's (u,v) pcurve carries.
#pragma once

#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "parasolid/bridge/kernel_lists.h" // drop_kernel_entity

// Header usage letters of read-back slots: members of a body and stand-alone geometry.
constexpr char READBACK_USAGE_MEMBER = 'g';
constexpr char READBACK_USAGE_NATIVE = 'n';

// Slot id gets a header (layer 1, realm 'm', status 'y', visible 'y', the usage), the record and
// the he_id. 0, or -1 when the header cannot be made (the slot is then as it was).
int place_readback_slot(GCO_Data* slots, int id, int entity_type, void* record, char usage,
                        int he_id);
// Frees slot id's record, header and attributes and leaves it empty (he_id and tg_id -1).
void release_readback_slot(GCO_Data* slots, int id);
// Sets the usage letter of a slot's header.
void set_readback_usage(GCO_Data* slots, int id, char usage);

// The first slot from first up to next (exclusive) of the entity type whose he_id is key, or -1.
// The slots are indexed as they are met, so a body's reads stay linear; an index whose block
// changed under it (another array, slots given back, another first slot) is built again.
int find_readback_slot(GCO_Data* slots, int first, int next, int entity_type, int key);

// The kernel identifier of a tag (OUIDEN); the tag itself when the enquiry fails.
int ps_identifier_of(int tag);

// A kernel list read from its first item; the list is deleted afterwards. The ifail.
int take_real_list(int list, int count, std::vector<double>* values);
int take_int_list(int list, int count, std::vector<int>* values);
int take_tag_list(int list, int count, std::vector<int>* values);
// The number of items of a list (COLIST): the ifail.
int count_list(int list, int* count);

// With read_diags on: "Parasolid id %d  %s entity  gco id %d\n" on the read channel (the tag's
// identifier), or the "Parasolid tag %d ..." form when OUIDEN fails. Off: nothing, no kernel call.
void log_ps_entity_read(int gco_id, const char* kind, int tag);

// The kernel tag of the surface an sp-curve lies in, kept on its (u,v) pcurve (two 16-bit fields
// after the uv curve mark). 0 when the pcurve carries none.
void set_pcurve_kernel_surface(GCO_Pcurve* pcurve, int surface_tag);
int pcurve_kernel_surface(const GCO_Pcurve* pcurve);
