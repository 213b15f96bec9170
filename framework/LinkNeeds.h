#pragma once
// What a plain behaviour's Bind will ask its owner's injector for, stated ahead: the owner checks
// these against the internal links it would register, when its content loads (so that a template
// lacking a collaborator is refused there) and again before it binds a copy (so that a copy still
// lacking one is dropped with a log line instead of dereferencing null later).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

class LinkNeeds {
public:
    explicit LinkNeeds(std::vector<Engine::Object*> links) : _links(std::move(links)) {}

    // Needs an internal link that is a T; `what` says what the content should hold. The first
    // unmet need is the one reported.
    template <class T>
    void Internal(const char* what) {
        if (!_missing.empty()) return;
        for (Engine::Object* link : _links)
            if (dynamic_cast<T*>(link)) return;
        _missing = what;
    }
    // Empty when every need is met.
    const std::string& missing() const { return _missing; }

private:
    std::vector<Engine::Object*> _links;
    std::string _missing;
};
