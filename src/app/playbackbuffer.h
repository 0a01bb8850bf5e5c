#pragma once

#include <cstdint>

namespace noci {

// The buffer a playback stream asks the sound server for, in bytes.
struct PlaybackBuffer {
    std::uint32_t target = 0; // the server's queue and the sink's latency together
    std::uint32_t minRequest = 0; // the server asks for data once this much has been played
    std::uint32_t prebuffer = 0; // it starts playing once this much is queued
};

// Qt's PulseAudio sink gives the sound server a buffer length only, and the server then asks
// for data every 20 ms, waking the program's sound thread as often: most of what an open sink
// costs. While one of these lives, a playback stream that Qt connects on this thread with an
// adjusted latency asks for this buffer instead. Elsewhere, or with other Qt builds, nothing
// changes.
class PlaybackBufferRequest {
public:
    explicit PlaybackBufferRequest(const PlaybackBuffer &buffer);
    ~PlaybackBufferRequest();
    PlaybackBufferRequest(const PlaybackBufferRequest &) = delete;
    PlaybackBufferRequest &operator=(const PlaybackBufferRequest &) = delete;

    // What the server granted the stream connected under this request; all zero when none was.
    // Only while the stream is open: after the sink started, before it stops.
    [[nodiscard]] PlaybackBuffer granted() const;

private:
    const PlaybackBuffer *m_outer;
};

} // namespace noci
