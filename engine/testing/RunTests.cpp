#include "engine/testing/RunTests.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/ClientState.h"

namespace engine::testing {
namespace {

// Every test starts as a client of its own, with every kind of client state at its defaults, and
// leaves nothing of that state to the next test.
class FreshClientPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        previous_ = &engine::ClientStates::Current();
        client_ = std::make_unique<engine::ClientStates>();
        client_->MakeCurrent();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        previous_->MakeCurrent();
        client_.reset();
    }

private:
    engine::ClientStates* previous_ = nullptr;
    std::unique_ptr<engine::ClientStates> client_;
};

}  // namespace

int RunAllTests() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshClientPerTest);
    return RUN_ALL_TESTS();
}

}  // namespace engine::testing
