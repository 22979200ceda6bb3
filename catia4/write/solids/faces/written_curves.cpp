/*
 * Remembers which edge curves already have elements in the current model, as a list of entries
 * plus a hash index from curve id to its newest entry. Lookup, adding and counting go through
 * current_table, which first drops everything if the model's serial number has changed.
 */
#include "catia4/write/solids/faces/written_curves.h"

#include <new>
#include <unordered_map>
#include <vector>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/elements/element_frame.h"
#include "catia4/write/model/output_model.h"

namespace {

struct Written_Curve {
    int curve_id;
    int32_t elements[2];
    int display;
};

// Entries in the order written; the index of each curve's last entry, so
// that a lookup does not grow with the table.
struct Written_Curves {
    uint32_t model_serial = 0;
    std::vector<Written_Curve> entries;
    std::unordered_map<int, size_t> last;
};
Written_Curves table;

Written_Curves& current_table()
{
    if (table.model_serial != catia_output_model.model_serial) {
        clear_written_curves_catia();
        table.model_serial = catia_output_model.model_serial;
    }
    return table;
}

} // namespace

int find_written_curve_catia(int curve_id, int32_t pair[2])
{
    pair[0] = pair[1] = 0;
    const Written_Curves& t = current_table();
    const auto found = t.last.find(curve_id);
    if (found == t.last.end()) return 0;
    const Written_Curve& e = t.entries[found->second];
    pair[0] = e.elements[0];
    pair[1] = e.elements[1];
    catia_curve_display_points = e.display;
    // The pair is filled before this test, so a result of 0 can come with one number set: (0, 57)
    // gives 0 outside the solid-only mode.
    const int needed = solid_writing_mode_catia() == -CATIA_SOLID_MODE_SOLIDE ? pair[1] : pair[0];
    return needed != 0 ? 1 : 0;
}

int add_written_curve_catia(int curve_id, const int32_t pair[2])
{
    Written_Curves& t = current_table();
    try {
        t.entries.push_back({curve_id, {pair[0], pair[1]}, catia_curve_display_points});
        t.last[curve_id] = t.entries.size() - 1;
    } catch (const std::bad_alloc&) {
        // The entry may have gone in before the index ran out of memory, so both are emptied
        // together.
        clear_written_curves_catia();
        return -1;
    }
    return 0;
}

int written_curve_count_catia()
{
    return static_cast<int>(current_table().entries.size());
}

void clear_written_curves_catia()
{
    // Swapping with a temporary also releases the vector's storage, which clear() would keep.
    std::vector<Written_Curve>().swap(table.entries);
    std::unordered_map<int, size_t>().swap(table.last);
}
