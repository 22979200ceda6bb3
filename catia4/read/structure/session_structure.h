// Reading a CATIA V4 session into the neutral model: the master workspace's
// elements name model files (by file name and folder, or by nickname) and
// place instances of them; each model named is read once as a detail and each
// instance becomes a ditto of it (exploded afterwards when dittos are off).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "catia4/read/structure/assembly_file.h"

struct GCO_Block;

// Element ids of the session mapped to Index pointers: pointers[id], 0 when
// the id was not met. In no-id mode the ids are Index pointers.
struct Session_Map {
    std::vector<int32_t> pointers;
    bool no_id = false;
    int entries = 0; // Index entries walked: the bound of every chain and ring
    // With ids: the first Data record, from pointer 1, of each owner word met.
    std::unordered_map<int32_t, int32_t> record_of_owner;
    // The Index pointer of the id; 0 outside the map.
    int pointer_of(int id) const
    {
        return id >= 0 && static_cast<size_t>(id) < pointers.size() ? pointers[id] : 0;
    }
};

// Reads the session into the empty block; always 0 (failures are reported).
int get_catses_gco(const char* path, GCO_Block* block);
// Opens the session, walks it, adds its models to the block; messages only.
void read_cat_session(const char* path, GCO_Block* block);
// The walk without the model reads: the session opened, its ids mapped, its
// master workspace chain followed and one reference collected per instance,
// the file closed again.
std::vector<Part_Reference> collect_session_references(const char* path);

// The id map of the open session (Index entries from pointer 1), and with ids
// the Data records by their owners (one pass over the records from pointer 1).
Session_Map map_session_ids();
// For the master workspace element id: its model reference and one reference
// per member of its ring (first the ring's first member), appended.
void locate_session_model(const Session_Map& map, int id, int first,
                          std::vector<Part_Reference>* references);
// The instance element's identifier and transform; the next member of its ring.
int read_session_instance(const Session_Map& map, int member, Part_Reference* reference);
// Reads each named model once (a detail) and adds one ditto per reference: 1,
// or 0 when the block could not grow. The references are consumed.
int add_session_models(std::vector<Part_Reference>& references, GCO_Block* block);
