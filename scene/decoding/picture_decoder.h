// Decodes the pictures compiled into the program for the scene: the sprites'
// GIFs with giflib, the background's JPEG with libjpeg-turbo.
#pragma once

#include <cstddef>
#include <string>

#include "scene/picture_block.h"
#include "scene/scene.h"

namespace morvaine {

// Fills every sprite row that has a picture and the whole background from
// the embedded files. Returns false, with a message, if one is missing or
// can't be decoded.
bool decodeScenePictures(ScenePictures& out, std::string& error);

// The sprites' pictures alone.
bool decodeSpritePictures(ScenePictures& out, std::string& error);
// The size of every picture decodeScenePictures makes, read from the
// files' headers alone (a sprite's GIF's screen, which its one image fills).
bool scenePictureSizes(PictureSizes& out, std::string& error);

// The background: the part inside `keep` into out, placed there; and, when
// frame is given, all of it that lies in the client area straight into the
// frame, row by row, so that the whole picture is never held at once.
bool decodeBackground(Picture& out, const Rect& keep, const FrameView* frame, std::string& error);

}  // namespace morvaine
