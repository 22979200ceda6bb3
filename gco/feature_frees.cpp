#include "gco/feature_frees.h"

#include <cstdlib>

namespace {
template <class T>
void release_block(T** holder)
{
    if (holder == nullptr || *holder == nullptr) return;
    std::free(static_cast<void*>(*holder));
    *holder = nullptr;
}
} // namespace

void free_dimension(GCO_Dimension** holder)
{
    release_block(holder);
}
void free_drawing(GCO_Drawing** holder)
{
    release_block(holder);
}
void free_view(GCO_View** holder)
{
    release_block(holder);
}
void free_dimension2(GCO_Dimension2** holder)
{
    release_block(holder);
}
void free_xhatch(GCO_Xhatch** holder)
{
    release_block(holder);
}
void free_view_3d(GCO_View3d** holder)
{
    release_block(holder);
}
