#pragma once
// Medians and worst cases of repeated measurements, and a command timed beside its peer tool.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double Worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// The times (ms) of a command and of its peer, measured in the same iterations.
struct TPairedTimes
{
    std::vector<double> Own, Peer, Ratio;
    void Add(benchmark::State &state, double own, double peer)
    {
        state.SetIterationTime(own / 1e3);
        Own.push_back(own);
        Peer.push_back(peer);
        Ratio.push_back(own / peer);
    }
    // Median and worst of the command and of the ratio, the peer's median.
    void Report(benchmark::State &state, const std::string &own, const std::string &peer, const std::string &ratio) const
    {
        state.counters[own + "_ms"] = Median(Own);
        state.counters["worst_" + own + "_ms"] = Worst(Own);
        state.counters[peer + "_ms"] = Median(Peer);
        state.counters[ratio] = Median(Ratio);
        state.counters["worst_" + ratio] = Worst(Ratio);
    }
};

} // namespace bench
