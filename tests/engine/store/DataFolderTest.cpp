/*
 * Runs a table of environment values through the function that picks the data folder, and compares
 * each result with the expected path.
 */
#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(DataFolderTest, ComesFromXdgDataHomeElseFromHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/spellkeep"},
        {nullptr, "/home/p", "/home/p/.local/share/spellkeep"},
        {"", "/home/p", "/home/p/.local/share/spellkeep"},       // set but empty
        {"rel/data", "/home/p", "/home/p/.local/share/spellkeep"},  // relative: ignored
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // A std::string cannot be built from a null pointer, so an unset variable gets a label,
        // which also tells it from an empty one.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(DefaultDataFolder(c.xdg, c.home), std::filesystem::path(c.expected));
    }
}
