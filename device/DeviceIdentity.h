#pragma once
// Device identity at start-up: the identifier from its extension and the system properties, each
// through the loading screen's text boxes.
#include <array>
#include <string>

namespace tavora {

class AppRoot;
class NativeDeviceInfoEvent;

// Shown, and sent, for a property that the device's file does not set.
inline constexpr const char* kPropertyNotSet = "Property not set on device";

// The text box of the loading screen that shows each property, in table order.
inline constexpr std::array<const char*, 15> kPropertyFields = {
    "os_name_txt",          "os_version_txt",    "os_build_txt",      "os_sdk_version_txt",
    "os_sdk_desc_txt",      "product_model_txt", "product_brand_txt", "product_name_txt",
    "product_version_txt",  "product_board_txt", "product_cpu_txt",   "product_manu_txt",
    "opengles_version_txt", "lcd_txt",           "dalvik_txt"};

// The identifier the extension gives; a single space when it is missing or gives no record.
std::string mGetImei(AppRoot& root);

// Fills the fifteen text boxes from the parsed table and stops listening to the reader.
void handleDevicePropertiesParsed(AppRoot& root, const NativeDeviceInfoEvent& event);

}  // namespace tavora
