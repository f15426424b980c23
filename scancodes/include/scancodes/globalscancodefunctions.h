// The scan code conversion module (modOrvTAVGlobalScancodeFunctions): key names, set-2 make and
// break codes and key display names, over the keyboard layouts the callers choose.
#pragma once

#include "scancodes/keyboardlayout.h"
#include "scancodes/keydisplayname.h"
#include "scancodes/keynames.h"
#include "scancodes/set2codes.h"
