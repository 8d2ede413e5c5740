/*
 * Converts input behaviors and controller maps to XML text and back. Writing builds a pugixml
 * document and hands it to Text; reading starts in Parse, which refuses oversized text before the
 * parser sees it, and then takes the attributes through strict checks. The two directions are tied
 * together by the element and attribute names, so a name changed in a writer must change in its
 * reader too. A failed read leaves no half-read result: ImportXmlString assigns its fields last,
 * and FromXmlString drops its local map.
 */
#include <charconv>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "engine/input/InputMapping.h"

namespace engine {
namespace {

// Stored texts come from a file a person can edit: bounded before they are parsed.
constexpr size_t maxXmlBytes = 256 * 1024;
constexpr size_t maxElementMaps = 1024;

bool Parse(pugi::xml_document& document, std::string_view xml) {
    return xml.size() <= maxXmlBytes &&
           document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
}

// The whole text must be a number that fits an int: "12" passes, while "12x", " 12", "+12" and a
// missing attribute, which reads as empty, fail. "12x" still stores 12 in out before returning
// false, so callers must discard out on failure.
bool ReadInt(const pugi::xml_node& node, const char* name, int& out) {
    const std::string_view text = node.attribute(name).value();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

template <NamedEnum E>
bool ReadEnum(const pugi::xml_node& node, const char* name, E& out) {
    const std::optional<E> parsed = EnumParse<E>(node.attribute(name).value());
    if (parsed)
        out = *parsed;
    return parsed.has_value();
}

std::string Text(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

}  // namespace

std::string InputBehavior::ToXmlString() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("InputBehavior");
    root.append_attribute("name").set_value(name.c_str());
    root.append_attribute("buttonDeadZone").set_value(buttonDeadZone);
    return Text(document);
}

bool InputBehavior::ImportXmlString(std::string_view xml) {
    pugi::xml_document document;
    if (!Parse(document, xml))
        return false;
    const pugi::xml_node root = document.child("InputBehavior");
    const std::string_view deadZoneText = root.attribute("buttonDeadZone").value();
    float deadZone = 0;
    const auto [end, error] = std::from_chars(deadZoneText.data(), deadZoneText.data() + deadZoneText.size(), deadZone);
    // The negated comparison also turns away NaN, which from_chars accepts as text and which would
    // pass a plain deadZone < 0 test. Both 0 and 1 are allowed.
    if (!root || error != std::errc() || end != deadZoneText.data() + deadZoneText.size() || !(deadZone >= 0) ||
        deadZone > 1)
        return false;
    // A missing name is no failure: it reads as empty and replaces the old one.
    name = root.attribute("name").value();
    buttonDeadZone = deadZone;
    return true;
}

std::string ControllerMap::ToXmlString() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("ControllerMap");
    root.append_attribute("categoryId").set_value(categoryId);
    root.append_attribute("layoutId").set_value(layoutId);
    root.append_attribute("controllerType").set_value(EnumName(controllerType).c_str());
    for (const ActionElementMap& elementMap : elementMaps) {
        pugi::xml_node node = root.append_child("ActionElementMap");
        node.append_attribute("id").set_value(elementMap.id);
        node.append_attribute("actionId").set_value(elementMap.actionId);
        node.append_attribute("axisContribution").set_value(EnumName(elementMap.axisContribution).c_str());
        // The key is stored as its number, unlike the other enums here, which are stored by name.
        node.append_attribute("keyCode").set_value(static_cast<int>(elementMap.keyCode));
        node.append_attribute("elementType").set_value(EnumName(elementMap.elementType).c_str());
        node.append_attribute("elementIndex").set_value(elementMap.elementIndex);
    }
    return Text(document);
}

std::optional<ControllerMap> ControllerMap::FromXmlString(std::string_view xml) {
    pugi::xml_document document;
    if (!Parse(document, xml))
        return std::nullopt;
    const pugi::xml_node root = document.child("ControllerMap");
    ControllerMap map;
    if (!root || !ReadInt(root, "categoryId", map.categoryId) || !ReadInt(root, "layoutId", map.layoutId) ||
        !ReadEnum(root, "controllerType", map.controllerType))
        return std::nullopt;
    // Exactly maxElementMaps elements are accepted; one more fails the whole map instead of
    // cutting it short. So does a single bad attribute in any element.
    for (const pugi::xml_node& node : root.children("ActionElementMap")) {
        if (map.elementMaps.size() == maxElementMaps)
            return std::nullopt;
        ActionElementMap elementMap;
        int key = 0;
        if (!ReadInt(node, "id", elementMap.id) || !ReadInt(node, "actionId", elementMap.actionId) ||
            !ReadEnum(node, "axisContribution", elementMap.axisContribution) || !ReadInt(node, "keyCode", key) ||
            !ReadEnum(node, "elementType", elementMap.elementType) ||
            !ReadInt(node, "elementIndex", elementMap.elementIndex))
            return std::nullopt;
        // Any int can be cast to KeyCode, so the name lookup that follows is what rejects numbers
        // that belong to no key.
        elementMap.keyCode = static_cast<KeyCode>(key);
        if (FindEnumName(elementMap.keyCode).empty())
            return std::nullopt;
        map.elementMaps.push_back(elementMap);
    }
    return map;
}

}  // namespace engine
