/*
 * Keeps two address-keyed maps: live controls with their creation serials, and retired addresses
 * with a count of pending markers. One counter hands out serials and only grows.
 */
#include "ui/framework/control_registry.h"

std::uint64_t ControlRegistry::Add(const Ex_Control* control) {
  // Pre-increment makes the first serial 1, which leaves 0 to mean "none".
  const std::uint64_t serial = ++lastSerial_;
  live_[control] = serial;
  return serial;
}

void ControlRegistry::Remove(const Ex_Control* control) {
  live_.erase(control);
}

bool ControlRegistry::Contains(const Ex_Control* control) const {
  return control && live_.count(control) != 0;
}

std::uint64_t ControlRegistry::SerialOf(const Ex_Control* control) const {
  auto found = live_.find(control);
  return found == live_.end() ? 0 : found->second;
}

bool ControlRegistry::IsSame(const Ex_Control* control, std::uint64_t serial) const {
  // A serial of 0 never matches, even though SerialOf gives 0 for an address with no control.
  return serial != 0 && SerialOf(control) == serial;
}

void ControlRegistry::Retire(const Ex_Control* address) {
  ++retired_[address];
}

void ControlRegistry::Unretire(const Ex_Control* address) {
  auto found = retired_.find(address);
  if (found == retired_.end()) return;
  // Each Retire adds one, and the address stays retired until as many Unretire calls have come. An
  // Unretire for an address never retired is ignored.
  if (--found->second <= 0) retired_.erase(found);
}

bool ControlRegistry::IsRetired(const Ex_Control* address) const {
  return retired_.count(address) != 0;
}

void ControlRegistry::Clear() {
  // lastSerial_ is kept, so serials handed out after Clear still never repeat.
  live_.clear();
  retired_.clear();
}
