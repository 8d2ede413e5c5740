/*
 * Initialises GoogleTest first, then returns the exit code of RunAllTests.
 */
#include <gtest/gtest.h>

#include "engine/testing/RunTests.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return engine::testing::RunAllTests();
}
