// The phases of read_ug_part, in the files that hold them: the set-up up to the entity count and
// the part tag (read_driver_steps.cpp); the solids pass, the block and its design slot
// (read_driver_passes.cpp); the structure or entity read and the passes after it, with the
// clean-up (read_driver_finish.cpp). Shared by those files and their tests only.
#pragma once

#include <string>
#include <vector>

#include "nx/read/driver/entity_count.h"
#include "nx/read/driver/part_session.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Block;

// Values of the reader's design slot and block.
constexpr int NX_READ_LEG_CODE = 5; // the read leg of NX, on the design and the block
constexpr int NX_DESIGN_HE_ID = 10; // he_id of the design slot
constexpr int NX_ATTR_VEXTORIAN_MODE = 33300004;
constexpr const char* NX_VEXTORIAN_MODE_NAME = "Vextorian Mode";
constexpr const char* NX_MODE_INTERACTIVE = "Interactive";
constexpr const char* NX_MODE_ON_DEMAND = "OnDemand";

// The component name that reads the input part itself, and the top reference set's name when
// none is given.
constexpr const char* NX_COMPONENT_THIS_PART = "this_part";
constexpr const char* NX_NO_TOP_REFSET = "None";

// A part that reads nothing but its drawings is sized as this many entities.
constexpr int NX_DRAFTING_ONLY_ESTIMATE = 99;
// Solids on layers outside this range are not read.
constexpr int NX_SOLID_LAYER_FIRST = 1;
constexpr int NX_SOLID_LAYER_LAST = 256;

// The continuity tolerance that a negative cont setting becomes: inch parts and the others.
constexpr double NX_INCH_FACTOR_SLACK = 0.1; // about NX_READ_INCH_UNITS_FACTOR
constexpr double NX_CONT_INCH = 0.001;
constexpr double NX_CONT_METRIC = 0.025;

// A translucency (percent) becomes OPACITY (100, (100 - t) / 100).
constexpr double NX_PERCENT = 100.0;

// One read of read_ug_part: the part, what the count found, the settings the read changes for a
// while, and the result of an early end.
struct Nx_Read_Run {
    std::string part_path;   // as given
    std::string this_part;   // the part read: the input part or the component looked up
    std::string output_name; // for the data package only
    std::string top_refset = NX_NO_TOP_REFSET;
    tag_t part = NULL_TAG;
    std::vector<tag_t> tags; // the objects to read, from the count
    int num_ents = 0, num_sols = 0;
    int count_step_limit = NX_COUNT_STEP_LIMIT; // the most steps the count takes
    long long estimate = 0;                     // ZID entities expected; the block is sized from it
    bool drafting_only = false;
    bool ditto_saved = false; // ditto is 0 for the count until put back
    int saved_ditto = 0;
    int result = -1; // what read_ug_part returns when a phase ends the read
};

// The capacity of a block for the estimate: the estimate times the factor of its band (up to 99:
// 100, then 10, 5, 4, 3, 2, and 1 from 100000 on); an estimate below 1 counts as 1.
long long nx_read_block_capacity(long long estimate);

// --- read_driver_steps.cpp. Each phase returns false when the read ends there (run->result).
// Entry: debugging, the state reset, named reference sets, smart's reference sets, the audit file.
void begin_nx_read(Nx_Read_Run* run);
// The session, the part to read (component lookup), struct_read's mask and the opening.
bool open_nx_part_to_read(Nx_Read_Run* run);
// Colours, layers, views and the continuity tolerance.
void set_up_nx_display_part(Nx_Read_Run* run);
// The entity count with ditto off (put back by put_back_count_ditto).
bool count_nx_part_entities(Nx_Read_Run* run);
void put_back_count_ditto(Nx_Read_Run* run);
// The part tag: the display part in internal mode, else the part of this part's name.
bool take_nx_part_tag(Nx_Read_Run* run);

// --- read_driver_passes.cpp.
// Reference sets (and the assembly script), the solid table, promotions, smart's body checks,
// explosions.
bool run_nx_solids_pass(Nx_Read_Run* run);
// The block sized from the estimate and its design slot with the part's attributes.
bool build_nx_read_block(Nx_Read_Run* run, GCO_Block* block);

// --- read_driver_finish.cpp.
// The assembly walk or the flat entity read, then the drawings and patterns.
bool read_nx_structure_or_entities(Nx_Read_Run* run, GCO_Block* block);
bool read_nx_drafting(Nx_Read_Run* run, GCO_Block* block);
// 3D views: the model extents (with section views) and the view-dependent passes.
void read_nx_3d_view_passes(GCO_Block* block);
// OPACITY on the breps, open solids and faces whose NX object is translucent.
void add_nx_translucency_attributes(GCO_Block* block);
// PMI datums and, in internal mode, the display part and default view put back.
void finish_nx_pmi(const Nx_Read_Run* run, GCO_Block* block);
// Details exploded for a flat read of the structure; false when that fails.
bool explode_nx_flat_details(Nx_Read_Run* run, GCO_Block* block);
// The part-wide state freed, the audit file closed; after a complete read outside internal mode
// the parts closed and NX ended, and the face feature report.
void end_nx_read(Nx_Read_Run* run, GCO_Block* block, bool complete);
