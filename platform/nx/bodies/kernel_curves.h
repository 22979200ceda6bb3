// The kernel's copies of the store's curves and B-surfaces, in the current partition, in kernel
// units (the part's lengths times kernel_scale).
#pragma once

#include "platform/nx/core/store.h"

#include <initializer_list>

namespace nx {

// Kernel units per part unit: metres per millimetre or per inch.
double kernel_scale(const Part& part);
// A kernel curve of a line, arc, ellipse or spline, bounded as the object is; reversed runs it
// from its end to its start. 0, a kernel code, or NX_status_wrong_type for another object.
int make_kernel_curve(const Object& curve, bool reversed, double scale, int* kernel_curve);
// A kernel B-surface of a B-surface object. 0 or a kernel code.
int make_kernel_bsurf(const Object& bsurf, double scale, int* kernel_surface);
// A kernel sheet body of one face on the whole of a B-surface object (the body holds the
// surface: deleting it deletes both). 0 or a kernel code.
int make_kernel_bsurf_sheet(const Object& bsurf, double scale, int* kernel_sheet);
// Deletes kernel entities (tag 0 skipped), ignoring their codes: clean-up after a failure.
void delete_kernel_entities(std::initializer_list<int> entities);

} // namespace nx
