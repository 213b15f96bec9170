#pragma once
// A fixture over the game's real content folder: every content type registered, a fresh save store
// in its own folder, the process-wide services reset, and a world with the content installed. Only
// tests that link the game include this.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/ServiceFolder.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameTypes.h"
#include "game/flow/ServicesInit.h"

class GameContentTest : public ::testing::Test {
protected:
    // `name` tells the save folder apart from other tests' (the process id is added).
    void OpenGameContent(const std::string& name) {
        folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        store = Engine::KeyValueStore::Open(folder);
        Engine::KeyValueStore::SetCurrent(store.get());
        Engine::ServiceFolder::Set(folder);
        Engine::Content::SetRoot(std::filesystem::path(SPELLKEEP_SOURCE_DIR) / "content");
        Client::ServicesInit::ResetProcessState();
        world = std::make_unique<Engine::World>();
        Engine::Content::Install(*world);
    }
    void CloseGameContent() {
        world.reset();
        Client::ServicesInit::ResetProcessState();
        Engine::ServiceFolder::Set({});
        Engine::KeyValueStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine::KeyValueStore> store;
    std::unique_ptr<Engine::World> world;
};

// The usual set-up over the real content: every game type registered and the log captured, not
// echoed. `name` as for OpenGameContent.
class QuietGameContentTest : public GameContentTest {
protected:
    explicit QuietGameContentTest(std::string name) : _name(std::move(name)) {}
    void SetUp() override {
        Client::RegisterGameTypes();
        Engine::Log::StartCapture();
        Engine::Log::Echo(false);
        OpenGameContent(_name);
    }
    void TearDown() override {
        CloseGameContent();
        Engine::Log::Echo(true);
        Engine::Log::StopCapture();
    }

private:
    std::string _name;
};
