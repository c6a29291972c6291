#include "platform/camera/PhotoLibrary.h"

#include "platform/Services.h"

namespace mulan::platform {

// A flat picture with a darker band across its top third, so its orientation shows.
Image LibraryPhoto::picture() const {
    if (content) return content;
    if (width <= 0 || height <= 0) return nullptr;
    auto bitmap = std::make_shared<Bitmap>(width, height);
    for (int y = 0; y < height; ++y) {
        const bool band = y < height / 3;
        for (int x = 0; x < width; ++x) {
            auto* pixel = bitmap->pixel(x, y);
            pixel[0] = band ? 40 : 120;
            pixel[1] = band ? 90 : 170;
            pixel[2] = band ? 150 : 220;
            pixel[3] = 255;
        }
    }
    return bitmap;
}

PhotoLibrary::PhotoLibrary()
    : photos{{"照片1", 4000, 3000}, {"照片2", 3000, 4000}, {"照片3", 600, 400}} {}

PhotoLibrary& PhotoLibrary::shared() {
    return Services::current().get<PhotoLibrary>([] { return std::make_shared<PhotoLibrary>(); });
}

void PhotoLibrary::writeImageToSavedPhotosAlbum(const Image& image, std::function<void(bool saved)> completion) {
    const bool saved = image && !image->empty() && authorizationStatus == MediaAuthorization::Authorized;
    if (saved) saved_.push_back(image);
    if (completion) Services::current().runLoop().post([completion = std::move(completion), saved] { completion(saved); });
}

}  // namespace mulan::platform
