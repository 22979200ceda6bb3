// Rules of the CSG and feature primitive bodies: the primitive kinds a psol may hold, what
// psols and csols of older versions lack and take in its place, and the creation messages of the
// primitives and their parts.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store_ops/neutral_file/body_reader.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

// Versions from which a body carries a field.
constexpr int kPsolValueTextsVersion = 8;
constexpr int kCsolSolidsVersion = 4;
// The kind of a psol that holds no primitive, as the store makes an empty one.
constexpr int kNoPrimitive = 0;

// A psol holds no primitive (kind 0, as the store makes it empty) or one of the known kinds.
int psol_kind_check(GcoFileReader*, void* record)
{
    int kind = static_cast<GCO_Psol*>(record)->prim_type;
    if (kind == kNoPrimitive || (kind >= PSOL_FIRST_TYPE && kind <= PSOL_LAST_TYPE)) return 0;
    print_error_message("Error unrecognised primitive type %d\n", kind);
    return KVN_READ_END;
}

bool psol_has_value_texts(const GcoFileReader* r)
{
    return r->body_form >= kPsolValueTextsVersion;
}

char* value_text(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.16g", value);
    return gco_text_copy(text);
}

// An older offset writes its values alone; their texts are made from them.
int offset1_text(void* record)
{
    GCO_Pofst* p = static_cast<GCO_Pofst*>(record);
    return (p->offset1_exp = value_text(p->offset1)) != nullptr ? 0 : KVN_BODY_REFUSED;
}

int offset2_text(void* record)
{
    GCO_Pofst* p = static_cast<GCO_Pofst*>(record);
    return (p->offset2_exp = value_text(p->offset2)) != nullptr ? 0 : KVN_BODY_REFUSED;
}

// An older hole has no counterbore diameter of its own: it is the countersink diameter.
int cbore_diameter_copy(void* record)
{
    GCO_Phole* p = static_cast<GCO_Phole*>(record);
    p->cbore_diameter = p->csunk_diameter;
    return 0;
}

int cbore_diameter_text_copy(void* record)
{
    GCO_Phole* p = static_cast<GCO_Phole*>(record);
    if (p->csunk_diameter_exp == nullptr) return 0;
    p->cbore_diameter_exp = gco_text_copy(p->csunk_diameter_exp);
    return p->cbore_diameter_exp == nullptr ? KVN_BODY_REFUSED : 0;
}

bool csol_has_solids(const GcoFileReader* r)
{
    return r->body_form >= kCsolSolidsVersion;
}

const Kvn_Field_Rule kFieldRules[] = {
    {"psol", "prim_type", nullptr, nullptr, nullptr, psol_kind_check},
    {"pofst", "offset1_exp", nullptr, psol_has_value_texts, offset1_text},
    {"pofst", "offset2_exp", nullptr, psol_has_value_texts, offset2_text},
    {"phole", "cbore_diameter", nullptr, psol_has_value_texts, cbore_diameter_copy},
    {"phole", "cbore_diameter_exp", nullptr, psol_has_value_texts, cbore_diameter_text_copy},
    {"csol", "num_breps", nullptr, csol_has_solids},
    {"csol", "brep_ids", nullptr, csol_has_solids},
};

using When = Kvn_Message_When;

const Kvn_Kind_Rule kKindRules[] = {
    {"csol", "Error in creation of csol object\n", When::made_only},
    {"feature_info", "Error in creation of feature info structure\n", When::always},
    {"cont_def", "Error in creation of contour definition structure\n", When::always},
    {"cont_sol", "Error in creation of contour solid structure\n", When::always},
    {"cont_dom", "Error in creation of contour domain structure\n", When::always},
    {"fillet_edge", "Error in creation of fillet edge structure\n", When::always},
    {"fillet_point", "Error in creation of fillet point structure\n", When::always},
    // Kinds made from what was read: a message only when the record cannot be made.
    {"prot", "Error in creation of primitive rotation object\n", When::made_only},
    {"ppipd", "Error in creation of primitive parallelepiped object\n", When::made_only},
    {"prswp", "Error in creation of primitive rotational sweep object\n", When::made_only},
    {"ppipe", "Error in creation of primitive pipe object\n", When::made_only},
    {"plswp", "Error in creation of primitive linear sweep object\n", When::made_only},
    {"pswgd", "Error in creation of primitive linear sweep object\n", When::made_only},
    {"pprmd", "Error in creation of primitive pyramid object\n", When::made_only},
    {"pofst", "Error in creation of primitive offset object\n", When::made_only},
    {"pproj", "Error in creation of primitive project object\n", When::made_only},
    {"pinst", "Error in creation of primitive instance object\n", When::made_only},
    {"ptransf", "Error in creation of primitive transform object\n", When::made_only},
    // Kinds that make nothing after a failed field, and say so.
    {"pclos", "Error in creation of primitive close surface\n", When::always},
    {"phole", "Error in creation of primitive hole feature object\n", When::always},
    {"pslot", "Error in creation of primitive slot feature object\n", When::always},
    {"pgrve", "Error in creation of primitive groove feature object\n", When::always},
    {"ppock", "Error in creation of primitive pocket feature object\n", When::always},
    {"pboss", "Error in creation of primitive boss feature object\n", When::always},
    {"ppad", "Error in creation of primitive pad feature object\n", When::always},
    {"puser", "Error in creation of primitive user defined feature object\n", When::always},
    {"pfill", "Error in creation of primitive fillet feature object\n", When::always},
    {"pvfll", "Error in creation of primitive fillet feature object\n", When::always},
    {"pdrft", "Error in creation of primitive draft feature object\n", When::always},
    {"pchmf", "Error in creation of primitive chamfer feature object\n", When::always},
    {"pshll", "Error in creation of primitive shell feature object\n", When::always},
};

} // namespace

std::span<const Kvn_Field_Rule> kvn_feature_field_rules()
{
    return kFieldRules;
}

std::span<const Kvn_Kind_Rule> kvn_feature_kind_rules()
{
    return kKindRules;
}
