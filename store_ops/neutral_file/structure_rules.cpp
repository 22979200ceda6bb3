// Rules of the cst, constraint, sketch, expression, comp_crv and material bodies: the cst's
// point blocks laid out by hand, the curve count a comp_crv needs, and the -1 the writer puts
// for a missing material or material parameter.
#include <cstdlib>

#include "store_ops/neutral_file/neutral_bodies.h"
#include "store_ops/neutral_file/body_reader.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"

namespace {

int read_int16(GcoFileReader* r, int16_t* value)
{
    int32_t v = 0;
    int result = get_gco_int(r, &v);
    if (result != 0) return result;
    if (v < INT16_MIN || v > INT16_MAX) return KVN_READ_END;
    *value = (int16_t)v;
    return 0;
}

// One point block: the point, its lock, its constraint code, then the vectors and the curve
// value that the code announces.
int read_cst_block(GcoFileReader* r, Cst_Point_Block* b)
{
    int result = get_gco_point(r, b->cst_pt);
    if (result == 0) result = read_int16(r, &b->pt_lock_con);
    if (result == 0) result = read_int16(r, &b->constraints);
    if (result != 0) return result;
    int vectors = cst_vector_count(b->constraints);
    if (vectors > 0) {
        b->cst_vec = static_cast<Cst_Vector*>(gco_calloc((size_t)vectors, sizeof(Cst_Vector)));
        if (b->cst_vec == nullptr) return KVN_BODY_REFUSED;
        for (int v = 0; v < vectors && result == 0; ++v)
            result = get_gco_point(r, &b->cst_vec[v].i);
        if (result != 0) return result;
    }
    if (!cst_has_curve_value(b->constraints)) return 0;
    b->cst_crv = static_cast<double*>(gco_calloc(1, sizeof(double)));
    if (b->cst_crv == nullptr) return KVN_BODY_REFUSED;
    return get_gco_double(r, b->cst_crv);
}

int read_cst_body(GcoFileReader* r, void* record)
{
    GCO_Cst* c = static_cast<GCO_Cst*>(record);
    int result = read_int16(r, &c->num_points);
    if (result == 0) result = read_int16(r, &c->inv_dir);
    if (result != 0) return result;
    if (kvn_check_count(r, c->num_points, 24 + 8, 5) != 0) return KVN_READ_END;
    if (c->num_points == 0) return 0;
    c->cst_pt_blk =
        static_cast<Cst_Point_Block*>(gco_calloc((size_t)c->num_points, sizeof(Cst_Point_Block)));
    if (c->cst_pt_blk == nullptr) return KVN_BODY_REFUSED;
    for (int i = 0; i < c->num_points; ++i) {
        result = read_cst_block(r, &c->cst_pt_blk[i]);
        if (result != 0) return result;
    }
    return 0;
}

int comp_crv_curves_check(GcoFileReader*, void* record)
{
    return static_cast<GCO_Comp_crv*>(record)->ncurves >= 1 ? 0 : KVN_READ_END;
}

// The writer puts -1 in place of the name of a missing material.
int read_material_name(GcoFileReader* r, const Kvn_Step&, void* record)
{
    return read_text_or_missing(r, &static_cast<GCO_Material*>(record)->name);
}

// A missing parameter is written as the int -1 where its first byte would be: in the text form
// that byte reads as -1, in the binary form as the first of four bytes 0xFF.
int read_parameter_unknown(GcoFileReader* r, const Kvn_Step&, void* record)
{
    constexpr int32_t kAllOnes = 0xFF;
    int32_t first = 0;
    int result = get_gco_byte(r, &first);
    if (result != 0) return result;
    if (first != kAllOnes) {
        static_cast<GCO_Material_parameter*>(record)->unknown = (char)first;
        return 0;
    }
    if (r->mode == KVN_MODE_TEXT) return KVN_BODY_NONE;
    for (int i = 0; i < 3; ++i) {
        int32_t next = 0;
        result = get_gco_byte(r, &next);
        if (result != 0) return result;
        if (next != kAllOnes) return KVN_READ_END;
    }
    return KVN_BODY_NONE;
}

const Kvn_Field_Rule kFieldRules[] = {
    {"comp_crv", "ncurves", nullptr, nullptr, nullptr, comp_crv_curves_check},
    {"material", "name", read_material_name},
    {"material_parameter", "unknown", read_parameter_unknown},
};

using When = Kvn_Message_When;

const Kvn_Kind_Rule kKindRules[] = {
    {"cst", "Error in creation of cst object\n", When::always, {}, read_cst_body},
    {"constraint", "Error in creation of constraint object\n", When::always},
    {"constraint_geometry", "Error in creation of constraint geometry object\n", When::always},
    {"sketch", "Error in creation of sketch object\n", When::always},
    {"expression", "Error in creation of expression object\n", When::always},
    {"comp_crv", "Error in creation of comp_crv object\n", When::made_only},
    {"material", "Error in creation of material object\n", When::made_only},
    {"material_parameter", "Error in creation of material_parameter object\n", When::made_only},
};

} // namespace

std::span<const Kvn_Field_Rule> kvn_structure_field_rules()
{
    return kFieldRules;
}

std::span<const Kvn_Kind_Rule> kvn_structure_kind_rules()
{
    return kKindRules;
}
