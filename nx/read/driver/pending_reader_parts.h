// The readers and passes read_ug_part and the set-up call that this build does not have yet.
// Each answers as its callers expect a failure, so that no read is ever reported complete when
// it is not: a pass or reader gives -1 (read_ug_gco 0: nothing read), a query the answer of
// nothing found (no layers shown in a view). One place, so that the work
// that builds a reader takes it out of here. None is left but the view passes.
#pragma once

#include <vector>

#include "nx/read/entities/pending_view_passes.h" // the view passes the entity reader calls too
#include "platform/nx/nx_tokens.h"

struct GCO_Block;
struct GCO_Data;
