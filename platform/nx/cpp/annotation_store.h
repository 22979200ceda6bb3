// What the annotation and PMI classes read of the store: the PMI an annotation displays.
#pragma once

#include "platform/nx/core/store.h"

namespace NXOpen::annotation_store {

// The alive PMI of the annotation's part that displays it, or null.
const nx::Object* displayed_pmi(nx::Store& store, const nx::Object& annotation);
// The kind of that PMI; NX_PMI_KIND_ANY for an annotation that displays none.
int displayed_pmi_kind(nx::Store& store, const nx::Object& annotation);

} // namespace NXOpen::annotation_store
