// The note, font and renderer calls this build does not have yet: each refuses and makes nothing.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf_notes.h"

using namespace nx;

namespace {

// Gives the note and font calls one shared refusal: a Call opened under the caller's name, then
// NX_status_bad_value unless proceed stops it first with a status of its own. Calls with an output
// tag or font number clear it before refusing, so it is cleared on both paths.
int refused(const char* name)
{
    Call c(name);
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_bad_value);
}

} // namespace

int uc5520(int*, double*, char*, char*)
{
    return refused("uc5520");
}
int uc5521(const int*, const double*, const char*, const char*)
{
    return refused("uc5521");
}
int uf5524(const int*, const double*)
{
    return refused("uf5524");
}
tag_t uc5540(int, const char (*)[NX_NOTE_ROW_SIZE], const double*)
{
    // The status is dropped because this call returns a tag; NULL_TAG is its only sign of failure.
    refused("uc5540");
    return NULL_TAG;
}
int UF_DRF_create_note(int, char**, const double*, int, tag_t* note)
{
    if (note != nullptr) *note = NULL_TAG;
    return refused("UF_DRF_create_note");
}
int uf5505(const int*, int, double, double, const double*, int, double, double, double, tag_t* note)
{
    if (note != nullptr) *note = NULL_TAG;
    return refused("uf5505");
}
int nx_ask_note_data(tag_t, Nx_Note_Data*)
{
    return NX_status_bad_value;
}
void nx_free_note_data(Nx_Note_Data*) {}
int UF_UGFONT_add_font(tag_t, const char*, int* font)
{
    if (font != nullptr) *font = 0;
    return refused("UF_UGFONT_add_font");
}
bool nx_font_installed(const char*)
{
    return false;
}
void nx_refuse_font(const char*) {}
void* UF_allocate_memory(unsigned int, int* status)
{
    // Both the status and the null result report the failure, so a caller may test either.
    if (status != nullptr) *status = NX_status_no_memory;
    return nullptr;
}
