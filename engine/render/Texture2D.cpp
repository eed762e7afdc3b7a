#include "engine/render/Texture2D.h"

#include <utility>

namespace eng {

Texture2D* Texture2D::createWithImage(Image image) { return createAutoreleased<Texture2D>(std::move(image)); }

Texture2D::~Texture2D() {
    if (deviceOwner_) deviceOwner_->releaseDeviceTexture(this);
}

bool Texture2D::init(Image image) {
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) return false;
    image_ = std::move(image);
    return true;
}

void Texture2D::setDeviceHandle(TextureDeviceOwner* owner, void* handle) {
    if (deviceOwner_ && deviceOwner_ != owner) deviceOwner_->releaseDeviceTexture(this);
    deviceOwner_ = owner;
    device_ = handle;
}

}  // namespace eng
