// Device identity: the identifier extension and the system properties.
#include "device/DeviceIdentity.h"

#include "app/AppRoot.h"
#include "app/Modules.h"
#include "device/Deviceimei.h"
#include "device/NativeDeviceInfo.h"
#include "device/NativeDeviceProperties.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

// A name for which itemAs gives no TextBox is skipped silently, so a screen without that box is no
// error.
void setText(AppRoot& root, const char* box, const std::string& text) {
    if (auto* field = root.itemAs<tv::TextBox>(box)) field->setText(text);
}

}  // namespace

std::string mGetImei(AppRoot& root) {
    std::string imei = " ";
    // The root's shared pointer keeps the wrapper alive between calls; the accessor itself retains
    // only a weak reference.
    if (!root.objDeviceimei)
        root.objDeviceimei = Deviceimei::deviceimei(root.runtime.services().natives);
    // A record holding an empty identifier still replaces the space, so the result can be an empty
    // string.
    if (auto record = root.objDeviceimei->deviceinfo()) imei = record->imei();
    return imei;
}

void readDeviceIdentifier(AppRoot& root, tv::Container&) {
    root.strUDID = mGetImei(root);
    setText(root, "ttt", root.strUDID);
}

void handleDevicePropertiesParsed(AppRoot& root, const NativeDeviceInfoEvent& event) {
    // Type and listener address must both match the registration in readDeviceProperties, or the
    // entry stays.
    if (event.source())
        event.source()->removeEventListener(NativeDeviceInfoEvent::PROPERTIES_PARSED, &root);
    const auto& table = NativeDeviceProperties::DEVICE_PROPERTIES;
    // Row and box are paired by index alone: i = 5 puts PRODUCT_MODEL into product_model_txt.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& value = table[i]->value;
        setText(root, kPropertyFields[i], value && !value->empty() ? *value : kPropertyNotSet);
    }
}

void readDeviceProperties(AppRoot& root, tv::Container&) {
    root.deviceInfo = std::make_shared<NativeDeviceInfo>(root.runtime.services().files);
    root.deviceInfo->setDebug(false);
    // Registered before parse(), which raises its event before returning; a later listener would
    // miss it and leave the boxes unfilled.
    root.deviceInfo->addEventListener(
        NativeDeviceInfoEvent::PROPERTIES_PARSED, &root,
        [&root](const NativeDeviceInfoEvent& event) { handleDevicePropertiesParsed(root, event); });
    root.deviceInfo->parse();
}

}  // namespace tavora
