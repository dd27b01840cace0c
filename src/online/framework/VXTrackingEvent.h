#pragma once

#include <cstdint>
#include <string>

#include "online/framework/Event.h"
#include "online/framework/SkerraWrapper.h"

// The tracking event the facade hands out: collects typed parameters into an Event and, on Send, gives its
// JSON text to the native analytics entry point at once. No queue, no retry, no answer.
class VXTrackingEvent : public SkerraWrapper::TrackingEvent {
public:
    explicit VXTrackingEvent(int32_t id) : trackingEvent(id) {}

    using SkerraWrapper::TrackingEvent::AddParameter;
    void AddParameter(const std::string& parameterName, int32_t value) override;
    void AddParameter(const std::string& parameterName, uint32_t value) override;
    void AddParameter(const std::string& parameterName, const std::string& value) override;
    void AddParameter(const std::string& parameterName, int64_t value) override;
    void AddParameter(const std::string& parameterName, uint64_t value) override;
    void AddParameter(const std::string& parameterName, float value) override;
    void AddParameter(const std::string& parameterName, double value) override;
    void AddParameter(const std::string& parameterName, bool value) override;
    void Send() override;

    const Event& GetEvent() const { return trackingEvent; }

private:
    Event trackingEvent;
};
