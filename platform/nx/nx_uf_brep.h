// The function interface of the NX stand-in, continued: what reading bodies through the kernel asks
// of bodies beyond nx_uf.h: a face extracted as a sheet body, the live-body check uf6542, a body
// occurrence's transform and the parts' clean-up after a read. The rules of nx_uf.h's opening hold (journalled, injectable).
#pragma once

#include "platform/nx/nx_tokens.h"

// The only mode of UF_MODL_extract_face we make: a sheet body of the face alone, unassociated.
constexpr int NX_EXTRACT_FACE_SHEET = 0;
// uf6542's question: is the object a live solid or sheet body of ours.
constexpr int NX_LIVE_BODY_QUERY = 1;
// uf6542's answer for a live body: the first integer 0 and the second 1.
constexpr int NX_LIVE_BODY_STATUS = 0;
constexpr int NX_LIVE_BODY_YES = 1;

// The one clean-up the reader asks of UF_PART_cleanup once a read.
constexpr int NX_PART_CLEANUP_READ = 16;

// A new sheet body object of the face's part, a copy of the face alone (its surface and loops);
// the face's body is unchanged. NX_status_wrong_type for an object that is no face, or a mode
// other than NX_EXTRACT_FACE_SHEET (NX_status_bad_value); NX_status_kernel_failed when the kernel
// refused the copy (nothing made).
int UF_MODL_extract_face(tag_t face, int mode, tag_t* sheet);
// *status and *answer: NX_LIVE_BODY_STATUS, NX_LIVE_BODY_YES for an alive solid or sheet body
// object with its kernel body; NX_LIVE_BODY_STATUS, 0 for any other alive object; a status and 0
// for a tag of no alive object or a query other than NX_LIVE_BODY_QUERY (NX_status_bad_value).
void uf6542(const tag_t* object, const int* query, int* status, int* answer);
// The 4x4 transform (rows; rotation in the upper 3x3, translation in the fourth column) that
// takes a body occurrence's prototype into the root part's coordinates: its part occurrence's.
// NX_status_bad_tag for a tag that is no object occurrence.
int UF_ASSEM_ask_transform_of_occ(tag_t occurrence, double transform[4][4]);
// The session's parts tidied after a read: our parts keep nothing to tidy, so the call is
// journalled and answers 0 for NX_PART_CLEANUP_READ; another mode is NX_status_bad_value.
int UF_PART_cleanup(int mode);
