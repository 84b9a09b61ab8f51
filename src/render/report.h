// The renderers of what surrounds the data: the validation report, the detection and the
// registry rows. Their keys are snake_case and their values never depend on the schema.
#pragma once

#include "base/sink.h"
#include "detect/detection.h"
#include "model/validation.h"

namespace kavlo::render {

void write_validation(Sink& sink, const ValidationReport& report);
void write_detection(Sink& sink, const Detection& detection);
// Every registry row, in published order.
void write_formats(Sink& sink);

}  // namespace kavlo::render
