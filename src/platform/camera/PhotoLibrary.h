#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/image/Bitmap.h"

namespace mulan::platform {

// A photo of the library: its name and pixel size; the picture itself is drawn when the photo is chosen, unless
// the photo carries its own (`content`, a photo of something in particular, such as a QR code).
struct LibraryPhoto {
    std::string name;
    int width = 0;
    int height = 0;
    Image content;
    Image picture() const;
};

// The phone's photo library, simulated: the photos the library picker offers (three demo photos of different
// shapes unless a test sets others), whether the client may read it, and the pictures written to the album.
// A facility of the installed platform services.
class PhotoLibrary {
public:
    PhotoLibrary();
    static PhotoLibrary& shared();

    std::vector<LibraryPhoto> photos;
    // Whether the client may read it (its availability is the camera facility's, beside the cameras').
    MediaAuthorization authorizationStatus = MediaAuthorization::Authorized;

    // Writes a picture to the saved-photos album; the completion (if any) runs later on the main loop with the
    // outcome.
    void writeImageToSavedPhotosAlbum(const Image& image, std::function<void(bool saved)> completion = {});
    const std::vector<Image>& savedImages() const { return saved_; }

private:
    std::vector<Image> saved_;
};

}  // namespace mulan::platform
