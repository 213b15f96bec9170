/*
 * Checks the list helpers: weighted choice, last and random items, and shuffling. The random
 * results come from the engine's shared generator, so the tests that draw from it seed it first
 * and get the same numbers on each run. Frequencies are compared within a tolerance, while the
 * shuffle is compared with the same draws replayed by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"
#include "framework/ListExtension.h"

namespace {

using Tamsel::ListExtension;

// Weighted by `weight` scaled by the accessor's own `scale`, so a test can tell which element's
// accessor was asked.
struct Card : ListExtension::IPropability<Card> {
    float weight = 0;
    float scale = 1;
    Card(float w, float s = 1) : weight(w), scale(s) {}
    // Can be asked about another element: the weight comes from `item`, the scale from the element
    // whose accessor is called.
    float Get(Card& item) override { return item.weight * scale; }
};

std::array<int, 3> Histogram(const std::vector<float>& weights, int draws) {
    std::array<int, 3> counts{};
    // An index of -1 would turn into a huge one in the cast, which at() answers with an exception.
    for (int i = 0; i < draws; ++i) ++counts.at(static_cast<std::size_t>(ListExtension::ChooseId(weights)));
    return counts;
}

TEST(ListExtensionTest, WeightedChoiceFollowsTheWeightsAndNeverPicksAZeroWeight) {
    Engine::Random::Seed(20240601);
    // The weights sum to 4, so the expected shares are 1/4 and 3/4.
    auto counts = Histogram({1, 0, 3}, 8000);
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[0] / 8000.0, 0.25, 0.02);
    EXPECT_NEAR(counts[2] / 8000.0, 0.75, 0.02);
    EXPECT_EQ(counts[0] + counts[2], 8000);
}

TEST(ListExtensionTest, WeightedChoiceFallsBackToTheLastIndex) {
    struct Case {
        std::vector<float> weights;
        int expected;
    };
    // With no weight to hit, the answer is size - 1: 2 for three zeros, 0 for one zero, -1 for an
    // empty list.
    const Case cases[] = {{{0, 0, 0}, 2}, {{0}, 0}, {{}, -1}};
    Engine::Random::Seed(1);
    for (const auto& c : cases)
        for (int i = 0; i < 20; ++i) EXPECT_EQ(ListExtension::ChooseId(c.weights), c.expected) << c.weights.size();

    std::vector<Card> none;
    EXPECT_EQ(ListExtension::ChooseId(std::span<Card>(none)), -1);
    EXPECT_THROW(ListExtension::Choose(std::span<Card>(none)), std::out_of_range);
}

TEST(ListExtensionTest, WeightedElementsAreWeighedByTheFirstElementsAccessor) {
    // Weighed by their own accessors the weights would be (1, 0, 0); by the first one's, (1, 0, 1).
    std::vector<Card> cards{{1, 1}, {0, 100}, {1, 0}};
    Engine::Random::Seed(7);
    int last = 0;
    for (int i = 0; i < 1000; ++i) {
        Card& chosen = ListExtension::Choose(std::span<Card>(cards));
        // Compares addresses, so Choose must return a reference to the list's own element, not to
        // a copy.
        EXPECT_NE(&chosen, &cards[1]);
        last += &chosen == &cards[2];
    }
    EXPECT_NEAR(last / 1000.0, 0.5, 0.06);
}

TEST(ListExtensionTest, LastAndRandomItems) {
    std::array<int, 3> a{4, 5, 6};
    EXPECT_EQ(ListExtension::GetLastItem(std::span<int>(a)), 6);
    std::vector<int> list{1, 2, 3};
    Engine::Random::Seed(3);
    // Indexed by the value drawn, 1 to 3, so slot 0 has to stay empty.
    std::array<int, 4> seen{};
    for (int i = 0; i < 300; ++i) ++seen.at(static_cast<std::size_t>(ListExtension::GetRandItem(list)));
    EXPECT_EQ(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);

    std::vector<int> empty;
    EXPECT_THROW(ListExtension::GetRandItem(empty), std::out_of_range);
    EXPECT_THROW(ListExtension::GetLastItem(std::span<int>(empty)), std::out_of_range);
}

TEST(ListExtensionTest, ShuffleSwapsEachPositionWithOneDrawnFromTheWholeRange) {
    std::vector<int> one{42};
    Engine::Random::Seed(5);
    ListExtension::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    // Even a single element costs one draw; skipping it would shift the later results of the
    // shared generator.
    EXPECT_EQ(Engine::Random::drawCount(), 1u);

    // The same draws, replayed by hand: j from [0, n) for every i.
    const int n = 8;
    std::vector<int> expected(n);
    std::iota(expected.begin(), expected.end(), 0);
    Engine::Random::Seed(99);
    for (int i = 0; i < n; ++i) std::swap(expected[i], expected[Engine::Random::Range(0, n)]);

    std::vector<int> shuffled(n);
    std::iota(shuffled.begin(), shuffled.end(), 0);
    Engine::Random::Seed(99);
    ListExtension::Shuffle(shuffled);
    EXPECT_EQ(shuffled, expected);
    // Seeding restarts the count as well, so this is 8 and not 16.
    EXPECT_EQ(Engine::Random::drawCount(), static_cast<std::uint64_t>(n));

    std::array<int, 3> array{1, 2, 3};
    ListExtension::Shuffle(std::span<int>(array));
    // Sorting leaves only the question of whether the span form lost or doubled an element.
    std::sort(array.begin(), array.end());
    EXPECT_EQ(array, (std::array<int, 3>{1, 2, 3}));
}

}  // namespace
