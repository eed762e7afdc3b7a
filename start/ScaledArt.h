#pragma once

/// The atlases drawn at twice the design size (assets/2x, made by tools/assets/make_images.py
/// and make_armatures.py with the same frames and names), for outputs that would otherwise
/// scale the design-size art up by half as much again or more. An 800 × 480 window never
/// reads them.
namespace ScaledArt {

constexpr const char* kFolder = "2x";
constexpr float kPixelsPerUnit = 2;
constexpr float kFromOutputScale = 1.5f;  // output pixels a design unit from which they are read

/// Whether an output of `outputScale` pixels a design unit reads the finer art.
bool suits(float outputScale);

/// Reads the art that suits `outputScale` from the next file look-up on. When that changes the
/// art of a game already past start-up (a window resized across the threshold), the atlases
/// registered so far are read again at once, so every screen built from then on draws the new
/// art; the screen showing keeps the frames it holds until it goes (both arts have the same
/// design sizes, so nothing moves).
void follow(float outputScale);

/// Whether the finer art is in use (the browser then downloads its files, which come apart).
bool inUse();

/// The finer art's files have just been written below the asset root (the browser downloads
/// them apart): when it is in use, names are looked up again, and readNext reads the atlases
/// registered so far again, one a call.
void filesArrived();

/// Reads one atlas waiting since filesArrived again with the finer art (a picture's decoding a
/// frame, so the menu shown meanwhile never stops for all of them); false once none waits.
bool readNext();

}  // namespace ScaledArt
