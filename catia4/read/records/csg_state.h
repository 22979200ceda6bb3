// The state the CSG side of the solids reader keeps while one smart solid is
// read: the history maps, the walk's position in the history and the value
// records of the solid's fillets and chamfers. Everything runs on one thread.
#pragma once

#include <deque>
#include <vector>

// One history map: made for the solid being read, keyed by the workspace
// current when it was built.
struct History_Map_Entry {
    int workspace = 0;
    int steps = 0;            // n, the solid's history steps
    std::vector<int> slots;   // word 3k: step k's result, 3k + 1 and 3k + 2 its operands
    std::vector<int> triples; // (operand value, local solid, history word), room for 3n
    int triple_count = 0;
};

// Record kinds of fillet_chamfer_list.
enum Fillet_Chamfer_Kind : int { FEATURE_VALUES_FILLET = 1, FEATURE_VALUES_CHAMFER = 2 };

// The values of one fillet or chamfer, kept for the post-processing.
struct Fillet_Chamfer_Values {
    int kind = FEATURE_VALUES_FILLET;
    int gco_id = 0;
    int value_count = 0;
    std::vector<double> radii;
    std::vector<double> offsets1;
    std::vector<double> offsets2;
    std::vector<double> angles;
    std::vector<int> numbers;     // per constraint, its number of values
    std::vector<int> edge_values; // per constraint, the code of its first value record
};

// The environment switches of the feature readers, read once per solid.
struct Csg_Environment_V4 {
    bool use_underlying_surface = false; // KW_USE_UNDERLYING_SURFACE
    bool check_tangency = false;         // KW_CHECK_CURVES_ARE_TANGENTIAL set
    double tangency_threshold = 0.1;     // ... its value, 0.1 when not a number
    bool keep_single_auto_picks = false; // KW_DONT_DELETE_SINGLE_AUTO_PICKS
    bool variable_fillets = false;       // KW_CATIA_VAR_FILL
};

struct Csg_Read_State_V4 {
    Csg_Environment_V4 environment;
    std::deque<History_Map_Entry> history_map; // a deque: slot maps handed out stay put
    int history_step_base = 0;                 // 3r of the step whose operand is read
    int history_operand_number = 0;            // that operand, 1 or 2
    std::deque<Fillet_Chamfer_Values> fillet_chamfer_list;
    long long scratch_face_reads = 0; // faces and surfaces read into scratch, for the benchmarks
};
extern Csg_Read_State_V4 csg_read_state_v4;

void reset_csg_read_state_v4();
// Reads the switches into csg_read_state_v4.environment.
void apply_csg_environment_v4();

// The workspace whose history maps are looked up: the current workspace entry.
int get_workspace_v4();

// The record of fillet_chamfer_list for the psol at gco_id, or null after
// "ERROR  : fillet/chamfer not found \n".
Fillet_Chamfer_Values* find_fillet_chamfer_values(int gco_id);

// Emulated primitive queries with fixed answers.
void get_primitive_ident_stub(const int* model, const int* solid, const int* primitive, int* length,
                              char* buffer, int* status);
void get_primitive_active_stub(const int* model, const int* primitive, int* active, int* status);
