/*
 * Swaps the global content root for a fresh folder and puts the former root back at the end.
 */
#include "engine/testing/TempContent.h"

#include "engine/assets/Content.h"

namespace engine::testing {

TempContent::TempContent() : root_(folder_.path().string()), previousRoot_(Content::Root()) {
    Content::SetRoot(root_);
}

TempContent::~TempContent() {
    Content::SetRoot(previousRoot_);
}

}  // namespace engine::testing
