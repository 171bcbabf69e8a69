// The manifest the programs carry, read back from their files, and what
// the system makes of it in a process that carries the same one (this
// test's own).
//
//   program_manifest_tests PROGRAM...   each program file to look into
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::wstring> programs;

// The manifest resource (type 24, id 1) of a module; empty when it has none.
std::string ManifestOf(HMODULE module) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

TEST(ProgramManifest, EachProgramCarriesTheManifest) {
  const std::string own = ManifestOf(nullptr);
  ASSERT_FALSE(own.empty());
  ASSERT_FALSE(programs.empty()) << "no program named on the command line";
  for (const std::wstring& program : programs) {
    SCOPED_TRACE(std::string(program.begin(), program.end()));
    // As a data file: a program of the other word size can be read too.
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
    EXPECT_EQ(ManifestOf(module), own);
    FreeLibrary(module);
  }
}

TEST(ProgramManifest, DeclaresWhatTheProgramNeeds) {
  const std::string manifest = ManifestOf(nullptr);
  const char* parts[] = {
      // Per-monitor awareness v2, per-monitor before it; system-aware (true)
      // or per-monitor (/pm) for the systems that know only dpiAware.
      ">PerMonitorV2, PerMonitor</dpiAwareness>",
      ">true/pm</dpiAware>",
      // Windows 7, 8, 8.1, and 10 with 11.
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
      "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
      "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
      "<requestedExecutionLevel level=\"asInvoker\"",
      "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
  };
  for (const char* part : parts) EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

TEST(ProgramManifest, TheProcessIsPerMonitorDpiAware) {
  // Looked up: Windows 7 has neither call, and the headers declare them
  // only for later systems.
  HMODULE user = GetModuleHandleW(L"user32.dll");
  ASSERT_NE(user, nullptr);
  using ThreadContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using AwarenessOf = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  // Through void*: a looked-up address has no type of its own.
  auto threadContext = reinterpret_cast<ThreadContext>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
  auto awarenessOf = reinterpret_cast<AwarenessOf>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
  ASSERT_TRUE(threadContext && awarenessOf);
  // Windows reports per-monitor awareness for both v1 and v2. Wine 8
  // reports it too, but for any process, with a manifest or without: there
  // the manifest is only read, and the system does not stretch windows.
  EXPECT_EQ(awarenessOf(threadContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
  EXPECT_TRUE(IsProcessDPIAware());
}

TEST(ProgramManifest, TheCommonControlsAreVersion6) {
  // Wine's copies both report 5.81 from DllGetVersion; which one is loaded
  // shows in its path, as on Windows: the side-by-side version 6.
  HMODULE controls = LoadLibraryW(L"comctl32.dll");
  ASSERT_NE(controls, nullptr);
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(controls, path.data(), static_cast<DWORD>(path.size())));
  std::transform(path.begin(), path.end(), path.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  EXPECT_NE(path.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
            std::wstring::npos)
      << std::string(path.begin(), path.end());
  FreeLibrary(controls);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  programs.assign(argv + 1, argv + argc);
  return RUN_ALL_TESTS();
}
