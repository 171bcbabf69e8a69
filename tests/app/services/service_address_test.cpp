/*
 * Checks how the search and history base addresses are read from their environment settings, and
 * that BuildSearchUrl and HistoryUrl start from those bases. ScopedEnvironment sets a variable for
 * one scope. When the scope ends it puts the earlier value back, or removes the variable, so one
 * case's setting never reaches the next case or another test.
 */
#include "app/services/service_address.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/search/search_rules.h"
#include "app/services/service_answers.h"

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied because a later setenv may overwrite the string that getenv pointed
    // to.
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnvironment() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Set(const char* value) {
#ifdef _WIN32
    // On Windows an empty value removes the variable, so a null value also leaves it unset there.
    _putenv_s(name_, value ? value : "");
#else
    if (value) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
#endif
  }
  // Only the pointer is kept, so the name must outlive the object, as the string literals used
  // here do.
  const char* name_;
  std::optional<std::string> old_;
};

// Both services' settings are read by one rule with the same defaults: a
// scheme-less setting is asked over HTTPS, trailing slashes go.
TEST(ServiceBase, BothSettingsTakeTheSameForms) {
  struct Case {
    const char* setting;  // nullptr: unset
    const char* searchBase;
    const char* historyBase;
  };
  // An unset or empty setting falls back to each service's own default. Any other setting serves
  // both services, with the scheme lowercased and trailing slashes dropped.
  const Case cases[] = {
      {nullptr, "https://itunes.apple.com", "https://history.zorvane.com"},
      {"", "https://itunes.apple.com", "https://history.zorvane.com"},
      {"127.0.0.1:9", "https://127.0.0.1:9", "https://127.0.0.1:9"},
      {"service.example", "https://service.example", "https://service.example"},
      {"http://127.0.0.1:9", "http://127.0.0.1:9", "http://127.0.0.1:9"},
      {"HTTP://127.0.0.1:9/", "http://127.0.0.1:9", "http://127.0.0.1:9"},
      {"https://service.example:8443//", "https://service.example:8443",
       "https://service.example:8443"},
  };
  for (const Case& c : cases) {
    const char* shown = c.setting ? c.setting : "(unset)";
    const ScopedEnvironment search("ZORVANE_SEARCH_HOST", c.setting);
    const ScopedEnvironment history("ZORVANE_HISTORY_BASE", c.setting);
    EXPECT_EQ(SearchBase(), c.searchBase) << shown;
    EXPECT_EQ(HistoryBase(), c.historyBase) << shown;
    EXPECT_EQ(BuildSearchUrl("x", false).rfind(Text(c.searchBase) + "/search?term=x&", 0), 0u)
        << shown;
    EXPECT_EQ(HistoryUrl("7"), Text(c.historyBase) + "/v1/apple_apps/7/") << shown;
  }
}

TEST(HistoryUrl, AsksTheHistoryServiceForOneApp) {
  {
    const ScopedEnvironment unset("ZORVANE_HISTORY_BASE", nullptr);
    EXPECT_EQ(HistoryUrl("123"), "https://history.zorvane.com/v1/apple_apps/123/");
  }
  {
    const ScopedEnvironment local("ZORVANE_HISTORY_BASE", "127.0.0.1:8080/");
    EXPECT_EQ(HistoryUrl("414478124"), "https://127.0.0.1:8080/v1/apple_apps/414478124/");
  }
}

}  // namespace
