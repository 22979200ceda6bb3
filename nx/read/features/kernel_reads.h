// What the feature face and reference readers share around a read through the kernel: the read
// mode held for one face read, and the marks the slots a read added get.
#pragma once

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "parasolid/bridge/readback_settings.h"

// The he_id a negated 0 takes, so that a negated slot never reads as a kernel tag of 0.
constexpr int NEGATED_ZERO_HE_ID = -1;

// ps_read_mode at PS_READ_MODE_FACE for the guard's life, given back its value on every way out.
class Face_Read_Mode {
public:
    Face_Read_Mode() : saved_(ps_read_mode) { ps_read_mode = PS_READ_MODE_FACE; }
    ~Face_Read_Mode() { ps_read_mode = saved_; }
    Face_Read_Mode(const Face_Read_Mode&) = delete;
    Face_Read_Mode& operator=(const Face_Read_Mode&) = delete;

private:
    int saved_;
};

// The slots and the count in use given, the count within 0..capacity.
inline bool block_in_use(const GCO_Data* slots, const int* num_ents, int capacity)
{
    return slots != nullptr && num_ents != nullptr && *num_ents >= 0 && *num_ents <= capacity;
}

// Usage DRAFT_USAGE_SERVING on every slot of [from, to) that has a header.
inline void mark_feature_read_slots(GCO_Data* slots, int from, int to)
{
    for (int id = from < 0 ? 0 : from; id < to; ++id)
        if (slots[id].header != nullptr) slots[id].header->usage = DRAFT_USAGE_SERVING;
}

// The he_ids of [from, to) negated, 0 becoming NEGATED_ZERO_HE_ID.
inline void negate_read_slot_he_ids(GCO_Data* slots, int from, int to)
{
    for (int id = from < 0 ? 0 : from; id < to; ++id)
        slots[id].he_id = slots[id].he_id == 0 ? NEGATED_ZERO_HE_ID : -slots[id].he_id;
}
