/*
 * Collections nest per thread: each constructor makes itself the thread's current one and its
 * destructor restores the one that was current when it was made, so note() feeds only the
 * innermost live collection.
 */
#include "base/unreadable.h"

#include "base/utf8.h"

namespace kavlo::unreadable {

namespace {

thread_local Collection* current = nullptr;

}  // namespace

Collection::Collection(const ReportLimits& limits) : limits_(limits), outer_(current) { current = this; }

Collection::~Collection() { current = outer_; }

Notes Collection::take() { return std::move(notes_); }

void note(std::string_view what, std::string_view text) {
    Collection* collection = current;
    if (!collection) return;
    Notes& notes = collection->notes_;
    ++notes.count;
    // Notes past the value limit still raise count, so the report can tell how many went unshown.
    if (notes.values.size() >= collection->limits_.unreadable_values) return;
    const size_t keep = collection->limits_.unreadable_text_bytes;
    std::string shown(utf8::cut(text, keep));
    if (shown.size() < text.size()) shown += "... (" + std::to_string(text.size()) + " bytes)";
    notes.values.push_back({std::string(what), std::move(shown)});
}

}  // namespace kavlo::unreadable
