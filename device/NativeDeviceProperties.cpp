/*
 * Defines the process-wide table of device properties. Each entry pairs the key looked for in the
 * properties file with a label, and carries a value that NativeDeviceInfo::parse() clears and
 * fills. The array holds pointers to the named entries, so a value written through the table is
 * also seen through the entry's own name and through byLabel().
 */
#include "device/NativeDeviceProperties.h"

namespace tavora {

NativeDevicePropertiesData NativeDeviceProperties::OS_NAME{"net.bt.name", "OS_NAME"};
NativeDevicePropertiesData NativeDeviceProperties::OS_VERSION{"ro.build.version.release",
                                                              "OS_VERSION"};
NativeDevicePropertiesData NativeDeviceProperties::OS_BUILD{"ro.build.display.id", "OS_BUILD"};
// The value is kept as text, like the others, and reaches its box without being converted to a
// number.
NativeDevicePropertiesData NativeDeviceProperties::OS_SDK_VERSION{"ro.build.version.sdk",
                                                                  "OS_SDK_VERSION"};
NativeDevicePropertiesData NativeDeviceProperties::OS_SDK_DESCRIPTION{"ro.build.description",
                                                                      "OS_SDK_DESCRIPTION"};
NativeDevicePropertiesData NativeDeviceProperties::PRODUCT_MODEL{"ro.product.model",
                                                                 "PRODUCT_MODEL"};
NativeDevicePropertiesData NativeDeviceProperties::PRODUCT_BRAND{"ro.product.brand",
                                                                 "PRODUCT_BRAND"};
NativeDevicePropertiesData NativeDeviceProperties::PRODUCT_NAME{"ro.product.name", "PRODUCT_NAME"};
NativeDevicePropertiesData NativeDeviceProperties::PRODUCT_VERSION{"ro.product.version",
                                                                   "PRODUCT_VERSION"};
NativeDevicePropertiesData NativeDeviceProperties::PRODUCT_BOARD{"ro.product.board",
                                                                 "PRODUCT_BOARD"};
NativeDevicePropertiesData NativeDeviceProperties::PRODUCT_CPU{"ro.product.cpu.abi", "PRODUCT_CPU"};
NativeDevicePropertiesData NativeDeviceProperties::PRODUCT_MANUFACTURER{"ro.product.manufacturer",
                                                                        "PRODUCT_MANUFACTURER"};
NativeDevicePropertiesData NativeDeviceProperties::OPENGLES_VERSION{"ro.opengles.version",
                                                                    "OPENGLES_VERSION"};
NativeDevicePropertiesData NativeDeviceProperties::LCD_DENSITY{"ro.sf.lcd_density", "LCD_DENSITY"};
NativeDevicePropertiesData NativeDeviceProperties::DALVIK_HEAPSIZE{"dalvik.vm.heapsize",
                                                                   "DALVIK_HEAPSIZE"};

// The order is a contract with kPropertyFields, which is matched by position: moving an entry here
// without moving its box name shows the value in the wrong box. A new entry needs both arrays
// enlarged. A slot left without an initialiser would be a null pointer, which the loops over this
// table dereference unchecked.
const std::array<NativeDevicePropertiesData*, 15> NativeDeviceProperties::DEVICE_PROPERTIES = {
    &OS_NAME,       &OS_VERSION,           &OS_BUILD,         &OS_SDK_VERSION,  &OS_SDK_DESCRIPTION,
    &PRODUCT_MODEL, &PRODUCT_BRAND,        &PRODUCT_NAME,     &PRODUCT_VERSION, &PRODUCT_BOARD,
    &PRODUCT_CPU,   &PRODUCT_MANUFACTURER, &OPENGLES_VERSION, &LCD_DENSITY,     &DALVIK_HEAPSIZE,
};

// Matches the whole label, case included, and not the file's key: "LCD_DENSITY" finds its entry,
// "ro.sf.lcd_density" does not. The pointer leads to the shared entry itself, so its value changes
// with the next parse.
NativeDevicePropertiesData* NativeDeviceProperties::byLabel(const std::string& label) {
    for (NativeDevicePropertiesData* entry : DEVICE_PROPERTIES)
        if (entry->label == label) return entry;
    return nullptr;
}

}  // namespace tavora
