// The recording log's memory for an hour of recording, at a few firing rates and timebases:
// the heap in use before and after filling a log with 36000 plotted ticks.
#include "model/recordinglog.h"
#include "model/simulation.h"

#include <cstdio>
#include <malloc.h>

namespace {

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

} // namespace

int main()
{
    struct Case {
        std::int32_t rate, step;
    };
    const Case cases[] = { { 0, 8 }, { 20, 8 }, { 40, 4 }, { 80, 8 }, { 160, 16 } };
    std::printf("rate (PA/s)  SweepStep  potentials/h  bytes/h      MiB/h   MiB for %zu h (capacity)\n",
        noci::RecordingLog::kDefaultCapacity / 36000);
    for (const Case &c : cases) {
        noci::Simulation s;
        s.setSweepGeometry(1278, 176);
        s.setSweepStep(c.step);
        s.unoci.NociceptiveCurve.fill(c.rate);
        s.start();
        s.clearSweep();
        {
            noci::RecordingLog log;
            const std::size_t start = heapInUse();
            for (int i = 0; i < 36000; ++i)
                log.add(s.tick("20", "0"));
            const std::size_t bytes = heapInUse() - start;
            std::printf("%11d  %9d  %12llu  %11zu  %5.2f   %6.1f\n", c.rate, c.step,
                static_cast<unsigned long long>(log.potentialTotal()), bytes, bytes / 1048576.0,
                bytes / 1048576.0 * double(noci::RecordingLog::kDefaultCapacity) / 36000.0);
        }
    }
    return 0;
}
