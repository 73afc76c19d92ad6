#pragma once

#include <filesystem>

namespace kalvora {

// Folder of the running executable.
std::filesystem::path ExecutableDir();

// Program data installed with the program (initial material set, upgrade file):
// $KALVORA_DATA_DIR when set, else <executable>/../share/kalvora.
std::filesystem::path ProgramDataDir();

// The user's application data folder: $KALVORA_HOME when set, else $XDG_DATA_HOME/Kalvora/Kalvora2
// (by default ~/.local/share/Kalvora/Kalvora2). Holds the settings file and the data folder.
std::filesystem::path AppDataDir();

} // namespace kalvora
