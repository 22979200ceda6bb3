/*
 * Turns the raw bytes of an annotation sub-record into numbers. Each typed read asks holds() first
 * and decodes afterwards, so a refused read leaves the caller's variable as it was. Description_V4
 * and Text_Entry_Walk sit on these reads: one converts the head counts into area starts once, the
 * other moves a byte offset from entry to entry. The walk keeps a reference to its Ann_Subrecord,
 * which must therefore outlive it.
 */
#include "catia4/read/dimension2/access/annotation_subrecords.h"

#include <cstdlib>

#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/subrecords.h"
#include "runtime/byte_order.h"
#include "runtime/settings.h"

namespace {

constexpr int LEADERS_AT = 48;
constexpr int FIRST_LEADER_AT = 56;
constexpr int LEADER_POINTS = 8; // signed byte of a block
constexpr int LEADER_PLAIN = 11; // 8 when the block has no extra word
constexpr int LEADER_PLAIN_MARK = 8;
constexpr int LEADER_BLOCK = 16, LEADER_POINT = 24, LEADER_EXTRA = 8;
constexpr int FIRST_TEXT_AT = 16;
constexpr int ENTRY_COUNT = 8, ENTRY_FONT = 10, ENTRY_KIND = 12, ENTRY_GROUP = 15;
constexpr int ENTRY_FIELDS = 16; // bytes of an entry that its fields need
constexpr int ENTRY_SKIP = 8;

} // namespace

double ann_model_double(const unsigned char* bytes)
{
    // The same eight bytes give different numbers in the two formats, so mainframe_model must suit
    // the model before a real is read.
    return mainframe_model == 1 ? ibm_to_ieee_double(bytes) : read_be_double(bytes);
}

float ann_model_single(const unsigned char* bytes)
{
    return mainframe_model == 1 ? static_cast<float>(ibm_to_ieee_single(bytes))
                                : read_be_float(bytes);
}

Ann_Subrecord::Ann_Subrecord(int position, int type)
{
    int ier = 0, length = 0;
    data_ = get_subrecord_v4(position, type, 1, &length, &ier);
    // On an error the buffer is dropped, so a null data_ is the one sign of failure and holds()
    // then refuses every read.
    if (data_ != nullptr && (ier != 0 || length < 0)) {
        std::free(data_);
        data_ = nullptr;
    }
    length_ = data_ != nullptr ? length : 0;
}

Ann_Subrecord::~Ann_Subrecord()
{
    std::free(data_);
}

bool Ann_Subrecord::u8(long long at, int* v) const
{
    if (!holds(at, 1)) return false;
    *v = data_[at];
    return true;
}

bool Ann_Subrecord::s8(long long at, int* v) const
{
    if (!holds(at, 1)) return false;
    *v = static_cast<signed char>(data_[at]);
    return true;
}

bool Ann_Subrecord::i16(long long at, int* v) const
{
    if (!holds(at, 2)) return false;
    *v = be_int16_v4(data_ + at);
    return true;
}

bool Ann_Subrecord::u16(long long at, int* v) const
{
    if (!holds(at, 2)) return false;
    *v = be_uint16_v4(data_ + at);
    return true;
}

bool Ann_Subrecord::f64(long long at, double* v) const
{
    if (!holds(at, 8)) return false;
    *v = ann_model_double(data_ + at);
    return true;
}

bool Ann_Subrecord::f32(long long at, float* v) const
{
    if (!holds(at, 4)) return false;
    *v = ann_model_single(data_ + at);
    return true;
}

Description_V4::Description_V4(int position) : rec_(position, ANN_SUB_DESCRIPTION)
{
    int h0 = 0, h1 = 0, h2 = 0, h4 = 0;
    head_ok_ = rec_.i16(0, &h0) && rec_.i16(2, &h1) && rec_.i16(4, &h2) && rec_.i16(8, &h4);
    if (!head_ok_) return;
    h1_ = h1;
    // Negative counts give negative places, which every read refuses.
    singles_ = 2LL * (h0 + h1 + 2);
    // Each start is counted in elements of its own area. With h0 = 3, h1 = 1, h2 = 5 and h4 = 6,
    // singles_ is 12 (byte 48), halves_ is 34 (byte 68) and bytes_ is 80.
    halves_ = 2 * (singles_ + h2);
    bytes_ = 2 * (halves_ + h4);
}

Text_Entry_Walk::Text_Entry_Walk(const Ann_Subrecord& texts) : rec_(texts), at_(FIRST_TEXT_AT)
{
    if (!rec_.u16(TEXTS_COUNT_AT, &announced_)) announced_ = 0;
    if (!rec_.s8(at_ + ENTRY_GROUP, &first_group_)) first_group_ = 0;
}

bool Text_Entry_Walk::next(Text_Entry_V4* e)
{
    // The 16 bytes checked here cover each field read below, which is why the results of those
    // reads are not tested.
    if (visited_ >= announced_ || !rec_.holds(at_, ENTRY_FIELDS)) return false;
    e->at = at_;
    rec_.u16(at_ + ENTRY_COUNT, &e->count);
    rec_.i16(at_ + ENTRY_FONT, &e->font);
    rec_.s8(at_ + ENTRY_KIND, &e->kind);
    rec_.s8(at_ + ENTRY_GROUP, &e->group);
    rec_.f32(at_, &e->factor);
    e->chars_inside = rec_.holds(at_ + TEXT_ENTRY_CHARS, e->count);
    ++visited_;
    // Characters are padded to a multiple of four: 5 of them make an entry of 28 + 8 = 36 bytes.
    at_ += TEXT_ENTRY_CHARS + 4LL * ((e->count + 3) / 4);
    int next_count = 0;
    if (rec_.u16(at_ + ENTRY_COUNT, &next_count) &&
        (e->group != first_group_ || at_ + ENTRY_COUNT + next_count > rec_.length()))
        at_ += ENTRY_SKIP;
    return true;
}

bool leader_point_total_v4(const Ann_Subrecord& g, int* points)
{
    int leaders = 0;
    if (!g.i16(LEADERS_AT, &leaders)) return false;
    long long p = FIRST_LEADER_AT;
    int total = 0;
    for (int i = 0; i < leaders; ++i) {
        int n = 0, plain = 0;
        if (!g.s8(p + LEADER_POINTS, &n) || !g.u8(p + LEADER_PLAIN, &plain)) return false;
        total += n;
        // Two points make a block of 16 + 48 = 64 bytes, or 72 with the extra word, so a second
        // block starts at byte 120 or 128.
        p += LEADER_BLOCK + static_cast<long long>(LEADER_POINT) * n +
             (plain != LEADER_PLAIN_MARK ? LEADER_EXTRA : 0);
        // A block of negative points would lead back over the blocks read.
        if (p < FIRST_LEADER_AT) return false;
    }
    *points = total;
    return true;
}
