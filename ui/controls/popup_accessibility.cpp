#include "ui/controls/popup_accessibility.h"

#include "ui/controls/popup_properties.h"

namespace {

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
  Announce(popup, EVENT_SYSTEM_MENUPOPUPSTART, EVENT_SYSTEM_DIALOGSTART);
}

void AnnouncePopupClosed(HWND popup) {
  Announce(popup, EVENT_SYSTEM_MENUPOPUPEND, EVENT_SYSTEM_DIALOGEND);
}
