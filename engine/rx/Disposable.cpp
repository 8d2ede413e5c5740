#include "engine/rx/Disposable.h"

namespace engine::rx {

void Disposable::Dispose() {
    auto dispose = std::move(dispose_);
    dispose_ = nullptr;
    if (dispose)
        dispose();
}

void CompositeDisposable::Add(Disposable disposable) {
    if (disposed_) {
        disposable.Dispose();
        return;
    }
    items_.push_back(std::move(disposable));
}

void CompositeDisposable::Clear() {
    // A disposal may add to or clear this set, so work on what is held now.
    auto items = std::move(items_);
    items_.clear();
    for (auto& item : items)
        item.Dispose();
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    Clear();
}

}  // namespace engine::rx
