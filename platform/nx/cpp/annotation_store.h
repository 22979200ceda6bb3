// What the annotation and PMI classes read of the store: the PMI an annotation displays.
#pragma once

#include "platform/nx/core/store.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"

#include <memory>

namespace NXOpen::annotation_store {

// The alive PMI of the annotation's part that displays it, or null.
const nx::Object* displayed_pmi(nx::Store& store, const nx::Object& annotation);
// The kind of that PMI; NX_PMI_KIND_ANY for an annotation that displays none.
int displayed_pmi_kind(nx::Store& store, const nx::Object& annotation);

// Whether the object is a smart model instance whose product definition's attribute record or
// first product attribute is a surface finish's (pmi_instance_classes.cpp).
bool is_surface_finish_symbol(nx::Store& store, const nx::Object& object);
// The class a smart model instance goes by through its product definition (a surface finish's
// record, else its first product attribute: nx_types.h's NX_PD_*_TYPE), Nx_Class::annotation for
// none (pmi_instance_classes.cpp).
Nx_Class product_definition_class(nx::Store& store, const nx::Object& object);
// The object handed out for a class an annotation is refined into or a region, or null for
// another class.
std::unique_ptr<TaggedObject> make_instance_object(Nx_Class cls, tag_t tag);

} // namespace NXOpen::annotation_store
