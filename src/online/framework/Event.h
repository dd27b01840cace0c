#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "online/framework/EventValue.h"

// An analytics event: its id and its parameters in the order they were added.
class Event {
public:
    Event() = default;
    explicit Event(int32_t newType) : type(newType) {}

    void SetType(int32_t newType) { type = newType; }
    int32_t GetType() const { return type; }

    // Keys are unique within an event: adding a key again replaces its value and keeps its first place.
    void AddParameter(const std::string& paramKey, EventValue paramValue);
    const std::vector<std::pair<std::string, EventValue>>& Parameters() const { return eventParams; }

    // {"type":<id>,"data":{<key>:<value>,...}}: one JSON object, parameters in insertion order.
    std::string ToJsonString() const;

private:
    int32_t type = 0;
    std::vector<std::pair<std::string, EventValue>> eventParams;
};
