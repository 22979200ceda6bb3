/*
 * Puts the masks, the hidden-element option and the layer filter back to their defaults before
 * reading the mask file, so that settings from an earlier call do not carry over.
 */
#include "programs/v4tohost/host_masks.h"

#include <cstring>

#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"

int reset_masks_and_read_mask_file(const char* mask_name)
{
    for (int k = 0; k <= LAST_MASK_KIND; ++k) entity_mask[k] = 1;
    // Must follow the loop, which switches solids on too.
    entity_mask[MASK_SOLID] = 0;
    for (int& flag : layer_mask) flag = 1;
    noshow_option = 0;
    std::memset(layer_filter_request.name, ' ', sizeof layer_filter_request.name - 1);
    layer_filter_request.name[sizeof layer_filter_request.name - 1] = '\0';
    layer_filter_request.state = FILTER_NONE;
    return read_mask_file(mask_name) < 0 ? -1 : 0;
}
