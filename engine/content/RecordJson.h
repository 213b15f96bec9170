#pragma once
// Plain records (types with a Reflect member) to compact JSON text and back.
#include <string>

#include "engine/content/Reflector.h"

namespace Engine {

namespace detail {
class RecordVisitor {
public:
    virtual ~RecordVisitor() = default;
    virtual void Visit(Reflector& r) = 0;
};
template <class T>
class TypedRecordVisitor : public RecordVisitor {
public:
    explicit TypedRecordVisitor(T& t) : _t(t) {}
    void Visit(Reflector& r) override { _t.Reflect(r); }

private:
    T& _t;
};
std::string WriteRecordJson(RecordVisitor& v);
// Throws std::runtime_error on malformed text or a value of the wrong type.
void ReadRecordJson(const std::string& text, RecordVisitor& v, bool ignoreUnknownMembers);
}  // namespace detail

// {"_levelIndex":2}
template <class T>
std::string ToJson(T& record) {
    detail::TypedRecordVisitor<T> v(record);
    return detail::WriteRecordJson(v);
}
// Members the record does not name are ignored; malformed text throws std::runtime_error.
template <class T>
void FromJson(const std::string& text, T& record) {
    detail::TypedRecordVisitor<T> v(record);
    detail::ReadRecordJson(text, v, true);
}

}  // namespace Engine
