#pragma once

#include <string>

#include "platform/camera/ImagePickerController.h"

// What the screens that take photos ask of the phone's camera and album before they open them, and the alerts
// that name the settings path when the user has not allowed them.
namespace mulan::cameraAccess {

bool isCameraAvailable();
bool isRearCameraAvailable();
bool isFrontCameraAvailable();
bool doesCameraSupportTakingPhotos();
bool isPhotoLibraryAvailable();
bool canUserPickVideosFromPhotoLibrary();
bool canUserPickPhotosFromPhotoLibrary();
// The media type is not empty and one the source offers.
bool cameraSupportsMedia(const std::string& mediaType, platform::ImagePickerController::SourceType source);

// After a camera opened: the settings alert unless the camera is allowed (also when the user was never asked).
void checkCameraPermission();
// After an album opened: the settings alert when the album is restricted or denied.
void checkAlbumPermission();

}  // namespace mulan::cameraAccess
