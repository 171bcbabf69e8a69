#pragma once
// The components of a query path, split without copying: "a.b[1]" and
// "a.b.[1]" both give a, b, [1] (a "." right before "[" is dropped and every
// "[" starts a component). A leading empty component is dropped; no
// component left means one empty component.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class JsonPathParts {
 public:
  explicit JsonPathParts(std::string_view path) {
    std::size_t begin = 0;
    for (std::size_t at = 0; at < path.size(); ++at) {
      if (path[at] == '.') {
        Add(path.substr(begin, at - begin));
        begin = at + 1;
        if (at + 1 < path.size() && path[at + 1] == '[') ++at;  // that "[" starts this component
      } else if (path[at] == '[') {
        Add(path.substr(begin, at - begin));
        begin = at;
      }
    }
    Add(path.substr(begin));
    if (Part(0).empty() && count_ > 1) first_ = 1;
  }

  std::size_t size() const { return count_ - first_; }
  // Component `level` (from 1); a level past the last matches no name.
  std::optional<std::string_view> At(std::int64_t level) const {
    if (level < 1 || static_cast<std::size_t>(level) > size()) return std::nullopt;
    return Part(first_ + static_cast<std::size_t>(level) - 1);
  }
  bool IsSingleEmpty() const { return size() == 1 && Part(first_).empty(); }

 private:
  static constexpr std::size_t kInline = 8;

  void Add(std::string_view part) {
    if (count_ < kInline) {
      inline_[count_] = part;
    } else {
      more_.push_back(part);
    }
    ++count_;
  }
  std::string_view Part(std::size_t at) const {
    return at < kInline ? inline_[at] : more_[at - kInline];
  }

  std::array<std::string_view, kInline> inline_;
  std::vector<std::string_view> more_;  // paths of more than eight components
  std::size_t count_ = 0;
  std::size_t first_ = 0;
};
