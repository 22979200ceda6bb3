/*
 * Applies the requested layer filter to the global layer mask. dr_cat_filter takes the request
 * from shared settings, gets one flag per layer either from the current work space or from a
 * filter element found by name, and writes the requested state for the flagged layers. The named
 * route walks the model's filter elements and decodes the bit map of the first that matches. The
 * mask is written last, after the lookups have succeeded, so an error or an unknown name leaves it
 * unchanged.
 */
#include "catia4/read/appearance/layer_filter.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "runtime/messages.h"

namespace {

// Statuses of read_layer_filter_v4, which find_named_filter hands on to the caller.
enum { LOCATE_FAILED = -2, READ_FAILED = -3 };
// The request that names the current work space's own filter.
constexpr int CURRENT_FILTER_COMPARED = 20;
constexpr int LAYERS_PER_LINE = 11;
constexpr int IDENT_BUFFER = 257;

// 20 is the full length of the text, so a request with padding after it still matches. Upper and
// lower case are accepted, a mixture is not.
bool names_current_filter(const char* name)
{
    return std::strncmp(name, "CURRENT_LAYER_FILTER", CURRENT_FILTER_COMPARED) == 0 ||
           std::strncmp(name, "current_layer_filter", CURRENT_FILTER_COMPARED) == 0;
}

// The named filter's flags; 1 found, 0 not found, else -1 with the status.
int find_named_filter(int model, int entity_count, const char* name, unsigned char* flags,
                      int* status)
{
    int previous = 0;
    // The step limit ends the walk even if the chain of filters should lead back to itself.
    for (int step = 0; step < entity_count; ++step) {
        int next = 0, end = 0, ier = 0;
        next_layer_filter_v4(&model, &previous, &next, &end, &ier);
        if (ier != 0) {
            *status = ier;
            return -1;
        }
        if (end != 0) return 0;
        char ident[IDENT_BUFFER];
        int length = 0;
        get_ident(&model, &next, &length, ident, IDENT_BUFFER, &ier);
        // Compared over the identifier's text (its terminators are padding). An
        // unnamed filter names none: over a length of 0 every request would match it.
        length = ier == 0 ? static_cast<int>(strnlen(ident, length)) : 0;
        // Only the identifier's own length is compared, so a request padded with blanks still
        // matches. The first matching filter is used.
        if (length > 0 && std::strncmp(ident, name, length) == 0) {
            read_layer_filter_v4(model, next, flags, status);
            return *status == 0 ? 1 : -1;
        }
        previous = next;
    }
    return 0;
}

void apply_flags(const unsigned char* flags, int state)
{
    int listed = 0;
    for (int layer = 0; layer < LAYER_MASK_ENTRIES; ++layer) {
        if (!flags[layer]) continue;
        // Layers without a flag keep the state they had.
        layer_mask[layer] = state;
        print_message_continuation("%d ", layer);
        if (++listed % LAYERS_PER_LINE == 0) print_message_continuation(" \n");
    }
    print_message_continuation(" \n");
}

} // namespace

void dr_cat_filter(int model, int entity_count, int* status)
{
    *status = 0;
    const Layer_Filter_Request& request = layer_filter_request;
    if (request.state == FILTER_NONE) return;
    // Starts at zero so that a layer no source flags stays out of the filter.
    std::vector<unsigned char> flags(LAYER_MASK_ENTRIES, 0);
    std::string shown;
    if (names_current_filter(request.name)) {
        int layer_class = 0;
        const int whole_model = 0;
        circfi(&model, &whole_model, &layer_class, flags.data(), status);
        if (*status != 0) return;
        shown = "CURRENT WORK SPACE";
    } else {
        // A filter that was not found returns with status 0, a failed search with its error;
        // neither reaches the mask.
        if (find_named_filter(model, entity_count, request.name, flags.data(), status) != 1) return;
        shown = request.name;
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    }
    print_info_message("Layer filter %s applied\n", shown.c_str());
    print_info_message(request.state == FILTER_ON || request.state == FILTER_ONLY ? "On layers\n"
                                                                                  : "Off layers\n");
    apply_flags(flags.data(), request.state);
}

void read_layer_filter_v4(int, int catia_id, unsigned char flags[1025], int* status)
{
    // Cleared before the checks, so a failure leaves no layer flagged.
    std::memset(flags, 0, LAYER_MASK_ENTRIES);
    if (!valid_catia_id_v4(catia_id)) {
        *status = LOCATE_FAILED;
        return;
    }
    int offset = 0, length = 0;
    // The 1-based id becomes a byte offset of 8 per element: id 3 gives 16.
    if (find_subrecord_v4((catia_id - 1) * 8, V4_SUB_GEOMETRY, 1, &offset, &length) != 0) {
        *status = LOCATE_FAILED;
        return;
    }
    // 1025 layers need (1025 + 7) / 8 = 129 bytes. A shorter sub-record is read as far as it goes,
    // and the layers past its end keep flag 0.
    const int bytes = length < (LAYER_MASK_ENTRIES + 7) / 8 ? length : (LAYER_MASK_ENTRIES + 7) / 8;
    std::vector<unsigned char> bits(bytes > 0 ? bytes : 1);
    if (bytes > 0 && read_data_bytes_v4(offset, bytes, bits.data()) != 0) {
        *status = READ_FAILED;
        return;
    }
    // Layer 10 is in byte 1, shifted right by 7 - 2 = 5. The bound on bytes keeps the index inside
    // what was read.
    for (int layer = 0; layer < LAYER_MASK_ENTRIES && layer / 8 < bytes; ++layer)
        flags[layer] = (bits[layer / 8] >> (7 - layer % 8)) & 1 ? 0 : 1;
    *status = 0;
}
