// The host's share of a page call: the request handler over the real access
// policy and groups, with the bridge benchmark's calls (bench/bridge/page),
// and the JSON reading and writing they go through.

#include <benchmark/benchmark.h>

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/definition/access_policy.hpp"
#include "velmora/shell/bridge/channel_data_queue.hpp"
#include "velmora/shell/bridge/channel_message.hpp"
#include "velmora/shell/bridge/origin_classification.hpp"
#include "velmora/shell/bridge/page_json.hpp"
#include "velmora/shell/bridge/request_handler.hpp"
#include "velmora/shell/groups/app_group.hpp"
#include "velmora/shell/groups/event_group.hpp"
#include "velmora/shell/groups/group_store.hpp"
#include "velmora/shell/groups/listener_table.hpp"
#include "velmora/shell/groups/path_group.hpp"
#include "velmora/shell/groups/shared_state_store.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace {

using namespace velmora;
using namespace velmora::shell::runtime;
using namespace velmora::shell::bridge;
using namespace velmora::shell::groups;

constexpr std::size_t MiB = 1024 * 1024;
constexpr std::string_view front_end = "http://127.0.0.1:8000/";
constexpr std::string_view origin = "http://127.0.0.1:8000";
constexpr std::string_view invoke_key = "0123456789abcdefghij";

// The page's path segments whose JSON array is `size` bytes.
nlohmann::json segments(std::size_t size) {
  static constexpr const char* words[] = {"velmora", "window", "bridge", "facade", "host",
                                          "page",    "call",   "reply",  "answer"};
  nlohmann::json list = nlohmann::json::array();
  std::size_t length = 1;
  for (std::size_t i = 0;; ++i) {
    std::string number = std::to_string(i);
    number.insert(0, 6 - std::min<std::size_t>(6, number.size()), '0');
    std::string segment = std::string(words[i % 9]) + "-" + number + "-" + words[(i * 7) % 9];
    if (length + segment.size() + 3 > size - 4) break;
    length += segment.size() + 3;
    list.push_back(std::move(segment));
  }
  list.push_back(std::string(size - length - 3, 'x'));
  return list;
}

// The page's event records: at least `size` bytes of JSON.
nlohmann::json records(std::size_t size) {
  nlohmann::json list = nlohmann::json::array();
  std::size_t length = 2;
  for (std::size_t i = 0; length < size; ++i) {
    nlohmann::json record = {{"id", i},
                             {"name", "record " + std::to_string(i)},
                             {"tags", {"alpha", "beta"}},
                             {"value", static_cast<double>(i) * 0.5},
                             {"done", i % 2 == 0}};
    length += record.dump().size() + 1;
    list.push_back(std::move(record));
  }
  return list;
}

std::string join_body() {
  return nlohmann::json{{"paths", segments(MiB - std::string_view(R"({"paths":})").size())}}.dump();
}
std::string emit_body() { return nlohmann::json{{"event", "bench"}, {"payload", records(MiB)}}.dump(); }

// The shell's groups the benchmark calls, behind the real access policy.
struct Host {
  Host() {
    const ApplicationHandle app{};
    const PluginSettings none;
    (void)groups.register_group(
        std::make_unique<AppGroup>(AppIdentity{.name = "Velmora", .version = "1.0.0", .identifier = "dev.velmora.app"}),
        app, none);
    (void)groups.register_group(std::make_unique<PathGroup>(store, "dev.velmora.app"), app, none);
    (void)groups.register_group(std::make_unique<EventGroup>(listeners), app, none);
  }

  // A call's head as the scheme road hands it over: views of the request's
  // own texts.
  struct Call {
    std::string path;
    std::vector<IpcHeaderView> headers;
    std::vector<std::uint8_t> body;
    IpcRequest head() const { return {.method = "POST", .path = path, .headers = headers, .webview_label = "main"}; }
  };
  static Call call(std::string_view key, const std::string& body) {
    return {.path = encode_uri_component(key),
            .headers = {{"Origin", origin},
                        {"Content-Type", "application/json"},
                        {"Casement-Callback", "11"},
                        {"Casement-Error", "12"},
                        {"Casement-Invoke-Key", invoke_key},
                        {"Accept", "*/*"},
                        {"User-Agent", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)"},
                        {"Referer", front_end}},
            .body = {body.begin(), body.end()}};
  }

  definition::AccessPolicy policy = definition::build_access_policy("main");
  std::mutex policy_lock;
  ChannelDataQueue queue;
  SharedStateStore store;
  ListenerTable listeners{[] { return 0u; },
                          [](std::string_view, std::string_view) -> std::expected<void, RuntimeError> { return {}; },
                          [this]() -> ChannelDataQueue& { return queue; }};
  GroupStore groups;
  RequestHandler handler{
      RequestHandlerInputs{.access_policy = policy,
                           .access_policy_lock = policy_lock,
                           .front_end_address = *base::WebAddress::parse(front_end),
                           .asset_address = *base::WebAddress::parse(velmora::shell::protocol::asset_address_origin),
                           .invoke_key = std::string(invoke_key),
                           .groups = groups,
                           .window_of_webview = [](std::string_view) -> std::optional<std::string> { return "main"; }}};
};

void handle(benchmark::State& state, std::string_view key, const std::string& body) {
  Host host;
  const Host::Call call = Host::call(key, body);
  const IpcRequest request = call.head();
  for (auto _ : state) {
    auto answer = host.handler.handle(request, [&call] { return call.body; });
    benchmark::DoNotOptimize(answer);
  }
}

void small_call(benchmark::State& state) { handle(state, "plugin:app|version", "{}"); }
void join_1mib(benchmark::State& state) { handle(state, "plugin:path|join", join_body()); }
void emit_1mib(benchmark::State& state) { handle(state, "plugin:event|emit", emit_body()); }

void parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto value = parse_page_json(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
void parse_paths(benchmark::State& state) { parse(state, join_body()); }
void parse_records(benchmark::State& state) { parse(state, emit_body()); }

// The emit call's arguments, its payload passed on as text.
void parse_records_passed_on(benchmark::State& state) {
  const std::string text = emit_body();
  for (auto _ : state) {
    auto value = parse_page_arguments(text, "payload");
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void nesting_scan(benchmark::State& state) {
  const std::string text = emit_body();
  for (auto _ : state) benchmark::DoNotOptimize(json_nesting_depth(text, max_page_json_depth));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(small_call);
BENCHMARK(join_1mib)->Unit(benchmark::kMillisecond);
BENCHMARK(emit_1mib)->Unit(benchmark::kMillisecond);
BENCHMARK(parse_paths)->Unit(benchmark::kMillisecond);
BENCHMARK(parse_records)->Unit(benchmark::kMillisecond);
BENCHMARK(parse_records_passed_on)->Unit(benchmark::kMillisecond);
BENCHMARK(nesting_scan)->Unit(benchmark::kMillisecond);
