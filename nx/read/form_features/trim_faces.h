// What the trim body reader and its trimming object search share: the kernel's plane class as
// the face read gives it, the NX object types a trimming object has, and the face data trace.
#pragma once

#include "platform/nx/nx_tokens.h"

// The kernel surface class of a plane, as rd_face gives it.
constexpr int KERNEL_PLANE_CLASS = 4001;

// UF_MODL_ask_face_data of the face ("calling UF_MODL_ask_face_data"); with KWL_DEBUG set its
// type, normal flag, radii, box, point and direction traced, each line opening with lead
// ("<FEAT> -" or, for the trimmed feature's own faces, "<FEAT> - "). *norm_dir the face's normal
// flag, untouched when NX cannot give it. NX's status.
int trace_trim_face_data(tag_t face, const char* lead, int* norm_dir);
