/*
 * Builds the same small asset tree in several temporary folders and compares fingerprints: equal
 * trees must match wherever they lie, and each listed change must give a different value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/record/AssetFingerprint.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Any change a replay could notice changes the fingerprint; where the folder is does not.
TEST(AssetFingerprint, ChangesWithEveryFileNameAndByteButNotWithTheFolder) {
    const auto tree = [](const testsupport::TempDir& dir) {
        dir.write("map/config/gk0.xml", "<level/>");
        dir.write("map/a.tmx", "<map/>");
        // The explicit length keeps the zero byte and the one after it; without it the string
        // would end after four bytes.
        dir.write("ui/b.png", std::string("\x89PNG\0\1", 6));
    };
    testsupport::TempDir original;
    tree(original);
    const std::string print = eng::fingerprintFiles(original.path.string());
    ASSERT_EQ(print.size(), 16u);

    // Each change runs on its own fresh copy, so no case builds on another. The added file is
    // empty and the renamed one keeps its bytes, so there only the names can tell.
    const struct {
        const char* what;
        void (*change)(const testsupport::TempDir&);
    } changes[] = {
        {"a byte of a level", [](const testsupport::TempDir& d) { d.write("map/config/gk0.xml", "<level />"); }},
        {"a file added", [](const testsupport::TempDir& d) { d.write("map/config/gk1.xml", ""); }},
        {"a file removed", [](const testsupport::TempDir& d) { fs::remove(d.path / "map/a.tmx"); }},
        {"a file renamed", [](const testsupport::TempDir& d) { fs::rename(d.path / "map/a.tmx", d.path / "map/c.tmx"); }},
        {"bytes moved between files",
         [](const testsupport::TempDir& d) {
             // Joined in path order, both trees read <map/><level/>, so only where one file ends
             // and the next begins has changed.
             d.write("map/a.tmx", "<map/><");
             d.write("map/config/gk0.xml", "level/>");
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir copy;
        tree(copy);
        EXPECT_EQ(eng::fingerprintFiles(copy.path.string()), print);  // the same files elsewhere
        c.change(copy);
        EXPECT_NE(eng::fingerprintFiles(copy.path.string()), print);
    }
    // A folder that does not exist gives an empty string, not a 16-character print.
    EXPECT_EQ(eng::fingerprintFiles(original.file("nosuch")), "");
}

}  // namespace
