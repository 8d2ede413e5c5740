/*
 * Declares the device facts the program can ask for, with the two enums that classify the device
 * and its graphics interface. Each enum comes with an EnumNameTable overload that pairs its values
 * with their names, which the name lookup and parsing helpers work from. SystemInfo itself is a
 * set of static getter and setter pairs over stored values.
 */
#pragma once

#include <string>

#include "engine/base/EnumNames.h"

namespace engine {

enum class DeviceType : int {
    Unknown = 0,
    Handheld = 1,
    Console = 2,
    Desktop = 3,
};

// Chosen by argument type alone; the value passed is not used. A new enumerator needs an entry
// here as well, or it has no name.
constexpr auto EnumNameTable(DeviceType) {
    using enum DeviceType;
    // to_array works out the length from the list, so adding an entry needs no count to be
    // changed.
    return std::to_array<EnumEntry<DeviceType>>({
        {Unknown, "Unknown"},
        {Handheld, "Handheld"},
        {Console, "Console"},
        {Desktop, "Desktop"},
    });
}

// The numbers are explicit and have gaps, so go through the name table to visit the values rather
// than counting up from the first.
enum class GraphicsDeviceType : int {
    Direct3D11 = 2,
    Null = 4,
    OpenGLES2 = 8,
    OpenGLES3 = 11,
    Metal = 16,
    OpenGLCore = 17,
    Direct3D12 = 18,
    Vulkan = 21,
};

constexpr auto EnumNameTable(GraphicsDeviceType) {
    using enum GraphicsDeviceType;
    return std::to_array<EnumEntry<GraphicsDeviceType>>({
        {Direct3D11, "Direct3D11"},
        {Null, "Null"},
        {OpenGLES2, "OpenGLES2"},
        {OpenGLES3, "OpenGLES3"},
        {Metal, "Metal"},
        {OpenGLCore, "OpenGLCore"},
        {Direct3D12, "Direct3D12"},
        {Vulkan, "Vulkan"},
    });
}

// Facts about the device; the defaults describe a mid-range phone.
class SystemInfo {
public:
    // Everything is static, so no object can be made.
    SystemInfo() = delete;

    static DeviceType deviceType();
    static void SetDeviceType(DeviceType value);
    static const std::string& deviceModel();
    static void SetDeviceModel(std::string value);
    static const std::string& deviceName();
    static void SetDeviceName(std::string value);
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string value);
    static const std::string& operatingSystem();
    static void SetOperatingSystem(std::string value);

    // Sizes in megabytes.
    static int systemMemorySize();
    static void SetSystemMemorySize(int value);
    static int graphicsMemorySize();
    static void SetGraphicsMemorySize(int value);
    static const std::string& graphicsDeviceName();
    static void SetGraphicsDeviceName(std::string value);
    static GraphicsDeviceType graphicsDeviceType();
    static void SetGraphicsDeviceType(GraphicsDeviceType value);

    static int processorCount();
    static void SetProcessorCount(int value);
    static const std::string& processorType();
    static void SetProcessorType(std::string value);
    static bool supportsGyroscope();
    static void SetSupportsGyroscope(bool value);
    // 0 to 1, or -1 when the device cannot tell.
    static float batteryLevel();
    static void SetBatteryLevel(float value);

    // Drops whatever the setters stored and returns to the default phone.
    static void ResetForTests();
};

}  // namespace engine
