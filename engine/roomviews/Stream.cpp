#include "engine/roomviews/ViewTypes.h"

#include <utility>

namespace engine::rooms {

void Stream::Send(Value value) {
    if (writing_)
        values_.push_back(std::move(value));
}

// A value is read once: it is moved out rather than copied (an array of a view's state is many values).
Value Stream::Receive() {
    if (writing_)
        return Value();
    if (borrowed_)
        return next_ < borrowed_->size() ? (*borrowed_)[next_++] : Value();
    if (next_ >= values_.size())
        return Value();
    return std::move(values_[next_++]);
}

const Value& Stream::ReceiveInPlace() {
    if (writing_)
        return none_;
    const Array& values = borrowed_ ? *borrowed_ : values_;
    return next_ < values.size() ? values[next_++] : none_;
}

}  // namespace engine::rooms
