#include "engine/platform/Platform.h"

#include <mutex>

namespace eng {
namespace {

struct Services {
    std::mutex mutex;  // the decoder is read from the loader's worker thread
    std::shared_ptr<const ImageDecoder> decoder;
    std::shared_ptr<TextRasterizer> rasterizer;
    std::shared_ptr<DialogHost> dialogs;
};

Services& services() {
    static Services s;
    return s;
}

template <class T>
T ensured(T Services::*field) {
    {
        std::lock_guard<std::mutex> lock(services().mutex);
        if (services().*field) return services().*field;
    }
    static std::once_flag once;
    std::call_once(once, [] { installDefaultPlatformServices(); });
    std::lock_guard<std::mutex> lock(services().mutex);
    return services().*field;
}

}  // namespace

std::shared_ptr<const ImageDecoder> Platform::imageDecoder() { return ensured(&Services::decoder); }

TextRasterizer& Platform::textRasterizer() { return *ensured(&Services::rasterizer); }

DialogHost& Platform::dialogHost() { return *ensured(&Services::dialogs); }

void Platform::setImageDecoder(std::shared_ptr<const ImageDecoder> decoder) {
    std::lock_guard<std::mutex> lock(services().mutex);
    services().decoder = std::move(decoder);
}

void Platform::setTextRasterizer(std::shared_ptr<TextRasterizer> rasterizer) {
    std::lock_guard<std::mutex> lock(services().mutex);
    services().rasterizer = std::move(rasterizer);
}

void Platform::setDialogHost(std::shared_ptr<DialogHost> host) {
    std::lock_guard<std::mutex> lock(services().mutex);
    services().dialogs = std::move(host);
}

void Platform::setMissing(std::shared_ptr<const ImageDecoder> decoder, std::shared_ptr<TextRasterizer> rasterizer,
                          std::shared_ptr<DialogHost> host) {
    std::lock_guard<std::mutex> lock(services().mutex);
    if (!services().decoder) services().decoder = std::move(decoder);
    if (!services().rasterizer) services().rasterizer = std::move(rasterizer);
    if (!services().dialogs) services().dialogs = std::move(host);
}

}  // namespace eng
