#pragma once
// Plain records (the fields their Reflect names) to compact JSON text and back, for saved data.
#include <exception>
#include <string>
#include <type_traits>

#include "engine/content/RecordJson.h"

namespace Engine {

// Adds to RecordJson a result the caller checks instead of an exception, and leaves the record
// untouched when the text is bad: saved data may be damaged, and that must never stop the game.
class JsonSerializer {
public:
    // {"_levelIndex":2}
    template <class T>
    static std::string ToJson(T& record) {
        return Engine::ToJson(record);
    }

    // Members the record does not name are ignored; fields the text lacks keep their values.
    // Malformed text or a value of the wrong type returns false with the reason in `error`; the
    // record is then unchanged (a record that cannot be copied may be partly read).
    template <class T>
    static bool FromJson(const std::string& text, T& record, std::string* error = nullptr) {
        try {
            if constexpr (std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>) {
                T read = record;
                Engine::FromJson(text, read);
                record = std::move(read);
            } else {
                Engine::FromJson(text, record);
            }
            return true;
        } catch (const std::exception& e) {
            if (error) *error = e.what();
            return false;
        }
    }
};

}  // namespace Engine
