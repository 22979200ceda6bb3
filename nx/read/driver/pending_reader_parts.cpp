// The interim failure answers of the readers, walks and passes this build does not have yet
// (pending_reader_parts.h): each changes nothing and answers as its caller takes a failure.
#include "nx/read/driver/pending_reader_parts.h"

namespace {

constexpr int PENDING_FAILED = -1;

} // namespace

// PMI datums and groups.
int add_pmi_datum_attributes(GCO_Block*, int, int)
{
    return PENDING_FAILED;
}
