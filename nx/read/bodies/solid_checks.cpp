// Whether the reader reads a solid body or facet model now: not when it is blanked, outside the
// reference set, read through its prototype or an earlier detail, or already in the block.
#include "nx/read/bodies/solid_checks.h"

#include <cmath>
#include <cstdlib>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/bodies/mass_properties/mass_property_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// Decides whether a body still has to be read, and measures a body's mass properties. The check
// runs a chain of rules over the lists in nx_reader_state: required entries first, then the
// reference set, then the part structure or occurrence rule, and last a search of the slots
// already filled. A rule may end the chain early, so their order is part of the result. The check
// changes neither the lists nor the slots. The measurement may switch the work coordinate system
// of the session for the length of one request and then sets it back.
enum Solid_Check_Result { SOLID_READ = 0, SOLID_SKIPPED = 1, SOLID_IN_BLOCK = 2 };
// Matters for a body that the part structure list shows as read. ON forces another read when the
// entry's detail holds a ditto, COMPONENTS forces it without looking at the detail, and OFF leaves
// the decision to the rest of structure_rule.
enum Unique_Occ_Mode { UNIQUE_OCC_OFF = 0, UNIQUE_OCC_ON = 1, UNIQUE_OCC_COMPONENTS = 2 };
// An absolute limit per component, used for origin and matrix alike: a difference of 1e-8 counts
// as equal, one of 1e-6 does not.
constexpr double WCS_TOLERANCE = 1e-7;
// The accuracy values the mass-property request takes; only the first is set.
constexpr int MASS_ACCURACY_VALUES = 11;

bool debugging()
{
    return nx_reader_environment.debug;
}

// The entry of the solid table whose tag or prototype is t and that is not required; null: t is
// required, also when one of its occurrences is.
const Solid_Req* not_required_entry(tag_t t)
{
    // Take two entries with sol_occ 9: tag 5 not required, tag 6 required. Asked for 5, the first
    // entry is returned; asked for 9, the second loop finds tag 6 and the answer is null, so the
    // prototype is still read.
    const Solid_Req* found = nullptr;
    for (const Solid_Req& s : nx_reader_state.solids)
        if ((s.tag == t || s.sol_occ == t) && s.required == 0) {
            found = &s;
            break;
        }
    // A match on the entry's own tag is final; the search for required siblings concerns
    // prototypes alone.
    if (found == nullptr || found->sol_occ != t) return found;
    for (const Solid_Req& s : nx_reader_state.solids)
        if (s.sol_occ == t && s.required != 0) {
            if (debugging())
                print_warn_message("Warning - Some instances of solid %d are reqd\n", t);
            return nullptr;
        }
    return found;
}

// With as_prototype the tag is compared with sol_occ and the last argument has no effect.
// Otherwise it is compared with the entry's own tag, and occurrence chooses between entries with a
// prototype and entries without one.
const Solid_Req* first_entry(tag_t tag, bool as_prototype, bool occurrence)
{
    for (const Solid_Req& s : nx_reader_state.solids) {
        if (as_prototype
                ? s.sol_occ == tag
                : s.tag == tag && (occurrence ? s.sol_occ != NULL_TAG : s.sol_occ == NULL_TAG))
            return &s;
    }
    return nullptr;
}

bool slot_type_is(const GCO_Data* slots, int id, int type)
{
    return slots[id].header != nullptr && slots[id].header->entity_type == type;
}

// The first entry of the part structure list, from its head, that read the body into a gco range.
const Part_Struc* structure_entry_of(tag_t t)
{
    // Both ends of the range must be set; an entry with -1 in either has no slots to refer to and
    // does not count as read.
    for (const Part_Struc& p : nx_reader_state.part_struc)
        if (p.body_tag == static_cast<int>(t) && p.start_ngco != -1 && p.end_ngco != -1) return &p;
    return nullptr;
}

// The detail of a unique-occurrence node holds a ditto: the solid must be read.
bool detail_holds_ditto(tag_t t, const GCO_Data* slots, int counter, int detail_id)
{
    // The id comes from the structure entry, so it is checked against the filled slots before use.
    // Slot 0 is not accepted as a detail.
    if (detail_id <= 0 || detail_id >= counter || !slot_type_is(slots, detail_id, GCO_DETAIL) ||
        slots[detail_id].entity == nullptr)
        return false;
    const auto* detail = static_cast<const GCO_Detail*>(slots[detail_id].entity);
    for (int i = 0; detail->ents != nullptr && i < detail->num_ents; ++i) {
        const int m = detail->ents[i];
        // A retired ditto (negative he_id) does not count, and member ids outside the filled slots
        // are passed over.
        if (m > 0 && m < counter && slots[m].he_id >= 0 && slot_type_is(slots, m, GCO_DITTO)) {
            char* name = dup_tag_attribute(slots, detail_id);
            print_debug_message("INFO : Solid %d at intermediate node (detail %d, '%s') requires "
                                "reading to support unique occ logic\n",
                                t, detail_id, name != nullptr ? name : "");
            // The name is a copy owned here; free accepts the null of a detail without a name.
            std::free(name);
            return true;
        }
    }
    return false;
}

// The part-structure rule; -1: the check ends here with 0 and no summary.
int structure_rule(tag_t t, const GCO_Data* slots, int counter)
{
    // A body that no structure entry has read is left to the block search in the caller, because
    // SOLID_READ is not yet the final answer there.
    const Part_Struc* entry = structure_entry_of(t);
    if (entry == nullptr) return SOLID_READ;
    int result = SOLID_SKIPPED;
    const int mode = addin_options.assembly.unique_occ;
    // The -1 differs from SOLID_READ: it makes the caller return at once, so a copy already in the
    // block does not stop the second read.
    if (mode == UNIQUE_OCC_ON && detail_holds_ditto(t, slots, counter, entry->gco_detail_id))
        return -1;
    if (mode == UNIQUE_OCC_COMPONENTS) {
        print_debug_message(
            "INFO : Solid %d at intermediate node requires reading to support unique occ logic\n",
            t);
        return -1;
    }
    // With smart off, a body read before is skipped. With it on, a body that is the parent of an
    // extracted body is wanted again, subject to the block search.
    if (catia4_driver_settings.smart == 0) return result;
    for (const Extract_Body& e : nx_reader_state.extract_bodies)
        if (e.parent_body_id == static_cast<int>(t)) {
            if (debugging()) print_debug_message("<FEAT> - Solid is referenced EXTRACT_BODY\n");
            return SOLID_READ;
        }
    return result;
}

// Handles a tag listed as an occurrence; its geometry comes through the prototype, so it is
// skipped unless it is a promotion. No entry means there is no reason to skip.
int occurrence_rule(const Solid_Req* occurrence, tag_t t)
{
    if (occurrence == nullptr) return SOLID_READ;
    // Without reference sets NX is asked about the entry's prototype; with them, the tag itself is
    // looked up in the promote list.
    if (addin_options.assembly.ref_set == 0)
        return UF_OBJ_is_object_a_promotion(occurrence->sol_occ) ? SOLID_READ : SOLID_SKIPPED;
    if (nx_reader_state.promote_bodies.empty()) return SOLID_SKIPPED;
    for (const Promote_Body& p : nx_reader_state.promote_bodies)
        if (p.body_tag == t) return SOLID_READ;
    return SOLID_SKIPPED;
}

// Relies on the reader storing the tag it was called with in the he_id of the solid's slot. Faces
// and edges hold NX tags too, so the slot type is tested as well. Null slots give -1.
int brep_in_block(tag_t t, const GCO_Data* slots, int counter)
{
    for (int id = 0; slots != nullptr && id < counter; ++id)
        if (slots[id].he_id == static_cast<int32_t>(t) &&
            (slot_type_is(slots, id, GCO_BREP) || slot_type_is(slots, id, GCO_OPEN_SOLID)))
            return id;
    return -1;
}

// named is used for a skipped solid and gco_id for one found in the block; the caller passes both
// in every case.
void print_summary(tag_t t, int result, const Solid_Req* named, int gco_id)
{
    if (!debugging()) return;
    if (result == SOLID_READ)
        print_debug_message("<FEAT> - Solid '%d' is NOT already processed\n", t);
    else if (result == SOLID_SKIPPED)
        print_debug_message("<FEAT> - Solid '%d' already processed as '%d'\n",
                            named != nullptr ? named->tag : NULL_TAG,
                            named != nullptr ? named->sol_occ : NULL_TAG);
    else
        print_debug_message("<FEAT> - Solid '%d' already processed in gco at pos '%d'\n", t,
                            gco_id);
}

// Only prints; being a promotion does not change the result at this point.
void note_promotion(tag_t t)
{
    if (!debugging()) return;
    for (const tag_t p : nx_reader_state.promos)
        if (p == t) {
            print_debug_message("INFO : Solid %d is a promotion\n", t);
            return;
        }
}

} // namespace

// Returns a Solid_Check_Result, where 0 means read the body. A null counter is taken as an empty
// block, so the search of the slots finds nothing.
int check_solid_processed_ug(tag_t tag, GCO_Data* slots, const int* counter)
{
    int type = 0, subtype = 0;
    if (const int status = UF_OBJ_ask_type_and_subtype(tag, &type, &subtype); status != 0) {
        report_uf_failure("UF_OBJ_ask_type_and_subtype ", status);
        // An unknown type is then not a facet model, so the reference set test still applies to
        // it.
        type = 0;
    }
    // In exploded reading each occurrence gets its own solid, so earlier reads are no reason to
    // skip.
    if (ditto == 0) return SOLID_READ;
    if (not_required_entry(tag) != nullptr) {
        print_info_message("<INFO> - NOT Required (e.g. blanked etc) => Solid '%d' ignored\n", tag);
        return SOLID_SKIPPED;
    }
    const Solid_Req* prototype_of = first_entry(tag, true, false);
    const Solid_Req* plain = nullptr;
    // Facet models are exempt: they are not turned away for being absent from the solid table.
    const bool ref_set_test = addin_options.assembly.ref_set != 0 && type != UF_faceted_model_type;
    if (ref_set_test && prototype_of == nullptr) {
        plain = first_entry(tag, false, false);
        // The tag is neither a prototype nor a plain body in the table. It is ignored unless
        // promotions exist, in which case the occurrence rule below decides.
        if (plain == nullptr && nx_reader_state.promos.empty()) {
            print_debug_message("<FEAT> - Reference Set processing => Solid '%d' ignored\n", tag);
            return SOLID_SKIPPED;
        }
    }
    const int count = counter != nullptr ? *counter : 0;
    int result = SOLID_READ;
    const Solid_Req* named = nullptr;
    // plain is looked up under the reference set test alone. With reference sets off, a plain body
    // goes to the else branch, finds no occurrence entry and comes out as SOLID_READ.
    if (prototype_of != nullptr || plain != nullptr) {
        result = structure_rule(tag, slots, count);
        // Ends without the block search, the promotion note and the summary.
        if (result < 0) return SOLID_READ;
        named = prototype_of != nullptr ? prototype_of : plain;
    } else {
        named = first_entry(tag, false, true);
        result = occurrence_rule(named, tag);
    }
    int gco_id = -1;
    // The search runs only while the answer is still to read, so gco_id stays -1 for a skipped
    // solid.
    if (result == SOLID_READ && (gco_id = brep_in_block(tag, slots, count)) >= 0)
        result = SOLID_IN_BLOCK;
    if (result == SOLID_READ) note_promotion(tag);
    print_summary(tag, result, named, gco_id);
    return result;
}

namespace {

// The work coordinate system found; asked stops at the first failing query.
struct Current_Wcs {
    // Set after all the queries have succeeded; until then the other fields may be partly filled
    // and must not be relied on.
    bool known = false;
    tag_t wcs = NULL_TAG;
    double origin[3] = {0, 0, 0};
    double matrix[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

Current_Wcs ask_current_wcs()
{
    Current_Wcs c;
    tag_t matrix = NULL_TAG;
    int status = UF_CSYS_ask_wcs(&c.wcs);
    // The comma expression reports the failure and then returns c, with known still false.
    if (status != 0) return report_uf_failure("calling UF_CSYS_ask_wcs", status), c;
    // Gives the origin directly but the orientation only as a matrix tag, hence the third query
    // for the nine values.
    status = UF_CSYS_ask_csys_info(c.wcs, &matrix, c.origin);
    if (status != 0) return report_uf_failure("calling UF_CSYS_ask_csys_info", status), c;
    status = UF_CSYS_ask_matrix_values(matrix, c.matrix);
    if (status != 0) return report_uf_failure("calling UF_CSYS_ask_matrix_values", status), c;
    c.known = true;
    if (!nx_reader_environment.debug) return c;
    print_debug_message(" Current CSYS - Org %f %f %f\n", c.origin[0], c.origin[1], c.origin[2]);
    print_debug_message(" Current CSYS - Matrix values\n");
    for (int k = 0; k < 9; ++k)
        print_message_continuation(k % 3 == 0 ? "\n %f" : " %f", c.matrix[k]);
    print_message_continuation("\n");
    return c;
}

bool differs(const double* a, const double* b, int n)
{
    for (int k = 0; k < n; ++k)
        if (std::fabs(a[k] - b[k]) > WCS_TOLERANCE) return true;
    return false;
}

// Makes csys the work coordinate system when the current one is not it already (and known, so
// that it can be put back): whether it was changed.
bool set_absolute_wcs(tag_t csys, const Current_Wcs& current, const double matrix[9],
                      const double origin[3])
{
    if (!current.known ||
        (!differs(origin, current.origin, 3) && !differs(matrix, current.matrix, 9)))
        return false;
    // From here on the session's work coordinate system may differ from the user's, and a true
    // result obliges the caller to set it back.
    const int status = UF_CSYS_set_wcs(csys);
    if (status != 0) {
        report_uf_failure("calling UF_CSYS_set_wcs", status);
        return true; // what was asked may have changed it: put it back all the same
    }
    if (nx_reader_environment.debug) print_debug_message("<FEAT> - CSYS set to absolute\n");
    return true;
}

// Fills values on success alone. NX gives the centroid relative to the work coordinate system,
// which is why the caller sets that first.
int ask_one_body(tag_t body, double values[5])
{
    const Mass_Units units = mass_units();
    double accuracy[MASS_ACCURACY_VALUES] = {1.0};
    double raw[NX_MASS_PROPS_COUNT] = {};
    double statistics[NX_MASS_STATISTICS_COUNT] = {};
    const int status =
        UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, units.system, 0.0,
                                  NX_MASS_ACCURACY_RELATIVE, accuracy, raw, statistics);
    if (status != 0) return report_uf_failure("calling UF_MODL_ask_mass_props_3d", status);
    const double s = units.scale;
    // The length scale enters by dimension: cubed for volume, squared for area, once for the
    // centre. With a scale of 25.4, raw values of 2 become 32774.128, 1290.32 and 50.8.
    values[MASS_VOLUME] = raw[NX_MASS_VOLUME] * s * s * s;
    values[MASS_AREA] = raw[NX_MASS_AREA] * s * s;
    for (int k = 0; k < 3; ++k) values[MASS_CENTRE + k] = raw[NX_MASS_CENTROID + k] * s;
    if (nx_reader_environment.debug) {
        print_debug_message("<FEAT> - mprops for solid %d\n", body);
        print_debug_message("<FEAT> - vol = %f(+-%f), area = %f(+-%f)\n", values[MASS_VOLUME],
                            statistics[NX_MASS_VOLUME], values[MASS_AREA],
                            statistics[NX_MASS_AREA]);
        print_debug_message("<FEAT> - CofG = %f %f %f\n", values[MASS_CENTRE],
                            values[MASS_CENTRE + 1], values[MASS_CENTRE + 2]);
    }
    return 0;
}

} // namespace

int ask_body_mass_props_ug(tag_t body, tag_t csys, const double matrix[9], const double origin[3],
                           double values[5])
{
    Current_Wcs current;
    bool changed = false;
    // The switch needs the system's tag, matrix and origin together; if one is absent, the body is
    // measured in the current work coordinate system.
    if (csys > 0 && matrix != nullptr && origin != nullptr) {
        current = ask_current_wcs();
        changed = set_absolute_wcs(csys, current, matrix, origin);
    }
    // The request fills a local array, so the caller's values stay as they were when it fails, and
    // values itself may be null.
    double asked[GCO_MPROPS_VALUES] = {0, 0, 0, 0, 0};
    int status = ask_one_body(body, asked);
    if (status == 0 && values != nullptr)
        for (int k = 0; k < GCO_MPROPS_VALUES; ++k) values[k] = asked[k];
    if (!changed) return status;
    // changed is true only when the current system was fully known, so current.wcs is a tag that
    // NX itself returned.
    status = UF_CSYS_set_wcs(current.wcs);
    if (status != 0) return report_uf_failure("calling UF_CSYS_set_wcs", status);
    if (nx_reader_environment.debug) print_debug_message("<FEAT> - CSYS reset to current\n");
    return status;
}
