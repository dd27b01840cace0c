#include "progression/RunRecord.h"

bool RunRecord::IsCounter(RecordElement element) {
    return element > RecordElement::NONE && element < RecordElement::NUM_ELEMENT;
}

void RunRecord::Init() {
    counters.fill(0);
    lastRunTime = 0;
    lastRunDistance = 0;
}

int32_t RunRecord::Get(RecordElement element) const {
    return IsCounter(element) ? counters[static_cast<size_t>(element)] : 0;
}

void RunRecord::Set(RecordElement element, int32_t value) {
    if (IsCounter(element)) counters[static_cast<size_t>(element)] = value;
}

void RunRecord::Add(RecordElement element, int32_t amount) {
    if (IsCounter(element)) counters[static_cast<size_t>(element)] += amount;
}

void RunRecord::SetRunTime(int32_t seconds) {
    if (seconds > lastRunTime) Add(RecordElement::TIME, seconds - lastRunTime);
    lastRunTime = seconds;
}

void RunRecord::SetRunDistance(int32_t distance) {
    if (distance > lastRunDistance) Add(RecordElement::DISTANCE, distance - lastRunDistance);
    lastRunDistance = distance;
}

void RunRecord::RecordEnemyKill(RecordElement element) {
    Increase(RecordElement::ENEMY_KILL);
    if (element != RecordElement::NONE) Increase(element);
}

void RunRecord::RecordPowerUp(RecordElement element) {
    Increase(element);
    Increase(RecordElement::GET_POWER_UP);
}

void RunRecord::RecordBooster(RecordElement element) {
    Increase(element);
    Increase(RecordElement::USE_BOOSTER);
}

void RunRecord::RecordEnvironment(const std::string&) {}
