#include "app/services/service_address.h"

#include <cstdlib>

#include "net/text_search.h"

namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kHttp = "http://";

// The variable's value when set and not empty, `fallback` otherwise.
Text Setting(const char* variable, std::string_view fallback) {
  const char* setting = std::getenv(variable);
  if (setting != nullptr && *setting != '\0') return setting;
  return Text(fallback);
}

}  // namespace

Text ServiceBase(std::string_view setting) {
  while (!setting.empty() && setting.back() == '/') setting.remove_suffix(1);
  for (const std::string_view scheme : {kHttps, kHttp}) {
    if (StartsWithIgnoringCase(setting, scheme)) {
      return Text(scheme) + Text(setting.substr(scheme.size()));
    }
  }
  return Text(kHttps) + Text(setting);
}

Text SearchBase() {
  return ServiceBase(Setting("ZORVANE_SEARCH_HOST", kDefaultSearchHost));
}

Text HistoryBase() {
  return ServiceBase(Setting("ZORVANE_HISTORY_BASE", kDefaultHistoryHost));
}
