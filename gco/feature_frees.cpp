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

void free_psol(GCO_Psol** holder)
{
    release_block(holder);
}
void free_csol(GCO_Csol** holder)
{
    release_block(holder);
}
void free_constraint(GCO_Constraint** holder)
{
    release_block(holder);
}
void free_sketch(GCO_Sketch** holder)
{
    release_block(holder);
}
void free_expression(GCO_Expression** holder)
{
    release_block(holder);
}
