#pragma once
#include <memory>

#include "engine/platform/DialogHost.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/ProfileTransfer.h"
#include "engine/platform/TextRasterizer.h"
#include "engine/platform/Vibrator.h"
#include "engine/platform/WindowControls.h"

namespace eng {

/// The services the engine needs from the platform. The program installs them at start-up
/// (the platform library's `installDefaultPlatformServices` gives the headless ones); until
/// then images fail to decode, text fails to draw and dialogs are answered "cancel".
/// Set them on the main thread before any loading starts.
class Platform {
public:
    /// Shared so a worker thread can keep using the decoder while it is being replaced.
    static std::shared_ptr<const ImageDecoder> imageDecoder();
    static TextRasterizer& textRasterizer();
    static DialogHost& dialogHost();
    /// The window's switches; a stand-in without a window until one is installed.
    static WindowControls& windowControls();
    /// The device's vibration; a stand-in without any until one is installed.
    static Vibrator& vibrator();
    /// Whether the device can vibrate for the game now.
    static bool canVibrate() { return vibrator().available(); }
    /// How a profile leaves and enters the game here; nullptr where it cannot.
    static ProfileTransfer* profileTransfer();

    static void setImageDecoder(std::shared_ptr<const ImageDecoder> decoder);
    static void setTextRasterizer(std::shared_ptr<TextRasterizer> rasterizer);
    static void setDialogHost(std::shared_ptr<DialogHost> host);
    /// nullptr goes back to the stand-in.
    static void setWindowControls(std::shared_ptr<WindowControls> controls);
    /// nullptr goes back to the stand-in.
    static void setVibrator(std::shared_ptr<Vibrator> vibrator);
    static void setProfileTransfer(std::shared_ptr<ProfileTransfer> transfer);
    /// Fills only the services nobody has set yet (the default installer uses it).
    static void setMissing(std::shared_ptr<const ImageDecoder> decoder, std::shared_ptr<TextRasterizer> rasterizer,
                           std::shared_ptr<DialogHost> host);
};

}  // namespace eng
