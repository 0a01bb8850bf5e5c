#include "app/playbackbuffer.h"

#include <dlfcn.h>
#include <pulse/error.h>
#include <pulse/stream.h>

namespace noci {
namespace {

thread_local const PlaybackBuffer *t_buffer = nullptr;
thread_local pa_stream *t_stream = nullptr;

using Connect = int (*)(
    pa_stream *, const char *, const pa_buffer_attr *, pa_stream_flags_t, const pa_cvolume *, pa_stream *);

} // namespace

PlaybackBufferRequest::PlaybackBufferRequest(const PlaybackBuffer &buffer)
    : m_outer(t_buffer)
{
    t_buffer = &buffer;
    t_stream = nullptr;
}

PlaybackBufferRequest::~PlaybackBufferRequest()
{
    t_buffer = m_outer;
    t_stream = nullptr;
}

PlaybackBuffer PlaybackBufferRequest::granted() const
{
    const pa_buffer_attr *attr = t_stream ? pa_stream_get_buffer_attr(t_stream) : nullptr;
    if (!attr)
        return {};
    return { attr->tlength, attr->minreq, attr->prebuf };
}

} // namespace noci

// Qt Multimedia calls this, and the executable's definition comes first; the sound server's
// library has the real one. Only a stream whose latency the server adjusts keeps its latency
// with a larger target: the server gives the sink (target - 2 * minRequest) / 2.
extern "C" int pa_stream_connect_playback(pa_stream *s, const char *dev, const pa_buffer_attr *attr,
    pa_stream_flags_t flags, const pa_cvolume *volume, pa_stream *syncStream)
{
    static const auto next = reinterpret_cast<noci::Connect>(dlsym(RTLD_NEXT, "pa_stream_connect_playback"));
    if (!next)
        return -PA_ERR_NOTIMPLEMENTED;
    pa_buffer_attr asked {};
    if (noci::t_buffer && attr && (flags & PA_STREAM_ADJUST_LATENCY)) {
        asked = *attr;
        asked.tlength = noci::t_buffer->target;
        asked.minreq = noci::t_buffer->minRequest;
        asked.prebuf = noci::t_buffer->prebuffer;
        attr = &asked;
        noci::t_stream = s;
    }
    return next(s, dev, attr, flags, volume, syncStream);
}
