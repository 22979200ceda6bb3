// An annotation's plane as the work coordinate system for the length of one write: entered
// once; left on every way out, by leave() or at the latest by the destructor, so that the
// caller's WCS comes back and the temporary coordinate system (and its matrix object) goes
// whatever failed. Failures are reported with their NX text and set the write status.
#pragma once

#include "platform/nx/nx_tokens.h"

struct Dim3d_Plane;

class Plane_Wcs {
public:
    Plane_Wcs() = default;
    Plane_Wcs(const Plane_Wcs&) = delete;
    Plane_Wcs& operator=(const Plane_Wcs&) = delete;
    ~Plane_Wcs() { leave(); }

    // 0 with the plane the WCS; -1 (the WCS as it was) when the coordinate system cannot be made
    // or set.
    int enter(const Dim3d_Plane& plane);
    void leave();

private:
    tag_t csys_ = NULL_TAG;
    tag_t saved_ = NULL_TAG;
    bool changed_ = false;
};
