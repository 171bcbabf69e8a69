#pragma once
// The controls that live on one window, each with the serial number of its
// creation. A control's reference is its address, and a new control may be
// placed where a destroyed one was: the serial tells the two apart where a
// caller kept a control across code that may destroy it, and a retired
// address tells timer ticks and posted messages queued for the old control
// from those of the new one until the queue has passed the old one's end.
#include <cstdint>
#include <unordered_map>

class Ex_Control;

class ControlRegistry {
 public:
  // Registers `control` and returns its serial (never 0, never reused).
  std::uint64_t Add(const Ex_Control* control);
  void Remove(const Ex_Control* control);
  bool Contains(const Ex_Control* control) const;
  // The serial of the control living at `control`; 0 when none does.
  std::uint64_t SerialOf(const Ex_Control* control) const;
  // Whether the control created with `serial` still lives at `control`.
  bool IsSame(const Ex_Control* control, std::uint64_t serial) const;

  // What is queued for a destroyed control at `address` is stale until the
  // window has seen the marker posted when it went (Unretire).
  void Retire(const Ex_Control* address);
  void Unretire(const Ex_Control* address);
  bool IsRetired(const Ex_Control* address) const;

  void Clear();

 private:
  std::unordered_map<const Ex_Control*, std::uint64_t> live_;
  // Markers still in the queue per address.
  std::unordered_map<const Ex_Control*, int> retired_;
  std::uint64_t lastSerial_ = 0;
};
