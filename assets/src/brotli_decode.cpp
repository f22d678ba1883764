/*
 * Decodes a Brotli stream with the Brotli library's streaming decoder into a buffer that doubles
 * whenever it fills. The result is accepted only when the stream ends exactly at the last input
 * byte.
 */
#include "velmora/assets/brotli_decode.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace velmora::assets {

std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stored) {
  // The unique_ptr destroys the decoder state on every return path, the failing ones included.
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;

  // Start at the stored size: files rarely shrink when decoded.
  std::vector<std::uint8_t> output(std::max<std::size_t>(stored.size(), 1));
  std::size_t produced = 0;
  const std::uint8_t* next_in = stored.data();
  std::size_t available_in = stored.size();

  for (;;) {
    std::uint8_t* next_out = output.data() + produced;
    std::size_t available_out = output.size() - produced;
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // The decoder lowers available_out as it writes, so the bytes written so far are the buffer
    // size minus what is left.
    produced = output.size() - available_out;
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Success with input still left means stray bytes follow the stream, which is rejected.
        if (available_in != 0) return std::nullopt;
        output.resize(produced);
        return output;
      // A 100-byte input grows the buffer to 200 and then 400. next_out is rebuilt from `produced`
      // on the next pass, because resizing can move the data.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT: output.resize(output.size() * 2); break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // every byte given: cut short
      case BROTLI_DECODER_RESULT_ERROR: return std::nullopt;
    }
  }
}

}  // namespace velmora::assets
