// JPEG through libjpeg. Its error manager leaves with longjmp back to the
// setjmp in RunDecode / RunEncode; those functions own nothing themselves
// (the picture, row buffer and output live in a state struct the caller
// keeps), so no destructor is skipped, and the caller destroys the libjpeg
// structure on both paths.

#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/ImagingInternal.h"

namespace tessellora::imaging {

namespace {

struct JpegError {
  jpeg_error_mgr manager;  // first member: libjpeg hands back a pointer to it
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings (level -1) mostly report damaged picture data, which libjpeg
// replaces with grey before going on: a file cut short or with a damaged
// scan is refused, not shown with a grey part. Only warnings about metadata,
// which leave every pixel as stored, are let through. Levels 0 and up are
// trace messages.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_ADOBE_XFORM:      // an unknown colour transform code: the default is used
    case JWRN_BOGUS_ICC:        // a damaged colour profile, which we do not read
    case JWRN_EXTRANEOUS_DATA:  // padding between two segments
    case JWRN_JFIF_MAJOR:       // an unknown JFIF version
      return;
    default:
      OnError(info);
  }
}

void OnOutput(j_common_ptr) {}

void InstallErrorManager(JpegError& error) {
  jpeg_std_error(&error.manager);
  error.manager.error_exit = OnError;
  error.manager.emit_message = OnMessage;
  error.manager.output_message = OnOutput;
  error.message[0] = '\0';
}

// The fewest bytes a Huffman-coded file of this size holds. A sequential
// file codes every 8 x 8 block of every component with at least a DC
// symbol and an end-of-block symbol, and a progressive one codes every block
// in its first DC scan; each Huffman code is at least one bit long. So even
// a flat picture needs one bit per block: a file with fewer bytes than
// blocks / 8 is damaged or its header was changed. Arithmetic coding can
// compress a flat picture far below that, so those files (rare) have only
// the pixel budget. Called after jpeg_read_header, which sets the blocks of
// each component.
Status CheckJpegDataSize(const jpeg_decompress_struct& info, int64_t fileBytes) {
  if (info.arith_code) return {};
  int64_t blocks = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    blocks += static_cast<int64_t>(component.width_in_blocks) * component.height_in_blocks;
  }
  return CheckDataSize("JPEG", info.image_width, info.image_height, "compressed data", (blocks + 7) / 8,
                       fileBytes);
}

struct DecodeState {
  JpegError error;
  int64_t maxPixels = 0;
  Status refusal;
  LoadedPicture picture;
  std::vector<unsigned char> row;
};

// False when libjpeg failed (message in state.error.message); a refused
// picture is reported through state.refusal.
bool RunDecode(jpeg_decompress_struct& info, std::string_view bytes, DecodeState& state) {
  if (setjmp(state.error.jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  state.refusal = CheckPictureSize(info.image_width, info.image_height, state.maxPixels);
  if (!state.refusal) return true;
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    state.refusal = Error{"CMYK JPEG pictures are not supported; save the picture as RGB."};
    return true;
  }
  state.refusal = CheckJpegDataSize(info, static_cast<int64_t>(bytes.size()));
  if (!state.refusal) return true;
  info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&info);
  const int channels = info.output_components;
  if (channels != 1 && channels != 3) ERREXIT(&info, JERR_BAD_J_COLORSPACE);

  state.picture.image = Image(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  Image& image = state.picture.image;
  state.row.resize(static_cast<size_t>(image.width()) * static_cast<size_t>(channels));
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW samples = state.row.data();
    if (jpeg_read_scanlines(&info, &samples, 1) != 1) ERREXIT(&info, JERR_INPUT_EMPTY);
    uint32_t* out = image.row(y);
    const unsigned char* in = state.row.data();
    for (int x = 0; x < image.width(); ++x, in += channels) {
      out[x] = channels == 1 ? Argb(255, in[0], in[0], in[0]) : Argb(255, in[0], in[1], in[2]);
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

// Destination manager appending to a std::string through a fixed buffer.
struct MemoryDestination {
  jpeg_destination_mgr manager;  // first member: libjpeg hands back a pointer to it
  std::string* output = nullptr;
  unsigned char buffer[16384];
};

// Appends, or fails through libjpeg's error path when memory runs out.
void Append(j_compress_ptr info, const unsigned char* data, size_t length) {
  auto* destination = reinterpret_cast<MemoryDestination*>(info->dest);
  bool failed = false;
  try {
    destination->output->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    failed = true;
  }
  if (failed) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
}

void StartDestination(j_compress_ptr info) {
  auto* destination = reinterpret_cast<MemoryDestination*>(info->dest);
  destination->manager.next_output_byte = destination->buffer;
  destination->manager.free_in_buffer = sizeof destination->buffer;
}

boolean EmptyDestination(j_compress_ptr info) {
  auto* destination = reinterpret_cast<MemoryDestination*>(info->dest);
  Append(info, destination->buffer, sizeof destination->buffer);
  StartDestination(info);
  return TRUE;
}

void FinishDestination(j_compress_ptr info) {
  auto* destination = reinterpret_cast<MemoryDestination*>(info->dest);
  Append(info, destination->buffer, sizeof destination->buffer - destination->manager.free_in_buffer);
}

struct EncodeState {
  JpegError error;
  MemoryDestination destination;
  const Image* image = nullptr;
  int quality = 90;
  std::vector<unsigned char> row;
};

bool RunEncode(jpeg_compress_struct& info, EncodeState& state) {
  if (setjmp(state.error.jump)) return false;
  const Image& image = *state.image;
  jpeg_create_compress(&info);
  state.destination.manager.init_destination = StartDestination;
  state.destination.manager.empty_output_buffer = EmptyDestination;
  state.destination.manager.term_destination = FinishDestination;
  info.dest = &state.destination.manager;
  info.image_width = static_cast<JDIMENSION>(image.width());
  info.image_height = static_cast<JDIMENSION>(image.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, state.quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const uint32_t* in = image.row(static_cast<int>(info.next_scanline));
    unsigned char* out = state.row.data();
    for (int x = 0; x < image.width(); ++x, out += 3) {
      out[0] = static_cast<unsigned char>(RedOf(in[x]));
      out[1] = static_cast<unsigned char>(GreenOf(in[x]));
      out[2] = static_cast<unsigned char>(BlueOf(in[x]));
    }
    JSAMPROW samples = state.row.data();
    jpeg_write_scanlines(&info, &samples, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

Result<LoadedPicture> DecodeJpegBytes(std::string_view bytes, int64_t maxPixels) {
  DecodeState state;
  state.maxPixels = maxPixels;
  jpeg_decompress_struct info{};
  InstallErrorManager(state.error);
  info.err = &state.error.manager;
  const bool ok = RunDecode(info, bytes, state);
  jpeg_destroy_decompress(&info);
  if (!ok) return Error{std::string("Broken JPEG file: ") + state.error.message + "."};
  if (!state.refusal) return Error{state.refusal.error()};
  return std::move(state.picture);
}

Result<LoadedPicture> DecodeJpeg(const std::string& bytes, int64_t maxPixels) {
  return DecodeJpegBytes(bytes, maxPixels);
}

}  // namespace tessellora::imaging

namespace tessellora {

Result<std::string> EncodeJpeg(const Image& image, int quality) {
  if (image.empty()) return Error{"The picture is empty."};
  std::string bytes;
  imaging::EncodeState state;
  state.destination.output = &bytes;
  state.image = &image;
  state.quality = std::clamp(quality, 1, 100);
  state.row.resize(static_cast<size_t>(image.width()) * 3);
  jpeg_compress_struct info{};
  imaging::InstallErrorManager(state.error);
  info.err = &state.error.manager;
  const bool ok = imaging::RunEncode(info, state);
  jpeg_destroy_compress(&info);
  if (!ok) return Error{std::string("Cannot encode the JPEG file: ") + state.error.message + "."};
  return bytes;
}

}  // namespace tessellora
