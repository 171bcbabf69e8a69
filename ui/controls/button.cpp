/*
 * Destroys the button through Destroy when the object is destroyed.
 */
#include "ui/controls/button.h"

Ex_Button::~Ex_Button() {
  Destroy();
}
