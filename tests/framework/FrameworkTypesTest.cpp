/*
 * Registers the framework's components, builds one object from JSON that names three of them, and
 * checks that each is present on it.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "framework/ActionInvoker.h"
#include "framework/FrameworkTypes.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"

namespace {

TEST(FrameworkTypesTest, ContentPlacesTheFrameworkComponentsByName) {
    Tamsel::RegisterFrameworkTypes();
    Tamsel::RegisterFrameworkTypes();  // twice is harmless
    auto roots = Engine::Content::BuildFromText(R"({"objects": [{"id": "a", "name": "A", "components": [
        {"type": "SharedLink"}, {"type": "SharedObject"}, {"type": "ActionInvoker"}]}]})",
                                                "test.json");
    // Has to end the test on failure, because roots[0] is used next.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_NE(roots[0]->GetComponent<SharedLink>(), nullptr);
    EXPECT_NE(roots[0]->GetComponent<SharedObject>(), nullptr);
    EXPECT_NE(roots[0]->GetComponent<Tamsel::ActionInvoker>(), nullptr);
}

}  // namespace
