#pragma once

#include <cstdint>
#include <string>

// One typed parameter value of an analytics event.
class EventValue {
public:
    enum class ValueType : int32_t {
        V_FLOAT = 0,
        V_DOUBLE = 1,
        V_INT32 = 2,
        V_UINT32 = 3,
        V_INT64 = 4,
        V_UINT64 = 5,
        V_BOOL = 6,
        V_STR = 7,
        V_ENUM_SIZE = 8,  // the number of kinds, never a value's kind
    };

    // Only the member of the value's kind is meaningful.
    struct ParameterData {
        float fValue = 0.0f;
        double dValue = 0.0;
        int32_t iValue = 0;
        uint32_t uiValue = 0;
        int64_t nnValue = 0;
        uint64_t unnValue = 0;
        bool bValue = false;
        std::string strValue;
    };

    explicit EventValue(float newValue);
    explicit EventValue(double newValue);
    explicit EventValue(int32_t newValue);
    explicit EventValue(uint32_t newValue);
    explicit EventValue(int64_t newValue);
    explicit EventValue(uint64_t newValue);
    explicit EventValue(bool newValue);
    explicit EventValue(std::string newValue);

    ValueType GetValueType() const { return type; }
    const ParameterData& GetValue() const { return value; }

    // The value's text: for a number, true/false or null its JSON token (never dependent on the C or C++
    // locale; a number that is not finite has no JSON form and reads as null); for a string the text itself,
    // which the event quotes and escapes.
    std::string toString() const;

private:
    ParameterData value;
    ValueType type;
};
