// Interim answer until the profile sketch is built with the sketch writer: no sketch, so that
// its callers go on with the bare curves.
#include "nx/write/features/pending_sketches.h"

int create_profile_sketch_ug(const tag_t*, int, const double*, tag_t* sketch)
{
    if (sketch != nullptr) *sketch = NULL_TAG;
    return -1;
}
