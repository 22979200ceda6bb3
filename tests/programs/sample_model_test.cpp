// The committed sample model (tests/fixtures/programs/sample.model, the demo's
// input) is the builder's sample; QUILLON_WRITE_FIXTURES=1 writes it afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/programs/sample_model.h"

TEST(SampleModel, CommittedFixtureIsTheBuildersSample)
{
    const std::string path = std::string(QUILLON_FIXTURES) + "/programs/sample.model";
    const Bytes bytes = sample_model_bytes();
    if (std::getenv("QUILLON_WRITE_FIXTURES") != nullptr) catia4_write_file(path, bytes);
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, bytes);
}
