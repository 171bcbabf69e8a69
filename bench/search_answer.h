#pragma once
// A search answer shaped like the App Store's: the members the real service
// returns for each app, about 5 KB of UTF-8 JSON per app.
#include <string>

// The same text for the same count on every run.
std::string MakeSearchAnswer(int apps);
