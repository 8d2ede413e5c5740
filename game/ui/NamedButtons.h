#pragma once

#include <cstddef>
#include <utility>

#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "game/core/tools/TransformExtensions.h"

// A button a page finds under its root by name, and the page's handler of its clicks.
template <class Owner>
using NamedButton = std::pair<const char*, void (Owner::*)(engine::GameObject*)>;

// Binds, or with `bind` false unbinds, the button of each name under `root` to its handler on `owner`; a name
// with no button under `root` is passed over.
template <class Owner, std::size_t N>
void BindNamedButtons(engine::Transform& root, Owner* owner, const NamedButton<Owner> (&buttons)[N],
                      bool bind) {
    for (const auto& [name, handler] : buttons) {
        engine::Transform* found = TransformExtensions::FindInHierarchy(root, name);
        auto* button = found ? found->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
        if (!button)
            continue;
        if (bind)
            button->clicked().Add(engine::MakeDelegate(owner, handler));
        else
            button->clicked().Remove(engine::MakeDelegate(owner, handler));
    }
}
