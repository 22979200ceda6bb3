// Kernel lists made by the bridge, the cell that keeps the last kernel ifail of the list helpers
// and the central builders for their callers, and the marks that take a failed build back.
#pragma once

extern int ps_ifail;

// A kernel list of count tags (CRLIST type 10003, PTTGLI from position 1) or integers (10001,
// PTINLI). 0, or -1 after "Error %d in opening list entity\n" or "Error %d in creating tag list
// entity\n" / "Error %d in creating integer list entity\n". Both calls leave their ifail in
// ps_ifail. The list belongs to the caller.
int create_ps_tag_list(const int* tags, int count, int* list);
int create_ps_int_list(const int* values, int count, int* list);

// Deletes a work entity of the bridge (0 is none). Its ifail is not looked at: the callers are
// letting go of what they no longer need.
void drop_kernel_entity(int tag);

// A mark of the partition where a build begins: a build that fails goes back to it, so that
// nothing it made (its body, the geometry made for it, repairs) stays in the partition. Not set
// when the kernel refuses one; going back then does nothing.
struct Build_Mark {
    bool set = false;
    int pk = 0;
};
Build_Mark set_build_mark();
void back_to_build_mark(const Build_Mark& mark);
