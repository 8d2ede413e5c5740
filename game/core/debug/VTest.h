#pragma once

namespace Halvo {

// The variable-watch hooks of the debug display: this build shows no watches, so each call, whatever it
// is given, does nothing.
class VTest {
public:
    VTest() = delete;

    template <class... Args>
    static void Init(const Args&...) {}
    template <class... Args>
    static void SetViewGroup(const Args&...) {}
    template <class... Args>
    static void SetView(const Args&...) {}
    template <class... Args>
    static void SetOrdGroup(const Args&...) {}
    template <class... Args>
    static void Show(const Args&...) {}
    template <class... Args>
    static void ShowG(const Args&...) {}
    template <class... Args>
    static void SetSepLastVar(const Args&...) {}
    template <class... Args>
    static void CounterG(const Args&...) {}
    template <class... Args>
    static void ResetCounterG(const Args&...) {}
    template <class... Args>
    static void AddBtn(const Args&...) {}
};

}  // namespace Halvo
