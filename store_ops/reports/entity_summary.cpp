/*
 * Sorts the slots of a block into the rows of a fixed table and prints for each row the total,
 * standalone and subordinate counts. entity_summary_row decides the row of one slot, and both the
 * plain count and the printed summary go through it, so they follow the same rules.
 * print_entity_summary makes one pass over the slots that colours, counts and gathers ids, and
 * prints after that pass, since the detail listings need the complete gathering. Output depends on
 * the shared progress log, the run status and the level taken from the environment.
 */
#include "store_ops/reports/entity_summary.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gco/drafting/capture_view.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "store_ops/reports/entity_colour.h"
#include "store_ops/reports/entity_listings.h"
#include "store_ops/reports/surface_check_summary.h"

// Optional hook, called as the last step of print_entity_summary; null means nothing follows. It
// gets the caller's count pointer and can change the value.
void (*entity_summary_followups)(GCO_Block* block, int* count) = nullptr;

namespace {

// How a row counts: subordinates apart, no subordinates, or the total alone.
enum Row_Kind { WITH_SUB, NO_SUB, TOTAL_ONLY };

struct Row_Def {
    const char* label;
    Row_Kind kind;
};

// The values index both rows and the counts, and their order is the order of printing.
enum Row : int {
    ROW_POINTS,
    ROW_ARCS,
    ROW_CONICS,
    ROW_LINES,
    ROW_STRINGS,
    ROW_CURVES,
    ROW_SURFACES,
    ROW_CONES,
    ROW_CYLINDERS,
    ROW_SPHERES,
    ROW_TORUS,
    ROW_SREVS,
    ROW_TCYLS,
    ROW_RSURFS,
    ROW_PLANES,
    ROW_CST,
    ROW_FACES,
    ROW_EDGES,
    ROW_VERTICES,
    ROW_BSOLIDS,
    ROW_FSOLIDS,
    ROW_FSOLIDS2,
    ROW_PRIMITIVES,
    ROW_CSG,
    ROW_OPEN_SOLIDS,
    ROW_AXIS,
    ROW_DETAILS,
    ROW_DITTOS,
    ROW_DRAWINGS,
    ROW_VIEWS,
    ROW_DIMENSIONS,
    ROW_TEXTS,
    ROW_SYMBOLS,
    ROW_GDT,
    ROW_ROUGHNESS,
    ROW_DATUM,
    ROW_XHATCH,
    ROW_ANALYSES,
    ROW_SKETCHES,
    ROW_CONSTRAINTS,
    ROW_EXPRESSIONS,
    ROW_COMP_CRVS,
    ROW_GROUPS,
    ROW_VIEWS_3D,
    ROW_MATERIALS,
    ROW_COUNT
};

// One entry per Row, in the same order. The array size rejects an extra entry, but a forgotten one
// would compile and leave the last label null.
const Row_Def rows[ROW_COUNT] = {
    {"Points", WITH_SUB},      {"Arcs", WITH_SUB},         {"Conics", WITH_SUB},
    {"Lines", WITH_SUB},       {"Strings", WITH_SUB},      {"Curves", WITH_SUB},
    {"Surfaces", WITH_SUB},    {"Cones", WITH_SUB},        {"Cylinders", WITH_SUB},
    {"Spheres", WITH_SUB},     {"Torus", WITH_SUB},        {"Srevs", WITH_SUB},
    {"Tcyls", WITH_SUB},       {"Rsurfs", WITH_SUB},       {"Planes", WITH_SUB},
    {"CST", NO_SUB},           {"Faces", WITH_SUB},        {"Edges", WITH_SUB},
    {"Vertices", WITH_SUB},    {"Bsolids", WITH_SUB},      {"Fsolids", WITH_SUB},
    {"Fsolids2", WITH_SUB},    {"Primitives", WITH_SUB},   {"CSG Solids", WITH_SUB},
    {"Open solids", WITH_SUB}, {"Axis systems", WITH_SUB}, {"Details", TOTAL_ONLY},
    {"Dittos", WITH_SUB},      {"Drawings", NO_SUB},       {"Views", NO_SUB},
    {"Dimensions", WITH_SUB},  {"Texts", WITH_SUB},        {"Symbols", WITH_SUB},
    {"GDT", WITH_SUB},         {"Roughness", WITH_SUB},    {"Datum", WITH_SUB},
    {"Cross Hatch", NO_SUB},   {"Analyses", NO_SUB},       {"Sketches", WITH_SUB},
    {"Constraints", WITH_SUB}, {"Expressions", WITH_SUB},  {"Comp_crvs", WITH_SUB},
    {"Groups", WITH_SUB},      {"3D Views", WITH_SUB},     {"Materials", WITH_SUB},
};

// Rows of the entity types that need no look at the record.
struct Type_Row {
    int type;
    int row;
};
// The first match decides. Conics, strings, fsols and dimension2 entities are absent because their
// row depends on the record or an attribute; an entry for them here would bypass the switch in
// entity_summary_row.
const Type_Row plain_rows[] = {
    {GCO_POINT, ROW_POINTS},
    {GCO_PCURVE, ROW_CURVES},
    {GCO_PSURFACE, ROW_SURFACES},
    {GCO_CONE, ROW_CONES},
    {GCO_CYLINDER, ROW_CYLINDERS},
    {GCO_SPHERE, ROW_SPHERES},
    {GCO_TORUS, ROW_TORUS},
    {GCO_SREVOLUTION, ROW_SREVS},
    {GCO_TCYLINDER, ROW_TCYLS},
    {GCO_RSURFACE, ROW_RSURFS},
    {GCO_PLANE, ROW_PLANES},
    {GCO_CST, ROW_CST},
    {GCO_FACE, ROW_FACES},
    {GCO_EDGE, ROW_EDGES},
    {GCO_VERTEX, ROW_VERTICES},
    {GCO_BREP, ROW_BSOLIDS},
    {GCO_FSOL2, ROW_FSOLIDS2},
    {GCO_PSOL, ROW_PRIMITIVES},
    {GCO_CSOL, ROW_CSG},
    {GCO_OPEN_SOLID, ROW_OPEN_SOLIDS},
    {GCO_ESPACE, ROW_AXIS},
    {GCO_DETAIL, ROW_DETAILS},
    {GCO_DITTO, ROW_DITTOS},
    {GCO_DRAWING, ROW_DRAWINGS},
    {GCO_VIEW, ROW_VIEWS},
    {GCO_DIMENSION, ROW_DIMENSIONS},
    {GCO_TEXT, ROW_TEXTS},
    {GCO_XHATCH, ROW_XHATCH},
    {GCO_ANALYSIS, ROW_ANALYSES},
    {GCO_SKETCH, ROW_SKETCHES},
    {GCO_CONSTRAINT, ROW_CONSTRAINTS},
    {GCO_EXPRESSION, ROW_EXPRESSIONS},
    {GCO_COMP_CRV, ROW_COMP_CRVS},
    {GCO_GROUP, ROW_GROUPS},
    {GCO_VIEW_3D, ROW_VIEWS_3D},
    {GCO_MATERIAL, ROW_MATERIALS},
};

// dim_type values of the dimension2 rows; any other is a symbol.
constexpr int DIM2_ROUGHNESS = 14;
constexpr int DIM2_DIMENSION_LAST = 8;
constexpr int DIM2_DIMENSION_16 = 16;

// A missing record counts as a symbol, like a dim_type that no test matches. Types 0 to 8 and 16
// go to Dimensions, together with the rendered kind.
int dimension2_row(const GCO_Dimension2* d)
{
    if (d == nullptr) return ROW_SYMBOLS;
    const int t = d->dim_type;
    if ((t >= 0 && t <= DIM2_DIMENSION_LAST) || t == DIM2_DIMENSION_16 ||
        t == DIM2_KIND_RENDERED_DIM)
        return ROW_DIMENSIONS;
    if (t == DIM2_TEXT || t == DIM2_KIND_RENDERED_TEXT) return ROW_TEXTS;
    if (t == DIM2_GDT) return ROW_GDT;
    if (t == DIM2_ROUGHNESS) return ROW_ROUGHNESS;
    if (t == DIM2_DATUM_FEATURE || t == DIM2_DATUM_TARGET) return ROW_DATUM;
    return ROW_SYMBOLS;
}

int string_row(const GCO_String* s)
{
    // The tests run from left to right, so the section is read after its pointer is known to be
    // set. Two sections, or one section of three points, make it a string.
    const bool line =
        s != nullptr && s->nsections == 1 && s->sections != nullptr && s->sections[0].npts == 2;
    return line ? ROW_LINES : ROW_STRINGS;
}

// An fsol marked with an integer attribute 40003 is part of another entity.
bool fsol_counted(const GCO_Block* block, int id)
{
    int row = 0;
    GCO_Data* slots = block->gco_data;
    // The fsol is left out when both lookups return 0 and the attribute's type is 'i'. Any failure
    // on the way leaves it counted.
    if (find_attribute(slots, id, FSOL_NOT_COUNTED_ATTRIBUTE, &row) != 0) return true;
    int code = 0, n = 0;
    char type = 0;
    if (get_attribute_info(slots, id, row, &code, &type, &n) != 0) return true;
    return type != 'i';
}

// sub is included in total, so the standalone number is total - sub.
struct Row_Count {
    int total = 0;
    int sub = 0;
};

// The screen gets the head in both modes, while lead goes to the list channel alone. In xml mode
// an element is opened in the progress file instead; print_foot closes it under the same
// condition, so the two conditions must change together.
void print_head(const char* lead)
{
    static const char* const head[] = {
        "  List of entities :-\n",
        "  -----------------------\n",
        "  Type         Total    Standalone  Subordinate\n",
        "  -----------  -------  ----------  -----------\n",
    };
    for (const char* line : head) print_screen_message("%s", line);
    Progress_Log& log = progress_log;
    if (!log.xml_mode) {
        print_list_message("%s", lead);
        for (const char* line : head) print_list_message("%s", line);
    } else if (log.list_ents_on && log.progress_file != nullptr) {
        std::fputs("<kw_entities Description=\"List of entities\">\n", log.progress_file);
    }
}

void print_row(int r, const Row_Count& c)
{
    char line[128];
    // Subordinates are dropped for rows that do not show them apart. For a total of 10, a sub of 3
    // prints 10, 7 and 3; a sub of 0 leaves the last column blank, and a sub of 10 the standalone
    // column.
    const int t = c.total, s = rows[r].kind == WITH_SUB ? c.sub : 0;
    int at = std::snprintf(line, sizeof line, "  %-14s", rows[r].label);
    // The label part returns its length, so the numbers are written behind it into what is left of
    // the buffer. This relies on labels being far shorter than the buffer.
    const size_t room = sizeof line - static_cast<size_t>(at);
    if (rows[r].kind == TOTAL_ONLY)
        std::snprintf(line + at, room, "%-8d\n", t);
    else if (s == 0)
        std::snprintf(line + at, room, "%-8d %-8d\n", t, t);
    else if (s == t)
        std::snprintf(line + at, room, "%-8d             %-8d\n", t, t);
    else
        std::snprintf(line + at, room, "%-8d %-8d    %-8d\n", t, t - s, s);
    print_list_message("%s", line);
    print_screen_message("%s", line);
}

void print_foot()
{
    static const char* const rule = "  -----------  -------  ----------  -----------\n";
    print_screen_message("%s", rule);
    print_screen_message("  \n");
    Progress_Log& log = progress_log;
    if (!log.xml_mode) {
        print_list_message("%s", rule);
        print_list_message("  \n");
    } else if (log.list_ents_on && log.progress_file != nullptr) {
        std::fputs("</kw_entities>\n", log.progress_file);
    }
    // Pushes out buffered standard output once the table is complete.
    std::fflush(stdout);
}

void print_read_state()
{
    print_screen_message(" \n");
    // A failed read takes precedence: the warnings are not mentioned as well.
    if (run_status.read_status == RUN_STATUS_FAILED)
        print_screen_message("  Read errors found - see progress file\n \n");
    else if (read_warning_count > 0)
        print_screen_message("  Read Warnings found - see progress file\n \n");
}

// The solids and dittos, the newest first, and the model's edges and vertices.
void gather_listing(const GCO_Block* block, int id, Listing_Input* in)
{
    // The header is read without a test, so this may be called only for a slot that
    // entity_summary_row has given a row.
    const int type = block->gco_data[id].header->entity_type;
    switch (type) {
    case GCO_BREP:
    case GCO_OPEN_SOLID:
    case GCO_FSOL:
    case GCO_PSOL:
    case GCO_CSOL:
    // Inserting at the front while the caller counts ids upwards leaves the highest id first, the
    // order the listings expect.
    case GCO_FSOL2: in->solids.insert(in->solids.begin(), {type, id}); break;
    case GCO_DITTO: in->dittos.insert(in->dittos.begin(), id); break;
    case GCO_EDGE: in->edges += 1; break;
    case GCO_VERTEX: in->vertices += 1; break;
    default: break;
    }
}

// Rows without a detail listing fall to the default and print nothing further. Primitives have a
// single form, so they take no level.
void list_row_details(GCO_Block* block, const Listing_Input& in, int row, int level)
{
    switch (row) {
    case ROW_BSOLIDS: list_solid_details(block, in, GCO_BREP, level); break;
    case ROW_OPEN_SOLIDS: list_solid_details(block, in, GCO_OPEN_SOLID, level); break;
    case ROW_FSOLIDS: list_fsol_details(block, in, GCO_FSOL, level); break;
    case ROW_FSOLIDS2: list_fsol_details(block, in, GCO_FSOL2, level); break;
    case ROW_PRIMITIVES: list_primitive_details(block, in); break;
    case ROW_CSG: list_csg_details(block, in, level); break;
    case ROW_DITTOS: list_ditto_details(block, in, level); break;
    default: break;
    }
}

} // namespace

// An unset variable gives 0 and one set to nothing gives 2. A value with any character that is not
// a digit gives 0, so "-1" and "2x" switch the details off while "3" gives 3.
int list_entities_level(const char* value)
{
    if (value == nullptr) return 0;
    if (value[0] == '\0') return 2;
    for (const char* p = value; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
    // strtol stops at the largest long when the digits overflow, so a very long number also ends
    // at the cap and the cast to int keeps its value.
    const long n = std::strtol(value, nullptr, 10);
    return n > 1000000 ? 1000000 : static_cast<int>(n);
}

int run_list_entities_level()
{
    // The environment is read at the first call and the result kept, so a later change of the
    // variable has no effect in the same run.
    static const int level = list_entities_level(std::getenv("LIST_ENTITIES"));
    return level;
}

// Returns the row of a slot, or -1 when it is not counted. sub is written after the slot checks,
// so it keeps the caller's value for a bad id or an empty slot, but can be set even when the type
// then gives -1.
int entity_summary_row(const GCO_Block* block, int id, bool* sub)
{
    if (block == nullptr || id < 0 || id >= block->num_ents || block->gco_data == nullptr)
        return -1;
    const GCO_Data& slot = block->gco_data[id];
    // A negative he_id or a missing header marks a slot that does not count as an entity.
    if (slot.he_id < 0 || slot.header == nullptr) return -1;
    *sub = slot.header->usage == 'g';
    const int type = slot.header->entity_type;
    for (const Type_Row& t : plain_rows)
        if (t.type == type) {
            if (t.row == ROW_DIMENSIONS || t.row == ROW_TEXTS) *sub = false; // only dimension2 ones
            return t.row;
        }
    switch (type) {
    case GCO_CONIC: {
        // The cast is justified by the entity type just matched; a null record falls to the
        // conics.
        const GCO_Conic* c = static_cast<const GCO_Conic*>(slot.entity);
        return c != nullptr && c->type == 'a' ? ROW_ARCS : ROW_CONICS;
    }
    case GCO_STRING: return string_row(static_cast<const GCO_String*>(slot.entity));
    case GCO_FSOL: return fsol_counted(block, id) ? ROW_FSOLIDS : -1;
    case GCO_DIMENSION2: return dimension2_row(static_cast<const GCO_Dimension2*>(slot.entity));
    default: return -1;
    }
}

// Counts the block as it stands and does not add the capture view, so the result can be lower than
// the count after print_entity_summary.
int count_summary_entities(const GCO_Block* block)
{
    int n = 0;
    bool sub = false;
    for (int id = 0; block != nullptr && id < block->num_ents; ++id)
        if (entity_summary_row(block, id, &sub) >= 0) ++n;
    return n;
}

int entity_summary_row_count()
{
    return ROW_COUNT;
}

const char* entity_summary_label(int r)
{
    return r >= 0 && r < ROW_COUNT ? rows[r].label : "";
}

// Set anew by each print_entity_summary and kept afterwards for other readers. It is counted apart
// from the rows, straight from the entity type.
int surface_entity_count = 0;

namespace {

// Compares type codes as ranges, so it depends on their numeric order: a type numbered between the
// end points counts as a surface too.
bool is_counted_surface(int type)
{
    return (type >= GCO_PSURFACE && type <= GCO_RSURFACE) ||
           (type >= GCO_CYLINDER && type <= GCO_TORUS);
}

} // namespace

// count is read and written: a negative value reports a failed read, a positive one limits the
// slots visited, and it becomes 0 when no row was filled. With a null block it must not be
// positive, because the loop reads the slots through the block.
void print_entity_summary(GCO_Block* block, int* count)
{
    // The capture view takes the first free slot: a count of the whole block
    // takes it in.
    const int before = block != nullptr ? block->num_ents : 0;
    add_capture_view(block);
    // If the view raises num_ents from 50 to 51, a count of 50 becomes 51, while a partial count
    // of 30 is left alone.
    if (block != nullptr && *count == before) *count = block->num_ents;
    std::vector<Row_Count> counts(ROW_COUNT);
    Listing_Input listing;
    // A count larger than the block is cut to its size, which keeps the loop inside the slots.
    const int n = block != nullptr && *count > block->num_ents ? block->num_ents : *count;
    std::vector<Surface_Check_Body> checked;
    surface_entity_count = 0;
    for (int id = 0; id < n; ++id) {
        // Runs for each visited slot, before it is known whether the slot counts towards a row.
        apply_entity_colour(block->gco_data, id);
        const GCO_Data& slot = block->gco_data[id];
        if (slot.he_id >= 0 && slot.header != nullptr &&
            is_counted_surface(slot.header->entity_type))
            ++surface_entity_count;
        bool sub = false;
        const int r = entity_summary_row(block, id, &sub);
        if (r == ROW_FACES) record_face_check(block->gco_data, block->num_ents, id, &checked);
        if (r < 0) continue;
        counts[static_cast<size_t>(r)].total += 1;
        if (sub) counts[static_cast<size_t>(r)].sub += 1;
        // Reached after the row test, so an fsol left out of its row is missing from the detail
        // listing too.
        gather_listing(block, id, &listing);
    }
    print_read_state();
    print_head(" \n");
    bool any = false;
    const int level = run_list_entities_level();
    for (int r = 0; r < ROW_COUNT; ++r) {
        // Empty rows are skipped, and with them their details, so a listing is requested only for
        // a row with entities.
        if (counts[static_cast<size_t>(r)].total <= 0) continue;
        any = true;
        print_row(r, counts[static_cast<size_t>(r)]);
        if (level >= 1) list_row_details(block, listing, r, level);
    }
    // A negative count means the loop did not run and any is false; testing it first gives the
    // read error instead of the message that nothing was found, and leaves the count negative.
    if (*count < 0) {
        print_list_message("  Error in reading model\n");
        print_screen_message("  Error in reading model\n");
    } else if (!any) {
        print_list_message("No entities found\n");
        print_screen_message("  No entities found\n");
        *count = 0;
    }
    print_foot();
    // Comes after the count may have been set to 0, so an empty model gets no surface check
    // summary.
    if (surface_check_request.on && surface_check_request.level >= 1 && *count > 0)
        print_read_leg_summary(&checked);
    if (entity_summary_followups != nullptr) entity_summary_followups(block, count);
}
