// The queries of the CATIA V4 programming interface, answered from the model
// blocks. Arguments by address, the model number first, the status last.
#pragma once

// While a set is read (reader_state_v4.set_read_element, its CATIA id), the
// element search gives its members one per call instead.
void gisetl(const int* model, const int* list_length, const int* types, const int* ignored,
            const int* after, int* found, int* end, int* ier);
void cirtps(const int* model, const int* n, int* ptype, int* stype, int* reserved, int* ier);
void cirsiz(const int* model, const int* n, int* lmat, int* ier);
void cirlay(const int* model, const int* n, int* lay, int* ier);
void cirvis(const int* model, const int* n, int* sho, int* pic, int* col, int* blnk, int* thk,
            int* lng, int* ier);
void circfi(const int* model, const int* n, int* layer_class, unsigned char flags[256], int* ier);
void next_layer_filter_v4(const int* model, const int* previous, int* next, int* end, int* ier);
void cisbpl(const int* model, const int* after, int* plane, int* end, int* ier);
void cicbpl(const int* model, const int* plane, int* ier);
void get_draw_ditto_v4(const int* model, const int* n, int* workspace, double transform[6],
                       int* ier);
void get_ditto_workspace_v4(const int* model, const int* n, int* workspace,
                            unsigned char matrix[96], int* ier);
void get_member_count_v4(const int* model, const int* n, int* count, int* ier);
void next_pipe_segment_v4(const int* model, const int* pipe, const int* previous, int* segment,
                          int* graphic, int* kind, int* end, int* ier);
void count_pipe_segments_v4(const int* model, const int* pipe, int* count, int* ier);
void reset_workspace_v4(const int* ignored, int* ier);

// Interface routines without effect here.
void trace_cat_error(const int* status);
void trace_solid_error(const int* status);
void next_workspace_stub(const int* model, const int* after, int* next, int* kind, int* end,
                         int* ier);
void is_detail_external_stub(const int* model, const int* detail, int* external, int* ier);
void process_external_detail_stub(const int* model, const int* detail, int* ier);
void delete_element_stub(const int* model, const int* element, int* ier);
void solid_mass_props_stub(const int* model, const int* solid, int* ier);
void volume_mass_props_stub(const int* model, const int* element, double* properties, int* ier);
void create_volume_stub(const int* model, const int* solid, const int* number, int* volume);

// Model double at 8 bytes, decoded by the flavour flag.
double model_double_v4(const unsigned char* bytes);
