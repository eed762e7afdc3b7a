#include "engine/platform/Platform.h"

#include <mutex>

#include "engine/base/Log.h"

namespace eng {
namespace {

// What the engine uses before a program installs its services: safe refusals, said once each.
class NoDecoder final : public ImageDecoder {
public:
    bool decode(const std::vector<uint8_t>&, Image&) const override {
        // `call_once` keeps this to a single log line even when several threads decode at the same
        // time.
        static std::once_flag said;
        std::call_once(said, [] { log("Platform: no image decoder installed"); });
        return false;
    }
};
class NoRasterizer final : public TextRasterizer {
public:
    bool rasterize(const std::string&, const std::string&, float, Image&) override { return refuse(); }
    bool measure(const std::string&, const std::string&, float, int&, int&) override { return refuse(); }

private:
    // Both calls fail through here and share one flag, so drawing and measuring log a single line
    // between them.
    static bool refuse() {
        static std::once_flag said;
        std::call_once(said, [] { log("Platform: no text rasterizer installed"); });
        return false;
    }
};
class NoDialogs final : public DialogHost {
public:
    // The answer runs inside `ask`, so the caller's state must be ready for it before asking.
    void ask(const Question&, Answer answer) override { answer(false); }
};

struct Services {
    std::mutex mutex;  // the decoder is read from the loader's worker thread
    std::shared_ptr<const ImageDecoder> decoder;
    std::shared_ptr<TextRasterizer> rasterizer;
    std::shared_ptr<DialogHost> dialogs;
    std::shared_ptr<WindowControls> window;
    std::shared_ptr<ProfileTransfer> transfer;
    std::shared_ptr<Vibrator> vibrator;
};

Services& services() {
    static Services s;
    return s;
}

template <class T, class Fallback>
std::shared_ptr<T> current(std::shared_ptr<T> Services::*field) {
    static const std::shared_ptr<T> fallback = std::make_shared<Fallback>();
    std::lock_guard<std::mutex> lock(services().mutex);
    return services().*field ? services().*field : fallback;
}

}  // namespace

std::shared_ptr<const ImageDecoder> Platform::imageDecoder() { return current<const ImageDecoder, NoDecoder>(&Services::decoder); }

TextRasterizer& Platform::textRasterizer() { return *current<TextRasterizer, NoRasterizer>(&Services::rasterizer); }

DialogHost& Platform::dialogHost() { return *current<DialogHost, NoDialogs>(&Services::dialogs); }

// The base class is its own fallback. A fit or title set on it stays in that object and is not
// carried over to controls installed later.
WindowControls& Platform::windowControls() {
    return *current<WindowControls, WindowControls>(&Services::window);
}

Vibrator& Platform::vibrator() { return *current<Vibrator, Vibrator>(&Services::vibrator); }

// The one getter without a fallback: callers must test for nullptr.
ProfileTransfer* Platform::profileTransfer() {
    std::lock_guard<std::mutex> lock(services().mutex);
    return services().transfer.get();
}

// If the slot was the last owner, the old service is destroyed while the lock is held. Its
// destructor must not call back into Platform, as the mutex is not recursive. The other setters
// work the same way.
void Platform::setProfileTransfer(std::shared_ptr<ProfileTransfer> transfer) {
    std::lock_guard<std::mutex> lock(services().mutex);
    services().transfer = std::move(transfer);
}

void Platform::setWindowControls(std::shared_ptr<WindowControls> controls) {
    std::lock_guard<std::mutex> lock(services().mutex);
    services().window = std::move(controls);
}

void Platform::setVibrator(std::shared_ptr<Vibrator> vibrator) {
    std::lock_guard<std::mutex> lock(services().mutex);
    services().vibrator = std::move(vibrator);
}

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

// One lock covers all three checks, so no setter can slip in between a test and its assignment.
void Platform::setMissing(std::shared_ptr<const ImageDecoder> decoder, std::shared_ptr<TextRasterizer> rasterizer,
                          std::shared_ptr<DialogHost> host) {
    std::lock_guard<std::mutex> lock(services().mutex);
    if (!services().decoder) services().decoder = std::move(decoder);
    if (!services().rasterizer) services().rasterizer = std::move(rasterizer);
    if (!services().dialogs) services().dialogs = std::move(host);
}

}  // namespace eng
