// The bounds the fuzz targets read with: the kinds a real call has, tightened so that every
// input ends in milliseconds and far inside libFuzzer's memory limit whichever bound it meets,
// and so that mutations reach the bounds often.
#pragma once

#include "base/limits.h"

namespace kavlo::fuzz {

inline Limits fuzz_limits() {
    Limits limits;
    WorkbookLimits& w = limits.workbook;
    w.part_bytes = 4 << 20;
    w.archive_bytes = 8 << 20;
    w.tree_part_bytes = 1 << 20;
    w.xml_tag_bytes = 64 << 10;
    w.cells = 100'000;
    w.text_bytes = 4 << 20;
    w.sheets = 256;
    w.cell_text_bytes = 64 << 10;
    w.head_text_bytes = 64 << 10;
    PdfLimits& p = limits.pdf;
    p.objects = 50'000;
    p.xref_stream_bytes = 1 << 20;
    p.array_tokens = 32'768;
    p.pages = 500;
    p.page_text_bytes = 256 << 10;
    p.stream_bytes = 4 << 20;
    p.object_stream_bytes = 1 << 20;
    p.walk_bytes = 16 << 20;
    p.tokens = 500'000;
    p.glyphs = 100'000;
    p.form_draws = 1000;
    p.width_entries = 100'000;
    p.cmap_entries = 16'384;
    p.walk_cmap_entries = 100'000;
    p.fonts = 64;
    return limits;
}

}  // namespace kavlo::fuzz
