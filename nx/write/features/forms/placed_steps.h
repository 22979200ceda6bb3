// The phases the placed feature creators share (placed_features.cpp, holes.cpp): the primitive
// looked up, the placement face found or a datum plane made in its place, the dimension texts
// made and freed, and the creation call's status reported.
#pragma once

#include <cstdlib>

#include "gco/store/feature_records.h"
#include "platform/nx/nx_uf.h"

struct GCO_Data;

// The placed feature kinds, in the order of their texts in placed_kind_texts.
enum Placed_Kind {
    PLACED_HOLE,
    PLACED_SLOT,
    PLACED_POCKET,
    PLACED_BOSS,
    PLACED_PAD,
    PLACED_GROOVE
};

// What a kind prints: its word in the face warnings and errors ("hole" ...), the context of a
// failed datum plane (null for a kind that makes none) and of a failed creation call.
struct Placed_Kind_Texts {
    const char* word;
    const char* plane_failure;
    const char* add_failure;
};
const Placed_Kind_Texts& placed_kind_texts(Placed_Kind kind);

// One creator's call.
struct Placed_Job {
    GCO_Data* slots = nullptr;
    int entity_count = 0;
    int prim_id = 0;
    tag_t body = NULL_TAG;
    Placed_Kind kind = PLACED_HOLE;
};

// The psol record of the kind at the job's gco id, its feature info present; null (reported)
// for anything else.
void* placed_record(const Placed_Job& job, int prim_type);

// The feature info's points and directions as NX takes them: the tool axis is the info's x_dir,
// the length direction of oriented tools its y_dir.
struct Placed_Frame {
    double location[3];
    double direction[3];
    double x_direction[3];
};
Placed_Frame placed_frame(const GCO_Feature_Info& info);

// Where the feature sits: the face the placement search found (0 when none) and the datum plane
// made when none was near enough (0 when none was made or it failed).
struct Placement {
    tag_t face = NULL_TAG;
    tag_t dplane = NULL_TAG;
    // The datum plane when one was made; otherwise the found face for a hole and 0 for the other
    // kinds, so that a failed datum plane's tag is never passed on.
    tag_t placement = NULL_TAG;
};
// The placement search, and the datum plane at location with normal direction when it asks for
// one. 0, or the search's failure status (reported; nothing made).
int find_placement(const Placed_Job& job, const Placed_Frame& frame, Placement* placement);

// A fixed datum plane through point with normal, reported under the context on failure; 0 when
// it failed.
tag_t make_datum_plane(const char* context, const double point[3], const double normal[3]);

// The NX texts of a creator's dimensions, freed on every path.
template <int N>
struct Dimension_Texts {
    char* text[N] = {};
    bool complete = true; // every make() succeeded
    Dimension_Texts() = default;
    Dimension_Texts(const Dimension_Texts&) = delete;
    Dimension_Texts& operator=(const Dimension_Texts&) = delete;
    ~Dimension_Texts()
    {
        for (char*& t : text) std::free(t);
    }
    // The text of one dimension, made again over any held before.
    char* make(int index, const char* exp, double value);
    // A text of the creator's own (owned from now on).
    char* take(int index, char* owned)
    {
        std::free(text[index]);
        text[index] = owned;
        if (owned == nullptr) complete = false;
        return owned;
    }
    char* operator[](int index) const { return text[index]; }
};
char* placed_dimension_text(const char* exp, double value);
template <int N>
char* Dimension_Texts<N>::make(int index, const char* exp, double value)
{
    return take(index, placed_dimension_text(exp, value));
}

// The creation call's status: reported under the kind's context on failure; *feature the made
// feature, or NULL_TAG when the call failed.
int finish_placed(const Placed_Job& job, int status, tag_t made, tag_t* feature);

// Under feat_diags.
bool placed_diags();
