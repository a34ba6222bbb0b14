#pragma once
// The fifteen system properties the app knows, shared by the whole app: a parse fills them for
// every reader of the table.
#include <array>
#include <optional>
#include <string>

namespace tavora {

class NativeDevicePropertiesData {
  public:
    NativeDevicePropertiesData(std::string key, std::string propertyLabel)
        : configKey(std::move(key)), label(std::move(propertyLabel)) {}

    std::string configKey;             // the key as written in the file
    std::optional<std::string> value;  // none until a line supplies one
    std::string label;                 // short upper-case label
};

class NativeDeviceProperties {
  public:
    static NativeDevicePropertiesData OS_NAME;
    static NativeDevicePropertiesData OS_VERSION;
    static NativeDevicePropertiesData OS_BUILD;
    static NativeDevicePropertiesData OS_SDK_VERSION;
    static NativeDevicePropertiesData OS_SDK_DESCRIPTION;
    static NativeDevicePropertiesData PRODUCT_MODEL;
    static NativeDevicePropertiesData PRODUCT_BRAND;
    static NativeDevicePropertiesData PRODUCT_NAME;
    static NativeDevicePropertiesData PRODUCT_VERSION;
    static NativeDevicePropertiesData PRODUCT_BOARD;
    static NativeDevicePropertiesData PRODUCT_CPU;
    static NativeDevicePropertiesData PRODUCT_MANUFACTURER;
    static NativeDevicePropertiesData OPENGLES_VERSION;
    static NativeDevicePropertiesData LCD_DENSITY;
    static NativeDevicePropertiesData DALVIK_HEAPSIZE;

    // All fifteen, in table order: the order in which a line's key is looked for.
    static const std::array<NativeDevicePropertiesData*, 15> DEVICE_PROPERTIES;

    // The entry under that label, or nullptr.
    static NativeDevicePropertiesData* byLabel(const std::string& label);
};

}  // namespace tavora
