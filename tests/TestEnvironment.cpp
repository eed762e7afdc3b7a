// Every test process gets its own empty data folder, so no test touches the player's profile
// and tests never see each other's saves; and the services a program installs at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless/HeadlessPlatform.h"

namespace {

class DataFolderEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        eng::installDefaultPlatformServices();
        std::string pattern = (std::filesystem::temp_directory_path() / "runner-test-XXXXXX").string();
        if (const char* made = mkdtemp(pattern.data())) {
            folder_ = made;
            setenv("RUNNER_DATA_DIR", folder_.c_str(), 1);
        }
    }
    void TearDown() override {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::string folder_;
};

[[maybe_unused]] testing::Environment* const kDataFolder =
    testing::AddGlobalTestEnvironment(new DataFolderEnvironment);

}  // namespace
