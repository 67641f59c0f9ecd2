#include "Core/FrameSchedule.h"

FrameSchedule& FrameSchedule::Get() {
    static FrameSchedule schedule;
    return schedule;
}
