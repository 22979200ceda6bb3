// The sheet bodies made from the faces of one ZID solid sewn into as few kernel bodies as
// possible (PK_BODY_sew_bodies), with the sewing's values and the switching off of the kernel's
// error callbacks that both open-solid drivers share.
//
// Settings (open_solid_settings.h): pssew and its tolerance, split_brep, sew_increm; KW_SEW_CHOP
// and KW_SEW_DEL_DUPL; KWL_DEBUG (the problem traces, with scale_factor).
#pragma once

#include "parasolid/bridge/bridge_messages.h"
#include "platform/kernel/kernel_pk.h"

// What the kernel is given: the pssew tolerance / 1000 (millimetres to metres) when above 0, else
// 1e-4 metres; the sew_increm count above 1, 5 for -1, else 1; the options record (version 8:
// 0, 1, 1, 18073, 18076 or 18078 with KW_SEW_DEL_DUPL, the iterations, no iteration tolerances,
// 24190, 24240, 25500, 26450).
double ps_sew_tolerance();
int ps_sew_iterations();
PK_BODY_sew_bodies_o_t ps_sew_options();
// The name of a sewing problem type in the traces.
const char* ps_sew_problem_name(int type);

// The kernel's error callbacks, switched off for the time of the sewing. suspend asks for them
// and, when some are registered, registers none; resume registers the saved ones again. The
// failures are written through print ("ERROR : %d Asking Parasolid Error handling \n",
// "ERROR : %d Registering Null Parasolid Error handling \n", "ERROR : %d Registering UG
// Parasolid Error handling \n").
struct Ps_Saved_Callbacks {
    PK_ERROR_frustrum_t callbacks;
    bool asked = false;
};
void suspend_ps_error_callbacks(Ps_Saved_Callbacks* saved, Ps_Print print);
void resume_ps_error_callbacks(const Ps_Saved_Callbacks& saved, Ps_Print print);

// The face bodies of one solid sewn. source_kind: non-zero for a brep solid that failed whole
// and was made face by face, 0 for an open solid; failed_faces: the faces that failed (read);
// tags / ntags: in, body and wire assembly tags, out, the sewn bodies then the unsewn ones of
// each batch in turn, the bodies of a batch of one, then the wire assemblies; capacity: the room
// of tags. batch_mode: 0 and 3 sew in one batch, other values allow batches (KW_SEW_CHOP, else
// 5, parts once there are 50 x that many bodies); 2 after more than one batch.
//
// Without sewing (nosew, split_brep, fewer than two bodies) the tags come back unchanged. A sew
// the kernel refuses is rolled back; in batch mode 0 then *ntags is 0 (the tags left as they
// were), in any other the input comes back, the write status is raised and the mode becomes 0.
// Tags of another kind than bodies and wire assemblies are dropped. 0 when the output holds a
// tag, else -1.
int sew_ps_bodies(int source_kind, const int* failed_faces, int* tags, int* ntags, int capacity,
                  int* batch_mode);

// The environment is decided by the first sewing, for the process: PS (roll marks work) or NX/JT
// (ROLSMK fails; PK marks stand in). A new kernel session forgets it here.
void reset_sewing_environment();
