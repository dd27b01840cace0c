#include "online/framework/Event.h"

#include <nlohmann/json.hpp>

namespace {

// A JSON string token. Text that is not valid UTF-8 gets replacement characters rather than breaking the event.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void Event::AddParameter(const std::string& paramKey, EventValue paramValue) {
    for (auto& [key, value] : eventParams) {
        if (key == paramKey) {
            value = std::move(paramValue);
            return;
        }
    }
    eventParams.emplace_back(paramKey, std::move(paramValue));
}

std::string Event::ToJsonString() const {
    std::string text = "{\"type\":" + std::to_string(type) + ",\"data\":{";
    bool first = true;
    for (const auto& [key, value] : eventParams) {
        if (!first) text += ',';
        first = false;
        text += Quoted(key);
        text += ':';
        // The analytics back end parses this text as JSON, so a string value is escaped like any other.
        text += value.GetValueType() == EventValue::ValueType::V_STR ? Quoted(value.GetValue().strValue)
                                                                     : value.toString();
    }
    text += "}}";
    return text;
}
