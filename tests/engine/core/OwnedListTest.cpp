#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OwnedList.h"

using Engine::OwnedList;

namespace {

// Logs its own end, so that the list's freeing order shows.
struct Item {
    Item(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    ~Item() { log.push_back(name); }
    std::string name;
    std::vector<std::string>& log;
};

std::string Names(const OwnedList<Item>& list) {
    std::string s;
    for (auto& i : list) s += i->name;
    return s;
}

}  // namespace

// Inserting anywhere, erasing anywhere and growing past its room keep the order and free exactly the
// item taken out; what is left goes first to last.
TEST(OwnedListTest, KeepsOrderThroughInsertsErasesAndGrowth) {
    std::vector<std::string> freed;
    auto make = [&](const char* n) { return std::make_unique<Item>(n, freed); };
    {
        OwnedList<Item> list;
        EXPECT_TRUE(list.empty());
        list.push_back(make("b"));
        list.insert(list.begin(), make("a"));     // front
        list.push_back(make("d"));
        list.insert(list.begin() + 2, make("c"));  // middle, past its room of 2
        list.insert(list.end(), make("e"));        // end
        EXPECT_EQ(Names(list), "abcde");
        EXPECT_EQ(list.size(), 5u);
        EXPECT_EQ(list.front()->name, "a");
        EXPECT_EQ(list.back()->name, "e");
        EXPECT_TRUE(freed.empty());

        auto next = list.erase(list.begin() + 1);
        EXPECT_EQ((*next)->name, "c");
        list.erase(list.end() - 1);
        EXPECT_EQ(Names(list), "acd");
        EXPECT_EQ(freed, (std::vector<std::string>{"b", "e"}));

        list.reserve(64);
        EXPECT_EQ(Names(list), "acd");
        std::string backwards;
        for (auto it = list.rbegin(); it != list.rend(); ++it) backwards += (*it)->name;
        EXPECT_EQ(backwards, "dca");

        OwnedList<Item> moved(std::move(list));
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(Names(moved), "acd");
        moved.resize(1);
        EXPECT_EQ(Names(moved), "a");
        EXPECT_EQ(freed, (std::vector<std::string>{"b", "e", "c", "d"}));
        moved.push_back(make("f"));
        moved.push_back(make("g"));
        freed.clear();
    }
    EXPECT_EQ(freed, (std::vector<std::string>{"a", "f", "g"}));
}
