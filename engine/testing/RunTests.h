#pragma once

namespace engine::testing {

// Runs the tests that InitGoogleTest chose, each as a client of its own, and answers the program's exit code.
// A test program's main calls it after its own start-up.
int RunAllTests();

}  // namespace engine::testing
