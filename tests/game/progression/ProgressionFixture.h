/*
 * Gives the progression tests a fresh store in a folder of their own, with log capture running
 * while a test body executes. Configurations are built in code and owned by the fixture, while
 * tests hold raw pointers to them. A test can reopen the store halfway through to act out a
 * restart.
 */
#pragma once
// Element configurations built in code, and a real store in a temporary data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/progression/SkillConfig.h"

class ProgressionFixture : public ::testing::Test {
protected:
    using SkillConfig = Client::Playerr::Skills::SkillConfig;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("sk-progression-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run with the same process id and test name must go before the
        // store opens there.
        std::filesystem::remove_all(folder);
        OpenStore();
        Engine::Log::StartCapture();
    }
    void TearDown() override {
        Engine::Log::StopCapture();
        Engine::KeyValueStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
    }
    // As a new process would: flushed values survive, unflushed ones are lost.
    void OpenStore() {
        // The current pointer is raw, so it is cleared before its store dies, and the old store
        // closes before the same folder is opened again.
        Engine::KeyValueStore::SetCurrent(nullptr);
        store.reset();
        store = Engine::KeyValueStore::Open(folder);
        Engine::KeyValueStore::SetCurrent(store.get());
    }
    SkillConfig* Config(const std::string& element, int experienceForOpen, int maxLevel = 3) {
        auto c = std::make_unique<SkillConfig>();
        c->name(element);
        c->path("assets/skills/" + element + ".json");
        c->sprite = "icons/" + element;
        c->saveKey = "skill-" + element;
        c->experienceForOpen = experienceForOpen;
        c->maxLevel = maxLevel;
        c->playerWeaponTemplates.resize(static_cast<std::size_t>(maxLevel));
        // The vector holds pointers, so configurations returned earlier stay valid when it grows.
        configs.push_back(std::move(c));
        return configs.back().get();
    }
    std::vector<SkillConfig*> Configs(std::initializer_list<int> thresholds) {
        std::vector<SkillConfig*> list;
        const char* names[] = {"ice", "fire", "stone", "storm", "light"};
        int i = 0;
        // There are five names, so at most five thresholds may be passed.
        for (int t : thresholds) list.push_back(Config(names[i++], t));
        return list;
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine::KeyValueStore> store;
    std::vector<std::unique_ptr<SkillConfig>> configs;
};
