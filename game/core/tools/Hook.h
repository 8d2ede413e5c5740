#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace core {

// Where an earlier subsystem asks a later one, which connects itself here when the client's root is
// built. Hooks are listed by name, so a test can build the root and find none left unconnected; calling
// an unconnected hook logs an error naming it and answers the result type's default.
class HookBase {
public:
    explicit HookBase(const char* name);
    ~HookBase();
    HookBase(const HookBase&) = delete;
    HookBase& operator=(const HookBase&) = delete;

    const char* Name() const { return name_; }
    virtual bool Connected() const = 0;

    // Every hook of the program.
    static const std::vector<const HookBase*>& All();

protected:
    void ReportUnconnected() const;

private:
    const char* name_;
};

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> final : public HookBase {
public:
    using Function = std::function<R(Args...)>;

    explicit Hook(const char* name) : HookBase(name) {}
    Hook(const char* name, Function connected) : HookBase(name), function_(std::move(connected)) {}

    Hook& operator=(Function function) {
        function_ = std::move(function);
        return *this;
    }
    Hook& operator=(std::nullptr_t) {
        function_ = nullptr;
        return *this;
    }

    // What is connected, so that a test can put it back.
    const Function& Get() const { return function_; }

    bool Connected() const override { return static_cast<bool>(function_); }
    explicit operator bool() const { return Connected(); }

    R operator()(Args... args) const {
        if (!function_) {
            ReportUnconnected();
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        return function_(std::forward<Args>(args)...);
    }

private:
    Function function_;
};

}  // namespace core
