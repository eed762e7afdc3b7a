#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {
class Node;
}

/// A private copy of the game's assets for one fuzz process. Each input is written into it as a
/// file, so a parser is driven through the same file look-up as in the game, and the files an
/// input names (tile-set images, atlases, segments, textures) resolve against real assets.
class FuzzWorkspace final {
public:
    /// The process-wide workspace, made on first use: assets copied into a fresh folder under
    /// $TMPDIR (removed at exit), that folder made the asset root, the start-up platform services
    /// installed, log lines dropped.
    static FuzzWorkspace& get();

    /// Writes `size` bytes to `name` (relative to the asset root), replacing it.
    void write(const std::string& name, const uint8_t* data, size_t size) const;
    /// Absolute path of `name` below the asset root.
    std::string path(const std::string& name) const { return root_ + "/" + name; }
    /// Frees what an input made, so memory stays flat across runs: drains the release pool and
    /// drops cached frames, armatures and textures nothing uses.
    void settle() const;
    /// Draws `node` and its subtree once on a renderer without a device (batches are still built).
    void draw(eng::Node* node) const;

private:
    FuzzWorkspace();

    std::string root_;
};
