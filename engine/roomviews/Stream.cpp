#include "engine/roomviews/ViewTypes.h"

namespace engine::rooms {

void Stream::Send(Value value) {
    if (writing_)
        values_.push_back(std::move(value));
}

Value Stream::Receive() {
    if (writing_ || next_ >= values_.size())
        return Value();
    return values_[next_++];
}

}  // namespace engine::rooms
