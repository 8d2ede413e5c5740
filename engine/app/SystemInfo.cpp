/*
 * Holds the device facts that SystemInfo reports as one record of preset values; the hardware is
 * not queried. Each getter reads the record and each setter overwrites one field, both through
 * Info(), so a change is seen by the next read on the same client. The fields are independent:
 * setting the device type, for instance, leaves the model and operating system as they were.
 */
#include "engine/app/SystemInfo.h"

#include <utility>

#include "engine/base/ClientState.h"

namespace engine {
namespace {

// The defaults fit together as one handheld Android device. The memory sizes are in megabytes, so
// 4096 stands for 4 GB.
struct State {
    DeviceType deviceType = DeviceType::Handheld;
    std::string deviceModel = "Headless Phone";
    std::string deviceName = "headless";
    // A fixed value rather than one generated at start, so the identifier is the same on every run
    // until it is set.
    std::string deviceUniqueIdentifier = "5f0c3a9e2b7d41e8a6c4d2f1b0e9a873";
    std::string operatingSystem = "Android OS 13 / API-33";
    int systemMemorySize = 4096;
    int graphicsMemorySize = 1024;
    std::string graphicsDeviceName = "Headless GPU";
    GraphicsDeviceType graphicsDeviceType = GraphicsDeviceType::OpenGLES3;
    int processorCount = 8;
    std::string processorType = "ARM64 FP ASIMD AES";
    bool supportsGyroscope = true;
    float batteryLevel = 1.0f;
};

// Each client runs on a device of its own.
State& Info() {
    return Live<State>();
}

}  // namespace

DeviceType SystemInfo::deviceType() {
    return Info().deviceType;
}
void SystemInfo::SetDeviceType(DeviceType value) {
    Info().deviceType = value;
}
// The string getters return a reference to the stored field, so a later setter call or reset shows
// through it. Copy the string to keep the old value.
const std::string& SystemInfo::deviceModel() {
    return Info().deviceModel;
}
// The string setters take their argument by value and move it in, so a caller that passes a
// temporary pays for no extra copy.
void SystemInfo::SetDeviceModel(std::string value) {
    Info().deviceModel = std::move(value);
}
const std::string& SystemInfo::deviceName() {
    return Info().deviceName;
}
void SystemInfo::SetDeviceName(std::string value) {
    Info().deviceName = std::move(value);
}
const std::string& SystemInfo::deviceUniqueIdentifier() {
    return Info().deviceUniqueIdentifier;
}
void SystemInfo::SetDeviceUniqueIdentifier(std::string value) {
    Info().deviceUniqueIdentifier = std::move(value);
}
const std::string& SystemInfo::operatingSystem() {
    return Info().operatingSystem;
}
void SystemInfo::SetOperatingSystem(std::string value) {
    Info().operatingSystem = std::move(value);
}

int SystemInfo::systemMemorySize() {
    return Info().systemMemorySize;
}
void SystemInfo::SetSystemMemorySize(int value) {
    Info().systemMemorySize = value;
}
int SystemInfo::graphicsMemorySize() {
    return Info().graphicsMemorySize;
}
void SystemInfo::SetGraphicsMemorySize(int value) {
    Info().graphicsMemorySize = value;
}
const std::string& SystemInfo::graphicsDeviceName() {
    return Info().graphicsDeviceName;
}
void SystemInfo::SetGraphicsDeviceName(std::string value) {
    Info().graphicsDeviceName = std::move(value);
}
GraphicsDeviceType SystemInfo::graphicsDeviceType() {
    return Info().graphicsDeviceType;
}
void SystemInfo::SetGraphicsDeviceType(GraphicsDeviceType value) {
    Info().graphicsDeviceType = value;
}

int SystemInfo::processorCount() {
    return Info().processorCount;
}
void SystemInfo::SetProcessorCount(int value) {
    Info().processorCount = value;
}
const std::string& SystemInfo::processorType() {
    return Info().processorType;
}
void SystemInfo::SetProcessorType(std::string value) {
    Info().processorType = std::move(value);
}
bool SystemInfo::supportsGyroscope() {
    return Info().supportsGyroscope;
}
void SystemInfo::SetSupportsGyroscope(bool value) {
    Info().supportsGyroscope = value;
}
float SystemInfo::batteryLevel() {
    return Info().batteryLevel;
}
// Kept as given, so the -1 of a device that cannot tell passes through unchanged.
void SystemInfo::SetBatteryLevel(float value) {
    Info().batteryLevel = value;
}

// Replaces the whole record, which undoes every setter at once.
void SystemInfo::ResetForTests() {
    Info() = State{};
}

}  // namespace engine
