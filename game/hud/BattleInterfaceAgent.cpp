/*
 * Carries the layout of the battle screen's movable controls between their live transforms, their
 * saved state and a JSON text in the player settings. On the way out, OnSave copies the live place
 * into the saved state, RecordsOf gathers the records and Save writes them. On the way back, Load
 * turns the text into records and ApplySaved puts one on a control. Damaged text is logged and
 * read as far as possible. A separate set of transform marks tells whether a control has moved
 * since they were last cleared.
 */
#include "game/hud/BattleInterfaceAgent.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(BattleInterfaceAgent, "BattleInterfaceAgent");
ENGINE_REGISTER_COMPONENT(BattleInterfacePrefabHolder, "BattleInterfacePrefabHolder");

using core::JsonNode;

namespace {

// A coordinate the text lacks, or holds as something other than a finite number, stays empty.
bool ReadCoordinate(const JsonNode& object, const char* key, std::optional<float>& out) {
    float value = 0;
    // Finiteness is tested after the conversion to float, so a number that became infinite there
    // is refused as well. On refusal out is left untouched.
    if (!CollectionExtensions::Extract(object, key, value, true) || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

template <size_t N>
bool ReadVector(const JsonNode& element, const char* key, const char* const (&axes)[N],
                std::array<std::optional<float>, N>& out) {
    core::JsonDictRef dict;
    if (!CollectionExtensions::Extract(element, key, dict, true) || !dict.node)
        return false;
    bool all = true;
    // The read stands left of the && so that a failed axis does not stop the later ones. With x
    // missing and y at 5, x stays empty, y becomes 5 and the result is false.
    for (size_t i = 0; i < N; ++i)
        all = ReadCoordinate(*dict.node, axes[i], out[i]) && all;
    return all;
}

}  // namespace

void BattleInterfaceAgent::Fields(engine::FieldVisitor& f) {
    f("id", id);
    f("PositionV2Server", PositionV2Server);
    f("ScaleServer", ScaleServer);
    f("positionV2Default", positionV2Default);
    f("scaleDefault", scaleDefault);
}

void BattleInterfaceAgent::Awake() {
    // Without this the marks would keep their initial values, and a control placed elsewhere in
    // the scene would count as moved from the start.
    ClearTransformChanged();
}

engine::Vector2 BattleInterfaceAgent::PositionV2() const {
    const engine::Vector3 p = transform()->localPosition();
    return {p.x, p.y};
}

void BattleInterfaceAgent::SetPositionV2(engine::Vector2 position) {
    // Local z is dropped. For a control at local z 5, even setting its own x and y again changes
    // the transform, and TransformChanged compares z too.
    transform()->SetLocalPosition({position.x, position.y, 0});
}

engine::Vector3 BattleInterfaceAgent::Scale() const {
    return transform()->localScale();
}

void BattleInterfaceAgent::SetScale(engine::Vector3 scale) {
    transform()->SetLocalScale(scale);
}

void BattleInterfaceAgent::OnSave() {
    // Changes memory only; the stored settings follow when Save is called with the records.
    PositionV2Server = PositionV2();
    ScaleServer = Scale();
}

void BattleInterfaceAgent::OnExitDontSave() {
    // Rotation is not part of the saved state, so a turned control stays turned.
    SetPositionV2(PositionV2Server);
    SetScale(ScaleServer);
}

void BattleInterfaceAgent::OnReset() {
    // Moves the live control and leaves the saved state alone, so OnExitDontSave can still undo a
    // reset and OnSave is needed to keep it.
    SetPositionV2(positionV2Default);
    SetScale(scaleDefault);
}

void BattleInterfaceAgent::TakeDefaultState() {
    // Has to run while the control still stands where the template put it; after ApplySaved the
    // player's layout would become the default.
    positionV2Default = PositionV2();
    scaleDefault = Scale();
}

BattleInterfaceRecord BattleInterfaceAgent::Record() const {
    // Takes the saved state, not the live one: a move made since the last OnSave is not in the
    // record.
    return BattleInterfaceRecord::Of(id, PositionV2Server, ScaleServer);
}

void BattleInterfaceAgent::ApplySaved(const BattleInterfaceRecord& record) {
    // The fallbacks are the live values, so both are read before either setter runs. The marks are
    // not renewed here, so a control that this moves reports a change until they are cleared.
    ScaleServer = record.ScaleOr(Scale());
    PositionV2Server = record.PositionOr(PositionV2());
    SetScale(ScaleServer);
    SetPositionV2(PositionV2Server);
}

bool BattleInterfaceAgent::TransformChanged() const {
    const engine::Transform* t = transform();
    // Compares with the marks instead of noting moves, so a control moved away and put back counts
    // as unchanged.
    return t->localPosition() != markedPosition || t->localScale() != markedScale ||
           !(t->localRotation() == markedRotation);
}

void BattleInterfaceAgent::ClearTransformChanged() {
    const engine::Transform* t = transform();
    markedPosition = t->localPosition();
    markedRotation = t->localRotation();
    markedScale = t->localScale();
}

JsonNode BattleInterfaceAgent::ConvertToJSONList(const std::vector<BattleInterfaceRecord>& agents) {
    JsonNode list = JsonNode::array();
    for (const BattleInterfaceRecord& agent : agents) {
        // Gaps are filled with the default vector's values, so a record read with a missing
        // coordinate is written back as a complete one.
        const engine::Vector2 position = agent.PositionOr({});
        const engine::Vector3 scale = agent.ScaleOr({});
        JsonNode element = JsonNode::object();
        // The id is written as text, so 7 becomes the string "7", while the coordinates are
        // written as numbers.
        element["id"] = std::to_string(agent.id);
        element["PositionV2"] = {{"x", position.x}, {"y", position.y}};
        element["Scale"] = {{"x", scale.x}, {"y", scale.y}, {"z", scale.z}};
        list.push_back(std::move(element));
    }
    return list;
}

std::vector<BattleInterfaceRecord> BattleInterfaceAgent::ConvertToBattleInterfaceAgentsList(
    const JsonNode& list) {
    static const char* const positionAxes[] = {"x", "y"};
    static const char* const scaleAxes[] = {"x", "y", "z"};
    std::vector<BattleInterfaceRecord> agents;
    if (!list.is_array())
        return agents;
    for (const JsonNode& element : list) {
        // The try block is inside the loop, so one bad element is logged and skipped while the
        // rest of the list is still read.
        try {
            if (!element.is_object())
                throw std::runtime_error("an element is not an object");
            BattleInterfaceRecord record;
            bool read = CollectionExtensions::Extract(element, "id", record.id, true);
            // Each read comes before the && so that a bad id or position does not keep the scale
            // from being read.
            read = ReadVector(element, "PositionV2", positionAxes, record.position) && read;
            read = ReadVector(element, "Scale", scaleAxes, record.scale) && read;
            // An incomplete record is reported but still kept, since ApplySaved fills its gaps
            // from the control itself.
            if (!read)
                engine::Debug::LogError(
                    core::Format("Error while parsing BattleInterFaceAgents data in this id:{0}", record.id));
            agents.push_back(record);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Error while parsing BattleInterFaceAgents data => ") + e.what());
        }
    }
    return agents;
}

void BattleInterfaceAgent::Save(const std::vector<BattleInterfaceRecord>& agents) {
    // Replaces the whole stored layout, so controls left out of the list lose their stored place.
    engine::PlayerPrefs::SetString(keySaveLoad, core::WriteJson(ConvertToJSONList(agents)));
    engine::PlayerPrefs::Save();
}

std::vector<BattleInterfaceRecord> BattleInterfaceAgent::Load() {
    // Nothing stored is an ordinary state and is not logged, unlike text that cannot be read.
    if (!engine::PlayerPrefs::HasKey(keySaveLoad))
        return {};
    JsonNode parsed;
    std::string error;
    if (!core::ParseJson(engine::PlayerPrefs::GetString(keySaveLoad), parsed, error)) {
        engine::Debug::LogError(std::string("The stored battle interface layout '") + keySaveLoad +
                                "' cannot be read (" + error + "); the default layout is used");
        return {};
    }
    // Logs without returning: the conversion below gives an empty list for anything but an array.
    if (!parsed.is_array())
        engine::Debug::LogError(std::string("The stored battle interface layout '") + keySaveLoad +
                                "' is not a list; the default layout is used");
    return ConvertToBattleInterfaceAgentsList(parsed);
}

std::vector<BattleInterfaceRecord> BattleInterfaceAgent::RecordsOf(
    const std::vector<engine::Ref<BattleInterfaceAgent>>& agents) {
    std::vector<BattleInterfaceRecord> records;
    for (const engine::Ref<BattleInterfaceAgent>& agent : agents)
        if (const BattleInterfaceAgent* a = agent.get())
            records.push_back(a->Record());
    return records;
}

void BattleInterfacePrefabHolder::Fields(engine::FieldVisitor& f) {
    f("battleInterfaceAgents", battleInterfaceAgents);
}

void BattleInterfacePrefabHolder::SetIsParamsModified(bool value) {
    // The marks are renewed on clearing alone; setting the flag to true leaves them, so the moves
    // that led to it still show.
    if (!value)
        for (const engine::Ref<BattleInterfaceAgent>& agent : battleInterfaceAgents)
            if (BattleInterfaceAgent* a = agent.get())
                a->ClearTransformChanged();
    _isParamModified = value;
}

BattleInterfaceAgent* BattleInterfacePrefabHolder::AgentById(int32_t id) const {
    // The first match in list order wins: with ids 3, 5, 5, asking for 5 gives the second entry.
    // Entries whose agent is gone are passed over.
    for (const engine::Ref<BattleInterfaceAgent>& agent : battleInterfaceAgents)
        if (BattleInterfaceAgent* a = agent.get(); a && a->id == id)
            return a;
    return nullptr;
}
