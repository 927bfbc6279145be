// The user's pictures folder, where screenshots go: as the desktop names it
// (XDG_PICTURES_DIR, from the environment or from the user's user-dirs.dirs), else
// ~/Pictures; the current folder when there is no home at all.
#pragma once

#include <filesystem>
#include <string>

std::filesystem::path UserPicturesFolder();

// The folder named by the line `XDG_PICTURES_DIR="..."` of a user-dirs.dirs text, with $HOME
// put in; empty when the text has none.
std::filesystem::path PicturesFolderFromUserDirs(const std::string& text,
                                                 const std::filesystem::path& home);
