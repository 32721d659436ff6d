// Decodes the pictures compiled into the program for the scene.
#pragma once

#include <string>

#include "scene/scene.h"

namespace morvaine {

// Fills every sprite row that has a picture and the background from the
// embedded files. Returns false, with a message, if one is missing or can't
// be decoded.
bool decodeScenePictures(ScenePictures& out, std::string& error);

}  // namespace morvaine
