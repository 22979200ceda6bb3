#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/memory/slab_heap.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/record_kinds.h"
#include "gco/store/records.h"

#if defined(__SANITIZE_ADDRESS__)
#define TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_SANITIZED 1
#endif
#endif

namespace {

struct Heap {
    Slab_Heap h;
    explicit Heap(size_t bytes = size_t(1) << 30) { slab_reserve(&h, bytes); }
    ~Heap() { slab_unreserve(&h); }
};

bool all_zero(const void* p, size_t n)
{
    const unsigned char* c = static_cast<const unsigned char*>(p);
    return std::all_of(c, c + n, [](unsigned char b) { return b == 0; });
}

} // namespace

TEST(SlabHeap, ObjectsAreZeroedAlignedOwnedAndApart)
{
    Heap heap;
    ASSERT_NE(heap.h.base, nullptr);
    // The sizes at and around the class steps; every object is filled, and a neighbour that
    // overlapped would be found changed.
    const size_t sizes[] = {1, 7, 8, 9, 16, 20, 24, 127, 128, 129, 144, 145, 200, 255, 256};
    struct Made {
        unsigned char* p;
        size_t n;
        unsigned char mark;
    };
    std::vector<Made> made;
    for (int round = 0; round < 3; ++round)
        for (size_t n : sizes) {
            auto* p = static_cast<unsigned char*>(slab_alloc(&heap.h, n));
            ASSERT_NE(p, nullptr) << n;
            EXPECT_TRUE(slab_owns(&heap.h, p));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u) << n;
            EXPECT_TRUE(all_zero(p, n)) << n;
            EXPECT_GE(slab_capacity(&heap.h, p), n);
            const unsigned char mark = static_cast<unsigned char>(made.size() + 1);
            std::memset(p, mark, n);
            made.push_back({p, n, mark});
        }
    EXPECT_EQ(heap.h.objects, made.size());
    for (const Made& m : made)
        EXPECT_TRUE(std::all_of(m.p, m.p + m.n, [&](unsigned char b) { return b == m.mark; }));
    for (const Made& m : made) slab_release(&heap.h, m.p);
    EXPECT_EQ(heap.h.objects, 0u);
}

// Objects handed out again after they were written: from a span's released objects, from a span
// that emptied into the pool, or new - zeroed wherever they come from.
TEST(SlabHeap, ObjectsWrittenAndReleasedComeBackZeroed)
{
    Heap heap;
    const size_t n = 3 * SLAB_SPAN_BYTES / 48;
    std::vector<void*> objects;
    for (size_t i = 0; i < n; ++i) {
        void* p = slab_alloc(&heap.h, 48);
        ASSERT_NE(p, nullptr);
        std::memset(p, 0xAB, 48);
        objects.push_back(p);
    }
    // Every other one first: spans keep their other objects.
    for (size_t i = 0; i < n; i += 2) slab_release(&heap.h, objects[i]);
    for (size_t i = 0; i < n; i += 2) {
        objects[i] = slab_alloc(&heap.h, 48);
        ASSERT_NE(objects[i], nullptr);
        EXPECT_TRUE(all_zero(objects[i], 48)) << "after a partial release, object " << i;
        std::memset(objects[i], 0xCD, 48);
    }
    // Then all of them: the spans empty into the pool and are handed out again.
    for (void* p : objects) slab_release(&heap.h, p);
    for (size_t i = 0; i < n; ++i) {
        objects[i] = slab_alloc(&heap.h, 48);
        ASSERT_NE(objects[i], nullptr);
        EXPECT_TRUE(all_zero(objects[i], 48)) << "after the whole release, object " << i;
    }
    for (void* p : objects) slab_release(&heap.h, p);
}

TEST(SlabHeap, RefusesWhatItDoesNotServe)
{
    Heap heap;
    EXPECT_EQ(slab_alloc(&heap.h, 0), nullptr);
    EXPECT_EQ(slab_alloc(&heap.h, SLAB_LARGEST + 1), nullptr);
    int local = 0;
    void* block = std::malloc(16);
    EXPECT_FALSE(slab_owns(&heap.h, &local));
    EXPECT_FALSE(slab_owns(&heap.h, block));
    EXPECT_FALSE(slab_owns(&heap.h, nullptr));
    std::free(block);
    // A heap that reserved nothing owns nothing and hands out nothing.
    Slab_Heap none;
    EXPECT_FALSE(slab_owns(&none, &local));
    EXPECT_EQ(slab_alloc(&none, 8), nullptr);
}

TEST(SlabHeap, EmptiedSpansAreCarvedAgainNotNewOnes)
{
    Heap heap;
    // Three spans' worth of 48-byte objects, all released, then as many again: the second fill
    // takes the pooled spans, the range carved does not grow.
    const size_t n = 3 * SLAB_SPAN_BYTES / 48;
    std::vector<void*> objects;
    for (size_t i = 0; i < n; ++i) objects.push_back(slab_alloc(&heap.h, 48));
    const size_t carved = heap.h.carved;
    EXPECT_GE(heap.h.spans, 3u);
    for (void* p : objects) slab_release(&heap.h, p);
    EXPECT_EQ(heap.h.objects, 0u);
    EXPECT_LE(heap.h.spans, 1u) << "only the class's current span stays out of the pool";
    objects.clear();
    for (size_t i = 0; i < n; ++i) {
        void* p = slab_alloc(&heap.h, 48);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(all_zero(p, 48)) << "a pooled span hands out zeroed objects";
        objects.push_back(p);
    }
    EXPECT_EQ(heap.h.carved, carved);
    for (void* p : objects) slab_release(&heap.h, p);
}

TEST(SlabHeap, RandomRunKeepsEveryObjectIntact)
{
    Heap heap;
    std::mt19937 rng(46);
    struct Live {
        uint64_t* p;
        size_t words;
        uint64_t seed;
    };
    std::vector<Live> live;
    for (int step = 0; step < 200000; ++step) {
        if (live.empty() || rng() % 5 < 3) {
            const size_t words = 1 + rng() % (SLAB_LARGEST / 8);
            auto* p = static_cast<uint64_t*>(slab_alloc(&heap.h, words * 8));
            ASSERT_NE(p, nullptr);
            const uint64_t seed = rng();
            for (size_t w = 0; w < words; ++w) p[w] = seed + w;
            live.push_back({p, words, seed});
        } else {
            const size_t k = rng() % live.size();
            const Live& l = live[k];
            for (size_t w = 0; w < l.words; ++w) ASSERT_EQ(l.p[w], l.seed + w) << step;
            slab_release(&heap.h, l.p);
            live[k] = live.back();
            live.pop_back();
        }
    }
    EXPECT_EQ(heap.h.objects, live.size());
    for (const Live& l : live) slab_release(&heap.h, l.p);
    EXPECT_EQ(heap.h.objects, 0u);
}

TEST(SlabHeap, AUsedUpRangeRefusesThenServesWhatIsReleased)
{
    Heap heap(16 * SLAB_SPAN_BYTES);
    ASSERT_EQ(heap.h.reserved, 16 * SLAB_SPAN_BYTES);
    std::vector<void*> objects;
    for (;;) {
        void* p = slab_alloc(&heap.h, SLAB_LARGEST);
        if (p == nullptr) break;
        objects.push_back(p);
    }
    ASSERT_FALSE(objects.empty());
    EXPECT_EQ(heap.h.carved, heap.h.reserved);
    // Every object of the first span released: the span is pooled and another class may take it.
    const size_t per_span = objects.size() / 16;
    for (size_t i = 0; i < per_span; ++i) slab_release(&heap.h, objects[i]);
    void* small = slab_alloc(&heap.h, 8);
    EXPECT_NE(small, nullptr);
    slab_release(&heap.h, small);
    for (size_t i = per_span; i < objects.size(); ++i) slab_release(&heap.h, objects[i]);
    EXPECT_EQ(heap.h.objects, 0u);
}

#ifdef TEST_SANITIZED
TEST(SlabHeapDeathTest, OverrunsAndSecondReleasesAreReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Heap heap;
            auto* p = static_cast<char*>(slab_alloc(&heap.h, 20));
            p[20] = 1;
        },
        "AddressSanitizer");
    EXPECT_DEATH(
        {
            Heap heap;
            void* p = slab_alloc(&heap.h, 20);
            slab_release(&heap.h, p);
            slab_release(&heap.h, p);
        },
        "not an object in use");
}
#endif

// ---- the store's allocation on top of the slabs

namespace {

// Runs the body with the store's slabs on (a sanitized build keeps them off otherwise).
template <class Body>
void with_slabs(Body body)
{
    const bool was = gco_use_slabs(true);
    body();
    gco_use_slabs(was);
}

} // namespace

TEST(StoreMemory, ResizeKeepsTheBytesWhereverTheBlockMoves)
{
    with_slabs([] {
        const size_t before = gco_slab_objects();
        // From a 24-byte slab object to each size: the first 24 bytes (or fewer) survive.
        const size_t sizes[] = {16, 24, 100, 256, 1000, 5000};
        for (size_t n : sizes) {
            auto* p = static_cast<unsigned char*>(gco_slab_calloc(3, 8));
            ASSERT_NE(p, nullptr);
            for (int i = 0; i < 24; ++i) p[i] = static_cast<unsigned char>(i + 1);
            auto* q = static_cast<unsigned char*>(gco_realloc(p, n));
            ASSERT_NE(q, nullptr) << n;
            for (size_t i = 0; i < std::min<size_t>(n, 24); ++i) EXPECT_EQ(q[i], i + 1) << n;
            std::memset(q, 0x5a, n); // the whole new size is there to write
            gco_free(q);
        }
        EXPECT_EQ(gco_slab_objects(), before);
        // A heap block grows as realloc grows it; null is a new heap block.
        auto* h = static_cast<char*>(gco_realloc(nullptr, 3000));
        ASSERT_NE(h, nullptr);
        std::strcpy(h, "kept");
        h = static_cast<char*>(gco_realloc(h, 9000));
        ASSERT_NE(h, nullptr);
        EXPECT_STREQ(h, "kept");
        gco_free(h);
        // Zero bytes release the object, as realloc releases a block.
        void* s = gco_slab_calloc(1, 40);
        EXPECT_EQ(gco_realloc(s, 0), nullptr);
        EXPECT_EQ(gco_slab_objects(), before);
        gco_free(nullptr);
    });
}

TEST(StoreMemory, RefusedAllocationsLeaveNothingBehind)
{
    for (bool slabs : {false, true}) {
        const bool was = gco_use_slabs(slabs);
        const size_t before = gco_slab_objects();
        void* p = gco_slab_calloc(2, 8);
        ASSERT_NE(p, nullptr);
        gco_fail_allocations_after(0);
        EXPECT_EQ(gco_slab_calloc(1, 8), nullptr);
        EXPECT_EQ(gco_realloc(p, 500), nullptr) << "a refused resize keeps the object";
        gco_fail_allocations_after(-1);
        EXPECT_EQ(gco_slab_calloc(SIZE_MAX / 2, 4), nullptr) << "count x size overflows";
        static_cast<char*>(p)[15] = 1;
        gco_free(p);
        EXPECT_EQ(gco_slab_objects(), before);
        gco_use_slabs(was);
    }
}

TEST(StoreMemory, LargeRequestsAreHeapBlocksTheFreeTakesToo)
{
    with_slabs([] {
        const size_t before = gco_slab_objects();
        void* big = gco_slab_calloc(100, 8);
        ASSERT_NE(big, nullptr);
        EXPECT_TRUE(all_zero(big, 800));
        void* small = gco_slab_calloc(100, 1);
        EXPECT_EQ(gco_slab_objects(), before + 1) << "only the small one is a slab object";
        gco_free(big);
        gco_free(small);
        gco_free(std::malloc(10)); // any heap block
        EXPECT_EQ(gco_slab_objects(), before);
    });
}

#ifdef TEST_SANITIZED
TEST(StoreMemoryDeathTest, AStoreBlockReleasedWithFreeIsReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::free(gco_slab_calloc(1, 24)), "released with free\\(\\) or realloc\\(\\)");
    EXPECT_DEATH(
        {
            void* p = gco_slab_calloc(1, 24);
            p = std::realloc(p, 4000);
        },
        "released with free\\(\\) or realloc\\(\\)");
}
#endif

TEST(StoreMemory, ABlockOfSlabRecordsGivesEveryObjectBackWhenFreed)
{
    with_slabs([] {
        const size_t before = gco_slab_objects();
        GCO_Block block{};
        ASSERT_EQ(expand_gco_block(&block, 10), 0);
        GCO_Data* s = block.gco_data;
        // A point, a line and an arc, each with a header, a colour and a tag (a text row).
        const double ends[6] = {0, 0, 0, 1, 2, 3}, origin[3] = {0, 0, 0};
        const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        s[0].entity = create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0);
        s[1].entity = create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_SEGMENT_ARRAY, ends,
                                    GCO_STRING_END);
        s[2].entity = create_conic(GCO_CONIC_ARC, origin, 2.0, 0.0, 1.0, frame);
        const int types[3] = {GCO_POINT, GCO_STRING, GCO_CONIC};
        for (int id = 0; id < 3; ++id) {
            ASSERT_NE(s[id].entity, nullptr);
            s[id].header = create_entity_header(GCO_HEADER_TYPE, types[id], 0, 0, 0, 0, 0);
            ASSERT_EQ(add_colour_attribute(s, id, GCO_COLOUR_SOURCE_RGB, 0xff00 + id), 0);
            ASSERT_EQ(add_tag_attribute(s, id, "P1"), 0);
        }
        block.num_ents = 3;
        EXPECT_GT(gco_slab_objects(), before + 3 * 4);
        EXPECT_EQ(static_cast<GCO_String*>(s[1].entity)->nsections, 2);
        // Copies and merges in the slabs too: a copy of the line with the point's list.
        s[3].header = copy_entity_header(&s[1].header);
        s[3].entity = gco_copy_entity(GCO_STRING, s[1].entity);
        s[3].attributes = copy_attributes(&s[0].attributes);
        ASSERT_EQ(add_attribute_record(s, 3, s[2].attributes), 0);
        EXPECT_EQ(s[3].attributes->count, 4);
        ASSERT_EQ(delete_attribute(s, 3, 0), 0);
        ASSERT_EQ(s[3].attributes->count, 3);
        EXPECT_EQ(s[3].attributes->rows[0].code, GCO_ATTR_TAG_CODE);
        EXPECT_EQ(s[3].attributes->rows[1].values[1].i, 0xff02);
        block.num_ents = 4;
        free_gco_block(&block);
        EXPECT_EQ(gco_slab_objects(), before);
    });
}

// What a block can hold: at least what it was asked for, all of it writable, for slab objects and
// heap blocks alike (a slab object rounded up to its slab's size).
TEST(StoreMemory, UsableSizeHoldsWhatWasAskedAndIsWritable)
{
    EXPECT_EQ(gco_usable_size(nullptr), 0u);
    for (bool slabs : {false, true}) {
        const bool was = gco_use_slabs(slabs);
        for (size_t n : {size_t(1), size_t(24), size_t(100), size_t(5000)}) {
            auto* p = static_cast<unsigned char*>(gco_slab_calloc(1, n));
            ASSERT_NE(p, nullptr);
            const size_t usable = gco_usable_size(p);
            EXPECT_GE(usable, n) << n << (slabs ? " slabs" : " heap");
            std::memset(p, 0x5a, usable);
            gco_free(p);
        }
        gco_use_slabs(was);
    }
}
