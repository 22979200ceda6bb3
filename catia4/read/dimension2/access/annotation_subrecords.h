// The annotation sub-records as the dimension2 queries read them: one
// sub-record fetched for a call (from the model file, or from the cached
// annotation of a symbol) and freed with it, with reads that refuse every
// field outside its length; the typed areas of the description (161); the
// walks over the text entries (165) and the leader blocks (163).
//
// Positions are entity positions ((entity number - 1) x 8). Every count,
// offset and length read from a sub-record is untrusted: a read outside the
// sub-record answers false, and the query gives its "cannot be read" status.
#pragma once

#include <cstdint>

class Ann_Subrecord {
public:
    Ann_Subrecord(int position, int type);
    ~Ann_Subrecord();
    Ann_Subrecord(const Ann_Subrecord&) = delete;
    Ann_Subrecord& operator=(const Ann_Subrecord&) = delete;

    bool ok() const { return data_ != nullptr; }
    int length() const { return length_; }
    const unsigned char* bytes() const { return data_; }
    bool holds(long long at, long long count) const
    {
        return data_ != nullptr && at >= 0 && count >= 0 && at + count <= length_;
    }
    // Big-endian integers and the model's reals at a byte offset.
    bool u8(long long at, int* v) const;
    bool s8(long long at, int* v) const;
    bool i16(long long at, int* v) const;
    bool u16(long long at, int* v) const;
    bool f64(long long at, double* v) const;
    bool f32(long long at, float* v) const;

private:
    unsigned char* data_ = nullptr;
    int length_ = 0;
};

// Sub-record 161: a 16-byte head of four counts, then four areas (8-byte
// reals, singles, halfwords, bytes) one after the other. Field j of an area
// is addressed from the area's start.
class Description_V4 {
public:
    explicit Description_V4(int position);
    bool ok() const { return head_ok_; }
    int head_words() const { return h1_; } // h1: 2 also moves some fields
    bool real(long long j, double* v) const { return rec_.f64(16 + 8 * j, v); }
    bool single(long long j, float* v) const { return rec_.f32(4 * (singles_ + j), v); }
    bool half(long long j, int* v) const { return rec_.i16(2 * (halves_ + j), v); }
    bool byte(long long j, int* v) const { return rec_.u8(bytes_ + j, v); }

private:
    Ann_Subrecord rec_;
    bool head_ok_ = false;
    int h1_ = 0;
    long long singles_ = 0, halves_ = 0, bytes_ = 0;
};

// One text entry of sub-record 165, by the byte at which its record starts:
// height factor at +0, character count at +8, font at +10, kind at +12,
// group byte at +15, characters from +28.
struct Text_Entry_V4 {
    long long at = 0;
    int count = 0;
    int font = 0;
    int kind = 0;
    int group = 0;
    float factor = 0.0f;
    bool chars_inside = false; // the characters lie inside the sub-record
};
constexpr int TEXT_ENTRY_CHARS = 28;

// The walk over the text entries: at most the announced number, and only while
// an entry's fields lie inside the sub-record. An entry is followed by the
// next at 28 + 4 ceil(count / 4) bytes, 8 more when its group byte differs
// from the first entry's or when the count found at the next place would run
// past the sub-record.
class Text_Entry_Walk {
public:
    explicit Text_Entry_Walk(const Ann_Subrecord& texts);
    int announced() const { return announced_; }
    // The next entry; false at the end.
    bool next(Text_Entry_V4* entry);
    // Every announced entry was met (the walk did not end at the sub-record's end).
    bool whole() const { return visited_ >= announced_; }

private:
    const Ann_Subrecord& rec_;
    int announced_ = 0;
    int visited_ = 0;
    long long at_ = 0;
    int first_group_ = 0;
};
constexpr long long TEXTS_COUNT_AT = 2;  // the number of entries of sub-record 165
constexpr long long TEXTS_HEIGHT_AT = 8; // the character height of sub-record 165

// The leader blocks of a text with leader in sub-record 163: their number at
// byte 48, the blocks from byte 56. Gives the sum of their points; false when
// a block lies outside the sub-record.
bool leader_point_total_v4(const Ann_Subrecord& geometry, int* points);

// The model's reals at a pointer.
double ann_model_double(const unsigned char* bytes);
float ann_model_single(const unsigned char* bytes);
