#pragma once

#include <string>

#include "engine/testing/TempFolder.h"

namespace engine::testing {

// A throwaway content folder for a test; makes itself the content root while it lives.
class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::string& root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const { folder_.Write(relative, text); }

private:
    TempFolder folder_{"deepreign-content"};
    std::string root_;
    std::string previousRoot_;
};

}  // namespace engine::testing
