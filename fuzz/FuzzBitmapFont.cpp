// Bitmap-font text files: parsed, then every code point of the input looked up as a label would.
#include <string>

#include "engine/render/BMFontConfiguration.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::get();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (eng::BMFontConfiguration* font = eng::BMFontConfiguration::createFromText(text, "fonts/", &error)) {
        uint32_t previous = 0;
        for (uint32_t codepoint : eng::decodeUtf8(text)) {
            font->findGlyph(codepoint);
            font->getKerning(previous, codepoint);
            previous = codepoint;
        }
    }
    workspace.settle();
    return 0;
}
