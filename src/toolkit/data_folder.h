// The files shipped with the program (example drawings, help text), wherever
// the program was installed or built.
#pragma once

#include <string>
#include <vector>

// The folders that may hold them, in the order they are searched: the data
// folder beside the running program (share/plinkart seen from its bin folder,
// so a package unpacked anywhere finds its own), the data folder of the prefix
// it was built for, and assets/ of the source tree.
std::vector<std::string> ProgramDataFolders();

// The shipped folder `name` ("drawing") in the first of those that has it;
// empty when none does.
std::string ShippedDataFolder(const std::string& name);
