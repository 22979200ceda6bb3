// The class interface: the session and its parts, objects by tag with their classes, builders
// and the exception an injected failure throws.
#include <gtest/gtest.h>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Checks the class layer over the same tags the C calls use: objects are made through the C calls,
// fetched by tag as class instances, and changed or built through their methods. A failure that
// the C calls return as a status arrives here as an exception carrying that code. One test runs
// outside the fixture because it needs there to be no session.
class NxOpen : public Nx_Test {};

// A builder of a point at a given place, as the part collections' builders work.
class Point_Builder : public NXOpen::Builder {
public:
    explicit Point_Builder(double x) : x_(x) {}

protected:
    // Reports failure by status instead of throwing. Commit on the base class runs this step and
    // turns the tag into the object it returns.
    int CommitWork(tag_t* object) override
    {
        const double p[3] = {x_, 0, 0};
        return UF_CURVE_create_point(p, object);
    }

private:
    double x_;
};

TEST_F(NxOpen, ObjectsComeByTagWithTheClassOfTheirType)
{
    const tag_t part = new_part("classes.prt");
    const tag_t p = point(1, 2, 3);
    NXOpen::TaggedObject* object = NXOpen::NXObjectManager::Get(p);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Tag(), p);
    // The pointer is of the base class, so the casts show that the instance was made with the
    // class for its type.
    EXPECT_NE(dynamic_cast<NXOpen::Point*>(object), nullptr);
    EXPECT_EQ(NXOpen::NXObjectManager::Get(p), object) << "one object per tag";
    UF_CURVE_line_t l{{0, 0, 0}, {1, 0, 0}};
    const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, origin[3] = {0, 0, 0};
    tag_t line = NULL_TAG, matrix = NULL_TAG, csys = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    ASSERT_EQ(UF_CSYS_create_matrix(axes, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
    EXPECT_NE(dynamic_cast<NXOpen::Line*>(NXOpen::NXObjectManager::Get(line)), nullptr);
    EXPECT_NE(dynamic_cast<NXOpen::NXMatrix*>(NXOpen::NXObjectManager::Get(matrix)), nullptr);
    EXPECT_NE(dynamic_cast<NXOpen::CoordinateSystem*>(NXOpen::NXObjectManager::Get(csys)), nullptr);
    EXPECT_NE(dynamic_cast<NXOpen::Part*>(NXOpen::NXObjectManager::Get(part)), nullptr);
    EXPECT_EQ(NXOpen::NXObjectManager::Get(0), nullptr);
    EXPECT_EQ(NXOpen::NXObjectManager::Get(p + 100000), nullptr);
    NXOpen::Session* session = NXOpen::Session::GetSession();
    ASSERT_NE(session->Parts()->Work(), nullptr);
    EXPECT_EQ(session->Parts()->Work()->Tag(), part);
    EXPECT_EQ(session->Parts()->Display()->Tag(), part);
    auto* named = dynamic_cast<NXOpen::NXObject*>(object);
    named->SetName("P1");
    EXPECT_EQ(named->Name(), "P1");
    try {
        // 200 characters exceed the limit of 128. The ADD_FAILURE after it is needed because a
        // call that did not throw would otherwise pass unnoticed.
        named->SetName(std::string(200, 'x'));
        ADD_FAILURE() << "a name too long is thrown";
    } catch (const NXOpen::NXException& e) {
        EXPECT_EQ(e.ErrorCode(), NX_status_name_too_long);
        EXPECT_FALSE(e.Message().empty());
    }
}

TEST_F(NxOpen, BuildersCommitAndInjectedFailuresThrow)
{
    new_part("builders.prt");
    auto* builder = new Point_Builder(5);
    NXOpen::NXObject* made = builder->Commit();
    // Ends the builder only; the point it made belongs to the part and is still read below.
    builder->Destroy();
    ASSERT_NE(made, nullptr);
    double xyz[3];
    ASSERT_EQ(UF_CURVE_ask_point_data(made->Tag(), xyz), 0);
    EXPECT_EQ(xyz[0], 5);
    // The count starts at the injection: one Commit has already run, yet @1 hits the next one and
    // makes it fail with 123.
    ASSERT_EQ(nx_inject_faults("NXOpen::Builder::Commit=ifail:123@1"), 0);
    builder = new Point_Builder(6);
    int code = 0;
    try {
        builder->Commit();
    } catch (const NXOpen::NXException& e) {
        code = e.ErrorCode();
    }
    // Stands outside the try block so that the builder is destroyed whether or not Commit threw.
    builder->Destroy();
    EXPECT_EQ(code, 123);
    tag_t t = NULL_TAG;
    int points = 0;
    // Only the point at x = 5 is found. The loop ends on a failed call as well as on the null tag,
    // so an error cannot make it run forever.
    while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_point_type, &t) == 0 && t != 0)
        ++points;
    EXPECT_EQ(points, 1) << "the injected failure made nothing";
    EXPECT_NE(nx_journal_text().find("NXOpen::Builder::Commit() -> status=123 (injected)"),
              std::string::npos)
        << nx_journal_text();
}

// Plain TEST rather than TEST_F, so the fixture does not start a session first.
TEST(NxOpenNoSession, GetSessionThrowsWithoutASession)
{
    EXPECT_THROW(NXOpen::Session::GetSession(), NXOpen::NXException);
}

} // namespace
