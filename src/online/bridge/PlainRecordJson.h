#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Reading the library's catalogue texts into plain records: a key that names a field sets it when its value has
// the field's type and fits it; anything else (a key without a field, a value of another type, a number out of
// range) leaves the field at its default. The texts come from outside, so nothing here throws.
namespace plainrecord {

inline const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

inline void Read(const nlohmann::json& object, const char* key, std::string& field) {
    if (const nlohmann::json* value = Member(object, key); value && value->is_string()) field = value->get<std::string>();
}

inline void Read(const nlohmann::json& object, const char* key, bool& field) {
    if (const nlohmann::json* value = Member(object, key); value && value->is_boolean()) field = value->get<bool>();
}

// A whole number within 32 bits; a fractional number is not one.
inline void Read(const nlohmann::json& object, const char* key, int32_t& field) {
    const nlohmann::json* value = Member(object, key);
    if (!value || !value->is_number_integer()) return;
    constexpr int64_t low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    if (value->is_number_unsigned()) {
        const uint64_t number = value->get<uint64_t>();
        if (number <= static_cast<uint64_t>(high)) field = static_cast<int32_t>(number);
        return;
    }
    const int64_t number = value->get<int64_t>();
    if (number >= low && number <= high) field = static_cast<int32_t>(number);
}

inline void Read(const nlohmann::json& object, const char* key, double& field) {
    if (const nlohmann::json* value = Member(object, key); value && value->is_number()) field = value->get<double>();
}

// An array of records, element by element in order; an element that is not an object is passed over.
template <typename Record, typename ReadRecord>
void ReadArray(const nlohmann::json& object, const char* key, std::vector<Record>& field, ReadRecord&& readRecord) {
    const nlohmann::json* value = Member(object, key);
    if (!value || !value->is_array()) return;
    std::vector<Record> records;
    for (const nlohmann::json& element : *value)
        if (element.is_object()) records.push_back(readRecord(element));
    field = std::move(records);
}

// The same for a list that may be absent, which is not the same as empty.
template <typename Record, typename ReadRecord>
void ReadArray(const nlohmann::json& object, const char* key, std::optional<std::vector<Record>>& field,
               ReadRecord&& readRecord) {
    const nlohmann::json* value = Member(object, key);
    if (!value || !value->is_array()) return;
    std::vector<Record> records;
    ReadArray(object, key, records, readRecord);
    field = std::move(records);
}

// A bundle entry, which both catalogues write the same way.
template <typename Bundle>
Bundle ReadBundle(const nlohmann::json& object) {
    Bundle bundle;
    Read(object, "item", bundle.item);
    Read(object, "replaced_quantity", bundle.replaced_quantity);
    Read(object, "quantity", bundle.quantity);
    return bundle;
}

// The catalogue object's "items": none when the text is not JSON, not an object or has no array of items.
template <typename Record, typename ReadRecord>
std::optional<std::vector<Record>> ReadItems(const std::string& text, ReadRecord&& readRecord) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    const nlohmann::json* items = Member(document, "items");
    if (!items || !items->is_array()) return std::nullopt;
    std::vector<Record> records;
    ReadArray(document, "items", records, readRecord);
    return records;
}

}  // namespace plainrecord
