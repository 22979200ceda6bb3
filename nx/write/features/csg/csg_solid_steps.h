// The steps of the CSG solid writer shared by its files: the state of one solid's write, and the
// writing of one operand into NX bodies.
#pragma once

#include <vector>

#include "nx/write/features/csg_features.h"

struct GCO_Csol;

// The usage letters of a back-up B-rep solid: kept out of the driver's walk, and being written.
constexpr char CSG_BACKUP_USAGE = 'g';
constexpr char CSG_WRITE_USAGE = 'n';

struct Csg_Solid_Write {
    const char* part_name = nullptr;
    GCO_Data* slots = nullptr;
    int entity_count = 0;
    int id = 0;
    GCO_Csol* csol = nullptr;

    std::vector<Csg_Operation_Record> records;
    std::vector<int> result_counts;
    std::vector<tag_t*> results;
    std::vector<uf_list_p_t> result_lists;
    int summary = -1; // index into solid_outcomes.csgs, -1 before one is made

    // A failure pending, its status (0 when `filefail` keeps the partial result), and whether
    // it was a list failure that nothing may clear.
    bool failed = false;
    int status = 0;
    bool list_failure = false;
    int last_kept = -1;      // the operation whose result is the solid's, -1 for none
    int operation_count = 0; // the operations counted: all, or those kept at a stop
    int failed_operations = 0;
    // Where an instance operation found its feature: set by its first operand, for this
    // operation only.
    int located_operation = -1, located_operand = -1;
    // Volume and wetted-area deviation (%), centroid deviation; -1 while not computed.
    double deviations[3] = {-1.0, -1.0, -1.0};
};

// Operand k (0 or 1) of operation i written as NX bodies into the record's body list (null for
// operand 0, the results list of operation n for -n). 0, or the failing route's status with
// *label naming the route (CSG_LABEL_SIZE bytes).
int write_csg_operand(Csg_Solid_Write& w, int i, int k, char* label);

// Steps 7 to 9: the solid's result into *count and *tags; when nothing failed it is named and
// coloured and its mass properties checked (the switch restored first); `filefail` keeps a
// partial result that did not fail on a list.
void finish_csg_result(Csg_Solid_Write& w, int saved_mprops, int* count, tag_t** tags);
// Step 10: after a failure, the solid's partial bodies deleted (the result then empty) and the
// back-up B-rep solids written in their place; nothing when there are none.
void fall_back_to_backups(Csg_Solid_Write& w, int* count, tag_t** tags);
// The working lists and result arrays released, all but the array handed to the caller.
void release_csg_write(Csg_Solid_Write& w, const tag_t* handed_over);
