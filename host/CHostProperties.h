#pragma once
// The host's one write into the module's data folder: the service base URL in
// properties.dat, which the module reads at its start.
#include <string>

// Puts "BASEURL=url" first in the data folder's properties.dat, keeping its
// other lines: the module's first definition of a key wins, and a
// properties.dat there takes the place of the pack's. The file is replaced
// through a temporary file and a rename, so that a kill during the write leaves
// the old file or the new one, never a torn one. False with the reason in error.
bool WriteServiceUrl(const std::string& dataDir, const std::string& url, std::string& error);
