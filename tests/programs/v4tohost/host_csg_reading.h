// What the end-to-end tests read back of a part through read_ug_part: the reader's settings put
// back as a run starts, and the block's first CSG solid as lines of its operations, each operand
// 0, "-k" a line's result, "ppipd" a parallelepiped, "psol<kind>" another primitive, or "entity".
#pragma once

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/settings.h"

namespace host_csg_reading {

inline void reset_reader()
{
    reset_addin_options();
    reset_catia4_driver_settings();
    reset_readback_settings();
    units_factor = 1.0;
    run_status = Run_Status{0, 0};
    read_nx_reader_environment();
    reset_nx_reader_state();
    reset_next_entity_cycle();
}

// The primitive of a psol slot, or null.
inline const GCO_Psol* psol_at(const GCO_Data* slots, int id)
{
    if (id <= 0) return nullptr;
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != GCO_PSOL) return nullptr;
    return static_cast<const GCO_Psol*>(s.entity);
}

inline std::string operand(const GCO_Data* slots, int id)
{
    if (id <= 0) return std::to_string(id);
    const GCO_Psol* p = psol_at(slots, id);
    if (p == nullptr) return "entity";
    return p->prim_type == PSOL_BOX ? "ppipd" : "psol" + std::to_string(p->prim_type);
}

// The slot of the block's first CSG solid, -1 when it holds none.
inline int first_csg_id(const GCO_Block& block)
{
    for (int id = 0; id < block.num_ents; ++id) {
        const GCO_Data& slot = block.gco_data[id];
        if (slot.header != nullptr && slot.header->entity_type == GCO_CSOL) return id;
    }
    return -1;
}

// "code left right" of each operation of the CSG solid in the slot.
inline std::vector<std::string> csg_op_lines(const GCO_Data* slots, int csg_id)
{
    std::vector<std::string> lines;
    const auto* csol = static_cast<const GCO_Csol*>(slots[csg_id].entity);
    for (int i = 0; i < csol->num_ops; ++i)
        lines.push_back(std::to_string(csol->ops[i].code) + " " +
                        operand(slots, csol->ops[i].left) + " " +
                        operand(slots, csol->ops[i].right));
    return lines;
}

} // namespace host_csg_reading
