// The primitive kinds of a psol: which record each primitive type holds (the store's field walks
// follow it), the copy and free of each kind, the psol's own copy and free, and the words the
// model report and the CSG dump print for each type.
#include "gco/store/feature_build.h"
#include "runtime/messages.h"

const Gco_Choice* psol_prim_choice(int prim_type)
{
    switch (prim_type) {
    case PSOL_SPHERE:
    case PSOL_CYLINDER:
    case PSOL_CONE:
    case PSOL_TORUS: return gco_choice_of<GCO_Prot>();
    case PSOL_BOX: return gco_choice_of<GCO_Ppipd>();
    case PSOL_VASE: return gco_choice_of<GCO_Prswp>();
    case PSOL_PIPE: return gco_choice_of<GCO_Ppipe>();
    case PSOL_PRISM: return gco_choice_of<GCO_Plswp>();
    case PSOL_PYRAMID: return gco_choice_of<GCO_Pprmd>();
    case PSOL_PLANE: return gco_choice_of<GCO_Plane>();
    case PSOL_CLOSE: return gco_choice_of<GCO_Pclos>();
    case PSOL_OFFSET: return gco_choice_of<GCO_Pofst>();
    case PSOL_PROJECT: return gco_choice_of<GCO_Pproj>();
    case PSOL_VOLUME:
    case PSOL_ISOL: return gco_choice_inline_id();
    case PSOL_HOLE: return gco_choice_of<GCO_Phole>();
    case PSOL_SLOT: return gco_choice_of<GCO_Pslot>();
    case PSOL_GROOVE: return gco_choice_of<GCO_Pgrve>();
    case PSOL_POCKET: return gco_choice_of<GCO_Ppock>();
    case PSOL_BOSS: return gco_choice_of<GCO_Pboss>();
    case PSOL_PAD: return gco_choice_of<GCO_Ppad>();
    case PSOL_USER: return gco_choice_of<GCO_Puser>();
    case PSOL_FILLET: return gco_choice_of<GCO_Pfill>();
    case PSOL_DRAFT: return gco_choice_of<GCO_Pdrft>();
    case PSOL_CHAMFER: return gco_choice_of<GCO_Pchmf>();
    case PSOL_SHELL: return gco_choice_of<GCO_Pshll>();
    case PSOL_SWEEP: return gco_choice_of<GCO_Pswgd>();
    case PSOL_INSTANCE: return gco_choice_of<GCO_Pinst>();
    case PSOL_TRANSFORM: return gco_choice_of<GCO_Ptransf>();
    case PSOL_VAR_FILLET: return gco_choice_of<GCO_Pvfll>();
    case PSOL_THICK: return gco_choice_of<GCO_Pthck>();
    default: return nullptr;
    }
}

namespace {

// The copy of one kind: a null source is code 1; a source without its content copies as the
// kind's empty record; otherwise a deep copy (code 1 when it cannot be made).
template <class T, class Has_Content, class Make_Empty>
T* copy_kind(T* const* holder, const char* routine, Has_Content has_content, Make_Empty make_empty)
{
    if (holder == nullptr || *holder == nullptr) {
        print_gco_error(GCO_ERR_BAD_OBJECT, routine);
        return nullptr;
    }
    if (!has_content(*holder)) return make_empty();
    T* copy = gco_deep_copy(*holder);
    if (copy == nullptr) print_gco_error(GCO_ERR_BAD_OBJECT, routine);
    return copy;
}

template <class T>
bool has_feature_info(const T* r)
{
    return r->feature_info != nullptr;
}

template <class T>
void free_kind(T** holder)
{
    if (holder != nullptr) gco_free_owned(holder);
}

} // namespace

#define FEATURE_KIND_COPY(name, Type, content)                                                     \
    Type* copy_##name(Type* const* holder)                                                         \
    {                                                                                              \
        return copy_kind(holder, "copy_" #name, content, [] { return create_##name(0); });         \
    }
#define FEATURE_KIND_FREE(name, Type)                                                              \
    void free_##name(Type** holder)                                                                \
    {                                                                                              \
        free_kind(holder);                                                                         \
    }
#define FEATURE_KIND(name, Type, content)                                                          \
    FEATURE_KIND_COPY(name, Type, content)                                                         \
    FEATURE_KIND_FREE(name, Type)

FEATURE_KIND(prot, GCO_Prot, has_feature_info<GCO_Prot>)
FEATURE_KIND(ppipd, GCO_Ppipd, has_feature_info<GCO_Ppipd>)
FEATURE_KIND(prswp, GCO_Prswp, [](const GCO_Prswp* r) { return r->contour != nullptr; })
FEATURE_KIND(ppipe, GCO_Ppipe, [](const GCO_Ppipe* r) { return r->num_curves != 0; })
FEATURE_KIND(plswp, GCO_Plswp, [](const GCO_Plswp* r) { return r->contour != nullptr; })
FEATURE_KIND(pclos, GCO_Pclos, has_feature_info<GCO_Pclos>)
FEATURE_KIND(pofst, GCO_Pofst, has_feature_info<GCO_Pofst>)
FEATURE_KIND(pproj, GCO_Pproj, has_feature_info<GCO_Pproj>)
FEATURE_KIND(phole, GCO_Phole, has_feature_info<GCO_Phole>)
FEATURE_KIND(pslot, GCO_Pslot, has_feature_info<GCO_Pslot>)
FEATURE_KIND(pgrve, GCO_Pgrve, has_feature_info<GCO_Pgrve>)
FEATURE_KIND(ppock, GCO_Ppock, has_feature_info<GCO_Ppock>)
FEATURE_KIND(pboss, GCO_Pboss, has_feature_info<GCO_Pboss>)
FEATURE_KIND(ppad, GCO_Ppad, has_feature_info<GCO_Ppad>)
FEATURE_KIND(puser, GCO_Puser, has_feature_info<GCO_Puser>)
FEATURE_KIND(pfill, GCO_Pfill, has_feature_info<GCO_Pfill>)
FEATURE_KIND(pdrft, GCO_Pdrft, has_feature_info<GCO_Pdrft>)
FEATURE_KIND(pchmf, GCO_Pchmf, has_feature_info<GCO_Pchmf>)
FEATURE_KIND(pshll, GCO_Pshll, has_feature_info<GCO_Pshll>)
FEATURE_KIND(pswgd, GCO_Pswgd, has_feature_info<GCO_Pswgd>)
FEATURE_KIND(pinst, GCO_Pinst, has_feature_info<GCO_Pinst>)
FEATURE_KIND(ptransf, GCO_Ptransf, has_feature_info<GCO_Ptransf>)
FEATURE_KIND(pvfll, GCO_Pvfll, has_feature_info<GCO_Pvfll>)
FEATURE_KIND(pthck, GCO_Pthck, [](const GCO_Pthck* r) { return r->offsets != nullptr; })
FEATURE_KIND_FREE(pprmd, GCO_Pprmd)
FEATURE_KIND_FREE(feature_info, GCO_Feature_Info)
FEATURE_KIND_FREE(fillet_edge, GCO_Fillet_Edge)
FEATURE_KIND_FREE(fillet_point, GCO_Fillet_Point)
FEATURE_KIND_FREE(pshll_member, GCO_Pthck)

// The pyramid's creator is create_prmd.
GCO_Pprmd* copy_pprmd(GCO_Pprmd* const* holder)
{
    return copy_kind(
        holder, "copy_pprmd", [](const GCO_Pprmd* r) { return r->num_curves != 0; },
        [] { return create_prmd(0); });
}

GCO_Feature_Info* copy_feature_info(GCO_Feature_Info* const* holder)
{
    if (holder == nullptr || *holder == nullptr) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "copy_feature_info");
        return nullptr;
    }
    return create_feature_info(GCO_FEATURE_FULL, *holder);
}

namespace {

// The copy of a psol's primitive by its kind's copy.
enum class Prim_Copy { done, unknown_type, failed };

Prim_Copy copy_prim(const GCO_Psol* source, GCO_Psol* copy)
{
    const Gco_Choice* choice = psol_prim_choice(source->prim_type);
    if (choice == nullptr) return Prim_Copy::unknown_type;
    if (choice->inline_id) {
        copy->prim.solid_id = source->prim.solid_id;
        return Prim_Copy::done;
    }
    if (source->prim.record == nullptr) return Prim_Copy::done; // nothing to copy
    const GCO_Psol_Prim& p = source->prim;
    GCO_Psol_Prim& c = copy->prim;
    switch (source->prim_type) {
    case PSOL_SPHERE:
    case PSOL_CYLINDER:
    case PSOL_CONE:
    case PSOL_TORUS: c.prot = copy_prot(&p.prot); break;
    case PSOL_BOX: c.ppipd = copy_ppipd(&p.ppipd); break;
    case PSOL_VASE: c.prswp = copy_prswp(&p.prswp); break;
    case PSOL_PIPE: c.ppipe = copy_ppipe(&p.ppipe); break;
    case PSOL_PRISM: c.plswp = copy_plswp(&p.plswp); break;
    case PSOL_PYRAMID: c.pprmd = copy_pprmd(&p.pprmd); break;
    case PSOL_PLANE: c.plane = copy_plane(&p.plane); break;
    case PSOL_CLOSE: c.pclos = copy_pclos(&p.pclos); break;
    case PSOL_OFFSET: c.pofst = copy_pofst(&p.pofst); break;
    case PSOL_PROJECT: c.pproj = copy_pproj(&p.pproj); break;
    case PSOL_HOLE: c.phole = copy_phole(&p.phole); break;
    case PSOL_SLOT: c.pslot = copy_pslot(&p.pslot); break;
    case PSOL_GROOVE: c.pgrve = copy_pgrve(&p.pgrve); break;
    case PSOL_POCKET: c.ppock = copy_ppock(&p.ppock); break;
    case PSOL_BOSS: c.pboss = copy_pboss(&p.pboss); break;
    case PSOL_PAD: c.ppad = copy_ppad(&p.ppad); break;
    case PSOL_USER: c.puser = copy_puser(&p.puser); break;
    case PSOL_FILLET: c.pfill = copy_pfill(&p.pfill); break;
    case PSOL_DRAFT: c.pdrft = copy_pdrft(&p.pdrft); break;
    case PSOL_CHAMFER: c.pchmf = copy_pchmf(&p.pchmf); break;
    case PSOL_SHELL: c.pshll = copy_pshll(&p.pshll); break;
    case PSOL_SWEEP: c.pswgd = copy_pswgd(&p.pswgd); break;
    case PSOL_INSTANCE: c.pinst = copy_pinst(&p.pinst); break;
    case PSOL_TRANSFORM: c.ptransf = copy_ptransf(&p.ptransf); break;
    case PSOL_VAR_FILLET: c.pvfll = copy_pvfll(&p.pvfll); break;
    case PSOL_THICK: c.pthck = copy_pthck(&p.pthck); break;
    default: break;
    }
    return c.record != nullptr ? Prim_Copy::done : Prim_Copy::failed;
}

} // namespace

GCO_Psol* copy_psol(GCO_Psol* const* holder)
{
    if (holder == nullptr || *holder == nullptr) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "copy_psol");
        return nullptr;
    }
    const GCO_Psol* source = *holder;
    GCO_Psol* copy = source->prim_type == PSOL_NONE
                         ? create_psol(GCO_MODE_EMPTY)
                         : create_psol(GCO_FEATURE_FULL, source->prim_type);
    if (copy == nullptr) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "copy_psol");
        return nullptr;
    }
    switch (copy_prim(source, copy)) {
    case Prim_Copy::done: break;
    case Prim_Copy::unknown_type: print_screen_message("ERROR: Primitive not set\n"); break;
    case Prim_Copy::failed:
        // A copy without the primitive its source holds would lose it unseen: none is made.
        print_gco_error(GCO_ERR_BAD_OBJECT, "copy_psol");
        free_psol(&copy);
        return nullptr;
    }
    return copy;
}

void free_psol(GCO_Psol** holder)
{
    gco_free_record(GCO_PSOL, holder, "free_psol", Gco_Guard::quiet_null);
}

GCO_Feature_Info* psol_feature_info(const GCO_Psol* psol)
{
    const Gco_Choice* choice = psol != nullptr ? psol_prim_choice(psol->prim_type) : nullptr;
    if (choice == nullptr || choice->inline_id || psol->prim_type == PSOL_PLANE ||
        psol->prim.record == nullptr)
        return nullptr;
    return *static_cast<GCO_Feature_Info**>(psol->prim.record);
}

size_t pthck_offset_count(const GCO_Pthck* r)
{
    return r->feature_info != nullptr ? gco_count(r->feature_info->num_faces) : 0;
}

const char* psol_report_word(int prim_type)
{
    static const char* const kWords[] = {
        "",      "Sphere",  "Ppiped", "Cylinder", "Cone",   "Torus",   "Vase",   "Pipe",
        "Prism", "Pyramid", "Plane",  "Close",    "Offset", "Project", "Volume", "Isol"};
    if (prim_type < PSOL_FIRST_TYPE || prim_type > PSOL_ISOL) return "";
    return kWords[prim_type];
}

const char* psol_dump_word(int prim_type)
{
    static const char* const kWords[] = {"unknown",
                                         "sphere",
                                         "parallelpiped",
                                         "cylinder",
                                         "cone",
                                         "torus",
                                         "vase",
                                         "pipe solid",
                                         "prism",
                                         "pyramid",
                                         "unknown",
                                         "close solid",
                                         "offset solid",
                                         "project solid",
                                         "volume",
                                         "fsol",
                                         "hole",
                                         "slot",
                                         "groove",
                                         "pocket",
                                         "boss",
                                         "pad",
                                         "user",
                                         "fillet",
                                         "draft",
                                         "chamfer",
                                         "shell",
                                         "sweep",
                                         "instance",
                                         "transform",
                                         "variable fillet",
                                         "thick"};
    static_assert(sizeof kWords / sizeof kWords[0] == PSOL_LAST_TYPE + 1);
    if (prim_type < PSOL_FIRST_TYPE || prim_type > PSOL_LAST_TYPE) return "unknown";
    return kWords[prim_type];
}
