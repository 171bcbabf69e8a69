/*
 * Checks a service address a user types: it is trimmed and stripped of an http or https scheme and
 * trailing slashes, then must be a host name with an optional port. The first fault found comes
 * back as the message to show, and empty text means the setting passes; a list holds one setting
 * per line.
 */
#include "app/settings/service_setting.h"

#include <string>

#include "net/text_search.h"

namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kHttp = "http://";
constexpr std::size_t kMostHostBytes = 253;
constexpr std::size_t kMostLabelBytes = 63;

bool IsAsciiLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A DNS name or a dotted IPv4 address: labels of letters, digits and inner
// hyphens, separated by single dots.
bool IsHostName(std::string_view host) {
  // 253 and 63 bytes are the DNS limits for a whole name and for one label.
  if (host.empty() || host.size() > kMostHostBytes) return false;
  std::size_t labelStart = 0;
  // The loop runs one past the end so that the last label is checked like the others; "a..b", ".a"
  // and "a-.b" all fail.
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i < host.size() && host[i] != '.') {
      if (!IsAsciiLetterOrDigit(host[i]) && host[i] != '-') return false;
      continue;
    }
    const std::string_view label = host.substr(labelStart, i - labelStart);
    if (label.empty() || label.size() > kMostLabelBytes) return false;
    if (label.front() == '-' || label.back() == '-') return false;
    labelStart = i + 1;
  }
  return true;
}

bool IsPort(std::string_view port) {
  // Five digits at most keeps the sum within int; "0" and "65536" then fall outside the range.
  if (!IsAllDigits(port) || port.size() > 5) return false;
  int value = 0;
  for (const char c : port) value = value * 10 + (c - '0');
  return value >= 1 && value <= 65535;
}

}  // namespace

Text CheckServiceSetting(std::string_view setting) {
  setting = TrimBlanks(setting);
  if (setting.empty()) return "服务地址不能为空！";
  if (const std::size_t scheme = setting.find("://"); scheme != std::string_view::npos) {
    if (!StartsWithIgnoringCase(setting, kHttps) && !StartsWithIgnoringCase(setting, kHttp)) {
      return "服务地址只能以 http:// 或 https:// 开头！";
    }
    setting.remove_prefix(scheme + 3);
  }
  while (!setting.empty() && setting.back() == '/') setting.remove_suffix(1);
  // Slashes are dropped only at the end, so "h/x" is refused here.
  if (setting.find_first_of("/?#@\\") != std::string_view::npos) {
    return "服务地址只写主机名和端口，不能带路径、用户名或参数！";
  }
  const std::size_t colon = setting.find(':');
  const std::string_view host = setting.substr(0, colon);
  if (host.empty()) return "服务地址缺少主机名！";
  if (!IsHostName(host)) return "服务地址的主机名只能由字母、数字、连字符和点组成！";
  // Only the first colon splits: "h:1:2" gives the port "1:2", which IsPort refuses.
  if (colon != std::string_view::npos && !IsPort(setting.substr(colon + 1))) {
    return "服务地址的端口须是 1 到 65535 之间的数字！";
  }
  return {};
}

std::vector<Text> ServiceListLines(std::string_view list) {
  std::vector<Text> lines;
  while (!list.empty()) {
    // Both \r and \n end a line, so "\r\n" leaves an empty line between them, which is skipped.
    const std::size_t end = list.find_first_of("\r\n");
    const std::string_view line = TrimBlanks(list.substr(0, end));
    if (!line.empty()) lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return lines;
}

Text CheckServiceList(std::string_view list) {
  const std::vector<Text> lines = ServiceListLines(list);
  if (lines.size() > kMostHistoryServices) {
    return "历史版本服务最多可设 " + std::to_string(kMostHistoryServices) + " 个！";
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Text fault = CheckServiceSetting(lines[i]); !fault.empty()) {
      return "第 " + std::to_string(i + 1) + " 个历史版本服务：" + fault;
    }
  }
  return {};
}
