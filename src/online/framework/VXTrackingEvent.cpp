/*
 * Wraps each typed parameter in an EventValue and adds it to the one Event this object owns, which
 * Send turns into JSON. The overloads differ only in the value's type, so the type a caller passes
 * decides which EventValue is built. Send has no step that clears the parameters, so a second call
 * submits them again.
 */
#include "online/framework/VXTrackingEvent.h"

#include "online/bridge/TrelmManager.h"

void VXTrackingEvent::AddParameter(const std::string& name, int32_t value) {
    trackingEvent.AddParameter(name, EventValue(value));
}
void VXTrackingEvent::AddParameter(const std::string& name, uint32_t value) {
    trackingEvent.AddParameter(name, EventValue(value));
}
void VXTrackingEvent::AddParameter(const std::string& name, const std::string& value) {
    trackingEvent.AddParameter(name, EventValue(value));
}
void VXTrackingEvent::AddParameter(const std::string& name, int64_t value) {
    trackingEvent.AddParameter(name, EventValue(value));
}
void VXTrackingEvent::AddParameter(const std::string& name, uint64_t value) {
    trackingEvent.AddParameter(name, EventValue(value));
}
void VXTrackingEvent::AddParameter(const std::string& name, float value) {
    trackingEvent.AddParameter(name, EventValue(value));
}
void VXTrackingEvent::AddParameter(const std::string& name, double value) {
    trackingEvent.AddParameter(name, EventValue(value));
}
void VXTrackingEvent::AddParameter(const std::string& name, bool value) {
    trackingEvent.AddParameter(name, EventValue(value));
}

void VXTrackingEvent::Send() {
    // Built once, so the logged text is exactly the text submitted.
    const std::string wire = trackingEvent.ToJsonString();
    SkerraWrapper::Log("TRELM: In function AddTrackingEvent from TRELM api.");
    SkerraWrapper::Log(wire.c_str());
    TrelmManager::OLCB_AddTrackingEvent(wire);
}
