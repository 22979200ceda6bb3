// The labels of ours on kernel faces and edges: an integer attribute of our own type, unique
// among the faces (or the edges) of a body, that finds a face's or edge's object again after
// the body was written as transmit text and read back (the kernel keeps attributes in both).
#pragma once

#include <vector>

namespace nx {

// Our attribute type's name in the kernel session.
constexpr const char* label_attribute_name = "QUILLON/NX_LABEL";

// The label type of the session, defined on first use. 0 or the kernel's ifail.
int label_definition(int* definition);
// The entity's label, 0 when it has none. 0 or the kernel's ifail.
int read_label(int definition, int entity, int* label);
// Gives the entity the label (replacing any). 0 or the kernel's ifail.
int write_label(int definition, int entity, int label);
// The kernel faces or edges (kernel_class KI_class_face or KI_class_edge) of a kernel body, in
// the kernel's order of the body. 0 or the kernel's ifail.
int kernel_topology(int body, int kernel_class, std::vector<int>* entities);

} // namespace nx
