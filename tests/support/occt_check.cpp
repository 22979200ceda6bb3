/*
 * Fetches a body's shape from the kernel layer and runs Open CASCADE's analyzer on it; a missing
 * or null shape counts as invalid.
 */
#include "tests/support/occt_check.h"

#include "platform/kernel/topology/shapes.h"

#include <BRepCheck_Analyzer.hxx>

namespace occt_check {

bool shape_valid(int body)
{
    std::shared_ptr<const kernel::Shape_Cache> cache;
    if (kernel::body_shape(body, &cache) != 0 || cache->shape.IsNull()) return false;
    return BRepCheck_Analyzer(cache->shape).IsValid();
}

} // namespace occt_check
