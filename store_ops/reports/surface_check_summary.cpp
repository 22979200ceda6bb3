/*
 * Records the facet points stored on faces as attributes and prints them as boxed tables of
 * messages. record_face_check fills the caller's list of bodies and print_read_leg_summary later
 * walks that list, so faces must be recorded before the summary is printed. Both obey the shared
 * surface_check_request and return -1 when it is off or its level is below 1. From level 2 on,
 * recording also searches the closest pair of each face and printing picks the largest of those
 * distances per body; the level must therefore not rise between the two calls, or printing reads
 * distances that were not computed.
 */
#include "store_ops/reports/surface_check_summary.h"

#include <cmath>
#include <ctime>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

Surface_Check_Request surface_check_request;

namespace {

// Start value of the closest pair search and equal to the default of min_distance, so a pair this
// far apart or farther is not taken.
constexpr double FAR = 1000000.0;
constexpr double DEFAULT_FACET_TOL_MM = 0.01;

// Labels carry their own padding to six characters. A surface that could not be looked up arrives
// as -1 and gets an empty label, and a surface of revolution shares the label of the tabulated
// cylinder.
const char* surface_label(int type)
{
    switch (type) {
    case GCO_PSURFACE: return "PSURF ";
    case GCO_TCYLINDER:
    case GCO_SREVOLUTION: return "TCYL  ";
    case GCO_RSURFACE: return "RSURF ";
    case GCO_PLANE: return "PLANE ";
    case GCO_CYLINDER: return "CYL   ";
    case GCO_CONE: return "CONE  ";
    case GCO_SPHERE: return "SPHERE";
    case GCO_TORUS: return "TORUS ";
    default: return type >= GCO_DETAIL ? "       " : "";
    }
}

void local_time(char* text, size_t size)
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    std::strftime(text, size, "%H:%M:%S", &t);
}

// The text goes through "%s" and not as the format itself, so a percent sign in a fixed row would
// be printed as it stands.
void line(const char* text)
{
    print_info_message("%s", text);
}

const char* const empty_box = "<CHCK>|                                                       |\n";
const char* const rule_box = "<CHCK>|-------------------------------------------------------+\n";
const char* const table_rule = "<CHCK>|------------+---------+------------+-------------------+\n";

void print_read_box()
{
    const char* border =
        "<CHCK>+----------------------------------------------------------------+\n";
    line(border);
    line("<CHCK>|                      READ leg Summary                          |\n");
    line("<CHCK>|                      ================                          |\n");
    line("<CHCK>|                                                                |\n");
    line(run_status.read_status != 0
             ? "<CHCK>|  READ errors reported  - check progress file for details       |\n"
             : "<CHCK>|   NO READ errors have been reported                            |\n");
    line("<CHCK>|                                                                |\n");
    line(border);
    line("\n");
    line("\n");
}

void print_tolerance_box()
{
    line(rule_box);
    line("<CHCK>|                Surface Checking Summary               |\n");
    line("<CHCK>|                ========================               |\n");
    line(empty_box);
    line("<CHCK>| Facetting Tolerance used to generate points           |\n");
    // The default is held in millimetres and divided by units_factor to reach model units: with a
    // factor of 1000 it becomes 0.00001. A requested facet_tol is used as given, without
    // conversion.
    const double def = DEFAULT_FACET_TOL_MM / units_factor;
    const double tol =
        surface_check_request.facet_tol > 0.0 ? surface_check_request.facet_tol : def;
    // The comparison allows 1e-8 so that a request equal to the default apart from rounding is
    // still reported as the default.
    if (std::fabs(tol - def) > 1e-8) {
        print_info_message("<CHCK>|   facet_tol = %-6.6f                                |\n", tol);
        print_info_message("<CHCK>|  (Note : default = %-6.6f)                          |\n", def);
    } else {
        print_info_message("<CHCK>|   facet_tol = %-6.6f (this is the default value)    |\n", tol);
        line("<CHCK>|  Use option 'facet_tol  <tol value>' to change this   |\n");
    }
    const char* stars = "<CHCK>|    ***********************************************    |\n";
    line(stars);
    line("<CHCK>|    *  smaller tol = denser spread of points      *    |\n");
    line("<CHCK>|    *              = increased translation times! *    |\n");
    line(stars);
}

// Picks the face whose closest pair is widest apart. The strict comparison keeps the first of
// equal faces: distances 0.2, 0.5 and 0.5 select index 1. max_face receives that index into faces,
// not an entity id.
void print_max_distance(Surface_Check_Body* b)
{
    int best = -1;
    for (size_t k = 0; k < b->faces.size(); ++k)
        if (b->faces[k].point_count > 0 &&
            (best < 0 ||
             b->faces[k].min_distance > b->faces[static_cast<size_t>(best)].min_distance))
            best = static_cast<int>(k);
    // With no points on any face nothing is printed, and max_face and max_min_distance keep their
    // former values.
    if (best < 0) return;
    const Surface_Check_Face& f = b->faces[static_cast<size_t>(best)];
    b->max_min_distance = f.min_distance;
    b->max_face = best;
    line(empty_box);
    print_info_message("<CHCK>|  Max dist between adjacent points = %-6.6f          |\n",
                       f.min_distance);
    print_info_message("<CHCK>|   Face id = %-7d                                   |\n",
                       f.face_he_id);
    print_info_message("<CHCK>|   Coords (%-6.6f %-6.6f %-6.6f)               |\n",
                       f.closest_pair[0][0], f.closest_pair[0][1], f.closest_pair[0][2]);
    print_info_message("<CHCK>|          (%-6.6f %-6.6f %-6.6f)               |\n",
                       f.closest_pair[1][0], f.closest_pair[1][1], f.closest_pair[1][2]);
}

} // namespace

// Fills points as a flat run of x, y, z, so two accepted rows give six doubles and a count of 2.
// The old contents are dropped first, even when nothing is found. face_id is used as an index
// unchecked; the caller must have tested its range.
int list_face_facet_points(GCO_Data* slots, int face_id, std::vector<double>* points)
{
    points->clear();
    const GCO_Attributes* list = slots[face_id].attributes;
    for (int r = 0; list != nullptr && r < list->count; ++r) {
        const GCO_Attribute& a = list->rows[r];
        // The type has to be 'd' before the values are read through their d member. Rows that fail
        // are passed over without ending the search, and values after the third are ignored.
        if (a.code != ATTR_FACET_POINT || a.value_type != 'd' || a.nvalues < 3 || !a.values)
            continue;
        for (int k = 0; k < 3; ++k) points->push_back(a.values[k].d);
    }
    const int n = static_cast<int>(points->size() / 3);
    if (n == 0) {
        print_debug_message("FACET : Found NO points on face %d \n", face_id);
        return -1;
    }
    print_debug_message("FACET : Found %d points on face %d \n", n, face_id);
    return 0;
}

// Compares each point with those after it, which is count * (count - 1) / 2 pairs: 1000 points
// mean 499500. The cost grows with the square of the count, which is why the caller asks for it
// only above level 1. With fewer than two points, pair is left as passed.
int find_closest_face_points(int count, const double* p, double* distance, double pair[2][3])
{
    double d = FAR;
    char when[32];
    if (progress_log.debug_on) {
        local_time(when, sizeof when);
        print_info_message("INFO : Face pts (%d) Start time :%s", count, when);
    }
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            const double dx = p[3 * j] - p[3 * i], dy = p[3 * j + 1] - p[3 * i + 1],
                         dz = p[3 * j + 2] - p[3 * i + 2];
            // One component as large as the best distance already makes the pair too long, so the
            // square root is spared. The negated form also rejects coordinates that are not
            // numbers, since their comparisons are false.
            if (!(std::fabs(dx) < d && std::fabs(dy) < d && std::fabs(dz) < d)) continue;
            const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Still needed after the component test: differences of 1.5, 1.5 and 1.5 each pass
            // against a best of 2, yet the length is about 2.6. Equal lengths keep the pair found
            // first.
            if (len >= d) continue;
            d = len;
            for (int k = 0; k < 3; ++k) pair[0][k] = p[3 * i + k], pair[1][k] = p[3 * j + k];
        }
    if (progress_log.debug_on) {
        local_time(when, sizeof when);
        print_info_message(" (Min dist = %f) End :%s\n", d, when);
    }
    *distance = d;
    return 0;
}

int record_face_check(GCO_Data* slots, int num_ents, int face_id,
                      std::vector<Surface_Check_Body>* bodies)
{
    const Surface_Check_Request& r = surface_check_request;
    if (!r.on || r.level < 1 || face_id < 0 || face_id >= num_ents) return -1;
    const GCO_Data& s = slots[face_id];
    if (s.header == nullptr || s.header->entity_type != GCO_FACE || s.entity == nullptr) return -1;
    const GCO_Face* f = static_cast<const GCO_Face*>(s.entity);
    Surface_Check_Body* body = nullptr;
    // At most one entry matches, because a body is added only when its id is not yet in the list.
    for (Surface_Check_Body& b : *bodies)
        if (b.body_id == f->solid) body = &b;
    if (body == nullptr) {
        bodies->push_back(Surface_Check_Body{});
        // The pointer is taken after push_back, since growth may move the elements; it must not be
        // kept across another one.
        body = &bodies->back();
        body->body_id = f->solid;
        // A solid id outside the block still serves as the key that groups its faces; only the
        // printed id falls back to -1.
        body->body_he_id = f->solid >= 0 && f->solid < num_ents ? slots[f->solid].he_id : -1;
    }
    Surface_Check_Face face;
    face.face_id = face_id;
    face.face_he_id = s.he_id;
    const int surface = f->surfid >= 0 && f->surfid < num_ents && slots[f->surfid].header
                            ? slots[f->surfid].header->entity_type
                            : -1;
    face.surface_label = surface_label(surface);
    std::vector<double> points;
    const int found = list_face_facet_points(slots, face_id, &points);
    face.point_count = static_cast<int>(points.size() / 3);
    if (found == 0 && r.level > 1)
        find_closest_face_points(face.point_count, points.data(), &face.min_distance,
                                 face.closest_pair);
    body->faces.push_back(face);
    return found == 0 ? 0 : -1;
}

int print_read_leg_summary(std::vector<Surface_Check_Body>* bodies)
{
    const Surface_Check_Request& r = surface_check_request;
    if (!r.on || r.level < 1) return -1;
    print_read_box();
    print_tolerance_box();
    // Holds the row that closes the section just printed. It is written at the start of the next
    // body or after the loop, because its form depends on what came before: a table rule after
    // bare counts, an empty row after the distance block.
    const char* pending = empty_box;
    for (size_t b = 0; b < bodies->size(); ++b) {
        line(pending);
        // Level 1 prints one table head for all bodies, while higher levels repeat it, as the
        // distance block interrupts the table.
        if (b == 0 || r.level > 1) {
            line(table_rule);
            line("<CHCK>| Body Id    | Face Id |  SurfType  |  No. of points    |\n");
            line(table_rule);
        }
        Surface_Check_Body& body = (*bodies)[b];
        for (const Surface_Check_Face& f : body.faces)
            print_info_message("<CHCK>|  %-7d   | %-7d | %-10.10s | %7d           |\n",
                               body.body_he_id, f.face_he_id, f.surface_label.c_str(),
                               f.point_count);
        pending = table_rule;
        if (r.level >= 2) {
            print_max_distance(&body);
            pending = empty_box;
        }
    }
    line(pending);
    // At level 1 the pending rule has already closed the box; above it the pending row was an
    // empty one, so the closing rule is added here.
    if (r.level > 1) line(table_rule);
    line("\n");
    return 0;
}
