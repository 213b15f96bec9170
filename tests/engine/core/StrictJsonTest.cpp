// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values here.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include "engine/core/StrictJson.h"

#include <gtest/gtest.h>

#include <string>

using Engine::ParseStrictJson;
using Engine::StrictJsonError;

// Each text is well-formed JSON that breaks one stricter rule, so the error must carry a pointer
// and not count as a syntax error. Pointers escape "~" as ~0 and "/" as ~1, so the key a~b/c reads
// a~0b~1c. For depth, [[[1]]] with a limit of 2 fails at its third array, /0/0. The "j" object
// between the two "k" keys checks that a nested object does not make the outer one forget its
// keys.
TEST(StrictJsonTest, EachFaultNamesThePointerOfTheValueAtFault) {
    struct Case {
        std::string text;
        int maxDepth;
        const char* pointer;
        const char* problem;
    } cases[] = {
        {R"({"a": [1, 2, {"b": 1e400}]})", 8, "/a/2/b", "a number in the double range, got 1e400"},
        {R"([[1], [2, -3e999]])", 8, "/1/1", "a number in the double range, got -3e999"},
        {"1e400", 8, "", "a number in the double range"},
        {R"({"a~b/c": {"x": 1, "x": 2}})", 8, "/a~0b~1c/x", "each key once in an object, but \"x\" appears twice"},
        {R"([{"k": 1}, {"k": 2, "j": {}, "k": 3}])", 8, "/1/k", "\"k\" appears twice"},
        {"[[[1]]]", 2, "/0/0", "nesting no deeper than 2 levels"},
        {R"({"a": {"b": [{}]}})", 3, "/a/b/0", "nesting no deeper than 3 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        nlohmann::json doc;
        StrictJsonError e;
        EXPECT_FALSE(ParseStrictJson(c.text, c.maxDepth, doc, e));
        EXPECT_FALSE(e.syntax);
        EXPECT_EQ(e.pointer, c.pointer);
        // Matched as a part of the message, so a row may give only the piece that matters.
        EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.problem;
    }
}

TEST(StrictJsonTest, MalformedTextGivesTheLineAndColumn) {
    nlohmann::json doc;
    StrictJsonError e;
    // On the second line "tru" fills columns 8 to 10, so the blank at 11 is where the missing "e"
    // was due.
    EXPECT_FALSE(ParseStrictJson("{\n  \"a\": tru }", 8, doc, e));
    EXPECT_TRUE(e.syntax);
    EXPECT_EQ(e.line, 2u);
    EXPECT_EQ(e.column, 11u);  // where the lexer stopped: just after "tru"
    EXPECT_NE(e.problem.find("tru"), std::string::npos) << e.problem;
}

TEST(StrictJsonTest, StrictTextReadsAsTheLibraryWouldReadIt) {
    const std::string text = R"({"a": [1, -2, 3.5, "x", true, null, {"b": {}}], "big": 18446744073709551615, "deep": [[[]]]})";
    nlohmann::json doc;
    StrictJsonError e;
    // The limit of 4 is met exactly: outer object, "a" array, object in it, then the empty object
    // under "b". The arrays under "deep" reach level 4 as well.
    ASSERT_TRUE(ParseStrictJson(text, 4, doc, e)) << e.problem;
    EXPECT_EQ(doc, nlohmann::json::parse(text));
    // The value is the largest 64-bit unsigned integer; read as a double it would lose its exact
    // digits.
    EXPECT_TRUE(doc["big"].is_number_unsigned());
}
