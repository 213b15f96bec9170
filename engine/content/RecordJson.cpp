/*
 * Converts plain records to and from JSON by passing a writer or reader, already inside the root
 * object, to the visitor.
 */
#include "engine/content/RecordJson.h"

#include "engine/content/JsonReflectors.h"

namespace Engine::detail {

std::string WriteRecordJson(RecordVisitor& v) {
    Json out = Json::object();
    JsonWriter w(out);
    w.BeginRecord();
    v.Visit(w);
    // Invalid UTF-8 is replaced; the default handler would throw.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void ReadRecordJson(const std::string& text, RecordVisitor& v, bool ignoreUnknownMembers) {
    Json doc = ParseJson(text, "record");
    JsonReader r(doc, "record", "", nullptr, ignoreUnknownMembers);
    r.BeginRecord();
    v.Visit(r);
    r.EndRecord();
}

}  // namespace Engine::detail
