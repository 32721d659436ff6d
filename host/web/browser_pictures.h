// The scene's pictures as the browser decodes them: the page hands over the
// compiled-in GIF and JPEG bytes one file at a time and writes each decoded
// picture back as RGBA bytes, which this side places in the scene's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "scene/scene.h"

namespace morvaine {

class BrowserPictures {
public:
    explicit BrowserPictures(ScenePictures& out) : out_(out) {}

    // The compiled-in files, by number from 0.
    static std::size_t fileCount();
    static const unsigned char* fileData(std::size_t file);
    static std::size_t fileSize(std::size_t file);
    // "image/gif" or "image/jpeg".
    static const char* fileType(std::size_t file);

    // Where the page writes file's picture of width x height, RGBA bytes row
    // by row; nullptr for a file the scene doesn't use or a wrong size.
    std::uint32_t* bufferFor(std::size_t file, int width, int height);
    // Once every file is written: pixels the browser left transparent become
    // the compositor's clear 0, every other one opaque. False, with a message,
    // when a picture is missing.
    bool finish(std::string& error);

private:
    Picture* pictureFor(std::size_t file);

    ScenePictures& out_;
};

}  // namespace morvaine
