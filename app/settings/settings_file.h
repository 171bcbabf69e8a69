#pragma once
// Where the settings are kept and how they get there. The file is
// "%APPDATA%\Zorvane\zorvane.ini", or "zorvane.ini" beside the program when
// one already lies there (a copy carried on a stick keeps its settings with
// it). Paths stay UTF-16 all the way to the file calls: a user folder may
// be named in letters GBK cannot write.
#include <windows.h>

#include <string>

#include "app/settings/settings_text.h"

// The settings file's path; empty when neither place can be found.
std::wstring SettingsFilePath();

struct LoadedSettings {
  ServiceSettings settings;
  // The file was there but could not be read or broke a rule: the settings
  // are the defaults, and the user is told once.
  bool damaged = false;
};

// The settings in the file; the defaults, undamaged, when there is none.
LoadedSettings LoadSettings(const std::wstring& path);

// Writes the settings to a new file beside the old one and puts it in the
// old one's place in one step, so a crash or a full disk never leaves half
// a file; makes the folder when it is missing. False when nothing changed
// on disk.
bool SaveSettings(const std::wstring& path, const ServiceSettings& settings);
