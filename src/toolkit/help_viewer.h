// The help viewer: the program's help text paged over the whole screen, then
// the list of the files that make up the package.
#pragma once

#include <string>
#include <vector>

#include "toolkit/data_folder.h"

struct HelpState {
  std::vector<std::string> PackageFileList;  // names of up to 12 characters
  // Where the help text is looked for last (see ProgramDataFolders).
  std::vector<std::string> DataFolders = ProgramDataFolders();
};

extern HelpState Help;

// The help text called name: help/NAME.hlp under the home folder, NAME.hlp in
// the current folder, then help/NAME.hlp in the data folders, each found without
// regard to case. Empty when there is none.
std::string HelpFilePath(const std::string& name);

// Pages the help text; afterwards the key that closed it triggers nothing
// (LastKeyCode 1) and neither quit nor help is requested.
void ShowHelp(const std::string& name);
