/*
 * Turns small structs into JSON and back, to pin down what is written, what is tolerated and what
 * is refused on reading. The structs describe themselves through Reflect, and one struct nested in
 * another shows that the description is followed downwards.
 */
#include "engine/store/JsonSerializer.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct LevelSave {
    int _levelIndex = 0;
    void Reflect(Reflector& r) { Field(r, "_levelIndex", _levelIndex); }
};

struct ProgressSave {
    std::string name = "none";
    int _openElementExperience = 0;
    float volume = 1;
    bool tutorialDone = false;
    std::vector<int> scores;
    LevelSave level;
    // The same list of keys and members serves both directions, so a member left out here would be
    // neither saved nor restored.
    void Reflect(Reflector& r) {
        Field(r, "name", name);
        Field(r, "_openElementExperience", _openElementExperience);
        Field(r, "volume", volume);
        Field(r, "tutorialDone", tutorialDone);
        Field(r, "scores", scores);
        Field(r, "level", level);
    }
};

TEST(JsonSerializerTest, WritesCompactJsonOfTheMarkedFields) {
    LevelSave save;
    save._levelIndex = 2;
    EXPECT_EQ(JsonSerializer::ToJson(save), R"({"_levelIndex":2})");
}

TEST(JsonSerializerTest, ReadsBackWhatItWrote) {
    ProgressSave out;
    // The quotes need escaping in JSON, and C3 A9 is one two-byte UTF-8 character, so the name
    // shows that both survive.
    out.name = "Ava \"the\" \xC3\xA9";
    out._openElementExperience = -3;
    out.volume = 0.25f;
    out.tutorialDone = true;
    out.scores = {5, 0, 12};
    out.level._levelIndex = 4;
    ProgressSave in;
    std::string error;
    ASSERT_TRUE(JsonSerializer::FromJson(JsonSerializer::ToJson(out), in, &error)) << error;
    EXPECT_EQ(in.name, out.name);
    EXPECT_EQ(in._openElementExperience, -3);
    EXPECT_EQ(in.volume, 0.25f);
    EXPECT_TRUE(in.tutorialDone);
    EXPECT_EQ(in.scores, out.scores);
    EXPECT_EQ(in.level._levelIndex, 4);
}

TEST(JsonSerializerTest, IgnoresUnknownMembersAndKeepsFieldsTheTextLacks) {
    ProgressSave save;
    save.name = "kept";
    ASSERT_TRUE(JsonSerializer::FromJson(
        R"({"_openElementExperience":7,"retired":[1,{"a":null}],"level":{"_levelIndex":1,"old":true}})", save));
    EXPECT_EQ(save._openElementExperience, 7);
    EXPECT_EQ(save.level._levelIndex, 1);
    EXPECT_EQ(save.name, "kept");
}

TEST(JsonSerializerTest, BadTextIsReportedAndLeavesTheRecordUnchanged) {
    // Among these, 3000000000 is valid JSON but lies above 2147483647, the largest 32-bit int, and
    // a repeated key is refused, not settled by the last value.
    const char* cases[] = {
        "",
        "not json",
        R"({"_openElementExperience":)",
        "[1]",
        "null",
        R"({"_openElementExperience":"two"})",
        R"({"_openElementExperience":2.5})",
        R"({"_openElementExperience":3000000000})",
        R"({"_openElementExperience":1,"_openElementExperience":2})",
        R"({"name":"changed","scores":[1,"x"]})",  // a good field before the bad one
        R"({"level":{"_levelIndex":[]}})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        ProgressSave save;
        // Neither value is the struct's default, so a reader that reset the record on failure
        // would be caught as well as one that filled it halfway.
        save.name = "before";
        save._openElementExperience = 9;
        std::string error;
        EXPECT_FALSE(JsonSerializer::FromJson(text, save, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(save.name, "before");
        EXPECT_EQ(save._openElementExperience, 9);
        EXPECT_TRUE(save.scores.empty());
    }
}

}  // namespace
