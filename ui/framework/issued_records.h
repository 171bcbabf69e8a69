#pragma once
// Records that a window hands out by address in message parameters (packed
// control messages, redraw rectangles). The window owns them until the
// message comes back; an address it did not hand out is never touched, so a
// forged or repeated message cannot make it free or read foreign memory.
#include <memory>
#include <unordered_map>

template <typename Record>
class IssuedRecords {
 public:
  Record* Issue(const Record& value) {
    auto owned = std::make_unique<Record>(value);
    Record* address = owned.get();
    records_.emplace(address, std::move(owned));
    return address;
  }
  // The record at `address` when this window issued it; null otherwise.
  std::unique_ptr<Record> Take(const void* address) {
    auto found = records_.find(static_cast<const Record*>(address));
    if (found == records_.end()) return nullptr;
    std::unique_ptr<Record> owned = std::move(found->second);
    records_.erase(found);
    return owned;
  }
  void Clear() { records_.clear(); }
  size_t Count() const { return records_.size(); }

 private:
  std::unordered_map<const Record*, std::unique_ptr<Record>> records_;
};
