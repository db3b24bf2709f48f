#pragma once
// What the fuzz targets share: the libFuzzer entry point they each define,
// a scratch TESSELLORA_HOME made once per process, and a check that stops
// the run loudly (libFuzzer keeps the input as a crash).

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/MosaicSession.h"
#include "core/Result.h"
#include "imaging/Imaging.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace tessellora::fuzz {

// The folders of a scratch TESSELLORA_HOME, created on the first call and
// removed when the process ends. The emergency table is in its temporary
// folder and an empty settings file in place, so nothing counts as a first
// start.
const SessionFolders& ScratchFolders();

// Writes the bytes to the file (replacing it); aborts when it cannot.
void WriteInput(const std::string& path, const uint8_t* data, size_t size);

// The bytes of a file ("" when it cannot be read).
std::string ReadText(const std::string& path);

// Aborts with the message when a property of the code under test fails.
void Check(bool condition, const char* what);
// Aborts with the message and both texts when they differ.
void CheckSame(const std::string& expected, const std::string& actual, const char* what);

// What a picture decoder must keep for any bytes: a picture it accepts has
// a size, lies within the pixel budget, and every pixel can be read.
using PictureDecoder = Result<LoadedPicture> (*)(const std::string& bytes, int64_t maxPixels);
void CheckDecoder(PictureDecoder decode, const uint8_t* data, size_t size);

}  // namespace tessellora::fuzz
