#pragma once

#include "model/clicktrain.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

struct pa_context;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;

namespace noci {

struct PulseApi;

// The buffer a playback stream asks the sound server for, in bytes.
struct PlaybackBuffer {
    std::uint32_t target = 0; // the server's queue and the sink's latency together
    std::uint32_t minRequest = 0; // the server asks for data once this much has been played
    std::uint32_t prebuffer = 0; // it starts playing once this much is queued
};

// A connection to the desktop's sound server (PulseAudio, or PipeWire's Pulse server) and at
// most one mono 16-bit playback stream on it. The library is loaded and the connection made in
// the background; `changed` is called from there, or from libpulse's thread, whenever the server
// answers, is lost, or the open stream fails. Everything else is called from one thread, the
// window's.
class PulseSink {
public:
    // Asks, in a child process, whether there is a sound server to try: without one the program
    // never loads libpulse and the dozen libraries it brings. Called first thing, while the
    // process has no other thread. A sink made afterwards waits for the answer; when there is a
    // server to try, it loads the library only once `startupOver` has been called (or a sink
    // has been destroyed).
    static void probeServer();
    static void startupOver();

    enum class Server { Connecting, Ready, Gone };

    PulseSink(std::int32_t rate, std::function<void()> changed);
    ~PulseSink();
    PulseSink(const PulseSink &) = delete;
    PulseSink &operator=(const PulseSink &) = delete;

    [[nodiscard]] Server server() const { return m_server.load(); }

    // Opens the stream and waits until the server has set it up; false when it cannot.
    bool open(const PlaybackBuffer &asked);
    // What is queued still plays; the stream then ends on the sound thread.
    void close();
    [[nodiscard]] bool isOpen() const { return m_stream != nullptr; }
    // The open stream, or the connection under it, failed.
    [[nodiscard]] bool failed() const { return m_failed.load(); }
    // What the server granted the open stream; all zero when none is open.
    [[nodiscard]] const PlaybackBuffer &granted() const { return m_granted; }

    // The frames of the open stream played so far: the server's last timing report carried on
    // to now. Reports come from 10 ms to 1.5 s apart.
    [[nodiscard]] std::int64_t playedFrames();
    // Queues the frames after those written before; the count queued.
    std::int64_t write(const std::int16_t *frames, std::size_t count);

private:
    void connect();
    static void contextChanged(pa_context *context, void *self);
    static void streamChanged(pa_stream *stream, void *self);
    static void drained(pa_stream *stream, int success, void *self);
    void notify();
    void end(pa_stream *stream);

    std::int32_t m_rate;
    std::function<void()> m_changed;
    std::thread m_connecting;
    const PulseApi *m_pa = nullptr;
    pa_threaded_mainloop *m_loop = nullptr;
    bool m_running = false;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    std::vector<pa_stream *> m_draining; // closed streams playing out what is queued
    std::atomic<Server> m_server { Server::Connecting };
    std::atomic<bool> m_failed { false };
    PlaybackBuffer m_granted;
    std::int64_t m_lastReportUsec = -1;
    SinkLatency m_latency;
};

} // namespace noci
