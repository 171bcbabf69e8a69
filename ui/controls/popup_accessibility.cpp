#include "ui/controls/popup_accessibility.h"

#include "ui/controls/popup_properties.h"

namespace {

// On a popup whose opening was told and whose closing not yet: it closes
// once, whether hidden first or destroyed while shown (a destroyed window
// is hidden before it hears of it, so its visibility tells nothing then).
constexpr wchar_t kOpenToldProperty[] = L"Ex_Wnd_OpenTold";

void Announce(HWND popup, DWORD menuEvent, DWORD boxEvent) {
  switch (PopupFlags(popup)) {
    case kMenuPopupFlag:
      NotifyWinEvent(menuEvent, popup, OBJID_CLIENT, CHILDID_SELF);
      break;
    case kMessageBoxFlag:
      NotifyWinEvent(boxEvent, popup, OBJID_CLIENT, CHILDID_SELF);
      break;
    default:
      break;
  }
}

}  // namespace

void AnnouncePopupOpened(HWND popup) {
  if (GetPropW(popup, kOpenToldProperty) ||
      !SetPropW(popup, kOpenToldProperty, reinterpret_cast<HANDLE>(1)))
    return;
  Announce(popup, EVENT_SYSTEM_MENUPOPUPSTART, EVENT_SYSTEM_DIALOGSTART);
}

void AnnouncePopupClosed(HWND popup) {
  if (!RemovePropW(popup, kOpenToldProperty)) return;
  Announce(popup, EVENT_SYSTEM_MENUPOPUPEND, EVENT_SYSTEM_DIALOGEND);
}
