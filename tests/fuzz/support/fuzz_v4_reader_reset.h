// After a fuzzed parse of a program that reads CATIA V4 models: the reader's settings and mask
// lists back to their defaults, no progress file of its own, so the next input starts afresh.
#pragma once

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

inline void fuzz_reset_v4_reader()
{
    progress_log.progress_path[0] = '\0';
    reset_catia4_driver_settings();
    reset_catia4_drafting_settings();
    clear_mask_lists();
    run_status = Run_Status{0, 0};
}
