#pragma once

#include "engine/di/MemoryPool.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/net/bundles/MultiPrefabPool.h"

// The map selection's cards, pooled per template so that a rebuilt list reuses them.
class MapSelectorItemPool final : public MultiPrefabPool<MapSelectorItem> {
public:
    MapSelectorItemPool(engine::di::Container& container, engine::di::MemoryPoolSettings settings)
        : MultiPrefabPool(container, settings) {}
};
