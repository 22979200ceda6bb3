// Drafts and views of a model: the draft table and the view definition.
#pragma once

void get_next_draft_v4(const int* mnum, const int* previous, int* draft, int* none, int* ier);
void cisvi1(const int* mnum, const int* numpln, const int* jsht, const int* jadp, int* jadf,
            int* iend, int* ier);
void cirvie(const int* mnum, const int* jview, int* jsht, int* jwsp, int* ityp, int* npl, int* jaxs,
            double* scale, int* isym, double* ang, double tr[2], double clip[4], int* ishow,
            int* ier);
int draft_current_layer_v4(const int* mnum);
int build_draft_table_v4();
// Frees the draft table; the next query builds it again.
void free_draft_table_v4();
// The table as built: entries and their number (rows of 3 + 2v ints).
const int* get_draft_table_v4(int* entries);
