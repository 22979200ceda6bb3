/*
 * Sorts the bodies of an import into those worth keeping and those to delete, then deletes the
 * latter on request. classify_imported_bodies queries each body through ask_body, and flag_bodies
 * compares the areas once they are all known. Bodies whose queries failed take no part in the
 * comparison and keep their unset flag. delete_superfluous_bodies works from the finished records,
 * so it must run after the classification and before the caller frees them.
 */
#include "nx/write/bodies/stage/body_classify.h"

#include <cmath>
#include <cstdlib>

#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The area asked of each body: inches within this of 25.4 mm, else metres.
constexpr double INCH_MM = 25.4;
// Factors from about 25.3 to 25.5 count as inches.
constexpr double INCH_UNITS_TOLERANCE = 0.1;
constexpr double AREA_DENSITY = 1.0;
constexpr double AREA_ACCURACY = 0.9;
// The accuracy values the mass-property call takes; only the first is read.
constexpr int ACCURACY_VALUES = 11;

// The body's questions: its tag, type, faces, tiny flag and area. False when one failed.
bool ask_body(uf_list_p_t bodies, int index, Imported_Body* b)
{
    // The queries run in order and the first failure ends them, so a record can be partly filled.
    // Its caller therefore keeps the result in asked, and later steps read only records that
    // answered in full.
    if (UF_MODL_ask_list_item(bodies, index, &b->tag) != 0) return false;
    if (UF_MODL_ask_body_type(b->tag, &b->type) != 0) return false;
    uf_list_p_t faces = nullptr;
    int rc = UF_MODL_ask_body_faces(b->tag, &faces);
    if (rc == 0) rc = UF_MODL_ask_list_count(faces, &b->faces);
    // The list is released before rc is tested, so a failed count does not leave it behind.
    if (faces != nullptr) UF_MODL_delete_list(&faces);
    if (rc != 0) return false;
    print_debug_message("INFO : body tag %d (type %d) has %d faces\n", static_cast<int>(b->tag),
                        b->type, b->faces);
    if (UF_MODL_ask_tiny_geometry(b->tag, 0.0, &b->tiny) != 0) return false;
    if (b->tiny != 0) print_debug_message("INFO : body tag %d is TINY\n", static_cast<int>(b->tag));
    const int type = b->type == NX_BODY_TYPE_SOLID ? NX_MASS_SOLID : NX_MASS_SHEET;
    // The units come from the shared factor and not from the body, so the areas compared in
    // flag_bodies are all in the same unit.
    const int units = std::fabs(units_factor - INCH_MM) <= INCH_UNITS_TOLERANCE
                          ? NX_MASS_UNITS_INCH
                          : NX_MASS_UNITS_METRE;
    double accuracy[ACCURACY_VALUES] = {AREA_ACCURACY};
    double props[NX_MASS_PROPS_COUNT] = {};
    if (UF_MODL_ask_mass_props_3d(&b->tag, 1, type, units, AREA_DENSITY, NX_MASS_ACCURACY_RELATIVE,
                                  accuracy, props, nullptr) != 0)
        return false;
    b->area = props[NX_MASS_AREA];
    print_debug_message("INFO : Surface area = %10.10f\n", b->area);
    return true;
}

struct Body_Counts {
    int solids = 0, sheets = 0, kept_solids = 0, kept_sheets = 0, deleted = 0;
};

void print_keeping(const Body_Counts& c, bool info)
{
    const auto print = info ? print_info_message : print_debug_message;
    print("INFO : No. of solid bodies flagged for keeping = %d\n", c.kept_solids);
    print("INFO : No. of sheet bodies flagged for keeping = %d\n", c.kept_sheets);
}

// Keep or delete each body that answered; the counts of both.
Body_Counts flag_bodies(Imported_Body* records, const bool* asked, int count)
{
    // Two passes are needed: the limit for deletion depends on the largest area, which is known
    // only after every answering body has been seen.
    Body_Counts c;
    double low = 0, high = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (!asked[i]) continue;
        (records[i].type == NX_BODY_TYPE_SOLID ? c.solids : c.sheets)++;
        // The first answering body sets both bounds. Starting from the zeros instead would hold
        // the minimum at 0.
        low = any ? std::fmin(low, records[i].area) : records[i].area;
        high = any ? std::fmax(high, records[i].area) : records[i].area;
        any = true;
    }
    print_debug_message("INFO : No. of solid bodies created = %d\n", c.solids);
    print_debug_message("INFO : No. of sheet bodies created = %d\n", c.sheets);
    print_debug_message("INFO : Min - Max surface area of bodies = %f - %f\n", low, high);
    for (int i = 0; i < count; ++i) {
        if (!asked[i]) continue;
        Imported_Body& b = records[i];
        // With a largest area of 5000 the limit is 5: a body of 4.9 goes, while one of exactly 5
        // stays. A tiny body is deleted whatever its area, yet its area still counts towards the
        // largest.
        const bool superfluous = b.tiny != 0 || b.area < high / IMPORTED_BODY_AREA_RATIO;
        b.keep = superfluous ? IMPORTED_BODY_DELETE : IMPORTED_BODY_KEEP;
        if (superfluous)
            ++c.deleted;
        else
            (b.type == NX_BODY_TYPE_SOLID ? c.kept_solids : c.kept_sheets)++;
    }
    return c;
}

void report_counts(const Body_Counts& c, int count)
{
    print_keeping(c, false);
    if (c.kept_solids != 1) print_info_message("INFO : A single solid has NOT been created??\n");
    // Bodies whose queries failed are in none of the three counts. With five bodies and one failed
    // query the sum is 4, so the mismatch lines follow. These are messages only and do not change
    // the result.
    if (c.kept_solids + c.kept_sheets + c.deleted == count) return;
    print_info_message("INFO : Mis-match in processed bodies\n");
    print_keeping(c, true);
    print_info_message("INFO : No. of bodies flagged for deleting = %d\n", c.deleted);
    print_info_message("INFO : Total No. of bodies = %d\n", count);
}

} // namespace

int classify_imported_bodies(int count, uf_list_p_t bodies, Imported_Body** records)
{
    *records = nullptr;
    // With fewer than two bodies there is nothing to compare. *records is already null here, so
    // the caller has nothing to free.
    if (count < 2) return -1;
    auto* r =
        static_cast<Imported_Body*>(gco_malloc(sizeof(Imported_Body) * static_cast<size_t>(count)));
    auto* asked = static_cast<bool*>(gco_malloc(sizeof(bool) * static_cast<size_t>(count)));
    if (r == nullptr || asked == nullptr) {
        // Either allocation may have succeeded alone, so both are freed; std::free accepts null.
        std::free(r);
        std::free(asked);
        print_error_message("INFO : in malloc of body data\n");
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        // The allocated memory is raw, so each record first gets its defaults, among them the
        // unset keep flag that marks a failed query.
        r[i] = Imported_Body{};
        asked[i] = ask_body(bodies, i, &r[i]);
    }
    // flag_bodies writes the keep flags into the records as well as returning the counts, so this
    // line does more than report.
    report_counts(flag_bodies(r, asked, count), count);
    std::free(asked);
    *records = r;
    return 0;
}

// The count must be the one the records were made with. Unset records are passed over like kept
// ones, so a body that could not be queried is not deleted.
void delete_superfluous_bodies(const Imported_Body* records, int count)
{
    for (int i = 0; i < count; ++i) {
        if (records[i].keep != IMPORTED_BODY_DELETE) continue;
        // A deletion that NX refuses is skipped without a message, and the loop goes on to the
        // next record.
        if (UF_OBJ_delete_object(records[i].tag) != 0) continue;
        print_info_message("INFO : Deleted (tiny + superfluous) sheet body (tag %d)\n",
                           static_cast<int>(records[i].tag));
    }
}
