/*
 * Holds one event parameter as a kind tag plus the matching member, and turns it into text. The
 * constructor overload picks both together and nothing changes them separately later, so toString
 * can switch on the tag and read the right member.
 */
#include "online/framework/EventValue.h"

#include <cmath>

#include "engine/platform/Invariant.h"

EventValue::EventValue(float newValue) : type(ValueType::V_FLOAT) { value.fValue = newValue; }
EventValue::EventValue(double newValue) : type(ValueType::V_DOUBLE) { value.dValue = newValue; }
EventValue::EventValue(int32_t newValue) : type(ValueType::V_INT32) { value.iValue = newValue; }
EventValue::EventValue(uint32_t newValue) : type(ValueType::V_UINT32) { value.uiValue = newValue; }
EventValue::EventValue(int64_t newValue) : type(ValueType::V_INT64) { value.nnValue = newValue; }
EventValue::EventValue(uint64_t newValue) : type(ValueType::V_UINT64) { value.unnValue = newValue; }
EventValue::EventValue(bool newValue) : type(ValueType::V_BOOL) { value.bValue = newValue; }
// Pass a std::string, not a literal: a char pointer converts to bool by a built-in conversion,
// which wins over building a string, so EventValue("x") would be a V_BOOL.
EventValue::EventValue(std::string newValue) : type(ValueType::V_STR) { value.strValue = std::move(newValue); }

std::string EventValue::toString() const {
    switch (type) {
        case ValueType::V_INT32: return std::to_string(value.iValue);
        case ValueType::V_UINT32: return std::to_string(value.uiValue);
        case ValueType::V_INT64: return std::to_string(value.nnValue);
        case ValueType::V_UINT64: return std::to_string(value.unnValue);
        case ValueType::V_BOOL: return value.bValue ? "true" : "false";
        case ValueType::V_STR: return value.strValue;
        case ValueType::V_FLOAT:
            return std::isfinite(value.fValue) ? engine::Invariant::FormatFloat(value.fValue) : "null";
        case ValueType::V_DOUBLE:
            return std::isfinite(value.dValue) ? engine::Invariant::FormatDouble(value.dValue) : "null";
        case ValueType::V_ENUM_SIZE: break;
    }
    // Reached just for a tag that names no kind; no constructor sets one.
    return "0";
}
