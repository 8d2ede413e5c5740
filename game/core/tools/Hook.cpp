/*
 * Keeps the program-wide list of living hooks: each enters on construction and leaves on
 * destruction, so the bare pointers in it never dangle.
 */
#include "game/core/tools/Hook.h"

#include <algorithm>

#include "engine/base/Debug.h"

namespace core {
namespace {

// Built during the first hook's construction, so static hooks can register in any initialisation
// order and the list is destroyed after them.
std::vector<const HookBase*>& Hooks() {
    static std::vector<const HookBase*> hooks;
    return hooks;
}

}  // namespace

HookBase::HookBase(const char* name) : name_(name) { Hooks().push_back(this); }

HookBase::~HookBase() {
    auto& hooks = Hooks();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
}

const std::vector<const HookBase*>& HookBase::All() { return Hooks(); }

void HookBase::ReportUnconnected() const {
    engine::Debug::LogError(std::string("The hook ") + name_ + " was called but nothing is connected to it.");
}

}  // namespace core
