#pragma once

#include <cassert>
#include <cstddef>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The state that belongs to one client (one simulated device: its prefs, its profile, its bus). Each kind
// of state is a struct whose member initialisers are its only defaults; every context owns one instance of
// each kind, and a fresh context starts from the defaults. The static API of a subsystem asks `Live<S>()`
// for the current context's instance at each use, so it always answers for the current client, and a
// switch only repoints the current context, whatever the number of kinds.
// A reference taken from `Live<S>()` names that context's instance: it does not follow a later switch, so
// keep one no longer than the code that asked for it runs as that client. A static member that stands for a
// state's field is a `LiveField`, which asks at each use.
class ClientStates {
public:
    // A context with every registered state at its defaults; it is not current until made so.
    ClientStates();
    // A current context hands over to the most recently made other one.
    ~ClientStates();
    ClientStates(const ClientStates&) = delete;
    ClientStates& operator=(const ClientStates&) = delete;

    // Makes this context's states the live ones.
    void MakeCurrent();
    bool IsCurrent() const;
    // The current context: the process's own one until another is made current.
    static ClientStates& Current();
    // The process's own context, which never ends.
    static ClientStates& Own();
    // Whether the context has not ended: a context kept by address may belong to someone who ended it.
    static bool Lives(const ClientStates* context);

    // This context's state of a kind, whether it is current or not.
    template <class State>
    State& Of();

    struct Kind {
        void* (*make)();
        void (*destroy)(void*);
    };
    // Called once per state type, on its first use, by RegisterClientState. Every context, those already
    // made included, gets its instance of the kind.
    static std::size_t Register(Kind kind);

    // The current context's states, by kind.
    static void* const* LiveStates() { return live_; }

    static constexpr std::size_t kUnregistered = std::numeric_limits<std::size_t>::max();

private:
    std::vector<void*> states_;
    static inline void** live_ = nullptr;
};

// The place of one kind of client state among every context's states.
template <class State>
struct LiveState {
    static inline std::size_t index = ClientStates::kUnregistered;
};

// Makes a kind of state follow every context. The first use of a kind does it, so a subsystem never
// calls this itself; a test may, to show a kind that arrives late.
template <class State>
bool RegisterClientState() {
    if (LiveState<State>::index == ClientStates::kUnregistered) {
        LiveState<State>::index = ClientStates::Register({
            [] { return static_cast<void*>(new State()); },
            [](void* state) { delete static_cast<State*>(state); },
        });
    }
    return true;
}

// The current client's state of a kind, registered on first use. `State` may be incomplete where this is
// named, as long as it is complete where it is instantiated (the end of the source file will do).
template <class State>
State& Live() {
    if (LiveState<State>::index == ClientStates::kUnregistered) [[unlikely]]
        RegisterClientState<State>();
    return *static_cast<State*>(ClientStates::LiveStates()[LiveState<State>::index]);
}

template <class State>
State& ClientStates::Of() {
    RegisterClientState<State>();
    return *static_cast<State*>(states_.at(LiveState<State>::index));
}

template <class T>
struct IsLiveField : std::false_type {};

// A static member that stands for one field of a client state: each use reads or writes the current
// client's field. It holds only the field's place, so it is a constant and not a writable global; the
// state struct beside it gives each field's type, name and default once:
//     struct State {
//         std::string playerName = "Guest";
//     };
//     static constexpr auto playerName = engine::LiveField{&State::playerName};
// (with `auto`, so that the initializer completes the field's type before the member is declared: GCC puts in
// writable data a constant static member whose own declaration completes its type; every kind of field, the
// options document's among them, is declared this way).
// `live()` gives the field itself where the member's type is needed (member access, templates).
// A field declared against a state defined elsewhere, `static const engine::LiveField<State, T> f;`, cannot
// make that state: its source file registers the state and defines the field.
template <class State, class T, bool Registers = false>
class LiveField {
public:
    constexpr explicit LiveField(T State::*field) : field_(field) {}
    LiveField(const LiveField&) = delete;
    LiveField& operator=(const LiveField&) = delete;

    T& live() const {
        if constexpr (Registers) {
            return Live<State>().*field_;
        } else {
            assert(LiveState<State>::index != ClientStates::kUnregistered && "client state used before registration");
            return static_cast<State*>(ClientStates::LiveStates()[LiveState<State>::index])->*field_;
        }
    }
    operator T&() const { return live(); }
    // Casts and tests (`static_cast<Enum>(field)`, `if (optionalField)`) as the value takes them.
    template <class U>
        requires(!std::is_class_v<U> && !std::is_reference_v<U> && requires(T& t) { static_cast<U>(t); })
    explicit operator U() const {
        return static_cast<U>(live());
    }

    template <class U>
        requires(!IsLiveField<std::remove_cvref_t<U>>::value && std::is_assignable_v<T&, U &&>)
    T& operator=(U&& value) const {
        return live() = std::forward<U>(value);
    }
    // A braced list, which a template cannot take.
    T& operator=(T&& value) const { return live() = std::move(value); }
    template <class S2, class T2, bool R2>
        requires std::is_assignable_v<T&, T2&>
    T& operator=(const LiveField<S2, T2, R2>& other) const {
        return live() = other.live();
    }

    // Pointers answer their pointee's members, as do types that forward member access themselves; other
    // types answer their own.
    decltype(auto) operator->() const {
        if constexpr (std::is_pointer_v<T>)
            return live();
        else if constexpr (requires(T& t) { t.operator->(); })
            return (live());
        else
            return &live();
    }
    decltype(auto) operator*() const
        requires requires(T& t) { *t; }
    {
        return *live();
    }
    template <class K>
    decltype(auto) operator[](K&& key) const
        requires requires(T& t, K&& k) { t[std::forward<K>(k)]; }
    {
        return live()[std::forward<K>(key)];
    }
    template <class... Args>
    decltype(auto) operator()(Args&&... args) const
        requires std::is_invocable_v<T&, Args&&...>
    {
        return live()(std::forward<Args>(args)...);
    }

    auto begin() const
        requires requires(T& t) { std::begin(t); }
    {
        return std::begin(live());
    }
    auto end() const
        requires requires(T& t) { std::end(t); }
    {
        return std::end(live());
    }

    T& operator++() const
        requires requires(T& t) { ++t; }
    {
        return ++live();
    }
    T& operator--() const
        requires requires(T& t) { --t; }
    {
        return --live();
    }
    T operator++(int) const
        requires requires(T& t) { t++; }
    {
        return live()++;
    }
    T operator--(int) const
        requires requires(T& t) { t--; }
    {
        return live()--;
    }

#define ENGINE_LIVE_FIELD_COMPOUND(op)                                                   \
    template <class U>                                                                   \
        requires(!IsLiveField<std::remove_cvref_t<U>>::value && requires(T& t, U&& u) { \
            t op std::forward<U>(u);                                                     \
        })                                                                               \
    T& operator op(U&& value) const {                                                    \
        return live() op std::forward<U>(value);                                         \
    }
    ENGINE_LIVE_FIELD_COMPOUND(+=)
    ENGINE_LIVE_FIELD_COMPOUND(-=)
    ENGINE_LIVE_FIELD_COMPOUND(*=)
    ENGINE_LIVE_FIELD_COMPOUND(/=)
    ENGINE_LIVE_FIELD_COMPOUND(%=)
    ENGINE_LIVE_FIELD_COMPOUND(&=)
    ENGINE_LIVE_FIELD_COMPOUND(|=)
    ENGINE_LIVE_FIELD_COMPOUND(^=)
    ENGINE_LIVE_FIELD_COMPOUND(<<=)
    ENGINE_LIVE_FIELD_COMPOUND(>>=)
#undef ENGINE_LIVE_FIELD_COMPOUND

// Binary operators on the field's value, either side; the standard library's operators are templates, which
// take no conversion.
#define ENGINE_LIVE_FIELD_BINARY(op)                                                                   \
    template <class U>                                                                                 \
        requires(!IsLiveField<std::remove_cvref_t<U>>::value &&                                        \
                 requires(T& t, U&& u) { t op std::forward<U>(u); })                                   \
    friend decltype(auto) operator op(const LiveField& field, U&& value) {                             \
        return field.live() op std::forward<U>(value);                                                 \
    }                                                                                                  \
    template <class U>                                                                                 \
        requires(!IsLiveField<std::remove_cvref_t<U>>::value &&                                        \
                 requires(T& t, U&& u) { std::forward<U>(u) op t; })                                   \
    friend decltype(auto) operator op(U&& value, const LiveField& field) {                             \
        return std::forward<U>(value) op field.live();                                                 \
    }                                                                                                  \
    template <class S2, class T2, bool R2>                                                             \
        requires requires(T& t, T2& u) { t op u; }                                                     \
    friend decltype(auto) operator op(const LiveField& field, const LiveField<S2, T2, R2>& other) {    \
        return field.live() op other.live();                                                           \
    }
    ENGINE_LIVE_FIELD_BINARY(+)
    ENGINE_LIVE_FIELD_BINARY(-)
    ENGINE_LIVE_FIELD_BINARY(*)
    ENGINE_LIVE_FIELD_BINARY(/)
    ENGINE_LIVE_FIELD_BINARY(%)
    ENGINE_LIVE_FIELD_BINARY(&)
    ENGINE_LIVE_FIELD_BINARY(|)
    ENGINE_LIVE_FIELD_BINARY(^)
    ENGINE_LIVE_FIELD_BINARY(<<)
    ENGINE_LIVE_FIELD_BINARY(>>)
    ENGINE_LIVE_FIELD_BINARY(==)
    ENGINE_LIVE_FIELD_BINARY(!=)
    ENGINE_LIVE_FIELD_BINARY(<)
    ENGINE_LIVE_FIELD_BINARY(>)
    ENGINE_LIVE_FIELD_BINARY(<=)
    ENGINE_LIVE_FIELD_BINARY(>=)
#undef ENGINE_LIVE_FIELD_BINARY

private:
    T State::*field_;
};

template <class State, class T, bool Registers>
struct IsLiveField<LiveField<State, T, Registers>> : std::true_type {};

// The form with the state beside the field, which registers the state on first use.
template <class State, class T>
LiveField(T State::*) -> LiveField<State, T, true>;

// Where a state's fields cannot all be complete in its header (a field's type includes the header back), the
// state struct stays in the source file, the header declares `static const engine::LiveField<State, T> f;`,
// and the source file defines those members and registers the state in one statement:
//     ENGINE_LIVE_FIELDS(ProfileInfo, State, playerName, gold);
#define ENGINE_LIVE_FIELDS(Owner, StateName, ...)                     \
    ENGINE_LIVE_FIELDS_EACH(Owner, StateName, __VA_ARGS__)            \
    [[maybe_unused]] static const bool Owner##StateName##Registered = \
        engine::RegisterClientState<Owner::StateName>()
#define ENGINE_LIVE_FIELDS_EACH(Owner, S, ...) \
    __VA_OPT__(ENGINE_LIVE_FIELDS_EXPAND(ENGINE_LIVE_FIELDS_ONE(Owner, S, __VA_ARGS__)))
#define ENGINE_LIVE_FIELDS_ONE(Owner, S, field, ...)       \
    decltype(Owner::field) Owner::field{&Owner::S::field}; \
    __VA_OPT__(ENGINE_LIVE_FIELDS_AGAIN ENGINE_LIVE_FIELDS_PARENS(Owner, S, __VA_ARGS__))
#define ENGINE_LIVE_FIELDS_PARENS ()
#define ENGINE_LIVE_FIELDS_AGAIN() ENGINE_LIVE_FIELDS_ONE
// Enough rescans for 256 fields.
#define ENGINE_LIVE_FIELDS_EXPAND(...) \
    ENGINE_LIVE_FIELDS_EXPAND3(        \
        ENGINE_LIVE_FIELDS_EXPAND3(ENGINE_LIVE_FIELDS_EXPAND3(ENGINE_LIVE_FIELDS_EXPAND3(__VA_ARGS__))))
#define ENGINE_LIVE_FIELDS_EXPAND3(...) \
    ENGINE_LIVE_FIELDS_EXPAND2(         \
        ENGINE_LIVE_FIELDS_EXPAND2(ENGINE_LIVE_FIELDS_EXPAND2(ENGINE_LIVE_FIELDS_EXPAND2(__VA_ARGS__))))
#define ENGINE_LIVE_FIELDS_EXPAND2(...) \
    ENGINE_LIVE_FIELDS_EXPAND1(         \
        ENGINE_LIVE_FIELDS_EXPAND1(ENGINE_LIVE_FIELDS_EXPAND1(ENGINE_LIVE_FIELDS_EXPAND1(__VA_ARGS__))))
#define ENGINE_LIVE_FIELDS_EXPAND1(...) \
    ENGINE_LIVE_FIELDS_EXPAND0(         \
        ENGINE_LIVE_FIELDS_EXPAND0(ENGINE_LIVE_FIELDS_EXPAND0(ENGINE_LIVE_FIELDS_EXPAND0(__VA_ARGS__))))
#define ENGINE_LIVE_FIELDS_EXPAND0(...) __VA_ARGS__

// Makes a context current for a scope and restores the previous one after.
class ClientStatesScope {
public:
    explicit ClientStatesScope(ClientStates& states) : previous_(&ClientStates::Current()) {
        states.MakeCurrent();
    }
    ~ClientStatesScope() { previous_->MakeCurrent(); }
    ClientStatesScope(const ClientStatesScope&) = delete;
    ClientStatesScope& operator=(const ClientStatesScope&) = delete;

private:
    ClientStates* previous_;
};

}  // namespace engine
