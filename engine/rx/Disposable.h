#pragma once

#include <functional>
#include <vector>

namespace engine::rx {

// A subscription handle. Letting it go does not end the subscription, as with the observables it
// stands in for; Dispose does, once. Owners that must not outlive their callbacks collect their
// handles in a CompositeDisposable.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    Disposable(Disposable&&) noexcept = default;
    Disposable& operator=(Disposable&&) noexcept = default;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;

    void Dispose();
    bool IsDisposed() const { return !dispose_; }

private:
    std::function<void()> dispose_;
};

// Disposes every handle it holds when asked and when it is destroyed. A handle added after
// Dispose is disposed at once.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() { Dispose(); }
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    void Add(Disposable disposable);
    // Disposes the held handles and stays open for new ones.
    void Clear();
    void Dispose();
    bool IsDisposed() const { return disposed_; }
    size_t Count() const { return items_.size(); }

private:
    std::vector<Disposable> items_;
    bool disposed_ = false;
};

}  // namespace engine::rx
