#pragma once

#include "app/tickview.h"
#include "model/recordinglog.h"

namespace noci {

// Keeps every plotted tick in the recording log, for the views that read the recording back.
class RecordingLogView : public TickView {
public:
    void onTick(const TickResult &tick) override { log.add(tick); }

    RecordingLog log;
};

} // namespace noci
