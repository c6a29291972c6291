/*
 * Thin wrappers over the image picker's class queries tell whether a source or camera device
 * exists and which media it offers. The two permission checks raise the settings alert after a
 * picker has opened, and they differ in which statuses trigger it.
 */
#include "account/CameraAccess.h"

#include <algorithm>

#include "account/MaterialAuthRules.h"
#include "platform/camera/PhotoLibrary.h"
#include "screen/AbsViewController.h"

namespace mulan::cameraAccess {

namespace {
using Picker = platform::ImagePickerController;
using Source = Picker::SourceType;
}  // namespace

bool isCameraAvailable() { return Picker::isSourceTypeAvailable(Source::Camera); }
bool isRearCameraAvailable() { return Picker::isCameraDeviceAvailable(Picker::CameraDevice::Rear); }
bool isFrontCameraAvailable() { return Picker::isCameraDeviceAvailable(Picker::CameraDevice::Front); }
bool doesCameraSupportTakingPhotos() { return cameraSupportsMedia(platform::kMediaTypeImage, Source::Camera); }
bool isPhotoLibraryAvailable() { return Picker::isSourceTypeAvailable(Source::PhotoLibrary); }
bool canUserPickVideosFromPhotoLibrary() { return cameraSupportsMedia(platform::kMediaTypeMovie, Source::PhotoLibrary); }
bool canUserPickPhotosFromPhotoLibrary() { return cameraSupportsMedia(platform::kMediaTypeImage, Source::PhotoLibrary); }

// An empty type returns false before the picker is queried; otherwise this is a plain membership
// search in the source's list.
bool cameraSupportsMedia(const std::string& mediaType, Source source) {
    if (mediaType.empty()) return false;
    const auto types = Picker::availableMediaTypesForSourceType(source);
    return std::find(types.begin(), types.end(), mediaType) != types.end();
}

void checkCameraPermission() {
    // Any status but Authorized alerts, including the state where the user was never asked.
    if (platform::Camera::shared().authorizationStatus != platform::MediaAuthorization::Authorized) {
        AbsViewController::alertViewDefault(materialauth::kCameraSettingsPath);
    }
}

void checkAlbumPermission() {
    const auto status = platform::PhotoLibrary::shared().authorizationStatus;
    // Unlike the camera check, an album the user was never asked about gets no alert.
    if (status == platform::MediaAuthorization::Restricted || status == platform::MediaAuthorization::Denied) {
        AbsViewController::alertViewDefault(materialauth::kAlbumSettingsPath);
    }
}

}  // namespace mulan::cameraAccess
