// What a networked versus match costs without sockets: two matches wired back to back play a
// minute at 60 frames a second with full fields (80 blocks, the most a snapshot carries) and an
// attack every two seconds from each side. Counters: the bytes each side sends a second (frame
// headers included) and the snapshots it sends a second.
#include "Match/VersusMatch.h"

#include <benchmark/benchmark.h>

#include <array>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kMatchSeconds = 60;
constexpr size_t kFrameHeader = 4;

OwnFieldView FullField() {
    OwnFieldView view;
    for (int i = 0; i < 80; ++i)
        view.blocks.push_back({static_cast<uint16_t>(100 + i), static_cast<uint8_t>(i % 5), 1, 1, i % 3 == 0,
                               static_cast<float>(i / 5) * 0.75f});
    view.score = 123456;
    view.level = 9;
    view.combo = 3;
    return view;
}

struct Traffic {
    size_t bytes = 0;
    size_t snapshots = 0;
};

void Carry(VersusMatch& from, std::vector<MatchMessage>& to, Traffic& traffic) {
    for (MatchAction& action : from.TakeActions()) {
        if (action.kind != MatchAction::kSend)
            continue;
        if (const NetMsg* message = AsNetMsg(action.message)) {
            std::array<uint8_t, 1024> bytes{};
            MemoryOutBuffer out(bytes.data(), bytes.size());
            traffic.bytes += kFrameHeader + message->Write(out);
        }
        traffic.snapshots += std::holds_alternative<NetMsgFieldSnapshot>(action.message) ? 1 : 0;
        to.push_back(std::move(action.message));
    }
}

void BM_MinuteOfAMatch(benchmark::State& state) {
    Traffic host, joined;
    for (auto _ : state) {
        host = joined = {};
        VersusMatchStart start;
        start.countdownSeconds = 0;
        VersusMatch hosting(start);
        start.localSide = 1;
        VersusMatch joining(start);
        std::vector<MatchMessage> toHost, toJoined;
        Carry(hosting, toJoined, host);
        toJoined.clear(); // the joined side was made from the start already
        hosting.SetOwnView(FullField());
        joining.SetOwnView(FullField());
        float sinceAttack = 0;
        for (float t = 0; t < kMatchSeconds; t += kFrame) {
            sinceAttack += kFrame;
            if (sinceAttack >= 2.0f) {
                sinceAttack = 0;
                hosting.Cleared(2, 2, 100);
                joining.Cleared(1, 4, 100);
            }
            hosting.Update(kFrame, MatchLink::kConnected, std::exchange(toHost, {}));
            Carry(hosting, toJoined, host);
            joining.Update(kFrame, MatchLink::kConnected, std::exchange(toJoined, {}));
            Carry(joining, toHost, joined);
            hosting.TakeLandingRows();
            joining.TakeLandingRows();
        }
        benchmark::DoNotOptimize(hosting.Referee().Counts(1));
    }
    state.counters["host_bytes_per_s"] = static_cast<double>(host.bytes) / kMatchSeconds;
    state.counters["joined_bytes_per_s"] = static_cast<double>(joined.bytes) / kMatchSeconds;
    state.counters["snapshots_per_s"] = static_cast<double>(host.snapshots) / kMatchSeconds;
}
BENCHMARK(BM_MinuteOfAMatch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
