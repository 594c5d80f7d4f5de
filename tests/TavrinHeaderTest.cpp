// The umbrella header includes every header of the library, and all of them
// compile together.
#include <tavrin/tavrin.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

// Walks src/tavrin and searches the umbrella header's text for the include line of each header
// found; src/tavrin/util/QName.hpp, for example, has to be listed as tavrin/util/QName.hpp.
TEST(TavrinHeader, ListsEveryHeader) {
    const fs::path srcDir = fs::path(TAVRIN_SOURCE_DIR) / "src";
    std::ifstream in(srcDir / "tavrin" / "tavrin.hpp");
    ASSERT_TRUE(in) << "cannot read tavrin.hpp";
    std::stringstream text;
    text << in.rdbuf();
    const std::string umbrella = text.str();
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(srcDir / "tavrin")) {
        if (entry.path().extension() != ".hpp" || entry.path().filename() == "tavrin.hpp") continue;
        // generic_string gives forward slashes on every platform, matching the way the includes
        // are written.
        const std::string rel = fs::relative(entry.path(), srcDir).generic_string();
        EXPECT_NE(std::string::npos, umbrella.find("#include <" + rel + ">")) << rel << " is missing from tavrin.hpp";
        ++count;
    }
    // Keeps the test from passing when the walk finds few or no headers.
    EXPECT_GT(count, 100u);
}
