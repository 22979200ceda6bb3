#include "addin/pmi/stroking/sfinish_texts.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "addin/pmi/stroking/subtext_stroking.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

namespace {

// Sizes of a slot are its sub-text's width and height times this.
constexpr double SLOT_SCALE = 1.414;
constexpr double NO_EXTENT = 1e20;

struct Slot {
    bool has_text = false;
    std::string text;
    double W = 0, H = 0; // scaled width and height
    float L = 0;         // estimated length
};

// The x offset of slots 0 and 1: pulled left by their estimated length.
double pulled_left(double W, float L)
{
    return L != W && L > 0 ? 0.5 * W - L / SLOT_SCALE : -0.5 * W;
}

// Offsets are computed in double precision and rounded to single precision.
double offset(double value)
{
    return static_cast<float>(value);
}

struct Placed {
    int slot;
    double dx, dy;
};

// The places in the order they are stroked.
int slot_places(const Slot s[SFINISH_SLOTS], Placed out[SFINISH_SLOTS])
{
    int n = 0;
    auto place = [&](int slot, double dx, double dy) {
        if (s[slot].has_text) out[n++] = {slot, offset(dx), offset(dy)};
    };
    place(1, pulled_left(s[1].W, s[1].L), 1.5 * s[1].H);
    place(0, pulled_left(s[0].W, s[0].L), 2.5 * s[0].H);
    if (s[2].has_text) {
        double Wm = 0, Lm = 0;
        for (int k : {7, 8})
            if (s[k].has_text) {
                Wm = std::max(Wm, s[k].W);
                Lm = std::max(Lm, static_cast<double>(s[k].L));
            }
        // Left of O by the larger of slots 7 and 8; slot 2 also by its own width and length.
        auto left_of = [&](const Slot& chooser, double own_W, double own_L) {
            bool by_length = chooser.L != chooser.W && chooser.L > 0;
            return by_length ? -(Wm + own_W) - (own_L + Lm) / SLOT_SCALE : -2 * (Wm + own_W);
        };
        place(2, left_of(s[2], s[2].W, s[2].L), 0.5 * s[2].H);
        place(7, left_of(s[7], 0, 0), 0.6 * s[2].H);
        place(8, left_of(s[8], 0, 0), 0.1 * s[2].H);
    }
    place(4, 1.5 * s[4].W, 1.5 * s[4].H);
    place(5, 2 * s[5].W, 0.5 * s[5].H);
    place(6, s[6].W, 0.5 * s[6].H);
    place(3, 2 * s[3].W, 2.5 * s[3].H);
    return n;
}

} // namespace

int estimate_text_size(const char* text, float width, float height, float size[2])
{
    int n = static_cast<int>(std::strlen(text));
    size[0] = static_cast<float>(n) * width;
    size[1] = height;
    return n;
}

int place_sfinish_texts(GCO_Dimension2* roughness, const GCO_Attributes* attrs,
                        GCO_Dimension2* rendered)
{
    if (roughness->ntext <= 0 || roughness->text == nullptr || roughness->text[0] == nullptr)
        return 0;
    Gco_char_block2* first = roughness->text[0];
    Slot slots[SFINISH_SLOTS];
    for (int k = 0; k < SFINISH_SLOTS && first->stxt != nullptr && k < first->nstxt; ++k) {
        const GCO_Dim2_Subtext* s = first->stxt[k];
        if (s == nullptr) continue;
        Slot& slot = slots[k];
        slot.text = dim2_subtext_bytes(s).c_str(); // the text up to its first zero byte
        slot.has_text = !slot.text.empty();
        slot.W = SLOT_SCALE * s->params.width;
        slot.H = SLOT_SCALE * s->params.height;
        float size[2];
        estimate_text_size(slot.text.c_str(), static_cast<float>(slot.W),
                           static_cast<float>(slot.H), size);
        slot.L = size[0];
    }
    Placed places[SFINISH_SLOTS];
    int n = slot_places(slots, places);
    const Vec3& O = first->origin;
    for (int k = 0; k < n; ++k) {
        int slot = places[k].slot;
        GCO_Dim2_Subtext* s = first->stxt[slot];
        double at[3] = {O.x + places[k].dx, O.y + places[k].dy, O.z};
        s->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
        s->origin = {at[0], at[1]};
        print_debug_message("INFO : creating text %d '%s' at (%f %f %f)\n", slot,
                            slots[slot].text.c_str(), at[0], at[1], at[2]);
        Subtext_Extents extents{-NO_EXTENT, -NO_EXTENT, NO_EXTENT, NO_EXTENT};
        stroke_dim2_subtext(roughness, rendered, attrs, at, nullptr, 0, slot, &extents);
    }
    return 0;
}
