// The partition that holds an entity, whichever partition is current.
#include <gtest/gtest.h>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"

namespace {

using PartitionOf = Kernel_Test;

// The body lands in whichever partition is current at the call, so the place of the call decides
// who owns it. A failed make is reported and the tag stays 0.
int block()
{
    const double corner[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const double lengths[3] = {0.01, 0.01, 0.01};
    int body = 0;
    EXPECT_EQ(kernel_make_block(corner, x, y, lengths, &body), 0);
    return body;
}

TEST_F(PartitionOf, AnEntityIsFoundInItsOwnPartitionFromAnyOther)
{
    int first = 0, second = 0, at = 0;
    ASSERT_EQ(kernel_ask_current_partition(&first), 0);
    const int a = block();
    ASSERT_EQ(kernel_create_partition(&second), 0);
    ASSERT_EQ(kernel_set_current_partition(second), 0);
    // Made after the switch, so this body belongs to the second partition while the first body
    // stays in the other.
    const int b = block();
    ASSERT_EQ(kernel_partition_of(a, &at), 0);
    EXPECT_EQ(at, first) << "a body of a partition that is not current";
    ASSERT_EQ(kernel_partition_of(b, &at), 0);
    EXPECT_EQ(at, second);
    // A face of the body lies where its body does.
    int list = 0, count = 0, ifail = 0, face = 0;
    const int face_class = KI_class_face, from = 1, one = 1;
    IDCOEN(&a, &face_class, &list, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    GTTGLI(&list, &from, &one, &face, &ifail);
    ASSERT_EQ(kernel_partition_of(face, &at), 0);
    EXPECT_EQ(at, first);

    // 7 is neither answer seen so far, so a refused call that still wrote its output would show.
    // The tag asked for lies past the next one to be given, so no entity has it.
    at = 7;
    EXPECT_EQ(kernel_partition_of(kernel_next_tag() + 5, &at), KI_bad_tag);
    EXPECT_EQ(at, 7) << "a refusal leaves the answer alone";
    EXPECT_EQ(kernel_partition_of(a, nullptr), KI_bad_argument);
    // A dropped partition's entities are no longer anywhere.
    ASSERT_EQ(kernel_set_current_partition(first), 0);
    // The first partition is made current again before this, since the second is to be dropped.
    ASSERT_EQ(kernel_delete_partition(second), 0);
    EXPECT_EQ(kernel_partition_of(b, &at), KI_bad_tag);
    ASSERT_EQ(kernel_stop(), 0);
    EXPECT_EQ(kernel_partition_of(a, &at), KI_no_session);
}

} // namespace
