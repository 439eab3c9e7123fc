// What the options dialog shows and stores: the nine keys of kav3opt.dat it edits, read from the
// file with their defaults and put into the dialog's controls. No window code here.
#pragma once

#include <cstdint>
#include <string>

#include "files/ini_file.h"
#include "app/options.h"

namespace kavrin {

// The values the dialog's controls take from the options file (not from the running program):
// a missing key gives its default; "viewPosition" other than 0 or 1 leaves the design choice 0;
// a check box is ticked only by the value 1; the undo limit, the spacing and the pressure
// threshold stop at their controls' ranges (3..99, 10..50, 10..100). "viewRuler" and "viewSide"
// keep their defaults (the dialog does not show them).
OptionValues ReadOptionDialog(const IniFile& ini);

// The pressure threshold's label: the position × 0.01 with two decimals ("0.60").
std::string TabletMaxLabel(int32_t position);

}  // namespace kavrin
