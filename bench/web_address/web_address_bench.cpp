// Parsing speed for the kinds of address the shell meets.

#include <benchmark/benchmark.h>

#include "velmora/base/web_address.hpp"

namespace {

void parse_address(benchmark::State& state, const char* text) {
  for (auto _ : state) {
    auto parsed = velmora::base::WebAddress::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
}

void parse_relative(benchmark::State& state) {
  const auto base = velmora::base::WebAddress::parse("https://app.velmora.dev/dir/page.html");
  for (auto _ : state) {
    auto parsed = velmora::base::WebAddress::parse("../assets/app.js?v=3#top", &*base);
    benchmark::DoNotOptimize(parsed);
  }
}

}  // namespace

BENCHMARK_CAPTURE(parse_address, development, "http://localhost:5173/");
BENCHMARK_CAPTURE(parse_address, front_end, "https://app.velmora.dev/");
BENCHMARK_CAPTURE(parse_address, full, "https://user:secret@app.velmora.dev:8443/a/./b/../c?x=1&y=2#frag");
BENCHMARK_CAPTURE(parse_address, ipv6, "http://[2001:db8::ff00:42:8329]:8080/");
BENCHMARK_CAPTURE(parse_address, international,
                  "https://b\xC3\xBC"
                  "cher.example/");
BENCHMARK_CAPTURE(parse_address, custom_scheme, "ipc://localhost/plugin%3Awindow%7Ctitle");
BENCHMARK(parse_relative);

namespace {

// Long inputs of the shapes that make a careless parser go quadratic.
std::string long_input(int shape, std::size_t length) {
  std::string text;
  switch (shape) {
    case 0:  // dot segments climbing back out of the path
      text = "http://h/";
      while (text.size() < length) text += "a/../%2e%2E/";
      break;
    case 1:  // many at-signs in the authority
      text = "http://";
      text.append(length, '@');
      text += "h/";
      break;
    case 2:  // a long international host
      text = "http://";
      while (text.size() < length)
        text +=
            "b\xC3\xBC"
            "cher.";
      break;
    default:  // a long query and fragment of non-ASCII text
      text = "sc:x?";
      while (text.size() < length) text += "\xE2\x98\x83#";
      break;
  }
  return text;
}

void parse_long(benchmark::State& state) {
  const std::string text = long_input(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    auto parsed = velmora::base::WebAddress::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetComplexityN(state.range(1));
}

}  // namespace

BENCHMARK(parse_long)
    ->ArgsProduct({{0, 1, 2, 3}, benchmark::CreateRange(1 << 10, 1 << 16, 4)})
    ->ArgNames({"shape", "length"});
