#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "game/core/json/JsonFwd.h"
#include "game/data/BattleInterfaceRecord.h"

// A movable control of the battle screen, on the live screen and on the layout editor's copy alike: its id
// in the stored layout, its saved place and scale and the template's own to reset to. Places are local
// x and y in the control's parent; a saved place puts the control at local z 0.
class BattleInterfaceAgent : public engine::Script {
public:
    static constexpr const char* keySaveLoad = "BattleInterfaceData";

    int32_t id = 0;
    engine::Vector2 PositionV2Server;
    engine::Vector3 ScaleServer = engine::Vector3::one();
    engine::Vector2 positionV2Default;
    engine::Vector3 scaleDefault = engine::Vector3::one();

    engine::Vector2 PositionV2() const;
    void SetPositionV2(engine::Vector2 position);
    engine::Vector3 Scale() const;
    void SetScale(engine::Vector3 scale);

    // The live place becomes the saved state.
    void OnSave();
    // Unsaved moves are undone.
    void OnExitDontSave();
    void OnReset();
    void TakeDefaultState();
    // The saved state as a record of the stored layout.
    BattleInterfaceRecord Record() const;
    // Shows and keeps the record's saved state; what the record lacks keeps this control's own value.
    void ApplySaved(const BattleInterfaceRecord& record);

    // The control's transform has moved, turned or scaled since the mark was last cleared.
    bool TransformChanged() const;
    void ClearTransformChanged();

    // The stored form: one object per record in order, the saved state only.
    static core::JsonNode ConvertToJSONList(const std::vector<BattleInterfaceRecord>& agents);
    static std::vector<BattleInterfaceRecord> ConvertToBattleInterfaceAgentsList(const core::JsonNode& list);
    // Writes the layout to the stored settings and flushes them at once.
    static void Save(const std::vector<BattleInterfaceRecord>& agents);
    // Empty when nothing is stored or the stored text is not a JSON array.
    static std::vector<BattleInterfaceRecord> Load();
    // The records of these agents, in order; missing agents are skipped.
    static std::vector<BattleInterfaceRecord> RecordsOf(const std::vector<engine::Ref<BattleInterfaceAgent>>& agents);

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Vector3 markedPosition;
    engine::Quaternion markedRotation = engine::Quaternion::identity();
    engine::Vector3 markedScale = engine::Vector3::one();
};

// The root of the layout editor's copy: its movable controls in a fixed order and whether the copy holds
// unsaved changes.
class BattleInterfacePrefabHolder : public engine::Script {
public:
    std::vector<engine::Ref<BattleInterfaceAgent>> battleInterfaceAgents;

    bool isParamsModified() const { return _isParamModified; }
    // Clearing it also clears the agents' transform marks, so that only later moves count as changes.
    void SetIsParamsModified(bool value);
    // The copy's agent of that id; null when it has none.
    BattleInterfaceAgent* AgentById(int32_t id) const;

    void Fields(engine::FieldVisitor& f) override;

private:
    bool _isParamModified = false;
};
