// Master-model drawing parts: once the master part is saved, each drawing of it moves into a
// drawing part "<master>_<suffix>" that holds the master as a component and receives, by export,
// the drawing, its views and drafting objects; the master loses its drawings and is saved again.
#pragma once

#include <string>

#include "platform/nx/nx_tokens.h"

// The run date as eight digits, "%Y%m%d" in local time.
std::string format_run_date();
// The kept drawing of a drawing part renamed "SHT1" (nothing when already so). The NX status.
int rename_drawing_to_sht1_ug(const char* name, tag_t drawing);

// One drawing part per drawing, and all drawings in one part "<master>_<prefix>". Each gives
// back the number of master drawings handled in *handled (may be null) and returns 0, the last
// NX status, or -1 when the master's drawings cannot be cycled or the processed list held. The
// master is the display part on return.
int process_master_model(tag_t master, int* handled);
int process_master_model_one_part(tag_t master, int* handled);
