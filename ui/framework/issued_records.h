#pragma once
// Records that a window hands out in message parameters (packed control
// messages). The window owns them until the message comes back. A record is
// named by a ticket that is never issued twice, so neither a forged or
// repeated message nor one that outlived its record (whose memory may hold a
// newer record by now) can reach a record it was not issued for.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include <windows.h>

template <typename Record>
class IssuedRecords {
 public:
  // The ticket travels as the message's LPARAM.
  LPARAM Issue(const Record& value) {
    // Tickets count up from 1, so they never look like a null parameter;
    // 2^32 records are far beyond a 32-bit program's life.
    const LPARAM ticket = static_cast<LPARAM>(++lastTicket_);
    records_.emplace(ticket, value);
    return ticket;
  }
  // The record issued under `ticket`, once; nothing otherwise.
  std::optional<Record> Take(LPARAM ticket) {
    auto found = records_.find(ticket);
    if (found == records_.end()) return std::nullopt;
    Record record = std::move(found->second);
    records_.erase(found);
    return record;
  }
  // Drops every record `stale` returns true for.
  template <typename Predicate>
  void DropIf(Predicate stale) {
    std::erase_if(records_, [&stale](const auto& entry) { return stale(entry.second); });
  }
  void Clear() { records_.clear(); }
  size_t Count() const { return records_.size(); }

 private:
  std::unordered_map<LPARAM, Record> records_;
  std::uintptr_t lastTicket_ = 0;
};
