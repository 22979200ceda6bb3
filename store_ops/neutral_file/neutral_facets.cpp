/*
 * Turns a block's facetted items into surface records, writes them as the file's last section and
 * releases them. The build step counts the items, allocates two records for each and has the
 * services in facet_services fill them; the put functions then write the result and the free
 * function takes it back with the same n. Writing shares one status, and the loops stop at the
 * first failure, so a failed write leaves a section cut short.
 */
#include "store_ops/neutral_file/neutral_facets.h"

#include <cstdint>
#include <cstdlib>

#include "store_ops/neutral_file/facet_section.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"

namespace {

// The faceting of the model's geometry (facet_section.h) unless a caller gives others.
const Ogl_Facet_Services kModelServices = {count_ogl_fsurfs, build_ogl_fsurfs, ogl_fsurfs_bounds};
Ogl_Facet_Services facet_services = kModelServices;

void reset_tg_ids(GCO_Block* block)
{
    for (int i = 0; block->gco_data != nullptr && i < block->num_ents; ++i)
        block->gco_data[i].tg_id = GCO_ID_NONE;
}

// An array of n pointers into one block of n cleared records; null (after its message) when
// memory runs out.
OGL_Fsurf** allocate_fsurfs(int n)
{
    OGL_Fsurf** array = static_cast<OGL_Fsurf**>(gco_calloc((size_t)n, sizeof(OGL_Fsurf*)));
    if (array == nullptr) {
        print_error_message("Error - cannot allocate ogl_fsurfs array\n");
        return nullptr;
    }
    OGL_Fsurf* records = static_cast<OGL_Fsurf*>(gco_calloc((size_t)n, sizeof(OGL_Fsurf)));
    if (records == nullptr) {
        print_error_message("Error - cannot allocate ogl_fsurfs block\n");
        std::free(array);
        return nullptr;
    }
    // array[0] is the start of the record block, which is how the block is found again when it is
    // freed, so the first pointer must stay in place.
    for (int i = 0; i < n; ++i) {
        array[i] = &records[i];
        clear_ogl_fsurf(array[i]);
    }
    return array;
}

} // namespace

void set_ogl_facet_services(const Ogl_Facet_Services* services)
{
    // The struct is copied, so the caller's own need not outlive the call.
    facet_services = services != nullptr ? *services : kModelServices;
}

int build_ogl_fsurf_section(GCO_Block* block, OGL_Fsurf*** fsurfs)
{
    *fsurfs = nullptr;
    if (block == nullptr) return -1;
    // Must come before the count, which stores each item's first index in tg_id; a later reset
    // would wipe those indices.
    reset_tg_ids(block);
    int items = facet_services.count(block);
    // Keeps the doubling within int: 1073741823 items give 2147483646 records, one more would
    // overflow.
    if (items < 0 || items > INT32_MAX / 2) return -1;
    int n = 2 * items;
    if (n == 0) return 0;
    OGL_Fsurf** array = allocate_fsurfs(n);
    if (array == nullptr) return -1;
    // The records were cleared on allocation, so those a failed build did not reach can be
    // released with the rest.
    if (facet_services.build(block, OGL_FSURF_PAIRS, array, n) != 0) {
        free_ogl_fsurf_section(&array, n);
        return -1;
    }
    Box3 box;
    facet_services.bounds(array, n, &box);
    *fsurfs = array;
    return n;
}

void free_ogl_fsurf_section(OGL_Fsurf*** fsurfs, int n)
{
    if (fsurfs == nullptr || *fsurfs == nullptr) return;
    // What each record owns goes first, while the pointers to the records still exist.
    for (int i = 0; i < n; ++i) free_ogl_fsurf((*fsurfs)[i]);
    std::free((*fsurfs)[0]);
    std::free(*fsurfs);
    *fsurfs = nullptr;
}

namespace {

void put_facet(GcoFileWriter* w, const OGL_Facet& f, int* status)
{
    put_new_line(w, status);
    put_doubles(w, status, f.normal, 3);
    put_int(w, status, f.nloops);
    long long loop_ints = f.nloops > 0 ? (long long)facet_loop_size(f.loops, f.nloops) : 0;
    put_ints(w, status, f.loops, loop_ints);
    put_int(w, status, f.owner);
    if (f.vertex_normals != nullptr)
        put_doubles(w, status, f.vertex_normals, 3 * (long long)ogl_facet_vertex_count(&f));
}

} // namespace

void put_ogl_fsurf(GcoFileWriter* w, const OGL_Fsurf* fsurf, int* status)
{
    put_int(w, status, KVN_FSURF_FORM);
    put_int(w, status, fsurf->npts);
    put_int(w, status, fsurf->nfacets);
    for (int i = 0; i < fsurf->npts && *status == KVN_STATUS_OK; ++i) {
        put_new_line(w, status);
        put_doubles(w, status, fsurf->points != nullptr ? fsurf->points + 3 * i : nullptr, 3);
    }
    for (int i = 0; i < fsurf->npts && *status == KVN_STATUS_OK; ++i) {
        put_new_line(w, status);
        put_doubles(w, status, fsurf->uv != nullptr ? fsurf->uv + 2 * i : nullptr, 2);
    }
    // Stands in when the facet array is null, so that nfacets entries still follow their count.
    static const OGL_Facet none{};
    for (int i = 0; i < fsurf->nfacets && *status == KVN_STATUS_OK; ++i)
        put_facet(w, fsurf->facets != nullptr ? fsurf->facets[i] : none, status);
}

void put_ogl_fsurf_section(GcoFileWriter* w, OGL_Fsurf* const* fsurfs, int n, int* status)
{
    put_new_line(w, status);
    put_string(w, status, KVN_FACET_SECTION_TAG);
    put_int(w, status, KVN_FACET_SECTION_FORM);
    // Written for n = 0 too: an empty section is tag, form and a zero count.
    put_int(w, status, n);
    if (*status == KVN_STATUS_OK && n > 0)
        print_write_message("Writing %d facetted surfaces data to file\n", n);
    static const OGL_Fsurf empty{};
    for (int i = 0; i < n && *status == KVN_STATUS_OK; ++i)
        put_ogl_fsurf(w, fsurfs != nullptr && fsurfs[i] != nullptr ? fsurfs[i] : &empty, status);
}
